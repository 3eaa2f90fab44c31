#pragma once

#include "archive/ArchiveElement.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

// Builds the element tree of a JSON text from the parser's events. An object is a group of
// named elements in the order of the text, a name may repeat; an array is a group whose
// elements are unnamed, except that an object in an array names the one element it holds.
// Refuses, as the parser refuses malformed text, what has no element form: null, an object in
// an array that does not hold exactly one name, a name that stands twice in one object (which
// of the two would be read is a guess: a repeated name belongs in an array), a top level that
// is not a group, and nesting deeper than MaxDepth.
class JsonTreeBuilder : public nlohmann::json_sax<nlohmann::json>
{
public:
    static const size_t MaxDepth = 512;

    // `text` is what is parsed; `parsed` is where the parser has read to, kept up to date by
    // the parser's input.
    JsonTreeBuilder(const std::string& text, const char* const& parsed);

    // The top level, once the whole text has been parsed.
    ArchiveElement& Root() { return root; }

    bool null() override;
    bool boolean(bool value) override;
    bool number_integer(number_integer_t value) override;
    bool number_unsigned(number_unsigned_t value) override;
    bool number_float(number_float_t value, const string_t& text) override;
    bool string(string_t& value) override;
    bool binary(binary_t& value) override;
    bool start_object(std::size_t elements) override;
    bool key(string_t& name) override;
    bool end_object() override;
    bool start_array(std::size_t elements) override;
    bool end_array() override;
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override;

private:
    // An open object or array. An object in an array is a wrapper: it names the next element
    // of the array instead of being one.
    struct Open
    {
        ArchiveElement* group;
        bool object;
        bool wrapper;
        // Whether a wrapper has its name yet.
        bool named;
        // An object's names so far.
        std::set<std::string> names;
    };

    // Adds `element` where the parser stands; a group added is opened.
    void Add(ArchiveElement element, bool object);
    void Close();
    [[noreturn]] void Refuse(const std::string& what) const;
    size_t Offset() const;

    const std::string& text;
    const char* const& parsed;
    ArchiveElement root;
    std::vector<Open> open;
    // The name the next element of an object takes, and where it stood.
    std::string name;
    size_t nameOffset = 0;
};
