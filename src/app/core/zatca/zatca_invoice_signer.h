#pragma once

#include "core/zatca/zatca_errors.h"

#include <QDateTime>
#include <QString>

namespace zarvo {

struct ZatcaCertificate;
class ZatcaPrivateKey;

class ZatcaSigningException : public ZatcaError {
public:
    using ZatcaError::ZatcaError;
};

struct SignedInvoice {
    QString signedXml;
    QString invoiceHash; // Base64
    QString signature; // Base64 of the DER ECDSA signature
    QString qr; // the QR payload, Base64

    bool operator==(const SignedInvoice&) const = default;
};

// Turns the unsigned invoice text into the signed document: hash, sign, QR,
// then splice the enveloped XAdES block and the QR reference into the text at
// the builder's placeholders. Text splicing leaves every hashed byte as it
// was; sign() proves it by hashing its own output again.
class ZatcaInvoiceSigner {
public:
    // issuedAt is the instant the builder wrote into the invoice.
    [[nodiscard]] static SignedInvoice sign(const ZatcaCertificate& certificate, const ZatcaPrivateKey& privateKey,
                                            const QDateTime& issuedAt, const QString& xml);

    // The UBLExtensions block holding the signature.
    [[nodiscard]] static QString signatureBlock(const ZatcaCertificate& certificate, const QString& invoiceHash,
                                                const QString& signature, const QDateTime& issuedAt);

    // The XAdES signed properties; the namespaced form is what is digested,
    // the other is what is embedded.
    [[nodiscard]] static QString signedProperties(const ZatcaCertificate& certificate, bool withNamespaces,
                                                  const QString& signingTime);

    // Base64 of the hex SHA-256 of the namespaced signed properties.
    [[nodiscard]] static QString signedPropertiesDigest(const ZatcaCertificate& certificate,
                                                        const QString& signingTime);

    // "2024-01-14T10:26:49": UTC, no fraction, no zone suffix.
    [[nodiscard]] static QString signingTimeOf(const QDateTime& issuedAt);

    // The splicing steps of sign(), in place (the text is reserved once for
    // both), exposed for their own checks.
    static void insertSignatureBlock(QString& xml, const QString& block);
    static void insertQrReference(QString& xml, const QString& qr);
};

} // namespace zarvo
