/*
 * Runs the plug-in manager over scenario folders of fixture modules and checks what it loads,
 * registers, refuses and frees. RecordingManager overrides the hooks that Load calls: it supplies
 * one search pattern, decides whether files are skipped, notes the path and error of a finished
 * file and gives the answer that steers the walk. DebugCapture gathers the texts written by the
 * manager and the fixtures, so their order can be checked too. Where a test uses both, the capture
 * is created first and outlives the manager, whose destruction writes the texts about releasing
 * and unloading.
 */
#include "pluginmanager/PluginManager.h"
#include "platform/Directory.h"
#include "platform/Module.h"
#include "platform/ProgramPath.h"
#include "tests/fixtures/DebugCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{

using PluginManagerAPI::IPlugin;
using PluginManagerAPI::PluginIterator;
using PluginManagerAPI::PluginManager;
using PluginManagerAPI::SearchPattern;
using PluginManagerAPI::SearchPatternList;

// The search pattern of a scenario folder, as the manager stores it.
SearchPattern Scenario(const std::string& name)
{
    // No separator at the end here: SearchPattern adds it, and also lower-cases the pattern.
    std::string path = std::string(HWPROBE_SCENARIO_DIR) + "/" + name;
    std::replace(path.begin(), path.end(), '/', platform::PathSeparator());
    return SearchPattern(path, "*.TST", true);
}

// A path below a searched directory, as the walk forms it (subdirectories folded like the
// directory itself).
std::string Below(const SearchPattern& pattern, const std::string& relative)
{
    std::string path = relative;
    std::replace(path.begin(), path.end(), '/', platform::PathSeparator());
    // For "b/deeper/two.tst" the split is before "/two.tst": "b/deeper" is folded and the file
    // name keeps its case, as "Six.TST" must. A bare file name has no folder to fold.
    const std::string::size_type last = path.rfind(platform::PathSeparator());
    if (last == std::string::npos)
    {
        return pattern.directory + path;
    }
    return pattern.directory + platform::FoldPathCase(path.substr(0, last)) + path.substr(last);
}

// A manager that searches given folders and records what the walk offers it.
class RecordingManager : public PluginManager
{
public:
    explicit RecordingManager(SearchPattern pattern) : pattern(std::move(pattern)) {}

    // Names in the order the iterator yields them, which the tests expect to be the order of
    // registration. The iterator comes from the manager and goes back through ReleaseIterator.
    std::vector<std::string> Registered()
    {
        std::vector<std::string> names;
        PluginIterator* iterator = CreateIterator();
        for (IPlugin* plugin = iterator->First(); plugin != nullptr; plugin = iterator->Next())
        {
            names.push_back(plugin->GetName());
        }
        ReleaseIterator(iterator);
        return names;
    }

    std::vector<std::string> OfferedPaths() const
    {
        std::vector<std::string> paths;
        for (const auto& offer : offered)
        {
            paths.push_back(offer.first);
        }
        return paths;
    }

    // Replace it before Load to steer the walk; the default goes on to the next file.
    std::function<ErrorResponse(const std::string&)> respond = [](const std::string&)
    { return ResponseContinue; };
    // Returned for a file about to be loaded: true makes the manager pass over it and report
    // ErrorSkipped.
    bool skipAll = false;
    // One entry per call of OnEndLoadDLL, in call order, so a retried file is there twice.
    std::vector<std::pair<std::string, Error>> offered;
    int patternRequests = 0;

protected:
    void GetSearchPatterns(SearchPatternList& patterns) override
    {
        ++patternRequests;
        patterns.push_back(pattern);
    }
    bool OnBeginLoadDLL(std::string) override { return skipAll; }
    ErrorResponse OnEndLoadDLL(std::string path, Error error) override
    {
        // Noted before the answer is worked out, so the file on which a test aborts is in the list
        // as well.
        offered.emplace_back(path, error);
        return respond(path);
    }

private:
    SearchPattern pattern;
};

