#pragma once

// Small coroutine primitives of the database layer. Everything here is used
// on the UI thread only; nothing locks.

#include "core/components/database/executor/running_body.h"

#include <qcoro/coroutine.h>
#include <deque>
#include <utility>
#include <vector>

namespace zarvo::db {

// A one-shot event: any number of coroutines wait for it; fire() releases
// them all, in the order they started waiting, and later waits pass at once.
class Completion {
public:
    Completion() = default;
    Completion(const Completion&) = delete;
    Completion& operator=(const Completion&) = delete;

    [[nodiscard]] bool isDone() const { return m_done; }

    void fire()
    {
        if (m_done) {
            return;
        }
        m_done = true;
        auto waiters = std::exchange(m_waiters, {});
        // The waiters are other tasks, whatever body fired the event.
        ResumeUnmarked unmarked;
        for (auto waiter : waiters) {
            waiter.resume();
        }
    }

    auto wait()
    {
        struct Awaiter {
            Completion* completion;
            bool await_ready() const noexcept { return completion->m_done; }
            void await_suspend(std::coroutine_handle<> handle) { completion->m_waiters.push_back(handle); }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }

private:
    bool m_done = false;
    std::vector<std::coroutine_handle<>> m_waiters;
};

// An asynchronous mutex with first-come, first-served hand-over. unlock()
// resumes the next waiter directly; hand-overs that happen while another
// is being resumed are queued and run by the outer unlock, so a long line of
// waiters does not grow the stack.
class AsyncLock {
public:
    AsyncLock() = default;
    AsyncLock(const AsyncLock&) = delete;
    AsyncLock& operator=(const AsyncLock&) = delete;

    [[nodiscard]] bool isLocked() const { return m_locked; }
    [[nodiscard]] int waiting() const { return int(m_waiters.size()); }

    // co_await lock.lock(); ... lock.unlock();
    auto lock()
    {
        struct Awaiter {
            AsyncLock* lock;
            bool await_ready() const noexcept
            {
                if (!lock->m_locked) {
                    lock->m_locked = true;
                    return true;
                }
                return false;
            }
            void await_suspend(std::coroutine_handle<> handle) { lock->m_waiters.push_back(handle); }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }

    void unlock()
    {
        if (m_waiters.empty()) {
            m_locked = false;
            return;
        }
        // The lock passes straight to the next waiter; it never looks free
        // in between, so nobody can jump the queue.
        auto next = m_waiters.front();
        m_waiters.pop_front();
        m_ready.push_back(next);
        if (m_resuming) {
            return;
        }
        m_resuming = true;
        while (!m_ready.empty()) {
            auto handle = m_ready.front();
            m_ready.pop_front();
            handle.resume();
        }
        m_resuming = false;
    }

private:
    bool m_locked = false;
    bool m_resuming = false;
    std::deque<std::coroutine_handle<>> m_waiters;
    std::deque<std::coroutine_handle<>> m_ready;
};

} // namespace zarvo::db
