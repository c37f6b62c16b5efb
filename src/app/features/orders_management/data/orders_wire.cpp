#include "features/orders_management/data/orders_wire.h"

#include "core/helpers/json_reader.h"

#include <QTimeZone>
#include <QUrl>
#include <cmath>

namespace zarvo::orders_wire {

// A note trimmed; blank is none.
std::optional<QString> lineNoteOf(const std::optional<QString>& note);

namespace {

QString typeName(const Json& value)
{
    return QString::fromLatin1(value.type_name());
}

QString joined(const QString& path, const QString& key)
{
    return path.isEmpty() ? key : path + u'.' + key;
}

QString indexed(const QString& path, size_t index)
{
    return path + u'[' + QString::number(index) + u']';
}

[[noreturn]] void fail(const char* model, const QString& path, const QString& cause)
{
    throw OrderDecodeError(QStringLiteral("%1 at %2: %3")
                               .arg(QLatin1String(model), path.isEmpty() ? QStringLiteral("(root)") : path, cause));
}

// One object of one model: every read names the model and the key path.
class Reader {
public:
    Reader(const Json& map, const char* model, QString path) : m_map(map), m_model(model), m_path(std::move(path))
    {
        if (!map.is_object()) {
            fail(m_model, m_path, QStringLiteral("expected an object, found %1").arg(typeName(map)));
        }
    }

    [[nodiscard]] const Json& map() const { return m_map; }
    [[nodiscard]] QString at(const char* key) const { return joined(m_path, QLatin1String(key)); }
    [[noreturn]] void failAt(const char* key, const QString& cause) const { fail(m_model, at(key), cause); }
    [[nodiscard]] bool has(const char* key) const { return wire::has(m_map, key); }
    [[nodiscard]] const Json* value(const char* key) const
    {
        const Json* found = wire::find(m_map, key);
        return found && !found->is_null() ? found : nullptr;
    }

    template <class T>
    T required(std::optional<T> found, const char* key) const
    {
        if (!found) {
            failAt(key, QStringLiteral("missing required value"));
        }
        return std::move(*found);
    }

    template <class F>
    auto guarded(const char* key, F read) const
    {
        try {
            return read();
        } catch (const OrderDecodeError&) {
            throw;
        } catch (const wire::WireDecodeException& error) {
            failAt(key, QString::fromUtf8(error.what()));
        }
    }

    std::optional<qint64> optInt(const char* key) const
    {
        return guarded(key, [&] { return wire::decodeInt(m_map, key); });
    }
    qint64 reqInt(const char* key) const { return required(optInt(key), key); }
    std::optional<double> optReal(const char* key) const
    {
        return guarded(key, [&] { return wire::decodeReal(m_map, key); });
    }
    std::optional<QString> optText(const char* key) const
    {
        return guarded(key, [&] { return wire::decodeText(m_map, key); });
    }
    QString reqText(const char* key) const { return required(optText(key), key); }
    std::optional<bool> optFlag(const char* key) const
    {
        return guarded(key, [&] { return wire::decodeFlag(m_map, key); });
    }
    bool reqFlag(const char* key) const { return required(optFlag(key), key); }
    std::optional<Json> optObject(const char* key) const
    {
        const Json* found = value(key);
        if (!found) {
            return std::nullopt;
        }
        if (!found->is_object()) {
            failAt(key, QStringLiteral("expected an object, found %1").arg(typeName(*found)));
        }
        return *found;
    }
    Json reqObject(const char* key) const { return required(optObject(key), key); }
    const Json& reqObjectRef(const char* key) const
    {
        const Json* found = value(key);
        if (!found) {
            failAt(key, QStringLiteral("missing required value"));
        }
        if (!found->is_object()) {
            failAt(key, QStringLiteral("expected an object, found %1").arg(typeName(*found)));
        }
        return *found;
    }
    std::optional<BilingualText> optBilingual(const char* key) const
    {
        const Json* object = value(key);
        if (!object) {
            return std::nullopt;
        }
        if (!object->is_object()) {
            failAt(key, QStringLiteral("expected an object, found %1").arg(typeName(*object)));
        }
        BilingualText text;
        if (const Json* en = wire::find(*object, "en"); en && !en->is_null()) {
            text.en = jsonAsText(*en);
        }
        if (const Json* ar = wire::find(*object, "ar"); ar && !ar->is_null()) {
            text.ar = jsonAsText(*ar);
        }
        return text;
    }
    BilingualText reqBilingual(const char* key) const { return required(optBilingual(key), key); }
    std::optional<QDateTime> optDate(const char* key) const
    {
        const Json* found = value(key);
        if (!found) {
            return std::nullopt;
        }
        if (found->is_number()) {
            const double millis = found->get<double>();
            // Past ±8.64e15 ms (the widest dates a clock writes) no whole
            // number of milliseconds stands behind it: 1e300 fails, never rounds.
            if (!std::isfinite(millis) || std::fabs(millis) > 8.64e15) {
                failAt(key, QStringLiteral("not a time"));
            }
            return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(millis)), QTimeZone::utc()).toLocalTime();
        }
        if (!found->is_string()) {
            failAt(key, QStringLiteral("expected a date-time text or milliseconds, found %1").arg(typeName(*found)));
        }
        const auto parsed = wire::parseIsoDateTime(wire::qstr(*found));
        if (!parsed) {
            failAt(key, QStringLiteral("\"%1\" is not an ISO-8601 date-time").arg(wire::qstr(*found)));
        }
        return parsed;
    }
    QDateTime reqDate(const char* key) const { return required(optDate(key), key); }
    // A list (absent or null: none); anything else fails.
    const Json* optList(const char* key) const
    {
        const Json* found = value(key);
        if (found && !found->is_array()) {
            failAt(key, QStringLiteral("expected a list, found %1").arg(typeName(*found)));
        }
        return found;
    }
    const Json& reqList(const char* key) const
    {
        const Json* found = optList(key);
        if (!found) {
            failAt(key, QStringLiteral("missing required value"));
        }
        return *found;
    }

private:
    const Json& m_map;
    const char* m_model;
    QString m_path;
};

