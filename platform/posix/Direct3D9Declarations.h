/*
 * Lets code written for the Direct3D 9 headers compile with the same names, values and memory
 * layouts. A caller gets the adapter count from an IDirect3D9 and passes indexes below it to the
 * other methods, which fill structures the caller owns and mostly report through an HRESULT. The
 * declarations hold no state, and MakeFourCC is the one function with a body. Since layout is the
 * contract, member order, member widths and method order must stay as they are.
 */
#pragma once

// Direct3D 9 as its documentation describes it, for targets without the SDK: the Windows
// scalar types, the enumerations, the three structures and the IDirect3D9 interface the adapter
// survey uses. Layouts follow the documented member lists, so a structure has the same members
// in the same order as on Windows; IDirect3D9 declares every method so its table keeps the
// documented slot order.

#include <cstdint>

// Windows keeps long at 32 bits even in 64-bit programs, while 64-bit Linux makes it 64. The types
// that are long there therefore have fixed widths here; a plain long would double their size and
// move every later member.
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef uint32_t ULONG;
typedef int32_t LONG;
typedef int32_t INT;
typedef int64_t LONGLONG;
typedef int BOOL;
typedef int32_t HRESULT;

// Handles point to structures left undefined here, so they can be passed on but not dereferenced,
// and the compiler rejects one kind where the other is expected.
typedef struct HWND__* HWND;
typedef struct HMONITOR__* HMONITOR;

#define STDMETHODCALLTYPE

const BOOL FALSE = 0;
const BOOL TRUE = 1;
// An HRESULT is a failure when it is negative, which is why the type must be signed.
const HRESULT S_OK = 0;

const UINT MAX_DEVICE_IDENTIFIER_STRING = 512;

// Single bits for the usage argument of CheckDeviceFormat, so they can be combined with a bitwise
// or.
const DWORD D3DUSAGE_RENDERTARGET = 0x00000001;
const DWORD D3DUSAGE_DEPTHSTENCIL = 0x00000002;

