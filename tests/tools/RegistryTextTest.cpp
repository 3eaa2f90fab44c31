// The command's registry texts: the keys it accepts, its listing of a saved tree and the
// REGEDIT4 file it exports.

#include "tools/hwprobe/RegFile.h"
#include "tools/hwprobe/RegFileReader.h"
#include "tools/hwprobe/RegistryKeyPath.h"
#include "tools/hwprobe/RegistryListing.h"
#include "tools/hwprobe/RegistryTree.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Parse splits the text at the first backslash: what stands before it must be a whole root name,
// short or long, in upper or lower case, and the rest becomes the subkey. A trailing backslash
// stays in the subkey, as in "Software\", but one directly after the root leaves an empty subkey
// and a full name without it.
TEST(RegistryKeyPath, AcceptsTheUserAndMachineRootsOnly)
{
    const struct
    {
        const char* text;
        HKEY root;
        const char* subKey;
        const char* fullName;
    } accepted[] = {
        {"HKCU\\Software\\Vendor\\Game", HKEY_CURRENT_USER, "Software\\Vendor\\Game",
         "HKEY_CURRENT_USER\\Software\\Vendor\\Game"},
        {"hkey_current_user\\Software", HKEY_CURRENT_USER, "Software",
         "HKEY_CURRENT_USER\\Software"},
        {"HKLM\\Software\\", HKEY_LOCAL_MACHINE, "Software\\", "HKEY_LOCAL_MACHINE\\Software\\"},
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE, "", "HKEY_LOCAL_MACHINE"},
        {"hklm\\", HKEY_LOCAL_MACHINE, "", "HKEY_LOCAL_MACHINE"},
    };
    for (const auto& c : accepted)
    {
        RegistryKeyPath path;
        ASSERT_TRUE(RegistryKeyPath::Parse(c.text, &path)) << c.text;
        EXPECT_EQ(c.root, path.root) << c.text;
        EXPECT_EQ(c.subKey, path.subKey) << c.text;
        EXPECT_EQ(c.fullName, path.FullName()) << c.text;
    }

    // Near misses of the accepted names: "HKC" is too short, "HKCUX" too long, and "HKCU/Software"
    // has the wrong separator, so a match on the first letters would not do.
    for (const char* text : {"HKCR\\Software", "HKEY_USERS\\.DEFAULT", "HKEY_CLASSES_ROOT",
                             "Software\\Vendor", "\\Software", "", "HKCUX\\Software", "HKC",
                             "HKCU/Software", "HKEY_CURRENT_USERS\\Software"})
    {
        // A new path for each text, so that the null root checked below cannot be left over from
        // another one. A failed Parse must leave it null.
        RegistryKeyPath path;
        EXPECT_FALSE(RegistryKeyPath::Parse(text, &path)) << text;
        EXPECT_EQ(nullptr, path.root) << text;
        // Refusal is asked separately from Parse and takes the same text; it gives the sentence
        // for a person, of which only the telling part is compared.
        EXPECT_NE(std::string::npos, RegistryKeyPath::Refusal(text).find("not below HKCU or HKLM"))
            << text;
    }
}

// `levels` names of `length` characters below HKCU.
std::string KeyOf(size_t levels, size_t length)
{
    std::string key = "HKCU";
    for (size_t i = 0; i < levels; ++i)
    {
        // KeyOf(3, 1) gives "HKCU\k\k\k". The root is not counted as a level.
        key += "\\" + std::string(length, 'k');
    }
    return key;
}

