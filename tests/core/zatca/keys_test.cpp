#include "core/zatca/zatca_keys.h"

#include "core/zatca/der.h"
#include "core/zatca/pem.h"
#include "core/zatca/zatca_errors.h"
#include "support/test_dirs.h"
#include "zatca_fixtures.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

// secp256k1's group order n.
const QByteArray kOrder = QByteArray::fromHex("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFEBAAEDCE6AF48A03BBFD25E8CD0364141");

ZatcaPrivateKey keyFromHex(const char* hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    std::array<uint8_t, 32> scalar{};
    std::copy(bytes.begin(), bytes.end(), scalar.begin() + (32 - bytes.size()));
    return ZatcaPrivateKey(scalar);
}

QString opensslText(const QString& keyPem, const QStringList& arguments)
{
    TempDir temp;
    writeText(temp.filePath(QStringLiteral("key.pem")), keyPem);
    const ToolResult result = runTool(QStringLiteral("openssl"),
                                      QStringList{QStringLiteral("ec"), QStringLiteral("-in"),
                                                  temp.filePath(QStringLiteral("key.pem"))} +
                                          arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return QString::fromLatin1(result.out);
}

// The bytes of an "openssl ec -text" block ("priv", "pub"): the indented
// hex lines after its label.
QByteArray hexBlock(const QString& text, const QString& label)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const qsizetype at = lines.indexOf(label + QLatin1Char(':'));
    if (at < 0) {
        return {};
    }
    QByteArray hex;
    for (qsizetype i = at + 1; i < lines.size() && lines[i].startsWith(QLatin1Char(' ')); ++i) {
        hex += lines[i].trimmed().remove(QLatin1Char(':')).toLatin1();
    }
    return QByteArray::fromHex(hex);
}

QString sec1Pem(const QByteArray& der)
{
    return QStringLiteral("-----BEGIN EC PRIVATE KEY-----\n") + Pem::base64Lines(der) +
           QStringLiteral("\n-----END EC PRIVATE KEY-----");
}

TEST(ZatcaKeys, StoredTextIsSec1PemThatOpensslReads)
{
    const ZatcaKeyPair pair = ZatcaKeys::generate();
    EXPECT_TRUE(pair.storedText.startsWith(QStringLiteral("-----BEGIN EC PRIVATE KEY-----\n")));
    EXPECT_TRUE(pair.storedText.endsWith(QStringLiteral("\n-----END EC PRIVATE KEY-----")));
    EXPECT_EQ(ZatcaKeys::parsePrivateKey(pair.storedText), pair.privateKey);
    EXPECT_EQ(ZatcaKeys::publicKeyOf(pair.privateKey), pair.publicKey);
    EXPECT_EQ(pair.publicKey.point.size(), 65);

    const QString text = opensslText(pair.storedText, {QStringLiteral("-text"), QStringLiteral("-noout")});
    EXPECT_TRUE(text.contains(QStringLiteral("ASN1 OID: secp256k1"))) << text.toStdString();
    EXPECT_EQ(hexBlock(text, QStringLiteral("pub")), pair.publicKey.point);
    QByteArray priv = hexBlock(text, QStringLiteral("priv")).right(32);
    priv.prepend(QByteArray(32 - priv.size(), '\0'));
    EXPECT_EQ(priv, QByteArray(reinterpret_cast<const char*>(pair.privateKey.scalar().data()), 32));

    // openssl's own SubjectPublicKeyInfo equals ours.
    TempDir temp;
    writeText(temp.filePath(QStringLiteral("key.pem")), pair.storedText);
    const ToolResult spki = runTool(QStringLiteral("openssl"),
                                    {QStringLiteral("ec"), QStringLiteral("-in"), temp.filePath(QStringLiteral("key.pem")),
                                     QStringLiteral("-pubout"), QStringLiteral("-outform"), QStringLiteral("DER")});
    EXPECT_EQ(spki.out, ZatcaKeys::publicKeySpkiDer(pair.publicKey));
    EXPECT_EQ(ZatcaKeys::publicKeySpkiDer(pair.publicKey).size(), 88);
    EXPECT_EQ(ZatcaKeys::publicKeySpkiBase64(pair.publicKey), QString::fromLatin1(spki.out.toBase64()));
}

