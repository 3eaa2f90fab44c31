#include "plugins/video/HardwareFingerprint.h"

#include "plugins/video/QualityRule.h"

#include <cctype>
#include <cstdio>

namespace Video
{
namespace
{

const char* const PartSeparator = "; ";
const char* const NameSeparator = ": ";

// What a probe wrote may hold the separators: inside a part they become commas, so the text
// splits back into the parts it was made of.
std::string Cleaned(const std::string& text)
{
    std::string cleaned;
    for (char c : text)
    {
        cleaned += c == ';' || static_cast<unsigned char>(c) < 0x20 ? ',' : c;
    }
    return cleaned;
}

std::string GB(uint64_t bytes)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g GB", QualityRule::NominalGB(bytes));
    return text;
}

std::string Gpus(const MachineSummary& machine)
{
    std::string text;
    for (const MachineSummary::Adapter& adapter : machine.adapters)
    {
        char ids[32];
        std::snprintf(ids, sizeof(ids), " [%04x:%04x]", adapter.vendorId, adapter.deviceId);
        // No driver: updating it is no new hardware, and would cost the player the choices.
        text += (text.empty() ? "" : ", ") + adapter.name + ids;
        if (adapter.videoMemory > 0)
        {
            text += " " + GB(adapter.videoMemory);
        }
    }
    return text.empty() ? "none" : text;
}

std::string Monitors(const MachineSummary& machine)
{
    std::string text;
    for (const MachineSummary::Monitor& monitor : machine.monitors)
    {
        const std::string native = !monitor.nativeMode.empty() ? monitor.nativeMode
                                   : monitor.modes.empty()     ? "no mode"
                                                               : monitor.modes[0];
        text += (text.empty() ? "" : ", ") + monitor.label + " " + native;
    }
    return text.empty() ? "none" : text;
}

std::string Processor(const MachineSummary& machine)
{
    const std::string brand = machine.cpuBrand.empty() ? "unknown" : machine.cpuBrand;
    return brand + ", " + std::to_string(machine.logicalCores) + " logical processors";
}

// The value of `part` in `text`; empty when the text does not tell it.
std::string PartOf(const std::string& text, const std::string& part)
{
    const std::string start = part + NameSeparator;
    size_t at = 0;
    while (at < text.size())
    {
        size_t end = text.find(PartSeparator, at);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        if (text.compare(at, start.size(), start) == 0 && end > at + start.size())
        {
            return text.substr(at + start.size(), end - at - start.size());
        }
        at = end + std::char_traits<char>::length(PartSeparator);
    }
    return std::string();
}

} // namespace

const char* const HardwareFingerprint::Parts[4] = {"GPU", "Monitors", "Processor", "Memory"};

std::string HardwareFingerprint::Of(const MachineSummary& machine)
{
    const std::string values[] = {Gpus(machine), Monitors(machine), Processor(machine),
                                  machine.memory > 0 ? GB(machine.memory) : "unknown"};
    std::string text;
    for (size_t i = 0; i < std::size(Parts); ++i)
    {
        text += std::string(i == 0 ? "" : PartSeparator) + Parts[i] + NameSeparator +
                Cleaned(values[i]);
    }
    return text;
}

std::vector<HardwareFingerprint::Change> HardwareFingerprint::Compare(const std::string& saved,
                                                                      const std::string& fresh)
{
    std::vector<Change> changes;
    for (const char* part : Parts)
    {
        Change change{part, PartOf(saved, part), PartOf(fresh, part)};
        if (change.before.empty() || change.before != change.after)
        {
            changes.push_back(change);
        }
    }
    return changes;
}

std::vector<std::string> HardwareFingerprint::Decides(const std::string& part)
{
    // Quality is bounded by the GPU, its memory (shared system memory for an integrated one)
    // and the processors; the render scale follows the quality's pixel budget and the mode.
    if (part == "Monitors")
    {
        return {"Monitor",        "Resolution",  "RefreshRate", "DisplayMode",
                "FrameRateLimit", "RenderScale", "Headless"};
    }
    if (part == "Processor")
    {
        return {"Quality", "ShadowQuality", "AntiAliasing", "RenderScale"};
    }
    if (part == "GPU" || part == "Memory")
    {
        return {"Quality", "TextureQuality", "ShadowQuality", "AntiAliasing", "RenderScale"};
    }
    return {};
}

std::string HardwareFingerprint::Named(const std::string& part)
{
    if (part == "GPU")
    {
        return "the GPU";
    }
    std::string named = part;
    named[0] = char(std::tolower(static_cast<unsigned char>(named[0])));
    return "the " + named;
}

} // namespace Video
