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
    // The same, signed by one CA for the whole process: every development
    // back-end a test program starts is trusted by one CA, so a TLS context
    // the client keeps from an earlier back-end (Qt holds one per host
    // across connections) still verifies the next back-end's certificate.
    static TestCertificates makeUnderProcessCa(const QStringList& dnsNames);
};

} // namespace zarvo::devbackend
