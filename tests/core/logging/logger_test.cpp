/*
 * Checks what a subscriber receives from the shared logger() and that the development trace stays
 * off in other builds. The logging tests start listening first, then call the logger, then read
 * the collected records by position, so the order of the calls decides which record is which.
 * Errors travel as a LoggedError made from plain text or from a caught exception. The DevLog test
 * works apart from the logger and watches whether its text builder runs.
 */
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"

#include "log_capture.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

TEST(Logger, LevelsMapFromSeverityAndOnlyInfoAndAboveArePublished)
{
    test::LogCapture capture;
    // Six calls give four records: 500 and the debug call are dropped, while 1200 is published
    // with level verbose. Record 0 is therefore this call and record 1 the info call.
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
    // One details object serves three calls that give two records. Without context or information
    // the message is a single line. The second call puts the context and each non-blank entry on
    // its own line, so the three spaces leave no empty line, and the silent call adds nothing.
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
    // The result matters as well as the record: true reports the error as handled.
    EXPECT_TRUE(logger().logPlatformDispatcherError(LoggedError::of(error), std::nullopt));
    ASSERT_EQ(capture.records().size(), 2u);
    EXPECT_EQ(capture.records()[0].message, QStringLiteral("Zone error: lost reply"));
    EXPECT_EQ(capture.records()[0].error->typeName, QStringLiteral("runtime_error"));
    EXPECT_EQ(capture.records()[1].message, QStringLiteral("Platform Dispatcher Error: lost reply"));
}

// A subscriber connected directly, as crash reporting or a log file would be:
// it sees exactly what the logger publishes, with no chance to mask it.
TEST(Logger, SubscribersOnlyEverSeeMaskedRecords)
{
    std::vector<LogMessage> seen;
    // Declared after seen, so it is destroyed first and the connection ends before the vector it
    // writes to is gone.
    QObject context;
    QObject::connect(&logger(), &Logger::logged, &context, [&](const LogMessage& m) { seen.push_back(m); },
                     Qt::DirectConnection);

    std::exception_ptr thrown;
    try {
        throw std::runtime_error(R"(refused {"token":"tok-SECRET-1"})");
    } catch (...) {
        thrown = std::current_exception();
    }
    logger().info(QStringLiteral("sign-in with password=pw-SECRET-2, user=sara"));
    logger().warning(QStringLiteral("pairing(pin: 4471, device: till-2)"));
    logger().error(QStringLiteral("request failed"), LoggedError::of(thrown),
                   QStringLiteral("#0 send(Authorization: Bearer-SECRET-3)"));
    ToolkitErrorDetails details;
    details.exceptionText = QStringLiteral("apiKey=key-SECRET-4");
    details.information = {QStringLiteral("otp: 998877")};
    logger().logToolkitError(details);
    logger().logZoneError(LoggedError::of(thrown), std::nullopt);

    // The direct connection runs the lambda inside the logging calls, so the five records are here
    // without an event loop.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].message, QStringLiteral("sign-in with password=***, user=sara"));
    EXPECT_EQ(seen[1].message, QStringLiteral("pairing(pin: ***, device: till-2)"));
    EXPECT_EQ(seen[2].error->text, QStringLiteral(R"(refused {"token":***})"));
    EXPECT_EQ(seen[2].error->typeName, QStringLiteral("runtime_error"));
    EXPECT_EQ(seen[2].stackTrace, QStringLiteral("#0 send(Authorization: ***)"));
    EXPECT_EQ(seen[3].message, QStringLiteral("Qt Error: apiKey=***\notp: ***"));
    // Record 4, the zone error, has no exact text above and is checked only here. The two numbers
    // are listed separately because they do not contain the word SECRET.
    for (const LogMessage& record : seen) {
        const QString everything = record.message + (record.error ? record.error->text : QString())
            + record.stackTrace.value_or(QString());
        for (const char* secret : {"SECRET", "4471", "998877"}) {
            EXPECT_FALSE(everything.contains(QLatin1String(secret))) << everything.toStdString();
        }
        // The exception object would hand its unmasked text to anyone who
        // rethrows it.
        EXPECT_FALSE(record.error && record.error->exception);
    }
}

TEST(DevLog, StaysSilentOutsideDevelopmentBuildsWhateverTheEnvironmentSays)
{
    if (DevLog::kDevelopmentBuild) {
        GTEST_SKIP() << "this build has the development trace channels";
    }
    // The variable and setEnabled both ask for tracing, and neither may win. The channel gets a
    // function instead of a text, so built shows whether the message was ever put together.
    qputenv("ZARVO_DEV_TRACE", "1");
    DevLog::setEnabled(true);
    bool built = false;
    DevLog::channel(QStringLiteral("http"))(std::function<QString()>([&] {
        built = true;
        return QStringLiteral("REQ GET /api/orders");
    }));
    EXPECT_FALSE(built);
    EXPECT_FALSE(DevLog::enabled());
    // A failed EXPECT does not leave the test, so the variable is removed either way and later
    // tests in this process do not inherit it.
    qunsetenv("ZARVO_DEV_TRACE");
}

} // namespace
