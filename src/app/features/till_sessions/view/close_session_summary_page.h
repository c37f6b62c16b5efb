#pragma once

#include "features/till_sessions/view/close_session_modal.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class AppInput;
class KitLabel;

// The first page of the close sheet: the session's figures and what holds
// the close (sales being paid for, orders not yet sent, refused invoices,
// figures the server disagrees with), the counted cash with its difference
// and a note, the X-report, and the way on to the PIN page.
class CloseSessionSummaryPage : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::shared_ptr<CloseSessionFigures> figures;
        // Each count is shown with its failure and a way to ask again; the
        // close waits while either is unknown.
        FallibleStream<qint64> heldSaleCount;
        FallibleStream<qint64> blockingCount;
        ValueStream<std::vector<RefusedSignedSale>> refusedSales;
        std::function<QCoro::Task<QByteArray>(QString languageCode, CloseSessionData figures)> xReportPdf;
        std::function<QCoro::Task<void>(QByteArray pdf, QString jobName)> print;
        // Worded in `parent`'s language.
        std::function<QWidget*(const RefusedSignedSale& refused, QWidget* parent)> refusalNotice;
    };

    CloseSessionSummaryPage(Inputs inputs, CloseSessionDraft& draft, QWidget* parent = nullptr);

    // "+12.50", "-3.00", "0.00" (a difference under a halala is none).
    [[nodiscard]] static QString fmtDiff(Halalas difference);
    // The typed count: none when empty or not an amount ("12." reads 12).
    [[nodiscard]] static std::optional<Halalas> enteredCashOf(const QString& text);

    [[nodiscard]] std::optional<Halalas> enteredCash() const;
    [[nodiscard]] Halalas countedCash() const { return enteredCash().value_or(Halalas()); }
    [[nodiscard]] Halalas cashDifference() const;
    [[nodiscard]] bool hasDifference() const { return !cashDifference().isZero(); }
    [[nodiscard]] bool canClose() const;
    [[nodiscard]] qint64 pendingCount() const { return m_pending.value; }
    [[nodiscard]] qint64 heldCount() const { return m_held.value; }
    // Why the count of orders still to be sent is unknown, when it failed.
    [[nodiscard]] const std::optional<Failure>& pendingFailure() const { return m_pending.failure; }
    [[nodiscard]] AppActionButton* retryPendingButton() const { return m_pending.retry; }
    // Why the count of sales still being paid for is unknown, when it failed.
    [[nodiscard]] const std::optional<Failure>& heldFailure() const { return m_held.failure; }
    [[nodiscard]] AppActionButton* retryHeldButton() const { return m_held.retry; }
    // Counts the orders still to be sent again (its Re-try).
    void retryPendingCount() { retryCount(m_pending, m_inputs.blockingCount); }
    [[nodiscard]] bool allowDifference() const { return m_allow; }
    void setAllowDifference(bool allow);
    [[nodiscard]] bool isReportBusy() const { return m_reportBusy; }
    void generateXReport();

    [[nodiscard]] AppInput* cashInput() const { return m_cashCount; }
    [[nodiscard]] AppInput* cardInput() const { return m_cardCount; }
    [[nodiscard]] AppInput* noteInput() const { return m_note; }
    [[nodiscard]] AppActionButton* closeButton() const { return m_closeButton; }
    [[nodiscard]] AppActionButton* dailySalesButton() const { return m_dailySales; }
    [[nodiscard]] AppActionButton* cashInOutButton() const { return m_cashInOut; }
    // The banner texts shown now, top to bottom (for tests and the gallery).
    [[nodiscard]] QStringList bannerTexts() const;
    // The label-value rows shown now ("Opening Balance: 250.75").
    [[nodiscard]] QStringList rowTexts() const;
    [[nodiscard]] QString differenceBarText() const;

Q_SIGNALS:
    // New figures arrived and the page shows them.
    void figuresRefreshed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The sheet's parts, worded in the language shown, the count and the
    // note as given.
    void build(const QString& cash, const QString& note);
    void onCountChanged();
    void onFiguresChanged();
    void pushCashAndNote();
    // A count the close waits on: unknown (-1) until it is read, its failure,
    // the subscription now in force (a retry replaces it) and its Re-try.
    struct HoldingCount {
        qint64 value = -1;
        std::optional<Failure> failure;
        QObject* listener = nullptr;
        AppActionButton* retry = nullptr;
    };
    void listenTo(HoldingCount& count, const FallibleStream<qint64>& stream);
    void retryCount(HoldingCount& count, const FallibleStream<qint64>& stream);
    void rebuildSections();
    void rebuildFooter();
    QCoro::Task<void> runXReport();

    Inputs m_inputs;
    CloseSessionDraft& m_draft;
    std::unique_ptr<QObject> m_subscriptions;
    QWidget* m_shell = nullptr;
    QVBoxLayout* m_sections = nullptr;
    QVBoxLayout* m_footerBar = nullptr;
    KitLabel* m_headerAction = nullptr;
    AppInput* m_cashCount = nullptr;
    AppInput* m_cardCount = nullptr;
    AppInput* m_note = nullptr;
    AppActionButton* m_closeButton = nullptr;
    AppActionButton* m_cashInOut = nullptr;
    AppActionButton* m_dailySales = nullptr;
    QCheckBox* m_allowBox = nullptr;
    QStringList m_banners;
    QStringList m_rows;
    QString m_differenceBar;
    HoldingCount m_pending;
    HoldingCount m_held;
    std::optional<std::vector<RefusedSignedSale>> m_refused;
    bool m_allow = false;
    bool m_arabic = false;
    bool m_cashInOutOpen = false;
    bool m_reportBusy = false;
};

} // namespace zarvo
