#pragma once

#include "core/zatca/zatca_errors.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <map>
#include <optional>

namespace zarvo {

struct ZatcaCertificate;
class XmlDocument;

class ZatcaQrException : public ZatcaError {
public:
    using ZatcaError::ZatcaError;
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
