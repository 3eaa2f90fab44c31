/*
 * Carries out the commands that save, load, show and export a configuration in the registry, and
 * turns each result into an exit code, 0 or ExitFailure. Saving and loading open the key once
 * beforehand, only to learn whether it can be used, since the classes that do the work do not
 * report that. Showing and exporting share PrintTree and differ in the function that formats the
 * tree. Registry errors go through Failed, which picks the explanation and writes it to standard
 * error.
 */
#include "tools/hwprobe/RegistryCommands.h"

#include "parameters/RegConfigWriter.h"
#include "platform/RegistryBatch.h"
#include "tools/hwprobe/HardwareChanges.h"
#include "tools/hwprobe/OutputFile.h"
#include "tools/hwprobe/RegFile.h"
#include "tools/hwprobe/RegistryListing.h"
#include "tools/hwprobe/RegistryTree.h"
#include "tools/hwprobe/SavedSettings.h"
#include "tools/hwprobe/SettingsEdit.h"
#include "tools/hwprobe/SettingsModel.h"
#include "tools/hwprobe/ShownText.h"

#include <cstdio>
#include <string>

namespace
{

const int ExitFailure = 1;

RegistryKeyPath Parsed(const std::string& key)
{
    RegistryKeyPath path;
    RegistryKeyPath::Parse(key, &path);
    return path;
}

// What the registry's answer means and what to do about it.
std::string Reason(long result)
{
    // Each answer completes the sentence that Failed begins with "cannot ... KEY:", so it starts
    // in lower case and ends with a full stop. Codes without a case of their own are shown by
    // number.
    switch (result)
    {
    case ERROR_FILE_NOT_FOUND:
        return "there is no such key; check its name, or save a configuration there first "
               "(hwprobe detect --save).";
    case ERROR_PATH_NOT_FOUND:
        return "the registry cannot be found; check where it is kept.";
    case ERROR_ACCESS_DENIED:
        return "access to it is denied; run as a user who may use it, or choose a key below "
               "HKEY_CURRENT_USER.";
    case ERROR_BAD_PATHNAME:
        return "it is not a valid key path; give key names separated by single backslashes.";
    case ERROR_INVALID_PARAMETER:
        return "a name in it is longer than the registry allows (255 characters for a key "
               "name); choose shorter names.";
    case ERROR_MORE_DATA:
        return "it is longer than the registry allows for a key path in one call (260 "
               "characters); choose a shorter key.";
    case ERROR_DISK_FULL:
        return "the disk is full; free some space, then try again.";
    case ERROR_REGISTRY_IO_FAILED:
        return "the registry could not be read or written; check the disk, then try again.";
    case ERROR_BADDB:
        return "the registry is damaged; restore it from a backup.";
    case ERROR_BUSY:
        return "the registry is busy; try again when the other program has finished.";
    case ERROR_NOT_ENOUGH_MEMORY:
        return "there is not enough memory; close other programs, then try again.";
    case ERROR_KEY_DELETED:
        return "the key was deleted while it was in use; try again.";
    default:
        return "the registry refused it (Windows error " + std::to_string(result) +
               "); try again, or look the error up.";
    }
}

// Answers about the key itself; every other failure may have come from the hive's file.
bool AboutTheKey(long result)
{
    return result == ERROR_FILE_NOT_FOUND || result == ERROR_BAD_PATHNAME ||
           result == ERROR_INVALID_PARAMETER || result == ERROR_MORE_DATA ||
           result == ERROR_KEY_DELETED;
}

// Says why the registry refused `path`, with the hive's own account of its file when it has
// one.
int Failed(const char* doing, const RegistryKeyPath& path, long result)
{
    const std::string hive = platform::GetRegistryHiveError();
    // The hive's account wins only where its file may be the cause. With such an account at hand,
    // ERROR_ACCESS_DENIED prints it, while ERROR_FILE_NOT_FOUND still prints the advice about the
    // key.
    const std::string reason = hive.empty() || AboutTheKey(result) ? Reason(result) : hive;
    std::fprintf(stderr, "hwprobe: cannot %s %s: %s\n", doing, path.FullName().c_str(),
                 reason.c_str());
    return ExitFailure;
}

// Writes the text of the whole tree, or nothing at all when it cannot be made.
int PrintTree(const std::string& key, std::string (*format)(const RegistryTree&),
              const std::string& output)
{
    const RegistryKeyPath path = Parsed(key);
    RegistryTree tree;
    const long result = RegistryTree::Read(path, &tree);
    // TooDeep is the tree's own answer and no Windows error, so it is handled before Failed, whose
    // texts do not know it.
    if (result == RegistryTree::TooDeep)
    {
        std::fprintf(stderr,
                     "hwprobe: cannot read %s: it holds keys more than %u levels below the root, "
                     "deeper than a registry key may be; delete them with the program that wrote "
                     "them\n",
                     Shown(path.FullName()).c_str(),
                     static_cast<unsigned>(RegistryKeyPath::MaxLevels));
        return ExitFailure;
    }
    if (result != ERROR_SUCCESS)
    {
        return Failed("read", path, result);
    }
    std::string text;
    try
    {
        // The text is complete before anything is written, so a refused name leaves the output
        // untouched. RegFileText throws this for a key or value name with a line break.
        text = format(tree);
    }
    catch (const RegFileRefusal& refusal)
    {
        std::fprintf(stderr, "hwprobe: %s\n", refusal.what());
        return ExitFailure;
    }
    // WriteOutput's answer decides the exit code, so a text that could not be written makes the
    // command fail.
    return WriteOutput(output, text) ? 0 : ExitFailure;
}

} // namespace

