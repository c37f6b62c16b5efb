#include "core/zatca/zatca_keys.h"

#include "core/zatca/der.h"
#include "core/zatca/pem.h"
#include "core/zatca/sha256.h"
#include "core/zatca/zatca_errors.h"

#include <memory>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <secp256k1.h>

namespace zarvo {

namespace {

constexpr auto kEcPublicKeyOid = "1.2.840.10045.2.1";
constexpr auto kSecp256k1Oid = "1.3.132.0.10";

struct BnFree {
    void operator()(BIGNUM* bn) const { BN_clear_free(bn); }
};
struct BnCtxFree {
    void operator()(BN_CTX* ctx) const { BN_CTX_free(ctx); }
};
struct PointFree {
    void operator()(EC_POINT* point) const { EC_POINT_clear_free(point); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;
using BnCtx = std::unique_ptr<BN_CTX, BnCtxFree>;
using Point = std::unique_ptr<EC_POINT, PointFree>;

struct Curve {
    EC_GROUP* group = nullptr;
    const BIGNUM* order = nullptr;
};

const Curve& curve()
{
    static const Curve instance = [] {
        Curve c;
        c.group = EC_GROUP_new_by_curve_name(NID_secp256k1);
        if (!c.group) {
            throw std::runtime_error("OpenSSL lacks secp256k1");
        }
        c.order = EC_GROUP_get0_order(c.group);
        return c;
    }();
    return instance;
}

struct SecpContextFree {
    void operator()(secp256k1_context* context) const { secp256k1_context_destroy(context); }
};

// The base-point multiplication of a signature runs in libsecp256k1, whose
// scalar multiplication is constant time and many times faster than
// OpenSSL's generic curve code. Its context is randomised once (blinding
// against side channels) and only read afterwards, which the library allows
// from any thread without a lock.
const secp256k1_context* secpContext()
{
    static const std::unique_ptr<secp256k1_context, SecpContextFree> context = [] {
        std::unique_ptr<secp256k1_context, SecpContextFree> created(secp256k1_context_create(SECP256K1_CONTEXT_NONE));
        if (!created) {
            throw std::bad_alloc();
        }
        std::array<unsigned char, 32> seed{};
        if (RAND_priv_bytes(seed.data(), int(seed.size())) != 1) {
            throw std::runtime_error("OpenSSL: RAND_priv_bytes");
        }
        const int randomized = secp256k1_context_randomize(created.get(), seed.data());
        OPENSSL_cleanse(seed.data(), seed.size());
        if (randomized != 1) {
            throw std::runtime_error("libsecp256k1: secp256k1_context_randomize");
        }
        return created;
    }();
    return context.get();
}

Bn newBn()
{
    Bn bn(BN_new());
    if (!bn) {
        throw std::bad_alloc();
    }
    return bn;
}

void check(int ok, const char* what)
{
    if (ok != 1) {
        throw std::runtime_error(std::string("OpenSSL: ") + what);
    }
}

Bn scalarBn(const ZatcaPrivateKey& key)
{
    Bn d(BN_bin2bn(key.scalar().data(), int(key.scalar().size()), nullptr));
    if (!d) {
        throw std::bad_alloc();
    }
    BN_set_flags(d.get(), BN_FLG_CONSTTIME);
    return d;
}

Point multiplyGenerator(const BIGNUM* scalar, BN_CTX* ctx)
{
    Point point(EC_POINT_new(curve().group));
    if (!point) {
        throw std::bad_alloc();
    }
    check(EC_POINT_mul(curve().group, point.get(), scalar, nullptr, nullptr, ctx), "EC_POINT_mul");
    return point;
}

QByteArray encodePoint(const EC_POINT* point, BN_CTX* ctx)
{
    QByteArray out(65, '\0');
    const size_t size = EC_POINT_point2oct(curve().group, point, POINT_CONVERSION_UNCOMPRESSED,
                                           reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()), ctx);
    if (size != 65) {
        throw std::runtime_error("OpenSSL: EC_POINT_point2oct");
    }
    return out;
}

// A private scalar must lie in [1, n − 1].
bool inRange(const BIGNUM* d)
{
    return !BN_is_zero(d) && !BN_is_negative(d) && BN_cmp(d, curve().order) < 0;
}

std::array<uint8_t, 32> toScalar(const BIGNUM* d)
{
    std::array<uint8_t, 32> bytes{};
    if (BN_bn2binpad(d, bytes.data(), int(bytes.size())) != 32) {
        throw std::runtime_error("OpenSSL: BN_bn2binpad");
    }
    return bytes;
}

[[noreturn]] void undecodable()
{
    throw ZatcaFormatException(QStringLiteral("could not decode the stored ZATCA key"));
}

// ECPrivateKey (RFC 5915): version 1, the scalar, [0] curve, [1] public key.
ZatcaPrivateKey parseSec1(QByteArrayView der)
{
    const der::Element outer = der::single(der);
    if (outer.tag != der::tag::sequence) {
        undecodable();
    }
    der::Reader reader(outer.content);
    const der::Element version = reader.next(der::tag::integer);
    if (version.content != QByteArrayView("\x01", 1)) {
        undecodable();
    }
    const QByteArrayView scalar = reader.next(der::tag::octetString).content;
    while (!reader.atEnd()) {
        const der::Element field = reader.next();
        if (field.tag == 0xA0) {
            const der::Element curveOid = der::single(field.content);
            if (curveOid.tag != der::tag::oid || der::oidText(curveOid.content) != QLatin1String(kSecp256k1Oid)) {
                undecodable();
            }
        }
    }
    qsizetype start = 0;
    while (start < scalar.size() && scalar[start] == 0) {
        ++start;
    }
    if (scalar.size() - start > 32 || scalar.isEmpty()) {
        undecodable();
    }
    Bn d(BN_bin2bn(reinterpret_cast<const unsigned char*>(scalar.data()), int(scalar.size()), nullptr));
    if (!d || !inRange(d.get())) {
        undecodable();
    }
    return ZatcaPrivateKey(toScalar(d.get()));
}

// PrivateKeyInfo (RFC 5208) around an ECPrivateKey on secp256k1.
ZatcaPrivateKey parsePkcs8(QByteArrayView der)
{
    const der::Element outer = der::single(der);
    if (outer.tag != der::tag::sequence) {
        undecodable();
    }
    der::Reader reader(outer.content);
    const der::Element version = reader.next(der::tag::integer);
    if (version.content != QByteArrayView("\x00", 1)) {
        undecodable();
    }
    const QList<der::Element> algorithm = der::children(reader.next(der::tag::sequence).content);
    if (algorithm.size() != 2 || algorithm[0].tag != der::tag::oid || algorithm[1].tag != der::tag::oid ||
        der::oidText(algorithm[0].content) != QLatin1String(kEcPublicKeyOid) ||
        der::oidText(algorithm[1].content) != QLatin1String(kSecp256k1Oid)) {
        undecodable();
    }
    return parseSec1(reader.next(der::tag::octetString).content);
}

// The public point of a SubjectPublicKeyInfo on secp256k1.
QByteArrayView spkiPoint(QByteArrayView spkiDer)
{
    const der::Element outer = der::single(spkiDer);
    if (outer.tag != der::tag::sequence) {
        throw ZatcaFormatException(QStringLiteral("not a SubjectPublicKeyInfo"));
    }
    der::Reader reader(outer.content);
    const QList<der::Element> algorithm = der::children(reader.next(der::tag::sequence).content);
    if (algorithm.size() != 2 || algorithm[0].tag != der::tag::oid || algorithm[1].tag != der::tag::oid ||
        der::oidText(algorithm[0].content) != QLatin1String(kEcPublicKeyOid) ||
        der::oidText(algorithm[1].content) != QLatin1String(kSecp256k1Oid)) {
        throw ZatcaFormatException(QStringLiteral("not a secp256k1 public key"));
    }
    const QByteArrayView point = der::bitStringBytes(reader.next(der::tag::bitString));
    if (!reader.atEnd()) {
        throw ZatcaFormatException(QStringLiteral("not a SubjectPublicKeyInfo"));
    }
    return point;
}

using Block = std::array<uint8_t, 32>;

QByteArrayView bytesOf(const Block& block)
{
    return QByteArrayView(reinterpret_cast<const char*>(block.data()), qsizetype(block.size()));
}

} // namespace

ZatcaPrivateKey::~ZatcaPrivateKey()
{
    OPENSSL_cleanse(m_scalar.data(), m_scalar.size());
}

ZatcaKeyPair ZatcaKeys::generate()
{
    Bn d = newBn();
    do {
        check(BN_priv_rand_range(d.get(), curve().order), "BN_priv_rand_range");
    } while (BN_is_zero(d.get()));
    ZatcaPrivateKey key(toScalar(d.get()));
    return ZatcaKeyPair{key, storedTextOf(key), publicKeyOf(key)};
}

ZatcaPrivateKey ZatcaKeys::parsePrivateKey(const QString& text)
{
    try {
        const QList<QByteArray> sec1 = Pem::derBlocks(text, QStringLiteral("EC PRIVATE KEY"));
        if (!sec1.isEmpty()) {
            return parseSec1(sec1.first());
        }
        const QList<QByteArray> pkcs8 = Pem::derBlocks(text, QStringLiteral("PRIVATE KEY"));
        if (!pkcs8.isEmpty()) {
            return parsePkcs8(pkcs8.first());
        }
    } catch (const ZatcaFormatException&) {
    }
    undecodable();
}

QString ZatcaKeys::storedTextOf(const ZatcaPrivateKey& key)
{
    const auto& scalar = key.scalar();
    size_t start = 0;
    while (start < scalar.size() - 1 && scalar[start] == 0) {
        ++start;
    }
    const QByteArray minimal(reinterpret_cast<const char*>(scalar.data() + start), qsizetype(scalar.size() - start));
    QByteArray der = der::sequence({der::smallInteger(1), der::octetString(minimal),
                                    der::context(0, der::oid(kSecp256k1Oid)),
                                    der::context(1, der::bitString(publicKeyOf(key).point))});
    const QString text = QStringLiteral("-----BEGIN EC PRIVATE KEY-----\n") + Pem::base64Lines(der) +
                         QStringLiteral("\n-----END EC PRIVATE KEY-----");
    OPENSSL_cleanse(der.data(), size_t(der.size()));
    return text;
}

ZatcaPublicKey ZatcaKeys::publicKeyOf(const ZatcaPrivateKey& key)
{
    BnCtx ctx(BN_CTX_new());
    const Bn d = scalarBn(key);
    const Point point = multiplyGenerator(d.get(), ctx.get());
    return ZatcaPublicKey{encodePoint(point.get(), ctx.get())};
}

QByteArray ZatcaKeys::publicKeySpkiDer(const ZatcaPublicKey& key)
{
    return der::sequence({der::sequence({der::oid(kEcPublicKeyOid), der::oid(kSecp256k1Oid)}),
                          der::bitString(key.point)});
}

QString ZatcaKeys::publicKeySpkiBase64(const ZatcaPublicKey& key)
{
    return QString::fromLatin1(publicKeySpkiDer(key).toBase64());
}

bool ZatcaKeys::matchesSpki(const ZatcaPrivateKey& key, const QByteArray& spkiDer) noexcept
{
    try {
        const QByteArrayView encoded = spkiPoint(spkiDer);
        BnCtx ctx(BN_CTX_new());
        Point given(EC_POINT_new(curve().group));
        if (!ctx || !given ||
            EC_POINT_oct2point(curve().group, given.get(), reinterpret_cast<const unsigned char*>(encoded.data()),
                               size_t(encoded.size()), ctx.get()) != 1) {
            return false;
        }
        const Bn d = scalarBn(key);
        const Point own = multiplyGenerator(d.get(), ctx.get());
        return EC_POINT_cmp(curve().group, given.get(), own.get(), ctx.get()) == 0;
    } catch (...) {
        return false;
    }
}

namespace {

// libsecp256k1's RFC 6979 nonce (HMAC-SHA-256 over the key and the digest
// reduced modulo n, retried by its counter), kept so the signature's s can be
// given back in the form the nonce makes.
struct NonceSeen {
    std::array<unsigned char, 32> nonce{};
};

int rfc6979Seen(unsigned char* nonce32, const unsigned char* msg32, const unsigned char* key32,
                const unsigned char* algo16, void* data, unsigned int attempt)
{
    const int made = secp256k1_nonce_function_rfc6979(nonce32, msg32, key32, algo16, nullptr, attempt);
    if (made == 1) {
        std::copy(nonce32, nonce32 + 32, static_cast<NonceSeen*>(data)->nonce.begin());
    }
    return made;
}

} // namespace

QByteArray ZatcaKeys::signDigest(const QByteArray& digest, const ZatcaPrivateKey& key)
{
    if (digest.size() != 32) {
        throw ZatcaArgumentError(QStringLiteral("digest"), QStringLiteral("expected a 32-byte SHA-256 digest"),
                                 digest.size());
    }
    // RFC 6979 with SHA-256, signed by libsecp256k1 (constant time, the
    // library's own nonce). The library folds s to its low form; the
    // signature is given as RFC 6979 makes it, s = k⁻¹ (e + d·r) mod n,
    // deliberately not folded, so the fold is undone where it happened.
    const unsigned char* message = reinterpret_cast<const unsigned char*>(digest.constData());
    NonceSeen seen;
    secp256k1_ecdsa_signature signature;
    if (secp256k1_ecdsa_sign(secpContext(), &signature, message, key.scalar().data(), rfc6979Seen, &seen) != 1) {
        OPENSSL_cleanse(seen.nonce.data(), seen.nonce.size());
        throw std::runtime_error("libsecp256k1: secp256k1_ecdsa_sign");
    }
    std::array<unsigned char, 64> compact{};
    secp256k1_ecdsa_signature_serialize_compact(secpContext(), compact.data(), &signature);

    const Curve& c = curve();
    BnCtx ctx(BN_CTX_new());
    if (!ctx) {
        OPENSSL_cleanse(seen.nonce.data(), seen.nonce.size());
        throw std::bad_alloc();
    }
    const Bn d = scalarBn(key);
    Bn e(BN_bin2bn(message, 32, nullptr));
    Bn k(BN_bin2bn(seen.nonce.data(), 32, nullptr));
    OPENSSL_cleanse(seen.nonce.data(), seen.nonce.size());
    Bn r(BN_bin2bn(compact.data(), 32, nullptr));
    Bn s(BN_bin2bn(compact.data() + 32, 32, nullptr));
    if (!e || !k || !r || !s) {
        throw std::bad_alloc();
    }
    BN_set_flags(k.get(), BN_FLG_CONSTTIME);
    Bn made = newBn();
    Bn wanted = newBn();
    check(BN_mod_mul(made.get(), k.get(), s.get(), c.order, ctx.get()), "BN_mod_mul");
    check(BN_mod_mul(wanted.get(), d.get(), r.get(), c.order, ctx.get()), "BN_mod_mul");
    check(BN_mod_add(wanted.get(), wanted.get(), e.get(), c.order, ctx.get()), "BN_mod_add");
    if (BN_cmp(made.get(), wanted.get()) != 0) {
        check(BN_sub(s.get(), c.order, s.get()), "BN_sub");
    }
    const Block rBytes = toScalar(r.get());
    const Block sBytes = toScalar(s.get());
    return der::sequence({der::unsignedInteger(bytesOf(rBytes)), der::unsignedInteger(bytesOf(sBytes))});
}

QByteArray ZatcaKeys::signInvoiceHash(const QByteArray& invoiceHash, const ZatcaPrivateKey& key)
{
    if (invoiceHash.size() != 32) {
        throw ZatcaArgumentError(QStringLiteral("invoiceHash"),
                                 QStringLiteral("expected the 32 raw bytes of the invoice hash"), invoiceHash.size());
    }
    return signDigest(sha256(invoiceHash), key);
}

bool ZatcaKeys::verifyDigest(const QByteArray& digest, const QByteArray& derSignature,
                             const QByteArray& spkiDer) noexcept
{
    try {
        if (digest.size() != 32) {
            return false;
        }
        spkiPoint(spkiDer); // secp256k1 keys only
        const auto* cursor = reinterpret_cast<const unsigned char*>(spkiDer.constData());
        std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> pkey(d2i_PUBKEY(nullptr, &cursor, long(spkiDer.size())),
                                                            EVP_PKEY_free);
        if (!pkey) {
            return false;
        }
        std::unique_ptr<EVP_PKEY_CTX, void (*)(EVP_PKEY_CTX*)> ctx(EVP_PKEY_CTX_new(pkey.get(), nullptr),
                                                                   EVP_PKEY_CTX_free);
        if (!ctx || EVP_PKEY_verify_init(ctx.get()) != 1) {
            return false;
        }
        return EVP_PKEY_verify(ctx.get(), reinterpret_cast<const unsigned char*>(derSignature.constData()),
                               size_t(derSignature.size()), reinterpret_cast<const unsigned char*>(digest.constData()),
                               size_t(digest.size())) == 1;
    } catch (...) {
        return false;
    }
}

bool ZatcaKeys::verifyInvoiceHash(const QByteArray& invoiceHash, const QByteArray& derSignature,
                                  const QByteArray& spkiDer) noexcept
{
    if (invoiceHash.size() != 32) {
        return false;
    }
    return verifyDigest(sha256(invoiceHash), derSignature, spkiDer);
}

} // namespace zarvo
