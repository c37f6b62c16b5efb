// The development back-end started again on the same data serves the
// certificates of its first start, so a client that trusted the first start's
// CA (the program reads it once, as it starts) reaches the second.

#include "support/backend/dev_backend.h"
#include "support/backend/fake_sntp_server.h"
#include "support/test_dirs.h"
#include "support/wait_for.h"

#include <QDateTime>
#include <QFile>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QSslConfiguration>
#include <QSslSocket>

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

devbackend::DevBackend::Options optionsKeepingIn(const QString& file)
{
    devbackend::DevBackend::Options options;
    options.certificatesFile = file;
    return options;
}

// Whether a TLS client trusting only `ca` completes a handshake with the
// back-end's HTTPS port under the central host's name.
bool handshakes(const devbackend::DevBackend& backend, const QSslCertificate& ca, const QString& host)
{
    QSslSocket socket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({ca});
    socket.setSslConfiguration(tls);
    socket.setPeerVerifyName(host);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), backend.httpsPort());
    bool failed = false;
    QObject::connect(&socket, &QSslSocket::sslErrors, [&failed](const QList<QSslError>&) { failed = true; });
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, [&failed](QAbstractSocket::SocketError) { failed = true; });
    test::waitUntil([&] { return socket.isEncrypted() || failed; });
    return socket.isEncrypted() && !failed;
}

} // namespace

TEST(DevBackendRestart, ASecondStartOnTheSameFileServesTheFirstStartsCertificates)
{
    test::TempDir dir;
    const QString file = dir.filePath(QStringLiteral("tls.pem"));
    QSslCertificate firstCa;
    QSslCertificate firstServer;
    {
        devbackend::DevBackend first(optionsKeepingIn(file));
        first.start();
        firstCa = first.certificates().caCertificate();
        firstServer = first.certificates().serverCertificate();
        ASSERT_TRUE(QFile::exists(file));
    }
    devbackend::DevBackend second(optionsKeepingIn(file));
    second.start();
    EXPECT_EQ(second.certificates().caCertificate(), firstCa);
    EXPECT_EQ(second.certificates().serverCertificate(), firstServer);
    EXPECT_TRUE(handshakes(second, firstCa, optionsKeepingIn(file).centralHost));
}

TEST(DevBackendRestart, WithoutAFileEachStartMakesItsOwnAndAnEarlierCaIsRefused)
{
    // Two runs of the development back-end's program, each its own process.
    devbackend::DevBackend::Options own;
    own.ownCertificateAuthority = true;
    QSslCertificate firstCa;
    {
        devbackend::DevBackend first(own);
        first.start();
        firstCa = first.certificates().caCertificate();
    }
    devbackend::DevBackend second(own);
    second.start();
    EXPECT_NE(second.certificates().caCertificate(), firstCa);
    EXPECT_FALSE(handshakes(second, firstCa, devbackend::DevBackend::Options{}.centralHost));
    EXPECT_TRUE(handshakes(second, second.certificates().caCertificate(), devbackend::DevBackend::Options{}.centralHost));
}

TEST(DevBackendRestart, AFileWithoutCertificatesIsWrittenAfreshAndKept)
{
    test::TempDir dir;
    const QString file = dir.filePath(QStringLiteral("tls.pem"));
    {
        QFile junk(file);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a certificate\n");
    }
    QSslCertificate firstCa;
    {
        devbackend::DevBackend first(optionsKeepingIn(file));
        first.start();
        firstCa = first.certificates().caCertificate();
        EXPECT_TRUE(handshakes(first, firstCa, optionsKeepingIn(file).centralHost));
    }
    devbackend::DevBackend second(optionsKeepingIn(file));
    second.start();
    EXPECT_EQ(second.certificates().caCertificate(), firstCa);
}

// The SNTP server of the development back-end keeps its port the same way,
// so the program, told the port once at its start, still gets its time
// after the back-end restarts.
namespace {

// Whether a time query sent to `port` gets an answer.
bool answersTime(quint16 port)
{
    QUdpSocket client;
    QByteArray query(48, '\0');
    query[0] = 0x23; // version 4, client mode
    client.writeDatagram(query, QHostAddress::LocalHost, port);
    test::waitUntil([&] { return client.hasPendingDatagrams(); }, std::chrono::seconds(5));
    return client.hasPendingDatagrams() && client.receiveDatagram().data().size() >= 48;
}

qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }

} // namespace

TEST(DevBackendRestart, ASecondStartOnTheSamePortFileAnswersTimeOnTheFirstStartsPort)
{
    test::TempDir dir;
    const QString file = dir.filePath(QStringLiteral("sntp.port"));
    quint16 first = 0;
    {
        devbackend::FakeSntpServer sntp(now);
        sntp.startKeepingPortIn(file);
        first = sntp.port();
        ASSERT_NE(first, 0);
        EXPECT_TRUE(answersTime(first));
    }
    devbackend::FakeSntpServer again(now);
    again.startKeepingPortIn(file);
    EXPECT_EQ(again.port(), first);
    EXPECT_TRUE(answersTime(first));
    EXPECT_EQ(again.queries(), 1);
}

TEST(DevBackendRestart, APortFileThatCannotBeUsedGivesANewPortThatTheFileThenNames)
{
    test::TempDir dir;
    const QString file = dir.filePath(QStringLiteral("sntp.port"));
    // The kept port is held by another server meanwhile.
    devbackend::FakeSntpServer holder(now);
    holder.start();
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::number(holder.port()) + '\n');
    }
    for (const QByteArray& junk : {QByteArray(), QByteArray("not a port\n"), QByteArray("70000\n")}) {
        if (!junk.isNull()) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(junk);
        }
        SCOPED_TRACE(junk.toStdString());
        devbackend::FakeSntpServer sntp(now);
        sntp.startKeepingPortIn(file);
        EXPECT_NE(sntp.port(), holder.port());
        EXPECT_TRUE(answersTime(sntp.port()));
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_EQ(in.readAll().trimmed().toUInt(), sntp.port());
    }
}
