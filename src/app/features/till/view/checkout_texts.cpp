/*
 * Supplies the checkout's wording as English and Arabic pairs, plus a few rules that turn amounts,
 * tender methods and numbers into text. Fixed phrases go through both(); sentences with figures in
 * them are assembled separately for each language, because the word order differs. The functions
 * keep no state and do not check whether a sentence applies, so the caller has to pick the one
 * that is true of the sale. A pair becomes one string when textIn() reads it for a widget, as
 * generalZatcaRefusal() does here and the collection rows do for their method label.
 */
#include "features/till/view/checkout_texts.h"

#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"

namespace zarvo {

// The refusal parameter is unnamed because its details do not affect the sentence. The result is a
// plain string in the language found at the time of the call, so it has to be asked for again
// after a language change.
QString generalZatcaRefusal(const QWidget* context, const ZatcaRefused&)
{
    return textIn(context, {QStringLiteral("E-invoicing does not allow this sale now. Ask your manager for help."),
                            QStringLiteral("لا تسمح الفوترة الإلكترونية بهذا البيع الآن. اطلب المساعدة من المدير.")});
}

// The sign is lost here: 12.50 and -12.50 both read "12.50". A caller that has to tell change from
// a remainder must test the amount itself and choose the label next to it.
QString amountText(Halalas amount) { return (amount.isNegative() ? -amount : amount).text(); }

// The fallback puts the method into both halves exactly as it came, with its case and outer
// spaces, so an unknown method also shows untranslated in Arabic. An empty method gives an empty
// label.
BilingualText posTenderMethodLabel(const QString& method)
{
    // The cleaned key serves for comparison and is never shown. " CARD " becomes "card" and
    // matches, but spaces inside the name stay, so "credit  card" with two spaces falls through to
    // the fallback.
    const QString key = method.trimmed().toLower();
    if (key == QLatin1String("cash")) {
        return CheckoutTexts::cash();
    }
    if (key == QLatin1String("card") || key == QLatin1String("credit card")) {
        return CheckoutTexts::creditCard();
    }
    return {method, method};
}

namespace CheckoutTexts {

BilingualText cash() { return both("Cash", "نقدي"); }
BilingualText creditCard() { return both("Credit Card", "بطاقة ائتمان"); }
BilingualText change() { return both("Change", "الباقي المسترد"); }
BilingualText remaining() { return both("Remaining", "المتبقي"); }
BilingualText paymentComplete() { return both("Payment Complete", "اكتمل الدفع"); }
BilingualText validate() { return both("Validate", "تأكيد"); }
BilingualText pay() { return both("Pay", "ادفع"); }
BilingualText order() { return both("Order", "الطلب"); }
BilingualText total() { return both("Total", "الإجمالي"); }
BilingualText paymentBreakdown() { return both("Payment Breakdown", "تفاصيل الدفع"); }
BilingualText cardUnavailable()
{
    return both("Card payments are not available on this device.", "الدفع بالبطاقة غير متاح على هذا الجهاز.");
}
BilingualText saleNotStarted() { return both("Sale not started", "لم تبدأ عملية البيع"); }
BilingualText noOpenTillSession() { return both("No open till session", "لا توجد جلسة صندوق مفتوحة"); }
BilingualText amountTooLong() { return both("That amount is too large", "هذا المبلغ كبير جدًا"); }

BilingualText paymentDeclined() { return both("Payment Declined", "تم رفض الدفع"); }
BilingualText cardMayHaveBeenCharged() { return both("Card may have been charged", "قد يكون المبلغ قد خُصم"); }
BilingualText checkNeeded() { return both("Check needed", "يلزم التحقق"); }

// Both numbers are printed as given, so the step must already count from one: stepOf(2, 3) gives
// "Step 2 of 3". ProgressDotsRow differs, as it takes an index from zero and adds one itself.
BilingualText stepOf(int step, int of)
{
    return {QStringLiteral("Step %1 of %2").arg(step).arg(of), QStringLiteral("خطوة %1 من %2").arg(step).arg(of)};
}
// Names the Retry button in both languages, so a new wording in retry() has to be carried over
// here too.
BilingualText cardReaderUnavailable()
{
    return both("Card reader unavailable. Take cash, or tap Retry.", "جهاز الدفع غير متاح. استلم نقدًا أو اضغط إعادة المحاولة.");
}
BilingualText declinedTryAnother()
{
    return both("Payment was declined. Please try another card.", "تم رفض الدفعة. يرجى تجربة بطاقة أخرى.");
}
// For a charge whose outcome is still open: a second payment now could make the customer pay
// twice. The quoted button text matches checkAgain() in both languages and has to change along
// with it.
BilingualText dontTakePaymentAgain()
{
    return both("Don't take payment again yet — tap Check Again to ask the terminal.",
                "لا تُعد تحصيل الدفعة الآن. اضغط \"تحقق مرة أخرى\" لسؤال الجهاز.");
}
// Sends the cashier to cancel and start again rather than to retry, since the text ties the card
// charge to a saved sale and this one has none.
BilingualText unrecordedSale()
{
    return both("This sale was not saved, so no card can be charged for it. Cancel it and start again.",
                "لم يتم حفظ هذه العملية، لذا لا يمكن خصم أي بطاقة لها. ألغِ العملية وابدأها من جديد.");
}
BilingualText nothingLeftToCharge()
{
    return both("Nothing is left to charge on this sale.", "لا يوجد مبلغ متبقٍ للخصم في هذه العملية.");
}
// The colon and the space after it belong to the text, so a reason can be joined on directly.
BilingualText orderFailed() { return both("Order failed: ", "فشل الطلب: "); }
// Speaks of the record, not of the money: the cash may already be in the cashier's hands, so the
// text asks for another confirmation and not for another collection.
BilingualText cashNotRecorded()
{
    return both("The cash was not saved. Confirm again to record it.", "لم يُحفظ النقد. أكّد مرة أخرى لتسجيله.");
}
BilingualText completingSale() { return both("Completing the sale…", "جارٍ إتمام البيع…"); }
BilingualText verifyingPayment() { return both("Verifying payment…", "جارٍ التحقق من الدفعة…"); }
BilingualText terminalUnavailable() { return both("Terminal unavailable", "جهاز الدفع غير متاح"); }
BilingualText checkAgain() { return both("Check Again", "تحقق مرة أخرى"); }
BilingualText retry() { return both("Retry", "إعادة المحاولة"); }
BilingualText cancel() { return both("Cancel", "إلغاء"); }
BilingualText back() { return both("Back", "العودة"); }
BilingualText collectCash() { return both("Collect Cash", "تحصيل النقد"); }
BilingualText collectCashHint()
{
    return both("Count the cash from the customer and confirm the amount is correct.",
                "عد النقد من العميل وتأكد من صحة المبلغ.");
}
// Labels the act of confirming. The state after it is worded by cashReceived() and received().
BilingualText cashReceivedConfirm() { return both("Cash Received — Confirm", "تم استلام النقد — تأكيد"); }
BilingualText chargeCard() { return both("Charge Card", "شحن البطاقة"); }
BilingualText chargeCardHint()
{
    return both("Ask the customer to tap, insert, or swipe their card on the terminal now.",
                "اطلب من العميل تمرير أو إدخال أو تقريب بطاقته على الجهاز الآن.");
}
BilingualText waitingForTerminal() { return both("Waiting for terminal", "في انتظار الجهاز"); }
BilingualText cardApproved() { return both("Card Approved", "تمت الموافقة على البطاقة"); }
BilingualText transactionAuthorized()
{
    return both("Transaction authorized successfully", "تمت الموافقة على المعاملة بنجاح");
}
BilingualText allCollected() { return both("All collected", "تم تحصيل الكل"); }
BilingualText finalPayment() { return both("Final payment", "الدفعة الأخيرة"); }
BilingualText remainingAfterThis() { return both("Remaining after this", "المتبقي بعد هذه الخطوة"); }

// The spaces at both ends are part of the text, which stands between an amount and a method:
// "45.00" + " collected via " + "Cash". Trimming it would run the words together.
BilingualText collectedVia() { return both(" collected via ", " تم تحصيله عبر "); }
BilingualText whatsNext() { return both("What's next?", "ماذا بعد؟"); }
BilingualText printReceipt() { return both("Print Receipt", "طباعة إيصال"); }
BilingualText printReceiptHint() { return both("Thermal receipt for customer", "إيصال حراري للعميل"); }
BilingualText printInvoice() { return both("Print Invoice", "طباعة فاتورة"); }
BilingualText printInvoiceHint()
{
    return both("Full A4 tax invoice with split details", "فاتورة ضريبية A4 مع تفاصيل الدفع");
}
BilingualText emailReceipt() { return both("Email Receipt", "إرسال إيصال بالبريد"); }
BilingualText sendDigitalCopy() { return both("Send digital copy to customer", "إرسال نسخة رقمية للعميل"); }
BilingualText whatsappReceipt() { return both("WhatsApp Receipt", "إرسال عبر واتساب"); }
BilingualText newOrder() { return both("New Order", "طلب جديد"); }

BilingualText interruptedSale() { return both("Interrupted sale", "عملية بيع غير مكتملة"); }
BilingualText checkingTerminal()
{
    return both("Checking with the terminal whether the card was charged…", "جارٍ التحقق من الجهاز إن تم خصم البطاقة…");
}
// States a definite answer from the terminal. While the outcome is unknown, terminalNotConfirmed()
// is the one to show; swapping them could lead a cashier to charge a card twice.
BilingualText terminalConfirmsNoCharge()
{
    return both("The terminal confirms no card was charged.", "أكد الجهاز عدم خصم أي مبلغ.");
}
BilingualText terminalNotConfirmed()
{
    return both("The terminal has not confirmed whether the card was charged.", "لم يؤكد الجهاز إن تم خصم البطاقة.");
}
// Both parameters have the same type, so swapped arguments compile and report the card amount as
// cash. Each language takes its own half of the money text, and both name the card first.
BilingualText chargedCardAndCash(Halalas card, Halalas cash)
{
    const BilingualText c = moneyInTexts(card);
    const BilingualText n = moneyInTexts(cash);
    return {c.en + QStringLiteral(" was charged to the customer's card and ") + n.en + QStringLiteral(" was taken in cash."),
            QStringLiteral("تم خصم ") + c.ar + QStringLiteral(" من بطاقة العميل واستلام ") + n.ar + QStringLiteral(" نقدًا.")};
}
// The amount is worded as it is, with no test for zero here, in cardAlreadyCharged() or in
// chargedCardAndCash(). The caller chooses among the three by which of the amounts were really
// taken.
BilingualText cashAlreadyTaken(Halalas cash)
{
    const BilingualText n = moneyInTexts(cash);
    return {n.en + QStringLiteral(" in cash was already taken for this sale."),
            QStringLiteral("تم استلام ") + n.ar + QStringLiteral(" نقدًا لهذه العملية.")};
}
BilingualText cardAlreadyCharged(Halalas card)
{
    const BilingualText c = moneyInTexts(card);
    return {c.en + QStringLiteral(" was already charged to the customer's card."),
            QStringLiteral("تم خصم ") + c.ar + QStringLiteral(" من بطاقة العميل.")};
}
BilingualText orderId() { return both("Order ID", "رقم الطلب"); }
// Shares its English with total() but not its Arabic, so replacing one by the other changes what
// an Arabic screen shows. The same goes for cashShort() and cash().
BilingualText saleTotal() { return both("Total", "المجموع"); }
BilingualText card() { return both("Card", "بطاقة"); }
BilingualText cashShort() { return both("Cash", "نقدا"); }
BilingualText resumeFinishes()
{
    return both("Resume finishes the sale and prints its receipt.", "الاستئناف ينهي البيع ويطبع الفاتورة.");
}
// Tells the cashier that deleting is fine, so it fits once it is certain that neither card nor
// cash was taken, not while the terminal's answer is pending.
BilingualText nothingCharged()
{
    return both("Nothing was charged, so this order can be deleted.", "لم يتم خصم أي مبلغ، يمكن حذف الطلب.");
}
BilingualText resumeSale() { return both("Resume sale", "متابعة العملية"); }
BilingualText saleNotResumed() { return both("Sale not resumed", "لم تُستأنف عملية البيع"); }

BilingualText orderDetails() { return both("Order Details", "تفاصيل الطلب"); }
BilingualText details() { return both("Details", "تفاصيل"); }
BilingualText selectCustomer() { return both("Select a customer", "اختر عميلاً"); }
BilingualText cardApprovedOnlyAdd()
{
    return both("Card payment approved. You can only add new items.",
                "تمت الموافقة على الدفع بالبطاقة. يمكنك فقط إضافة عناصر جديدة.");
}
BilingualText note() { return both("Note", "ملاحظة"); }
BilingualText deleteLine() { return both("Delete", "حذف"); }
BilingualText quantity() { return both("Quantity", "الكمية"); }
BilingualText price() { return both("Price", "السعر"); }
// The Arabic half is the Arabic percent sign, a different character from the one percentOff()
// writes in both languages.
BilingualText percent() { return both("%", "٪"); }
BilingualText continueLabel() { return both("Continue", "المتابعة"); }
BilingualText checkoutPaused() { return both("Checkout paused", "الدفع متوقف"); }
// Takes the percentage itself, not a fraction: 12.5 gives "12.5% off", while 0.125 would give
// "0.1% off". One decimal is always written, so 10 reads "10.0% off".
BilingualText percentOff(double percent)
{
    // The characters 0x2066 and 0x2069 open and close a left-to-right isolate. Without them the
    // sign could land on the other side of the figure after Arabic letters; they are needed as a
    // pair, or the isolate runs on into the text that follows.
    const QString value = QString::number(percent, 'f', 1);
    // The figure and its sign stay together, left to right, in Arabic.
    return {value + QStringLiteral("% off"), QStringLiteral("خصم ") + QChar(0x2066) + value + u'%' + QChar(0x2069)};
}

BilingualText orderTab(qint64 number)
{
    // "#3" reads left to right inside the Arabic label.
    return {QStringLiteral("Order #") + QString::number(number),
            QStringLiteral("طلب ") + QChar(0x2066) + u'#' + QString::number(number) + QChar(0x2069)};
}
BilingualText subtotal() { return both("Subtotal", "المجموع الفرعي"); }
BilingualText tax() { return both("Tax", "الضريبة"); }
// Covers a charge that is merely possible as well as a certain one, which is why it asks to settle
// the payment instead of saying that money was taken.
BilingualText unsettledCardPayment()
{
    return both("This order has a card payment that may have been charged. Settle it before closing.",
                "يحتوي هذا الطلب على دفعة بطاقة ربما تم خصمها. سوِّها قبل الإغلاق.");
}
// Names both ways out, removing the cash payment or finishing the sale, so the cashier is not left
// with a tab that refuses to close.
BilingualText confirmedCashHoldsOrder(Halalas cash)
{
    const BilingualText amount = moneyInTexts(cash);
    return {QStringLiteral("This order holds ") + amount.en
                + QStringLiteral(" in cash confirmed as received. Remove the cash payment or finish the sale before closing."),
            QStringLiteral("يحتوي هذا الطلب على ") + amount.ar
                + QStringLiteral(" نقدًا تم تأكيد استلامها. احذف الدفعة النقدية أو أكمل البيع قبل الإغلاق.")};
}
BilingualText cashReceived() { return both("Cash received", "تم استلام النقد"); }
BilingualText received() { return both("Received", "تم الاستلام"); }
BilingualText changeReceivedCash() { return both("Change the received cash?", "تغيير النقد المستلم؟"); }
// The amount to pass is the one already confirmed, not the new one being typed: the sentence tells
// what the cashier is about to undo.
BilingualText changeReceivedCashQuestion(Halalas cash)
{
    const BilingualText amount = moneyInTexts(cash);
    return {amount.en + QStringLiteral(" was confirmed as received. A new amount clears that confirmation, and the cash is "
                                       "confirmed again when it is collected."),
            QStringLiteral("تم تأكيد استلام ") + amount.ar
                + QStringLiteral(". المبلغ الجديد يلغي هذا التأكيد، ويُؤكَّد النقد مرة أخرى عند تحصيله.")};
}
BilingualText changeAmount() { return both("Change amount", "تغيير المبلغ"); }
BilingualText deleteOrder() { return both("Delete Order", "حذف الطلب"); }
BilingualText deleteOrderQuestion(qint64 number)
{
    return {QStringLiteral("Are you sure you want to delete order #") + QString::number(number) + u'?',
            QStringLiteral("هل أنت متأكد أنك تريد حذف الطلب رقم #") + QString::number(number) + QStringLiteral("؟")};
}
BilingualText deleteLabel() { return both("Delete", "حذف"); }

} // namespace CheckoutTexts

} // namespace zarvo
