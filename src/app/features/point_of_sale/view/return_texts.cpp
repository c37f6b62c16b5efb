/*
 * Builds the wording of the return flow as English and Arabic pairs, from the search for the sale
 * to the printed credit note. Fixed phrases pass both literals through one helper, while texts
 * with amounts, counts or numbers are put together on each call. Some functions reuse others:
 * payment and refund method names are joined into longer sentences, and the tone of a ZATCA status
 * depends on whether it has a label. Nothing is stored between calls, so they can run in any
 * order. Callers receive both languages and pick one themselves.
 */
#include "features/point_of_sale/view/return_texts.h"

#include "core/constant/plural_rules.h"

namespace zarvo {

namespace {

// Both literals are decoded as UTF-8, so this source must stay saved as UTF-8 or the Arabic text,
// the dots and the curly quotes come out garbled.
BilingualText t(const char* en, const char* ar) { return {QString::fromUtf8(en), QString::fromUtf8(ar)}; }

// English and Arabic joined with their own separators.
BilingualText joined(const std::vector<BilingualText>& parts, const char* en, const char* ar)
{
    // The two lists grow in step, so part n has the same place in both languages. Separators go
    // only between parts: one part comes back unchanged and an empty vector gives two empty
    // strings.
    QStringList english;
    QStringList arabic;
    for (const BilingualText& part : parts) {
        english << part.en;
        arabic << part.ar;
    }
    return {english.join(QString::fromUtf8(en)), arabic.join(QString::fromUtf8(ar))};
}

} // namespace

// Gives the bare amount with no currency. Each caller adds its own, because English puts SAR
// before the number and Arabic puts ر.س after it.
QString riyalText(Halalas amount) { return amount.text(); }

namespace ReturnTexts {

BilingualText title() { return t("Return a sale", "إرجاع عملية بيع"); }

BilingualText step(ReturnStep step)
{
    // Each listed step returns from inside the switch. A step added to the enum without a case
    // here would fall through to the empty pair below and show a blank label.
    switch (step) {
    case ReturnStep::find:
        return t("Find the sale", "ابحث عن العملية");
    case ReturnStep::items:
        return t("Items", "الأصناف");
    case ReturnStep::refund:
        return t("Refund", "الاسترداد");
    case ReturnStep::done:
        return t("Done", "تم");
    }
    return {};
}

BilingualText findLead()
{
    return t("Scan the QR on the receipt, or type the order number printed on it.",
             "امسح رمز QR في الإيصال، أو اكتب رقم الطلب المطبوع عليه.");
}
BilingualText findHint() { return t("Scan the QR or type the order number", "امسح رمز QR أو اكتب رقم الطلب"); }
BilingualText findLabel() { return t("Order number or receipt QR", "رقم الطلب أو رمز QR في الإيصال"); }
BilingualText find() { return t("Find", "بحث"); }
BilingualText needsConnection() { return t("Returns need a connection.", "يحتاج الإرجاع إلى اتصال بالإنترنت."); }
BilingualText oldQr()
{
    return t("This receipt's QR is from before e-invoicing and can't be searched. Type the order number from the receipt.",
             "رمز QR في هذا الإيصال من قبل الفوترة الإلكترونية ولا يمكن البحث به. اكتب رقم الطلب من الإيصال.");
}
BilingualText changeOrder() { return t("change order", "change order"); }
// The receipt captions hold both languages in one string, so the two halves of the pair are equal
// and the caption reads the same whichever language is picked.
BilingualText receiptInvoice() { return t("Invoice · الفاتورة", "Invoice · الفاتورة"); }
BilingualText receiptOrder() { return t("Order · الطلب", "Order · الطلب"); }
BilingualText receiptDate() { return t("Date · التاريخ", "Date · التاريخ"); }
BilingualText scanHint() { return t("Scan the QR code.", "امسح رمز QR."); }
BilingualText typeHint()
{
    // The quoted caption is a copy of the text in receiptOrder(). If that caption changes, change
    // it here too, or the cashier is told to look for words that are not on the receipt.
    return t("Or type the number next to “Order · الطلب”.", "أو اكتب الرقم بجانب «Order · الطلب».");
}

// Turns a failed lookup into a sentence that says what to do next. afterQr matters only for
// notOnServerYet: after a scan the cashier is sent to the order number, while after a typed number
// the advice is to check it or wait for the sync.
BilingualText lookupError(ReturnLookupError error, bool afterQr)
{
    switch (error) {
    case ReturnLookupError::notOnServerYet:
        return afterQr ? t("No sale for this receipt QR on the server yet. Type the order number from the receipt instead.",
                           "لا توجد عملية بيع لرمز QR هذا على الخادم بعد. اكتب رقم الطلب من الإيصال بدلًا منه.")
                       : t("No sale with this order number on the server yet. Check the number, or wait until the sale syncs.",
                           "لا توجد عملية بيع بهذا الرقم على الخادم بعد. تحقق من الرقم أو انتظر حتى تتم مزامنة العملية.");
    case ReturnLookupError::offline:
        return t("Returns need an internet connection. Connect and try again.",
                 "الإرجاع يحتاج إلى اتصال بالإنترنت. اتصل ثم حاول مرة أخرى.");
    case ReturnLookupError::noOpenSession:
        return t("The server has no open session for this till. Open a session, then try again.",
                 "لا توجد جلسة مفتوحة لنقطة البيع هذه على الخادم. افتح جلسة ثم حاول مرة أخرى.");
    case ReturnLookupError::accountingDisabled:
        return t("Returns need accounting to be turned on for this business. Ask an administrator.",
                 "يتطلب الإرجاع تفعيل المحاسبة لهذا النشاط. تواصل مع المسؤول.");
    // Leaves the switch for the general sentence at the end, which also catches a value that has
    // no case, so the cashier never gets an empty message.
    case ReturnLookupError::unexpected:
        break;
    }
    return t("Couldn't look up this sale. Try again.", "تعذّر البحث عن عملية البيع هذه. حاول مرة أخرى.");
}

// Only notAtTill is tested. Whatever else the enum holds gets the "already been returned"
// sentence, so a new refusal needs its own branch here.
BilingualText refusal(ReturnRefusal refusal)
{
    return refusal == ReturnRefusal::notAtTill
               ? t("This invoice can't be returned at the till. Make the return from the back office.",
                   "لا يمكن إرجاع هذه الفاتورة من نقطة البيع. نفّذ الإرجاع من لوحة التحكم.")
               : t("Everything on this sale has already been returned.", "تم إرجاع كل ما في عملية البيع هذه مسبقًا.");
}

BilingualText thisTill() { return t("This till", "هذا الجهاز"); }
BilingualText anotherTill() { return t("Another till", "جهاز آخر"); }

// The two languages count differently. English needs one form for 1 and another for the rest, so 0
// gives "0 earlier returns". Arabic takes its form from the plural category.
BilingualText earlierCount(qint64 count)
{
    const QString n = QString::number(count);
    // The Arabic side stays empty in both branches because only the English half is read from this
    // value; the Arabic is built separately below.
    const BilingualText english = count == 1 ? t("1 earlier return", "") : BilingualText{n + QStringLiteral(" earlier returns"), {}};
    QString arabic;
    // The forms for one and two carry the count in the word itself, so no digit is added. The few
    // form takes a plural noun after the number, and the remaining categories share the singular
    // noun in the default branch.
    switch (PluralRules::select(QStringLiteral("ar"), count)) {
    case PluralCategory::one:
        arabic = QStringLiteral("إرجاع سابق واحد");
        break;
    case PluralCategory::two:
        arabic = QStringLiteral("إرجاعان سابقان");
        break;
    case PluralCategory::few:
        arabic = n + QStringLiteral(" إرجاعات سابقة");
        break;
    default:
        arabic = n + QStringLiteral(" إرجاعًا سابقًا");
    }
    return {english.en, arabic};
}

BilingualText paid() { return t("Paid", "المدفوع"); }
BilingualText invoiceNumber() { return t("Invoice number", "رقم الفاتورة"); }
BilingualText customer() { return t("Customer", "العميل"); }
BilingualText walkIn() { return t("Walk-in", "عميل عابر"); }
BilingualText earlierReturns() { return t("Earlier returns", "المرتجعات السابقة"); }
BilingualText print() { return t("Print", "طباعة"); }
BilingualText whatComesBack() { return t("What is coming back?", "ما الذي سيُرجع؟"); }
BilingualText returnAll() { return t("Return all", "إرجاع الكل"); }
BilingualText clear() { return t("Clear", "مسح"); }
BilingualText columnItem() { return t("Item", "الصنف"); }
BilingualText columnSold() { return t("Sold", "المباع"); }
BilingualText columnLeft() { return t("Left", "المتبقي"); }
BilingualText columnReturning() { return t("Returning", "المُرجع"); }
BilingualText columnRefund() { return t("Refund", "المبلغ"); }
BilingualText paidPart(Halalas amount)
{
    // The word order differs by language, so each sentence is put together whole instead of
    // translating the words around a shared number.
    return {QStringLiteral("Paid SAR ") + riyalText(amount), QStringLiteral("دُفع ") + riyalText(amount) + QStringLiteral(" ر.س")};
}
BilingualText lineOff(Halalas amount)
{
    return {QStringLiteral("SAR ") + riyalText(amount) + QStringLiteral(" off"),
            QStringLiteral("خصم ") + riyalText(amount) + QStringLiteral(" ر.س")};
}
BilingualText leftCount(qint64 units)
{
    // "left" does not change with the count in either language, so no plural rule is needed: 1
    // gives "1 left" and 5 gives "5 left".
    return {QString::number(units) + QStringLiteral(" left"), QStringLiteral("المتبقي ") + QString::number(units)};
}
BilingualText alreadyReturned() { return t("Already returned", "أُرجع بالكامل"); }
BilingualText cash() { return t("Cash", "نقدي"); }
BilingualText card() { return t("Card", "بطاقة"); }

// Names one payment as the cashier would recognise it. Cash returns at once, so the card fields
// are read only for a card payment.
BilingualText payment(const SalePayment& payment)
{
    if (!payment.isCard()) {
        return cash();
    }
    // The scheme name is used as it stands in both languages. A missing or empty one falls back to
    // the translated word for card, so the name is never blank.
    BilingualText name = payment.cardScheme && !payment.cardScheme->isEmpty()
                             ? BilingualText{*payment.cardScheme, *payment.cardScheme}
                             : card();
    // The digits are added after whichever name was chosen. A card without a scheme and with
    // digits 1234 reads "Card •••• 1234"; without digits it is just "Card".
    if (payment.lastFourDigits && !payment.lastFourDigits->isEmpty()) {
        name.en += QStringLiteral(" •••• ") + *payment.lastFourDigits;
        name.ar += QStringLiteral(" •••• ") + *payment.lastFourDigits;
    }
    return name;
}

// Maps an invoice's ZATCA status to a short label. No value means there is nothing to show, which
// is the case for a missing, empty or voided status.
std::optional<BilingualText> zatcaLabel(const std::optional<QString>& status)
{
    if (!status || status->isEmpty() || *status == QLatin1String("voided")) {
        return std::nullopt;
    }
    if (*status == QLatin1String("reported") || *status == QLatin1String("cleared")) {
        return t("Reported to ZATCA", "أُبلغت الهيئة");
    }
    if (*status == QLatin1String("failed")) {
        return t("ZATCA refused it", "رفضتها الهيئة");
    }
    if (*status == QLatin1String(kUnsentCreditNote)) {
        return t("Not sent yet", "لم تُرسل بعد");
    }
    // A status that matches none of the tests above counts as waiting, so an unfamiliar value
    // still shows a label instead of disappearing.
    return t("Waiting to report", "بانتظار الإبلاغ");
}

// Picks the colour that goes with zatcaLabel(). The status strings are compared in both functions,
// so a new status has to be added to both to keep words and colour in agreement.
std::optional<ReturnTone> zatcaTone(const std::optional<QString>& status)
{
    // This test has to come first. A label exists only when the status holds a value, which is
    // what allows the optional to be dereferenced below.
    if (!zatcaLabel(status)) {
        return std::nullopt;
    }
    if (*status == QLatin1String("reported") || *status == QLatin1String("cleared")) {
        return ReturnTone::success;
    }
    // Only a refusal is shown as danger. A credit note not sent yet and any status still waiting
    // are both warnings.
    return *status == QLatin1String("failed") ? ReturnTone::danger : ReturnTone::warning;
}

BilingualText whyComingBack() { return t("Why is it coming back?", "لماذا يُرجع؟"); }

BilingualText reason(ReturnReason reason)
{
    switch (reason) {
    case ReturnReason::damaged:
        return t("Damaged", "تالف");
    case ReturnReason::wrongItem:
        return t("Wrong item", "صنف خاطئ");
    case ReturnReason::changedMind:
        return t("Changed mind", "غيّر رأيه");
    case ReturnReason::expired:
        return t("Expired", "منتهي الصلاحية");
    // Shares the closing return, so a reason without a case is also shown as "Other".
    case ReturnReason::other:
        break;
    }
    return t("Other", "سبب آخر");
}

BilingualText reasonHint() { return t("Why the items come back, e.g. damaged", "لماذا تُرجع الأصناف، مثلاً: تالف"); }
BilingualText moneyBack() { return t("How does the money go back?", "كيف يُعاد المبلغ؟"); }

// Short name of a refund method, reused by backBy() and itemsAndMethods(), so a change of wording
// here also shows in those lines.
BilingualText method(RefundMethod method)
{
    switch (method) {
    case RefundMethod::card:
        return t("Card", "بطاقة");
    case RefundMethod::cashDrawer:
        return t("Cash from the drawer", "نقد من الدرج");
    case RefundMethod::cashElsewhere:
        break;
    }
    return t("Cash from elsewhere", "نقد من مكان آخر");
}

// Explains what the choice does to the drawer. Its cases follow those of method(), and a new
// refund method needs an entry in both, since an unhandled one would be described as cash from
// elsewhere.
BilingualText methodDescription(RefundMethod method)
{
    switch (method) {
    case RefundMethod::card:
        return t("Refund it on the card terminal.", "يُسترد على جهاز البطاقة.");
    case RefundMethod::cashDrawer:
        return t("Comes off the drawer's cash at close.", "يُخصم من نقد الدرج عند الإغلاق.");
    case RefundMethod::cashElsewhere:
        break;
    }
    return t("The drawer is not touched.", "لا يتأثر نقد الدرج.");
}

BilingualText sameAsSale() { return t("Same as the sale", "نفس طريقة الدفع"); }
BilingualText followPayments() { return t("Follow how it was paid", "حسب طريقة الدفع"); }
BilingualText oneWay() { return t("Refund it one way", "إعادته بطريقة واحدة"); }

BilingualText cardFirst(Halalas cardPaid)
{
    // cardPaid is the limit for the card part. With an amount printed as 50.00 the English reads
    // "Card first, up to SAR 50.00; the rest in cash from the drawer."
    return {QStringLiteral("Card first, up to SAR ") + riyalText(cardPaid) + QStringLiteral("; the rest in cash from the drawer."),
            QStringLiteral("البطاقة أولًا حتى ") + riyalText(cardPaid) + QStringLiteral(" ر.س، والباقي نقدًا من الدرج.")};
}

BilingualText salePaidBy(const std::vector<SalePayment>& payments)
{
    std::vector<BilingualText> names;
    // The loop variable must not be called payment: that name would hide the payment() function
    // called in the body.
    for (const SalePayment& one : payments) {
        names.push_back(payment(one));
    }
    const BilingualText list = joined(names, " + ", " + ");
    // The Arabic preposition is a prefix, so the list follows it with no space. A sale paid in
    // cash and by a card ending 1234 reads "The sale was paid by Cash + Card •••• 1234" in
    // English.
    return {QStringLiteral("The sale was paid by ") + list.en, QStringLiteral("دُفعت العملية بـ") + list.ar};
}

BilingualText summary() { return t("Return summary", "ملخص الإرجاع"); }
BilingualText beforeVat() { return t("Before VAT", "قبل الضريبة"); }
BilingualText tax() { return t("Tax", "الضريبة"); }
BilingualText refundTotal() { return t("Refund total", "إجمالي المبلغ المسترد"); }

// Tells the cashier how to hand the money back, one part per refund and in the order of the
// vector, so the caller decides which step comes first. Needs at least one refund, because the
// closing sentence begins with the full stop that ends the last part.
BilingualText instruction(const std::vector<ReturnRefund>& refunds)
{
    std::vector<BilingualText> sentences;
    for (const ReturnRefund& refund : refunds) {
        const QString x = riyalText(refund.halalas);
        switch (refund.method) {
        case RefundMethod::card:
            // The parts carry no full stop of their own: they are joined with ", then " and closed
            // once after the loop.
            sentences.push_back({QStringLiteral("Refund SAR ") + x + QStringLiteral(" on the card terminal"),
                                 QStringLiteral("استرد ") + x + QStringLiteral(" ر.س على جهاز البطاقة")});
            break;
        case RefundMethod::cashDrawer:
            sentences.push_back({QStringLiteral("Give SAR ") + x + QStringLiteral(" back from the cash drawer"),
                                 QStringLiteral("أعطِ العميل ") + x + QStringLiteral(" ر.س من درج النقد")});
            break;
        case RefundMethod::cashElsewhere:
            sentences.push_back({QStringLiteral("Give SAR ") + x + QStringLiteral(" back in cash from outside the drawer"),
                                 QStringLiteral("أعطِ العميل ") + x + QStringLiteral(" ر.س نقدًا من خارج الدرج")});
            break;
        }
    }
    BilingualText out = joined(sentences, ", then ", "، ثم ");
    // The full stop belongs to the joined instruction before it. The sentence after it reminds the
    // cashier that the money has to be moved by hand.
    out.en += QStringLiteral(". The till records the return; it doesn't move money.");
    out.ar += QStringLiteral(". التطبيق يسجّل الإرجاع فقط ولا يحرّك المال.");
    return out;
}

BilingualText notSaved()
{
    // The text promises that nothing was recorded, so it fits only a failure that left no return
    // behind. A return that was saved but not printed has its own message, receiptNotPrinted().
    return t("The return was not saved. Nothing was recorded; try again.", "لم يُحفَظ الإرجاع. لم يُسجَّل شيء؛ حاول مرة أخرى.");
}

BilingualText recorded() { return t("Return recorded", "تم تسجيل الإرجاع"); }
BilingualText creditsInvoice(const QString& invoiceNumber)
{
    // The invoice number is isolated as left-to-right text, so its digits and punctuation keep
    // their order inside the Arabic sentence.
    return {QStringLiteral("Credit note for ") + ltrIsolate(invoiceNumber),
            QStringLiteral("إشعار دائن على الفاتورة ") + ltrIsolate(invoiceNumber)};
}
BilingualText backBy(const ReturnRefund& refund)
{
    // The amount and method come from the same refund, so a return split over two methods needs
    // one line for each. A drawer refund of 40.00 reads "SAR 40.00 back · Cash from the drawer".
    const QString x = riyalText(refund.halalas);
    const BilingualText label = method(refund.method);
    return {QStringLiteral("SAR ") + x + QStringLiteral(" back · ") + label.en,
            QStringLiteral("أُعيد ") + x + QStringLiteral(" ر.س · ") + label.ar};
}
BilingualText receiptPrinted() { return t("Receipt printed", "طُبع الإيصال"); }
BilingualText receiptNotPrinted()
{
    return t("The printer didn't take the receipt. Print it again.", "لم تستلم الطابعة الإيصال. اطبعه مرة أخرى.");
}
BilingualText goesToZatca() { return t("Goes to ZATCA with the next sync", "يُرسل إلى الهيئة مع المزامنة التالية"); }
BilingualText sentAgain() { return t("Sent to the printer again", "أُرسل إلى الطابعة مرة أخرى"); }
BilingualText notePrinted() { return t("Credit note sent to the printer", "أُرسل الإشعار الدائن إلى الطابعة"); }
BilingualText noteNotPrinted() { return t("The printer didn't take the credit note.", "لم تستلم الطابعة الإشعار الدائن."); }

BilingualText pickHint() { return t("Pick what is coming back", "اختر ما سيُرجع"); }
BilingualText cancel() { return t("Cancel", "إلغاء"); }
BilingualText nextRefund() { return t("Next: refund", "التالي: الاسترداد"); }
BilingualText back() { return t("Back", "العودة"); }
BilingualText refund() { return t("Refund", "استرداد"); }
BilingualText signing() { return t("Signing and printing…", "جارٍ التوقيع والطباعة…"); }
BilingualText printAgain() { return t("Print again", "طباعة مرة أخرى"); }
BilingualText another() { return t("Return another sale", "إرجاع عملية أخرى"); }
BilingualText done() { return t("Done", "تم"); }
BilingualText exceedsRemaining(Halalas remaining)
{
    return {QStringLiteral("Only ") + riyalText(remaining) + QStringLiteral(" is left to return on this invoice."),
            QStringLiteral("لم يتبقَّ للإرجاع في هذه الفاتورة سوى ") + riyalText(remaining) + QStringLiteral(".")};
}
BilingualText pickReason() { return t("Pick a reason", "اختر سببًا"); }

// Sums up the return in one line, the number of units and then the refund methods. Two units
// refunded by card and from the drawer read "2 items · Card + Cash from the drawer".
BilingualText itemsAndMethods(qint64 units, const std::vector<ReturnRefund>& refunds)
{
    const QString n = QString::number(units);
    const QString english = units == 1 ? QStringLiteral("1 item") : n + QStringLiteral(" items");
    QString arabic;
    // Follows the same scheme as earlierCount(): the number is left out for one and two, where the
    // Arabic noun already says it.
    switch (PluralRules::select(QStringLiteral("ar"), units)) {
    case PluralCategory::one:
        arabic = QStringLiteral("صنف واحد");
        break;
    case PluralCategory::two:
        arabic = QStringLiteral("صنفان");
        break;
    case PluralCategory::few:
        arabic = n + QStringLiteral(" أصناف");
        break;
    default:
        arabic = n + QStringLiteral(" صنفًا");
    }
    std::vector<BilingualText> methods;
    // Methods are listed in the order of the refunds and are not merged, so two refunds by the
    // same method name it twice.
    for (const ReturnRefund& one : refunds) {
        methods.push_back(method(one.method));
    }
    const BilingualText list = joined(methods, " + ", " + ");
    return {english + QStringLiteral(" · ") + list.en, arabic + QStringLiteral(" · ") + list.ar};
}

BilingualText creditNote(const QString& number)
{
    return {QStringLiteral("Credit note ") + ltrIsolate(number), QStringLiteral("إشعار دائن ") + ltrIsolate(number)};
}
BilingualText date() { return t("Date", "التاريخ"); }
BilingualText reasonLabel() { return t("Reason", "سبب الإرجاع"); }
BilingualText moneyBackCaption() { return t("Money back", "المبلغ المُعاد"); }
BilingualText otherTill()
{
    // Covers a credit note whose lines and receipt this till does not hold, so the cashier learns
    // why they are absent.
    return t("Issued on another till. Its lines and receipt aren't on this till yet.",
             "صدر من جهاز آخر. أصنافه وإيصاله غير متوفرة على هذا الجهاز بعد.");
}
BilingualText close() { return t("Close", "إغلاق"); }

} // namespace ReturnTexts

} // namespace zarvo
