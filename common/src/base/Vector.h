#pragma once

#include "common/src/base/memory/ContainerAllocatorGeneralAlloc.h"

#include <vector>

namespace vek
{

// The framework's growable array: the standard vector over the general allocator.
template <class T, class A = ContainerAllocatorGeneralAlloc<T>> using Vector = std::vector<T, A>;

} // namespace vek
