/*
 * Plays the server side of a device's e-invoicing registration and renewal, keeping one JSON
 * document per tenant in the store. The normal path is submitCsr(), enterOtp(), then
 * submitProbes(), and `pending_action` in the document decides which step is accepted next.
 * route() dispatches the device's requests, while enterOtp(), offerRenewal(), decommission() and
 * similar methods move the state from the server side. The `renewal` flag tells a key rotation
 * from a first registration through the same steps. Members whose names start with an underscore
 * are the server's own notes and are left out of answers.
 */
#include "einvoicing_units.h"

#include "backend_store.h"

#include <QCryptographicHash>
#include <QUuid>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace zarvo::devbackend {

using nlohmann::json;

namespace {

// These must equal the xmlns values written by probeXml(), since elements are matched by namespace
// URI.
constexpr const char* kUblExt = "urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2";
constexpr const char* kCac = "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";
constexpr const char* kCbc = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";
constexpr const char* kDs = "http://www.w3.org/2000/09/xmldsig#";

// A missing member, a null and a non-string all give a null QString, which compares equal to an
// empty one. Callers can therefore compare or decode the result without checking for the member
// first.
QString unitsText(const json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Qt::ISODate carries no milliseconds, so times are cut to whole seconds; converting to UTC first
// gives the trailing Z.
std::string unitsIso(const QDateTime& time) { return time.toUTC().toString(Qt::ISODate).toStdString(); }

// Compares the namespace URI and the local name, not the prefix, so a signed document may bind
// other prefixes to the same namespaces.
bool isElement(const xmlNode* node, const char* ns, const char* name)
{
    return node && node->type == XML_ELEMENT_NODE && node->ns &&
           xmlStrEqual(node->ns->href, reinterpret_cast<const xmlChar*>(ns)) &&
           xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name));
}

// Looks at direct children only. A null parent gives null, which lets calls be chained without a
// check at each level.
xmlNode* child(const xmlNode* parent, const char* ns, const char* name)
{
    for (xmlNode* node = parent ? parent->children : nullptr; node; node = node->next) {
        if (isElement(node, ns, name)) {
            return node;
        }
    }
    return nullptr;
}

// Depth-first search in document order over `from`, its descendants and the siblings after it.
// With `idAttribute`, an element matches only if its Id attribute has that value. A null `from`
// gives null, so one find() can feed another.
xmlNode* find(xmlNode* from, const char* ns, const char* name, const char* idAttribute = nullptr)
{
    for (xmlNode* node = from; node; node = node->next) {
        if (isElement(node, ns, name)) {
            if (!idAttribute) {
                return node;
            }
            // xmlGetProp returns an allocated copy, or null without the attribute, so it is freed
            // before the result is used.
            xmlChar* id = xmlGetProp(node, reinterpret_cast<const xmlChar*>("Id"));
            const bool match = id && xmlStrEqual(id, reinterpret_cast<const xmlChar*>(idAttribute));
            xmlFree(id);
            if (match) {
                return node;
            }
        }
        if (xmlNode* found = find(node->children, ns, name, idAttribute)) {
            return found;
        }
    }
    return nullptr;
}

// Joins the text of the node and its descendants. Trimming lets values be compared however the
// element is indented; a null node gives a null string, the same as an absent value.
QString contentOf(const xmlNode* node)
{
    if (!node) {
        return {};
    }
    xmlChar* content = xmlNodeGetContent(node);
    const QString result = QString::fromUtf8(reinterpret_cast<const char*>(content)).trimmed();
    xmlFree(content);
    return result;
}

// Lets Doc free the whole tree on early returns. Nodes found in a document belong to it and must
// not be used after the Doc is gone.
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

Doc parseXml(const QByteArray& xml)
{
    // The limit is 1,048,576 bytes, which also keeps the cast to int below in range. An oversized
    // document gives the same null result as one that does not parse.
    if (xml.size() > 1024 * 1024) {
        return Doc();
    }
    // NONET forbids network access during parsing, and the other two flags keep libxml2 from
    // printing messages about bad input.
    Doc doc(xmlReadMemory(xml.constData(), int(xml.size()), "probe.xml", nullptr,
                          XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR));
    // intSubset is set when the document has a DOCTYPE, so such a document is refused even if it
    // is otherwise well formed.
    if (doc && doc->intSubset) {
        return Doc(); // no DTDs
    }
    return doc;
}

// The subject or alternative-name attribute of a name, as UTF-8.
QString nameEntry(X509_NAME* name, int nid)
{
    // Starting after index -1 finds the first entry of that kind. An absent entry gives a null
    // string, which matches a wanted value that is absent or empty.
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0) {
        return {};
    }
    // The conversion allocates the buffer and handles the different ASN.1 string types, so a
    // PrintableString and a UTF8String with the same text compare equal.
    unsigned char* utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
    if (length < 0) {
        return {};
    }
    const QString value = QString::fromUtf8(reinterpret_cast<const char*>(utf8), length);
    OPENSSL_free(utf8);
    return value;
}

