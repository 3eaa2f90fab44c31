#pragma once

#include <string>

class ParameterList;

// The configuration a detection gathered, as the command shows it.

// One line per parameter: its path of list names and its name, a tab and its text; a nested
// list is a line of its path ending in '/', and its parameters follow indented one step more.
// Control characters in names and texts are escaped as in the results (\t, \n, \xNN).
std::string ParametersAsText(ParameterList* list);

// Why each parameter holds its value: one line per parameter, its path and name, a space and
// its text (none when empty), then ":" and a space and its description (none when empty), where
// an interpreter states what decided the value. Nested lists have no lines of their own. Escaped as
// above.
std::string ParametersExplained(ParameterList* list);

// The same tree as a JSON array: one object per parameter with its "name", "type" and
// "value" (its text), the "choices" of an enum or dynamic list, and the "parameters" of a
// nested list. `indent` is the depth at which the array stands.
std::string ParametersAsJson(ParameterList* list, int indent);
