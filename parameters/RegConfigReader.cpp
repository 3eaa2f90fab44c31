#include "parameters/RegConfigReader.h"

#include "parameters/DynamicListParameter.h"
#include "parameters/ParameterList.h"
#include "parameters/RegConfigLayout.h"
#include "results/ValueText.h"

#include <cstring>
#include <vector>

namespace Detection
{
namespace
{

// The data of the value `name` when it has the type `type`, no more than the registry reported
// when asked for its size. False when the value is missing, empty or of another type.
bool ReadValue(HKEY key, const char* name, uint32_t type, std::vector<char>* data)
{
    uint32_t stored = 0;
    uint32_t size = 0;
    if (platform::QueryRegistryValue(key, name, &stored, nullptr, &size) != ERROR_SUCCESS ||
        size == 0 || stored != type)
    {
        return false;
    }
    data->resize(size);
    if (platform::QueryRegistryValue(key, name, &stored, data->data(), &size) != ERROR_SUCCESS ||
        stored != type)
    {
        return false;
    }
    data->resize(size);
    return true;
}

// A REG_SZ value's text: up to its zero, or to the data's end when the zero is missing.
bool ReadText(HKEY key, const char* name, vek::BasicString* text)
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

void ReadScalar(HKEY key, Parameter* parameter)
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

void ReadChoices(HKEY key, DynamicListParameter* parameter)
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

    uint32_t index = 0;
    uint32_t type = 0;
    uint32_t size = sizeof index;
    if (platform::QueryRegistryValue(key, parameter->GetName(), &type, &index, &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD)
    {
        parameter->SetInt(static_cast<int>(index));
    }
}

} // namespace

RegConfigReader::RegConfigReader() = default;

RegConfigReader::~RegConfigReader() = default;

RegConfigReader& RegConfigReader::operator=(const RegConfigReader&) = default;

void RegConfigReader::ReadConfig(HKEY root, const char* subKey, ParameterList* list)
{
    OnRegConfigKey(root, subKey, list, false, [&](HKEY key) { ReadConfigSection(key, list); });
}

void RegConfigReader::ReadConfigSection(HKEY key, ParameterList* list)
{
    VisitRegConfigSection(
        list, [&](ParameterList* nested) { ReadConfig(key, "", nested); },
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

} // namespace Detection
