#include "results/DoubleZeroString.h"

#include <cstring>
#include <new>

namespace
{
const unsigned int InitialCapacity = 256;
}

DoubleZeroString::DoubleZeroString() : text(nullptr), capacity(0), length(0)
{
    Empty();
}

DoubleZeroString::DoubleZeroString(const DoubleZeroString& other) : DoubleZeroString()
{
    AddDoubleZero(other.text);
}

DoubleZeroString& DoubleZeroString::operator=(const DoubleZeroString& other)
{
    if (this != &other)
    {
        Empty();
        AddDoubleZero(other.text);
    }
    return *this;
}

DoubleZeroString::~DoubleZeroString()
{
    DeleteBuffer();
}

void DoubleZeroString::Empty()
{
    // Allocate first, so that a failure leaves the list as it was.
    char* fresh = new char[InitialCapacity];
    fresh[0] = '\0';
    fresh[1] = '\0';
    std::vector<uint32_t>().swap(offsets);
    DeleteBuffer();
    text = fresh;
    capacity = InitialCapacity;
    length = 0;
}

void DoubleZeroString::Add(const char* s)
{
    const size_t n = std::strlen(s);
    // Everything that can fail comes first, so that a failed Add leaves the list as it was.
    if (offsets.size() == offsets.capacity())
    {
        offsets.reserve(offsets.empty() ? 8 : offsets.size() * 2);
    }
    // Sizes are 32-bit; a longer list could never be allocated.
    if (n >= UINT32_MAX - 1 - length)
    {
        throw std::bad_alloc();
    }
    const unsigned int needed = length + static_cast<unsigned int>(n) + 1;
    Grow(needed);
    std::memcpy(text + length, s, n + 1);
    offsets.push_back(length);
    length = needed;
    text[length] = '\0';
}

void DoubleZeroString::AddDoubleZero(const char* p)
{
    while (*p != '\0')
    {
        Add(p);
        p += std::strlen(p) + 1;
    }
}

const char* DoubleZeroString::Get(unsigned int i) const
{
    return i < offsets.size() ? text + offsets[i] : nullptr;
}

unsigned int DoubleZeroString::Length(unsigned int i) const
{
    if (i >= offsets.size())
    {
        return 0;
    }
    const unsigned int end = i + 1 < offsets.size() ? offsets[i + 1] : length;
    return end - offsets[i] - 1;
}

int DoubleZeroString::Find(const char* s) const
{
    for (unsigned int i = 0; i < offsets.size(); ++i)
    {
        if (std::strcmp(text + offsets[i], s) == 0)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void DoubleZeroString::Grow(unsigned int n)
{
    // One new buffer of the final size, so that a failure changes nothing.
    unsigned int grown = capacity;
    while (grown <= n)
    {
        if (grown > UINT32_MAX / 2)
        {
            throw std::bad_alloc();
        }
        grown *= 2;
    }
    if (grown == capacity)
    {
        return;
    }
    char* bigger = new char[grown];
    std::memcpy(bigger, text, length + 1);
    DeleteBuffer();
    text = bigger;
    capacity = grown;
}

void DoubleZeroString::DeleteBuffer()
{
    delete[] text;
    text = nullptr;
}