// Encodes in two passes, the first for the length alone. The result has the same
// SubjectPublicKeyInfo form that EinvoicingCa::issue() and verify() take, and is empty on failure.
QByteArray spkiOf(EVP_PKEY* key)
{
    const int length = i2d_PUBKEY(key, nullptr);
    if (length <= 0) {
        return {};
    }
    QByteArray der(length, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(der.data());
    i2d_PUBKEY(key, &out);
    return der;
}

// A problem of a certificate request against the details asked for, as a refusal code;
// none when it is sound. The request's own public key is returned in `spki`.
std::optional<QString> checkCsr(const QString& pem, const json& wanted, QByteArray& spki)
{
    // The BIO reads from this array without copying it, so the array has to outlive the BIO.
    const QByteArray bytes = pem.toUtf8();
    BIO* bio = BIO_new_mem_buf(bytes.constData(), int(bytes.size()));
    X509_REQ* request = PEM_read_bio_X509_REQ(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!request) {
        return QStringLiteral("csr_invalid");
    }
    std::unique_ptr<X509_REQ, decltype(&X509_REQ_free)> guard(request, &X509_REQ_free);
    EVP_PKEY* key = X509_REQ_get0_pubkey(request);
    // The request must be signed with the private half of the key it carries, which shows that the
    // sender holds that key.
    if (!key || X509_REQ_verify(request, key) != 1) {
        return QStringLiteral("csr_signature_invalid");
    }
    // Filled in before the names are compared, so `spki` may be set even when a refusal follows;
    // submitCsr() uses it only when there is none.
    spki = spkiOf(key);
    X509_NAME* subject = X509_REQ_get_subject_name(request);
    // These are exact, case-sensitive comparisons against the `csr_spec` the unit was given, so
    // "riyadh branch" does not match "Riyadh Branch".
    if (nameEntry(subject, NID_commonName) != unitsText(wanted, "common_name") ||
        nameEntry(subject, NID_organizationName) != unitsText(wanted, "organization_name") ||
        nameEntry(subject, NID_organizationalUnitName) != unitsText(wanted, "organizational_unit_name") ||
        nameEntry(subject, NID_countryName) != unitsText(wanted, "country_code")) {
        return QStringLiteral("csr_subject_mismatch");
    }
    // The returned stack belongs to the caller and is freed with its elements after the loop. A
    // request without extensions leaves `sanMatches` false and is refused.
    STACK_OF(X509_EXTENSION)* extensions = X509_REQ_get_extensions(request);
    bool sanMatches = false;
    if (extensions) {
        for (int i = 0; i < sk_X509_EXTENSION_num(extensions); ++i) {
            X509_EXTENSION* extension = sk_X509_EXTENSION_value(extensions, i);
            if (OBJ_obj2nid(X509_EXTENSION_get_object(extension)) != NID_subject_alt_name) {
                continue;
            }
            // Gives null when the extension does not decode; the inner loop then does not run, and
            // GENERAL_NAMES_free accepts null.
            auto* names = static_cast<GENERAL_NAMES*>(X509V3_EXT_d2i(extension));
            for (int j = 0; names && j < sk_GENERAL_NAME_num(names); ++j) {
                const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, j);
                if (name->type != GEN_DIRNAME) {
                    continue;
                }
                X509_NAME* dir = name->d.directoryName;
                // The unit's details sit in a directory name inside the alternative-name
                // extension, with X.500 attributes standing for them: surname holds the serial
                // number and title the invoice type map, for instance. All five must agree.
                sanMatches = nameEntry(dir, NID_surname) == unitsText(wanted, "serial_number") &&
                             nameEntry(dir, NID_userId) == unitsText(wanted, "organization_identifier") &&
                             nameEntry(dir, NID_title) == unitsText(wanted, "invoice_type_map") &&
                             nameEntry(dir, NID_registeredAddress) == unitsText(wanted, "address") &&
                             nameEntry(dir, NID_businessCategory) == unitsText(wanted, "business_category");
            }
            GENERAL_NAMES_free(names);
        }
        sk_X509_EXTENSION_pop_free(extensions, X509_EXTENSION_free);
    }
    if (!sanMatches) {
        return QStringLiteral("csr_san_mismatch");
    }
    return std::nullopt;
}

// Used for the details that go in as element text, so that an organisation name containing an
// ampersand or an angle bracket still gives well-formed XML.
QString escaped(const QString& value) { return value.toHtmlEscaped(); }

