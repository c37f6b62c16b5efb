#pragma once

// The coroutine type of Bloc handlers, and the checked await it is built on.
// See bloc.h for how handlers are written.

#include "core/helpers/cancel_token.h"
#include "core/state/bloc_base.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace zarvo {

class EmitterBase;
class Failure;

namespace detail {

// A Result<T>: what a repository or a use case answers.
template <class R>
concept FailableResult = requires(const R& result) {
    { result.isFailure() } -> std::convertible_to<bool>;
    { result.failure() } -> std::same_as<const Failure&>;
};

// Writes the line for a failure a holder received, unless one told of it
// already: an expected failure at info level, an internal one as an error.
void logReceivedFailure(const BlocBase& holder, const Failure& failure);

template <class Guard, class R>
concept TellsReceived = requires(const Guard& guard, const R& result) { guard.received(result); };

// Decides, when an await resumes, whether the work may go on.
class AwaitGuard {
public:
    AwaitGuard(BlocBase* holder, std::shared_ptr<CancelToken> token) : m_holder(holder), m_token(std::move(token)),
                                                                      m_lease(holder)
    {
    }

    // The holder closed, or the handler was superseded.
    [[nodiscard]] bool isDone() const
    {
        return m_holder->isClosed() || (m_token && m_token->isCanceled());
    }
    [[noreturn]] void cancel() const { throw HandlerCanceled(m_lease); }
    // The handler's token (none for a cubit), for awaited work that can end
    // early once it is canceled.
    [[nodiscard]] const std::shared_ptr<CancelToken>& token() const { return m_token; }
    // Every failed Result an await hands the holder is logged once, whatever
    // the handler does with it next.
    template <class R>
    void received(const R& result) const
    {
        if constexpr (FailableResult<R>) {
            if (result.isFailure()) {
                logReceivedFailure(*m_holder, result.failure());
            }
        }
    }

private:
    BlocBase* m_holder;
    std::shared_ptr<CancelToken> m_token;
    // The awaited work may use the holder's members (a repository it owns):
    // they stay alive until it returns, even if the owner lets go meanwhile.
    HolderLease m_lease;
};

template <class A>
concept HasMemberCoAwait = requires(A&& a) { static_cast<A&&>(a).operator co_await(); };
template <class A>
concept HasFreeCoAwait = requires(A&& a) { operator co_await(static_cast<A&&>(a)); };
// An awaiter that ends early, by itself, when handed a token that is then
// canceled (a sleep).
template <class W>
concept EndsWithToken = requires(W& w, std::shared_ptr<CancelToken> token) { w.cancelWith(token); };
template <class G>
concept GuardWithToken = requires(const G& g) {
    { g.token() } -> std::convertible_to<std::shared_ptr<CancelToken>>;
};

template <class A>
concept HasAwaitMethods = requires(std::remove_reference_t<A>& a) {
    { a.await_ready() } -> std::convertible_to<bool>;
    a.await_resume();
};

// The awaiter behind an awaitable: what its operator co_await gives, or itself.
template <class A>
decltype(auto) awaiterOf(A&& awaitable)
{
    if constexpr (HasMemberCoAwait<A>) {
        return static_cast<A&&>(awaitable).operator co_await();
    } else if constexpr (HasFreeCoAwait<A>) {
        return operator co_await(static_cast<A&&>(awaitable));
    } else {
        static_assert(HasAwaitMethods<A>, "co_await takes a task or an awaitable here (wrap Qt objects with qCoro)");
        return static_cast<A&&>(awaitable);
    }
}

// Awaits `Stored` (a reference to the awaited temporary, or an owned value) and,
// on resumption, throws HandlerCanceled instead of going on when the guard says
// the work is done. The awaited work resumes the awaiting coroutine directly:
// the check costs no turn of the event loop. Not copied or moved: it lives
// where co_await puts it. `Guard` has `bool isDone() const` and a
// `[[noreturn]] void cancel() const` that throws HandlerCanceled.
template <class Stored, class Guard = AwaitGuard>
class CheckedAwait {
public:
    CheckedAwait(Stored&& awaitable, Guard guard)
        : m_guard(std::move(guard)), m_awaitable(std::forward<Stored>(awaitable)),
          m_awaiter(awaiterOf(static_cast<Stored&&>(m_awaitable)))
    {
        if constexpr (EndsWithToken<std::remove_reference_t<decltype(m_awaiter)>> && GuardWithToken<Guard>) {
            if (m_guard.token()) {
                m_awaiter.cancelWith(m_guard.token());
            }
        }
    }
    CheckedAwait(const CheckedAwait&) = delete;
    CheckedAwait& operator=(const CheckedAwait&) = delete;

