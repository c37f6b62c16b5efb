#pragma once

#include "core/components/database/tables/pos/orders_table.h"
#include "core/helpers/json.h"

#include <QString>
#include <optional>

namespace zarvo {

// An order header as a realtime change carries it; lines and tenders are
// not part of it.
struct OrderDto {
    qint64 id = 0;
    std::optional<QString> uuid;
    QString status;
    std::optional<QString> referenceNumber, onlineReferenceNumber, magentoReferenceNumber, paymentMethod;
    std::optional<double> shippingCost;
    std::optional<QString> paymentId, source, placedBy, type;
    std::optional<double> deductibleAmount, subtotal, taxableAmount, totalPrice, totalDue, subtotalInclTax, taxAmount,
        discountAmount;
    std::optional<QString> note, memberReferenceNumber, invoiceFileName, qrcodeFileName;
    std::optional<qint64> requestTypeId, pendingDuration, processingDuration, pickingDuration, deliveringDuration,
        completingDuration;
    std::optional<QString> placableType;
    std::optional<qint64> placableId, loyaltyTransactionId;
    std::optional<Json> requestObject;
    std::optional<bool> sendToPos;
    std::optional<qint64> shipmentMethodId, customerId;
    std::optional<Json> extras;
    std::optional<qint64> posSessionId;
    std::optional<QString> posOrderQrCode;
    std::optional<QString> createdAt, updatedAt, deletedAt;

    // Throws wire::WireDecodeException for a missing "id" or "status", an
    // unreadable number, or an object field that is not an object.
    static OrderDto fromMap(const Json& map);
    // Every column but completed_at set (none as NULL); a missing uuid a
    // fresh one, which wire::upsertRemote keeps off an existing row.
    [[nodiscard]] OrdersCompanion toCompanion() const;
    friend bool operator==(const OrderDto&, const OrderDto&) = default;
};

// An order entry of a realtime change, made decodable (an integer
// "send_to_pos" as a flag).
[[nodiscard]] OrderDto prepareOrderEntry(const Json& entry);

} // namespace zarvo
