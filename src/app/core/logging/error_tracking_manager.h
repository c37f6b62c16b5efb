#pragma once

#include "core/logging/logger.h"
#include "core/logging/sentry_rate_limiter.h"
#include "core/platform/crash_reporting_client.h"

#include <QObject>
#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class ErrorTrackingManager {
public:
    virtual ~ErrorTrackingManager() = default;
    virtual QCoro::Task<void> enableReporting() = 0;
};

// Reads the logger's warnings and errors and reports those that pass the
// record filter.
class ErrorTrackingManagerBase : public ErrorTrackingManager {
public:
    explicit ErrorTrackingManagerBase(Logger& logger) : m_logger(logger) {}
    ~ErrorTrackingManagerBase() override;

    QCoro::Task<void> enableReporting() override;
    [[nodiscard]] bool isReporting() const { return m_subscription != nullptr; }

    // Drops unauthenticated answers and HTTP statuses below 500.
    static bool shouldReport(const LogMessage& record);

protected:
    virtual void report(const LogMessage& record) = 0;

private:
    Logger& m_logger;
    std::unique_ptr<QObject> m_subscription;
};

class SentryTrackingManager : public ErrorTrackingManagerBase {
public:
    static constexpr double kTracesSampleRate = 0.2;

    SentryTrackingManager(Logger& logger, QString dsn, QString environment, std::shared_ptr<CrashReportingClient> client,
                          std::unique_ptr<SentryRateLimiter> limiter = std::make_unique<SentryRateLimiter>());

    QCoro::Task<void> enableReporting() override;

    // The client's before-send hook: nullopt drops the event. Masks secrets in
    // what it lets through.
    std::optional<CrashEvent> beforeSend(CrashEvent event, const CrashHint& hint);
    static QString signatureOf(const CrashEvent& event);

    [[nodiscard]] const QString& dsn() const { return m_dsn; }

protected:
    void report(const LogMessage& record) override;

private:
    QString m_dsn;
    QString m_environment;
    std::shared_ptr<CrashReportingClient> m_client;
    std::unique_ptr<SentryRateLimiter> m_limiter;
};

// Crash reporting is on when the build-time key is not empty.
struct CrashReportingConfig {
    static bool enableSentry();
    static QString environment() { return QStringLiteral("production"); }
};

// The boot step of the phase "errors": creates the manager and, when a key is
// set, enables it. Returns the manager in every case.
QCoro::Task<std::shared_ptr<ErrorTrackingManager>> enableErrorTracking(std::shared_ptr<CrashReportingClient> client,
                                                                        QString dsn);

} // namespace zarvo
