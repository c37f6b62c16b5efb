#pragma once

// What the driver's operations take and give back, and the wallet values.

#include "core/helpers/json.h"
#include "core/helpers/money/halalas.h"
#include "core/state/paged_async.h"
#include "features/orders_delivery/domain/delivery_entities.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace zarvo::delivery {

struct MarkAsPaidParams {
    qint64 orderId = 0;
    QString customerPaymentMethod;
    bool operator==(const MarkAsPaidParams&) const = default;
};

// The one-time code is never part of the text form, only its length.
struct CompleteOrderParams {
    qint64 orderId = 0;
    QString customerPaymentMethod;
    QString otp;
    bool operator==(const CompleteOrderParams&) const = default;
    [[nodiscard]] QString toString() const;
};

struct OrderIssueParam {
    QString orderId; // the id in decimal; sent as a JSON text
    QString issue;
    bool operator==(const OrderIssueParam&) const = default;
};

struct OrderUploadPodParams {
    qint64 id = 0; // the sub-order's
    QString photoPath; // empty: no photo
    bool operator==(const OrderUploadPodParams&) const = default;
};

struct AssignSubOrderParams {
    qint64 subOrderId = 0;
    bool isOnsite = false;
    bool operator==(const AssignSubOrderParams&) const = default;
};

// The answer of every driver action. `data` and `order` are none when the
// back-end sent none (or null).
struct DriverActionResponse {
    Json message = Json::object(); // "en", "ar"
    QString status;
    std::optional<Json> data;
    std::optional<Json> order;
    bool operator==(const DriverActionResponse&) const = default;
    [[nodiscard]] QString toString() const;
};

struct OrderActionResult {
    DriverActionResponse response;
    std::optional<DeliveryItem> updatedOrder;
    [[nodiscard]] static OrderActionResult messageOnly(DriverActionResponse response) { return {std::move(response), {}}; }
};

enum class ScannedKind { order, subOrder };

struct ScannedCode {
    ScannedKind kind = ScannedKind::order;
    QString raw;
    std::optional<qint64> id;
    bool operator==(const ScannedCode&) const = default;
};
// "suborder-12" / "suborder_12" → a sub-order, "order-12" / "order_12" → an
// order (any letter case); anything else is an order without an id.
[[nodiscard]] ScannedCode classifyScan(const QString& scanned);

struct Transaction {
    QString facilitatedBy;
    QString type;
    qint64 transactionId = 0;
    QString accountType;
    std::optional<QString> orderId;
    QDateTime date;
    QString amount; // as the back-end wrote it
    bool operator==(const Transaction&) const = default;
    [[nodiscard]] QString toString() const;
};

// One page of the wallet with its figures. The balance text stays as sent;
// cash and credit are converted to halalas once at decode.
struct Wallet {
    QString balance;
    Halalas cash;
    Halalas credit;
    Paginated<Transaction> transactions;
};

} // namespace zarvo::delivery
