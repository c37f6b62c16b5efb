/*
 * Supplies the wording for opening and closing a till session, each text as an English and Arabic
 * pair built afresh on every call. Fixed texts go through sessionBoth, while sentences holding a
 * count are put together around isolated, so the number keeps its place in both languages. No
 * state is kept, so call order does not matter. Some texts are only the start or middle of a line
 * and leave the rest to the caller.
 */
#include "features/point_of_sale/view/till_session_texts.h"

namespace zarvo::TillSessionTexts {

namespace {

// Both literals are decoded as UTF-8, so the Arabic bytes must reach this function in that
// encoding. English comes first; swapped arguments would still compile and show the wrong
// language.
BilingualText sessionBoth(const char* en, const char* ar) { return {QString::fromUtf8(en), QString::fromUtf8(ar)}; }

// A number inside a sentence reads left to right in Arabic too.
QString isolated(qint64 count) { return QChar(0x2066) + QString::number(count) + QChar(0x2069); }

} // namespace

// The Arabic speaks of opening the point of sale, while openSession speaks of opening a session.
// The English is equal, so merging the two would change what Arabic readers see.
BilingualText openSessionTitle() { return sessionBoth("Open Session", "فتح نقطة البيع"); }
// Ends in a colon and a space in both languages, so that a device name can follow directly.
BilingualText openSessionForDevice() { return sessionBoth("Open session for device: ", "فتح جلسة على الجهاز: "); }
BilingualText employeeId() { return sessionBoth("Employee ID", "رقم الموظف"); }
BilingualText pin() { return sessionBoth("PIN", "رمز PIN"); }
BilingualText openingCash() { return sessionBoth("Opening Cash", "النقد الافتتاحي"); }
BilingualText sessionNote() { return sessionBoth("Session Note", "ملاحظة الجلسة"); }
BilingualText sessionNoteHint()
{
    return sessionBoth("Add a note for this session (optional)", "أضف ملاحظة لهذه الجلسة (اختياري)");
}
BilingualText openSession() { return sessionBoth("Open Session", "فتح جلسة"); }
BilingualText enterValidEmployeeId() { return sessionBoth("Enter a valid employee ID", "أدخل رقم موظف صحيح"); }
// The 4 is part of the wording, so a change of the minimum length means editing both strings.
BilingualText pinTooShort()
{
    return sessionBoth("PIN must be at least 4 digits", "يجب أن يتكون رمز PIN من 4 أرقام على الأقل");
}
BilingualText enterValidCash() { return sessionBoth("Enter a valid cash amount", "أدخل مبلغ نقدي صحيح"); }
BilingualText certificateBeingRenewed()
{
    return sessionBoth("The certificate is being renewed. You can open a session once it finishes.",
                "يجري تجديد الشهادة. يمكنك فتح جلسة بعد اكتمال التجديد.");
}
BilingualText sessionOpened() { return sessionBoth("Session opened successfully", "تم فتح الجلسة بنجاح"); }
BilingualText welcomeStartWorking()
{
    return sessionBoth("Welcome — you can now start working", "مرحباً بك — يمكنك الآن بدء العمل");
}

// As with opening, the Arabic names the point of sale here and the session in closeSession, though
// the English is the same.
BilingualText closeSessionTitle() { return sessionBoth("Close Session", "إغلاق نقطة البيع"); }
BilingualText closeSession() { return sessionBoth("Close Session", "إغلاق الجلسة"); }
BilingualText enterPinToClose() { return sessionBoth("Enter PIN to close session", "أدخل الرقم السري لإغلاق الجلسة"); }
BilingualText back() { return sessionBoth("Back", "العودة"); }
// A middle piece: after a count of 12 it reads "12 orders · " and the amount follows, so the
// spaces at both ends matter.
BilingualText ordersAndGross() { return sessionBoth(" orders · ", " طلب · "); }
BilingualText session() { return sessionBoth("SESSION", "الجلسة"); }
BilingualText cashier() { return sessionBoth("CASHIER", "الكاشير"); }
BilingualText opened() { return sessionBoth("OPENED", "وقت الفتح"); }
// A single held sale has its own sentence because salesHeld is worded in the plural.
BilingualText oneSaleHeld()
{
    return sessionBoth("A sale is still being paid for — finish it before closing",
                "ما زالت هناك عملية بيع قيد الدفع — أكملها قبل الإغلاق");
}
BilingualText salesHeld(qint64 count)
{
    // For a count of 3 the English starts "3 sales are still being paid for". In Arabic the number
    // stands mid-sentence, where the isolate marks (U+2066 before, U+2069 after) keep the
    // right-to-left text from reordering it. The marks are invisible but belong to the string, so
    // a comparison with the same sentence typed plainly fails.
    return {isolated(count) + QStringLiteral(" sales are still being paid for — finish them before closing"),
            QStringLiteral("ما زالت هناك ") + isolated(count) + QStringLiteral(" عمليات بيع قيد الدفع — أكملها قبل الإغلاق")};
}
BilingualText allOrdersSynced() { return sessionBoth("All orders synced", "تمت مزامنة جميع الطلبات"); }
BilingualText syncingOrders(qint64 count)
{
    // A count of 0 is not turned into allOrdersSynced; choosing between the two texts is up to the
    // caller.
    return {QStringLiteral("Syncing ") + isolated(count) + QStringLiteral(" orders..."),
            QStringLiteral("جارٍ مزامنة ") + isolated(count) + QStringLiteral(" طلبات...")};
}
BilingualText figuresFromDeviceOnly()
{
    return sessionBoth("Could not reach the server. These figures come from this device only.",
                "تعذّر الوصول إلى الخادم. هذه الأرقام من هذا الجهاز فقط.");
}
BilingualText serverRecordsDiffer() { return sessionBoth("Server records differ from this device", "سجلات الخادم تختلف عن هذا الجهاز"); }
BilingualText server() { return sessionBoth("Server", "الخادم"); }
BilingualText thisDevice() { return sessionBoth("This device", "هذا الجهاز"); }
BilingualText serverSettles()
{
    return sessionBoth("The server settles the session, so its figures are the ones used here.",
                "الخادم هو من يُغلق الجلسة، لذا تُعتمد أرقامه هنا.");
}
// Some rows borrow texts used under their own names too, so rewording openingBalance,
// paymentsInCash or card changes these labels as well.
BilingualText figureLabel(SessionFigure figure)
{
    switch (figure) {
    case SessionFigure::openingCash:
        return openingBalance();
    case SessionFigure::cashPayments:
        return paymentsInCash();
    case SessionFigure::cardPayments:
        return card();
    case SessionFigure::orderCount:
        return sessionBoth("Orders", "الطلبات");
    case SessionFigure::grossSales:
        // Leaves the switch for the return below it, which also covers a value outside the enum.
        // Without a default label, a compiler can warn when a new figure has no case.
        break;
    }
    return sessionBoth("Gross Sales", "إجمالي المبيعات");
}
BilingualText cash() { return sessionBoth("Cash", "نقدي"); }
BilingualText openingBalance() { return sessionBoth("Opening Balance", "الرصيد الافتتاحي"); }
BilingualText paymentsInCash() { return sessionBoth("Payments in Cash", "المدفوعات نقداً"); }
BilingualText cashRefundsDrawer() { return sessionBoth("Cash refunds (drawer)", "المبالغ المستردة نقدًا من الدرج"); }
BilingualText cashInOut() { return sessionBoth("Cash In / Out", "إدخال / إخراج نقدي"); }
BilingualText noCashInOut() { return sessionBoth("No cash in/out operations", "لا توجد عمليات إدخال أو إخراج"); }
BilingualText counted() { return sessionBoth("Counted", "المبلغ الفعلي"); }
BilingualText difference() { return sessionBoth("Difference", "الفرق"); }
// The Arabic here means the card network, while refundCard uses the word for the card itself, so
// the two are not interchangeable.
BilingualText card() { return sessionBoth("Card", "شبكة"); }
BilingualText returns() { return sessionBoth("Returns", "المرتجعات"); }
BilingualText numberOfReturns() { return sessionBoth("Number of returns", "عدد المرتجعات"); }
BilingualText net() { return sessionBoth("Net", "الصافي"); }
BilingualText vat() { return sessionBoth("VAT", "ضريبة القيمة المضافة"); }
BilingualText cashFromDrawer() { return sessionBoth("Cash from the drawer", "نقد من الدرج"); }
BilingualText cashFromElsewhere() { return sessionBoth("Cash from elsewhere", "نقد من مكان آخر"); }
BilingualText refundCard() { return sessionBoth("Card", "بطاقة"); }
BilingualText netAfterReturns() { return sessionBoth("Net after returns", "الصافي بعد المرتجعات"); }
BilingualText cashCount() { return sessionBoth("Cash Count", "العد النقدي"); }
BilingualText cardCount() { return sessionBoth("Card Count", "عد البطاقات"); }
BilingualText required() { return sessionBoth("Required", "مطلوب"); }
BilingualText closingNote() { return sessionBoth("Closing note", "ملاحظات الإغلاق"); }
BilingualText reasonRequiredHint() { return sessionBoth("Reason for cash difference is required...", "سبب فرق النقدية مطلوب..."); }
BilingualText notesHint() { return sessionBoth("Add notes about today's session...", "أضف ملاحظات حول جلسة اليوم..."); }
BilingualText allAmountsMatch() { return sessionBoth("All amounts match — no difference", "جميع المبالغ متطابقة — لا يوجد فرق"); }
// Ends in a space so that the amount can follow, as in "Difference of 5.00".
BilingualText differenceOf() { return sessionBoth("Difference of ", "يوجد فرق "); }
BilingualText allowDifference() { return sessionBoth("Allow difference", "السماح بالفرق"); }
BilingualText dailySales() { return sessionBoth("Daily Sales", "المبيعات اليومية"); }
BilingualText comingSoon() { return sessionBoth("Coming soon", "قريبًا"); }
BilingualText failedToGenerateReport() { return sessionBoth("Failed to generate report: ", "فشل في إنشاء التقرير: "); }

} // namespace zarvo::TillSessionTexts
