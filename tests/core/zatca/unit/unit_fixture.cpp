/*
 * Supplies the signing tests with a database, key storage, a fixed clock, test certificates and a
 * verifier for finished documents. UnitTest builds its stores on one database and can close and
 * reopen them on the same path. The seeding helpers write the unit row and the keys separately, so
 * tests can make them disagree. keepAndVerifySequence writes the documents to a folder, recomputes
 * hashes and signatures with external programs, and then runs the schema and rule checks over the
 * whole folder if the tools are there.
 */
#include "unit_fixture.h"

#include "core/components/database/tables/zatca/zatca_documents_table.h"
#include "core/zatca/zatca_certificate.h"
#include "einvoicing_ca.h"
#include "plugins/secure_storage/qt_keychain_secure_storage.h"
#include "zatca_fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <iostream>

namespace zarvo::test {

namespace {

// Created on first use and shared from then on, so the certificates of one run have the same
// issuer.
const devbackend::EinvoicingCa& testCa()
{
    static const devbackend::EinvoicingCa ca;
    return ca;
}

// Returns the first capture group, so the pattern needs one. No match gives an empty text, which
// then fails the comparison with the expected value.
QString captured(const QString& text, const QString& pattern)
{
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

// xsltproc strips the three signature-covered parts, xmllint canonicalises
// (C14N 1.1), openssl hashes: no code of ours on the way.
QString independentInvoiceHash(const QString& xmlPath)
{
    // The first template copies everything and the empty ones drop their match. Their order
    // matters for comments: node() and comment() have the same default priority, and the processor
    // takes the later one, so the comment template must stay below the copying one. The other
    // three are more specific and win by priority.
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
    const ToolResult stripped =
        runTool(QStringLiteral("xsltproc"), {temp.filePath(QStringLiteral("strip.xsl")), xmlPath});
    EXPECT_EQ(stripped.exitCode, 0) << stripped.err.toStdString();
    writeBytes(temp.filePath(QStringLiteral("stripped.xml")), stripped.out);
    const ToolResult canonical =
        runTool(QStringLiteral("xmllint"), {QStringLiteral("--c14n11"), temp.filePath(QStringLiteral("stripped.xml"))});
    EXPECT_EQ(canonical.exitCode, 0) << canonical.err.toStdString();
    // The canonical bytes go in on standard input. With -binary the digest comes out as 32 raw
    // bytes, which become the same base64 form as the document's invoiceHash.
    const ToolResult digest = runTool(
        QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-binary")},
        canonical.out);
    return QString::fromLatin1(digest.out.toBase64());
}

bool opensslVerifies(const QString& certificateBase64, const QString& invoiceHash, const QString& signature)
{
    TempDir temp;
    // The public key is read from the certificate and not from the key pair, so a document signed
    // with a key that does not fit its certificate fails here.
    const QByteArray spki = ZatcaCertificate::parse(certificateBase64).publicKeyInfo;
    writeText(temp.filePath(QStringLiteral("pub.pem")), QStringLiteral("-----BEGIN PUBLIC KEY-----\n") +
                                                            QString::fromLatin1(spki.toBase64()) +
                                                            QStringLiteral("\n-----END PUBLIC KEY-----\n"));
    // The signed message is the 32-byte hash itself, decoded from base64. openssl hashes this file
    // once more before it verifies, so the signature covers the SHA-256 of the hash, not the XML
    // directly.
    writeBytes(temp.filePath(QStringLiteral("hash.bin")), QByteArray::fromBase64(invoiceHash.toLatin1()));
    writeBytes(temp.filePath(QStringLiteral("sig.der")), QByteArray::fromBase64(signature.toLatin1()));
    const ToolResult verified = runTool(
        QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-verify"),
                                    temp.filePath(QStringLiteral("pub.pem")), QStringLiteral("-signature"),
                                    temp.filePath(QStringLiteral("sig.der")), temp.filePath(QStringLiteral("hash.bin"))});
    return verified.exitCode == 0;
}

QStringList failedAsserts(const QString& svrl)
{
    QStringList failed;
    // The body is matched lazily so that two neighbouring entries are not joined into one, and
    // [\s\S] is used because a dot does not match line breaks by default.
    const QRegularExpression entry(QStringLiteral("<svrl:failed-assert\\b([^>]*)>([\\s\\S]*?)</svrl:failed-assert>"));
    for (auto it = entry.globalMatch(svrl); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Only entries flagged as warnings are passed over; one without a flag counts as a
        // failure.
        if (!match.captured(1).contains(QStringLiteral("flag=\"warning\""))) {
            failed << match.captured(2).simplified();
        }
    }
    return failed;
}

} // namespace

DeviceKey makeDeviceKey(const QString& commonName)
{
    DeviceKey key{ZatcaKeys::generate(), {}};
    // The real clock and not the fixture's, giving a certificate valid from one year before to
    // five years after the moment the test runs.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    key.certificate = QString::fromLatin1(
        testCa().issue(ZatcaKeys::publicKeySpkiDer(key.pair.publicKey), commonName, now.addYears(-1), now.addYears(5))
            .toBase64());
    return key;
}

