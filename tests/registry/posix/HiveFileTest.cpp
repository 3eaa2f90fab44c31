// Where the hive file goes, with which rights, and what happens with a file that is not a hive
// we can use: a clear error naming it, and the file and its folder left exactly as they were. A
// hive that cannot be changed can still be read.

#include "EnvironmentOverride.h"
#include "HiveTestSupport.h"
#include "TempFolder.h"

#include "parameters/ParameterList.h"
#include "parameters/RegConfigWriter.h"
#include "platform/DebugOutput.h"
#include "platform/Registry.h"
#include "platform/RegistryBatch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const char* const KeyPath = "Software\\hwprobe-file";

unsigned Mode(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A working hive with one key and value, written and closed through the registry functions,
// and a value of `padding` bytes beside it.
void MakeHive(const std::string& path, size_t padding = 0)
{
    EnvironmentOverride location("HWPROBE_REGISTRY", path.c_str());
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              platform::CreateRegistryKey(HKEY_CURRENT_USER, KeyPath, KEY_ALL_ACCESS, &key));
    ASSERT_EQ(ERROR_SUCCESS, platform::SetRegistryValue(key, "Kept", REG_SZ, "yes", 4));
    const std::string bytes(padding, 'p');
    ASSERT_EQ(ERROR_SUCCESS, platform::SetRegistryValue(key, "Padding", REG_BINARY, bytes.data(),
                                                        static_cast<uint32_t>(padding)));
    ASSERT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));
}

void RunSql(const std::string& path, const char* sql)
{
    sqlite3* connection = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &connection));
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(connection, sql, nullptr, nullptr, nullptr))
        << sqlite3_errmsg(connection);
    sqlite3_close(connection);
}

TEST(HiveFileTest, TheHiveGoesWhereTheEnvironmentSaysWithOnlyTheOwnersRights)
{
    TempFolder folder;
    const std::string home = folder.Path("home");
    const std::string xdg = folder.Path("xdg");
    const std::string chosen = folder.Path("chosen");
    const std::string chosenHive = chosen + "/deeper/my.hive";
    struct Case
    {
        const char* what;
        const char* hwprobeRegistry;
        const char* xdgConfigHome;
        std::string expected;
        std::string madeFolder;
    };
    const Case cases[] = {
        {"HWPROBE_REGISTRY first", chosenHive.c_str(), xdg.c_str(), chosenHive, chosen},
        {"then XDG_CONFIG_HOME", nullptr, xdg.c_str(), xdg + "/hwprobe/registry.sqlite", xdg},
        {"a relative XDG_CONFIG_HOME is ignored", nullptr, "relative",
         home + "/.config/hwprobe/registry.sqlite", home},
        {"then HOME", nullptr, nullptr, home + "/.config/hwprobe/registry.sqlite", home},
    };
    // Even with nothing masked out, neither the group nor others get any right.
    const mode_t previousMask = umask(0);
    EnvironmentOverride homeVariable("HOME", home.c_str());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EnvironmentOverride registryVariable("HWPROBE_REGISTRY", c.hwprobeRegistry);
        EnvironmentOverride xdgVariable("XDG_CONFIG_HOME", c.xdgConfigHome);
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS,
                  platform::CreateRegistryKey(HKEY_CURRENT_USER, KeyPath, KEY_ALL_ACCESS, &key));
        EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));
        EXPECT_EQ(0600u, Mode(c.expected));
        for (std::string made = c.expected.substr(0, c.expected.rfind('/'));
             made.size() >= c.madeFolder.size(); made = made.substr(0, made.rfind('/')))
        {
            EXPECT_EQ(0700u, Mode(made)) << made;
        }
        EXPECT_EQ(0, std::remove(c.expected.c_str()));
    }
    umask(previousMask);

    EnvironmentOverride noRegistry("HWPROBE_REGISTRY", nullptr);
    EnvironmentOverride noXdg("XDG_CONFIG_HOME", nullptr);
    EnvironmentOverride noHome("HOME", nullptr);
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_PATH_NOT_FOUND,
              platform::CreateRegistryKey(HKEY_CURRENT_USER, KeyPath, KEY_ALL_ACCESS, &key));
    EXPECT_NE(std::string::npos, platform::GetRegistryHiveError().find("HOME"));
}

