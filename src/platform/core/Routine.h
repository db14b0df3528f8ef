#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Coroutine.h"
#include "platform/core/RoutineHandle.h"

struct RoutineState;

// A routine: a C++20 coroutine that the frame loop resumes. Inside one:
//   co_await NextFrame{};            // resume in the next frame, after Update
//   co_await WaitSeconds{0.5f};      // seconds of game time
//   co_await WaitRealSeconds{0.5f};  // seconds of real time
//   co_await WaitEndOfFrame{};       // after this frame is drawn
//   co_await WaitFixedStep{};        // at the next fixed-rate step
//   co_await WaitUntil{predicate};   // the first frame at which predicate() holds
//   co_await OtherRoutine();         // run another routine to its end
// A routine is started with Component::StartRoutine and belongs to that component.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Gives up ownership of the coroutine frame (the engine takes it).
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it inside the awaiting one, to its end.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume();

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, FixedStep, Until };

// Book-keeping of one started routine, owned by the engine.
struct RoutineState {
    std::uint64_t id = 0;
    class Component* owner = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::uint64_t frame = 0;
    std::uint64_t fixedStep = 0;
    std::function<bool()> predicate;
    bool done = false;
    bool stopped = false;
};

namespace routine_detail {
// Records what the routine running `leaf` now waits for.
void Suspend(RoutineState* state, std::coroutine_handle<> leaf, WaitKind kind, double amount,
             std::function<bool()> predicate = {});

template <WaitKind Kind>
struct SimpleWait {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { Suspend(h.promise().state, h, Kind, seconds); }
    void await_resume() const noexcept {}
};
}  // namespace routine_detail

struct NextFrame : routine_detail::SimpleWait<WaitKind::NextFrame> {};
struct WaitEndOfFrame : routine_detail::SimpleWait<WaitKind::EndOfFrame> {};
struct WaitFixedStep : routine_detail::SimpleWait<WaitKind::FixedStep> {};
struct WaitSeconds : routine_detail::SimpleWait<WaitKind::GameSeconds> {
    explicit WaitSeconds(float s) { seconds = s; }
};
struct WaitRealSeconds : routine_detail::SimpleWait<WaitKind::RealSeconds> {
    explicit WaitRealSeconds(float s) { seconds = s; }
};
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const {
        routine_detail::Suspend(h.promise().state, h, WaitKind::Until, 0, predicate);
    }
    void await_resume() const noexcept {}
};
