#pragma once

#include "core/zatca/egs/egs_status.h"
#include "core/zatca/egs/onboarding_stage.h"
#include "core/zatca/zatca_key_store.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

namespace zarvo {

namespace db {
class AsyncLock;
}

class CancelToken;
class EgsApi;
class EgsUnitStore;
struct SignedProbe;

[[nodiscard]] QString memberName(OnboardingStage stage);

struct OnboardingResult {
    OnboardingStage stage = OnboardingStage::notApplicable;
    EgsStatus status;
    QStringList codes;

    // "OnboardingResult(ready, EgsStatus(…), code1,code2)"
    [[nodiscard]] QString toString() const;
    bool operator==(const OnboardingResult&) const = default;
};

enum class RenewalNotSent { notAwaited, notIssued, keyMissing };
struct RenewalChecksNotSent {
    RenewalNotSent reason = RenewalNotSent::notAwaited;
    bool operator==(const RenewalChecksNotSent&) const = default;
};
struct RenewalChecksRefused {
    QStringList codes;
    bool operator==(const RenewalChecksRefused&) const = default;
};
struct RenewalChecksUnanswered {
    bool operator==(const RenewalChecksUnanswered&) const = default;
};
struct RenewalChecksAccepted {
    bool operator==(const RenewalChecksAccepted&) const = default;
};
using RenewalChecksResult =
    std::variant<RenewalChecksNotSent, RenewalChecksRefused, RenewalChecksUnanswered, RenewalChecksAccepted>;

// A driver that was closed (its tenant is no longer the session's) does
// not record what comes back for it.
class OnboardingDriverClosed : public std::runtime_error {
public:
    OnboardingDriverClosed() : std::runtime_error("the onboarding driver was closed") {}
};

// Moves the device's e-invoicing unit through registration, renewal and
// decommission, one operation at a time in call order. One per tenant.
class OnboardingDriver : public QObject, public std::enable_shared_from_this<OnboardingDriver> {
    Q_OBJECT
public:
    using StatusListener = std::function<void(const EgsStatus&)>;

    OnboardingDriver(EgsApi& api, EgsUnitStore& units, ZatcaKeyStore keys, QString tenantId,
                     StatusListener listener = {});
    ~OnboardingDriver() override;

    [[nodiscard]] const QString& tenantId() const { return m_tenantId; }
    [[nodiscard]] bool isClosed() const { return m_closed; }

    // Reads and records the status; never acts.
    QCoro::Task<OnboardingResult> peek();
    // The steps taken without a person: registration request, probes,
    // renewal request; a refused request is not sent again while the status
    // asks for the same step.
    QCoro::Task<OnboardingResult> autoStep();
    // Every step the status asks for, decommission included.
    QCoro::Task<OnboardingResult> step();
    // Signs and sends the renewal checks; `onSending` runs once, after they
    // are signed and recorded as sent, before they are submitted.
    QCoro::Task<RenewalChecksResult> sendRenewalChecks(std::function<void()> onSending);
    // Ends `results`, aborts the request in flight; later answers are not
    // recorded.
    void close();

    // Two statuses with the same key ask for the same step.
    [[nodiscard]] static QString stepKey(const EgsStatus& status);
    [[nodiscard]] static OnboardingStage passiveStage(const EgsStatus& status);

Q_SIGNALS:
    // The `results` stream.
    void result(const zarvo::OnboardingResult& result);

private:
    struct Memo {
        OnboardingResult result;
        QString stepKey;
    };
    QCoro::Task<EgsStatus> readStatus();
    QCoro::Task<void> record(const EgsStatus& status);
    QCoro::Task<void> promoteRenewedKey(const EgsStatus& status);
    QCoro::Task<void> dropCancelledRenewal(const EgsStatus& status);
    QCoro::Task<bool> keyLost(const EgsStatus& status);
    QCoro::Task<OnboardingResult> look(EgsStatus status, bool useMemo);
    QCoro::Task<OnboardingResult> submitRegistration(EgsStatus status);
    QCoro::Task<OnboardingResult> submitRenewal(EgsStatus status);
    QCoro::Task<OnboardingResult> signProbes(EgsStatus status);
    QCoro::Task<OnboardingResult> decommission(EgsStatus status);
    QCoro::Task<std::optional<CsrSpec>> specFor(const EgsStatus& status);
    QCoro::Task<QList<SignedProbe>> signAll(const EgsStatus& status, const QString& keyText);
    void remember(const OnboardingResult& result, const QString& key);
    void publish(const OnboardingResult& result);
    void ensureOpen() const;

    EgsApi& m_api;
    EgsUnitStore& m_units;
    ZatcaKeyStore m_keys;
    QString m_tenantId;
    StatusListener m_listener;
    // One step at a time.
    std::unique_ptr<db::AsyncLock> m_lock;
    std::optional<Memo> m_memo;
    bool m_closed = false;
    std::shared_ptr<CancelToken> m_cancel;
};

} // namespace zarvo
