/*
 * Gathers text in one fixed buffer and sends it to the debugger output when the buffer fills or a
 * flush is asked for. Print formats on its own stack and hands the result to Write, which acquires
 * the buffer on demand; FlushPending emits the rest and lets the buffer go. A non-null begin means
 * the buffer is held, and the lock guards it together with pos, end and total.
 */
#include "common/src/base/DebuggerStream.h"

#include "common/src/base/DebuggerStreamBuffer.h"
#include "common/src/base/InstanceManager.h"
#include "platform/ScopedLock.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace vek
{
namespace
{
// Both objects live in static storage and are built in place on first use.
alignas(DebuggerStreamBuffer) unsigned char bufferStorage[sizeof(DebuggerStreamBuffer)];
alignas(DebuggerStream) unsigned char streamStorage[sizeof(DebuggerStream)];
std::atomic<DebuggerStream*> instance{nullptr};

DebuggerStream* Create()
{
    return new (streamStorage) DebuggerStream(new (bufferStorage) DebuggerStreamBuffer);
}

void Destroy()
{
    if (DebuggerStream* stream = InstanceManager::Take(instance))
    {
        // The stream goes first, because its destructor still flushes through the buffer. Both
        // live in static storage, so only the destructors run.
        stream->~DebuggerStream();
        reinterpret_cast<DebuggerStreamBuffer*>(bufferStorage)->~DebuggerStreamBuffer();
    }
}

const std::uint32_t PrintCapacity = 2048;
} // namespace

DebuggerStream* DebuggerStream::Get()
{
    return InstanceManager::Get(instance, InstanceManager::SingletonDebuggerStream, &Create,
                                &Destroy);
}

DebuggerStream::DebuggerStream(DebuggerStreamBuffer* buffer)
    : buffer(buffer), begin(nullptr), pos(nullptr), end(nullptr), total(0)
{
    lock.Initialize();
}

DebuggerStream::~DebuggerStream()
{
    // Takes the lock, so it has to come before lock.Destroy().
    FlushPending();
    lock.Destroy();
}

std::uint32_t DebuggerStream::Write(const void* data, std::uint32_t length)
{
    platform::ScopedLock hold(lock);
    if (begin == nullptr)
    {
        buffer->Acquire(total, &begin, &pos, &end);
    }
    std::uint32_t space = static_cast<std::uint32_t>(end - pos);
    // With no room the loop below would never shorten length and would not end.
    if (space == 0)
    {
        return 0;
    }
    const char* from = static_cast<const char*>(data);
    const std::uint32_t accepted = length;
    // A write that fills the buffer exactly emits it too.
    while (length >= space)
    {
        std::memcpy(pos, from, space);
        total += space;
        buffer->FlushAll(begin);
        buffer->Acquire(total, &begin, &pos, &end);
        from += space;
        length -= space;
        space = static_cast<std::uint32_t>(end - pos);
    }
    // Less than space is left here, so pos stays short of end. On an empty stream 2500 bytes go
    // out as 1023 and 1023, and the last 454 wait here.
    std::memcpy(pos, from, length);
    pos += length;
    total += length;
    return accepted;
}

void DebuggerStream::FlushPending()
{
    platform::ScopedLock hold(lock);
    if (begin != nullptr)
    {
        buffer->Flush(begin, pos);
        // Makes the next Write acquire the buffer afresh and a second flush do nothing.
        begin = nullptr;
    }
}

std::uint32_t DebuggerStream::Print(const char* format, ...)
{
    char text[PrintCapacity];
    text[0] = '\0'; // what is left after a formatting error is cut to a string
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    std::uint32_t length;
    // A result of 2048 or more means the text was cut, and a negative one means an error; in both
    // cases the length is measured from the buffer instead.
    if (written >= 0 && static_cast<std::uint32_t>(written) < PrintCapacity)
    {
        length = static_cast<std::uint32_t>(written);
    }
    else
    {
        text[PrintCapacity - 1] = '\0';
        length = static_cast<std::uint32_t>(std::strlen(text));
    }
    return length != 0 ? Write(text, length) : 0;
}

} // namespace vek