// An unsigned document of the kind the authority issues for the compliance
// checks, written in the layout the device's own documents use.
QString probeXml(const QString& documentType, const QString& uuid, const QString& number, const json& wanted,
                 const QDateTime& issuedAt)
{
    // Anything that is not "credit_note" is written as an invoice. checkProbe() makes the same
    // choice, so a new document type has to be added in both places.
    const bool creditNote = documentType == QLatin1String("credit_note");
    const QDateTime utc = issuedAt.toUTC();
    // The line breaks and indentation are part of what invoiceHashOf() hashes. A device has to
    // keep them when it adds its signature, or checkProbe() answers "content".
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
        "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
        "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\" "
        "xmlns:ext=\"urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2\">\n"
        "    <ext:UBLExtensions></ext:UBLExtensions>\n"
        "    <cbc:ProfileID>reporting:1.0</cbc:ProfileID>\n");
    // `number` and `uuid` go in unescaped; enterOtp() passes fixed numbers and generated UUIDs,
    // neither of which holds markup characters.
    xml += QStringLiteral("    <cbc:ID>") + number + QStringLiteral("</cbc:ID>\n");
    xml += QStringLiteral("    <cbc:UUID>") + uuid + QStringLiteral("</cbc:UUID>\n");
    xml += QStringLiteral("    <cbc:IssueDate>") + utc.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral("</cbc:IssueDate>\n");
    xml += QStringLiteral("    <cbc:IssueTime>") + utc.toString(QStringLiteral("HH:mm:ss")) +
           QStringLiteral("Z</cbc:IssueTime>\n");
    // The code 381 or 388 is what checkProbe() reads back to confirm the type of the signed
    // document.
    xml += QStringLiteral("    <cbc:InvoiceTypeCode name=\"0200000\">") +
           (creditNote ? QStringLiteral("381") : QStringLiteral("388")) + QStringLiteral("</cbc:InvoiceTypeCode>\n");
    xml += QStringLiteral("    <cbc:DocumentCurrencyCode>SAR</cbc:DocumentCurrencyCode>\n"
                          "    <cbc:TaxCurrencyCode>SAR</cbc:TaxCurrencyCode>\n");
    // The number referred to is the one enterOtp() gives the invoice probe, so the credit note
    // corrects a document from the same pair.
    if (creditNote) {
        xml += QStringLiteral("    <cac:BillingReference>\n"
                              "        <cac:InvoiceDocumentReference>\n"
                              "            <cbc:ID>PROBE-INV-1</cbc:ID>\n"
                              "        </cac:InvoiceDocumentReference>\n"
                              "    </cac:BillingReference>\n");
    }
    // The QR reference and the Signature element, like the empty UBLExtensions above, are dropped
    // by invoiceHashOf(), so a device can fill them in without changing the hash. The ICV and PIH
    // references stay in the hash.
    xml += QStringLiteral(
        "    <cac:AdditionalDocumentReference>\n"
        "        <cbc:ID>ICV</cbc:ID>\n"
        "        <cbc:UUID>1</cbc:UUID>\n"
        "    </cac:AdditionalDocumentReference>\n"
        "    <cac:AdditionalDocumentReference>\n"
        "        <cbc:ID>PIH</cbc:ID>\n"
        "        <cac:Attachment>\n"
        "            <cbc:EmbeddedDocumentBinaryObject mimeCode=\"text/plain\">"
        "NWZlY2ViNjZmZmM4NmYzOGQ5NTI3ODZjNmQ2OTZjNzljMmRiYzIzOWRkNGU5MWI0NjcyOWQ3M2EyN2ZiNTdlOQ=="
        "</cbc:EmbeddedDocumentBinaryObject>\n"
        "        </cac:Attachment>\n"
        "    </cac:AdditionalDocumentReference>\n"
        "    <cac:AdditionalDocumentReference>\n"
        "        <cbc:ID>QR</cbc:ID>\n"
        "    </cac:AdditionalDocumentReference>\n"
        "    <cac:Signature>\n"
        "        <cbc:ID>urn:oasis:names:specification:ubl:signature:Invoice</cbc:ID>\n"
        "        <cbc:SignatureMethod>urn:oasis:names:specification:ubl:dsig:enveloped:xades</cbc:SignatureMethod>\n"
        "    </cac:Signature>\n"
        "    <cac:AccountingSupplierParty>\n"
        "        <cac:Party>\n"
        "            <cac:PartyIdentification>\n"
        "                <cbc:ID schemeID=\"CRN\">1010010000</cbc:ID>\n"
        "            </cac:PartyIdentification>\n"
        "            <cac:PostalAddress>\n"
        "                <cbc:BuildingNumber>1234</cbc:BuildingNumber>\n"
        "                <cbc:CityName>Riyadh</cbc:CityName>\n"
        "                <cbc:PostalZone>12345</cbc:PostalZone>\n"
        "                <cac:Country>\n"
        "                    <cbc:IdentificationCode>SA</cbc:IdentificationCode>\n"
        "                </cac:Country>\n"
        "            </cac:PostalAddress>\n"
        "            <cac:PartyTaxScheme>\n");
    xml += QStringLiteral("                <cbc:CompanyID>") + escaped(unitsText(wanted, "organization_identifier")) +
           QStringLiteral("</cbc:CompanyID>\n");
    xml += QStringLiteral("                <cac:TaxScheme>\n"
                          "                    <cbc:ID>VAT</cbc:ID>\n"
                          "                </cac:TaxScheme>\n"
                          "            </cac:PartyTaxScheme>\n"
                          "            <cac:PartyLegalEntity>\n");
    xml += QStringLiteral("                <cbc:RegistrationName>") + escaped(unitsText(wanted, "organization_name")) +
           QStringLiteral("</cbc:RegistrationName>\n");
    xml += QStringLiteral("            </cac:PartyLegalEntity>\n"
                          "        </cac:Party>\n"
                          "    </cac:AccountingSupplierParty>\n"
                          "    <cac:AccountingCustomerParty>\n"
                          "        <cac:Party/>\n"
                          "    </cac:AccountingCustomerParty>\n");
    if (creditNote) {
        xml += QStringLiteral("    <cac:PaymentMeans>\n"
                              "        <cbc:PaymentMeansCode>10</cbc:PaymentMeansCode>\n"
                              "        <cbc:InstructionNote>Returned item</cbc:InstructionNote>\n"
                              "    </cac:PaymentMeans>\n");
    } else {
        xml += QStringLiteral("    <cac:PaymentMeans>\n"
                              "        <cbc:PaymentMeansCode>10</cbc:PaymentMeansCode>\n"
                              "    </cac:PaymentMeans>\n");
    }
    // The amounts agree with one another: one item at 10.00 with 15% tax gives 1.50 tax and 11.50
    // to pay. A change to one has to be carried through the tax total, the monetary total and the
    // line.
    xml += QStringLiteral(
        "    <cac:TaxTotal>\n"
        "        <cbc:TaxAmount currencyID=\"SAR\">1.50</cbc:TaxAmount>\n"
        "    </cac:TaxTotal>\n"
        "    <cac:TaxTotal>\n"
        "        <cbc:TaxAmount currencyID=\"SAR\">1.50</cbc:TaxAmount>\n"
        "        <cac:TaxSubtotal>\n"
        "            <cbc:TaxableAmount currencyID=\"SAR\">10.00</cbc:TaxableAmount>\n"
        "            <cbc:TaxAmount currencyID=\"SAR\">1.50</cbc:TaxAmount>\n"
        "            <cac:TaxCategory>\n"
        "                <cbc:ID schemeID=\"UN/ECE 5305\" schemeAgencyID=\"6\">S</cbc:ID>\n"
        "                <cbc:Percent>15.00</cbc:Percent>\n"
        "                <cac:TaxScheme>\n"
        "                    <cbc:ID schemeID=\"UN/ECE 5153\" schemeAgencyID=\"6\">VAT</cbc:ID>\n"
        "                </cac:TaxScheme>\n"
        "            </cac:TaxCategory>\n"
        "        </cac:TaxSubtotal>\n"
        "    </cac:TaxTotal>\n"
        "    <cac:LegalMonetaryTotal>\n"
        "        <cbc:LineExtensionAmount currencyID=\"SAR\">10.00</cbc:LineExtensionAmount>\n"
        "        <cbc:TaxExclusiveAmount currencyID=\"SAR\">10.00</cbc:TaxExclusiveAmount>\n"
        "        <cbc:TaxInclusiveAmount currencyID=\"SAR\">11.50</cbc:TaxInclusiveAmount>\n"
        "        <cbc:AllowanceTotalAmount currencyID=\"SAR\">0.00</cbc:AllowanceTotalAmount>\n"
        "        <cbc:PrepaidAmount currencyID=\"SAR\">0.00</cbc:PrepaidAmount>\n"
        "        <cbc:PayableAmount currencyID=\"SAR\">11.50</cbc:PayableAmount>\n"
        "    </cac:LegalMonetaryTotal>\n"
        "    <cac:InvoiceLine>\n"
        "        <cbc:ID>1</cbc:ID>\n"
        "        <cbc:InvoicedQuantity unitCode=\"PCE\">1.000000</cbc:InvoicedQuantity>\n"
        "        <cbc:LineExtensionAmount currencyID=\"SAR\">10.00</cbc:LineExtensionAmount>\n"
        "        <cac:TaxTotal>\n"
        "            <cbc:TaxAmount currencyID=\"SAR\">1.50</cbc:TaxAmount>\n"
        "            <cbc:RoundingAmount currencyID=\"SAR\">11.50</cbc:RoundingAmount>\n"
        "        </cac:TaxTotal>\n"
        "        <cac:Item>\n"
        "            <cbc:Name>Compliance check item</cbc:Name>\n"
        "            <cac:ClassifiedTaxCategory>\n"
        "                <cbc:ID>S</cbc:ID>\n"
        "                <cbc:Percent>15.00</cbc:Percent>\n"
        "                <cac:TaxScheme>\n"
        "                    <cbc:ID>VAT</cbc:ID>\n"
        "                </cac:TaxScheme>\n"
        "            </cac:ClassifiedTaxCategory>\n"
        "        </cac:Item>\n"
        "        <cac:Price>\n"
        "            <cbc:PriceAmount currencyID=\"SAR\">10.00</cbc:PriceAmount>\n"
        "        </cac:Price>\n"
        "    </cac:InvoiceLine>\n"
        "</Invoice>\n");
    return xml;
}

