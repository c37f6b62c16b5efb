/*
 * Asks time servers by SNTP over UDP, one after the other, and returns the first usable answer.
 * query() sends one packet and waits on a signal that the answer, a socket error or the timer can
 * end; when it throws, getAccurateUtcTime() reports that and goes on to the next server. A success
 * is also remembered as an offset to the device clock, which fills in for a limited time when no
 * server answers.
 */
#include "core/services/utc_time_helper.h"

#include "core/helpers/clock.h"
#include "core/logging/logger.h"
#include "core/networking/session_context.h"
#include "core/services/one_shot_signal.h"
#include "core/state/next_emission.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QRandomGenerator>
#include <QUdpSocket>
#include <QtEndian>


namespace zarvo {

namespace {
// NTP counts seconds from 1900, Unix time from 1970.
constexpr quint64 kNtpToUnixSeconds = 2208988800ULL;
// The low 22 bits of an NTP fraction: just under one millisecond.
constexpr quint32 kNonceMask = (1U << 22) - 1;

void writeTimestamp(char* out, qint64 unixMillis)
{
    const quint64 seconds = quint64(unixMillis / 1000) + kNtpToUnixSeconds;
    // The fraction counts units of 1/2^32 s, so 500 ms becomes 2^31. The division rounds down,
    // which readTimestamp() has to make good.
    const quint64 fraction = (quint64(unixMillis % 1000) << 32) / 1000;
    qToBigEndian<quint32>(quint32(seconds), out);
    qToBigEndian<quint32>(quint32(fraction), out + 4);
}

qint64 readTimestamp(const char* in)
{
    const quint64 seconds = qFromBigEndian<quint32>(in);
    const quint64 fraction = qFromBigEndian<quint32>(in + 4);
    // Adding half a unit before the shift rounds to the nearest millisecond: 1 ms is written as
    // 4294967 and reads back as 1, where cutting off would give 0.
    return qint64(seconds - kNtpToUnixSeconds) * 1000 + qint64((fraction * 1000 + (1ULL << 31)) >> 32);
}

void reportFailure(const NtpServer& server, const QString& error)
{
    const auto location = currentRequestContext().boundLocationId;
    logger().warning(QStringLiteral("NTP Server time · extra_info: region=") + server.host + QStringLiteral(", error=") +
                     error + QStringLiteral(", location_id=") +
                     (location ? QString::number(*location) : QStringLiteral("null")));
}
} // namespace

std::vector<NtpServer> UtcTimeHelper::defaultServers()
{
    return {{QStringLiteral("time.google.com")}, {QStringLiteral("0.sa.pool.ntp.org")},
            {QStringLiteral("1.sa.pool.ntp.org")}};
}

UtcTimeHelper::UtcTimeHelper(std::vector<NtpServer> servers, std::chrono::milliseconds tryTimeout)
    : m_servers(std::move(servers)), m_tryTimeout(tryTimeout)
{
}

QCoro::Task<qint64> UtcTimeHelper::query(NtpServer server, std::chrono::milliseconds timeout)
{
    QUdpSocket socket;
    // Time queries go straight to the server: an application HTTP proxy
    // cannot carry UDP.
    socket.setProxy(QNetworkProxy::NoProxy);
    OneShotSignal done;
    QString error;
    qint64 sentAt = 0;
    QByteArray sentStamp;
    QByteArray answer;
    int ignored = 0;
    // The handlers refer to locals, so their context is the signal, which is destroyed before the
    // socket: closing the socket then calls none of them.
    QObject::connect(&socket, &QUdpSocket::readyRead, &done, [&] {
        // Goes through all waiting packets, so a stray one in front does not hide the real answer
        // behind it.
        while (socket.hasPendingDatagrams()) {
            const QByteArray datagram = socket.receiveDatagram(512).data();
            // Only the answer to this query counts: it carries our transmit
            // time (with random low bits) back as its originate time. Anything
            // else is a stray or forged packet and is ignored.
            if (sentStamp.isEmpty() || datagram.size() < 48 || datagram.mid(24, 8) != sentStamp) {
                ++ignored;
                continue;
            }
            answer = datagram;
            done.fire();
            return;
        }
    });
    QObject::connect(&socket, &QUdpSocket::errorOccurred, &done, [&] {
        error = socket.errorString();
        done.fire();
    });
    const auto timer = clock().schedule(timeout, false, &done, [&] {
        error = QStringLiteral("no answer within ") + QString::number(timeout.count()) + QStringLiteral(" ms");
        if (ignored > 0) {
            error += QStringLiteral(" (") + QString::number(ignored) +
                     QStringLiteral(" answer(s) not matching the query ignored)");
        }
        done.fire();
    });

    // Sent only once connected, when the host name is resolved; taking sentAt here keeps the
    // lookup out of the measured delay.
    QObject::connect(&socket, &QUdpSocket::connected, &done, [&] {
        QByteArray request(48, '\0');
        request[0] = char(0x23); // version 4, client
        sentAt = clock().nowMillis();
        // Bytes 40 to 47 are the transmit time, which a server returns in bytes 24 to 31, where
        // the handler above looks for it.
        writeTimestamp(request.data() + 40, sentAt);
        // The bits below a millisecond carry no time here: make them a nonce.
        const quint32 fraction = qFromBigEndian<quint32>(request.constData() + 44);
        qToBigEndian<quint32>((fraction & ~kNonceMask) | (QRandomGenerator::system()->generate() & kNonceMask),
                              request.data() + 44);
        sentStamp = request.mid(40, 8);
        socket.write(request);
    });
    // Comes after the connections so that no early signal is missed; an end that comes before the
    // wait is caught by hasFired().
    socket.connectToHost(server.host, server.port);
    if (!done.hasFired()) {
        co_await nextEmission(&done, &OneShotSignal::fired);
    }
    timer->cancel();
    const qint64 receivedAt = clock().nowMillis();
    // Without an answer, the socket error or the timer has ended the wait and has set the text.
    if (answer.isEmpty()) {
        throw std::runtime_error(error.toStdString());
    }
    // The low three bits are the mode, 4 for a server; stratum 0 marks a reply that carries no
    // usable time.
    if ((answer[0] & 0x07) != 4 || answer[1] == 0) {
        throw std::runtime_error("not a valid SNTP answer");
    }
    const qint64 received = readTimestamp(answer.constData() + 32);
    const qint64 transmitted = readTimestamp(answer.constData() + 40);
    // Averaging both directions cancels a delay that is equal each way: sent at 1000, received and
    // answered at 1550, back at 1100 gives (550 + 450) / 2 = 500, so the time now is 1600.
    const qint64 offset = ((received - sentAt) + (transmitted - receivedAt)) / 2;
    co_return receivedAt + offset;
}

QCoro::Task<QDateTime> UtcTimeHelper::getAccurateUtcTime()
{
    // Remains the reason given if the server list is empty.
    QString lastError = QStringLiteral("no time server configured");
    for (const NtpServer& server : m_servers) {
        try {
            const qint64 serverMs = co_await query(server, m_tryTimeout);
            const qint64 deviceMs = clock().nowMillis();
            m_offsetMs = serverMs - deviceMs;
            m_measuredAtMs = deviceMs;
            co_return QDateTime::fromMSecsSinceEpoch(serverMs, Qt::UTC);
        } catch (const std::exception& e) {
            lastError = QString::fromUtf8(e.what());
            reportFailure(server, lastError);
        }
    }
    const qint64 deviceMs = clock().nowMillis();
    const qint64 age = deviceMs - m_measuredAtMs;
    // A negative age means the device clock was set back since the measurement, so the remembered
    // offset no longer fits it.
    if (m_offsetMs && age >= 0 && age < kFallbackWindowMs) {
        co_return QDateTime::fromMSecsSinceEpoch(deviceMs + *m_offsetMs, Qt::UTC);
    }
    throw AccurateTimeUnavailable(lastError);
}

} // namespace zarvo
