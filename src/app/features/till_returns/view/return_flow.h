#pragma once

// The return modal: a step bar over the current step (find the sale, pick
// the items, say how the money goes back, done) and, on every step but the
// first, the action bar under it. It reads and drives one PosReturnBloc,
// made for the opening and closed with it; it holds no state of its own
// beyond the texts being typed.

#include "features/till_returns/application/pos_return_bloc.h"
#include "features/till_returns/domain/return_opener.h"
#include "features/till_returns/view/return_texts.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QBoxLayout;
class QGridLayout;
class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class AppPill;
class KitTapTarget;
class QuantityStepper;
class ModalBusyLock;
class AppInput;
class FindReturnableSaleUseCase;
class ReturnSubmitter;

// The step the state is on: done once a return is recorded; items or
// refund while a returnable sale is loaded; find otherwise.
[[nodiscard]] ReturnStep returnStepOf(const PosReturnState& state);

// The cashier's sentence for an e-invoicing refusal; without one the
// refusal is worded with no renewal under way.
using RefusalWording = std::function<BilingualText(const ZatcaRefused&)>;

// What a return flow is built over; each opening makes its own holder of
// them. Read by the page factories of the pages that open returns.
struct ReturnFlowServices {
    std::shared_ptr<FindReturnableSaleUseCase> findSale;
    std::shared_ptr<ReturnSubmitter> submitter;
    // The till's sentence for an e-invoicing refusal, with the renewal as
    // it stands when the refusal is shown.
    RefusalWording refusalMessage;
};

class ReturnFlow : public QWidget {
    Q_OBJECT
public:
    explicit ReturnFlow(std::shared_ptr<PosReturnBloc> bloc, RefusalWording refusalWording = {},
                        QWidget* parent = nullptr);

    [[nodiscard]] ReturnStep step() const { return m_step; }
    [[nodiscard]] PosReturnBloc& bloc() const { return *m_bloc; }
    // How many times the step body was made, for the rebuild rules.
    [[nodiscard]] int stepsBuilt() const { return m_stepsBuilt; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Lays the steps out again when the window crosses the compact width.
    void followLayoutTier();
    void onState();
    void rebuildStep();
    void rebuildBar();
    void refreshFindStatus();
    void rebuildRefundParts(bool reasonToo);

    QWidget* buildFind();
    QWidget* buildReceiptHint();
    QWidget* buildItems();
    QWidget* buildSaleBand(const ReturnableSale& sale);
    QWidget* buildEarlier(const ReturnableSale& sale);
    QWidget* buildLines();
    QWidget* buildLineRefund(qint64 lineNumber, QWidget* parent);
    AppPill* buildAllToggle();
    bool refreshLines(const PosReturnState& before);
    QWidget* buildRefund();
    QWidget* buildReasonCard();
    QWidget* buildMoneyCard();
    QWidget* buildReviewCard();
    QWidget* buildNotices();
    QWidget* buildDone();
    QWidget* buildStepBar();
    QWidget* buildSummary();
    QWidget* buildStatus();

    [[nodiscard]] QString tr2(const BilingualText& text) const;
    void closeModal();

    std::shared_ptr<PosReturnBloc> m_bloc;
    RefusalWording m_refusalWording;
    PosReturnState m_shown;
    ModalBusyLock* m_lock = nullptr;
    ReturnStep m_step = ReturnStep::find;
    bool m_compact = false;
    bool m_built = false;
    bool m_arabic = false;
    int m_stepsBuilt = 0;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_stepBar = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_actionBar = nullptr;
    // Find step.
    QPointer<AppInput> m_search;
    QPointer<AppActionButton> m_find;
    QPointer<QWidget> m_findStatus;
    // Refund step: the reason card is kept while its kind stays, so the
    // typed reason keeps its focus.
    QPointer<QBoxLayout> m_reasonSlot;
    QPointer<QBoxLayout> m_moneySlot;
    QPointer<QBoxLayout> m_reviewSlot;
    // Items step: each line's row, refreshed in place on a pick.
    struct LineRow {
        QPointer<QWidget> box;
        QPointer<QuantityStepper> stepper;
        QPointer<QWidget> money;
    };
    std::map<qint64, LineRow> m_lineRows;
    QPointer<QGridLayout> m_linesGrid;
    QPointer<AppPill> m_allToggle;
};

// Opens the return modal over `context` with a new holder and completes
// when it closes. With an order number the lookup starts at once.
QCoro::Task<void> showReturn(QWidget* context, std::shared_ptr<FindReturnableSaleUseCase> findSale,
                             std::shared_ptr<ReturnSubmitter> submitter, RefusalWording refusalWording,
                             std::optional<QString> orderNumber = std::nullopt);

// The return modal as the till's pages open it, over `services`.
class ReturnFlowOpener final : public ReturnOpener {
public:
    explicit ReturnFlowOpener(ReturnFlowServices services) : m_services(std::move(services)) {}

    void open(QWidget* context, std::optional<QString> orderNumber) override;

private:
    ReturnFlowServices m_services;
};

} // namespace zarvo
