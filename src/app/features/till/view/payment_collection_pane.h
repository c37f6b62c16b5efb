#pragma once

// Collects the active tab's tenders one after the other, in their order: a
// cash tender when the cashier confirms the cash, a card tender through the
// card-payment holder, which keeps a journal per charge. A card whose charge
// has an open outcome is never charged again until a re-check settles it.
// After the last tender the sale is finalised once and the success pane
// shows. Wide windows get a summary beside the step, narrow ones progress
// dots above it.

#include "ui/widgets/app_action_button.h"
#include "features/till/view/collection_step_views.h"
#include "features/till/view/payment_success_pane.h"
#include "features/till/application/pos_orders_state.h"
#include "features/till/view/checkout_services.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <optional>

class QVBoxLayout;

namespace zarvo {

class TimerHandle;

class PaymentCollectionPane : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kApprovalShown{1200};
    static constexpr std::chrono::seconds kNotReadyGrace{10};
    static constexpr std::chrono::seconds kRetryCooldown{5};

    explicit PaymentCollectionPane(CollectionPaneServices services, QWidget* parent = nullptr);
    ~PaymentCollectionPane() override;

    enum class Fault { declined, atRisk, terminalDown };

    // What the step shows now: "cash", "cardWaiting", "checking",
    // "cardApproved", "error", "spinner", "success" or "" (no tab).
    [[nodiscard]] QString stepKind() const;
    [[nodiscard]] QString stepTitle() const;
    [[nodiscard]] QString stepMessage() const;
    [[nodiscard]] CollectionStepFrame* stepFrame() const { return m_step; }
    [[nodiscard]] PaymentSuccessPane* successPane() const { return m_success; }
    // A button of the step by its object name ("cashConfirm", "retry",
    // "checkAgain", "remedy", "retrySecondary", "cancelCollection",
    // "backLink"); null when not shown.
    [[nodiscard]] AppActionButton* stepButton(const QString& name) const;
    [[nodiscard]] bool retryCoolingDown() const { return m_retryCoolingDown; }
    [[nodiscard]] bool isFinalizing() const { return m_finalizing; }
    [[nodiscard]] bool isCompact() const { return width() < 920; }
    // The summary's closing line: its label and amount.
    [[nodiscard]] QString closingLabel() const { return m_closingLabel; }
    [[nodiscard]] QString closingAmount() const { return m_closingAmount; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The pane's reactions and steps.
    void onOrders();
    void onCardState();
    void scheduleStart();
    void startCurrentStep();
    QCoro::Task<void> chargeAfterSessionCheck(int index, QString tenderId, qint64 amountHalalas);
    void startNotReadyGrace();
    void cancelNotReadyGrace();
    void onCardApproved(const QString& intentId);
    void failStep(const BilingualText& message);
    void onRetryCard();
    void onCashConfirmed();
    QCoro::Task<void> confirmCash(int index, QString tenderId, bool last);
    void onCancelCollection();
    QCoro::Task<void> finalizeOrder();
    void advanceOrFinalize(int index, const QString& tenderId);

    // Drawing.
    void scheduleRender();
    void render();
    QWidget* buildSummary(const SectionState& tab);
    QWidget* buildStep(const SectionState& tab, bool compact);
    QWidget* buildSuccess(const SectionState& tab, bool compact);
    QWidget* errorView(const SectionState& tab, Fault fault, const QString& title, const QString& message,
                       std::optional<TerminalFix> remedy, bool compact, bool retryFinalizes = false);
    QWidget* backLink();

    [[nodiscard]] const SectionState* activeTab() const;
    [[nodiscard]] const TenderEntity* currentTender(const SectionState& tab) const;
    [[nodiscard]] bool terminalCanCharge() const;
    [[nodiscard]] bool terminalDown() const;
    [[nodiscard]] Fault faultFor(const TenderEntity& tender) const;
    [[nodiscard]] bool cardCheckingCurrent(const TenderEntity& tender) const;
    [[nodiscard]] bool cardChargingCurrent(const TenderEntity& tender) const;

    CollectionPaneServices m_services;
    bool m_finalizing = false;
    int m_startedIndex = -1;
    std::optional<QString> m_approvedShownId;
    std::optional<QString> m_recheckedId;
    std::optional<QString> m_lastApprovalId;
    bool m_userRetry = false;
    bool m_retryCoolingDown = false;
    std::shared_ptr<TimerHandle> m_retryCooldown;
    std::shared_ptr<TimerHandle> m_notReadyGrace;
    std::optional<TerminalError> m_terminalError;
    std::optional<BilingualText> m_terminalErrorDetail;
    std::optional<QString> m_reference;
    QByteArray m_receiptPdf;
    // The collection index whose cash confirmation is being recorded or
    // acted on; Confirm is inert for it.
    std::optional<int> m_cashConfirmedAt;
    bool m_recordingCash = false;
    std::optional<BilingualText> m_cashError;
    // A finalisation that failed after the money was taken: its text stays
    // on the step, whose Retry finalises again.
    std::optional<BilingualText> m_finalizeError;
    // The step's charge waits for the till session check.
    bool m_sessionCheckRunning = false;
    bool m_sessionMissing = false;

    bool m_startPending = false;
    bool m_renderPending = false;
    QVBoxLayout* m_root = nullptr;
    QPointer<QWidget> m_body;
    QPointer<CollectionStepFrame> m_step;
    QPointer<PaymentSuccessPane> m_success;
    QString m_successKey;
    // The form the body was last built in, narrow or wide.
    std::optional<bool> m_renderedCompact;
    QString m_shownKind;
    QString m_closingLabel;
    QString m_closingAmount;
};

} // namespace zarvo
