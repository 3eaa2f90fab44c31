#pragma once

#include "results/ResultDatabase.h"

#include <string>

// The results as a person reads them: the key paths as an indented tree, each key's last
// part followed by ": " and its values joined by ", ". Control characters in a value are
// shown escaped (\t, \n, \xNN), so every key stays on one line.
std::string ResultsAsReport(const Detection::ResultDatabase& results);
