// The registry functions' behaviour. The same assertions run against the Windows registry
// (Wine's, our reference) and against our hive, which posix/PrivateHive.cpp points at a file
// of its own. Where Wine and the Windows documentation differ, the comment says so.

#include "RegistryValues.h"
#include "ScratchKeyTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using RegistryTest = ScratchKeyTest;

// One call makes all three levels. The marker value in the deepest key then proves that the other
// spellings of the path reach that same key and not a new one beside it.
TEST_F(RegistryTest, CreateMakesEveryKeyOnThePathAndOpenFindsThem)
{
    uint32_t disposition = 0;
    HKEY deepest = Create("One\\Two\\Three", &disposition);
    // The disposition tells whether the last key of the path was made or was there already.
    EXPECT_EQ(uint32_t{REG_CREATED_NEW_KEY}, disposition);
    // The length 5 counts the terminating zero, which is stored as part of the data.
    ASSERT_EQ(ERROR_SUCCESS, Write(deepest, "Marker", REG_SZ, std::string("deep", 5)));
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(deepest));

    for (const char* subKey : {"One", "One\\Two", "One\\Two\\Three"})
    {
        HKEY key = nullptr;
        EXPECT_EQ(ERROR_SUCCESS, platform::OpenRegistryKey(scratch, subKey, KEY_READ, &key))
            << subKey;
        EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));
    }

    // Doubled and trailing backslashes name the same key.
    for (const char* subKey : {"One\\Two\\Three", "One\\\\Two\\Three\\", "One\\Two\\\\Three\\\\"})
    {
        HKEY same = Create(subKey, &disposition);
        EXPECT_EQ(uint32_t{REG_OPENED_EXISTING_KEY}, disposition) << subKey;
        EXPECT_EQ(std::string("deep", 5), Read(same, "Marker").bytes) << subKey;
        EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(same));
    }
    // An extra backslash must not have made a key with an empty name or a second "One".
    EXPECT_EQ(std::vector<std::string>{"One"}, SubkeyNames(scratch));

    // A null or empty path gives another handle to the key itself.
    for (const char* itself : {static_cast<const char*>(nullptr), ""})
    {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, platform::OpenRegistryKey(scratch, itself, KEY_ALL_ACCESS, &key));
        // Written through the new handle and found through the old one below: the two handles
        // share one key, not a copy.
        EXPECT_EQ(ERROR_SUCCESS, Write(key, "Itself", REG_DWORD, std::string(4, '\1')));
        EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));
        EXPECT_EQ(ERROR_SUCCESS, Read(scratch, "Itself").result);
    }
}

// Opening must leave no trace, wherever on the path the missing key is: at the top, below an
// existing key, or above a further name.
TEST_F(RegistryTest, OpeningAMissingKeyFailsAndCreatesNothing)
{
    HKEY one = Create("One");
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(one));

    for (const char* missing : {"Missing", "One\\Missing", "Missing\\Two"})
    {
        HKEY key = nullptr;
        EXPECT_EQ(ERROR_FILE_NOT_FOUND, platform::OpenRegistryKey(scratch, missing, KEY_READ, &key))
            << missing;
    }
    EXPECT_EQ(std::vector<std::string>{"One"}, SubkeyNames(scratch));
    HKEY key = nullptr;
    // Asking for no rights at all does not change the answer for a key that is not there.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, platform::OpenRegistryKey(scratch, "One\\Missing", 0, &key));
    EXPECT_EQ(ERROR_SUCCESS, platform::OpenRegistryKey(scratch, "One", KEY_READ, &one));
    // The failed opens of "One\\Missing" went through this key, so it is checked too.
    EXPECT_TRUE(SubkeyNames(one).empty());
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(one));

    // A path may not start with a backslash, for opening or creating.
    EXPECT_EQ(ERROR_BAD_PATHNAME, platform::OpenRegistryKey(scratch, "\\One", KEY_READ, &key));
    EXPECT_EQ(ERROR_BAD_PATHNAME,
              platform::CreateRegistryKey(scratch, "\\Lead", KEY_ALL_ACCESS, &key));
    // The refused create must not have made "Lead" under a corrected name.
    EXPECT_EQ(std::vector<std::string>{"One"}, SubkeyNames(scratch));
}

