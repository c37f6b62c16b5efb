/*
 * Implements the non-template part of state holders: the process-wide observer and default
 * transformer, and the lifetime of a holder's object. Closing and freeing are separate steps:
 * release() closes the holder at once, but the object is deleted only when no lease is left,
 * either there or in dropLease(). The lease count is a plain int, so leases must not be taken or
 * dropped from several threads at once.
 */
#include "core/state/bloc.h"

#include "core/error/failure.h"
#include "core/logging/invariant.h"

#include <utility>

namespace zarvo {

namespace {
std::shared_ptr<BlocObserver>& observerSlot()
{
    static std::shared_ptr<BlocObserver> observer;
    return observer;
}
// Read when on() registers a handler without a transformer, so a later change leaves existing
// registrations as they were.
EventTransformer g_defaultTransformer = EventTransformer::sequential;
} // namespace

void BlocRuntime::setObserver(std::shared_ptr<BlocObserver> observer) { observerSlot() = std::move(observer); }
BlocObserver* BlocRuntime::observer() { return observerSlot().get(); }
void BlocRuntime::setDefaultTransformer(EventTransformer transformer) { g_defaultTransformer = transformer; }
EventTransformer BlocRuntime::defaultTransformer() { return g_defaultTransformer; }

namespace {
thread_local bool t_expectManaged = false;
} // namespace

// Taking the flag also clears it, so a holder built as a member of this one does not count as
// managed.
BlocBase::BlocBase() : m_managed(std::exchange(t_expectManaged, false)) {}

BlocBase::~BlocBase()
{
    // A lease outliving the object would touch freed memory: only makeHolder's
    // owner may let go while work runs, and it defers the delete.
    ZARVO_INVARIANT(m_leases == 0, "a state holder is not destroyed while its work runs (create it with makeHolder<T>())");
}

void BlocBase::expectManaged(bool expected) { t_expectManaged = expected; }

void BlocBase::release()
{
    // Close first: handlers that end synchronously on cancel still find every
    // member alive.
    close();
    // Set only after close(): if the last handler ends inside it, dropLease() takes the count from
    // 1 to 0 without deleting, and the delete below runs once. Set earlier, both would delete.
    m_released = true;
    if (m_leases == 0) {
        delete this;
    }
}

void BlocBase::dropLease()
{
    ZARVO_INVARIANT(m_leases > 0, "a state holder's lease is dropped only after it was taken");
    if (--m_leases == 0 && m_released) {
        delete this;
    }
}

detail::AwaitGuard BlocBase::awaitGuard(std::shared_ptr<CancelToken> token) const
{
    if (!m_managed) {
        // Such a holder could die under the await: refuse the work.
        ZARVO_INVARIANT(false, QStringLiteral("a state holder that awaits is created with makeHolder<T>(): ") + blocName());
        token = std::make_shared<CancelToken>();
        token->cancel();
    }
    return detail::AwaitGuard(const_cast<BlocBase*>(this), std::move(token));
}

HolderLease::HolderLease(BlocBase* holder) : m_holder(holder)
{
    if (m_holder) {
        ++m_holder->m_leases;
    }
}

HolderLease::HolderLease(const HolderLease& other) : HolderLease(other.m_holder) {}

HolderLease::HolderLease(HolderLease&& other) noexcept : m_holder(std::exchange(other.m_holder, nullptr)) {}

HolderLease& HolderLease::operator=(HolderLease other) noexcept
{
    // The old lease leaves with the by-value parameter, after the new one was taken, so
    // self-assignment cannot drop the count to 0.
    std::swap(m_holder, other.m_holder);
    return *this;
}

HolderLease::~HolderLease()
{
    if (m_holder) {
        m_holder->dropLease();
    }
}

QString BlocBase::blocName() const { return demangledTypeName(typeid(*this).name()); }

void BlocBase::close()
{
    if (m_closed) {
        return;
    }
    // Set before canceling, so handlers that end inside cancelRunning() can no longer publish or
    // add events, and a nested close() returns at once.
    m_closed = true;
    cancelRunning();
    if (BlocObserver* observer = BlocRuntime::observer()) {
        observer->onClose(*this);
    }
}

void BlocBase::reportError(std::exception_ptr error)
{
    if (BlocObserver* observer = BlocRuntime::observer()) {
        observer->onError(*this, error);
    }
    const LoggedError described = LoggedError::of(error);
    logger().error(QStringLiteral("Unhandled error in ") + blocName() + QStringLiteral(": ") + described.text, described);
}

namespace detail {

void logReceivedFailure(const BlocBase& holder, const Failure& failure)
{
    logFailure(failure, holder.blocName());
}

} // namespace detail

} // namespace zarvo
