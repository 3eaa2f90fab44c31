// The result database's typed gets over arbitrary stored texts and keys. The input is a list
// of records "key \xff value \xfe": each value is stored as text under its key (keys are data,
// passed through "%s", never a format). Then every typed get reads every stored value, one
// past the last index and an absent key; they convert or throw the documented exceptions.

#include "detection/ResultIndexOutOfBoundException.h"
#include "detection/ResultNotFoundException.h"
#include "fuzz/FuzzCheck.h"
#include "results/ResultDatabase.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

// What the database promises for one key: its lower-cased text and its values in order.
using Expected = std::map<std::string, std::vector<std::string>>;

// The longest keys that "%s" formats into the database's key buffers: adds and single gets
// have 512 bytes of room beyond the format, the list operations 256.
const size_t MaxAddedKey = 513;
const size_t MaxListedKey = 257;

std::string Lower(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// A list is copied, and so returned by value, up to its first empty value.
uint32_t ValuesBeforeEmpty(const std::vector<std::string>& values)
{
    uint32_t count = 0;
    while (count < values.size() && !values[count].empty())
    {
        ++count;
    }
    return count;
}

// Every typed get of one value: none may do anything but convert.
void ReadTyped(const Detection::ResultDatabase& db, const char* key, uint32_t index)
{
    db.GetUChar("%s", index, key);
    db.GetChar("%s", index, key);
    db.GetUShort("%s", index, key);
    db.GetShort("%s", index, key);
    db.GetULong("%s", index, key);
    db.GetLong("%s", index, key);
    db.GetUInt64("%s", index, key);
    db.GetInt64("%s", index, key);
    db.GetFloat("%s", index, key);
    db.GetDouble("%s", index, key);
    db.GetBool("%s", index, key);
}

// `read` must throw Exception (and nothing else); returns whether it did.
template <class Exception, class Read> bool Throws(Read read)
{
    try
    {
        read();
    }
    catch (const Exception&)
    {
        return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    Detection::ResultDatabase db;
    Expected expected;
    for (size_t at = 0; at < input.size();)
    {
        size_t end = input.find('\xfe', at);
        end = end == std::string::npos ? input.size() : end;
        const std::string record = input.substr(at, end - at);
        at = end + 1;
        const size_t split = record.find('\xff');
        // Texts end at their first NUL, as the C strings the interface takes.
        const std::string key = record.substr(0, split).c_str();
        const std::string value =
            split == std::string::npos ? std::string() : record.substr(split + 1).c_str();
        db.AddString("%s", value.c_str(), key.c_str());
        // A key longer than the room of an add is dropped.
        if (key.size() <= MaxAddedKey)
        {
            expected[Lower(key)].push_back(value);
        }
    }

    for (const auto& entry : expected)
    {
        const std::string& key = entry.first;
        const std::vector<std::string>& values = entry.second;
        const uint32_t beforeEmpty = ValuesBeforeEmpty(values);
        const bool listed = key.size() <= MaxListedKey;
        FUZZ_CHECK(db.GetCount("%s", key.c_str()) == (listed ? values.size() : 0));
        if (listed)
        {
            FUZZ_CHECK(db.GetValues("%s", key.c_str()).GetCount() == beforeEmpty);
        }
        for (uint32_t i = 0; i < values.size(); ++i)
        {
            FUZZ_CHECK(db.GetString("%s", i, key.c_str()) ==
                       vek::BasicString(values[i].data(), values[i].size()));
            ReadTyped(db, key.c_str(), i);
        }
        const uint32_t past = static_cast<uint32_t>(values.size());
        FUZZ_CHECK(Throws<Detection::ResultIndexOutOfBoundException>(
            [&] { ReadTyped(db, key.c_str(), past); }));
        FUZZ_CHECK(Throws<Detection::ResultIndexOutOfBoundException>(
            [&] { db.GetString("%s", past, key.c_str()); }));
    }
    // A key no record stored: the first key with a byte appended that Lower keeps.
    const std::string absent =
        (expected.empty() ? std::string() : expected.begin()->first) + "\x01";
    if (expected.count(absent) == 0 && absent.size() <= MaxAddedKey)
    {
        FUZZ_CHECK(Throws<Detection::ResultNotFoundException>(
            [&] { db.GetLong("%s", 0, absent.c_str()); }));
        FUZZ_CHECK(db.GetCount("%s", absent.c_str()) == 0);
    }

    // A copy holds each key's values up to its first empty one, and the dump lists every key.
    const Detection::ResultDatabase copy(db);
    const vek::BasicString dump = db.Dump();
    for (const auto& [key, values] : expected)
    {
        const uint32_t beforeEmpty = ValuesBeforeEmpty(values);
        const bool listed = key.size() <= MaxListedKey;
        FUZZ_CHECK(copy.GetCount("%s", key.c_str()) == (listed ? beforeEmpty : 0));
        for (uint32_t i = 0; i < beforeEmpty; ++i)
        {
            FUZZ_CHECK(copy.GetString("%s", i, key.c_str()) ==
                       vek::BasicString(values[i].data(), values[i].size()));
        }
        FUZZ_CHECK(dump.find(key.c_str()) != vek::BasicString::npos);
    }
    return 0;
}
