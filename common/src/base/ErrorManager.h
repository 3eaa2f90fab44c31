#pragma once

#include "common/src/base/DebuggerErrorOutput.h"
#include "platform/Export.h"
#include "platform/RecursiveLock.h"

#include <cstdarg>
#include <cstdint>

namespace vek
{

// Answers of a report or message box (bit values).
enum Answer
{
    AnswerAbort = 1,
    AnswerCancel = 2,
    AnswerIgnore = 4,
    AnswerRetry = 8,
    AnswerOk = 16,
    AnswerYes = 32,
    AnswerNo = 64,
};

// Dialog codes: buttons in bits 7-0, icon in bits 11-8, default button in bits 31-28.
enum DialogCode : std::uint32_t
{
    DialogSingletonError = 0x10,     // OK, no icon
    DialogFatal = 0x20000860,        // Yes/No, stop icon, default No
    DialogWarning = 0x4000010D,      // Abort/Retry/Ignore, exclamation icon, default Ignore
    DialogWarningAgain = 0x10000060, // Yes/No, no icon, default Yes
};

// Reports fatal errors and warnings of the base runtime: the text goes to the category's
// output (the debugger output) and then to the user in a modal message box, whose answer
// decides whether the program breaks into the debugger, aborts or carries on. A static
// singleton created on first use.
class ErrorManager
{
public:
    static const int MaxCategories = 64;
    static const int MaxOptions = 32;
    static const std::uint32_t MessageCapacity = 2048;

    enum
    {
        CategoryRoot = 0,
        CategoryDefault = 1,
        CategoryBase = 2,
    };

    struct Category
    {
        std::uint32_t reserved;
        std::uint32_t flags;
        std::int32_t parentId; // -1 for none
        ErrorOutput* output;   // holds a reference
        std::uint32_t optionCount;
        const char* name;
        const char* optionNames[MaxOptions];
    };

    // The process-wide error manager, created on first use; null after teardown.
    static ErrorManager* Get();

    ErrorManager();
    ~ErrorManager();
    ErrorManager(const ErrorManager&) = delete;
    ErrorManager& operator=(const ErrorManager&) = delete;

    // Adds a category writing to the default output; returns its id, or -1 when all are taken
    // (reports in -1 then go to "Default").
    int AddCategory(int parentId, const char* name);
    // A category of an allocator, with its three option names.
    int RegisterAllocatorCategory(int parentId, const char* name);
    int CategoryCount() const { return static_cast<int>(categoryCount); }
    // The record of a category, or null for an unknown id.
    const Category* FindCategory(int id) const;

    // The lock of reports and of the shared message buffer. Callers hold it from before
    // FormatMessage until after the report.
    platform::RecursiveLock& GetLock() { return lock; }
    // printf into the shared message buffer (2047 characters at most); null formats to "".
    const char* FormatMessage(const char* format, ...) HWPROBE_PRINTF(2, 3);

    // A fatal error: written out, then asked whether to debug. Returns AnswerYes (the caller
    // breaks into the debugger and aborts); answered No, it aborts the process itself.
    int Fatal(int categoryId, const char* message, const char* file, unsigned long line);
    // A warning: written out, then shown unless `*neverShowAgain` (the call site's own flag) is
    // set. Ignore asks whether to show the site's warnings again; No sets the flag.
    int Warning(int categoryId, std::uint32_t* neverShowAgain, const char* message,
                const char* file, unsigned long line);

    // The reporting convention of the runtime's own code, in one call: format the text under
    // the lock and report it; break into the debugger on Retry (warning) or Yes (fatal).
    static void ReportWarning(int categoryId, std::uint32_t* neverShowAgain, const char* file,
                              unsigned long line, const char* format, ...) HWPROBE_PRINTF(5, 6);
    [[noreturn]] static void ReportFatal(int categoryId, const char* file, unsigned long line,
                                         const char* format, ...) HWPROBE_PRINTF(4, 5);

    // Shows a box for a dialog code and maps the button pressed to an answer; a box that
    // cannot be shown gives the default button's answer.
    static int ShowMessageBox(std::uint32_t code, const char* caption, const char* text);
    static int DefaultAnswer(std::uint32_t code);

private:
    // Opens a report: false (after a debugger break) when one is already open on this thread.
    bool BeginReport();
    const char* FormatMessageV(const char* format, va_list args);
    void WriteToCategory(int categoryId, const char* text);

    char messageBuffer[MessageCapacity];
    Category categories[MaxCategories];
    std::uint32_t categoryCount;
    platform::RecursiveLock lock;
    std::uint8_t reporting;
    DebuggerErrorOutput defaultOutput;
};

} // namespace vek
