/*
 * Builds throwaway certificate chains in memory for TLS tests: a self-signed CA and a server
 * certificate signed by it, handed back as PEM text with the server's private key. Both
 * certificates start from the same unsigned template, then gain an issuer name and extensions, and
 * are signed last because the signature covers everything set before it. The CA's private key is
 * never exported. The public entry points differ only in whether the CA is fresh or shared.
 */
#include "test_ca.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace zarvo::devbackend {

namespace {
using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

void testCaCheck(bool ok, const char* what)
{
    if (!ok) {
        throw std::runtime_error(std::string("test CA: ") + what);
    }
}

PKey newKey()
{
    PKey key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    testCaCheck(key != nullptr, "key generation");
    return key;
}

// For a self-signed certificate pass the same pointer as `cert` and `issuer`. The public key must
// already be set, since the "hash" value is computed from it. X509_add_ext stores a copy, so the
// local extension is freed here.
void addExtension(X509* cert, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    testCaCheck(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

Cert newCertificate(EVP_PKEY* key, const char* commonName)
{
    Cert cert(X509_new(), &X509_free);
    testCaCheck(cert != nullptr, "certificate");
    // The version field counts from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // With the top bit clear, the DER integer needs no leading zero byte, so a first byte of 0xff
    // becomes 0x7f and the serial fits in 16 bytes.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Starting a day back tolerates a peer whose clock runs behind.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24 * 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Zarvo development"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return cert;
}

QByteArray pemOf(X509* cert)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // `data` points into the BIO's own buffer, so the bytes are copied before BIO_free.
    QByteArray out(data, int(size));
    BIO_free(bio);
    return out;
}

QByteArray pemOf(EVP_PKEY* key)
{
    BIO* bio = BIO_new(BIO_s_mem());
    // No cipher is given, so the key is written unencrypted and loads without a passphrase.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray out(data, int(size));
    BIO_free(bio);
    return out;
}
} // namespace

namespace {

struct Authority {
    PKey key{nullptr, &EVP_PKEY_free};
    Cert cert{nullptr, &X509_free};
};

Authority newAuthority()
{
    Authority ca;
    ca.key = newKey();
    ca.cert = newCertificate(ca.key.get(), "Zarvo development test CA");
    X509_set_issuer_name(ca.cert.get(), X509_get_subject_name(ca.cert.get()));
    // pathlen:0 lets this CA sign server certificates but no further CA beneath it.
    addExtension(ca.cert.get(), ca.cert.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    addExtension(ca.cert.get(), ca.cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(ca.cert.get(), ca.cert.get(), NID_subject_key_identifier, "hash");
    testCaCheck(X509_sign(ca.cert.get(), ca.key.get(), EVP_sha256()) > 0, "CA signature");
    return ca;
}

TestCertificates issue(const Authority& ca, const QStringList& dnsNames)
{
    PKey serverKey = newKey();
    Cert server = newCertificate(serverKey.get(), "Zarvo development back-end");
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca.cert.get()));
    std::string san = "IP:127.0.0.1,DNS:localhost";
    for (const QString& name : dnsNames) {
        san += ",DNS:" + name.toStdString();
    }
    addExtension(server.get(), ca.cert.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(server.get(), ca.cert.get(), NID_key_usage, "critical,digitalSignature");
    addExtension(server.get(), ca.cert.get(), NID_ext_key_usage, "serverAuth");
    addExtension(server.get(), ca.cert.get(), NID_subject_alt_name, san);
    testCaCheck(X509_sign(server.get(), ca.key.get(), EVP_sha256()) > 0, "server signature");
    return TestCertificates{pemOf(ca.cert.get()), pemOf(server.get()), pemOf(serverKey.get())};
}

} // namespace

TestCertificates TestCertificates::make(const QStringList& dnsNames) { return issue(newAuthority(), dnsNames); }

TestCertificates TestCertificates::makeUnderProcessCa(const QStringList& dnsNames)
{
    // Created on the first call and kept until the process ends, so a client trusting this CA
    // accepts the certificates of later calls too.
    static const Authority ca = newAuthority();
    return issue(ca, dnsNames);
}

QSslCertificate TestCertificates::caCertificate() const { return QSslCertificate(caCertificatePem, QSsl::Pem); }
QSslCertificate TestCertificates::serverCertificate() const
{
    return QSslCertificate(serverCertificatePem, QSsl::Pem);
}
// QSsl::Ec has to match the key type newKey generates.
QSslKey TestCertificates::serverKey() const { return QSslKey(serverKeyPem, QSsl::Ec, QSsl::Pem); }

} // namespace zarvo::devbackend
