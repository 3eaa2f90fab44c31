// Writes the configuration that the command's registry tests show and export: a list of every
// kind of value the writer stores, with a nested list, to
// HKCU\Software\hwprobe-command-test\sample\Game, after removing whatever an earlier run left
// below HKCU\Software\hwprobe-command-test.

#include "parameters/ParameterList.h"
#include "parameters/RegConfigWriter.h"
#include "platform/Registry.h"
#include "results/DoubleZeroString.h"

#include <cstdio>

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
    return 0;
}
