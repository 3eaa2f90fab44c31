// The command's config import over arbitrary files: ImportConfigurationText on a configuration
// of one parameter of every type, with a dynamic list in a nested list too. It may refuse a file
// only with an ArchiveError that says where, or run out of memory with vek::MemoryException.
// Each change it reports must be a change of the parameter's record. Then whatever the
// configuration holds must export to a file that imports back with nothing changed and exports
// to the same text again: a dynamic list's choices are replaced, not added to.

#include "archive/ArchiveError.h"
#include "common/src/base/memory/MemoryException.h"
#include "fuzz/FuzzCheck.h"
#include "parameters/ParameterList.h"
#include "results/DoubleZeroString.h"
#include "tests/parameters/EveryParameter.h"
#include "tools/hwprobe/ArchiveCommands.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EveryVariable variables;
    DoubleZeroString nestedChoices;
    nestedChoices.Add("X");
    int nestedChoice = 0;
    variables.nested.AddDynamicList(2, "Modes", "Modes", "", &nestedChoices, &nestedChoice, nullptr,
                                    false, true);
    ParameterList configuration;
    PublishEvery(configuration, variables, nullptr);

    try
    {
        const std::vector<std::string> changes = ImportConfigurationText(
            &configuration, std::string(reinterpret_cast<const char*>(data), size));
        for (const std::string& change : changes)
        {
            const size_t colon = change.find(": ");
            const size_t arrow = change.find(" -> ", colon);
            FUZZ_CHECK(colon != std::string::npos && arrow != std::string::npos);
            FUZZ_CHECK(change.substr(colon + 2, arrow - colon - 2) != change.substr(arrow + 4));
        }
    }
    catch (const ArchiveError& error)
    {
        const std::string message = error.what();
        FUZZ_CHECK(message.find("line ") != std::string::npos);
        FUZZ_CHECK(message.find("column ") != std::string::npos);
    }
    catch (const vek::MemoryException&)
    {
    }

    const std::string exported = ConfigurationText(&configuration, "archive");
    FUZZ_CHECK(ImportConfigurationText(&configuration, exported).empty());
    FUZZ_CHECK(ConfigurationText(&configuration, "archive") == exported);
    return 0;
}
