// The e-invoicing texts: plural forms, clocks, expiry figures and the first
// match of the status pill, in both languages.

#include "core/zatca/unit/zatca_labels.h"
#include "core/zatca/unit/zatca_unit_cubit.h"
#include "ui/common/date_helpers.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// Decodes the literals as UTF-8, which the Arabic texts and the dashes and dots in the English
// ones need.
QString u(const char* text) { return QString::fromUtf8(text); }

// The date formatter is handed in from outside. This one converts to UTC first, so an expected
// text such as "Retry at 10:00" holds in whatever time zone the test runs.
ZatcaLabels labels(bool arabic)
{
    return ZatcaLabels(arabic, [](bool ar, const QDateTime& instant, const QStringList& pieces) {
        return localizedDate(ar, instant.toUTC(), pieces);
    });
}

// Expiry dates, retry times and pause ends are offsets from this instant.
const QDateTime kLabelsNow = QDateTime(QDate(2026, 3, 10), QTime(9, 0), QTimeZone::utc());

// A view in which a renewal can be started and only the days left vary.
RenewalView available(qint64 days)
{
    RenewalView view;
    view.phase = RenewalPhase::available;
    view.daysLeft = days;
    return view;
}

TEST(ZatcaLabelsTest, ArabicPluralFormsOfTheExpiryStripAndThePill)
{
    struct Case {
        qint64 days;
        const char* strip;
        const char* pill;
    };
    // One row for each Arabic form. 0 is "today", 1 and 2 are words without a digit, 5 takes the
    // plural, 15 the singular with tanwin and 100 the bare singular. The strip and the pill word
    // one day differently, so both are compared.
    const Case cases[] = {
        {0, "تنتهي صلاحية شهادة هيئة الزكاة اليوم. اطلب من المسؤول تجديدها.", "تنتهي اليوم"},
        {1, "تنتهي صلاحية شهادة هيئة الزكاة خلال يوم واحد. اطلب من المسؤول تجديدها.", "تنتهي خلال يوم"},
        {2, "تنتهي صلاحية شهادة هيئة الزكاة خلال يومين. اطلب من المسؤول تجديدها.", "تنتهي خلال يومين"},
        {5, "تنتهي صلاحية شهادة هيئة الزكاة خلال 5 أيام. اطلب من المسؤول تجديدها.", "تنتهي خلال 5 أيام"},
        {15, "تنتهي صلاحية شهادة هيئة الزكاة خلال 15 يومًا. اطلب من المسؤول تجديدها.", "تنتهي خلال 15 يومًا"},
        {100, "تنتهي صلاحية شهادة هيئة الزكاة خلال 100 يوم. اطلب من المسؤول تجديدها.", "تنتهي خلال 100 يوم"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        EXPECT_EQ(labels(true).strip(RenewalStrip::expiresSoon, available(c.days)), u(c.strip));
        EXPECT_EQ(labels(true).status(OnboardingStage::ready, available(c.days), std::nullopt), u(c.pill));
    }
    // English needs only "1 day" against "12 days".
    EXPECT_EQ(labels(false).strip(RenewalStrip::mustRenew, available(1)),
              u("ZATCA certificate expires in 1 day. Renew it now to keep selling."));
    // A negative count reads as today; passing it on would print "in -3 days".
    EXPECT_EQ(labels(false).strip(RenewalStrip::mustRenew, available(-3)),
              u("ZATCA certificate expires today. Renew it now to keep selling."));
    EXPECT_EQ(labels(false).status(OnboardingStage::ready, available(12), std::nullopt), u("Expires in 12 days"));
}

TEST(ZatcaLabelsTest, ClocksSkewsAndTheRunningLine)
{
    // A countdown that has run out stays at 0:00. Otherwise minutes are unpadded and seconds have
    // two digits: 125 s is 2 minutes and 5 seconds, 2:05.
    EXPECT_EQ(ZatcaLabels::countdown(-3s), u("0:00"));
    EXPECT_EQ(ZatcaLabels::countdown(125s), u("2:05"));
    EXPECT_EQ(ZatcaLabels::countdown(45s), u("0:45"));
    // Less than 5 s either way counts as in step: -4900 ms does, -5000 ms does not. A negative
    // skew is a device behind the server, a positive one a device ahead.
    EXPECT_EQ(labels(false).clock(-4900ms), u("In step with the server"));
    EXPECT_EQ(labels(false).clock(-5000ms), u("5 s behind the server"));
    EXPECT_EQ(labels(true).clock(-5000ms), u("متأخرة 5 ث عن الخادم"));
    EXPECT_EQ(labels(false).clock(7000ms), u("7 s ahead of the server"));
    EXPECT_EQ(labels(true).clock(4999ms), u("مطابقة لساعة الخادم"));

    // 31 s into the pause: the long wait, whatever the step.
    RenewalView running;
    running.phase = RenewalPhase::running;
    running.step = RenewalStep::syncing;
    running.unsentSales = 3;
    // The view holds the end of the pause, not its start, so elapsed time is the full window minus
    // what remains. An end 31 s short of a full window therefore means 31 s have passed, which the
    // title shows as 0:31.
    running.windowUntil = kLabelsNow.addSecs(RenewalRules::kWindowSeconds - 31);
    const ZatcaTillStrip late = labels(false).tillStrip(RenewalStrip::running, running, kLabelsNow);
    EXPECT_EQ(late.title, u("Updating invoices · 0:31"));
    EXPECT_EQ(late.body, u("Taking longer than usual. Waiting for ZATCA."));
    // After only 10 s the text belongs to the step again, and syncing names the 3 unsent sales.
    running.windowUntil = kLabelsNow.addSecs(RenewalRules::kWindowSeconds - 10);
    EXPECT_EQ(labels(false).tillStrip(RenewalStrip::running, running, kLabelsNow).body, u("Sending 3 invoices…"));
    EXPECT_EQ(labels(true).tillStrip(RenewalStrip::running, running, kLabelsNow).body, u("جارٍ إرسال 3 فواتير…"));
}

TEST(ZatcaLabelsTest, ExpiryFiguresAndTheirText)
{
    // The tone limits include their own day: 30 days is still warning and 31 is success, while 7
    // is danger. The fraction is measured against 60 days, so 30 gives 0.5, and 90 days, which
    // would be 1.5, is capped at 1.0.
    const CertificateExpiry thirty = certificateExpiry(kLabelsNow.addDays(30), kLabelsNow);
    EXPECT_EQ(thirty.tone, ZatcaTone::warning);
    EXPECT_DOUBLE_EQ(thirty.fraction, 0.5);
    EXPECT_EQ(certificateExpiry(kLabelsNow.addDays(31), kLabelsNow).tone, ZatcaTone::success);
    EXPECT_EQ(certificateExpiry(kLabelsNow.addDays(7), kLabelsNow).tone, ZatcaTone::danger);
    EXPECT_DOUBLE_EQ(certificateExpiry(kLabelsNow.addDays(90), kLabelsNow).fraction, 1.0);
    // Expired an hour ago, but no whole day has passed. The expired flag decides the wording, not
    // the day count, which is 0 here.
    const CertificateExpiry today = certificateExpiry(kLabelsNow.addSecs(-3600), kLabelsNow);
    EXPECT_TRUE(today.expired);
    EXPECT_EQ(labels(false).remaining(today), u("Expired 0 days ago"));
    EXPECT_EQ(labels(false).remaining(certificateExpiry(kLabelsNow.addDays(-1), kLabelsNow)), u("Expired 1 day ago"));
    EXPECT_EQ(labels(true).remaining(certificateExpiry(kLabelsNow.addDays(-4), kLabelsNow)), u("انتهت الصلاحية منذ 4 يومًا"));
    struct Left {
        int days;
        const char* en;
        const char* ar;
    };
    const Left left[] = {{1, "1 day left", "يوم واحد متبقٍ"},
                         {2, "2 days left", "يومان متبقيان"},
                         {5, "5 days left", "5 أيام متبقية"},
                         {15, "15 days left", "15 يومًا متبقيًا"},
                         {100, "100 days left", "100 يومًا متبقيًا"}};
    // Each row is a whole number of days from the fixed time, so the count in the text is exactly
    // the one in the table.
    for (const Left& c : left) {
        const CertificateExpiry figures = certificateExpiry(kLabelsNow.addDays(c.days), kLabelsNow);
        EXPECT_EQ(labels(false).remaining(figures), u(c.en));
        EXPECT_EQ(labels(true).remaining(figures), u(c.ar));
    }
}

TEST(ZatcaLabelsTest, PillTimelineEnvironmentAndFailureTexts)
{
    // The last phase shows the fifth of five steps as reached. An idle view has no step and gives
    // no line at all.
    RenewalView done;
    done.phase = RenewalPhase::done;
    EXPECT_EQ(labels(false).timelineLine(done), u("Step 5 of 5 · New certificate in use"));
    EXPECT_EQ(labels(true).timelineLine(done), u("خطوة 5 من 5 · بدء العمل بالشهادة الجديدة"));
    EXPECT_EQ(labels(false).timelineLine(RenewalView::idle()), std::nullopt);
    EXPECT_EQ(labels(false).card(done)->text, u("Certificate renewed. Selling resumed."));

    // The match is case-sensitive: "Production" with a capital is not recognised and reads as
    // simulation, as a missing environment does. Production is shown only for the exact word.
    EXPECT_EQ(labels(false).environment(u("Production")), u("Simulation"));
    EXPECT_EQ(labels(false).environment(u("production")), u("Production"));
    EXPECT_EQ(labels(true).environment(u("sandbox")), u("تجريبية"));
    EXPECT_EQ(labels(true).environment(std::nullopt), u("محاكاة"));

    // No retry time is set yet. The strip still needs a full sentence and puts a dash in its
    // place.
    RenewalView retry;
    retry.phase = RenewalPhase::retryAt;
    EXPECT_EQ(labels(false).strip(RenewalStrip::retry, retry),
              u("The renewal couldn't finish. Selling continues; it retries at —."));
    // Without a retry time the pill falls through to the stage.
    EXPECT_EQ(labels(false).status(OnboardingStage::ready, retry, std::nullopt), u("Active"));
    // One hour after the fixed 09:00; with a time present the pill names it, and the tone is
    // warning although the stage is ready.
    retry.retryAt = kLabelsNow.addSecs(3600);
    EXPECT_EQ(labels(false).status(OnboardingStage::ready, retry, std::nullopt), u("Retry at 10:00"));
    EXPECT_EQ(ZatcaLabels::statusTone(OnboardingStage::ready, retry), ZatcaTone::warning);

    // 40 days from March 10 is April 19: 21 days to the end of March and 19 more.
    EXPECT_EQ(labels(false).status(OnboardingStage::ready, RenewalView::idle(), kLabelsNow.addDays(40)),
              u("Active · expires Apr 19, 2026"));
    EXPECT_EQ(ZatcaLabels::statusTone(OnboardingStage::ready, RenewalView::idle()), ZatcaTone::success);
    EXPECT_EQ(labels(true).status(OnboardingStage::awaitingOtp, RenewalView::idle(), std::nullopt), u("بانتظار رمز التحقق"));
    EXPECT_EQ(ZatcaLabels::statusTone(OnboardingStage::csrRejected, RenewalView::idle()), ZatcaTone::danger);

    ZatcaUnitState state;
    // A state without a failure gives no text, so the caller can tell that there is nothing to
    // show.
    EXPECT_EQ(labels(false).failure(state), std::nullopt);
    state.failure = ZatcaFailure::refused;
    // The codes are joined with commas and stay untranslated in both languages; only the words
    // before them change.
    state.codes = {u("csr_subject_mismatch"), u("otp_expired")};
    EXPECT_EQ(labels(false).failure(state), u("Refused: csr_subject_mismatch, otp_expired"));
    EXPECT_EQ(labels(true).failure(state), u("رُفض: csr_subject_mismatch, otp_expired"));
    state.failure = ZatcaFailure::unreachable;
    EXPECT_EQ(labels(true).failure(state), u("تعذّر الوصول إلى الخادم. أعد المحاولة."));
    // This failure and the unknown one quote a detail. Until one is set, a dash stands in for it.
    state.failure = ZatcaFailure::restartRefused;
    EXPECT_EQ(labels(false).failure(state), u("Chain not restarted: —"));
    state.failure = ZatcaFailure::unknown;
    EXPECT_EQ(labels(true).failure(state), u("حدث خطأ: —"));
    // The detail carries both languages, and the labels pick the one they were built for.
    state.detail = BilingualText{u("Service unavailable"), u("الخدمة غير متاحة")};
    EXPECT_EQ(labels(true).failure(state), u("حدث خطأ: الخدمة غير متاحة"));
    EXPECT_EQ(labels(false).failure(state), u("Something went wrong: Service unavailable"));

    // Two reasons for the same stage. A status that says accounting is off gets its own sentence,
    // while a null status gives the general one, so the pointer may be null here.
    EgsStatus off;
    off.accountingEnabled = false;
    EXPECT_EQ(labels(false).hint(OnboardingStage::notApplicable, &off),
              u("Accounting is switched off for this business, so ZATCA e-invoicing doesn't apply. Sales print the standard QR."));
    EXPECT_EQ(labels(false).hint(OnboardingStage::notApplicable, nullptr),
              u("ZATCA e-invoicing isn't enabled for this business. Sales print the standard QR."));
}

TEST(ZatcaLabelsTest, UnitRowStagesAndClockSkew)
{
    struct Case {
        const char* state;
        OnboardingStage stage;
    };
    // Covers the mapping from stored text to stage. Several texts share a stage, such as
    // not_started and key_generated, and a text this build doesn't know lands on awaitingOtp.
    const Case cases[] = {{"not_applicable", OnboardingStage::notApplicable}, {"active", OnboardingStage::ready},
                          {"expiring", OnboardingStage::renewalAvailable},    {"expired", OnboardingStage::expired},
                          {"revoked", OnboardingStage::stopped},              {"deactivated", OnboardingStage::decommissionPending},
                          {"not_started", OnboardingStage::notRegistered},    {"key_generated", OnboardingStage::notRegistered},
                          {"awaiting_probes", OnboardingStage::probesPending}, {"compliance", OnboardingStage::probesPending},
                          {"awaiting_otp", OnboardingStage::awaitingOtp},      {"something_new", OnboardingStage::awaitingOtp}};
    for (const Case& c : cases) {
        ZatcaUnit row;
        row.state = QString::fromLatin1(c.state);
        EXPECT_EQ(ZatcaUnitState::stageOf(row), c.stage) << c.state;
    }
    // No row gives no stage, which is not the same as notApplicable.
    EXPECT_EQ(ZatcaUnitState::stageOf(std::nullopt), std::nullopt);
    ZatcaUnitState state;
    state.unit = ZatcaUnit{};
    state.unit->state = u("active");
    // Milliseconds in the row, a duration in the state; the sign is kept.
    state.unit->clockSkewMs = -3000;
    EXPECT_EQ(state.clockSkew(), -3s);
    EXPECT_EQ(state.shownStage(), OnboardingStage::ready);
    // A stage set on the state wins over the one derived from the row, which still says active.
    // The check before it, with no stage set, gets ready from that same row.
    state.stage = OnboardingStage::csrRejected;
    EXPECT_EQ(state.shownStage(), OnboardingStage::csrRejected);
}

} // namespace
} // namespace zarvo
