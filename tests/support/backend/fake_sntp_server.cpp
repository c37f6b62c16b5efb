/*
 * Answers SNTP queries on the loopback address with a clock the caller supplies. Starting binds a
 * UDP socket and publishes its port; after that the thread's event loop drives everything, since
 * datagrams are read and answered in the socket's readyRead handler. The answering and forgery
 * switches are atomics read per query, so a test can flip them while the server runs.
 */
#include "fake_sntp_server.h"

#include <QFile>
#include <QNetworkDatagram>
#include <QSaveFile>
#include <QUdpSocket>
#include <QtEndian>

#include <stdexcept>

namespace zarvo::devbackend {

namespace {
// Seconds from 1900-01-01 (NTP era 0) to the Unix epoch.
constexpr quint64 kNtpToUnixSeconds = 2208988800ULL;

// Writes 32 bits of seconds and 32 bits of binary fraction, both big-endian. For 1500 ms these are
// 2208988801 and (500 << 32) / 1000 = 2147483648, half of 2^32.
void writeTimestamp(char* out, qint64 unixMillis)
{
    const quint64 seconds = quint64(unixMillis / 1000) + kNtpToUnixSeconds;
    const quint64 fraction = (quint64(unixMillis % 1000) << 32) / 1000;
    qToBigEndian<quint32>(quint32(seconds), out);
    qToBigEndian<quint32>(quint32(fraction), out + 4);
}
} // namespace

FakeSntpServer::FakeSntpServer(std::function<qint64()> now, QObject* parent) : QObject(parent), m_now(std::move(now)) {}

void FakeSntpServer::start(quint16 port)
{
    auto* socket = new QUdpSocket(this);
    // Not shared: a port another server holds counts as taken.
    if (!socket->bind(QHostAddress::LocalHost, port, QAbstractSocket::DontShareAddress)) {
        delete socket;
        throw std::runtime_error("fake SNTP server: cannot bind");
    }
    // Set only after a successful bind, so a failed start leaves the object ready for another try,
    // which startKeepingPortIn relies on.
    m_socket = socket;
    m_port = m_socket->localPort();
    connect(m_socket, &QUdpSocket::readyRead, this, &FakeSntpServer::onReadyRead);
}

void FakeSntpServer::startKeepingPortIn(const QString& file)
{
    quint16 kept = 0;
    if (QFile in(file); in.open(QIODevice::ReadOnly)) {
        bool ok = false;
        // The range test below must come before the narrowing cast: 70000 would otherwise wrap to
        // another port.
        const uint value = QString::fromLatin1(in.read(16)).trimmed().toUInt(&ok);
        if (ok && value > 0 && value <= 65535) {
            kept = quint16(value);
        }
    }
    bool started = false;
    if (kept != 0) {
        try {
            start(kept);
            started = true;
        } catch (const std::runtime_error&) {
            // Taken meanwhile: a new port, which the file names from now on.
        }
    }
    if (!started) {
        start();
    }
    if (m_port != kept) {
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray::number(m_port.load()) + '\n') < 0 || !out.commit()) {
            throw std::runtime_error("fake SNTP server: cannot write its port file");
        }
    }
}

void FakeSntpServer::onReadyRead()
{
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram query = m_socket->receiveDatagram();
        // Counted before the checks, so unanswered and short queries count too.
        ++m_queries;
        if (!m_answering || query.data().size() < 48) {
            continue;
        }
        const auto answerAt = [&query](qint64 time, bool genuine) {
            QByteArray answer(48, '\0');
            answer[0] = char(0x24); // no leap warning, version 4, server
            answer[1] = 1;          // stratum 1
            answer[2] = query.data()[2];
            answer[3] = char(-20);
            // originate = the client's transmit time, unless forged
            answer.replace(24, 8, genuine ? query.data().mid(40, 8) : QByteArray(8, '\x5a'));
            writeTimestamp(answer.data() + 16, time); // reference
            writeTimestamp(answer.data() + 32, time); // receive
            writeTimestamp(answer.data() + 40, time); // transmit
            return answer;
        };
        // Read once for both answers, so a forged time is exactly kForgedAheadMs ahead of the
        // genuine one.
        const qint64 now = m_now();
        if (m_forgery != Forgery::none) {
            m_socket->writeDatagram(query.makeReply(answerAt(now + kForgedAheadMs, false)));
        }
        if (m_forgery != Forgery::instead) {
            m_socket->writeDatagram(query.makeReply(answerAt(now, true)));
        }
    }
}

} // namespace zarvo::devbackend
