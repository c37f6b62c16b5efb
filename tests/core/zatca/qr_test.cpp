#include "core/zatca/zatca_qr.h"

#include "core/zatca/ubl_invoice_builder.h"
#include "core/zatca/zatca_canonicalizer.h"
#include "core/zatca/zatca_certificate.h"
#include "core/zatca/zatca_invoice_signer.h"
#include "core/zatca/zatca_keys.h"
#include "support/test_dirs.h"
#include "zatca_fixtures.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <qrencode.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

QString base64Of(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

TEST(ZatcaQr, EncodesAndDecodesTlvRecords)
{
    const QByteArray tlv = ZatcaQr::encode({{1, "Zarvo"}, {2, "399999999900003"}, {8, QByteArray("\x00\xFF", 2)}});
    EXPECT_EQ(tlv, QByteArray("\x01\x05Zarvo\x02\x0F" "399999999900003\x08\x02\x00\xFF", 28));
    const auto decoded = ZatcaQr::decode(base64Of(tlv));
    EXPECT_EQ(decoded, (std::map<int, QByteArray>{{1, "Zarvo"}, {2, "399999999900003"}, {8, QByteArray("\x00\xFF", 2)}}));

    // A repeated tag keeps its last value; one trailing byte is ignored.
    EXPECT_EQ(ZatcaQr::decode(base64Of(QByteArray("\x01\x01" "a\x01\x01" "b\x07", 7))),
              (std::map<int, QByteArray>{{1, "b"}}));
}

TEST(ZatcaQr, ValuesAreLimitedTo255Bytes)
{
    const QString fits = QString(100, QChar(0x0642)); // 100 Arabic letters: 200 bytes
    EXPECT_NO_THROW((void)ZatcaQr::encode({{1, fits.toUtf8()}}));
    const QString tooLong = QString(130, QChar(0x0642)); // 260 bytes
    try {
        (void)ZatcaQr::encode({{1, tooLong.toUtf8()}});
        FAIL() << "a 260-byte value was encoded";
    } catch (const ZatcaQrException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("tag 1 is 260 bytes; one length byte holds 255"));
    }
    EXPECT_NO_THROW((void)ZatcaQr::encode({{1, QByteArray(255, 'x')}}));
}

TEST(ZatcaQr, TruncatedOrForeignTextIsRefused)
{
    const QString truncated = base64Of(QByteArray("\x01\x09" "abc", 5));
    try {
        (void)ZatcaQr::decode(truncated);
        FAIL() << "decoded a truncated record";
    } catch (const ZatcaQrException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("tag 1 runs past the end"));
    }
    EXPECT_THROW((void)ZatcaQr::decode(QStringLiteral("not base64!")), ZatcaFormatException);
    EXPECT_EQ(ZatcaQr::tryDecode(truncated), std::nullopt);
    EXPECT_EQ(ZatcaQr::tryDecode(QStringLiteral("***")), std::nullopt);
    EXPECT_EQ(ZatcaQr::tryDecode(QStringLiteral("شسي")), std::nullopt);
    EXPECT_EQ(ZatcaQr::tryDecode(base64Of(ZatcaQr::encode({{1, "only the seller"}}))), std::nullopt);

    // The five-tag QR of an unsigned sale is still found; the text is trimmed.
    const QByteArray simple = ZatcaQr::encode(
        {{1, "Store"}, {2, "399999999900003"}, {3, "2024-03-10T12:45:30Z"}, {4, "53.21"}, {5, "4.66"}});
    const auto found = ZatcaQr::tryDecode(QStringLiteral("  ") + base64Of(simple) + QStringLiteral("\n"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->size(), 5u);
}

