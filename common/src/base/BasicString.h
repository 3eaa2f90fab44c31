#pragma once

#include "common/src/base/memory/ContainerAllocatorGeneralAlloc.h"

#include <string>

namespace vek
{

// The framework's narrow string: the standard string over the general allocator.
using BasicString =
    std::basic_string<char, std::char_traits<char>, ContainerAllocatorGeneralAlloc<char>>;

} // namespace vek
