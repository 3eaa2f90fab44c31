/*
 * Turns typed values into text on the way in and back into numbers on the way out, keeping the
 * text in lists under formatted keys. The typed adds render their value and meet in AddText, which
 * formats and lower-cases the key and appends to its list, creating it when new. The typed gets
 * meet in GetText, which formats the key, picks one value by index and hands the text back for
 * scanning. GetValues and GetCount need a whole list, so they format the key themselves and call
 * Find directly. Because only text is stored, a value can be read back as a different type than it
 * was added with.
 */
#include "results/ResultDatabase.h"

#include "detection/ResultIndexOutOfBoundException.h"
#include "detection/ResultNotFoundException.h"
#include "results/ValueText.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <tuple>

// The adds of 8- and 16-bit integers, floats and bools start their key arguments after a value
// parameter that a variadic call would promote. The interface fixes those signatures; GCC and
// clang both find the variadic arguments from the call frame, not from that parameter.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

namespace Detection
{
namespace
{
// A key formatted into a buffer of the format's length plus `room` bytes; it fits only with
// its NUL. The buffer of an ordinary format is on the stack: a heap block per add or get
// would cost more than the lookup.
class KeyText
{
public:
    KeyText(const char* keyFormat, size_t room, va_list* args)
    {
        // The room is what the expanded arguments may add to the format's own length. With the
        // format "%s" and a room of 512 the size is 514, so the longest key that fits has 513
        // characters.
        const size_t size = std::strlen(keyFormat) + room;
        text = local;
        if (size > sizeof(local))
        {
            heap.reset(new char[size]);
            text = heap.get();
        }
        va_list copy;
        // Formatting consumes a va_list, so it works on a copy and leaves the caller's list unread
        // for its own va_end.
        va_copy(copy, *args);
        const int written = std::vsnprintf(text, size, keyFormat, copy);
        va_end(copy);
        // vsnprintf returns the length the whole key would have had, or a negative number on an
        // encoding error. Comparing that length with the size tells a complete key from a cut one,
        // so a truncated key is not used in place of the intended one.
        fits = written >= 0 && static_cast<size_t>(written) < size;
        length = fits ? static_cast<size_t>(written) : 0;
    }
    // The text pointer may point into this object's own local array, so a member-wise copy would
    // point into the source object.
    KeyText(const KeyText&) = delete;
    KeyText& operator=(const KeyText&) = delete;

    bool Fits() const { return fits; }
    // The view borrows the buffer and must not outlive this object. It is empty when the key did
    // not fit.
    std::string_view View() const { return std::string_view(text, length); }

