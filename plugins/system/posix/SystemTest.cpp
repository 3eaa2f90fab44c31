/*
 * Collects what needs system calls (the machine name, the processor affinity and the space of two
 * folders) into HostFacts, then runs the Linux survey on the real root and logs the sentences it
 * returns. A call that fails leaves its fact empty, and the survey goes on with the rest.
 */
#include "plugins/system/SystemTest.h"

#include "detection/TestLog.h"
#include "log/LogLevel.h"
#include "platform/ProgramPath.h"
#include "plugins/common/ResultKeys.h"
#include "plugins/system/HostCpuid.h"
#include "plugins/system/LinuxSystemSurvey.h"

#include <sched.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/utsname.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace SystemProbe
{

namespace
{

// The processors this process may run on; the mask grows until it holds the kernel's.
std::optional<std::vector<unsigned int>> ReadAffinity()
{
    // The kernel answers EINVAL when the mask is smaller than its own, so the size doubles from
    // 1024 to 65536 processors. Any other error ends the search.
    for (int count = 1024; count <= 65536; count *= 2)
    {
        // CPU_FREE is a macro and cannot be passed as a function, hence the lambda.
        const std::unique_ptr<cpu_set_t, void (*)(cpu_set_t*)> set(
            CPU_ALLOC(count), [](cpu_set_t* allocated) { CPU_FREE(allocated); });
        // The size is in bytes, 128 for 1024 processors, as the call and CPU_ISSET_S expect.
        const size_t size = CPU_ALLOC_SIZE(count);
        if (sched_getaffinity(0, size, set.get()) == 0)
        {
            std::vector<unsigned int> cpus;
            for (int cpu = 0; cpu < count; ++cpu)
            {
                if (CPU_ISSET_S(cpu, size, set.get()))
                {
                    cpus.push_back(static_cast<unsigned int>(cpu));
                }
            }
            return cpus;
        }
        if (errno != EINVAL)
        {
            break;
        }
    }
    return std::nullopt;
}

// An unset variable and an empty one look the same to callers.
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Where the configuration hive lives: the folder of $HWPROBE_REGISTRY, else
// $XDG_CONFIG_HOME/hwprobe (an absolute path), else ~/.config/hwprobe.
std::string ConfigFolder()
{
    const std::string hive = Variable("HWPROBE_REGISTRY");
    if (!hive.empty())
    {
        const size_t slash = hive.rfind('/');
        // "/etc/x/hive" gives "/etc/x", "/hive" gives "/", and a bare "hive" gives the current
        // folder.
        return slash == std::string::npos ? "." : hive.substr(0, slash == 0 ? 1 : slash);
    }
    const std::string config = Variable("XDG_CONFIG_HOME");
    if (!config.empty() && config[0] == '/')
    {
        return config + "/hwprobe";
    }
    const std::string home = Variable("HOME");
    // Without HOME the result is empty, for which ReadFolderSpace returns nothing and the folder
    // is left out.
    return home.empty() ? std::string() : home + "/.config/hwprobe";
}

// The file system of a folder, or of its nearest existing ancestor when it is not made yet.
std::optional<FolderSpace> ReadFolderSpace(const char* role, const std::string& folderPath)
{
    std::string path = folderPath;
    while (path.size() > 1 && path.back() == '/')
    {
        path.pop_back();
    }
    // Kept apart from path, so the result names the requested folder even when an ancestor was
    // measured.
    const std::string folderName = path;
    while (!path.empty())
    {
        struct statvfs space;
        struct stat status;
        // Both calls must succeed on the same path, so that size and device number describe one
        // file system.
        if (statvfs(path.c_str(), &space) == 0 && stat(path.c_str(), &status) == 0)
        {
            FolderSpace folder;
            folder.role = role;
            folder.path = folderName;
            // Block counts are in units of f_frsize; the cast makes the product 64 bits wide.
            // f_bavail leaves out blocks reserved for privileged users.
            folder.total = static_cast<uint64_t>(space.f_blocks) * space.f_frsize;
            folder.free = static_cast<uint64_t>(space.f_bavail) * space.f_frsize;
            folder.major = major(status.st_dev);
            folder.minor = minor(status.st_dev);
            return folder;
        }
        const size_t slash = path.rfind('/', path.size() - 1);
        const std::string parent =
            slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
        // "/a/b" climbs to "/a" and then "/". The root is its own parent, so it is replaced by an
        // empty path to end the loop.
        path = parent == path ? std::string() : parent;
    }
    return std::nullopt;
}

HostFacts ReadHostFacts()
{
    HostFacts facts;
    struct utsname names;
    if (uname(&names) == 0)
    {
        facts.machine = names.machine;
    }
    facts.affinity = ReadAffinity();
    for (const auto& [role, path] :
         {std::pair{ResultKeys::StorageConfig, ConfigFolder()},
          std::pair{ResultKeys::StorageProgram, platform::GetProgramDirectory()}})
    {
        if (const auto folder = ReadFolderSpace(role, path))
        {
            facts.folders.push_back(*folder);
        }
    }
    return facts;
}

} // namespace

void SystemTest::Run(Detection::IResultDatabase* database)
{
    for (const std::string& line :
         SurveyLinuxSystem(Probes::SourceTree("/"), HostCpuid(), ReadHostFacts(), database))
    {
        // The sentence is passed as an argument, so a percent sign in it is not read as a format.
        Detection::TestLog::Write(Log::LevelInfo, "System", "%s", line.c_str());
    }
}

} // namespace SystemProbe
