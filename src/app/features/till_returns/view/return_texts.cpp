/*
 * Turns the return flow's values (steps, refusals, payments, refunds, counts, amounts) into
 * English and Arabic sentence pairs. Nothing here keeps state or picks a language: each function
 * builds its pair from its arguments alone, and the caller takes the half it needs. Fixed wording
 * goes through both(), while sentences with amounts take them from moneyInTexts and build the two
 * halves side by side, since word order differs. Longer texts reuse the shorter ones, so a changed
 * payment, method or reason label also changes the sentences that embed it.
 */
#include "features/till_returns/view/return_texts.h"

#include "core/constant/plural_rules.h"
#include "ui/common/text_helpers.h"

namespace zarvo {

namespace {

// English and Arabic joined with their own separators.
BilingualText joined(const std::vector<BilingualText>& parts, const char* en, const char* ar)
{
    // The halves are collected separately because each language has its own separator. An empty
    // input gives two empty strings, and a single part comes back with no separator at all.
    QStringList english;
    QStringList arabic;
    for (const BilingualText& part : parts) {
        english << part.en;
        arabic << part.ar;
    }
    // The separators arrive as plain char strings and may hold Arabic punctuation, such as the
    // comma instruction() passes, so they are decoded as UTF-8 rather than Latin-1.
    return {english.join(QString::fromUtf8(en)), arabic.join(QString::fromUtf8(ar))};
}

} // namespace


namespace ReturnTexts {

BilingualText title() { return both("Return a sale", "إرجاع عملية بيع"); }

// Names a step. The switch has no default on purpose of coverage: a compiler that checks enum
// switches can then point out an enumerator without a case.
BilingualText step(ReturnStep step)
{
    switch (step) {
    case ReturnStep::find:
        return both("Find the sale", "ابحث عن العملية");
    case ReturnStep::items:
        return both("Items", "الأصناف");
    case ReturnStep::refund:
        return both("Refund", "الاسترداد");
    case ReturnStep::done:
        return both("Done", "تم");
    }
    // Reached only by a value outside the cases above; it yields an empty pair instead of running
    // off the end of the function.
    return {};
}

BilingualText findLead()
{
    return both("Scan the QR on the receipt, or type the order number printed on it.",
             "امسح رمز QR في الإيصال، أو اكتب رقم الطلب المطبوع عليه.");
}
BilingualText findHint() { return both("Scan the QR or type the order number", "امسح رمز QR أو اكتب رقم الطلب"); }
BilingualText findLabel() { return both("Order number or receipt QR", "رقم الطلب أو رمز QR في الإيصال"); }
BilingualText find() { return both("Find", "بحث"); }
BilingualText needsConnection() { return both("Returns need a connection.", "يحتاج الإرجاع إلى اتصال بالإنترنت."); }
BilingualText oldQr()
{
    return both("This receipt's QR is from before e-invoicing and can't be searched. Type the order number from the receipt.",
             "رمز QR في هذا الإيصال من قبل الفوترة الإلكترونية ولا يمكن البحث به. اكتب رقم الطلب من الإيصال.");
}
BilingualText changeOrder() { return both("change order", "change order"); }
// This label and the two after it carry both languages in each half, so they read the same
// whichever half is shown.
BilingualText receiptInvoice() { return both("Invoice · الفاتورة", "Invoice · الفاتورة"); }
BilingualText receiptOrder() { return both("Order · الطلب", "Order · الطلب"); }
BilingualText receiptDate() { return both("Date · التاريخ", "Date · التاريخ"); }
BilingualText scanHint() { return both("Scan the QR code.", "امسح رمز QR."); }
// Quotes the receiptOrder() label word for word in both languages. The two have to change
// together, or the hint points at a label that is not there.
BilingualText typeHint()
{
    return both("Or type the number next to “Order · الطلب”.", "أو اكتب الرقم بجانب «Order · الطلب».");
}

// Words a failed lookup. afterQr matters only for notOnServerYet: after a scan the cashier is told
// to type the order number instead, after typing to check the number or wait for the sync. The
// other errors read the same either way.
BilingualText lookupError(ReturnLookupError error, bool afterQr)
{
    switch (error) {
    case ReturnLookupError::notOnServerYet:
        return afterQr ? both("No sale for this receipt QR on the server yet. Type the order number from the receipt instead.",
                           "لا توجد عملية بيع لرمز QR هذا على الخادم بعد. اكتب رقم الطلب من الإيصال بدلًا منه.")
                       : both("No sale with this order number on the server yet. Check the number, or wait until the sale syncs.",
                           "لا توجد عملية بيع بهذا الرقم على الخادم بعد. تحقق من الرقم أو انتظر حتى تتم مزامنة العملية.");
    case ReturnLookupError::offline:
        return both("Returns need an internet connection. Connect and try again.",
                 "الإرجاع يحتاج إلى اتصال بالإنترنت. اتصل ثم حاول مرة أخرى.");
    case ReturnLookupError::noOpenSession:
        return both("The server has no open session for this till. Open a session, then try again.",
                 "لا توجد جلسة مفتوحة لنقطة البيع هذه على الخادم. افتح جلسة ثم حاول مرة أخرى.");
    case ReturnLookupError::accountingDisabled:
        return both("Returns need accounting to be turned on for this business. Ask an administrator.",
                 "يتطلب الإرجاع تفعيل المحاسبة لهذا النشاط. تواصل مع المسؤول.");
    // Leaves the switch for the general sentence below, which also covers a value with no case of
    // its own.
    case ReturnLookupError::unexpected:
        break;
    }
    return both("Couldn't look up this sale. Try again.", "تعذّر البحث عن عملية البيع هذه. حاول مرة أخرى.");
}

// Only notAtTill is tested, so every other value reads as "already returned". A new kind of
// refusal needs its own branch here, or it will show that sentence.
BilingualText refusal(ReturnRefusal refusal)
{
    return refusal == ReturnRefusal::notAtTill
               ? both("This invoice can't be returned at the till. Make the return from the back office.",
                   "لا يمكن إرجاع هذه الفاتورة من نقطة البيع. نفّذ الإرجاع من لوحة التحكم.")
               : both("Everything on this sale has already been returned.", "تم إرجاع كل ما في عملية البيع هذه مسبقًا.");
}

BilingualText thisTill() { return both("This till", "هذا الجهاز"); }
BilingualText anotherTill() { return both("Another till", "جهاز آخر"); }

// Counts earlier returns in the grammar of each language. English only tells 1 from the rest;
// Arabic goes by plural category. For 1 the texts are "1 earlier return" and a singular without a
// digit, and for 2 English shows the digit while Arabic uses its dual form, again without one.
BilingualText earlierCount(qint64 count)
{
    const QString n = QString::number(count);
    // The Arabic half stays empty here because only english.en is read in the return below; the
    // real Arabic text is built by the switch.
    const BilingualText english = count == 1 ? both("1 earlier return", "") : BilingualText{n + QStringLiteral(" earlier returns"), {}};
    QString arabic;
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
    // Takes the categories not listed above, which share one noun form after the number. In
    // standard Arabic plural rules 11 lands here, while 3 to 10 are "few".
    default:
        arabic = n + QStringLiteral(" إرجاعًا سابقًا");
    }
    return {english.en, arabic};
}

BilingualText paid() { return both("Paid", "المدفوع"); }
BilingualText invoiceNumber() { return both("Invoice number", "رقم الفاتورة"); }
BilingualText customer() { return both("Customer", "العميل"); }
BilingualText walkIn() { return both("Walk-in", "عميل عابر"); }
BilingualText earlierReturns() { return both("Earlier returns", "المرتجعات السابقة"); }
BilingualText print() { return both("Print", "طباعة"); }
BilingualText whatComesBack() { return both("What is coming back?", "ما الذي سيُرجع؟"); }
BilingualText returnAll() { return both("Return all", "إرجاع الكل"); }
BilingualText clear() { return both("Clear", "مسح"); }
BilingualText columnItem() { return both("Item", "الصنف"); }
BilingualText columnSold() { return both("Sold", "المباع"); }
BilingualText columnLeft() { return both("Left", "المتبقي"); }
BilingualText columnReturning() { return both("Returning", "المُرجع"); }
BilingualText columnRefund() { return both("Refund", "المبلغ"); }
// The amount is worded once per language and each half uses its own, so an Arabic sentence never
// carries the English form of the money text.
BilingualText paidPart(Halalas amount)
{
    const BilingualText x = moneyInTexts(amount);
    return {QStringLiteral("Paid ") + x.en, QStringLiteral("دُفع ") + x.ar};
}
// The word order flips between the halves: English puts "off" after the amount, Arabic puts its
// word for discount before it.
BilingualText lineOff(Halalas amount)
{
    const BilingualText x = moneyInTexts(amount);
    return {x.en + QStringLiteral(" off"), QStringLiteral("خصم ") + x.ar};
}
// No plural handling is needed, since neither wording changes with the number: 1 gives "1 left"
// and 5 gives "5 left".
BilingualText leftCount(qint64 units)
{
    return {QString::number(units) + QStringLiteral(" left"), QStringLiteral("المتبقي ") + QString::number(units)};
}
BilingualText alreadyReturned() { return both("Already returned", "أُرجع بالكامل"); }
BilingualText cash() { return both("Cash", "نقدي"); }
BilingualText card() { return both("Card", "بطاقة"); }

// Names one payment. Anything that is not a card is plain cash, whatever else the payment holds. A
// card shows its scheme if known, else the general card label, then its last digits if known: no
// scheme and digits 1234 give "Card •••• 1234".
BilingualText payment(const SalePayment& payment)
{
    if (!payment.isCard()) {
        return cash();
    }
    // A missing scheme and an empty one are treated alike. The scheme is data rather than a
    // translated text, so the same string goes into both halves.
    BilingualText name = payment.cardScheme && !payment.cardScheme->isEmpty()
                             ? BilingualText{*payment.cardScheme, *payment.cardScheme}
                             : card();
    if (payment.lastFourDigits && !payment.lastFourDigits->isEmpty()) {
        name.en += QStringLiteral(" •••• ") + *payment.lastFourDigits;
        name.ar += QStringLiteral(" •••• ") + *payment.lastFourDigits;
    }
    return name;
}

// Maps a stored e-invoicing status to its label. No status, an empty one and "voided" give no
// label at all, which is different from a label saying the report is pending.
std::optional<BilingualText> zatcaLabel(const std::optional<QString>& status)
{
    // The check for a missing status comes first because the tests after it, here and further
    // down, dereference the optional.
    if (!status || status->isEmpty() || *status == QLatin1String("voided")) {
        return std::nullopt;
    }
    if (*status == QLatin1String("reported") || *status == QLatin1String("cleared")) {
        return both("Reported to ZATCA", "أُبلغت الهيئة");
    }
    if (*status == QLatin1String("failed")) {
        return both("ZATCA refused it", "رفضتها الهيئة");
    }
    if (*status == QLatin1String(kUnsentCreditNote)) {
        return both("Not sent yet", "لم تُرسل بعد");
    }
    // Any status not matched above reads as waiting, so an unfamiliar value shows as pending
    // rather than as sent or refused.
    return both("Waiting to report", "بانتظار الإبلاغ");
}

// Gives the tone to go with zatcaLabel(), and has one exactly when that has a label. Unsent and
// waiting statuses both end as warning, so a status given a new label there also needs a look
// here.
std::optional<ReturnTone> zatcaTone(const std::optional<QString>& status)
{
    // Also guards the dereferences below: a missing status has no label, so it returns before they
    // run.
    if (!zatcaLabel(status)) {
        return std::nullopt;
    }
    if (*status == QLatin1String("reported") || *status == QLatin1String("cleared")) {
        return ReturnTone::success;
    }
    return *status == QLatin1String("failed") ? ReturnTone::danger : ReturnTone::warning;
}

BilingualText whyComingBack() { return both("Why is it coming back?", "لماذا يُرجع؟"); }

// Besides labelling the choices, these texts are what storedReason() compares against. After a
// rewording, a reason stored in the old words no longer matches and is shown as free text.
BilingualText reason(ReturnReason reason)
{
    switch (reason) {
    case ReturnReason::damaged:
        return both("Damaged", "تالف");
    case ReturnReason::wrongItem:
        return both("Wrong item", "صنف خاطئ");
    case ReturnReason::changedMind:
        return both("Changed mind", "غيّر رأيه");
    case ReturnReason::expired:
        return both("Expired", "منتهي الصلاحية");
    case ReturnReason::other:
        break;
    }
    return both("Other", "سبب آخر");
}

// Translates a stored reason back into both languages when it is one of the stock texts. The match
// ignores outer spaces but is otherwise exact, in either language: " Damaged " gives the damaged
// pair, while "damaged" is taken as typed text.
BilingualText storedReason(const QString& stored)
{
    const QString text = stored.trimmed();
    // ReturnReason::other is left out of the list, so a stored "Other" is not translated and falls
    // through to the last return.
    for (const ReturnReason kind : {ReturnReason::damaged, ReturnReason::wrongItem, ReturnReason::changedMind,
                                    ReturnReason::expired}) {
        const BilingualText stock = reason(kind);
        if (text == stock.en || text == stock.ar) {
            return stock;
        }
    }
    // Free text has no translation, so both halves carry it as stored, outer spaces included; the
    // trimmed copy served only the comparison.
    return BilingualText{stored, stored};
}

BilingualText reasonHint() { return both("Why the items come back, e.g. damaged", "لماذا تُرجع الأصناف، مثلاً: تالف"); }
BilingualText moneyBack() { return both("How does the money go back?", "كيف يُعاد المبلغ؟"); }

// This label is also embedded in backBy() and itemsAndMethods(), so it has to read well both alone
// and after a separator.
BilingualText method(RefundMethod method)
{
    switch (method) {
    case RefundMethod::card:
        return both("Card", "بطاقة");
    case RefundMethod::cashDrawer:
        return both("Cash from the drawer", "نقد من الدرج");
    case RefundMethod::cashElsewhere:
        break;
    }
    return both("Cash from elsewhere", "نقد من مكان آخر");
}

BilingualText methodDescription(RefundMethod method)
{
    switch (method) {
    case RefundMethod::card:
        return both("Refund it on the card terminal.", "يُسترد على جهاز البطاقة.");
    case RefundMethod::cashDrawer:
        return both("Comes off the drawer's cash at close.", "يُخصم من نقد الدرج عند الإغلاق.");
    case RefundMethod::cashElsewhere:
        break;
    }
    return both("The drawer is not touched.", "لا يتأثر نقد الدرج.");
}

BilingualText sameAsSale() { return both("Same as the sale", "نفس طريقة الدفع"); }
BilingualText followPayments() { return both("Follow how it was paid", "حسب طريقة الدفع"); }
BilingualText oneWay() { return both("Refund it one way", "إعادته بطريقة واحدة"); }

// Only words the rule: the amount is the ceiling for the card part, and whatever exceeds it is
// described as cash from the drawer. The split itself is not worked out here.
BilingualText cardFirst(Halalas cardPaid)
{
    const BilingualText x = moneyInTexts(cardPaid);
    return {QStringLiteral("Card first, up to ") + x.en + QStringLiteral("; the rest in cash from the drawer."),
            QStringLiteral("البطاقة أولًا حتى ") + x.ar + QStringLiteral("، والباقي نقدًا من الدرج.")};
}

// Lists the payments in the order given, without merging equal ones: a cash payment and a card
// ending 1234 give "Cash + Card •••• 1234" after the lead.
BilingualText salePaidBy(const std::vector<SalePayment>& payments)
{
    std::vector<BilingualText> names;
    for (const SalePayment& one : payments) {
        names.push_back(payment(one));
    }
    const BilingualText list = joined(names, " + ", " + ");
    // The Arabic lead ends in a prefix that attaches to the next word, so it has no trailing
    // space, unlike the English one.
    return {QStringLiteral("The sale was paid by ") + list.en, QStringLiteral("دُفعت العملية بـ") + list.ar};
}

BilingualText summary() { return both("Return summary", "ملخص الإرجاع"); }
BilingualText beforeVat() { return both("Before VAT", "قبل الضريبة"); }
BilingualText tax() { return both("Tax", "الضريبة"); }
BilingualText refundTotal() { return both("Refund total", "إجمالي المبلغ المسترد"); }

// Tells the cashier what to do with the money, one part per refund and in the order of the list,
// so a card refund followed by a drawer refund reads as two steps in that order.
BilingualText instruction(const std::vector<ReturnRefund>& refunds)
{
    std::vector<BilingualText> sentences;
    for (const ReturnRefund& refund : refunds) {
        const BilingualText x = moneyInTexts(refund.halalas);
        switch (refund.method) {
        case RefundMethod::card:
            sentences.push_back({QStringLiteral("Refund ") + x.en + QStringLiteral(" on the card terminal"),
                                 QStringLiteral("استرد ") + x.ar + QStringLiteral(" على جهاز البطاقة")});
            break;
        case RefundMethod::cashDrawer:
            sentences.push_back({QStringLiteral("Give ") + x.en + QStringLiteral(" back from the cash drawer"),
                                 QStringLiteral("أعطِ العميل ") + x.ar + QStringLiteral(" من درج النقد")});
            break;
        case RefundMethod::cashElsewhere:
            sentences.push_back({QStringLiteral("Give ") + x.en + QStringLiteral(" back in cash from outside the drawer"),
                                 QStringLiteral("أعطِ العميل ") + x.ar + QStringLiteral(" نقدًا من خارج الدرج")});
            break;
        }
    }
    // The parts carry no full stop of their own. The closing sentence begins with the one that
    // ends the last part, so it has to be added after the join.
    BilingualText out = joined(sentences, ", then ", "، ثم ");
    out.en += QStringLiteral(". The till records the return; it doesn't move money.");
    out.ar += QStringLiteral(". التطبيق يسجّل الإرجاع فقط ولا يحرّك المال.");
    return out;
}

BilingualText notSaved()
{
    return both("The return was not saved. Nothing was recorded; try again.", "لم يُحفَظ الإرجاع. لم يُسجَّل شيء؛ حاول مرة أخرى.");
}

BilingualText recorded() { return both("Return recorded", "تم تسجيل الإرجاع"); }
// Invoice numbers can mix digits, letters and dashes, which right-to-left text may reorder on
// screen; the isolate keeps the number reading left to right inside the sentence.
BilingualText creditsInvoice(const QString& invoiceNumber)
{
    return {QStringLiteral("Credit note for ") + ltrIsolate(invoiceNumber),
            QStringLiteral("إشعار دائن على الفاتورة ") + ltrIsolate(invoiceNumber)};
}
// Puts the amount before the method in both languages, with the method named by the same label the
// cashier chose from.
BilingualText backBy(const ReturnRefund& refund)
{
    const BilingualText x = moneyInTexts(refund.halalas);
    const BilingualText label = method(refund.method);
    return {x.en + QStringLiteral(" back · ") + label.en, QStringLiteral("أُعيد ") + x.ar + QStringLiteral(" · ") + label.ar};
}
BilingualText receiptPrinted() { return both("Receipt printed", "طُبع الإيصال"); }
BilingualText receiptNotPrinted()
{
    return both("The printer didn't take the receipt. Print it again.", "لم تستلم الطابعة الإيصال. اطبعه مرة أخرى.");
}
BilingualText goesToZatca() { return both("Goes to ZATCA with the next sync", "يُرسل إلى الهيئة مع المزامنة التالية"); }
BilingualText sentAgain() { return both("Sent to the printer again", "أُرسل إلى الطابعة مرة أخرى"); }
BilingualText notePrinted() { return both("Credit note sent to the printer", "أُرسل الإشعار الدائن إلى الطابعة"); }
BilingualText noteNotPrinted() { return both("The printer didn't take the credit note.", "لم تستلم الطابعة الإشعار الدائن."); }

BilingualText pickHint() { return both("Pick what is coming back", "اختر ما سيُرجع"); }
BilingualText cancel() { return both("Cancel", "إلغاء"); }
BilingualText nextRefund() { return both("Next: refund", "التالي: الاسترداد"); }
BilingualText back() { return both("Back", "العودة"); }
BilingualText refund() { return both("Refund", "استرداد"); }
BilingualText signing() { return both("Signing and printing…", "جارٍ التوقيع والطباعة…"); }
BilingualText printAgain() { return both("Print again", "طباعة مرة أخرى"); }
BilingualText another() { return both("Return another sale", "إرجاع عملية أخرى"); }
BilingualText done() { return both("Done", "تم"); }
BilingualText exceedsRemaining(Halalas remaining)
{
    const BilingualText x = moneyInTexts(remaining);
    return {QStringLiteral("Only ") + x.en + QStringLiteral(" is left to return on this invoice."),
            QStringLiteral("لم يتبقَّ للإرجاع في هذه الفاتورة سوى ") + x.ar + QStringLiteral(".")};
}
BilingualText pickReason() { return both("Pick a reason", "اختر سببًا"); }

// Sums up a return in one short line without amounts: 3 units refunded by card and from the drawer
// give "3 items · Card + Cash from the drawer". The count is of units, so three of one product
// also read as "3 items".
BilingualText itemsAndMethods(qint64 units, const std::vector<ReturnRefund>& refunds)
{
    const QString n = QString::number(units);
    const QString english = units == 1 ? QStringLiteral("1 item") : n + QStringLiteral(" items");
    QString arabic;
    // Same scheme as in earlierCount(): singular and dual carry no digit, "few" takes the plural
    // noun, and the remaining categories share the last form.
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
    // One name per refund, in list order and without removing repeats, so two refunds by the same
    // method name it twice.
    std::vector<BilingualText> methods;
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
BilingualText date() { return both("Date", "التاريخ"); }
BilingualText reasonLabel() { return both("Reason", "سبب الإرجاع"); }
BilingualText moneyBackCaption() { return both("Money back", "المبلغ المُعاد"); }
BilingualText otherTill()
{
    return both("Issued on another till. Its lines and receipt aren't on this till yet.",
             "صدر من جهاز آخر. أصنافه وإيصاله غير متوفرة على هذا الجهاز بعد.");
}
BilingualText close() { return both("Close", "إغلاق"); }

} // namespace ReturnTexts

} // namespace zarvo
