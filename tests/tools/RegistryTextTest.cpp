// The command's registry texts: the keys it accepts, its listing of a saved tree and the
// REGEDIT4 file it exports.

#include "tools/hwprobe/RegFile.h"
#include "tools/hwprobe/RegistryKeyPath.h"
#include "tools/hwprobe/RegistryListing.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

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

    for (const char* text : {"HKCR\\Software", "HKEY_USERS\\.DEFAULT", "HKEY_CLASSES_ROOT",
                             "Software\\Vendor", "\\Software", "", "HKCUX\\Software", "HKC",
                             "HKCU/Software", "HKEY_CURRENT_USERS\\Software"})
    {
        RegistryKeyPath path;
        EXPECT_FALSE(RegistryKeyPath::Parse(text, &path)) << text;
        EXPECT_EQ(nullptr, path.root) << text;
    }
}

// A text with its terminating zero.
std::string Sz(const char* text)
{
    return std::string(text) + '\0';
}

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
    RegistryTree sub;
    sub.name = tree.name + "\\Sub";
    sub.values = {Value("Deep", REG_SZ, Sz("1"))};
    RegistryTree leaf;
    leaf.name = sub.name + "\\Leaf";
    sub.subkeys = {leaf};
    RegistryTree second;
    second.name = tree.name + "\\Second";
    tree.subkeys = {sub, second};
    return tree;
}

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

} // namespace