int SaveConfig(const std::string& key, ParameterList* list)
{
    // One batch: the keys and values of the save stand together or not at all. The writer
    // reports nothing, so the key is tried first: a root that may not be written or a hive that
    // cannot be used is said here.
    const RegistryKeyPath path = Parsed(key);
    // Declared before the key is created, so that the trial below belongs to the batch as well. A
    // return before Commit leaves the batch uncommitted.
    platform::RegistryBatch batch;
    HKEY opened = nullptr;
    // Creating rather than opening lets a save go to a key that does not exist yet, and asking for
    // full access brings a refusal to light here.
    const long result =
        platform::CreateRegistryKey(path.root, path.subKey.c_str(), KEY_ALL_ACCESS, &opened);
    if (result != ERROR_SUCCESS)
    {
        return Failed("save to", path, result);
    }
    // The handle has served its purpose: the writer is given the root and the path, not an open
    // key.
    platform::CloseRegistryKey(opened);
    Detection::RegConfigWriter().WriteConfig(path.root, path.subKey.c_str(), list);
    // Success is known only here, because a failure while the writer was at work was not reported.
    const long saved = batch.Commit();
    return saved == ERROR_SUCCESS ? 0 : Failed("save to", path, saved);
}

int LoadConfig(const std::string& key, ParameterList* list)
{
    // The reader reports nothing: a key that cannot be read is said here.
    const RegistryKeyPath path = Parsed(key);
    HKEY opened = nullptr;
    // Opens without creating, so loading from a key that does not exist fails here with
    // ERROR_FILE_NOT_FOUND and its advice to save first.
    const long result =
        platform::OpenRegistryKey(path.root, path.subKey.c_str(), KEY_READ, &opened);
    if (result != ERROR_SUCCESS)
    {
        return Failed("load from", path, result);
    }
    platform::CloseRegistryKey(opened);
    // The edit and the changes both work on this one model, and the list it describes is the one
    // the caller passed in.
    const SettingsModel model(list);
    SettingsEdit edit(model, Shown(path.FullName()));
    HardwareChanges changes(model, Shown(path.FullName()));
    SavedSettings saved;
    // The callback gives the changes a look at the values found, as a list they may alter. The
    // edit collects the refusals, which are printed below.
    saved.Read(path.root, path.subKey, model, edit,
               [&changes](std::vector<SavedValue>& found) { changes.Sieve(found); });
    // A refused value does not fail the load: it is reported and left out, the accepted ones are
    // still applied, and the command returns 0.
    for (const std::string& refusal : edit.Refusals())
    {
        std::fprintf(stderr, "hwprobe: %s The saved value is dropped.\n", refusal.c_str());
    }
    edit.ApplyAccepted();
    for (const std::string& line : changes.Report())
    {
        std::fprintf(stderr, "hwprobe: %s\n", line.c_str());
    }
    return 0;
}

int ShowConfig(const std::string& key)
{
    return PrintTree(key, ListRegistryTree, std::string());
}

int ExportConfigAsReg(const std::string& key, const std::string& output)
{
    // Unlike the listing, this form can refuse a tree because of its names, which PrintTree
    // reports as a failure.
    return PrintTree(key, RegFileText, output);
}
