#pragma once
// Routines: C++20 coroutines owned by a component. They run to their first wait inside the start call,
// and end when their object is deactivated or destroyed. Take parameters by value; never write a routine
// as a capturing lambda (its captures die before it resumes).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

enum class WaitKind { Frame, EndOfFrame, Step, GameSeconds, RealSeconds, Until };

class Routine {
public:
    struct promise_type {
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto parent = h.promise().parent;
                return parent ? parent : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        std::coroutine_handle<> parent;
        std::exception_ptr exception;
        RoutineScheduler* scheduler = nullptr;
        uint32_t record = 0;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Awaiting a routine runs it inside the awaiting one; the awaiter goes on when it ends.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept {
        auto& p = _h.promise();
        p.parent = awaiting;
        p.scheduler = awaiting.promise().scheduler;
        p.record = awaiting.promise().record;
        return _h;
    }
    void await_resume() {
        if (_h && _h.promise().exception) std::rethrow_exception(_h.promise().exception);
    }

    bool Done() const { return !_h || _h.done(); }
    std::coroutine_handle<promise_type> Handle() const { return _h; }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : _h(h) {}
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    std::coroutine_handle<promise_type> _h;
};

// A started routine, for StopRoutine. Reads as stopped once the routine has ended.
struct RoutineHandle {
    uint32_t record = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return record != 0; }
};

namespace detail {
void ScheduleWait(Routine::promise_type& p, std::coroutine_handle<> h, WaitKind kind, double value,
                  std::function<bool()> until);
}

// Waits that a routine can co_await.
struct Wait {
    WaitKind kind;
    double value = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        detail::ScheduleWait(h.promise(), h, kind, value, until);
    }
    void await_resume() const noexcept {}
};

// Resumes in the following frame, also at time scale 0.
inline Wait WaitFrame() { return {WaitKind::Frame}; }
// Resumes after this frame has been drawn.
inline Wait WaitEndOfFrame() { return {WaitKind::EndOfFrame}; }
// Resumes after the next physics step.
inline Wait WaitStep() { return {WaitKind::Step}; }
// Game time: stops while paused, slows in slow motion.
inline Wait WaitSeconds(float seconds) { return {WaitKind::GameSeconds, seconds}; }
// Real time: runs on in pause.
inline Wait WaitRealSeconds(float seconds) { return {WaitKind::RealSeconds, seconds}; }
// Checked once a frame.
inline Wait WaitUntil(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition)}; }
inline Wait WaitWhile(std::function<bool()> condition) {
    return {WaitKind::Until, 0, [c = std::move(condition)] { return !c(); }};
}

}  // namespace engine
