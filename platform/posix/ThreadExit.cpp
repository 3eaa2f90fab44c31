/*
 * Runs a hook at thread exit through a pthread key's destructor, which is called only for threads
 * whose value is non-null.
 */
#include "platform/ThreadExit.h"

#include <pthread.h>

namespace platform
{
namespace
{
pthread_key_t key;
} // namespace

bool InstallThreadExitHook(ThreadExitFunction function)
{
    return pthread_key_create(&key, function) == 0;
}

// Deleting the key runs no destructors for values still set.
void RemoveThreadExitHook()
{
    pthread_key_delete(key);
}

void SetThreadExitValue(void* value)
{
    pthread_setspecific(key, value);
}

} // namespace platform
