// Dates and times in both languages against a fixed clock and time zone.

#include "ui/common/date_helpers.h"
#include "ui/layout/scopes.h"

#include "virtual_clock.h"

#include <QTimeZone>
#include <QWidget>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// The device at UTC+03:00; now is 2024-03-05 14:07 local (a Tuesday).
struct DateHelpers : ::testing::Test {
    // 11:07 UTC is 14:07 at UTC+03:00. As a member, the clock is in place before SetUp() runs and
    // goes after TearDown(), so each test starts from the same moment even when another one has
    // moved its clock.
    test::VirtualClock clock{QDateTime(QDate(2024, 3, 5), QTime(11, 7), Qt::UTC)};
    QWidget english;
    QWidget arabic;

    void SetUp() override
    {
        // The zone is set outside the fixture's own members, so TearDown() has to clear it again
        // or it would carry over into the tests that follow in the same process.
        setDeviceTimeZone(QTimeZone(3 * 3600));
        LocaleScope::install(&english, QLocale(QLocale::English));
        LocaleScope::install(&arabic, QLocale(QLocale::Arabic));
    }
    void TearDown() override { setDeviceTimeZone(std::nullopt); }

    // The offset is given explicitly, so the expected values do not depend on the time zone of the
    // machine running the tests.
    static QDateTime local(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone(3 * 3600)); }
    // ICU writes a narrow no-break space before the English marker.
    static QString plainSpaces(QString text) { return text.replace(QChar(0x202F), u' '); }
};

TEST_F(DateHelpers, PiecePatternsInBothLanguages)
{
    const QDateTime t = local(2024, 3, 5, 14, 7);
    struct Case {
        QStringList pieces;
        const char* english;
        const char* arabic;
    };
    // Each list is joined in the order given, in Arabic too: only month, weekday and day-half
    // marker are translated, while digits and the literal pieces stay as they are. "nn" is the
    // minutes and "M" or "MM" the month. Arabic has one form where English has a short and a full
    // one, so "D" and "DD" both give the same weekday name.
    const Case cases[] = {
        {{"M", " ", "d", ", ", "yyyy"}, "Mar 5, 2024", "مارس 5, 2024"},
        {{"M", " ", "d", ", ", "h", ":", "nn", " ", "am"}, "Mar 5, 2:07 PM", "مارس 5, 2:07 م"},
        {{"M", " ", "d", ", ", "hh", ":", "nn", " ", "am"}, "Mar 5, 02:07 PM", "مارس 5, 02:07 م"},
        {{"DD", ", ", "d", " ", "MM", " ", "yyyy"}, "Tuesday, 5 March 2024", "الثلاثاء, 5 مارس 2024"},
        {{"D", " ", "d", " ", "M", " ", "yyyy"}, "Tue 5 Mar 2024", "الثلاثاء 5 مارس 2024"},
        {{"d", " ", "MM", " ", "yyyy"}, "5 March 2024", "5 مارس 2024"},
        {{"d", " ", "M", " ", "yyyy"}, "5 Mar 2024", "5 مارس 2024"},
        {{"d", " ", "M", " ", "yyyy", " · ", "h", ":", "nn", " ", "am"}, "5 Mar 2024 · 2:07 PM",
         "5 مارس 2024 · 2:07 م"},
        {{"HH", ":", "nn"}, "14:07", "14:07"},
    };
    for (const Case& c : cases) {
        // Both checks carry the English text as their label, so a failing Arabic row is found by
        // its English counterpart.
        EXPECT_EQ(localizedDate(&english, t, c.pieces), QString::fromUtf8(c.english)) << c.english;
        EXPECT_EQ(localizedDate(&arabic, t, c.pieces), QString::fromUtf8(c.arabic)) << c.english;
    }
    // Midnight and noon are both 12 on the 12-hour clock.
    const QStringList clock12 = {"h", ":", "nn", " ", "am"};
    EXPECT_EQ(localizedDate(&english, local(2024, 3, 5, 0, 5), clock12), QStringLiteral("12:05 AM"));
    EXPECT_EQ(localizedDate(&english, local(2024, 3, 5, 12, 0), clock12), QStringLiteral("12:00 PM"));
    // One minute before noon still takes the morning marker, the counterpart of the 12:00 PM case.
    EXPECT_EQ(localizedDate(&arabic, local(2024, 3, 5, 11, 59), clock12), QStringLiteral("11:59 ص"));
    EXPECT_EQ(localizedShortDateTime(&english, t), QStringLiteral("Mar 5, 2:07 PM"));
}

TEST_F(DateHelpers, RelativeDayAndDateTime)
{
    // The calendar day decides, not the hours passed: 00:01 today is fourteen hours back and still
    // "Today", while 23:59 the evening before is already yesterday. Two days back has no word, so
    // the answer is empty.
    EXPECT_EQ(relativeDay(&english, local(2024, 3, 5, 0, 1)), QStringLiteral("Today"));
    EXPECT_EQ(relativeDay(&arabic, local(2024, 3, 4, 23, 59)), QStringLiteral("أمس"));
    EXPECT_EQ(relativeDay(&english, local(2024, 3, 3, 12, 0)), std::nullopt);

    // The time is handed over in UTC on purpose: 11:07 has to come out as 2:07 PM, which shows
    // that it is converted to the device's zone before it is written.
    const QDateTime now = QDateTime(QDate(2024, 3, 5), QTime(11, 7), Qt::UTC);
    EXPECT_EQ(plainSpaces(localizedDateTime(&english, now)), QStringLiteral("Today 2:07 PM"));
    EXPECT_EQ(plainSpaces(localizedDateTime(&arabic, now)), QStringLiteral("اليوم 2:07 م"));
    // Two days back is 3 March, beyond the relative words, so the day turns into plain numbers
    // without leading zeros.
    const QDateTime older = now.addDays(-2);
    EXPECT_EQ(plainSpaces(localizedDateTime(&english, older)), QStringLiteral("3-3-2024 2:07 PM"));
    EXPECT_EQ(plainSpaces(localizedDateTime(&arabic, older)), QStringLiteral("3-3-2024 2:07 م"));
}

