#pragma once

#include <QByteArray>
#include <QString>

namespace zarvo {

// The unit's X.509 certificate as the authority issued it, with what the
// signature and the QR code need from it.
struct ZatcaCertificate {
    QString base64; // the text received, trimmed: Base64 of the DER, no armour
    QString issuerName; // "CN=…, DC=…", last RDN of the certificate first
    QString serialNumber; // decimal, arbitrary precision
    QByteArray publicKeyInfo; // SubjectPublicKeyInfo DER
    QByteArray signature; // the certificate's own signature bytes

    // Throws ZatcaFormatException: "not an X.509 certificate", or a Base64
    // error of its own.
    [[nodiscard]] static ZatcaCertificate parse(const QString& text);

    // Lowercase hex SHA-256 of the UTF-8 bytes of a certificate text (64
    // characters): the certificate's identity in the chain and unit state.
    [[nodiscard]] static QString fingerprintOf(const QString& text);

    // Base64 of the hex fingerprint text of `base64` (not of the raw digest),
    // as the XAdES CertDigest carries it.
    [[nodiscard]] QString certDigest() const;

    bool operator==(const ZatcaCertificate&) const = default;
};

} // namespace zarvo