OrderLocationEntity locationOf(const Json& map, const QString& path)
{
    const Reader in(map, "OrderLocationModel", path);
    return OrderLocationEntity{in.optInt("id"), in.reqBilingual("name"), in.optText("code")};
}

std::optional<WaybillSettings> waybillOf(const Reader& owner, const char* key)
{
    const auto object = owner.optObject(key);
    if (!object) {
        return std::nullopt;
    }
    const Reader in(*object, "WaybillSettingsModel", owner.at(key));
    WaybillSettings settings;
    settings.paper = in.optText("paper");
    if (const Json* options = in.optList("paper_options")) {
        for (size_t i = 0; i < options->size(); ++i) {
            const Json& option = (*options)[i];
            if (option.is_null()) {
                fail("WaybillSettingsModel", indexed(in.at("paper_options"), i), QStringLiteral("missing value"));
            }
            settings.paperOptions.push_back(jsonAsText(option));
        }
    }
    return settings;
}

BilingualText optionName(const Json& option)
{
    const Json* name = wire::find(option, "name");
    if (name && name->is_object()) {
        const Json* en = wire::find(*name, "en");
        const Json* ar = wire::find(*name, "ar");
        return BilingualText{en && !en->is_null() ? jsonAsText(*en) : QString(),
                             ar && !ar->is_null() ? jsonAsText(*ar) : QString()};
    }
    if (name && name->is_string()) {
        const QString text = wire::qstr(*name);
        return BilingualText{text, text};
    }
    const Json* en = wire::find(option, "name_en");
    const Json* ar = wire::find(option, "name_ar");
    const QString english = en && !en->is_null() ? jsonAsText(*en) : QString();
    const QString arabic = ar && !ar->is_null() ? jsonAsText(*ar) : english;
    return BilingualText{english, arabic};
}

// Option groups: objects only; a value that is not a list gives none.
std::vector<OrderLineModifier> modifiersOf(const Json* groups)
{
    std::vector<OrderLineModifier> modifiers;
    if (!groups || !groups->is_array()) {
        return modifiers;
    }
    for (const Json& group : *groups) {
        if (!group.is_object()) {
            continue;
        }
        OrderLineModifier modifier;
        if (const auto kind = wire::toText(wire::find(group, "kind"))) {
            modifier.kind = *kind;
        }
        if (const Json* options = wire::find(group, "options"); options && options->is_array()) {
            for (const Json& option : *options) {
                if (!option.is_object()) {
                    continue;
                }
                modifier.options.push_back(
                    OrderLineOption{wire::toInt(wire::find(option, "id")).value_or(0), optionName(option)});
            }
        }
        modifiers.push_back(std::move(modifier));
    }
    return modifiers;
}

