#pragma once

#include "core/logging/logged_error.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace zarvo {

// Severity of a record; members compare by their number.
enum class LoggerLevel : int {
    verbose = 300,
    debug = 500,
    info = 800,
    warning = 900,
    error = 1000,
};

// "LoggerLevel(800)"
QString toString(LoggerLevel level);
// Maps a record's numeric severity: 400/500 → debug, 800 → info, 900 →
// warning, 1000 → error, anything else → verbose.
LoggerLevel levelFromSeverity(int severity);

struct LogMessage {
    QString message;
    std::optional<LoggedError> error;
    std::optional<QString> stackTrace;
    LoggerLevel level = LoggerLevel::info;
};

// Details the toolkit hands to its error hook.
struct ToolkitErrorDetails {
    QString exceptionText;
    std::optional<LoggedError> exception;
    std::optional<QString> stackTrace;
    QString library = QStringLiteral("Qt");
    std::optional<QString> context;
    QStringList information;
    bool silent = false;
};

// The application logger. Secrets in a record's message, error text and stack
// trace are masked when the record is made; the masked record is printed to
// standard error, and records at info or above are also published on
// `logged`, synchronously and in the order written. Crash reporting listens
// there. Published errors carry their type name and text, never the
// exception object.
class Logger : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void verbose(const QString& message);
    void debug(const QString& message);
    void info(const QString& message);
    void warning(const QString& message);
    void error(const QString& message, std::optional<LoggedError> error = std::nullopt,
               std::optional<QString> stackTrace = std::nullopt);

    // A record at a raw severity of the underlying scale (finer 400, fine 500,
    // info 800, warning 900, severe 1000).
    void record(int severity, const QString& message, std::optional<LoggedError> error = std::nullopt,
                std::optional<QString> stackTrace = std::nullopt);

    // Error hooks.
    void logToolkitError(const ToolkitErrorDetails& details);
    void logZoneError(const LoggedError& error, const std::optional<QString>& stackTrace);
    bool logPlatformDispatcherError(const LoggedError& error, const std::optional<QString>& stackTrace);

    // Standard-error echo can be switched off (benchmarks).
    void setEchoToStandardError(bool on) { m_echo = on; }

Q_SIGNALS:
    // The `logs` stream.
    void logged(const zarvo::LogMessage& message);

private:
    bool m_echo = true;
};

// The process-wide logger, created on first use.
Logger& logger();

// Runs `body` as the logging zone: anything it throws is logged as a zone
// error and swallowed.
template <class F>
void runLogging(F&& body)
{
    try {
        body();
    } catch (...) {
        logger().logZoneError(LoggedError::current(), currentStackTrace());
    }
}

} // namespace zarvo
