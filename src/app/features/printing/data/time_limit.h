#pragma once

// Waits for a platform answer at most a given time on the process clock. The
// wait is given up, never the work: the answer that comes later is dropped.

#include "core/helpers/clock.h"

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

namespace detail {

template <class T>
struct RaceState {
    std::optional<T> value;
    std::exception_ptr error;
    bool settled = false;
    std::coroutine_handle<> waiter;
    std::shared_ptr<TimerHandle> timer;

    void settle()
    {
        if (settled) {
            return;
        }
        settled = true;
        if (timer) {
            timer->cancel();
        }
        if (std::coroutine_handle<> handle = std::exchange(waiter, {})) {
            handle.resume();
        }
    }
};

template <class T>
QCoro::Task<void> runInto(QCoro::Task<T> task, std::shared_ptr<RaceState<T>> state)
{
    try {
        T value = co_await std::move(task);
        if (!state->settled) {
            state->value = std::move(value);
        }
    } catch (...) {
        if (!state->settled) {
            state->error = std::current_exception();
        }
    }
    state->settle();
}

} // namespace detail

// The task's answer, or none when `limit` passed first. What the task throws
// before the limit is thrown here.
template <class T>
QCoro::Task<std::optional<T>> withinTimeLimit(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    auto state = std::make_shared<detail::RaceState<T>>();
    // Started before the timer: an answer ready at once never waits.
    detail::runInto(std::move(task), state);
    if (!state->settled) {
        state->timer = clock().schedule(limit, false, nullptr, [state] { state->settle(); });
        struct Awaiter {
            std::shared_ptr<detail::RaceState<T>> state;
            bool await_ready() const noexcept { return state->settled; }
            void await_suspend(std::coroutine_handle<> handle) { state->waiter = handle; }
            void await_resume() const noexcept {}
        };
        co_await Awaiter{state};
    }
    if (state->error) {
        std::rethrow_exception(state->error);
    }
    co_return std::move(state->value);
}

} // namespace zarvo
