/*
 * Gathers what Windows tells about the machine and the current process and records it under result
 * keys in one shared database. Run goes through the operating system, processor, memory, platform
 * and storage in turn, each survey writing straight to the database and handing nothing back to
 * it. Inside the processor survey order matters: the topology is read first because its logical
 * processor count sizes the buffer of the clock query. A source that fails or gives no usable
 * value mostly just leaves its key out, though some values have a second source or a fallback,
 * such as the registry for the clock and CPUID for the caches.
 */
#include "plugins/system/SystemTest.h"

#include "detection/TestLog.h"
#include "log/LogLevel.h"
#include "plugins/common/ResultKeys.h"
#include "plugins/system/CpuCaches.h"
#include "plugins/system/HostCpuid.h"
#include "plugins/system/HypervisorNames.h"
#include "plugins/system/TopologyKeys.h"
#include "plugins/system/X86Cpuid.h"
#include "results/IResultDatabase.h"

#include <windows.h>

#include <powrprof.h>
#include <winioctl.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace SystemProbe
{

namespace
{

using Detection::IResultDatabase;

// Reads one string value under HKEY_LOCAL_MACHINE. A missing key, a value of another type and text
// longer than the buffer all give nullopt, so callers need only one fallback.
std::optional<std::string> RegistryText(const char* key, const char* name)
{
    char text[256];
    // In bytes on entry, including room for the terminator; RegGetValueA refuses a longer value
    // instead of cutting it, and terminates what it returns.
    DWORD size = sizeof(text);
    if (RegGetValueA(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS)
    {
        return std::nullopt;
    }
    return std::string(text);
}

void SurveyOs(IResultDatabase* db)
{
    // GetVersionEx answers what the program's manifest allows; ntdll tells the truth.
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    // ntdll is mapped into each Windows process, so the handle needs no LoadLibrary and no
    // release. The step through void* keeps compilers from warning about a cast between unlike
    // function types.
    const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlGetVersion")));
    const auto product =
        RegistryText("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "ProductName");
    // The name is written even when the registry does not answer, unlike the version and build
    // below.
    db->AddString(ResultKeys::OsName, product ? product->c_str() : "Windows");
    OSVERSIONINFOW version = {};
    // The size must be set before the call, since it tells the system which layout of the
    // structure it is given.
    version.dwOSVersionInfoSize = sizeof(version);
    // RtlGetVersion returns an NTSTATUS, so 0 is success here, the reverse of a BOOL. Major 10 and
    // minor 0 give the version "10.0", while the build number goes under the kernel key.
    if (rtlGetVersion != nullptr && rtlGetVersion(&version) == 0)
    {
        db->AddString(ResultKeys::OsVersion, (std::to_string(version.dwMajorVersion) + "." +
                                              std::to_string(version.dwMinorVersion))
                                                 .c_str());
        db->AddString(ResultKeys::OsKernel, std::to_string(version.dwBuildNumber).c_str());
    }
}

// The logical processors of one group's mask, numbered as Windows numbers them across groups.
void AddProcessors(const GROUP_AFFINITY& affinity, std::vector<unsigned int>& processors)
{
    for (unsigned int bit = 0; bit < 64; ++bit)
    {
        if ((static_cast<uint64_t>(affinity.Mask) >> bit) & 1)
        {
            // A group holds at most 64 processors, so bit 3 of group 1 becomes 64 + 3 = 67.
            processors.push_back(affinity.Group * 64u + bit);
        }
    }
}

// The processors, the kinds of core (EfficiencyClass, the byte after Flags, higher is faster),
// SMT, NUMA nodes and the first processor's caches; returns the logical processors.
uint32_t SurveyTopology(IResultDatabase* db)
{
    DWORD size = 0;
    // This first call is meant to fail: with no buffer it only sets size to the bytes needed, and
    // the second call fills a buffer of that size.
    GetLogicalProcessorInformationEx(RelationAll, nullptr, &size);
    std::vector<char> buffer(size);
    auto* first = reinterpret_cast<SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(buffer.data());
    if (size == 0 || !GetLogicalProcessorInformationEx(RelationAll, first, &size))
    {
        // Nothing has been written yet at this point, so a failure leaves out the topology and
        // cache keys together, and the caller sees a count of 0.
        return 0;
    }
    uint32_t logical = 0;
    uint32_t cores = 0;
    uint32_t packages = 0;
    bool smt = false;
    // Sorted by descending efficiency class, so walking the map later yields the fastest kind
    // first. A processor with cores of one class gives a single entry.
    std::map<BYTE, std::vector<unsigned int>, std::greater<>> kinds;
    std::vector<NumaNode> nodes;
    std::vector<CpuCache> caches;
    for (DWORD offset = 0; offset < size;)
    {
        const auto* entry =
            reinterpret_cast<const SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(&buffer[offset]);
        if (entry->Relationship == RelationProcessorCore)
        {
            ++cores;
            // The flag is set on a core with more than one logical processor; one such core is
            // enough to report SMT for the machine.
            smt = smt || (entry->Processor.Flags & LTP_PC_SMT) != 0;
            std::vector<unsigned int>& kind = kinds[entry->Processor.Reserved[0]];
            for (WORD group = 0; group < entry->Processor.GroupCount; ++group)
            {
                // A core with two threads has two bits in its mask, so 8 such cores add up to 16
                // logical processors but count as 8 in cores.
                logical += static_cast<uint32_t>(
                    __builtin_popcountll(entry->Processor.GroupMask[group].Mask));
                AddProcessors(entry->Processor.GroupMask[group], kind);
            }
        }
        else if (entry->Relationship == RelationProcessorPackage)
        {
            ++packages;
        }
        else if (entry->Relationship == RelationNumaNode)
        {
            NumaNode node;
            node.id = entry->NumaNode.NodeNumber;
            AddProcessors(entry->NumaNode.GroupMask, node.processors);
            nodes.push_back(node);
        }
        else if (entry->Relationship == RelationCache && entry->Cache.GroupMask.Group == 0 &&
                 (entry->Cache.GroupMask.Mask & 1) != 0 && entry->Cache.Type != CacheTrace)
        {
            CpuCache cache;
            cache.level = entry->Cache.Level;
            cache.kind = entry->Cache.Type == CacheData
                             ? CacheKind::Data
                             : (entry->Cache.Type == CacheInstruction ? CacheKind::Instruction
                                                                      : CacheKind::Unified);
            cache.size = entry->Cache.CacheSize;
            cache.lineSize = entry->Cache.LineSize;
            // The number of logical processors in the cache's mask: an L2 with mask 0x3 is shared
            // by 2.
            cache.sharedBy =
                static_cast<uint32_t>(__builtin_popcountll(entry->Cache.GroupMask.Mask));
            caches.push_back(cache);
        }
        // Entries differ in length, so the step must be the entry's own Size; sizeof the structure
        // would land in the middle of a record.
        offset += entry->Size;
    }
    db->AddULong(ResultKeys::CpuLogicalCores, logical);
    db->AddULong(ResultKeys::CpuPhysicalCores, cores);
    db->AddULong(ResultKeys::CpuPackages, packages);
    db->AddULong(ResultKeys::CpuSmt, smt ? 1 : 0);
    std::vector<std::vector<unsigned int>> fastestFirst;
    for (const auto& kind : kinds)
    {
        fastestFirst.push_back(kind.second);
    }
    AddCoreTypes(fastestFirst, db);
    AddNumaNodes(nodes, db);

    CacheReport report{caches, "GetLogicalProcessorInformationEx"};
    // The system may list no cache for the first processor; CPUID is then asked, and report.source
    // changes with the data so that the log names the right origin.
    if (report.caches.empty())
    {
        report = ReadCpuidCaches(HostCpuid());
    }
    AddCaches(report.caches, db);
    if (report.caches.empty())
    {
        Detection::TestLog::Write(Log::LevelInfo, "System",
                                  "No source tells the processor's caches.");
    }
    else
    {
        Detection::TestLog::Write(Log::LevelInfo, "System", "The processor's caches are from %s.",
                                  report.source.c_str());
    }
    return logical;
}

// PROCESSOR_POWER_INFORMATION, as CallNtPowerInformation documents it.
struct ProcessorPower
{
    ULONG Number;
    ULONG MaxMhz;
    ULONG CurrentMhz;
    ULONG MhzLimit;
    ULONG MaxIdleState;
    ULONG CurrentIdleState;
};

// Base: the power manager's rated clock, else the registry's; maximum: CPUID leaf 0x16.
void SurveyFrequency(uint32_t logical, IResultDatabase* db)
{
    // At least one element, so that power[0] exists even when the topology failed. The buffer must
    // hold an entry for each processor, or the call rejects it as too small.
    std::vector<ProcessorPower> power(logical == 0 ? 1 : logical);
    const auto bytes = static_cast<ULONG>(power.size() * sizeof(ProcessorPower));
    DWORD megahertz = 0;
    // Returns an NTSTATUS, 0 being success. The first processor's figure stands for the whole
    // machine.
    if (CallNtPowerInformation(ProcessorInformation, nullptr, 0, power.data(), bytes) == 0)
    {
        megahertz = power[0].MaxMhz;
    }
    DWORD size = sizeof(megahertz);
    // The registry is read only if the power manager gave no clock, as && stops at the first false
    // operand. A failed read puts the figure back to 0, which means unknown below.
    if (megahertz == 0 &&
        RegGetValueA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                     "~MHz", RRF_RT_REG_DWORD, nullptr, &megahertz, &size) != ERROR_SUCCESS)
    {
        megahertz = 0;
    }
    if (megahertz != 0)
    {
        db->AddULong(ResultKeys::CpuFrequency, megahertz);
    }
    // The maximum frequency in MHz is in the low 16 bits of EBX, the upper half being reserved. A
    // 0 means the processor does not tell it, and no key is written.
    const uint32_t maximum = HostCpuid().Leaf(0x16).ebx & 0xffff;
    if (maximum != 0)
    {
        db->AddULong(ResultKeys::CpuMaxFrequency, maximum);
    }
}

void SurveyCpu(IResultDatabase* db)
{
    const X86Identity identity = ReadX86Identity();
    db->AddString(ResultKeys::CpuVendor, identity.vendor.c_str());
    if (!identity.brand.empty())
    {
        db->AddString(ResultKeys::CpuBrand, identity.brand.c_str());
    }
    db->AddULong(ResultKeys::CpuFamily, identity.family);
    db->AddULong(ResultKeys::CpuModel, identity.model);
    db->AddULong(ResultKeys::CpuStepping, identity.stepping);
    const uint32_t logical = SurveyTopology(db);
    SurveyFrequency(logical, db);
    // Each feature is added under the same key, so the key holds a list with one value per
    // feature.
    for (const std::string& feature : ReadX86Features())
    {
        db->AddString(ResultKeys::CpuFeatures, feature.c_str());
    }
    // The process's affinity holds processors of its group alone; with one group it is all.
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    // Windows gives zero masks for a process whose threads span several groups, and then no usable
    // count is written.
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
    {
        const WORD groups = GetActiveProcessorGroupCount();
        // With several groups, equal masks mean the process is not restricted within its group, so
        // the processors of all groups count. Otherwise the bits of its own mask do: a process
        // held to 0x0F gets 4.
        db->AddULong(ResultKeys::CpuUsableCores,
                     groups > 1 && process == system
                         ? GetActiveProcessorCount(ALL_PROCESSOR_GROUPS)
                         : static_cast<uint32_t>(__builtin_popcountll(process)));
    }
}

void SurveyMemory(IResultDatabase* db)
{
    MEMORYSTATUSEX status = {};
    // GlobalMemoryStatusEx fails unless the length is filled in first.
    status.dwLength = sizeof(status);
    if (GlobalMemoryStatusEx(&status))
    {
        db->AddUInt64(ResultKeys::MemoryTotal, status.ullTotalPhys);
        db->AddUInt64(ResultKeys::MemoryAvailable, status.ullAvailPhys);
        // A job object may hold the process to less.
        uint64_t usable = status.ullTotalPhys;
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION job = {};
        // A null job handle means the job the calling process belongs to. Outside a job the query
        // fails, and usable stays at the physical total.
        if (QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &job, sizeof(job),
                                      nullptr))
        {
            const DWORD flags = job.BasicLimitInformation.LimitFlags;
            // A limit field has meaning only when its flag is set. The smallest figure wins: 16 GB
            // of memory with a process limit of 4 GB and a job limit of 2 GB gives 2 GB.
            if ((flags & JOB_OBJECT_LIMIT_PROCESS_MEMORY) != 0 && job.ProcessMemoryLimit < usable)
            {
                usable = job.ProcessMemoryLimit;
            }
            if ((flags & JOB_OBJECT_LIMIT_JOB_MEMORY) != 0 && job.JobMemoryLimit < usable)
            {
                usable = job.JobMemoryLimit;
            }
        }
        db->AddUInt64(ResultKeys::MemoryUsable, usable);
    }
    SYSTEM_INFO system;
    // The native variant describes the machine itself even when a 32-bit process asks under WOW64.
    GetNativeSystemInfo(&system);
    db->AddULong(ResultKeys::MemoryPageSize, system.dwPageSize);
}

// Null for a machine without a name here, IMAGE_FILE_MACHINE_UNKNOWN among them; callers take that
// as the sign to write no key.
const char* MachineName(USHORT machine)
{
    switch (machine)
    {
    case IMAGE_FILE_MACHINE_AMD64:
        return "x86_64";
    case IMAGE_FILE_MACHINE_I386:
        return "x86";
    case IMAGE_FILE_MACHINE_ARM64:
        return "aarch64";
    default:
        return nullptr;
    }
}

void SurveyPlatform(IResultDatabase* db)
{
    // IsWow64Process2 tells both machines; systems before Windows 10 lack it.
    using IsWow64Process2Function = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
    // Looked up at run time, because a static import would keep the program from starting on
    // systems without the function.
    const auto isWow64Process2 = reinterpret_cast<IsWow64Process2Function>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "IsWow64Process2")));
    USHORT processMachine = IMAGE_FILE_MACHINE_UNKNOWN;
    USHORT nativeMachine = IMAGE_FILE_MACHINE_UNKNOWN;
    if (isWow64Process2 == nullptr ||
        !isWow64Process2(GetCurrentProcess(), &processMachine, &nativeMachine))
    {
        SYSTEM_INFO system;
        GetNativeSystemInfo(&system);
        // The older call tells only the machine, so it is translated into the same constants to
        // share MachineName below. An architecture other than these two stays unknown and is left
        // out.
        nativeMachine = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64
                            ? IMAGE_FILE_MACHINE_AMD64
                            : (system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL
                                   ? IMAGE_FILE_MACHINE_I386
                                   : IMAGE_FILE_MACHINE_UNKNOWN);
    }
    if (const char* native = MachineName(nativeMachine))
    {
        db->AddString(ResultKeys::PlatformArchitecture, native);
    }
    // "Unknown" when the process is no WOW64 guest: it runs as the machine does.
    if (const char* process = MachineName(processMachine))
    {
        db->AddString(ResultKeys::PlatformProcessArchitecture, process);
    }
    // An empty signature means no hypervisor made itself known, and the key is then absent rather
    // than empty.
    const std::string signature = HostCpuid().HypervisorSignature();
    if (!signature.empty())
    {
        db->AddString(ResultKeys::PlatformHypervisor, HypervisorOfSignature(signature).c_str());
    }
}

