#include "common/src/base/memory/MemoryCategory.h"

namespace vek
{
namespace
{
int memoryCategory = -1;
} // namespace

int GetMemoryCategory()
{
    return memoryCategory;
}

} // namespace vek
