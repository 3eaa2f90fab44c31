/*
 * Writes values to JSON text and reads them back through a tree of ArchiveElement. When writing,
 * each Serialize call appends an element to the innermost open group through Add, and Text or Line
 * renders the tree. When reading, the constructor builds the tree from the text, and each
 * Serialize call claims an element through Take and checks it before converting it. BeginGroup and
 * EndGroup move along a stack of open groups whose bottom is the root. A name set by
 * SetElementName applies to the next element or group only.
 */
#include "archive/JsonArchive.h"

#include "archive/ArchiveError.h"
#include "archive/JsonText.h"
#include "archive/JsonTreeBuilder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <set>
#include <type_traits>
#include <utility>

namespace
{

// The parser's input: the bytes of the text, telling the tree builder how far it has read.
class TrackingIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // The parser may copy its iterators, so the position is kept behind a pointer that the copies
    // share, not in the iterator itself.
    TrackingIterator(const char* at, const char** parsed) : at(at), parsed(parsed) {}

    reference operator*() const { return *at; }
    // After a step, the shared position stands just behind the byte that was consumed.
    TrackingIterator& operator++()
    {
        *parsed = ++at;
        return *this;
    }
    bool operator==(const TrackingIterator& other) const { return at == other.at; }
    bool operator!=(const TrackingIterator& other) const { return at != other.at; }

private:
    const char* at;
    const char** parsed;
};

// Lines of the text are kept to this width where a group can stand on one line.
const size_t Width = 100;

std::string Quoted(const std::string& text)
{
    // Names and texts were checked to be UTF-8 when they were written or parsed.
    std::string quoted;
    JsonText::Quote(text, quoted);
    return quoted;
}

// A group is an object when every element has a name of its own. An unnamed group stands in
// an array, where an object would name an element, so it is always an array.
bool IsObject(const ArchiveElement& group, bool mayBeObject)
{
    if (!mayBeObject)
    {
        return false;
    }
    std::set<std::string> names;
    for (const ArchiveElement& element : group.elements)
    {
        // One unnamed element or one repeated name turns the whole group into an array, since an
        // object would lose an element or its order. The names a, b, a give [{"a": 1}, {"b": 2},
        // {"a": 3}].
        if (!element.named || !names.insert(element.name).second)
        {
            return false;
        }
    }
    // An empty group gets here too: it is written as {} where it may be an object and as [] where
    // it is unnamed.
    return true;
}

// Only for elements that are not groups: a group would fall into the default case and come out as
// an empty string.
std::string Scalar(const ArchiveElement& element)
{
    switch (element.kind)
    {
    case ArchiveElement::Kind::Bool:
        return element.boolean ? "true" : "false";
    case ArchiveElement::Kind::Integer:
        return (element.negative ? "-" : "") + std::to_string(element.magnitude);
    case ArchiveElement::Kind::Number:
        // The text goes out as it was stored, so a number is not rounded again.
        return element.text;
    default:
        return Quoted(element.text);
    }
}

// The value of `element` on one line, given up once `out` is longer than `limit`.
void Inline(const ArchiveElement& element, bool mayBeObject, std::string& out, size_t limit)
{
    if (element.kind != ArchiveElement::Kind::Group)
    {
        out += Scalar(element);
        return;
    }
    const bool object = IsObject(element, mayBeObject);
    out += object ? "{" : "[";
    // Once the limit is passed the remaining elements are dropped but the brackets are still
    // closed. The result is then incomplete, yet certain to be longer than the limit, so callers
    // must check the length before using it.
    for (size_t i = 0; i < element.elements.size() && out.size() <= limit; ++i)
    {
        const ArchiveElement& inner = element.elements[i];
        out += i == 0 ? "" : ", ";
        const bool wrapped = !object && inner.named;
        if (inner.named)
        {
            out += (wrapped ? "{" : "") + Quoted(inner.name) + ": ";
        }
        Inline(inner, inner.named, out, limit);
        out += wrapped ? "}" : "";
    }
    out += object ? "}" : "]";
}

void Render(const ArchiveElement& element, bool mayBeObject, size_t indent, std::string& out);

// An element with a name in an array: an object of that one name.
void RenderWrapped(const ArchiveElement& element, size_t indent, std::string& out)
{
    const std::string name = Quoted(element.name) + ": ";
    std::string line = "{" + name;
    Inline(element, true, line, Width);
    // The 2 leaves room for the closing brace and a comma behind it. At indent 4 a line of 94
    // characters still fits, one of 95 does not.
    if (indent + line.size() + 2 <= Width)
    {
        out += line + "}";
        return;
    }
    // The broken form puts the name two columns further in and the closing brace back at the
    // indent. Render gets the deeper indent so that the value's own lines follow the name.
    out += "{\n" + std::string(indent + 2, ' ') + name;
    Render(element, true, indent + 2, out);
    out += "\n" + std::string(indent, ' ') + "}";
}

