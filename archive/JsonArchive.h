#pragma once

#include "archive/ArchiveElement.h"
#include "parameters/Archive.h"

#include <cstddef>
#include <string>
#include <vector>

// An archive as a JSON text a person can read and edit, and that reads back exactly what was
// written, floats included. A group whose elements all have names of their own is an object;
// any other group is an array, in which an object of one name is a named element. Integers,
// floats and booleans are JSON numbers and literals; bytes that are UTF-8 are a string, other
// bytes an array of their values. Reading finds a named element by its name among the group's
// elements not read yet, in order, and an unnamed one by its place among the unnamed ones;
// elements never asked for are passed over.
//
// Errors are ArchiveError, naming the line and column of the data: a malformed text when it is
// parsed, before anything can be read; then an element missing or of another kind or range
// than asked for, and a length larger than the whole text.
class JsonArchive final : public Archive
{
public:
    // An archive to write; Text() is what was written.
    JsonArchive();
    // An archive that reads `text`, which it parses whole here.
    explicit JsonArchive(std::string text);
    // The groups being written or read point into the archive's own tree.
    JsonArchive(const JsonArchive&) = delete;
    JsonArchive& operator=(const JsonArchive&) = delete;

    // The JSON text of what was written, ending with a line feed.
    std::string Text() const;
    // The same on one line, without a line feed.
    std::string Line() const;

    bool IsReading() override { return reading; }
    bool IsWriting() override { return !reading; }
    void SerializeBytes(void* data, unsigned count, unsigned elementSize) override;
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
    void CheckLength(unsigned long length) override;

private:
    // A group being written or read, and (reading) the first of its elements not taken yet.
    struct Open
    {
        ArchiveElement* group;
        size_t untaken;
    };

    // Writing: adds `element` under the name set, if any.
    ArchiveElement& Add(ArchiveElement element);
    // Reading: takes the next element of the name set, or the next unnamed one.
    ArchiveElement& Take();
    // An integer stored in the range of `Stored`, whatever the width of T.
    template <class Stored, class T> void Integer(T* value);
    template <class T>
    void Floating(T* value, bool (*parse)(const std::string&, T&), std::string (*print)(T));
    [[noreturn]] void Refuse(const ArchiveElement& element, const std::string& what) const;
    std::string Describe(const ArchiveElement& element) const;

    bool reading;
    std::string text;
    ArchiveElement root;
    std::vector<Open> open;
    bool hasName = false;
    std::string name;
    // Reading: the element taken last, where a length refused was read.
    const ArchiveElement* last = &root;
};
