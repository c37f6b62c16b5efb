#pragma once

// Awaiting the next emission of a signal.
//
//     co_await guardedBy(this, nextEmission(this, &OrdersDeliveryBloc::listSettled));
//
// The awaiting coroutine resumes on a later turn of the event loop once the
// signal was emitted, or once the sender is gone. Use it instead of QCoro's
// qCoro(object, &Class::signal): that one's queued slot keeps a raw pointer to
// its awaiter, so a second emission posted in the same turn as the first is
// delivered to an awaiter the first one already freed. Here every slot call
// reaches a state shared with the awaiter and does nothing once the waiter
// has been resumed or has gone.

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <coroutine>
#include <memory>
#include <utility>

namespace zarvo {

namespace detail {

template <class Sender, class Signal>
class NextEmissionAwaiter {
public:
    NextEmissionAwaiter(Sender* sender, Signal signal) : m_sender(sender), m_signal(signal) {}
    NextEmissionAwaiter(const NextEmissionAwaiter&) = delete;
    NextEmissionAwaiter& operator=(const NextEmissionAwaiter&) = delete;
    ~NextEmissionAwaiter()
    {
        m_state->waiter = {};
        if (m_receiver) {
            // May run inside the receiver's own slot call: deleted a turn later.
            m_receiver.release()->deleteLater();
        }
    }

    [[nodiscard]] bool await_ready() const { return m_sender.isNull(); }
    void await_suspend(std::coroutine_handle<> waiter)
    {
        m_state->waiter = waiter;
        m_receiver = std::make_unique<QObject>();
        // Takes none of the signal's arguments: a slot may take fewer.
        const auto fire = [state = m_state] {
            if (std::coroutine_handle<> next = std::exchange(state->waiter, {})) {
                next.resume();
            }
        };
        QObject::connect(m_sender.data(), m_signal, m_receiver.get(), fire, Qt::QueuedConnection);
        QObject::connect(m_sender.data(), &QObject::destroyed, m_receiver.get(), fire, Qt::QueuedConnection);
    }
    void await_resume() const {}

private:
    struct State {
        std::coroutine_handle<> waiter;
    };
    QPointer<Sender> m_sender;
    Signal m_signal;
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::unique_ptr<QObject> m_receiver;
};

} // namespace detail

// Ends on a later turn once `signal` of `sender` was emitted, or `sender` is
// gone (at once when it is gone already).
template <class Sender, class Signal>
QCoro::Task<void> nextEmission(Sender* sender, Signal signal)
{
    co_await detail::NextEmissionAwaiter<Sender, Signal>(sender, signal);
}

} // namespace zarvo