bool IsPlainValue(const ArchiveElement& element)
{
    return !element.named && element.kind != ArchiveElement::Kind::Group;
}

// The elements of a group one to a line, or plain values as many to a line as fit, each line
// indented by `indent`.
void RenderElements(const ArchiveElement& group, bool object, size_t indent, std::string& out)
{
    const std::string margin(indent, ' ');
    // A single name or nested group in the array makes every element start on its own line.
    const bool plain =
        !object && std::all_of(group.elements.begin(), group.elements.end(), IsPlainValue);
    size_t column = 0;
    for (size_t i = 0; i < group.elements.size(); ++i)
    {
        const ArchiveElement& element = group.elements[i];
        if (plain)
        {
            const std::string value = Scalar(element);
            // Counts the separator before the value and a comma after it. At column 90 a value of
            // 7 characters makes 90 + 2 + 7 + 1 = 100 and stays; one of 8 starts a new line. A
            // value too wide for any line stands alone on one.
            const bool fits = i != 0 && column + 2 + value.size() + 1 <= Width;
            out += i == 0 ? margin : fits ? ", " : ",\n" + margin;
            // The first value does not count as fitting, so it starts from the indent just like a
            // value on a new line.
            column = (fits ? column + 2 : indent) + value.size();
            out += value;
            continue;
        }
        out += (i == 0 ? "" : ",\n") + margin;
        if (object)
        {
            out += Quoted(element.name) + ": ";
            Render(element, true, indent, out);
        }
        else if (element.named)
        {
            RenderWrapped(element, indent, out);
        }
        else
        {
            Render(element, false, indent, out);
        }
    }
}

// The value of `element`, starting where `out` ends, with its inner lines indented by
// `indent` + 2.
void Render(const ArchiveElement& element, bool mayBeObject, size_t indent, std::string& out)
{
    // Without a newline rfind gives npos, and adding 1 wraps it to 0, so the column is the whole
    // length of the text. After a brace, a newline and an indented "a": it is 7, which makes the
    // name count towards the width.
    const size_t column = out.size() - (out.rfind('\n') + 1);
    std::string line;
    Inline(element, mayBeObject, line, Width);
    // A plain value is written whole however wide it is, because only a group can be broken. The 1
    // is for a comma that may follow.
    if (element.kind != ArchiveElement::Kind::Group || column + line.size() + 1 <= Width)
    {
        out += line;
        return;
    }
    const bool object = IsObject(element, mayBeObject);
    out += object ? "{\n" : "[\n";
    RenderElements(element, object, indent + 2, out);
    out += "\n" + std::string(indent, ' ') + (object ? "}" : "]");
}

} // namespace

JsonArchive::JsonArchive() : reading(false)
{
    // The root is the bottom entry of the stack and stays there, so Add and Take have a group to
    // work on from the first call.
    open.push_back(Open{&root, 0});
}

// The text is kept after parsing: error positions are worked out from it, and CheckLength measures
// against its size.
JsonArchive::JsonArchive(std::string data) : reading(true), text(std::move(data))
{
    // The whole text is parsed before anything can be read, so a malformed one is refused
    // before any value reaches a reader.
    const char* parsed = text.data();
    JsonTreeBuilder builder(text, parsed);
    nlohmann::json::sax_parse(TrackingIterator(text.data(), &parsed),
                              TrackingIterator(text.data() + text.size(), &parsed), &builder);
    root = std::move(builder.Root());
    open.push_back(Open{&root, 0});
}

std::string JsonArchive::Text() const
{
    std::string out;
    // The root has no name but may still be an object, as if it were a named group.
    Render(root, true, 0, out);
    return out + "\n";
}

std::string JsonArchive::Line() const
{
    std::string out;
    // With the largest possible limit the text is never cut short.
    Inline(root, true, out, std::numeric_limits<size_t>::max());
    return out;
}

