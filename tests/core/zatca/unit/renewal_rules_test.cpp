/*
 * Checks when a certificate renewal starts, retries, pauses checkout and shows notices, by calling
 * the rules with plain values. The current instant is passed into the time-dependent calls, so no
 * test waits or reads the real clock. The larger tests run tables whose rows give offsets in
 * seconds; the loop turns these into instants or view fields and compares the answer, printing the
 * row's name or code on a mismatch. The notice tests build a view by hand and ask which strip,
 * chip or step follows from it, and how long a closed strip stays hidden.
 */
#include "core/zatca/renewal/renewal_notices.h"
#include "core/zatca/renewal/renewal_rules.h"

#include "core/components/database/tables/zatca/zatca_egs_table.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Reference instant for the offsets in this file. UTC keeps the sums free of daylight-saving
// jumps.
const QDateTime kRulesNow(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
constexpr qint64 kDay = 24 * 3600;

TEST(RenewalRules, NextStart)
{
    struct Case {
        const char* name;
        // Offsets are seconds from kRulesNow, and an empty one reaches the rule as an empty
        // optional. firstSeenAgo counts backwards, so 3000 stands for an instant 3000 s in the
        // past, while 0 means now and is not the same as empty.
        std::optional<qint64> expiresIn;
        std::optional<qint64> firstSeenAgo;
        bool tillInUse;
        std::optional<qint64> otpIn;
        std::optional<qint64> retryIn;
        // No instant means start at once. The flag is true just in the row where a retry time
        // still ahead decides the start.
        NextStart expected;
    };
    const auto at = [](qint64 seconds) { return std::optional<QDateTime>(kRulesNow.addSecs(seconds)); };
    // The limit for deferring is exactly 7 days, 604800 s: with 604801 s left a till in use gets
    // 2100 s more, with 604800 s the renewal starts now. A retry still ahead outranks that
    // urgency, so with one day left the start stays at +300 s, while a retry time 1 s in the past
    // no longer holds anything back.
    const QList<Case> cases = {
        {"till free starts now", 30 * kDay, std::nullopt, false, std::nullopt, std::nullopt, {std::nullopt, false}},
        {"8 days left, till in use: 35 min", 8 * kDay, std::nullopt, true, std::nullopt, std::nullopt, {at(2100), false}},
        {"7 days and 1 s left still defers", 7 * kDay + 1, std::nullopt, true, std::nullopt, std::nullopt,
         {at(2100), false}},
        {"7 days left starts now", 7 * kDay, std::nullopt, true, std::nullopt, std::nullopt, {std::nullopt, false}},
        {"OTP 20 min away: 10 min", 30 * kDay, 0, true, 1200, std::nullopt, {at(600), false}},
        {"deadline passed", 30 * kDay, 3000, true, std::nullopt, std::nullopt, {std::nullopt, false}},
        {"retry ahead wins, even when urgent", kDay, std::nullopt, false, std::nullopt, 300, {at(300), true}},
        {"retry passed", 30 * kDay, std::nullopt, false, std::nullopt, -1, {std::nullopt, false}},
    };
    for (const Case& c : cases) {
        const auto opt = [](std::optional<qint64> seconds) {
            return seconds ? std::optional<QDateTime>(kRulesNow.addSecs(*seconds)) : std::nullopt;
        };
        // The sign is turned here, and only after the test for a value, because dereferencing an
        // empty optional is undefined.
        const NextStart next =
            RenewalRules::nextStart(opt(c.expiresIn), c.firstSeenAgo ? opt(-*c.firstSeenAgo) : std::nullopt,
                                    c.tillInUse, kRulesNow, opt(c.otpIn), opt(c.retryIn));
        EXPECT_EQ(next, c.expected) << c.name;
    }
}

TEST(RenewalRules, RetryAtAndAnswers)
{
    // The third argument can move the retry. At 1200 s ahead the retry lands at 900 s, 300 s
    // before it; 240 s ahead leaves no room for such a lead, so the result is 1800 s.
    EXPECT_EQ(RenewalRules::retryAt(std::nullopt, kRulesNow, kRulesNow.addSecs(240)), kRulesNow.addSecs(1800));
    EXPECT_EQ(RenewalRules::retryAt(std::nullopt, kRulesNow, kRulesNow.addSecs(1200)), kRulesNow.addSecs(900));
    // The first argument can only be seen to shorten the wait: 2400 s ago gives 600 s, which is
    // 3000 s after that instant. For 600 s ago the same sum would be 2400 s, later than the plain
    // 1800 s, so 1800 s stands.
    EXPECT_EQ(RenewalRules::retryAt(kRulesNow.addSecs(-600), kRulesNow, std::nullopt), kRulesNow.addSecs(1800));
    EXPECT_EQ(RenewalRules::retryAt(kRulesNow.addSecs(-2400), kRulesNow, std::nullopt), kRulesNow.addSecs(600));
    EXPECT_EQ(RenewalRules::retryAt(std::nullopt, kRulesNow, std::nullopt), kRulesNow.addSecs(1800));

    struct Case {
        const char* code;
        RenewalAnswer answer;
        bool known;
        bool tillBug;
        bool newCode;
    };
    // Text after the first colon does not change the answer, even when it holds a comma and
    // another code: probe_rejected:a,chain_mismatch is still a retry. Without a colon, two joined
    // codes match nothing and are held as unknown, like mystery. The till-bug flag is independent
    // of the answer, as it is set on both a retry and a stop.
    const QList<Case> cases = {
        {"probe_rejected:p1:hash", RenewalAnswer::retry, true, false, false},
        {"chain_required", RenewalAnswer::retry, true, true, false},
        {"unreported_invoices", RenewalAnswer::retry, true, false, false},
        {"chain_mismatch", RenewalAnswer::stop, true, false, false},
        {"rotated_key_unchanged", RenewalAnswer::stop, true, true, false},
        {"renewal_otp_expired", RenewalAnswer::stop, true, false, true},
        {"renewal_failed:zatca", RenewalAnswer::stop, true, false, true},
        {"renewal_refused_after_no_answer:x", RenewalAnswer::hold, true, false, false},
        {"no_answer", RenewalAnswer::hold, true, false, false},
        {"mystery", RenewalAnswer::hold, false, false, false},
        {"chain_mismatch,key_missing", RenewalAnswer::hold, false, false, false},
        {"probe_rejected:a,chain_mismatch", RenewalAnswer::retry, true, false, false},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(RenewalRules::answerTo(code), c.answer) << c.code;
        EXPECT_EQ(RenewalRules::isKnown(code), c.known) << c.code;
        EXPECT_EQ(RenewalRules::isTillBug(code), c.tillBug) << c.code;
        EXPECT_EQ(RenewalRules::needsNewCode(code), c.newCode) << c.code;
    }
    // With neither a code nor a time there is no answer at all; a time without a code counts as
    // hold.
    EXPECT_FALSE(RenewalRules::answerOf(std::nullopt, std::nullopt));
    EXPECT_EQ(RenewalRules::answerOf(std::nullopt, kRulesNow), RenewalAnswer::hold);
}

TEST(RenewalRules, PausesCheckout)
{
    struct Case {
        const char* name;
        bool inProgress;
        const char* action;
        std::optional<QString> code;
        std::optional<qint64> windowIn;
        bool sent;
        bool pauses;
    };
    // An open window alone does not pause: the renewal must be in progress and past waiting for
    // the OTP. Checks that were sent and not answered pause even without a window, as does an
    // unknown outcome. A code asking for a new OTP lifts the pause although the window has 300 s
    // left.
    const QList<Case> cases = {
        {"no renewal, window stored", false, "sign_probes", std::nullopt, 300, false, false},
        {"waiting for the OTP", true, "await_otp", std::nullopt, 300, false, false},
        {"outcome unknown", true, "renewal_outcome_unknown", std::nullopt, std::nullopt, false, true},
        {"needs a new code", true, "sign_probes", QStringLiteral("renewal_otp_expired"), 300, true, false},
        {"inside the window", true, "sign_probes", std::nullopt, 300, false, true},
        {"window over", true, "sign_probes", std::nullopt, -1, false, false},
        {"sent, no answer", true, "sign_probes", std::nullopt, std::nullopt, true, true},
        {"sent, refused for retry", true, "sign_probes", QStringLiteral("probe_rejected:x"), std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        ZatcaUnit unit;
        unit.renewalInProgress = c.inProgress;
        unit.pendingAction = QString::fromLatin1(c.action);
        unit.renewalChecksCode = c.code;
        // An absent offset leaves the field as a new unit has it, which is a different case from
        // the window that ended 1 s ago.
        if (c.windowIn) {
            unit.renewalWindowUntil = kRulesNow.addSecs(*c.windowIn);
        }
        if (c.sent) {
            unit.renewalChecksSentAt = kRulesNow.addSecs(-30);
        }
        EXPECT_EQ(RenewalRules::pausesCheckout(unit, kRulesNow), c.pauses) << c.name;
    }
}

RenewalView viewIn(RenewalPhase phase)
{
    RenewalView view;
    view.phase = phase;
    return view;
}

TEST(RenewalNotices, StripsAndChipsByDaysToExpiry)
{
    struct Case {
        const char* name;
        std::optional<qint64> expiresIn;
        std::optional<RenewalStrip> strip;
        std::optional<RenewalChip> chip;
    };
    // An unknown expiry gives no strip but still a pending chip. An expired certificate changes
    // both.
    const QList<Case> cases = {
        {"8 days", 8 * kDay, RenewalStrip::expiresSoon, RenewalChip::pending},
        {"7 days and 1 s", 7 * kDay + 1, RenewalStrip::expiresSoon, RenewalChip::pending},
        {"7 days", 7 * kDay, RenewalStrip::mustRenew, RenewalChip::pending},
        {"expired", -1, RenewalStrip::expired, RenewalChip::help},
        {"unknown", std::nullopt, std::nullopt, RenewalChip::pending},
    };
    for (const Case& c : cases) {
        RenewalView view = viewIn(RenewalPhase::available);
        if (c.expiresIn) {
            // As the engine derives them from the expiry.
            view.expiresAt = kRulesNow.addSecs(*c.expiresIn);
            // Whole days cannot tell urgent from not urgent: 604801 s and 604800 s both divide to
            // 7. The flags below are therefore taken from the seconds. For -1 s the division gives
            // 0, not -1.
            view.daysLeft = *c.expiresIn / kDay;
            view.expiryUrgent = *c.expiresIn <= 7 * kDay;
            view.expired = *c.expiresIn <= 0;
        }
        EXPECT_EQ(RenewalNotices::stripFor(view), c.strip) << c.name;
        EXPECT_EQ(RenewalNotices::chipFor(view), c.chip) << c.name;
    }
    RenewalView onboarding = viewIn(RenewalPhase::running);
    onboarding.onboarding = true;
    EXPECT_EQ(RenewalNotices::stripFor(onboarding), RenewalStrip::registering);
    EXPECT_FALSE(RenewalNotices::chipFor(onboarding));
    EXPECT_FALSE(closable(RenewalStrip::expired));
    EXPECT_TRUE(closable(RenewalStrip::mustRenew));

    RenewalView running = viewIn(RenewalPhase::running);
    running.step = RenewalStep::syncing;
    EXPECT_EQ(RenewalNotices::timelineStep(running), 2);
    running.step = RenewalStep::signing;
    EXPECT_EQ(RenewalNotices::timelineStep(running), 3);
    EXPECT_EQ(RenewalNotices::timelineStep(viewIn(RenewalPhase::done)), 5);
    // These values fit a run counted from 600 s before the window's end: 600 s ahead gives 0 ms,
    // and 45 s later 45000 ms. An end 900 s ahead would put that start in the future, and the
    // result is 0 instead of negative.
    running.windowUntil = kRulesNow.addSecs(600);
    EXPECT_EQ(RenewalNotices::runningFor(running, kRulesNow), std::chrono::milliseconds(0));
    EXPECT_EQ(RenewalNotices::runningFor(running, kRulesNow.addSecs(45)), std::chrono::milliseconds(45000));
    running.windowUntil = kRulesNow.addSecs(900);
    EXPECT_EQ(RenewalNotices::runningFor(running, kRulesNow), std::chrono::milliseconds(0));
    running.inProgress = true;
    EXPECT_TRUE(RenewalNotices::blocksNewSessions(running));
}

TEST(RenewalNotices, Dismissals)
{
    RenewalView scheduled = viewIn(RenewalPhase::scheduled);
    // Closing the strip 180 s before the pause sets no end, so it stays hidden for this pause
    // time. Closing it 600 s before sets an end 300 s before the pause, and at that very second
    // the strip is back. Moving pauseAt also brings it back.
    scheduled.pauseAt = kRulesNow.addSecs(180);
    const StripDismissal late = StripDismissal::closed(RenewalStrip::scheduled, scheduled, kRulesNow);
    EXPECT_FALSE(late.until);
    EXPECT_TRUE(late.hides(RenewalStrip::scheduled, scheduled, kRulesNow.addSecs(120)));
    RenewalView moved = scheduled;
    moved.pauseAt = kRulesNow.addSecs(600);
    EXPECT_FALSE(late.hides(RenewalStrip::scheduled, moved, kRulesNow));
    const StripDismissal early = StripDismissal::closed(RenewalStrip::scheduled, moved, kRulesNow);
    EXPECT_EQ(early.until, kRulesNow.addSecs(300));
    EXPECT_FALSE(early.hides(RenewalStrip::scheduled, moved, kRulesNow.addSecs(300)));

    // Local time matters here, because this dismissal ends at local midnight: from 23:59 that is
    // 60 s, hidden at 59 s and shown again at 60 s.
    const QDateTime lateEvening(QDate(2026, 3, 10), QTime(23, 59), Qt::LocalTime);
    RenewalView urgent = viewIn(RenewalPhase::available);
    const StripDismissal expiry = StripDismissal::closed(RenewalStrip::mustRenew, urgent, lateEvening);
    EXPECT_EQ(lateEvening.secsTo(*expiry.until), 60);
    EXPECT_TRUE(expiry.hides(RenewalStrip::mustRenew, urgent, lateEvening.addSecs(59)));
    EXPECT_FALSE(expiry.hides(RenewalStrip::mustRenew, urgent, lateEvening.addSecs(60)));

    RenewalView stopped = viewIn(RenewalPhase::stopped);
    // A closed stop notice has no daily end and is tied to its reason, so a different reason shows
    // it again at once.
    stopped.stopReason = RenewalStopReason::keyMissing;
    const StripDismissal stop = StripDismissal::closed(RenewalStrip::stopped, stopped, kRulesNow);
    EXPECT_TRUE(stop.hides(RenewalStrip::stopped, stopped, kRulesNow.addYears(1)));
    stopped.stopReason = RenewalStopReason::chainMismatch;
    EXPECT_FALSE(stop.hides(RenewalStrip::stopped, stopped, kRulesNow));
}

} // namespace
} // namespace zarvo
