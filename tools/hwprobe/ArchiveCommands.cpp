#include "tools/hwprobe/ArchiveCommands.h"

#include "archive/ArchiveError.h"
#include "archive/JsonArchive.h"
#include "common/src/base/memory/Exception.h"
#include "parameters/DynamicListParameter.h"
#include "parameters/ParameterList.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace
{

const int ExitFailure = 1;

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
                         records.push_back(Recorded{path, archive.Line()});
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
    {"json", &AsJson},
};

void Fail(const std::string& message)
{
    std::fprintf(stderr, "hwprobe: %s\n", message.c_str());
}

bool ReadFile(const std::string& path, std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        Fail("cannot read " + path + ": " + std::strerror(errno));
        return false;
    }
    char buffer[65536];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) != 0)
    {
        text.append(buffer, read);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
    {
        Fail("cannot read " + path);
    }
    return !failed;
}

bool WriteFile(const std::string& path, const std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        Fail("cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written)
    {
        Fail("cannot write " + path);
        return false;
    }
    return true;
}

} // namespace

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
    ForEachParameter(list, std::string(),
                     [](Parameter* parameter, const std::string&)
                     {
                         if (parameter->GetType() == ParameterType::DynamicList)
                         {
                             static_cast<DynamicListParameter*>(parameter)->SetChoices(
                                 DoubleZeroString());
                         }
                     });
    list->Serialize(&archive);
    const std::vector<Recorded> after = Records(list);
    std::vector<std::string> changes;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
    {
        if (before[i].record != after[i].record)
        {
            changes.push_back(after[i].path + ": " + before[i].record + " -> " + after[i].record);
        }
    }
    return changes;
}

int ExportConfiguration(ParameterList* list, const std::string& format, const std::string& output)
{
    const std::string text = ConfigurationText(list, format);
    if (output.empty())
    {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    return WriteFile(output, text) ? 0 : ExitFailure;
}

int ImportConfiguration(ParameterList* list, const std::string& path)
{
    std::string text;
    if (!ReadFile(path, text))
    {
        return ExitFailure;
    }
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
