/*
 * Checks that framework exceptions keep their type and message across a module boundary, in both
 * directions. The fixture loads a small library for each test, looks up its functions by name and
 * unloads it afterwards. Each exception is caught and destroyed inside the test body, while the
 * module is still loaded.
 */
#include "detection/DetectionFailedException.h"
#include "detection/ResultNotFoundException.h"
#include "platform/Module.h"
#include "platform/ProgramPath.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Loads the fixture module the way plug-ins are loaded: at run time, by path.
class CrossModuleException : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path separator tells the platforms apart: a backslash means Windows and ".dll",
        // anything else ".so".
        const std::string suffix = platform::PathSeparator() == '\\' ? ".dll" : ".so";
        module = platform::LoadModule(
            (platform::GetProgramDirectory() + "thrower_fixture" + suffix).c_str());
        ASSERT_NE(nullptr, module);
    }
    void TearDown() override { platform::UnloadModule(module); }

    template <class Function> Function Find(const char* name)
    {
        // The cast is unchecked, so the type given by the caller must match the exported
        // function's real signature.
        return reinterpret_cast<Function>(platform::FindModuleSymbol(module, name));
    }

    platform::ModuleHandle module = nullptr;
};

TEST_F(CrossModuleException, ThrownInAModuleIsCaughtByItsBaseClassHere)
{
    auto throwResultNotFound = Find<void (*)(const char*)>("ThrowResultNotFound");
    ASSERT_NE(nullptr, throwResultNotFound);
    try
    {
        throwResultNotFound("display/width");
        FAIL() << "nothing was thrown";
    }
    catch (const Detection::ResultDBException& caught)
    {
        // Caught by reference to the base class, yet the message built by the derived one is
        // intact.
        EXPECT_STREQ("Result not found : display/width", caught.GetErrorMsg());
    }
}

TEST_F(CrossModuleException, ThrownHereUnwindsThroughTheModule)
{
    auto callThrough = Find<int (*)(void (*)(void*), void*)>("CallThrough");
    ASSERT_NE(nullptr, callThrough);
    try
    {
        // The lambda captures nothing, so it converts to the plain function pointer that
        // CallThrough takes. Its exception has to unwind through the module's frame to reach the
        // handler below.
        callThrough([](void*) { throw Detection::DetectionFailedException("from the host"); },
                    nullptr);
        FAIL() << "nothing was thrown";
    }
    catch (const Detection::Exception& caught)
    {
        EXPECT_STREQ("from the host", caught.GetErrorMsg());
    }
}

} // namespace
