#include "tools/hwprobe/JsonString.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace
{

std::string Json(const std::string& text)
{
    std::string out;
    AppendJsonString(out, text.data(), text.size());
    return out;
}

TEST(JsonString, EscapesWhatJsonForbidsAndKeepsValidUtf8)
{
    const struct
    {
        std::string text;
        const char* json;
    } cases[] = {
        {"", R"("")"},
        {"plain 1.5", R"("plain 1.5")"},
        {"a\"b\\c/", R"("a\"b\\c/")"},
        {"\t\n\r\b\f", R"("\t\n\r\b\f")"},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        // Latin-1 and broken sequences: every byte that starts no valid sequence is escaped.
        {"caf\xE9", R"("caf\u00e9")"},
        {"\xC3", R"("\u00c3")"},
        {"\xC3(", R"("\u00c3(")"},
        {"\xE2\x82", R"("\u00e2\u0082")"},
        {"\xC0\xAF", R"("\u00c0\u00af")"},                     // overlong '/'
        {"\xED\xA0\x80", R"("\u00ed\u00a0\u0080")"},           // surrogate half
        {"\xF4\x90\x80\x80", R"("\u00f4\u0090\u0080\u0080")"}, // above U+10FFFF
        {"\xFF\xFE", R"("\u00ff\u00fe")"},
    };
    for (const auto& c : cases)
    {
        const std::string json = Json(c.text);
        EXPECT_EQ(json, c.json);
        EXPECT_NO_THROW(nlohmann::json::parse(json)) << json;
    }
}

// Every byte value but NUL, in every position, gives a string a strict parser accepts, and
// valid text reads back as itself.
TEST(JsonString, IsValidJsonForAnyByte)
{
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
    {
        all += static_cast<char>(byte);
        all += "x\xC3\xA9";
    }
    EXPECT_NO_THROW(nlohmann::json::parse(Json(all)));

    const std::string valid = "tab\there \"quoted\" \xE6\x97\xA5\xE6\x9C\xAC\n";
    EXPECT_EQ(nlohmann::json::parse(Json(valid)).get<std::string>(), valid);
}

} // namespace
