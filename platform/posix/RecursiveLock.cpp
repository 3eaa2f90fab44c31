#include "platform/RecursiveLock.h"

#include <new>
#include <pthread.h>

namespace platform
{
namespace
{
pthread_mutex_t* Native(unsigned char* storage)
{
    return reinterpret_cast<pthread_mutex_t*>(storage);
}
} // namespace

void RecursiveLock::Initialize()
{
    static_assert(sizeof(pthread_mutex_t) <= sizeof(storage), "lock storage too small");
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(new (storage) pthread_mutex_t, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

void RecursiveLock::Destroy()
{
    pthread_mutex_destroy(Native(storage));
}

void RecursiveLock::Enter()
{
    pthread_mutex_lock(Native(storage));
}

void RecursiveLock::Leave()
{
    pthread_mutex_unlock(Native(storage));
}

} // namespace platform