// A control character in a KEY would forge lines wherever the key is shown (a .reg file, the
// listing); Windows' limits hold on every target. Each refusal names what it found, escaped.
TEST(RegistryKeyPath, RefusesControlCharactersAndKeysBeyondTheRegistrysLimits)
{
    // The limits are tried on both sides: 255 characters pass and 256 do not, 512 levels pass and
    // 513 do not. A trailing backslash adds no level. The name of 300 characters stands behind
    // three short ones, which shows that later names are measured too. The last case shows that
    // bytes above 0x7F, quotes and brackets are no reason to refuse a key.
    const struct
    {
        std::string text;
        // A part of the expected sentence, or an empty text for a key that is accepted.
        const char* refusal;
    } cases[] = {
        {"HKCU\\Inj]\n[HKEY_LOCAL_MACHINE\\Software\\Evil]\n\"Owned\"=\"yes\"",
         "the key HKCU\\Inj]\\n[HKEY_LOCAL_MACHINE\\Software\\Evil]\\n\"Owned\"=\"yes\" holds the "
         "control character \\n (0x0A)"},
        {"HKLM\\a\rb", "holds the control character \\x0D (0x0D)"},
        {"HKCU\\tab\there", "holds the control character \\t (0x09)"},
        {"HKCU\\bell\x07", "holds the control character \\x07 (0x07)"},
        {"HKCU\\del\x7f", "holds the control character \\x7F (0x7F)"},
        {KeyOf(1, 256), "has a name of 256 characters"},
        {KeyOf(3, 1) + "\\" + std::string(300, 'n') + "\\x", "has a name of 300 characters"},
        {KeyOf(513, 1), "is 513 levels deep; a key may be at most 512 levels"},
        {KeyOf(513, 1) + "\\", "is 513 levels deep"},
        // At the limits.
        {KeyOf(512, 1), ""},
        {KeyOf(512, 1) + "\\", ""},
        {KeyOf(2, 255), ""},
        {"HKCU\\caf\xc3\xa9 ]\"[=", ""},
    };
    for (const auto& c : cases)
    {
        const std::string refusal = RegistryKeyPath::Refusal(c.text);
        // For an accepted key the empty text is found in whatever comes back, so this check alone
        // would prove nothing there; the next one requires the refusal to be empty exactly when
        // none is expected.
        EXPECT_NE(std::string::npos, refusal.find(c.refusal)) << refusal;
        EXPECT_EQ(*c.refusal == '\0', refusal.empty()) << refusal;
        // The refusal quotes the key, so the control characters must come out escaped: a raw line
        // break from the key would split the message.
        EXPECT_EQ(std::string::npos, refusal.find_first_of("\r\n\t")) << refusal;
    }
}

// A text with its terminating zero.
std::string Sz(const char* text)
{
    // The parameter ends at its first zero, so data with zeros inside has to be built from a
    // literal and its length instead, as in std::string("a\0b\0", 4).
    return std::string(text) + '\0';
}

// The bytes are stored just as given, with nothing added, so a caller can make data that does not
// fit its type, such as a REG_DWORD of two bytes or a text without its zero.
RegistryValue Value(const char* name, uint32_t type, const std::string& bytes)
{
    RegistryValue value;
    value.name = name;
    value.type = type;
    value.data.assign(bytes.begin(), bytes.end());
    return value;
}

// A tree with every form of data the two texts tell apart.
RegistryTree Sample()
{
    RegistryTree tree;
    tree.name = "HKEY_CURRENT_USER\\Software\\T";
    // The order is kept in both texts, so a new value here changes the expected listing, the
    // expected file and the line number that the reader's test gives for Deep. Numbers are stored
    // lowest byte first: the bytes 78 56 34 f2 of Big are 0xf2345678, or 4063516280.
    tree.values = {
        Value("", REG_SZ, Sz("x")),
        Value("Plain", REG_SZ, Sz("a \"quoted\" \\ path")),
        Value("Empty", REG_SZ, Sz("")),
        Value("Lines", REG_SZ, Sz("a\r\nb")),
        Value("NoZero", REG_SZ, "ab"),
        Value("Inner", REG_SZ, std::string("a\0b\0", 4)),
        Value("Tab", REG_EXPAND_SZ, Sz("%A%\t\x01")),
        Value("Mode", REG_DWORD, std::string("\x01\0\0\0", 4)),
        Value("Big", REG_DWORD, "\x78\x56\x34\xf2"),
        Value("Short", REG_DWORD, std::string("\x01\0", 2)),
        Value("Huge", REG_QWORD, std::string("\x01\0\0\0\0\0\0\x80", 8)),
        Value("Modechoices", REG_MULTI_SZ, std::string("A\0B\0\0", 5)),
        Value("Gaps", REG_MULTI_SZ, std::string("A\0\0B", 4)),
        Value("None", REG_MULTI_SZ, std::string("\0", 1)),
        Value("Blob", REG_BINARY, std::string("\0\xff", 2)),
        Value("Nothing", REG_BINARY, ""),
        Value("Own", 0x1234, "ab"),
        Value("na\"me\\", REG_SZ, Sz("v")),
    };
    // A subkey carries only its own name; the full one is put together from its parents. The
    // subtrees are copied into their parents, so each has to be filled before it is added. Written
    // out, the keys come in the order T, Sub, Leaf, Second.
    RegistryTree sub;
    sub.name = "Sub";
    sub.values = {Value("Deep", REG_SZ, Sz("1"))};
    RegistryTree leaf;
    leaf.name = "Leaf";
    sub.subkeys = {leaf};
    RegistryTree second;
    second.name = "Second";
    tree.subkeys = {sub, second};
    return tree;
}

