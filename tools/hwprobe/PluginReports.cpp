#include "tools/hwprobe/PluginReports.h"

#include "platform/DebugOutput.h"

#include <cstdio>
#include <cstring>

namespace
{
// How the plug-in manager starts the sentences it writes for a person; its other texts trace.
const char ReportStart[] = "The plug-in ";
} // namespace

PluginReports::PluginReports()
{
    platform::SetDebugOutputHandler(&PluginReports::Receive, this);
}

PluginReports::~PluginReports()
{
    platform::SetDebugOutputHandler(nullptr, nullptr);
}

void PluginReports::Print()
{
    for (const std::string& report : reports)
    {
        std::fprintf(stderr, "hwprobe: %s", report.c_str());
    }
    reports.clear();
}

void PluginReports::Receive(const char* text, void* context)
{
    if (std::strncmp(text, ReportStart, sizeof(ReportStart) - 1) == 0)
    {
        static_cast<PluginReports*>(context)->reports.push_back(text);
    }
}
