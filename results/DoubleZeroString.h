#pragma once

#include "platform/Export.h"

#include <cstdint>
#include <vector>

// An ordered list of strings in one flat buffer laid out as a registry multi-string: each
// string with its NUL, then one more NUL. Offsets give direct access to the i-th string.
class HWPROBE_API DoubleZeroString
{
public:
    DoubleZeroString();
    DoubleZeroString(const DoubleZeroString& other);
    DoubleZeroString& operator=(const DoubleZeroString& other);
    virtual ~DoubleZeroString();

    void Empty();
    void Add(const char* s);
    // Appends every string of a flat double-NUL text, up to its first empty string.
    void AddDoubleZero(const char* p);

    unsigned int GetCount() const { return static_cast<unsigned int>(offsets.size()); }
    const char* Get(unsigned int i) const;
    unsigned int Length(unsigned int i) const;
    int Find(const char* s) const;
    // Byte size of the flat text including the final NUL.
    unsigned int Size() const { return length + 1; }
    operator const char*() const { return text; }

private:
    void Grow(unsigned int n);
    void DeleteBuffer();

    std::vector<uint32_t> offsets;
    char* text;
    unsigned int capacity;
    unsigned int length;
};
