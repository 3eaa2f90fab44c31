#include "tools/hwprobe/UsageError.h"

#include "tools/hwprobe/ClosestName.h"

#include <CLI/CLI.hpp>

namespace
{

// "hwprobe config show": the names of `app` and its parents.
std::string CommandPath(const CLI::App* app)
{
    std::string path = app->get_name();
    for (const CLI::App* parent = app->get_parent(); parent != nullptr;
         parent = parent->get_parent())
    {
        path = parent->get_name() + " " + path;
    }
    return path;
}

std::vector<std::string> SubcommandNames(const CLI::App* app)
{
    std::vector<std::string> names;
    for (const CLI::App* subcommand : app->get_subcommands([](const CLI::App*) { return true; }))
    {
        names.push_back(subcommand->get_name());
    }
    return names;
}

// The long options of `command`, as typed ("--format"). A command takes only its own options:
// those of the commands it belongs to go before it.
std::vector<std::string> OptionNames(const CLI::App* command)
{
    std::vector<std::string> names;
    for (const CLI::Option* option : command->get_options())
    {
        for (const std::string& name : option->get_lnames())
        {
            names.push_back("--" + name);
        }
    }
    return names;
}

const CLI::Option* FindOption(const CLI::App* command, const std::string& name)
{
    const CLI::Option* option = command->get_option_no_throw(name);
    return option != nullptr && option->nonpositional() ? option : nullptr;
}

// Where the walk through the command line stopped: the command it reached and, when it met a
// word that command does not take there, that word.
struct Stop
{
    const CLI::App* command;
    std::string unexpected;
    bool isOption = false;
};

// Walks `arguments` through the subcommands of `app` as the parser does, as far as it can.
Stop Walk(const CLI::App& app, const std::vector<std::string>& arguments)
{
    const CLI::App* command = &app;
    size_t positionalsTaken = 0;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& word = arguments[i];
        if (word == "--")
        {
            break;
        }
        if (word.size() > 1 && word[0] == '-')
        {
            const std::string name = word.substr(0, word.find('='));
            const CLI::Option* option = FindOption(command, name);
            if (option == nullptr)
            {
                return {command, name, true};
            }
            // A flag expects no value (its type size is still 1: `--quiet=false` is allowed).
            if (option->get_expected_max() > 0 && name.size() == word.size())
            {
                ++i; // its value
            }
            continue;
        }
        const CLI::App* subcommand = nullptr;
        for (const CLI::App* candidate :
             command->get_subcommands([](const CLI::App*) { return true; }))
        {
            if (candidate->check_name(word))
            {
                subcommand = candidate;
            }
        }
        if (subcommand != nullptr)
        {
            command = subcommand;
            positionalsTaken = 0;
            continue;
        }
        const size_t positionals =
            command->get_options([](const CLI::Option* option) { return option->get_positional(); })
                .size();
        if (positionalsTaken >= positionals)
        {
            return {command, word};
        }
        ++positionalsTaken;
    }
    return {command, std::string()};
}

} // namespace

std::string UsageError::Describe(const CLI::App& app, const std::vector<std::string>& arguments,
                                 const CLI::ParseError& error)
{
    const Stop stop = Walk(app, arguments);
    const std::string path = CommandPath(stop.command);
    if (stop.isOption)
    {
        return Line(path, "'" + stop.unexpected + "' is not an option",
                    ClosestName::Find(stop.unexpected, OptionNames(stop.command)));
    }
    const std::vector<std::string> subcommands = SubcommandNames(stop.command);
    if (!stop.unexpected.empty())
    {
        return subcommands.empty() ? Line(path, "'" + stop.unexpected + "' was not expected")
                                   : Line(path, "'" + stop.unexpected + "' is not a subcommand",
                                          ClosestName::Find(stop.unexpected, subcommands));
    }
    if (stop.command->get_require_subcommand_min() > 0)
    {
        return MissingSubcommand(*stop.command);
    }
    std::string message = error.what();
    if (!message.empty() && message.back() == '.')
    {
        message.pop_back();
    }
    return Line(path, message);
}

std::string UsageError::MissingSubcommand(const CLI::App& command)
{
    std::string names;
    for (const std::string& name : SubcommandNames(&command))
    {
        names += (names.empty() ? "" : ", ") + name;
    }
    return Line(CommandPath(&command), "a subcommand is needed (" + names + ")");
}

std::string UsageError::Line(const std::string& command, const std::string& message,
                             const std::string& closest)
{
    std::string line = command + ": " + message + ".";
    if (!closest.empty())
    {
        line += " Did you mean '" + closest + "'?";
    }
    return line + " Run 'hwprobe --help' for usage.";
}
