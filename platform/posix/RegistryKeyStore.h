#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{

class RegistryHive;
class SqliteStatement;

// Keys and values of an open hive, by key id. Every operation is one transaction or one
// statement, and reports a key deleted under an open handle as ERROR_KEY_DELETED. Names are
// matched without regard to ASCII case and stored as given.
class RegistryKeyStore
{
public:
    explicit RegistryKeyStore(RegistryHive& hive) : hive(hive) {}

    // The key reached from `from` through `names`; ERROR_FILE_NOT_FOUND when one is missing.
    long OpenPath(int64_t from, const std::vector<std::string>& names, int64_t* key);

    // The same, creating the missing keys; `created` tells whether the last one was made. A key
    // deeper than 512 levels below its root is ERROR_INVALID_PARAMETER, as on Windows.
    long CreatePath(int64_t from, const std::vector<std::string>& names, int64_t* key,
                    bool* created);

    // RegQueryValueExA's contract (see platform/Registry.h).
    long QueryValue(int64_t key, const std::string& name, uint32_t* type, void* data,
                    uint32_t* size);

    long SetValue(int64_t key, const std::string& name, uint32_t type, const void* data,
                  uint32_t size);

    long EnumerateKey(int64_t key, uint32_t index, std::string* name);

    long EnumerateValue(int64_t key, uint32_t index, std::string* name, uint32_t* type,
                        std::vector<unsigned char>* data);

    // Deletes the key reached through `names` with everything below it; with no names, what
    // is below `from` but not `from` itself.
    long DeleteTree(int64_t from, const std::vector<std::string>& names);

private:
    long Walk(int64_t from, const std::vector<std::string>& names, bool create, int64_t* key,
              bool* created);
    // Steps a query for one key's id: ERROR_SUCCESS with the id, `missing` when there is no
    // row, or the hive's failure.
    long StepToKey(SqliteStatement& find, long missing, int64_t* key);
    // Steps a query that joins what it looks for to its key: ERROR_KEY_DELETED when there is no
    // row (no key), `absent` when `column` is null (nothing found), else ERROR_SUCCESS. One
    // statement, so the two cannot disagree.
    long StepToKeyRow(SqliteStatement& find, int column, long absent);
    // Steps an enumeration (?1 the key, ?2 the index, the entry's name in column 0).
    long StepToEntry(SqliteStatement& find, int64_t key, uint32_t index);
    long FindChild(int64_t parent, const std::string& name, int64_t* child);
    long AddChild(int64_t parent, const std::string& name, int64_t* child);
    long Exists(int64_t key);
    // How many levels `key` lies below its root.
    long Depth(int64_t key, int64_t* depth);

    RegistryHive& hive;
};

} // namespace platform
