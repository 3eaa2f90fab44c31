#include "tools/hwprobe/TomlBareCharacters.h"

namespace
{

enum class Place
{
    Bare,
    Comment,
    Basic,        // "..."
    Literal,      // '...'
    BasicLines,   // """..."""
    LiteralLines, // '''...'''
};

bool StartsWith(const std::string& text, size_t at, const char* what)
{
    return text.compare(at, std::char_traits<char>::length(what), what) == 0;
}

bool EndsToken(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '=' || c == '[' || c == ']' || c == '{' ||
           c == '}' || c == ',';
}

// Past the three quotes that close a text of several lines at `i`, and the one or two quotes
// before them that still belong to the text ("""a""""" holds a"").
void SkipClosingQuotes(const std::string& text, size_t& i, unsigned& column)
{
    const char quote = text[i];
    size_t extra = 0;
    while (extra < 2 && i + 3 + extra < text.size() && text[i + 3 + extra] == quote)
    {
        ++extra;
    }
    i += 2 + extra;
    column += 2 + static_cast<unsigned>(extra);
}

} // namespace

bool FindNonAsciiOutsideQuotes(const std::string& text, unsigned* line, unsigned* column)
{
    Place place = Place::Bare;
    bool inToken = false;
    unsigned currentLine = 1;
    unsigned currentColumn = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A UTF-8 continuation byte is no character of its own.
        if ((c & 0xC0) != 0x80)
        {
            ++currentColumn;
        }
        if (c == '\n')
        {
            ++currentLine;
            currentColumn = 0;
            inToken = false;
            // A comment or a one-line text ends with its line (an unterminated text is an error
            // there, and the parser reads nothing after an error).
            if (place == Place::Comment || place == Place::Basic || place == Place::Literal)
            {
                place = Place::Bare;
            }
            continue;
        }
        switch (place)
        {
        case Place::Bare:
            if (c >= 0x80)
            {
                *line = currentLine;
                *column = currentColumn;
                return true;
            }
            // The parser reads a bare value on to white space, a bracket, a comma or a comment,
            // quotes included: only a quote that starts a token starts a text.
            if (c == '#')
            {
                place = Place::Comment;
            }
            else if (inToken)
            {
                // Still the same bare token.
            }
            else if (StartsWith(text, i, "\"\"\""))
            {
                place = Place::BasicLines;
                i += 2;
                currentColumn += 2;
            }
            else if (StartsWith(text, i, "'''"))
            {
                place = Place::LiteralLines;
                i += 2;
                currentColumn += 2;
            }
            else if (c == '"')
            {
                place = Place::Basic;
            }
            else if (c == '\'')
            {
                place = Place::Literal;
            }
            inToken = place == Place::Bare && !EndsToken(c);
            break;
        case Place::Comment:
            break;
        case Place::Basic:
        case Place::BasicLines:
            if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n')
            {
                // The escaped character is part of the text, whatever it is.
                ++i;
                ++currentColumn;
            }
            else if (place == Place::Basic && c == '"')
            {
                place = Place::Bare;
            }
            else if (place == Place::BasicLines && StartsWith(text, i, "\"\"\""))
            {
                place = Place::Bare;
                SkipClosingQuotes(text, i, currentColumn);
            }
            break;
        case Place::Literal:
            if (c == '\'')
            {
                place = Place::Bare;
            }
            break;
        case Place::LiteralLines:
            if (StartsWith(text, i, "'''"))
            {
                place = Place::Bare;
                SkipClosingQuotes(text, i, currentColumn);
            }
            break;
        }
    }
    return false;
}
