/*
 * Checks the canonical form of invoice XML and the SHA-256 hash taken from it against references
 * that do not use the code under test. Documents come from the invoice builder or from a
 * handwritten constant, and are saved to disk where xmllint, xsltproc and openssl have to read
 * them. One group of tests compares hashes with that external pipeline and with the digest inside
 * the authority's sample. The other compares canonical text with a literal, with xmllint, and
 * between the text and tree overloads. The last test covers input that both parsing and hashing
 * must refuse with an exception.
 */
#include "core/zatca/zatca_canonicalizer.h"

#include "core/zatca/sha256.h"
#include "core/zatca/ubl_invoice_builder.h"
#include "core/zatca/zatca_errors.h"
#include "support/test_dirs.h"
#include "zatca_fixtures.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

// A sale as the builder writes it, before any signature is added. The invariance test edits copies
// of this text, and the xmllint comparisons use it as it stands.
QString unsignedSale()
{
    return UblInvoiceBuilder::simplifiedInvoice(sampleIssuedAt(), ZatcaSaleInvoice{}, samplePosition(),
                                                multiBucketSale(), sampleSeller());
}

// xmllint's C14N 1.1 of a file, as independent canonical form.
QByteArray xmllintC14n11(const QString& path)
{
    const ToolResult result = runTool(QStringLiteral("xmllint"), {QStringLiteral("--c14n11"), path});
    // The non-fatal EXPECT is required here, because GoogleTest's ASSERT macros only work in
    // functions returning void. After a failure the function still returns whatever the tool
    // printed.
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return result.out;
}

// Removes the three signature-covered parts with XSLT (xsltproc), then
// canonicalises with xmllint and hashes with openssl: a pipeline that shares
// no code with ours.
QString independentInvoiceHash(const QString& xmlPath)
{
    static const char* const kStylesheet = R"xsl(<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:ext="urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2"
    xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
    xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
  <xsl:template match="@*|node()"><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:template>
  <xsl:template match="comment()"/>
  <xsl:template match="/*//ext:UBLExtensions"/>
  <xsl:template match="/*//cac:Signature"/>
  <xsl:template match="/*//cac:AdditionalDocumentReference[cbc:ID='QR']"/>
</xsl:stylesheet>)xsl";
    TempDir temp;
    writeText(temp.filePath(QStringLiteral("strip.xsl")), QString::fromLatin1(kStylesheet));
    const ToolResult stripped = runTool(QStringLiteral("xsltproc"), {temp.filePath(QStringLiteral("strip.xsl")), xmlPath});
    EXPECT_EQ(stripped.exitCode, 0) << stripped.err.toStdString();
    writeBytes(temp.filePath(QStringLiteral("stripped.xml")), stripped.out);
    const QByteArray canonical = xmllintC14n11(temp.filePath(QStringLiteral("stripped.xml")));
    // The canonical bytes go to openssl as its input, and -binary makes it print the raw digest
    // instead of hex text, ready for Base64.
    const ToolResult digest = runTool(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha256"),
                                                                  QStringLiteral("-binary")},
                                      canonical);
    EXPECT_EQ(digest.out.size(), 32);
    return QString::fromLatin1(digest.out.toBase64());
}

TEST(InvoiceHash, ReproducesTheAuthoritysSampleDigest)
{
    SKIP_WITHOUT_ZATCA_SDK();
    const QString sample = readText(zatcaSdkFile(QStringLiteral("Samples/Simplified_Invoice.xml")));
    // The class [\s\S] also crosses line breaks, which a plain dot would not. The lazy repeat
    // stops at the first DigestValue after the invoiceSignedData reference, so the digest of a
    // later reference is not picked up.
    const QRegularExpression digest(
        QStringLiteral("<ds:Reference Id=\"invoiceSignedData\"[\\s\\S]*?<ds:DigestValue>([^<]+)</ds:DigestValue>"));
    const QRegularExpressionMatch match = digest.match(sample);
    ASSERT_TRUE(match.hasMatch());
    EXPECT_EQ(ZatcaCanonicalizer::invoiceHash(sample), match.captured(1));
    // Running the external pipeline on the same sample ties it to the authority's digest as well,
    // which gives its results in the next test a known footing.
    EXPECT_EQ(ZatcaCanonicalizer::invoiceHash(sample),
              independentInvoiceHash(zatcaSdkFile(QStringLiteral("Samples/Simplified_Invoice.xml"))));
}