std::optional<BilingualText> typeLabelOf(const Json* label)
{
    if (!label || label->is_null()) {
        return std::nullopt;
    }
    BilingualText text;
    if (label->is_object()) {
        const Json* en = wire::find(*label, "en");
        const Json* ar = wire::find(*label, "ar");
        text.en = en && !en->is_null() ? jsonAsText(*en) : QString();
        text.ar = ar && !ar->is_null() ? jsonAsText(*ar) : QString();
    } else {
        text.en = text.ar = jsonAsText(*label);
    }
    if (text.en.trimmed().isEmpty() && text.ar.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return text;
}

OrderItemEntity itemOf(const Json& map, const QString& path)
{
    const Reader in(map, "OrderItemModel", path);
    OrderItemEntity item;
    item.id = in.optInt("id").value_or(0);
    item.lineId = in.optInt("line_id");
    const auto orderItemId = in.optInt("order_item_id");
    if (!item.lineId) {
        item.lineId = orderItemId;
    }
    item.name = in.reqBilingual("name");
    item.quantity = in.reqInt("quantity");
    (void)in.reqInt("available_quantity");
    item.type = in.optText("type").value_or(QString());
    item.sku = in.optText("sku");
    item.price = in.optText("price");
    item.priceInclTax = in.optText("price_incl_tax");
    item.rowTotalInclTax = in.optText("row_total_incl_tax");
    item.total = in.optText("total");
    if (!item.total) {
        item.total = item.rowTotalInclTax ? item.rowTotalInclTax : item.priceInclTax;
    }
    (void)in.optText("parent_id");
    item.image = in.optText("image");
    item.imageViewUrl = in.optText("image_view_url");
    (void)in.optText("standard_code");
    (void)in.optText("standard_code_type");
    (void)in.optText("standard_code_type_value");
    item.discountAmount = in.optText("discount_amount");
    (void)in.optText("taxable_amount");
    item.taxPercent = in.optReal("tax_percent");
    item.subTotal = in.optText("sub_total");
    item.modifiers = modifiersOf(in.has("selected_modifiers") ? in.value("selected_modifiers") : in.value("modifiers"));
    const auto itemNote = in.optText("item_note");
    item.note = lineNoteOf(itemNote ? itemNote : in.optText("note"));
    item.typeLabel = typeLabelOf(in.value("type_label"));
    return item;
}

std::vector<OrderItemEntity> itemsOf(const Json& list, const QString& path)
{
    std::vector<OrderItemEntity> items;
    items.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        items.push_back(itemOf(list[i], indexed(path, i)));
    }
    return items;
}

ParentOrderSummary summaryOf(const OrderEntity& parent)
{
    ParentOrderSummary summary;
    summary.id = parent.id;
    summary.status = parent.status;
    summary.createdAt = parent.createdAt;
    qint64 quantity = 0;
    for (const auto& item : parent.items) {
        quantity += item.quantity;
    }
    summary.quantity = quantity;
    if (const MainOrderDetails* details = parent.main()) {
        summary.referenceNumber = details->referenceNumber;
        summary.paymentMethod = details->paymentMethod;
        summary.location = details->responsibleLocation;
    }
    return summary;
}

ParentOrderSummary embeddedOf(const Json& map, const QString& path)
{
    const Reader in(map, "EmbeddedOrderModel", path);
    ParentOrderSummary summary;
    summary.id = in.optInt("id").value_or(0);
    summary.referenceNumber = in.optText("reference_number");
    summary.status = in.optText("status");
    summary.paymentMethod = in.optText("payment_method");
    (void)in.optBilingual("localized_payment_method");
    (void)in.optText("total_price");
    summary.quantity = in.optInt("quantity");
    summary.createdAt = in.optDate("created_at");
    (void)in.optDate("updated_at");
    if (const auto source = in.optObject("source")) {
        summary.location = locationOf(*source, in.at("source"));
    }
    if (const auto destination = in.optObject("destination")) {
        (void)locationOf(*destination, in.at("destination"));
    }
    (void)in.optText("order_type");
    return summary;
}

} // namespace

