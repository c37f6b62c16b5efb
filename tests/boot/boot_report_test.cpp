/*
 * Checks how BootReport times coroutine steps and lays out its text. A virtual clock stands in for
 * real time: a phase begins and sleeps on it, the test advances it by the step's duration, and
 * only then waits for the result. The expected milliseconds are therefore exact.
 */
#include "app_setup/boot_report.h"

#include "virtual_clock.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace zarvo;
using namespace std::chrono_literals;
using zarvo::test::waitFor;

namespace {

QCoro::Task<int> takes(std::chrono::milliseconds duration, int value)
{
    co_await zarvo::clock().sleep(duration);
    co_return value;
}

QCoro::Task<void> throwsAfter(std::chrono::milliseconds duration)
{
    co_await zarvo::clock().sleep(duration);
    throw std::runtime_error("step failed");
}

TEST(BootReport, TimesPhasesAndWritesTheReport)
{
    test::VirtualClock clock;
    BootReport report;
    EXPECT_EQ(report.totalMicros(), 0);
    report.start();

    // The phase has to be started before the clock is advanced, or its sleep would begin after the
    // 12 ms had passed.
    auto first = report.phase(QStringLiteral("errors"), [] { return takes(12ms, 1); });
    clock.advance(12ms);
    EXPECT_EQ(waitFor(std::move(first)), 1);

    auto failing = report.phase(QStringLiteral("date-formatting"), [] { return throwsAfter(3ms); });
    clock.advance(3ms);
    EXPECT_THROW(waitFor(std::move(failing)), std::runtime_error);

    const QString longName = QStringLiteral("a-phase-name-that-is-longer-than-28");
    auto longer = report.phase(longName, [] { return takes(1ms, 0); });
    clock.advance(1ms);
    waitFor(std::move(longer));

    // Re-timing keeps the first position.
    auto again = report.phase(QStringLiteral("errors"), [] { return takes(7ms, 2); });
    clock.advance(7ms);
    waitFor(std::move(again));

    const QStringList lines = report.text().split(u'\n');
    ASSERT_EQ(lines.size(), 4);
    // 12 + 3 + 1 + 7 = 23: the total counts both runs of "errors", though its line shows just the
    // later 7.
    EXPECT_EQ(lines[0], QStringLiteral("Boot complete in 23ms"));
    EXPECT_EQ(lines[1], QStringLiteral("  \u2022 errors                       7ms"));
    EXPECT_EQ(lines[2], QStringLiteral("  \u2022 date-formatting              3ms")); // timed although it threw
    // At 35 characters the name exceeds the padding; it is not cut, and one space still follows.
    EXPECT_EQ(lines[3], QStringLiteral("  \u2022 ") + longName + QStringLiteral(" 1ms"));
}

} // namespace
