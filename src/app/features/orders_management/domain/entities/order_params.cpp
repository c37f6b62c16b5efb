/*
 * Writes the order parameter records as a query or JSON body, and answers cursors and totals for a
 * page that runs two lists at once. toPageRequest packs order type, cursors and filters into one
 * JSON object that becomes the request's filters. The bodies nest: an outer record calls toJson on
 * its tenders or drafts and collects the results in an array. Optional fields that are absent are
 * left out, not written as null.
 */
#include "features/orders_management/domain/entities/order_params.h"

namespace zarvo {

std::optional<int> OrderPaginationEntity::total() const
{
    // Tests presence, not size: ordersTotal 0 with subOrdersTotal 7 gives 0, while
    // totalForDataset("all") gives 7 for the same page.
    const std::optional<qint64> value = ordersTotal ? ordersTotal : subOrdersTotal;
    return value ? std::optional<int>(int(*value)) : std::nullopt;
}

QString OrderPaginationEntity::toString() const
{
    const auto text = [](const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); };
    const auto number = [](const std::optional<qint64>& value) {
        return value ? QString::number(*value) : QStringLiteral("null");
    };
    // The four-argument arg fills the places in one pass, so a cursor that happens to contain "%3"
    // is printed as it is and not filled in by a later value.
    return QStringLiteral("OrderPaginationEntity(ordersNext: %1, subOrdersNext: %2, ordersTotal: %3, subOrdersTotal: %4)")
        .arg(text(ordersNext), text(subOrdersNext), number(ordersTotal), number(subOrdersTotal));
}

bool OrderPaginationEntity::equals(const PageMeta& other) const
{
    // The pointer form of dynamic_cast yields null for another kind of PageMeta, so such a
    // comparison is false and does not throw.
    const auto* same = dynamic_cast<const OrderPaginationEntity*>(&other);
    return same && *this == *same;
}

bool OrderPaginationEntity::operator==(const OrderPaginationEntity& other) const
{
    return ordersNext == other.ordersNext && subOrdersNext == other.subOrdersNext && ordersPrev == other.ordersPrev &&
           subOrdersPrev == other.subOrdersPrev && ordersTotal == other.ordersTotal &&
           subOrdersTotal == other.subOrdersTotal;
}

std::optional<QString> OrderPaginationEntity::cursorFor(const QString& dataset) const
{
    if (dataset == QLatin1String("orders")) {
        return ordersNext;
    }
    if (dataset == QLatin1String("subOrders") || dataset == QLatin1String("sub_orders")) {
        return subOrdersNext;
    }
    return std::nullopt;
}

std::optional<qint64> OrderPaginationEntity::totalForDataset(const QString& dataset) const
{
    if (dataset == QLatin1String("orders")) {
        return ordersTotal;
    }
    if (dataset == QLatin1String("subOrders") || dataset == QLatin1String("sub_orders")) {
        return subOrdersTotal;
    }
    if (dataset == QLatin1String("all")) {
        if (!ordersTotal && !subOrdersTotal) {
            return std::nullopt;
        }
        return ordersTotal.value_or(0) + subOrdersTotal.value_or(0);
    }
    return std::nullopt;
}

PageRequest FetchOrdersParams::toPageRequest() const
{
    Json query = Json::object();
    query["order_type"] = orderType.toStdString();
    if (ordersCursor) {
        query["orders_cursor"] = ordersCursor->toStdString();
    }
    if (subOrdersCursor) {
        query["sub_orders_cursor"] = subOrdersCursor->toStdString();
    }
    if (filters.is_object()) {
        // The status list travels as JSON text inside one parameter: ["a","b"] becomes the string
        // {"status":["a","b"]}. A status that is not a non-empty array is not sent, since the loop
        // below skips that key.
        if (const auto status = filters.find("status");
            status != filters.end() && status->is_array() && !status->empty()) {
            query["status"] = Json{{"status", *status}}.dump();
        }
        for (const auto& [key, value] : filters.items()) {
            if (key == "status" || value.is_null()) {
                continue;
            }
            // Null, empty text and empty containers mean "no filter" and are dropped; false and 0
            // are real values and still go out.
            if (value.is_string() && value.get<std::string>().empty()) {
                continue;
            }
            if (value.is_array() || value.is_object()) {
                if (value.empty()) {
                    continue;
                }
                // A list is sent under its key with brackets added: a filter "ids" holding [3, 5]
                // goes out as "ids[]".
                query[key + "[]"] = value;
                continue;
            }
            query[key] = value;
        }
    }
    PageRequest request;
    request.perPage = perPage;
    request.search = search;
    request.filters = std::move(query);
    return request;
}

Json PaymentTender::toJson() const
{
    // Any method other than cash is written as "credit card", so a new enum value needs its own
    // case here.
    return Json{{"method", method == CustomerPaymentMethod::cash ? "cash" : "credit card"}, {"amount", amount}};
}

Json CompleteOrderParams::toJson() const
{
    Json body{{"order_id", orderId}, {"otp", otp.toStdString()}};
    // Absent tenders leave the key out, while an empty list is still sent as [].
    if (tenders) {
        Json list = Json::array();
        for (const PaymentTender& tender : *tenders) {
            list.push_back(tender.toJson());
        }
        body["payment_tenders"] = std::move(list);
    }
    return body;
}

QString CompleteOrderParams::toString() const
{
    // Unlike toJson, which carries the real code, this text can be printed without showing it;
    // tenders appear as a count.
    return QStringLiteral("CompleteOrderParams(orderId: %1, otp: ***, tenders: %2)")
        .arg(orderId)
        .arg(tenders ? QString::number(tenders->size()) : QStringLiteral("null"));
}

Json SubOrderDraftParams::toJson() const
{
    Json body{{"responsible_location_id", responsibleLocationId}, {"receiver_location_id", receiverLocationId}};
    if (driverId) {
        body["driver_id"] = *driverId;
    }
    body["items"] = Json(items);
    return body;
}

Json CreateSubOrdersParams::toJson() const
{
    Json list = Json::array();
    for (const SubOrderDraftParams& draft : subOrders) {
        list.push_back(draft.toJson());
    }
    return Json{{"order_id", orderId}, {"sub_orders", std::move(list)}};
}

Json ConfirmAvailabilityParams::toJson() const
{
    return Json{{"order_id", orderId}, {"availability", availability.toStdString()}, {"items", Json(items)}};
}

} // namespace zarvo
