/*
 * Funnels the level methods and the error hooks into record(), which masks secrets, echoes a line
 * to standard error and then emits records of 800 and above to subscribers. The hooks only compose
 * a message and hand it to error(), which records at 1000. Because masking comes first, both
 * outputs work from the same masked text.
 */
#include "core/logging/logger.h"

#include "core/logging/redact.h"

#include <QDateTime>
#include <cstdio>

namespace zarvo {

QString toString(LoggerLevel level) { return QStringLiteral("LoggerLevel(%1)").arg(int(level)); }

// Matches exact numbers, unlike levelLabel(), which works by ranges: 850 gives verbose here and
// "INFO " there.
LoggerLevel levelFromSeverity(int severity)
{
    switch (severity) {
    case 400:
    case 500:
        return LoggerLevel::debug;
    case 800:
        return LoggerLevel::info;
    case 900:
        return LoggerLevel::warning;
    case 1000:
        return LoggerLevel::error;
    default:
        return LoggerLevel::verbose;
    }
}

namespace {
// Labels are five characters wide, so that the messages line up in the echo.
const char* levelLabel(int severity)
{
    if (severity >= 1000) return "ERROR";
    if (severity >= 900) return "WARN ";
    if (severity >= 800) return "INFO ";
    if (severity >= 500) return "DEBUG";
    return "TRACE";
}
} // namespace

void Logger::verbose(const QString& message) { record(300, message); }
void Logger::debug(const QString& message) { record(500, message); }
void Logger::info(const QString& message) { record(800, message); }
void Logger::warning(const QString& message) { record(900, message); }
void Logger::error(const QString& message, std::optional<LoggedError> error, std::optional<QString> stackTrace)
{
    record(1000, message, std::move(error), std::move(stackTrace));
}

void Logger::record(int severity, const QString& message, std::optional<LoggedError> error,
                    std::optional<QString> stackTrace)
{
    // Masked once, here: standard error and every subscriber of `logged` get
    // the same masked record, so no reader can forget to mask. The exception
    // object itself stays behind, as its text could give the secret back.
    const QString maskedMessage = redactSecrets(message);
    if (error) {
        error->text = redactSecrets(error->text);
        error->exception = nullptr;
    }
    if (stackTrace) {
        stackTrace = redactSecrets(*stackTrace);
    }
    if (m_echo) {
        QString line = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz")) + u' '
            + QString::fromLatin1(levelLabel(severity)) + u' ' + maskedMessage;
        if (error) {
            line += QStringLiteral(" | ") + error->typeName + QStringLiteral(": ") + error->text;
        }
        // Kept in a named variable so that the pointer from constData() stays valid during the
        // print.
        const QByteArray bytes = line.toUtf8();
        std::fprintf(stderr, "%s\n", bytes.constData());
        std::fflush(stderr);
    }
    // The record stream only carries info and above.
    if (severity < 800) {
        return;
    }
    LogMessage out;
    out.message = maskedMessage;
    out.error = std::move(error);
    out.stackTrace = std::move(stackTrace);
    out.level = levelFromSeverity(severity);
    Q_EMIT logged(out);
}

void Logger::logToolkitError(const ToolkitErrorDetails& details)
{
    // Silent details leave no record at all, not even on standard error.
    if (details.silent) {
        return;
    }
    QString message = details.library + QStringLiteral(" Error: ") + details.exceptionText;
    QStringList extra;
    if (details.context && !details.context->trimmed().isEmpty()) {
        extra << *details.context;
    }
    for (const QString& line : details.information) {
        if (!line.trimmed().isEmpty()) {
            extra << line;
        }
    }
    // Context and non-blank information lines go below the headline, one per line, in the order
    // given.
    if (!extra.isEmpty()) {
        message += u'\n' + extra.join(u'\n');
    }
    // Without an exception the text itself becomes the error, under the type name "Error", so a
    // toolkit record carries an error in either case.
    error(message, details.exception ? details.exception : std::optional(LoggedError::ofText(details.exceptionText)),
          details.stackTrace);
}

void Logger::logZoneError(const LoggedError& err, const std::optional<QString>& stackTrace)
{
    error(QStringLiteral("Zone error: ") + err.text, err, stackTrace);
}

bool Logger::logPlatformDispatcherError(const LoggedError& err, const std::optional<QString>& stackTrace)
{
    error(QStringLiteral("Platform Dispatcher Error: ") + err.text, err, stackTrace);
    return true;
}

Logger& logger()
{
    // Never deleted, so destructors of other static objects can still log while the process exits.
    // C++ makes this first-use initialisation thread-safe.
    static Logger* instance = new Logger(); // lives for the whole process
    return *instance;
}

} // namespace zarvo
