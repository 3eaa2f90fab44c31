#include "common/src/base/BasicString.h"
#include "common/src/base/memory/DefaultAllocators.h"
#include "common/src/base/memory/FrameworkObject.h"
#include "common/src/base/memory/HeapAllocator.h"
#include "common/src/base/memory/MemoryException.h"
#include "tests/base/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// An allocator that has nothing to give and counts what it is asked to free.
class EmptyAllocator : public vek::HeapAllocator
{
public:
    void* Malloc(uint32_t) override { return nullptr; }
    void Free(void*) override { ++frees; }
    int frees = 0;
};

TEST(AllocOrThrow, ThrowsMemoryExceptionCaughtAsTheRuntimeBase)
{
    EmptyAllocator empty;
    try
    {
        vek::AllocOrThrow(&empty, 16);
        FAIL() << "nothing was thrown";
    }
    catch (const vek::Exception& caught)
    {
        EXPECT_STREQ("There is not enough memory!", caught.GetMessage());
    }
    EXPECT_THROW(vek::AllocOrThrow(nullptr, 16), vek::MemoryException);
}

TEST(AllocOrThrow, ContainersThrowWhenTheirAllocatorIsEmpty)
{
    EmptyAllocator empty;
    vek::ContainerAllocatorGeneralAlloc<char> allocator(&empty);
    vek::BasicString text(allocator);
    EXPECT_THROW(text.assign(100, 'x'), vek::MemoryException);
}

// The general allocator refuses a size near 4 GB with the exhaustion warning, so the paths that
// throw on exhaustion throw.
TEST(AllocOrThrow, ThrowsForSizesNearFourGigabytesFromTheGeneralAllocator)
{
    ReportCapture capture;
    const uint32_t size = 0xFFFFFF80u;
    EXPECT_THROW(vek::AllocOrThrow(vek::GetAllocator(vek::AllocatorGeneral), size),
                 vek::MemoryException);
    vek::BasicString text;
    // A 32-bit string refuses such a length itself, before asking its allocator.
    if (size - 1 <= text.max_size())
    {
        EXPECT_THROW(text.reserve(size - 1), vek::MemoryException);
    }
    EXPECT_FALSE(capture.boxes.empty());
}

// Zero bytes are served as one, so that null still means "the old block is valid".
TEST(HeapAllocator, ReallocToZeroBytesKeepsABlock)
{
    vek::HeapAllocator heap;
    char* block = static_cast<char*>(heap.Malloc(16));
    ASSERT_NE(nullptr, block);
    block[0] = 'h';
    char* resized = static_cast<char*>(heap.Realloc(block, 0));
    ASSERT_NE(nullptr, resized);
    EXPECT_EQ('h', resized[0]);
    heap.Free(resized);
}

TEST(RuntimeException, KeepsAtMost4095Characters)
{
    const std::string longText(5000, 'm');
    const vek::Exception kept(longText.c_str());
    EXPECT_EQ(std::string(4095, 'm'), kept.GetMessage());
    EXPECT_STREQ("", vek::Exception(nullptr).GetMessage());
}

TEST(DefaultAllocators, KindThreeAndUnknownKindsHaveNone)
{
    EXPECT_EQ(nullptr, vek::GetAllocator(vek::AllocatorNone));
    EXPECT_EQ(nullptr, vek::GetAllocator(7));
    EXPECT_NE(nullptr, vek::GetAllocator(vek::AllocatorFrameworkObject));
    EXPECT_NE(nullptr, vek::GetAllocator(vek::AllocatorGeneral));
}

struct Framed : vek::FrameworkObject
{
    int value = 0;
};

TEST(FrameworkObject, DeleteWithAnotherAllocatorStillFreesThroughTheFrameworkAllocator)
{
    EmptyAllocator other;
    Framed* object = new Framed;
    object->~Framed();
    Framed::operator delete(object, &other);
    EXPECT_EQ(0, other.frees);

    Framed* array = new Framed[3];
    EXPECT_EQ(0, array[2].value);
    delete[] array;
}

} // namespace
