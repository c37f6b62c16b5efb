// The development back-end started again on the same data serves the
// certificates of its first start, so a client that trusted the first start's
// CA (the program reads it once, as it starts) reaches the second.

#include "support/backend/dev_backend.h"
#include "support/test_dirs.h"
#include "support/wait_for.h"

#include <QFile>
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
    QSslCertificate firstCa;
    {
        devbackend::DevBackend first(devbackend::DevBackend::Options{});
        first.start();
        firstCa = first.certificates().caCertificate();
    }
    devbackend::DevBackend second(devbackend::DevBackend::Options{});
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
