/*
 * Builds nested JSON from small pieces: locations go into a shipping block, shipping into orders
 * and sub-orders, sub-orders into groups, and all of these into one dashboard answer. Each call
 * returns a fresh value and shares no state, so a test can overwrite or add keys, such as
 * `shipping_method` or `sub_orders`, before it nests the result or dumps it as a response body.
 */
#pragma once

// Driver JSON in the back-end's shape, for the delivery tests.

#include "core/helpers/json.h"

#include <string>

namespace zarvo::test {

// Only the id, the name built from it and the English city and district vary; both ends of a
// delivery therefore have the same coordinates.
inline Json deliveryLocation(int id, const std::string& city, const std::string& district)
{
    return Json{{"id", id},
                {"name", {{"en", "Branch " + std::to_string(id)}, {"ar", "فرع"}}},
                {"address",
                 {{"latitude", 24.7},
                  {"longitude", 46.6},
                  {"city", {{"arabic_name", "مدينة"}, {"english_name", city}}},
                  {"district", {{"arabic_name", "حي"}, {"english_name", district}}}}}};
}

inline Json deliveryShipping()
{
    return Json{{"pickup_location", deliveryLocation(1, "Riyadh", "Olaya")},
                {"dropoff_location", deliveryLocation(2, "Riyadh", "Malqa")}};
}

// `orderId` names the parent order and is separate from `id`. There is no `order_type` here; the
// wrapping group carries it.
inline Json subOrderJson(int id, const std::string& ref, int orderId, const std::string& status = "ready for pickup",
                         const std::string& updatedAt = "2026-12-18T10:00:00Z")
{
    // One `updatedAt` fills both update stamps, so they can't differ unless the test overwrites
    // one.
    return Json{{"id", id},
                {"localized_status", {{"en", status}, {"ar", "حالة"}}},
                {"order_reference_number", ref},
                {"order_id", orderId},
                {"shipping", deliveryShipping()},
                {"created_at", "2026-12-18 09:00"},
                {"updated_at", updatedAt},
                {"shipping_details_updated_at", updatedAt},
                {"items", Json::array({Json{{"id", 1}, {"name", "Box"}, {"quantity", 2}}})}};
}

inline Json orderJson(int id, const std::string& ref, const std::string& status = "processing",
                      const std::string& updatedAt = "2026-12-18T10:00:00Z",
                      const std::string& payment = "Cash On Delivery")
{
    // `status` is written twice, as the localized English text and as `latest_status.name`; a test
    // changing it afterwards must change both. Price and quantity are strings here, while a
    // sub-order's quantity is a number.
    return Json{{"order_type", "order"},
                {"id", id},
                {"reference_number", ref},
                {"localized_status", {{"en", status}, {"ar", "حالة"}}},
                {"payment_method", payment},
                {"localized_payment_method", {{"en", payment}, {"ar", "دفع"}}},
                {"shipping_method", "Home Delivery"},
                {"total_price", "57.50"},
                {"created_at", "2026-12-18 09:00"},
                {"updated_at", updatedAt},
                {"shipping_details_updated_at", updatedAt},
                {"shipping", deliveryShipping()},
                {"customer", {{"name", "Huda"}, {"phone_number", "+966500000009"}}},
                {"latest_status",
                 {{"id", 1}, {"name", status}, {"changed_by", "system"}, {"reason", ""}, {"order_id", id}}},
                {"items", Json::array({Json{{"id", 1}, {"name", "Box"}, {"sku", "B-1"}, {"quantity", "1"}}})}};
}

// `subs` must be a JSON array; an empty one gives a group without orders.
inline Json groupJson(const std::string& ref, Json subs)
{
    return Json{{"order_type", "sub"}, {"reference_number", ref}, {"orders", std::move(subs)}};
}

inline Json dashboardJson(Json withAction, Json withoutAction = Json::array())
{
    // The `statuses` table ties a status to a list: a realtime order with "complete" lands in the
    // list without action because of its `without_action` row. Wallet totals mix numbers with the
    // string "12".
    return Json{{"all_orders_with_action", std::move(withAction)},
                {"all_orders_without_action", std::move(withoutAction)},
                {"wallet_balance", {{"active_total", 1.0}, {"active_collected", 0.57}, {"inactive_total", "12"}}},
                {"statuses",
                 Json::array({Json{{"en", "processing"}, {"ar", "قيد التجهيز"}, {"type", "with_action"}},
                              Json{{"en", "complete"}, {"ar", "مكتمل"}, {"type", "without_action"}}})}};
}

} // namespace zarvo::test
