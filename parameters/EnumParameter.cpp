/*
 * Keeps its own copy of the entry texts and, optionally, a parallel list of value texts, and looks
 * both up by the index in the bound variable. The three constructors differ only in where the
 * texts come from; afterwards the lists do not change. Both serialize methods store the selection
 * but not the texts, so a reader must have been built with matching entries for the index to mean
 * the same.
 */
#include "parameters/EnumParameter.h"

#include "parameters/ParameterList.h"
#include "parameters/StringLists.h"

EnumParameter::EnumParameter(const DoubleZeroString* entries, int* value, bool standalone)
    : Parameter(standalone)
{
    Bind(value);
    if (entries != nullptr)
    {
        CopyStrings(*entries, this->entries);
    }
}

// The entries decide the length: three entries with one value get that value and two empty texts,
// and surplus values are ignored.
EnumParameter::EnumParameter(const vek::Vector<vek::BasicString>& entries,
                             const vek::Vector<vek::BasicString>& values, int* value,
                             bool standalone)
    : Parameter(standalone)
{
    Bind(value);
    // Every entry keeps its position in the values, so the pairing by index holds.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        this->entries.Add(entries[i].c_str());
        this->values.Add(i < values.size() ? values[i].c_str() : "");
    }
}

EnumParameter::EnumParameter(const vek::BasicString& text, int* value, bool standalone)
    : Parameter(standalone)
{
    Bind(value);
    size_t at = 0;
    // For "Low;High;" the first ";" is at 3, giving Low and `at` = 4; the next is at 8, giving
    // High and `at` = 9, where the search finds nothing more. Two adjacent ";" pass an empty piece
    // to Add.
    for (size_t end = text.find(';', at); end != vek::BasicString::npos; end = text.find(';', at))
    {
        entries.Add(text.substr(at, end - at).c_str());
        at = end + 1;
    }
}

void EnumParameter::ToString(vek::BasicString& out)
{
    if (const int* selected = Bound<int>())
    {
        // The cast sends negative indexes out of range: -1 becomes 4294967295, which gives the
        // empty text.
        GetEntry(out, static_cast<unsigned>(*selected));
    }
}

vek::BasicString& EnumParameter::GetEntry(vek::BasicString& out, unsigned index)
{
    return StringAt(entries, index, out);
}

DoubleZeroString& EnumParameter::GetEntries(DoubleZeroString& out)
{
    CopyStrings(entries, out);
    return out;
}

unsigned EnumParameter::GetEntryCount()
{
    return entries.GetCount();
}

bool EnumParameter::HasValues()
{
    // The constructors that take no values leave this list empty, which is what tells them apart
    // here.
    return values.GetCount() != 0;
}

vek::BasicString EnumParameter::GetEntryValue(unsigned index)
{
    vek::BasicString value;
    return StringAt(values, index, value);
}

const char* EnumParameter::GetValuesBuffer()
{
    return values;
}

void EnumParameter::Serialize(Archive* archive, unsigned)
{
    // The process's version decides, so that data read from format version 1 is written back
    // in it.
    Record(archive, ParameterList::GetFormatVersion() >= 2 ? "Enum" : "StringList", false);
}

void EnumParameter::SerializeVersioned(Archive* archive)
{
    // Here the archive's version decides the layout, not the process's, and the group name stays
    // the same in both layouts.
    Record(archive, "StringList", archive->version < 2);
}

void EnumParameter::Record(Archive* archive, const char* group, bool versionOne)
{
    SerializeRecord<int>(archive, group, versionOne,
                         [archive, versionOne](int& selection, bool writing)
                         {
                             if (versionOne)
                             {
                                 // Version 1 order is Name, Value, Selection, Description;
                                 // SerializeRecord adds the first and last. The text must be
                                 // consumed here even though it is dropped, or Selection would be
                                 // read from the wrong place.
                                 SerializeDroppedText(archive, writing, "Value");
                             }
                             SerializeInt32(archive, "Selection", selection);
                         });
}
