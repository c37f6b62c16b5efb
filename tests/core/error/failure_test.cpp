#include "core/error/failure.h"
#include "core/error/rest_client_exception.h"

#include "log_capture.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace zarvo::test {

// Outside an anonymous namespace so that the symbol table names it.
[[gnu::noinline]] Failure failureCaughtInOrderSync()
{
    try {
        throw std::logic_error("order total is not a number");
    } catch (...) {
        return Failure::unexpected(std::current_exception());
    }
}

} // namespace zarvo::test

using namespace zarvo;

namespace {

TEST(FailureUnexpected, KeepsTheStackTraceOfTheCatchPointAndLogsIt)
{
    test::LogCapture capture;
    const Failure failure = test::failureCaughtInOrderSync();

    EXPECT_EQ(failure.messageFor(QStringLiteral("en")), QStringLiteral("Something went wrong!"));
    ASSERT_TRUE(failure.stackTrace().has_value());
    const QStringList frames = failure.stackTrace()->split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(frames.size(), 2);
    // The trace starts where the error was caught, not inside the wrapper.
    EXPECT_TRUE(frames[0].startsWith(QStringLiteral("#0 "))) << frames[0].toStdString();
    EXPECT_TRUE(frames[0].contains(QStringLiteral("failureCaughtInOrderSync"))) << frames[0].toStdString();

    ASSERT_EQ(capture.records().size(), 1u);
    const LogMessage& record = capture.records()[0];
    EXPECT_EQ(record.message, QStringLiteral("Unexpected failure: order total is not a number"));
    EXPECT_EQ(record.level, LoggerLevel::error);
    EXPECT_EQ(record.stackTrace, failure.stackTrace());
}

TEST(FailureUnexpected, AGivenStackTraceIsKeptAsGiven)
{
    test::LogCapture capture;
    const QString trace = QStringLiteral("#0 OrdersRepository::fetch\n#1 OrdersBloc::onLoad\n");
    const Failure failure = Failure::unexpected(std::make_exception_ptr(std::runtime_error("boom")), trace);
    EXPECT_EQ(failure.stackTrace(), trace);
    ASSERT_EQ(capture.records().size(), 1u);
    EXPECT_EQ(capture.records()[0].stackTrace, trace);
    // Ordinary failures carry none.
    EXPECT_FALSE(Failure::fromException(std::make_exception_ptr(std::runtime_error("x"))).stackTrace());
}

} // namespace