std::string Utf8(const std::wstring& text)
{
    // A length of -1 makes the count include the terminator, hence the size - 1 below. "C:\é"
    // needs 6 bytes, 5 of them text, since é takes two.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size - 1 : 0, '\0');
    // The terminator lands on the string's own closing null. If the first call returned 0, this
    // one gets a size of 0 and writes nothing.
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), size, nullptr, nullptr);
    return result;
}

// Whether the volume holding the folder incurs a seek penalty; none where the device does not
// say (virtual disks, Wine's drives).
std::optional<bool> SolidState(const std::wstring& folder)
{
    wchar_t volume[MAX_PATH];
    // A drive gives a path such as "C:\", whereas one that starts with a backslash, as a network
    // share does, has no drive letter to build a device name from.
    if (!GetVolumePathNameW(folder.c_str(), volume, MAX_PATH) || volume[0] == L'\\')
    {
        return std::nullopt;
    }
    // There must be no backslash after the colon: "\\.\C:" opens the volume, "\\.\C:\" its root
    // folder.
    const std::wstring device = std::wstring(L"\\\\.\\") + volume[0] + L":";
    // Asking for no access rights is enough for this property query and spares the process from
    // needing administrator rights. Sharing both read and write is needed because the volume is in
    // use.
    const HANDLE handle = CreateFileW(device.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
    {
        return std::nullopt;
    }
    STORAGE_PROPERTY_QUERY query = {};
    query.PropertyId = StorageDeviceSeekPenaltyProperty;
    query.QueryType = PropertyStandardQuery;
    DEVICE_SEEK_PENALTY_DESCRIPTOR penalty = {};
    DWORD returned = 0;
    // A driver may succeed with a shorter answer, so the returned size is checked too; otherwise
    // the zeroed structure would read as "no penalty" and pass for solid state.
    const bool answered =
        DeviceIoControl(handle, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof(query), &penalty,
                        sizeof(penalty), &returned, nullptr) &&
        returned >= sizeof(penalty);
    CloseHandle(handle);
    return answered ? std::optional<bool>(!penalty.IncursSeekPenalty) : std::nullopt;
}

// Records path, sizes and kind of drive for one folder, with the role stored beside each value to
// tell the folders apart. A folder that cannot be queried writes nothing at all.
void SurveyFolder(const char* role, std::wstring folder, IResultDatabase* db)
{
    // Trailing separators go, but three characters are kept so that the root "C:\" stays whole;
    // "C:\Games\" becomes "C:\Games".
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/'))
    {
        folder.pop_back();
    }
    ULARGE_INTEGER freeToCaller = {};
    ULARGE_INTEGER total = {};
    if (folder.empty() || !GetDiskFreeSpaceExW(folder.c_str(), &freeToCaller, &total, nullptr))
    {
        return;
    }
    db->AddString(ResultKeys::StoragePath, Utf8(folder).c_str(), role);
    db->AddUInt64(ResultKeys::StorageTotal, total.QuadPart, role);
    // The free bytes available to this user, which disk quotas can make smaller than what is free
    // on the volume.
    db->AddUInt64(ResultKeys::StorageFree, freeToCaller.QuadPart, role);
    if (const auto solid = SolidState(folder))
    {
        db->AddULong(ResultKeys::StorageSolidState, *solid ? 1 : 0, role);
    }
}

// The configuration lives in the registry; what a game writes beside it goes to the user's
// application data folder.
void SurveyStorage(IResultDatabase* db)
{
    wchar_t folder[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", folder, MAX_PATH);
    // 0 means the variable is unset or empty. If the buffer is too small the result is the size
    // needed, at least MAX_PATH, and the buffer holds no usable path.
    if (length > 0 && length < MAX_PATH)
    {
        SurveyFolder(ResultKeys::StorageConfig, folder, db);
    }
    const DWORD pathLength = GetModuleFileNameW(nullptr, folder, MAX_PATH);
    // A path that does not fit is cut and reported with the full buffer length, so a length of
    // MAX_PATH is rejected as truncated.
    if (pathLength > 0 && pathLength < MAX_PATH)
    {
        std::wstring program(folder, pathLength);
        // Cutting at the last separator of either kind leaves the folder of the running
        // executable.
        SurveyFolder(ResultKeys::StorageProgram, program.substr(0, program.find_last_of(L"\\/")),
                     db);
    }
}

} // namespace

void SystemTest::Run(IResultDatabase* database)
{
    SurveyOs(database);
    SurveyCpu(database);
    SurveyMemory(database);
    SurveyPlatform(database);
    SurveyStorage(database);
}

} // namespace SystemProbe
