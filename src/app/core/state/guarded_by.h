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
// - Where a gone object simply ends the coroutine, with nothing for its
//   caller to unwind (a widget's click handler, a page's navigation), write
//   `guardedQuietly` instead: the await gives the work's result in a
//   std::optional, or an empty one once the object is gone, and never throws
//   for it. The result must be tested before anything else runs:
//
//       const auto reply = co_await guardedQuietly(this, m_source->fetch(id));
//       if (!reply) {
//           co_return;                                 // the widget went
//       }
//       m_rows = *reply;
//
//   A void work gives a flag: `if (!co_await guardedQuietly(this, work)) co_return;`.
// - A QObject counts as gone once its QObject part is being destroyed. Work
//   its own destructor's body ends at once (waiters it completes) resumes
//   before that, with every member still alive.
// - A coroutine that must finish after its owner lets go (a dispose the
//   owner starts and forgets, a submission past its commit, a close that
//   ends what it began) keeps its object for its whole run, first thing:
//   `const auto kept = keepAliveUntilDone(shared_from_this());`. This is the
//   one way a coroutine holds its own object; where the owner outlives the
//   work, or a gone owner leaves nothing to finish, guard the awaits instead.
// - Code that goes on after a signal it emits (or waiters it resumes) runs
//   only while the object lives: a slot may delete it. It asks
//   `if (!livesThrough(this, [this] { Q_EMIT updated(m_rows); })) co_return;`.
// - Callbacks follow the same rule: a connection or timer that calls into an
//   object takes it as the context (`connect(src, &S::sig, this, ...)`,
//   `clock().schedule(delay, false, this, ...)`); a session-reset listener is
//   a Subscription member (AppSessionBloc::registerResettable).

#include "core/state/bloc_base.h"
#include "core/state/handler_task.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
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

// What a quiet guarded await gives: the work's result, or nothing once the
// object is gone.
template <class T>
class [[nodiscard]] QuietResult : public std::optional<T> {
public:
    using std::optional<T>::optional;
};

template <>
class [[nodiscard]] QuietResult<void> {
public:
    QuietResult() = default;
    explicit QuietResult(bool lives) : m_lives(lives) {}
    // The object lived when the work ended.
    explicit operator bool() const { return m_lives; }

private:
    bool m_lives = false;
};

// A CheckedAwait that ends empty instead of throwing when its guard is done.
template <class Stored, class Guard>
class QuietAwait : public CheckedAwait<Stored, Guard> {
    using Checked = CheckedAwait<Stored, Guard>;
    using Resumed = std::remove_cvref_t<decltype(std::declval<Checked&>().await_resume())>;

public:
    using Checked::Checked;

    QuietResult<Resumed> await_resume()
    {
        if (this->m_guard.isDone()) {
            return {}; // neither the answer nor a failure reaches a gone object
        }
        if constexpr (std::is_void_v<Resumed>) {
            Checked::await_resume();
            return QuietResult<void>(true);
        } else {
            return QuietResult<Resumed>(Checked::await_resume());
        }
    }
};

// Holds an object until the coroutine that took it ends.
template <class T>
class [[nodiscard]] KeptAlive {
public:
    explicit KeptAlive(std::shared_ptr<T> object) : m_object(std::move(object)) {}

private:
    std::shared_ptr<T> m_object;
};

} // namespace detail

// const auto kept = keepAliveUntilDone(shared_from_this()): the coroutine
// keeps its object until it ends, whoever lets go of it meanwhile.
template <class T>
[[nodiscard]] detail::KeptAlive<T> keepAliveUntilDone(std::shared_ptr<T> object)
{
    return detail::KeptAlive<T>(std::move(object));
}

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

// co_await guardedQuietly(this, work): the result of `work` in a
// std::optional (a flag for a void work), empty when `object` is gone by the
// time the work ends (or already before it). A failure of the work reaches
// the coroutine only while the object lives.
template <class Awaitable>
[[nodiscard]] auto guardedQuietly(const QObject* object, Awaitable&& work)
{
    return detail::QuietAwait<Awaitable, detail::ObjectAwaitGuard>(std::forward<Awaitable>(work),
                                                                   detail::ObjectAwaitGuard(object));
}

// co_await guardedQuietly(weak_from_this(), work): the same for a plain service.
template <class T, class Awaitable>
[[nodiscard]] auto guardedQuietly(std::weak_ptr<T> owner, Awaitable&& work)
{
    return detail::QuietAwait<Awaitable, detail::OwnerAwaitGuard<T>>(std::forward<Awaitable>(work),
                                                                     detail::OwnerAwaitGuard<T>(std::move(owner)));
}

// Runs `call` (a signal's emission, waiters it resumes) and tells whether
// `object` is still there after it: a slot it reaches may have deleted it.
template <class Call>
[[nodiscard]] bool livesThrough(const QObject* object, Call&& call)
{
    const QPointer<const QObject> alive(object);
    std::forward<Call>(call)();
    return !alive.isNull();
}

} // namespace zarvo
