#include "plugins/display/DisplayTest.h"

#include "plugins/display/LinuxDisplaySurvey.h"

namespace Display
{

void DisplayTest::Run(Detection::IResultDatabase* database)
{
    SurveyLinuxDisplay(Probes::SourceTree("/"), database);
}

} // namespace Display
