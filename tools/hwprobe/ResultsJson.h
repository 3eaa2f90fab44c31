#pragma once

#include "results/ResultDatabase.h"

#include <string>

class ParameterList;

// The results as one JSON object: each key, in key order, maps to the list of its values.
// With a parameter list, the object also holds it as the member "parameters".
std::string ResultsAsJson(const Detection::ResultDatabase& results,
                          ParameterList* parameters = nullptr);