// The listing is for reading and may lose detail. NoZero looks like a text that has its zero, and
// one final zero is dropped from Inner while the zero inside it shows as \0. Data whose length
// does not fit its type falls back to bytes, as Short does with 01 00.
TEST(RegistryListing, ShowsEveryKeyBeforeItsSubkeysAndEachValueByItsType)
{
    EXPECT_EQ("HKEY_CURRENT_USER\\Software\\T\n"
              "    (default) = REG_SZ \"x\"\n"
              "    Plain = REG_SZ \"a \\\"quoted\\\" \\\\ path\"\n"
              "    Empty = REG_SZ \"\"\n"
              "    Lines = REG_SZ \"a\\r\\nb\"\n"
              "    NoZero = REG_SZ \"ab\"\n"
              "    Inner = REG_SZ \"a\\0b\"\n"
              "    Tab = REG_EXPAND_SZ \"%A%\\t\\x01\"\n"
              "    Mode = REG_DWORD 1\n"
              "    Big = REG_DWORD 4063516280\n"
              "    Short = REG_DWORD 01 00\n"
              "    Huge = REG_QWORD 9223372036854775809\n"
              "    Modechoices = REG_MULTI_SZ \"A\" \"B\"\n"
              "    Gaps = REG_MULTI_SZ \"A\" \"\" \"B\"\n"
              "    None = REG_MULTI_SZ\n"
              "    Blob = REG_BINARY 00 ff\n"
              "    Nothing = REG_BINARY\n"
              "    Own = type 0x1234 61 62\n"
              "    na\"me\\ = REG_SZ \"v\"\n"
              "\n"
              "HKEY_CURRENT_USER\\Software\\T\\Sub\n"
              "    Deep = REG_SZ \"1\"\n"
              "\n"
              "HKEY_CURRENT_USER\\Software\\T\\Sub\\Leaf\n"
              "\n"
              "HKEY_CURRENT_USER\\Software\\T\\Second\n"
              "\n",
              ListRegistryTree(Sample()));
}

// Only a text that the quoted form holds exactly is quoted; the rest keeps its bytes as hex.
TEST(RegFile, QuotesWhatItCanAndWritesTheRestAsTypedHex)
{
    // Plain and Empty can be quoted, for they end in their one zero and hold no control character.
    // NoZero is written as hex because a quoted text would gain a zero when read. Tab is
    // REG_EXPAND_SZ, which the quoted form cannot say. The type in brackets is itself hexadecimal:
    // REG_QWORD is 11 and appears as hex(b), and the unknown type 0x1234 as hex(1234).
    EXPECT_EQ("REGEDIT4\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\T]\n"
              "@=\"x\"\n"
              "\"Plain\"=\"a \\\"quoted\\\" \\\\ path\"\n"
              "\"Empty\"=\"\"\n"
              "\"Lines\"=hex(1):61,0d,0a,62,00\n"
              "\"NoZero\"=hex(1):61,62\n"
              "\"Inner\"=hex(1):61,00,62,00\n"
              "\"Tab\"=hex(2):25,41,25,09,01,00\n"
              "\"Mode\"=dword:00000001\n"
              "\"Big\"=dword:f2345678\n"
              "\"Short\"=hex(4):01,00\n"
              "\"Huge\"=hex(b):01,00,00,00,00,00,00,80\n"
              "\"Modechoices\"=hex(7):41,00,42,00,00\n"
              "\"Gaps\"=hex(7):41,00,00,42\n"
              "\"None\"=hex(7):00\n"
              "\"Blob\"=hex:00,ff\n"
              "\"Nothing\"=hex:\n"
              "\"Own\"=hex(1234):61,62\n"
              "\"na\\\"me\\\\\"=\"v\"\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\T\\Sub]\n"
              "\"Deep\"=\"1\"\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\T\\Sub\\Leaf]\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\T\\Second]\n"
              "\n",
              RegFileText(Sample()));
}