TEST(ZatcaKeys, AScalarWithALeadingZeroByteIsStoredIn31Bytes)
{
    const ZatcaPrivateKey key = keyFromHex("00A1B2C3D4E5F60718293A4B5C6D7E8F90A1B2C3D4E5F60718293A4B5C6D7E8F");
    const QString stored = ZatcaKeys::storedTextOf(key);
    const QByteArray der = Pem::derBlocks(stored, QStringLiteral("EC PRIVATE KEY")).first();
    der::Reader reader(der::single(der).content);
    (void)reader.next(der::tag::integer);
    EXPECT_EQ(reader.next(der::tag::octetString).content.size(), 31);
    EXPECT_EQ(ZatcaKeys::parsePrivateKey(stored), key);
    const QString text = opensslText(stored, {QStringLiteral("-text"), QStringLiteral("-noout")});
    EXPECT_EQ(hexBlock(text, QStringLiteral("pub")), ZatcaKeys::publicKeyOf(key).point);
}

TEST(ZatcaKeys, ReadsPkcs8AndRefusesAnythingElse)
{
    const ZatcaKeyPair pair = ZatcaKeys::generate();
    TempDir temp;
    writeText(temp.filePath(QStringLiteral("key.pem")), pair.storedText);
    const ToolResult pkcs8 = runTool(QStringLiteral("openssl"),
                                     {QStringLiteral("pkcs8"), QStringLiteral("-topk8"), QStringLiteral("-nocrypt"),
                                      QStringLiteral("-in"), temp.filePath(QStringLiteral("key.pem"))});
    ASSERT_EQ(pkcs8.exitCode, 0);
    EXPECT_EQ(ZatcaKeys::parsePrivateKey(QString::fromLatin1(pkcs8.out)), pair.privateKey);

    const ToolResult p256 = runTool(QStringLiteral("openssl"), {QStringLiteral("ecparam"), QStringLiteral("-name"),
                                                                QStringLiteral("prime256v1"), QStringLiteral("-genkey"),
                                                                QStringLiteral("-noout")});
    const auto sec1 = [](const QByteArray& scalar) {
        return sec1Pem(der::sequence({der::smallInteger(1), der::octetString(scalar)}));
    };
    const QStringList refused = {
        QString(),
        QStringLiteral("-----BEGIN EC PRIVATE KEY-----\nbm90IGEga2V5\n-----END EC PRIVATE KEY-----"),
        QStringLiteral("-----BEGIN EC PRIVATE KEY-----\n!!!!\n-----END EC PRIVATE KEY-----"),
        QString::fromLatin1(p256.out), // another curve
        sec1(QByteArray(32, '\0')), // zero scalar
        sec1(kOrder), // scalar = n
        pair.storedText.left(pair.storedText.size() / 2),
    };
    for (const QString& text : refused) {
        try {
            (void)ZatcaKeys::parsePrivateKey(text);
            ADD_FAILURE() << "accepted " << text.toStdString();
        } catch (const ZatcaFormatException& e) {
            EXPECT_EQ(e.message(), QStringLiteral("could not decode the stored ZATCA key"));
        }
    }
}

TEST(ZatcaKeys, MatchesSpkiNeverThrows)
{
    const ZatcaKeyPair pair = ZatcaKeys::generate();
    const ZatcaKeyPair other = ZatcaKeys::generate();
    const QByteArray spki = ZatcaKeys::publicKeySpkiDer(pair.publicKey);
    EXPECT_TRUE(ZatcaKeys::matchesSpki(pair.privateKey, spki));
    EXPECT_FALSE(ZatcaKeys::matchesSpki(other.privateKey, spki));
    EXPECT_FALSE(ZatcaKeys::matchesSpki(pair.privateKey, QByteArray()));
    EXPECT_FALSE(ZatcaKeys::matchesSpki(pair.privateKey, spki.left(40)));
    QByteArray offCurve = spki;
    offCurve[87] = char(offCurve[87] ^ 1);
    EXPECT_FALSE(ZatcaKeys::matchesSpki(pair.privateKey, offCurve));
    for (int i = 0; i < 50; ++i) {
        QByteArray noise(QRandomGenerator::global()->bounded(1, 120), '\0');
        for (char& byte : noise) {
            byte = char(QRandomGenerator::global()->bounded(256));
        }
        EXPECT_FALSE(ZatcaKeys::matchesSpki(pair.privateKey, noise));
    }
}