void Capture(const char* text, void* context)
{
    static_cast<std::string*>(context)->append(text);
}

// What a folder holds, for telling that nothing was changed, added or removed in it: each
// entry's name with its type, mode and, for a file, its size and a hash of its bytes; for a
// link, its target.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> entries;
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr)
    {
        return entries;
    }
    while (const dirent* entry = readdir(listing))
    {
        const std::string name = entry->d_name;
        const std::string path = folder + "/" + name;
        struct stat status;
        if (name == "." || name == ".." || lstat(path.c_str(), &status) != 0)
        {
            continue;
        }
        std::string& seen = entries[name];
        seen = std::to_string(status.st_mode) + " ";
        if (S_ISREG(status.st_mode))
        {
            const std::string bytes = ReadWholeFile(path);
            seen += std::to_string(bytes.size()) + " " +
                    std::to_string(std::hash<std::string>()(bytes));
        }
        else if (S_ISLNK(status.st_mode))
        {
            char target[4096] = {};
            seen += std::string(
                target, std::max<ssize_t>(0, readlink(path.c_str(), target, sizeof target - 1)));
        }
    }
    closedir(listing);
    return entries;
}

TEST(HiveFileTest, AFileThatIsNoUsableHiveIsRefusedByNameAndLeftAsItWas)
{
    std::mt19937 random(7);
    std::string garbage(4096, '\0');
    for (char& byte : garbage)
    {
        byte = static_cast<char>(random());
    }
    struct Case
    {
        const char* what;
        std::function<void(const std::string&)> make;
        long expected;
        const char* reason;
        // What the error must not say: a wrong account of the file.
        const char* wrong;
    };
    const Case cases[] = {
        {"garbage", [&](const std::string& path) { WriteFile(path, garbage); }, ERROR_BADDB,
         "is not a registry hive", "damaged"},
        {"a line of text", [](const std::string& path) { WriteFile(path, "not a hive\n"); },
         ERROR_BADDB, "is not a registry hive", "damaged"},
        {"another program's database",
         [](const std::string& path)
         { RunSql(path, "CREATE TABLE t(x); INSERT INTO t VALUES(1)"); },
         ERROR_BADDB, "another program", "damaged"},
        {"a hive of a newer version",
         [](const std::string& path)
         {
             MakeHive(path);
             RunSql(path, "PRAGMA user_version = 2");
         },
         ERROR_BADDB, "newer", "damaged"},
        // A write-ahead-log hive cut short: SQLite would make its log and index beside it.
        {"a truncated hive",
         [](const std::string& path)
         {
             MakeHive(path, 40000);
             ASSERT_EQ(0, truncate(path.c_str(), 16384));
         },
         ERROR_BADDB, "is damaged", "not a registry hive"},
        {"a hive with a table dropped",
         [](const std::string& path)
         {
             MakeHive(path);
             RunSql(path, "DROP TABLE vals");
         },
         ERROR_BADDB, "is damaged", "not a registry hive"},
        {"a folder", [](const std::string& path) { ASSERT_EQ(0, mkdir(path.c_str(), 0700)); },
         ERROR_ACCESS_DENIED, "is a folder", "denied"},
        {"a link to nothing",
         [](const std::string& path) { ASSERT_EQ(0, symlink("gone.sqlite", path.c_str())); },
         ERROR_PATH_NOT_FOUND, "is a symbolic link to gone.sqlite, which does not exist",
         "registry error"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string hive = folder.Path("registry.sqlite");
        c.make(hive);
        const std::map<std::string, std::string> before = Snapshot(folder.Path());
        ASSERT_EQ(1u, before.size());

        EnvironmentOverride location("HWPROBE_REGISTRY", hive.c_str());
        std::string output;
        platform::SetDebugOutputHandler(&Capture, &output);
        HKEY key = nullptr;
        EXPECT_EQ(c.expected,
                  platform::CreateRegistryKey(HKEY_CURRENT_USER, KeyPath, KEY_ALL_ACCESS, &key));
        EXPECT_EQ(c.expected,
                  platform::OpenRegistryKey(HKEY_CURRENT_USER, KeyPath, KEY_READ, &key));
        uint32_t size = 0;
        EXPECT_EQ(c.expected,
                  platform::QueryRegistryValue(HKEY_CURRENT_USER, "x", nullptr, nullptr, &size));
        platform::SetDebugOutputHandler(nullptr, nullptr);

        const std::string error = platform::GetRegistryHiveError();
        EXPECT_NE(std::string::npos, error.find(hive)) << error;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
        EXPECT_EQ(std::string::npos, error.find(c.wrong)) << error;
        EXPECT_NE(std::string::npos, output.find(error)) << output;
        EXPECT_EQ(before, Snapshot(folder.Path()));
    }
}

// A hive in a folder of its own, whose mode and mounts a test may change.
struct HiveFolder
{
    HiveFolder() { mkdir(folder.c_str(), 0700); }
    TempFolder temporary;
    const std::string folder = temporary.Path("hive");
    const std::string hive = folder + "/registry.sqlite";
};

// Unmounts what it was given when it goes.
struct Mount
{
    ~Mount()
    {
        if (!point.empty())
        {
            umount2(point.c_str(), MNT_DETACH);
        }
    }
    std::string point;
};

// Makes `folder` read-only: by its mode, or, for the superuser, whom modes do not stop, by
// mounting it read-only over itself. Empty, or why the machine cannot do it.
std::string MakeFolderReadOnly(const std::string& folder, Mount* mount)
{
    if (geteuid() != 0)
    {
        return chmod(folder.c_str(), 0500) == 0 ? "" : std::strerror(errno);
    }
    // A bind mount and its remount take no file system type; "none" says so to checkers that
    // read the argument as a string (valgrind does).
    if (::mount(folder.c_str(), folder.c_str(), "none", MS_BIND, nullptr) != 0)
    {
        return std::string("cannot bind-mount a folder: ") + std::strerror(errno);
    }
    mount->point = folder;
    return ::mount("none", folder.c_str(), "none", MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0
               ? ""
               : std::string("cannot mount a folder read-only: ") + std::strerror(errno);
}

// Mounts a small file system of its own on `folder`. Empty, or why the machine cannot do it.
std::string MountSmallDisk(const std::string& folder, Mount* mount)
{
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m,mode=0700") != 0)
    {
        return std::string("cannot mount a small file system: ") + std::strerror(errno);
    }
    mount->point = folder;
    return "";
}

// Fills the file system of `folder` up to its last byte.
std::string FillDisk(const std::string& folder)
{
    const int file = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string block(4096, 'f');
    while (file >= 0 && write(file, block.data(), block.size()) > 0)
    {
    }
    for (size_t size = 2048; file >= 0 && size > 0; size /= 2)
    {
        while (write(file, block.data(), size) > 0)
        {
        }
    }
    close(file);
    return file >= 0 ? "" : std::strerror(errno);
}

// A save below the hive's key as a host makes one: a parameter list in one batch.
long Save()
{
    int values[20] = {};
    ParameterList list;
    list.SetName("New");
    for (int i = 0; i < 20; ++i)
    {
        list.AddInt(i, ("Value" + std::to_string(i)).c_str(), "", &values[i], nullptr);
    }
    platform::RegistryBatch batch;
    Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER, KeyPath, &list);
    return batch.Commit();
}

// `config show` of a hive that cannot be changed must work, and a save must fail whole, saying
// why with the file's name, and change nothing.
TEST(HiveFileTest, AHiveThatCannotBeChangedIsReadAndASaveIntoItChangesNothing)
{
    struct Case
    {
        const char* what;
        bool smallDisk;
        std::function<std::string(const std::string& folder, const std::string& hive,
                                  Mount*)> restrict;
        long expected;
        const char* reason;
    };
    const Case cases[] = {
        {"a read-only hive", false,
         [](const std::string&, const std::string& hive, Mount*)
         { return chmod(hive.c_str(), 0400) == 0 ? "" : std::strerror(errno); },
         ERROR_ACCESS_DENIED, "is read-only"},
        {"a read-only folder", false,
         [](const std::string& folder, const std::string&, Mount* mount)
         { return MakeFolderReadOnly(folder, mount); },
         ERROR_ACCESS_DENIED, "cannot be written"},
        {"a full disk", true,
         [](const std::string& folder, const std::string&, Mount*) { return FillDisk(folder); },
         ERROR_DISK_FULL, "the disk is full"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const HiveFolder place;
        const std::string& folder = place.folder;
        const std::string& hive = place.hive;
        Mount disk;
        std::string skipped = c.smallDisk ? MountSmallDisk(folder, &disk) : "";
        if (skipped.empty())
        {
            MakeHive(hive);
        }
        Mount restriction;
        skipped = skipped.empty() ? c.restrict(folder, hive, &restriction) : skipped;
        if (!skipped.empty())
        {
            std::printf("[  SKIPPED ] %s: %s\n", c.what, skipped.c_str());
            continue;
        }
        const std::map<std::string, std::string> before = Snapshot(folder);
        EnvironmentOverride location("HWPROBE_REGISTRY", hive.c_str());

        EXPECT_EQ(c.expected, Save());
        const std::string error = platform::GetRegistryHiveError();
        EXPECT_NE(std::string::npos, error.find(hive)) << error;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
        EXPECT_EQ(std::string::npos, error.find("readonly database")) << error;

        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS,
                  platform::OpenRegistryKey(HKEY_CURRENT_USER, KeyPath, KEY_READ, &key));
        char kept[8] = {};
        uint32_t size = sizeof kept;
        EXPECT_EQ(ERROR_SUCCESS, platform::QueryRegistryValue(key, "Kept", nullptr, kept, &size));
        EXPECT_STREQ("yes", kept);
        // Nothing of the save: not its key, let alone part of its values.
        std::string name;
        EXPECT_EQ(ERROR_NO_MORE_ITEMS, platform::EnumerateRegistryKey(key, 0, &name)) << name;
        EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));
        EXPECT_EQ(before, Snapshot(folder));
        chmod(folder.c_str(), 0700);
    }
}