// Filters by the first character of top-level names only; an underscore name inside a nested
// object would still be sent to the device.
json publicCopy(const json& unit)
{
    json out = json::object();
    for (const auto& [key, value] : unit.items()) {
        if (!key.empty() && key[0] != '_') {
            out[key] = value;
        }
    }
    return out;
}

} // namespace

EinvoicingUnits::EinvoicingUnits(BackendStore& store, Routes routes) : m_store(store), m_routes(std::move(routes)) {}

// The document of a tenant that has nothing stored yet. Later steps read `csr_spec`,
// `pending_action` and others from it, so these members have to be present from the start.
json EinvoicingUnits::initialUnit(const QString& tenant) const
{
    // For a tenant "acme" this gives "acme Trading", with the device code "EGS-acme-1" and the
    // serial number "1-Zarvo|2-Desk|3-acme" below.
    const std::string name = tenant == QLatin1String("demo") ? "Demo Store" : tenant.toStdString() + " Trading";
    // nlohmann::json turns a list of pairs that begin with strings into an object, so the nested
    // braces for the prefixes and `csr_spec` become objects. `common_name` repeats the device
    // code, and checkCsr() requires the request to carry it.
    return json{
        {"state", "not_started"},
        {"pending_action", "generate_key"},
        {"zatca_enabled", true},
        {"accounting_enabled", true},
        {"environment", "simulation"},
        {"device_code", "EGS-" + tenant.toStdString() + "-1"},
        {"unit_key", nullptr},
        {"key_custody", "device"},
        {"next_icv_expected", nullptr},
        {"previous_invoice_hash", nullptr},
        {"last_reported_icv", nullptr},
        {"icv_series", nullptr},
        {"chain_restarts_with_new_certificate", false},
        {"renewal", false},
        {"renewal_otp_expires_at", nullptr},
        {"invoice_number_prefixes", {{"simplified_invoice", "INV"}, {"credit_note", "CRN"}}},
        {"certificate", nullptr},
        {"certificate_expires_at", nullptr},
        {"compliance_certificate", nullptr},
        {"csr_spec",
         {{"common_name", "EGS-" + tenant.toStdString() + "-1"},
          {"serial_number", "1-Zarvo|2-Desk|3-" + tenant.toStdString()},
          {"organization_identifier", "399999999900003"},
          {"organization_name", name},
          {"organizational_unit_name", "Riyadh Branch"},
          {"country_code", "SA"},
          {"address", "Riyadh"},
          {"business_category", "Retail"},
          {"invoice_type_map", "0100"},
          {"environment", "simulation"},
          {"template_oid", "ZATCA-Code-Signing"},
          {"curve", "secp256k1"}}},
        {"compliance_probes", json::array()},
    };
}