// 4 + 2 + 2 + 8 bytes make 16 with no padding.
struct GUID
{
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
// A reference is passed as an address, so it matches an interface that expects a pointer to the
// GUID.
typedef const GUID& REFIID;

// Windows aligns 64-bit members to 8 bytes on every target; the i386 System V ABI would
// give them 4 inside a struct, and the structs that hold one would lose their tail padding.
union alignas(8) LARGE_INTEGER
{
    // Overlays QuadPart with the low half first, which fits little-endian targets: a QuadPart of
    // 0x0000000100000002 reads as LowPart 2 and HighPart 1. HighPart is signed because it carries
    // the sign of the whole.
    struct
    {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

// Packs four characters with the first in the lowest byte: 'D', 'X', 'T', '1' are 0x44, 0x58,
// 0x54, 0x31 and give 0x31545844. Each goes through uint8_t first, since a negative char would
// otherwise spread its sign over the higher bytes. It must stay constexpr because D3DFORMAT uses
// it for enumerators.
constexpr DWORD MakeFourCC(char a, char b, char c, char d)
{
    return static_cast<DWORD>(static_cast<uint8_t>(a)) |
           (static_cast<DWORD>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<DWORD>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<DWORD>(static_cast<uint8_t>(d)) << 24);
}

enum D3DFORMAT
{
    D3DFMT_UNKNOWN = 0,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_P8 = 41,
    D3DFMT_D32 = 71,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_D16 = 80,
    D3DFMT_DXT1 = MakeFourCC('D', 'X', 'T', '1'),
    D3DFMT_DXT3 = MakeFourCC('D', 'X', 'T', '3'),
    D3DFMT_DXT5 = MakeFourCC('D', 'X', 'T', '5'),
    // Needs 31 bits, so the enumeration cannot shrink below 32 bits even where the compiler picks
    // the smallest type that fits. D3DDISPLAYMODE stores a D3DFORMAT inline and relies on that
    // width; the other enumerations end the same way.
    D3DFMT_FORCE_DWORD = 0x7fffffff
};

enum D3DDEVTYPE
{
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
    D3DDEVTYPE_SW = 3,
    D3DDEVTYPE_NULLREF = 4,
    D3DDEVTYPE_FORCE_DWORD = 0x7fffffff
};

enum D3DRESOURCETYPE
{
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_VOLUME = 2,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_VOLUMETEXTURE = 4,
    D3DRTYPE_CUBETEXTURE = 5,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7,
    D3DRTYPE_FORCE_DWORD = 0x7fffffff
};

enum D3DMULTISAMPLE_TYPE
{
    D3DMULTISAMPLE_NONE = 0,
    D3DMULTISAMPLE_NONMASKABLE = 1,
    D3DMULTISAMPLE_FORCE_DWORD = 0x7fffffff
};

// The three texts take 512 + 512 + 32 = 1056 bytes, a multiple of 8, so DriverVersion follows
// without a gap. The members end at 1100, and the 8-byte alignment of LARGE_INTEGER pads the whole
// to 1104.
struct D3DADAPTER_IDENTIFIER9
{
    char Driver[MAX_DEVICE_IDENTIFIER_STRING];
    char Description[MAX_DEVICE_IDENTIFIER_STRING];
    char DeviceName[32];
    LARGE_INTEGER DriverVersion;
    DWORD VendorId;
    DWORD DeviceId;
    DWORD SubSysId;
    DWORD Revision;
    GUID DeviceIdentifier;
    DWORD WHQLLevel;
};

struct D3DDISPLAYMODE
{
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
};

struct D3DVSHADERCAPS2_0
{
    DWORD Caps;
    INT DynamicFlowControlDepth;
    INT NumTemps;
    INT StaticFlowControlDepth;
};

// Has one member more than D3DVSHADERCAPS2_0, 20 bytes against 16, so the two cannot stand in for
// each other.
struct D3DPSHADERCAPS2_0
{
    DWORD Caps;
    INT DynamicFlowControlDepth;
    INT NumTemps;
    INT StaticFlowControlDepth;
    INT NumInstructionSlots;
};

// Each member is 4 bytes wide or a structure of such members, so there is no padding: 62 members
// before VS20Caps, then 4 and 5 inside the nested structures and 5 after them make 76, and 76 * 4
// = 304.
struct D3DCAPS9
{
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD Caps;
    DWORD Caps2;
    DWORD Caps3;
    DWORD PresentationIntervals;
    DWORD CursorCaps;
    DWORD DevCaps;
    DWORD PrimitiveMiscCaps;
    DWORD RasterCaps;
    DWORD ZCmpCaps;
    DWORD SrcBlendCaps;
    DWORD DestBlendCaps;
    DWORD AlphaCmpCaps;
    DWORD ShadeCaps;
    DWORD TextureCaps;
    DWORD TextureFilterCaps;
    DWORD CubeTextureFilterCaps;
    DWORD VolumeTextureFilterCaps;
    DWORD TextureAddressCaps;
    DWORD VolumeTextureAddressCaps;
    DWORD LineCaps;
    DWORD MaxTextureWidth;
    DWORD MaxTextureHeight;
    DWORD MaxVolumeExtent;
    DWORD MaxTextureRepeat;
    DWORD MaxTextureAspectRatio;
    DWORD MaxAnisotropy;
    float MaxVertexW;
    float GuardBandLeft;
    float GuardBandTop;
    float GuardBandRight;
    float GuardBandBottom;
    float ExtentsAdjust;
    DWORD StencilCaps;
    DWORD FVFCaps;
    DWORD TextureOpCaps;
    DWORD MaxTextureBlendStages;
    DWORD MaxSimultaneousTextures;
    DWORD VertexProcessingCaps;
    DWORD MaxActiveLights;
    DWORD MaxUserClipPlanes;
    DWORD MaxVertexBlendMatrices;
    DWORD MaxVertexBlendMatrixIndex;
    float MaxPointSize;
    DWORD MaxPrimitiveCount;
    DWORD MaxVertexIndex;
    DWORD MaxStreams;
    DWORD MaxStreamStride;
    DWORD VertexShaderVersion;
    DWORD MaxVertexShaderConst;
    DWORD PixelShaderVersion;
    float PixelShader1xMaxValue;
    DWORD DevCaps2;
    float MaxNpatchTessellationLevel;
    DWORD Reserved5;
    UINT MasterAdapterOrdinal;
    UINT AdapterOrdinalInGroup;
    UINT NumberOfAdaptersInGroup;
    DWORD DeclTypes;
    DWORD NumSimultaneousRTs;
    DWORD StretchRectFilterCaps;
    D3DVSHADERCAPS2_0 VS20Caps;
    D3DPSHADERCAPS2_0 PS20Caps;
    DWORD VertexTextureFilterCaps;
    DWORD MaxVShaderInstructionsExecuted;
    DWORD MaxPShaderInstructionsExecuted;
    DWORD MaxVertexShader30InstructionSlots;
    DWORD MaxPixelShader30InstructionSlots;
};

// The documented sizes; the same on every target, since no member is pointer-sized.
static_assert(sizeof(D3DADAPTER_IDENTIFIER9) == 1104, "D3DADAPTER_IDENTIFIER9 layout");
// Catches a lost or added member, but not two swapped members of equal size.
static_assert(sizeof(D3DCAPS9) == 304, "D3DCAPS9 layout");

// Only a name here: the survey never creates a device.
struct IDirect3DDevice9;
// CreateDevice takes only a pointer to it, so no layout is needed.
struct D3DPRESENT_PARAMETERS;

// Fills the first three slots of each interface table. A virtual destructor would add slots and
// shift the methods of derived interfaces; an object is given up with Release, not delete.
struct IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;
};

// Slots count on from IUnknown's 0 to 2: GetAdapterCount is slot 4 and CreateDevice slot 16. A
// call goes by slot number, so inserting, dropping or reordering a method makes callers reach the
// wrong function in an implementation built with the documented order, without a compile error.
struct IDirect3D9 : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE RegisterSoftwareDevice(void* initializeFunction) = 0;
    virtual UINT STDMETHODCALLTYPE GetAdapterCount() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT adapter, DWORD flags,
                                                           D3DADAPTER_IDENTIFIER9* identifier) = 0;
    // Bounds the mode index of EnumAdapterModes, which runs from 0 to one below this count for the
    // same adapter and format.
    virtual UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT adapter, D3DFORMAT format) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                                                       D3DDISPLAYMODE* displayMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT adapter,
                                                            D3DDISPLAYMODE* displayMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT adapter, D3DDEVTYPE deviceType,
                                                      D3DFORMAT adapterFormat,
                                                      D3DFORMAT backBufferFormat,
                                                      BOOL windowed) = 0;
    // adapterFormat is the display mode's format and checkFormat the one in question; both have
    // the same type, so the compiler does not notice a swap.
    virtual HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType,
                                                        D3DFORMAT adapterFormat, DWORD usage,
                                                        D3DRESOURCETYPE resourceType,
                                                        D3DFORMAT checkFormat) = 0;
    virtual HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(
        UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat, BOOL windowed,
        D3DMULTISAMPLE_TYPE multiSampleType, DWORD* qualityLevels) = 0;
    virtual HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType,
                                                             D3DFORMAT adapterFormat,
                                                             D3DFORMAT renderTargetFormat,
                                                             D3DFORMAT depthStencilFormat) = 0;
    virtual HRESULT STDMETHODCALLTYPE CheckDeviceFormatConversion(UINT adapter,
                                                                  D3DDEVTYPE deviceType,
                                                                  D3DFORMAT sourceFormat,
                                                                  D3DFORMAT targetFormat) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType,
                                                    D3DCAPS9* caps) = 0;
    virtual HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT adapter) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE deviceType,
                                                   HWND focusWindow, DWORD behaviorFlags,
                                                   D3DPRESENT_PARAMETERS* presentationParameters,
                                                   IDirect3DDevice9** device) = 0;
};