TEST(HiveFileTest, AHiveOthersMayUseIsUsedWithOneWarningAndKeepsItsMode)
{
    struct Case
    {
        const char* what;
        unsigned fileMode;
        unsigned folderMode;
        // What the warning says, with FILE and FOLDER standing for the hive and its folder;
        // null when there is none.
        const char* warning;
    };
    const Case cases[] = {
        {"a hive others may read", 0644, 0700, "chmod 600 FILE"},
        {"a hive others may write", 0622, 0700, "chmod 600 FILE"},
        {"a folder others may read", 0600, 0750, "chmod 700 FOLDER"},
        {"the owner's alone", 0600, 0700, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const HiveFolder place;
        const std::string& folder = place.folder;
        const std::string& hive = place.hive;
        MakeHive(hive);
        ASSERT_EQ(0, chmod(hive.c_str(), c.fileMode));
        ASSERT_EQ(0, chmod(folder.c_str(), c.folderMode));

        EnvironmentOverride location("HWPROBE_REGISTRY", hive.c_str());
        ::testing::internal::CaptureStderr();
        // Two uses, each opening the hive anew; the second writes.
        for (int use = 0; use < 2; ++use)
        {
            HKEY key = nullptr;
            EXPECT_EQ(ERROR_SUCCESS, platform::CreateRegistryKey(HKEY_CURRENT_USER, KeyPath,
                                                                 KEY_ALL_ACCESS, &key));
            EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));
        }
        const std::string output = ::testing::internal::GetCapturedStderr();

        if (c.warning == nullptr)
        {
            EXPECT_EQ("", output);
        }
        else
        {
            std::string expected = c.warning;
            const size_t file = expected.find("FILE");
            const size_t folderMark = expected.find("FOLDER");
            if (file != std::string::npos)
            {
                expected.replace(file, 4, hive);
            }
            else
            {
                expected.replace(folderMark, 6, folder);
            }
            const size_t first = output.find(expected);
            EXPECT_NE(std::string::npos, first) << output;
            EXPECT_EQ(std::string::npos, output.find(expected, first + 1)) << output;
            EXPECT_NE(std::string::npos, output.find(hive)) << output;
        }
        EXPECT_EQ(c.fileMode, Mode(hive));
        EXPECT_EQ(c.folderMode, Mode(folder));
    }
}

} // namespace
