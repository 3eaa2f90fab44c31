#include "plugins/system/SystemTest.h"

#include "plugins/common/ResultKeys.h"
#include "plugins/system/X86Cpuid.h"
#include "results/IResultDatabase.h"

#include <windows.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace SystemProbe
{

namespace
{

using Detection::IResultDatabase;

std::optional<std::string> RegistryText(const char* key, const char* name)
{
    char text[256];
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
    const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlGetVersion")));
    const auto product =
        RegistryText("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "ProductName");
    db->AddString(ResultKeys::OsName, product ? product->c_str() : "Windows");
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    if (rtlGetVersion != nullptr && rtlGetVersion(&version) == 0)
    {
        db->AddString(ResultKeys::OsVersion, (std::to_string(version.dwMajorVersion) + "." +
                                              std::to_string(version.dwMinorVersion))
                                                 .c_str());
        db->AddString(ResultKeys::OsKernel, std::to_string(version.dwBuildNumber).c_str());
    }
}

void SurveyTopology(IResultDatabase* db)
{
    DWORD size = 0;
    GetLogicalProcessorInformationEx(RelationAll, nullptr, &size);
    std::vector<char> buffer(size);
    auto* first = reinterpret_cast<SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(buffer.data());
    if (size == 0 || !GetLogicalProcessorInformationEx(RelationAll, first, &size))
    {
        return;
    }
    uint32_t logical = 0;
    uint32_t cores = 0;
    uint32_t packages = 0;
    std::set<int> levels;
    for (DWORD offset = 0; offset < size;)
    {
        const auto* entry =
            reinterpret_cast<const SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(&buffer[offset]);
        if (entry->Relationship == RelationProcessorCore)
        {
            ++cores;
            for (WORD group = 0; group < entry->Processor.GroupCount; ++group)
            {
                logical += static_cast<uint32_t>(
                    __builtin_popcountll(entry->Processor.GroupMask[group].Mask));
            }
        }
        else if (entry->Relationship == RelationProcessorPackage)
        {
            ++packages;
        }
        else if (entry->Relationship == RelationCache && entry->Cache.Type != CacheInstruction &&
                 levels.insert(entry->Cache.Level).second)
        {
            db->AddULong(ResultKeys::CpuCacheSize, entry->Cache.CacheSize, entry->Cache.Level);
        }
        offset += entry->Size;
    }
    db->AddULong(ResultKeys::CpuLogicalCores, logical);
    db->AddULong(ResultKeys::CpuPhysicalCores, cores);
    db->AddULong(ResultKeys::CpuPackages, packages);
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
    SurveyTopology(db);
    DWORD megahertz = 0;
    DWORD size = sizeof(megahertz);
    if (RegGetValueA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                     "~MHz", RRF_RT_REG_DWORD, nullptr, &megahertz, &size) == ERROR_SUCCESS &&
        megahertz != 0)
    {
        db->AddULong(ResultKeys::CpuFrequency, megahertz);
    }
    for (const std::string& feature : ReadX86Features())
    {
        db->AddString(ResultKeys::CpuFeatures, feature.c_str());
    }
}

void SurveyMemory(IResultDatabase* db)
{
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    if (GlobalMemoryStatusEx(&status))
    {
        db->AddUInt64(ResultKeys::MemoryTotal, status.ullTotalPhys);
        db->AddUInt64(ResultKeys::MemoryAvailable, status.ullAvailPhys);
    }
    SYSTEM_INFO system;
    GetNativeSystemInfo(&system);
    db->AddULong(ResultKeys::MemoryPageSize, system.dwPageSize);
}

} // namespace

void SystemTest::Run(IResultDatabase* database)
{
    SurveyOs(database);
    SurveyCpu(database);
    SurveyMemory(database);
}

} // namespace SystemProbe
