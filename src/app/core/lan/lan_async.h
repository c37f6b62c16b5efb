#pragma once

// The few coroutine pieces the store network's services share. Everything
// runs on the UI thread; nothing locks.

#include <QString>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

// A one-shot outcome many coroutines may wait for: complete() (or fail())
// releases every waiter, in the order they came, and later waits pass at once
// (rethrowing the failure, if any).
class LanCompleter {
public:
    LanCompleter() = default;
    LanCompleter(const LanCompleter&) = delete;
    LanCompleter& operator=(const LanCompleter&) = delete;

    [[nodiscard]] static std::shared_ptr<LanCompleter> completed()
    {
        auto done = std::make_shared<LanCompleter>();
        done->complete();
        return done;
    }

    [[nodiscard]] bool isCompleted() const { return m_done; }

    // False when it was already completed.
    bool complete() { return finish(nullptr); }
    bool fail(std::exception_ptr error) { return finish(std::move(error)); }

    // co_await completer.wait();
    auto wait()
    {
        struct Awaiter {
            LanCompleter* completer;
            bool await_ready() const noexcept { return completer->m_done; }
            void await_suspend(std::coroutine_handle<> handle) { completer->m_waiters.push_back(handle); }
            void await_resume() const
            {
                if (completer->m_error) {
                    std::rethrow_exception(completer->m_error);
                }
            }
        };
        return Awaiter{this};
    }

private:
    bool finish(std::exception_ptr error)
    {
        if (m_done) {
            return false;
        }
        m_done = true;
        m_error = std::move(error);
        // A waiter may drop the last reference to this completer.
        const auto waiters = std::exchange(m_waiters, {});
        for (const auto waiter : waiters) {
            waiter.resume();
        }
        return true;
    }

    bool m_done = false;
    std::exception_ptr m_error;
    std::vector<std::coroutine_handle<>> m_waiters;
};

// Waits for `completer` without keeping the caller from owning it alone: the
// wait holds its own reference.
inline QCoro::Task<void> awaitCompleter(std::shared_ptr<LanCompleter> completer)
{
    co_await completer->wait();
}

// Work that runs one piece at a time, in the order it was handed in. A piece
// that fails fails only its caller; the next one still runs.
class SerialChain {
public:
    template <class T>
    QCoro::Task<T> run(std::function<QCoro::Task<T>()> work)
    {
        // Taken before the first suspension: the chain itself may go while
        // the work waits for its turn.
        const std::shared_ptr<LanCompleter> previous = std::exchange(m_tail, std::make_shared<LanCompleter>());
        const std::shared_ptr<LanCompleter> mine = m_tail;
        co_await previous->wait();
        try {
            if constexpr (std::is_void_v<T>) {
                co_await work();
                mine->complete();
            } else {
                T value = co_await work();
                mine->complete();
                co_return value;
            }
        } catch (...) {
            mine->complete();
            throw;
        }
    }

    // True while nothing waits or runs.
    [[nodiscard]] bool isIdle() const { return m_tail->isCompleted(); }

private:
    std::shared_ptr<LanCompleter> m_tail = LanCompleter::completed();
};

// A listener's hold on a stream: cancel() ends it. Destroying the
// subscription ends it too.
class LanSubscription {
public:
    LanSubscription() = default;
    explicit LanSubscription(std::function<void()> end) : m_end(std::move(end)) {}
    LanSubscription(const LanSubscription&) = delete;
    LanSubscription& operator=(const LanSubscription&) = delete;
    virtual ~LanSubscription() { end(); }

    virtual QCoro::Task<void> cancel()
    {
        end();
        co_return;
    }
    [[nodiscard]] bool isActive() const { return bool(m_end); }

private:
    void end()
    {
        if (auto finish = std::exchange(m_end, {})) {
            finish();
        }
    }
    std::function<void()> m_end;
};

// A stream many listeners may follow; values added after close() go nowhere.
template <class T>
class LanBroadcast {
public:
    LanBroadcast() = default;
    LanBroadcast(const LanBroadcast&) = delete;
    LanBroadcast& operator=(const LanBroadcast&) = delete;

    [[nodiscard]] std::shared_ptr<LanSubscription> listen(std::function<void(const T&)> onValue,
                                                          std::function<void()> onDone = {})
    {
        auto listener = std::make_shared<Listener>(Listener{std::move(onValue), std::move(onDone)});
        m_listeners->push_back(listener);
        return std::make_shared<LanSubscription>([listeners = std::weak_ptr(m_listeners), listener] {
            if (const auto alive = listeners.lock()) {
                std::erase(*alive, listener);
            }
        });
    }

    void add(const T& value)
    {
        if (m_closed) {
            return;
        }
        // A listener may cancel itself or another while being told.
        const auto listeners = *m_listeners;
        for (const auto& listener : listeners) {
            listener->onValue(value);
        }
    }

    void close()
    {
        if (m_closed) {
            return;
        }
        m_closed = true;
        const auto listeners = std::exchange(*m_listeners, {});
        for (const auto& listener : listeners) {
            if (listener->onDone) {
                listener->onDone();
            }
        }
    }

    [[nodiscard]] bool isClosed() const { return m_closed; }
    [[nodiscard]] int listenerCount() const { return int(m_listeners->size()); }

private:
    struct Listener {
        std::function<void(const T&)> onValue;
        std::function<void()> onDone;
    };
    std::shared_ptr<std::vector<std::shared_ptr<Listener>>> m_listeners =
        std::make_shared<std::vector<std::shared_ptr<Listener>>>();
    bool m_closed = false;
};

} // namespace zarvo
