/*
 * Answers Direct3D 9 queries from fields that a test sets beforehand, without a driver or device.
 * The support, identifier and caps queries first append a line to the log, then pick their result,
 * so refused queries are logged too. Failing queries that would fill a structure overwrite it with
 * junk bytes before they return. Calls that have no scripted answer fail or return null.
 */
#include "FakeDirect3D9.h"

#include "common/src/base/FormatString.h"

#include <cstring>

namespace
{

// The survey's reading of a query must not depend on what the caller's buffer held before.
template <typename T> void Scribble(T* object)
{
    std::memset(object, 0xCD, sizeof(T));
}

std::string Text(const vek::BasicString& s)
{
    return std::string(s.data(), s.size());
}

} // namespace

// The Direct3D structures have no initialisers of their own. Zeroing them makes unset strings
// empty and unset numbers 0, so a test need fill in only what it checks.
FakeDirect3D9::FakeDirect3D9()
{
    std::memset(&identifier, 0, sizeof(identifier));
    std::memset(&caps, 0, sizeof(caps));
}

HRESULT FakeDirect3D9::QueryInterface(REFIID, void**)
{
    return NotAvailable;
}

ULONG FakeDirect3D9::AddRef()
{
    // A constant, because the object's lifetime belongs to the test and not to a reference count.
    return 1;
}

ULONG FakeDirect3D9::Release()
{
    // Counts the call and deletes nothing, so a fake held as a local or a member stays valid and
    // the test can read its log afterwards.
    ++releases;
    return 0;
}

HRESULT FakeDirect3D9::RegisterSoftwareDevice(void*)
{
    return NotAvailable;
}

UINT FakeDirect3D9::GetAdapterCount()
{
    return adapterCount;
}

HRESULT FakeDirect3D9::GetAdapterIdentifier(UINT adapter, DWORD flags,
                                            D3DADAPTER_IDENTIFIER9* result)
{
    queries.push_back(Text(
        vek::FormatString("GetAdapterIdentifier %u %u", adapter, static_cast<unsigned>(flags))));
    // Any result but S_OK takes this path, S_FALSE included, although it counts as a success code.
    if (identifierResult != S_OK)
    {
        Scribble(result);
        return identifierResult;
    }
    *result = identifier;
    return S_OK;
}

UINT FakeDirect3D9::GetAdapterModeCount(UINT, D3DFORMAT format)
{
    // A format without a list has no modes. Using find keeps the question from adding an empty
    // entry to the map.
    const auto found = modes.find(format);
    return found == modes.end() ? 0 : static_cast<UINT>(found->second.size());
}

HRESULT FakeDirect3D9::EnumAdapterModes(UINT, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* result)
{
    // A failing index is still part of the mode count. With three modes and index 1 failing, the
    // caller is told 3 and gets modes 0 and 2.
    if (failingModes.count({format, mode}) != 0)
    {
        Scribble(result);
        return NotAvailable;
    }
    *result = modes.at(format).at(mode);
    return S_OK;
}

HRESULT FakeDirect3D9::GetAdapterDisplayMode(UINT, D3DDISPLAYMODE*)
{
    return NotAvailable;
}

HRESULT FakeDirect3D9::CheckDeviceType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                       D3DFORMAT backBufferFormat, BOOL windowed)
{
    queries.push_back(Text(vek::FormatString("CheckDeviceType %u %d %d %d %d", adapter,
                                             static_cast<int>(deviceType), adapterFormat,
                                             backBufferFormat, static_cast<int>(windowed))));
    // Decided by the adapter format alone; the back buffer format and the windowed flag are just
    // logged.
    return unsupportedAdapterFormats.count(adapterFormat) != 0 ? NotAvailable : S_OK;
}

HRESULT FakeDirect3D9::CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType,
                                         D3DFORMAT adapterFormat, DWORD usage,
                                         D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat)
{
    queries.push_back(Text(vek::FormatString(
        "CheckDeviceFormat %u %d %d %u %d %d", adapter, static_cast<int>(deviceType), adapterFormat,
        static_cast<unsigned>(usage), static_cast<int>(resourceType), checkFormat)));
    // The adapter format plays no part, so one entry makes the check fail for every adapter format
    // asked about.
    return unsupportedFormats.count({usage, checkFormat}) != 0 ? NotAvailable : S_OK;
}

HRESULT FakeDirect3D9::CheckDeviceMultiSampleType(UINT, D3DDEVTYPE, D3DFORMAT, BOOL,
                                                  D3DMULTISAMPLE_TYPE, DWORD*)
{
    return NotAvailable;
}

HRESULT FakeDirect3D9::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType,
                                              D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
                                              D3DFORMAT depthStencilFormat)
{
    queries.push_back(Text(vek::FormatString("CheckDepthStencilMatch %u %d %d %d %d", adapter,
                                             static_cast<int>(deviceType), adapterFormat,
                                             renderTargetFormat, depthStencilFormat)));
    // Decided by the depth format alone, whatever the render target.
    return unmatchedDepthFormats.count(depthStencilFormat) != 0 ? NotAvailable : S_OK;
}

HRESULT FakeDirect3D9::CheckDeviceFormatConversion(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT)
{
    return NotAvailable;
}

HRESULT FakeDirect3D9::GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS9* result)
{
    queries.push_back(
        Text(vek::FormatString("GetDeviceCaps %u %d", adapter, static_cast<int>(deviceType))));
    if (capsResult != S_OK)
    {
        Scribble(result);
        return capsResult;
    }
    *result = caps;
    return S_OK;
}

HMONITOR FakeDirect3D9::GetAdapterMonitor(UINT)
{
    return nullptr;
}

HRESULT FakeDirect3D9::CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*,
                                    IDirect3DDevice9**)
{
    return NotAvailable;
}
