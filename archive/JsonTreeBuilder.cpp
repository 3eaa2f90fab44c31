/*
 * Receives the parser's events in the order of the text and grows the element tree from them.
 * `open` is a stack of what is still being filled: a start event pushes, an end event pops, and a
 * value goes to the group on top. A key is held until the value after it arrives and takes it.
 * What is refused leaves as an ArchiveError exception, so a handler that returns at all returns
 * true.
 */
#include "archive/JsonTreeBuilder.h"

#include "archive/ArchiveError.h"
#include "archive/JsonText.h"

#include <algorithm>
#include <string>
#include <utility>

// Both references are kept, so the text and the parser's pointer must outlive the builder;
// `parsed` refers to the pointer itself so that Offset sees it move.
JsonTreeBuilder::JsonTreeBuilder(const std::string& text, const char* const& parsed)
    : text(text), parsed(parsed)
{
}

bool JsonTreeBuilder::null()
{
    Refuse("null is not a value of a parameter list");
}

bool JsonTreeBuilder::boolean(bool value)
{
    Add(ArchiveElement::Bool(value), false);
    return true;
}

bool JsonTreeBuilder::number_integer(number_integer_t value)
{
    Add(ArchiveElement::Integer(value), false);
    return true;
}

bool JsonTreeBuilder::number_unsigned(number_unsigned_t value)
{
    Add(ArchiveElement::Unsigned(value), false);
    return true;
}

bool JsonTreeBuilder::number_float(number_float_t, const string_t& number)
{
    // The parser spells the decimal point as the C locale of the moment does; the text is
    // converted without a locale.
    std::string text = number;
    // Where the locale has a decimal comma, "1,5" becomes "1.5".
    std::replace_if(
        text.begin(), text.end(),
        [](char c) { return (c < '0' || c > '9') && c != '-' && c != '+' && c != 'e' && c != 'E'; },
        '.');
    Add(ArchiveElement::Textual(ArchiveElement::Kind::Number, std::move(text)), false);
    return true;
}

bool JsonTreeBuilder::string(string_t& value)
{
    Add(ArchiveElement::Textual(ArchiveElement::Kind::Text, std::move(value)), false);
    return true;
}

bool JsonTreeBuilder::binary(binary_t&)
{
    Refuse("binary data is not a value of a parameter list");
}

bool JsonTreeBuilder::start_object(std::size_t)
{
    if (!open.empty() && !open.back().object)
    {
        // The wrapper shares the array's own group, so its value lands in the array, but it counts
        // as an object, so the value takes a name: [{"a": 1}, 2] gives an element named a and an
        // unnamed one, both in the same group.
        open.push_back(Open{
            open.back().group,
            true,
            true,
            false,
            {},
        });
        return true;
    }
    Add(ArchiveElement(), true);
    return true;
}

bool JsonTreeBuilder::key(string_t& newName)
{
    Open& object = open.back();
    if (object.wrapper && object.named)
    {
        Refuse("an object in an array must hold exactly one name");
    }
    object.named = true;
    if (!object.wrapper && !object.names.insert(newName).second)
    {
        std::string quoted;
        JsonText::Quote(newName, quoted);
        Refuse("the name " + quoted + " stands twice in one object; give each name once");
    }
    name = std::move(newName);
    // Taken now, since the parser will have read on by the time the value is added.
    nameOffset = Offset();
    return true;
}

bool JsonTreeBuilder::end_object()
{
    // This catches {} in an array; anywhere else {} is an empty group.
    if (open.back().wrapper && !open.back().named)
    {
        Refuse("an object in an array must hold exactly one name");
    }
    Close();
    return true;
}

bool JsonTreeBuilder::start_array(std::size_t)
{
    Add(ArchiveElement(), false);
    return true;
}

bool JsonTreeBuilder::end_array()
{
    Close();
    return true;
}

bool JsonTreeBuilder::parse_error(std::size_t, const std::string&,
                                  const nlohmann::detail::exception& error)
{
    // The parser's own message, without the library's error code in front. A syntax error
    // says where it is; a number out of range does not, so it is told where the parser stands.
    std::string message = error.what();
    const size_t code = message.find("] ");
    if (message[0] == '[' && code != std::string::npos)
    {
        message = message.substr(code + 2);
    }
    if (dynamic_cast<const nlohmann::detail::parse_error*>(&error) == nullptr)
    {
        Refuse(message);
    }
    throw ArchiveError(message);
}

void JsonTreeBuilder::Add(ArchiveElement element, bool object)
{
    const bool group = element.kind == ArchiveElement::Kind::Group;
    if (open.empty())
    {
        if (!group)
        {
            Refuse("the data must be one JSON object or array");
        }
        root = std::move(element);
        root.offset = Offset();
        open.push_back(Open{
            &root,
            object,
            false,
            false,
            {},
        });
        return;
    }
    // Wrappers stand in `open` too and count as levels; with 512 entries open, one more group is
    // refused.
    if (group && open.size() >= MaxDepth)
    {
        Refuse("groups nested deeper than " + std::to_string(MaxDepth) + " levels");
    }
    Open& into = open.back();
    element.named = into.object;
    if (into.object)
    {
        element.name = std::move(name);
        element.offset = nameOffset;
    }
    else
    {
        element.offset = Offset();
    }
    into.group->elements.push_back(std::move(element));
    // The pointer stays good while it is in `open`: only the group on top gains elements, so the
    // list holding this one does not grow until this group is closed.
    ArchiveElement* added = &into.group->elements.back();
    if (group)
    {
        open.push_back(Open{
            added,
            object,
            false,
            false,
            {},
        });
    }
}

void JsonTreeBuilder::Close()
{
    open.pop_back();
}

void JsonTreeBuilder::Refuse(const std::string& what) const
{
    throw ArchiveError(JsonText::Position(text, Offset()) + ": " + what);
}

size_t JsonTreeBuilder::Offset() const
{
    // The number of bytes read so far, one past the last byte read, as Position expects; `parsed`
    // must point into the buffer of `text`.
    return static_cast<size_t>(parsed - text.data());
}
