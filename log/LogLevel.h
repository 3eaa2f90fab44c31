#pragma once

namespace Log
{

// Levels of a log message; single bits, passed through to the outputs untouched.
enum Level
{
    LevelError = 1,
    LevelWarning = 2,
    LevelInfo = 4,
};

} // namespace Log
