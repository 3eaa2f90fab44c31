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
// Each cache of the first processor by level %d and kind %s ("data", "instruction",
// "unified"): its size, line size, and how many logical processors share it.
constexpr const char* CpuCacheKindSize = "system/cpu/cache/%d/%s/size";         // ulong
constexpr const char* CpuCacheKindLineSize = "system/cpu/cache/%d/%s/linesize"; // ulong
constexpr const char* CpuCacheKindSharedBy = "system/cpu/cache/%d/%s/sharedby"; // ulong
constexpr const char* CpuFrequency = "system/cpu/frequency";                    // ulong, base
constexpr const char* CpuMaxFrequency = "system/cpu/maxfrequency";              // ulong
// What this process may use: logical processors (its affinity and its CPU quota, rounded up).
constexpr const char* CpuUsableCores = "system/cpu/usablecores"; // ulong
// Logical processors the kernel has online, present and possible; SMT active (1) or not (0).
constexpr const char* CpuOnline = "system/cpu/online";     // ulong
constexpr const char* CpuPresent = "system/cpu/present";   // ulong
constexpr const char* CpuPossible = "system/cpu/possible"; // ulong
constexpr const char* CpuSmt = "system/cpu/smt";           // ulong
// Kinds of core on a processor that has more than one, fastest first: the name
// ("performance", "efficient"; three kinds: "prime", "performance", "efficient") and the
// logical processors of each as a list such as "0-15,24".
constexpr const char* CpuNumCoreTypes = "system/cpu/numcoretypes";                 // ulong
constexpr const char* CpuCoreTypeName = "system/cpu/coretype/%d/name";             // string
constexpr const char* CpuCoreTypeProcessors = "system/cpu/coretype/%d/processors"; // string
// Several: instruction-set features, lower-case (x86: "sse2", "avx2", "avx512f"...; ARM:
// the kernel's names, "neon", "asimd", "aes"...).
constexpr const char* CpuFeatures = "system/cpu/features"; // string

// Physical memory.
constexpr const char* MemoryTotal = "system/memory/total";         // uint64
constexpr const char* MemoryAvailable = "system/memory/available"; // uint64
constexpr const char* MemoryPageSize = "system/memory/pagesize";   // ulong
// What this process may use: the total, or its control group's or job's limit when lower.
constexpr const char* MemoryUsable = "system/memory/usable"; // uint64

// NUMA nodes: the count, and each node's number, logical processors (a list) and memory.
constexpr const char* NumaNumNodes = "system/numa/numnodes";                 // ulong
constexpr const char* NumaNodeId = "system/numa/node/%d/id";                 // ulong
constexpr const char* NumaNodeProcessors = "system/numa/node/%d/processors"; // string
constexpr const char* NumaNodeMemory = "system/numa/node/%d/memory";         // uint64

// The platform. Architecture of the machine ("x86_64", "aarch64", "riscv64", "x86") and of
// this process where it differs (a 32-bit program on 64-bit Windows: "x86"); the hypervisor
// of a virtual machine ("KVM", "Hyper-V", "VMware", "Xen", "bhyve"...); the kind of
// container ("docker", "podman", "lxc", "kubernetes", "systemd-nspawn", or "container");
// the version of the Windows Subsystem for Linux (1 or 2).
constexpr const char* PlatformArchitecture = "system/platform/architecture";               // string
constexpr const char* PlatformProcessArchitecture = "system/platform/processarchitecture"; // string
constexpr const char* PlatformHypervisor = "system/platform/hypervisor";                   // string
constexpr const char* PlatformContainer = "system/platform/container";                     // string
constexpr const char* PlatformWsl = "system/platform/wsl";                                 // ulong

// Storage where a game writes, for the folder %s: "config" (the configuration folder) and
// "program" (the program's folder): the folder, its file system's size and the bytes this
// user may still write, and whether the device is solid-state (1) or spins (0).
constexpr const char* StoragePath = "system/storage/%s/path";             // string
constexpr const char* StorageTotal = "system/storage/%s/total";           // uint64
constexpr const char* StorageFree = "system/storage/%s/free";             // uint64
constexpr const char* StorageSolidState = "system/storage/%s/solidstate"; // ulong
constexpr const char* StorageConfig = "config";
constexpr const char* StorageProgram = "program";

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

// The benchmark (perf.tst), in plain units so that figures compare across machines: work
// units of the mixed processor workload per second on one thread and on every usable
// processor; GB/s (10^9 bytes, read plus written) of a streaming copy larger than the
// last-level cache; for each Vulkan device measured, in the loader's order, its name, GFLOPS
// and GB/s, and which display adapter it is (the index of display/adapter/%d; left out when
// none is); the seconds the benchmark took; 1 when the figures came from the cache.
constexpr const char* PerfCpuSingle = "perf/cpu/single";             // string, number
constexpr const char* PerfCpuAll = "perf/cpu/all";                   // string, number
constexpr const char* PerfMemoryBandwidth = "perf/memory/bandwidth"; // string, number
constexpr const char* PerfNumGpus = "perf/numgpus";                  // ulong
constexpr const char* PerfGpuName = "perf/gpu/%d/name";              // string
constexpr const char* PerfGpuCompute = "perf/gpu/%d/compute";        // string, number
constexpr const char* PerfGpuBandwidth = "perf/gpu/%d/bandwidth";    // string, number
constexpr const char* PerfGpuAdapter = "perf/gpu/%d/adapter";        // ulong
constexpr const char* PerfSeconds = "perf/seconds";                  // string, number
constexpr const char* PerfCached = "perf/cached";                    // ulong, 0 or 1

// Adapter type: "integrated", "discrete", "virtual" or "cpu" (software on the processor).
// Connector status: "connected", "disconnected" or "unknown". A mode: "<width>x<height>"; a
// refresh mode or current mode: "<width>x<height>@<rate>Hz", the rate rounded to hundredths
// ("59.94"); a desktop place: "<width>x<height>+<left>+<top>".
constexpr const char* StatusConnected = "connected";
constexpr const char* StatusDisconnected = "disconnected";
constexpr const char* TypeCpu = "cpu";

} // namespace ResultKeys
