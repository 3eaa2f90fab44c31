/*
 * Parses REGEDIT4 text into keys with their values, and looks them up by name. Read splits the
 * text into lines and hands each one after the header that is not empty to ReadLine, which chooses
 * ReadKey or ReadValue; a value belongs to the key read last. Keys are kept in file order and
 * referred to by index, while two maps on lower-case names serve both the search for duplicates
 * and the lookups of Find and FindValue. The first failure ends the reading with a sentence and a
 * position, and what was read before it stays in the object, so the lookups are meant for use
 * after Read has returned true.
 */
#include "tools/hwprobe/RegFileReader.h"

#include "platform/Registry.h"
#include "tools/hwprobe/HexDigit.h"
#include "tools/hwprobe/ShownText.h"

namespace
{

const char ByteOrderMark[] = "\xEF\xBB\xBF";
const char Forms[] = "a quoted text, dword: and 8 hex digits, hex: or hex(type): and bytes "
                     "as two hex digits each, separated by commas";

// Changes only A to Z, whatever the locale, and leaves all other bytes alone, so the length stays
// the same. ReadKey relies on that when it cuts names by the length of the top key's name.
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

// What was found, quoted as the command shows it; a long text only by its beginning, so that a
// huge line makes no huge message.
std::string Found(const std::string& text)
{
    const size_t Shown = 60;
    // The constant hides the function of the same name, hence the :: before the call. A text of 61
    // characters shows its first 60 and then three dots.
    return '"' + ::Shown(text.substr(0, Shown)) + (text.size() > Shown ? "...\"" : "\"");
}

// A quoted text at `at` of `line`, with its \" and \\ escapes undone; `at` moves past its
// closing quote. False, with `at` where it went wrong, for any other escape or no closing quote.
bool Unquote(const std::string& line, size_t& at, std::string* text)
{
    // On entry `at` stands on the opening quote, which the first ++at skips. An escaped quote
    // never ends the loop, because the body steps over the backslash and takes the character after
    // it.
    for (++at; at < line.size() && line[at] != '"'; ++at)
    {
        if (line[at] == '\\')
        {
            if (at + 1 >= line.size() || (line[at + 1] != '"' && line[at + 1] != '\\'))
            {
                return false;
            }
            ++at;
        }
        *text += line[at];
    }
    // The loop ran off the end, so no closing quote was found.
    if (at == line.size())
    {
        return false;
    }
    ++at;
    return true;
}

// Bytes as two hex digits each, separated by commas; `at` is where they went wrong.
bool HexBytes(const std::string& text, size_t& at, std::vector<unsigned char>* bytes)
{
    while (at < text.size())
    {
        // The vector doubles as the mark for the first byte, which has no comma before it, so the
        // caller must pass it empty. Nothing after hex: is valid and gives no bytes; a comma at
        // the end is not, as the digits after it are missing: "01," fails with `at` at 3.
        if (!bytes->empty())
        {
            if (text[at] != ',')
            {
                return false;
            }
            ++at;
        }
        const int high = at < text.size() ? HexDigit(text[at]) : -1;
        const int low = at + 1 < text.size() ? HexDigit(text[at + 1]) : -1;
        if (high < 0 || low < 0)
        {
            return false;
        }
        bytes->push_back(static_cast<unsigned char>(high << 4 | low));
        at += 2;
    }
    return true;
}

// The data after the = of a value line, from `at`; false with `at` where it went wrong.
bool ReadData(const std::string& line, size_t& at, RegistryValue* value)
{
    // Everything below counts from the start of the data, so each failure adds its own offset to
    // `at` to turn it into a position in the line.
    const std::string data = line.substr(at);
    if (!data.empty() && data[0] == '"')
    {
        std::string text;
        size_t end = 0;
        // The closing quote must be the last character; anything after it, even a space, is
        // refused.
        if (!Unquote(data, end, &text) || end != data.size())
        {
            at += end;
            return false;
        }
        value->type = REG_SZ;
        value->data.assign(text.begin(), text.end());
        // The file leaves out the terminating zero, while the registry's data includes it: "42"
        // becomes the three bytes 34 32 00.
        value->data.push_back(0);
        return true;
    }
    if (data.compare(0, 6, "dword:") == 0)
    {
        uint32_t number = 0;
        // The digits stand at 6 to 13, after the six characters of dword:. The loop stops there,
        // so the number cannot overflow, and the length is checked afterwards.
        for (size_t i = 6; i < data.size() && i < 14; ++i)
        {
            const int digit = HexDigit(data[i]);
            if (digit < 0)
            {
                at += i;
                return false;
            }
            number = number << 4 | static_cast<uint32_t>(digit);
        }
        if (data.size() != 14)
        {
            // Too short a number is marked at its end, too long a one at its ninth digit.
            at += data.size() < 14 ? data.size() : 14;
            return false;
        }
        value->type = REG_DWORD;
        // Stored lowest byte first, as the registry keeps a double word: dword:0000002a gives 2a
        // 00 00 00.
        for (int i = 0; i < 4; ++i)
        {
            value->data.push_back(static_cast<unsigned char>(number >> (8 * i)));
        }
        return true;
    }
    size_t bytes = 0;
    if (data.compare(0, 4, "hex:") == 0)
    {
        value->type = REG_BINARY;
        bytes = 4;
    }
    else if (data.compare(0, 4, "hex(") == 0)
    {
        // The type as the writer prints it: up to 8 hex digits, then "):".
        uint32_t type = 0;
        size_t i = 4;
        for (; i < data.size() && i < 12 && HexDigit(data[i]) >= 0; ++i)
        {
            type = type << 4 | static_cast<uint32_t>(HexDigit(data[i]));
        }
        // i == 4 means that no digit followed the bracket. A ninth digit also fails here, since
        // the loop stops after eight and "):" must come next.
        if (i == 4 || data.compare(i, 2, "):") != 0)
        {
            at += i;
            return false;
        }
        value->type = type;
        bytes = i + 2;
    }
    else
    {
        // None of the forms matched, so `at` still points at the start of the data.
        return false;
    }
    size_t end = bytes;
    if (!HexBytes(data, end, &value->data))
    {
        at += end;
        return false;
    }
    return true;
}

} // namespace

