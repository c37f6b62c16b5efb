#pragma once

// Pages and answers of the orders calls, drivers, and the parameter records
// of the orders use cases, each writing its own body or query.

#include "core/constant/shared_enums.h"
#include "core/error/bilingual_text.h"
#include "core/state/page_request.h"
#include "core/state/page_meta.h"
#include "core/orders/order_entity.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace zarvo {

using StatusCounts = std::map<QString, qint64>;

// One orders query pages orders and sub-orders, each with its own cursor.
struct OrderPaginationEntity final : PageMeta {
    std::optional<QString> ordersNext;
    std::optional<QString> subOrdersNext;
    std::optional<QString> ordersPrev;
    std::optional<QString> subOrdersPrev;
    std::optional<qint64> ordersTotal;
    std::optional<qint64> subOrdersTotal;

    bool hasMore() const override { return ordersNext || subOrdersNext; }
    std::optional<int> currentPage() const override { return std::nullopt; }
    std::optional<QString> nextCursor() const override { return ordersNext ? ordersNext : subOrdersNext; }
    std::optional<QString> nextPageUrl() const override { return std::nullopt; }
    std::optional<int> total() const override;
    QString toString() const override;
    bool equals(const PageMeta& other) const override;

    // "orders"; "subOrders" or "sub_orders"; anything else none.
    [[nodiscard]] std::optional<QString> cursorFor(const QString& dataset) const;
    // A further page of the dataset's list; for "all", of either.
    [[nodiscard]] bool hasMoreForDataset(const QString& dataset) const
    {
        return dataset == QLatin1String("all") ? hasMore() : cursorFor(dataset).has_value();
    }
    // As cursorFor, and "all" sums the two (none when both are absent).
    [[nodiscard]] std::optional<qint64> totalForDataset(const QString& dataset) const;

    bool operator==(const OrderPaginationEntity& other) const;
};

struct OrderResponseEntity {
    std::vector<OrderRef> orders;
    OrderPaginationEntity pagination;
    StatusCounts orderStatusCounts;
    StatusCounts subOrderStatusCounts;
};

struct OrderUpdateResponseEntity {
    BilingualText message;
    OrderRef order;
    std::optional<StatusCounts> orderStatusCounts;
    std::optional<StatusCounts> subOrderStatusCounts;
};

struct DriverEntity {
    qint64 id = 0;
    std::optional<qint64> employeeId;
    QString name;
    std::optional<QString> phoneNumber;
    std::optional<BilingualText> firstName;
    std::optional<BilingualText> middleName;
    std::optional<BilingualText> lastName;
    bool operator==(const DriverEntity&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("DriverEntity(id: %1, name: %2)").arg(id).arg(name); }
};

struct FetchOrdersParams {
    QString orderType; // "order", "sub_order" or "all"
    std::optional<QString> ordersCursor;
    std::optional<QString> subOrdersCursor;
    QString search;
    Json filters = Json::object();
    int perPage = 15;

    // The cursors travel inside the query: no page number or cursor of its own.
    [[nodiscard]] PageRequest toPageRequest() const;
    bool operator==(const FetchOrdersParams&) const = default;
};

struct PaymentTender {
    CustomerPaymentMethod method = CustomerPaymentMethod::cash;
    double amount = 0;
    [[nodiscard]] Json toJson() const;
    bool operator==(const PaymentTender&) const = default;
};

struct CompleteOrderParams {
    qint64 orderId = 0;
    QString otp;
    std::optional<std::vector<PaymentTender>> tenders;
    [[nodiscard]] Json toJson() const;
    // The code masked.
    [[nodiscard]] QString toString() const;
    bool operator==(const CompleteOrderParams&) const = default;
};

struct SubOrderDraftParams {
    qint64 responsibleLocationId = 0;
    qint64 receiverLocationId = 0;
    std::optional<qint64> driverId;
    std::vector<Json> items;
    [[nodiscard]] Json toJson() const;
    bool operator==(const SubOrderDraftParams&) const = default;
};

struct CreateSubOrdersParams {
    qint64 orderId = 0;
    std::vector<SubOrderDraftParams> subOrders;
    [[nodiscard]] Json toJson() const;
    bool operator==(const CreateSubOrdersParams&) const = default;
};

struct ConfirmAvailabilityParams {
    qint64 orderId = 0;
    QString availability;
    std::vector<Json> items;
    [[nodiscard]] Json toJson() const;
    bool operator==(const ConfirmAvailabilityParams&) const = default;
};

struct AssignDriverParams {
    Json body = Json::object();
    bool operator==(const AssignDriverParams&) const = default;
};

} // namespace zarvo
