/*
 * Lets a test play the part of the Direct3D 9 object that the survey talks to. The test fills in
 * the public fields, hands the object over, and afterwards reads the query log and the release
 * count. The fields are read at the time of each query, so they must be set before the survey
 * runs. The log and the release count grow over the object's life, so a second run needs a new
 * object.
 */
#pragma once

#include "platform/Direct3D9.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A scripted Direct3D 9: one adapter description shared by every ordinal, failures chosen per
// query, and a log of the support queries in the order they were asked.
class FakeDirect3D9 : public IDirect3D9
{
public:
    // What a failed query returns (D3DERR_NOTAVAILABLE).
    static const HRESULT NotAvailable = static_cast<HRESULT>(0x8876086AL);

    // Zeroes the identifier and the caps, which have no default values below.
    FakeDirect3D9();

    // Reported as it stands. The other queries do not check their ordinal against it.
    UINT adapterCount = 1;
    // Any value but S_OK is returned as it is, with the caller's structure filled with junk.
    HRESULT identifierResult = S_OK;
    D3DADAPTER_IDENTIFIER9 identifier;
    // Keyed by the format the caller asks for; the Format inside a mode is handed back unchanged
    // and may differ from it.
    std::map<D3DFORMAT, std::vector<D3DDISPLAYMODE>> modes;
    // These modes still count towards GetAdapterModeCount.
    std::set<std::pair<D3DFORMAT, UINT>> failingModes;        // format, mode index
    std::set<D3DFORMAT> unsupportedAdapterFormats;            // CheckDeviceType fails
    // Both parts must match: a format refused as a depth buffer can still pass as a texture.
    std::set<std::pair<DWORD, D3DFORMAT>> unsupportedFormats; // usage, format under test
    std::set<D3DFORMAT> unmatchedDepthFormats;                // CheckDepthStencilMatch fails
    HRESULT capsResult = S_OK;
    D3DCAPS9 caps;

    // One line per query, the method name and then its arguments in decimal, such as
    // "CheckDeviceType 0 1 22 21 0". The adapter count and the mode queries are not logged.
    std::vector<std::string> queries;
    // Shows whether the caller gave back its reference exactly once.
    int releases = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE RegisterSoftwareDevice(void*) override;
    UINT STDMETHODCALLTYPE GetAdapterCount() override;
    HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT adapter, DWORD flags,
                                                   D3DADAPTER_IDENTIFIER9* result) override;
    UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
    HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                                               D3DDISPLAYMODE* result) override;
    HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT, D3DDISPLAYMODE*) override;
    HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT adapter, D3DDEVTYPE deviceType,
                                              D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat,
                                              BOOL windowed) override;
    HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType,
                                                D3DFORMAT adapterFormat, DWORD usage,
                                                D3DRESOURCETYPE resourceType,
                                                D3DFORMAT checkFormat) override;
    HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(UINT, D3DDEVTYPE, D3DFORMAT, BOOL,
                                                         D3DMULTISAMPLE_TYPE, DWORD*) override;
    HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType,
                                                     D3DFORMAT adapterFormat,
                                                     D3DFORMAT renderTargetFormat,
                                                     D3DFORMAT depthStencilFormat) override;
    HRESULT STDMETHODCALLTYPE CheckDeviceFormatConversion(UINT, D3DDEVTYPE, D3DFORMAT,
                                                          D3DFORMAT) override;
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType,
                                            D3DCAPS9* result) override;
    HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT) override;
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*,
                                           IDirect3DDevice9**) override;
};
