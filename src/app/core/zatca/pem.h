#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace zarvo {

// PEM armour (RFC 7468) around DER bytes.
class Pem {
public:
    // "-----BEGIN label-----\n", the Base64 in lines of 64, "\n-----END label-----\n".
    [[nodiscard]] static QString encode(const QByteArray& der, const QString& label = QStringLiteral("CERTIFICATE"));

    // The DER bytes of every block armoured with exactly this label, in
    // order (whitespace in the body ignored). Throws ZatcaFormatException
    // when a block's body is not Base64 or has no end line.
    [[nodiscard]] static QList<QByteArray> derBlocks(const QString& text, const QString& label);

    // The Base64 text of `der` cut into lines of 64 characters joined by "\n".
    [[nodiscard]] static QString base64Lines(const QByteArray& der);
};

} // namespace zarvo
