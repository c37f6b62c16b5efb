#include "core/zatca/zatca_invoice_signer.h"

#include "core/zatca/ubl_invoice_builder.h"
#include "core/zatca/zatca_canonicalizer.h"
#include "core/zatca/zatca_certificate.h"
#include "core/zatca/zatca_keys.h"
#include "core/zatca/zatca_qr.h"
#include "support/test_dirs.h"
#include "zatca_fixtures.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

QString captured(const QString& text, const QString& pattern)
{
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

// A certificate for `keyPem`, made by the openssl tool, Base64 DER without
// armour (as the back-end delivers certificates).
QString opensslCertificate(const QString& keyPem, const QString& subject)
{
    TempDir temp;
    writeText(temp.filePath(QStringLiteral("key.pem")), keyPem);
    const ToolResult made = runTool(QStringLiteral("openssl"),
                                    {QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-x509"),
                                     QStringLiteral("-key"), temp.filePath(QStringLiteral("key.pem")),
                                     QStringLiteral("-utf8"), QStringLiteral("-subj"), subject, QStringLiteral("-days"), QStringLiteral("30"),
                                     QStringLiteral("-set_serial"), QStringLiteral("0x0123456789ABCDEF0123"),
                                     QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-sha256")});
    EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
    return QString::fromLatin1(made.out.toBase64());
}

struct Signer {
    ZatcaPrivateKey key;
    ZatcaCertificate certificate;
};

// The toolkit's certificate and key when present, else a fresh key with a
// certificate from openssl.
Signer testSigner()
{
    if (zatcaSdkDir()) {
        return Signer{ZatcaKeys::parsePrivateKey(sdkPrivateKeyPem()), ZatcaCertificate::parse(sdkCertificateText())};
    }
    const ZatcaKeyPair pair = ZatcaKeys::generate();
    return Signer{pair.privateKey, ZatcaCertificate::parse(opensslCertificate(
                                       pair.storedText, QStringLiteral("/C=SA/O=Zarvo Test/CN=Zarvo Test EGS")))};
}

QString signerUnsignedSale()
{
    return UblInvoiceBuilder::simplifiedInvoice(sampleIssuedAt(), ZatcaSaleInvoice{}, samplePosition(),
                                                multiBucketSale(), sampleSeller());
}

TEST(ZatcaCertificate, ReadsTheAuthoritysTestCertificate)
{
    SKIP_WITHOUT_ZATCA_SDK();
    const ZatcaCertificate certificate = ZatcaCertificate::parse(QStringLiteral("  ") + sdkCertificateText() +
                                                                 QStringLiteral("\n"));
    EXPECT_EQ(certificate.base64, sdkCertificateText().trimmed());
    EXPECT_EQ(certificate.issuerName, QStringLiteral("CN=PRZEINVOICESCA4-CA, DC=extgazt, DC=gov, DC=local"));
    EXPECT_EQ(certificate.serialNumber, QStringLiteral("379112742831380471835263969587287663520528387"));
    EXPECT_EQ(certificate.publicKeyInfo.size(), 88);
    EXPECT_EQ(certificate.signature.size(), 71);
    // The sample's own CertDigest: Base64 of the hex SHA-256 of the Base64 text.
    const QString sample = readText(zatcaSdkFile(QStringLiteral("Samples/Simplified_Invoice.xml")));
    EXPECT_EQ(certificate.certDigest(),
              captured(sample, QStringLiteral("<xades:CertDigest>[\\s\\S]*?<ds:DigestValue>([^<]+)<")));
    EXPECT_EQ(ZatcaCertificate::fingerprintOf(certificate.base64).size(), 64);
}

TEST(ZatcaCertificate, IssuerNameIsWrittenLastRdnFirst)
{
    const ZatcaKeyPair pair = ZatcaKeys::generate();
    const QString text = opensslCertificate(
        pair.storedText, QStringLiteral("/C=SA/O=Zarvo & Sons <Ltd>/DC=local/2.5.4.45=abc/CN=شهادة اختبار"));
    const ZatcaCertificate certificate = ZatcaCertificate::parse(text);
    EXPECT_EQ(certificate.issuerName,
              QStringLiteral("CN=شهادة اختبار, 2.5.4.45=abc, DC=local, O=Zarvo & Sons <Ltd>, C=SA"));
    EXPECT_EQ(certificate.serialNumber, QStringLiteral("5373003642731685151011"));
    EXPECT_EQ(certificate.publicKeyInfo, ZatcaKeys::publicKeySpkiDer(pair.publicKey));
    // The issuer reaches the signed properties escaped.
    EXPECT_TRUE(ZatcaInvoiceSigner::signedProperties(certificate, false, QStringLiteral("t"))
                    .contains(QStringLiteral("O=Zarvo &amp; Sons &lt;Ltd&gt;, C=SA</ds:X509IssuerName>")));
}

TEST(ZatcaCertificate, RefusesWhatIsNotACertificate)
{
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("not base64 !"), QStringLiteral("the certificate is not Base64")},
        {QStringLiteral(""), QStringLiteral("the certificate is not Base64")},
        {QString::fromLatin1(QByteArray("\x30\x03\x02\x01\x01").toBase64()), QStringLiteral("not an X.509 certificate")},
        {QString::fromLatin1(QByteArray("\x30\x80\x00\x00").toBase64()), QStringLiteral("not an X.509 certificate")},
        {QString::fromLatin1(QByteArray("hello world").toBase64()), QStringLiteral("not an X.509 certificate")},
    };
    for (const auto& [text, message] : cases) {
        try {
            (void)ZatcaCertificate::parse(text);
            ADD_FAILURE() << "accepted " << text.toStdString();
        } catch (const ZatcaFormatException& e) {
            EXPECT_EQ(e.message(), message) << text.toStdString();
        }
    }
}

// What a validator digests: the signed properties exactly as the document
// embeds them, with the xades and ds namespaces declared on the elements
// that use them; SHA-256, lowercase hex, Base64.
QString signedPropertiesDigestOf(const QString& document)
{
    const qsizetype start = document.indexOf(QStringLiteral("<xades:SignedProperties "));
    const QString end = QStringLiteral("</xades:SignedProperties>");
    QString text = document.mid(start, document.indexOf(end, start) + end.size() - start);
    const QString ds = QStringLiteral(" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"");
    text.replace(QStringLiteral("<xades:SignedProperties "),
                 QStringLiteral("<xades:SignedProperties xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\" "));
    text.replace(QStringLiteral("<ds:DigestMethod "), QStringLiteral("<ds:DigestMethod") + ds + QLatin1Char(' '));
    for (const char* tag : {"ds:DigestValue", "ds:X509IssuerName", "ds:X509SerialNumber"}) {
        text.replace(QLatin1Char('<') + QLatin1String(tag) + QLatin1Char('>'),
                     QLatin1Char('<') + QLatin1String(tag) + ds + QLatin1Char('>'));
    }
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().toBase64());
}

const QString kSignedPropertiesDigest =
    QStringLiteral("URI=\"#xadesSignedProperties\">[\\s\\S]*?<ds:DigestValue>([^<]+)<");

TEST(SignedProperties, DigestRuleReproducesTheAuthoritysSample)
{
    SKIP_WITHOUT_ZATCA_SDK();
    const QString sample = readText(zatcaSdkFile(QStringLiteral("Samples/Simplified_Invoice.xml")));
    EXPECT_EQ(signedPropertiesDigestOf(sample), captured(sample, kSignedPropertiesDigest));
}

TEST(SignedProperties, EmbeddedFormIsTheDigestedFormWithoutNamespaces)
{
    const Signer signer = testSigner();
    const QString time = QStringLiteral("2024-03-10T12:45:30");
    QString namespaced = ZatcaInvoiceSigner::signedProperties(signer.certificate, true, time);
    const QString embedded = ZatcaInvoiceSigner::signedProperties(signer.certificate, false, time);
    namespaced.remove(QStringLiteral(" xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\""));
    namespaced.remove(QStringLiteral(" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\""));
    EXPECT_EQ(namespaced, embedded);
    EXPECT_TRUE(embedded.startsWith(QStringLiteral("<xades:SignedProperties Id=\"xadesSignedProperties\">\n") +
                                    QString(32, QLatin1Char(' ')) + QStringLiteral("<xades:SignedSignatureProperties>")));
    EXPECT_TRUE(embedded.endsWith(QStringLiteral("\n") + QString(28, QLatin1Char(' ')) +
                                  QStringLiteral("</xades:SignedProperties>")));
    EXPECT_TRUE(embedded.contains(QStringLiteral("<ds:DigestValue>") + signer.certificate.certDigest() +
                                  QStringLiteral("</ds:DigestValue>")));
    EXPECT_TRUE(embedded.contains(QStringLiteral("<ds:X509SerialNumber>") + signer.certificate.serialNumber +
                                  QStringLiteral("</ds:X509SerialNumber>")));
}

TEST(ZatcaInvoiceSigner, VerifiesTheAuthoritysSampleSignature)
{
    SKIP_WITHOUT_ZATCA_SDK();
    const QString sample = readText(zatcaSdkFile(QStringLiteral("Samples/Simplified_Invoice.xml")));
    const ZatcaCertificate certificate = ZatcaCertificate::parse(sdkCertificateText());
    const QByteArray hash = ZatcaCanonicalizer::invoiceHashBytes(sample);
    const QByteArray signature =
        QByteArray::fromBase64(captured(sample, QStringLiteral("<ds:SignatureValue>([^<]+)<")).toLatin1());
    EXPECT_TRUE(ZatcaKeys::verifyInvoiceHash(hash, signature, certificate.publicKeyInfo));
    QByteArray tampered = hash;
    tampered[0] = char(tampered[0] ^ 1);
    EXPECT_FALSE(ZatcaKeys::verifyInvoiceHash(tampered, signature, certificate.publicKeyInfo));
}

TEST(ZatcaInvoiceSigner, SignedDocumentKeepsItsHashAndVerifiesWithOpenssl)
{
    const Signer signer = testSigner();
    const QString xml = signerUnsignedSale();
    const SignedInvoice signed1 = ZatcaInvoiceSigner::sign(signer.certificate, signer.key, sampleIssuedAt(), xml);
    const QString kept = keepOutput(QStringLiteral("signed-sale.xml"), signed1.signedXml);

    // The hash of the unsigned text, of the signed text and the reference digest agree.
    EXPECT_EQ(signed1.invoiceHash, ZatcaCanonicalizer::invoiceHash(xml));
    EXPECT_EQ(ZatcaCanonicalizer::invoiceHash(signed1.signedXml), signed1.invoiceHash);
    EXPECT_EQ(captured(signed1.signedXml,
                       QStringLiteral("Id=\"invoiceSignedData\"[\\s\\S]*?<ds:DigestValue>([^<]+)<")),
              signed1.invoiceHash);
    EXPECT_EQ(captured(signed1.signedXml, QStringLiteral("<ds:SignatureValue>([^<]+)<")), signed1.signature);
    EXPECT_EQ(captured(signed1.signedXml, QStringLiteral("mimeCode=\"text/plain\">([^<]+)</cbc:Embedded"
                                                         "DocumentBinaryObject>\\s*</cac:Attachment>\\s*</cac:"
                                                         "AdditionalDocumentReference>\\s*<cac:Signature>")),
              signed1.qr);

    // Deterministic: the same key, text and time give the same bytes.
    const SignedInvoice signed2 = ZatcaInvoiceSigner::sign(signer.certificate, signer.key, sampleIssuedAt(), xml);
    EXPECT_EQ(signed2, signed1);

    // openssl checks ECDSA-SHA256 over the 32 raw hash bytes.
    TempDir temp;
    writeBytes(temp.filePath(QStringLiteral("hash.bin")), QByteArray::fromBase64(signed1.invoiceHash.toLatin1()));
    writeBytes(temp.filePath(QStringLiteral("sig.der")), QByteArray::fromBase64(signed1.signature.toLatin1()));
    writeText(temp.filePath(QStringLiteral("pub.pem")),
              QStringLiteral("-----BEGIN PUBLIC KEY-----\n") +
                  QString::fromLatin1(signer.certificate.publicKeyInfo.toBase64()) +
                  QStringLiteral("\n-----END PUBLIC KEY-----\n"));
    const ToolResult verified = runTool(
        QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-verify"),
                                    temp.filePath(QStringLiteral("pub.pem")), QStringLiteral("-signature"),
                                    temp.filePath(QStringLiteral("sig.der")), temp.filePath(QStringLiteral("hash.bin"))});
    EXPECT_EQ(verified.exitCode, 0) << verified.out.toStdString() << verified.err.toStdString() << " in "
                                    << kept.toStdString();

    // The signed-properties digest in the document is that of its own signing time.
    EXPECT_EQ(captured(signed1.signedXml, QStringLiteral("<xades:SigningTime>([^<]+)<")),
              QStringLiteral("2024-03-10T12:45:30"));
    EXPECT_EQ(captured(signed1.signedXml, kSignedPropertiesDigest),
              ZatcaInvoiceSigner::signedPropertiesDigest(signer.certificate, QStringLiteral("2024-03-10T12:45:30")));
    // …and a validator recomputing it from the embedded text gets the same.
    EXPECT_EQ(signedPropertiesDigestOf(signed1.signedXml), captured(signed1.signedXml, kSignedPropertiesDigest));
}

