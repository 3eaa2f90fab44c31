/*
 * Passes each call on to another archive while following the element names and groups, so that a
 * dynamic list's choices are emptied once its record is identified and the file's choices replace
 * them. BeginGroup notices lists and records, and a record's ParameterID leads to Identified,
 * which finds the parameter. `lists` stacks the lists being read; `next` holds the one whose
 * header is expected.
 */
#include "tools/hwprobe/ChoiceReplacingArchive.h"

#include "parameters/DynamicListParameter.h"
#include "parameters/ParameterList.h"
#include "results/DoubleZeroString.h"

#include <cstdint>

ChoiceReplacingArchive::ChoiceReplacingArchive(Archive& data, ParameterList* list)
    : data(data), next(list)
{
    version = data.version;
}

void ChoiceReplacingArchive::SerializeBytes(void* bytes, unsigned count, unsigned elementSize)
{
    TakeName();
    data.SerializeBytes(bytes, count, elementSize);
}

void ChoiceReplacingArchive::SerializeBool(bool* value)
{
    TakeName();
    data.SerializeBool(value);
}

void ChoiceReplacingArchive::SerializeFloat(float* value)
{
    TakeName();
    data.SerializeFloat(value);
}

void ChoiceReplacingArchive::SerializeDouble(double* value)
{
    TakeName();
    data.SerializeDouble(value);
}

void ChoiceReplacingArchive::SerializeLong(long* value)
{
    TakeName();
    data.SerializeLong(value);
}

void ChoiceReplacingArchive::SerializeUnsignedLong(unsigned long* value)
{
    const bool identifier = TakeName() == "ParameterID";
    data.SerializeUnsignedLong(value);
    // With the records' group at depth 2, a record's own fields are at depth 3; an ID at another
    // depth is not the record's.
    if (identifier && !lists.empty() && depth == lists.back().recordsDepth + 1)
    {
        Identified(*value);
    }
}

void ChoiceReplacingArchive::SerializeShort(short* value)
{
    TakeName();
    data.SerializeShort(value);
}

void ChoiceReplacingArchive::SerializeUnsignedShort(unsigned short* value)
{
    TakeName();
    data.SerializeUnsignedShort(value);
}

void ChoiceReplacingArchive::SerializeChar(char* value)
{
    TakeName();
    data.SerializeChar(value);
}

void ChoiceReplacingArchive::SerializeUnsignedChar(unsigned char* value)
{
    TakeName();
    data.SerializeUnsignedChar(value);
}

void ChoiceReplacingArchive::SetElementName(const char* newName)
{
    data.SetElementName(newName);
    hasName = true;
    name = newName != nullptr ? newName : "";
}

void ChoiceReplacingArchive::BeginGroup()
{
    const std::string group = TakeName();
    data.BeginGroup();
    ++depth;
    if (group == "ParameterListHeader" && next != nullptr)
    {
        lists.push_back(Reading{next, 0, 0});
        next = nullptr;
    }
    else if (group == "ParameterList" && !lists.empty() && lists.back().recordsDepth == 0)
    {
        lists.back().recordsDepth = depth;
    }
    else if (group == "Parameter" && !lists.empty() && depth == lists.back().recordsDepth + 1)
    {
        ++lists.back().records;
    }
}

void ChoiceReplacingArchive::EndGroup()
{
    data.EndGroup();
    // Compared before `depth` goes down, because BeginGroup stored the depth after raising it.
    if (!lists.empty() && depth == lists.back().recordsDepth)
    {
        lists.pop_back();
    }
    --depth;
}

std::string ChoiceReplacingArchive::TakeName()
{
    // A name serves one element only; without the reset, an unnamed group would pass for the one
    // before it.
    const bool named = hasName;
    hasName = false;
    return named ? name : std::string();
}

void ChoiceReplacingArchive::Identified(unsigned long stored)
{
    const Reading& reading = lists.back();
    // Cut to 32 bits because unsigned long may have 64: -1 stored either as FFFFFFFF or as sixteen
    // Fs gives -1.
    const int id = static_cast<int>(static_cast<uint32_t>(stored));
    // BeginGroup has already counted this record, hence the - 1. Position is tried before the ID
    // search, which serves files whose records stand elsewhere.
    Parameter* target = reading.list->GetAt(reading.records - 1);
    if (target == nullptr || target->GetID() != id)
    {
        target = reading.list->FindByID(id);
    }
    if (target == nullptr)
    {
        return;
    }
    if (target->GetType() == ParameterType::DynamicList)
    {
        static_cast<DynamicListParameter*>(target)->SetChoices(DoubleZeroString());
    }
    else if (target->GetType() == ParameterType::SubList)
    {
        // Kept until the nested list's own header group begins.
        target->GetList(&next);
    }
}
