#include "core/zatca/zatca_qr.h"

#include "core/zatca/xml_document.h"
#include "core/zatca/zatca_certificate.h"

#include <libxml/tree.h>

namespace zarvo {

namespace {

constexpr auto kCacNs = "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";
constexpr auto kCbcNs = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";

// The trimmed text at the end of a path of (namespace, name) steps among
// direct children; empty when a step is missing.
QString textAt(const xmlNode* from, std::initializer_list<std::pair<const char*, const char*>> path)
{
    const xmlNode* node = from;
    for (const auto& [ns, name] : path) {
        node = xml::childElement(node, ns, name);
        if (!node) {
            return {};
        }
    }
    return xml::textContent(node).trimmed();
}

} // namespace

QByteArray ZatcaQr::encode(const Entries& entries)
{
    QByteArray out;
    for (const auto& [tag, value] : entries) {
        if (value.size() > 255) {
            throw ZatcaQrException(QStringLiteral("tag ") + QString::number(tag) + QStringLiteral(" is ") +
                                   QString::number(value.size()) + QStringLiteral(" bytes; one length byte holds 255"));
        }
        out += char(tag);
        out += char(value.size());
        out += value;
    }
    return out;
}

std::map<int, QByteArray> ZatcaQr::decode(const QString& text)
{
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    bool ascii = true;
    for (QChar c : text) {
        ascii = ascii && c.unicode() < 0x80;
    }
    if (!decoded || !ascii) {
        throw ZatcaFormatException(QStringLiteral("the QR payload is not Base64"));
    }
    const QByteArray& bytes = decoded.decoded;
    std::map<int, QByteArray> entries;
    qsizetype p = 0;
    while (bytes.size() - p >= 2) {
        const int tag = uint8_t(bytes[p]);
        const int length = uint8_t(bytes[p + 1]);
        if (bytes.size() - p - 2 < length) {
            throw ZatcaQrException(QStringLiteral("tag ") + QString::number(tag) + QStringLiteral(" runs past the end"));
        }
        entries[tag] = bytes.mid(p + 2, length);
        p += 2 + length;
    }
    return entries;
}

std::optional<std::map<int, QByteArray>> ZatcaQr::tryDecode(const QString& text)
{
    try {
        auto entries = decode(text.trimmed());
        if (!entries.contains(1) || !entries.contains(2)) {
            return std::nullopt;
        }
        return entries;
    } catch (const ZatcaFormatException&) {
        return std::nullopt;
    } catch (const ZatcaQrException&) {
        return std::nullopt;
    }
}

QString ZatcaQr::forDocument(const ZatcaCertificate& certificate, const XmlDocument& invoice,
                             const QString& invoiceHash, const QString& signature)
{
    const xmlNode* root = invoice.root();
    const QString sellerName = textAt(root, {{kCacNs, "AccountingSupplierParty"},
                                             {kCacNs, "Party"},
                                             {kCacNs, "PartyLegalEntity"},
                                             {kCbcNs, "RegistrationName"}});
    const QString sellerVat = textAt(
        root, {{kCacNs, "AccountingSupplierParty"}, {kCacNs, "Party"}, {kCacNs, "PartyTaxScheme"}, {kCbcNs, "CompanyID"}});
    const QString issueTime = textAt(root, {{kCbcNs, "IssueTime"}});
    QString timestamp = textAt(root, {{kCbcNs, "IssueDate"}}) + QLatin1Char('T') + issueTime;
    if (!issueTime.contains(QLatin1Char('Z'), Qt::CaseInsensitive)) {
        timestamp += QLatin1Char('Z');
    }
    const QString total = textAt(root, {{kCacNs, "LegalMonetaryTotal"}, {kCbcNs, "TaxInclusiveAmount"}});
    const QString vat = textAt(root, {{kCacNs, "TaxTotal"}, {kCbcNs, "TaxAmount"}});

    Entries entries{
        {1, sellerName.toUtf8()}, {2, sellerVat.toUtf8()},  {3, timestamp.toUtf8()},
        {4, total.toUtf8()},      {5, vat.toUtf8()},        {6, invoiceHash.toUtf8()},
        {7, signature.toUtf8()},  {8, certificate.publicKeyInfo},
    };
    const xmlNode* typeCode = xml::childElement(root, kCbcNs, "InvoiceTypeCode");
    if (typeCode) {
        xmlChar* name = xmlGetNoNsProp(typeCode, reinterpret_cast<const xmlChar*>("name"));
        const bool simplified = name && QByteArrayView(reinterpret_cast<const char*>(name)).startsWith("02");
        xmlFree(name);
        if (simplified) {
            entries.append({9, certificate.signature});
        }
    }
    return QString::fromLatin1(encode(entries).toBase64());
}

} // namespace zarvo
