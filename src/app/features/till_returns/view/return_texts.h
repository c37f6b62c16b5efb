#pragma once

// The return flow's texts in both languages and the display rules its
// screens share: riyals with two decimals, numbers that stay left to right
// (isolated inside sentences), the labels of payments, refund methods and
// e-invoicing statuses, and the counted texts with each language's plurals.

#include "core/error/bilingual_text.h"
#include "core/helpers/money/halalas.h"
#include "core/zatca/sale/zatca_sale_signer.h"
#include "features/till_returns/domain/entities/returnable_sale.h"
#include "features/till/domain/return_request.h"
#include "ui/common/text_helpers.h"

#include <QString>
#include <optional>
#include <vector>

namespace zarvo {

enum class ReturnStep { find, items, refund, done };

// Tones of e-invoicing statuses, as the pills and dots draw them.
enum class ReturnTone { success, danger, warning, info };

namespace ReturnTexts {
BilingualText title();
BilingualText step(ReturnStep step);
// Find step.
BilingualText findLead();
BilingualText findHint();
BilingualText findLabel();
BilingualText find();
BilingualText needsConnection();
BilingualText oldQr();
BilingualText changeOrder();
BilingualText receiptInvoice();
BilingualText receiptOrder();
BilingualText receiptDate();
BilingualText scanHint();
BilingualText typeHint();
BilingualText lookupError(ReturnLookupError error, bool afterQr);
BilingualText refusal(ReturnRefusal refusal);
// Items step.
BilingualText thisTill();
BilingualText anotherTill();
BilingualText earlierCount(qint64 count);
BilingualText paid();
BilingualText invoiceNumber();
BilingualText customer();
BilingualText walkIn();
BilingualText earlierReturns();
BilingualText print();
BilingualText whatComesBack();
BilingualText returnAll();
BilingualText clear();
BilingualText columnItem();
BilingualText columnSold();
BilingualText columnLeft();
BilingualText columnReturning();
BilingualText columnRefund();
BilingualText paidPart(Halalas amount);
BilingualText lineOff(Halalas amount);
BilingualText leftCount(qint64 units);
BilingualText alreadyReturned();
BilingualText cash();
BilingualText card();
// The payment's name: its card scheme (or "Card") and last four digits, or "Cash".
BilingualText payment(const SalePayment& payment);
// None for "voided", no status or an empty one.
std::optional<BilingualText> zatcaLabel(const std::optional<QString>& status);
std::optional<ReturnTone> zatcaTone(const std::optional<QString>& status);
// Refund step.
BilingualText whyComingBack();
BilingualText reason(ReturnReason reason);
// A reason as a receipt stored it: one of the stock reasons, in whichever
// language it was picked, reads in both; a typed reason stays as typed.
BilingualText storedReason(const QString& stored);
BilingualText reasonHint();
BilingualText moneyBack();
BilingualText method(RefundMethod method);
BilingualText methodDescription(RefundMethod method);
BilingualText sameAsSale();
BilingualText followPayments();
BilingualText oneWay();
BilingualText cardFirst(Halalas cardPaid);
BilingualText salePaidBy(const std::vector<SalePayment>& payments);
BilingualText summary();
BilingualText beforeVat();
BilingualText tax();
BilingualText refundTotal();
BilingualText instruction(const std::vector<ReturnRefund>& refunds);
BilingualText notSaved();
// Done step.
BilingualText recorded();
BilingualText creditsInvoice(const QString& invoiceNumber);
BilingualText backBy(const ReturnRefund& refund);
BilingualText receiptPrinted();
BilingualText receiptNotPrinted();
BilingualText goesToZatca();
BilingualText sentAgain();
BilingualText notePrinted();
BilingualText noteNotPrinted();
// Action bar.
BilingualText pickHint();
BilingualText cancel();
BilingualText nextRefund();
BilingualText back();
BilingualText refund();
BilingualText signing();
BilingualText printAgain();
BilingualText another();
BilingualText done();
BilingualText exceedsRemaining(Halalas remaining);
BilingualText pickReason();
BilingualText itemsAndMethods(qint64 units, const std::vector<ReturnRefund>& refunds);
// Credit-note details.
BilingualText creditNote(const QString& number);
BilingualText date();
BilingualText reasonLabel();
BilingualText moneyBackCaption();
BilingualText otherTill();
BilingualText close();
} // namespace ReturnTexts

} // namespace zarvo
