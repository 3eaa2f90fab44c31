#pragma once

#include <exception>
#include <functional>
#include <future>
#include <thread>
#include <utility>

namespace Perf
{

// A measurement on a thread of its own, which sets itself up at once, beside whatever the
// calling thread does, and times only when let: `measure` does its set-up, then calls the
// function it is given, which returns once the timing may start, then times and returns its
// result.
template <typename Result> class BackgroundMeasurement
{
public:
    using Measure = std::function<Result(const std::function<void()>& beforeTiming)>;

    explicit BackgroundMeasurement(Measure measure)
        : setUpSignal(setUp.get_future()), mayTime(timingAllowed.get_future().share()),
          thread([this, measure = std::move(measure)] { Run(measure); })
    {
    }

    // An exception on the calling side still lets the thread end.
    ~BackgroundMeasurement()
    {
        if (thread.joinable())
        {
            timingAllowed.set_value();
            thread.join();
        }
    }

    BackgroundMeasurement(const BackgroundMeasurement&) = delete;
    BackgroundMeasurement& operator=(const BackgroundMeasurement&) = delete;

    // Waits until the set-up is done (or the measurement gave up).
    void WaitForSetUp() { setUpSignal.wait(); }

    // Lets the timing start, waits for the result and passes on what the thread threw.
    Result Finish()
    {
        timingAllowed.set_value();
        thread.join();
        if (failure)
        {
            std::rethrow_exception(failure);
        }
        return std::move(result);
    }

private:
    void Run(const Measure& measure)
    {
        try
        {
            result = measure(
                [this]
                {
                    SignalSetUp();
                    mayTime.wait();
                });
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        SignalSetUp();
    }

    // Only the measurement's thread calls it.
    void SignalSetUp()
    {
        if (!setUpSignalled)
        {
            setUpSignalled = true;
            setUp.set_value();
        }
    }

    std::promise<void> setUp;
    std::future<void> setUpSignal;
    bool setUpSignalled = false;
    std::promise<void> timingAllowed;
    std::shared_future<void> mayTime;
    Result result{};
    std::exception_ptr failure;
    std::thread thread; // last: it starts once the members it uses exist
};

} // namespace Perf