TEST(InvoiceHash, EqualsTheXmllintPipelineOnOurDocuments)
{
    const QList<QPair<QString, QString>> documents = {
        {QStringLiteral("hash-sale.xml"), unsignedSale()},
        {QStringLiteral("hash-credit-note.xml"),
         UblInvoiceBuilder::simplifiedInvoice(sampleIssuedAt(), sampleCreditNote(), samplePosition(),
                                              creditNoteSnapshot(), sampleSeller())},
    };
    for (const auto& [name, xml] : documents) {
        // The external tools need a file, so the text is stored first and both sides start from
        // the same document.
        const QString path = keepOutput(name, xml);
        EXPECT_EQ(ZatcaCanonicalizer::invoiceHash(xml), independentInvoiceHash(path)) << name.toStdString();
        // 32 digest bytes in Base64 take 11 groups of 4 characters, padding included, which is 44.
        EXPECT_EQ(ZatcaCanonicalizer::invoiceHash(xml).size(), 44);
    }
}

TEST(InvoiceHash, IndependentOfLineEndingsDeclarationAndComments)
{
    const QString xml = unsignedSale();
    const QString hash = ZatcaCanonicalizer::invoiceHash(xml);

    QString crlf = xml;
    // An XML parser turns CR LF, and a CR on its own, into a single LF before anything else sees
    // the text. Both variants therefore have to reach the hash as the original line ends.
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    EXPECT_EQ(ZatcaCanonicalizer::invoiceHash(crlf), hash);

    QString lonelyCr = xml;
    lonelyCr.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    EXPECT_EQ(ZatcaCanonicalizer::invoiceHash(lonelyCr), hash);

    // Cutting at the root element removes the XML declaration. Canonical XML never contains one,
    // so the hash cannot depend on it.
    const QString noDeclaration = xml.mid(xml.indexOf(QStringLiteral("<Invoice")));
    EXPECT_EQ(ZatcaCanonicalizer::invoiceHash(noDeclaration), hash);

    QString commented = xml;
    commented.replace(QStringLiteral("<cac:Delivery>"), QStringLiteral("<cac:Delivery><!-- handed over -->"));
    // Together with the replacement above, this puts comments inside a nested element, just before
    // the root's end tag and after the root, so each position has to be ignored.
    commented.replace(QStringLiteral("</Invoice>"), QStringLiteral("<!-- end --></Invoice>\n<!-- after -->"));
    EXPECT_EQ(ZatcaCanonicalizer::invoiceHash(commented), hash);

    // The text is characters already: an encoding named in the declaration
    // cannot change how it reads.
    QString latin1 = xml;
    latin1.replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"ISO-8859-1\""));
    EXPECT_EQ(ZatcaCanonicalizer::invoiceHash(latin1), hash);
    // This compares the whole canonical text, with none of the hash exclusions applied, so a
    // misread character would show even in a part the hash leaves out.
    EXPECT_EQ(ZatcaCanonicalizer::canonicalize(ZatcaCanonicalizer::parse(latin1).root()),
              ZatcaCanonicalizer::canonicalize(ZatcaCanonicalizer::parse(xml).root()));

    QString changed = xml;
    // The counter-check: one added letter in the content must change the hash. Without it, a
    // function returning a constant would pass every comparison above.
    changed.replace(QStringLiteral("Card top-up fee"), QStringLiteral("Card top-up fees"));
    EXPECT_NE(ZatcaCanonicalizer::invoiceHash(changed), hash);
}

