#pragma once

#include "common/src/base/BasicString.h"
#include "results/DoubleZeroString.h"
#include "results/IResultDatabase.h"

#include <cstdarg>
#include <map>
#include <string_view>

namespace Detection
{

// The built-in result database: an ordered map from lower-cased key to its list of value
// texts. Typed operations only convert on the way in and out.
class HWPROBE_API ResultDatabase : public IResultDatabase
{
public:
    ResultDatabase();
    ResultDatabase(const ResultDatabase& other);
    ResultDatabase& operator=(const ResultDatabase& other);
    ~ResultDatabase() override;

    void Clear() override;
    void AddUChar(const char* keyFormat, uint8_t value, ...) override;
    void AddChar(const char* keyFormat, int8_t value, ...) override;
    void AddUShort(const char* keyFormat, uint16_t value, ...) override;
    void AddShort(const char* keyFormat, int16_t value, ...) override;
    void AddULong(const char* keyFormat, uint32_t value, ...) override;
    void AddLong(const char* keyFormat, int32_t value, ...) override;
    void AddUInt64(const char* keyFormat, uint64_t value, ...) override;
    void AddInt64(const char* keyFormat, int64_t value, ...) override;
    void AddFloat(const char* keyFormat, float value, ...) override;
    void AddDouble(const char* keyFormat, double value, ...) override;
    void AddBool(const char* keyFormat, bool value, ...) override;
    void AddString(const char* keyFormat, const char* value, ...) override;
    uint8_t GetUChar(const char* keyFormat, uint32_t index, ...) const override;
    int8_t GetChar(const char* keyFormat, uint32_t index, ...) const override;
    uint16_t GetUShort(const char* keyFormat, uint32_t index, ...) const override;
    int16_t GetShort(const char* keyFormat, uint32_t index, ...) const override;
    uint32_t GetULong(const char* keyFormat, uint32_t index, ...) const override;
    int32_t GetLong(const char* keyFormat, uint32_t index, ...) const override;
    uint64_t GetUInt64(const char* keyFormat, uint32_t index, ...) const override;
    int64_t GetInt64(const char* keyFormat, uint32_t index, ...) const override;
    float GetFloat(const char* keyFormat, uint32_t index, ...) const override;
    double GetDouble(const char* keyFormat, uint32_t index, ...) const override;
    bool GetBool(const char* keyFormat, uint32_t index, ...) const override;
    vek::BasicString GetString(const char* keyFormat, uint32_t index, ...) const override;
    DoubleZeroString GetValues(const char* keyFormat, ...) const override;
    uint32_t GetCount(const char* keyFormat, ...) const override;
    vek::BasicString Dump() const override;

    virtual void AddText(const char* keyFormat, const char* text, va_list* args);
    virtual vek::BasicString GetText(const char* keyFormat, uint32_t index, va_list* args) const;

    // Calls visit(key, values) for every key in key order with its whole list, for a host that
    // walks the results without parsing the dump (a value may hold tabs and line feeds).
    template <class Visit> void ForEach(Visit visit) const
    {
        for (const auto& entry : results)
        {
            visit(entry.first, entry.second);
        }
    }

private:
    // Unsigned byte order, a prefix first; lookups take the formatted text without copying it.
    struct KeyOrder
    {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a < b; }
    };
    using Map = std::map<
        vek::BasicString, DoubleZeroString, KeyOrder,
        vek::ContainerAllocatorGeneralAlloc<std::pair<const vek::BasicString, DoubleZeroString>>>;

    // The list under `key`, compared byte for byte; null when absent.
    const DoubleZeroString* Find(std::string_view key) const;

    Map results;
};

} // namespace Detection
