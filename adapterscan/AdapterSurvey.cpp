/*
 * Surveys the graphics adapters through Direct3D 9 and records the answers in a result database.
 * Survey obtains the Direct3D object from a factory, then runs the same sequence for each adapter
 * ordinal: identity, modes, format checks, capabilities. The Record functions share no state
 * beyond the object and the database passed to them, and none reports failure to Survey, so a
 * query that fails costs only its own results. Keys are templates whose first %d is the adapter
 * ordinal; the format checks also put the question's parameters into the key.
 */
#include "adapterscan/AdapterSurvey.h"

#include "results/IResultDatabase.h"

#include <cstdint>
#include <cstdio>

namespace AdapterScan
{

namespace
{

// Direct3D's success test: any non-negative code.
bool Succeeded(HRESULT result)
{
    // HRESULT carries failure in its sign bit: S_FALSE (1) passes as S_OK does, while
    // D3DERR_NOTAVAILABLE (0x8876086A) is negative and fails.
    return result >= 0;
}

// Formats travel into keys as their numeric codes.
int Code(D3DFORMAT format)
{
    // D3DFMT_X8R8G8B8 becomes 22. A four-character format gives a large number, D3DFMT_DXT1 being
    // 827611204, which still fits an int.
    return static_cast<int>(format);
}

// One call fills the whole structure and the writes follow its check, so an adapter gets its
// identity keys together or, when the call fails, none of them.
void RecordIdentity(IDirect3D9* d3d, UINT ordinal, Detection::IResultDatabase* db)
{
    D3DADAPTER_IDENTIFIER9 identifier;
    // Stricter than Succeeded: only S_OK counts, so any other code, even a non-negative one,
    // leaves the identity out. The structure is uninitialised until this call fills it and must
    // not be read before the check.
    if (d3d->GetAdapterIdentifier(ordinal, 0, &identifier) != S_OK)
    {
        return;
    }
    const int adapter = static_cast<int>(ordinal);
    // The version is a signed 64-bit number, made unsigned so that the shift below brings in
    // zeros. It is stored as two 32-bit halves: 0x0009000F000B0001 gives the low part 0x000B0001
    // and the high part 0x0009000F. A reader has to join them again to compare versions.
    const uint64_t driverVersion = static_cast<uint64_t>(identifier.DriverVersion.QuadPart);
    db->AddString("directx/d3dadapter/%d/driver", identifier.Driver, adapter);
    db->AddULong("directx/d3dadapter/%d/driverversionlowpart", static_cast<uint32_t>(driverVersion),
                 adapter);
    db->AddULong("directx/d3dadapter/%d/driverversionhighpart",
                 static_cast<uint32_t>(driverVersion >> 32), adapter);
    db->AddString("directx/d3dadapter/%d/description", identifier.Description, adapter);
    db->AddULong("directx/d3dadapter/%d/vendorid", identifier.VendorId, adapter);
    db->AddULong("directx/d3dadapter/%d/deviceid", identifier.DeviceId, adapter);
    db->AddULong("directx/d3dadapter/%d/subsysid", identifier.SubSysId, adapter);
    db->AddULong("directx/d3dadapter/%d/revision", identifier.Revision, adapter);
    db->AddULong("directx/d3dadapter/%d/whqllevel", identifier.WHQLLevel, adapter);
}

// One pass over the modes of a format. The six mode keys are written together or not at all,
// so index i of each describes the same mode.
void RecordModes(IDirect3D9* d3d, UINT ordinal, D3DFORMAT format, uint32_t bitsPerPixel,
                 Detection::IResultDatabase* db)
{
    const int adapter = static_cast<int>(ordinal);
    // A count of zero, as for a format the adapter has no modes in, skips the loop and leaves no
    // mode keys from this pass.
    const UINT count = d3d->GetAdapterModeCount(ordinal, format);
    for (UINT index = 0; index < count; ++index)
    {
        D3DDISPLAYMODE mode;
        if (!Succeeded(d3d->EnumAdapterModes(ordinal, format, index, &mode)))
        {
            // The skip comes before the first write, which keeps the mode keys in step. A skipped
            // mode leaves no placeholder, so the position of a later mode among the results can be
            // lower than its Direct3D index.
            continue;
        }
        // Holds the longest text of four ints with room to spare.
        char text[52];
        // A 1920 by 1080 mode at 60 Hz in the 32-bit pass reads "1920x1080x32 60Hz". At worst,
        // four ints of 11 characters, 5 characters between and behind them and the terminator take
        // 50 of the 52 bytes.
        std::snprintf(text, sizeof(text), "%dx%dx%d %dHz", static_cast<int>(mode.Width),
                      static_cast<int>(mode.Height), static_cast<int>(bitsPerPixel),
                      static_cast<int>(mode.RefreshRate));
        db->AddString("directx/d3dadapter/%d/modes", text, adapter);
        db->AddULong("directx/d3dadapter/%d/modes/width", mode.Width, adapter);
        db->AddULong("directx/d3dadapter/%d/modes/height", mode.Height, adapter);
        // The depth is the caller's figure for the format, since D3DDISPLAYMODE has no such
        // member. The mode keys carry no format in their path, so this value and the format below
        // are what tell the 16-bit and 32-bit passes apart.
        db->AddULong("directx/d3dadapter/%d/modes/bpp", bitsPerPixel, adapter);
        db->AddULong("directx/d3dadapter/%d/modes/refreshrate", mode.RefreshRate, adapter);
        db->AddULong("directx/d3dadapter/%d/modes/format", static_cast<uint32_t>(mode.Format),
                     adapter);
    }
}

// These three tables decide which questions are asked, and their order is the order of the calls.
// Each entry adds a key for every pair of adapter and back buffer formats that passes the device
// type check; a depth format adds two. With the present entries such a pair yields 1 + 2 + 4 * 2 +
// 9 = 20 answers.
const D3DFORMAT RenderTargetFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_R5G6B5};
const D3DFORMAT DepthStencilFormats[] = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32};
const D3DFORMAT TextureFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                    D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_P8,
                                    D3DFMT_DXT1,     D3DFMT_DXT3,     D3DFMT_DXT5};

