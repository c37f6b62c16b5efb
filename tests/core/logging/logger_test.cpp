#include "core/logging/logger.h"

#include "log_capture.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

TEST(Logger, LevelsMapFromSeverityAndOnlyInfoAndAboveArePublished)
{
    test::LogCapture capture;
    logger().record(1200, QStringLiteral("odd level"));
    logger().record(500, QStringLiteral("fine detail"));
    logger().debug(QStringLiteral("debugging"));
    logger().info(QStringLiteral("hello"));
    logger().warning(QStringLiteral("careful"));
    logger().error(QStringLiteral("broken"), LoggedError::ofText(QStringLiteral("boom")), QStringLiteral("#0 main"));

    const auto& records = capture.records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].level, LoggerLevel::verbose);
    EXPECT_EQ(records[1].level, LoggerLevel::info);
    EXPECT_EQ(records[2].level, LoggerLevel::warning);
    EXPECT_EQ(records[3].level, LoggerLevel::error);
    EXPECT_EQ(records[3].error->text, QStringLiteral("boom"));
    EXPECT_EQ(records[3].stackTrace, QStringLiteral("#0 main"));
    EXPECT_EQ(toString(LoggerLevel::warning), QStringLiteral("LoggerLevel(900)"));
    EXPECT_LT(LoggerLevel::info, LoggerLevel::warning);
}

TEST(Logger, ToolkitErrorsKeepContextAndNonBlankInformation)
{
    test::LogCapture capture;
    ToolkitErrorDetails details;
    details.exceptionText = QStringLiteral("layout overflow");
    logger().logToolkitError(details);
    details.context = QStringLiteral("while laying out OrdersPage");
    details.information = {QStringLiteral("width 12"), QStringLiteral("   "), QStringLiteral("height 3")};
    logger().logToolkitError(details);
    details.silent = true;
    logger().logToolkitError(details);

    ASSERT_EQ(capture.records().size(), 2u);
    EXPECT_EQ(capture.records()[0].message, QStringLiteral("Qt Error: layout overflow"));
    EXPECT_EQ(capture.records()[1].message,
              QStringLiteral("Qt Error: layout overflow\nwhile laying out OrdersPage\nwidth 12\nheight 3"));
    EXPECT_EQ(capture.records()[1].level, LoggerLevel::error);
}

TEST(Logger, ZoneAndPlatformErrorsAreLoggedAndHandled)
{
    test::LogCapture capture;
    std::exception_ptr error;
    try {
        throw std::runtime_error("lost reply");
    } catch (...) {
        error = std::current_exception();
    }
    logger().logZoneError(LoggedError::of(error), std::nullopt);
    EXPECT_TRUE(logger().logPlatformDispatcherError(LoggedError::of(error), std::nullopt));
    ASSERT_EQ(capture.records().size(), 2u);
    EXPECT_EQ(capture.records()[0].message, QStringLiteral("Zone error: lost reply"));
    EXPECT_EQ(capture.records()[0].error->typeName, QStringLiteral("runtime_error"));
    EXPECT_EQ(capture.records()[1].message, QStringLiteral("Platform Dispatcher Error: lost reply"));
}

} // namespace
