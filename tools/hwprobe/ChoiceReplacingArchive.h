#pragma once

#include "parameters/Archive.h"

#include <string>
#include <vector>

class ParameterList;

// Reads a parameter list through another archive and, as it goes, empties the choices of each
// dynamic list just before its record is read. Reading a dynamic list adds the choices read to
// those it has; through this archive they replace them, and only for the lists the data has a
// record for: a list without one keeps its choices, as every parameter without a record keeps
// its value. It finds the parameter of each record as the list itself does: the one at the
// record's place when its identifier matches, else the one with that identifier.
class ChoiceReplacingArchive final : public Archive
{
public:
    // `list` is the list that is read through this archive.
    ChoiceReplacingArchive(Archive& data, ParameterList* list);
    ChoiceReplacingArchive(const ChoiceReplacingArchive&) = delete;
    ChoiceReplacingArchive& operator=(const ChoiceReplacingArchive&) = delete;

    bool IsReading() override { return data.IsReading(); }
    bool IsWriting() override { return data.IsWriting(); }
    void SerializeBytes(void* bytes, unsigned count, unsigned elementSize) override;
    void SerializeBool(bool* value) override;
    void SerializeFloat(float* value) override;
    void SerializeDouble(double* value) override;
    void SerializeLong(long* value) override;
    void SerializeUnsignedLong(unsigned long* value) override;
    void SerializeShort(short* value) override;
    void SerializeUnsignedShort(unsigned short* value) override;
    void SerializeChar(char* value) override;
    void SerializeUnsignedChar(unsigned char* value) override;
    void SetElementName(const char* name) override;
    void BeginGroup() override;
    void EndGroup() override;
    void CheckLength(unsigned long length) override { data.CheckLength(length); }

private:
    // A list being read: its "ParameterList" group's depth once open, and the records begun.
    struct Reading
    {
        ParameterList* list;
        size_t recordsDepth;
        unsigned records;
    };

    // The name set for the next value or group, taken by it.
    std::string TakeName();
    // A record's identifier was read: readies its parameter.
    void Identified(unsigned long stored);

    Archive& data;
    bool hasName = false;
    std::string name;
    size_t depth = 0;
    std::vector<Reading> lists;
    // The list whose header comes next: the top list, then a nested list whose record is read.
    ParameterList* next;
};
