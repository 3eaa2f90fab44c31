#pragma once

#include "common/src/base/BasicString.h"
#include "common/src/base/memory/FrameworkObject.h"
#include "results/DoubleZeroString.h"

#include <cstdint>

namespace Detection
{

// The store of detection results: text values under path-like keys. Plug-ins call it through
// its table, so the order of the operations below is a contract with them.
//
// Every keyFormat is a printf format whose arguments follow the value (adds) or the index
// (gets). Keys are stored lower-cased; gets look them up exactly as formatted.
class HWPROBE_API IResultDatabase : public vek::FrameworkObject
{
public:
    IResultDatabase() = default;
    IResultDatabase(const IResultDatabase&) {}
    IResultDatabase& operator=(const IResultDatabase&) { return *this; }
    virtual ~IResultDatabase() {}

    virtual void Clear() = 0;
    virtual void AddUChar(const char* keyFormat, uint8_t value, ...) = 0;
    virtual void AddChar(const char* keyFormat, int8_t value, ...) = 0;
    virtual void AddUShort(const char* keyFormat, uint16_t value, ...) = 0;
    virtual void AddShort(const char* keyFormat, int16_t value, ...) = 0;
    virtual void AddULong(const char* keyFormat, uint32_t value, ...) = 0;
    virtual void AddLong(const char* keyFormat, int32_t value, ...) = 0;
    virtual void AddUInt64(const char* keyFormat, uint64_t value, ...) = 0;
    virtual void AddInt64(const char* keyFormat, int64_t value, ...) = 0;
    virtual void AddFloat(const char* keyFormat, float value, ...) = 0;
    virtual void AddDouble(const char* keyFormat, double value, ...) = 0;
    virtual void AddBool(const char* keyFormat, bool value, ...) = 0;
    virtual void AddString(const char* keyFormat, const char* value, ...) = 0;
    virtual uint8_t GetUChar(const char* keyFormat, uint32_t index, ...) const = 0;
    virtual int8_t GetChar(const char* keyFormat, uint32_t index, ...) const = 0;
    virtual uint16_t GetUShort(const char* keyFormat, uint32_t index, ...) const = 0;
    virtual int16_t GetShort(const char* keyFormat, uint32_t index, ...) const = 0;
    virtual uint32_t GetULong(const char* keyFormat, uint32_t index, ...) const = 0;
    virtual int32_t GetLong(const char* keyFormat, uint32_t index, ...) const = 0;
    virtual uint64_t GetUInt64(const char* keyFormat, uint32_t index, ...) const = 0;
    virtual int64_t GetInt64(const char* keyFormat, uint32_t index, ...) const = 0;
    virtual float GetFloat(const char* keyFormat, uint32_t index, ...) const = 0;
    virtual double GetDouble(const char* keyFormat, uint32_t index, ...) const = 0;
    virtual bool GetBool(const char* keyFormat, uint32_t index, ...) const = 0;
    virtual vek::BasicString GetString(const char* keyFormat, uint32_t index, ...) const = 0;
    virtual DoubleZeroString GetValues(const char* keyFormat, ...) const = 0;
    virtual uint32_t GetCount(const char* keyFormat, ...) const = 0;
    virtual vek::BasicString Dump() const = 0;
};

} // namespace Detection
