#include "plugins/system/SystemTest.h"

#include "plugins/system/LinuxSystemSurvey.h"

namespace SystemProbe
{

void SystemTest::Run(Detection::IResultDatabase* database)
{
    SurveyLinuxSystem(Probes::SourceTree("/"), database);
}

} // namespace SystemProbe