TEST_F(DateHelpers, JustAfterMidnight)
{
    clock.setNow(QDateTime(QDate(2024, 3, 5), QTime(21, 30), Qt::UTC)); // 00:30 on the 6th, local
    // Only 31 minutes have passed, but local midnight lies between. In UTC both moments fall on 5
    // March, so comparing UTC dates would wrongly give "Today".
    EXPECT_EQ(relativeDay(&english, local(2024, 3, 5, 23, 59)), QStringLiteral("Yesterday"));
    EXPECT_EQ(localizedDay(&english, local(2024, 3, 5, 23, 50)), QStringLiteral("Yesterday"));
    EXPECT_EQ(localizedDay(&arabic, local(2024, 3, 6, 0, 10)), QStringLiteral("اليوم"));
    // From the 6th, the 4th is two days back and is written as a number.
    EXPECT_EQ(localizedDay(&arabic, local(2024, 3, 4, 23, 50)), QStringLiteral("4-3-2024"));
}

TEST_F(DateHelpers, ParsingTimestampsWithAndWithoutOffsets)
{
    struct Case {
        const char* text;
        std::optional<QDateTime> local;
    };
    // A stated offset is converted to UTC+03:00: 11:07+02:00 is 09:07 UTC and so 12:07 local, and
    // 11:07-0130 is 12:37 UTC and so 15:37 local. Without an offset the text is taken as local
    // already and stays 11:07, and a date alone means local midnight. Slashed dates, 30 February
    // and hour 25 are refused, not rolled over to a neighbouring valid time.
    const Case cases[] = {
        {"2024-03-05T11:07:00Z", local(2024, 3, 5, 14, 7)},
        {"2024-03-05T11:07:00.000000Z", local(2024, 3, 5, 14, 7)},
        {"2024-03-05 11:07:00", local(2024, 3, 5, 11, 7)},
        {"2024-03-05T11:07:00+02:00", local(2024, 3, 5, 12, 7)},
        {"2024-03-05T11:07:00-0130", local(2024, 3, 5, 15, 37)},
        {"20240305T110700Z", local(2024, 3, 5, 14, 7)},
        {"2024-03-05", local(2024, 3, 5, 0, 0)},
        {"05/03/2024", std::nullopt},
        {"2024-02-30T10:00:00", std::nullopt},
        {"2024-03-05T25:00:00", std::nullopt},
        {"not a date", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QDateTime> parsed = parseLocalTimestamp(QString::fromUtf8(c.text));
        // This has to stop the test, not just record a failure: the checks below read c.local
        // whenever something was parsed, and that is only valid if both sides hold a value.
        ASSERT_EQ(parsed.has_value(), c.local.has_value()) << c.text;
        if (parsed) {
            // Equal milliseconds prove only the same instant, which 11:07 UTC and 14:07 local
            // share, so time and date are compared as well.
            EXPECT_EQ(parsed->toMSecsSinceEpoch(), c.local->toMSecsSinceEpoch()) << c.text;
            // Read as device-local wall time.
            EXPECT_EQ(parsed->time(), c.local->time()) << c.text;
            EXPECT_EQ(parsed->date(), c.local->date()) << c.text;
        }
    }
    EXPECT_EQ(parseLocalTimestamp(QStringLiteral("2024-03-05T11:07:00.123Z"))->time().msec(), 123);
    EXPECT_EQ(localizedTimestamp(&english, QStringLiteral("2024-03-05T11:07:00Z")), QStringLiteral("Mar 5, 2:07 PM"));
    EXPECT_EQ(localizedTimestamp(&english, QStringLiteral("yesterday")), std::nullopt);
}

TEST_F(DateHelpers, RelativeOrDate)
{
    const QDateTime now = QDateTime(QDate(2024, 3, 5), QTime(11, 7), Qt::UTC);
    struct Case {
        qint64 secondsAgo;
        const char* english;
        const char* arabic;
    };
    // The rows sit on the edges of each step. A time five minutes ahead counts as "Now", as does
    // anything under 60 seconds. Minutes and hours are rounded down, so 23 h 59 min is still "23
    // hr ago", and at exactly 24 hours the text switches to the date.
    const Case cases[] = {
        {-300, "Now", "الآن"},
        {59, "Now", "الآن"},
        {60, "1 min ago", "منذ 1 د"},
        {59 * 60, "59 min ago", "منذ 59 د"},
        {60 * 60, "1 hr ago", "منذ 1 س"},
        {23 * 3600 + 59 * 60, "23 hr ago", "منذ 23 س"},
        {24 * 3600, "Mar 4, 2:07 PM", "مارس 4, 2:07 م"},
    };
    for (const Case& c : cases) {
        // A negative secondsAgo gives a time in the future.
        const QDateTime time = now.addSecs(-c.secondsAgo);
        EXPECT_EQ(localizedRelativeOrDate(&english, time), QString::fromUtf8(c.english)) << c.secondsAgo;
        EXPECT_EQ(localizedRelativeOrDate(&arabic, time), QString::fromUtf8(c.arabic)) << c.secondsAgo;
    }
}

} // namespace
} // namespace zarvo
