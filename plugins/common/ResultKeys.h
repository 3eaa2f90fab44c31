#pragma once

// The keys the bundled probes write, shared with the interpreters that read them. Each is a
// result database key format; "%d" is a zero-based index. A key whose source the machine does
// not offer is left out; the counts are always written.
//
// Units: sizes and memory in bytes, frequency in MHz. Keys marked "several" hold one value per
// item, in the order found.

namespace ResultKeys
{

// Operating system. Kernel: the kernel release on Linux, the build number on Windows.
constexpr const char* OsName = "system/os/name";       // string
constexpr const char* OsVersion = "system/os/version"; // string
constexpr const char* OsKernel = "system/os/kernel";   // string

// Processor. On x86 family, model and stepping are the CPUID values (extended ones folded
// in); on ARM the architecture, part number and revision.
constexpr const char* CpuVendor = "system/cpu/vendor";               // string
constexpr const char* CpuBrand = "system/cpu/brand";                 // string
constexpr const char* CpuFamily = "system/cpu/family";               // ulong
constexpr const char* CpuModel = "system/cpu/model";                 // ulong
constexpr const char* CpuStepping = "system/cpu/stepping";           // ulong
constexpr const char* CpuLogicalCores = "system/cpu/logicalcores";   // ulong
constexpr const char* CpuPhysicalCores = "system/cpu/physicalcores"; // ulong
constexpr const char* CpuPackages = "system/cpu/packages";           // ulong
// The data or unified cache of one core at level %d (1, 2, 3...).
constexpr const char* CpuCacheSize = "system/cpu/cache/%d/size"; // ulong
constexpr const char* CpuFrequency = "system/cpu/frequency";     // ulong, base frequency
// Several: instruction-set features, lower-case (x86: "sse2", "avx2", "avx512f"...; ARM:
// the kernel's names, "neon", "asimd", "aes"...).
constexpr const char* CpuFeatures = "system/cpu/features"; // string

// Physical memory.
constexpr const char* MemoryTotal = "system/memory/total";         // uint64
constexpr const char* MemoryAvailable = "system/memory/available"; // uint64
constexpr const char* MemoryPageSize = "system/memory/pagesize";   // ulong

// Display adapters: PCI display controllers, NVIDIA's driver and Vulkan devices on Linux; display
// devices, DXGI adapters and Vulkan devices on Windows. One adapter whichever source found it.
constexpr const char* DisplayNumAdapters = "display/numadapters";            // ulong
constexpr const char* AdapterVendorId = "display/adapter/%d/vendorid";       // ulong
constexpr const char* AdapterDeviceId = "display/adapter/%d/deviceid";       // ulong
constexpr const char* AdapterSubsysId = "display/adapter/%d/subsysid";       // ulong
constexpr const char* AdapterRevision = "display/adapter/%d/revision";       // ulong
constexpr const char* AdapterVendor = "display/adapter/%d/vendor";           // string
constexpr const char* AdapterName = "display/adapter/%d/name";               // string
constexpr const char* AdapterDriver = "display/adapter/%d/driver";           // string
constexpr const char* AdapterType = "display/adapter/%d/type";               // string
constexpr const char* AdapterVideoMemory = "display/adapter/%d/videomemory"; // uint64
// System memory the adapter uses besides its own; DXGI's part set aside for it alone.
constexpr const char* AdapterSharedMemory = "display/adapter/%d/sharedmemory"; // uint64
constexpr const char* AdapterDedicatedSystemMemory =
    "display/adapter/%d/dedicatedsystemmemory"; // uint64
// 1 when a memory figure was cut to 32 bits on its way to us (DXGI in a 32-bit process).
constexpr const char* AdapterMemoryCapped = "display/adapter/%d/memorycapped";          // ulong
constexpr const char* AdapterVulkanApiVersion = "display/adapter/%d/vulkan/apiversion"; // string
constexpr const char* AdapterVulkanDriverName = "display/adapter/%d/vulkan/drivername"; // string
constexpr const char* AdapterVulkanDriverVersion =
    "display/adapter/%d/vulkan/driverversion"; // string

// Display outputs: DRM connectors on Linux, the adapters' outputs on Windows.
constexpr const char* DisplayNumConnectors = "display/numconnectors";                // ulong
constexpr const char* DisplayPrimaryConnector = "display/primaryconnector";          // ulong, index
constexpr const char* ConnectorName = "display/connector/%d/name";                   // string
constexpr const char* ConnectorAdapter = "display/connector/%d/adapter";             // ulong, index
constexpr const char* ConnectorStatus = "display/connector/%d/status";               // string
constexpr const char* ConnectorMode = "display/connector/%d/mode";                   // several
constexpr const char* ConnectorRefreshMode = "display/connector/%d/refreshmode";     // several
constexpr const char* ConnectorPreferredMode = "display/connector/%d/preferredmode"; // string
constexpr const char* ConnectorPreferredRefresh =
    "display/connector/%d/preferredrefresh";                                     // string, Hz
constexpr const char* ConnectorCurrentMode = "display/connector/%d/currentmode"; // string
constexpr const char* ConnectorDesktop = "display/connector/%d/desktop";         // string
constexpr const char* ConnectorMonitor = "display/connector/%d/monitor";         // string
constexpr const char* ConnectorWidthMm = "display/connector/%d/widthmm";         // ulong
constexpr const char* ConnectorHeightMm = "display/connector/%d/heightmm";       // ulong

// Adapter type: "integrated", "discrete", "virtual" or "cpu" (software on the processor).
// Connector status: "connected", "disconnected" or "unknown". A mode: "<width>x<height>"; a
// refresh mode or current mode: "<width>x<height>@<rate>Hz", the rate rounded to hundredths
// ("59.94"); a desktop place: "<width>x<height>+<left>+<top>".
constexpr const char* StatusConnected = "connected";
constexpr const char* StatusDisconnected = "disconnected";
constexpr const char* TypeCpu = "cpu";

} // namespace ResultKeys
