/*
 * Drives the error manager through its categories, warnings, fatal reports and message boxes, with
 * the capture standing in for the user. A test queues Windows box results, triggers a report, then
 * compares the returned answer, the boxes shown and the text written to the debugger output.
 * Fixture tests use a manager of their own, while a few go through the process-wide singletons.
 * The last tests cover a singleton whose creation fails once and a fatal report that ends the
 * process.
 */
#include "common/src/base/ErrorManager.h"
#include "common/src/base/InstanceManager.h"
#include "common/src/base/memory/DefaultAllocators.h"
#include "common/src/base/memory/MemoryCategory.h"
#include "tests/base/ReportCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

namespace
{

using vek::ErrorManager;

// Windows message box results.
const int IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7;

// The full text made from the arguments in Warn(); the box and the debugger output both carry it
// unchanged.
const char WarningText[] = "Out of pages\n\nFilename: pool.cpp\nLineNo: 12\n\nPress 'Retry' to "
                           "debug\n";
const char AgainQuestion[] = "Do you want to see again any new occurence of this warning ?";

// Each test gets a new manager, so category ids start again at 3 and no report is left open by
// another test. The capture is declared first and therefore outlives the manager.
class ErrorManagerTest : public testing::Test
{
protected:
    // The flag behind site belongs to the caller and is kept between calls: 0 lets the boxes
    // appear, 1 silences them.
    int Warn(std::uint32_t* site)
    {
        return errors->Warning(ErrorManager::CategoryBase, site, "Out of pages", "pool.cpp", 12);
    }

