#pragma once

#include "platform/Export.h"

// Where a parameter list writes itself to and reads itself from: named values in nested groups,
// in whatever medium the implementation likes. Implemented by hosts; the slot order is the
// contract. The same operations write and read: when writing, each value operation takes the
// value from its pointer, when reading it stores the value there.
//
// `long` and `unsigned long` values are 32-bit in the stored format; where `long` is wider the
// list and its parameters never write more than 32 bits and take the low 32 bits of what they
// read.
class HWPROBE_API Archive
{
public:
    Archive() : version(2) {}

    virtual bool IsReading() = 0;
    virtual bool IsWriting() = 0;
    // `count` elements of `elementSize` bytes.
    virtual void SerializeBytes(void* data, unsigned count, unsigned elementSize) = 0;
    virtual void SerializeBool(bool* value) = 0;
    virtual void SerializeFloat(float* value) = 0;
    virtual void SerializeDouble(double* value) = 0;
    virtual void SerializeLong(long* value) = 0;
    virtual void SerializeUnsignedLong(unsigned long* value) = 0;
    virtual void SerializeShort(short* value) = 0;
    virtual void SerializeUnsignedShort(unsigned short* value) = 0;
    virtual void SerializeChar(char* value) = 0;
    virtual void SerializeUnsignedChar(unsigned char* value) = 0;
    // Names the next value or group.
    virtual void SetElementName(const char* name) = 0;
    // Opens a group named by the last SetElementName.
    virtual void BeginGroup() = 0;
    // Closes the innermost open group.
    virtual void EndGroup() = 0;
    // Called while reading, before room is made for `length` bytes or elements that the archive
    // is about to hand over. Lengths come from the data, so a reader never trusts one: an archive
    // that knows it cannot hold that many throws its own error. Accepts every length unless
    // replaced.
    virtual void CheckLength(unsigned long length);

    // The format version of the archive's data; the versioned records follow it.
    unsigned version;

protected:
    // Lists and parameters never own or destroy the archive they are given.
    ~Archive() = default;
};
