#include "tools/hwprobe/ArchiveCommands.h"

#include "archive/ArchiveError.h"
#include "archive/JsonArchive.h"
#include "common/src/base/memory/Exception.h"
#include "parameters/Parameter.h"
#include "parameters/ParameterList.h"
#include "tools/hwprobe/ChoiceReplacingArchive.h"
#include "tools/hwprobe/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace
{

const int ExitFailure = 1;

// A configuration file is a few kilobytes; one larger than this is refused unread.
const size_t MaxConfigurationSize = 16u << 20;

// Calls `visit` with every parameter of `list` and of the lists nested in it, in list order,
// and the path of the parameter's name.
void ForEachParameter(ParameterList* list, const std::string& path,
                      const std::function<void(Parameter*, const std::string&)>& visit)
{
    for (unsigned i = 0; i < list->GetCount(); ++i)
    {
        Parameter* parameter = list->GetAt(i);
        if (parameter == nullptr)
        {
            continue;
        }
        ParameterList* nested = nullptr;
        parameter->GetList(&nested);
        if (nested != nullptr)
        {
            ForEachParameter(nested, path + nested->GetName().c_str() + "/", visit);
            continue;
        }
        visit(parameter, path + parameter->GetName());
    }
}

struct Recorded
{
    std::string path;
    std::string record;
    // What the record holds, without the group that names the parameter's type: an enum's
    // group is named after the format version too, which a file read may change.
    std::string value;
};

// Every parameter's path and its record on one line, which shows every value it holds.
std::vector<Recorded> Records(ParameterList* list)
{
    std::vector<Recorded> records;
    ForEachParameter(list, std::string(),
                     [&records](Parameter* parameter, const std::string& path)
                     {
                         JsonArchive archive;
                         parameter->Serialize(&archive, ParameterList::GetFormatVersion());
                         // The record is {"Type": value}, the type's name a plain word.
                         const std::string record = archive.Line();
                         const size_t value = record.find("\": ") + 3;
                         records.push_back(Recorded{
                             path, record, record.substr(value, record.size() - value - 1)});
                     });
    return records;
}

std::string AsJson(ParameterList* list)
{
    JsonArchive archive;
    list->Serialize(&archive);
    return archive.Text();
}

// The formats of a configuration file, by the name --format gives.
const struct Format
{
    const char* name;
    std::string (*write)(ParameterList* list);
} formats[] = {
    {"archive", &AsJson},
};

void Fail(const std::string& message)
{
    std::fprintf(stderr, "hwprobe: %s\n", message.c_str());
}

void TooLarge(const std::string& path)
{
    Fail(path + " is larger than " + std::to_string(MaxConfigurationSize >> 20) +
         " MiB, more than any configuration file holds; give a file that config export wrote");
}

} // namespace

// Reads at most MaxConfigurationSize bytes: a device or a pipe says nothing of its size before
// it is read, and /dev/zero never ends.
bool ReadConfigurationFile(const std::string& path, std::string& text)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error) &&
        std::filesystem::file_size(path, error) > MaxConfigurationSize)
    {
        TooLarge(path);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        Fail("cannot read " + path + ": " + std::strerror(errno));
        return false;
    }
    char buffer[65536];
    size_t read = 0;
    while (text.size() <= MaxConfigurationSize &&
           (read = std::fread(buffer, 1, sizeof(buffer), file)) != 0)
    {
        text.append(buffer, read);
    }
    const int reason = errno;
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
    {
        Fail("cannot read " + path + ": " + std::strerror(reason));
        return false;
    }
    if (text.size() > MaxConfigurationSize)
    {
        TooLarge(path);
        return false;
    }
    return true;
}

std::vector<std::string> ConfigurationFormats()
{
    std::vector<std::string> names;
    for (const Format& format : formats)
    {
        names.push_back(format.name);
    }
    return names;
}

std::string ConfigurationText(ParameterList* list, const std::string& format)
{
    for (const Format& known : formats)
    {
        if (format == known.name)
        {
            return known.write(list);
        }
    }
    throw std::invalid_argument("no configuration format " + format);
}

std::vector<std::string> ImportConfigurationText(ParameterList* list, const std::string& text)
{
    // Parsed whole first: a malformed text is refused before anything changes.
    JsonArchive archive(text);
    const std::vector<Recorded> before = Records(list);
    ChoiceReplacingArchive reading(archive, list);
    list->Serialize(&reading);
    const std::vector<Recorded> after = Records(list);
    std::vector<std::string> changes;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
    {
        if (before[i].value != after[i].value)
        {
            changes.push_back(after[i].path + ": " + before[i].record + " -> " + after[i].record);
        }
    }
    return changes;
}

int ExportConfiguration(ParameterList* list, const std::string& format, const std::string& output)
{
    return WriteOutput(output, ConfigurationText(list, format)) ? 0 : ExitFailure;
}

int ImportConfiguration(ParameterList* list, const std::string& path, const std::string& text)
{
    std::vector<std::string> changes;
    try
    {
        changes = ImportConfigurationText(list, text);
    }
    catch (const ArchiveError& error)
    {
        Fail(path + ": " + error.what());
        return ExitFailure;
    }
    catch (const vek::Exception& error)
    {
        Fail(path + ": " + error.GetMessage());
        return ExitFailure;
    }
    if (changes.empty())
    {
        std::printf("Nothing changed.\n");
    }
    for (const std::string& change : changes)
    {
        std::printf("%s\n", change.c_str());
    }
    return 0;
}
