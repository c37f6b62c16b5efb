// The password-reset rules and the resend countdown as tables.

#include "features/authenticate/view/password_reset_flow.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

TEST(PasswordResetRules, EachRuleHoldsOnlyForWhatItNames)
{
    struct Case {
        const char* name;
        QString password;
        PasswordRules expected;
    };
    // The flags in each row run length, mixed case, number, symbol, and a row that fails a rule
    // fails just that one, so a mismatch points at a single rule. Length counts UTF-16 units:
    // "Ab1!xy" is six and the emoji adds two, which just reaches the eight needed, while "Abcde1!"
    // stops at seven.
    const Case cases[] = {
        {"all four", QStringLiteral("Abcdef1!"), {true, true, true, true}},
        {"an apostrophe is no symbol", QStringLiteral("Abcdef1'"), {true, true, true, false}},
        {"a backtick is no symbol", QStringLiteral("Abcdef1`"), {true, true, true, false}},
        {"a tilde is no symbol", QStringLiteral("Abcdef1~"), {true, true, true, false}},
        {"a backslash is", QStringLiteral("Abcdef1\\"), {true, true, true, true}},
        {"a non-Latin capital is no upper case", QStringLiteral("Ébcdef1!"), {true, false, true, true}},
        {"seven units", QStringLiteral("Abcde1!"), {false, true, true, true}},
        // One character outside the basic plane is two UTF-16 units.
        {"eight units with a surrogate pair", QStringLiteral("Ab1!xy") + QString::fromUcs4(U"\U0001F600"), {true, true, true, true}},
        {"no digit", QStringLiteral("Abcdefg!"), {true, true, false, true}},
    };
    for (const Case& c : cases) {
        const PasswordRules rules = PasswordRules::of(c.password);
        EXPECT_EQ(rules.length, c.expected.length) << c.name;
        EXPECT_EQ(rules.mixedCase, c.expected.mixedCase) << c.name;
        EXPECT_EQ(rules.number, c.expected.number) << c.name;
        EXPECT_EQ(rules.symbol, c.expected.symbol) << c.name;
    }
    // The rows above try only a few characters, so the count also catches a symbol added to or
    // dropped from the set.
    EXPECT_EQ(PasswordRules::symbols().size(), 29);
}

TEST(PasswordResetCountdown, ShowsMinutesOrHoursAndCountsToTheExpiry)
{
    // 3725 is 1 × 3600 + 2 × 60 + 5. The hours part appears only from 3600 on; 3599 still reads as
    // minutes and seconds.
    EXPECT_EQ(resendCountdown(3725), QStringLiteral("01:02:05"));
    EXPECT_EQ(resendCountdown(59), QStringLiteral("00:59"));
    EXPECT_EQ(resendCountdown(3599), QStringLiteral("59:59"));
    EXPECT_EQ(resendCountdown(3600), QStringLiteral("01:00:00"));

    // A fixed UTC time passed in as now keeps the results independent of the machine's clock and
    // time zone.
    const QDateTime now(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    struct Case {
        const char* name;
        bool expired;
        std::optional<QString> at;
        int seconds;
    };
    // From 09:00:00, 10:02:05 is 3725 seconds ahead, and 59.9 seconds gives 59. A time already
    // past gives 60, not 0, unless the expired flag is set; that flag wins even over a time an
    // hour ahead. A missing or unreadable time gives 0.
    const Case cases[] = {
        {"ahead", false, QStringLiteral("2026-01-01T10:02:05Z"), 3725},
        {"a fraction ahead is dropped", false, QStringLiteral("2026-01-01T09:00:59.900Z"), 59},
        {"past", false, QStringLiteral("2026-01-01T08:00:00Z"), 60},
        {"expired", true, QStringLiteral("2026-01-01T10:00:00Z"), 0},
        {"none", false, std::nullopt, 0},
        {"unparsable", false, QStringLiteral("soon"), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resendSecondsLeft(c.expired, c.at, now), c.seconds) << c.name;
    }
}

} // namespace
} // namespace zarvo