// Only the organisation identifier varies, so a test can register the unit under another VAT
// number and keep the rest equal.
QString demoSpecJson(const QString& organizationIdentifier)
{
    const Json csrFields = {{"common_name", "EGS-demo-1"},
                       {"serial_number", "1-Zarvo|2-Desk|3-demo"},
                       {"organization_identifier", organizationIdentifier.toStdString()},
                       {"organization_name", "Demo Store"},
                       {"organizational_unit_name", "Riyadh Branch"},
                       {"country_code", "SA"},
                       {"address", "Riyadh"},
                       {"business_category", "Retail"},
                       {"invoice_type_map", "0100"},
                       {"environment", "simulation"},
                       {"template_oid", "ZATCA-Code-Signing"},
                       {"curve", "secp256k1"}};
    return QString::fromStdString(csrFields.dump());
}

// The random suffix gives each test its own keychain entries, so runs side by side do not read
// each other's keys. Members are initialised in the order the class declares them: storage uses
// keyringService and keys uses storage, so that order must be kept there.
UnitTest::UnitTest()
    : keyringService(QStringLiteral("Zarvo Desk test ") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC)),
      storage(std::make_shared<host::QtKeychainSecureStorage>(keyringService)), keys(SecureIdentityVault(storage))
{
    open();
}

UnitTest::~UnitTest()
{
    // Waits for the database to close before the members are destroyed.
    if (m_db) {
        waitFor(m_db->closeForExit());
    }
}

// Each object takes references to those built before it, so the order is fixed: database, stores,
// signer. The path is the same on each call, so a reopened database finds the earlier rows.
void UnitTest::open()
{
    m_db = std::make_unique<AppDatabase>(createExecutor(databasePath()));
    m_units = std::make_unique<EgsUnitStore>(*m_db);
    m_ledger = std::make_unique<DatabaseChainLedger>(*m_db);
    m_signer = std::make_unique<ZatcaSaleSigner>(*m_db, *m_units, keys, *m_ledger);
}

void UnitTest::reopen()
{
    // Released in the reverse order of open(), so nothing refers to the database when it closes.
    // The keys and the clock stay as they are, much as for a till that restarts.
    m_signer.reset();
    m_ledger.reset();
    m_units.reset();
    waitFor(m_db->closeForExit());
    m_db.reset();
    open();
}

// Writes the row only; the private key goes in through storeActiveKey. No fingerprint is set for
// the series here, so a test that needs one sets it itself.
qint64 UnitTest::seedActiveUnit(const DeviceKey& key, const QString& state)
{
    ZatcaEgsCompanion row = ZatcaEgsCompanion::insert(QString::fromLatin1(kTenant), QString::fromLatin1(kEnvironment),
                                                      state, QStringLiteral("none"));
    row.unitKey = QString::fromLatin1(kUnitKey);
    row.deviceCode = QString::fromLatin1(kDevice);
    row.certificate = key.certificate;
    row.certificateFingerprint = ZatcaCertificate::fingerprintOf(key.certificate);
    // These prefixes show up in the invoice numbers, such as INV-S2-1 and CRN-3.
    row.invoiceNumberPrefixes = QStringLiteral(R"({"simplified_invoice":"INV","credit_note":"CRN"})");
    row.csrSpec = demoSpecJson();
    row.updatedAt = clock.now();
    return waitFor(db().insert(row));
}

