#pragma once
// Routines: C++20 coroutines owned by a component. A routine runs at once up to its first
// wait, then resumes after the wait's seconds of game time (held while the time scale is 0)
// or of real time; it ends with its owner.
//
//   platform::Routine Blink() {
//       co_await platform::WaitForSeconds{0.5f};
//       ...
//   }
//   StartCoroutine(Blink());
#include <coroutine>
#include <exception>
#include <utility>

namespace platform {

class Routine {
public:
    struct promise_type {
        double wakeTime = 0;       // game or real time at which to resume
        bool realTime = false;     // the wait counts unscaled seconds
        bool nextFrame = false;    // resume at the next frame whatever the time
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    Handle _handle;
};

namespace detail {
double GameTimeNow();
double RealTimeNow();
}  // namespace detail

// Waits the given seconds of game time.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.realTime = false;
        p.nextFrame = false;
        p.wakeTime = detail::GameTimeNow() + seconds;
    }
    void await_resume() const noexcept {}
};

// Waits the given seconds of real time, also while the game is paused.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.realTime = true;
        p.nextFrame = false;
        p.wakeTime = detail::RealTimeNow() + seconds;
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().nextFrame = true; }
    void await_resume() const noexcept {}
};

}  // namespace platform
