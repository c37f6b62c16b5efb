#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace zarvo {

// PEM armour (RFC 7468) around DER bytes: the e-invoicing keys and signing
// requests, and the store network's certificates.
class Pem {
public:
    // "-----BEGIN label-----\n", the Base64 in lines of 64, "\n-----END label-----\n".
    [[nodiscard]] static QString encode(const QByteArray& der, const QString& label = QStringLiteral("CERTIFICATE"));

    // The DER bytes of every block armoured with exactly this label, in
    // order. A block is a BEGIN line, a body of Base64 characters and white
    // space, and the END line of the same label; anything else (a BEGIN line
    // without its own END line, a body with headers) is no block and is
    // skipped. Throws ZatcaFormatException when a block's body is not valid
    // Base64.
    [[nodiscard]] static QList<QByteArray> derBlocks(const QString& text,
                                                     const QString& label = QStringLiteral("CERTIFICATE"));

    // The first CERTIFICATE block; ZatcaFormatException "no CERTIFICATE block
    // in PEM" when there is none.
    [[nodiscard]] static QByteArray firstCertificateDer(const QString& text);

    // The Base64 text of `der` cut into lines of 64 characters joined by "\n".
    [[nodiscard]] static QString base64Lines(const QByteArray& der);
};

} // namespace zarvo
