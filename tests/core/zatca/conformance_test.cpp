// The signed documents against the authority's own tools: the UBL 2.1
// schema (xmllint) and the business rules, the authority's and EN 16931's,
// run with Saxon-HE.

#include "core/zatca/ubl_invoice_builder.h"
#include "core/zatca/zatca_certificate.h"
#include "core/zatca/zatca_invoice_signer.h"
#include "core/zatca/zatca_keys.h"
#include "support/test_dirs.h"
#include "zatca_fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

// The name serves both as the file name under which the XML is kept and, without its suffix, as
// the start of the rule report names.
struct Document {
    QString name;
    QString signedXml;
};

// Builds the XML first and then signs it, since the signature covers the finished document. The
// certificate and key are the toolkit's, so callers must run the SDK skip check before coming
// here.
Document signedDocument(const QString& name, const ZatcaDocumentKind& kind, const FiscalSnapshot& snapshot)
{
    const ZatcaCertificate certificate = ZatcaCertificate::parse(sdkCertificateText());
    const ZatcaPrivateKey key = ZatcaKeys::parsePrivateKey(sdkPrivateKeyPem());
    const QString xml =
        UblInvoiceBuilder::simplifiedInvoice(sampleIssuedAt(), kind, samplePosition(), snapshot, sampleSeller());
    // The signing time is the invoice's own issue time, so the two agree in the document.
    return Document{name, ZatcaInvoiceSigner::sign(certificate, key, sampleIssuedAt(), xml).signedXml};
}

QList<Document> documents()
{
    return {signedDocument(QStringLiteral("conformance-sale.xml"), ZatcaSaleInvoice{}, multiBucketSale()),
            signedDocument(QStringLiteral("conformance-credit-note.xml"), sampleCreditNote(), creditNoteSnapshot())};
}

// The asserts of an SVRL report with the given flag state, as "id: text".
QStringList svrlEntries(const QString& svrl, const QString& element, bool warnings)
{
    QStringList found;
    // Group 1 holds the attributes of the element and group 2 its body. The lazy body ends at the
    // nearest closing tag, so neighbouring entries are not merged into one.
    const QRegularExpression entry(QStringLiteral("<svrl:") + element +
                                   QStringLiteral("\\b([^>]*)>([\\s\\S]*?)</svrl:") + element + QLatin1Char('>'));
    const QRegularExpression text(QStringLiteral("<svrl:text>([\\s\\S]*?)</svrl:text>"));
    for (auto it = entry.globalMatch(svrl); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Anything not flagged as a warning counts as an error, including an entry with no flag at
        // all, so an unknown flag is reported with the failures.
        const bool isWarning = match.captured(1).contains(QStringLiteral("flag=\"warning\""));
        if (isWarning != warnings) {
            continue;
        }
        const QString id = QRegularExpression(QStringLiteral("id=\"([^\"]*)\"")).match(match.captured(1)).captured(1);
        // Line breaks and indentation inside the rule text collapse to single spaces, giving one
        // line per entry that starts with the rule id.
        found.append(id + QStringLiteral(": ") + text.match(match.captured(2)).captured(1).simplified());
    }
    return found;
}

TEST(Conformance, SignedDocumentsAreValidUbl)
{
    SKIP_WITHOUT_ZATCA_SDK();
    for (const Document& document : documents()) {
        const QString path = keepOutput(document.name, document.signedXml);
        const ToolResult result = runTool(
            QStringLiteral("xmllint"),
            {QStringLiteral("--noout"), QStringLiteral("--schema"),
             zatcaSdkFile(QStringLiteral("Schemas/xsds/UBL2.1/xsd/maindoc/UBL-Invoice-2.1.xsd")), path});
        // The toolkit's certificate has a serial number too large for
        // libxml2's xs:integer; that one message is known and accepted.
        QStringList errors;
        // The messages are judged instead of the exit code, because the accepted serial number
        // message alone makes xmllint report failure. The closing "validates" or "fails to
        // validate" line is only a summary and is dropped too.
        for (const QByteArray& line : result.err.split('\n')) {
            if (!line.isEmpty() && !line.contains("validates") && !line.contains("fails to validate") &&
                !line.contains("X509SerialNumber")) {
                errors.append(QString::fromUtf8(line));
            }
        }
        EXPECT_TRUE(errors.isEmpty()) << document.name.toStdString() << ":\n" << errors.join(u'\n').toStdString();
    }
}

TEST(Conformance, NoFailedAssertFromTheAuthoritysOrEn16931Rules)
{
    SKIP_WITHOUT_ZATCA_SDK();
    const QString saxon = saxonJar();
    if (saxon.isEmpty()) {
        SKIP_OR_FAIL_WITHOUT("Saxon-HE is not installed");
    }
    // Both rule sets are stylesheets: Saxon applies each to the signed invoice and writes an SVRL
    // report listing the rules that fired.
    const QStringList ruleSets = {
        zatcaSdkFile(QStringLiteral("Rules/schematrons/20210819_ZATCA_E-invoice_Validation_Rules.xsl")),
        zatcaSdkFile(QStringLiteral("Rules/schematrons/CEN-EN16931-UBL.xsl")),
    };
    for (const Document& document : documents()) {
        const QString path = keepOutput(document.name, document.signedXml);
        for (const QString& rules : ruleSets) {
            // Document and rule set both go into the name, as in
            // conformance-sale-CEN-EN16931-UBL.svrl, so no run overwrites another's report.
            const QString report = QDir(outputDir(QStringLiteral("einvoicing")))
                                       .filePath(QFileInfo(document.name).baseName() + QLatin1Char('-') +
                                                 QFileInfo(rules).baseName() + QStringLiteral(".svrl"));
            const ToolResult result =
                runTool(QStringLiteral("java"), saxonCommand({QStringLiteral("-s:") + path, QStringLiteral("-xsl:") + rules,
                                                              QStringLiteral("-o:") + report}));
            // A zero exit code only says that the transformation ran; broken rules appear in the
            // report. The assertion is fatal because without a completed run there is no valid
            // report to read.
            ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
            const QString svrl = readText(report);
            const QStringList failed = svrlEntries(svrl, QStringLiteral("failed-assert"), false);
            EXPECT_TRUE(failed.isEmpty()) << document.name.toStdString() << " / " << QFileInfo(rules).fileName().toStdString()
                                          << ":\n" << failed.join(u'\n').toStdString();
            // Warnings count too (the EN 16931 set flags some arithmetic rules
            // as warnings): the only one expected is the authority's note on
            // the address parts this system never fills (street, district).
            QStringList warnings = svrlEntries(svrl, QStringLiteral("failed-assert"), true) +
                                   svrlEntries(svrl, QStringLiteral("successful-report"), true);
            // An assert fires when its test is false and a report when its test is true, so
            // warnings have to be collected from both kinds of element.
            for (const QString& warning : warnings) {
                // The colon belongs to the comparison: it ends the id, so a longer id beginning
                // with the same characters would not be accepted.
                EXPECT_TRUE(warning.startsWith(QStringLiteral("BR-KSA-09:")))
                    << document.name.toStdString() << ": unexpected warning " << warning.toStdString();
            }
        }
    }
}

} // namespace
} // namespace zarvo
