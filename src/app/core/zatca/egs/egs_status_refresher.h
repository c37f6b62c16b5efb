#pragma once

#include "core/helpers/subscription.h"
#include "core/auth/token_source.h"
#include "core/zatca/renewal/renewal_rules.h"
#include "core/zatca/zatca_key_store.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class EgsApi;
class EgsUnitStore;
class OnboardingDriver;
class RenewalEngine;
class RenewalTill;
class TimerHandle;

// What the refresher reads of the app session.
struct EgsSessionSnapshot {
    std::optional<QString> tenantId;
    DeviceMode deviceMode = DeviceMode::unClaimed;
    bool deviceBound = false;
};

// The app session as the refresher needs it: the current snapshot, and a
// call of `onSessionReset` whenever the session settles (true) or ends
// (false), until the returned subscription ends.
class EgsSession {
public:
    virtual ~EgsSession() = default;
    [[nodiscard]] virtual EgsSessionSnapshot snapshot() const = 0;
    [[nodiscard]] virtual Subscription registerResettable(std::function<void(bool)> onSessionReset) = 0;
};

// Keeps the device's e-invoicing unit up to date while the program runs:
// one onboarding driver and one renewal engine for the tenant of a bound
// store device, status refreshes on session changes and, while a renewal
// or registration is under way, every minute.
class EgsStatusRefresher : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kPollEvery{60};
    static constexpr std::chrono::seconds kTickEvery{5};

    EgsStatusRefresher(EgsSession& session, EgsApi& api, EgsUnitStore& units, ZatcaKeyStore keys, RenewalTill& till,
                       std::function<void()> pushTrigger, QObject* parent = nullptr);
    ~EgsStatusRefresher() override;

    void start();
    void onSessionReset(bool settled);
    // One status refresh for the current session. A call during a refresh
    // is not dropped: it makes the running refresh go round once more, for
    // the session as it then stands. Never fails.
    QCoro::Task<void> refresh();
    [[nodiscard]] RenewalView renewal() const;
    QCoro::Task<void> renewNow();
    // The onboarding driver of a tenant; another tenant's owner is dropped.
    std::shared_ptr<OnboardingDriver> driverFor(const QString& tenantId);
    [[nodiscard]] std::optional<QString> ownerTenant() const;

Q_SIGNALS:
    // The `watchRenewal` stream (changes; renewal() is the current value).
    void renewalChanged(const zarvo::RenewalView& view);

private:
    struct Owner;
    std::shared_ptr<Owner> ownerFor(const QString& tenantId);
    QCoro::Task<void> refreshOnce();
    QCoro::Task<void> evaluate(std::shared_ptr<Owner> owner);
    void evaluateCurrent();
    void arm(const RenewalView& view);
    void drop();
    void publish(const RenewalView& view);

    EgsSession& m_session;
    EgsApi& m_api;
    EgsUnitStore& m_units;
    ZatcaKeyStore m_keys;
    RenewalTill& m_till;
    std::function<void()> m_pushTrigger;
    std::shared_ptr<Owner> m_owner;
    bool m_busy = false;
    bool m_again = false;
    RenewalView m_published;
    std::shared_ptr<TimerHandle> m_startingSoon;
    std::optional<QDateTime> m_startingSoonTarget;
    std::shared_ptr<TimerHandle> m_poll;
    std::shared_ptr<TimerHandle> m_tick;
    QMetaObject::Connection m_sessionWatch;
    QMetaObject::Connection m_cashierWatch;
    // Last, so the session stops calling before anything else goes.
    Subscription m_sessionResets;
};

} // namespace zarvo
