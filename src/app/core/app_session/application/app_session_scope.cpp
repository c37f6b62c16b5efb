/*
 * Relays the session holder's state changes as Qt signals and lets an object reach the session by
 * walking up its parents. The scope leaves a pointer to itself in a dynamic property of its host,
 * and of further objects on request; the lookup reads that property, and the destructor clears it.
 * A tenant switch goes the other way, as an event to the holder with a completer that the answer
 * or a timer completes.
 */
#include "core/app_session/application/app_session_scope.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/helpers/clock.h"
#include "core/state/next_emission.h"

#include <stdexcept>

namespace zarvo {

namespace {
constexpr auto kScopeProperty = "zarvo.appSessionScope";
} // namespace

AppSessionScope::AppSessionScope(std::shared_ptr<AppSessionBloc> bloc, QObject* host)
    : QObject(host), m_bloc(std::move(bloc)), m_last(m_bloc->state())
{
    if (host) {
        host->setProperty(kScopeProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    }
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &AppSessionScope::onHolderState);
}

AppSessionScope::~AppSessionScope()
{
    if (QObject* host = parent()) {
        host->setProperty(kScopeProperty, QVariant());
    }
    // An object destroyed before the scope has left a null QPointer here and is skipped.
    for (const QPointer<QObject>& other : std::as_const(m_alsoOn)) {
        // Unless a later scope took the place meanwhile.
        if (other && other->property(kScopeProperty).value<QObject*>() == this) {
            other->setProperty(kScopeProperty, QVariant());
        }
    }
}

void AppSessionScope::alsoOn(QObject* other)
{
    // The host has carried the property since construction and is cleared separately, so it never
    // enters the list; nor does an object already placed.
    if (!other || other == parent() || m_alsoOn.contains(other)) {
        return;
    }
    other->setProperty(kScopeProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    m_alsoOn << QPointer<QObject>(other);
}

AppSessionScope* AppSessionScope::find(const QObject* context)
{
    for (const QObject* object = context; object; object = object->parent()) {
        // The scope itself and its children meet it here as an object on the parent chain, before
        // the host's property is looked at.
        if (auto* scope = qobject_cast<AppSessionScope*>(const_cast<QObject*>(object))) {
            return scope;
        }
        const QVariant placed = object->property(kScopeProperty);
        // A property that holds no scope does not end the search; the walk goes on to the parent.
        if (placed.isValid()) {
            if (auto* scope = qobject_cast<AppSessionScope*>(placed.value<QObject*>())) {
                return scope;
            }
        }
    }
    return nullptr;
}

AppSessionScope& AppSessionScope::of(const QObject* context)
{
    AppSessionScope* scope = find(context);
    if (!scope) {
        throw std::logic_error("AppSessionScope.of() called with a context that has no AppSessionScope above it");
    }
    return *scope;
}

AppSessionSnapshotPtr AppSessionScope::snapshotOf(const QObject* context) { return of(context).snapshot(); }

AppSessionSnapshotPtr AppSessionScope::snapshot() const { return m_bloc->state().snapshot; }
AppSessionStatus AppSessionScope::status() const { return m_bloc->state().status; }
const AppSessionState& AppSessionScope::state() const { return m_bloc->state(); }
BoolNotifier& AppSessionScope::settling() const { return m_bloc->settling(); }
BoolNotifier& AppSessionScope::awaitingRelogin() const { return m_bloc->awaitingRelogin(); }
BoolNotifier& AppSessionScope::permissionsSyncing() const { return m_bloc->permissionsSyncing(); }
LanReadinessNotifier& AppSessionScope::lanReadiness() const { return m_bloc->lanReadiness(); }

void AppSessionScope::onHolderState()
{
    const AppSessionState next = m_bloc->state();
    // `m_last` is replaced before the first signal, so a slot that causes another state change
    // compares against this state. `next` is a copy for the same reason: the later signals still
    // carry the state this call began with.
    const AppSessionState previous = std::exchange(m_last, next);
    Q_EMIT stateChanged(next);
    // Compares pointers, not contents: going from idle to processing around the same snapshot
    // object emits stateChanged and statusChanged, but not snapshotChanged.
    if (next.snapshot != previous.snapshot) {
        Q_EMIT snapshotChanged(next.snapshot);
    }
    if (next.status != previous.status) {
        Q_EMIT statusChanged(next.status);
    }
}

QCoro::Task<bool> AppSessionScope::switchActiveTenant(QString tenantId)
{
    auto completer = std::make_shared<TenantSwitchCompleter>();
    const std::shared_ptr<TimerHandle> limit =
        clock().schedule(kSwitchAnswerLimit, false, completer.get(), [weak = std::weak_ptr(completer)] {
            // Held weakly: the timer is the completer's child.
            if (auto held = weak.lock()) {
                held->complete(false);
            }
        });
    m_bloc->add(AppSessionEvents::SwitchActiveTenant{std::move(tenantId), completer});
    // The completer may already be completed when add() returns; waiting then would be for a
    // signal that has already gone out.
    if (!completer->isCompleted()) {
        co_await nextEmission(completer.get(), &TenantSwitchCompleter::completed);
    }
    // An answer after 3 s, say, leaves the timer 17 s to run, so it is cancelled. With no answer
    // the timer has completed the completer with false, and that is the value returned.
    limit->cancel();
    co_return completer->value();
}

} // namespace zarvo
