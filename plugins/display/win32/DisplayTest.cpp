#include "plugins/display/DisplayTest.h"

#include "common/src/base/FormatString.h"
#include "detection/DetectionFailedException.h"
#include "detection/TestLog.h"
#include "log/LogLevel.h"
#include "platform/Module.h"
#include "platform/ProgramPath.h"
#include "plugins/common/VulkanLoader.h"
#include "plugins/display/VulkanSurvey.h"
#include "plugins/display/win32/DisplayDeviceSurvey.h"
#include "plugins/display/win32/DxgiSurvey.h"

#include <string>

namespace Display
{

namespace
{

// The survey's export, by the signature it is published with.
using RunFunction = int (*)(Detection::IResultDatabase* db);

const char logCategory[] = "Display";

// Display devices first, DXGI then joins its adapters and outputs to theirs, Vulkan last.
void SurveyAdapters(Detection::IResultDatabase* db)
{
    DisplayReport report;
    SurveyDisplayDevices(report);
    const std::string dxgiProblem = SurveyDxgi(report);
    if (!dxgiProblem.empty())
    {
        Detection::TestLog::Write(Log::LevelInfo, logCategory, "%s", dxgiProblem.c_str());
    }
    const VulkanListing vulkan =
        ListVulkanDevices(Probes::VulkanLoader::PlatformFileName(), DriverSystem::Windows);
    if (!vulkan.problem.empty())
    {
        Detection::TestLog::Write(Log::LevelInfo, logCategory, "%s", vulkan.problem.c_str());
    }
    report.AddVulkanDevices(vulkan.devices);
    report.InferAdapterTypes();
    report.Write(db);
}

// Any object of this module will do to find the module's own file.
const char moduleMarker = 0;

std::string AdapterScanPath()
{
    std::string path = platform::GetModulePathOfAddress(&moduleMarker);
    path.erase(path.find_last_of(platform::PathSeparator()) + 1);
    return path + ADAPTERSCAN_FILE_NAME;
}

// Keeps the survey loaded while Run uses it, however Run ends.
class LoadedModule
{
public:
    explicit LoadedModule(platform::ModuleHandle handle) : handle(handle) {}
    ~LoadedModule() { platform::UnloadModule(handle); }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    platform::ModuleHandle handle;
};

} // namespace

void DisplayTest::Run(Detection::IResultDatabase* database)
{
    SurveyAdapters(database);
    const std::string path = AdapterScanPath();
    LoadedModule survey(platform::LoadModule(path.c_str()));
    if (survey.handle == nullptr)
    {
        throw Detection::DetectionFailedException(
            vek::FormatString("The display test cannot load the adapter survey %s", path.c_str())
                .c_str());
    }
    const auto run =
        reinterpret_cast<RunFunction>(platform::FindModuleSymbol(survey.handle, "Run"));
    if (run == nullptr)
    {
        throw Detection::DetectionFailedException(
            vek::FormatString("The adapter survey %s has no export Run", path.c_str()).c_str());
    }
    run(database);
}

} // namespace Display
