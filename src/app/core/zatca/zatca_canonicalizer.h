#pragma once

#include "core/zatca/xml_document.h"

#include <QByteArray>
#include <QString>

namespace zarvo {

// The invoice hash: the invoice without its extension block, signature and QR
// reference, in canonical form (C14N 1.1, no comments), SHA-256. It depends
// only on the invoice's content, so signing — which fills exactly those three
// parts — leaves it unchanged.
class ZatcaCanonicalizer {
public:
    // Line endings normalised (CR LF and lone CR become LF), then parsed
    // safely (see XmlDocument). Throws ZatcaXmlException.
    [[nodiscard]] static XmlDocument parse(const QString& xml);

    // The canonical text of the invoice without the excluded parts.
    [[nodiscard]] static QString canonicalInvoice(const QString& xml);
    [[nodiscard]] static QByteArray canonicalInvoiceUtf8(const QString& xml);
    [[nodiscard]] static QByteArray canonicalInvoiceUtf8(const XmlDocument& document);

    // The canonical text of one element and its content, starting from an
    // empty namespace scope.
    [[nodiscard]] static QString canonicalize(const _xmlNode* element);

    // SHA-256 of the UTF-8 canonical invoice: 32 bytes, and their Base64.
    [[nodiscard]] static QByteArray invoiceHashBytes(const QString& xml);
    [[nodiscard]] static QByteArray invoiceHashBytes(const XmlDocument& document);
    // The same hash, read in one pass that also shows every event of the
    // document to `observer` (the signer collects the QR fields this way).
    [[nodiscard]] static QByteArray invoiceHashBytes(const QString& xml, xml::EventSink& observer);
    [[nodiscard]] static QString invoiceHash(const QString& xml);
};

} // namespace zarvo
