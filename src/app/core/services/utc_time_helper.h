#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AccurateTimeUnavailable : public std::runtime_error {
public:
    explicit AccurateTimeUnavailable(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    [[nodiscard]] const QString& message() const { return m_message; }
    // "AccurateTimeUnavailable: …"
    [[nodiscard]] QString toString() const { return QStringLiteral("AccurateTimeUnavailable: ") + m_message; }

private:
    QString m_message;
};

struct NtpServer {
    QString host;
    quint16 port = 123;
};

// Reads UTC from time servers over SNTP, trying them in order; remembers the
// last measured offset for the rest of the run as a fallback.
class UtcTimeHelper {
public:
    static constexpr std::chrono::milliseconds kTryTimeout{5000};
    static constexpr qint64 kFallbackWindowMs = 6LL * 3600 * 1000;

    // A public server, then the first and second server of the Saudi zone pool.
    static std::vector<NtpServer> defaultServers();

    explicit UtcTimeHelper(std::vector<NtpServer> servers = defaultServers(),
                           std::chrono::milliseconds tryTimeout = kTryTimeout);

    // Throws AccurateTimeUnavailable with the last server's error.
    QCoro::Task<QDateTime> getAccurateUtcTime();

    // One SNTP query; the server's UTC time in ms since the epoch. Throws
    // std::runtime_error with the reason.
    static QCoro::Task<qint64> query(NtpServer server, std::chrono::milliseconds timeout);

private:
    std::vector<NtpServer> m_servers;
    std::chrono::milliseconds m_tryTimeout;
    std::optional<qint64> m_offsetMs;
    qint64 m_measuredAtMs = 0;
};

} // namespace zarvo