// Reading does not save the initial document; a tenant gets a stored one at the first setUnit().
// Stored text that is not valid JSON makes the parse throw.
json EinvoicingUnits::unit(const QString& tenant) const
{
    const std::optional<QByteArray> stored = m_store.value(QStringLiteral("einvoicing.unit.") + tenant);
    if (!stored) {
        return initialUnit(tenant);
    }
    return json::parse(stored->toStdString());
}

// Replaces the whole document, so callers must start from a current unit() and change that, or
// they lose the other members.
void EinvoicingUnits::setUnit(const QString& tenant, const json& unit)
{
    m_store.setValue(QStringLiteral("einvoicing.unit.") + tenant, QByteArray::fromStdString(unit.dump()));
}

// Sets top-level members and keeps the rest. A nested object is replaced as a whole, and a null is
// stored as null rather than removing the member.
void EinvoicingUnits::patch(const QString& tenant, const json& members)
{
    json current = unit(tenant);
    for (const auto& [key, value] : members.items()) {
        current[key] = value;
    }
    setUnit(tenant, current);
}

// The offset shifts only the time reported to the device. The OTP deadline and the certificate
// dates use now() without adding it, so a wrong server clock can be shown without moving them.
json EinvoicingUnits::statusOf(const json& unit) const
{
    json status = publicCopy(unit);
    status["server_time"] = unitsIso(now().addMSecs(m_serverTimeOffsetMs));
    return status;
}

// The code travels as the `message` member. It may be compound, as in submitProbes(), which
// appends the probe and the reason after colons.
EinvoicingUnits::Answer EinvoicingUnits::refuse(int status, const QString& codes) const
{
    return Answer{status, QByteArray::fromStdString(json{{"message", codes.toStdString()}}.dump())};
}

EinvoicingUnits::Answer EinvoicingUnits::answer(const json& unit) const
{
    return Answer{200, QByteArray::fromStdString(json{{"data", statusOf(unit)}}.dump())};
}

// Has to accept the same pairs of method and path as route(), which returns nullopt for the
// others. A GET on the CSR path, for example, is not handled.
bool EinvoicingUnits::handles(const QString& method, const QString& path) const
{
    if (method == QLatin1String("GET")) {
        return path == m_routes.status;
    }
    return method == QLatin1String("POST") &&
           (path == m_routes.csr || path == m_routes.probes || path == m_routes.decommissionAck);
}

std::optional<EinvoicingUnits::Answer> EinvoicingUnits::route(const QString& tenant, const QString& method,
                                                              const QString& path, const QByteArray& body)
{
    if (method == QLatin1String("GET") && path == m_routes.status) {
        return answer(unit(tenant));
    }
    if (method != QLatin1String("POST")) {
        return std::nullopt;
    }
    // With exceptions off, a malformed body gives a discarded value instead of throwing. It is
    // then replaced by an empty object, so the handlers refuse it with their ordinary codes: a new
    // unit that sends broken JSON gets 422 csr_invalid.
    const json request = json::parse(body.toStdString(), nullptr, false);
    if (path == m_routes.csr) {
        return submitCsr(tenant, unit(tenant), request.is_object() ? request : json::object());
    }
    if (path == m_routes.probes) {
        return submitProbes(tenant, unit(tenant), request.is_object() ? request : json::object());
    }
    if (path == m_routes.decommissionAck) {
        json current = unit(tenant);
        // Only the first acknowledgement changes anything. A repeat finds the action "none" and
        // gets the same empty answer, so a device may send it again after a lost reply.
        if (current.value("pending_action", "") == "decommissioned") {
            current["pending_action"] = "none";
            current["certificate"] = nullptr;
            current["_acknowledged"] = true;
            setUnit(tenant, current);
        }
        return Answer{200, QByteArrayLiteral("{\"data\":{}}")};
    }
    return std::nullopt;
}