// Case is ignored when a key or value is looked up, but the spelling it was first made with is the
// one listed, even after a write under another spelling.
TEST_F(RegistryTest, NamesMatchWhateverTheirCaseAndKeepTheirFirstSpelling)
{
    HKEY first = Create("MixedCase\\Inner");
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(first));
    uint32_t disposition = 0;
    HKEY second = Create("MIXEDCASE\\inner", &disposition);
    EXPECT_EQ(uint32_t{REG_OPENED_EXISTING_KEY}, disposition);
    EXPECT_EQ(std::vector<std::string>{"MixedCase"}, SubkeyNames(scratch));

    ASSERT_EQ(ERROR_SUCCESS, Write(second, "ValueName", REG_SZ, std::string("old", 4)));
    ASSERT_EQ(ERROR_SUCCESS, Write(second, "VALUENAME", REG_SZ, std::string("new", 4)));
    // The second write replaced the data of the existing value. It neither added a second value
    // nor renamed the first.
    EXPECT_EQ(std::vector<std::string>{"ValueName"}, ValueNames(second));
    EXPECT_EQ(std::string("new", 4), Read(second, "valuename").bytes);
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(second));

    HKEY third = nullptr;
    EXPECT_EQ(ERROR_SUCCESS,
              platform::OpenRegistryKey(scratch, "mixedcase\\INNER", KEY_READ, &third));
    EXPECT_EQ(std::string("new", 4), Read(third, "vAlUeNaMe").bytes);
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(third));
}

// All values are written before the first is read, so one that disturbed its neighbours would be
// noticed.
TEST_F(RegistryTest, ValuesKeepTheirTypeAndExactBytes)
{
    struct Case
    {
        const char* name;
        uint32_t type;
        std::string bytes;
    };
    // Lengths are explicit because the data may hold zeros. "0.1000000015" is 12 characters and
    // its zero makes 13; the number is 0x12345678 with its lowest byte first. A type the system
    // does not define, 0x1234, is kept like any other, and data may be empty or 100,000 bytes
    // long.
    const Case cases[] = {
        {"Text", REG_SZ, std::string("0.1000000015", 13)},
        {"Choices", REG_MULTI_SZ, std::string("A\0B\0\0", 5)},
        {"Number", REG_DWORD, std::string("\x78\x56\x34\x12", 4)},
        {"Binary", REG_BINARY, std::string("\0\xff\x80\x01\0\0", 6)},
        {"Empty", REG_BINARY, std::string()},
        {"Untyped", REG_NONE, std::string("\x7f", 1)},
        {"OwnType", 0x1234, std::string("ab", 2)},
        {"Large", REG_BINARY, std::string(100000, '\xa5')},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(ERROR_SUCCESS, Write(scratch, c.name, c.type, c.bytes)) << c.name;
    }
    for (const Case& c : cases)
    {
        const StoredValue stored = Read(scratch, c.name);
        EXPECT_EQ(ERROR_SUCCESS, stored.result) << c.name;
        EXPECT_EQ(c.type, stored.type) << c.name;
        EXPECT_EQ(c.bytes, stored.bytes) << c.name;
    }

    // Zero bytes may come with no data at all.
    ASSERT_EQ(ERROR_SUCCESS,
              platform::SetRegistryValue(scratch, "Nothing", REG_BINARY, nullptr, 0));
    // The value exists and its data is empty, the same as for a value written with an empty
    // buffer.
    EXPECT_EQ(std::string(), Read(scratch, "Nothing").bytes);
    // But not more.
    EXPECT_EQ(ERROR_NOACCESS, platform::SetRegistryValue(scratch, "Bad", REG_BINARY, nullptr, 4));
}

