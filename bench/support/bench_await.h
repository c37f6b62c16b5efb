#pragma once

// Runs a task to its end on the calling thread's event loop, for benchmarks
// that time asynchronous work from a plain loop.

#include <QCoreApplication>
#include <QEventLoop>
#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <utility>

namespace zarvo::bench {

template <class T>
T await(QCoro::Task<T>&& task)
{
    bool done = false;
    std::optional<T> result;
    std::exception_ptr failure;
    auto runner = [&]() -> QCoro::Task<void> {
        try {
            result.emplace(co_await task);
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    };
    auto running = runner();
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return std::move(*result);
}

inline void await(QCoro::Task<void>&& task)
{
    auto wrapped = [&]() -> QCoro::Task<int> {
        co_await task;
        co_return 0;
    };
    await(wrapped());
}

} // namespace zarvo::bench
