/*
 * Takes a probe from its Base64 text to checked XML text, and throws a ComplianceProbeRefused at
 * the first check that fails. Size, encoding and parsing come first, since the later checks need a
 * document tree; then the type, UUID and seller are compared with the probe and the CSR spec, and
 * finally the document must carry no signature. The helpers walk the libxml2 tree without changing
 * it and accept a null node, so an absent element needs no special handling.
 */
#include "core/zatca/egs/compliance_probe_check.h"

#include "core/zatca/ubl_namespaces.h"
#include "core/zatca/xml_document.h"
#include "core/zatca/zatca_csr.h"

#include <QStringDecoder>

#include <libxml/tree.h>

namespace zarvo {

namespace {

using ubl::kCacNs;
using ubl::kCbcNs;
using ubl::kExtNs;
using ubl::kInvoiceNs;
constexpr const char* kDsNs = "http://www.w3.org/2000/09/xmldsig#";
constexpr const char* kXadesNs = "http://uri.etsi.org/01903/v1.3.2#";

// Text and comments do not count, so an element holding only whitespace has no element child.
bool hasElementChild(const _xmlNode* node)
{
    for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            return true;
        }
    }
    return false;
}

// Searches all levels below the node, but does not test the node itself. The match is on the
// namespace URI, so neither the prefix nor the element name matters.
bool containsSignatureElement(const _xmlNode* node)
{
    for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) {
            continue;
        }
        if (child->ns && (xmlStrEqual(child->ns->href, reinterpret_cast<const xmlChar*>(kDsNs)) ||
                          xmlStrEqual(child->ns->href, reinterpret_cast<const xmlChar*>(kXadesNs)))) {
            return true;
        }
        if (containsSignatureElement(child)) {
            return true;
        }
    }
    return false;
}

// Follows the path one child at a time. Once a step is missing the node stays null and the result
// is an empty string, which the caller sees as a mismatch with any non-empty expected value.
QString textAt(const _xmlNode* root, std::initializer_list<std::pair<const char*, const char*>> path)
{
    const _xmlNode* node = root;
    for (const auto& [ns, name] : path) {
        node = node ? xml::childElement(node, ns, name) : nullptr;
    }
    return node ? xml::textContent(node).trimmed() : QString();
}

} // namespace

ComplianceProbeRefused::ComplianceProbeRefused(QString probeId, QString check)
    : ZatcaError(QStringLiteral("compliance probe ") + probeId + QStringLiteral(" was not signed: ") + check),
      m_probeId(std::move(probeId)), m_check(std::move(check))
{
}

QString ComplianceProbeCheck::checkedXml(const ComplianceProbe& probe, const CsrSpec& spec)
{
    // Returns the exception instead of throwing it, so each throw stays visible where the check
    // fails.
    const auto refuse = [&probe](const QString& check) { return ComplianceProbeRefused(probe.probeId, check); };
    // A rough limit that spares decoding a huge text. Base64 uses four characters for three bytes,
    // and the extra 4 covers padding: exactly 1 MiB takes 1398104 characters, and the limit is
    // 1398105. One byte more encodes to the same length, so the decoded size is tested again
    // below.
    if (probe.xmlBase64.size() > kMaxBytes * 4 / 3 + 4) {
        throw refuse(QStringLiteral("larger than 1 MiB"));
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(probe.xmlBase64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        throw refuse(QStringLiteral("not Base64"));
    }
    const QByteArray& bytes = *decoded;
    if (bytes.size() > kMaxBytes) {
        throw refuse(QStringLiteral("larger than 1 MiB"));
    }
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        throw refuse(QStringLiteral("not UTF-8"));
    }
    std::optional<XmlDocument> document;
    try {
        document.emplace(XmlDocument::parse(bytes));
    } catch (const ZatcaXmlException& e) {
        // Rethrown as a refusal so that the caller learns which probe failed.
        throw refuse(QStringLiteral("not acceptable XML (") + e.message() + u')');
    }
    const _xmlNode* root = document->root();
    if (!xml::isElement(root, kInvoiceNs, "Invoice")) {
        throw refuse(QStringLiteral("not a UBL invoice"));
    }
    QString expectedType;
    if (probe.documentType == QLatin1String("simplified_invoice")) {
        expectedType = QStringLiteral("388");
    } else if (probe.documentType == QLatin1String("credit_note")) {
        expectedType = QStringLiteral("381");
    } else {
        throw refuse(QStringLiteral("unknown document type \"") + probe.documentType + u'"');
    }
    if (textAt(root, {{kCbcNs, "InvoiceTypeCode"}}) != expectedType) {
        throw refuse(QStringLiteral("document type"));
    }
    if (textAt(root, {{kCbcNs, "UUID"}}) != probe.uuid) {
        throw refuse(QStringLiteral("uuid"));
    }
    const QString sellerVat =
        textAt(root, {{kCacNs, "AccountingSupplierParty"}, {kCacNs, "Party"}, {kCacNs, "PartyTaxScheme"},
                      {kCbcNs, "CompanyID"}});
    // textAt has trimmed the document's value, so the spec's value is trimmed too.
    if (sellerVat != spec.organizationIdentifier.trimmed()) {
        throw refuse(QStringLiteral("seller VAT number"));
    }
    const QString sellerName =
        textAt(root, {{kCacNs, "AccountingSupplierParty"}, {kCacNs, "Party"}, {kCacNs, "PartyLegalEntity"},
                      {kCbcNs, "RegistrationName"}});
    if (sellerName != spec.organizationName.trimmed()) {
        throw refuse(QStringLiteral("seller name"));
    }
    // An empty UBLExtensions element is accepted; one with an element inside, or a signature
    // element elsewhere in the tree, is not.
    if (hasElementChild(xml::childElement(root, kExtNs, "UBLExtensions")) || containsSignatureElement(root)) {
        throw refuse(QStringLiteral("already signed"));
    }
    // Decoded from the same bytes that were parsed, not written out again from the tree.
    return text;
}

} // namespace zarvo