// The size argument works both ways: it goes in as the room in the buffer and comes out as the
// size of the data. What happens depends on whether there is a buffer, and callers who ask for the
// size first rely on that.
TEST_F(RegistryTest, ASizeQueryReportsTheSizeAndASmallBufferGetsMoreDataAndNothingBeyondIt)
{
    const std::string data("\x01\x02\x03\x04\x05\x06\x07", 7);
    ASSERT_EQ(ERROR_SUCCESS, Write(scratch, "Seven", REG_BINARY, data));

    uint32_t type = 0;
    uint32_t size = 0;
    // Without a buffer this is a question about the size, so it succeeds although the size passed
    // in is 0.
    EXPECT_EQ(ERROR_SUCCESS, platform::QueryRegistryValue(scratch, "Seven", &type, nullptr, &size));
    EXPECT_EQ(7u, size);
    EXPECT_EQ(uint32_t{REG_BINARY}, type);
    // Without a buffer the number passed in has no meaning; 1000 must be replaced by 7.
    size = 1000;
    EXPECT_EQ(ERROR_SUCCESS,
              platform::QueryRegistryValue(scratch, "Seven", nullptr, nullptr, &size));
    EXPECT_EQ(7u, size);

    // With a buffer even a size of 0 is a real read that is too small, not a size query. The type
    // and the full size are still reported, so the caller can make room and try again.
    for (uint32_t given : {0u, 1u, 6u})
    {
        // The buffer is larger than the size claimed for it and filled with a byte that is not in
        // the data, so a write past the claimed size would show.
        std::string buffer(16, '\xee');
        size = given;
        type = 0;
        EXPECT_EQ(ERROR_MORE_DATA,
                  platform::QueryRegistryValue(scratch, "Seven", &type, &buffer[0], &size))
            << given;
        EXPECT_EQ(7u, size) << given;
        EXPECT_EQ(uint32_t{REG_BINARY}, type) << given;
        // Checks the bytes from the claimed size on: for 6 these are the last 10 of 16. What the
        // bytes before them hold after a failed read is left open.
        EXPECT_EQ(std::string(16 - given, '\xee'), buffer.substr(given)) << given;
    }

    std::string buffer(16, '\xee');
    size = 16;
    EXPECT_EQ(ERROR_SUCCESS,
              platform::QueryRegistryValue(scratch, "Seven", nullptr, &buffer[0], &size));
    EXPECT_EQ(7u, size);
    // Seven bytes of data, then nine untouched ones: a buffer with room to spare is not padded or
    // terminated.
    EXPECT_EQ(data + std::string(9, '\xee'), buffer);

    // A buffer without a size cannot be filled within bounds, so the call is refused.
    EXPECT_EQ(ERROR_INVALID_PARAMETER,
              platform::QueryRegistryValue(scratch, "Seven", nullptr, &buffer[0], nullptr));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              platform::QueryRegistryValue(scratch, "Absent", &type, nullptr, &size));
}

// The new data is shorter than the old, 4 bytes after 12, so any part of the old text left behind
// would show in the size or the bytes.
TEST_F(RegistryTest, AnOverwriteReplacesTypeAndData)
{
    ASSERT_EQ(ERROR_SUCCESS, Write(scratch, "Setting", REG_SZ, std::string("a long text", 12)));
    ASSERT_EQ(ERROR_SUCCESS, Write(scratch, "Setting", REG_DWORD, std::string("\x2a\0\0\0", 4)));
    const StoredValue stored = Read(scratch, "Setting");
    EXPECT_EQ(uint32_t{REG_DWORD}, stored.type);
    EXPECT_EQ(std::string("\x2a\0\0\0", 4), stored.bytes);
    EXPECT_EQ(std::vector<std::string>{"Setting"}, ValueNames(scratch));
}

// A null name and an empty one mean the same value, whichever of them is used to write and
// whichever to read.
TEST_F(RegistryTest, TheDefaultValueHasNoNameAndABackslashInAValueNameIsNoPath)
{
    ASSERT_EQ(ERROR_SUCCESS, Write(scratch, nullptr, REG_SZ, std::string("default", 8)));
    EXPECT_EQ(std::string("default", 8), Read(scratch, "").bytes);
    ASSERT_EQ(ERROR_SUCCESS, Write(scratch, "", REG_SZ, std::string("again", 6)));
    EXPECT_EQ(std::string("again", 6), Read(scratch, nullptr).bytes);

    // In a key path a backslash separates levels; in a value name it is an ordinary character, so
    // no subkey "a" appears.
    ASSERT_EQ(ERROR_SUCCESS, Write(scratch, "a\\b", REG_SZ, std::string("x", 2)));
    EXPECT_EQ(std::string("x", 2), Read(scratch, "a\\b").bytes);
    EXPECT_TRUE(SubkeyNames(scratch).empty());
    // The default value is listed too, with an empty name.
    EXPECT_EQ((std::vector<std::string>{"", "a\\b"}), ValueNames(scratch));
}

