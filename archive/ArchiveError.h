#pragma once

#include <stdexcept>
#include <string>

// What a text archive throws when its data cannot be read, or a call sequence cannot be
// written: the message says where (line and column of the data) and what is wrong.
class ArchiveError : public std::runtime_error
{
public:
    explicit ArchiveError(const std::string& message);
};
