/*
 * Turns an error or warning into text, writes it to the category's output and asks the user in a
 * message box how to go on. ReportWarning and ReportFatal take the lock, format into the shared
 * messageBuffer and call Warning or Fatal, which take the lock again and so need it recursive.
 * BeginReport sets reporting for the length of one report; since the lock keeps other threads out,
 * finding it set means the same thread has come back in. Dialog codes pack buttons, icon and
 * default button, and small helpers translate them into Windows styles and answers.
 */
#include "common/src/base/ErrorManager.h"

#include "common/src/base/InstanceManager.h"
#include "platform/Debugger.h"
#include "platform/MessageBox.h"
#include "platform/ScopedLock.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vek
{
namespace
{
alignas(ErrorManager) unsigned char storage[sizeof(ErrorManager)];
std::atomic<ErrorManager*> instance{nullptr};

ErrorManager* Create()
{
    return new (storage) ErrorManager;
}

void Destroy()
{
    if (ErrorManager* errors = InstanceManager::Take(instance))
    {
        errors->~ErrorManager();
    }
}

// Windows message box styles and results.
const unsigned MbTopmost = 0x40000;
const unsigned MbDefButton2 = 0x100;
const unsigned MbDefButton3 = 0x200;
const unsigned MbOk = 0;
const int IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7;

const std::uint32_t IconMask = 0x00000F00;
const std::uint32_t DefaultButtonMask = 0xF0000000;

struct ButtonSet
{
    std::uint32_t code;
    unsigned style;
    int answers[3]; // in button order; 0 past the last button
};

const ButtonSet buttonSets[] = {
    {10, 5, {AnswerRetry, AnswerCancel, 0}},           // MB_RETRYCANCEL
    {13, 2, {AnswerAbort, AnswerRetry, AnswerIgnore}}, // MB_ABORTRETRYIGNORE
    {16, 0, {AnswerOk, 0, 0}},                         // MB_OK
    {18, 1, {AnswerOk, AnswerCancel, 0}},              // MB_OKCANCEL
    {96, 4, {AnswerYes, AnswerNo, 0}},                 // MB_YESNO
    {98, 3, {AnswerYes, AnswerNo, AnswerCancel}},      // MB_YESNOCANCEL
};

// The button set of a code: everything outside the icon and default-button fields.
const ButtonSet* FindButtons(std::uint32_t code)
{
    // DialogFatal, 0x20000860, leaves 0x60, which is 96, the Yes/No set. Bits 12 to 27 stay in, so
    // a code with one of them set matches nothing.
    const std::uint32_t buttons = code & ~(IconMask | DefaultButtonMask);
    for (const ButtonSet& set : buttonSets)
    {
        if (set.code == buttons)
        {
            return &set;
        }
    }
    return nullptr;
}

unsigned IconStyle(std::uint32_t code)
{
    switch (code & IconMask)
    {
    case 0x100:
        return 0x30; // MB_ICONEXCLAMATION
    case 0x200:
        return 0x40; // MB_ICONASTERISK
    case 0x400:
        return 0x20; // MB_ICONQUESTION
    case 0x800:
        return 0x10; // MB_ICONHAND
    default:
        return 0;
    }
}

unsigned DefaultButtonStyle(std::uint32_t code)
{
    switch (code >> 28)
    {
    case 0x2:
        return MbDefButton2;
    case 0x4:
        return MbDefButton3;
    default:
        return MbOk; // the first button
    }
}

// Appends `piece` as far as the buffer allows, keeping the terminating NUL.
void Append(char* text, std::size_t capacity, const char* piece)
{
    const std::size_t used = std::strlen(text);
    std::strncat(text, piece, capacity - 1 - used);
}
} // namespace

ErrorManager* ErrorManager::Get()
{
    return InstanceManager::Get(instance, InstanceManager::SingletonErrorManager, &Create,
                                &Destroy);
}

ErrorManager::ErrorManager() : categoryCount(0), reporting(0)
{
    messageBuffer[0] = '\0';
    // AddCategory tests output for null before releasing it, so the records have to be zeroed
    // first.
    std::memset(categories, 0, sizeof(categories));
    lock.Initialize();
    // AddCategory takes the lock, so the lock is initialized above. The order matters: the ids
    // come out as 0, 1 and 2, the values of CategoryRoot, CategoryDefault and CategoryBase.
    AddCategory(-1, "Root");
    AddCategory(CategoryRoot, "Default");
    AddCategory(CategoryRoot, "Base");
}

ErrorManager::~ErrorManager()
{
    for (std::uint32_t id = 0; id < categoryCount; ++id)
    {
        if (categories[id].output != nullptr)
        {
            categories[id].output->Release();
        }
    }
    defaultOutput.Release();
    lock.Destroy();
}

int ErrorManager::AddCategory(int parentId, const char* name)
{
    platform::ScopedLock hold(lock);
    if (categoryCount == MaxCategories)
    {
        return -1;
    }
    Category& category = categories[categoryCount];
    category.flags = 9;
    category.parentId = parentId;
    // Only the pointer is kept, so the name has to outlive the manager.
    category.name = name;
    // Taken before the old output is released, so that the count cannot drop to zero in between if
    // both are defaultOutput.
    defaultOutput.AddReference();
    if (category.output != nullptr)
    {
        category.output->Release();
    }
    category.output = &defaultOutput;
    return static_cast<int>(categoryCount++);
}

int ErrorManager::RegisterAllocatorCategory(int parentId, const char* name)
{
    platform::ScopedLock hold(lock);
    // The lock is held here and taken again inside, so no other thread's registration comes
    // between the new record and its option names.
    const int id = AddCategory(parentId, name);
    if (id >= 0)
    {
        Category& category = categories[id];
        category.optionNames[0] = "Validate FreeList";
        category.optionNames[1] = "Auto-Validate Allocator";
        category.optionNames[2] = "Real-Time Logging";
        category.optionCount = 3;
    }
    return id;
}

const ErrorManager::Category* ErrorManager::FindCategory(int id) const
{
    return id >= 0 && static_cast<std::uint32_t>(id) < categoryCount ? &categories[id] : nullptr;
}

const char* ErrorManager::FormatMessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const char* text = FormatMessageV(format, args);
    va_end(args);
    return text;
}