// Wine lists subkeys and values by name, ASCII letters compared in lower case, so "[" and "_"
// come before the letters. Windows documents no order; it lists subkeys by their names compared
// in upper case (letters before "[" and "_") and values in the order they were made.
TEST_F(RegistryTest, EnumerationListsNamesInTheRegistrysOrder)
{
    // The names are made in a mixed order, so a listing in the order of creation would not pass.
    for (const char* name : {"b", "_x", "A1", "Z", "[", "a", "~", "B2"})
    {
        HKEY key = Create(name);
        EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));
        ASSERT_EQ(ERROR_SUCCESS, Write(scratch, name, REG_SZ, std::string(name) + '\0'));
    }
    // In lower case the first characters have the codes 5B, 5F, 61, 62, 7A and 7E, which gives
    // this order. "a" comes before "A1" because it is the shorter of two names that begin alike.
    const std::vector<std::string> ordered{"[", "_x", "a", "A1", "b", "B2", "Z", "~"};
    EXPECT_EQ(ordered, SubkeyNames(scratch));
    EXPECT_EQ(ordered, ValueNames(scratch));

    std::string name;
    uint32_t type = 0;
    std::vector<unsigned char> data;
    // Index 2 is the third name in the order above. Name, type and data come from one call, the
    // data with its terminating zero.
    ASSERT_EQ(ERROR_SUCCESS, platform::EnumerateRegistryValue(scratch, 2, &name, &type, &data));
    EXPECT_EQ("a", name);
    EXPECT_EQ(uint32_t{REG_SZ}, type);
    EXPECT_EQ((std::vector<unsigned char>{'a', 0}), data);
    // An index past the end is how a caller's loop learns that it is done.
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, platform::EnumerateRegistryKey(scratch, 1000, &name));
}

// The handle to the leaf stays open on purpose while the tree above it is deleted, to see what
// such a handle can still do.
TEST_F(RegistryTest, DeleteTreeRemovesAKeyWithEverythingBelowIt)
{
    HKEY leaf = Create("Doomed\\Child\\Leaf");
    ASSERT_EQ(ERROR_SUCCESS, Write(leaf, "Value", REG_SZ, std::string("v", 2)));
    HKEY kept = Create("Kept");
    ASSERT_EQ(ERROR_SUCCESS, Write(kept, "Value", REG_SZ, std::string("k", 2)));
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(kept));

    // Deletion ignores case as well: "doomed" removes "Doomed" with its subkeys and values, and
    // the key beside it stays.
    EXPECT_EQ(ERROR_SUCCESS, platform::DeleteRegistryTree(scratch, "doomed"));
    EXPECT_EQ(std::vector<std::string>{"Kept"}, SubkeyNames(scratch));
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, platform::OpenRegistryKey(scratch, "Doomed", KEY_READ, &key));
    // Deleting what is already gone is reported as not found, not as success.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, platform::DeleteRegistryTree(scratch, "Doomed"));

    // A handle into the deleted tree stays a handle, to a key that is gone.
    EXPECT_EQ(ERROR_KEY_DELETED, Write(leaf, "Value", REG_SZ, std::string("w", 2)));
    EXPECT_EQ(ERROR_KEY_DELETED, Read(leaf, "Value").result);
    // Nothing can be made below a deleted key, or the tree would come back in part.
    EXPECT_EQ(ERROR_KEY_DELETED, platform::CreateRegistryKey(leaf, "New", KEY_ALL_ACCESS, &key));
    std::string name;
    EXPECT_EQ(ERROR_KEY_DELETED, platform::EnumerateRegistryKey(leaf, 0, &name));
    // The handle itself is still valid and has to be closed like any other.
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(leaf));

    // With no path, what is below the key goes and the key stays.
    ASSERT_EQ(ERROR_SUCCESS, Write(scratch, "Own", REG_SZ, std::string("o", 2)));
    EXPECT_EQ(ERROR_SUCCESS, platform::DeleteRegistryTree(scratch, nullptr));
    EXPECT_TRUE(SubkeyNames(scratch).empty());
    EXPECT_TRUE(ValueNames(scratch).empty());
    // The emptied key must still be usable through the same handle. The tests of parameter lists
    // depend on this when they clear a key between cases.
    EXPECT_EQ(ERROR_SUCCESS, Write(scratch, "After", REG_SZ, std::string("a", 2)));
}