// Works on its own copy of the unit and saves it only at the end, so a refused request leaves the
// stored state as it was.
EinvoicingUnits::Answer EinvoicingUnits::submitCsr(const QString& tenant, json unit, const json& body)
{
    const std::string action = unit.value("pending_action", "none");
    const bool renewing = unit.value("renewal", false);
    // A missing `rotate`, or one that is not a boolean, counts as false.
    const bool rotate = body.contains("rotate") && body.at("rotate").is_boolean() && body.at("rotate").get<bool>();
    // "await_otp" is accepted as well, so a device can replace its request until the OTP is
    // entered. That action occurs in both flows, and the `renewal` flag decides which one it
    // belongs to.
    const bool registration = !renewing && (action == "generate_key" || action == "await_otp");
    const bool renewal = (!renewing && (action == "renewal_available" || action == "renew")) ||
                         (renewing && action == "await_otp");
    if (!registration && !renewal) {
        return refuse(409, QStringLiteral("csr_not_expected"));
    }
    // The device must agree on which flow this is. A first registration sent with `rotate` true is
    // refused, and so is a renewal sent without it.
    if (rotate != renewal) {
        return refuse(422, QStringLiteral("csr_rotate_mismatch"));
    }
    QByteArray spki;
    if (const auto problem = checkCsr(unitsText(body, "csr_pem"), unit.at("csr_spec"), spki)) {
        return refuse(422, *problem);
    }
    // The key is also sent on its own, and its decoded bytes must equal the DER taken from the
    // request.
    if (QByteArray::fromBase64(unitsText(body, "public_key_spki_b64").toLatin1()) != spki) {
        return refuse(422, QStringLiteral("csr_public_key_mismatch"));
    }
    const std::string spkiText = spki.toBase64().toStdString();
    // A renewal has to bring a new key. `_active_spki` is set when a production certificate is
    // issued and holds the key now in use.
    if (renewal && unit.value("_active_spki", std::string()) == spkiText) {
        return refuse(422, QStringLiteral("rotated_key_unchanged"));
    }
    // enterOtp() and submitProbes() certify this key. Probes and the compliance certificate made
    // for an earlier request are cleared because they belong to the key it replaces.
    unit["_csr_spki"] = spkiText;
    unit["pending_action"] = "await_otp";
    unit["compliance_probes"] = json::array();
    unit["compliance_certificate"] = nullptr;
    // Setting the flag only here means that an offered renewal does not count as under way until a
    // valid request arrives. `state` is left alone, so the unit still shows what it was before.
    if (renewal) {
        unit["renewal"] = true;
        unit["chain_restarts_with_new_certificate"] = true;
    } else {
        unit["state"] = "awaiting_otp";
    }
    setUnit(tenant, unit);
    return answer(unit);
}

// Stands for the OTP being entered on the server side: it certifies the waiting key for the
// compliance checks and issues the documents to sign. Returns false and changes nothing when no
// request is waiting. If issuing throws, nothing has been saved.
bool EinvoicingUnits::enterOtp(const QString& tenant)
{
    json current = unit(tenant);
    if (current.value("pending_action", "") != "await_otp" || !current.contains("_csr_spki")) {
        return false;
    }
    const QByteArray spki = QByteArray::fromBase64(QByteArray::fromStdString(current.at("_csr_spki").get<std::string>()));
    const json& wanted = current.at("csr_spec");
    // Read once, so that the certificate, the issue times in the probes and the OTP deadline all
    // start from the same instant.
    const QDateTime issued = now();
    // Valid from a day back, so a device whose clock runs a few hours behind still finds it valid,
    // and for seven days ahead.
    current["compliance_certificate"] =
        m_ca.issue(spki, unitsText(wanted, "common_name"), issued.addDays(-1), issued.addDays(7)).toBase64().toStdString();
    json probes = json::array();
    json issuedProbes = json::array();
    // One probe per document type. The numbers are fixed, and probeXml() refers to the first of
    // them from the credit note.
    const std::pair<const char*, const char*> kinds[] = {{"simplified_invoice", "PROBE-INV-1"},
                                                         {"credit_note", "PROBE-CRN-1"}};
    for (const auto& [type, number] : kinds) {
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The Id128 form is 32 hex digits without dashes; the first 12 make an id of 18 characters
        // with the prefix.
        const QString id = QStringLiteral("probe-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        const QByteArray xml = probeXml(QLatin1String(type), uuid, QLatin1String(number), wanted, issued).toUtf8();
        const json probe = {{"probe_id", id.toStdString()},
                            {"document_type", type},
                            {"uuid", uuid.toStdString()},
                            {"xml_base64", xml.toBase64().toStdString()}};
        probes.push_back(probe);
    }
    current["compliance_probes"] = probes;
    // A private copy for submitProbes() to compare with. The public list is what the device sees,
    // and it is emptied once the probes are accepted.
    current["_probes"] = probes;
    current["pending_action"] = "sign_probes";
    // Only a renewal has a deadline, 60 * 60 = 3600 seconds or one hour from now; a first
    // registration moves its `state` on instead.
    if (current.value("renewal", false)) {
        current["renewal_otp_expires_at"] = unitsIso(issued.addSecs(60 * 60));
    } else {
        current["state"] = "awaiting_probes";
    }
    setUnit(tenant, current);
    return true;
}

// Puts the deadline a minute in the past, so the next submitProbes() of a renewal is refused as
// expired. Outside a renewal the deadline is not looked at.
void EinvoicingUnits::expireRenewalOtp(const QString& tenant)
{
    patch(tenant, json{{"renewal_otp_expires_at", unitsIso(now().addSecs(-60))}});
}

// submitCsr() takes "renewal_available" and "renew" as the start of a renewal, so `action` should
// be one of these for the device to go on.
void EinvoicingUnits::offerRenewal(const QString& tenant, const QString& action)
{
    patch(tenant, json{{"pending_action", action.toStdString()}, {"state", "expiring"}});
}

// The certificate stays in the document until the device acknowledges through route(), which then
// clears it.
void EinvoicingUnits::decommission(const QString& tenant)
{
    patch(tenant, json{{"pending_action", "decommissioned"}, {"state", "deactivated"}});
}

// Storing the number switches on the chain comparison in submitProbes(); without this call a
// renewal only has to send some `chain` object. A missing hash is stored as null and stands for a
// chain with no last hash.
void EinvoicingUnits::setKnownChain(const QString& tenant, qint64 lastIcv, const std::optional<QString>& lastHash)
{
    patch(tenant, json{{"_chain_last_icv", lastIcv},
                       {"_chain_last_hash", lastHash ? json(lastHash->toStdString()) : json(nullptr)}});
}

// Base64 of the SHA-256 over the canonical document without its signature parts, so an unsigned
// document and its signed form give the same value. The 32 digest bytes make 44 characters; an
// empty string means the document could not be read or canonicalised.
QString EinvoicingUnits::invoiceHashOf(const QByteArray& xml)
{
    Doc doc = parseXml(xml);
    if (!doc) {
        return {};
    }
    xmlNode* root = xmlDocGetRootElement(doc.get());
    for (xmlNode* node = root ? root->children : nullptr; node;) {
        // Taken before the node may be freed, since its `next` pointer cannot be read afterwards.
        xmlNode* next = node->next;
        // Only the reference whose ID is QR is dropped. The others use the same element name and
        // must stay covered by the hash.
        const bool qr = isElement(node, kCac, "AdditionalDocumentReference") &&
                        contentOf(child(node, kCbc, "ID")) == QLatin1String("QR");
        if (isElement(node, kUblExt, "UBLExtensions") || isElement(node, kCac, "Signature") || qr) {
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        }
        node = next;
    }
    xmlChar* canonical = nullptr;
    // A null node set means the whole document, and the 0 leaves comments out. Canonical form
    // evens out attribute order and the two ways of writing an empty element, but keeps whitespace
    // between elements.
    const int length = xmlC14NDocDumpMemory(doc.get(), nullptr, XML_C14N_1_1, nullptr, 0, &canonical);
    if (length < 0) {
        return {};
    }
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray(reinterpret_cast<const char*>(canonical), length), QCryptographicHash::Sha256);
    xmlFree(canonical);
    return QString::fromLatin1(digest.toBase64());
}