TEST(ZatcaInvoiceSigner, SignsACreditNoteAndCrlfText)
{
    const Signer signer = testSigner();
    QString xml = UblInvoiceBuilder::simplifiedInvoice(sampleIssuedAt(), sampleCreditNote(), samplePosition(8),
                                                       creditNoteSnapshot(), sampleSeller());
    const SignedInvoice lf = ZatcaInvoiceSigner::sign(signer.certificate, signer.key, sampleIssuedAt(), xml);
    keepOutput(QStringLiteral("signed-credit-note.xml"), lf.signedXml);
    xml.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const SignedInvoice crlf = ZatcaInvoiceSigner::sign(signer.certificate, signer.key, sampleIssuedAt(), xml);
    EXPECT_EQ(crlf, lf);
    EXPECT_FALSE(crlf.signedXml.contains(QLatin1Char('\r')));
}

TEST(ZatcaInvoiceSigner, BlocksAreSplicedWhereverThePlaceholdersAre)
{
    const Signer signer = testSigner();
    const QString block = QStringLiteral("<ext:UBLExtensions>B</ext:UBLExtensions>");
    const QString start = QStringLiteral("<Invoice xmlns=\"a\">");
    auto withBlock = [&](QString xml) {
        ZatcaInvoiceSigner::insertSignatureBlock(xml, block);
        return xml;
    };
    EXPECT_EQ(withBlock(start + QStringLiteral("<x/></Invoice>")), start + block + QStringLiteral("<x/></Invoice>"));
    EXPECT_EQ(withBlock(start + QStringLiteral("\n <ext:UBLExtensions/>\n</Invoice>")),
              start + QStringLiteral("\n ") + block + QStringLiteral("\n</Invoice>"));
    EXPECT_EQ(withBlock(start + QStringLiteral("<ext:UBLExtensions><old/></ext:UBLExtensions></Invoice>")),
              start + block + QStringLiteral("</Invoice>"));

    QString reference = QStringLiteral("<Invoice>\n    <cac:Signature>");
    ZatcaInvoiceSigner::insertQrReference(reference, QStringLiteral("QRDATA"));
    EXPECT_EQ(reference, QStringLiteral("<Invoice>\n    <cac:AdditionalDocumentReference>\n"
                                        "        <cbc:ID>QR</cbc:ID>\n"
                                        "        <cac:Attachment>\n"
                                        "            <cbc:EmbeddedDocumentBinaryObject mimeCode=\"text/plain\">QRDATA"
                                        "</cbc:EmbeddedDocumentBinaryObject>\n"
                                        "        </cac:Attachment>\n"
                                        "    </cac:AdditionalDocumentReference><cac:Signature>"));

    // An unsigned invoice without the extension and QR placeholders still signs,
    // and its hash is unchanged.
    QString bare = signerUnsignedSale();
    bare.remove(QStringLiteral("    <ext:UBLExtensions></ext:UBLExtensions>\n"));
    bare.remove(QStringLiteral("    <cac:AdditionalDocumentReference>\n        <cbc:ID>QR</cbc:ID>\n"
                               "    </cac:AdditionalDocumentReference>\n"));
    ASSERT_FALSE(bare.contains(QStringLiteral("<cbc:ID>QR</cbc:ID>")));
    const SignedInvoice signedBare = ZatcaInvoiceSigner::sign(signer.certificate, signer.key, sampleIssuedAt(), bare);
    keepOutput(QStringLiteral("signed-without-placeholders.xml"), signedBare.signedXml);
    EXPECT_EQ(signedBare.invoiceHash, ZatcaCanonicalizer::invoiceHash(bare));
    EXPECT_EQ(ZatcaCanonicalizer::invoiceHash(signedBare.signedXml), signedBare.invoiceHash);
    EXPECT_TRUE(signedBare.signedXml.contains(QStringLiteral("<ext:UBLExtensions><ext:UBLExtension>")));
}