// The fields are adapter, device type, adapter format, usage, resource type and checked format, in
// the argument order of CheckDeviceFormat. An A8R8G8B8 render target texture on adapter 0 in
// X8R8G8B8 mode is ".../0/checkdeviceformat/1/22/1/3/21". The arguments of AddBool must keep this
// order, as swapped ints would still compile.
const char* const DeviceFormatKey = "directx/d3dadapter/%d/checkdeviceformat/%d/%d/%d/%d/%d";

// Asks one CheckDeviceFormat on the HAL and records its answer; returns it too.
bool RecordDeviceFormat(IDirect3D9* d3d, UINT ordinal, D3DFORMAT adapterFormat, DWORD usage,
                        D3DRESOURCETYPE resourceType, D3DFORMAT format,
                        Detection::IResultDatabase* db)
{
    // Any failure code is stored as false, so a format that is not supported and a call that
    // failed for another reason look the same in the results.
    const bool ok = Succeeded(d3d->CheckDeviceFormat(ordinal, D3DDEVTYPE_HAL, adapterFormat, usage,
                                                     resourceType, format));
    db->AddBool(DeviceFormatKey, ok, static_cast<int>(ordinal), static_cast<int>(D3DDEVTYPE_HAL),
                Code(adapterFormat), static_cast<int>(usage), static_cast<int>(resourceType),
                Code(format));
    return ok;
}

// Asks first whether the HAL device can work with this pair of formats at all, then which render
// target, depth and texture formats go with it. The adapter format is the one the display is in;
// the back buffer format is the one drawn to.
void RecordFormatChecks(IDirect3D9* d3d, UINT ordinal, D3DFORMAT adapterFormat,
                        D3DFORMAT backBufferFormat, Detection::IResultDatabase* db)
{
    const int adapter = static_cast<int>(ordinal);
    const int hal = static_cast<int>(D3DDEVTYPE_HAL);

    // The final FALSE asks about full-screen use, not windowed. The key does not record that
    // choice.
    const bool deviceTypeOk = Succeeded(
        d3d->CheckDeviceType(ordinal, D3DDEVTYPE_HAL, adapterFormat, backBufferFormat, FALSE));
    // Written before the early return, so a refused pair is on record as false. Missing format
    // keys for a pair then follow from this answer.
    db->AddBool("directx/d3dadapter/%d/checkdevicetype/%d/%d/%d", deviceTypeOk, adapter, hal,
                Code(adapterFormat), Code(backBufferFormat));
    if (!deviceTypeOk)
    {
        return;
    }

    for (D3DFORMAT format : RenderTargetFormats)
    {
        // Render targets are asked for as textures that can be drawn into, whereas the depth
        // formats below are asked for as plain surfaces.
        RecordDeviceFormat(d3d, ordinal, adapterFormat, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE,
                           format, db);
    }

    for (D3DFORMAT depthFormat : DepthStencilFormats)
    {
        bool ok = RecordDeviceFormat(d3d, ordinal, adapterFormat, D3DUSAGE_DEPTHSTENCIL,
                                     D3DRTYPE_SURFACE, depthFormat, db);
        // A depth format the adapter cannot create cannot match anything either.
        if (ok)
        {
            // Being able to create the depth format is not enough: the match asks whether it can
            // be used together with this back buffer format in this display mode.
            ok = Succeeded(d3d->CheckDepthStencilMatch(ordinal, D3DDEVTYPE_HAL, adapterFormat,
                                                       backBufferFormat, depthFormat));
        }
        // Written for every depth format, also when the match was never asked, so each format has
        // both a device format answer and a match answer. A false here with a true there means
        // that only the combination was refused.
        db->AddBool("directx/d3dadapter/%d/checkdepthstencilmatch/%d/%d/%d/%d", ok, adapter, hal,
                    Code(adapterFormat), Code(backBufferFormat), Code(depthFormat));
    }

    for (D3DFORMAT format : TextureFormats)
    {
        // Usage 0 asks for an ordinary texture that is only sampled. A8R8G8B8 and R5G6B5 were also
        // asked for as render targets, but the usage field keeps those keys apart.
        RecordDeviceFormat(d3d, ordinal, adapterFormat, 0, D3DRTYPE_TEXTURE, format, db);
    }
}