    ReportCapture capture;
    std::unique_ptr<ErrorManager> errors = std::make_unique<ErrorManager>();
};

TEST_F(ErrorManagerTest, StartsWithTheRootCategories)
{
    const struct
    {
        // The position in this table is the category's id, and -1 marks a category without a
        // parent.
        const char* name;
        int parent;
    } expected[] = {{"Root", -1}, {"Default", 0}, {"Base", 0}};
    ASSERT_EQ(3, errors->CategoryCount());
    for (int id = 0; id < 3; ++id)
    {
        const ErrorManager::Category* category = errors->FindCategory(id);
        EXPECT_STREQ(expected[id].name, category->name);
        EXPECT_EQ(expected[id].parent, category->parentId);
        EXPECT_EQ(9u, category->flags);
        EXPECT_EQ(0u, category->optionCount);
    }
    EXPECT_EQ(nullptr, errors->FindCategory(3));
}

TEST_F(ErrorManagerTest, AllocatorCategoriesCarryTheirOptions)
{
    const int id = errors->RegisterAllocatorCategory(ErrorManager::CategoryBase, "BigAlloc");
    EXPECT_EQ(3, id);
    const ErrorManager::Category* category = errors->FindCategory(id);
    EXPECT_STREQ("BigAlloc", category->name);
    EXPECT_EQ(2, category->parentId);
    ASSERT_EQ(3u, category->optionCount);
    EXPECT_STREQ("Validate FreeList", category->optionNames[0]);
    EXPECT_STREQ("Auto-Validate Allocator", category->optionNames[1]);
    EXPECT_STREQ("Real-Time Logging", category->optionNames[2]);
}

TEST_F(ErrorManagerTest, CategoriesRunOutAtSixtyFour)
{
    // Three of the 64 places are taken from the start, so ids 3 to 63 are still free. The next
    // request gets -1 and leaves the count as it was.
    for (int id = 3; id < 64; ++id)
    {
        ASSERT_EQ(id, errors->AddCategory(0, "Filler"));
    }
    EXPECT_EQ(-1, errors->AddCategory(0, "One too many"));
    EXPECT_EQ(64, errors->CategoryCount());
}

TEST(ErrorManagerSingleton, GetsMemoryUnderBaseWithTheFirstAllocator)
{
    // Asking for an allocator has to come first, because "Memory" is registered along with the
    // first one.
    ASSERT_NE(nullptr, vek::GetAllocator(vek::AllocatorFrameworkObject));
    ErrorManager* errors = ErrorManager::Get();
    ASSERT_NE(nullptr, errors);
    const ErrorManager::Category* memory = errors->FindCategory(vek::GetMemoryCategory());
    ASSERT_NE(nullptr, memory);
    EXPECT_STREQ("Memory", memory->name);
    EXPECT_EQ(ErrorManager::CategoryBase, memory->parentId);
    EXPECT_EQ(vek::GetMemoryCategory(),
              vek::GetAllocator(vek::AllocatorFrameworkObject)->GetCategory());
}

TEST_F(ErrorManagerTest, FormatMessageKeeps2047Characters)
{
    const std::string longText(3000, 'x');
    EXPECT_EQ(std::string(2047, 'x'), errors->FormatMessage("%s", longText.c_str()));
    EXPECT_STREQ("", errors->FormatMessage(nullptr));
    EXPECT_STREQ("size 48", errors->FormatMessage("size %u", 48u));
}

TEST_F(ErrorManagerTest, WarningAnswers)
{
    const struct
    {
        // Results are Windows codes as the box returns them, while the answer is the runtime's own
        // code. In the first case Ignore brings up the second question, and No to that sets the
        // flag to 1 and becomes the return value.
        std::deque<int> results; // of the boxes, in order
        int answer;
        std::uint32_t flag;
        size_t boxes;
    } cases[] = {
        {{IdIgnore, IdNo}, vek::AnswerNo, 1, 2}, // don't show again
        {{IdIgnore, IdYes}, vek::AnswerYes, 0, 2},
        {{IdRetry}, vek::AnswerRetry, 0, 1},
        {{IdCancel}, vek::AnswerCancel, 0, 1}, // not a button of the box: returned as is
        {{}, vek::AnswerYes, 0, 2},            // no box: Ignore, then Yes by default
    };
    for (const auto& c : cases)
    {
        capture.boxes.clear();
        capture.answers = c.results;
        std::uint32_t site = 0;
        EXPECT_EQ(c.answer, Warn(&site));
        EXPECT_EQ(c.flag, site);
        // Stops the test here on a wrong count, since the boxes are indexed below.
        ASSERT_EQ(c.boxes, capture.boxes.size());
        EXPECT_EQ(WarningText, capture.boxes[0].text);
        EXPECT_EQ("Warning", capture.boxes[0].caption);
        EXPECT_EQ(0x40232u, capture.boxes[0].style);
        if (c.boxes == 2)
        {
            EXPECT_EQ(AgainQuestion, capture.boxes[1].text);
            EXPECT_EQ("Warning", capture.boxes[1].caption);
            EXPECT_EQ(0x40004u, capture.boxes[1].style);
        }
    }
}

TEST_F(ErrorManagerTest, AWarningFromASilencedSiteIsOnlyWritten)
{
    std::uint32_t site = 0;
    // Silences the site the way a user would: Ignore the warning, then No to seeing it again.
    capture.answers = {IdIgnore, IdNo};
    Warn(&site);
    ASSERT_EQ(2u, capture.boxes.size());
    capture.outputs.clear();

    EXPECT_EQ(vek::AnswerIgnore, Warn(&site));
    // Still the two boxes of the first warning; the second one added none.
    EXPECT_EQ(2u, capture.boxes.size());
    ASSERT_EQ(1u, capture.outputs.size());
    EXPECT_EQ(WarningText, capture.outputs[0]);
}

TEST_F(ErrorManagerTest, WarningTextIsCutToTheBuffer)
{
    // Starting with a silenced site keeps the boxes out, so only the written text is examined.
    std::uint32_t site = 1;
    const std::string longMessage(3000, 'm');
    errors->Warning(ErrorManager::CategoryBase, &site, longMessage.c_str(), "pool.cpp", 12);
    // The stream emits it in buffer-sized pieces.
    std::string written;
    for (const std::string& output : capture.outputs)
    {
        written += output;
    }
    // The limit applies to the whole text, not to the message alone: 3000 characters of message
    // use it up, and the file name and line number are lost.
    EXPECT_EQ(std::string(2047, 'm'), written);
}

TEST_F(ErrorManagerTest, FatalWithoutAMessageSaysNone)
{
    // Yes lets the call return; No would end the process, as the death test below shows.
    capture.answers = {IdYes};
    EXPECT_EQ(vek::AnswerYes, errors->Fatal(ErrorManager::CategoryBase, nullptr, "alloc.cpp", 7));
    const std::string text = "\nFatal Error\n\nMessage: None\n\nFilename: alloc.cpp\nLineNo: "
                             "7\n\nDo you want to debug ?\n";
    ASSERT_EQ(1u, capture.boxes.size());
    EXPECT_EQ(text, capture.boxes[0].text);
    EXPECT_EQ("Error", capture.boxes[0].caption);
    EXPECT_EQ(0x40114u, capture.boxes[0].style);
    ASSERT_EQ(1u, capture.outputs.size());
    EXPECT_EQ(text, capture.outputs[0]);
}

TEST_F(ErrorManagerTest, FatalAnsweredOtherwiseReturnsTheAnswer)
{
    // Cancel is not a button of this Yes/No box, so it stands for an answer that neither debugs
    // nor ends the process.
    capture.answers = {IdCancel};
    EXPECT_EQ(vek::AnswerCancel, errors->Fatal(ErrorManager::CategoryBase, "m", "f", 1));
    // The report is closed again: the next one shows its box.
    capture.answers = {IdYes};
    // Were the first report still open, this one would count as nested and return Ignore without a
    // box.
    EXPECT_EQ(vek::AnswerYes, errors->Fatal(ErrorManager::CategoryBase, "m", "f", 1));
    EXPECT_EQ(2u, capture.boxes.size());
}

TEST_F(ErrorManagerTest, UnknownCategoriesReportAsDefault)
{
    // One id below the range, the first unused one in a new manager, and one beyond the 64 places.
    for (int id : {-1, 3, 1000})
    {
        capture.outputs.clear();
        std::uint32_t site = 1;
        EXPECT_EQ(vek::AnswerIgnore, errors->Warning(id, &site, "Out of pages", "pool.cpp", 12));
        ASSERT_EQ(1u, capture.outputs.size()) << id;
        EXPECT_EQ(WarningText, capture.outputs[0]);
    }
}

// These are globals because duringBox is a plain function pointer, so the lambdas assigned to it
// cannot capture anything.
ErrorManager* reentered;
int innerAnswer;

TEST_F(ErrorManagerTest, AReportInsideAReportIsIgnoredSilently)
{
    reentered = errors.get();
    const struct
    {
        void (*inner)();
    } cases[] = {
        {[]
         {
             std::uint32_t site = 0;
             innerAnswer = reentered->Warning(ErrorManager::CategoryBase, &site, "inner", "f", 1);
         }},
        {[] { innerAnswer = reentered->Fatal(ErrorManager::CategoryBase, "inner", "f", 1); }},
    };
    for (const auto& c : cases)
    {
        capture.boxes.clear();
        capture.outputs.clear();
        // Set again for each case, since the capture clears it before running it. That clearing
        // also keeps a nested box from starting the action again.
        capture.duringBox = c.inner;
        // One answer is enough because the inner report must show no box. If it did, it would take
        // this Retry, as the action runs before the outer box is answered, and the outer check
        // would fail.
        capture.answers = {IdRetry};
        // Cleared so that the second case cannot pass on the answer left by the first.
        innerAnswer = 0;
        std::uint32_t site = 0;
        EXPECT_EQ(vek::AnswerRetry, Warn(&site));
        EXPECT_EQ(vek::AnswerIgnore, innerAnswer);
        EXPECT_EQ(1u, capture.boxes.size());
        // The inner text is not even written, unlike a warning from a silenced site.
        EXPECT_EQ(1u, capture.outputs.size());
    }
}

TEST(ErrorManagerDialogs, MapCodesToStylesAndResultsToAnswers)
{
    ReportCapture capture;
    // Each code gives both a Windows style and a default answer. For 0x4000010D the style 0x40232
    // means topmost, third button as default, warning icon and Abort/Retry/Ignore; the third
    // button is Ignore, hence the default answer. A default answer of 0 means that the button
    // asked for does not exist.
    const struct
    {
        std::uint32_t code;
        unsigned style;
        int defaultAnswer;
    } codes[] = {
        {0x10, 0x40000, vek::AnswerOk},
        {0x20000860, 0x40114, vek::AnswerNo},
        {0x4000010D, 0x40232, vek::AnswerIgnore},
        {0x10000060, 0x40004, vek::AnswerYes},
        {0x2000020A, 0x40145, vek::AnswerCancel}, // Retry/Cancel, asterisk
        {0x40000462, 0x40223, vek::AnswerCancel}, // Yes/No/Cancel, question, third
        {0x30000062, 0x40003, vek::AnswerCancel}, // field 3: first in style, third answer
        {0x30000012, 0x40001, 0},                 // ...which OK/Cancel does not have
        {0x60000010, 0x40000, 0},                 // no third button
        {0x07, 0x40000, 0},                       // unknown buttons: an OK box
    };
    for (const auto& c : codes)
    {
        // The capture's queue is empty throughout this loop, so each box returns 0 and the default
        // answer is used.
        capture.boxes.clear();
        EXPECT_EQ(c.defaultAnswer, ErrorManager::DefaultAnswer(c.code)) << std::hex << c.code;
        // A box that cannot be shown gives the default answer.
        EXPECT_EQ(c.defaultAnswer, ErrorManager::ShowMessageBox(c.code, "caption", "text"));
        ASSERT_EQ(1u, capture.boxes.size());
        EXPECT_EQ(c.style, capture.boxes[0].style) << std::hex << c.code;
    }

    const struct
    {
        int result;
        int answer;
    } results[] = {{IdOk, vek::AnswerOk},         {IdCancel, vek::AnswerCancel},
                   {IdAbort, vek::AnswerAbort},   {IdRetry, vek::AnswerRetry},
                   {IdIgnore, vek::AnswerIgnore}, {IdYes, vek::AnswerYes},
                   {IdNo, vek::AnswerNo},         {42, vek::AnswerIgnore}};
    // The result alone decides the answer: Yes or OK is translated although this box has no such
    // button. The unlisted 42 becomes Ignore.
    for (const auto& r : results)
    {
        capture.answers = {r.result};
        EXPECT_EQ(r.answer, ErrorManager::ShowMessageBox(0x4000010D, "c", "t")) << r.result;
    }
}

TEST_F(ErrorManagerTest, ReportWarningFormatsAndReports)
{
    std::uint32_t site = 0;
    capture.answers = {IdRetry}; // breaks into the debugger only when one is attached
    ErrorManager::ReportWarning(ErrorManager::CategoryBase, &site, "pool.cpp", 12, "Out of %s",
                                "pages");
    ASSERT_EQ(1u, capture.boxes.size());
    EXPECT_EQ(WarningText, capture.boxes[0].text);
}

// Any singleton would do; the page manager's slot is unused in this program.
std::atomic<int*> flaky{nullptr};
// A static object, so the singleton made from it needs no freeing.
int flakyObject;
int creations;

// Throws on its first call only. The count goes up before the throw, so failed attempts are
// included.
int* CreateFlaky()
{
    if (++creations == 1)
    {
        throw std::runtime_error("first creation fails");
    }
    return &flakyObject;
}

TEST(InstanceManager, ACreationThatThrowsIsTriedAgain)
{
    ReportCapture capture;
    // Makes the same request each time. The teardown passed along only takes the pointer out of
    // the slot, and needs no capture because the slot is a global.
    const auto get = []
    {
        return vek::InstanceManager::Get(flaky, vek::InstanceManager::SingletonPageManager,
                                         &CreateFlaky, [] { vek::InstanceManager::Take(flaky); });
    };
    EXPECT_THROW(get(), std::runtime_error);
    EXPECT_EQ(&flakyObject, get());
    // Served from the slot: the creator ran once to fail and once to succeed, and this third
    // request leaves the count at 2.
    EXPECT_EQ(&flakyObject, get());
    EXPECT_EQ(2, creations);
    EXPECT_TRUE(capture.boxes.empty());
}

using ErrorManagerDeathTest = ErrorManagerTest;

// GoogleTest runs suites whose names end in DeathTest before the others, which is what the alias
// is for; the fixture is unchanged.
TEST_F(ErrorManagerDeathTest, FatalAnsweredNoEndsTheProcess)
{
    // The answering handler runs in the child and writes the box's text where the test reads.
    platform::SetMessageBoxHandler(
        [](const char* text, const char*, unsigned, void*)
        {
            // EXPECT_DEATH matches its pattern against the child's stderr. What the capture
            // records in the child would be lost with it, so this handler takes the capture's
            // place.
            std::fputs(text, stderr);
            return IdNo;
        },
        nullptr);
    EXPECT_DEATH(errors->Fatal(ErrorManager::CategoryBase, "Heap corrupt", "alloc.cpp", 7),
                 "Message: Heap corrupt");
    // The same ending through the static form, which builds the message from a format and its
    // arguments.
    EXPECT_DEATH(ErrorManager::ReportFatal(ErrorManager::CategoryBase, "alloc.cpp", 7,
                                           "Unable to find an allocator owner for %s", "0x10"),
                 "Message: Unable to find an allocator owner for 0x10");
}

} // namespace