// Returns the reason for refusal, or nothing when the signed document passes. `issued` comes from
// the stored `_probes` and `signedProbe` from the device; nothing is saved here.
std::optional<QString> EinvoicingUnits::checkProbe(const json& issued, const json& signedProbe,
                                                   const QByteArray& complianceSpki) const
{
    const QByteArray xml = QByteArray::fromBase64(unitsText(signedProbe, "signed_xml_b64").toLatin1());
    Doc doc = parseXml(xml);
    if (!doc) {
        return QStringLiteral("unreadable");
    }
    xmlNode* root = xmlDocGetRootElement(doc.get());
    const QString type = contentOf(child(root, kCbc, "InvoiceTypeCode"));
    const QString expectedType =
        unitsText(issued, "document_type") == QLatin1String("credit_note") ? QStringLiteral("381") : QStringLiteral("388");
    if (type != expectedType) {
        return QStringLiteral("type");
    }
    if (contentOf(child(root, kCbc, "UUID")) != unitsText(issued, "uuid")) {
        return QStringLiteral("uuid");
    }
    // Three values must agree: the hash computed here, the one the device states, and the digest
    // in the signature's reference. The check for empty matters because a failed hash, a missing
    // member and a missing element would otherwise compare equal.
    const QString hash = invoiceHashOf(xml);
    if (hash.isEmpty() || hash != unitsText(signedProbe, "invoice_hash") ||
        contentOf(find(find(root, kDs, "Reference", "invoiceSignedData"), kDs, "DigestValue")) != hash) {
        return QStringLiteral("hash");
    }
    // The probe as issued, with only the signature parts added.
    if (invoiceHashOf(QByteArray::fromBase64(unitsText(issued, "xml_base64").toLatin1())) != hash) {
        return QStringLiteral("content");
    }
    // fromBase64 skips characters outside its alphabet by default, so a signature value wrapped
    // over several lines still decodes.
    const QByteArray signature = QByteArray::fromBase64(contentOf(find(root, kDs, "SignatureValue")).toLatin1());
    // The signed message is the 32 raw digest bytes, not their 44-character text. verify() applies
    // SHA-256 to it again, so the signature covers the hash of the hash.
    if (!EinvoicingCa::verify(complianceSpki, QByteArray::fromBase64(hash.toLatin1()), signature)) {
        return QStringLiteral("signature");
    }
    return std::nullopt;
}

