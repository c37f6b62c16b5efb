#include "core/zatca/zatca_qr.h"

#include "core/zatca/ubl_namespaces.h"

#include "core/zatca/xml_document.h"
#include "core/zatca/zatca_certificate.h"


namespace zarvo {

namespace {

constexpr auto kQrCacNs = ubl::kCacNs;
constexpr auto kQrCbcNs = ubl::kCbcNs;

} // namespace

QrFieldCollector::QrFieldCollector()
{
    // Step 0 is the root element, whatever its name.
    m_steps = {
        {nullptr, nullptr, -1, -1},
        {kQrCacNs, "AccountingSupplierParty", 0, -1},
        {kQrCacNs, "Party", 1, -1},
        {kQrCacNs, "PartyLegalEntity", 2, -1},
        {kQrCbcNs, "RegistrationName", 3, sellerName},
        {kQrCacNs, "PartyTaxScheme", 2, -1},
        {kQrCbcNs, "CompanyID", 5, sellerVat},
        {kQrCbcNs, "IssueDate", 0, issueDate},
        {kQrCbcNs, "IssueTime", 0, issueTime},
        {kQrCacNs, "LegalMonetaryTotal", 0, -1},
        {kQrCbcNs, "TaxInclusiveAmount", 9, totalWithVat},
        {kQrCacNs, "TaxTotal", 0, -1},
        {kQrCbcNs, "TaxAmount", 11, vatTotal},
        {kQrCbcNs, "InvoiceTypeCode", 0, typeName},
    };
}

void QrFieldCollector::startElement(std::string_view, std::string_view local, std::string_view uri,
                                    std::span<const xml::Namespace>, std::span<const xml::Attribute> attributes)
{
    if (m_capturing >= 0) {
        ++m_captureDepth;
    }
    int step = -1;
    if (m_open.empty()) {
        step = 0;
    } else if (const int parent = m_open.back(); parent >= 0) {
        // Only the first child of a kind counts.
        for (int i = 0; i < int(m_steps.size()); ++i) {
            Step& candidate = m_steps[size_t(i)];
            if (candidate.parent == parent && !candidate.matched && uri == candidate.ns && local == candidate.name) {
                candidate.matched = true;
                step = i;
                break;
            }
        }
    }
    m_open.push_back(step);
    if (step < 0 || m_steps[size_t(step)].field < 0) {
        return;
    }
    const int field = m_steps[size_t(step)].field;
    if (field == typeName) {
        for (const xml::Attribute& attribute : attributes) {
            if (attribute.uri.empty() && attribute.local == "name") {
                m_values[typeName] = std::string(attribute.value);
            }
        }
    } else {
        m_capturing = step;
        m_captureDepth = 0;
    }
}

void QrFieldCollector::endElement()
{
    if (m_capturing >= 0) {
        if (m_captureDepth == 0) {
            m_capturing = -1;
        } else {
            --m_captureDepth;
        }
    }
    m_open.pop_back();
}

void QrFieldCollector::characters(std::string_view text)
{
    if (m_capturing >= 0) {
        m_values[m_steps[size_t(m_capturing)].field].append(text);
    }
}

QString QrFieldCollector::value(Field field) const
{
    const std::string& text = m_values[field];
    return QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed();
}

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
    QrFieldCollector fields;
    xml::walk(invoice.root(), fields);
    return forFields(certificate, fields, invoiceHash, signature);
}

QString ZatcaQr::forFields(const ZatcaCertificate& certificate, const QrFieldCollector& fields,
                           const QString& invoiceHash, const QString& signature)
{
    using Field = QrFieldCollector::Field;
    const QString issueTime = fields.value(Field::issueTime);
    QString timestamp = fields.value(Field::issueDate) + QLatin1Char('T') + issueTime;
    if (!issueTime.contains(QLatin1Char('Z'), Qt::CaseInsensitive)) {
        timestamp += QLatin1Char('Z');
    }
    Entries entries{
        {1, fields.value(Field::sellerName).toUtf8()},
        {2, fields.value(Field::sellerVat).toUtf8()},
        {3, timestamp.toUtf8()},
        {4, fields.value(Field::totalWithVat).toUtf8()},
        {5, fields.value(Field::vatTotal).toUtf8()},
        {6, invoiceHash.toUtf8()},
        {7, signature.toUtf8()},
        {8, certificate.publicKeyInfo},
    };
    // The certificate's signature only for simplified documents.
    if (fields.value(Field::typeName).startsWith(QLatin1String("02"))) {
        entries.append({9, certificate.signature});
    }
    return QString::fromLatin1(encode(entries).toBase64());
}

} // namespace zarvo