// Each function must check the handle before anything else it is given, and answer
// ERROR_INVALID_HANDLE for a closed, an invented and a null handle alike.
TEST_F(RegistryTest, AClosedOrMadeUpHandleIsInvalid)
{
    HKEY closed = Create("Closed");
    // An assertion, since the closed handle is used below and a failed close would make the rest
    // meaningless.
    ASSERT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(closed));
    // Goes through uintptr_t because a number of another size than a pointer should not be cast to
    // a handle directly.
    HKEY madeUp = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x12345678));
    for (HKEY handle : {closed, madeUp, static_cast<HKEY>(nullptr)})
    {
        HKEY key = nullptr;
        uint32_t size = 0;
        std::string name;
        uint32_t type = 0;
        std::vector<unsigned char> data;
        EXPECT_EQ(ERROR_INVALID_HANDLE, platform::OpenRegistryKey(handle, "x", KEY_READ, &key));
        EXPECT_EQ(ERROR_INVALID_HANDLE,
                  platform::CreateRegistryKey(handle, "x", KEY_ALL_ACCESS, &key));
        EXPECT_EQ(ERROR_INVALID_HANDLE,
                  platform::QueryRegistryValue(handle, "x", nullptr, nullptr, &size));
        EXPECT_EQ(ERROR_INVALID_HANDLE, Write(handle, "x", REG_SZ, std::string("x", 2)));
        EXPECT_EQ(ERROR_INVALID_HANDLE, platform::EnumerateRegistryKey(handle, 0, &name));
        EXPECT_EQ(ERROR_INVALID_HANDLE,
                  platform::EnumerateRegistryValue(handle, 0, &name, &type, &data));
        EXPECT_EQ(ERROR_INVALID_HANDLE, platform::DeleteRegistryTree(handle, "x"));
        // For the first handle this is a second close, which must be reported and not end in a
        // crash.
        EXPECT_EQ(ERROR_INVALID_HANDLE, platform::CloseRegistryKey(handle));
    }
    // The predefined roots are never closed.
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(HKEY_CURRENT_USER));
    // Opens the scratch key from the root by its full path, to show that the root still works
    // after the close above.
    HKEY again = nullptr;
    EXPECT_EQ(ERROR_SUCCESS,
              platform::OpenRegistryKey(HKEY_CURRENT_USER, path.c_str(), KEY_READ, &again));
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(again));
}

// Wine checks the handle's rights for values and listing, not for opening or creating below it;
// Windows documents that creating a subkey needs KEY_CREATE_SUB_KEY on the parent too.
TEST_F(RegistryTest, AHandleDoesOnlyWhatItWasOpenedFor)
{
    ASSERT_EQ(ERROR_SUCCESS, Write(scratch, "Value", REG_SZ, std::string("v", 2)));
    HKEY child = Create("Child");
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(child));

    // A second handle to the scratch key, opened with fewer rights. Rights belong to the handle,
    // so the scratch handle keeps its own and is used for the checks around it.
    HKEY reader = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              platform::OpenRegistryKey(HKEY_CURRENT_USER, path.c_str(), KEY_READ, &reader));
    // The refused write must also leave the data alone, which the next line checks.
    EXPECT_EQ(ERROR_ACCESS_DENIED, Write(reader, "Value", REG_SZ, std::string("w", 2)));
    EXPECT_EQ(std::string("v", 2), Read(reader, "Value").bytes);
    EXPECT_EQ(std::vector<std::string>{"Child"}, SubkeyNames(reader));
    // Emptying a key changes it, so the right to read is not enough.
    EXPECT_EQ(ERROR_ACCESS_DENIED, platform::DeleteRegistryTree(reader, nullptr));
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(reader));

    // The opposite case: KEY_SET_VALUE lets the handle write a value but not read back, size or
    // list anything.
    HKEY writer = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              platform::OpenRegistryKey(HKEY_CURRENT_USER, path.c_str(), KEY_SET_VALUE, &writer));
    EXPECT_EQ(ERROR_SUCCESS, Write(writer, "Value", REG_SZ, std::string("w", 2)));
    uint32_t size = 0;
    // Even a question about the size alone counts as reading.
    EXPECT_EQ(ERROR_ACCESS_DENIED,
              platform::QueryRegistryValue(writer, "Value", nullptr, nullptr, &size));
    std::string name;
    uint32_t type = 0;
    std::vector<unsigned char> data;
    EXPECT_EQ(ERROR_ACCESS_DENIED, platform::EnumerateRegistryKey(writer, 0, &name));
    EXPECT_EQ(ERROR_ACCESS_DENIED,
              platform::EnumerateRegistryValue(writer, 0, &name, &type, &data));
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(writer));
    // Read through the scratch handle, since the writing one may not look at what it wrote.
    EXPECT_EQ(std::string("w", 2), Read(scratch, "Value").bytes);
}

