/*
 * Lists the Vulkan devices first, then hands them with the NVML library name and the root "/" to
 * the Linux survey, which gets the result database.
 */
#include "plugins/display/DisplayTest.h"

#include "detection/TestLog.h"
#include "log/LogLevel.h"
#include "plugins/common/VulkanLoader.h"
#include "plugins/display/LinuxDisplaySurvey.h"
#include "plugins/display/VulkanSurvey.h"

namespace Display
{

void DisplayTest::Run(Detection::IResultDatabase* database)
{
    LinuxDisplaySources sources;
    VulkanListing vulkan =
        ListVulkanDevices(Probes::VulkanLoader::PlatformFileName(), DriverSystem::Linux);
    // A problem is only logged: the survey runs all the same.
    if (!vulkan.problem.empty())
    {
        Detection::TestLog::Write(Log::LevelInfo, "Display", "%s", vulkan.problem.c_str());
    }
    sources.vulkanDevices = std::move(vulkan.devices);
    sources.nvmlLibrary = "libnvidia-ml.so.1";
    SurveyLinuxDisplay(Probes::SourceTree("/"), sources, database);
}

} // namespace Display
