#include "plugins/perf/StreamingCopy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

const size_t Guard = 64;
const unsigned char Untouched = 0xAA;

// A buffer of `size` bytes aligned to 16 bytes, with `Guard` untouched bytes after it.
class AlignedBytes
{
public:
    explicit AlignedBytes(size_t size) : size(size), storage(size + Guard + 16, Untouched) {}

    unsigned char* Data()
    {
        const uintptr_t base = reinterpret_cast<uintptr_t>(storage.data());
        return storage.data() + ((16 - base % 16) % 16);
    }

    // Whether the guard after the buffer is as it was.
    bool GuardKept()
    {
        for (size_t i = 0; i < Guard; ++i)
        {
            if (Data()[size + i] != Untouched)
            {
                return false;
            }
        }
        return true;
    }

private:
    size_t size;
    std::vector<unsigned char> storage;
};

class StreamingCopySizes : public testing::TestWithParam<size_t>
{
};

TEST_P(StreamingCopySizes, CopiesEveryByteAndNothingPastTheEnd)
{
    const size_t size = GetParam();
    AlignedBytes source(size);
    AlignedBytes target(size);
    for (size_t i = 0; i < size; ++i)
    {
        source.Data()[i] = static_cast<unsigned char>(i * 131 + i / 256 + 7);
    }
    Perf::StreamingCopy(reinterpret_cast<char*>(target.Data()),
                        reinterpret_cast<const char*>(source.Data()), size);
    for (size_t i = 0; i < size; ++i)
    {
        ASSERT_EQ(target.Data()[i], source.Data()[i]) << "byte " << i << " of " << size;
    }
    EXPECT_TRUE(target.GuardKept());
}

TEST_P(StreamingCopySizes, FillsEveryByteWithOneAndNothingPastTheEnd)
{
    const size_t size = GetParam();
    AlignedBytes target(size);
    Perf::StreamingFill(reinterpret_cast<char*>(target.Data()), size);
    for (size_t i = 0; i < size; ++i)
    {
        ASSERT_EQ(target.Data()[i], 1) << "byte " << i << " of " << size;
    }
    EXPECT_TRUE(target.GuardKept());
}

// One step of the copy, a few, and more than a large page's worth.
INSTANTIATE_TEST_SUITE_P(Sizes, StreamingCopySizes,
                         testing::Values(64, 64 * 3, 4096 + 64 * 5, (2u << 20) + 64));

} // namespace
