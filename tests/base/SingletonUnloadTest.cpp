// A host that loads hwprobe, uses it and unloads it, reading the singletons' registration and
// teardown through the debugger output that HWPROBE_DEBUG_OUTPUT sends to a file or stderr.
// It links nothing of hwprobe, so the unload really takes the library away.

#include "platform/Module.h"
#include "platform/ProgramPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const char UnloadedMarker[] = "host: unloaded";

// The log lives beside this program, in the build tree.
std::string LogPath()
{
    return platform::GetProgramDirectory() + "singleton-unload.log";
}

// Loads hwprobe, creates and releases the framework object (the first allocation creates the
// singletons), unloads it, then appends a marker to the log file.
void RunHost()
{
    using Create = void* (*)(void** slot);
    using Release = void (*)(void** slot);
    const std::string path = platform::GetProgramDirectory() + HWPROBE_LIBRARY_NAME;
    platform::ModuleHandle hwprobe = platform::LoadModule(path.c_str());
    ASSERT_NE(nullptr, hwprobe) << path;
    auto create =
        reinterpret_cast<Create>(platform::FindModuleSymbol(hwprobe, "CreateApplication"));
    auto release =
        reinterpret_cast<Release>(platform::FindModuleSymbol(hwprobe, "ReleaseApplication"));
    ASSERT_NE(nullptr, create);
    ASSERT_NE(nullptr, release);
    void* application = nullptr;
    ASSERT_NE(nullptr, create(&application));
    release(&application);
    platform::UnloadModule(hwprobe);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

// The singletons named by the lines "InstanceManager: <event> <name>".
std::vector<std::string> Named(const std::vector<std::string>& lines, const std::string& event)
{
    const std::string prefix = "InstanceManager: " + event + " ";
    std::vector<std::string> names;
    for (const std::string& line : lines)
    {
        if (line.compare(0, prefix.size(), prefix) == 0)
        {
            names.push_back(line.substr(prefix.size()));
        }
    }
    return names;
}

void ExpectReverseTeardown(const std::vector<std::string>& lines)
{
    const std::vector<std::string> registered = Named(lines, "registered");
    // The framework object's allocator brings the stream and the error manager with it; the
    // lock comes first of all. The general allocator then brings the page manager and its parts.
    EXPECT_EQ(
        (std::vector<std::string>{"InstanceManager", "vek::DebuggerStream", "ErrorManager",
                                  "allocator kind 4", "PageManagerNative", "PageManager",
                                  "allocator kind 0", "allocator kind 1", "allocator kind 2"}),
        registered);
    EXPECT_EQ(std::vector<std::string>(registered.rbegin(), registered.rend()),
              Named(lines, "tore down"));
}

TEST(SingletonUnload, TearsDownInReverseOrderWhenUnloaded)
{
    const std::string path = LogPath();
    // putenv keeps the very string it is given.
    static std::string setting;
    setting = "HWPROBE_DEBUG_OUTPUT=" + path;
    putenv(&setting[0]);
    std::remove(path.c_str());
    RunHost();
    std::ofstream(path, std::ios::app) << UnloadedMarker << "\n";

    std::ifstream log(path);
    std::stringstream text;
    text << log.rdbuf();
    const std::vector<std::string> lines = Lines(text.str());
    ExpectReverseTeardown(lines);
    // Torn down by the unload itself, not at the host's exit.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(UnloadedMarker, lines.back());
}

TEST(SingletonUnload, WritesToStandardErrorWhenAskedTo)
{
    static char setting[] = "HWPROBE_DEBUG_OUTPUT=stderr";
    putenv(setting);
    testing::internal::CaptureStderr();
    RunHost();
    const std::string written = testing::internal::GetCapturedStderr();
    // Loaded a second time, the library starts from scratch.
    ExpectReverseTeardown(Lines(written));
}

} // namespace
