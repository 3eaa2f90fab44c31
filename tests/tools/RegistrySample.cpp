// Writes the configuration that the command's registry tests show and export: a list of every
// kind of value the writer stores, with a nested list, to
// HKCU\Software\hwprobe-command-test\sample\Game, after removing whatever an earlier run left
// below HKCU\Software\hwprobe-command-test. Beside it, in sample\Names, names and data that
// stress the quoting of a .reg file, as another program may have written them; and below
// forged-value and forged-key, names with a line break, which no .reg file can hold. (A text
// without its terminating zero is not among them: Wine's registry adds the zero when it hands the
// text out.)

#include "parameters/ParameterList.h"
#include "parameters/RegConfigWriter.h"
#include "platform/Registry.h"
#include "results/DoubleZeroString.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace
{

struct Stored
{
    const char* name;
    uint32_t type;
    std::string data;
};

// Creates the key `subKey` of the test key and stores `values` in it.
bool Write(const std::string& subKey, std::initializer_list<Stored> values)
{
    HKEY key = nullptr;
    long result = platform::CreateRegistryKey(HKEY_CURRENT_USER,
                                              ("Software\\hwprobe-command-test\\" + subKey).c_str(),
                                              KEY_ALL_ACCESS, &key);
    for (const Stored& value : values)
    {
        if (result == ERROR_SUCCESS)
        {
            result = platform::SetRegistryValue(key, value.name, value.type, value.data.data(),
                                                static_cast<uint32_t>(value.data.size()));
        }
    }
    platform::CloseRegistryKey(key);
    if (result != ERROR_SUCCESS)
    {
        std::fprintf(stderr, "cannot write %s: registry error %ld\n", subKey.c_str(), result);
    }
    return result == ERROR_SUCCESS;
}

// A text with its terminating zero.
std::string Sz(const std::string& text)
{
    return text + '\0';
}

bool WriteNames()
{
    // Every name starts with its own letter, so that a registry that orders names by their
    // upper case and one that orders them by their lower case list them alike.
    return Write("sample\\Names",
                 {
                     {"", REG_SZ, Sz("default")},
                     {" lead space", REG_SZ, Sz("z")},
                     {"@", REG_SZ, Sz("at")},
                     {"back\\slash", REG_SZ, Sz("C:\\path\\")},
                     {"caf\xc3\xa9", REG_SZ, Sz("\xc3\xa9t\xc3\xa9")},
                     {"crlf", REG_SZ, Sz("a\r\nb")},
                     {"empty", REG_SZ, Sz("")},
                     {"equals=sign;semi", REG_SZ, Sz("x")},
                     {"expand", REG_EXPAND_SZ, Sz("%PATH%;x")},
                     {"k[bracket]", REG_SZ, Sz("y")},
                     {"multi", REG_MULTI_SZ, std::string("a\0\0b\0\0", 6)},
                     {"qword", REG_QWORD, std::string("\x01\0\0\0\0\0\0\x80", 8)},
                     {"quote\"d", REG_SZ, Sz("say \"hi\" \\\"")},
                     {"raw", REG_BINARY, std::string("\0\xff\x10", 3)},
                     {"tab\tname", REG_SZ, Sz("t\tt")},
                 }) &&
           Write("sample\\Names\\ space key", {}) &&
           Write("sample\\Names\\Key \"quoted\" =@;", {{"v", REG_SZ, Sz("1")}}) &&
           Write("sample\\Names\\Key]with]brackets", {{"[v]", REG_SZ, Sz("]")}}) &&
           Write("forged-value", {{"Owned\"=\"yes\"\n\n[HKEY_LOCAL_MACHINE\\Software\\Evil]",
                                   REG_SZ, Sz("yes")}}) &&
           Write("forged-key\\In]\n[HKEY_LOCAL_MACHINE\\Software\\Evil", {});
}

} // namespace

int main()
{
    const long cleared =
        platform::DeleteRegistryTree(HKEY_CURRENT_USER, "Software\\hwprobe-command-test");
    if (cleared != ERROR_SUCCESS && cleared != ERROR_FILE_NOT_FOUND)
    {
        std::fprintf(stderr, "cannot clear the test key: registry error %ld\n", cleared);
        return 1;
    }

    int width = -42;
    float gamma = 0.1f;
    vek::BasicString title("say \"hi\" \\ bye");
    vek::BasicString notes("two\nlines");
    bool fullscreen = true;
    int quality = 2;
    DoubleZeroString modes;
    modes.Add("A");
    modes.Add("B");
    int mode = 1;
    int shadows = 3;

    ParameterList advanced;
    advanced.SetName("Advanced");
    advanced.AddInt(10, "Shadows", "", &shadows, nullptr);
    ParameterList game;
    game.SetName("Game");
    game.AddInt(1, "Width", "", &width, nullptr);
    game.AddFloat(2, "Gamma", "", &gamma, nullptr);
    game.AddString(3, "Title", "", &title, nullptr);
    game.AddString(4, "Notes", "", &notes, nullptr);
    game.AddBool(5, "Fullscreen", "", &fullscreen, nullptr);
    game.AddEnum(6, "Quality", "", "Low;Medium;High;", &quality, nullptr);
    game.AddDynamicList(7, "Mode", "Mode", "", &modes, &mode, nullptr, false, true);
    game.AddSubList(8, &advanced, nullptr, false, true);

    Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER,
                                             "Software\\hwprobe-command-test\\sample", &game);

    // The writer reports nothing: see that the deepest key is there.
    HKEY written = nullptr;
    const long found = platform::OpenRegistryKey(
        HKEY_CURRENT_USER, "Software\\hwprobe-command-test\\sample\\Game\\Advanced", KEY_READ,
        &written);
    if (found != ERROR_SUCCESS)
    {
        std::fprintf(stderr, "the sample was not written: registry error %ld\n", found);
        return 1;
    }
    platform::CloseRegistryKey(written);
    return WriteNames() ? 0 : 1;
}
