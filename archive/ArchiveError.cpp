/*
 * Passes the message to std::runtime_error, whose what() returns it.
 */
#include "archive/ArchiveError.h"

ArchiveError::ArchiveError(const std::string& message) : std::runtime_error(message) {}
