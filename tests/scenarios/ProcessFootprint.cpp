/*
 * Measures the calling process by resident bytes and loaded modules, through the Windows process
 * APIs or else through /proc and the dynamic linker; a reading that cannot be taken gives 0 and
 * raises no error.
 */
#include "tests/scenarios/ProcessFootprint.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: these two build on its types.
#include <psapi.h>
#include <tlhelp32.h>
#else
#include <cstdio>
#include <link.h>
#include <unistd.h>
#endif

namespace
{

#ifdef _WIN32
size_t Resident()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))
               ? counters.WorkingSetSize
               : 0;
}

size_t Modules()
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
    {
        return 0;
    }
    MODULEENTRY32 entry{};
    // Module32First fails unless dwSize holds the structure's size beforehand.
    entry.dwSize = sizeof(entry);
    size_t count = 0;
    for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry))
    {
        ++count;
    }
    CloseHandle(snapshot);
    return count;
}
#else
size_t Resident()
{
    unsigned long size = 0;
    unsigned long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
    {
        return 0;
    }
    const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
    std::fclose(statm);
    // statm counts pages, so 500 resident pages of 4096 bytes give 2048000; the first field is
    // read only to reach the second.
    return read == 2 ? resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

size_t Modules()
{
    size_t count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info*, size_t, void* counted)
        {
            ++*static_cast<size_t*>(counted);
            // A nonzero result would end the walk at the first module.
            return 0;
        },
        &count);
    return count;
}
#endif

} // namespace

ProcessFootprint ProcessFootprint::Now()
{
    return ProcessFootprint{Resident(), Modules()};
}
