// hwprobe: runs a detection on this machine with the plug-ins found beside the program and
// prints what it found.

#include "common/src/base/memory/MemoryException.h"
#include "detection/DetectionFailedException.h"
#include "detection/IApplication.h"
#include "parameters/ParameterList.h"
#include "platform/Environment.h"
#include "platform/Terminal.h"
#include "plugins/common/BenchSetting.h"
#include "results/ResultDatabase.h"
#include "tools/hwprobe/ArchiveCommands.h"
#include "tools/hwprobe/ParametersView.h"
#include "tools/hwprobe/PluginReports.h"
#include "tools/hwprobe/RegistryCommands.h"
#include "tools/hwprobe/RegistryKeyPath.h"
#include "tools/hwprobe/ResultsJson.h"
#include "tools/hwprobe/ResultsReport.h"
#include "tools/hwprobe/SettingsCommands.h"
#include "tools/hwprobe/UsageError.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace
{

// Parses the command line and dispatches to one command, whose result becomes the exit code.
// Commands that need the machine's facts create the framework object, load the plug-ins, run the
// detection and then work on the parameter list it yields; showing a saved configuration or
// exporting it as registry text returns before any detection starts. Results go to standard
// output, while errors and progress go to standard error, so output can be piped. Running out of
// memory in a command unwinds to the handlers around main, which turn it into a message and a
// failure code.
const int ExitFailure = 1;
// Returned when the command line itself is at fault: a parse error, a registry key given with a
// format other than reg, or no subcommand. A command that was understood but failed returns
// ExitFailure instead.
const int ExitUsage = 2;

// Owns the framework object for the length of a command.
class ApplicationHandle
{
public:
    ApplicationHandle() { CreateApplication(&application); }
    ~ApplicationHandle() { ReleaseApplication(&application); }
    // A copy would hold the same pointer, and both destructors would then release the one object.
    ApplicationHandle(const ApplicationHandle&) = delete;
    ApplicationHandle& operator=(const ApplicationHandle&) = delete;

    // Const, yet it gives a non-const pointer, so RunDetection can take the handle by const
    // reference and still drive the framework.
    Detection::IApplication* operator->() const { return application; }

private:
    Detection::IApplication* application = nullptr;
};

// Creates the framework object just to ask its name and version; no plug-in is loaded. %g drops
// trailing zeros, so 1.5 prints as 1.5 and 2.0 as 2.
void PrintVersion()
{
    ApplicationHandle application;
    std::printf("hwprobe %s (%s %g)\n", HWPROBE_VERSION, application->Name(),
                static_cast<double>(application->Version()));
}

// Draws "done/total" over itself on standard error while the tests run.
class ProgressObserver : public Detection::TestManager::TestObserver
{
public:
    void OnTestCompleted(Detection::TestManager* manager) override
    {
        const int done = manager->GetNumTestCompleted();
        const int total = manager->GetNumTests();
        // The carriage return goes back to the start of the line, so 4/12 overwrites 3/12. A line
        // feed follows only once done reaches total, as at 12/12, so that later messages start on
        // a fresh line.
        std::fprintf(stderr, "\rRunning tests: %d/%d%s", done, total, done >= total ? "\n" : "");
        std::fflush(stderr);
    }
};

// Loads the plug-ins and runs a detection, then, when asked, lets the interpreters save; false,
// after saying why, when it fails. What the plug-in manager refused is said in either case.
bool RunDetection(const ApplicationHandle& application, bool save = false)
{
    PluginReports reports;
    try
    {
        // Both kinds of plug-in are loaded before Run, and Save follows it because the
        // interpreters save what the run produced. Only DetectionFailedException is handled here;
        // an out-of-memory exception passes through to main's handlers.
        application->LoadTestDLLs();
        application->LoadInterpreterDLLs();
        application->Run();
        if (save)
        {
            application->Save();
        }
    }
    catch (const Detection::DetectionFailedException& failure)
    {
        std::fprintf(stderr, "hwprobe: detection failed: %s\n", failure.GetErrorMsg());
        reports.Print();
        return false;
    }
    reports.Print();
    return true;
}

// Writes by length, not as a format string, so percent signs and embedded zero bytes in detected
// values come out unchanged. It adds no line end.
void Print(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// What `hwprobe detect` prints.
enum class DetectFormat
{
    Report,  // the results as a tree, then the configuration
    Tsv,     // one key, tab, value line per result value
    Json,    // one object of key: [values], with the configuration as "parameters"
    Explain, // a line per setting with the facts that decided it
    None     // nothing (--quiet)
};

// The framework's file log writes nothing, and says nothing, when its file cannot be opened:
// the file is tried here, before the detection runs.
bool CanWriteLog(const std::string& path)
{
    // Append mode creates a missing file and keeps the contents of an existing one, so the trial
    // open loses no earlier log. It can leave an empty file behind.
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr)
    {
        // Copied at once, because a later library call may change errno.
        const int reason = errno;
        std::fprintf(stderr,
                     "hwprobe: cannot open the log file %s: %s; give --log a file in a folder "
                     "that exists, which you may write\n",
                     path.c_str(), std::strerror(reason));
        return false;
    }
    std::fclose(file);
    return true;
}

// Works in a fixed order: try the log, detect, apply the loaded key, save, print. Each step that
// fails returns ExitFailure, so no results are printed after a failed load or save. An empty path
// or key means that the option was not given.
int Detect(const std::string& logPath, DetectFormat format, const std::string& saveKey,
           const std::string& loadKey)
{
    if (!logPath.empty() && !CanWriteLog(logPath))
    {
        return ExitFailure;
    }
    // The command's own database, so that every form can walk every value (a value may hold
    // the tabs and line feeds that separate the dump's fields).
    Detection::ResultDatabase results;
    ApplicationHandle application;
    application->SetResultDatabase(&results);
    if (!logPath.empty())
    {
        application->UseDefaultLogOutput(logPath.c_str());
    }
    ProgressObserver progress;
    // Progress is drawn only on a terminal, since a redirected error stream would fill with
    // carriage returns. --quiet turns it off as well.
    if (format != DetectFormat::None && platform::IsStandardErrorTerminal())
    {
        application->AddTestObserver(&progress);
    }
    // Giving a save key also makes the interpreters save, and that happens inside this call,
    // before any loaded key is applied.
    if (!RunDetection(application, !saveKey.empty()))
    {
        return ExitFailure;
    }
    ParameterList* configuration = application->GetParameterList();
    if (!loadKey.empty() && LoadConfig(loadKey, configuration) != 0)
    {
        return ExitFailure;
    }
    // Comes after the load, so with both --load A and --save B, key B receives the detection's
    // values with A's already applied over them.
    if (!saveKey.empty() && SaveConfig(saveKey, configuration) != 0)
    {
        return ExitFailure;
    }
    switch (format)
    {
    case DetectFormat::Report:
        Print(ResultsAsReport(results));
        // The heading is left out when no parameters were gathered.
        if (configuration->GetCount() > 0)
        {
            Print("\nConfiguration:\n" + ParametersAsText(configuration));
        }
        break;
    case DetectFormat::Tsv:
    {
        const vek::BasicString output = application->Output();
        std::fwrite(output.data(), 1, output.size(), stdout);
        break;
    }
    case DetectFormat::Json:
        Print(ResultsAsJson(results, configuration));
        break;
    case DetectFormat::Explain:
        Print(ParametersExplained(configuration));
        break;
    // The detection and any saving have already been done, so --quiet with --save still writes the
    // key.
    case DetectFormat::None:
        break;
    }
    return 0;
}

// Lists the plug-ins found beside the program, one per line.
int ListPlugins()
{
    ApplicationHandle application;
    PluginReports reports;
    try
    {
        application->LoadTestDLLs();
        application->LoadInterpreterDLLs();
    }
    catch (const Detection::DetectionFailedException& failure)
    {
        std::fprintf(stderr, "hwprobe: loading plug-ins failed: %s\n", failure.GetErrorMsg());
        reports.Print();
        return ExitFailure;
    }
    reports.Print();
    // Lines end in "\r\n"; the terminal gets its own line ends.
    for (char c : application->GetLoadedPluginsInfo())
    {
        if (c != '\r')
        {
            std::fputc(c, stdout);
        }
    }
    return 0;
}

// Prints a fixed text and builds no string, because memory has just run out.
int OutOfMemory()
{
    std::fprintf(stderr, "hwprobe: the command ran out of memory and stopped; close other "
                         "programs, or give it a smaller file, and try again\n");
    return ExitFailure;
}

} // namespace

