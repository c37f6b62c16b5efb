#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>

namespace zarvo::devbackend {

// A certificate authority made at start, and one server certificate it signed
// for the given host names (and 127.0.0.1). Keys are P-256; nothing is kept
// beyond the process unless the caller writes the PEM texts out.
struct TestCertificates {
    QByteArray caCertificatePem;
    QByteArray serverCertificatePem;
    QByteArray serverKeyPem;

    [[nodiscard]] QSslCertificate caCertificate() const;
    [[nodiscard]] QSslCertificate serverCertificate() const;
    [[nodiscard]] QSslKey serverKey() const;

    // Throws std::runtime_error when OpenSSL fails.
    static TestCertificates make(const QStringList& dnsNames);
};

} // namespace zarvo::devbackend
