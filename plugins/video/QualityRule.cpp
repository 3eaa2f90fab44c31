#include "plugins/video/QualityRule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace Video
{

const QualityRule::Tier QualityRule::Tiers[4] = {
    {Ultra, 12000, 8, 6},
    {High, 4000, 6, 3},
    {Medium, 1000, 2, 1.5},
    {Low, 250, 0, 0},
};

const QualityRule::TextureTier QualityRule::TextureTiers[2] = {{High, 6}, {Medium, 3}};

const double QualityRule::TierPixels = 2560.0 * 1440.0;

namespace
{

const double GiB = double(uint64_t(1) << 30);

// What memory is sold in, GB; above the last, the next power of two.
const double NominalSizes[] = {0.25, 0.5, 1,  1.5, 2,  3,  4,  6,  8,  10,
                               12,   16,  20, 24,  32, 48, 64, 96, 128};

// Pixels an unmeasured GPU is given: a discrete one those of 3840x2160, any other 2560x1440.
const double UnmeasuredDiscretePixels = 3840.0 * 2160.0;
const double UnmeasuredPixels = 2560.0 * 1440.0;

std::string Number(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

std::string GB(double value)
{
    return Number("%g", value) + " GB";
}

// A level and the words that justify it.
struct Level
{
    Quality quality;
    std::string text;
};

// `shown` against one column of the tiers: "<shown> ≥ <threshold> (<tier>)", or "< <Medium's
// threshold> (Low)".
template <class Column, class Show>
Level Against(double value, const std::string& shown, Column column, Show show)
{
    for (const QualityRule::Tier& tier : QualityRule::Tiers)
    {
        if (tier.quality != Low && value >= tier.*column)
        {
            return {tier.quality, shown + " \u2265 " + show(tier.*column) + " (" +
                                      QualityName(tier.quality) + ")"};
        }
    }
    return {Low, shown + " < " + show(QualityRule::Tiers[2].*column) + " (Low)"};
}

std::string Plain(double value)
{
    return Number("%.3g", value);
}

int TypeRank(const std::string& type)
{
    return type == "discrete" ? 3 : type == "integrated" ? 2 : type == "virtual" ? 1 : 0;
}

// The adapter that renders: a measured GPU before an unmeasured one (a renderer on the
// processor after both), the fastest first; unmeasured ones by kind, then by memory.
const MachineSummary::Adapter* ChosenGpu(const MachineSummary& machine)
{
    const auto rank = [](const MachineSummary::Adapter& a)
    {
        return std::make_tuple(a.type != "cpu", a.compute > 0, a.compute, TypeRank(a.type),
                               a.videoMemory);
    };
    const auto best =
        std::max_element(machine.adapters.begin(), machine.adapters.end(),
                         [&rank](const MachineSummary::Adapter& a, const MachineSummary::Adapter& b)
                         { return rank(a) < rank(b); });
    return best == machine.adapters.end() ? nullptr : &*best;
}

Level GpuLevel(const MachineSummary::Adapter* gpu)
{
    if (gpu == nullptr)
    {
        return {Low, "no GPU reported (Low)"};
    }
    if (gpu->compute > 0)
    {
        return Against(gpu->compute, "GPU " + Number("%.0f", gpu->compute) + " GFLOPS",
                       &QualityRule::Tier::gflops, [](double v) { return Number("%.0f", v); });
    }
    // Memory says little about speed: without a measurement only a discrete GPU is trusted
    // with more than Low, and never with Ultra.
    const Quality quality = gpu->type == "discrete" ? High : Low;
    const std::string kind = gpu->type.empty() ? "of unknown type" : gpu->type;
    return {quality, "GPU not measured, " + kind + " (" + QualityName(quality) + ")"};
}

// The memory the GPU may use, nominal GB, and how it is shown; 0 when unknown.
struct Memory
{
    double gb = 0;
    std::string shown;
};

Memory MemoryOf(const MachineSummary::Adapter* gpu, const MachineSummary& machine)
{
    if (gpu == nullptr)
    {
        return {0, "no video memory reported"};
    }
    if (gpu->type == "cpu")
    {
        return {0, "no video memory (the GPU is software on the processor)"};
    }
    if (gpu->type == "integrated")
    {
        if (machine.memory == 0)
        {
            return {0, "no system memory reported to share"};
        }
        // Both systems let an integrated GPU take up to half the memory; its own carve-out
        // (reported on one system, not on the other) is part of the nominal size.
        const double system = QualityRule::NominalGB(machine.memory);
        return {system / 2, GB(system / 2) + " shared memory (half of " + GB(system) + ")"};
    }
    if (gpu->videoMemory == 0)
    {
        return {0, "no video memory reported"};
    }
    const double gb = QualityRule::NominalGB(gpu->videoMemory);
    return {gb, GB(gb) + " video memory"};
}

Level MemoryLevel(const Memory& memory)
{
    if (memory.gb == 0)
    {
        return {Low, memory.shown + " (Low)"};
    }
    return Against(memory.gb, memory.shown, &QualityRule::Tier::memoryGB, GB);
}

Level ProcessorLevel(const MachineSummary& machine)
{
    if (machine.cpuAll > 0 && machine.cpuSingle > 0)
    {
        const double processors = machine.cpuAll / machine.cpuSingle;
        return Against(processors, Plain(processors) + " processors measured",
                       &QualityRule::Tier::processors, Plain);
    }
    if (machine.logicalCores == 0)
    {
        return {Low, "no processor count reported (Low)"};
    }
    return Against(machine.logicalCores, Plain(machine.logicalCores) + " logical processors",
                   &QualityRule::Tier::processors, Plain);
}

Level TextureLevel(const Memory& memory)
{
    for (const QualityRule::TextureTier& tier : QualityRule::TextureTiers)
    {
        if (memory.gb > 0 && memory.gb >= tier.memoryGB)
        {
            return {tier.quality, memory.shown + " \u2265 " + GB(tier.memoryGB)};
        }
    }
    return {Low, memory.gb == 0 ? memory.shown
                                : memory.shown + " < " + GB(QualityRule::TextureTiers[1].memoryGB)};
}

} // namespace

const char* QualityName(Quality quality)
{
    static const char* const names[] = {"Low", "Medium", "High", "Ultra"};
    return names[quality];
}

double QualityRule::NominalGB(uint64_t bytes)
{
    const double gb = double(bytes) / GiB;
    for (double size : NominalSizes)
    {
        if (gb <= size)
        {
            return size;
        }
    }
    return std::exp2(std::ceil(std::log2(gb)));
}

QualityRule::Decision QualityRule::Decide(const MachineSummary& machine)
{
    const MachineSummary::Adapter* gpu = ChosenGpu(machine);
    const Memory memory = MemoryOf(gpu, machine);
    const Level levels[] = {GpuLevel(gpu), MemoryLevel(memory), ProcessorLevel(machine)};

    Decision decision;
    decision.quality = Ultra;
    for (const Level& level : levels)
    {
        decision.quality = std::min(decision.quality, level.quality);
        decision.qualityReason += (decision.qualityReason.empty() ? "" : ", ") + level.text;
    }
    const Level textures = TextureLevel(memory);
    decision.textureQuality = textures.quality;
    decision.textureReason = textures.text;

    const Tier& tier = Tiers[Ultra - decision.quality];
    if (gpu != nullptr && gpu->compute > 0)
    {
        decision.pixelBudget = gpu->compute / tier.gflops * TierPixels;
        decision.budgetReason = "the GPU's " + Number("%.0f", gpu->compute) + " GFLOPS pay for " +
                                Number("%.1f", decision.pixelBudget / 1e6) + " million pixels at " +
                                QualityName(decision.quality);
    }
    else
    {
        const bool discrete = gpu != nullptr && gpu->type == "discrete";
        decision.pixelBudget = discrete ? UnmeasuredDiscretePixels : UnmeasuredPixels;
        decision.budgetReason = std::string("an unmeasured ") +
                                (discrete ? "discrete GPU is given 3840x2160"
                                          : "GPU that is not discrete is given 2560x1440");
    }
    return decision;
}

} // namespace Video
