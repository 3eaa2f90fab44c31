// DoubleZeroString built from an arbitrary flat buffer: the list holds exactly the strings
// before the first empty one, and every access agrees with them.

#include "fuzz/FuzzCheck.h"
#include "results/DoubleZeroString.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The flat text as a caller hands it in: whatever bytes, then the two closing NULs.
    std::string flat(reinterpret_cast<const char*>(data), size);
    flat.append(2, '\0');

    std::vector<std::string> expected;
    for (size_t at = 0; flat[at] != '\0'; at += expected.back().size() + 1)
    {
        expected.emplace_back(flat.c_str() + at);
    }

    DoubleZeroString list;
    list.AddDoubleZero(flat.data());
    FUZZ_CHECK(list.GetCount() == expected.size());
    size_t flatSize = 1;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
    {
        FUZZ_CHECK(list.Length(i) == expected[i].size());
        FUZZ_CHECK(std::memcmp(list.Get(i), expected[i].c_str(), expected[i].size() + 1) == 0);
        // Find answers the first equal string.
        const int found = list.Find(expected[i].c_str());
        FUZZ_CHECK(found >= 0 && static_cast<unsigned int>(found) <= i);
        FUZZ_CHECK(expected[static_cast<size_t>(found)] == expected[i]);
        flatSize += expected[i].size() + 1;
    }
    FUZZ_CHECK(list.Size() == flatSize);
    FUZZ_CHECK(std::memcmp(static_cast<const char*>(list), flat.data(), flatSize - 1) == 0);
    FUZZ_CHECK(static_cast<const char*>(list)[flatSize - 1] == '\0');

    // Built string by string, copied and assigned, and appended to a list that has strings:
    // the same flat text every time.
    DoubleZeroString added;
    for (const std::string& s : expected)
    {
        added.Add(s.c_str());
    }
    DoubleZeroString copy(list);
    DoubleZeroString assigned;
    assigned.Add("before");
    assigned = added;
    for (const DoubleZeroString* other : {&added, &copy, &assigned})
    {
        FUZZ_CHECK(other->Size() == list.Size());
        FUZZ_CHECK(std::memcmp(static_cast<const char*>(*other), static_cast<const char*>(list),
                               list.Size()) == 0);
    }
    DoubleZeroString appended;
    appended.Add("first");
    appended.AddDoubleZero(flat.data());
    FUZZ_CHECK(appended.GetCount() == expected.size() + 1);
    FUZZ_CHECK(std::strcmp(appended.Get(0), "first") == 0);
    return 0;
}