// The limits Windows documents: 255 characters for a key name, 16,383 for a value name, 512
// levels of keys. Wine takes a key name of 256 characters too (so does Windows, by others'
// accounts) and refuses longer ones up to its limit of 260 characters for the path of one call,
// beyond which it says ERROR_MORE_DATA. It does not enforce the depth; our hive refuses a key
// below the 512th level (posix/HiveLimitTest.cpp).
TEST_F(RegistryTest, NamesAndDepthUpToTheDocumentedLimitsWorkAndLongerNamesAreRefused)
{
    struct Case
    {
        size_t length;
        long result;
    };
    // The lengths lie on both sides of 256, which is left out because its treatment is not
    // documented.
    for (const Case& c : {Case{255, ERROR_SUCCESS}, Case{257, ERROR_INVALID_PARAMETER}})
    {
        const std::string name(c.length, 'k');
        HKEY key = nullptr;
        EXPECT_EQ(c.result,
                  platform::CreateRegistryKey(scratch, name.c_str(), KEY_ALL_ACCESS, &key))
            << c.length;
        // Opening checks the length as creating does: 257 characters give ERROR_INVALID_PARAMETER,
        // not the "not found" that a missing key gives.
        EXPECT_EQ(c.result, platform::OpenRegistryKey(scratch, name.c_str(), KEY_READ, &key))
            << c.length;
        if (c.result == ERROR_SUCCESS)
        {
            EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));
        }
    }
    // The refused name must not have been shortened and stored.
    EXPECT_EQ(std::vector<std::string>{std::string(255, 'k')}, SubkeyNames(scratch));

    // No value can have a longer name, so asking for one finds nothing.
    const std::string longest(16383, 'v');
    const std::string tooLong(16384, 'v');
    EXPECT_EQ(ERROR_SUCCESS, Write(scratch, longest.c_str(), REG_SZ, std::string("x", 2)));
    EXPECT_EQ(std::string("x", 2), Read(scratch, longest.c_str()).bytes);
    // Writing refuses the long name outright, whereas reading it below says not found, so the two
    // results differ for the same name.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, Write(scratch, tooLong.c_str(), REG_SZ, "x"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, Read(scratch, tooLong.c_str()).result);
    EXPECT_EQ(std::vector<std::string>{longest}, ValueNames(scratch));

    // The scratch key lies two levels below the root; the deepest key the limit allows, made 30
    // levels a call, holds values like any other.
    HKEY deepest = nullptr;
    // A second handle to the scratch key, because the loop closes each handle it moves on from and
    // the scratch handle has to stay open.
    ASSERT_EQ(ERROR_SUCCESS, platform::OpenRegistryKey(scratch, nullptr, KEY_ALL_ACCESS, &deepest));
    // Starts at 2 for the scratch key's own depth and adds what each call made. 510 levels are
    // missing, which is 17 calls of 30.
    for (int depth = 2; depth < 512;)
    {
        std::string levels = "d";
        // The second condition keeps a last, shorter step from going below level 512.
        for (int level = 1; level < 30 && depth + level < 512; ++level)
        {
            levels += "\\d";
        }
        HKEY next = nullptr;
        ASSERT_EQ(ERROR_SUCCESS,
                  platform::CreateRegistryKey(deepest, levels.c_str(), KEY_ALL_ACCESS, &next))
            << depth;
        // The new key is made relative to the old handle, so the old one can be closed only after
        // that.
        EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(deepest));
        deepest = next;
        // A path of n levels is n letters and n - 1 backslashes, 2n - 1 characters. For 30 levels
        // that is 59, and (59 + 1) / 2 gives 30 again; 59 is also well under the 260 characters
        // allowed in one call.
        depth += static_cast<int>(levels.size() + 1) / 2;
    }
    EXPECT_EQ(ERROR_SUCCESS, Write(deepest, "Deep", REG_SZ, std::string("512", 4)));
    EXPECT_EQ(std::string("512", 4), Read(deepest, "Deep").bytes);
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(deepest));
}

} // namespace
