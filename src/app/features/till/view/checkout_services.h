#pragma once

// What the checkout's panes are handed by the till page that places them:
// the two shared holders, the terminal, and the services behind each
// pane's buttons. Each service is a plain call so that a pane never reaches
// the database or the printer itself; the till's page factory fills them
// from the container (see checkoutServicesFrom).

#include "core/zatca/sale/zatca_sale_signer.h"
#include "features/till/application/finalize_sale_use_case.h"
#include "features/till/domain/entities/configuration_entities.h"
#include "features/till/domain/entities/till_session.h"
#include "features/till/domain/receipt_data.h"
#include "features/till/view/terminal_error_copy.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

class QWidget;

namespace zarvo {

class CardPaymentBloc;
class CardTerminal;
class PosOrdersBloc;
class PosZatcaSale;

struct CheckoutServices {
    std::shared_ptr<PosOrdersBloc> orders;
    std::shared_ptr<CardPaymentBloc> card;
    std::shared_ptr<CardTerminal> terminal;

    // The open till session; none when no session is open.
    std::function<QCoro::Task<std::optional<TillSessionConfig>>()> openSession;
    // The trusted time, for the e-invoicing check.
    std::function<QDateTime()> now;
    std::shared_ptr<PosZatcaSale> zatcaSale;
    // The cashier's sentence for an e-invoicing refusal.
    std::function<QString(const QWidget* context, const ZatcaRefused& refusal)> refusalMessage;

    // The cash confirmation on the draft's tender row: rows changed.
    std::function<QCoro::Task<int>(QString intentId, QString status)> recordTenderOutcome;
    std::shared_ptr<FinalizeSaleUseCase> finalizeSale;

    // Whether a receipt printer is set up and enabled.
    std::function<bool()> receiptPrinterEnabled;
    // Prints a receipt and tells the cashier how it went (the PDF is
    // rendered from the receipt when empty).
    std::function<QCoro::Task<void>(QWidget* context, QByteArray pdf, ReceiptData receipt)> printReceipt;

    // Opens the customer selection for the active tab; ends when it closes.
    std::function<QCoro::Task<void>(QWidget* context)> selectCustomer;
    // Wraps the order pane's checkout button: builds it with `paused`
    // while e-invoicing holds checkout, with its banner above it.
    std::function<QWidget*(QWidget* context, std::function<QWidget*(bool paused)> button)> checkoutGate;

    std::shared_ptr<SystemSettingsOpener> systemSettings = std::make_shared<NoSystemSettings>();
};

} // namespace zarvo
