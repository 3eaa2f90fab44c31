// A .reg file read as config import reads it: through the saved layout's reader, each value
// checked by the edit, and anything it does not read refused at its line.

#include "parameters/ParameterList.h"
#include "results/DoubleZeroString.h"
#include "tools/hwprobe/RegSettingsReader.h"
#include "tools/hwprobe/SettingsEdit.h"
#include "tools/hwprobe/SettingsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A list Game holding Video (an enum, an integer, a real, a boolean, a dynamic list) and, below
// it, Advanced.
struct Game
{
    // The lists are given the addresses of this object's own members, which is how an import comes
    // to change them and how the tests can read the result. Work with a Game in place: the
    // addresses belong to this one object.
    Game()
    {
        root.SetName("Game");
        video.SetName("Video");
        advanced.SetName("Advanced");
        // The order matters, because the setting holds a position in this list: 0 is 1920x1080 and
        // 1 is 1280x720. A saved dword:00000001 therefore selects 1280x720, and 2 is the first
        // position out of range.
        resolutions.Add("1920x1080");
        resolutions.Add("1280x720");
        // The field holds the position of the entry while the file holds its text, so "High" in
        // the file becomes 2 here.
        video.AddEnum(1, "Quality", "", "Low;Medium;High;Ultra;", &quality, nullptr);
        video.AddInt(2, "Width", "", &width, nullptr);
        video.AddFloat(3, "Gamma", "", &gamma, nullptr);
        video.AddBool(4, "VSync", "", &vsync, nullptr);
        video.AddDynamicList(5, "Resolution", "Resolution", "", &resolutions, &resolution, nullptr,
                             false, true);
        advanced.AddInt(6, "Shadows", "", &shadows, nullptr);
        // Nesting decides both the key path in the file, Game\Video\Advanced, and the dotted name
        // in messages, Video.Advanced.Shadows, which leaves out the root's own name.
        video.AddSubList(7, &advanced, nullptr, false, true);
        root.AddSubList(8, &video, nullptr, false, true);
    }

    // Reads `text` and applies it; the refusals when there are any.
    std::vector<std::string> Import(const std::string& text, std::vector<std::string>* refusals)
    {
        // The model is built anew for each import, so a second import on the same Game is compared
        // with what the first one left. The reader puts its values into the edit, and the fields
        // change when the edit is applied. "game.reg" is the name that the refusals begin with.
        const SettingsModel model(&root);
        SettingsEdit edit(model, "game.reg");
        RegSettingsReader::Read(text, model, edit);
        *refusals = edit.Refusals();
        // Returns one line per changed setting, as "Video.Width: 640 -> 800". The result is empty
        // when something was refused and also when the file holds the present values, so callers
        // need the refusals to tell the two apart.
        return edit.Apply();
    }

    // Each of the six settings starts at a value that differs from the one in Saved, so that a
    // full import reports six changes. The refusal test also compares against these numbers.
    int quality = 0;
    int width = 640;
    float gamma = 1;
    bool vsync = true;
    DoubleZeroString resolutions;
    int resolution = 0;
    int shadows = 1;
    ParameterList root, video, advanced;
};

// The file's values as config export --format reg writes them, below a key of another name.
const std::string Saved = "REGEDIT4\n"
                          "\n"
                          "[HKEY_LOCAL_MACHINE\\Software\\Elsewhere]\n"
                          "\n"
                          "[HKEY_LOCAL_MACHINE\\Software\\Elsewhere\\Game]\n"
                          "\n"
                          "[HKEY_LOCAL_MACHINE\\Software\\Elsewhere\\Game\\Video]\n"
                          "\"Quality\"=\"High\"\n"
                          "\"Width\"=\"800\"\n"
                          "\"Gamma\"=\"2.200000048\"\n"
                          "\"VSync\"=\"0\"\n"
                          "\"Resolution\"=dword:00000001\n"
                          "\"Resolutionchoices\"=hex(7):31,39,32,30,78,31,30,38,30,00,31,32,38,30,"
                          "78,37,32,30,00,00\n"
                          "\n"
                          "[HKEY_LOCAL_MACHINE\\Software\\Elsewhere\\Game\\Video\\Advanced]\n"
                          "\"Shadows\"=\"3\"\n"
                          "\n";

std::string Edited(const std::string& from, const std::string& to)
{
    // Replaces the first occurrence only. If `from` is not in Saved, the expectation fails and
    // replace then throws std::out_of_range, so a case cannot run on an unedited file unnoticed.
    std::string text = Saved;
    const size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    return text.replace(at, from.size(), to);
}

