/*
 * Supplies the till-session screens with their wording, each text an English and Arabic pair built
 * anew on every call. Fixed sentences go through `both`; sentences with a count inside are
 * assembled by hand for each language, because the number stands at a different place in each.
 * Some texts are fragments whose outer spaces and punctuation belong to the layout, so trimming
 * them would run words and values together. Several pairs share their English but not their
 * Arabic, so equal English is no ground for merging two functions.
 */
#include "features/till_sessions/view/till_session_texts.h"

namespace zarvo::TillSessionTexts {

namespace {

// A number inside a sentence reads left to right in Arabic too.
QString isolated(qint64 count) { return QChar(0x2066) + QString::number(count) + QChar(0x2069); }

} // namespace

BilingualText clearCash() { return both("Cancel", "إلغاء"); }
// The title and the button `openSession` read alike in English, but the Arabic title speaks of the
// point of sale and the button of the session.
BilingualText openSessionTitle() { return both("Open Session", "فتح نقطة البيع"); }
// Ends in a colon and a space so that the device's name can follow directly.
BilingualText openSessionForDevice() { return both("Open session for device: ", "فتح جلسة على الجهاز: "); }
BilingualText employeeId() { return both("Employee ID", "رقم الموظف"); }
BilingualText pin() { return both("PIN", "رمز PIN"); }
BilingualText openingCash() { return both("Opening Cash", "النقد الافتتاحي"); }
BilingualText sessionNote() { return both("Session Note", "ملاحظة الجلسة"); }
BilingualText sessionNoteHint()
{
    return both("Add a note for this session (optional)", "أضف ملاحظة لهذه الجلسة (اختياري)");
}
BilingualText openSession() { return both("Open Session", "فتح جلسة"); }
BilingualText enterValidEmployeeId() { return both("Enter a valid employee ID", "أدخل رقم موظف صحيح"); }
// The minimum of 4 is written into both sentences, so a change to the length check has to be made
// here as well.
BilingualText pinTooShort()
{
    return both("PIN must be at least 4 digits", "يجب أن يتكون رمز PIN من 4 أرقام على الأقل");
}
BilingualText enterValidCash() { return both("Enter a valid cash amount", "أدخل مبلغ نقدي صحيح"); }
BilingualText certificateBeingRenewed()
{
    return both("The certificate is being renewed. You can open a session once it finishes.",
                "يجري تجديد الشهادة. يمكنك فتح جلسة بعد اكتمال التجديد.");
}
BilingualText sessionOpened() { return both("Session opened successfully", "تم فتح الجلسة بنجاح"); }
BilingualText welcomeStartWorking()
{
    return both("Welcome — you can now start working", "مرحباً بك — يمكنك الآن بدء العمل");
}

// Differs from `closeSession` in Arabic only, in the same way as the opening title and its button.
BilingualText closeSessionTitle() { return both("Close Session", "إغلاق نقطة البيع"); }
BilingualText closeSession() { return both("Close Session", "إغلاق الجلسة"); }
BilingualText enterPinToClose() { return both("Enter PIN to close session", "أدخل الرقم السري لإغلاق الجلسة"); }
BilingualText back() { return both("Back", "العودة"); }
// A middle piece with a count before it and an amount after it, as in "12 orders · 340.00"; the
// spaces at both ends keep the three apart.
BilingualText ordersAndGross() { return both(" orders · ", " طلب · "); }
BilingualText session() { return both("SESSION", "الجلسة"); }
BilingualText cashier() { return both("CASHIER", "الكاشير"); }
BilingualText opened() { return both("OPENED", "وقت الفتح"); }
// The single sale has its own sentence, as `salesHeld` is worded in the plural.
BilingualText oneSaleHeld()
{
    return both("A sale is still being paid for — finish it before closing",
                "ما زالت هناك عملية بيع قيد الدفع — أكملها قبل الإغلاق");
}
BilingualText salesHeld(qint64 count)
{
    // U+2066 and U+2069 open and close a left-to-right isolate around the digits. They are
    // invisible, and they keep the number from reordering the Arabic words beside it. For 3 the
    // English starts with "3 sales are still" and the Arabic has the 3 in mid-sentence.
    return {isolated(count) + QStringLiteral(" sales are still being paid for — finish them before closing"),
            QStringLiteral("ما زالت هناك ") + isolated(count) + QStringLiteral(" عمليات بيع قيد الدفع — أكملها قبل الإغلاق")};
}
// For a count that could not be taken, which is not the same as a count of zero: the text tells
// the cashier that closing has to wait.
BilingualText heldCountFailed()
{
    return both("Could not check for sales still being paid for, so the session cannot close yet.",
                "تعذّر التحقق من المبيعات التي لا يزال دفعها جاريًا، لذا لا يمكن إغلاق الجلسة الآن.");
}

BilingualText pendingCountFailed()
{
    return both("Could not check for orders still to be sent, so the session cannot close yet.",
                "تعذّر التحقق من الطلبات التي لم تُرسل بعد، لذا لا يمكن إغلاق الجلسة الآن.");
}
BilingualText retry() { return both("Re-try", "إعادة المحاولة"); }
BilingualText sessionClosed() { return both("Session closed", "تم إغلاق الجلسة"); }
BilingualText terminalStillHeld()
{
    return both("The card terminal may still hold this cashier's session. Restart it before the next card payment.",
                "قد يظل جهاز الدفع محتفظًا بجلسة هذا الكاشير. أعد تشغيله قبل الدفع التالي بالبطاقة.");
}
BilingualText figuresChanged()
{
    return both("The session's figures were updated. Check them before closing.",
                "تم تحديث أرقام الجلسة. راجعها قبل الإغلاق.");
}
BilingualText allOrdersSynced() { return both("All orders synced", "تمت مزامنة جميع الطلبات"); }
// The count is isolated here for the same reason as in `salesHeld`.
BilingualText syncingOrders(qint64 count)
{
    return {QStringLiteral("Syncing ") + isolated(count) + QStringLiteral(" orders..."),
            QStringLiteral("جارٍ مزامنة ") + isolated(count) + QStringLiteral(" طلبات...")};
}
BilingualText figuresFromDeviceOnly()
{
    return both("Could not reach the server. These figures come from this device only.",
                "تعذّر الوصول إلى الخادم. هذه الأرقام من هذا الجهاز فقط.");
}
BilingualText serverRecordsDiffer() { return both("Server records differ from this device", "سجلات الخادم تختلف عن هذا الجهاز"); }
BilingualText server() { return both("Server", "الخادم"); }
BilingualText thisDevice() { return both("This device", "هذا الجهاز"); }
BilingualText serverSettles()
{
    return both("The server settles the session, so its figures are the ones used here.",
                "الخادم هو من يُغلق الجلسة، لذا تُعتمد أرقامه هنا.");
}
// Opening cash, cash payments and card payments borrow the labels used elsewhere, so rewording one
// of those changes this label too. The switch has no default, which lets a compiler warn when a
// new SessionFigure is not handled.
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
        return both("Orders", "الطلبات");
    // Leaves the switch for the return below it, so the function also has a result for a value
    // outside the enumerators: "Gross Sales".
    case SessionFigure::grossSales:
        break;
    }
    return both("Gross Sales", "إجمالي المبيعات");
}
BilingualText cash() { return both("Cash", "نقدي"); }
BilingualText openingBalance() { return both("Opening Balance", "الرصيد الافتتاحي"); }
BilingualText paymentsInCash() { return both("Payments in Cash", "المدفوعات نقداً"); }
BilingualText cashRefundsDrawer() { return both("Cash refunds (drawer)", "المبالغ المستردة نقدًا من الدرج"); }
BilingualText cashInOut() { return both("Cash In / Out", "إدخال / إخراج نقدي"); }
BilingualText noCashInOut() { return both("No cash in/out operations", "لا توجد عمليات إدخال أو إخراج"); }
BilingualText counted() { return both("Counted", "المبلغ الفعلي"); }
BilingualText difference() { return both("Difference", "الفرق"); }
BilingualText card() { return both("Card", "شبكة"); }
BilingualText returns() { return both("Returns", "المرتجعات"); }
BilingualText numberOfReturns() { return both("Number of returns", "عدد المرتجعات"); }
BilingualText net() { return both("Net", "الصافي"); }
BilingualText vat() { return both("VAT", "ضريبة القيمة المضافة"); }
BilingualText cashFromDrawer() { return both("Cash from the drawer", "نقد من الدرج"); }
BilingualText cashFromElsewhere() { return both("Cash from elsewhere", "نقد من مكان آخر"); }
// Not a duplicate of `card`: the English is the same, but the Arabic uses another word for refunds
// to a card.
BilingualText refundCard() { return both("Card", "بطاقة"); }
BilingualText netAfterReturns() { return both("Net after returns", "الصافي بعد المرتجعات"); }
BilingualText cashCount() { return both("Cash Count", "العد النقدي"); }
BilingualText cardCount() { return both("Card Count", "عد البطاقات"); }
BilingualText required() { return both("Required", "مطلوب"); }
BilingualText closingNote() { return both("Closing note", "ملاحظات الإغلاق"); }
BilingualText reasonRequiredHint() { return both("Reason for cash difference is required...", "سبب فرق النقدية مطلوب..."); }
BilingualText notesHint() { return both("Add notes about today's session...", "أضف ملاحظات حول جلسة اليوم..."); }
BilingualText allAmountsMatch() { return both("All amounts match — no difference", "جميع المبالغ متطابقة — لا يوجد فرق"); }
// The trailing space is for the amount that follows.
BilingualText differenceOf() { return both("Difference of ", "يوجد فرق "); }
BilingualText allowDifference() { return both("Allow difference", "السماح بالفرق"); }
BilingualText dailySales() { return both("Daily Sales", "المبيعات اليومية"); }
BilingualText comingSoon() { return both("Coming soon", "قريبًا"); }
// The reason for the failure is meant to follow the colon and space.
BilingualText failedToGenerateReport() { return both("Failed to generate report: ", "فشل في إنشاء التقرير: "); }

} // namespace zarvo::TillSessionTexts