// The result is the shared buffer itself, good until the next call overwrites it. A null format
// and a formatting error both give an empty string.
const char* ErrorManager::FormatMessageV(const char* format, va_list args)
{
    messageBuffer[0] = '\0';
    if (format != nullptr && std::vsnprintf(messageBuffer, MessageCapacity, format, args) < 0)
    {
        messageBuffer[0] = '\0';
    }
    return messageBuffer;
}

int ErrorManager::Fatal(int categoryId, const char* message, const char* file, unsigned long line)
{
    platform::ScopedLock hold(lock);
    if (!BeginReport())
    {
        // A nested report gets Ignore, with no text and no box: the default-button field of 4
        // picks the third answer. ReportFatal then skips its break and aborts.
        return DefaultAnswer(DialogWarning);
    }
    // A separate buffer, because message may be messageBuffer itself, as it is from ReportFatal,
    // and snprintf must not read from the buffer it writes.
    char text[MessageCapacity];
    std::snprintf(text, sizeof(text),
                  "\nFatal Error\n\nMessage: %s\n\nFilename: %s\nLineNo: %u\n\nDo you want to "
                  "debug ?\n",
                  message != nullptr ? message : "None", file, static_cast<unsigned>(line));
    WriteToCategory(categoryId, text);
    // If the box cannot be shown, the default answer is No and the process aborts.
    const int answer = ShowMessageBox(DialogFatal, "Error", text);
    if (answer == AnswerNo)
    {
        std::abort();
    }
    if (answer != AnswerYes)
    {
        platform::BreakIntoDebugger();
    }
    reporting = 0;
    return answer;
}

int ErrorManager::Warning(int categoryId, std::uint32_t* neverShowAgain, const char* message,
                          const char* file, unsigned long line)
{
    platform::ScopedLock hold(lock);
    if (!BeginReport())
    {
        return DefaultAnswer(DialogWarning);
    }
    char text[MessageCapacity] = "";
    char number[24];
    std::snprintf(number, sizeof(number), "%lu", line);
    Append(text, sizeof(text), message != nullptr ? message : "");
    Append(text, sizeof(text), "\n\nFilename: ");
    Append(text, sizeof(text), file);
    Append(text, sizeof(text), "\nLineNo: ");
    Append(text, sizeof(text), number);
    Append(text, sizeof(text), "\n\nPress 'Retry' to debug\n");
    WriteToCategory(categoryId, text);

    int answer;
    // The text has been written out already: the flag silences only the box, and the answer is
    // then Ignore.
    if (*neverShowAgain != 0)
    {
        answer = DefaultAnswer(DialogWarning);
    }
    else
    {
        answer = ShowMessageBox(DialogWarning, "Warning", text);
        switch (answer)
        {
        case AnswerAbort:
            std::abort();
        // Left to the caller, which breaks into the debugger on this answer, as ReportWarning
        // does.
        case AnswerRetry:
            break;
        case AnswerIgnore:
            // This answer replaces Ignore, so Warning returns Yes or No from here. If the box
            // cannot be shown, the default is Yes and the flag stays clear.
            answer = ShowMessageBox(DialogWarningAgain, "Warning",
                                    "Do you want to see again any new occurence of this warning ?");
            if (answer == AnswerNo)
            {
                *neverShowAgain = 1;
            }
            break;
        default:
            platform::BreakIntoDebugger();
            break;
        }
    }
    reporting = 0;
    return answer;
}

