#pragma once

#include <QString>
#include <cstdint>

namespace zarvo {

// The previous-invoice hash of the first document of a chain: Base64 of the
// lowercase hex SHA-256 of "0", as the authority prescribes.
inline constexpr auto kInitialPreviousInvoiceHash =
    "NWZlY2ViNjZmZmM4NmYzOGQ5NTI3ODZjNmQ2OTZjNzljMmRiYzIzOWRkNGU5MWI0NjcyOWQ3M2EyN2ZiNTdlOQ==";

// A document's place in its unit's chain: series, invoice counter (ICV) and
// the hash of the document before it (PIH).
struct ChainPosition {
    QString unitKey;
    int64_t icvSeries = 1;
    int64_t icv = 1;
    QString pih;
    QString invoiceNumber;
    QString invoiceUuid;

    // "ChainPosition(unit S1 #7, INV-7)"
    [[nodiscard]] QString toString() const;
    bool operator==(const ChainPosition&) const = default;
};

} // namespace zarvo
