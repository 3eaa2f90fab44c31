#pragma once

#include "tools/hwprobe/RegistryValue.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// Reads a REGEDIT4 file as RegFileText writes it, and nothing else: the line REGEDIT4, then
// each key in brackets, every key after the one above it, then its values as "name"=data or
// @=data, the data a quoted text (with \" and \\ its only escapes), dword: and eight hex digits,
// or hex: or hex(type): and bytes of two hex digits separated by commas; empty lines between.
// Line ends may be "\r\n". Names are compared as the registry compares them, ignoring the case
// of ASCII letters.
class RegFileReader
{
public:
    // Returned by Find for a key that the file does not hold.
    static constexpr size_t None = static_cast<size_t>(-1);

    struct Value
    {
        RegistryValue value;
        unsigned line = 0;
    };
    struct Key
    {
        std::string name; // the full name, as the file writes it
        unsigned line = 0;
        size_t parent = None; // None for the top key
        std::vector<Value> values;
    };

    // True when the first line of `text` is REGEDIT4 (after a UTF-8 byte-order mark, which an
    // editor may have added).
    static bool Recognises(const std::string& text);

    // Reads `text`. At the first line that is none of the forms above, returns false with the
    // sentence that says what was found there and what the file may hold, and its line and
    // column.
    bool Read(const std::string& text, std::string* refusal, unsigned* line, unsigned* column);

    // The keys in the order of the file; the first is the top key, below which all others lie.
    const std::vector<Key>& Keys() const { return keys; }

    // The key `path` below the key `from` (names separated by backslashes, empty names skipped),
    // or None.
    size_t Find(size_t from, const std::string& path) const;
    // The value `name` of the key `key`, or null.
    const Value* FindValue(size_t key, const std::string& name) const;

private:
    bool ReadLine(const std::string& line, unsigned number, std::string* refusal, unsigned* column);
    bool ReadKey(const std::string& line, unsigned number, std::string* refusal);
    bool ReadValue(const std::string& line, unsigned number, std::string* refusal,
                   unsigned* column);

    std::vector<Key> keys;
    // Each key's path below the top key, and each key's values, by their names in lower case.
    std::vector<std::string> paths;
    std::map<std::string, size_t> byPath;
    std::map<std::pair<size_t, std::string>, size_t> byValue;
};
