/*
 * Turns log records into crash reports. enableReporting() subscribes to the logger, and records at
 * warning level or above that pass shouldReport() go to report(), which hands the client a message
 * or an exception. beforeSend(), given to the client as an option, drops events by status code,
 * masks their texts and applies the rate limit. With an empty DSN, enableErrorTracking() returns a
 * manager that was never subscribed.
 */
#include "core/logging/error_tracking_manager.h"

#include "core/env/env.h"
#include "core/helpers/clock.h"
#include "core/logging/redact.h"

#include <QRegularExpression>

namespace zarvo {

ErrorTrackingManagerBase::~ErrorTrackingManagerBase() = default;

QCoro::Task<void> ErrorTrackingManagerBase::enableReporting()
{
    // The subscription object doubles as the "already enabled" flag; a second connection would
    // report each record twice.
    if (m_subscription) {
        co_return;
    }
    // Serves as the connection's context: destroying it disconnects the lambda, which holds a bare
    // `this`.
    m_subscription = std::make_unique<QObject>();
    QObject::connect(&m_logger, &Logger::logged, m_subscription.get(), [this](const LogMessage& record) {
        if (record.level >= LoggerLevel::warning && shouldReport(record)) {
            report(record);
        }
    });
}

bool ErrorTrackingManagerBase::shouldReport(const LogMessage& record)
{
    // The error's text comes first, so when both parts carry a status code, the error's one
    // decides.
    const QString text = (record.error ? record.error->text : QString()) + u' ' + record.message;
    if (text.contains(QStringLiteral("Unauthenticated"))) {
        return false;
    }
    static const QRegularExpression status(QStringLiteral(R"(statusCode: (\d{3}))"));
    const QRegularExpressionMatch match = status.match(text);
    if (!match.hasMatch()) {
        return true;
    }
    // "statusCode: 404" is held back and "statusCode: 503" is reported.
    return match.captured(1).toInt() > 499;
}

SentryTrackingManager::SentryTrackingManager(Logger& logger, QString dsn, QString environment,
                                             std::shared_ptr<CrashReportingClient> client,
                                             std::unique_ptr<SentryRateLimiter> limiter)
    : ErrorTrackingManagerBase(logger)
    , m_dsn(std::move(dsn))
    , m_environment(std::move(environment))
    , m_client(std::move(client))
    , m_limiter(std::move(limiter))
{
}

QCoro::Task<void> SentryTrackingManager::enableReporting()
{
    CrashClientOptions options;
    options.dsn = m_dsn;
    options.environment = m_environment;
    options.tracesSampleRate = kTracesSampleRate;
    options.beforeSend = [this](CrashEvent event, const CrashHint& hint) { return beforeSend(std::move(event), hint); };
    m_client->init(options);
    // Comes after init(), because from this call on log records can reach report() and so the
    // client.
    co_await ErrorTrackingManagerBase::enableReporting();
}

void SentryTrackingManager::report(const LogMessage& record)
{
    // Records arrive masked by the logger.
    const QString& message = record.message;
    if (!record.error && !record.stackTrace) {
        m_client->captureMessage(message);
        return;
    }
    CrashException exception;
    if (record.error) {
        exception.type = record.error->typeName;
        exception.value = record.error->text;
    } else {
        // With a stack trace but no error, the message stands in as the exception's value.
        exception.type = QStringLiteral("String");
        exception.value = message;
    }
    exception.stackTrace = record.stackTrace;
    m_client->captureException(exception);
}

std::optional<CrashEvent> SentryTrackingManager::beforeSend(CrashEvent event, const CrashHint&)
{
    // 499 is dropped and 500 goes on; an event without a status code passes.
    if (event.responseStatusCode && *event.responseStatusCode <= 499) {
        return std::nullopt;
    }
    // Events the client library builds itself (not from a log record) are
    // masked here.
    if (event.message) {
        event.message = redactSecrets(*event.message);
    }
    for (CrashException& exception : event.exceptions) {
        exception.value = redactSecrets(exception.value);
    }
    // Asked last, so events dropped above do not reach the limiter, and the signature is built
    // from masked text.
    if (!m_limiter->allow(signatureOf(event), clock().nowMicros())) {
        return std::nullopt;
    }
    return event;
}

QString SentryTrackingManager::signatureOf(const CrashEvent& event)
{
    // The first exception alone decides, so later ones in the list do not change the signature.
    // Without exceptions the message is used, and without a message the word "event".
    if (!event.exceptions.empty()) {
        const CrashException& first = event.exceptions.front();
        return first.type + u':' + cutText(first.value, 80);
    }
    return cutText(event.message.value_or(QStringLiteral("event")), 80);
}

bool CrashReportingConfig::enableSentry() { return !Env::sentryDSN().isEmpty(); }

QCoro::Task<std::shared_ptr<ErrorTrackingManager>> enableErrorTracking(std::shared_ptr<CrashReportingClient> client,
                                                                        QString dsn)
{
    auto manager = std::make_shared<SentryTrackingManager>(logger(), dsn, CrashReportingConfig::environment(),
                                                           std::move(client));
    if (!dsn.isEmpty()) {
        co_await manager->enableReporting();
    }
    co_return manager;
}

} // namespace zarvo
