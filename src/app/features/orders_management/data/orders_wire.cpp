/*
 * Turns decoded JSON answers into the entities of the orders screens, and refuses bodies whose
 * shape does not fit. A list body goes through flatListOf, which hides whether orders and
 * sub-orders came in two sections or lay at the top level. ordersListHook writes that view out as
 * a new flat body, while orderResponseFromMap reads entities straight from it. The flat body can
 * itself be read by orderResponseFromMap, as its sections are then simply absent. Detail, update,
 * driver and address answers have their own readers, and statusCounts serves both the list and the
 * update reader.
 */
#include "features/orders_management/data/orders_wire.h"

#include "core/helpers/json_reader.h"

#include <QUrl>

namespace zarvo::orders_wire {

namespace {

// The flat list body as references into the received one: the page reader
// walks the orders where they lie instead of copying them.
struct FlatList {
    // These pointers lead into the body given to flatListOf, so a FlatList must not outlive that
    // body, nor be used after the body is modified. The two cursors are values instead, because an
    // absent cursor is replaced by an empty object that exists nowhere in the body.
    std::vector<const Json*> orders;
    Json ordersCursor = Json::object();
    Json subOrdersCursor = Json::object();
    const Json* orderStatuses = nullptr;
    const Json* subOrderStatuses = nullptr;
    const Json* status = nullptr;
    const Json* message = nullptr;
};

// Each dataset has an owner, which is its section or, failing that, the body itself. Everything
// else is looked up in the owner, so one set of lookups serves both layouts.
FlatList flatListOf(const Json& body)
{
    // An absent or null section falls back to the body, but a section of any other non-object type
    // is refused rather than read as the flat layout. The result is a reference, and cursorOf
    // relies on its address.
    const auto section = [&](const char* key) -> const Json& {
        const Json* found = wire::find(body, key);
        if (!found || found->is_null()) {
            return body;
        }
        if (!found->is_object()) {
            fail("OrderResponseModel", QLatin1String(key),
                 QStringLiteral("expected an object, found %1").arg(typeName(*found)));
        }
        return *found;
    };
    const Json& orders = section("order_info");
    const Json& subs = section("sub_order_info");
    FlatList flat;
    const auto collect = [&](const Json& owner, const char* key) {
        const Json* found = wire::find(owner, key);
        if (!found || found->is_null()) {
            return;
        }
        if (!found->is_array()) {
            fail("OrderResponseModel", QLatin1String(key),
                 QStringLiteral("expected a list, found %1").arg(typeName(*found)));
        }
        for (const Json& element : *found) {
            flat.orders.push_back(&element);
        }
    };
    // Orders go in before sub-orders, so the merged list keeps the two datasets apart by position.
    // With 3 orders and 2 sub-orders, the sub-orders take indexes 3 and 4.
    collect(orders, "orders");
    collect(subs, "sub_orders");
    const auto cursorIn = [](const Json& owner, const char* key) -> const Json* {
        const Json* pagination = wire::find(owner, "pagination");
        if (!pagination || pagination->is_null()) {
            return nullptr;
        }
        if (!pagination->is_object()) {
            fail("OrderResponseModel", QStringLiteral("pagination"),
                 QStringLiteral("expected an object, found %1").arg(typeName(*pagination)));
        }
        const Json* cursor = wire::find(*pagination, key);
        return cursor && !cursor->is_null() ? cursor : nullptr;
    };
    // The owner's own pagination wins, and the top-level one is asked only when the owner has no
    // such cursor. A sectioned body may therefore still keep both cursors in one shared pagination
    // object.
    const auto cursorOf = [&](const Json& owner, const char* key) {
        if (const Json* cursor = cursorIn(owner, key)) {
            return *cursor;
        }
        // Comparing addresses tells whether section fell back to the body. In that case the body
        // was searched just above and a second look would find nothing new.
        if (&owner != &body) {
            if (const Json* cursor = cursorIn(body, key)) {
                return *cursor;
            }
        }
        return Json::object();
    };
    flat.ordersCursor = cursorOf(orders, "orders_cursor");
    flat.subOrdersCursor = cursorOf(subs, "sub_orders_cursor");
    // Counts are optional extras. Unlike a wrongly typed section or list, a value that is not an
    // object is treated as absent and does not refuse the page.
    const auto countsOf = [](const Json& owner, const char* key) -> const Json* {
        const Json* found = wire::find(owner, key);
        return found && found->is_object() ? found : nullptr;
    };
    flat.orderStatuses = countsOf(orders, "order_statuses");
    flat.subOrderStatuses = countsOf(subs, "sub_order_statuses");
    flat.status = wire::find(body, "status");
    flat.message = wire::find(body, "message");
    return flat;
}

} // namespace

// A body that is not an object is handed back unchanged, which leaves its refusal to
// orderResponseFromMap. Here the orders are copied, since the result has to stand on its own.
Json ordersListHook(const Json& body)
{
    if (!body.is_object()) {
        return body;
    }
    const FlatList flat = flatListOf(body);
    Json orders = Json::array();
    for (const Json* order : flat.orders) {
        orders.push_back(*order);
    }
    Json result = Json::object();
    // Absent parts are written as null, so all six keys are present in every result built here. A
    // null status is still refused by orderResponseFromMap, just like a missing one.
    result["status"] = flat.status ? *flat.status : Json();
    result["orders"] = std::move(orders);
    result["pagination"] = Json{{"orders_cursor", flat.ordersCursor}, {"sub_orders_cursor", flat.subOrdersCursor}};
    result["order_statuses"] = flat.orderStatuses ? *flat.orderStatuses : Json();
    result["sub_order_statuses"] = flat.subOrderStatuses ? *flat.subOrderStatuses : Json();
    result["message"] = flat.message ? *flat.message : Json();
    return result;
}

// Status has to be present and not null, but its value is not kept in the page. One order that
// fails to decode refuses the whole page, as nothing here catches the error.
OrderResponseEntity orderResponseFromMap(const Json& body)
{
    if (!body.is_object()) {
        fail("OrderResponseModel", {}, QStringLiteral("expected an object, found %1").arg(typeName(body)));
    }
    const FlatList flat = flatListOf(body);
    if (!flat.status || flat.status->is_null()) {
        fail("OrderResponseModel", QStringLiteral("status"), QStringLiteral("missing required value"));
    }
    OrderResponseEntity page;
    page.orders.reserve(flat.orders.size());
    // The index in the error path counts through the merged list, not the received one. After 3
    // orders, a fault in the first sub-order is reported under "orders" with index 3, even though
    // it came from "sub_orders".
    for (size_t i = 0; i < flat.orders.size(); ++i) {
        page.orders.push_back(orderBaseFromMap(*flat.orders[i], false, indexed(QStringLiteral("orders"), i)));
    }
    // An absent cursor arrives as an empty object, so the same reading covers it and the outputs
    // simply stay without a value.
    const auto cursor = [&](const Json& object, const char* key, std::optional<QString>& next,
                            std::optional<QString>& prev, std::optional<qint64>& total) {
        const Reader at(object, "OrderCursorModel", QStringLiteral("pagination.") + QLatin1String(key));
        total = at.optInt("total");
        next = at.optText("next");
        prev = at.optText("prev");
    };
    cursor(flat.ordersCursor, "orders_cursor", page.pagination.ordersNext, page.pagination.ordersPrev,
           page.pagination.ordersTotal);
    cursor(flat.subOrdersCursor, "sub_orders_cursor", page.pagination.subOrdersNext, page.pagination.subOrdersPrev,
           page.pagination.subOrdersTotal);
    page.orderStatusCounts = statusCounts(flat.orderStatuses);
    page.subOrderStatusCounts = statusCounts(flat.subOrderStatuses);
    // The message is checked for its type only; its content does not reach the page.
    if (flat.message && !flat.message->is_null() && !flat.message->is_object()) {
        fail("OrderResponseModel", QStringLiteral("message"),
             QStringLiteral("expected an object, found %1").arg(typeName(*flat.message)));
    }
    return page;
}

// The order may be the body itself or lie under "data". An "order_type" at the top settles it for
// the body, and "data" is looked at only without one. With neither, the body is read as the order,
// and the order reader decides whether it will do.
OrderRef orderDetailFromMap(const Json& body)
{
    if (!body.is_object()) {
        fail("OrderDetailResponseModel", {}, QStringLiteral("expected an object, found %1").arg(typeName(body)));
    }
    const Json* read = &body;
    QString path;
    if (!wire::find(body, "order_type")) {
        const Json* data = wire::find(body, "data");
        if (data && data->is_object()) {
            read = data;
            // The path follows the object being read, so errors name the place in the received
            // body, including the "data" level.
            path = QStringLiteral("data");
        } else if (data && !data->is_null()) {
            fail("OrderDetailResponseModel", QStringLiteral("data"),
                 QStringLiteral("expected an object, found %1").arg(typeName(*data)));
        }
    }
    const Json* type = wire::find(*read, "order_type");
    if (type && !type->is_null() && !type->is_string()) {
        fail("OrderDetailResponseModel", joined(path, QStringLiteral("order_type")),
             QStringLiteral("expected a text, found %1").arg(typeName(*type)));
    }
    // Only the exact text "sub_order" selects the sub-order reader. A missing, null or different
    // type is read as a main order.
    if (type && type->is_string() && wire::qstr(*type) == QLatin1String("sub_order")) {
        return subOrderFromMap(*read, true, path);
    }
    return mainOrderFromMap(*read, true, path);
}

// The status must be readable as text, yet its value is dropped. The order is optional, but one
// that is present must decode in full.
OrderUpdateResponseEntity orderUpdateFromMap(const Json& body)
{
    const Reader in(body, "OrderUpdateResponseModel", {});
    (void)in.reqText("status");
    OrderUpdateResponseEntity answer;
    answer.message = in.optBilingual("message").value_or(BilingualText{});
    if (const Json* order = in.value("order")) {
        answer.order = orderBaseFromMap(*order, true, QStringLiteral("order"));
    }
    // Counts that are absent, not an object or without a usable entry all become no value. The
    // caller can thus tell "nothing was sent" from real counts and need not replace what it holds
    // with an empty map.
    const auto counts = [&](const char* key) -> std::optional<StatusCounts> {
        const Json* found = in.value(key);
        if (!found || !found->is_object()) {
            return std::nullopt;
        }
        StatusCounts read = statusCounts(found);
        return read.empty() ? std::nullopt : std::optional<StatusCounts>(std::move(read));
    };
    answer.orderStatusCounts = counts("order_statuses");
    answer.subOrderStatusCounts = counts("sub_order_statuses");
    return answer;
}

// One driver that lacks a required value refuses the whole page, and so does a missing pagination
// object. Only the next-page address inside it is optional.
DriversPage driversFromMap(const Json& body)
{
    const Reader in(body, "DriversResponseModel", {});
    (void)in.reqText("status");
    DriversPage page;
    const Json& data = in.reqList("data");
    for (size_t i = 0; i < data.size(); ++i) {
        const Reader driver(data[i], "DriverModel", indexed(QStringLiteral("data"), i));
        // The values follow the field order of DriverEntity, so reordering its fields means
        // reordering them here. Braced initialisers run left to right, so a faulty id is reported
        // before a faulty name.
        page.drivers.push_back(DriverEntity{driver.reqInt("id"), driver.optInt("employee_id"), driver.reqText("name"),
                                            driver.optText("phone_number"), driver.optBilingual("first_name"),
                                            driver.optBilingual("middle_name"), driver.optBilingual("last_name")});
    }
    const Json pagination = in.reqObject("pagination");
    const Reader paging(pagination, "DriverPaginationModel", QStringLiteral("pagination"));
    page.nextPageUrl = paging.optText("next_page_url");
    // An empty address means the same as none, so testing the optional alone is enough to know
    // whether another page exists.
    if (page.nextPageUrl && page.nextPageUrl->isEmpty()) {
        page.nextPageUrl.reset();
    }
    return page;
}

// A null pointer or a non-object gives an empty map, so callers can pass the result of a lookup
// unchecked. An entry that cannot be read is absent from the result, not zero.
StatusCounts statusCounts(const Json* map)
{
    StatusCounts counts;
    if (!map || !map->is_object()) {
        return counts;
    }
    for (const auto& [key, value] : map->items()) {
        std::optional<qint64> count;
        if (value.is_number_integer()) {
            count = json_reader::integralOf(value);
        } else if (value.is_number_float()) {
            count = json_reader::truncatedOf(value.get<double>());
        } else {
            // Everything that is not a number comes here, including null and nested values, and
            // counts only if its text form reads as an integer.
            count = json_reader::integerOfText(jsonAsText(value));
        }
        if (count) {
            counts[QString::fromStdString(key)] = *count;
        }
    }
    return counts;
}

// The choice of level is final: when "data" is an object, a "web_url" at the top is not
// considered. A "data" of another type is passed over here, whereas orderDetailFromMap refuses it.
QString webUrlFromMap(const Json& body)
{
    // The address sits under "data" when that is an object, else at the top.
    const Json* data = wire::find(body, "data");
    const bool nested = data && data->is_object();
    const Reader in(nested ? *data : body, "CollectMoneyUrlModel", nested ? QStringLiteral("data") : QString());
    const QString text = in.optText("web_url").value_or(QString()).trimmed();
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        in.failAt("web_url", QStringLiteral("not an absolute https address"));
    }
    return url.toString();
}

} // namespace zarvo::orders_wire