// Running out of memory ends every command with a message, never with an abort.
int main(int argc, char** argv)
try
{
    CLI::App app{"Detects what this machine can do and prints the results."};
    app.name("hwprobe");
    bool version = false;
    app.add_flag("--version", version, "Print the command's version and the framework's");

    // A key below HKCU or HKLM, as HKCU\Software\Vendor\Game.
    const CLI::Validator registryKey(&RegistryKeyPath::Refusal, "KEY");

    std::string logPath;
    CLI::App* detect = app.add_subcommand("detect", "Run a detection and print its results");
    detect->add_option("--log", logPath, "Write the detection log to FILE")->type_name("FILE");
    // Holds the name later looked up in the table of formats. The flags below overwrite it from
    // callbacks: --quiet leaves it empty, and --explain sets a name that the check on --format
    // does not accept from the user.
    std::string format = "report";
    detect
        ->add_option("--format", format,
                     "report: the results as a tree, then the configuration (the default); tsv: "
                     "one key, tab, value line per result; json: one object of key: [values] "
                     "with the configuration as its member \"parameters\"")
        ->check(CLI::IsMember({"report", "tsv", "json"}))
        ->type_name("FORMAT");
    const auto json = detect->add_flag_callback(
        "--json", [&format] { format = "json"; }, "Same as --format json");
    const auto quiet = detect->add_flag_callback(
        "--quiet", [&format] { format.clear(); }, "Print nothing but errors");
    quiet->excludes(json);
    quiet->excludes("--format");
    const auto explain = detect->add_flag_callback(
        "--explain", [&format] { format = "explain"; },
        "Print one line per setting: its value and the facts that decided it");
    explain->excludes(json);
    explain->excludes(quiet);
    explain->excludes("--format");
    std::string saveKey;
    detect
        ->add_option("--save", saveKey,
                     "After the interpreters have saved, write the gathered parameters to the "
                     "registry key KEY")
        ->check(registryKey);
    std::string loadKey;
    detect
        ->add_option("--load", loadKey,
                     "Apply the configuration saved at the registry key KEY over the detection's, "
                     "each saved value that still holds")
        ->check(registryKey);
    // The benchmark probe reads these through HWPROBE_BENCH (plugins/common/BenchSetting.h).
    const auto rebench =
        detect->add_flag("--rebench", "Run the benchmark even when its cached figures still hold");
    const auto noBench = detect->add_flag("--no-bench", "Skip the benchmark");
    // The environment variable set further down carries one value, so the two flags cannot be
    // combined.
    rebench->excludes(noBench);

    CLI::App* plugins = app.add_subcommand("plugins", "List the plug-ins found beside the program");

    CLI::App* config = app.add_subcommand("config", "Show, export and import the configuration");
    // Exactly one subcommand must follow config. The dispatch at the end relies on this when it
    // takes "not set" to mean get.
    config->require_subcommand(1);
    std::string showKey;
    CLI::App* show = config->add_subcommand("show", "Print a configuration saved in the registry");
    show->add_option("KEY", showKey, "The registry key, e.g. HKCU\\Software\\Vendor\\Game")
        ->required()
        ->check(registryKey);
    // --format picks the exporter: reg reads the saved key KEY, the file formats run a
    // detection and write the configuration it gathers.
    CLI::App* exportConfig = config->add_subcommand(
        "export", "Write a detection's configuration as a file, or a saved one as .reg text");
    std::vector<std::string> exportFormats = SettingsFormats();
    // Added by hand because reg is not one of the settings formats: it goes to ExportConfigAsReg,
    // the others to ExportSettings.
    exportFormats.push_back("reg");
    std::string exportFormat = "toml";
    exportConfig
        ->add_option("--format", exportFormat,
                     "toml (the default) or json: the configuration a detection gathers, as a "
                     "file a person reads and edits; archive: its records, for programs; reg: a "
                     "REGEDIT4 text of the registry key KEY")
        ->check(CLI::IsMember(exportFormats));
    // Optional to the parser, since only reg needs a key; the pairing of key and format is checked
    // after parsing.
    std::string exportKey;
    exportConfig->add_option("KEY", exportKey, "The registry key to export (--format reg)")
        ->check(registryKey);
    std::string output;
    exportConfig
        ->add_option("--output", output, "Write the file to FILE instead of standard output")
        ->type_name("FILE");
    CLI::App* importConfig = config->add_subcommand(
        "import", "Run a detection, read a configuration file into it and show what changed");
    std::string input;
    importConfig->add_option("FILE", input, "The configuration file")->required();
    CLI::App* set = config->add_subcommand("set", "Change settings by name and show what changed");
    std::vector<std::string> assignments;
    set->add_option("SETTING=VALUE", assignments, "e.g. Video.Quality=High")->required();
    CLI::App* get = config->add_subcommand("get", "Print the values of settings");
    std::vector<std::string> settings;
    get->add_option("SETTING", settings, "e.g. Video.Quality")->required();
    // Where the configuration starts from, and where a changed one is saved.
    std::string fromKey;
    std::string saveConfigKey;
    // The four commands share one variable, which is unambiguous because only one config
    // subcommand can be given.
    for (CLI::App* command : {exportConfig, importConfig, set, get})
    {
        command
            ->add_option("--from", fromKey,
                         "Start from the configuration saved at the registry key KEY")
            ->check(registryKey);
    }
    for (CLI::App* command : {importConfig, set})
    {
        command->add_option("--save", saveConfigKey, "Save the configuration at the key KEY")
            ->check(registryKey);
    }

    try
    {
        app.parse(argc, argv);
        if (exportConfig->parsed() && exportFormat == "reg" && exportKey.empty())
        {
            // Thrown inside the try so that a missing key is reported by the ParseError handler
            // below, like any other missing argument.
            throw CLI::RequiredError("KEY");
        }
    }
    catch (const CLI::CallForHelp& help)
    {
        return app.exit(help);
    }
    catch (const CLI::ParseError& error)
    {
        // Skips argv[0], the program's name.
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        std::fprintf(stderr, "%s\n", UsageError::Describe(app, arguments, error).c_str());
        return ExitUsage;
    }

    if (version)
    {
        PrintVersion();
        return 0;
    }
    if (detect->parsed())
    {
        const std::map<std::string, DetectFormat> formats = {{"report", DetectFormat::Report},
                                                             {"tsv", DetectFormat::Tsv},
                                                             {"json", DetectFormat::Json},
                                                             {"explain", DetectFormat::Explain},
                                                             {"", DetectFormat::None}};
        // With neither flag the variable is left as it was, so a value already in the environment
        // stays in force. It has to be written before Detect, which loads and runs the plug-ins.
        if (*rebench || *noBench)
        {
            platform::WriteEnvironment(BenchSetting::Variable,
                                       *rebench ? BenchSetting::Rebench : BenchSetting::Off);
        }
        // The lookup cannot miss: the check on --format and the flag callbacks together produce
        // only the five names in the table.
        return Detect(logPath, formats.at(format), saveKey, loadKey);
    }
    if (plugins->parsed())
    {
        return ListPlugins();
    }
    // config counts as parsed for its subcommands too, so show and the reg export must return
    // before the general config branch, which would run a detection.
    if (show->parsed())
    {
        return ShowConfig(showKey);
    }
    // True when just one of the two holds. Reg without a key was already refused during parsing,
    // so what arrives here is a key with another format: for toml and a key, false != true gives
    // the usage error.
    if (exportConfig->parsed() && (exportFormat == "reg") != !exportKey.empty())
    {
        const std::string line = UsageError::Line(
            "hwprobe config export", "a registry KEY goes with --format reg, and only with it");
        std::fprintf(stderr, "%s\n", line.c_str());
        return ExitUsage;
    }
    if (exportConfig->parsed() && exportFormat == "reg")
    {
        return ExportConfigAsReg(exportKey, output);
    }
    if (config->parsed())
    {
        ApplicationHandle application;
        if (!RunDetection(application))
        {
            return ExitFailure;
        }
        ParameterList* list = application->GetParameterList();
        // The saved key is applied over the detection's values before the command works on the
        // list, so export, import, set and get all start from the combined configuration.
        if (!fromKey.empty() && LoadConfig(fromKey, list) != 0)
        {
            return ExitFailure;
        }
        if (exportConfig->parsed())
        {
            // The file names the command's version as major.minor.
            const std::string version(HWPROBE_VERSION);
            return ExportSettings(list, exportFormat, output,
                                  version.substr(0, version.rfind('.')));
        }
        if (importConfig->parsed())
        {
            return ImportSettings(list, input, saveConfigKey);
        }
        return set->parsed() ? SetSettings(list, assignments, saveConfigKey)
                             : GetSettings(list, settings);
    }
    // Reached when no subcommand was given, because the top level, unlike config, does not make
    // the parser require one.
    std::fprintf(stderr, "%s\n", UsageError::MissingSubcommand(app).c_str());
    return ExitUsage;
}
catch (const std::bad_alloc&)
{
    return OutOfMemory();
}
// The base runtime's own out-of-memory exception.
catch (const vek::MemoryException&)
{
    return OutOfMemory();
}