TEST(SearchPatternTest, LowerCasesThePatternAndEndsTheDirectoryWithOneSeparator)
{
    const std::string separator(1, platform::PathSeparator());
    // One spelling without a closing separator and one with it must end up as the same directory,
    // with the separator added only where it is needed.
    const SearchPattern plain("Dir" + separator + "Sub", "*.TsT", true);
    const SearchPattern ended("Dir" + separator + "Sub" + separator, "*.tst", false);
    EXPECT_EQ("*.tst", plain.pattern);
    EXPECT_EQ(platform::FoldPathCase("Dir" + separator + "Sub" + separator), plain.directory);
    EXPECT_EQ(plain.directory, ended.directory);
}

TEST(PluginManagerWalk, OffersFilesBeforeSubdirectoriesInLowerCasedOrder)
{
    DebugCapture debug;
    const SearchPattern walk = Scenario("walk");
    RecordingManager manager(walk);

    EXPECT_EQ(0, manager.Load());

    const std::vector<std::pair<std::string, PluginManager::Error>> expected = {
        {Below(walk, "one.tst"), PluginManager::ErrorNone},
        {Below(walk, "A/four.tst"), PluginManager::ErrorNone},
        {Below(walk, "b/Six.TST"), PluginManager::ErrorNone},
        {Below(walk, "b/deeper/two.tst"), PluginManager::ErrorNone},
    };
    EXPECT_EQ(expected, manager.offered);
    EXPECT_EQ((std::vector<std::string>{"One", "Four", "Six", "Two"}), manager.Registered());
    // Other texts (the runtime's own singletons) may come between; the order is what counts.
    const long loaded = debug.IndexOf("fixture fixture_one: loaded\n");
    const long counted = debug.IndexOf("fixture fixture_one: GetNumPlugins\n");
    const long registered = debug.IndexOf("Registered plugin: One\n");
    // Once loaded is known to be 0 or more, the two strict comparisons below also show that the
    // other two indexes are not negative, so those texts were found as well.
    EXPECT_LE(0, loaded);
    EXPECT_LT(loaded, counted);
    EXPECT_LT(counted, registered);
}