TEST(ZatcaQr, FromTheUnsignedInvoice)
{
    const ZatcaKeyPair pair = ZatcaKeys::generate();
    ZatcaCertificate certificate;
    certificate.publicKeyInfo = ZatcaKeys::publicKeySpkiDer(pair.publicKey);
    certificate.signature = QByteArray(71, '\x30');

    QString xml = UblInvoiceBuilder::simplifiedInvoice(sampleIssuedAt(), ZatcaSaleInvoice{}, samplePosition(),
                                                       multiBucketSale(), sampleSeller());
    const auto qrOf = [&](const QString& text) {
        return ZatcaQr::decode(ZatcaQr::forDocument(certificate, ZatcaCanonicalizer::parse(text),
                                                    QStringLiteral("HASH="), QStringLiteral("SIG=")));
    };
    const auto entries = qrOf(xml);
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(QString::fromUtf8(entries.at(1)), multiBucketSale().sellerName);
    EXPECT_EQ(entries.at(2), QByteArray("399999999900003"));
    EXPECT_EQ(entries.at(3), QByteArray("2024-03-10T12:45:30Z"));
    EXPECT_EQ(entries.at(4), QByteArray("53.21"));
    EXPECT_EQ(entries.at(5), QByteArray("4.66"));
    EXPECT_EQ(entries.at(6), QByteArray("HASH="));
    EXPECT_EQ(entries.at(7), QByteArray("SIG="));
    EXPECT_EQ(entries.at(8), certificate.publicKeyInfo);
    EXPECT_EQ(entries.at(9), certificate.signature);

    // Entity references come back as the characters; a time with Z gets no second one.
    QString variant = xml;
    variant.replace(QStringLiteral("<cbc:IssueTime>12:45:30Z</cbc:IssueTime>"),
                    QStringLiteral("<cbc:IssueTime>12:45:30z</cbc:IssueTime>"));
    variant.replace(QStringLiteral("شركة زارفو للتجارة | Zarvo Trading Co."),
                    QStringLiteral("  Zarvo &amp; Co &#x41;  "));
    const auto changed = qrOf(variant);
    EXPECT_EQ(changed.at(1), QByteArray("Zarvo & Co A"));
    EXPECT_EQ(changed.at(3), QByteArray("2024-03-10T12:45:30z"));

    // Tag 9 only for simplified documents.
    QString standard = xml;
    standard.replace(QStringLiteral("name=\"0200000\""), QStringLiteral("name=\"0100000\""));
    EXPECT_FALSE(qrOf(standard).contains(9));
}

// Renders the payload as a QR image (libqrencode) for zbarimg to read back.
QString renderQrPng(const QString& payload, const QString& path)
{
    QRcode* code = QRcode_encodeString8bit(payload.toLatin1().constData(), 0, QR_ECLEVEL_M);
    EXPECT_NE(code, nullptr);
    if (!code) {
        return {};
    }
    constexpr int kScale = 4;
    constexpr int kMargin = 4;
    const int size = (code->width + 2 * kMargin) * kScale;
    QImage image(size, size, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            if (code->data[y * code->width + x] & 1) {
                for (int dy = 0; dy < kScale; ++dy) {
                    for (int dx = 0; dx < kScale; ++dx) {
                        image.setPixel((x + kMargin) * kScale + dx, (y + kMargin) * kScale + dy, qRgb(0, 0, 0));
                    }
                }
            }
        }
    }
    QRcode_free(code);
    EXPECT_TRUE(image.save(path));
    return path;
}

TEST(ZatcaQr, SignedInvoiceQrDecodesBackToItsHashSignatureAndKey)
{
    SKIP_WITHOUT_ZATCA_SDK();
    const ZatcaCertificate certificate = ZatcaCertificate::parse(sdkCertificateText());
    const ZatcaPrivateKey key = ZatcaKeys::parsePrivateKey(sdkPrivateKeyPem());
    const SignedInvoice signedInvoice = ZatcaInvoiceSigner::sign(
        certificate, key, sampleIssuedAt(),
        UblInvoiceBuilder::simplifiedInvoice(sampleIssuedAt(), ZatcaSaleInvoice{}, samplePosition(),
                                             multiBucketSale(), sampleSeller()));
    keepOutput(QStringLiteral("qr-signed-sale.xml"), signedInvoice.signedXml);

    const QString png = renderQrPng(
        signedInvoice.qr, QDir(outputDir(QStringLiteral("einvoicing"))).filePath(QStringLiteral("qr-signed-sale.png")));
    const ToolResult read = runTool(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    const QString scanned = QString::fromLatin1(read.out).trimmed();
    EXPECT_EQ(scanned, signedInvoice.qr);

    const auto entries = ZatcaQr::tryDecode(scanned);
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(entries->size(), 9u);
    EXPECT_EQ(QString::fromLatin1(entries->at(6)), signedInvoice.invoiceHash);
    EXPECT_EQ(QString::fromLatin1(entries->at(7)), signedInvoice.signature);
    EXPECT_EQ(entries->at(8), certificate.publicKeyInfo);
    EXPECT_EQ(entries->at(9), certificate.signature);
    EXPECT_TRUE(ZatcaKeys::verifyInvoiceHash(QByteArray::fromBase64(entries->at(6)),
                                             QByteArray::fromBase64(entries->at(7)), entries->at(8)));
}

} // namespace
} // namespace zarvo
