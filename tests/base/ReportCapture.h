#pragma once

#include "platform/DebugOutput.h"
#include "platform/MessageBox.h"

#include <deque>
#include <string>
#include <vector>

// Captures the debugger output and answers message boxes from a queue of Windows results (0,
// a box that could not be shown, once the queue is empty), for as long as it lives.
class ReportCapture
{
public:
    struct Box
    {
        std::string text;
        std::string caption;
        unsigned style;
    };

    ReportCapture()
    {
        platform::SetDebugOutputHandler(&CaptureOutput, this);
        platform::SetMessageBoxHandler(&AnswerBox, this);
    }
    ~ReportCapture()
    {
        platform::SetDebugOutputHandler(nullptr, nullptr);
        platform::SetMessageBoxHandler(nullptr, nullptr);
    }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    std::vector<std::string> outputs;
    std::vector<Box> boxes;
    std::deque<int> answers;
    // Runs inside the next box, before it is answered.
    void (*duringBox)() = nullptr;

private:
    static void CaptureOutput(const char* text, void* context)
    {
        static_cast<ReportCapture*>(context)->outputs.emplace_back(text);
    }
    static int AnswerBox(const char* text, const char* caption, unsigned style, void* context)
    {
        ReportCapture& self = *static_cast<ReportCapture*>(context);
        self.boxes.push_back({text, caption, style});
        if (void (*action)() = self.duringBox)
        {
            self.duringBox = nullptr;
            action();
        }
        if (self.answers.empty())
        {
            return 0;
        }
        const int answer = self.answers.front();
        self.answers.pop_front();
        return answer;
    }
};