// The last step: checks the signed probes and, if they pass, issues the production certificate.
// Refusals leave the stored unit unchanged, apart from an expired OTP.
EinvoicingUnits::Answer EinvoicingUnits::submitProbes(const QString& tenant, json unit, const json& body)
{
    const bool renewing = unit.value("renewal", false);
    if (unit.value("pending_action", "") != "sign_probes") {
        return refuse(409, renewing ? QStringLiteral("renewal_not_awaiting_probes") : QStringLiteral("probes_not_expected"));
    }
    if (renewing) {
        const QDateTime expires =
            QDateTime::fromString(QString::fromStdString(unit.value("renewal_otp_expires_at", std::string())), Qt::ISODate);
        // The deadline itself already counts as expired.
        if (expires.isValid() && expires <= now()) {
            // Goes back one step and saves that. The `renewal` flag and `_csr_spki` stay, so
            // enterOtp() can issue fresh probes for the same key without a new request.
            unit["pending_action"] = "await_otp";
            unit["compliance_probes"] = json::array();
            unit["compliance_certificate"] = nullptr;
            setUnit(tenant, unit);
            return refuse(422, QStringLiteral("renewal_otp_expired"));
        }
        // Checked for renewals whether or not a chain is known, which lets the comparison further
        // down use at() on it.
        if (!body.contains("chain") || !body.at("chain").is_object()) {
            return refuse(422, QStringLiteral("chain_required"));
        }
    }
    const json& issued = unit.at("_probes");
    const json received = body.contains("probes") && body.at("probes").is_array() ? body.at("probes") : json::array();
    // Runs before the count is compared, so an unknown id is reported as such even when the number
    // is wrong too. A missing id compares as null and matches no issued one, so the at() calls in
    // the later loop find their member.
    for (const json& probe : received) {
        bool known = false;
        for (const json& candidate : issued) {
            known = known || candidate.at("probe_id") == probe.value("probe_id", json());
        }
        if (!known) {
            return refuse(422, QStringLiteral("probe_unknown"));
        }
    }
    // With two probes issued, sending just one that is known ends here.
    if (received.size() != issued.size()) {
        return refuse(422, QStringLiteral("probes_incomplete"));
    }
    // The key is read back from the compliance certificate, so the probes have to be signed with
    // the key that certificate was issued for.
    const QByteArray complianceSpki = EinvoicingCa::publicKeyOf(
        QByteArray::fromBase64(QByteArray::fromStdString(unit.value("compliance_certificate", std::string()))));
    // Pairs the documents by id, so the device may send them in any order. The first failure ends
    // the check with a message made of "probe_rejected", the id and the reason, such as "hash".
    for (const json& probe : received) {
        for (const json& candidate : issued) {
            if (candidate.at("probe_id") != probe.at("probe_id")) {
                continue;
            }
            if (const auto problem = checkProbe(candidate, probe, complianceSpki)) {
                return refuse(422, QStringLiteral("probe_rejected:") + unitsText(probe, "probe_id") + u':' + *problem);
            }
        }
    }
    if (renewing && unit.contains("_chain_last_icv")) {
        const json& chain = body.at("chain");
        // A null here matches a device that sends null and one that leaves `last_invoice_hash`
        // out.
        const json expectedHash = unit.value("_chain_last_hash", json());
        // The device must have seen the same end of the chain as the server: if 41 is known and it
        // sends 40, it is refused. The number has to arrive as a JSON number, as the text "41" is
        // not equal to 41.
        if (chain.value("last_icv", json()) != unit.at("_chain_last_icv") ||
            chain.value("last_invoice_hash", json()) != expectedHash) {
            return refuse(422, QStringLiteral("chain_mismatch"));
        }
    }
    const QDateTime issuedAt = now();
    const QByteArray spki = QByteArray::fromBase64(QByteArray::fromStdString(unit.at("_csr_spki").get<std::string>()));
    // The production certificate is for the same key as the compliance one, now valid for 365
    // days; the expiry reported below is worked out from the same instant.
    unit["certificate"] =
        m_ca.issue(spki, unitsText(unit.at("csr_spec"), "common_name"), issuedAt.addDays(-1), issuedAt.addDays(365))
            .toBase64()
            .toStdString();
    unit["certificate_expires_at"] = unitsIso(issuedAt.addDays(365));
    // Remembered so that submitCsr() can refuse this key at the next renewal.
    unit["_active_spki"] = unit.at("_csr_spki");
    unit["compliance_probes"] = json::array();
    unit["compliance_certificate"] = nullptr;
    unit["pending_action"] = "none";
    unit["state"] = "active";
    if (renewing) {
        // Cleared so that a later request is judged afresh; while it is set, submitCsr() accepts a
        // new request only in "await_otp".
        unit["renewal"] = false;
        unit["renewal_otp_expires_at"] = nullptr;
        // A renewal opens a new series: 1 becomes 2, and a unit whose series is still null also
        // gets 2. Numbering starts again at 1 with no previous hash, while `unit_key` and
        // `last_reported_icv` are kept.
        unit["icv_series"] = unit.value("icv_series", json(1)).is_number_integer()
                                 ? unit.at("icv_series").get<qint64>() + 1
                                 : 2;
        unit["next_icv_expected"] = 1;
        unit["previous_invoice_hash"] = nullptr;
    } else {
        // A first registration gives the unit its key, such as "unit-acme", and starts series 1
        // with nothing reported yet.
        unit["unit_key"] = "unit-" + tenant.toStdString();
        unit["icv_series"] = 1;
        unit["next_icv_expected"] = 1;
        unit["previous_invoice_hash"] = nullptr;
        unit["last_reported_icv"] = 0;
    }
    setUnit(tenant, unit);
    return answer(unit);
}

} // namespace zarvo::devbackend
