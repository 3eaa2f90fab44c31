#include "common/src/base/memory/DefaultAllocators.h"
#include "common/src/base/memory/MemoryException.h"
#include "common/src/base/memory/PageManager.h"
#include "parameters/Parameter.h"
#include "parameters/ParameterList.h"
#include "tests/base/ReportCapture.h"

#include <gtest/gtest.h>

namespace
{

// Lists and the parameters their factories make live in blocks of the general allocator's
// parts, whichever module asks for them.
TEST(ParameterMemory, ListsAndParametersComeFromTheGeneralAllocator)
{
    vek::GetAllocator(vek::AllocatorGeneral);
    const vek::Allocator* parts[] = {vek::GetAllocator(vek::AllocatorPool),
                                     vek::GetAllocator(vek::AllocatorPacked)};
    const auto general = [&parts](const void* p)
    {
        const vek::Allocator* owner = vek::PageManager::Get()->GetOwner(p);
        return owner != nullptr && (owner == parts[0] || owner == parts[1]);
    };
    int value = 0;
    auto* list = new ParameterList;
    list->AddInt(1, "Int", "", &value, nullptr);
    EXPECT_TRUE(general(list));
    EXPECT_TRUE(general(list->GetAt(0)));
    delete list;
}

TEST(ParameterMemory, RunningOutThrowsTheRuntimesException)
{
    ReportCapture capture; // answers the allocator's warning
    EXPECT_THROW(ParameterList::operator new(0xFFFFFFFFu), vek::MemoryException);
    EXPECT_THROW(Parameter::operator new(0xFFFFFFFFu), vek::MemoryException);
}

} // namespace
