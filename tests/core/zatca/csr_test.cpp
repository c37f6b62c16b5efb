/*
 * Follows a certificate signing request from its JSON description through CsrSpec and
 * ZatcaCsr::build to PEM text, then has openssl verify and take apart the result. Two helpers
 * reduce openssl's asn1parse listing to offsets, types and values, which the structure test
 * compares as ordered lists. That test parses the same DER file more than once: the first pass
 * finds the offsets of the extension contents, and later passes open them. The remaining tests pin
 * the exact error messages for incomplete descriptions, a wrong curve and a PEM block of another
 * kind.
 */
#include "core/zatca/zatca_csr.h"

#include "core/zatca/zatca_errors.h"
#include "core/zatca/zatca_keys.h"
#include "support/test_dirs.h"
#include "zatca_fixtures.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;
using Json = nlohmann::ordered_json;

// ordered_json keeps keys in the order written here, where the default nlohmann type would sort
// them. Tests take a fresh copy and change one or two fields, so each starts from a description
// that is accepted.
Json specJson()
{
    return Json{
        {"common_name", "TST-886431145-399999999900003"},
        {"serial_number", "1-Zarvo|2-Desk|3-ed22f1d8-e6a2-1118-9b58-d9a8f11e445f"},
        {"organization_identifier", "399999999900003"},
        {"organization_name", "شركة زارفو للتجارة"},
        {"organizational_unit_name", "فرع الرياض"},
        {"country_code", "SA"},
        {"address", "RRRD2929"},
        {"business_category", "Supply activities"},
        {"invoice_type_map", "0100"},
        {"environment", "simulation"},
        {"template_oid", "PREZATCA-Code-Signing"},
        {"curve", "secp256k1"},
    };
}

// Turns the outcome into a string, so that input wrongly let through shows up as "accepted" in the
// comparison. An exception of another type is not caught and fails the test by itself.
QString formatError(const Json& json)
{
    try {
        (void)CsrSpec::fromJson(json);
    } catch (const ZatcaFormatException& e) {
        return e.message();
    }
    return QStringLiteral("accepted");
}

TEST(CsrSpec, ReadsAndWritesTheTwelveKeysInOrder)
{
    const CsrSpec fields = CsrSpec::fromJson(specJson());
    EXPECT_EQ(fields.organizationName, QStringLiteral("شركة زارفو للتجارة"));
    // Comparing the dumps makes key order count, which comparing parsed fields would not.
    EXPECT_EQ(fields.toJson().dump(), specJson().dump());
    EXPECT_EQ(CsrSpec::fromJson(fields.toJson()), fields);
}

TEST(CsrSpec, TheFirstMissingKeyInTableOrderIsNamed)
{
    Json noCurve = specJson();
    noCurve.erase("curve");
    EXPECT_EQ(formatError(noCurve), QStringLiteral("csr_spec is missing \"curve\""));

    Json emptyName = specJson();
    // An empty value counts as missing. The address is gone as well, but common_name comes earlier
    // in the table and is the one named.
    emptyName["common_name"] = "";
    emptyName.erase("address");
    EXPECT_EQ(formatError(emptyName), QStringLiteral("csr_spec is missing \"common_name\""));

    Json number = specJson();
    // A value that is not text is treated like an absent one, even though the key exists.
    number["country_code"] = 966;
    EXPECT_EQ(formatError(number), QStringLiteral("csr_spec is missing \"country_code\""));

    // An array has no keys at all, so the report falls on the first key in the table.
    EXPECT_EQ(formatError(Json::array()), QStringLiteral("csr_spec is missing \"common_name\""));
}

TEST(ZatcaCsr, AnotherCurveIsRefusedBeforeSigning)
{
    const ZatcaKeyPair pair = ZatcaKeys::generate();
    CsrSpec fields = CsrSpec::fromJson(specJson());
    // The curve is changed after the JSON was read, so the refusal has to come from build itself.
    fields.curve = QStringLiteral("prime256v1");
    try {
        (void)ZatcaCsr::build(pair.privateKey, pair.publicKey, fields);
        // Reached only if build returns normally. The expected exception is a state error, not the
        // format error used for bad descriptions.
        FAIL() << "built a request for another curve";
    } catch (const ZatcaStateError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("csr_spec asks for curve \"prime256v1\"; ZATCA mandates \"secp256k1\" "
                                              "and this device holds no other key"));
    }
}

