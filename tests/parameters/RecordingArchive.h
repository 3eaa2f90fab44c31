#pragma once

#include "parameters/Archive.h"

#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// An archive that logs every call as one line ("Name Int", "Begin", "Long 9", "End", ...).
// Writing, it logs the values it is given; reading, it hands out the given values in order, one
// per value operation (a value operation with none left stores nothing), and logs them. It can
// fail on a chosen value operation, and refuse lengths above a limit, each by throwing
// std::runtime_error.
class RecordingArchive final : public Archive
{
public:
    explicit RecordingArchive(bool writing, std::vector<std::string> values = {})
        : writing(writing), values(values.begin(), values.end())
    {
    }

    std::vector<std::string> log;
    // The value operation (counted from 0) that throws instead of exchanging its value.
    int failAt = -1;
    unsigned long lengthLimit = ~0ul;

    bool IsReading() override
    {
        log.push_back("IsReading");
        return !writing;
    }
    bool IsWriting() override
    {
        log.push_back("IsWriting");
        return writing;
    }
    void SerializeBytes(void* data, unsigned count, unsigned elementSize) override
    {
        char* bytes = static_cast<char*>(data);
        const size_t size = static_cast<size_t>(count) * elementSize;
        if (writing)
        {
            Logged("Bytes", "\"" + std::string(bytes, size) + "\"");
            return;
        }
        const std::string text = Next("Bytes");
        text.copy(bytes, size);
        log.push_back("Bytes \"" + text + "\"");
    }
    void SerializeBool(bool* value) override { Exchange("Bool", value); }
    void SerializeFloat(float* value) override { Exchange("Float", value); }
    void SerializeDouble(double* value) override { Exchange("Double", value); }
    void SerializeLong(long* value) override { Exchange("Long", value); }
    void SerializeUnsignedLong(unsigned long* value) override { Exchange("UnsignedLong", value); }
    void SerializeShort(short* value) override { Exchange("Short", value); }
    void SerializeUnsignedShort(unsigned short* value) override
    {
        Exchange("UnsignedShort", value);
    }
    void SerializeChar(char* value) override { Exchange("Char", value); }
    void SerializeUnsignedChar(unsigned char* value) override { Exchange("UnsignedChar", value); }
    void SetElementName(const char* name) override { log.push_back(std::string("Name ") + name); }
    void BeginGroup() override { log.push_back("Begin"); }
    void EndGroup() override { log.push_back("End"); }
    void CheckLength(unsigned long length) override
    {
        log.push_back("CheckLength " + std::to_string(length));
        if (length > lengthLimit)
        {
            throw std::runtime_error("length refused");
        }
    }

private:
    static std::string Text(float value) { return Text(static_cast<double>(value)); }
    static std::string Text(double value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%.9g", value);
        return text;
    }
    template <class T> static std::string Text(T value) { return std::to_string(value); }

    static void Parse(const std::string& text, float* value) { *value = std::stof(text); }
    static void Parse(const std::string& text, double* value) { *value = std::stod(text); }
    template <class T> static void Parse(const std::string& text, T* value)
    {
        *value = static_cast<T>(std::stoll(text));
    }
    static void Parse(const std::string& text, unsigned long* value) { *value = std::stoul(text); }

    template <class T> void Exchange(const char* kind, T* value)
    {
        if (writing)
        {
            Logged(kind, Text(*value));
            return;
        }
        const std::string text = Next(kind);
        if (!text.empty())
        {
            Parse(text, value);
        }
        log.push_back(std::string(kind) + " " + text);
    }

    void Logged(const char* kind, const std::string& text)
    {
        CountValue(kind);
        log.push_back(std::string(kind) + " " + text);
    }

    // The next value to hand out; empty when there is none left.
    std::string Next(const char* kind)
    {
        CountValue(kind);
        if (values.empty())
        {
            return std::string();
        }
        std::string next = std::move(values.front());
        values.pop_front();
        return next;
    }

    void CountValue(const char* kind)
    {
        if (valueCount++ == failAt)
        {
            log.push_back(std::string(kind) + " failed");
            throw std::runtime_error("archive failed");
        }
    }

    bool writing;
    std::deque<std::string> values;
    int valueCount = 0;
};
