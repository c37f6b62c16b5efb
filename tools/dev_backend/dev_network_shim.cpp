// Development-only: preloaded into the program by scripts/run.sh. When the
// Qt application starts it sets the application proxy to the development
// back-end (ZARVO_DEV_PROXY=host:port) and trusts its test CA (ZARVO_DEV_CA=
// file). Without both variables it does nothing.

#include <QCoreApplication>
#include <QFile>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <cstdio>

namespace {
void installDevelopmentNetwork()
{
    const QString proxy = qEnvironmentVariable("ZARVO_DEV_PROXY");
    const QString caFile = qEnvironmentVariable("ZARVO_DEV_CA");
    if (proxy.isEmpty() || caFile.isEmpty()) {
        return;
    }
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(caFile, QSsl::Pem);
    if (ca.isEmpty()) {
        std::fprintf(stderr, "zarvo_dev_network: no certificate in %s\n", qPrintable(caFile));
        return;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(ca);
    QSslConfiguration::setDefaultConfiguration(tls);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy.section(u':', 0, 0),
                                                     quint16(proxy.section(u':', 1, 1).toUInt())));
    std::fprintf(stderr, "zarvo_dev_network: proxy %s, test CA %s\n", qPrintable(proxy), qPrintable(caFile));
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installDevelopmentNetwork)