// Copies the capability structure of the HAL device member by member, without interpreting it.
// Flag words are stored as whole numbers, so a reader has to test their bits against the Direct3D
// constants.
void RecordDeviceCaps(IDirect3D9* d3d, UINT ordinal, Detection::IResultDatabase* db)
{
    D3DCAPS9 caps;
    // Nothing is written on failure, as for an adapter without a HAL device; the structure would
    // then hold no usable values.
    if (!Succeeded(d3d->GetDeviceCaps(ordinal, D3DDEVTYPE_HAL, &caps)))
    {
        return;
    }
    const int a = static_cast<int>(ordinal);
    // In the member order of D3DCAPS9; MaxNpatchTessellationLevel, Reserved5, VS20Caps and
    // PS20Caps are left out.
    db->AddULong("directx/d3dadapter/%d/caps/devicetype", static_cast<uint32_t>(caps.DeviceType),
                 a);
    // This ordinal is the one reported in the structure; the ordinal in the path is the one the
    // loop asked about.
    db->AddULong("directx/d3dadapter/%d/caps/adapterordinal", caps.AdapterOrdinal, a);
    db->AddULong("directx/d3dadapter/%d/caps/caps", caps.Caps, a);
    db->AddULong("directx/d3dadapter/%d/caps/caps2", caps.Caps2, a);
    db->AddULong("directx/d3dadapter/%d/caps/caps3", caps.Caps3, a);
    db->AddULong("directx/d3dadapter/%d/caps/presentationintervals", caps.PresentationIntervals, a);
    db->AddULong("directx/d3dadapter/%d/caps/cursorcaps", caps.CursorCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/devcaps", caps.DevCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/primitivemisccaps", caps.PrimitiveMiscCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/rastercaps", caps.RasterCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/zcmpcaps", caps.ZCmpCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/srcblendcaps", caps.SrcBlendCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/destblendcaps", caps.DestBlendCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/alphacmpcaps", caps.AlphaCmpCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/shadecaps", caps.ShadeCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/texturecaps", caps.TextureCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/texturefiltercaps", caps.TextureFilterCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/cubetexturefiltercaps", caps.CubeTextureFilterCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/volumetexturefiltercaps", caps.VolumeTextureFilterCaps,
                 a);
    db->AddULong("directx/d3dadapter/%d/caps/textureaddresscaps", caps.TextureAddressCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/volumetextureaddresscaps",
                 caps.VolumeTextureAddressCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/linecaps", caps.LineCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxtexturewidth", caps.MaxTextureWidth, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxtextureheight", caps.MaxTextureHeight, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxvolumeextent", caps.MaxVolumeExtent, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxtexturerepeat", caps.MaxTextureRepeat, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxtextureaspectratio", caps.MaxTextureAspectRatio, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxanisotropy", caps.MaxAnisotropy, a);
    // The members that are floats in D3DCAPS9 go through AddFloat. Passing one to AddULong would
    // compile but drop its fraction.
    db->AddFloat("directx/d3dadapter/%d/caps/maxvertexw", caps.MaxVertexW, a);
    db->AddFloat("directx/d3dadapter/%d/caps/guardbandleft", caps.GuardBandLeft, a);
    db->AddFloat("directx/d3dadapter/%d/caps/guardbandtop", caps.GuardBandTop, a);
    db->AddFloat("directx/d3dadapter/%d/caps/guardbandright", caps.GuardBandRight, a);
    db->AddFloat("directx/d3dadapter/%d/caps/guardbandbottom", caps.GuardBandBottom, a);
    db->AddFloat("directx/d3dadapter/%d/caps/extentsadjust", caps.ExtentsAdjust, a);
    db->AddULong("directx/d3dadapter/%d/caps/stencilcaps", caps.StencilCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/fvfcaps", caps.FVFCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/textureopcaps", caps.TextureOpCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxtextureblendstages", caps.MaxTextureBlendStages, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxsimultaneoustextures", caps.MaxSimultaneousTextures,
                 a);
    db->AddULong("directx/d3dadapter/%d/caps/vertexprocessingcaps", caps.VertexProcessingCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxactivelights", caps.MaxActiveLights, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxuserclipplanes", caps.MaxUserClipPlanes, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxvertexblendmatrices", caps.MaxVertexBlendMatrices,
                 a);
    db->AddULong("directx/d3dadapter/%d/caps/maxvertexblendmatrixindex",
                 caps.MaxVertexBlendMatrixIndex, a);
    db->AddFloat("directx/d3dadapter/%d/caps/maxpointsize", caps.MaxPointSize, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxprimitivecount", caps.MaxPrimitiveCount, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxvertexindex", caps.MaxVertexIndex, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxstreams", caps.MaxStreams, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxstreamstride", caps.MaxStreamStride, a);
    // Shader versions stay in their packed form, with the major version in the second lowest byte
    // and the minor in the lowest. Vertex shader 3.0 is 0xFFFE0300, stored as 4294836992.
    db->AddULong("directx/d3dadapter/%d/caps/vertexshaderversion", caps.VertexShaderVersion, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxvertexshaderconst", caps.MaxVertexShaderConst, a);
    db->AddULong("directx/d3dadapter/%d/caps/pixelshaderversion", caps.PixelShaderVersion, a);
    db->AddFloat("directx/d3dadapter/%d/caps/pixelshader1xmaxvalue", caps.PixelShader1xMaxValue, a);
    db->AddULong("directx/d3dadapter/%d/caps/devcaps2", caps.DevCaps2, a);
    db->AddULong("directx/d3dadapter/%d/caps/masteradapterordinal", caps.MasterAdapterOrdinal, a);
    db->AddULong("directx/d3dadapter/%d/caps/adapterordinalingroup", caps.AdapterOrdinalInGroup, a);
    db->AddULong("directx/d3dadapter/%d/caps/numberofadaptersingroup", caps.NumberOfAdaptersInGroup,
                 a);
    db->AddULong("directx/d3dadapter/%d/caps/decltypes", caps.DeclTypes, a);
    db->AddULong("directx/d3dadapter/%d/caps/numsimultaneousrts", caps.NumSimultaneousRTs, a);
    db->AddULong("directx/d3dadapter/%d/caps/stretchrectfiltercaps", caps.StretchRectFilterCaps, a);
    db->AddULong("directx/d3dadapter/%d/caps/vertextexturefiltercaps", caps.VertexTextureFilterCaps,
                 a);
    db->AddULong("directx/d3dadapter/%d/caps/maxvshaderinstructionsexecuted",
                 caps.MaxVShaderInstructionsExecuted, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxpshaderinstructionsexecuted",
                 caps.MaxPShaderInstructionsExecuted, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxvertexshader30instructionslots",
                 caps.MaxVertexShader30InstructionSlots, a);
    db->AddULong("directx/d3dadapter/%d/caps/maxpixelshader30instructionslots",
                 caps.MaxPixelShader30InstructionSlots, a);
}

} // namespace

// Owns the Direct3D object from the factory call to the Release at the end, and lends it to the
// Record functions, which do not keep it.
int Survey(Direct3DFactory createDirect3D, Detection::IResultDatabase* db)
{
    IDirect3D9* d3d = createDirect3D(SurveySdkVersion);
    if (d3d == nullptr)
    {
        return 0;
    }
    const UINT adapterCount = d3d->GetAdapterCount();
    // Stored before the loop and even when it is zero, which tells a system with Direct3D but no
    // adapters from one without Direct3D, where this key is missing.
    db->AddULong("directx/numd3dadapters", adapterCount);
    for (UINT ordinal = 0; ordinal < adapterCount; ++ordinal)
    {
        RecordIdentity(d3d, ordinal, db);
        // The depth must agree with the format, because RecordModes stores it unchecked: 16 for
        // R5G6B5, 32 for X8R8G8B8 with its unused byte counted.
        RecordModes(d3d, ordinal, D3DFMT_R5G6B5, 16, db);
        RecordModes(d3d, ordinal, D3DFMT_X8R8G8B8, 32, db);
        RecordFormatChecks(d3d, ordinal, D3DFMT_R5G6B5, D3DFMT_R5G6B5, db);
        // The formats differ because a display mode has no alpha channel while a back buffer may
        // have one: X8R8G8B8 is what is shown, A8R8G8B8 what is drawn to.
        RecordFormatChecks(d3d, ordinal, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, db);
        RecordDeviceCaps(d3d, ordinal, db);
    }
    // Must come after the last Record call, since each of them uses the object.
    d3d->Release();
    return 0;
}

} // namespace AdapterScan
