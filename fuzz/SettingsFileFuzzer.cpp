// The TOML, JSON and .reg readers of a person's configuration over arbitrary files (the first
// byte picks the reader: 0 TOML, 1 JSON, 2 .reg, modulo 3), on a configuration of one parameter
// of every type with a nested list. A
// file is either refused whole, each refusal saying where it was and naming nothing that changed,
// or applied; either way, what the configuration then holds exports in both formats to files
// that read back with nothing changed.

#include "fuzz/FuzzCheck.h"
#include "parameters/ParameterList.h"
#include "results/DoubleZeroString.h"
#include "tests/parameters/EveryParameter.h"
#include "tools/hwprobe/JsonSettingsReader.h"
#include "tools/hwprobe/JsonSettingsWriter.h"
#include "tools/hwprobe/RegSettingsReader.h"
#include "tools/hwprobe/SettingsEdit.h"
#include "tools/hwprobe/SettingsModel.h"
#include "tools/hwprobe/TomlSettingsReader.h"
#include "tools/hwprobe/TomlSettingsWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{

enum class Format
{
    Toml,
    Json,
    Reg
};

std::vector<std::string> Read(ParameterList& list, const std::string& text, Format format,
                              std::vector<std::string>* refusals)
{
    const SettingsModel model(&list);
    SettingsEdit edit(model, "fuzzed");
    switch (format)
    {
    case Format::Toml:
        TomlSettingsReader::Read(text, model, edit);
        break;
    case Format::Json:
        JsonSettingsReader::Read(text, model, edit);
        break;
    case Format::Reg:
        RegSettingsReader::Read(text, model, edit);
        break;
    }
    *refusals = edit.Refusals();
    return edit.Apply();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
    {
        return 0;
    }
    EveryVariable variables;
    DoubleZeroString nestedChoices;
    nestedChoices.Add("X");
    nestedChoices.Add("X");
    int nestedChoice = 0;
    variables.nested.AddDynamicList(2, "Modes", "Modes", "", &nestedChoices, &nestedChoice, nullptr,
                                    false, true);
    ParameterList configuration;
    PublishEvery(configuration, variables, nullptr);

    const Format format = static_cast<Format>(data[0] % 3);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> refusals;
    const std::vector<std::string> changes = Read(configuration, text, format, &refusals);
    FUZZ_CHECK(refusals.empty() || changes.empty());
    for (const std::string& refusal : refusals)
    {
        FUZZ_CHECK(refusal.compare(0, 6, "fuzzed") == 0);
    }
    for (const std::string& change : changes)
    {
        FUZZ_CHECK(change.find(": ") != std::string::npos &&
                   change.find(" -> ") != std::string::npos);
    }

    for (const bool json : {false, true})
    {
        const SettingsModel model(&configuration);
        const std::string exported =
            json ? JsonSettingsWriter::Write(model) : TomlSettingsWriter::Write(model, "1.1");
        FUZZ_CHECK(
            Read(configuration, exported, json ? Format::Json : Format::Toml, &refusals).empty());
        FUZZ_CHECK(refusals.empty());
    }
    return 0;
}
