#pragma once

#include "core/components/database/executor/completion.h"
#include "core/zatca/egs/egs_status.h"
#include "core/zatca/renewal/renewal_rules.h"
#include "core/zatca/zatca_key_store.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class EgsUnitStore;
class OnboardingDriver;
struct ZatcaUnit;

// Whether a cashier is at the till; the application's renewal layer reports.
class TillPresence : public QObject {
    Q_OBJECT
public:
    void report(bool atPos);
    [[nodiscard]] bool atPos() const { return m_atPos; }

Q_SIGNALS:
    void changed(bool atPos);

private:
    bool m_atPos = false;
};

// The renewal engine's narrow view of the till. The signals carry changes
// only (no first value).
class RenewalTill : public QObject {
    Q_OBJECT
public:
    virtual QCoro::Task<bool> sessionOpen() = 0;
    virtual QCoro::Task<bool> cashierAtPos() = 0;
    // Signed sales and credit notes of the unit not yet accepted.
    virtual QCoro::Task<qint64> unsentSignedSales(QString unitKey) = 0;
    // Draft sales whose payment is under way.
    virtual QCoro::Task<qint64> heldSales() = 0;

Q_SIGNALS:
    void sessionOpenChanged(bool open);
    void cashierAtPosChanged(bool atPos);
};

// What a published view takes besides the unit row.
struct RenewalShowOptions {
    std::optional<QDateTime> pauseAt;
    std::optional<QDateTime> startsAt;
    bool canDefer = false;
    std::optional<RenewalStep> step;
};

// Drives the device's side of a certificate renewal for one unit and
// publishes where it stands. Checkout is never paused while a payment is
// under way; the pause waits while the till is in use, counts down a
// minute, lasts at most ten minutes, pushes unsent signed sales first and
// sends the checks at most once a minute.
class RenewalEngine : public QObject, public std::enable_shared_from_this<RenewalEngine> {
    Q_OBJECT
public:
    RenewalEngine(std::shared_ptr<OnboardingDriver> driver, std::function<void()> onPause, RenewalTill& till,
                  EgsUnitStore& units, ZatcaKeyStore keys);
    ~RenewalEngine() override;

    [[nodiscard]] const RenewalView& view() const { return m_view; }
    // One evaluation, or the running one with one more pass after it.
    QCoro::Task<RenewalView> evaluate();
    // Skips the deferral and the countdown.
    QCoro::Task<RenewalView> startNow();
    void onStatus(const EgsStatus& status);
    void close();
    [[nodiscard]] bool isClosed() const { return m_closed; }

Q_SIGNALS:
    // The `views` stream (changes; view() is the current value).
    void viewChanged(const zarvo::RenewalView& view);

private:
    QCoro::Task<void> pass();
    QCoro::Task<void> startPause(ZatcaUnit row, QDateTime now);
    QCoro::Task<void> attempt(ZatcaUnit row, QDateTime now);
    QCoro::Task<void> endWindow(ZatcaUnit row, std::optional<RenewalAnswer> answer, QDateTime now);
    QCoro::Task<void> handleRefusal(ZatcaUnit row, QString code, QDateTime now);
    QCoro::Task<ZatcaUnit> reread(const ZatcaUnit& row);
    using ShowOptions = RenewalShowOptions;
    QCoro::Task<void> show(const ZatcaUnit& row, RenewalPhase phase, QDateTime now, ShowOptions options);
    QCoro::Task<void> show(const ZatcaUnit& row, RenewalPhase phase, QDateTime now);
    void publish(const RenewalView& view);
    [[nodiscard]] bool statusArrivedSince(const std::optional<QDateTime>& since) const;
    [[nodiscard]] QString unitName(const ZatcaUnit& row) const;

    std::shared_ptr<OnboardingDriver> m_driver;
    std::function<void()> m_onPause;
    RenewalTill& m_till;
    EgsUnitStore& m_units;
    ZatcaKeyStore m_keys;
    RenewalView m_view;
    std::optional<EgsStatus> m_lastStatus;
    std::optional<QDateTime> m_lastStatusAt;
    std::optional<QDateTime> m_lastAnswer;
    std::optional<QDateTime> m_lastAttempt;
    std::optional<QDateTime> m_countdownEnd;
    bool m_renewed = false;
    bool m_startFingerprintKnown = false;
    std::optional<QString> m_startFingerprint;
    std::shared_ptr<db::Completion> m_running;
    bool m_rerun = false;
    bool m_startNow = false;
    bool m_closed = false;
};

} // namespace zarvo