// Names put into the registry by another program. One with a line break would end its line in a
// .reg file and the rest of it would be read as keys and values of its own: the file refuses
// it, with the key or value named, and the listing shows it escaped. Other names are written as
// they are.
TEST(RegFile, RefusesANameWithALineBreakWhichTheListingShowsEscaped)
{
    // A case sets either `refusal` or `written` and leaves the other null, which tells the checks
    // below whether the file must be refused or produced. The same carriage return appears as \r
    // in the listing but as \x0D in a refusal. The tab and the byte 0x01 end no line, so the file
    // takes them as they are.
    const struct
    {
        const char* key;
        const char* value;
        const char* listed;
        const char* refusal;
        const char* written;
    } cases[] = {
        {"In]\n[HKEY_LOCAL_MACHINE\\Software\\Evil", "v",
         "HKEY_CURRENT_USER\\Software\\T\\In]\\n[HKEY_LOCAL_MACHINE\\Software\\Evil\n",
         "the key HKEY_CURRENT_USER\\Software\\T\\In]\\n[HKEY_LOCAL_MACHINE\\Software\\Evil cannot "
         "be written to a REGEDIT4 file",
         nullptr},
        {"Sub\r", "v", "HKEY_CURRENT_USER\\Software\\T\\Sub\\r\n", "the key ", nullptr},
        {"Sub", "Owned\"=\"yes\"\r\n\"x", "\n    Owned\"=\"yes\"\\r\\n\"x = REG_SZ \"1\"\n",
         "the value Owned\"=\"yes\"\\x0D\\n\"x of the key HKEY_CURRENT_USER\\Software\\T\\Sub "
         "cannot be written to a REGEDIT4 file",
         nullptr},
        {"Sub", "cr\r", "\n    cr\\r = REG_SZ \"1\"\n", "the value cr\\x0D of the key", nullptr},
        {"Tab\t]", "na\tme\x01", "\\Tab\\t]\n    na\\tme\\x01 = REG_SZ \"1\"\n", nullptr,
         "[HKEY_CURRENT_USER\\Software\\T\\Tab\t]]\n\"na\tme\x01\"=\"1\"\n"},
    };
    for (const auto& c : cases)
    {
        RegistryTree tree;
        tree.name = "HKEY_CURRENT_USER\\Software\\T";
        // The new subkey is filled in place through back(), which must happen before the sibling
        // is added, since back() then means the sibling.
        tree.subkeys.emplace_back();
        tree.subkeys.back().name = c.key;
        tree.subkeys.back().values = {Value(c.value, REG_SZ, Sz("1"))};
        // A sibling after it, whose name is built from the parent's alone.
        tree.subkeys.emplace_back();
        tree.subkeys.back().name = "After";

        const std::string listed = ListRegistryTree(tree);
        EXPECT_NE(std::string::npos, listed.find(c.listed)) << listed;
        // The line breaks on both sides make this match a whole line, so nothing of the name
        // before it may have leaked into the sibling's path.
        EXPECT_NE(std::string::npos, listed.find("\nHKEY_CURRENT_USER\\Software\\T\\After\n"))
            << listed;
        // RegFileText reports a name it cannot write by throwing, so both outcomes are checked
        // here: text that comes back needs an expected `written`, and an exception needs an
        // expected `refusal`. Either one at the wrong time fails at the assertion on the null
        // pointer.
        try
        {
            const std::string written = RegFileText(tree);
            ASSERT_NE(nullptr, c.written) << written;
            EXPECT_NE(std::string::npos, written.find(c.written)) << written;
        }
        catch (const RegFileRefusal& refusal)
        {
            ASSERT_NE(nullptr, c.refusal) << refusal.what();
            EXPECT_NE(std::string::npos, std::string(refusal.what()).find(c.refusal))
                << refusal.what();
            // The message names the offending key or value, so it must show the line break escaped
            // and stay on one line itself.
            EXPECT_EQ(std::string::npos, std::string(refusal.what()).find_first_of("\r\n"))
                << refusal.what();
        }
    }
}