    bool await_ready() { return m_guard.isDone() || m_awaiter.await_ready(); }
    template <class Promise>
    decltype(auto) await_suspend(std::coroutine_handle<Promise> awaiting)
    {
        return m_awaiter.await_suspend(std::coroutine_handle<>(awaiting));
    }
    decltype(auto) await_resume()
    {
        if (m_guard.isDone()) {
            m_guard.cancel();
        }
        using Resumed = decltype(m_awaiter.await_resume());
        if constexpr (FailableResult<std::remove_cvref_t<Resumed>> && TellsReceived<Guard, std::remove_cvref_t<Resumed>>) {
            Resumed resumed = m_awaiter.await_resume();
            m_guard.received(resumed);
            if constexpr (std::is_reference_v<Resumed>) {
                return static_cast<Resumed>(resumed);
            } else {
                return resumed;
            }
        } else {
            return m_awaiter.await_resume();
        }
    }

protected:
    Guard m_guard;

private:
    Stored m_awaitable;
    decltype(awaiterOf(std::declval<Stored&&>())) m_awaiter;
};

} // namespace detail

// What every Emitter has: the holder it emits to and the handler's token.
class EmitterBase {
public:
    EmitterBase(const EmitterBase&) = delete;
    EmitterBase& operator=(const EmitterBase&) = delete;

    // The holder closed, or (restartable handlers) a newer event superseded
    // this handler. An await in a handler never resumes into a done handler.
    [[nodiscard]] bool isDone() const { return m_holder->isClosed() || m_token->isCanceled(); }
    // Shared, so that work the handler starts (a network request) can hold it
    // and be aborted when the handler is superseded or its holder closes.
    [[nodiscard]] const std::shared_ptr<CancelToken>& cancelToken() const { return m_token; }

protected:
    EmitterBase(BlocBase* holder, std::shared_ptr<CancelToken> token) : m_holder(holder), m_token(std::move(token)) {}
    ~EmitterBase() = default;

    BlocBase* m_holder;

private:
    friend class HandlerTask;
    [[nodiscard]] detail::AwaitGuard awaitGuard() const { return detail::AwaitGuard(m_holder, m_token); }

    std::shared_ptr<CancelToken> m_token;
};

// The coroutine type of a Bloc handler. Every co_await in its body is checked:
// it resumes into the handler only while the handler is wanted, and throws
// HandlerCanceled otherwise. It starts when the runtime awaits it.
class [[nodiscard]] HandlerTask {
public:
    class promise_type {
    public:
        // The compiler hands the coroutine's parameters (after the object, for
        // a member) to the promise: the Emitter among them tells it what to check.
        template <class... Args>
        explicit promise_type(Args&... args) : m_emitter(findEmitter(args...))
        {
        }

        HandlerTask get_return_object() noexcept { return HandlerTask(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        auto final_suspend() const noexcept
        {
            struct Resumer {
                bool await_ready() const noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> done) const noexcept
                {
                    const std::coroutine_handle<> next = done.promise().m_continuation;
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() const noexcept {}
            };
            return Resumer{};
        }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { m_error = std::current_exception(); }

        template <class A>
        auto await_transform(A&& awaitable)
        {
            return detail::CheckedAwait<A&&>(std::forward<A>(awaitable), m_emitter->awaitGuard());
        }

    private:
        friend class HandlerTask;

        template <class... Args>
        static const EmitterBase* findEmitter(Args&... args)
        {
            static_assert((std::is_base_of_v<EmitterBase, std::remove_cv_t<Args>> || ...),
                          "a handler takes its Emitter<State>& as a parameter");
            const EmitterBase* found = nullptr;
            ((found = found ? found : asEmitter(args)), ...);
            return found;
        }
        template <class A>
        static const EmitterBase* asEmitter(A& arg)
        {
            if constexpr (std::is_base_of_v<EmitterBase, std::remove_cv_t<A>>) {
                return &arg;
            } else {
                return nullptr;
            }
        }

        const EmitterBase* m_emitter;
        std::coroutine_handle<> m_continuation;
        std::exception_ptr m_error;
    };

    HandlerTask(HandlerTask&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    HandlerTask& operator=(HandlerTask&&) = delete;
    ~HandlerTask()
    {
        if (m_handle) {
            m_handle.destroy();
        }
    }

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept
    {
        m_handle.promise().m_continuation = awaiting;
        return m_handle;
    }
    void await_resume() const
    {
        if (m_handle.promise().m_error) {
            std::rethrow_exception(m_handle.promise().m_error);
        }
    }

private:
    using Handle = std::coroutine_handle<promise_type>;
    explicit HandlerTask(Handle handle) : m_handle(handle) {}

    Handle m_handle;
};

} // namespace zarvo