OrderRef mainOrderFromMap(const Json& map, bool full, const QString& path)
{
    const Reader in(map, "MainOrderModel", path);
    auto order = std::make_shared<OrderEntity>();
    order->id = in.reqInt("order_id");
    order->type = OrderType::order;
    order->status = in.reqText("status");
    order->localizedStatus = in.reqBilingual("localized_status");
    order->createdAt = in.reqDate("created_at");
    order->updatedAt = in.reqDate("updated_at");
    order->items = itemsOf(in.reqList("items"), in.at("items"));
    MainOrderDetails details;
    {
        const Json& customer = in.reqObjectRef("customer");
        const Reader who(customer, "CustomerModel", in.at("customer"));
        (void)who.reqInt("id");
        details.customer = CustomerEntity{who.reqText("full_name"), who.optText("phone_number"), who.optText("address")};
    }
    details.responsibleLocation = locationOf(in.reqObjectRef("responsible_location"), in.at("responsible_location"));
    details.pickupLocation = locationOf(in.reqObjectRef("pickup_location"), in.at("pickup_location"));
    details.paymentMethod = in.optText("payment_method").value_or(QString());
    details.localizedPaymentMethod = in.reqBilingual("localized_payment_method");
    details.localizedShippingMethod = in.reqBilingual("localized_shipping_method");
    details.shippingMethod = in.optText("shipping_method");
    details.totalPrice = in.optText("total_price").value_or(QStringLiteral("0.00"));
    details.subTotal = in.optText("sub_total");
    details.discount = in.optText("discount");
    details.tax = in.optText("tax");
    details.taxAmount = in.optText("tax_amount");
    details.roundingAmount = in.optText("rounding_amount");
    details.itemsEditable = in.optFlag("items_editable");
    (void)in.optObject("items_lock_reason");
    (void)in.reqFlag("send_to_pos");
    (void)in.optText("invoice_file_link");
    {
        const Json& slot = in.reqObjectRef("delivery_time_slot");
        const Reader when(slot, "DeliveryTimeSlotModel", in.at("delivery_time_slot"));
        (void)when.optInt("id");
        (void)when.optText("start");
        details.deliveryTimeSlot = DeliveryTimeSlotEntity{when.optText("end"), when.optText("display")};
    }
    const Json& subs = in.reqList("sub_orders");
    for (size_t i = 0; i < subs.size(); ++i) {
        details.subOrders.items.push_back(subOrderFromMap(subs[i], full, indexed(in.at("sub_orders"), i)));
    }
    (void)in.reqText("order_type");
    details.referenceNumber = in.optText("reference_number");
    (void)in.optInt("otp");
    (void)in.optText("invoice_file_name");
    (void)in.optText("waybill_file_name");
    details.waybillFileLink = in.optText("waybill_file_link");
    details.waybillSettings = waybillOf(in, "waybill_settings");
    details.note = in.optText("note");
    order->qrData = in.optText("qr_data");
    order->currentStatusEntry = StatusEntry::fromMap(in.optObject("current_status_entry"));
    details.driver = in.optObject("driver");
    order->details = std::move(details);
    order->full = full;
    return order;
}

OrderRef subOrderFromMap(const Json& map, bool full, const QString& path)
{
    const Reader in(map, "SubOrderModel", path);
    auto order = std::make_shared<OrderEntity>();
    order->id = in.reqInt("sub_order_id");
    order->type = OrderType::subOrder;
    order->status = in.reqText("status");
    order->localizedStatus = in.reqBilingual("localized_status");
    order->createdAt = in.reqDate("created_at");
    order->updatedAt = in.reqDate("updated_at");
    SubOrderDetails details;
    details.source = locationOf(in.reqObjectRef("source"), in.at("source"));
    details.destination = locationOf(in.reqObjectRef("destination"), in.at("destination"));
    (void)in.reqText("order_type");
    if (const Json* items = in.optList("items")) {
        order->items = itemsOf(*items, in.at("items"));
    }
    details.driver = in.optObject("driver");
    (void)in.optText("pickup_confirmation_link");
    (void)in.optText("waybill_file_name");
    details.waybillFileLink = in.optText("waybill_file_link");
    details.waybillSettings = waybillOf(in, "waybill_settings");
    details.note = in.optText("note");
    (void)in.optInt("quantity");
    if (const auto parent = in.optObject("order")) {
        const Json* items = wire::find(*parent, "items");
        if (wire::find(*parent, "responsible_location") || (items && items->is_array())) {
            OrderRef whole = mainOrderFromMap(*parent, true, in.at("order"));
            details.parentSummary = summaryOf(*whole);
            details.parentOrder.items.push_back(std::move(whole));
        } else {
            details.parentSummary = embeddedOf(*parent, in.at("order"));
        }
    }
    order->qrData = in.optText("qr_data");
    order->details = std::move(details);
    order->full = full;
    return order;
}