// A key deeper than a registry key may be, which a registry that does not keep the limit (a hive
// of an older hwprobe) may hold: reading stops there instead of following it without end. A
// registry that keeps the limit refuses to make the key, and then the deepest one allowed is read.
// Every key of `tree` below `name` in the order the file writes them, as the reader gives them.
void ExpectKeys(const RegistryTree& tree, const std::string& name, const RegFileReader& file,
                size_t& at)
{
    // The assertion leaves only this call, not the whole test, but it keeps the access below
    // within the keys that were read.
    ASSERT_LT(at, file.Keys().size()) << name;
    // `at` is shared by the whole recursion: each call takes one key and moves on, so the tree is
    // walked parent first in step with the flat list of the reader.
    const RegFileReader::Key& key = file.Keys()[at++];
    EXPECT_EQ(name, key.name);
    // The counts must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(tree.values.size(), key.values.size()) << name;
    for (size_t i = 0; i < tree.values.size(); ++i)
    {
        EXPECT_EQ(tree.values[i].name, key.values[i].value.name) << name;
        EXPECT_EQ(tree.values[i].type, key.values[i].value.type) << tree.values[i].name;
        EXPECT_EQ(tree.values[i].data, key.values[i].value.data) << tree.values[i].name;
    }
    for (const RegistryTree& subkey : tree.subkeys)
    {
        // The reader gives full names while the tree holds single ones, so the path is extended at
        // each step down.
        ExpectKeys(subkey, name + "\\" + subkey.name, file, at);
    }
}

