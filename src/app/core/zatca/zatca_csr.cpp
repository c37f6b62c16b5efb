/*
 * Builds the unit's PKCS#10 certificate request from a JSON description and gives access to the
 * DER and hash of an existing request. One key table drives both reading and writing the
 * description, so the two directions stay in step. Building encodes the request information once,
 * signs the hash of those bytes and embeds the same bytes in the result, which is then wrapped as
 * PEM.
 */
#include "core/helpers/json.h"
#include "core/zatca/zatca_csr.h"

#include "core/zatca/der.h"
#include "core/zatca/pem.h"
#include "core/zatca/sha256.h"
#include "core/zatca/zatca_errors.h"
#include "core/zatca/zatca_keys.h"

namespace zarvo {

namespace {

struct SpecKey {
    const char* key;
    QString CsrSpec::*field;
};

// The order decides which missing key is reported first. A text field added to CsrSpec also needs
// a row here; otherwise it is neither required on reading nor written back, and nothing reports
// it.
constexpr SpecKey kSpecKeys[] = {
    {"common_name", &CsrSpec::commonName},
    {"serial_number", &CsrSpec::serialNumber},
    {"organization_identifier", &CsrSpec::organizationIdentifier},
    {"organization_name", &CsrSpec::organizationName},
    {"organizational_unit_name", &CsrSpec::organizationalUnitName},
    {"country_code", &CsrSpec::countryCode},
    {"address", &CsrSpec::address},
    {"business_category", &CsrSpec::businessCategory},
    {"invoice_type_map", &CsrSpec::invoiceTypeMap},
    {"environment", &CsrSpec::environment},
    {"template_oid", &CsrSpec::templateOid},
    {"curve", &CsrSpec::curve},
};

QByteArray rdn(const char* oid, const QByteArray& value)
{
    // The value arrives already DER-encoded, so the caller chooses its string type. The SET holds
    // a single attribute.
    return der::set({der::sequence({der::oid(oid), value})});
}

QByteArray certificationRequestInfo(const ZatcaPublicKey& publicKey, const CsrSpec& fields)
{
    const QByteArray subject = der::sequence({
        rdn("2.5.4.3", der::utf8String(fields.commonName)),
        rdn("2.5.4.10", der::utf8String(fields.organizationName)),
        rdn("2.5.4.11", der::utf8String(fields.organizationalUnitName)),
        rdn("2.5.4.6", der::printableString(fields.countryCode)),
    });
    // These attributes form a directory name inside the subjectAltName extension, not part of the
    // subject. The tag 0xA4 below is context class 0x80, constructed bit 0x20 and number 4
    // combined.
    const QByteArray alternativeName = der::sequence({
        rdn("2.5.4.4", der::utf8String(fields.serialNumber)),
        rdn("0.9.2342.19200300.100.1.1", der::utf8String(fields.organizationIdentifier)),
        rdn("2.5.4.12", der::utf8String(fields.invoiceTypeMap)),
        rdn("2.5.4.26", der::utf8String(fields.address)),
        rdn("2.5.4.15", der::utf8String(fields.businessCategory)),
    });
    // GeneralNames { directoryName [4] Name }
    const QByteArray generalNames = der::sequence({der::tlv(0xA4, alternativeName)});
    // An extension's value is an OCTET STRING around another DER encoding, hence the double
    // wrapping. No critical flag is written, which in X.509 means not critical.
    const QByteArray extensions = der::sequence({
        der::sequence({der::oid("1.3.6.1.4.1.311.20.2"), der::octetString(der::printableString(fields.templateOid))}),
        der::sequence({der::oid("2.5.29.17"), der::octetString(generalNames)}),
    });
    const QByteArray extensionRequest =
        der::sequence({der::oid("1.2.840.113549.1.9.14"), der::set({extensions})});
    // The version 0 stands for PKCS#10 version 1. The [0] tag takes the place of the attributes'
    // SET tag, so the single extension request goes directly inside it.
    return der::sequence({
        der::smallInteger(0),
        subject,
        ZatcaKeys::publicKeySpkiDer(publicKey),
        der::context(0, extensionRequest),
    });
}

} // namespace

CsrSpec CsrSpec::fromJson(const Json& json)
{
    CsrSpec fields;
    for (const SpecKey& entry : kSpecKeys) {
        // JSON that is not an object counts as having no keys, so an array is reported as missing
        // "common_name". The type is tested before the text is accessed, because get_ref throws on
        // any other type. A text of blanks only is accepted.
        const auto it = json.is_object() ? json.find(entry.key) : json.end();
        if (it == json.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
            throw ZatcaFormatException(QStringLiteral("csr_spec is missing \"") + QLatin1String(entry.key) +
                                       QLatin1Char('"'));
        }
        fields.*entry.field = QString::fromStdString(it->get<std::string>());
    }
    return fields;
}

Json CsrSpec::toJson() const
{
    Json json = Json::object();
    for (const SpecKey& entry : kSpecKeys) {
        // Empty fields are written too, although fromJson refuses them, so only a fully filled
        // description can be read back.
        json[entry.key] = (this->*entry.field).toStdString();
    }
    return json;
}

QString ZatcaCsr::build(const ZatcaPrivateKey& privateKey, const ZatcaPublicKey& publicKey, const CsrSpec& fields)
{
    if (fields.curve != QLatin1String("secp256k1")) {
        throw ZatcaStateError(QStringLiteral("csr_spec asks for curve \"") + fields.curve +
                              QStringLiteral("\"; ZATCA mandates \"secp256k1\" and this device holds no other key"));
    }
    // The signature covers exactly these bytes, tag and length included. The same array goes into
    // the request below; encoding it differently there would invalidate the signature.
    const QByteArray info = certificationRequestInfo(publicKey, fields);
    const QByteArray digest = sha256(info);
    const QByteArray signature = ZatcaKeys::signDigest(digest, privateKey);
    // The algorithm identifier names ECDSA with SHA-256 and must match how the digest above was
    // made. It holds the OID alone, since this algorithm takes no parameters.
    const QByteArray request = der::sequence({
        info,
        der::sequence({der::oid("1.2.840.10045.4.3.2")}),
        der::bitString(signature),
    });
    return Pem::encode(request, QStringLiteral("CERTIFICATE REQUEST"));
}

QByteArray ZatcaCsr::derOf(const QString& pem)
{
    const QList<QByteArray> blocks = Pem::derBlocks(pem, QStringLiteral("CERTIFICATE REQUEST"));
    if (blocks.isEmpty()) {
        throw ZatcaFormatException(QStringLiteral("no CERTIFICATE REQUEST block in the CSR"));
    }
    return blocks.first();
}

QString ZatcaCsr::sha256Of(const QString& pem)
{
    // Hashing the decoded DER makes the result independent of PEM line wrapping. Further request
    // blocks in the text are ignored, and a text without one throws in derOf.
    return QString::fromLatin1(sha256(derOf(pem)).toHex());
}

} // namespace zarvo
