/*
 * Compares the whole text ResultsAsJson gives for an empty and a filled ResultDatabase, then
 * parses it back to show that a JSON reader gets the same values.
 */
#include "tools/hwprobe/ResultsJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

TEST(ResultsJson, MapsEveryKeyToAllItsValues)
{
    Detection::ResultDatabase results;
    EXPECT_EQ(ResultsAsJson(results), "{}\n");

    results.AddULong("directx/d3dadapter/%d/modes/width", 640, 0);
    results.AddString("directx/d3dadapter/%d/modes/width", "", 0);
    results.AddString("directx/d3dadapter/%d/modes/width", "a\tb\nc", 0);
    // The lone byte E9 counts as U+00E9, as in Latin-1, and parses back as the UTF-8 bytes C3 A9.
    results.AddString("Driver", "caf\xE9");
    EXPECT_EQ(ResultsAsJson(results), "{\n"
                                      "  \"directx/d3dadapter/0/modes/width\": [\"640\", \"\", "
                                      "\"a\\tb\\nc\"],\n"
                                      "  \"driver\": [\"caf\\u00e9\"]\n"
                                      "}\n");
    const nlohmann::json parsed = nlohmann::json::parse(ResultsAsJson(results));
    EXPECT_EQ(parsed["directx/d3dadapter/0/modes/width"].size(), 3u);
    EXPECT_EQ(parsed["driver"][0], "caf\xC3\xA9");
}

} // namespace