void ErrorManager::ReportWarning(int categoryId, std::uint32_t* neverShowAgain, const char* file,
                                 unsigned long line, const char* format, ...)
{
    ErrorManager* errors = Get();
    if (errors == nullptr)
    {
        return;
    }
    platform::ScopedLock hold(errors->lock);
    va_list args;
    va_start(args, format);
    const char* message = errors->FormatMessageV(format, args);
    va_end(args);
    if (errors->Warning(categoryId, neverShowAgain, message, file, line) == AnswerRetry)
    {
        platform::BreakIntoDebugger();
    }
}

void ErrorManager::ReportFatal(int categoryId, const char* file, unsigned long line,
                               const char* format, ...)
{
    if (ErrorManager* errors = Get())
    {
        platform::ScopedLock hold(errors->lock);
        va_list args;
        va_start(args, format);
        const char* message = errors->FormatMessageV(format, args);
        va_end(args);
        if (errors->Fatal(categoryId, message, file, line) == AnswerYes)
        {
            platform::BreakIntoDebugger();
        }
    }
    // Reached whenever Fatal returns, and also when there is no manager; the block above has
    // released the lock by then.
    std::abort();
}

int ErrorManager::ShowMessageBox(std::uint32_t code, const char* caption, const char* text)
{
    // DialogWarning gives 0x40000 | 0x30 | 0x200, and its button set adds 2, so the style is
    // 0x40232.
    unsigned style = MbTopmost | IconStyle(code) | DefaultButtonStyle(code);
    if (const ButtonSet* buttons = FindButtons(code))
    {
        style |= buttons->style;
    }
    else
    {
        platform::BreakIntoDebugger(); // a programming error; shown as an OK box
    }
    switch (platform::ShowMessageBox(text, caption, style))
    {
    case IdOk:
        return AnswerOk;
    case IdCancel:
        return AnswerCancel;
    case IdAbort:
        return AnswerAbort;
    case IdRetry:
        return AnswerRetry;
    case IdIgnore:
        return AnswerIgnore;
    case IdYes:
        return AnswerYes;
    case IdNo:
        return AnswerNo;
    default:
        return DefaultAnswer(code);
    }
}

int ErrorManager::DefaultAnswer(std::uint32_t code)
{
    const ButtonSet* buttons = FindButtons(code);
    // The index of the default button is the number of doublings of 1 that reach the field.
    const std::uint32_t field = code >> 28;
    unsigned index = 0;
    // Fields 0 and 1 give index 0, 2 gives 1 and 4 gives 2. Field 8 gives 3 and is refused below,
    // as is field 4 with a Yes/No set, whose third answer is 0.
    for (std::uint32_t value = 1; value < field; value *= 2)
    {
        ++index;
    }
    if (buttons == nullptr || index >= 3 || buttons->answers[index] == 0)
    {
        platform::BreakIntoDebugger(); // a programming error
        return 0;
    }
    return buttons->answers[index];
}

// The caller holds the lock and has to clear reporting when its report ends, or every later report
// would be refused.
bool ErrorManager::BeginReport()
{
    if (reporting != 0)
    {
        platform::BreakIntoDebugger();
        return false;
    }
    reporting = 1;
    return true;
}

void ErrorManager::WriteToCategory(int categoryId, const char* text)
{
    // An id out of range falls back to Default, which the constructor adds, so the index below is
    // valid.
    if (categoryId < 0 || static_cast<std::uint32_t>(categoryId) >= categoryCount)
    {
        categoryId = CategoryDefault;
    }
    if (ErrorOutput* output = categories[categoryId].output)
    {
        output->Write(text);
    }
}

} // namespace vek
