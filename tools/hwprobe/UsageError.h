#pragma once

#include <string>
#include <vector>

namespace CLI
{
class App;
class ParseError;
} // namespace CLI

// The one line a usage error prints: what was wrong, the subcommand or option the person most
// likely meant where there is one, and where to read the usage.
class UsageError
{
public:
    // For a command line `arguments` (without the program name) that `app` refused with `error`.
    static std::string Describe(const CLI::App& app, const std::vector<std::string>& arguments,
                                const CLI::ParseError& error);
    // For a command line that names none of the subcommands that `command` needs.
    static std::string MissingSubcommand(const CLI::App& command);
    // "<command>: <message>.[ Did you mean '<closest>'?] Run 'hwprobe --help' for usage.", where
    // `command` is the command line's words up to the one the message is about ("hwprobe
    // config") and `message` has no full stop of its own.
    static std::string Line(const std::string& command, const std::string& message,
                            const std::string& closest = std::string());
};
