#pragma once

#include "results/ResultDatabase.h"

#include <string>

// The results as one JSON object: each key, in key order, maps to the list of its values.
std::string ResultsAsJson(const Detection::ResultDatabase& results);
