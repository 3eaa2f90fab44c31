/*
 * Writes the detection results as one JSON object by visiting the database once and appending to a
 * single string, with the optional parameters as the last member.
 */
#include "tools/hwprobe/ResultsJson.h"

#include "tools/hwprobe/JsonString.h"
#include "tools/hwprobe/ParametersView.h"

std::string ResultsAsJson(const Detection::ResultDatabase& results, ParameterList* parameters)
{
    std::string json = "{";
    const char* separator = "\n  ";
    results.ForEach(
        [&](const vek::BasicString& key, const DoubleZeroString& values)
        {
            json += separator;
            // Only the first member goes without a comma.
            separator = ",\n  ";
            AppendJsonString(json, key.data(), key.size());
            json += ": [";
            for (unsigned int i = 0; i < values.GetCount(); ++i)
            {
                json += i == 0 ? "" : ", ";
                AppendJsonString(json, values.Get(i), values.Length(i));
            }
            json += "]";
        });
    if (parameters != nullptr)
    {
        json += separator;
        json += "\"parameters\": " + ParametersAsJson(parameters, 1);
    }
    // A size of 1 means that only the opening brace was written, so an object without members
    // closes as "{}".
    json += json.size() == 1 ? "}\n" : "\n}\n";
    return json;
}
