#pragma once

// What the signed-sale queue queries of SyncDao answer. Plain values with no
// database types in them, so e-invoicing code can take them without the
// database layer.

#include <QDateTime>
#include <QString>
#include <optional>

namespace zarvo {

// A refused signed document at the head of its unit's waiting chain.
struct RefusedSignedSale {
    // The local order id of the sale; for a credit note the id of the order
    // it returns, or 0 when that order is not on this device.
    qint64 orderId = 0;
    QString invoiceNumber;
    QString code;
    std::optional<QString> message;

    friend bool operator==(const RefusedSignedSale&, const RefusedSignedSale&) = default;
};

// Signed documents still waiting for the back-end, over all units.
struct UnsentSignedSales {
    qint64 count = 0;
    // The earliest issue time among them (UTC); none when the count is 0.
    std::optional<QDateTime> oldestIssuedAtUtc;
    // At least one of their sends reached the back-end and was not taken
    // (an error that is not "unreachable: …").
    bool answered = false;

    friend bool operator==(const UnsentSignedSales&, const UnsentSignedSales&) = default;
};

// The e-invoicing state of one order: its newest signed invoice, the
// back-end's answer and the outbox operation that carries it.
struct OrderInvoiceRecord {
    QString invoiceNumber;
    qint64 icv = 0;
    QString invoiceUuid;
    QDateTime issuedAtUtc;
    // None until the back-end answered.
    std::optional<bool> accepted;
    std::optional<QString> code;
    std::optional<QString> message;
    std::optional<QString> reportingStatus;
    // None when no operation is queued for the order.
    std::optional<QString> outboxStatus;
    qint64 attempts = 0;
    std::optional<QDateTime> nextRetryAt;
    // The last send could not reach the back-end at all.
    bool unreachable = false;
    // The invoice number of the earliest earlier document of the same unit
    // that is still queued and not accepted: what this one waits for.
    std::optional<QString> heldBy;

    friend bool operator==(const OrderInvoiceRecord&, const OrderInvoiceRecord&) = default;
};

} // namespace zarvo