struct AsnLine {
    // Byte position of the element in the DER data, which openssl's -strparse option takes to open
    // that element.
    int offset = 0;
    QString text; // e.g. "prim: UTF8STRING :فرع"
};

// "openssl asn1parse" lines, with their offsets.
QList<AsnLine> asn1parse(const QString& derPath, const QStringList& extra = {})
{
    const ToolResult result = runTool(QStringLiteral("openssl"),
                                      QStringList{QStringLiteral("asn1parse"), QStringLiteral("-inform"),
                                                  QStringLiteral("DER"), QStringLiteral("-in"), derPath} +
                                          extra);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    QList<AsnLine> lines;
    // Splits a listing row into the offset and what follows the lengths. "13:d=5 hl=2 l= 3 prim:
    // OBJECT :commonName" yields 13 and "prim: OBJECT :commonName"; rows of any other shape, such
    // as the empty last one, are skipped.
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d+):d=\\s*\\d+\\s+hl=\\s*\\d+\\s+l=\\s*\\d+\\s+(.*)$"));
    for (const QString& line : QString::fromUtf8(result.out).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = row.match(line);
        if (match.hasMatch()) {
            // openssl pads its columns with spaces. Collapsing them to one lets later code split
            // the text at single spaces.
            lines.append(AsnLine{match.captured(1).toInt(), match.captured(2).simplified()});
        }
    }
    return lines;
}

// The values of the OBJECT and string lines ("commonName", "SA", …).
QStringList stringsAndOids(const QList<AsnLine>& lines)
{
    // The second group is everything after the colon, so values containing spaces or colons stay
    // whole. Octet and bit strings are left out because they carry raw or nested bytes, not
    // readable names.
    static const QRegularExpression value(QStringLiteral("^(?:prim|cons): (OBJECT|\\w+STRING) *:(.*)$"));
    QStringList out;
    for (const AsnLine& line : lines) {
        const QRegularExpressionMatch match = value.match(line.text);
        if (match.hasMatch() && match.captured(1) != QLatin1String("OCTET STRING") &&
            match.captured(1) != QLatin1String("BIT STRING")) {
            out.append(match.captured(2));
        }
    }
    return out;
}

