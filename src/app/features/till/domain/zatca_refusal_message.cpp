/*
 * Turns a refusal to sign a sale into the English and Arabic text shown for it. The reason picks
 * the message: most are fixed pairs, a renewal in progress is worded by ZatcaLabels, and a clock
 * that runs ahead has its seconds inserted. An invalid sale goes on to a second choice made from
 * its list of problem codes, which ends by quoting the problems themselves when no code is
 * recognised.
 */
#include "features/till/domain/zatca_refusal_message.h"

namespace zarvo {

namespace {

// A problem matches a code when it opens with the code and "[".
bool matches(const QStringList& problems, std::initializer_list<const char*> codes)
{
    // The bracket marks where the code ends, so "zero_rated[2]" matches "zero_rated" but a longer
    // code that merely begins the same way does not. One matching problem is enough, wherever it
    // stands in the list, and an empty list matches nothing.
    for (const QString& problem : problems) {
        for (const char* code : codes) {
            if (problem.startsWith(QLatin1String(code) + u'[')) {
                return true;
            }
        }
    }
    return false;
}

// Gives one message even when the sale has several problems. The order of the tests is the
// priority, not the order of the list: "zero_rated[1]" followed by "buyer_id_required[2]" gives
// the buyer ID message, because that code is tested first.
BilingualText invalidSale(const QStringList& problems)
{
    if (matches(problems, {"buyer_id_required"})) {
        return both("An item in this sale is exempt as healthcare or education, which needs the buyer's national ID. The "
                    "till can't record it yet, so this item can't be sold here.",
                    "يحتوي هذا البيع على صنف معفى بوصفه رعاية صحية أو تعليمًا، ويتطلب ذلك رقم الهوية الوطنية للمشتري. لا يمكن "
                    "لنقطة البيع تسجيله بعد، لذا لا يمكن بيع هذا الصنف هنا.");
    }
    // Tested ahead of the item setup codes below: the cashier can resolve this one at the till by
    // splitting the sale, while those need the back office.
    if (matches(problems, {"mixed_exemptions"})) {
        return both("Items exempt for different reasons can't share one invoice. Sell them in separate sales.",
                    "لا يمكن جمع أصناف معفاة لأسباب مختلفة في فاتورة واحدة. بِعها في عمليات بيع منفصلة.");
    }
    if (matches(problems, {"zero_rated"})) {
        return both("An item in this sale has 0% VAT but no exemption reason. Set its VAT category and exemption reason "
                    "in the back office.",
                    "يحتوي هذا البيع على صنف بضريبة 0% دون سبب إعفاء. حدّد فئة ضريبته وسبب الإعفاء من لوحة التحكم.");
    }
    // Three codes share one text because the remedy is the same for each: correct the item's tax
    // setup.
    if (matches(problems, {"vat_category", "exemption_code", "exemption_text"})) {
        return both("An item's VAT category and exemption reason don't match ZATCA's list. Fix the item in the back office.",
                    "فئة ضريبة أحد الأصناف وسبب إعفائه لا يطابقان قائمة هيئة الزكاة. صحّح الصنف من لوحة التحكم.");
    }
    // Reached when no known code matched. The problems are quoted as they came, in both languages,
    // so a code this function does not know still shows on screen.
    const QString joined = problems.join(QStringLiteral("; "));
    return {QStringLiteral("This sale can't be signed: ") + joined, QStringLiteral("لا يمكن توقيع هذا البيع: ") + joined};
}

} // namespace

// renewal and writeDate are read only for a renewal in progress, and detail and problems only for
// the reason that uses them. The other reasons ignore them.
BilingualText zatcaRefusalMessage(const ZatcaRefused& refusal, const RenewalView& renewal,
                                  const ZatcaLabels::DateWriter& writeDate)
{
    // There is no default branch, so a compiler that checks enum switches can point out a reason
    // added later without a message.
    switch (refusal.reason) {
    case ZatcaRefusal::unitStopped:
        return both("This device's ZATCA registration is no longer valid, so sales are paused. An administrator must "
                    "renew or re-register it in Settings.",
                    "تسجيل هذا الجهاز لدى هيئة الزكاة لم يعد صالحًا، لذا توقّف البيع. يجب أن يجدّده المسؤول أو يعيد تسجيله من "
                    "الإعدادات.");
    case ZatcaRefusal::registering:
        return both("This till is still registering with ZATCA. Selling starts once the accountant enters the code.",
                    "هذا الجهاز لا يزال قيد التسجيل لدى هيئة الزكاة، ويبدأ البيع بعد أن يُدخل المحاسب رمز التحقق.");
    case ZatcaRefusal::certificateMissing:
        return both("This device's ZATCA certificate hasn't arrived yet. Open Settings › ZATCA and check again, then retry "
                    "the sale.",
                    "لم تصل شهادة هيئة الزكاة لهذا الجهاز بعد. افتح الإعدادات ثم ZATCA وتحقّق مجددًا، ثم أعد محاولة البيع.");
    case ZatcaRefusal::keyMissing:
        return both("This device's ZATCA signing key is missing. An administrator must register the device again in "
                    "Settings.",
                    "مفتاح التوقيع الخاص بهيئة الزكاة مفقود على هذا الجهاز. يجب أن يعيد المسؤول تسجيل الجهاز من الإعدادات.");
    case ZatcaRefusal::keyMismatch:
        return both("This device's ZATCA certificate and signing key don't match yet. An administrator should open ZATCA "
                    "e-invoicing in Settings and tap Check again.",
                    "شهادة هيئة الزكاة ومفتاح التوقيع على هذا الجهاز غير متطابقين بعد. يجب أن يفتح المسؤول «الفوترة "
                    "الإلكترونية» في الإعدادات ويضغط «تحقّق مجددًا».");
    case ZatcaRefusal::certificateChanged:
        return both("This device's ZATCA certificate changed without a renewal the till knows of, so sales are paused. "
                    "Contact your administrator.",
                    "تغيّرت شهادة هيئة الزكاة على هذا الجهاز دون تجديد تعرفه نقطة البيع، لذا توقّف البيع. تواصل مع المسؤول.");
    case ZatcaRefusal::renewalInProgress:
        // The flag selects the language, false for English and true for Arabic. The two labels
        // share the same renewal and date writer, so both texts describe the same state.
        return {ZatcaLabels(false, writeDate).pause(renewal), ZatcaLabels(true, writeDate).pause(renewal)};
    case ZatcaRefusal::clockAhead:
        // The detail is inserted as it stands and must already be a count of seconds: "90" reads
        // as "90 seconds ahead".
        return {QStringLiteral("This device's clock is ") + refusal.detail
                    + QStringLiteral(" seconds ahead. Correct the date and time, then retry the sale."),
                QStringLiteral("ساعة هذا الجهاز متقدّمة بـ ") + refusal.detail
                    + QStringLiteral(" ثانية. صحّح التاريخ والوقت ثم أعد محاولة البيع.")};
    case ZatcaRefusal::saleInvalid:
        return invalidSale(refusal.problems);
    case ZatcaRefusal::sellerVatMismatch:
        return both("The business VAT number doesn't match the one this device is registered under. Check it in the back "
                    "office.",
                    "الرقم الضريبي للمنشأة لا يطابق الرقم المسجّل عليه هذا الجهاز. تحقّق منه في لوحة التحكم.");
    }
    // Reached only by a value that none of the cases names; the caller then gets a default
    // BilingualText.
    return {};
}

} // namespace zarvo