// What the writer writes, the reader reads back to the same names, types and bytes, with the
// writer's line ends or a Windows editor's; keys and values are found ignoring case.
TEST(RegFileReader, ReadsBackEveryFormTheWriterWrites)
{
    const RegistryTree sample = Sample();
    std::string crlf;
    // Only line ends are affected by this. The line break inside the value Lines is written as the
    // hex bytes 0d,0a, so its data stays the same in both variants.
    for (char c : RegFileText(sample))
    {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    // The second text begins with the UTF-8 byte order mark, which the reader has to pass over
    // before it looks for REGEDIT4.
    for (const std::string& text : {RegFileText(sample), "\xEF\xBB\xBF" + crlf})
    {
        ASSERT_TRUE(RegFileReader::Recognises(text));
        RegFileReader file;
        std::string refusal;
        unsigned line = 0;
        unsigned column = 0;
        ASSERT_TRUE(file.Read(text, &refusal, &line, &column)) << refusal << " at " << line;
        size_t at = 0;
        ExpectKeys(sample, sample.name, file, at);
        // ExpectKeys checks the keys it expects; this shows that the reader found no further ones.
        EXPECT_EQ(file.Keys().size(), at);
        // Find takes the index of a key and a path below it, and returns an index into Keys(): 0
        // is the top key, 1 Sub, 2 Leaf and 3 Second. The next lookup shows that a doubled and a
        // trailing backslash are ignored, and the one after it that the search starts at the given
        // key, for Leaf has no Sub.
        EXPECT_EQ(3u, file.Find(0, "SECOND"));
        EXPECT_EQ(2u, file.Find(0, "sub\\\\leaf\\"));
        EXPECT_EQ(RegFileReader::None, file.Find(2, "Sub"));
        ASSERT_NE(nullptr, file.FindValue(1, "DEEP"));
        EXPECT_EQ(24u, file.FindValue(1, "DEEP")->line);
    }
}

// Anything the writer does not write is refused at its line and column, saying what was found.
TEST(RegFileReader, RefusesWhatTheWriterDoesNotWrite)
{
    const std::string head = "REGEDIT4\n\n[HKEY_CURRENT_USER\\T]\n";
    // Columns count from 1 and point at where reading failed, not at the start of the value. In
    // "a"=dword:1 the single digit is at column 11, and the refusal names column 12, where the
    // second of the 8 digits should be. For a hex byte it is the start of the pair: in hex:0,1
    // that is column 9. A hex value continued on a second line with a backslash is refused as
    // well.
    const struct
    {
        std::string text;
        unsigned line;
        unsigned column;
        // Null where the full sentence would only repeat the one about the forms of a .reg file;
        // such a case is checked for that phrase and its position.
        const char* refusal;
    } cases[] = {
        {"REGEDIT5\n", 1, 1,
         "the file begins with \"REGEDIT5\", not with the line REGEDIT4 of a .reg file; export "
         "it again with hwprobe config export --format reg KEY."},
        {"REGEDIT4\n\n", 2, 1,
         "the file holds no key; export the key the configuration was saved at with hwprobe "
         "config export --format reg KEY."},
        {"REGEDIT4\n\"a\"=\"1\"\n", 2, 1,
         "the value \"\"a\"=\"1\"\" comes before any key; write the [key] it belongs to above it."},
        {head + "; a comment\n", 4, 1,
         "found \"; a comment\"; a line of a .reg file is empty, a [key], or a value "
         "\"name\"=data or @=data."},
        {head + "[HKEY_CURRENT_USER\\T\\A\n", 4, 1,
         "found \"[HKEY_CURRENT_USER\\T\\A\"; a key is its full name in brackets on a line of "
         "its own, as [HKEY_CURRENT_USER\\Software\\Game]."},
        {head + "[HKEY_CURRENT_USER\\U\\A]\n", 4, 1,
         "the key \"HKEY_CURRENT_USER\\U\\A\" does not lie below \"HKEY_CURRENT_USER\\T\", the "
         "first key of the file; a file of hwprobe config export holds one key and the keys "
         "below it."},
        {head + "[HKEY_CURRENT_USER\\T\\A\\B]\n", 4, 1,
         "the key \"HKEY_CURRENT_USER\\T\\A\\B\" comes before the key above it; write every key "
         "after its parent."},
        {head + "[HKEY_CURRENT_USER\\T\\A\\\\B]\n", 4, 1,
         "the key \"HKEY_CURRENT_USER\\T\\A\\\\B\" has an empty name between backslashes; a "
         "key's name is never empty."},
        {head + "[HKEY_CURRENT_USER\\T\\A]\n[hkey_current_user\\t\\a]\n", 5, 1,
         "the key \"hkey_current_user\\t\\a\" stands a second time (first on line 4); keep one "
         "of them."},
        {head + "\"Mode\"=\"1\"\n\"MODE\"=\"2\"\n", 5, 1,
         "the value \"MODE\" of the key \"HKEY_CURRENT_USER\\T\" stands a second time (first on "
         "line 4); keep one of them."},
        {head + "\"a\\b\"=\"1\"\n", 4, 3,
         "the name in \"\"a\\b\"=\"1\"\" does not end in a quote, or holds a backslash that is "
         "not \\\" or \\\\; write it as \"name\", with \\\" for a quote and \\\\ for a "
         "backslash."},
        {head + "\"a\" = \"1\"\n", 4, 4,
         "found \" = \"1\"\" after the name; write \"name\"=data, with nothing around the =."},
        {head + "@=\"open\n", 4, 8,
         "the value \"\" holds \"\"open\", which is none of the forms of a .reg file: a quoted "
         "text, dword: and 8 hex digits, hex: or hex(type): and bytes as two hex digits each, "
         "separated by commas."},
        {head + "\"a\"=\"1\" \n", 4, 8, nullptr},
        {head + "\"a\"=dword:1\n", 4, 12, nullptr},
        {head + "\"a\"=dword:0000000g\n", 4, 18, nullptr},
        {head + "\"a\"=hex:0,1\n", 4, 9, nullptr},
        {head + "\"a\"=hex:00,\n", 4, 12, nullptr},
        {head + "\"a\"=hex(7)00\n", 4, 10, nullptr},
        {head + "\"a\"=hex:00,01,\\\n  02\n", 4, 15, nullptr},
        {head + "\"a\"=-\n", 4, 5, nullptr},
        {head + "\"a\"=text\n", 4, 5, nullptr},
    };
    for (const auto& c : cases)
    {
        RegFileReader file;
        std::string refusal;
        unsigned line = 0;
        unsigned column = 0;
        EXPECT_FALSE(file.Read(c.text, &refusal, &line, &column)) << c.text;
        EXPECT_EQ(c.line, line) << c.text;
        EXPECT_EQ(c.column, column) << c.text;
        if (c.refusal != nullptr)
        {
            EXPECT_EQ(c.refusal, refusal) << c.text;
        }
        else
        {
            EXPECT_NE(std::string::npos, refusal.find("which is none of the forms")) << refusal;
        }
    }
    // The first line has to be REGEDIT4 as a whole, so a longer word that starts with it does not
    // count. The heading of the newer .reg format is not recognised either.
    EXPECT_FALSE(RegFileReader::Recognises("REGEDIT4x\n"));
    EXPECT_FALSE(RegFileReader::Recognises("Windows Registry Editor Version 5.00\r\n"));
}

// Builds a chain of keys one level deeper than allowed, or as deep as the registry lets it, and
// reads it back. What is expected depends on which of the two happened, so the test holds on
// registries with and without the limit.
TEST(RegistryTree, ReadingStopsAtAKeyDeeperThanTheRegistryAllows)
{
    const char* const top = "Software\\hwprobe-command-deep-test";
    // Removes what an interrupted run may have left. The result is ignored, since normally there
    // is nothing to delete.
    platform::DeleteRegistryTree(HKEY_CURRENT_USER, top);
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              platform::CreateRegistryKey(HKEY_CURRENT_USER, top, KEY_ALL_ACCESS, &key));
    // One level at a time: Windows makes at most 32 in one call.
    size_t levels = 2;
    long made = ERROR_SUCCESS;
    // The count starts at 2 for the two names in `top`. If nothing is refused, the loop ends with
    // `levels` one above MaxLevels, the smallest depth that must not be read.
    while (levels <= RegistryKeyPath::MaxLevels && made == ERROR_SUCCESS)
    {
        HKEY deeper = nullptr;
        // The new key is made relative to the handle of its parent, which can be closed right
        // afterwards; so the handles do not pile up over hundreds of levels.
        made = platform::CreateRegistryKey(key, "k", KEY_ALL_ACCESS, &deeper);
        platform::CloseRegistryKey(key);
        key = deeper;
        levels += made == ERROR_SUCCESS ? 1 : 0;
    }
    platform::CloseRegistryKey(key);

    RegistryKeyPath path;
    ASSERT_TRUE(RegistryKeyPath::Parse(std::string("HKCU\\") + top, &path));
    RegistryTree tree;
    const long read = RegistryTree::Read(path, &tree);
    // The chain is deleted before the result is checked, because a failed assertion below would
    // leave the test and the keys with it.
    platform::DeleteRegistryTree(HKEY_CURRENT_USER, top);
    // The registry made the key beyond the limit, so the read must report TooDeep; there is no
    // full tree to measure then.
    if (levels > RegistryKeyPath::MaxLevels)
    {
        EXPECT_EQ(RegistryTree::TooDeep, read);
        return;
    }
    ASSERT_EQ(ERROR_SUCCESS, read);
    size_t depth = 2;
    // Each key of the chain has one subkey at most, so following the first one reaches the bottom.
    // Counting from the two levels of the path, the depth must come to exactly MaxLevels, which
    // shows that the limit itself is still read.
    for (const RegistryTree* at = &tree; !at->subkeys.empty(); at = &at->subkeys[0])
    {
        ++depth;
    }
    EXPECT_EQ(RegistryKeyPath::MaxLevels, depth);
}

} // namespace