TEST(ZatcaCsr, OpensslVerifiesTheRequestAndReadsItsStructure)
{
    const ZatcaKeyPair pair = ZatcaKeys::generate();
    const CsrSpec fields = CsrSpec::fromJson(specJson());
    const QString pem = ZatcaCsr::build(pair.privateKey, pair.publicKey, fields);
    EXPECT_TRUE(pem.startsWith(QStringLiteral("-----BEGIN CERTIFICATE REQUEST-----\n")));
    EXPECT_TRUE(pem.endsWith(QStringLiteral("\n-----END CERTIFICATE REQUEST-----\n")));
    // Ordinary ECDSA draws a random number for each signature, so two requests would differ. Equal
    // text shows that the signature depends only on the key and the content.
    EXPECT_EQ(ZatcaCsr::build(pair.privateKey, pair.publicKey, fields), pem); // deterministic
    EXPECT_EQ(ZatcaCsr::sha256Of(pem), ZatcaCsr::sha256Of(pem));
    // 32 digest bytes written as hex make 64 characters.
    EXPECT_EQ(ZatcaCsr::sha256Of(pem).size(), 64);

    const QString pemPath = keepOutput(QStringLiteral("unit-request.csr"), pem);
    const ToolResult verified = runTool(QStringLiteral("openssl"),
                                        {QStringLiteral("req"), QStringLiteral("-in"), pemPath, QStringLiteral("-noout"),
                                         QStringLiteral("-verify"), QStringLiteral("-text"), QStringLiteral("-nameopt"),
                                         QStringLiteral("utf8")});
    ASSERT_EQ(verified.exitCode, 0) << verified.err.toStdString();
    // openssl writes its verification message to the error stream and the request text to standard
    // output, so both are searched together.
    const QString text = QString::fromUtf8(verified.out + verified.err);
    EXPECT_TRUE(text.contains(QStringLiteral("verify OK")) || text.contains(QStringLiteral("Certificate request self-signature verify OK")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ASN1 OID: secp256k1")));
    EXPECT_TRUE(text.contains(QStringLiteral("ecdsa-with-SHA256")));

    // keepOutput takes text, so it is called with an empty string just to obtain the path; the
    // binary DER is then written to that file.
    const QString derPath = keepOutput(QStringLiteral("unit-request.der"), QString());
    writeBytes(derPath, ZatcaCsr::derOf(pem));
    const QList<AsnLine> lines = asn1parse(derPath);
    const QStringList top = stringsAndOids(lines);
    // Subject CN, O, OU (UTF8String) and C (PrintableString), then the key,
    // then the extension request with the template name and the SAN.
    const QStringList expectedTop = {
        "commonName",
        "TST-886431145-399999999900003",
        "organizationName",
        "شركة زارفو للتجارة",
        "organizationalUnitName",
        "فرع الرياض",
        "countryName",
        "SA",
        "id-ecPublicKey",
        "secp256k1",
        "Extension Request",
        "1.3.6.1.4.1.311.20.2",
        "X509v3 Subject Alternative Name",
        "ecdsa-with-SHA256",
    };
    // The comparison covers order as well as content. Values inside the extensions are absent
    // because asn1parse lists an octet string as one element without descending into it.
    EXPECT_EQ(top, expectedTop);
    QStringList types;
    for (const AsnLine& line : lines) {
        if (line.text.contains(QStringLiteral("STRING :"))) {
            // Field 1, counted from zero, is the type: "prim: PRINTABLESTRING :SA" gives
            // PRINTABLESTRING.
            types.append(line.text.section(QLatin1Char(' '), 1, 1));
        }
    }
    EXPECT_EQ(types, (QStringList{"UTF8STRING", "UTF8STRING", "UTF8STRING", "PRINTABLESTRING"}));

    // Inside the extensions: the template name as a PrintableString, and the
    // directory name with SN, UID, title, registeredAddress, businessCategory.
    QList<int> octetOffsets;
    for (const AsnLine& line : lines) {
        if (line.text.contains(QStringLiteral("OCTET STRING"))) {
            octetOffsets.append(line.offset);
        }
    }
    // The offsets are used by index below, template name first and alternative name second, so any
    // other count has to stop the test here.
    ASSERT_EQ(octetOffsets.size(), 2);
    // With -strparse openssl treats the content of the octet string at that offset as DER of its
    // own and lists what is inside.
    const QList<AsnLine> templateName = asn1parse(derPath, {QStringLiteral("-strparse"), QString::number(octetOffsets[0])});
    ASSERT_EQ(templateName.size(), 1);
    EXPECT_EQ(templateName[0].text, QStringLiteral("prim: PRINTABLESTRING :PREZATCA-Code-Signing"));
    const QList<AsnLine> san = asn1parse(derPath, {QStringLiteral("-strparse"), QString::number(octetOffsets[1])});
    // Row 0 is the enclosing sequence. Context tag 4 in row 1 marks the directory name form of an
    // alternative name, and the size is tested first so that the row exists.
    EXPECT_TRUE(san.size() > 1 && san[1].text.startsWith(QStringLiteral("cons: cont [ 4 ]")));
    QStringList sanEntries;
    for (const AsnLine& line : san) {
        if (line.text.contains(QStringLiteral("OBJECT")) || line.text.contains(QStringLiteral("STRING :"))) {
            // Dropping only the leading "prim:" keeps type and value together, including values
            // with spaces such as "Supply activities".
            sanEntries.append(line.text.section(QLatin1Char(' '), 1));
        }
    }
    // Each identifier is followed by its value, so a swapped pair would show. The serial_number
    // field sits under SN, which openssl prints as surname, and invoice_type_map under title.
    EXPECT_EQ(sanEntries, (QStringList{
                              "OBJECT :surname",
                              "UTF8STRING :1-Zarvo|2-Desk|3-ed22f1d8-e6a2-1118-9b58-d9a8f11e445f",
                              "OBJECT :userId",
                              "UTF8STRING :399999999900003",
                              "OBJECT :title",
                              "UTF8STRING :0100",
                              "OBJECT :registeredAddress",
                              "UTF8STRING :RRRD2929",
                              "OBJECT :businessCategory",
                              "UTF8STRING :Supply activities",
                          }));
}

TEST(ZatcaCsr, DerOfNeedsARequestBlock)
{
    // The input has proper PEM markers but the wrong label, so the label itself must be checked,
    // not just the presence of a block.
    try {
        (void)ZatcaCsr::derOf(QStringLiteral("-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n"));
        FAIL() << "read a request from a certificate";
    } catch (const ZatcaFormatException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("no CERTIFICATE REQUEST block in the CSR"));
    }
}

} // namespace
} // namespace zarvo