OrderRef orderBaseFromMap(const Json& map, bool full, const QString& path)
{
    const Json* type = map.is_object() ? wire::find(map, "order_type") : nullptr;
    const QString found = type && type->is_string() ? wire::qstr(*type)
                          : type                    ? QString::fromStdString(type->dump())
                                                    : QStringLiteral("none");
    if (type && type->is_string() && found == QLatin1String("order")) {
        return mainOrderFromMap(map, full, path);
    }
    if (type && type->is_string() && found == QLatin1String("sub_order")) {
        return subOrderFromMap(map, full, path);
    }
    fail("OrderBaseModel", joined(path, QStringLiteral("order_type")),
         QStringLiteral("\"%1\" names no order model").arg(found));
}

namespace {

// The flat list body as references into the received one: the page reader
// walks the orders where they lie instead of copying them.
struct FlatList {
    std::vector<const Json*> orders;
    Json ordersCursor = Json::object();
    Json subOrdersCursor = Json::object();
    const Json* orderStatuses = nullptr;
    const Json* subOrderStatuses = nullptr;
    const Json* status = nullptr;
    const Json* message = nullptr;
};

FlatList flatListOf(const Json& body)
{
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
    const auto cursorOf = [&](const Json& owner, const char* key) {
        if (const Json* cursor = cursorIn(owner, key)) {
            return *cursor;
        }
        if (&owner != &body) {
            if (const Json* cursor = cursorIn(body, key)) {
                return *cursor;
            }
        }
        return Json::object();
    };
    flat.ordersCursor = cursorOf(orders, "orders_cursor");
    flat.subOrdersCursor = cursorOf(subs, "sub_orders_cursor");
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
    result["status"] = flat.status ? *flat.status : Json();
    result["orders"] = std::move(orders);
    result["pagination"] = Json{{"orders_cursor", flat.ordersCursor}, {"sub_orders_cursor", flat.subOrdersCursor}};
    result["order_statuses"] = flat.orderStatuses ? *flat.orderStatuses : Json();
    result["sub_order_statuses"] = flat.subOrderStatuses ? *flat.subOrderStatuses : Json();
    result["message"] = flat.message ? *flat.message : Json();
    return result;
}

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
    for (size_t i = 0; i < flat.orders.size(); ++i) {
        page.orders.push_back(orderBaseFromMap(*flat.orders[i], false, indexed(QStringLiteral("orders"), i)));
    }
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
    if (flat.message && !flat.message->is_null() && !flat.message->is_object()) {
        fail("OrderResponseModel", QStringLiteral("message"),
             QStringLiteral("expected an object, found %1").arg(typeName(*flat.message)));
    }
    return page;
}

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
    if (type && type->is_string() && wire::qstr(*type) == QLatin1String("sub_order")) {
        return subOrderFromMap(*read, true, path);
    }
    return mainOrderFromMap(*read, true, path);
}

OrderUpdateResponseEntity orderUpdateFromMap(const Json& body)
{
    const Reader in(body, "OrderUpdateResponseModel", {});
    (void)in.reqText("status");
    OrderUpdateResponseEntity answer;
    answer.message = in.optBilingual("message").value_or(BilingualText{});
    if (const Json* order = in.value("order")) {
        answer.order = orderBaseFromMap(*order, true, QStringLiteral("order"));
    }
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

DriversPage driversFromMap(const Json& body)
{
    const Reader in(body, "DriversResponseModel", {});
    (void)in.reqText("status");
    DriversPage page;
    const Json& data = in.reqList("data");
    for (size_t i = 0; i < data.size(); ++i) {
        const Reader driver(data[i], "DriverModel", indexed(QStringLiteral("data"), i));
        page.drivers.push_back(DriverEntity{driver.reqInt("id"), driver.optInt("employee_id"), driver.reqText("name"),
                                            driver.optText("phone_number"), driver.optBilingual("first_name"),
                                            driver.optBilingual("middle_name"), driver.optBilingual("last_name")});
    }
    const Json pagination = in.reqObject("pagination");
    const Reader paging(pagination, "DriverPaginationModel", QStringLiteral("pagination"));
    page.nextPageUrl = paging.optText("next_page_url");
    if (page.nextPageUrl && page.nextPageUrl->isEmpty()) {
        page.nextPageUrl.reset();
    }
    return page;
}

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
            count = json_reader::integerOfText(jsonAsText(value));
        }
        if (count) {
            counts[QString::fromStdString(key)] = *count;
        }
    }
    return counts;
}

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

std::optional<QString> lineNoteOf(const std::optional<QString>& note)
{
    if (!note) {
        return std::nullopt;
    }
    const QString trimmed = note->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace zarvo::orders_wire
