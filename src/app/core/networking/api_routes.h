/*
 * Gives each REST route one shared path string, so a request picks a key and leaves the host to
 * BaseUrlResolver::resolve, which joins the two. The accessors take no arguments and return const
 * references, so what varies per call, such as a placeholder, is filled by the caller in its own
 * copy. all() exposes the same routes as pairs of key and pointer for code that has to walk them,
 * and outboxRouteFor picks one at run time from an entity type. A new route therefore needs its
 * accessor here and its entry in all() at the same position.
 */
#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace zarvo {

// The path of every REST route on the tenant hosts, by key. Each is built on
// its first read and kept for the run; data sources never spell a path.
// Two carry a placeholder the caller fills: "{uuid}" in pos_order_details
// (the percent-encoded sale uuid) and "{location}" in location_items_web_url.
class ApiRoutes {
public:
    // The string behind the reference is kept for the run, so a caller may hold the reference
    // without copying it.
    static const QString& pos_sync_changes();
    static const QString& pos_catalog_categories();
    static const QString& pos_catalog_function_types();
    static const QString& pos_catalog_items();
    static const QString& pos_catalog_customers();
    // A queued operation gets its push route through outboxRouteFor, by entity type and not by
    // naming an accessor. A new entity type needs a case there as well as a route here; without it
    // the call throws before sending.
    static const QString& pos_sync_orders();
    static const QString& pos_credit_notes();
    static const QString& pos_sync_customers();
    static const QString& pos_open_session();
    static const QString& pos_close_session();
    static const QString& pos_session_summary();
    // A separate key from location_orders, with its own string: changing the path of one leaves
    // callers of the other where they were.
    static const QString& location_orders_v3();
    static const QString& pos_order_by_invoice_hash();
    // Replace "{uuid}" in a copy, with the uuid already percent-encoded: a raw "a/b" would add a
    // slash and split one path segment in two, while "a%2Fb" stays one segment.
    static const QString& pos_order_details();
    static const QString& zatca_egs();
    static const QString& zatca_egs_csr();
    static const QString& zatca_egs_compliance_probes();
    static const QString& zatca_egs_decommission_ack();
    static const QString& user_permissions_v3();
    static const QString& location_orders();
    static const QString& location_order_details();
    static const QString& location_order_config();
    static const QString& location_order_set_processing();
    static const QString& location_order_set_ready();
    static const QString& location_order_set_canceled();
    static const QString& location_order_return();
    static const QString& location_order_resend_otp();
    static const QString& location_order_complete();
    static const QString& location_sub_set_ready();
    static const QString& location_order_update_items();
    static const QString& location_order_item_availability();
    static const QString& location_order_assign_driver();
    static const QString& location_sub_order_assign();
    static const QString& location_sub_order_create();
    static const QString& location_drivers();
    static const QString& location_driver_counts();
    static const QString& order_fullfillment_locations();
    static const QString& location_order_catalog_categories();
    static const QString& location_order_catalog_items();
    // "{location}" must be filled before the path is used. BaseUrlResolver::resolve only joins
    // host and path, so a placeholder left in would go out as part of the address.
    static const QString& location_items_web_url();
    static const QString& location_order_collect_money_web_url();
    static const QString& driver_active_orders();
    static const QString& driver_order_scan();
    static const QString& driver_sub_pickup();
    static const QString& driver_order_set_on_the_way();
    static const QString& driver_order_issue();
    static const QString& driver_order_complete();
    static const QString& driver_order_resend_otp();
    // Stands among the driver_ keys, and its place matters: all() lists the keys in declaration
    // order, so moving this line means moving its entry too.
    static const QString& location_order_mark_as_paid();
    static const QString& driver_sub_upload_pod();
    static const QString& driver_sub_order_assign();
    static const QString& driver_wallet();
    static const QString& driver_wallet_collect();
    static const QString& tickets_list();
    static const QString& tickets_show();
    static const QString& tickets_create();
    static const QString& tickets_update();
    static const QString& tickets_chats();
    static const QString& tickets_read();
    static const QString& tickets_tasks();
    static const QString& tickets_metadata();
    static const QString& employees();
    static const QString& notifications_list();
    static const QString& notifications_mark_as_read();
    static const QString& notifications_mark_all_as_read();
    static const QString& tasks_user_list();
    static const QString& tasks_team_list();
    static const QString& tasks_reporter_list();
    static const QString& tasks_show();
    static const QString& tasks_info();
    static const QString& tasks_update();
    static const QString& tasks_list_comments();
    static const QString& tasks_add_comment();
    static const QString& list_stock();
    static const QString& list_items();
    static const QString& stock_filter_lists();
    static const QString& add_stock();
    static const QString& version_update();
    static const QString& location_list();
    static const QString& location_devices();
    static const QString& set_location();
    static const QString& check_device_name();
    static const QString& device_name_change();
    static const QString& delete_device_location();
    static const QString& employee_attendance_hist();
    static const QString& location_attendance_hist();
    // Start and end are separate keys, for attendance and for breaks alike, so the accessor alone
    // settles which action is requested. They share one return type, so the compiler does not
    // notice a swapped pair.
    static const QString& location_attendance_start();
    static const QString& location_attendance_end();
    static const QString& employee_break_start();
    static const QString& employee_break_end();
    static const QString& manager_attendance_start();
    static const QString& manager_attendance_end();
    static const QString& manager_break_start();
    static const QString& manager_break_end();
    static const QString& scanner_resolve();
    static const QString& code_action_url();

    // Every key with its path, in declaration order.
    static const std::vector<std::pair<const char*, const QString*>>& all();
};

// Chooses the push route of an outbox operation by its entity type ("order",
// "credit_note", "customer"); throws std::logic_error "Unknown outbox entity
// type: <type>" for any other, before anything is sent.
const QString& outboxRouteFor(const QString& entityType);

} // namespace zarvo