void UnitTest::storeActiveKey(const DeviceKey& key)
{
    waitFor(keys.write(QString::fromLatin1(kTenant), QString::fromLatin1(kEnvironment), QString::fromLatin1(kDevice),
                       key.pair.storedText));
}

// Uses the same tenant, environment and device as the active key but a separate call for the
// pending one, so a unit can hold both during a renewal.
void UnitTest::storePendingKey(const DeviceKey& key)
{
    waitFor(keys.writePending(QString::fromLatin1(kTenant), QString::fromLatin1(kEnvironment),
                              QString::fromLatin1(kDevice), key.pair.storedText));
}

ZatcaUnit UnitTest::unitRow()
{
    const auto row = waitFor(units().current(QString::fromLatin1(kEnvironment), QString::fromLatin1(kTenant)));
    EXPECT_TRUE(row.has_value());
    // The expectation above does not end the test, so an empty unit is returned instead of
    // dereferencing an empty optional.
    return row.value_or(ZatcaUnit{});
}

void UnitTest::updateUnit(const ZatcaEgsCompanion& change)
{
    // Changes every row of the test tenant; the tests keep just one.
    waitFor(db().update(change, QStringLiteral("tenant_id = ?"), {QString::fromLatin1(kTenant)}));
}

QList<SignedDocument> UnitTest::storedDocuments()
{
    QList<SignedDocument> documents;
    const auto rows = waitFor(db().selectRows<ZatcaDocument>(
        db::Statement(QStringLiteral("SELECT * FROM zatca_documents ORDER BY unit_key, icv_series, icv"))));
    for (const ZatcaDocument& row : rows) {
        // Rows only give the order; the document itself is read through the ledger. A row the
        // ledger finds no document for is left out, so the result can be shorter than the table.
        const auto document = waitFor(ledger().documentForOrder(row.orderUuid.value_or(QString())));
        if (document) {
            documents << *document;
        }
    }
    return documents;
}

