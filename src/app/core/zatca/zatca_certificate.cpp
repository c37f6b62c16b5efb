/*
 * Reads the parts of an X.509 certificate that signing uses, by walking its DER by position
 * instead of loading it through OpenSSL, which serves here only for decimal conversion. Parsing
 * decodes the Base64 text, steps down to the signed inner sequence and copies out serial, issuer,
 * key info and signature. Structural failures are reduced to one message, while a Base64 failure
 * keeps its own. The digests are taken over the certificate's text, not its DER, so they depend on
 * the exact characters kept at parsing.
 */
#include "core/zatca/zatca_certificate.h"

#include "core/zatca/der.h"
#include "core/zatca/sha256.h"
#include "core/zatca/zatca_errors.h"

#include <QHash>
#include <QStringList>
#include <memory>

#include <openssl/bn.h>
#include <openssl/crypto.h>

namespace zarvo {

namespace {

[[noreturn]] void notACertificate()
{
    throw ZatcaFormatException(QStringLiteral("not an X.509 certificate"));
}

QString attributeName(const QString& oid)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("2.5.4.3"), QStringLiteral("CN")},
        {QStringLiteral("2.5.4.4"), QStringLiteral("SN")},
        {QStringLiteral("2.5.4.6"), QStringLiteral("C")},
        {QStringLiteral("2.5.4.7"), QStringLiteral("L")},
        {QStringLiteral("2.5.4.8"), QStringLiteral("ST")},
        {QStringLiteral("2.5.4.10"), QStringLiteral("O")},
        {QStringLiteral("2.5.4.11"), QStringLiteral("OU")},
        {QStringLiteral("0.9.2342.19200300.100.1.25"), QStringLiteral("DC")},
    };
    return names.value(oid, oid);
}

// "CN=…, DC=…": the first attribute of each RDN, in reverse certificate order.
QString issuerNameOf(QByteArrayView nameContent)
{
    QStringList parts;
    // Each RDN is a SET of SEQUENCE { type, value }. Prepending reverses the order: DC=local,
    // DC=gov, CN=CA in the certificate becomes "CN=CA, DC=gov, DC=local".
    for (const der::Element& rdn : der::children(nameContent)) {
        if (rdn.tag != der::tag::set) {
            notACertificate();
        }
        const QList<der::Element> attributes = der::children(rdn.content);
        if (attributes.isEmpty()) {
            notACertificate();
        }
        const QList<der::Element> typeAndValue = der::children(attributes.first().content);
        if (typeAndValue.size() < 2 || typeAndValue[0].tag != der::tag::oid) {
            notACertificate();
        }
        const der::Element& value = typeAndValue[1];
        QString text;
        if (value.tag == der::tag::printableString || value.tag == der::tag::ia5String) {
            text = QString::fromLatin1(value.content);
        } else {
            // UTF8String, and any other string type read as UTF-8.
            text = QString::fromUtf8(value.content);
        }
        parts.prepend(attributeName(der::oidText(typeAndValue[0].content)) + QLatin1Char('=') + text);
    }
    return parts.join(QStringLiteral(", "));
}

// An INTEGER's two's-complement content in decimal.
QString decimalOf(QByteArrayView content)
{
    if (content.isEmpty()) {
        notACertificate();
    }
    QByteArray magnitude = content.toByteArray();
    // The top bit of the first byte is the sign. The bytes 00 80 are +128, because the leading
    // zero keeps that bit clear, while 80 alone is -128.
    const bool negative = uint8_t(magnitude[0]) & 0x80;
    if (negative) {
        // Two's complement: invert and add one.
        for (char& byte : magnitude) {
            byte = char(~uint8_t(byte));
        }
        // The carry moves left only while a byte wraps to zero. For FF 00 (-256) the inverted
        // bytes are 00 FF; adding one gives 00, then 01 after the carry, so the magnitude is 01 00
        // = 256.
        for (qsizetype i = magnitude.size() - 1; i >= 0; --i) {
            magnitude[i] = char(uint8_t(magnitude[i]) + 1);
            if (magnitude[i] != 0) {
                break;
            }
        }
    }
    std::unique_ptr<BIGNUM, void (*)(BIGNUM*)> bn(
        BN_bin2bn(reinterpret_cast<const unsigned char*>(magnitude.constData()), int(magnitude.size()), nullptr),
        BN_free);
    if (!bn) {
        throw std::bad_alloc();
    }
    char* decimal = BN_bn2dec(bn.get());
    if (!decimal) {
        throw std::bad_alloc();
    }
    QString text = QString::fromLatin1(decimal);
    // BN_bn2dec allocates the string with OpenSSL's allocator, so it must be released with the
    // matching free, after the text has been copied.
    OPENSSL_free(decimal);
    return negative && text != QLatin1String("0") ? QLatin1Char('-') + text : text;
}

} // namespace

ZatcaCertificate ZatcaCertificate::parse(const QString& text)
{
    ZatcaCertificate certificate;
    certificate.base64 = text.trimmed();
    // Strict decoding rejects characters outside the Base64 alphabet, so PEM armour or line breaks
    // inside the text fail here. Empty text decodes without error and therefore needs its own
    // test.
    auto decoded = QByteArray::fromBase64Encoding(certificate.base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || certificate.base64.isEmpty()) {
        throw ZatcaFormatException(QStringLiteral("the certificate is not Base64"));
    }
    const QByteArray der = decoded.decoded;
    // Format errors raised while reading the DER, including those from the helpers above, leave
    // this block with the same "not an X.509 certificate" message.
    try {
        der::Reader top(der);
        const der::Element outer = top.next();
        if (outer.tag != der::tag::sequence) {
            notACertificate();
        }
        const QList<der::Element> parts = der::children(outer.content);
        if (parts.size() < 3 || parts[0].tag != der::tag::sequence) {
            notACertificate();
        }
        QList<der::Element> tbs = der::children(parts[0].content);
        // The version is an optional [0] element in front of the serial number. Dropping it gives
        // the same indexes with or without it: 0 serial, 2 issuer, 5 key info.
        if (!tbs.isEmpty() && tbs.first().tag == 0xA0) {
            tbs.removeFirst();
        }
        // serial, signature algorithm, issuer, validity, subject, key info
        if (tbs.size() < 6 || tbs[0].tag != der::tag::integer || tbs[2].tag != der::tag::sequence ||
            tbs[5].tag != der::tag::sequence) {
            notACertificate();
        }
        certificate.serialNumber = decimalOf(tbs[0].content);
        certificate.issuerName = issuerNameOf(tbs[2].content);
        // The key info keeps its own tag and length, unlike the serial and issuer, which are read
        // from their content alone. The copy also outlives the local DER buffer.
        certificate.publicKeyInfo = tbs[5].encoded.toByteArray();
        certificate.signature = der::bitStringBytes(parts[2]).toByteArray();
    } catch (const ZatcaFormatException&) {
        notACertificate();
    }
    return certificate;
}

QString ZatcaCertificate::fingerprintOf(const QString& text)
{
    // The text is hashed as given, without trimming, so a trailing newline gives another
    // fingerprint. Pass the trimmed `base64` to match a parsed certificate.
    return QString::fromLatin1(sha256(text.toUtf8()).toHex());
}

QString ZatcaCertificate::certDigest() const
{
    // The 32-byte digest becomes 64 hex characters, and their Base64 is 88 characters long;
    // encoding the raw digest would give 44.
    return QString::fromLatin1(fingerprintOf(base64).toLatin1().toBase64());
}

} // namespace zarvo
