#pragma once

#include <cstdint>

namespace vek
{

// Where the error manager writes the text of a report. Categories hold a reference each.
class ErrorOutput
{
public:
    ErrorOutput() = default;
    virtual ~ErrorOutput() = default;
    ErrorOutput(const ErrorOutput&) = delete;
    ErrorOutput& operator=(const ErrorOutput&) = delete;

    virtual void Write(const char* text) = 0;

    void AddReference() { ++references; }
    void Release() { --references; }
    std::uint32_t References() const { return references; }

private:
    std::uint32_t references = 1; // the creator's
};

} // namespace vek