// A small document that exercises the exclusion rules and the canonical
// form: namespaces declared again, prefixes rebound, attribute order,
// self-closing elements, escapes and non-ASCII text.
constexpr auto kTricky = R"(<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2" xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2" xmlns:ext="urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2">
    <ext:UBLExtensions><ext:UBLExtension/></ext:UBLExtensions>
    <x:UBLExtensions xmlns:x="urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2">other prefix</x:UBLExtensions>
    <cbc:ID schemeID="CRN" schemeAgencyID="6" xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">A &amp; B &lt; C &gt; "D" &#13;</cbc:ID>
    <cac:AdditionalDocumentReference><cbc:ID>ICV</cbc:ID><cbc:UUID>1</cbc:UUID></cac:AdditionalDocumentReference>
    <cac:AdditionalDocumentReference><cbc:ID> QR</cbc:ID></cac:AdditionalDocumentReference>
    <cac:AdditionalDocumentReference><cbc:ID>QR</cbc:ID><cac:Attachment/></cac:AdditionalDocumentReference>
    <q:AdditionalDocumentReference xmlns:q="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"><cbc:ID>QR</cbc:ID></q:AdditionalDocumentReference>
    <cac:Signature><cbc:ID>sig</cbc:ID></cac:Signature>
    <cac:Party/>
    <cbc:Note z="1" a="tab&#9;lf&#10;quote&quot;lt&lt;gt>" xml:lang="ar">قهوة<![CDATA[ <raw> & ]]><?keep me?></cbc:Note>
    <cac:Inner xmlns="urn:other"><Plain xmlns=""/></cac:Inner>
</Invoice>
)";

TEST(Canonicalisation, ExclusionsAndCanonicalFormAsSpecified)
{
    const QString canonical = ZatcaCanonicalizer::canonicalInvoice(QString::fromUtf8(kTricky));
    // Namespace declarations come before attributes in canonical form, the default one first and
    // the others sorted by prefix.
    const QString ns = QStringLiteral(
        " xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\""
        " xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\""
        " xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\""
        " xmlns:ext=\"urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2\"");
    // Exclusion goes by namespace, not prefix, so the x: and q: elements vanish too, while " QR"
    // with its leading space is not an exact match and stays. Each removed element leaves its
    // indentation behind, hence the blank lines. Attributes without a namespace sort before
    // xml:lang, and schemeAgencyID before schemeID. CDATA turns into escaped text, > is escaped in
    // text but not in attributes, and the repeated cbc declaration disappears. xmlns="" remains
    // because it cancels urn:other.
    const QString expected =
        QStringLiteral("<Invoice") + ns + QStringLiteral(">\n    \n    \n"
        "    <cbc:ID schemeAgencyID=\"6\" schemeID=\"CRN\">A &amp; B &lt; C &gt; \"D\" &#xD;</cbc:ID>\n"
        "    <cac:AdditionalDocumentReference><cbc:ID>ICV</cbc:ID><cbc:UUID>1</cbc:UUID></cac:AdditionalDocumentReference>\n"
        "    <cac:AdditionalDocumentReference><cbc:ID> QR</cbc:ID></cac:AdditionalDocumentReference>\n"
        "    \n    \n    \n"
        "    <cac:Party></cac:Party>\n"
        "    <cbc:Note a=\"tab&#x9;lf&#xA;quote&quot;lt&lt;gt>\" z=\"1\" xml:lang=\"ar\">قهوة &lt;raw&gt; &amp; <?keep me?></cbc:Note>\n"
        "    <cac:Inner xmlns=\"urn:other\"><Plain xmlns=\"\"></Plain></cac:Inner>\n"
        "</Invoice>");
    EXPECT_EQ(canonical, expected);
}

TEST(Canonicalisation, EqualsXmllintOnCommentFreeInput)
{
    // Nothing excluded here, so the whole document is comparable.
    QString tricky = QString::fromUtf8(kTricky);
    const QString path = keepOutput(QStringLiteral("c14n-input.xml"), tricky);
    const XmlDocument document = ZatcaCanonicalizer::parse(tricky);
    // xmllint prints canonical XML as UTF-8 bytes, so our text is encoded the same way before
    // comparing.
    EXPECT_EQ(ZatcaCanonicalizer::canonicalize(document.root()).toUtf8(), xmllintC14n11(path));

    const QString sale = unsignedSale();
    const QString salePath = keepOutput(QStringLiteral("c14n-sale.xml"), sale);
    // The parsed document is a temporary that lives until the end of this full expression, so it
    // still exists while canonicalize walks its root.
    EXPECT_EQ(ZatcaCanonicalizer::canonicalize(ZatcaCanonicalizer::parse(sale).root()).toUtf8(),
              xmllintC14n11(salePath));
}

