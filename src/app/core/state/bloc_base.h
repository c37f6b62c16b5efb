#pragma once

// The part of every state holder that is not about its state: openness,
// ownership and the change signal. See bloc.h for how holders are written.

#include "core/state/bloc_observer.h"

#include <QObject>
#include <exception>
#include <memory>
#include <type_traits>

namespace zarvo {

class BlocBase;
class CancelToken;

namespace detail {
class AwaitGuard;
}

// Keeps a holder's object (not its openness) alive: a holder whose owner let
// go is freed when its last lease ends. Held by the runtime while a handler
// runs and by a canceled await until the work has unwound.
class HolderLease {
public:
    HolderLease() = default;
    explicit HolderLease(BlocBase* holder);
    HolderLease(const HolderLease& other);
    HolderLease(HolderLease&& other) noexcept;
    HolderLease& operator=(HolderLease other) noexcept;
    ~HolderLease();

private:
    BlocBase* m_holder = nullptr;
};

// Thrown at an await inside a handler (or a cubit's guarded await, or a
// guardedBy await) once the work is no longer wanted: its holder closed, a
// newer event superseded the handler, or the object it ran for is gone. The runtime and fireAndForget end the work silently; it is not an
// error. Deliberately not a std::exception, so that `catch (const
// std::exception&)` around an await lets it through.
class HandlerCanceled {
public:
    // For work guarded by an object that is gone (guardedBy): nothing to keep.
    HandlerCanceled() = default;
    explicit HandlerCanceled(HolderLease lease) : m_lease(std::move(lease)) {}

private:
    // The frames it unwinds may still use the holder's members.
    HolderLease m_lease;
};

class BlocBase : public QObject {
    Q_OBJECT
public:
    ~BlocBase() override;

    // Run-time class name of the holder, as the observer prints it.
    [[nodiscard]] QString blocName() const;
    [[nodiscard]] bool isClosed() const { return m_closed; }
    // Stops taking events and ignores later emissions; running handlers are
    // told through their cancel tokens and end at their next await.
    virtual void close();

Q_SIGNALS:
    void stateChanged();

protected:
    BlocBase();

    void reportError(std::exception_ptr error);
    virtual void cancelRunning() {}
    // Whether the holder was made by makeHolder; only such a holder may run
    // asynchronous work, because only it can outlive its owner until that
    // work has unwound.
    [[nodiscard]] bool isManaged() const { return m_managed; }
    // What an await checks on resumption; `token` is the handler's (none for a cubit).
    [[nodiscard]] detail::AwaitGuard awaitGuard(std::shared_ptr<CancelToken> token) const;

    bool m_closed = false;

private:
    friend class HolderLease;
    template <class T, class... Args>
    friend std::shared_ptr<T> makeHolder(Args&&... args);

    // Marks the next holder constructed on this thread as made by makeHolder.
    static void expectManaged(bool expected);
    // The owner let go: close now, free once no lease holds the object.
    void release();
    void dropLease();

    int m_leases = 0;
    bool m_released = false;
    bool m_managed = false;
};

// Creates a state holder owned by the returned pointer. When the last owner
// lets go, the holder closes at once — while every member is still alive —
// and its object is freed as soon as no handler is left on it.
template <class T, class... Args>
std::shared_ptr<T> makeHolder(Args&&... args)
{
    static_assert(std::is_base_of_v<BlocBase, T>, "makeHolder makes state holders");
    BlocBase::expectManaged(true);
    T* holder = nullptr;
    try {
        holder = new T(std::forward<Args>(args)...);
    } catch (...) {
        BlocBase::expectManaged(false);
        throw;
    }
    BlocBase::expectManaged(false);
    if (BlocObserver* observer = BlocRuntime::observer()) {
        observer->onCreate(*holder);
    }
    return std::shared_ptr<T>(holder, [](T* h) { static_cast<BlocBase*>(h)->release(); });
}

} // namespace zarvo
