#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace zarvo::test {

// A guard against hangs, not a timing assertion: a task that does not finish
// within this time fails the test.
inline constexpr std::chrono::seconds kHangGuard{60};

// Runs the event loop until the task finishes and returns its result (or
// rethrows what it threw). A function object, so that an unqualified
// waitFor(task) never meets QCoro's own waitFor through argument-dependent
// lookup.
struct WaitFor {
    template <class T>
    T operator()(QCoro::Task<T>&& task, std::chrono::milliseconds guard = kHangGuard) const
    {
        QEventLoop loop;
        bool done = false;
        std::exception_ptr failure;
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
        auto runner = [&]() -> QCoro::Task<void> {
            try {
                if constexpr (std::is_void_v<T>) {
                    co_await task;
                    result.emplace(true);
                } else {
                    result.emplace(co_await task);
                }
            } catch (...) {
                failure = std::current_exception();
            }
            done = true;
            loop.quit();
        };
        auto running = runner();
        if (!done) {
            QTimer timer;
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &loop, [&] { loop.quit(); });
            timer.start(guard);
            loop.exec();
        }
        if (!done) {
            throw std::runtime_error("waitFor: the task did not finish (hang guard)");
        }
        if (failure) {
            std::rethrow_exception(failure);
        }
        if constexpr (!std::is_void_v<T>) {
            return std::move(*result);
        }
    }
};
inline constexpr WaitFor waitFor{};

// Runs the event loop until `condition` holds; false when the guard ran out.
inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds guard = kHangGuard)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > guard.count()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets queued events and deferred deletes run.
inline void drainEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace zarvo::test
