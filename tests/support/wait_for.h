#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

#include "support/wait_until.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace zarvo::test {

// Runs a task to its end in the background and keeps its outcome, so a test
// can drive time (or the event loop) itself and collect the result after.
template <class T>
class StartedTask {
public:
    explicit StartedTask(QCoro::Task<T>&& task) : m_state(std::make_shared<State>()) { drive(std::move(task), m_state); }

    [[nodiscard]] bool done() const { return m_state->done; }
    // Called once when the task ends (at once if it already has).
    void onDone(std::function<void()> callback)
    {
        if (m_state->done) {
            callback();
        } else {
            m_state->onDone = std::move(callback);
        }
    }
    // The task's result, or what it threw.
    T take()
    {
        if (m_state->failure) {
            std::rethrow_exception(m_state->failure);
        }
        if constexpr (!std::is_void_v<T>) {
            return std::move(*m_state->value);
        }
    }

private:
    struct State {
        bool done = false;
        std::exception_ptr failure;
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
        std::function<void()> onDone;
    };

    static QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<State> state)
    {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
            } else {
                state->value.emplace(co_await task);
            }
        } catch (...) {
            state->failure = std::current_exception();
        }
        state->done = true;
        if (state->onDone) {
            state->onDone();
        }
    }

    std::shared_ptr<State> m_state;
};

// Runs the event loop until the task finishes and returns its result (or
// rethrows what it threw). A function object, so that an unqualified
// waitFor(task) never meets QCoro's own waitFor through argument-dependent
// lookup.
struct WaitFor {
    template <class T>
    T operator()(QCoro::Task<T>&& task, std::chrono::milliseconds guard = kHangGuard) const
    {
        StartedTask<T> started(std::move(task));
        if (!started.done()) {
            QEventLoop loop;
            started.onDone([&loop] { loop.quit(); });
            QTimer timer;
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &loop, [&loop] { loop.quit(); });
            timer.start(guard);
            loop.exec();
            started.onDone([] {});
        }
        if (!started.done()) {
            throw std::runtime_error("waitFor: the task did not finish (hang guard)");
        }
        return started.take();
    }
};
inline constexpr WaitFor waitFor{};

// Lets queued events and deferred deletes run.
inline void drainEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace zarvo::test
