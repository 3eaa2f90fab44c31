#include "results/DoubleZeroString.h"

#include <cstring>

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
    const unsigned int n = static_cast<unsigned int>(std::strlen(s));
    // Reserve the offset slot before the buffer grows: a failure in either leaves the list
    // unchanged (the buffer may have grown, but its text is the same).
    offsets.reserve(offsets.size() + 1);
    Grow(length + n + 1);
    std::memcpy(text + length, s, n + 1);
    offsets.push_back(length);
    length += n + 1;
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
    while (capacity <= n)
    {
        char* bigger = new char[capacity * 2];
        std::memcpy(bigger, text, length + 1);
        DeleteBuffer();
        text = bigger;
        capacity *= 2;
    }
}

void DoubleZeroString::DeleteBuffer()
{
    delete[] text;
    text = nullptr;
}