TEST(Canonicalisation, StreamedAndTreeReadingsAgreeOnALargeDocument)
{
    // 400 lines: the streamed reading is fed and hashed in pieces.
    const QString xml = UblInvoiceBuilder::simplifiedInvoice(sampleIssuedAt(), ZatcaSaleInvoice{}, samplePosition(),
                                                             saleWithLines(400), sampleSeller());
    const XmlDocument document = ZatcaCanonicalizer::parse(xml);
    // The argument type picks the path: the text overload does the streamed reading, and the
    // XmlDocument overload walks the tree parsed above.
    EXPECT_EQ(ZatcaCanonicalizer::canonicalInvoiceUtf8(xml), ZatcaCanonicalizer::canonicalInvoiceUtf8(document));
    EXPECT_EQ(ZatcaCanonicalizer::invoiceHashBytes(xml), ZatcaCanonicalizer::invoiceHashBytes(document));
    // Hashing piece by piece must equal one hash over the complete canonical bytes; a piece lost,
    // repeated or out of order would break this.
    EXPECT_EQ(ZatcaCanonicalizer::invoiceHashBytes(xml), sha256(ZatcaCanonicalizer::canonicalInvoiceUtf8(xml)));
    // Guards the premise of the test: above 204,800 bytes the document stays large even if the
    // builder's output per line shrinks.
    EXPECT_GT(ZatcaCanonicalizer::canonicalInvoiceUtf8(xml).size(), 200 * 1024);
}

TEST(Canonicalisation, OutsideXmlIsParsedSafely)
{
    // Every entry has its own reason for refusal. In the first, b would expand to ten copies of a
    // ten-letter entity, the pattern that grows exponentially when nested further.
    const QList<QPair<const char*, const char*>> refused = {
        {"internal entity",
         "<!DOCTYPE Invoice [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
         "<Invoice>&b;</Invoice>"},
        {"external entity", "<!DOCTYPE Invoice [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><Invoice>&x;</Invoice>"},
        {"external DTD", "<!DOCTYPE Invoice SYSTEM \"http://127.0.0.1:9/x.dtd\"><Invoice/>"},
        {"undeclared entity", "<Invoice>&nope;</Invoice>"},
        {"not well-formed", "<Invoice><a></Invoice>"},
        {"empty", ""},
    };
    for (const auto& [name, xml] : refused) {
        EXPECT_THROW((void)ZatcaCanonicalizer::parse(QString::fromUtf8(xml)), ZatcaXmlException) << name;
    }
    // The loop above already demands an exception for this entry; here the wording is pinned as
    // well. Index 1 is the external entity case, so reordering the list changes what is tested.
    try {
        (void)ZatcaCanonicalizer::parse(QString::fromUtf8(refused[1].second));
    } catch (const ZatcaXmlException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("a DOCTYPE is not accepted in an e-invoicing document"));
    }

    // The filler alone fills the limit, and the two tags add 19 more characters, so the document
    // is just over it. It is otherwise well-formed, which leaves size as the only ground for
    // refusal.
    const QString huge = QStringLiteral("<Invoice>") + QString(XmlDocument::kMaxBytes, QLatin1Char('a')) +
                         QStringLiteral("</Invoice>");
    EXPECT_THROW((void)ZatcaCanonicalizer::parse(huge), ZatcaXmlException);
    // Hashing takes raw text and does not go through the parse call tested above, so the size
    // limit and the refused list are checked again on this entry point.
    EXPECT_THROW((void)ZatcaCanonicalizer::invoiceHash(huge), ZatcaXmlException);
    for (const auto& [name, xml] : refused) {
        EXPECT_THROW((void)ZatcaCanonicalizer::invoiceHash(QString::fromUtf8(xml)), ZatcaXmlException) << name;
    }
}

} // namespace
} // namespace zarvo
