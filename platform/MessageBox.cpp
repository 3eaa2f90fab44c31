/*
 * Sends each message box to the installed handler, or to the system's own when there is none.
 */
#include "platform/MessageBox.h"

#include "platform/SystemMessageBox.h"

#include <atomic>

namespace platform
{
namespace
{
std::atomic<MessageBoxHandler> installedHandler{nullptr};
std::atomic<void*> installedContext{nullptr};
} // namespace

int ShowMessageBox(const char* text, const char* caption, unsigned int style)
{
    if (MessageBoxHandler handler = installedHandler.load())
    {
        return handler(text, caption, style, installedContext.load());
    }
    return ShowSystemMessageBox(text, caption, style);
}

void SetMessageBoxHandler(MessageBoxHandler handler, void* context)
{
    // Stored before the handler, so that a call which sees a newly installed handler does not miss
    // its context.
    installedContext.store(context);
    installedHandler.store(handler);
}

} // namespace platform