TEST(ZatcaInvoiceSigner, RefusesDocumentsItCannotSignSafely)
{
    const Signer signer = testSigner();
    auto messageOf = [&](const QString& xml) {
        try {
            (void)ZatcaInvoiceSigner::sign(signer.certificate, signer.key, sampleIssuedAt(), xml);
        } catch (const ZatcaSigningException& e) {
            return e.message();
        }
        return QStringLiteral("signed");
    };
    EXPECT_EQ(messageOf(QStringLiteral("<CreditNote><cbc:ID xmlns:cbc=\"u\">1</cbc:ID></CreditNote>")),
              QStringLiteral("no <Invoice> element"));
    EXPECT_EQ(messageOf(QStringLiteral("<Invoice><a/></Invoice>")), QStringLiteral("no <cac:Signature> element"));
    // A QR id outside the QR reference misleads the text splice into
    // replacing hashed content: the second hash catches it.
    QString misleading = signerUnsignedSale();
    misleading.replace(QStringLiteral("    <cac:AdditionalDocumentReference>\n        <cbc:ID>QR</cbc:ID>"),
                       QStringLiteral("    <cac:ProjectReference><cbc:ID>QR</cbc:ID></cac:ProjectReference>\n"
                                      "    <cac:AdditionalDocumentReference>\n        <cbc:ID>QR</cbc:ID>"));
    EXPECT_EQ(messageOf(misleading), QStringLiteral("the signed document no longer hashes to what was signed"));
}

TEST(ZatcaInvoiceSigner, SigningTimeIsUtcWithoutFractionOrZone)
{
    EXPECT_EQ(ZatcaInvoiceSigner::signingTimeOf(QDateTime(QDate(2024, 1, 1), QTime(2, 3, 4, 567), QTimeZone(3 * 3600))),
              QStringLiteral("2023-12-31T23:03:04"));
}

} // namespace
} // namespace zarvo