// Bytes that form valid UTF-8 are written as a string, others as an array of numbers. Either form
// is accepted when reading, but its length must be exactly the one asked for.
void JsonArchive::SerializeBytes(void* data, unsigned count, unsigned elementSize)
{
    // Widened before multiplying, since the product of two 32-bit numbers may not fit: 70000 *
    // 70000 is 4900000000.
    const uint64_t size = static_cast<uint64_t>(count) * elementSize;
    unsigned char* bytes = static_cast<unsigned char*>(data);
    if (!reading)
    {
        ArchiveElement element = ArchiveElement::Textual(
            ArchiveElement::Kind::Text,
            std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)));
        std::string quoted;
        // Quote serves only as the UTF-8 test here; its output is dropped, and rendering quotes
        // the text again.
        if (!JsonText::Quote(element.text, quoted))
        {
            // Not UTF-8: the values of the bytes.
            element = ArchiveElement();
            // The bytes C3 28 are not valid UTF-8 and become [195, 40].
            for (uint64_t i = 0; i < size; ++i)
            {
                element.elements.push_back(ArchiveElement::Unsigned(bytes[i]));
            }
        }
        Add(std::move(element));
        return;
    }
    const ArchiveElement& element = Take();
    const bool text = element.kind == ArchiveElement::Kind::Text;
    if (!text && element.kind != ArchiveElement::Kind::Group)
    {
        Refuse(element, "must be a string or an array of byte values");
    }
    const size_t held = text ? element.text.size() : element.elements.size();
    if (held != size)
    {
        Refuse(element, "holds " + std::to_string(held) + " bytes where " + std::to_string(size) +
                            " are expected");
    }
    if (text)
    {
        std::memcpy(bytes, element.text.data(), held);
        return;
    }
    // All elements are checked before the first byte is copied, so a refused array leaves the
    // caller's buffer as it was.
    for (const ArchiveElement& byte : element.elements)
    {
        if (byte.named || byte.kind != ArchiveElement::Kind::Integer || byte.negative ||
            byte.magnitude > 255)
        {
            Refuse(byte, "must be a byte value from 0 to 255");
        }
    }
    for (size_t i = 0; i < held; ++i)
    {
        bytes[i] = static_cast<unsigned char>(element.elements[i].magnitude);
    }
}

void JsonArchive::SerializeBool(bool* value)
{
    if (!reading)
    {
        Add(ArchiveElement::Bool(*value));
        return;
    }
    const ArchiveElement& element = Take();
    if (element.kind != ArchiveElement::Kind::Bool)
    {
        Refuse(element, "must be true or false");
    }
    *value = element.boolean;
}

void JsonArchive::SerializeFloat(float* value)
{
    // Parser and printer are chosen as a pair for the type, so a float is handled as a float and
    // not by way of a double.
    Floating(value, &JsonText::ParseFloat, &JsonText::Float);
}

void JsonArchive::SerializeDouble(double* value)
{
    Floating(value, &JsonText::ParseDouble, &JsonText::Double);
}

// Longs are 32-bit values wherever `long` is wider.
void JsonArchive::SerializeLong(long* value)
{
    Integer<int32_t>(value);
}

void JsonArchive::SerializeUnsignedLong(unsigned long* value)
{
    Integer<uint32_t>(value);
}

void JsonArchive::SerializeShort(short* value)
{
    Integer<int16_t>(value);
}

void JsonArchive::SerializeUnsignedShort(unsigned short* value)
{
    Integer<uint16_t>(value);
}

// A char is a number from -128 to 127 whether the target's char is signed or not.
void JsonArchive::SerializeChar(char* value)
{
    Integer<int8_t>(value);
}

void JsonArchive::SerializeUnsignedChar(unsigned char* value)
{
    Integer<uint8_t>(value);
}

void JsonArchive::SetElementName(const char* newName)
{
    // A null name counts as an empty one, and an empty name is still a name: it does not match an
    // unnamed element.
    name = newName != nullptr ? newName : "";
    std::string quoted;
    // Checked only when writing, where the name would go into the text. When reading, a name that
    // is not UTF-8 is only compared.
    if (!reading && !JsonText::Quote(name, quoted))
    {
        throw ArchiveError("an element name must be UTF-8");
    }
    hasName = true;
}

void JsonArchive::BeginGroup()
{
    if (!reading)
    {
        // The pointer leads into the parent's vector. It stays valid because elements are added
        // only to the innermost group, so the parent cannot grow until this group has been closed.
        open.push_back(Open{&Add(ArchiveElement()), 0});
        return;
    }
    ArchiveElement& element = Take();
    if (element.kind != ArchiveElement::Kind::Group)
    {
        Refuse(element, "must be a group: an object or an array");
    }
    open.push_back(Open{&element, 0});
}

void JsonArchive::EndGroup()
{
    // The last entry is the root, which no BeginGroup opened. Popping it would leave Add and Take
    // without a group.
    if (open.size() == 1)
    {
        throw ArchiveError("EndGroup without an open group");
    }
    // Elements the reader did not take are passed over without an error.
    open.pop_back();
}

void JsonArchive::CheckLength(unsigned long length)
{
    // Every byte or element takes at least one byte of the text.
    if (reading && length > text.size())
    {
        // The error points at the element taken last, so the length must have been read from this
        // archive just before the call.
        Refuse(*last, "gives a length of " + std::to_string(length) + ", more than the " +
                          std::to_string(text.size()) + " bytes of the whole text");
    }
}

