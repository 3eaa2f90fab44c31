#include "parameters/RegConfigReader.h"

#include "parameters/DynamicListParameter.h"
#include "parameters/ParameterList.h"
#include "parameters/RegConfigLayout.h"
#include "parameters/RegistryKeySource.h"
#include "results/ValueText.h"

#include <cstring>
#include <vector>

namespace Detection
{
namespace
{

// The data of the value `name` when it has the type `type`. False when the value is missing,
// empty or of another type.
bool ReadValue(const RegConfigSource& key, const char* name, uint32_t type, std::vector<char>* data)
{
    return key.ReadValue(name, type, data) && !data->empty();
}

// A REG_SZ value's text: up to its zero, or to the data's end when the zero is missing.
bool ReadText(const RegConfigSource& key, const char* name, vek::BasicString* text)
{
    std::vector<char> data;
    if (!ReadValue(key, name, REG_SZ, &data))
    {
        return false;
    }
    const void* zero = std::memchr(data.data(), '\0', data.size());
    const size_t length =
        zero != nullptr ? static_cast<const char*>(zero) - data.data() : data.size();
    text->assign(data.data(), length);
    return true;
}

void ReadScalar(const RegConfigSource& key, Parameter* parameter)
{
    vek::BasicString text;
    if (!ReadText(key, parameter->GetName(), &text))
    {
        return;
    }
    switch (parameter->GetType())
    {
    case ParameterType::Int:
        if (ValueText::BeginsWithNumber(text.data(), text.size(), false))
        {
            parameter->SetInt(ValueText::ScanSigned32(text.data(), text.size()));
        }
        break;
    case ParameterType::Float:
        if (ValueText::BeginsWithNumber(text.data(), text.size(), true))
        {
            parameter->SetFloat(ValueText::ScanFloat(text.data(), text.size()));
        }
        break;
    case ParameterType::Bool:
        // "true" as the stored form of true, and also the writer's own "1" and "0"; any other
        // text is false.
        parameter->SetBool(text == "true" || text == "1");
        break;
    default:
        parameter->SetString(text.c_str());
        break;
    }
}

void ReadChoices(const RegConfigSource& key, DynamicListParameter* parameter)
{
    std::vector<char> data;
    if (!ReadValue(key, RegConfigChoicesName(parameter).c_str(), REG_MULTI_SZ, &data))
    {
        return;
    }
    // The list ends at the data's end also when its last zeros are missing.
    data.push_back('\0');
    data.push_back('\0');
    DoubleZeroString choices;
    choices.AddDoubleZero(data.data());
    parameter->SetChoices(choices);

    // At most the 4 bytes of the index; what holds more is no index.
    std::vector<char> stored;
    uint32_t index = 0;
    if (key.ReadValue(parameter->GetName(), REG_DWORD, &stored) && stored.size() <= sizeof index)
    {
        std::memcpy(&index, stored.data(), stored.size());
        parameter->SetInt(static_cast<int>(index));
    }
}

// Reads the values of `list` from `key`, and each nested list from its subkey.
void ReadSection(const RegConfigSource& key, ParameterList* list)
{
    VisitRegConfigSection(
        list,
        [&](ParameterList* nested)
        {
            if (const std::unique_ptr<RegConfigSource> subkey =
                    key.OpenKey(RegConfigKeyPath("", nested).c_str()))
            {
                ReadSection(*subkey, nested);
            }
        },
        [&](Parameter* parameter)
        {
            switch (parameter->GetType())
            {
            case ParameterType::Int:
            case ParameterType::Float:
            case ParameterType::String:
            case ParameterType::Bool:
                ReadScalar(key, parameter);
                break;
            case ParameterType::DynamicList:
                ReadChoices(key, static_cast<DynamicListParameter*>(parameter));
                break;
            default:
                // The text of an enum, a colour, a vector or a matrix is not read back.
                break;
            }
        });
}

} // namespace

RegConfigReader::RegConfigReader() = default;

RegConfigReader::~RegConfigReader() = default;

RegConfigReader& RegConfigReader::operator=(const RegConfigReader&) = default;

void RegConfigReader::ReadConfig(HKEY root, const char* subKey, ParameterList* list)
{
    OnRegConfigKey(root, subKey, list, false, [&](HKEY key) { ReadConfigSection(key, list); });
}

void RegConfigReader::ReadConfig(const RegConfigSource& root, const char* subKey,
                                 ParameterList* list)
{
    if (list == nullptr)
    {
        return;
    }
    if (const std::unique_ptr<RegConfigSource> key =
            root.OpenKey(RegConfigKeyPath(subKey, list).c_str()))
    {
        ReadSection(*key, list);
    }
}

void RegConfigReader::ReadConfigSection(HKEY key, ParameterList* list)
{
    ReadSection(RegistryKeySource(key, false), list);
}

} // namespace Detection
