#include "common/src/base/AddressFormat.h"
#include "common/src/base/DebuggerStream.h"
#include "common/src/base/ErrorManager.h"
#include "common/src/base/InstanceManager.h"
#include "common/src/base/memory/DefaultAllocators.h"
#include "common/src/base/memory/PageManager.h"
#include "common/src/base/memory/PageManagerNative.h"
#include "tests/base/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The singletons named by the lines "InstanceManager: <event> <name>" of the output.
std::vector<std::string> Named(const std::vector<std::string>& outputs, const std::string& event)
{
    const std::string prefix = "InstanceManager: " + event + " ";
    std::vector<std::string> names;
    for (const std::string& line : outputs)
    {
        if (line.compare(0, prefix.size(), prefix) == 0)
        {
            names.push_back(line.substr(prefix.size(), line.size() - prefix.size() - 1));
        }
    }
    return names;
}

// An allocation line of a leak report: address, tab, size.
std::string Allocation(uintptr_t address, unsigned size)
{
    char line[64];
    std::snprintf(line, sizeof(line), HWPROBE_ADDRESS "\t%14u", address, size);
    return line;
}

// Every allocation line of the leak reports in the output (texts may split lines anywhere).
std::vector<std::string> ReportedAllocations(const std::vector<std::string>& outputs)
{
    std::string all;
    for (const std::string& text : outputs)
    {
        all += text;
    }
    std::vector<std::string> lines;
    std::istringstream stream(all);
    for (std::string line; std::getline(stream, line);)
    {
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        if (line.compare(0, 2, "0x") == 0)
        {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string MissingText(const char* name)
{
    return std::string("The program is trying to get the singleton instance for class ") + name +
           " but the instance is NULL. Probably that you are trying to access it after it has "
           "been deinitialized!!!\nThe program will crash shortly!";
}

// This program tears the runtime down half way through, so it holds this one test only.
// Diagnostics are asked for, so that registrations and teardowns are traced.
TEST(SingletonTeardown, RunsInReverseOrderAndLeavesEveryGetterNull)
{
    static char diagnostics[] = "HWPROBE_DEBUG_OUTPUT=stderr";
    putenv(diagnostics);
    ReportCapture capture;
    // The first allocation creates the singletons it needs, inner ones registered first.
    vek::Allocator* general = vek::GetAllocator(vek::AllocatorGeneral);
    ASSERT_NE(nullptr, general);
    general->Free(vek::AllocOrThrow(general, 100));
    // Left outstanding: the teardown's leak report must list these two and nothing else.
    const uintptr_t leakedSmall = reinterpret_cast<uintptr_t>(vek::AllocOrThrow(general, 100));
    const uintptr_t leakedLarge = reinterpret_cast<uintptr_t>(vek::AllocOrThrow(general, 1000));
    const std::vector<std::string> registered = Named(capture.outputs, "registered");
    EXPECT_EQ(
        (std::vector<std::string>{"InstanceManager", "vek::DebuggerStream", "ErrorManager",
                                  "allocator kind 4", "PageManagerNative", "PageManager",
                                  "allocator kind 0", "allocator kind 1", "allocator kind 2"}),
        registered);

    vek::InstanceManager::RunTeardowns();
    std::vector<std::string> reversed(registered.rbegin(), registered.rend());
    EXPECT_EQ(reversed, Named(capture.outputs, "tore down"));
    EXPECT_TRUE(capture.boxes.empty());
    // "BigAlloc" goes before the pool (registered after it).
    EXPECT_EQ(
        (std::vector<std::string>{Allocation(leakedLarge, 1008), Allocation(leakedSmall, 112)}),
        ReportedAllocations(capture.outputs));

    // Table slots are null without a box and nothing is created again.
    capture.outputs.clear();
    for (int kind = 0; kind <= 4; ++kind)
    {
        EXPECT_EQ(nullptr, vek::GetAllocator(kind)) << kind;
    }
    EXPECT_TRUE(capture.boxes.empty());

    // The named singletons show the box, then return null.
    EXPECT_EQ(nullptr, vek::PageManager::Get());
    EXPECT_EQ(nullptr, vek::PageManagerNative::Get());
    EXPECT_EQ(nullptr, vek::ErrorManager::Get());
    EXPECT_EQ(nullptr, vek::DebuggerStream::Get());
    EXPECT_EQ(nullptr, vek::InstanceManager::GetInstanceLock());
    const char* names[] = {"PageManager", "PageManagerNative", "ErrorManager",
                           "vek::DebuggerStream", "InstanceManager"};
    ASSERT_EQ(5u, capture.boxes.size());
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(MissingText(names[i]), capture.boxes[i].text);
        EXPECT_EQ("FATAL SINGLETON ERROR", capture.boxes[i].caption);
        EXPECT_EQ(0x40000u, capture.boxes[i].style);
    }
    EXPECT_TRUE(capture.outputs.empty());

    // The unload's own run finds nothing left to do.
    vek::InstanceManager::RunTeardowns();
    EXPECT_TRUE(capture.outputs.empty());
}

} // namespace
