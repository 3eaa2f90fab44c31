/*
 * Defaults the special members out of line; copying a descriptor also copies its list of
 * dependencies.
 */
#include "detection/ITestDescriptor.h"

namespace Detection
{

ITestDescriptor::ITestDescriptor() = default;

ITestDescriptor::ITestDescriptor(const ITestDescriptor& other) = default;

ITestDescriptor& ITestDescriptor::operator=(const ITestDescriptor& other) = default;

ITestDescriptor::~ITestDescriptor() = default;

} // namespace Detection
