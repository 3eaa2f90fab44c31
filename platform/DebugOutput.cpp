#include "platform/DebugOutput.h"

#include "platform/DebugOutputSink.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform
{
namespace
{
// Constant-initialised: no static constructor runs for these.
std::atomic<DebugOutputHandler> installedHandler{nullptr};
std::atomic<void*> installedContext{nullptr};

// The sink named by HWPROBE_DEBUG_OUTPUT, or null.
const char* ConfiguredSink()
{
    const char* target = std::getenv("HWPROBE_DEBUG_OUTPUT");
    return target != nullptr && *target != '\0' ? target : nullptr;
}

void WriteToConfiguredSink(const char* text)
{
    const char* target = ConfiguredSink();
    if (target == nullptr)
    {
        return;
    }
    if (std::strcmp(target, "stderr") == 0)
    {
        std::fputs(text, stderr);
        std::fflush(stderr);
        return;
    }
    // Opened per text so that nothing stays open across the library's unload; in binary mode,
    // so that the file holds the very bytes a debugger is sent (texts carry their own "\r\n").
    if (FILE* file = std::fopen(target, "ab"))
    {
        std::fputs(text, file);
        std::fclose(file);
    }
}
} // namespace

void WriteDebugOutput(const char* text)
{
    if (text == nullptr)
    {
        return;
    }
    WriteToSystemDebugger(text);
    WriteToConfiguredSink(text);
    if (DebugOutputHandler handler = installedHandler.load())
    {
        handler(text, installedContext.load());
    }
}

bool IsDebugOutputRequested()
{
    return ConfiguredSink() != nullptr;
}

void SetDebugOutputHandler(DebugOutputHandler handler, void* context)
{
    installedContext.store(context);
    installedHandler.store(handler);
}

} // namespace platform
