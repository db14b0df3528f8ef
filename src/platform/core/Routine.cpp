/*
 * Chains nested routines so that awaiting one starts it on the spot and its end resumes the
 * routine that awaited it, while the whole chain shares one RoutineState.
 */
#include "platform/core/Routine.h"

#include <stdexcept>

#include "platform/core/Engine.h"

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // Just the outermost routine has no continuation, so a nested one that ends does not mark the
    // whole chain as done.
    if (p.continuation) {
        return p.continuation;
    }
    if (p.state != nullptr) {
        p.state->done = true;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    promise_type& child = handle_.promise();
    // Taken over before the child runs, because its first wait passes this state to Suspend, which
    // throws on null.
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state != nullptr) {
        child.state->leaf = handle_;
    }
    return handle_;
}

void Routine::await_resume() {
    // An exception that ended the child was stored in its promise; it surfaces here, at the
    // parent's co_await, where the parent can catch it.
    if (handle_ && handle_.promise().error) {
        std::rethrow_exception(handle_.promise().error);
    }
}

namespace routine_detail {

void Suspend(RoutineState* state, std::coroutine_handle<> leaf, WaitKind kind, double amount,
             std::function<bool()> predicate) {
    if (state == nullptr) {
        throw std::logic_error("a routine waits without having been started by StartRoutine");
    }
    Engine::Current().SuspendRoutine(*state, leaf, kind, amount, std::move(predicate));
}

}  // namespace routine_detail
