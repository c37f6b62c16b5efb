#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

namespace zarvo::devbackend {

// The development back-end's stand-in for the tax authority's certificate
// authority: a secp256k1 key made at start that issues the units'
// compliance and production certificates.
class EinvoicingCa {
public:
    EinvoicingCa();
    ~EinvoicingCa();
    EinvoicingCa(const EinvoicingCa&) = delete;
    EinvoicingCa& operator=(const EinvoicingCa&) = delete;

    // A certificate (DER) for the public key of a SubjectPublicKeyInfo,
    // valid from `notBefore` to `notAfter`. Throws std::runtime_error when
    // the key is not an EC key or OpenSSL fails.
    [[nodiscard]] QByteArray issue(const QByteArray& spkiDer, const QString& commonName, const QDateTime& notBefore,
                                   const QDateTime& notAfter) const;

    // The SubjectPublicKeyInfo DER inside a certificate (DER); empty when it
    // does not parse.
    [[nodiscard]] static QByteArray publicKeyOf(const QByteArray& certificateDer);

    // Whether a DER ECDSA signature over SHA-256 of `message` verifies with a
    // SubjectPublicKeyInfo.
    [[nodiscard]] static bool verify(const QByteArray& spkiDer, const QByteArray& message,
                                     const QByteArray& derSignature);

private:
    struct Key;
    std::unique_ptr<Key> m_key;
};

} // namespace zarvo::devbackend
