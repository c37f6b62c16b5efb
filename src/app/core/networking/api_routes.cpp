/*
 * Holds the paths of the server API: one accessor per route, a table of all of them by name, and a
 * choice of route for an outbox entity type. A macro writes each accessor, so a path's text is
 * stated in one place. The table stores pointers to the accessors' own strings and
 * outboxRouteFor() returns references to them, so a path changed in the macro list reaches both
 * without further edits. A new route needs a declaration in ApiRoutes, a macro line and a table
 * row.
 */
#include "core/networking/api_routes.h"

#include <stdexcept>

namespace zarvo {

// Defines one ApiRoutes accessor around a string of its own. The string is created on the first
// call, which C++ makes thread-safe, so even the initialiser of a static object in another source
// file can ask for a route without depending on initialisation order. Later calls return the same
// object, which is why its address can be stored in the table below. `text` must be a string
// literal, as QStringLiteral builds its data at compile time. The expansion ends with the
// function's closing brace, so the uses need no semicolon.
#define ZARVO_ROUTE(key, text)                                  \
    const QString& ApiRoutes::key()                             \
    {                                                           \
        static const QString value = QStringLiteral(text);     \
        return value;                                           \
    }

// A path cannot be worked out from its accessor's name: version_update stands for
// "/api/app/version", and user_permissions_v3 has its "v3" near the front while location_orders_v3
// has it at the end. The paths start with a slash and hold no host. Two of them contain a
// placeholder, {uuid} in pos_order_details and {location} in location_items_web_url; the accessors
// return these as written, braces included, so the text is a template there and not a finished
// path.
ZARVO_ROUTE(pos_sync_changes, "/api/pos/sync/changes")
ZARVO_ROUTE(pos_catalog_categories, "/api/pos/catalog/categories")
ZARVO_ROUTE(pos_catalog_function_types, "/api/pos/catalog/function/types")
ZARVO_ROUTE(pos_catalog_items, "/api/pos/catalog/items")
ZARVO_ROUTE(pos_catalog_customers, "/api/pos/catalog/customers")
ZARVO_ROUTE(pos_sync_orders, "/api/pos/sync/orders")
ZARVO_ROUTE(pos_credit_notes, "/api/pos/credit/notes")
ZARVO_ROUTE(pos_sync_customers, "/api/pos/sync/customers")
ZARVO_ROUTE(pos_open_session, "/api/pos/open/session")
ZARVO_ROUTE(pos_close_session, "/api/pos/close/session")
ZARVO_ROUTE(pos_session_summary, "/api/pos/session/summary")
ZARVO_ROUTE(location_orders_v3, "/api/location/orders/v3")
ZARVO_ROUTE(pos_order_by_invoice_hash, "/api/pos/order/by/invoice/hash")
ZARVO_ROUTE(pos_order_details, "/api/pos/orders/{uuid}")
ZARVO_ROUTE(zatca_egs, "/api/zatca/egs")
ZARVO_ROUTE(zatca_egs_csr, "/api/zatca/egs/csr")
ZARVO_ROUTE(zatca_egs_compliance_probes, "/api/zatca/egs/compliance/probes")
ZARVO_ROUTE(zatca_egs_decommission_ack, "/api/zatca/egs/decommission/ack")
ZARVO_ROUTE(user_permissions_v3, "/api/v3/user/permissions")
ZARVO_ROUTE(location_orders, "/api/location/orders")
ZARVO_ROUTE(location_order_details, "/api/location/order/details")
ZARVO_ROUTE(location_order_config, "/api/location/order/config")
ZARVO_ROUTE(location_order_set_processing, "/api/location/order/set/processing")
ZARVO_ROUTE(location_order_set_ready, "/api/location/order/set/ready")
ZARVO_ROUTE(location_order_set_canceled, "/api/location/order/set/canceled")
ZARVO_ROUTE(location_order_return, "/api/location/order/return")
ZARVO_ROUTE(location_order_resend_otp, "/api/location/order/resend/otp")
ZARVO_ROUTE(location_order_complete, "/api/location/order/complete")
ZARVO_ROUTE(location_sub_set_ready, "/api/location/sub/set/ready")
ZARVO_ROUTE(location_order_update_items, "/api/location/order/update/items")
ZARVO_ROUTE(location_order_item_availability, "/api/location/order/item/availability")
ZARVO_ROUTE(location_order_assign_driver, "/api/location/order/assign/driver")
ZARVO_ROUTE(location_sub_order_assign, "/api/location/sub/order/assign")
ZARVO_ROUTE(location_sub_order_create, "/api/location/sub/order/create")
ZARVO_ROUTE(location_drivers, "/api/location/drivers")
ZARVO_ROUTE(location_driver_counts, "/api/location/driver/counts")
ZARVO_ROUTE(order_fullfillment_locations, "/api/order/fullfillment/locations")
ZARVO_ROUTE(location_order_catalog_categories, "/api/location/order/catalog/categories")
ZARVO_ROUTE(location_order_catalog_items, "/api/location/order/catalog/items")
ZARVO_ROUTE(location_items_web_url, "/api/locations/{location}/items/web-url")
ZARVO_ROUTE(location_order_collect_money_web_url, "/api/location/order/collect/money/web/url")
ZARVO_ROUTE(driver_active_orders, "/api/driver/active/orders")
ZARVO_ROUTE(driver_order_scan, "/api/driver/order/scan")
ZARVO_ROUTE(driver_sub_pickup, "/api/driver/sub/pickup")
ZARVO_ROUTE(driver_order_set_on_the_way, "/api/driver/order/set/on/the/way")
ZARVO_ROUTE(driver_order_issue, "/api/driver/order/issue")
ZARVO_ROUTE(driver_order_complete, "/api/driver/order/complete")
ZARVO_ROUTE(driver_order_resend_otp, "/api/driver/order/resend/otp")
ZARVO_ROUTE(location_order_mark_as_paid, "/api/location/order/mark/as/paid")
ZARVO_ROUTE(driver_sub_upload_pod, "/api/driver/sub/upload/pod")
ZARVO_ROUTE(driver_sub_order_assign, "/api/driver/sub/order/assign")
ZARVO_ROUTE(driver_wallet, "/api/driver/wallet")
ZARVO_ROUTE(driver_wallet_collect, "/api/driver/wallet/collect")
ZARVO_ROUTE(tickets_list, "/api/tickets/list")
ZARVO_ROUTE(tickets_show, "/api/tickets/show")
ZARVO_ROUTE(tickets_create, "/api/tickets/create")
ZARVO_ROUTE(tickets_update, "/api/tickets/update")
ZARVO_ROUTE(tickets_chats, "/api/tickets/chats")
ZARVO_ROUTE(tickets_read, "/api/tickets/read")
ZARVO_ROUTE(tickets_tasks, "/api/tickets/tasks")
ZARVO_ROUTE(tickets_metadata, "/api/tickets/metadata")
ZARVO_ROUTE(employees, "/api/employees")
ZARVO_ROUTE(notifications_list, "/api/notifications/list")
ZARVO_ROUTE(notifications_mark_as_read, "/api/notifications/mark/as/read")
ZARVO_ROUTE(notifications_mark_all_as_read, "/api/notifications/mark/all/as/read")
ZARVO_ROUTE(tasks_user_list, "/api/tasks/user/list")
ZARVO_ROUTE(tasks_team_list, "/api/tasks/team/list")
ZARVO_ROUTE(tasks_reporter_list, "/api/tasks/reporter/list")
ZARVO_ROUTE(tasks_show, "/api/tasks/show")
ZARVO_ROUTE(tasks_info, "/api/tasks/info")
ZARVO_ROUTE(tasks_update, "/api/tasks/update")
ZARVO_ROUTE(tasks_list_comments, "/api/tasks/list/comments")
ZARVO_ROUTE(tasks_add_comment, "/api/tasks/add/comment")
ZARVO_ROUTE(list_stock, "/api/list/stock")
ZARVO_ROUTE(list_items, "/api/list/items")
ZARVO_ROUTE(stock_filter_lists, "/api/stock/filter/lists")
ZARVO_ROUTE(add_stock, "/api/add/stock")
ZARVO_ROUTE(version_update, "/api/app/version")
ZARVO_ROUTE(location_list, "/api/location/list")
ZARVO_ROUTE(location_devices, "/api/location/devices")
ZARVO_ROUTE(set_location, "/api/set/location")
ZARVO_ROUTE(check_device_name, "/api/check/device/name")
ZARVO_ROUTE(device_name_change, "/api/device/name/change")
ZARVO_ROUTE(delete_device_location, "/api/delete/device/location")
ZARVO_ROUTE(employee_attendance_hist, "/api/employee/attendance/hist")
ZARVO_ROUTE(location_attendance_hist, "/api/location/attendance/hist")
ZARVO_ROUTE(location_attendance_start, "/api/location/attendance/start")
ZARVO_ROUTE(location_attendance_end, "/api/location/attendance/end")
ZARVO_ROUTE(employee_break_start, "/api/employee/break/start")
ZARVO_ROUTE(employee_break_end, "/api/employee/break/end")
ZARVO_ROUTE(manager_attendance_start, "/api/manager/attendance/start")
ZARVO_ROUTE(manager_attendance_end, "/api/manager/attendance/end")
ZARVO_ROUTE(manager_break_start, "/api/manager/break/start")
ZARVO_ROUTE(manager_break_end, "/api/manager/break/end")
ZARVO_ROUTE(scanner_resolve, "/api/scanner/resolve")
ZARVO_ROUTE(code_action_url, "/api/code/action/url")

#undef ZARVO_ROUTE

const std::vector<std::pair<const char*, const QString*>>& ApiRoutes::all()
{
    // Pairs each accessor's name with the address of its string, in the order of the macro list.
    // The rows are written by hand, and the compiler does not notice a route that has an accessor
    // but no row, so both lists must be edited together. Filling the table calls every accessor,
    // so the first call of all() also creates any route string not yet in use. Names are string
    // literals and the strings are function statics, so the pointers stay valid while the program
    // runs normally and nobody has to free them.
    static const std::vector<std::pair<const char*, const QString*>> routes = {
        {"pos_sync_changes", &pos_sync_changes()},
        {"pos_catalog_categories", &pos_catalog_categories()},
        {"pos_catalog_function_types", &pos_catalog_function_types()},
        {"pos_catalog_items", &pos_catalog_items()},
        {"pos_catalog_customers", &pos_catalog_customers()},
        {"pos_sync_orders", &pos_sync_orders()},
        {"pos_credit_notes", &pos_credit_notes()},
        {"pos_sync_customers", &pos_sync_customers()},
        {"pos_open_session", &pos_open_session()},
        {"pos_close_session", &pos_close_session()},
        {"pos_session_summary", &pos_session_summary()},
        {"location_orders_v3", &location_orders_v3()},
        {"pos_order_by_invoice_hash", &pos_order_by_invoice_hash()},
        {"pos_order_details", &pos_order_details()},
        {"zatca_egs", &zatca_egs()},
        {"zatca_egs_csr", &zatca_egs_csr()},
        {"zatca_egs_compliance_probes", &zatca_egs_compliance_probes()},
        {"zatca_egs_decommission_ack", &zatca_egs_decommission_ack()},
        {"user_permissions_v3", &user_permissions_v3()},
        {"location_orders", &location_orders()},
        {"location_order_details", &location_order_details()},
        {"location_order_config", &location_order_config()},
        {"location_order_set_processing", &location_order_set_processing()},
        {"location_order_set_ready", &location_order_set_ready()},
        {"location_order_set_canceled", &location_order_set_canceled()},
        {"location_order_return", &location_order_return()},
        {"location_order_resend_otp", &location_order_resend_otp()},
        {"location_order_complete", &location_order_complete()},
        {"location_sub_set_ready", &location_sub_set_ready()},
        {"location_order_update_items", &location_order_update_items()},
        {"location_order_item_availability", &location_order_item_availability()},
        {"location_order_assign_driver", &location_order_assign_driver()},
        {"location_sub_order_assign", &location_sub_order_assign()},
        {"location_sub_order_create", &location_sub_order_create()},
        {"location_drivers", &location_drivers()},
        {"location_driver_counts", &location_driver_counts()},
        {"order_fullfillment_locations", &order_fullfillment_locations()},
        {"location_order_catalog_categories", &location_order_catalog_categories()},
        {"location_order_catalog_items", &location_order_catalog_items()},
        {"location_items_web_url", &location_items_web_url()},
        {"location_order_collect_money_web_url", &location_order_collect_money_web_url()},
        {"driver_active_orders", &driver_active_orders()},
        {"driver_order_scan", &driver_order_scan()},
        {"driver_sub_pickup", &driver_sub_pickup()},
        {"driver_order_set_on_the_way", &driver_order_set_on_the_way()},
        {"driver_order_issue", &driver_order_issue()},
        {"driver_order_complete", &driver_order_complete()},
        {"driver_order_resend_otp", &driver_order_resend_otp()},
        {"location_order_mark_as_paid", &location_order_mark_as_paid()},
        {"driver_sub_upload_pod", &driver_sub_upload_pod()},
        {"driver_sub_order_assign", &driver_sub_order_assign()},
        {"driver_wallet", &driver_wallet()},
        {"driver_wallet_collect", &driver_wallet_collect()},
        {"tickets_list", &tickets_list()},
        {"tickets_show", &tickets_show()},
        {"tickets_create", &tickets_create()},
        {"tickets_update", &tickets_update()},
        {"tickets_chats", &tickets_chats()},
        {"tickets_read", &tickets_read()},
        {"tickets_tasks", &tickets_tasks()},
        {"tickets_metadata", &tickets_metadata()},
        {"employees", &employees()},
        {"notifications_list", &notifications_list()},
        {"notifications_mark_as_read", &notifications_mark_as_read()},
        {"notifications_mark_all_as_read", &notifications_mark_all_as_read()},
        {"tasks_user_list", &tasks_user_list()},
        {"tasks_team_list", &tasks_team_list()},
        {"tasks_reporter_list", &tasks_reporter_list()},
        {"tasks_show", &tasks_show()},
        {"tasks_info", &tasks_info()},
        {"tasks_update", &tasks_update()},
        {"tasks_list_comments", &tasks_list_comments()},
        {"tasks_add_comment", &tasks_add_comment()},
        {"list_stock", &list_stock()},
        {"list_items", &list_items()},
        {"stock_filter_lists", &stock_filter_lists()},
        {"add_stock", &add_stock()},
        {"version_update", &version_update()},
        {"location_list", &location_list()},
        {"location_devices", &location_devices()},
        {"set_location", &set_location()},
        {"check_device_name", &check_device_name()},
        {"device_name_change", &device_name_change()},
        {"delete_device_location", &delete_device_location()},
        {"employee_attendance_hist", &employee_attendance_hist()},
        {"location_attendance_hist", &location_attendance_hist()},
        {"location_attendance_start", &location_attendance_start()},
        {"location_attendance_end", &location_attendance_end()},
        {"employee_break_start", &employee_break_start()},
        {"employee_break_end", &employee_break_end()},
        {"manager_attendance_start", &manager_attendance_start()},
        {"manager_attendance_end", &manager_attendance_end()},
        {"manager_break_start", &manager_break_start()},
        {"manager_break_end", &manager_break_end()},
        {"scanner_resolve", &scanner_resolve()},
        {"code_action_url", &code_action_url()},
    };
    // The same vector is returned on each call, so a caller can keep the reference. It is a plain
    // list, so finding a name means walking through it, and the names are C strings: comparing two
    // of them with == compares addresses, not text.
    return routes;
}

// Chooses the route by an exact, case-sensitive match on the entity type: "credit_note" gives
// "/api/pos/credit/notes", while "Credit_Note" or "orders" matches no branch and ends in the
// exception. The result refers to the route's static string, so it outlives the call and can be
// kept without a copy.
const QString& outboxRouteFor(const QString& entityType)
{
    // QLatin1String wraps the literal without allocating, so the comparison builds no temporary
    // QString. The type is singular and the route plural: "order" leads to "/api/pos/sync/orders".
    if (entityType == QLatin1String("order")) {
        return ApiRoutes::pos_sync_orders();
    }
    // This path has no "sync" segment, unlike those of the other two types, so the routes are
    // listed one by one and cannot be built from the type's name.
    if (entityType == QLatin1String("credit_note")) {
        return ApiRoutes::pos_credit_notes();
    }
    // Customers have two routes with similar names. This one is "/api/pos/sync/customers", not the
    // catalog path "/api/pos/catalog/customers".
    if (entityType == QLatin1String("customer")) {
        return ApiRoutes::pos_sync_customers();
    }
    // There is no fallback route, so a new entity type needs its own branch above before it can be
    // passed in. The type is put into the message, which toStdString() encodes as UTF-8;
    // LoggedError::of() decodes what() as UTF-8 too, so a type with non-Latin letters stays
    // readable in the log. The outer QString(...) makes sure the joined text is a QString, on
    // which toStdString() can be called, even where Qt's string builder gives + another result
    // type.
    throw std::logic_error(QString(QStringLiteral("Unknown outbox entity type: ") + entityType).toStdString());
}

} // namespace zarvo
