// A broken invariant: the test build stops at it; the shipped build, which is
// compiled without QT_FORCE_ASSERTS, logs it with its stack (so crash
// reporting sends it) and goes on.

#include "core/logging/logger.h"

#include "log_capture.h"

#include <gtest/gtest.h>

// This file checks the shipped form of the macro: it is compiled as the
// shipped build compiles every file.
#if !defined(QT_FORCE_ASSERTS)
#error "test builds keep Q_ASSERT active and stop at a broken invariant"
#endif
#undef QT_FORCE_ASSERTS
#include "core/logging/invariant.h"

using namespace zarvo;

namespace {

int checkedHalf(int even)
{
    ZARVO_INVARIANT(even % 2 == 0, QStringLiteral("halved values are even, not ") + QString::number(even));
    return even / 2;
}

TEST(BrokenInvariant, TheShippedBuildLogsItWithItsStackAndGoesOn)
{
    static_assert(!ZARVO_INVARIANT_STOPS);
    const test::LogCapture log;
    EXPECT_EQ(checkedHalf(8), 4);
    EXPECT_TRUE(log.records().empty()); // a check that holds writes nothing
    EXPECT_EQ(checkedHalf(7), 3);       // went on past the broken one
    ASSERT_EQ(log.records().size(), 1u);
    const LogMessage& record = log.records().front();
    EXPECT_EQ(record.level, LoggerLevel::error);
    EXPECT_TRUE(record.message.startsWith(QStringLiteral("Broken invariant: halved values are even, not 7 (")));
    EXPECT_TRUE(record.message.contains(QStringLiteral("invariant_test.cpp:")));
    ASSERT_TRUE(record.stackTrace.has_value());
    EXPECT_FALSE(record.stackTrace->isEmpty());
}

TEST(BrokenInvariantDeathTest, TheTestBuildStopsAtIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(brokenInvariant(QStringLiteral("a lease is taken first"), __FILE__, __LINE__, true),
                 "Broken invariant: a lease is taken first");
}

} // namespace
