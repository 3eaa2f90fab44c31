#include "parameters/RegConfigWriter.h"

#include "parameters/DynamicListParameter.h"
#include "parameters/ParameterList.h"
#include "parameters/RegConfigLayout.h"
#include "platform/RegistryBatch.h"

namespace Detection
{
namespace
{

// Results are not looked at: writing reports nothing.
void WriteValue(HKEY key, const char* name, uint32_t type, const void* data, size_t size)
{
    platform::SetRegistryValue(key, name, type, data, static_cast<uint32_t>(size));
}

void WriteChoices(HKEY key, DynamicListParameter* parameter)
{
    DoubleZeroString choices;
    parameter->GetChoices(choices);
    WriteValue(key, RegConfigChoicesName(parameter).c_str(), REG_MULTI_SZ,
               static_cast<const char*>(choices), choices.Size());
    int index = 0;
    parameter->GetInt(&index);
    const uint32_t dword = static_cast<uint32_t>(index);
    WriteValue(key, parameter->GetName(), REG_DWORD, &dword, sizeof dword);
}

// The text with its terminating zero.
void WriteText(HKEY key, Parameter* parameter)
{
    vek::BasicString text;
    parameter->ToString(text);
    WriteValue(key, parameter->GetName(), REG_SZ, text.c_str(), text.size() + 1);
}

} // namespace

RegConfigWriter::RegConfigWriter() = default;

RegConfigWriter::~RegConfigWriter() = default;

RegConfigWriter& RegConfigWriter::operator=(const RegConfigWriter&) = default;

// One batch: a save that is cut short leaves the whole previous configuration, not part of each.
void RegConfigWriter::WriteConfig(HKEY root, const char* subKey, ParameterList* list)
{
    platform::RegistryBatch batch;
    OnRegConfigKey(root, subKey, list, true, [&](HKEY key) { WriteConfigSection(key, list); });
    batch.Commit();
}

void RegConfigWriter::WriteConfigSection(HKEY key, ParameterList* list)
{
    VisitRegConfigSection(
        list,
        // A nested list's key is named after it alone.
        [&](ParameterList* nested) { WriteConfig(key, "", nested); },
        [&](Parameter* parameter)
        {
            if (parameter->GetType() == ParameterType::DynamicList)
            {
                WriteChoices(key, static_cast<DynamicListParameter*>(parameter));
            }
            else
            {
                WriteText(key, parameter);
            }
        });
}

} // namespace Detection
