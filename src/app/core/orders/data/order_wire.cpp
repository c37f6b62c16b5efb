/*
 * Builds main orders and sub-orders from the back-end's JSON, with orderBaseFromMap choosing
 * between them by "order_type". The two decoders call each other: a main order decodes its
 * sub-orders, and a sub-order may carry its whole parent. Each call passes its path down, so a
 * failure deep inside names its place from the root. Reads cast to void are there for their checks
 * alone: a wrong type or a missing required key fails the order, and the value is dropped. Each
 * order is returned only after its last read has succeeded.
 */
#include "core/orders/data/order_wire.h"

#include "core/helpers/json_reader.h"

namespace zarvo::orders_wire {

namespace {

// A note trimmed; blank is none.
std::optional<QString> lineNoteOf(const std::optional<QString>& note)
{
    if (!note) {
        return std::nullopt;
    }
    const QString trimmed = note->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// Only the name is required; a location without id or code is accepted.
OrderLocationEntity locationOf(const Json& map, const QString& path)
{
    const Reader in(map, "OrderLocationModel", path);
    return OrderLocationEntity{.id = in.optInt("id"), .name = in.reqBilingual("name"), .code = in.optText("code")};
}

std::optional<WaybillSettings> waybillOf(const Reader& owner, const char* key)
{
    // The Reader below refers to this copy, so it has to stay a named local until the function
    // returns.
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
            // A null option fails the decode and is not skipped, with its place in the path, such
            // as waybill_settings.paper_options[1].
            if (option.is_null()) {
                fail("WaybillSettingsModel", indexed(in.at("paper_options"), i), QStringLiteral("missing value"));
            }
            settings.paperOptions.push_back(jsonAsText(option));
        }
    }
    return settings;
}

// Three shapes are tried in turn: "name" as an object by language, "name" as one text for both
// languages, then separate "name_en" and "name_ar" keys. The first that fits decides, so an object
// "name" wins even when it is empty.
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
    // Only this shape lets Arabic fall back on English: {"name_en": "Large"} gives "Large" twice,
    // while {"name": {"en": "Large"}} leaves the Arabic side empty.
    const QString arabic = ar && !ar->is_null() ? jsonAsText(*ar) : english;
    return BilingualText{english, arabic};
}

// A chosen option's id: 0 when absent; a value that is not a number, or a
// number past 64 bits, fails the line (and so its order), naming the path.
qint64 optionIdOf(const Json& option, const QString& path)
{
    const Json* id = wire::find(option, "id");
    if (!id || id->is_null()) {
        return 0;
    }
    if (!id->is_number()) {
        fail("OrderItemModel", joined(path, QStringLiteral("id")),
             QStringLiteral("expected a number, found %1").arg(typeName(*id)));
    }
    // Comes back empty when the number has no 64-bit value, which is turned into a failure here
    // and not into some other id that could match a different option.
    const std::optional<qint64> whole = wholeNumberOf(*id);
    if (!whole) {
        fail("OrderItemModel", joined(path, QStringLiteral("id")),
             QStringLiteral("%1 does not fit in 64 bits").arg(wire::numberText(*id)));
    }
    return *whole;
}

