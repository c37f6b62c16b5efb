#pragma once

// The one way asynchronous work outside the state holders stays safe when the
// object it runs for goes away while it awaits.
//
//     QCoro::Task<void> PushEngine::drain()                 // a QObject
//     {
//         const std::vector<OutboxOp> due = co_await guardedBy(this, m_syncDao.getPendingOps(skipped));
//         ...                                               // runs only while the engine lives
//     }
//
//     QCoro::Task<void> TrustedTimeService::sync()          // a plain service owned by a shared_ptr
//     {
//         const auto self = weak_from_this();
//         const QDateTime accurate = co_await guardedBy(self, m_helper->getAccurateUtcTime());
//         m_offsetMs = ...;                                 // the service is alive here
//     }
//
// - A QObject writes `co_await guardedBy(this, work)`; a plain service derives
//   from std::enable_shared_from_this and writes
//   `co_await guardedBy(weak_from_this(), work)`.
// - When the work ends and the object is gone, the await throws
//   HandlerCanceled instead of resuming into the dead object. The coroutine
//   unwinds; fireAndForget ends it silently, as it ends work a closed state
//   holder canceled. Whoever awaits such a coroutine unwinds the same way.
// - While the object lives the guard costs nothing but the check: the work
//   resumes the coroutine directly, with no turn of the event loop.
// - Guard every await after which the coroutine reads or writes the object.
//   Keep in locals (shared_ptr copies, values) what the awaited work itself
//   needs, since it may go on after the object is gone.
// - A `catch (...)` around a guarded await rethrows HandlerCanceled first
//   (`catch (const HandlerCanceled&) { throw; }`): it is not a failure and
//   the handler must not touch the object. It is not a std::exception, so
//   `catch (const std::exception&)` lets it through.
// - A QObject counts as gone once its QObject part is being destroyed. Work
//   its own destructor's body ends at once (waiters it completes) resumes
//   before that, with every member still alive.
// - Callbacks follow the same rule: a connection or timer that calls into an
//   object takes it as the context (`connect(src, &S::sig, this, ...)`,
//   `clock().schedule(delay, false, this, ...)`); a session-reset listener is
//   a Subscription member (AppSessionBloc::registerResettable).

#include "core/state/bloc_base.h"
#include "core/state/handler_task.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <stdexcept>
#include <utility>

namespace zarvo {

namespace detail {

// Done once the QObject is gone.
class ObjectAwaitGuard {
public:
    explicit ObjectAwaitGuard(const QObject* object) : m_object(object) {}
    [[nodiscard]] bool isDone() const { return m_object.isNull(); }
    [[noreturn]] void cancel() const { throw HandlerCanceled(); }

private:
    QPointer<const QObject> m_object;
};

// Done once the last shared_ptr owning the object let go.
template <class T>
class OwnerAwaitGuard {
public:
    explicit OwnerAwaitGuard(std::weak_ptr<T> owner) : m_owner(std::move(owner))
    {
        const std::weak_ptr<T> none;
        if (!m_owner.owner_before(none) && !none.owner_before(m_owner)) {
            // weak_from_this() of an object no shared_ptr owns: the guard
            // would cancel every await. A wiring fault, not a lifetime.
            throw std::logic_error("guardedBy: the object is not owned by a shared_ptr");
        }
    }
    [[nodiscard]] bool isDone() const { return m_owner.expired(); }
    [[noreturn]] void cancel() const { throw HandlerCanceled(); }

private:
    std::weak_ptr<T> m_owner;
};

} // namespace detail

// co_await guardedBy(this, work): the result of `work`, or HandlerCanceled
// when `object` is gone by the time the work ends (or already before it).
template <class Awaitable>
[[nodiscard]] auto guardedBy(const QObject* object, Awaitable&& work)
{
    return detail::CheckedAwait<Awaitable, detail::ObjectAwaitGuard>(std::forward<Awaitable>(work),
                                                                     detail::ObjectAwaitGuard(object));
}

// co_await guardedBy(weak_from_this(), work): the same for a plain service.
template <class T, class Awaitable>
[[nodiscard]] auto guardedBy(std::weak_ptr<T> owner, Awaitable&& work)
{
    return detail::CheckedAwait<Awaitable, detail::OwnerAwaitGuard<T>>(std::forward<Awaitable>(work),
                                                                       detail::OwnerAwaitGuard<T>(std::move(owner)));
}

} // namespace zarvo
