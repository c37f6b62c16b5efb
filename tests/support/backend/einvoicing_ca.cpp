/*
 * Generates a signing key per object, issues X.509 certificates with it, and reads and verifies
 * the public keys that go with them. The constructor makes the key and issue() signs with it,
 * while publicKeyOf() and verify() are static and use no object state. Public keys travel as
 * SubjectPublicKeyInfo DER, so what publicKeyOf() returns can go straight into verify().
 */
#include "einvoicing_ca.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <stdexcept>

namespace zarvo::devbackend {

namespace {
void einvoicingCaCheck(bool ok, const char* what)
{
    if (!ok) {
        throw std::runtime_error(std::string("e-invoicing CA: ") + what);
    }
}

// Gives the caller a key to free, or null when the bytes do not parse. d2i_PUBKEY advances the
// pointer it is handed, hence the local variable.
EVP_PKEY* keyFromSpki(const QByteArray& spkiDer)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(spkiDer.constData());
    return d2i_PUBKEY(nullptr, &bytes, long(spkiDer.size()));
}

void addName(X509_NAME* name, const char* field, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(utf8.constData()),
                               int(utf8.size()), -1, 0);
}
} // namespace

struct EinvoicingCa::Key {
    EVP_PKEY* key = nullptr;
    // EVP_PKEY_free accepts null, so a Key whose generation failed can still be destroyed.
    ~Key() { EVP_PKEY_free(key); }
};

EinvoicingCa::EinvoicingCa() : m_key(std::make_unique<Key>())
{
    m_key->key = EVP_EC_gen("secp256k1");
    einvoicingCaCheck(m_key->key != nullptr, "key generation");
}

// Defaulted here because the header only declares Key, and unique_ptr needs the complete type to
// delete it.
EinvoicingCa::~EinvoicingCa() = default;

QByteArray EinvoicingCa::issue(const QByteArray& spkiDer, const QString& commonName, const QDateTime& notBefore,
                               const QDateTime& notAfter) const
{
    EVP_PKEY* subjectKey = keyFromSpki(spkiDer);
    einvoicingCaCheck(subjectKey != nullptr, "the public key does not parse");
    X509* cert = X509_new();
    // X.509 versions count from zero, so 2 means v3.
    X509_set_version(cert, 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the positive serial within 16 DER bytes: a first byte of 0xff
    // becomes 0x7f and needs no zero byte in front.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert));
    BN_free(bn);
    ASN1_TIME_set(X509_getm_notBefore(cert), time_t(notBefore.toSecsSinceEpoch()));
    ASN1_TIME_set(X509_getm_notAfter(cert), time_t(notAfter.toSecsSinceEpoch()));
    X509_set_pubkey(cert, subjectKey);
    EVP_PKEY_free(subjectKey);
    addName(X509_get_subject_name(cert), "C", QStringLiteral("SA"));
    addName(X509_get_subject_name(cert), "CN", commonName);
    X509_NAME* issuer = X509_get_issuer_name(cert);
    addName(issuer, "DC", QStringLiteral("dev"));
    addName(issuer, "CN", QStringLiteral("Zarvo Development E-Invoicing CA"));
    const bool signedOk = X509_sign(cert, m_key->key, EVP_sha256()) > 0;
    QByteArray der;
    if (signedOk) {
        // The first call only measures; the second writes and moves `out` past the end, so `der`
        // is returned rather than `out`.
        const int length = i2d_X509(cert, nullptr);
        der.resize(length);
        auto* out = reinterpret_cast<unsigned char*>(der.data());
        i2d_X509(cert, &out);
    }
    // Freed before the check below, which throws when signing failed.
    X509_free(cert);
    einvoicingCaCheck(signedOk, "signing");
    return der;
}

QByteArray EinvoicingCa::publicKeyOf(const QByteArray& certificateDer)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(certificateDer.constData());
    X509* cert = d2i_X509(nullptr, &bytes, long(certificateDer.size()));
    if (!cert) {
        return {};
    }
    QByteArray spki;
    // The key is borrowed from the certificate, so it is not freed here and must be used before
    // X509_free.
    if (EVP_PKEY* key = X509_get0_pubkey(cert)) {
        const int length = i2d_PUBKEY(key, nullptr);
        if (length > 0) {
            spki.resize(length);
            auto* out = reinterpret_cast<unsigned char*>(spki.data());
            i2d_PUBKEY(key, &out);
        }
    }
    X509_free(cert);
    return spki;
}

bool EinvoicingCa::verify(const QByteArray& spkiDer, const QByteArray& message, const QByteArray& derSignature)
{
    EVP_PKEY* key = keyFromSpki(spkiDer);
    if (!key) {
        return false;
    }
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // OpenSSL can report errors as negative numbers, so only exactly 1 counts as success.
    bool ok = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key) == 1 &&
              EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(derSignature.constData()),
                               size_t(derSignature.size()), reinterpret_cast<const unsigned char*>(message.constData()),
                               size_t(message.size())) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}

} // namespace zarvo::devbackend