// Option groups: objects only; a value that is not a list gives none.
std::vector<OrderLineModifier> modifiersOf(const Json* groups, const QString& path)
{
    std::vector<OrderLineModifier> modifiers;
    if (!groups || !groups->is_array()) {
        return modifiers;
    }
    for (size_t g = 0; g < groups->size(); ++g) {
        const Json& group = (*groups)[g];
        // Skipped entries still count in `g`, so paths keep the positions of the sent list: after
        // a stray first entry, the next group is reported as [1].
        if (!group.is_object()) {
            continue;
        }
        OrderLineModifier modifier;
        if (const auto kind = wire::toText(wire::find(group, "kind"))) {
            modifier.kind = *kind;
        }
        // A group whose options are missing or not a list is still added below, with no options in
        // it.
        if (const Json* options = wire::find(group, "options"); options && options->is_array()) {
            const QString optionsPath = joined(indexed(path, g), QStringLiteral("options"));
            for (size_t o = 0; o < options->size(); ++o) {
                const Json& option = (*options)[o];
                if (!option.is_object()) {
                    continue;
                }
                // Entries that are not objects are passed over, but an object with a bad id throws
                // from optionIdOf and fails the line.
                modifier.options.push_back(OrderLineOption{optionIdOf(option, indexed(optionsPath, o)), optionName(option)});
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
        // A label that is not an object is one text for both languages.
        text.en = text.ar = jsonAsText(*label);
    }
    // One non-blank side is enough to keep the label. Trimming serves this test only; the returned
    // texts keep their spaces.
    if (text.en.trimmed().isEmpty() && text.ar.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return text;
}

OrderItemEntity itemOf(const Json& map, const QString& path)
{
    const Reader in(map, "OrderItemModel", path);
    OrderItemEntity item;
    // An item without an id gets 0, so 0 here means "not sent" and cannot be told from a sent 0.
    item.id = in.optInt("id").value_or(0);
    item.lineId = in.optInt("line_id");
    // Read even when "line_id" is there, so a malformed "order_item_id" fails the item either way.
    // "line_id" wins when both are sent.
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
    // The first of total, row_total_incl_tax and price_incl_tax that was sent is taken over as
    // text, with nothing computed. With none of them the total stays unset.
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
    // The chosen groups when sent (an empty list too; null is not sent), else the line's groups.
    const char* groupsKey = in.has("selected_modifiers") ? "selected_modifiers" : "modifiers";
    // The same key supplies both the value and the path, so a bad option id is reported under the
    // list it came from.
    item.modifiers = modifiersOf(in.value(groupsKey), in.at(groupsKey));
    const auto itemNote = in.optText("item_note");
    // The choice falls before trimming: a blank "item_note" still takes precedence over "note" and
    // gives no note. "note" is read only when "item_note" gave nothing.
    item.note = lineNoteOf(itemNote ? itemNote : in.optText("note"));
    item.typeLabel = typeLabelOf(in.value("type_label"));
    return item;
}

std::vector<OrderItemEntity> itemsOf(const Json& list, const QString& path)
{
    std::vector<OrderItemEntity> items;
    items.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // One bad line throws out of the loop, so the caller gets all the lines or none. Callers
        // have already checked that `list` is an array.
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
    // The parent's quantity is the sum over its lines: quantities 2 and 3 give 5, and no lines
    // give 0. The embedded shape takes the sent number instead, which may be unset.
    qint64 quantity = 0;
    for (const auto& item : parent.items) {
        quantity += item.quantity;
    }
    summary.quantity = quantity;
    // Null for an order that holds no main-order details; the summary then keeps only what the
    // shared fields gave.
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
    // Nothing at the top level is required in this shape, so an empty object gives a summary with
    // id 0 and the rest unset.
    summary.id = in.optInt("id").value_or(0);
    summary.referenceNumber = in.optText("reference_number");
    summary.status = in.optText("status");
    summary.paymentMethod = in.optText("payment_method");
    (void)in.optBilingual("localized_payment_method");
    (void)in.optText("total_price");
    summary.quantity = in.optInt("quantity");
    summary.createdAt = in.optDate("created_at");
    (void)in.optDate("updated_at");
    // The source becomes the summary's location. The destination below is decoded only to check
    // it, so a malformed one still fails.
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

std::optional<qint64> wholeNumberOf(const Json& number)
{
    if (!number.is_number()) {
        return std::nullopt;
    }
    // Integers do not take the route through double, which cannot hold each whole number past
    // 2^53: 9007199254740993 would come back as 9007199254740992.
    return number.is_number_float() ? json_reader::truncatedOf(number.get<double>()) : json_reader::integralOf(number);
}

// `full` is not worked out from the data: it is stored as the caller gave it and handed on to the
// sub-orders.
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
    // The list itself must be sent, though it may be empty.
    order->items = itemsOf(in.reqList("items"), in.at("items"));
    MainOrderDetails details;
    {
        const Json& customer = in.reqObjectRef("customer");
        const Reader who(customer, "CustomerModel", in.at("customer"));
        (void)who.reqInt("id");
        // Filled by position, so these reads must follow the order in which CustomerEntity
        // declares its fields. The customer's id is required above but not kept.
        details.customer = CustomerEntity{who.reqText("full_name"), who.optText("phone_number"), who.optText("address")};
    }
    details.responsibleLocation = locationOf(in.reqObjectRef("responsible_location"), in.at("responsible_location"));
    details.pickupLocation = locationOf(in.reqObjectRef("pickup_location"), in.at("pickup_location"));
    details.paymentMethod = in.optText("payment_method").value_or(QString());
    details.localizedPaymentMethod = in.reqBilingual("localized_payment_method");
    details.localizedShippingMethod = in.reqBilingual("localized_shipping_method");
    details.shippingMethod = in.optText("shipping_method");
    // A missing total becomes "0.00", while the other amounts below stay unset so that "not sent"
    // remains visible.
    details.totalPrice = in.optText("total_price").value_or(QStringLiteral("0.00"));
    details.subTotal = in.optText("sub_total");
    details.discount = in.optText("discount");
    details.tax = in.optText("tax");
    details.taxAmount = in.optText("tax_amount");
    details.roundingAmount = in.optText("rounding_amount");
    // Left unset when absent, which keeps "not said" apart from an explicit false.
    details.itemsEditable = in.optFlag("items_editable");
    (void)in.optObject("items_lock_reason");
    (void)in.reqFlag("send_to_pos");
    (void)in.optText("invoice_file_link");
    {
        // The slot object must be there, but nothing inside it is required: {} passes and leaves
        // end and display unset.
        const Json& slot = in.reqObjectRef("delivery_time_slot");
        const Reader when(slot, "DeliveryTimeSlotModel", in.at("delivery_time_slot"));
        (void)when.optInt("id");
        (void)when.optText("start");
        details.deliveryTimeSlot = DeliveryTimeSlotEntity{when.optText("end"), when.optText("display")};
    }
    const Json& subs = in.reqList("sub_orders");
    for (size_t i = 0; i < subs.size(); ++i) {
        // Each sub-order gets its own path, such as sub_orders[0], and one that fails takes the
        // whole order with it.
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
    // Only checked to be an object; its fields are not read here.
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
    // Optional here, unlike in a main order: a sub-order without the list has no lines.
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
        // A "responsible_location" key or an "items" array marks the parent as a whole order. From
        // then on the required keys of a main order apply, and a gap fails the sub-order and does
        // not fall back to the short shape.
        if (wire::find(*parent, "responsible_location") || (items && items->is_array())) {
            // The parent is marked full whatever `full` says for this sub-order. Its own
            // sub_orders are decoded as well, so the two functions recurse as deep as the JSON
            // nests.
            OrderRef whole = mainOrderFromMap(*parent, true, in.at("order"));
            // Must come before the next line, which moves `whole` away and leaves it null.
            details.parentSummary = summaryOf(*whole);
            details.parentOrder.items.push_back(std::move(whole));
        } else {
            // The short shape fills only the summary; parentOrder stays empty, which tells the two
            // cases apart.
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
    // A value that is not an object has no type to look up; it ends in the failure below like an
    // object without "order_type".
    const Json* type = map.is_object() ? wire::find(map, "order_type") : nullptr;
    // Kept for the error text too: a type sent as the number 5 is reported as "5", a missing one
    // as "none".
    const QString found = type && type->is_string() ? wire::qstr(*type)
                          : type                    ? QString::fromStdString(type->dump())
                                                    : QStringLiteral("none");
    // The match is exact and case-sensitive, so "Order" is refused.
    if (type && type->is_string() && found == QLatin1String("order")) {
        return mainOrderFromMap(map, full, path);
    }
    if (type && type->is_string() && found == QLatin1String("sub_order")) {
        return subOrderFromMap(map, full, path);
    }
    // An unknown type throws and is not guessed from the other keys. fail does not return, so no
    // value is needed after it.
    fail("OrderBaseModel", joined(path, QStringLiteral("order_type")),
         QStringLiteral("\"%1\" names no order model").arg(found));
}

} // namespace zarvo::orders_wire
