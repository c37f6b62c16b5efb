#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace zarvo {

// A secp256k1 private scalar. The bytes are wiped when the value goes away;
// there is deliberately no text form.
class ZatcaPrivateKey {
public:
    // 32 big-endian bytes, 1 ≤ d < n (checked by the parsers, not here).
    explicit ZatcaPrivateKey(const std::array<uint8_t, 32>& scalar) : m_scalar(scalar) {}
    ZatcaPrivateKey(const ZatcaPrivateKey&) = default;
    ZatcaPrivateKey& operator=(const ZatcaPrivateKey&) = default;
    ~ZatcaPrivateKey();

    [[nodiscard]] const std::array<uint8_t, 32>& scalar() const { return m_scalar; }
    bool operator==(const ZatcaPrivateKey&) const = default;

private:
    std::array<uint8_t, 32> m_scalar;
};

// A secp256k1 public point, uncompressed (0x04, X, Y: 65 bytes).
struct ZatcaPublicKey {
    QByteArray point;
    bool operator==(const ZatcaPublicKey&) const = default;
};

struct ZatcaKeyPair {
    ZatcaPrivateKey privateKey;
    QString storedText; // PEM "EC PRIVATE KEY", as the key store keeps it
    ZatcaPublicKey publicKey;
};

// The e-invoicing unit's key operations. Signatures use the deterministic
// nonce of RFC 6979 (HMAC-SHA-256) and keep s as computed (no low-S
// normalisation), so one key and one digest always give the same bytes.
class ZatcaKeys {
public:
    [[nodiscard]] static ZatcaKeyPair generate();

    // SEC1 "EC PRIVATE KEY" or PKCS#8 "PRIVATE KEY" PEM text. Throws
    // ZatcaFormatException("could not decode the stored ZATCA key").
    [[nodiscard]] static ZatcaPrivateKey parsePrivateKey(const QString& text);

    // SEC1 DER (private scalar in as few bytes as it needs, curve, public
    // point) as PEM with no newline after the closing line.
    [[nodiscard]] static QString storedTextOf(const ZatcaPrivateKey& key);

    [[nodiscard]] static ZatcaPublicKey publicKeyOf(const ZatcaPrivateKey& key);
    // The 88-byte SubjectPublicKeyInfo DER.
    [[nodiscard]] static QByteArray publicKeySpkiDer(const ZatcaPublicKey& key);
    [[nodiscard]] static QString publicKeySpkiBase64(const ZatcaPublicKey& key);

    // True when the SubjectPublicKeyInfo holds this key's public point;
    // false for anything else, including bytes that do not parse.
    [[nodiscard]] static bool matchesSpki(const ZatcaPrivateKey& key, const QByteArray& spkiDer) noexcept;

    // ECDSA over the 32 given bytes as they are (no further hashing); DER
    // SEQUENCE { r, s }. Throws ZatcaArgumentError for another length.
    [[nodiscard]] static QByteArray signDigest(const QByteArray& digest, const ZatcaPrivateKey& key);

    // ECDSA-SHA256 over the 32 raw bytes of an invoice hash.
    [[nodiscard]] static QByteArray signInvoiceHash(const QByteArray& invoiceHash, const ZatcaPrivateKey& key);

    // Checks a DER signature over a 32-byte digest against a
    // SubjectPublicKeyInfo (OpenSSL's verifier). False for anything that
    // does not parse.
    [[nodiscard]] static bool verifyDigest(const QByteArray& digest, const QByteArray& derSignature,
                                           const QByteArray& spkiDer) noexcept;
    // The check that matches signInvoiceHash.
    [[nodiscard]] static bool verifyInvoiceHash(const QByteArray& invoiceHash, const QByteArray& derSignature,
                                                const QByteArray& spkiDer) noexcept;
};

} // namespace zarvo
