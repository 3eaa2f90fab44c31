#pragma once

#include <string>

class SettingsEdit;
class SettingsModel;

// Reads a JSON configuration file, as JsonSettingsWriter writes it, into an edit of `model`:
// every member is looked up among the settings of its object and every value proposed to the
// edit. A text that is no JSON is refused at its line and column; a name that stands twice in
// one object, an unknown name, and a value where an object belongs (or the reverse) are refused
// naming the setting (the parser tells no line of a value).
class JsonSettingsReader
{
public:
    static void Read(const std::string& text, const SettingsModel& model, SettingsEdit& edit);
};
