/*
 * Merges what DXGI reports into a report that may already hold display devices. For each DXGI
 * adapter it collects the outputs, looks for the adapter entry they belong to, appends one if none
 * fits, overwrites its identity and memory figures, and then adds or completes the connectors.
 * Connectors are matched by device name, so the display devices have to be surveyed first. A list
 * of flags fixed at the start keeps two DXGI adapters from joining the same entry.
 */
#include "plugins/display/win32/DxgiSurvey.h"

#include "common/src/base/FormatString.h"

#include <dxgi.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace Display
{

namespace
{

// Releases a COM object however the survey ends.
template <class Object> class Held
{
public:
    // Starts with null, which the destructor skips, so a call that yields no object needs no
    // cleanup.
    Held() = default;
    ~Held()
    {
        if (object != nullptr)
        {
            object->Release();
        }
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    // Public so that its address can be passed as the out parameter of the calls that create
    // objects.
    Object* object = nullptr;
};

// A 32-bit SIZE_T stops at 4 GiB; a figure that close to it was probably cut there.
const uint64_t cutFigure = uint64_t(SIZE_MAX) - (uint64_t(256) << 20);

// In a 32-bit build the limit is 4294967295 - 268435456 = 4026531839: a figure of 4294967295
// counts as cut, 3 GiB does not. In a 64-bit build the sizes are equal and the answer is false.
bool Cut(SIZE_T figure)
{
    return sizeof(SIZE_T) < sizeof(uint64_t) && figure >= cutFigure;
}

// Converts to the ANSI code page, which the display-device survey's "A" functions use too, so the
// names of both can be compared.
std::string Narrow(const WCHAR* text)
{
    char narrow[256] = {};
    // The last byte is withheld from the call and stays zero, so the text always ends inside the
    // buffer.
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof(narrow) - 1, nullptr, nullptr);
    return narrow;
}

std::vector<DXGI_OUTPUT_DESC> Outputs(IDXGIAdapter1* adapter)
{
    std::vector<DXGI_OUTPUT_DESC> outputs;
    for (UINT i = 0;; ++i)
    {
        // A fresh holder in each pass releases the output at the end of that pass, also when the
        // loop breaks.
        Held<IDXGIOutput> output;
        if (FAILED(adapter->EnumOutputs(i, &output.object)))
        {
            break;
        }
        DXGI_OUTPUT_DESC desc;
        // An output that cannot be described is left out, and the enumeration goes on.
        if (SUCCEEDED(output.object->GetDesc(&desc)))
        {
            outputs.push_back(desc);
        }
    }
    return outputs;
}

std::optional<size_t> ConnectorNamed(const DisplayReport& report, const std::string& name)
{
    for (size_t i = 0; i < report.connectors.size(); ++i)
    {
        if (report.connectors[i].name == name)
        {
            return i;
        }
    }
    return std::nullopt;
}

// The display-device adapter that owns one of the DXGI adapter's outputs (Wine's display
// device carries no PCI ids), else the first with its ids; each joins one DXGI adapter at
// most. Answers the adapters' count when none fits.
size_t AdapterFor(const DisplayReport& report, const DXGI_ADAPTER_DESC1& desc,
                  const std::vector<DXGI_OUTPUT_DESC>& outputs, const std::vector<bool>& joined)
{
    for (const DXGI_OUTPUT_DESC& output : outputs)
    {
        const auto connector = ConnectorNamed(report, Narrow(output.DeviceName));
        const auto adapter = connector ? report.connectors[*connector].adapter : std::nullopt;
        // The flags cover only the adapters present before DXGI was asked, so an entry appended by
        // this survey is never chosen.
        if (adapter && *adapter < joined.size() && !joined[*adapter])
        {
            return *adapter;
        }
    }
    for (size_t i = 0; i < joined.size(); ++i)
    {
        const DisplayAdapter& adapter = report.adapters[i];
        // With two identical cards the ids fit both entries; the flag sends the first card to the
        // first entry and the second to the next.
        if (!joined[i] && adapter.vendorId == desc.VendorId && adapter.deviceId == desc.DeviceId)
        {
            return i;
        }
    }
    return report.adapters.size();
}

void AddOutputs(const std::vector<DXGI_OUTPUT_DESC>& outputs, size_t adapter, DisplayReport& report)
{
    for (const DXGI_OUTPUT_DESC& desc : outputs)
    {
        const std::string name = Narrow(desc.DeviceName);
        // An index equal to the count means that no connector has the name, and it is also the
        // place the new one will take.
        size_t index = ConnectorNamed(report, name).value_or(report.connectors.size());
        if (index == report.connectors.size())
        {
            DisplayConnector& connector = report.connectors.emplace_back();
            connector.name = name;
            connector.adapter = static_cast<uint32_t>(adapter);
            connector.status = std::string(desc.AttachedToDesktop ? "connected" : "disconnected");
        }
        // Looked up again by index, which serves both a connector found and one just appended.
        DisplayConnector& connector = report.connectors[index];
        const RECT& r = desc.DesktopCoordinates;
        if (desc.AttachedToDesktop && !connector.desktop)
        {
            // A rectangle from (1920,0) to (4480,1440) gives "2560x1440+1920+0". A place the
            // display devices already gave is kept.
            connector.desktop = std::to_string(r.right - r.left) + "x" +
                                std::to_string(r.bottom - r.top) + "+" + std::to_string(r.left) +
                                "+" + std::to_string(r.top);
        }
        if (desc.AttachedToDesktop && r.left == 0 && r.top == 0 && !report.primaryConnector)
        {
            // Only a fallback: a primary output already known is not replaced.
            report.primaryConnector = static_cast<uint32_t>(index);
        }
    }
}

} // namespace

std::string SurveyDxgi(DisplayReport& report)
{
    Held<IDXGIFactory1> factory;
    const HRESULT created =
        CreateDXGIFactory1(IID_IDXGIFactory1, reinterpret_cast<void**>(&factory.object));
    if (FAILED(created))
    {
        return vek::FormatString("DXGI offers no factory (CreateDXGIFactory1 answered 0x%08lx).",
                                 static_cast<unsigned long>(created))
            .c_str();
    }
    // Sized once and not extended when adapters are appended, hence the bounds check before a flag
    // is set.
    std::vector<bool> joined(report.adapters.size(), false);
    UINT count = 0;
    for (;; ++count)
    {
        Held<IDXGIAdapter1> dxgiAdapter;
        if (FAILED(factory.object->EnumAdapters1(count, &dxgiAdapter.object)))
        {
            break;
        }
        DXGI_ADAPTER_DESC1 desc;
        if (FAILED(dxgiAdapter.object->GetDesc1(&desc)))
        {
            // The adapter still counts as listed, since the loop's increment runs; the closing
            // message is for an enumeration that fails at once.
            continue;
        }
        const std::vector<DXGI_OUTPUT_DESC> outputs = Outputs(dxgiAdapter.object);
        const size_t index = AdapterFor(report, desc, outputs, joined);
        if (index == report.adapters.size())
        {
            // The index equals the old count, so this makes it valid for the reference taken
            // below.
            report.adapters.emplace_back();
        }
        if (index < joined.size())
        {
            joined[index] = true;
        }
        // DXGI's identity and figures replace the display device's: they are what Direct3D
        // works with.
        DisplayAdapter& adapter = report.adapters[index];
        adapter.vendorId = desc.VendorId;
        adapter.deviceId = desc.DeviceId;
        adapter.subsysId = desc.SubSysId;
        adapter.revision = desc.Revision;
        adapter.name = Narrow(desc.Description);
        adapter.videoMemory = desc.DedicatedVideoMemory;
        adapter.dedicatedSystemMemory = desc.DedicatedSystemMemory;
        adapter.sharedMemory = desc.SharedSystemMemory;
        adapter.memoryCapped = Cut(desc.DedicatedVideoMemory) || Cut(desc.DedicatedSystemMemory) ||
                               Cut(desc.SharedSystemMemory);
        if ((desc.Flags & DXGI_ADAPTER_FLAG_SOFTWARE) != 0)
        {
            // Other adapters get no type here; the field keeps what it held.
            adapter.type = std::string("cpu");
        }
        AddOutputs(outputs, index, report);
    }
    return count == 0 ? "DXGI lists no adapter." : "";
}

} // namespace Display