TEST(ZatcaKeys, DigestsOfTheWrongLengthAreRefused)
{
    const ZatcaKeyPair pair = ZatcaKeys::generate();
    for (int length : {0, 31, 33}) {
        try {
            (void)ZatcaKeys::signDigest(QByteArray(length, 'x'), pair.privateKey);
            ADD_FAILURE() << "signed a " << length << "-byte digest";
        } catch (const ZatcaArgumentError& e) {
            EXPECT_EQ(e.name(), QStringLiteral("digest"));
            EXPECT_EQ(e.message(), QStringLiteral("expected a 32-byte SHA-256 digest"));
            EXPECT_EQ(e.value(), length);
        }
        try {
            (void)ZatcaKeys::signInvoiceHash(QByteArray(length, 'x'), pair.privateKey);
            ADD_FAILURE() << "signed a " << length << "-byte hash";
        } catch (const ZatcaArgumentError& e) {
            EXPECT_EQ(e.name(), QStringLiteral("invoiceHash"));
            EXPECT_EQ(e.message(), QStringLiteral("expected the 32 raw bytes of the invoice hash"));
            EXPECT_EQ(e.value(), length);
        }
    }
}

TEST(ZatcaKeys, DeterministicSignaturesEqualPythonEcdsa)
{
    // 22 keys and digests, the first with a leading zero byte; the last two
    // digests are not below the group's order (all ones, and the order
    // itself), where RFC 6979 reduces the digest before it seeds the nonce.
    const QList<QByteArray> pastTheOrder = {
        QByteArray(32, char(0xFF)),
        QByteArray::fromHex("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFEBAAEDCE6AF48A03BBFD25E8CD0364141"),
    };
    QStringList requests;
    QList<QByteArray> ours;
    QList<ZatcaPrivateKey> keys;
    QList<QByteArray> digests;
    for (int i = 0; i < 22; ++i) {
        const QByteArray seed = QByteArray("zarvo-rfc6979-") + QByteArray::number(i);
        QByteArray scalar = QCryptographicHash::hash(QByteArray(seed + "-key"), QCryptographicHash::Sha256);
        if (i == 0) {
            scalar[0] = 0;
        }
        std::array<uint8_t, 32> bytes{};
        std::copy(scalar.begin(), scalar.end(), bytes.begin());
        keys.append(ZatcaPrivateKey(bytes));
        digests.append(i < 20 ? QCryptographicHash::hash(QByteArray(seed + "-digest"), QCryptographicHash::Sha256)
                              : pastTheOrder[i - 20]);
        const QByteArray signature = ZatcaKeys::signDigest(digests.last(), keys.last());
        EXPECT_EQ(ZatcaKeys::signDigest(digests.last(), keys.last()), signature) << "not deterministic at " << i;
        EXPECT_TRUE(ZatcaKeys::verifyDigest(digests.last(), signature,
                                            ZatcaKeys::publicKeySpkiDer(ZatcaKeys::publicKeyOf(keys.last()))));
        ours.append(signature);
        requests.append(QString::fromLatin1(scalar.toHex() + ' ' + digests.last().toHex()));
    }
    const char* script = R"py(
import sys, hashlib, ecdsa
from ecdsa.util import sigencode_der
for line in sys.stdin:
    d, digest = line.split()
    key = ecdsa.SigningKey.from_secret_exponent(int(d, 16), curve=ecdsa.SECP256k1, hashfunc=hashlib.sha256)
    print(key.sign_digest_deterministic(bytes.fromhex(digest), hashfunc=hashlib.sha256, sigencode=sigencode_der).hex())
)py";
    const ToolResult python = runTool(systemPython(), {QStringLiteral("-c"), QString::fromLatin1(script)},
                                      requests.join(u'\n').toLatin1() + '\n');
    ASSERT_EQ(python.exitCode, 0) << python.err.toStdString();
    const QList<QByteArray> theirs = python.out.trimmed().split('\n');
    ASSERT_EQ(theirs.size(), 22);
    int highS = 0;
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(ours[i].toHex(), theirs[i]) << "signature " << i;
        const QList<der::Element> rs = der::children(der::single(ours[i]).content);
        QByteArray s = rs[1].content.toByteArray();
        s = QByteArray(33 - s.size(), '\0') + s;
        highS += s.mid(1) > QByteArray::fromHex("7FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF5D576E7357A4501DDFE92F46681B20A0") ? 1 : 0;
    }
    // s is kept as computed: some of them are in the upper half.
    EXPECT_GT(highS, 0);
}

} // namespace
} // namespace zarvo
