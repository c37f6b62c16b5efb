/*
 * Puts the certificate and renewal state into Arabic or English wording, with a tone or status for
 * its colour. An instance fixes the language and an optional date writer; short texts are chosen
 * from a pair of literals, and sentences around a time or number are joined from pieces. For the
 * status line and its tone the renewal phase is asked first, and the onboarding stage fills in
 * where the phase has nothing to say. Which strip or timeline step applies is decided by
 * RenewalNotices. The strip sentences are reused by the pause, card, till and running texts, so an
 * edit to one shows in several places.
 */
#include "core/zatca/unit/zatca_labels.h"

#include "core/constant/app_localizations.h"
#include "core/constant/plural_rules.h"
#include "core/error/bilingual_text.h"
#include "core/zatca/unit/zatca_unit_cubit.h"

#include <algorithm>
#include <cmath>

namespace zarvo {

namespace {
// Decodes the UTF-8 bytes of an Arabic literal, for sentences whose word order differs too much
// from English to be built from shared pieces.
QString u8(const char* text) { return QString::fromUtf8(text); }
// QString::number ignores the locale, so both languages show the digits 0 to 9.
QString num(qint64 n) { return QString::number(n); }
} // namespace

// Derives the days left, the share of a progress bar and the tone from one difference in seconds,
// so the three figures cannot disagree about the moment they describe.
CertificateExpiry certificateExpiry(const QDateTime& expiresAt, const QDateTime& now)
{
    // Negative once the certificate has run out. An invalid date on either side gives 0, which
    // counts as expired.
    const qint64 seconds = now.toUTC().secsTo(expiresAt.toUTC());
    CertificateExpiry figures;
    figures.expired = seconds <= 0;
    // Part days are dropped: 7 days and 23 hours count as 7. After expiry the number is zero or
    // negative.
    figures.days = seconds / 86400; // toward zero
    // 5184000 seconds are 60 days of 86400 seconds, so 15 days left give 0.25. More than 60 days
    // stay at 1 and an expired certificate at 0.
    figures.fraction = std::clamp(double(seconds) / 5184000.0, 0.0, 1.0);
    // Up to 7 whole days is danger, 8 to 30 is warning and 31 or more is success. Because part
    // days are dropped, 30 days and 23 hours is still a warning.
    if (figures.expired || figures.days <= 7) {
        figures.tone = ZatcaTone::danger;
    } else if (figures.days > 30) {
        figures.tone = ZatcaTone::success;
    } else {
        figures.tone = ZatcaTone::warning;
    }
    return figures;
}

ZatcaLabels::ZatcaLabels(bool arabic, DateWriter writeDate) : m_arabic(arabic), m_writeDate(std::move(writeDate)) {}

// The qualified name is needed: inside the class a bare pick would find this method and not the
// free function.
QString ZatcaLabels::pick(const char* en, const char* ar) const { return zarvo::pick(m_arabic, en, ar); }

// The switch has no default, so a compiler can point out a stage added without a label. The empty
// text after it is reached only by a value outside the enumeration.
QString ZatcaLabels::stage(OnboardingStage stage) const
{
    switch (stage) {
    case OnboardingStage::notApplicable: return pick("Not enabled", "غير مفعّل");
    case OnboardingStage::notRegistered: return pick("Not registered", "غير مسجّل");
    case OnboardingStage::csrSubmitted: return pick("Request sent", "أُرسل الطلب");
    case OnboardingStage::csrRejected: return pick("Request refused", "رُفض الطلب");
    case OnboardingStage::awaitingOtp: return pick("Waiting for OTP", "بانتظار رمز التحقق");
    case OnboardingStage::probesPending: return pick("Compliance checks", "فحوصات الامتثال");
    case OnboardingStage::probesRejected: return pick("Checks refused", "رُفضت الفحوصات");
    case OnboardingStage::ready: return pick("Active", "مفعّل");
    case OnboardingStage::renewalAvailable: return pick("Renew soon", "يحتاج إلى تجديد");
    case OnboardingStage::renewalPending: return pick("Renewing", "قيد التجديد");
    case OnboardingStage::expired: return pick("Expired", "منتهية الصلاحية");
    case OnboardingStage::stopped: return pick("Stopped", "متوقف");
    case OnboardingStage::decommissionPending: return pick("Being retired", "قيد الإيقاف");
    case OnboardingStage::decommissioned: return pick("Retired", "موقوف");
    }
    return {};
}

// Explains a stage in a sentence or two. The status may be null and is read for two stages only,
// notApplicable and renewalPending; the other texts depend on the stage alone.
QString ZatcaLabels::hint(OnboardingStage stage, const EgsStatus* status) const
{
    switch (stage) {
    case OnboardingStage::notApplicable:
        // Without a status, or with accounting not reported as off, the general text below is
        // used, which gives no cause.
        if (status && status->accountingEnabled == false) {
            return pick("Accounting is switched off for this business, so ZATCA e-invoicing doesn't apply. Sales print the "
                        "standard QR.",
                        "المحاسبة متوقفة لهذه المنشأة، لذا لا تنطبق الفوترة الإلكترونية من هيئة الزكاة. تُطبع المبيعات برمز "
                        "الاستجابة السريعة المعتاد.");
        }
        return pick("ZATCA e-invoicing isn't enabled for this business. Sales print the standard QR.",
                    "الفوترة الإلكترونية غير مفعّلة لهذه المنشأة، وتُطبع الفواتير برمز QR المعتاد.");
    case OnboardingStage::notRegistered:
        return pick("Register this device so it can sign its own invoices.", "سجّل هذا الجهاز ليوقّع فواتيره بنفسه.");
    case OnboardingStage::csrSubmitted:
        return pick("The request was accepted. Next, the accountant enters the OTP in the back office.",
                    "قُبل الطلب. الخطوة التالية أن يُدخل المحاسب رمز التحقق من لوحة التحكم.");
    case OnboardingStage::csrRejected:
        return pick("The server refused the request before it reached ZATCA, so no OTP was used.",
                    "رفض الخادم الطلب قبل وصوله إلى الهيئة، ولم يُستهلك أي رمز تحقق.");
    case OnboardingStage::awaitingOtp:
        return pick("Waiting for the accountant to enter the Fatoora OTP in the back office.",
                    "بانتظار أن يُدخل المحاسب رمز التحقق من بوابة فاتورة في لوحة التحكم.");
    case OnboardingStage::probesPending:
        return pick("ZATCA's test invoices are ready. This device signs and sends them by itself shortly.",
                    "الفواتير الاختبارية من الهيئة جاهزة، وسيوقّعها هذا الجهاز ويرسلها تلقائيًا بعد قليل.");
    case OnboardingStage::probesRejected:
        return pick("ZATCA refused the signed test invoices. Nothing was used up, so you can try again.",
                    "رفضت الهيئة الفواتير الاختبارية الموقّعة. لم يُستهلك شيء، ويمكنك المحاولة مجددًا.");
    case OnboardingStage::ready:
        return pick("This device signs every sale.", "يوقّع هذا الجهاز كل عملية بيع.");
    case OnboardingStage::renewalAvailable:
        return pick("Still signing. Renew the certificate before it expires; your accountant then enters a new ZATCA code.",
                    "ما زال يوقّع. جدّد الشهادة قبل انتهاء صلاحيتها، ثم يُدخل المحاسب رمزًا جديدًا من هيئة الزكاة.");
    case OnboardingStage::renewalPending:
        // The pending action separates two situations that share this stage. With renew pending
        // the text says that the device can't sell; otherwise, and also without a status, it says
        // that signing goes on with the current certificate.
        if (status && status->pendingAction == EgsPendingAction::renew) {
            return pick("Renewal requested. Ask your accountant to enter the new ZATCA code; the till then finishes the "
                        "renewal by itself. This device can't sell until the new certificate arrives.",
                        "طُلب التجديد. اطلب من المحاسب إدخال رمز هيئة الزكاة الجديد، وبعدها تُكمل نقطة البيع التجديد "
                        "تلقائيًا. ولا يمكن لهذا الجهاز البيع حتى تصل الشهادة الجديدة.");
        }
        return pick("Renewal requested. Ask your accountant to enter the new ZATCA code; the till then finishes the renewal "
                    "by itself. Until then this device keeps signing with its current certificate.",
                    "طُلب التجديد. اطلب من المحاسب إدخال رمز هيئة الزكاة الجديد، وبعدها تُكمل نقطة البيع التجديد "
                    "تلقائيًا. وإلى ذلك الحين يواصل هذا الجهاز التوقيع بشهادته الحالية.");
    case OnboardingStage::expired:
        return pick("The certificate has expired. This device can't sell until it is renewed.",
                    "انتهت صلاحية الشهادة. لا يمكن لهذا الجهاز البيع حتى تُجدَّد.");
    case OnboardingStage::stopped:
        return pick("This device's certificate was revoked. It can't sell until an administrator registers it again.",
                    "أُلغيت شهادة هذا الجهاز. لا يمكنه البيع حتى يعيد المسؤول تسجيله.");
    case OnboardingStage::decommissionPending:
        return pick("The back office retired this device. Finish to remove its signing key.",
                    "أوقفت لوحة التحكم هذا الجهاز. أكمل الإيقاف لحذف مفتاح التوقيع.");
    case OnboardingStage::decommissioned:
        return pick("This device's signing key is removed. Its invoices stay on record.",
                    "حُذف مفتاح التوقيع من هذا الجهاز، وتبقى فواتيره محفوظة.");
    }
    return {};
}

// Answers from the renewal phase where it can. A phase whose figure is missing leaves the switch
// and falls back to the stage text, as does an already expired certificate in the available phase.
QString ZatcaLabels::status(OnboardingStage stage, const RenewalView& view, const std::optional<QDateTime>& expiresAt) const
{
    const AppLocalizations& loc = m_arabic ? AppLocalizations::arabic() : AppLocalizations::english();
    switch (view.phase) {
    case RenewalPhase::available:
        if (!view.expired && view.daysLeft) {
            // A negative count is shown as 0, so a stale figure never reads as minus days.
            return loc.zatca_row_expires_in(std::max<qint64>(*view.daysLeft, 0));
        }
        break;
    case RenewalPhase::waitingForCode:
        return pick("Renewing · waiting for code", "قيد التجديد · بانتظار الرمز");
    // Three phases share one label here; strip() and runningLine() tell them apart in more detail.
    case RenewalPhase::scheduled:
    case RenewalPhase::finishingSale:
    case RenewalPhase::running:
        return pick("Renewing · finishing", "قيد التجديد · جارٍ الإكمال");
    case RenewalPhase::retryAt:
        if (view.retryAt) {
            return pick("Retry at ", "إعادة المحاولة الساعة ") + time(*view.retryAt);
        }
        break;
    case RenewalPhase::needsNewCode:
        return pick("Needs a new code", "يحتاج إلى رمز جديد");
    case RenewalPhase::zatcaNoAnswer:
        return pick("ZATCA didn't answer", "لم تردّ هيئة الزكاة");
    case RenewalPhase::stopped:
        return pick("Renewal stopped", "توقّف التجديد");
    default:
        break;
    }
    // Only an active certificate names its expiry date; without a date the plain stage label is
    // used.
    if (stage == OnboardingStage::ready && expiresAt) {
        return pick("Active · expires ", "مفعّل · تنتهي في ") + date(*expiresAt);
    }
    // The parameter hides the method of the same name, hence this->.
    return this->stage(stage);
}

// Follows the same order as status(), phase first and stage second, so that text and colour
// normally come from the same source. The two switches should be changed together.
ZatcaTone ZatcaLabels::statusTone(OnboardingStage stage, const RenewalView& view)
{
    switch (view.phase) {
    case RenewalPhase::available:
        if (!view.expired && view.daysLeft) {
            return ZatcaTone::warning;
        }
        break;
    case RenewalPhase::waitingForCode:
    case RenewalPhase::needsNewCode:
    case RenewalPhase::scheduled:
    case RenewalPhase::finishingSale:
    case RenewalPhase::running:
        return ZatcaTone::info;
    case RenewalPhase::retryAt:
        // Unlike status(), this does not ask whether a retry time is known: without one the text
        // falls back to the stage label but the tone stays a warning.
        return ZatcaTone::warning;
    case RenewalPhase::zatcaNoAnswer:
    case RenewalPhase::stopped:
        return ZatcaTone::danger;
    default:
        break;
    }
    switch (stage) {
    case OnboardingStage::csrSubmitted:
    case OnboardingStage::awaitingOtp:
    case OnboardingStage::probesPending:
    case OnboardingStage::renewalPending:
        return ZatcaTone::info;
    case OnboardingStage::csrRejected:
    case OnboardingStage::probesRejected:
    case OnboardingStage::expired:
    case OnboardingStage::stopped:
        return ZatcaTone::danger;
    case OnboardingStage::ready:
        return ZatcaTone::success;
    case OnboardingStage::renewalAvailable:
    case OnboardingStage::decommissionPending:
        return ZatcaTone::warning;
    case OnboardingStage::notApplicable:
    case OnboardingStage::notRegistered:
    case OnboardingStage::decommissioned:
        return ZatcaTone::neutral;
    }
    // Reached only by a value outside the enumeration.
    return ZatcaTone::neutral;
}

// Recognises two exact, case-sensitive names. A missing value and any other name both read as
// Simulation.
QString ZatcaLabels::environment(const std::optional<QString>& environment) const
{
    if (environment == QStringLiteral("production")) {
        return pick("Production", "إنتاج");
    }
    if (environment == QStringLiteral("sandbox")) {
        return pick("Sandbox", "تجريبية");
    }
    return pick("Simulation", "محاكاة");
}

// Gives no text when nothing has failed, so a caller can use the result itself to decide whether
// to show an error.
std::optional<QString> ZatcaLabels::failure(const ZatcaUnitState& state) const
{
    if (!state.failure) {
        return std::nullopt;
    }
    // Stands in for the detail when a failure carries none, so the sentence does not end at its
    // colon.
    const QString dash = QStringLiteral("—");
    switch (*state.failure) {
    case ZatcaFailure::unreachable:
        return pick("Couldn't reach the server. Try again.", "تعذّر الوصول إلى الخادم. أعد المحاولة.");
    case ZatcaFailure::refused:
        return pick("Refused: ", "رُفض: ") + state.codes.join(QStringLiteral(", "));
    case ZatcaFailure::restartRefused:
        return pick("Chain not restarted: ", "لم يُعَد بدء السلسلة: ") + (state.detail ? detailOf(*state.detail) : dash);
    case ZatcaFailure::unknown:
        return pick("Something went wrong: ", "حدث خطأ: ") + (state.detail ? detailOf(*state.detail) : dash);
    }
    return std::nullopt;
}

// A positive skew means that this device is ahead of the server, a negative one that it is behind.
QString ZatcaLabels::clock(std::chrono::milliseconds skew) const
{
    // Milliseconds are cut, not rounded: 4999 ms counts as 4 seconds and reads as in step, while
    // -5200 ms gives "5 s behind the server".
    const qint64 s = skew.count() / 1000; // toward zero
    if (std::abs(s) < 5) {
        return pick("In step with the server", "مطابقة لساعة الخادم");
    }
    if (s < 0) {
        // The number stands between two Arabic pieces, so the sentence is joined here and not
        // chosen by pick(). The sign is removed because the words already say the direction.
        if (m_arabic) {
            return u8("متأخرة ") + num(-s) + u8(" ث عن الخادم");
        }
        return num(-s) + QStringLiteral(" s behind the server");
    }
    if (m_arabic) {
        return u8("متقدمة ") + num(s) + u8(" ث عن الخادم");
    }
    return num(s) + QStringLiteral(" s ahead of the server");
}

// Leaves the format to the date writer when there is one. Otherwise Qt formats the local time, and
// the language setting has no influence on the result.
QString ZatcaLabels::date(const QDateTime& t) const
{
    const QStringList pieces{QStringLiteral("M"), QStringLiteral(" "), QStringLiteral("d"), QStringLiteral(", "),
                             QStringLiteral("yyyy")};
    return m_writeDate ? m_writeDate(m_arabic, t, pieces) : t.toLocalTime().toString(QStringLiteral("MMM d, yyyy"));
}

QString ZatcaLabels::time(const QDateTime& t) const
{
    // The pieces use the date writer's notation, where the minutes are "nn"; Qt writes them "mm",
    // so the two patterns cannot share one string.
    const QStringList pieces{QStringLiteral("HH"), QStringLiteral(":"), QStringLiteral("nn")};
    return m_writeDate ? m_writeDate(m_arabic, t, pieces) : t.toLocalTime().toString(QStringLiteral("HH:mm"));
}

// For sentences that need something in the place of a time that is not known.
QString ZatcaLabels::timeOrDash(const std::optional<QDateTime>& t) const
{
    return t ? time(*t) : QStringLiteral("—");
}

// Formats minutes and seconds, with no hours: 3725000 ms gives 62:05. Part seconds are dropped,
// and a negative duration shows as 0:00.
QString ZatcaLabels::countdown(std::chrono::milliseconds duration)
{
    const qint64 seconds = std::max<qint64>(duration.count() / 1000, 0);
    return QString::number(seconds / 60) + QLatin1Char(':') + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The position in the array is the step number, counted from 0, that timelineLine() uses as its
// index, so the order matters.
std::array<QString, 5> ZatcaLabels::timeline() const
{
    return {pick("Request a new certificate", "طلب شهادة جديدة"), pick("Accountant enters the code", "إدخال المحاسب للرمز"),
            pick("Till sends its sales", "إرسال نقطة البيع لمبيعاتها"), pick("ZATCA checks", "فحوصات هيئة الزكاة"),
            pick("New certificate in use", "بدء العمل بالشهادة الجديدة")};
}

// The same five steps in the same order as timeline(), in shorter words; a change to one list
// needs the same change in the other.
std::array<QString, 5> ZatcaLabels::timelineShort() const
{
    return {pick("Request", "الطلب"), pick("Code", "الرمز"), pick("Sales", "المبيعات"), pick("Checks", "الفحوصات"),
            pick("Done", "تم")};
}

std::optional<QString> ZatcaLabels::timelineLine(const RenewalView& view) const
{
    const std::optional<int> step = RenewalNotices::timelineStep(view);
    if (!step) {
        return std::nullopt;
    }
    // Keeps the index inside the array whatever step is reported. Step 1 gives "Step 2 of 5 ·
    // Accountant enters the code".
    const int n = std::clamp(*step, 0, 4);
    // The 5 is fixed text and has to follow the size of the timeline array.
    return pick("Step ", "خطوة ") + num(n + 1) + pick(" of ", " من ") + QStringLiteral("5") + QStringLiteral(" · ")
        + timeline()[std::size_t(n)];
}

std::optional<QString> ZatcaLabels::codeWindow(const RenewalView& view) const
{
    if (!RenewalNotices::showsCodeWindow(view)) {
        return std::nullopt;
    }
    // Both times are read without a check, which relies on showsCodeWindow() being true only when
    // both are set.
    const QString received = time(*view.codeReceivedAt);
    const QString by = time(*view.finishBy);
    if (m_arabic) {
        return u8("استُلم الرمز قرابة الساعة ") + received + u8("، ويجب أن يكتمل التجديد قبل الساعة ") + by + u8(".");
    }
    return QStringLiteral("Code received about ") + received + QStringLiteral("; finishes by ") + by + QStringLiteral(".");
}

// The answer is passed on in the words it came in, with no translation. The time of the checks is
// added only when it is known.
std::optional<QString> ZatcaLabels::lastAnswer(const RenewalView& view) const
{
    if (!view.lastAnswer) {
        return std::nullopt;
    }
    if (!view.checksSentAt) {
        return *view.lastAnswer;
    }
    return *view.lastAnswer + QStringLiteral(" · ") + time(*view.checksSentAt);
}

// The full sentence for each strip. Cases without a time or number use pick(); those with one are
// joined separately for each language.
QString ZatcaLabels::strip(RenewalStrip strip, const RenewalView& view) const
{
    const AppLocalizations& loc = m_arabic ? AppLocalizations::arabic() : AppLocalizations::english();
    // Missing or negative days count as 0. Only the two expiry cases use the number.
    const qint64 d = std::max<qint64>(view.daysLeft.value_or(0), 0);
    switch (strip) {
    case RenewalStrip::expiresSoon:
        return loc.zatca_renewal_expires_soon(d);
    case RenewalStrip::mustRenew:
        return loc.zatca_renewal_expires_urgent(d);
    case RenewalStrip::expired:
        // The same sentence as in hint() for an expired certificate, in both languages; keep the
        // two alike.
        return pick("The certificate has expired. This device can't sell until it is renewed.",
                    "انتهت صلاحية الشهادة. لا يمكن لهذا الجهاز البيع حتى تُجدَّد.");
    case RenewalStrip::waitingForCode:
        return pick("Certificate renewal: waiting for the accountant's code. Best entered after closing the session.",
                    "تجديد الشهادة: بانتظار رمز المحاسب. يُفضَّل إدخاله بعد إغلاق الجلسة.");
    case RenewalStrip::scheduled:
        if (m_arabic) {
            // An unknown pause time shows as a dash and leaves the rest of the sentence readable.
            return u8("أغلق الجلسة لإكمال تجديد الشهادة، وإلا سيتوقف الدفع مؤقتًا الساعة ") + timeOrDash(view.pauseAt)
                + u8(" لمدة دقيقة تقريبًا.");
        }
        return QStringLiteral("Close the session to finish the certificate renewal, or checkout pauses at ")
            + timeOrDash(view.pauseAt) + QStringLiteral(" for about a minute.");
    case RenewalStrip::startingSoon:
        return pick("The till looks free, so the invoice update starts. Your cart stays here.",
                    "يبدو الجهاز غير مستخدم، لذا يبدأ تحديث الفواتير. تبقى سلتك كما هي.");
    case RenewalStrip::finishingSale:
        return pick("Finish the current sale; checkout pauses right after it.",
                    "أكمل عملية البيع الحالية، وسيتوقف الدفع مؤقتًا بعدها مباشرة.");
    case RenewalStrip::running:
        return pick("Renewing the ZATCA certificate. Checkout is paused for about a minute; your cart is kept.",
                    "جارٍ تجديد شهادة هيئة الزكاة. الدفع متوقف مؤقتًا لمدة دقيقة تقريبًا، وسلّتك محفوظة.");
    case RenewalStrip::noAnswer:
        return pick("Sales paused: ZATCA didn't answer. Ask your accountant to enter a new ZATCA code.",
                    "البيع متوقف مؤقتًا: لم تردّ هيئة الزكاة. اطلب من المحاسب إدخال رمز جديد من الهيئة.");
    case RenewalStrip::retry:
        if (m_arabic) {
            return u8("تعذّر إكمال التجديد. يستمر البيع، وتُعاد المحاولة الساعة ") + timeOrDash(view.retryAt) + u8(".");
        }
        return QStringLiteral("The renewal couldn't finish. Selling continues; it retries at ") + timeOrDash(view.retryAt)
            + QStringLiteral(".");
    case RenewalStrip::registering:
        return pick("This till is still registering with ZATCA. Selling starts once the accountant enters the code.",
                    "هذا الجهاز لا يزال قيد التسجيل لدى هيئة الزكاة، ويبدأ البيع بعد أن يُدخل المحاسب رمز التحقق.");
    case RenewalStrip::stopped:
        return pick("Certificate renewal stopped. Contact your administrator.", "توقّف تجديد الشهادة. تواصل مع المسؤول.");
    }
    return {};
}

// The severity depends on the strip alone. card() takes its status from here, so a change also
// recolours the card.
AppFlashStatus ZatcaLabels::stripStatus(RenewalStrip strip)
{
    switch (strip) {
    case RenewalStrip::expiresSoon:
    case RenewalStrip::waitingForCode:
    case RenewalStrip::running:
        return AppFlashStatus::info;
    case RenewalStrip::mustRenew:
    case RenewalStrip::scheduled:
    case RenewalStrip::startingSoon:
    case RenewalStrip::finishingSale:
    case RenewalStrip::retry:
    case RenewalStrip::registering:
        return AppFlashStatus::warning;
    case RenewalStrip::expired:
    case RenewalStrip::stopped:
    case RenewalStrip::noAnswer:
        return AppFlashStatus::error;
    }
    return AppFlashStatus::info;
}

// Says what the renewal is doing at this moment. The order of the tests matters: an unfinished
// sale comes first, then an unusually long run, and only then the current step.
QString ZatcaLabels::runningLine(const RenewalView& view, const QDateTime& now) const
{
    if (view.phase == RenewalPhase::finishingSale) {
        return strip(RenewalStrip::finishingSale, view);
    }
    const auto running = RenewalNotices::runningFor(view, now);
    // More than 30 seconds replaces the step text; exactly 30 does not. With no running time known
    // the step text is used.
    if (running && *running > std::chrono::seconds(30)) {
        return pick("Taking longer than usual. Waiting for ZATCA.", "يستغرق وقتًا أطول من المعتاد. بانتظار رد هيئة الزكاة.");
    }
    if (view.step == RenewalStep::syncing) {
        const AppLocalizations& loc = m_arabic ? AppLocalizations::arabic() : AppLocalizations::english();
        // The number of unsent sales goes into the text, so it changes as they are sent.
        return loc.zatca_update_step_send(view.unsentSales);
    }
    if (view.step == RenewalStep::signing) {
        return pick("Checking setup…", "جارٍ التحقق من الإعداد…");
    }
    // Covers every step other than syncing and signing, including a step that is not set.
    return pick("Activating update…", "جارٍ تفعيل التحديث…");
}

// The till's version of a strip: a headline and, for most strips, a second line. The clock is
// passed in, so the caller has to ask again for the countdown to move.
ZatcaTillStrip ZatcaLabels::tillStrip(RenewalStrip strip, const RenewalView& view, const QDateTime& now) const
{
    const QString notFinished = pick("Update didn't finish. You can keep selling.", "لم يكتمل التحديث. يمكنك مواصلة البيع.");
    switch (strip) {
    case RenewalStrip::scheduled:
        return {pick("Invoice update ready", "تحديث الفواتير جاهز"),
                pick("Checkout will pause briefly, usually about a minute. Your cart stays here.",
                     "سيتوقف الدفع لفترة قصيرة، عادةً نحو دقيقة. تبقى سلتك كما هي.")};
    case RenewalStrip::startingSoon: {
        // Without a start time nothing is left to wait for. A start already in the past gives a
        // negative duration, which countdown() shows as 0:00.
        const auto left = view.startsAt ? std::chrono::milliseconds(now.msecsTo(*view.startsAt)) : std::chrono::milliseconds(0);
        return {pick("Checkout pauses in ", "يتوقف الدفع خلال ") + countdown(left),
                this->strip(RenewalStrip::startingSoon, view)};
    }
    case RenewalStrip::running:
    case RenewalStrip::finishingSale: {
        const auto running = RenewalNotices::runningFor(view, now).value_or(std::chrono::milliseconds(0));
        return {pick("Updating invoices · ", "جارٍ تحديث الفواتير · ") + countdown(running), runningLine(view, now)};
    }
    case RenewalStrip::noAnswer:
        return {pick("ZATCA hasn't confirmed the update. Checkout is paused.", "لم تؤكد هيئة الزكاة التحديث. الدفع متوقف."),
                pick("Your cart is kept. Ask your manager for help.", "سلتك محفوظة. اطلب المساعدة من المدير.")};
    // The three cases headed by notFinished tell the cashier that selling can go on, and differ
    // only in what happens next.
    case RenewalStrip::waitingForCode:
        return {notFinished, pick("The current certificate still works. Your manager will send a new code.",
                                  "ما زالت الشهادة الحالية تعمل. سيرسل المدير رمزًا جديدًا.")};
    case RenewalStrip::retry:
        if (m_arabic) {
            return {notFinished, u8("ما زالت الشهادة الحالية تعمل. تُعاد المحاولة الساعة ") + timeOrDash(view.retryAt) + u8(".")};
        }
        return {notFinished, QStringLiteral("The current certificate still works. It tries again at ")
                                 + timeOrDash(view.retryAt) + QStringLiteral(".")};
    case RenewalStrip::stopped:
        return {notFinished, pick("The current certificate still works. Ask your manager for help.",
                                  "ما زالت الشهادة الحالية تعمل. اطلب المساعدة من المدير.")};
    // These strips have no separate wording for the till, so the general sentence becomes the
    // headline and the second line stays empty.
    case RenewalStrip::expiresSoon:
    case RenewalStrip::mustRenew:
    case RenewalStrip::expired:
    case RenewalStrip::registering:
        return {this->strip(strip, view), std::nullopt};
    }
    return {};
}

QString ZatcaLabels::chip(RenewalChip chip) const
{
    switch (chip) {
    case RenewalChip::pending: return pick("Update pending", "تحديث معلّق");
    case RenewalChip::paused: return pick("Checkout paused", "الدفع متوقف");
    case RenewalChip::help: return pick("Help needed", "مطلوب مساعدة");
    }
    return {};
}

// Does not check whether checkout is in fact paused; every phase except zatcaNoAnswer gets the
// general note, so the caller decides when to show it.
QString ZatcaLabels::payNote(const RenewalView& view) const
{
    if (view.phase == RenewalPhase::zatcaNoAnswer) {
        return pick("Checkout paused. Your cart is kept. Ask your manager for help.",
                    "الدفع متوقف. سلتك محفوظة. اطلب المساعدة من المدير.");
    }
    return pick("Checkout paused. You can still add items.", "الدفع متوقف مؤقتًا. يمكنك مواصلة إضافة الأصناف.");
}

// Borrows the strip sentence where the phase has a fitting one. A phase that needs a new code uses
// the sentence about waiting for the code; the remaining phases get the general text below.
QString ZatcaLabels::pause(const RenewalView& view) const
{
    switch (view.phase) {
    case RenewalPhase::finishingSale: return strip(RenewalStrip::finishingSale, view);
    case RenewalPhase::running: return strip(RenewalStrip::running, view);
    case RenewalPhase::needsNewCode: return strip(RenewalStrip::waitingForCode, view);
    case RenewalPhase::zatcaNoAnswer: return strip(RenewalStrip::noAnswer, view);
    default: break;
    }
    return pick("Sales are paused while this device renews its ZATCA certificate. They resume as soon as the renewal "
                "finishes.",
                "البيع متوقّف مؤقتًا أثناء تجديد شهادة هيئة الزكاة لهذا الجهاز، ويُستأنف فور انتهاء التجديد.");
}

// A strip that applies comes first, the success message is looked at only without one, and no
// value means that there is no card to show.
std::optional<ZatcaLabels::Card> ZatcaLabels::card(const RenewalView& view) const
{
    if (const std::optional<RenewalStrip> shown = RenewalNotices::stripFor(view)) {
        // Both expiry strips use the longer advice from hint() instead of their day count. The
        // null status does no harm, since the hint for this stage does not read it.
        if (*shown == RenewalStrip::expiresSoon || *shown == RenewalStrip::mustRenew) {
            return Card{hint(OnboardingStage::renewalAvailable, nullptr), stripStatus(*shown)};
        }
        return Card{strip(*shown, view), stripStatus(*shown)};
    }
    if (view.phase == RenewalPhase::done) {
        return Card{pick("Certificate renewed. Selling resumed.", "جُدّدت الشهادة واستُؤنف البيع."), AppFlashStatus::success};
    }
    return std::nullopt;
}

// Words the day count of a CertificateExpiry, whose days are negative or zero after the expiry.
QString ZatcaLabels::remaining(const CertificateExpiry& expiry) const
{
    if (expiry.expired) {
        // The minus sign is dropped because the words say that the date has passed: -3 reads
        // "Expired 3 days ago".
        const qint64 n = std::abs(expiry.days);
        if (m_arabic) {
            return u8("انتهت الصلاحية منذ ") + num(n) + u8(" يومًا");
        }
        return n == 1 ? QStringLiteral("Expired 1 day ago") : QStringLiteral("Expired ") + num(n) + QStringLiteral(" days ago");
    }
    const qint64 n = expiry.days;
    if (!m_arabic) {
        return n == 1 ? QStringLiteral("1 day left") : num(n) + QStringLiteral(" days left");
    }
    // Arabic changes the noun with the number. The forms for one and two are words without a
    // digit, few puts the number before a plural noun, and the other categories share the last
    // form.
    switch (PluralRules::select(QStringLiteral("ar"), n)) {
    case PluralCategory::one: return u8("يوم واحد متبقٍ");
    case PluralCategory::two: return u8("يومان متبقيان");
    case PluralCategory::few: return num(n) + u8(" أيام متبقية");
    default: return num(n) + u8(" يومًا متبقيًا");
    }
}

} // namespace zarvo
