#include "tools/hwprobe/ResultsJson.h"

#include "tools/hwprobe/JsonString.h"

std::string ResultsAsJson(const Detection::ResultDatabase& results)
{
    std::string json = "{";
    const char* separator = "\n  ";
    results.ForEach(
        [&](const vek::BasicString& key, const DoubleZeroString& values)
        {
            json += separator;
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
    json += json.size() == 1 ? "}\n" : "\n}\n";
    return json;
}