    // Stored keys are lower case in ASCII only; other bytes stay as they are.
    void LowerCase()
    {
        // Changes the buffer in place and keeps the length, so a view taken earlier would see its
        // characters change.
        for (size_t i = 0; i < length; ++i)
        {
            if (text[i] >= 'A' && text[i] <= 'Z')
            {
                text[i] = static_cast<char>(text[i] - 'A' + 'a');
            }
        }
    }

private:
    // Holds formats of up to 512 characters with TextKeyRoom and up to 768 with ListKeyRoom;
    // longer ones go to the heap.
    char local[1024];
    std::unique_ptr<char[]> heap;
    char* text;
    size_t length;
    bool fits;
};

const size_t TextKeyRoom = 512;
const size_t ListKeyRoom = 256;
} // namespace

ResultDatabase::ResultDatabase() = default;
ResultDatabase::ResultDatabase(const ResultDatabase& other) = default;
ResultDatabase& ResultDatabase::operator=(const ResultDatabase& other) = default;
ResultDatabase::~ResultDatabase() = default;

void ResultDatabase::Clear()
{
    results.clear();
}

// The pointer refers to a map node, so adding other keys leaves it valid, while Clear ends its
// life.
const DoubleZeroString* ResultDatabase::Find(std::string_view key) const
{
    const auto found = results.find(key);
    return found != results.end() ? &found->second : nullptr;
}

void ResultDatabase::AddText(const char* keyFormat, const char* text, va_list* args)
{
    KeyText key(keyFormat, TextKeyRoom, args);
    if (!key.Fits())
    {
        // An add whose key does not fit is dropped without an error.
        return;
    }
    // Must come before the search: the map compares bytes, so "CPU" and "cpu" would otherwise
    // become two entries.
    key.LowerCase();
    // The key string is built only for a new key.
    auto at = results.lower_bound(key.View());
    // lower_bound finds the first key not less than the new one, so the key is absent exactly when
    // that position is the end or holds a greater key. With "cpu/1" and "cpu/3" stored, "cpu/2"
    // lands on "cpu/3" and is inserted just before it.
    if (at == results.end() || results.key_comp()(key.View(), at->first))
    {
        // The position already found serves as the hint, which spares a second search. Piecewise
        // construction builds the key from the view and an empty list in place.
        at = results.emplace_hint(at, std::piecewise_construct, std::forward_as_tuple(key.View()),
                                  std::forward_as_tuple());
    }
    // Adding under an existing key appends, duplicates included, so a value's index is its order
    // of arrival.
    at->second.Add(text);
}

// Has three ways to fail: a key that does not fit gives an empty text, which the numeric gets read
// as 0 and GetBool as false, while an absent key and an index past the end each throw their own
// exception.
vek::BasicString ResultDatabase::GetText(const char* keyFormat, uint32_t index, va_list* args) const
{
    const KeyText key(keyFormat, TextKeyRoom, args);
    if (!key.Fits())
    {
        return vek::BasicString();
    }
    const DoubleZeroString* values = Find(key.View());
    if (values == nullptr)
    {
        throw ResultNotFoundException(vek::BasicString(key.View()));
    }
    if (index >= values->GetCount())
    {
        throw ResultIndexOutOfBoundException(index);
    }
    return vek::BasicString(values->Get(index), values->Length(index));
}

void ResultDatabase::AddUChar(const char* keyFormat, uint8_t value, ...)
{
    // Sized for "255" and its NUL. The formatter drops whatever does not fit, so a shorter buffer
    // would store a wrong number without an error; the other integer adds size theirs by the same
    // rule.
    char text[4];
    ValueText::FormatUnsigned(text, sizeof(text), value);
    va_list args;
    va_start(args, value);
    AddText(keyFormat, text, &args);
    va_end(args);
}

void ResultDatabase::AddChar(const char* keyFormat, int8_t value, ...)
{
    // The longest text is "-128", four characters and the NUL.
    char text[5];
    ValueText::FormatSigned(text, sizeof(text), value);
    va_list args;
    va_start(args, value);
    AddText(keyFormat, text, &args);
    va_end(args);
}

void ResultDatabase::AddUShort(const char* keyFormat, uint16_t value, ...)
{
    char text[6];
    ValueText::FormatUnsigned(text, sizeof(text), value);
    va_list args;
    va_start(args, value);
    AddText(keyFormat, text, &args);
    va_end(args);
}

void ResultDatabase::AddShort(const char* keyFormat, int16_t value, ...)
{
    char text[7];
    ValueText::FormatSigned(text, sizeof(text), value);
    va_list args;
    va_start(args, value);
    AddText(keyFormat, text, &args);
    va_end(args);
}

void ResultDatabase::AddULong(const char* keyFormat, uint32_t value, ...)
{
    char text[11];
    ValueText::FormatUnsigned(text, sizeof(text), value);
    va_list args;
    va_start(args, value);
    AddText(keyFormat, text, &args);
    va_end(args);
}

void ResultDatabase::AddLong(const char* keyFormat, int32_t value, ...)
{
    char text[12];
    ValueText::FormatSigned(text, sizeof(text), value);
    va_list args;
    va_start(args, value);
    AddText(keyFormat, text, &args);
    va_end(args);
}

void ResultDatabase::AddUInt64(const char* keyFormat, uint64_t value, ...)
{
    char text[21];
    ValueText::FormatUnsigned(text, sizeof(text), value);
    va_list args;
    va_start(args, value);
    AddText(keyFormat, text, &args);
    va_end(args);
}

void ResultDatabase::AddInt64(const char* keyFormat, int64_t value, ...)
{
    char text[22];
    ValueText::FormatSigned(text, sizeof(text), value);
    va_list args;
    va_start(args, value);
    AddText(keyFormat, text, &args);
    va_end(args);
}

void ResultDatabase::AddFloat(const char* keyFormat, float value, ...)
{
    char text[57];
    // Widening to double is exact, and ten significant digits are enough to read the same float
    // back. 0.1f is stored as 0.1000000015.
    ValueText::FormatGeneral(text, sizeof(text), static_cast<double>(value), 10);
    va_list args;
    va_start(args, value);
    AddText(keyFormat, text, &args);
    va_end(args);
}

void ResultDatabase::AddDouble(const char* keyFormat, double value, ...)
{
    char text[327];
    // Seventeen significant digits already identify a double, so twenty read back to the same
    // value.
    ValueText::FormatGeneral(text, sizeof(text), value, 20);
    va_list args;
    va_start(args, value);
    AddText(keyFormat, text, &args);
    va_end(args);
}

void ResultDatabase::AddBool(const char* keyFormat, bool value, ...)
{
    va_list args;
    va_start(args, value);
    AddText(keyFormat, value ? "true" : "false", &args);
    va_end(args);
}

void ResultDatabase::AddString(const char* keyFormat, const char* value, ...)
{
    va_list args;
    va_start(args, value);
    // The value goes in unconverted. It must be a NUL-terminated string, since its length is
    // measured with strlen.
    AddText(keyFormat, value, &args);
    va_end(args);
}

// The 8- and 16-bit gets keep the low bits of a 32-bit scan: "300" reads as 44 in a UChar.
uint8_t ResultDatabase::GetUChar(const char* keyFormat, uint32_t index, ...) const
{
    va_list args;
    va_start(args, index);
    const vek::BasicString text = GetText(keyFormat, index, &args);
    va_end(args);
    // A minus sign wraps and an overflow stops at the 32-bit maximum before the cast, so both "-1"
    // and "5000000000" read as 255.
    return static_cast<uint8_t>(ValueText::ScanUnsigned32(text.data(), text.size()));
}

int8_t ResultDatabase::GetChar(const char* keyFormat, uint32_t index, ...) const
{
    va_list args;
    va_start(args, index);
    const vek::BasicString text = GetText(keyFormat, index, &args);
    va_end(args);
    // The signed scan also accepts octal and hexadecimal prefixes, which the unsigned one does
    // not: "0x1F" reads as 31 here and as 0 in GetUChar. The cast then wraps, so "200" reads as
    // -56.
    return static_cast<int8_t>(ValueText::ScanSigned32(text.data(), text.size()));
}

uint16_t ResultDatabase::GetUShort(const char* keyFormat, uint32_t index, ...) const
{
    va_list args;
    va_start(args, index);
    const vek::BasicString text = GetText(keyFormat, index, &args);
    va_end(args);
    return static_cast<uint16_t>(ValueText::ScanUnsigned32(text.data(), text.size()));
}

int16_t ResultDatabase::GetShort(const char* keyFormat, uint32_t index, ...) const
{
    va_list args;
    va_start(args, index);
    const vek::BasicString text = GetText(keyFormat, index, &args);
    va_end(args);
    return static_cast<int16_t>(ValueText::ScanSigned32(text.data(), text.size()));
}

uint32_t ResultDatabase::GetULong(const char* keyFormat, uint32_t index, ...) const
{
    va_list args;
    va_start(args, index);
    const vek::BasicString text = GetText(keyFormat, index, &args);
    va_end(args);
    return ValueText::ScanUnsigned32(text.data(), text.size());
}

int32_t ResultDatabase::GetLong(const char* keyFormat, uint32_t index, ...) const
{
    va_list args;
    va_start(args, index);
    const vek::BasicString text = GetText(keyFormat, index, &args);
    va_end(args);
    // Values out of range stop at the nearest limit: "3000000000" reads as 2147483647.
    return ValueText::ScanSigned32(text.data(), text.size());
}

uint64_t ResultDatabase::GetUInt64(const char* keyFormat, uint32_t index, ...) const
{
    va_list args;
    va_start(args, index);
    const vek::BasicString text = GetText(keyFormat, index, &args);
    va_end(args);
    return ValueText::ScanUnsigned64(text.data(), text.size());
}

int64_t ResultDatabase::GetInt64(const char* keyFormat, uint32_t index, ...) const
{
    va_list args;
    va_start(args, index);
    const vek::BasicString text = GetText(keyFormat, index, &args);
    va_end(args);
    return ValueText::ScanSigned64(text.data(), text.size());
}

float ResultDatabase::GetFloat(const char* keyFormat, uint32_t index, ...) const
{
    va_list args;
    va_start(args, index);
    const vek::BasicString text = GetText(keyFormat, index, &args);
    va_end(args);
    // Scanned directly as a float, so a stored double is rounded once. Beyond the range of float,
    // "1e39" gives infinity and "1e-50" gives 0.
    return ValueText::ScanFloat(text.data(), text.size());
}

double ResultDatabase::GetDouble(const char* keyFormat, uint32_t index, ...) const
{
    va_list args;
    va_start(args, index);
    const vek::BasicString text = GetText(keyFormat, index, &args);
    va_end(args);
    return ValueText::ScanDouble(text.data(), text.size());
}

bool ResultDatabase::GetBool(const char* keyFormat, uint32_t index, ...) const
{
    va_list args;
    va_start(args, index);
    const vek::BasicString text = GetText(keyFormat, index, &args);
    va_end(args);
    // Only the exact text that AddBool writes for true counts; "1" and "True" read as false.
    return text == "true";
}

vek::BasicString ResultDatabase::GetString(const char* keyFormat, uint32_t index, ...) const
{
    va_list args;
    va_start(args, index);
    const vek::BasicString text = GetText(keyFormat, index, &args);
    va_end(args);
    return text;
}

DoubleZeroString ResultDatabase::GetValues(const char* keyFormat, ...) const
{
    va_list args;
    va_start(args, keyFormat);
    const KeyText key(keyFormat, ListKeyRoom, &args);
    // The key is already formatted into its own buffer, so the arguments are no longer needed.
    va_end(args);
    // A key too long for its buffer is treated as absent.
    const DoubleZeroString* values = key.Fits() ? Find(key.View()) : nullptr;
    if (values == nullptr)
    {
        // For a key that did not fit, the view is empty and so is the key in the exception.
        throw ResultNotFoundException(vek::BasicString(key.View()));
    }
    return *values;
}

uint32_t ResultDatabase::GetCount(const char* keyFormat, ...) const
{
    va_list args;
    va_start(args, keyFormat);
    const KeyText key(keyFormat, ListKeyRoom, &args);
    va_end(args);
    const DoubleZeroString* values = key.Fits() ? Find(key.View()) : nullptr;
    // An absent key counts as 0 instead of throwing, so a caller can loop over the indexes without
    // checking for the key first.
    return values != nullptr ? values->GetCount() : 0;
}

vek::BasicString ResultDatabase::Dump() const
{
    // Measured first, so that the text is built in one allocation.
    size_t size = 0;
    for (const auto& entry : results)
    {
        const DoubleZeroString& values = entry.second;
        // Each value's line costs the key, a tab and a line feed on top of its text. Size() - 1
        // still includes one NUL per value, so the count is taken off. For the key "cpu" with "a"
        // and "bc" this is 5 * 2 + 6 - 1 - 2 = 13, the length of the two lines.
        size +=
            (entry.first.size() + 2) * values.GetCount() + values.Size() - 1 - values.GetCount();
    }
    vek::BasicString dump;
    dump.reserve(size);
    for (const auto& entry : results)
    {
        // The key is repeated on every line, and a key's values keep the order in which they were
        // added.
        for (unsigned int i = 0; i < entry.second.GetCount(); ++i)
        {
            dump += entry.first;
            dump += '\t';
            dump.append(entry.second.Get(i), entry.second.Length(i));
            dump += '\n';
        }
    }
    return dump;
}

} // namespace Detection
