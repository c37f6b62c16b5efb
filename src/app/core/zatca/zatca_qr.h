#pragma once

#include "core/zatca/xml_document.h"
#include "core/zatca/zatca_errors.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zarvo {

struct ZatcaCertificate;

class ZatcaQrException : public ZatcaError {
public:
    using ZatcaError::ZatcaError;
};

// What the QR code takes from an invoice, collected from its events: each
// value is the trimmed text of the first element on its path of direct
// children (matched by namespace and local name); missing gives "".
class QrFieldCollector final : public xml::EventSink {
public:
    QrFieldCollector();

    void startElement(std::string_view prefix, std::string_view local, std::string_view uri,
                      std::span<const xml::Namespace> declarations,
                      std::span<const xml::Attribute> attributes) override;
    void endElement() override;
    void characters(std::string_view text) override;
    void processingInstruction(std::string_view, std::string_view) override {}

    enum Field { sellerName, sellerVat, issueDate, issueTime, totalWithVat, vatTotal, typeName, fieldCount };
    [[nodiscard]] QString value(Field field) const;

private:
    struct Step {
        const char* ns;
        const char* name;
        int parent;
        int field; // -1 for a step on the way
        bool matched = false;
    };
    std::vector<Step> m_steps;
    std::vector<int> m_open; // the step of each open element, or -1
    int m_capturing = -1; // the step whose text is being collected
    int m_captureDepth = 0;
    std::string m_values[fieldCount];
};

// The phase-2 QR payload: TLV records (one tag byte, one length byte, the
// value) for tags 1 to 9, in Base64.
class ZatcaQr {
public:
    using Entries = QList<QPair<int, QByteArray>>;

    // From the parsed unsigned invoice, its hash and signature (Base64 texts).
    // Throws ZatcaQrException when a value exceeds 255 bytes.
    [[nodiscard]] static QString forDocument(const ZatcaCertificate& certificate, const XmlDocument& invoice,
                                             const QString& invoiceHash, const QString& signature);
    // The same from fields already collected (the signer reads the invoice
    // once for its hash and these fields).
    [[nodiscard]] static QString forFields(const ZatcaCertificate& certificate, const QrFieldCollector& fields,
                                           const QString& invoiceHash, const QString& signature);

    // The TLV bytes of the entries, in the given order.
    [[nodiscard]] static QByteArray encode(const Entries& entries);

    // Tag → value. Throws ZatcaQrException for a record that runs past the
    // end, ZatcaFormatException for text that is not Base64. A single
    // trailing byte is ignored; a repeated tag keeps its last value.
    [[nodiscard]] static std::map<int, QByteArray> decode(const QString& text);

    // Like decode on the trimmed text, but none when it cannot be decoded or
    // lacks tag 1 or tag 2.
    [[nodiscard]] static std::optional<std::map<int, QByteArray>> tryDecode(const QString& text);
};

} // namespace zarvo
