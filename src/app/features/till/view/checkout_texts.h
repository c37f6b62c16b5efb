#pragma once

// The checkout's own texts in both languages, and the few formatting rules
// its screens share. Amounts are two decimals, Western digits, read left to
// right in every language.

#include "core/error/bilingual_text.h"
#include "core/helpers/money/halalas.h"
#include "ui/extensions/context_extension.h"

#include <QString>

class QWidget;

namespace zarvo {

struct ZatcaRefused;

// "45.00"; a negative amount is shown by its size (a till never shows
// "-0.00" or a negative remainder: it says "Change" instead).
[[nodiscard]] QString amountText(Halalas amount);

// "Cash" / "نقدي" for a method that reads cash, "Credit Card" / "بطاقة
// ائتمان" for card or credit card (trimmed, any case), else the method.
[[nodiscard]] BilingualText posTenderMethodLabel(const QString& method);

// The sentence for any e-invoicing refusal, in `context`'s language: the
// checkout's reading where nothing more is known of the renewal.
[[nodiscard]] QString generalZatcaRefusal(const QWidget* context, const ZatcaRefused& refusal);

namespace CheckoutTexts {
BilingualText cash();
BilingualText creditCard();
BilingualText change();
BilingualText remaining();
BilingualText paymentComplete();
BilingualText validate();
BilingualText pay();
BilingualText order();
BilingualText total();
BilingualText paymentBreakdown();
BilingualText cardUnavailable();
BilingualText saleNotStarted();
BilingualText noOpenTillSession();
BilingualText amountTooLong();
// Tender tiles.
BilingualText paymentDeclined();
BilingualText cardMayHaveBeenCharged();
BilingualText checkNeeded();
// Collection.
BilingualText stepOf(int step, int of);
BilingualText cardReaderUnavailable();
BilingualText declinedTryAnother();
BilingualText dontTakePaymentAgain();
BilingualText unrecordedSale();
BilingualText nothingLeftToCharge();
BilingualText orderFailed();
BilingualText cashNotRecorded();
BilingualText completingSale();
BilingualText verifyingPayment();
BilingualText terminalUnavailable();
BilingualText checkAgain();
BilingualText retry();
BilingualText cancel();
BilingualText back();
BilingualText collectCash();
BilingualText collectCashHint();
BilingualText cashReceivedConfirm();
BilingualText chargeCard();
BilingualText chargeCardHint();
BilingualText waitingForTerminal();
BilingualText cardApproved();
BilingualText transactionAuthorized();
BilingualText allCollected();
BilingualText finalPayment();
BilingualText remainingAfterThis();
// Success.
BilingualText collectedVia();
BilingualText whatsNext();
BilingualText printReceipt();
BilingualText printReceiptHint();
BilingualText printInvoice();
BilingualText printInvoiceHint();
BilingualText emailReceipt();
BilingualText sendDigitalCopy();
BilingualText whatsappReceipt();
BilingualText newOrder();
// Interrupted sale.
BilingualText interruptedSale();
BilingualText checkingTerminal();
BilingualText terminalConfirmsNoCharge();
BilingualText terminalNotConfirmed();
BilingualText chargedCardAndCash(Halalas card, Halalas cash);
BilingualText cashAlreadyTaken(Halalas cash);
BilingualText cardAlreadyCharged(Halalas card);
BilingualText orderId();
BilingualText saleTotal();
BilingualText card();
BilingualText cashShort();
BilingualText resumeFinishes();
BilingualText nothingCharged();
BilingualText resumeSale();
BilingualText saleNotResumed();
// Order pane.
BilingualText orderDetails();
BilingualText details();
BilingualText selectCustomer();
BilingualText cardApprovedOnlyAdd();
BilingualText note();
BilingualText deleteLine();
BilingualText quantity();
BilingualText price();
BilingualText percent();
BilingualText continueLabel();
BilingualText checkoutPaused();
BilingualText percentOff(double percent);
// Tabs and totals.
BilingualText orderTab(qint64 number);
BilingualText subtotal();
BilingualText tax();
BilingualText unsettledCardPayment();
// A tab whose cash was confirmed as received cannot be closed.
BilingualText confirmedCashHoldsOrder(Halalas cash);
// A cash tender confirmed as received, on its tile (wide, compact).
BilingualText cashReceived();
BilingualText received();
// Asked before a new amount clears the confirmation of received cash.
BilingualText changeReceivedCash();
BilingualText changeReceivedCashQuestion(Halalas cash);
BilingualText changeAmount();
BilingualText deleteOrder();
BilingualText deleteOrderQuestion(qint64 number);
BilingualText deleteLabel();
} // namespace CheckoutTexts

} // namespace zarvo
