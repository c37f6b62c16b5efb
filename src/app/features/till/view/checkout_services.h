#pragma once

// What the checkout's panes are handed by the till page that places them,
// each pane only what it uses: the two shared holders, and the services
// behind its buttons. Each service is a plain call so that a pane never
// reaches the database or the printer itself; the till's page factory fills
// them from the container (see checkoutServicesFrom).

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

// The two shared holders every checkout pane stands on.
struct CheckoutHolders {
    std::shared_ptr<PosOrdersBloc> orders;
    std::shared_ptr<CardPaymentBloc> card;
};

// The order pane (and the tabs bar, the holders alone).
struct OrderPaneServices : CheckoutHolders {
    // Opens the customer selection for the active tab; ends when it closes.
    std::function<QCoro::Task<void>(QWidget* context)> selectCustomer;
    // Wraps the order pane's checkout button: builds it with `paused`
    // while e-invoicing holds checkout, with its banner above it.
    std::function<QWidget*(QWidget* context, std::function<QWidget*(bool paused)> button)> checkoutGate;
};

// The payment pane: the tenders and the e-invoicing check before collection.
struct PaymentPaneServices : CheckoutHolders {
    std::shared_ptr<CardTerminal> terminal;
    // The open till session; none when no session is open.
    std::function<QCoro::Task<std::optional<TillSessionConfig>>()> openSession;
    // The trusted time, for the e-invoicing check.
    std::function<QDateTime()> now;
    std::shared_ptr<PosZatcaSale> zatcaSale;
    // The cashier's sentence for an e-invoicing refusal.
    std::function<QString(const QWidget* context, const ZatcaRefused& refusal)> refusalMessage;
    std::shared_ptr<SystemSettingsOpener> systemSettings = std::make_shared<NoSystemSettings>();
};

// The sale's close: its receipt.
struct PaymentSuccessServices : CheckoutHolders {
    // Whether a receipt printer is set up and enabled.
    std::function<bool()> receiptPrinterEnabled;
    // Prints a receipt and tells the cashier how it went (the PDF is
    // rendered from the receipt when empty).
    std::function<QCoro::Task<void>(QWidget* context, QByteArray pdf, ReceiptData receipt)> printReceipt;
};

// The collection pane: each tender's step, the sale's finalisation, and the
// close it hands over to.
struct CollectionPaneServices : PaymentSuccessServices {
    std::shared_ptr<CardTerminal> terminal;
    // The open till session; none when no session is open.
    std::function<QCoro::Task<std::optional<TillSessionConfig>>()> openSession;
    // The cash confirmation on the draft's tender row: rows changed.
    std::function<QCoro::Task<int>(QString intentId, QString status)> recordTenderOutcome;
    std::shared_ptr<FinalizeSaleUseCase> finalizeSale;
    std::shared_ptr<SystemSettingsOpener> systemSettings = std::make_shared<NoSystemSettings>();
};

// Everything the till page places its checkout panes with; each pane is
// handed its own part.
struct CheckoutServices {
    std::shared_ptr<PosOrdersBloc> orders;
    std::shared_ptr<CardPaymentBloc> card;
    std::shared_ptr<CardTerminal> terminal;

    std::function<QCoro::Task<std::optional<TillSessionConfig>>()> openSession;
    std::function<QDateTime()> now;
    std::shared_ptr<PosZatcaSale> zatcaSale;
    std::function<QString(const QWidget* context, const ZatcaRefused& refusal)> refusalMessage;

    std::function<QCoro::Task<int>(QString intentId, QString status)> recordTenderOutcome;
    std::shared_ptr<FinalizeSaleUseCase> finalizeSale;

    std::function<bool()> receiptPrinterEnabled;
    std::function<QCoro::Task<void>(QWidget* context, QByteArray pdf, ReceiptData receipt)> printReceipt;

    std::function<QCoro::Task<void>(QWidget* context)> selectCustomer;
    std::function<QWidget*(QWidget* context, std::function<QWidget*(bool paused)> button)> checkoutGate;

    std::shared_ptr<SystemSettingsOpener> systemSettings = std::make_shared<NoSystemSettings>();

    [[nodiscard]] CheckoutHolders holders() const { return {orders, card}; }
    [[nodiscard]] OrderPaneServices orderPane() const { return {holders(), selectCustomer, checkoutGate}; }
    [[nodiscard]] PaymentPaneServices payment() const
    {
        return {holders(), terminal, openSession, now, zatcaSale, refusalMessage, systemSettings};
    }
    [[nodiscard]] PaymentSuccessServices success() const { return {holders(), receiptPrinterEnabled, printReceipt}; }
    [[nodiscard]] CollectionPaneServices collection() const
    {
        return {success(), terminal, openSession, recordTenderOutcome, finalizeSale, systemSettings};
    }
};

} // namespace zarvo