TEST(PluginManagerWalk, FollowsTheResponses)
{
    const SearchPattern walk = Scenario("walk");
    const std::string first = Below(walk, "one.tst");
    const std::vector<std::string> all = {first, Below(walk, "A/four.tst"),
                                          Below(walk, "b/Six.TST"),
                                          Below(walk, "b/deeper/two.tst")};
    // Outside the table because the lambda captures it by reference and must remember its first
    // call: that one answers ResponseRetry, later ones ResponseContinue, so one.tst is offered
    // twice and the other files once.
    bool retried = false;
    const struct
    {
        const char* name;
        std::function<PluginManager::ErrorResponse(const std::string&)> respond;
        bool skipAll;
        std::vector<std::string> offered;
        // The answer comes after a file has been loaded and registered, so even an abort at the
        // first file leaves "One" in the registry.
        std::vector<std::string> registered;
    } cases[] = {
        {"abort at the first file",
         [](const std::string&) { return PluginManager::ResponseAbort; },
         false,
         {first},
         {"One"}},
        {"retry the first file once",
         [&](const std::string&)
         {
             const bool retry = !retried;
             retried = true;
             return retry ? PluginManager::ResponseRetry : PluginManager::ResponseContinue;
         },
         false,
         {first, first, all[1], all[2], all[3]},
         {"One", "Four", "Six", "Two"}},
        {"another answer to a directory's last file keeps the walk out of its subdirectories",
         [](const std::string&) { return static_cast<PluginManager::ErrorResponse>(2); },
         false,
         {first},
         {"One"}},
        {"skip every file",
         [](const std::string&) { return PluginManager::ResponseContinue; },
         true,
         all,
         {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new manager for each row: plug-ins kept from an earlier row would make the same
        // identifiers be refused.
        RecordingManager manager(walk);
        manager.respond = c.respond;
        manager.skipAll = c.skipAll;
        EXPECT_EQ(0, manager.Load());
        EXPECT_EQ(c.offered, manager.OfferedPaths());
        EXPECT_EQ(c.registered, manager.Registered());
        if (c.skipAll)
        {
            for (const auto& offer : manager.offered)
            {
                EXPECT_EQ(PluginManager::ErrorSkipped, offer.second);
            }
        }
    }
}

TEST(PluginManagerWalk, SecondLoadReusesThePatternsAndRefusesKnownIdentifiers)
{
    DebugCapture debug;
    const SearchPattern walk = Scenario("walk");
    {
        RecordingManager manager(walk);
        manager.Load();
        const std::vector<std::string> firstWalk = manager.OfferedPaths();
        manager.offered.clear();

        manager.Load();

        // Two loads, one request: the patterns of the first are kept.
        EXPECT_EQ(1, manager.patternRequests);
        EXPECT_EQ(firstWalk, manager.OfferedPaths());
        EXPECT_EQ((std::vector<std::string>{"One", "Four", "Six", "Two"}), manager.Registered());
        EXPECT_EQ(1, debug.Count("Failed to register plugin: One(A plugin with the same PluginID "
                                 "is already registered.)\n"));
    }
    // The second handles contributed nothing and were freed at once: the one handle each
    // manager kept is the last, so the modules leave memory with the manager.
    EXPECT_EQ(1, debug.Count("fixture fixture_one: unloaded\n"));
    // Checked after the block, since the manager keeps its modules until it is destroyed.
    EXPECT_TRUE(debug.AllModulesUnloaded());
}

TEST(PluginManagerWalk, DoesNotFollowALinkBackUpTheTree)
{
    const SearchPattern loop = Scenario("loop");
    RecordingManager manager(loop);
    manager.Load();
    // Exactly one path: following the link would bring the walk to the same file again under a
    // longer path.
    EXPECT_EQ(std::vector<std::string>{Below(loop, "inner/one.tst")}, manager.OfferedPaths());
}

TEST(PluginManagerUnload, ReleasesPluginsThenFreesModulesInLoadOrder)
{
    DebugCapture debug;
    std::vector<std::string> paths;
    {
        RecordingManager manager(Scenario("walk"));
        manager.Load();
        paths = manager.OfferedPaths();
        // paths[0] to paths[3] are used below, so a short list must stop the test here.
        ASSERT_EQ(4u, paths.size());
    }
    const std::vector<std::string>& texts = debug.Texts();
    const long start = debug.IndexOf("Unloading plugins...\n");
    // A negative start would put begin() + start in front of the vector.
    ASSERT_GE(start, 0);
    // The plug-ins' code lives in their modules, so the four Release calls must be over before the
    // first module is freed. After that the modules follow one by one, a Releasing text and then
    // the fixture's own unloaded text.
    const std::vector<std::string> expected = {
        "Unloading plugins...\n",           "fixture One: Release\n",
        "fixture Four: Release\n",          "fixture Six: Release\n",
        "fixture Two: Release\n",           "Releasing " + paths[0] + ".\n",
        "fixture fixture_one: unloaded\n",  "Releasing " + paths[1] + ".\n",
        "fixture fixture_four: unloaded\n", "Releasing " + paths[2] + ".\n",
        "fixture fixture_six: unloaded\n",  "Releasing " + paths[3] + ".\n",
        "fixture fixture_two: unloaded\n",
    };
    // Runs to the last captured text, so an extra text after the final unload fails the test too.
    EXPECT_EQ(expected, std::vector<std::string>(texts.begin() + start, texts.end()));
}

// What the plug-in manager says of a module it refuses: the path, then why.
std::string Refusal(const std::string& path, const std::string& why)
{
    return "The plug-in module " + path + " " + why +
           ". Remove it or replace it with one built for this hwprobe.\n";
}

// What the platform's loader says of a file it cannot load.
std::string LoaderReason(const std::string& path)
{
    // The loader's wording belongs to the platform, so it is asked for at run time instead of
    // being written into the table.
    std::string reason;
    EXPECT_EQ(nullptr, platform::LoadModule(path.c_str(), &reason)) << path;
    return reason;
}

TEST(PluginManagerLoadDLL, RefusesWhatItCannotUseAndFreesWhatContributedNothing)
{
    DebugCapture debug;
    const SearchPattern refused = Scenario("refused");
    std::map<std::string, PluginManager::Error> errors;
    {
        RecordingManager manager(refused);
        manager.Load();
        for (const auto& offer : manager.offered)
        {
            // Keyed by path, so the errors are compared without regard to the order of the walk.
            errors[offer.first] = offer.second;
        }
        std::vector<std::string> registered = manager.Registered();
        std::sort(registered.begin(), registered.end());
        // The null entry between "Before Null" and "After Null" is passed over without losing its
        // neighbours. "Twin B" and "Dupe Second" are absent because their identifiers were already
        // taken.
        EXPECT_EQ((std::vector<std::string>{"After Null", "Before Null", "Dupe First", "Twin A"}),
                  registered);

        // Freed at once: nothing of theirs was registered, or was kept.
        for (const char* module :
             {"fixture_zero", "fixture_dupe2", "fixture_v109", "fixture_noexport",
              "fixture_nullinterface", "fixture_throwinginterface", "fixture_throwingversion",
              "fixture_throwingcount", "fixture_throwingat", "fixture_throwingid",
              "fixture_throwingname"})
        {
            SCOPED_TRACE(module);
            // Counted while the manager still exists, so the unload cannot come from its
            // destruction.
            EXPECT_EQ(1, debug.Count(std::string("fixture ") + module + ": unloaded\n"));
        }
        // Twin A was registered from this module, so it has to stay loaded although Twin B was
        // refused.
        EXPECT_EQ(0, debug.Count("fixture fixture_twins: unloaded\n"));
    }

    // Each refusal, the error the walk is told and the reason said on the debugger output.
    const std::string noInterface = "gave no plug-in interface: GetPluginManagerAPIInterface ";
    const std::string listing =
        "threw an exception while listing its plug-ins, so none of them is registered";
    const struct
    {
        const char* file;
        PluginManager::Error error;
        // Empty for a module that is accepted, even if it adds nothing; no refusal text is looked
        // up for it then.
        std::string why;
    } cases[] = {
        {"garbage.tst", PluginManager::ErrorLoadFailed,
         "cannot be loaded: " + LoaderReason(Below(refused, "garbage.tst"))},
        {"wrongarch.tst", PluginManager::ErrorLoadFailed,
         "cannot be loaded: " + LoaderReason(Below(refused, "wrongarch.tst"))},
        {"noexport.tst", PluginManager::ErrorNoEntryPoint,
         "has no export named GetPluginManagerAPIInterface"},
        {"nullinterface.tst", PluginManager::ErrorNullInterface, noInterface + "returned null"},
        {"v109.tst", PluginManager::ErrorVersionMismatch,
         "was built for plug-in interface version 109, and this hwprobe loads only version 110"},
        // What throws is refused like what answers wrongly, and its exception stays behind.
        {"throwinginterface.tst", PluginManager::ErrorNullInterface,
         noInterface + "threw an exception"},
        {"throwingversion.tst", PluginManager::ErrorVersionMismatch,
         "threw an exception when asked for its plug-in interface version"},
        // A module whose list throws part way is refused whole, whichever call throws.
        {"throwingcount.tst", PluginManager::ErrorNullInterface, listing},
        {"throwingat.tst", PluginManager::ErrorNullInterface, listing},
        {"throwingid.tst", PluginManager::ErrorNullInterface, listing},
        {"throwingname.tst", PluginManager::ErrorNullInterface, listing},
        {"zero.tst", PluginManager::ErrorNone, ""},
        {"nullat.tst", PluginManager::ErrorNone, ""},
        {"twins.tst", PluginManager::ErrorNone, ""},
        {"dupe.tst", PluginManager::ErrorNone, ""},
        {"later/dupe2.tst", PluginManager::ErrorNone, ""},
    };
    std::map<std::string, PluginManager::Error> expected;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string path = Below(refused, c.file);
        expected[path] = c.error;
        if (!c.why.empty())
        {
            EXPECT_EQ(1, debug.Count(Refusal(path, c.why)));
        }
    }
    // Comparing the whole maps also catches a file that was offered without having a row.
    EXPECT_EQ(expected, errors);
    // With an empty reason the garbage.tst row would match a message that explains nothing.
    EXPECT_NE(std::string(), LoaderReason(Below(refused, "garbage.tst")));
    // The version is checked before the plug-ins are listed, so a module of version 109 is not
    // asked for its count.
    EXPECT_EQ(0, debug.Count("fixture fixture_v109: GetNumPlugins\n"));
    EXPECT_EQ(1, debug.Count("Failed to register plugin: Twin B(A plugin with the same PluginID "
                             "is already registered.)\n"));
    EXPECT_EQ(1, debug.Count("Failed to register plugin: Dupe Second(A plugin with the same "
                             "PluginID is already registered.)\n"));
    // Both files named: the one left out and the one that keeps the identifier.
    EXPECT_EQ(1, debug.Count("The plug-in \"Dupe Second\" in " + Below(refused, "later/dupe2.tst") +
                             " is left out: the plug-in \"Dupe First\" in " +
                             Below(refused, "dupe.tst") +
                             " already has its identifier 21. Give each plug-in an identifier of "
                             "its own.\n"));
    EXPECT_EQ(1, debug.Count("fixture Twin A: Release\n"));
    // Release goes to registered plug-ins: those refused for their identifier, and those listed
    // before their module threw, do not get it.
    for (const char* notReleased :
         {"Twin B", "Dupe Second", "Before Throw", "Before ID", "Before Name"})
    {
        EXPECT_EQ(0, debug.Count(std::string("fixture ") + notReleased + ": Release\n"))
            << notReleased;
    }
    EXPECT_TRUE(debug.AllModulesUnloaded());
}

// A plug-in the host registers itself.
class HostPlugin : public IPlugin
{
public:
    HostPlugin(int id, bool nameThrows) : id(id), nameThrows(nameThrows) {}
    PluginManagerAPI::IPluginObject* CreateInstance() override { return nullptr; }
    void ReleaseInstance(PluginManagerAPI::IPluginObject*) override {}
    // Nothing to free: the test keeps these objects on the stack.
    void Release() override {}
    const char* GetName() override
    {
        if (nameThrows)
        {
            throw std::runtime_error("no name");
        }
        return "Host";
    }
    PluginManagerAPI::PluginID GetPluginID() override { return id; }
    int GetVersion() override { return 1; }

private:
    int id;
    bool nameThrows;
};

// The host's own plug-in keeps its identifier against a module's, and the text says so; one
// whose name throws is not registered.
TEST(PluginManagerRegister, TheHostsPluginsKeepTheirIdentifiersAndAThrowingOneIsNotKept)
{
    // Identifier 1 is the one that One in the walk folder has. Both objects are created before the
    // manager, so they are still there when it is destroyed.
    HostPlugin host(1, false);
    HostPlugin nameless(2, true);
    DebugCapture debug;
    const SearchPattern walk = Scenario("walk");
    RecordingManager manager(walk);
    ASSERT_TRUE(manager.RegisterPlugin(&host));
    EXPECT_THROW(manager.RegisterPlugin(&nameless), std::runtime_error);
    // The exception left no half-made entry under identifier 2.
    EXPECT_FALSE(manager.IsRegistered(2));
    manager.Load();
    EXPECT_EQ((std::vector<std::string>{"Host", "Four", "Six", "Two"}), manager.Registered());
    EXPECT_EQ(1, debug.Count("The plug-in \"One\" in " + Below(walk, "one.tst") +
                             " is left out: the plug-in \"Host\" of the host program already "
                             "has its identifier 1. Give each plug-in an identifier of its "
                             "own.\n"));
}

TEST(PluginIteratorTest, WalksTheLiveRegistryAndFindsByIdentifier)
{
    RecordingManager manager(Scenario("walk"));
    PluginIterator* empty = manager.CreateIterator();
    EXPECT_EQ(nullptr, empty->First());
    EXPECT_EQ(nullptr, empty->Current());
    EXPECT_EQ(nullptr, manager.FindPlugin(1));

    manager.Load();
    // The cursor made before loading sees what was registered since.
    ASSERT_NE(nullptr, empty->First());
    EXPECT_STREQ("One", empty->Current()->GetName());
    manager.ReleaseIterator(empty);

    // The iterator returned stands on Six, so Next goes on from there in registration order; past
    // Two both Next and Current give null.
    PluginIterator* found = manager.FindPlugin(6);
    ASSERT_NE(nullptr, found);
    EXPECT_STREQ("Six", found->Current()->GetName());
    EXPECT_STREQ("Two", found->Next()->GetName());
    EXPECT_EQ(nullptr, found->Next());
    EXPECT_EQ(nullptr, found->Current());
    manager.ReleaseIterator(found);
    // An identifier that is not registered gives null instead of an iterator at the end, so
    // callers must check before using it.
    EXPECT_EQ(nullptr, manager.FindPlugin(99));
    // Releasing null is allowed, so a FindPlugin that found nothing needs no special case.
    manager.ReleaseIterator(nullptr);
}

} // namespace
