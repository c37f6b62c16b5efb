/*
 * Turns the configuration body into one entity in a single pass: it picks the level to read,
 * checks the required key, decodes the filter fields and keeps the displayed ones. Both filter
 * lists and both status lists are then drawn from that same kept list, so a hidden status field
 * yields no statuses either. A wrong shape throws with the path of the key, and nothing partial is
 * returned.
 */
#include "features/orders_management/data/order_config_wire.h"

#include "core/helpers/json_reader.h"
#include "features/orders_management/data/orders_wire.h"
#include "features/orders_management/domain/entities/order_tabs.h"

namespace zarvo::orders_wire {

namespace {

QString textOr(const Json& map, const char* key, const QString& fallback)
{
    return json_reader::textOf(map, key).value_or(fallback);
}

// An option that is no object gives an empty wire value and empty labels rather than being
// dropped. A missing name falls back to the wire value: {"value": "ready", "name_en": "Ready"} is
// labelled "Ready" in English and "ready" in Arabic.
OrderStatusDef statusDefOf(const Json& option)
{
    OrderStatusDef def;
    def.wire = option.is_object() ? textOr(option, "value", QString()) : QString();
    def.labels.en = option.is_object() ? textOr(option, "name_en", def.wire) : def.wire;
    def.labels.ar = option.is_object() ? textOr(option, "name_ar", def.wire) : def.wire;
    def.tabKey = orderTabKeyForStatus(def.wire);
    return def;
}

std::vector<OrderStatusDef> statusesOf(const std::vector<DynamicFilterFieldModel>& fields, const QString& reqKey)
{
    std::vector<OrderStatusDef> out;
    for (const DynamicFilterFieldModel& field : fields) {
        if (field.meta.reqKey != reqKey) {
            continue;
        }
        if (field.options) {
            for (const Json& option : *field.options) {
                out.push_back(statusDefOf(option));
            }
        }
        break; // the first such field only
    }
    return out;
}

} // namespace

OrderConfigEntity orderConfigFromMap(const Json& body)
{
    if (!body.is_object()) {
        throw OrderDecodeError(QStringLiteral("OrderConfigResponseModel at (root): expected an object"));
    }
    const Json* data = wire::find(body, "data");
    // "data" has two meanings. As an object it wraps the whole configuration; as a list it is the
    // field list of an unwrapped body, so the body itself stays the source. The path prefix
    // follows the choice, giving "data.status" or "status" in errors.
    const bool nested = data && data->is_object();
    const Json& source = nested ? *data : body;
    const QString path = nested ? QStringLiteral("data.") : QString();
    if (!wire::has(source, "status")) {
        throw OrderDecodeError(
            QStringLiteral("OrderConfigResponseModel at %1status: missing required value").arg(path));
    }
    std::vector<DynamicFilterFieldModel> displayed;
    if (const Json* fields = wire::find(source, "data"); fields && !fields->is_null()) {
        if (!fields->is_array()) {
            throw OrderDecodeError(QStringLiteral("OrderConfigResponseModel at %1data: expected a list").arg(path));
        }
        for (DynamicFilterFieldModel& field : decodeFilterFields(*fields)) {
            if (field.isDisplayed) {
                displayed.push_back(std::move(field));
            }
        }
    }
    std::vector<DynamicFilterField> orderFilters;
    std::vector<DynamicFilterField> subOrderFilters;
    // The fields are read here without being moved from, because the status lists below need them
    // again.
    for (const DynamicFilterFieldModel& field : displayed) {
        (field.orderType == QStringLiteral("sub-order") ? subOrderFilters : orderFilters).push_back(toField(field));
    }
    std::optional<QString> policy;
    // An absent or null value leaves the policy unset, and subOrderPolicyFromWire then decides
    // what that means. Any other value that is no object fails the whole configuration.
    if (const Json* onSite = wire::find(source, "on_site_delivery")) {
        if (!onSite->is_null() && !onSite->is_object()) {
            throw OrderDecodeError(
                QStringLiteral("OrderConfigResponseModel at %1on_site_delivery: expected an object").arg(path));
        }
        if (onSite->is_object()) {
            if (const Json* subs = wire::find(*onSite, "sub_orders"); subs && !subs->is_null()) {
                policy = jsonAsText(*subs);
            }
        }
    }
    return OrderConfigEntity(std::move(orderFilters), std::move(subOrderFilters),
                             statusesOf(displayed, QStringLiteral("filters[order_status]")),
                             statusesOf(displayed, QStringLiteral("filters[sub_order_status]")),
                             subOrderPolicyFromWire(policy));
}

} // namespace zarvo::orders_wire
