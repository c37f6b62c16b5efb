#pragma once

// The cashier's view of the e-invoicing certificate renewal: the strip over
// the signed-in screens, the chip in the till's bar, the "Invoice update"
// dialog, and the gate that pauses checkout while the renewal holds the
// signing key. None decides anything: the only command is "Start now".

#include "core/zatca/renewal/renewal_notices.h"
#include "core/zatca/sale/invoice_status.h"
#include "ui/widgets/app_pill.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppFlashMessage;
class AppPill;
class EgsStatusRefresher;
class KitLabel;
class TimerHandle;

// What the till's strips remember for the run of the program, whichever
// strip is on screen: the renewal strip's two dismissal slots (the general
// one and the daily expiry one) and the unsent-invoices strip's dismissed
// warning. The renewal layer holds the one set of the window.
struct TillStripDismissals {
    std::optional<StripDismissal> general;
    std::optional<StripDismissal> dailyExpiry;
    std::optional<UnsentWarningKey> unsent;
};

// The day the expiry notice was last closed, kept across restarts.
struct ExpiryClosedStore {
    // None: nothing stored (or no store). Throws when the store cannot be read.
    std::function<std::optional<QString>()> read;
    // May throw; the strip does not wait for it.
    std::function<void(const QString& day)> write;
};

// The refresher's renewal as a part follows it: the current view, each
// changed view after it (an equal one is dropped).
class RenewalFollower {
public:
    RenewalFollower(QWidget* owner, std::shared_ptr<EgsStatusRefresher> refresher, std::function<void()> changed);
    [[nodiscard]] const RenewalView& view() const { return m_view; }
    [[nodiscard]] const std::shared_ptr<EgsStatusRefresher>& refresher() const { return m_refresher; }

private:
    std::shared_ptr<EgsStatusRefresher> m_refresher;
    RenewalView m_view;
};

class ZatcaRenewalStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kCompletionNotice{10};

    ZatcaRenewalStrip(std::shared_ptr<EgsStatusRefresher> refresher, std::shared_ptr<TillStripDismissals> dismissals,
                      ExpiryClosedStore expiryStore, std::function<void()> onKeepSelling, QWidget* parent = nullptr);
    ~ZatcaRenewalStrip() override;

    // What is shown: none, the completion notice (no kind) or a kind.
    [[nodiscard]] bool isShowing() const { return m_card != nullptr; }
    [[nodiscard]] std::optional<RenewalStrip> shownKind() const { return m_shownKind; }
    [[nodiscard]] AppFlashMessage* card() const { return m_card; }
    [[nodiscard]] QStringList linkLabels() const;
    // Runs the link with that label; false when there is none.
    bool pressLink(const QString& label);
    // Closes the shown strip as its close button or a swipe would.
    void close();
    [[nodiscard]] bool clockRunning() const;

    // The day text of a local time: "2025-3-7".
    [[nodiscard]] static QString dayOf(const QDateTime& local);

private:
    void render();
    void onView();
    void armWake();
    void armClock();
    void closeKind(RenewalStrip kind);
    void loadExpiryDismissal();

    RenewalFollower m_follower;
    std::shared_ptr<TillStripDismissals> m_dismissals;
    ExpiryClosedStore m_expiryStore;
    std::function<void()> m_onKeepSelling;
    RenewalPhase m_lastPhase = RenewalPhase::none;
    std::optional<QDateTime> m_completedAt;
    std::shared_ptr<TimerHandle> m_clock;
    std::shared_ptr<TimerHandle> m_wake;
    QPointer<AppFlashMessage> m_card;
    std::optional<RenewalStrip> m_shownKind;
    QList<QPair<QString, std::function<void()>>> m_links;
};

// The till bar's pill: the renewal's state in two words; a tap opens the
// details. Nothing when there is nothing to say.
class ZatcaUpdateChip : public QWidget {
    Q_OBJECT
public:
    explicit ZatcaUpdateChip(std::shared_ptr<EgsStatusRefresher> refresher, QWidget* parent = nullptr);
    [[nodiscard]] std::optional<RenewalChip> kind() const;
    [[nodiscard]] AppPill* pill() const { return m_pill; }

private:
    void render();
    RenewalFollower m_follower;
    QPointer<AppPill> m_pill;
};

// "Invoice update": the whole picture of the renewal.
struct ZatcaUpdateDetails {
    // Opens the dialog over `context`'s window; completes when it closes.
    static QCoro::Task<void> show(QWidget* context, std::shared_ptr<EgsStatusRefresher> refresher);
    // The dialog's content, following the refresher, for a place that frames
    // it itself.
    [[nodiscard]] static QWidget* body(std::shared_ptr<EgsStatusRefresher> refresher);
};

// Wraps the checkout control: builds it with `paused` while the renewal
// runs or the authority gave no answer, with the pause banner above it.
class ZatcaCheckoutGate : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(bool paused)>;
    ZatcaCheckoutGate(std::shared_ptr<EgsStatusRefresher> refresher, Builder builder, QWidget* parent = nullptr);

    [[nodiscard]] bool isPaused() const { return m_paused; }
    [[nodiscard]] QWidget* control() const { return m_control; }
    // The banner's text; empty when none is shown.
    [[nodiscard]] QString bannerText() const;
    [[nodiscard]] static bool pauses(const RenewalView& view);

private:
    void render();
    RenewalFollower m_follower;
    Builder m_builder;
    std::optional<bool> m_built;
    bool m_paused = false;
    QPointer<QWidget> m_control;
    QPointer<QWidget> m_banner;
    QString m_bannerText;
};

} // namespace zarvo