TEST(RegSettingsReader, AppliesTheSavedValuesWhicheverKeyTheyWereExportedFrom)
{
    Game game;
    std::vector<std::string> refusals;
    EXPECT_EQ((std::vector<std::string>{"Video.Quality: Low -> High", "Video.Width: 640 -> 800",
                                        "Video.Gamma: 1.0 -> 2.2", "Video.VSync: true -> false",
                                        "Video.Resolution: 1920x1080 -> 1280x720",
                                        "Video.Advanced.Shadows: 1 -> 3"}),
              game.Import(Saved, &refusals));
    EXPECT_EQ(std::vector<std::string>(), refusals);
    // The number shows that the text "High" was turned into its position among the entries: Low 0,
    // Medium 1, High 2.
    EXPECT_EQ(2, game.quality);
    EXPECT_EQ(1, game.resolution);
    // Read again, it is what the list holds.
    EXPECT_EQ(std::vector<std::string>(), game.Import(Saved, &refusals));
    EXPECT_EQ(std::vector<std::string>(), refusals);
}

// Each edit is refused at its line, and nothing at all changes, not even the valid values.
TEST(RegSettingsReader, RefusesEveryValueItCannotTakeAndAppliesNothing)
{
    const struct
    {
        std::string text;
        const char* refusal;
    } cases[] = {
        {Edited("\"Quality\"=\"High\"", "\"Quality\"=\"Best\""),
         "game.reg, line 8, column 1: Video.Quality is \"Best\", which is not one of its entries: "
         "Low, Medium, High, Ultra."},
        {Edited("dword:00000001", "dword:00000002"),
         "game.reg, line 12, column 1: Video.Resolution is 2, but it takes one of the choices it "
         "offers: 1920x1080, 1280x720."},
        {Edited("\"Width\"=\"800\"", "\"Widht\"=\"800\""),
         "game.reg, line 9, column 1: the value \"Widht\" of the key "
         "[HKEY_LOCAL_MACHINE\\Software\\Elsewhere\\Game\\Video] is no setting of the "
         "configuration; did you mean \"Width\"?"},
        {Edited("\"Width\"=\"800\"", "\"Width\"=dword:00000320"),
         "game.reg, line 9, column 1: the value \"Width\" is dword:, but hwprobe reads it only as "
         "a quoted text; write it as config export --format reg does."},
        {Edited("\"Width\"=\"800\"", "\"Width\"=\"wide\""),
         "game.reg, line 9, column 1: the value \"Width\" holds a text that is no number; write a "
         "number, as \"42\"."},
        {Edited("Video\\Advanced]", "Video\\Advnced]"),
         "game.reg, line 15, column 1: the key "
         "[HKEY_LOCAL_MACHINE\\Software\\Elsewhere\\Game\\Video\\Advnced] holds no list of the "
         "configuration; did you mean \"Advanced\"?"},
        {Edited("[HKEY_LOCAL_MACHINE\\Software\\Elsewhere]\n",
                "[HKEY_LOCAL_MACHINE\\Software\\Elsewhere]\n\"Stray\"=\"1\"\n"),
         "game.reg, line 4, column 1: the value \"Stray\" of the key "
         "[HKEY_LOCAL_MACHINE\\Software\\Elsewhere] is no setting of the configuration; remove "
         "it"},
        {Saved.substr(0, Saved.find("[HKEY_LOCAL_MACHINE\\Software\\Elsewhere\\Game]")),
         "game.reg, line 3, column 1: the key [HKEY_LOCAL_MACHINE\\Software\\Elsewhere] holds no "
         "key Game, where a saved configuration keeps its settings; export the key it was saved "
         "at, the KEY of detect --save KEY, with hwprobe config export --format reg KEY."},
        {Edited("\"Shadows\"=\"3\"", "\"Shadows\"=3"),
         "game.reg, line 16, column 11: the value \"Shadows\" holds \"3\", which is none of the "
         "forms of a .reg file: a quoted text, dword: and 8 hex digits, hex: or hex(type): and "
         "bytes as two hex digits each, separated by commas."},
    };
    for (const auto& c : cases)
    {
        // A new Game for each case, so that the starting values hold whatever an earlier case did.
        Game game;
        std::vector<std::string> refusals;
        EXPECT_EQ(std::vector<std::string>(), game.Import(c.text, &refusals)) << c.text;
        // The whole list is compared, so a second refusal that merely follows from the first would
        // fail too. The misspelt "Widht", for one, must not also bring a complaint that Width is
        // absent.
        EXPECT_EQ(std::vector<std::string>{c.refusal}, refusals) << c.text;
        // With "Best" as the quality, the file's width of 800 is still valid, yet it has to stay
        // at 640. Shadows stands in a nested list and shows that the rule reaches below Video.
        EXPECT_EQ(0, game.quality);
        EXPECT_EQ(640, game.width);
        EXPECT_EQ(1, game.shadows);
    }
}

} // namespace
