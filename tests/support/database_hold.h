#pragma once

#include "core/components/database/typed/database.h"
#include "support/wait_for.h"

#include <coroutine>
#include <utility>

namespace zarvo::test {

// Holds the database in an open transaction until released: every statement
// issued meanwhile waits behind it, so a test can act while code is
// suspended on the database.
class DatabaseHold {
public:
    explicit DatabaseHold(Database& db)
        : m_task(db.transaction([this](zarvo::Transaction&) -> QCoro::Task<void> { co_await Gate{this}; }))
    {
        waitUntil([this] { return m_entered; });
    }
    ~DatabaseHold() { release(); }
    DatabaseHold(const DatabaseHold&) = delete;
    DatabaseHold& operator=(const DatabaseHold&) = delete;

    void release()
    {
        if (m_waiting) {
            std::exchange(m_waiting, {}).resume();
        }
        m_released = true;
    }

private:
    struct Gate {
        DatabaseHold* hold;
        bool await_ready() const { return hold->m_released; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            hold->m_entered = true;
            hold->m_waiting = handle;
        }
        void await_resume() const {}
    };
    bool m_entered = false;
    bool m_released = false;
    std::coroutine_handle<> m_waiting;
    StartedTask<void> m_task;
};

} // namespace zarvo::test