// Expects the documents in chain order, with each series in one piece, because each one is
// compared with its predecessor in the list.
void keepAndVerifySequence(const QString& sequence, const QList<SignedDocument>& documents,
                           const QMap<QString, QString>& certificatesByFingerprint)
{
    const QString folder = QDir(outputDir(QStringLiteral("einvoicing"))).filePath(sequence);
    // Clears the files of an earlier run, since the rule checks read the whole folder and would
    // include them.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const std::optional<QString> missing = missingConformanceTool();
    if (missing) {
        // Continuous integration must run the authority's checks; a
        // developer's machine without the tools checks the rest.
        if (underContinuousIntegration()) {
            ADD_FAILURE() << missing->toStdString() << "; required when CI=true (sequence " << sequence.toStdString()
                          << ")";
        } else {
            std::cout << "[   NOTE   ] " << missing->toStdString() << ": the " << sequence.toStdString()
                      << " documents skip the schema and rule checks\n";
        }
    }
    QStringList paths;
    std::optional<SignedDocument> previous;
    for (const SignedDocument& document : documents) {
        const ChainPosition& position = document.position;
        const QString xml = QString::fromUtf8(QByteArray::fromBase64(document.signedXmlBase64.toLatin1()));
        // Padding the position to six digits keeps the files in chain order when sorted by name,
        // as in S1-000003-CRN-3.xml.
        const QString path = QDir(folder).filePath(QStringLiteral("S%1-%2-%3.xml")
                                                       .arg(position.icvSeries)
                                                       .arg(position.icv, 6, 10, QLatin1Char('0'))
                                                       .arg(position.invoiceNumber));
        writeText(path, xml);
        paths << path;
        const std::string where = path.toStdString();

        // The chain: the first document of a series carries the initial
        // hash, every other one its predecessor's hash.
        const bool startsSeries = !previous || previous->position.icvSeries != position.icvSeries;
        EXPECT_EQ(position.pih, startsSeries ? QString::fromLatin1(kInitialPreviousInvoiceHash) : previous->invoiceHash)
            << where;
        if (!startsSeries) {
            EXPECT_EQ(position.icv, previous->position.icv + 1) << where;
        }
        // Reads the values back from the XML, since the record could be right while the signed
        // text says something else.
        EXPECT_EQ(captured(xml, QStringLiteral("<cbc:ID>PIH</cbc:ID>[\\s\\S]*?mimeCode=\"text/plain\">([^<]+)<")),
                  position.pih)
            << where;
        EXPECT_EQ(captured(xml, QStringLiteral("<cbc:ID>ICV</cbc:ID>\\s*<cbc:UUID>([^<]+)<")),
                  QString::number(position.icv))
            << where;

        EXPECT_EQ(independentInvoiceHash(path), document.invoiceHash) << where;
        // An unknown fingerprint gives an empty text, which the next line reports as its own
        // failure.
        const QString certificate = certificatesByFingerprint.value(document.certificateFingerprint);
        EXPECT_FALSE(certificate.isEmpty()) << where;
        EXPECT_TRUE(opensslVerifies(certificate, document.invoiceHash, document.signature)) << where;
        previous = document;
    }
    // The hash, signature and chain checks above have run by now; only the schema and rule checks
    // are left out here.
    if (missing || paths.isEmpty()) {
        return;
    }

    // The authority's checks on every document of the sequence, each tool
    // started once for the whole folder (Saxon compiles a rule set once and
    // applies it to every file of the folder).
    const ToolResult schema = runTool(
        QStringLiteral("xmllint"),
        QStringList{QStringLiteral("--noout"), QStringLiteral("--schema"),
                    zatcaSdkFile(QStringLiteral("Schemas/xsds/UBL2.1/xsd/maindoc/UBL-Invoice-2.1.xsd"))} + paths);
    // libxml2 takes xs:integer as 64 bits; a certificate's serial number is
    // larger. That one message is known (the authority's own signed samples
    // give it too).
    QStringList errors;
    // The lines on standard error decide, not the exit code, because the known serial number
    // message alone makes xmllint report failure. Its closing line for each file is filtered out
    // as well.
    for (const QByteArray& line : schema.err.split('\n')) {
        if (!line.isEmpty() && !line.contains("validates") && !line.contains("fails to validate") &&
            !line.contains("X509SerialNumber")) {
            errors << QString::fromUtf8(line);
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << sequence.toStdString() << ":\n" << errors.join(u'\n').toStdString();
    for (const char* rules : {"Rules/schematrons/20210819_ZATCA_E-invoice_Validation_Rules.xsl",
                              "Rules/schematrons/CEN-EN16931-UBL.xsl"}) {
        // Each rule set gets its own folder, as both write a report under the document's file name
        // and the second would replace the first.
        const QString reports = folder + QStringLiteral("/svrl-") + QFileInfo(QString::fromLatin1(rules)).baseName();
        QDir().mkpath(reports);
        const ToolResult result = runTool(
            QStringLiteral("java"), saxonCommand({QStringLiteral("-s:") + folder,
                                                  QStringLiteral("-xsl:") + zatcaSdkFile(QString::fromLatin1(rules)),
                                                  QStringLiteral("-o:") + reports}));
        // Success here means only that the transformation ran. Broken rules do not change the exit
        // code; they are entries in the reports, so each document's report must exist and is read
        // below.
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        for (const QString& path : std::as_const(paths)) {
            const QString report = QDir(reports).filePath(QFileInfo(path).fileName());
            EXPECT_TRUE(QFileInfo::exists(report)) << "no report of " << rules << " for " << path.toStdString();
            const QStringList failed = failedAsserts(readText(report));
            EXPECT_TRUE(failed.isEmpty()) << path.toStdString() << " / " << rules << ":\n"
                                          << failed.join(u'\n').toStdString();
        }
    }
}

} // namespace zarvo::test
