/*
 * Lets a coroutine wait for a condition on a state holder, with a time limit. await_ready tests
 * the condition first; only when it fails does await_suspend listen for state changes and start a
 * timer. Both paths lead into one finish function, which records the outcome in a shared Wait and
 * resumes the coroutine at most once; await_resume then hands that outcome over.
 */
#pragma once

#include "core/helpers/clock.h"
#include "core/state/bloc_base.h"

#include <QObject>
#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

namespace zarvo {

// Completes with true at the first state of `holder` for which `reached`
// holds (at once when it holds now), or with false once `timeout` has passed
// on the process clock. Never fails.
class StateWait {
public:
    StateWait(BlocBase& holder, std::function<bool()> reached, std::chrono::milliseconds timeout)
        : m_holder(holder), m_reached(std::move(reached)), m_timeout(timeout)
    {
    }

    bool await_ready() const { return m_reached(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        auto wait = std::make_shared<Wait>();
        wait->handle = handle;
        // Held weakly because Wait owns the context object whose connection stores this lambda; a
        // strong pointer would form a cycle.
        const std::weak_ptr<Wait> weak = wait;
        const auto finish = [weak](bool reached) {
            // Resuming may destroy the StateWait and its m_wait, so this local pointer keeps Wait
            // alive until finish returns.
            const std::shared_ptr<Wait> w = weak.lock();
            if (!w || w->done) {
                return;
            }
            w->done = true;
            w->reached = reached;
            if (w->timer) {
                w->timer->cancel();
            }
            QObject::disconnect(w->connection);
            w->handle.resume();
        };
        m_wait = wait;
        wait->connection = QObject::connect(&m_holder, &BlocBase::stateChanged, wait->context.get(),
                                            [finish, reached = m_reached] {
                                                if (reached()) {
                                                    finish(true);
                                                }
                                            });
        wait->timer = clock().schedule(m_timeout, false, wait->context.get(), [finish] { finish(false); });
    }
    // Without m_wait the coroutine never suspended, so the condition already held.
    bool await_resume() const { return !m_wait || m_wait->reached; }

private:
    struct Wait {
        std::coroutine_handle<> handle;
        bool done = false;
        bool reached = false;
        std::unique_ptr<QObject> context = std::make_unique<QObject>();
        QMetaObject::Connection connection;
        std::shared_ptr<TimerHandle> timer;
    };
    BlocBase& m_holder;
    std::function<bool()> m_reached;
    std::chrono::milliseconds m_timeout;
    std::shared_ptr<Wait> m_wait;
};

} // namespace zarvo
