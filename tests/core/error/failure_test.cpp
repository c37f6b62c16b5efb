#include "core/error/failure.h"
#include "core/error/rest_client_exception.h"
#include "core/components/database/executor/database_errors.h"
#include "core/logging/error_tracking_manager.h"
#include "core/networking/transport_error.h"

#include "log_capture.h"
#include "recording_tracker.h"
#include "wait_for.h"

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

namespace {

using test::RecordingTracker;

std::exception_ptr transportFailure(TransportError::Kind kind, int status = 0, Json body = Json(), bool isJson = true)
{
    TransportError error;
    error.kind = kind;
    error.message = QStringLiteral("test");
    if (status) {
        HttpResponse response;
        response.statusCode = status;
        response.data = std::move(body);
        response.isJson = isJson;
        error.response = response;
    }
    const QUrl url(QStringLiteral("https://backend.test/api/orders"));
    const std::shared_ptr<const RestClientException> mapped = mapTransportError(error, SentRequest{"POST", url});
    try {
        mapped->raise();
    } catch (...) {
        return std::current_exception();
    }
}

template <class F>
std::exception_ptr thrownBy(F&& body)
{
    try {
        body();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

struct FailureRow {
    const char* name;
    std::exception_ptr cause;
    FailureKind kind;
    BilingualText text;
};

TEST(FailureKinds, EachCauseGivesItsKindAndBothTextsAndOnlyInternalOnesAreReported)
{
    using Kind = TransportError::Kind;
    const Json quantity = {{"message", {{"en", "The quantity must be at least 1."}, {"ar", "يجب ألا تقل الكمية عن 1."}}}};
    const Json arabicOnly = {{"message", {{"ar", "رقم الجوال مستخدم مسبقًا."}}}};
    const BilingualText wrong{QStringLiteral("Something went wrong!"), QStringLiteral("حدث خطأ ما !")};
    const std::vector<FailureRow> rows = {
        {"offline", transportFailure(Kind::connectionError), FailureKind::network,
         {QStringLiteral("Check your Internet Connection"), QStringLiteral("تحقق من اتصال الإنترنت الخاص بك")}},
        {"401", transportFailure(Kind::badResponse, 401, Json{{"message", "Unauthenticated."}}), FailureKind::auth,
         {QStringLiteral("Unauthenticated."), QStringLiteral("Unauthenticated.")}},
        {"401 Unauthorized", std::make_exception_ptr(UnauthorizedException::fromResponseBody(Json::object())),
         FailureKind::auth, {QStringLiteral("Session expired"), QStringLiteral("انتهت صلاحية الجلسة")}},
        {"422 in both languages", transportFailure(Kind::badResponse, 422, quantity), FailureKind::validation,
         {QStringLiteral("The quantity must be at least 1."), QStringLiteral("يجب ألا تقل الكمية عن 1.")}},
        {"422 in Arabic only", transportFailure(Kind::badResponse, 422, arabicOnly), FailureKind::validation,
         {QStringLiteral("رقم الجوال مستخدم مسبقًا."), QStringLiteral("رقم الجوال مستخدم مسبقًا.")}},
        {"500 with an HTML page", transportFailure(Kind::badResponse, 500, Json("<html>down</html>"), false),
         FailureKind::server, {QStringLiteral("Something Went Wrong!"), QStringLiteral("حدث خطأ ما !!")}},
        {"500 explained", transportFailure(Kind::badResponse, 500, Json{{"message", ""}}), FailureKind::server,
         {QStringLiteral("Something Went Wrong!"), QStringLiteral("حدث خطأ ما !!")}},
        {"JSON decode", thrownBy([] { (void)Json::parse("{\"total\": 12,"); }), FailureKind::internal, wrong},
        {"SQL error", std::make_exception_ptr(db::SqlException(19, 2067, QStringLiteral("UNIQUE constraint failed: customers.uuid"),
                                                               QStringLiteral("INSERT INTO customers"))),
         FailureKind::internal, wrong},
    };

    RecordingTracker tracker;
    test::waitFor(tracker.enableReporting());
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.cause);
        const Failure failure = Failure::fromException(row.cause);
        EXPECT_EQ(nameOf(failure.kind()), nameOf(row.kind));
        EXPECT_EQ(failure.text(), row.text);
        EXPECT_EQ(failure.messageFor(QStringLiteral("en")), row.text.en);
        EXPECT_EQ(failure.messageFor(QStringLiteral("ar")), row.text.ar);

        tracker.reported.clear();
        logFailure(failure, QStringLiteral("saving the order"));
        if (row.kind == FailureKind::internal) {
            ASSERT_EQ(tracker.reported.size(), 1u);
            // The report keeps the raw cause the screen never shows.
            ASSERT_TRUE(tracker.reported[0].error.has_value());
            EXPECT_NE(tracker.reported[0].error->text, row.text.en);
            EXPECT_TRUE(tracker.reported[0].message.startsWith(QStringLiteral("saving the order failed (internal)")));
        } else {
            EXPECT_TRUE(tracker.reported.empty());
        }
    }
}

TEST(FailureKinds, TheBackendsErrorBodyStaysForCallersThatReadIt)
{
    const Json body = {{"message", "Code still pending"}, {"otp_expires_at", "2026-12-18T12:00:00Z"}};
    const Failure failure = Failure::fromException(CustomBackendException(backendMessageOf(body), 429, body));
    ASSERT_TRUE(failure.errorDetails().has_value());
    EXPECT_EQ(failure.errorDetails()->at("otp_expires_at"), "2026-12-18T12:00:00Z");
    EXPECT_EQ(failure.exception().statusCode(), 429);
    EXPECT_EQ(failure.kind(), FailureKind::validation);
}

} // namespace
