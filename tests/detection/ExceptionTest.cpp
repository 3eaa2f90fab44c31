/*
 * Pins down the message texts of the framework's exceptions, which handler catches which
 * exception, and that copies own their message. The messages are compared in full, line breaks
 * included, so a change of wording in an exception class must be repeated in the table here. The
 * program needs no application object or plug-in for this.
 */
#include "detection/DLLLoadFailedException.h"
#include "detection/DependencyCycleFoundException.h"
#include "detection/DependencyNotFoundException.h"
#include "detection/DetectionFailedException.h"
#include "detection/ResultIndexOutOfBoundException.h"
#include "detection/ResultNotFoundException.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace Detection;

// Supplies just the identifier and name that the dependency cycle message prints. It creates no
// working object, so it cannot be run.
class NamedTest : public ITestDescriptor
{
public:
    NamedTest(int id, const char* name) : id(id), name(name) {}
    PluginManagerAPI::IPluginObject* CreateInstance() override { return nullptr; }
    void ReleaseInstance(PluginManagerAPI::IPluginObject*) override {}
    void Release() override {}
    const char* GetName() override { return name; }
    PluginManagerAPI::PluginID GetPluginID() override { return id; }
    int GetVersion() override { return 1; }

private:
    int id;
    const char* name;
};

TEST(ExceptionMessages, AreBuiltExactly)
{
    NamedTest test(12, "Memory");
    // Messages are copied into strings because the exceptions are temporaries, gone once the table
    // is built. In the last row, 4294967295 is 2^32 - 1; those 32 bits read as a signed number are
    // -1, which is what the message shows. In the "boom 100%" row the percent sign must come
    // through untouched.
    const struct
    {
        std::string message;
        std::string expected;
    } cases[] = {
        {Exception().GetErrorMsg(), ""},
        {TestManagerException().GetErrorMsg(), ""},
        {ResultDBException().GetErrorMsg(), ""},
        {DetectionFailedException("boom 100%").GetErrorMsg(), "boom 100%"},
        {DLLLoadFailedException("C:\\x\\a.tst").GetErrorMsg(),
         "The application exited because it failed to load the following library:\r\nC:\\x\\a.tst"},
        {DependencyNotFoundException(PluginDependency(7, "X")).GetErrorMsg(),
         "The application exited because the following dependency could not be found:\r\n"
         "ID: 7\r\nDescription: X"},
        {DependencyCycleFoundException(&test).GetErrorMsg(),
         "The application exited because the following test is in a dependency cycle:\r\n"
         "ID: 12\r\nName: Memory"},
        {ResultNotFoundException("directx/numd3dadapters").GetErrorMsg(),
         "Result not found : directx/numd3dadapters"},
        {ResultIndexOutOfBoundException(5).GetErrorMsg(), "Index out of bound: 5"},
        {ResultIndexOutOfBoundException(4294967295ul).GetErrorMsg(), "Index out of bound: -1"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, c.message);
    }
}

TEST(ExceptionHierarchy, HandlersCatchTheirSubtrees)
{
    // Runs the thrower and names the handler that caught its exception. Handlers are tried from
    // top to bottom, so the general Exception has to stay last; placed first, it would also take
    // the exceptions derived from it.
    auto caughtAs = [](auto thrower)
    {
        std::string seen;
        try
        {
            thrower();
        }
        catch (const TestManagerException&)
        {
            seen = "TestManagerException";
        }
        catch (const ResultDBException&)
        {
            seen = "ResultDBException";
        }
        catch (const Exception&)
        {
            seen = "Exception";
        }
        return seen;
    };
    EXPECT_EQ("ResultDBException", caughtAs([] { throw ResultNotFoundException("k"); }));
    EXPECT_EQ("ResultDBException", caughtAs([] { throw ResultIndexOutOfBoundException(1); }));
    EXPECT_EQ("TestManagerException",
              caughtAs([] { throw DependencyNotFoundException(PluginDependency(1, "d")); }));
    // These two belong to neither subtree and so fall through to the last handler.
    EXPECT_EQ("Exception", caughtAs([] { throw DetectionFailedException("x"); }));
    EXPECT_EQ("Exception", caughtAs([] { throw DLLLoadFailedException("x"); }));
}

TEST(ExceptionCopies, KeepTheirMessageAfterTheOriginalIsGone)
{
    // Held by pointer so that it can be destroyed before the copies are read.
    auto original = std::make_unique<ResultNotFoundException>("a/b");
    ResultNotFoundException copy(*original);
    DetectionFailedException assigned("other");
    // The temporary dies at the end of this statement, so the assignment has to take over its
    // text, not a pointer to it.
    assigned = DetectionFailedException(original->GetErrorMsg());
    // From here on, a copy that merely shared the original's buffer would be reading freed memory.
    original.reset();
    EXPECT_STREQ("Result not found : a/b", copy.GetErrorMsg());
    EXPECT_STREQ("Result not found : a/b", assigned.GetErrorMsg());
}

} // namespace