bool RegFileReader::Recognises(const std::string& text)
{
    const size_t start = text.compare(0, 3, ByteOrderMark) == 0 ? 3 : 0;
    if (text.compare(start, 8, "REGEDIT4") != 0)
    {
        return false;
    }
    // The line must end right after the word: REGEDIT42 is not recognised.
    const size_t after = start + 8;
    return after == text.size() || text[after] == '\n' || text.compare(after, 2, "\r\n") == 0;
}

bool RegFileReader::Read(const std::string& text, std::string* refusal, unsigned* line,
                         unsigned* column)
{
    // Starts afresh, so that one reader can read several texts; pointers and references into the
    // former keys end here.
    keys.clear();
    paths.clear();
    byPath.clear();
    byValue.clear();
    size_t at = text.compare(0, 3, ByteOrderMark) == 0 ? 3 : 0;
    unsigned number = 0;
    while (at < text.size())
    {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        std::string content = text.substr(at, end - at);
        // For a last line without a line feed this goes one past the size, which ends the loop. A
        // line feed at the very end starts no further line.
        at = end + 1;
        ++number;
        if (!content.empty() && content.back() == '\r')
        {
            content.pop_back();
        }
        *line = number;
        *column = 1;
        if (number == 1)
        {
            if (content != "REGEDIT4")
            {
                *refusal = "the file begins with " + Found(content) +
                           ", not with the line REGEDIT4 of a .reg file; export it again with "
                           "hwprobe config export --format reg KEY.";
                return false;
            }
            continue;
        }
        // Empty lines are skipped here, which lets ReadLine look at line[0] without a check. The
        // column stays 1 unless ReadValue finds a closer one.
        if (!content.empty() && !ReadLine(content, number, refusal, column))
        {
            return false;
        }
    }
    if (keys.empty())
    {
        *line = number;
        *column = 1;
        *refusal = "the file holds no key; export the key the configuration was saved at with "
                   "hwprobe config export --format reg KEY.";
        return false;
    }
    return true;
}

bool RegFileReader::ReadLine(const std::string& line, unsigned number, std::string* refusal,
                             unsigned* column)
{
    if (line[0] == '[')
    {
        return ReadKey(line, number, refusal);
    }
    if (line[0] == '@' || line[0] == '"')
    {
        if (keys.empty())
        {
            *refusal = "the value " + Found(line) +
                       " comes before any key; write the [key] it belongs to above it.";
            return false;
        }
        return ReadValue(line, number, refusal, column);
    }
    *refusal = "found " + Found(line) +
               "; a line of a .reg file is empty, a [key], or a value \"name\"=data or @=data.";
    return false;
}

