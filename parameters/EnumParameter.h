#pragma once

#include "parameters/Parameter.h"
#include "results/DoubleZeroString.h"

// Selects one of a fixed list of entry texts, optionally paired with a value text per entry.
// The bound variable is the selected index; it is never compared with the number of entries.
class HWPROBE_API EnumParameter : public Parameter
{
public:
    // The entries are a copy of `entries` (none when null); no values.
    EnumParameter(const DoubleZeroString* entries, int* value, bool standalone);
    // Entry i is paired with value i. Entries beyond the end of `values` get the empty text.
    EnumParameter(const vek::Vector<vek::BasicString>& entries,
                  const vek::Vector<vek::BasicString>& values, int* value, bool standalone);
    // The entries are the pieces of `text` that are each ended by ";": "Low;High;" gives Low and
    // High, "Low;High" only Low. No values.
    EnumParameter(const vek::BasicString& text, int* value, bool standalone);

    ParameterType GetType() override { return ParameterType::Enum; }
    void SetValuePointer(void* pointer) override { Bind(pointer); }
    void* GetValuePointer() override { return Bound<void>(); }
    void CopyValueFrom(Parameter* source) override
    {
        CopyThrough(source, &Parameter::GetInt, &Parameter::SetInt);
    }
    void GetInt(int* out) override { GetBound(out); }
    void SetInt(int proposed) override { SetBound(&ParameterObserver::ValidateInt, proposed); }
    // The selected entry's text; empty when the index is outside the entries.
    void ToString(vek::BasicString& out) override;
    // Group "Enum", or "StringList" while the process's format version is below 2.
    void Serialize(Archive* archive, unsigned version) override;
    // Group "StringList" in every version.
    void SerializeVersioned(Archive* archive) override;
    bool IsStandalone() override { return IsUnboundOrStandalone(); }

    // Each returns `out`; an index outside the entries gives the empty text.
    virtual vek::BasicString& GetEntry(vek::BasicString& out, unsigned index);
    virtual DoubleZeroString& GetEntries(DoubleZeroString& out);
    virtual unsigned GetEntryCount();
    virtual bool HasValues();
    // The value text paired with entry `index`; empty when there are no values.
    virtual vek::BasicString GetEntryValue(unsigned index);
    // The value texts as one double-zero-terminated buffer.
    virtual const char* GetValuesBuffer();

private:
    // The record in group `group`; format version 1 also carries the selected entry's value
    // text (written empty, read and dropped).
    void Record(Archive* archive, const char* group, bool versionOne);

    DoubleZeroString entries;
    DoubleZeroString values;
};
