#pragma once

#include <string>

class SettingsModel;

// A configuration as a JSON file a person edits: one object whose members are the top list's
// settings and one object per nested list, named after it ({"Video": {"Quality": "High"}}),
// values in their own words as in the TOML file. JSON has no number for an infinite real or
// NaN: those are the texts "inf", "-inf" and "nan", which the reader takes back.
class JsonSettingsWriter
{
public:
    static std::string Write(const SettingsModel& model);
};