bool RegFileReader::ReadKey(const std::string& line, unsigned number, std::string* refusal)
{
    // Three characters are the least for a key: two brackets and one character of name.
    if (line.size() < 3 || line.back() != ']')
    {
        *refusal = "found " + Found(line) +
                   "; a key is its full name in brackets on a line of its own, as "
                   "[HKEY_CURRENT_USER\\Software\\Game].";
        return false;
    }
    const std::string name = line.substr(1, line.size() - 2);
    std::string path;
    size_t parentKey = None;
    // The first key skips this block and is entered as the top key, with an empty path and no
    // parent.
    if (!keys.empty())
    {
        const std::string& top = keys.front().name;
        // The backslash is part of the comparison, so that with Software\Game on top
        // Software\Gamepad does not count as lying below it. The second test refuses a name that
        // ends right after that backslash; past it, the path has at least one character, which
        // back() and path[0] below need.
        if (Lower(name.substr(0, top.size() + 1)) != Lower(top + '\\') ||
            name.size() == top.size() + 1)
        {
            *refusal = "the key " + Found(name) + " does not lie below " + Found(top) +
                       ", the first key of the file; a file of hwprobe config export holds one "
                       "key and the keys below it.";
            return false;
        }
        path = Lower(name.substr(top.size() + 1));
        // Below the top key, A\B has the path a\b and the parent path a. A path without a
        // backslash has the empty parent path, under which the top key itself is entered.
        const size_t parent = path.rfind('\\');
        const std::string parentPath = parent == std::string::npos ? "" : path.substr(0, parent);
        if (path.find("\\\\") != std::string::npos || path.back() == '\\' || path[0] == '\\')
        {
            *refusal = "the key " + Found(name) +
                       " has an empty name between backslashes; a key's name is never empty.";
            return false;
        }
        const auto known = byPath.find(path);
        if (known != byPath.end())
        {
            *refusal = "the key " + Found(name) + " stands a second time (first on line " +
                       std::to_string(keys[known->second].line) + "); keep one of them.";
            return false;
        }
        const auto parentFound = byPath.find(parentPath);
        if (parentFound == byPath.end())
        {
            *refusal = "the key " + Found(name) +
                       " comes before the key above it; write every key after its parent.";
            return false;
        }
        parentKey = parentFound->second;
    }
    // The index is the key's place after the push_back below, so it must be taken first. paths and
    // keys grow together: an index into one is valid for the other.
    byPath[path] = keys.size();
    paths.push_back(path);
    keys.push_back(Key{name, number, parentKey, {}});
    return true;
}

bool RegFileReader::ReadValue(const std::string& line, unsigned number, std::string* refusal,
                              unsigned* column)
{
    Value value;
    value.line = number;
    // A quoted name starts at its opening quote; for @ the name stays empty and reading goes on
    // after that one character.
    size_t at = line[0] == '"' ? 0 : 1;
    if (at == 0 && !Unquote(line, at, &value.value.name))
    {
        *column = static_cast<unsigned>(at + 1);
        *refusal = "the name in " + Found(line) +
                   " does not end in a quote, or holds a backslash that is not \\\" or \\\\; "
                   "write it as \"name\", with \\\" for a quote and \\\\ for a backslash.";
        return false;
    }
    if (at >= line.size() || line[at] != '=')
    {
        *column = static_cast<unsigned>(at + 1);
        *refusal = "found " + Found(line.substr(at)) +
                   " after the name; write \"name\"=data, with "
                   "nothing around the =.";
        return false;
    }
    ++at;
    const size_t start = at;
    // `at` now marks the fault within the line, and the column counts from 1: in "a"=dword:12 the
    // data starts at 4 and breaks off after 8 characters, so `at` is 12 and the column 13.
    if (!ReadData(line, at, &value.value))
    {
        *column = static_cast<unsigned>(at + 1);
        *refusal = "the value " + Found(value.value.name) + " holds " + Found(line.substr(start)) +
                   ", which is none of the forms of a .reg file: " + Forms + ".";
        return false;
    }
    // ReadLine has made sure that there is a key, so this cannot go below zero.
    const size_t key = keys.size() - 1;
    // The nameless value is entered under the empty name, so @= and ""= in the same key count as
    // duplicates.
    const auto known = byValue.find({key, Lower(value.value.name)});
    if (known != byValue.end())
    {
        *refusal = "the value " + Found(value.value.name) + " of the key " + Found(keys[key].name) +
                   " stands a second time (first on line " +
                   std::to_string(keys[key].values[known->second].line) + "); keep one of them.";
        return false;
    }
    // Stores a position rather than a pointer, because the vector may move its values as it grows.
    // It must run before the move below, which takes the name away.
    byValue[{key, Lower(value.value.name)}] = keys[key].values.size();
    keys[key].values.push_back(std::move(value));
    return true;
}

size_t RegFileReader::Find(size_t from, const std::string& path) const
{
    // Builds the path in the form byPath uses, starting from the path of `from`. From the key a,
    // the path \B\\C becomes a\b\c, and an empty path finds `from` itself.
    std::string found = paths[from];
    size_t at = 0;
    while (at <= path.size())
    {
        size_t end = path.find('\\', at);
        if (end == std::string::npos)
        {
            end = path.size();
        }
        if (end > at)
        {
            found += (found.empty() ? "" : "\\") + Lower(path.substr(at, end - at));
        }
        at = end + 1;
    }
    const auto key = byPath.find(found);
    return key == byPath.end() ? None : key->second;
}

const RegFileReader::Value* RegFileReader::FindValue(size_t key, const std::string& name) const
{
    const auto value = byValue.find({key, Lower(name)});
    // The pointer reaches into the key's vector and holds until the next Read or the end of the
    // reader.
    return value == byValue.end() ? nullptr : &keys[key].values[value->second];
}
