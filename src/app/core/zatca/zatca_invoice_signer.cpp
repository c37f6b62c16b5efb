/*
 * Signs a UBL invoice and returns the signed text together with its hash, signature and QR
 * content. The hash of the unsigned text comes first; the signature is made from it, the QR
 * content from both, and the XAdES block from the certificate, hash, signature and issue time.
 * Block and QR reference are then spliced into the text by string search, not through an XML tree,
 * so everything around them keeps its exact characters. A final hash of the result must equal the
 * signed one, or signing fails.
 */
#include "core/zatca/zatca_invoice_signer.h"

#include "core/zatca/sha256.h"
#include "core/zatca/ubl_namespaces.h"
#include "core/zatca/zatca_canonicalizer.h"
#include "core/zatca/zatca_certificate.h"
#include "core/zatca/zatca_keys.h"
#include "core/zatca/zatca_qr.h"

#include <QRegularExpression>

namespace zarvo {

namespace {

// Both forms of the signed properties depend on this namespace: the digested form declares it on
// its root, the embedded form inherits it from QualifyingProperties. The two declarations must
// stay equal.
constexpr auto kSignerXadesNs = "http://uri.etsi.org/01903/v1.3.2#";
constexpr auto kSignerDsNs = "http://www.w3.org/2000/09/xmldsig#";
constexpr auto kSha256 = "http://www.w3.org/2001/04/xmlenc#sha256";
constexpr auto kC14n11 = "http://www.w3.org/2006/12/xml-c14n11";
constexpr auto kEcdsaSha256 = "http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha256";
constexpr auto kXPathFilter = "http://www.w3.org/TR/1999/REC-xpath-19991116";
constexpr auto kSignaturePropertiesType = "http://www.w3.org/2000/09/xmldsig#SignatureProperties";

QString signerTwoDigits(int value)
{
    // Pads 7 to "07" and leaves 12 as it is; a longer number would not be cut.
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

QString escapeIssuer(QString text)
{
    // The ampersand must be replaced first. Done last, it would also hit the entities just written
    // and turn "<" into "&amp;lt;". Quotes stay as they are because the result is used as element
    // content, not in an attribute.
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return text;
}

// Lines joined by LF, without a final LF.
class SignerBlock {
public:
    // The line feed goes before each line except the first, so the block ends without one. The
    // text may itself contain several lines; only its first line gets the indent.
    void line(int indent, const QString& text)
    {
        if (!m_text.isEmpty()) {
            m_text += QLatin1Char('\n');
        }
        m_text += QString(indent, QLatin1Char(' '));
        m_text += text;
    }
    // Moves the text out, so a block is meant to be taken once, when it is complete.
    QString take() { return std::move(m_text); }

private:
    QString m_text;
};

} // namespace

QString ZatcaInvoiceSigner::signingTimeOf(const QDateTime& issuedAt)
{
    // Conversion to UTC can change the date as well: 02:07:09 on 5 January 2024 at +03:00 gives
    // "2024-01-04T23:07:09". The result carries no zone suffix, and milliseconds are dropped.
    const QDateTime utc = issuedAt.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    return QString::number(date.year()).rightJustified(4, QLatin1Char('0')) + QLatin1Char('-') +
           signerTwoDigits(date.month()) + QLatin1Char('-') + signerTwoDigits(date.day()) + QLatin1Char('T') +
           signerTwoDigits(time.hour()) + QLatin1Char(':') + signerTwoDigits(time.minute()) + QLatin1Char(':') +
           signerTwoDigits(time.second());
}

// Gives the same element in two forms. With namespaces it is the text to be digested, where the
// root declares xades and each ds element declares ds itself. Without them it is the text placed
// in the signature block, whose outer elements already declare both prefixes. Everything else,
// including line breaks and indentation, is shared, so changing a single space changes the digest.
QString ZatcaInvoiceSigner::signedProperties(const ZatcaCertificate& certificate, bool withNamespaces,
                                             const QString& signingTime)
{
    const QString xades =
        withNamespaces ? QStringLiteral(" xmlns:xades=\"") + QLatin1String(kSignerXadesNs) + QLatin1Char('"') : QString();
    const QString ds =
        withNamespaces ? QStringLiteral(" xmlns:ds=\"") + QLatin1String(kSignerDsNs) + QLatin1Char('"') : QString();
    SignerBlock out;
    // The root starts at column 0 while the later lines carry their full depth in the finished
    // document. The caller supplies the 28 spaces before the root, which lines it up with its end
    // tag and keeps those spaces out of the digest.
    out.line(0, QStringLiteral("<xades:SignedProperties") + xades + QStringLiteral(" Id=\"xadesSignedProperties\">"));
    out.line(32, QStringLiteral("<xades:SignedSignatureProperties>"));
    out.line(36, QStringLiteral("<xades:SigningTime>") + signingTime + QStringLiteral("</xades:SigningTime>"));
    out.line(36, QStringLiteral("<xades:SigningCertificate>"));
    out.line(40, QStringLiteral("<xades:Cert>"));
    out.line(44, QStringLiteral("<xades:CertDigest>"));
    out.line(48, QStringLiteral("<ds:DigestMethod") + ds + QStringLiteral(" Algorithm=\"") + QLatin1String(kSha256) +
                     QStringLiteral("\"/>"));
    out.line(48, QStringLiteral("<ds:DigestValue") + ds + QLatin1Char('>') + certificate.certDigest() +
                     QStringLiteral("</ds:DigestValue>"));
    out.line(44, QStringLiteral("</xades:CertDigest>"));
    out.line(44, QStringLiteral("<xades:IssuerSerial>"));
    // The issuer name is free text from the certificate and needs escaping. The digest and serial
    // number beside it consist of Base64 characters and of digits with an optional minus sign, so
    // they go in unchanged.
    out.line(48, QStringLiteral("<ds:X509IssuerName") + ds + QLatin1Char('>') + escapeIssuer(certificate.issuerName) +
                     QStringLiteral("</ds:X509IssuerName>"));
    out.line(48, QStringLiteral("<ds:X509SerialNumber") + ds + QLatin1Char('>') + certificate.serialNumber +
                     QStringLiteral("</ds:X509SerialNumber>"));
    out.line(44, QStringLiteral("</xades:IssuerSerial>"));
    out.line(40, QStringLiteral("</xades:Cert>"));
    out.line(36, QStringLiteral("</xades:SigningCertificate>"));
    out.line(32, QStringLiteral("</xades:SignedSignatureProperties>"));
    out.line(28, QStringLiteral("</xades:SignedProperties>"));
    return out.take();
}

QString ZatcaInvoiceSigner::signedPropertiesDigest(const ZatcaCertificate& certificate, const QString& signingTime)
{
    // The digest is turned into hex text before Base64, giving 88 characters. The invoice hash is
    // encoded differently, straight from its 32 raw bytes, which gives 44; the two encodings must
    // not be swapped.
    const QByteArray hex =
        sha256(signedProperties(certificate, true, signingTime).toUtf8())
            .toHex();
    return QString::fromLatin1(hex.toBase64());
}

QString ZatcaInvoiceSigner::signatureBlock(const ZatcaCertificate& certificate, const QString& invoiceHash,
                                           const QString& signature, const QDateTime& issuedAt)
{
    // The time is formatted once and used for both the digest and the embedded properties. If the
    // two differed by a second, the digest would not match the element it refers to.
    const QString signingTime = signingTimeOf(issuedAt);
    const QString digestMethod =
        QStringLiteral("<ds:DigestMethod Algorithm=\"") + QLatin1String(kSha256) + QStringLiteral("\"/>");
    SignerBlock out;
    // The block uses the prefixes ext and cbc without declaring them, so the invoice's root must
    // do so. The prefixes sig, sac, sbc, ds and xades are declared inside the block.
    out.line(0, QStringLiteral("<ext:UBLExtensions><ext:UBLExtension>"));
    out.line(4, QStringLiteral("<ext:ExtensionURI>") + QLatin1String(ubl::kEnvelopedXades)
                    + QStringLiteral("</ext:ExtensionURI>"));
    out.line(4, QStringLiteral("<ext:ExtensionContent>"));
    out.line(8, QStringLiteral("<sig:UBLDocumentSignatures xmlns:sig=\"") + QLatin1String(ubl::kSigNs)
                    + QStringLiteral("\" xmlns:sac=\"") + QLatin1String(ubl::kSacNs) + QStringLiteral("\" xmlns:sbc=\"")
                    + QLatin1String(ubl::kSbcNs) + QStringLiteral("\">"));
    out.line(12, QStringLiteral("<sac:SignatureInformation>"));
    out.line(16, QStringLiteral("<cbc:ID>") + QLatin1String(ubl::kSignatureOne) + QStringLiteral("</cbc:ID>"));
    out.line(16, QStringLiteral("<sbc:ReferencedSignatureID>") + QLatin1String(ubl::kSignatureInvoice)
                     + QStringLiteral("</sbc:ReferencedSignatureID>"));
    out.line(16, QStringLiteral("<ds:Signature xmlns:ds=\"") + QLatin1String(kSignerDsNs) + QStringLiteral("\" Id=\"signature\">"));
    out.line(20, QStringLiteral("<ds:SignedInfo>"));
    out.line(24, QStringLiteral("<ds:CanonicalizationMethod Algorithm=\"") + QLatin1String(kC14n11) +
                     QStringLiteral("\"/>"));
    out.line(24, QStringLiteral("<ds:SignatureMethod Algorithm=\"") + QLatin1String(kEcdsaSha256) +
                     QStringLiteral("\"/>"));
    out.line(24, QStringLiteral("<ds:Reference Id=\"invoiceSignedData\" URI=\"\">"));
    out.line(28, QStringLiteral("<ds:Transforms>"));
    // These filters tell a verifier which parts to leave out before hashing. They name the same
    // three parts that the canonicalizer excludes, so a change on one side needs the same change
    // on the other.
    for (const char* xpath : {"not(//ancestor-or-self::ext:UBLExtensions)", "not(//ancestor-or-self::cac:Signature)",
                              "not(//ancestor-or-self::cac:AdditionalDocumentReference[cbc:ID='QR'])"}) {
        out.line(32, QStringLiteral("<ds:Transform Algorithm=\"") + QLatin1String(kXPathFilter) + QStringLiteral("\">"));
        out.line(36, QStringLiteral("<ds:XPath>") + QLatin1String(xpath) + QStringLiteral("</ds:XPath>"));
        out.line(32, QStringLiteral("</ds:Transform>"));
    }
    out.line(32, QStringLiteral("<ds:Transform Algorithm=\"") + QLatin1String(kC14n11) + QStringLiteral("\"/>"));
    out.line(28, QStringLiteral("</ds:Transforms>"));
    out.line(28, digestMethod);
    out.line(28, QStringLiteral("<ds:DigestValue>") + invoiceHash + QStringLiteral("</ds:DigestValue>"));
    out.line(24, QStringLiteral("</ds:Reference>"));
    // This reference points at the signed properties through their Id, "xadesSignedProperties".
    // The Id written by signedProperties and this URI must change together.
    out.line(24, QStringLiteral("<ds:Reference Type=\"") + QLatin1String(kSignaturePropertiesType) +
                     QStringLiteral("\" URI=\"#xadesSignedProperties\">"));
    out.line(28, digestMethod);
    out.line(28, QStringLiteral("<ds:DigestValue>") + signedPropertiesDigest(certificate, signingTime) +
                     QStringLiteral("</ds:DigestValue>"));
    out.line(24, QStringLiteral("</ds:Reference>"));
    out.line(20, QStringLiteral("</ds:SignedInfo>"));
    out.line(20, QStringLiteral("<ds:SignatureValue>") + signature + QStringLiteral("</ds:SignatureValue>"));
    out.line(20, QStringLiteral("<ds:KeyInfo>"));
    out.line(24, QStringLiteral("<ds:X509Data>"));
    out.line(28, QStringLiteral("<ds:X509Certificate>") + certificate.base64 + QStringLiteral("</ds:X509Certificate>"));
    out.line(24, QStringLiteral("</ds:X509Data>"));
    out.line(20, QStringLiteral("</ds:KeyInfo>"));
    out.line(20, QStringLiteral("<ds:Object>"));
    // The target is the Id given to ds:Signature above. This element also declares the xades
    // prefix that the embedded properties below rely on.
    out.line(24, QStringLiteral("<xades:QualifyingProperties xmlns:xades=\"") + QLatin1String(kSignerXadesNs) +
                     QStringLiteral("\" Target=\"signature\">"));
    // The form without namespaces is embedded here, while the digest written above was taken from
    // the form with them. The indent of 28 applies to the first line only, as the remaining lines
    // already carry theirs.
    out.line(28, signedProperties(certificate, false, signingTime));
    out.line(24, QStringLiteral("</xades:QualifyingProperties>"));
    out.line(20, QStringLiteral("</ds:Object>"));
    out.line(16, QStringLiteral("</ds:Signature>"));
    out.line(12, QStringLiteral("</sac:SignatureInformation>"));
    out.line(8, QStringLiteral("</sig:UBLDocumentSignatures>"));
    out.line(4, QStringLiteral("</ext:ExtensionContent>"));
    out.line(0, QStringLiteral("</ext:UBLExtension>"));
    out.line(0, QStringLiteral("</ext:UBLExtensions>"));
    return out.take();
}

// Edits the text in place and covers three cases: an empty self-closed extension element, one with
// content, and none at all. Existing extensions are replaced as a whole, so signing an already
// signed invoice does not add a second block. When it throws, the text has not been changed.
void ZatcaInvoiceSigner::insertSignatureBlock(QString& xml, const QString& block)
{
    static const QString openTag = QStringLiteral("<ext:UBLExtensions");
    static const QString closeTag = QStringLiteral("</ext:UBLExtensions>");
    const qsizetype start = xml.indexOf(openTag);
    if (start >= 0) {
        // The opening tag is searched without its ">", so attributes may follow the name. A "/"
        // directly before the ">" marks the self-closed form, which has no end tag to look for.
        const qsizetype tagEnd = xml.indexOf(QLatin1Char('>'), start);
        if (tagEnd > start && xml[tagEnd - 1] == QLatin1Char('/')) {
            xml.replace(start, tagEnd + 1 - start, block);
            return;
        }
        const qsizetype close = xml.indexOf(closeTag, start);
        if (close < 0) {
            throw ZatcaSigningException(QStringLiteral("no </ext:UBLExtensions> end tag"));
        }
        xml.replace(start, close + closeTag.size() - start, block);
        return;
    }
    // The character after the name keeps longer names such as <InvoiceLine> or <InvoiceTypeCode>
    // from matching. A root written with a prefix does not match either.
    static const QRegularExpression invoiceStart(QStringLiteral("<Invoice[\\s>/]"));
    const QRegularExpressionMatch match = invoiceStart.match(xml);
    if (!match.hasMatch()) {
        throw ZatcaSigningException(QStringLiteral("no <Invoice> element"));
    }
    const qsizetype tagEnd = xml.indexOf(QLatin1Char('>'), match.capturedStart());
    if (tagEnd < 0) {
        throw ZatcaSigningException(QStringLiteral("no <Invoice> element"));
    }
    // The block goes directly behind the root's start tag with no line break or spaces of its own.
    // Whitespace added outside the extension element would belong to the hashed content and change
    // the hash.
    xml.insert(tagEnd + 1, block);
}

// Replaces the existing QR reference, or inserts one before the first <cac:Signature>. The text
// searches pass over the XPath expressions in the signature block, because those name the elements
// without a leading "<". The QR text is inserted without escaping.
void ZatcaInvoiceSigner::insertQrReference(QString& xml, const QString& qr)
{
    const QString reference =
        QStringLiteral("<cac:AdditionalDocumentReference>\n"
                       "        <cbc:ID>QR</cbc:ID>\n"
                       "        <cac:Attachment>\n"
                       "            <cbc:EmbeddedDocumentBinaryObject mimeCode=\"text/plain\">") +
        qr +
        QStringLiteral("</cbc:EmbeddedDocumentBinaryObject>\n"
                       "        </cac:Attachment>\n"
                       "    </cac:AdditionalDocumentReference>");
    static const QString qrId = QStringLiteral("<cbc:ID>QR</cbc:ID>");
    static const QString referenceStart = QStringLiteral("<cac:AdditionalDocumentReference");
    static const QString referenceEnd = QStringLiteral("</cac:AdditionalDocumentReference>");
    const qsizetype id = xml.indexOf(qrId);
    if (id >= 0) {
        // From the QR identifier the search runs back to the nearest reference start and forward
        // to the nearest end tag. Other document references before or after it, such as those with
        // a different ID, are left alone.
        const qsizetype start = xml.lastIndexOf(referenceStart, id);
        const qsizetype end = xml.indexOf(referenceEnd, id);
        if (start < 0 || end < 0) {
            throw ZatcaSigningException(QStringLiteral("the QR reference is not inside an AdditionalDocumentReference"));
        }
        xml.replace(start, end + referenceEnd.size() - start, reference);
        return;
    }
    const qsizetype signature = xml.indexOf(QStringLiteral("<cac:Signature>"));
    if (signature < 0) {
        throw ZatcaSigningException(QStringLiteral("no <cac:Signature> element"));
    }
    // The reference ends without a line feed and touches <cac:Signature> directly. The indentation
    // already in front of that element now precedes the reference, so the text outside the
    // excluded parts stays the same.
    xml.insert(signature, reference);
}

SignedInvoice ZatcaInvoiceSigner::sign(const ZatcaCertificate& certificate, const ZatcaPrivateKey& privateKey,
                                       const QDateTime& issuedAt, const QString& xml)
{
    QString text = xml;
    // The text is converted before hashing and is also the text that gets signed and returned, so
    // the result has LF where the input had CR LF. The test first avoids a replacement pass over
    // text without any CR.
    if (text.contains(QLatin1Char('\r'))) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }

    // One read of the unsigned text gives both the hash and the QR fields.
    QrFieldCollector qrFields;
    // This call also fills qrFields through its observer argument, so it must come before the QR
    // content is built.
    const QByteArray hashBytes = ZatcaCanonicalizer::invoiceHashBytes(text, qrFields);
    const QString invoiceHash = QString::fromLatin1(hashBytes.toBase64());
    // The signature is made from the 32 raw hash bytes, not from their Base64 text.
    const QString signature = QString::fromLatin1(ZatcaKeys::signInvoiceHash(hashBytes, privateKey).toBase64());
    const QString qr = ZatcaQr::forFields(certificate, qrFields, invoiceHash, signature);

    const QString block = signatureBlock(certificate, invoiceHash, signature, issuedAt);
    QString signedXml;
    // The extra 512 characters leave room for the fixed markup of the QR reference. Appending
    // keeps the reserved buffer, whereas assigning the text would share its buffer and lose the
    // reservation.
    signedXml.reserve(text.size() + block.size() + qr.size() + 512);
    signedXml.append(text);
    insertSignatureBlock(signedXml, block);
    insertQrReference(signedXml, qr);
    // The finished text is parsed and hashed again from the start. This catches a splice that
    // touched hashed content, for example by replacing more than the excluded element, before the
    // invoice is handed out.
    if (ZatcaCanonicalizer::invoiceHash(signedXml) != invoiceHash) {
        throw ZatcaSigningException(QStringLiteral("the signed document no longer hashes to what was signed"));
    }
    return SignedInvoice{signedXml, invoiceHash, signature, qr};
}

} // namespace zarvo
