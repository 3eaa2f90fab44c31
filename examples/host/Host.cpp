// A host: runs a detection with the plug-ins found beside it, reads one result by the name the
// bundled probes write it under, and prints the configuration the interpreters chose as the
// JSON text of the archive library.

#include "archive/JsonArchive.h"
#include "detection/DetectionFailedException.h"
#include "detection/IApplication.h"
#include "parameters/ParameterList.h"
#include "plugins/common/ResultKeys.h"
#include "results/ResultDatabase.h"

#include <cstdio>
#include <string>

int main()
{
    Detection::ResultDatabase results;
    Detection::IApplication* application = nullptr;
    CreateApplication(&application);
    application->SetResultDatabase(&results);
    int status = 0;
    try
    {
        application->LoadTestDLLs();
        application->LoadInterpreterDLLs();
        application->Run();

        // Keys a machine lacks are left out: ask how many values there are before reading one.
        if (results.GetCount(ResultKeys::OsName) > 0)
        {
            std::printf("%s: %s\n", ResultKeys::OsName,
                        results.GetString(ResultKeys::OsName, 0).c_str());
        }
        JsonArchive archive;
        application->GetParameterList()->Serialize(&archive);
        const std::string text = archive.Text();
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    catch (const Detection::DetectionFailedException& failure)
    {
        std::fprintf(stderr, "example_host: the detection failed: %s\n", failure.GetErrorMsg());
        status = 1;
    }
    ReleaseApplication(&application);
    return status;
}
