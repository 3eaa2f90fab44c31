#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One element of a text archive: a value, or a group of elements in order. Names may repeat
// within a group; an unnamed element is found by its place among the unnamed ones.
struct ArchiveElement
{
    enum class Kind
    {
        Group,
        Bool,
        Integer,
        // A number with a fraction or an exponent, kept as its text so that it is converted
        // exactly to the type asked for.
        Number,
        Text,
    };

    Kind kind = Kind::Group;
    bool named = false;
    std::string name;
    bool boolean = false;
    // Integers: the sign and the magnitude, so that every 64-bit value of either sign fits.
    bool negative = false;
    uint64_t magnitude = 0;
    // Number: its text; Text: its bytes.
    std::string text;
    std::vector<ArchiveElement> elements;
    // Where the element stands in the data it was read from: the offset of the byte just
    // behind its name, or behind its value where it has no name.
    size_t offset = 0;
    // Set once a reader has taken the element.
    bool taken = false;

    // Values; a default element is an empty group.
    static ArchiveElement Bool(bool value)
    {
        ArchiveElement element;
        element.kind = Kind::Bool;
        element.boolean = value;
        return element;
    }
    static ArchiveElement Integer(int64_t value)
    {
        // The magnitude of the most negative value too: negated in unsigned arithmetic.
        ArchiveElement element =
            Unsigned(value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
        element.negative = value < 0;
        return element;
    }
    static ArchiveElement Unsigned(uint64_t value)
    {
        ArchiveElement element;
        element.kind = Kind::Integer;
        element.magnitude = value;
        return element;
    }
    // A Number or a Text.
    static ArchiveElement Textual(Kind kind, std::string text)
    {
        ArchiveElement element;
        element.kind = kind;
        element.text = std::move(text);
        return element;
    }
};