// Uses up the pending name, so the next element is unnamed unless it gets its own. The returned
// reference holds only until the same group grows again.
ArchiveElement& JsonArchive::Add(ArchiveElement element)
{
    element.named = hasName;
    element.name = hasName ? std::move(name) : std::string();
    hasName = false;
    std::vector<ArchiveElement>& elements = open.back().group->elements;
    elements.push_back(std::move(element));
    return elements.back();
}

// Finds the first untaken element with the wanted name, or the first untaken unnamed one when no
// name is set. Named elements can thus be read in any order, while repeated names come out in the
// order of the text.
ArchiveElement& JsonArchive::Take()
{
    Open& into = open.back();
    std::vector<ArchiveElement>& elements = into.group->elements;
    const bool named = hasName;
    hasName = false;
    for (size_t i = into.untaken; i < elements.size(); ++i)
    {
        ArchiveElement& element = elements[i];
        if (!element.taken && element.named == named && (!named || element.name == name))
        {
            element.taken = true;
            // Keeps everything before `untaken` taken, so reading in order does not search from
            // the start each time. With a, b, c read as c, a, b, it stays at 0, then moves to 1,
            // then to 3.
            while (into.untaken < elements.size() && elements[into.untaken].taken)
            {
                ++into.untaken;
            }
            last = &element;
            return element;
        }
    }
    // Refuse throws, so no return is needed after it. The error names the group that was searched,
    // not an element.
    Refuse(*into.group, named ? "has no element " + Quoted(name) + " left to read"
                              : "has no unnamed element left to read");
}

// `Stored` sets the range allowed in the text, `T` is the caller's type, which may be wider.
template <class Stored, class T> void JsonArchive::Integer(T* value)
{
    using Limits = std::numeric_limits<Stored>;
    if (!reading)
    {
        Add(ArchiveElement::Integer(static_cast<Stored>(*value)));
        return;
    }
    const ArchiveElement& element = Take();
    // The negative side reaches one further than the positive: for int8_t the limit is 128 with a
    // sign and 127 without. For unsigned types it is 0 with a sign, so any negative number but
    // zero is refused.
    const uint64_t most = element.negative ? 0 - static_cast<uint64_t>(int64_t(Limits::min()))
                                           : static_cast<uint64_t>(Limits::max());
    if (element.kind != ArchiveElement::Kind::Integer || element.magnitude > most)
    {
        Refuse(element, "must be an integer from " + std::to_string(int64_t(Limits::min())) +
                            " to " + std::to_string(uint64_t(Limits::max())));
    }
    // The magnitude was checked against a type of at most 32 bits, so neither the conversion nor
    // the negation can overflow.
    const int64_t read = element.negative ? -static_cast<int64_t>(element.magnitude)
                                          : static_cast<int64_t>(element.magnitude);
    *value = static_cast<T>(static_cast<Stored>(read));
}

template <class T>
void JsonArchive::Floating(T* value, bool (*parse)(const std::string&, T&), std::string (*print)(T))
{
    if (!reading)
    {
        // Infinity and NaN have no JSON number: they are strings.
        Add(ArchiveElement::Textual(std::isfinite(*value) ? ArchiveElement::Kind::Number
                                                          : ArchiveElement::Kind::Text,
                                    print(*value)));
        return;
    }
    const ArchiveElement& element = Take();
    T read = 0;
    // A number without fraction or exponent is parsed as an Integer, so 3 must be accepted for a
    // float too. The sign is applied after the conversion, which keeps a negative zero negative.
    if (element.kind == ArchiveElement::Kind::Integer)
    {
        read = static_cast<T>(element.magnitude);
        *value = element.negative ? -read : read;
        return;
    }
    // A string holds only the values that have no JSON number.
    const bool number = element.kind == ArchiveElement::Kind::Number && parse(element.text, read);
    // Matches what writing produces: a string that parses to infinity or NaN is taken, while "1.5"
    // in quotes is refused.
    const bool special = element.kind == ArchiveElement::Kind::Text && parse(element.text, read) &&
                         !std::isfinite(read);
    if (!number && !special)
    {
        Refuse(element, sizeof(T) == sizeof(float)
                            ? "must be a number in the range of a 32-bit float"
                            : "must be a number in the range of a double");
    }
    *value = read;
}

void JsonArchive::Refuse(const ArchiveElement& element, const std::string& what) const
{
    // Puts together position, element and complaint, for example: the top level has no element "x"
    // left to read.
    throw ArchiveError(JsonText::Position(text, element.offset) + ": " + Describe(element) + " " +
                       what);
}

std::string JsonArchive::Describe(const ArchiveElement& element) const
{
    // The root is recognised by its address, since nothing stored in it sets it apart from other
    // unnamed groups.
    if (&element == &root)
    {
        return "the top level";
    }
    return element.named ? Quoted(element.name) : "an unnamed element";
}
