/*
 * Exports, imports, sets and prints the settings of one ParameterList. Import and set share one
 * road: a SettingsModel gives the list's names and values, a SettingsEdit collects what a reader
 * or an assignment proposes, and the list changes only once no refusal is left. Saving comes last,
 * after the changes are applied. An archive takes another road: ImportConfiguration gets its text
 * whole, with no model or edit. Sentences about failures go to standard error, and changes and
 * values to standard output.
 */
#include "tools/hwprobe/SettingsCommands.h"

#include "tools/hwprobe/ArchiveCommands.h"
#include "tools/hwprobe/JsonSettingsReader.h"
#include "tools/hwprobe/JsonSettingsWriter.h"
#include "tools/hwprobe/OutputFile.h"
#include "tools/hwprobe/RegFileReader.h"
#include "tools/hwprobe/RegSettingsReader.h"
#include "tools/hwprobe/RegistryCommands.h"
#include "tools/hwprobe/SettingsEdit.h"
#include "tools/hwprobe/SettingsModel.h"
#include "tools/hwprobe/ShownText.h"
#include "tools/hwprobe/TomlSettingsReader.h"
#include "tools/hwprobe/TomlSettingsWriter.h"

#include "parameters/Parameter.h"

#include <cstdio>

namespace
{

const int ExitFailure = 1;

void Say(const std::string& sentence)
{
    std::fprintf(stderr, "hwprobe: %s\n", sentence.c_str());
}

// Prints every refusal; true when there was none.
bool Accepted(const SettingsEdit& edit)
{
    const std::vector<std::string> refusals = edit.Refusals();
    for (const std::string& refusal : refusals)
    {
        Say(refusal);
    }
    return refusals.empty();
}

void PrintChanges(const std::vector<std::string>& changes)
{
    if (changes.empty())
    {
        std::printf("Nothing changed.\n");
    }
    for (const std::string& change : changes)
    {
        std::printf("%s\n", change.c_str());
    }
}

// Called even when Apply changed nothing, so a save key gets the configuration in that case too.
// The status of SaveConfig becomes the command's exit status.
int Saved(ParameterList* list, const std::string& saveKey)
{
    return saveKey.empty() ? 0 : SaveConfig(saveKey, list);
}

// The first character that is not white space (nor a byte-order mark).
char FirstSignificant(const std::string& text)
{
    // The mark is three bytes long and has to be skipped first, or a JSON file that begins with it
    // would not show '{' here. An empty text, or one of white space alone, gives a zero character.
    size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    at = text.find_first_not_of(" \t\r\n", at);
    return at == std::string::npos ? '\0' : text[at];
}

// The types whose assignment is kept as typed: a text setting given 5 receives the text "5", where
// TOML would read an integer that Check then refuses.
bool TakesText(ParameterType type)
{
    return type == ParameterType::String || type == ParameterType::ExtendedString ||
           type == ParameterType::Enum || type == ParameterType::DynamicList ||
           type == ParameterType::RGBColor;
}

} // namespace

std::vector<std::string> SettingsFormats()
{
    std::vector<std::string> formats = {"toml", "json"};
    for (const std::string& format : ConfigurationFormats())
    {
        formats.push_back(format);
    }
    return formats;
}

std::string SettingsText(ParameterList* list, const std::string& format, const std::string& version)
{
    const SettingsModel model(list);
    if (format == "toml")
    {
        return TomlSettingsWriter::Write(model, version);
    }
    if (format == "json")
    {
        return JsonSettingsWriter::Write(model);
    }
    // Any name other than toml and json ends here, and the text is made from the list itself
    // instead of the model.
    return ConfigurationText(list, format);
}

int ExportSettings(ParameterList* list, const std::string& format, const std::string& output,
                   const std::string& version)
{
    return WriteOutput(output, SettingsText(list, format, version)) ? 0 : ExitFailure;
}

int ImportSettings(ParameterList* list, const std::string& path, const std::string& saveKey)
{
    std::string text;
    if (!ReadConfigurationFile(path, text))
    {
        return ExitFailure;
    }
    const bool json = FirstSignificant(text) == '{';
    // Both signs are needed: a TOML text that merely mentions the header does not begin with a
    // brace, so it goes on to the readers below.
    if (json && text.find("\"ParameterListHeader\"") != std::string::npos)
    {
        const int status = ImportConfiguration(list, path, text);
        return status != 0 ? status : Saved(list, saveKey);
    }
    const SettingsModel model(list);
    SettingsEdit edit(model, Shown(path));
    if (RegFileReader::Recognises(text))
    {
        RegSettingsReader::Read(text, model, edit);
    }
    else if (json)
    {
        JsonSettingsReader::Read(text, model, edit);
    }
    else
    {
        TomlSettingsReader::Read(text, model, edit);
    }
    // The readers only propose and refuse. The list is still untouched here, so leaving now needs
    // no undoing.
    if (!Accepted(edit))
    {
        Say("nothing was changed" + std::string(saveKey.empty() ? "" : " or saved") + "; correct " +
            Shown(path) + " and import it again.");
        return ExitFailure;
    }
    PrintChanges(edit.Apply());
    return Saved(list, saveKey);
}

int SetSettings(ParameterList* list, const std::vector<std::string>& assignments,
                const std::string& saveKey)
{
    const SettingsModel model(list);
    SettingsEdit edit(model, std::string());
    for (const std::string& assignment : assignments)
    {
        // Only the first equals sign divides, so "A.B=x=y" sets A.B to "x=y".
        const size_t equals = assignment.find('=');
        if (equals == std::string::npos)
        {
            edit.Refuse(Shown(assignment) + " gives no value; write SETTING=VALUE, as "
                                            "Video.Quality=High.");
            continue;
        }
        std::string refusal;
        const Setting* setting = model.Find(assignment.substr(0, equals), &refusal);
        if (setting == nullptr)
        {
            edit.Refuse(refusal);
            // A bad assignment does not end the loop, so one run reports the refusals of them all.
            continue;
        }
        const std::string written = assignment.substr(equals + 1);
        SettingValue value = SettingValue::Text(written);
        if (!TakesText(setting->parameter->GetType()) &&
            !TomlSettingsReader::ParseValue(written, &value))
        {
            // What does not parse is still proposed, as a text, so that Check writes the refusal
            // and can say what the setting takes.
            value = SettingValue::Text(written);
        }
        edit.Propose(*setting, value);
    }
    if (!Accepted(edit))
    {
        Say(std::string("nothing was changed") + (saveKey.empty() ? "" : " or saved") + ".");
        return ExitFailure;
    }
    PrintChanges(edit.Apply());
    return Saved(list, saveKey);
}

int GetSettings(ParameterList* list, const std::vector<std::string>& paths)
{
    const SettingsModel model(list);
    // Values are gathered first and printed at the end: one unknown path makes the command fail
    // with nothing on standard output.
    std::string out;
    for (const std::string& path : paths)
    {
        std::string refusal;
        const Setting* setting = model.Find(path, &refusal);
        if (setting == nullptr)
        {
            Say(refusal);
            return ExitFailure;
        }
        out += model.ValueText(*setting) + "\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
