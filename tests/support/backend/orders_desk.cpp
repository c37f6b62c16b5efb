/*
 * Answers a location's order, driver and catalogue requests from memory, with demo data built from
 * running numbers, so the same calls in the same order give the same data. route() checks path,
 * token, body and location in that order, then passes the request to a reading handler or to
 * operate(). operate() finishes its checks before it changes the stored order, then moves the
 * location's clock on, publishes a frame and records the accepted call. placeOrder() and
 * trafficStep() change the same stored orders without a request. The fields of m_quirks bend the
 * answers for tests.
 */
#include "orders_desk.h"

#include "backend_store.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <cmath>
#include <set>

namespace zarvo::devbackend {

namespace {

// The location's drivers: Arabic names (given and family names paired),
// every seventh without a phone number.
struct DemoDriver {
    // Ids run from kFirstDriverId without gaps, so id - kFirstDriverId is the driver's index in
    // demoDrivers(). operate() finds an assigned driver that way.
    qint64 id;
    QString name;
    // Empty for a driver without a number. drivers() and the assign actions send that as null, not
    // as an empty text.
    QString phone;
};

// The list is built on the first call and the same vector is returned afterwards, so the pointers
// drivers() collects into it stay valid.
const std::vector<DemoDriver>& demoDrivers()
{
    static const std::vector<DemoDriver> drivers = [] {
        const QStringList given{QStringLiteral("علي"),   QStringLiteral("محمد"), QStringLiteral("خالد"),
                                QStringLiteral("فهد"),   QStringLiteral("سعد"),  QStringLiteral("عبدالله"),
                                QStringLiteral("ناصر"),  QStringLiteral("يوسف"), QStringLiteral("ماجد"),
                                QStringLiteral("تركي"),  QStringLiteral("سلطان")};
        const QStringList family{QStringLiteral("العتيبي"), QStringLiteral("القحطاني"), QStringLiteral("الشهري"),
                                 QStringLiteral("الدوسري")};
        std::vector<DemoDriver> made;
        for (int i = 0; i < OrdersDesk::kDriverCount; ++i) {
            const qint64 id = OrdersDesk::kFirstDriverId + i;
            // The given name changes with each driver and the family name after a full round of
            // 11, so the first 44 names differ. Index 12 takes given name 12 % 11 = 1 and family
            // name 12 / 11 = 1.
            const QString name = given[i % given.size()] + QLatin1Char(' ') + family[(i / given.size()) % family.size()];
            // Numbers lie 137 apart, so index 1 gets 50000137 after the prefix. Indexes 6, 13, 20
            // and so on get an empty text.
            made.push_back({id, name, i % 7 == 6 ? QString() : QStringLiteral("+9665%1").arg(50000000 + i * 137)});
        }
        return made;
    }();
    return drivers;
}

} // namespace


namespace {

using Ordered = OrdersDesk::Ordered;

// route() compares these paths whole, so a trailing slash or a query left on the path would not
// match.
const QString kOrders = QStringLiteral("/api/location/orders");
const QString kDetail = QStringLiteral("/api/location/order/details");
const QString kDrivers = QStringLiteral("/api/location/drivers");
const QString kCollect = QStringLiteral("/api/location/order/collect/money/web/url");
const QString kDriverCounts = QStringLiteral("/api/location/driver/counts");
const QString kReceiving = QStringLiteral("/api/order/fullfillment/locations");
const QString kCatalogItems = QStringLiteral("/api/location/order/catalog/items");
const QString kCatalogCategories = QStringLiteral("/api/location/order/catalog/categories");
const QString kConfig = QStringLiteral("/api/location/order/config");
// A path listed here reaches operate() on POST. A new entry also needs its own branch there:
// without one the call would fall through the chain, answer "Done." and publish a frame with the
// status unchanged.
const QString kOperations[] = {
    QStringLiteral("/api/location/order/set/processing"),  QStringLiteral("/api/location/order/set/ready"),
    QStringLiteral("/api/location/order/set/canceled"),    QStringLiteral("/api/location/order/return"),
    QStringLiteral("/api/location/order/resend/otp"),      QStringLiteral("/api/location/order/complete"),
    QStringLiteral("/api/location/order/update/items"),    QStringLiteral("/api/location/order/item/availability"),
    QStringLiteral("/api/location/order/assign/driver"),   QStringLiteral("/api/location/sub/order/assign"),
    QStringLiteral("/api/location/sub/set/ready"),         QStringLiteral("/api/location/sub/order/create"),
};

// The seed's clock starts here; every change moves a location's clock on.
const qint64 kEpoch = 1767225600; // 2026-01-01T00:00:00Z

// "wire" is the code that is stored, compared and counted, so its mixed case, spaces and hyphens
// matter. The two texts are for display.
struct StatusText {
    const char* wire;
    const char* en;
    const char* ar;
};
// seed() hands out statuses by their position here and leaves out the last row, so "return" has to
// stay last and a new status goes above it.
const StatusText kStatuses[] = {
    {"pending", "Pending", "قيد الانتظار"},
    {"placed", "Placed", "تم الطلب"},
    {"processing", "Processing", "قيد التجهيز"},
    {"ready for pickup", "Ready for pickup", "جاهز للاستلام"},
    {"picked up", "Picked up", "تم الاستلام"},
    {"complete", "Complete", "مكتمل"},
    {"canceled", "Canceled", "ملغي"},
    {"pending_payment", "Pending payment", "بانتظار الدفع"},
    {"Partial N/A", "Partially unavailable", "غير متوفر جزئيًا"},
    {"Full N/A", "Unavailable", "غير متوفر"},
    {"holded", "On hold", "معلّق"},
    {"Issue", "Issue", "مشكلة"},
    {"sub processing", "Sub processing", "قيد التجهيز الفرعي"},
    {"sub-pending", "Sub pending", "بانتظار الفرعي"},
    {"waiting for assignment", "Waiting for assignment", "بانتظار الإسناد"},
    {"return", "Returned", "مُرجع"},
};

// A status missing from the table becomes its own label in both languages. Callers can therefore
// read "en" and "ar" without testing for them, as forbidden() in operate() does.
Ordered labelOf(const QString& status)
{
    for (const StatusText& text : kStatuses) {
        if (status == QLatin1String(text.wire)) {
            return Ordered{{"en", text.en}, {"ar", text.ar}};
        }
    }
    return Ordered{{"en", status.toStdString()}, {"ar", status.toStdString()}};
}

// "wire" goes into the order and is also the option value config() offers, so a filter built from
// the configuration matches the stored text. The other two are display texts.
struct Method {
    const char* wire;
    const char* en;
    const char* ar;
};
// newOrder() picks a row with variant % 4 and config() points at the four rows by index. Adding or
// removing a row means changing both.
const Method kShipping[] = {{"Home Delivery", "Home delivery", "توصيل للمنزل"},
                            {"Store Pickup", "Store pickup", "استلام من المتجر"},
                            {"On Site Delivery", "On-site delivery", "تسليم في الموقع"},
                            {"Shipping", "Shipping", "شحن"}};
const Method kPayment[] = {{"Cash On Delivery", "Cash on delivery", "الدفع عند الاستلام"},
                           {"Online", "Paid online", "مدفوع إلكترونيًا"}};
// The same index names the same customer in both arrays. newOrder() takes the Arabic name for odd
// variants and the English one for even variants.
const char* kNamesEn[] = {"Sara Al-Qahtani", "Mohammed Al-Otaibi", "Noura Al-Harbi", "Fahad Al-Dosari", "Lama Al-Shehri"};
const char* kNamesAr[] = {"سارة القحطاني", "محمد العتيبي", "نورة الحربي", "فهد الدوسري", "لمى الشهري"};
// line() and catalogItems() both index these with a number modulo 5, so the two arrays must stay
// the same length and in the same order.
const char* kItemsEn[] = {"Arabic coffee", "Saffron tea", "Date cake", "Chicken kabsa", "Hummus plate"};
const char* kItemsAr[] = {"قهوة عربية", "شاي بالزعفران", "كعكة التمر", "كبسة دجاج", "طبق حمص"};

// One tick of a location's clock is one second: clock 90 gives the time 90 seconds after kEpoch.
// The time is written in UTC, so the text does not depend on the machine's time zone.
QString ordersIsoAt(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(kEpoch + seconds, QTimeZone::utc()).toString(Qt::ISODate);
}

QByteArray ordersDump(const Ordered& value)
{
    return QByteArray::fromStdString(value.dump());
}

// The error shape shared by the handlers: status "error" and a message in both languages. The 401
// in route() has a plain text message instead.
OrdersDesk::Answer ordersRefuse(int status, const QString& en, const QString& ar)
{
    return {status, ordersDump(Ordered{{"status", "error"}, {"message", {{"en", en.toStdString()}, {"ar", ar.toStdString()}}}})};
}

// Accepts a JSON integer or a text holding a whole number, so 12 and "12" give the same id. A
// missing key, null, a fraction, a boolean or a text such as "12a" gives no id, and a body that is
// not an object counts as a missing key. The sign is not checked here: callers that need a
// positive number test it themselves.
std::optional<qint64> idIn(const Ordered& body, const char* key)
{
    const auto found = body.find(key);
    if (found == body.end() || found->is_null()) {
        return std::nullopt;
    }
    if (found->is_number_integer()) {
        return found->get<qint64>();
    }
    if (found->is_string()) {
        bool ok = false;
        const qint64 id = QString::fromStdString(found->get<std::string>()).toLongLong(&ok);
        return ok ? std::optional<qint64>(id) : std::nullopt;
    }
    return std::nullopt;
}

// Returns an empty text for a missing key, for a value that is not text and for a JSON value that
// is not an object. A caller cannot tell these apart from a stored empty text.
QString ordersTextIn(const Ordered& value, const char* key)
{
    const auto found = value.find(key);
    return found != value.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// Of a repeated query key the first value counts. A missing key and an empty value both give an
// empty text, which the handlers treat as "not asked for". Repeated values matter for the "[]"
// filters, which listing() reads from the query map directly.
QString first(const OrdersDesk::Seen& seen, const QString& key)
{
    const auto found = seen.query.find(key);
    return found == seen.query.end() || found->second.empty() ? QString() : found->second.front();
}

// An opaque cursor: the id the next page starts below.
QString cursorOf(qint64 below)
{
    return QString::fromLatin1(QByteArray("before:" + QByteArray::number(below)).toBase64());
}
// Reverses cursorOf(): a cursor holding "before:120" gives 120, the digits starting after the
// seven characters of "before:". Any other text gives nothing, and listing() then serves the first
// page instead of refusing the request.
std::optional<qint64> belowOf(const QString& cursor)
{
    const QByteArray raw = QByteArray::fromBase64(cursor.toLatin1());
    if (!raw.startsWith("before:")) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 id = raw.mid(7).toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

Ordered line(qint64 lineId, int variant, qint64 quantity)
{
    const int pick = variant % 5;
    // Prices are 8, 11, 14, 17 and 20, and at 15 percent tax each still has at most two decimals.
    // catalogItems() uses the same formula, so an added item costs on the order what the catalogue
    // showed.
    const int price = 8 + pick * 3; // whole riyals keep the line sums exact
    Ordered item{{"id", 100 + pick},
                 {"line_id", lineId},
                 {"name", {{"en", kItemsEn[pick]}, {"ar", kItemsAr[pick]}}},
                 {"quantity", quantity},
                 {"available_quantity", quantity},
                 {"price", QString::number(price, 'f', 2).toStdString()},
                 {"price_incl_tax", QString::number(price * 1.15, 'f', 2).toStdString()},
                 {"tax_percent", 15},
                 {"sub_total", QString::number(price * quantity, 'f', 2).toStdString()},
                 {"row_total_incl_tax", QString::number(price * 1.15 * double(quantity), 'f', 2).toStdString()}};
    // The two options name themselves in different shapes: the added one has a "name" object, the
    // removed one "name_en" and "name_ar". A client has to read both.
    if (variant % 3 == 0) {
        item["selected_modifiers"] = Ordered::array(
            {Ordered{{"kind", "add"}, {"options", Ordered::array({Ordered{{"id", 7}, {"name", {{"en", "Extra shot"}, {"ar", "جرعة إضافية"}}}}})}},
             Ordered{{"kind", "remove"}, {"options", Ordered::array({Ordered{{"id", 9}, {"name_en", "Sugar"}, {"name_ar", "سكر"}}})}}});
    }
    if (variant % 7 == 0) {
        item["item_note"] = "بدون ثلج";
    }
    return item;
}

// Adds up the lines' own texts, so it has to run after each change to "items". A line of 8.00 and
// 9.20 with tax gives a subtotal of 8.00, a tax of 1.20 and a total of 9.20.
void retotal(Ordered& order)
{
    double sub = 0;
    double total = 0;
    for (const Ordered& item : order["items"]) {
        sub += QString::fromStdString(item.value("sub_total", "0")).toDouble();
        total += QString::fromStdString(item.value("row_total_incl_tax", "0")).toDouble();
    }
    // Sub-orders have no "order_id" and are given no totals.
    if (order.contains("order_id")) {
        order["sub_total"] = QString::number(sub, 'f', 2).toStdString();
        order["tax_amount"] = QString::number(total - sub, 'f', 2).toStdString();
        order["total_price"] = QString::number(total, 'f', 2).toStdString();
    }
}

} // namespace

OrdersDesk::OrdersDesk(BackendStore& store) : m_store(store) {}

// Creates an empty location on first use. route() calls it after the grant check, so a refused
// request leaves no entry behind.
OrdersDesk::Location& OrdersDesk::location(const QString& tenant, qint64 locationId)
{
    return m_locations[tenant + u'/' + QString::number(locationId)];
}

// Looks a location up without creating it, which lets the const readers answer for an unknown
// location with nothing.
const OrdersDesk::Location* OrdersDesk::findLocation(const QString& tenant, qint64 locationId) const
{
    const auto found = m_locations.find(tenant + u'/' + QString::number(locationId));
    return found == m_locations.end() ? nullptr : &found->second;
}

// Makes an order without storing it; the caller puts it into place.orders. The variant drives
// shipping, payment, customer and lines through different moduli, so neighbouring orders differ.
// Variant 3 gives "Shipping", "Online", an Arabic customer name and 1 + 3 % 5 = 4 lines.
// "items_editable" is false for variants 0, 11, 22 and so on, and operate() then refuses to edit
// the items.
Ordered OrdersDesk::newOrder(Location& place, qint64 id, const QString& status, int variant)
{
    const Method& shipping = kShipping[variant % 4];
    const Method& payment = kPayment[variant % 2];
    Ordered items = Ordered::array();
    const int lines = 1 + variant % 5;
    for (int i = 0; i < lines; ++i) {
        // Line ids are the order id times ten plus 0 to 4, so lines of different orders do not
        // share an id. operate() numbers added lines from 5 to 9 of the same ten.
        items.push_back(line(id * 10 + i, variant + i, 1 + (variant + i) % 3));
    }
    // The clock moves before it is read, so two orders made at one location do not share a time.
    // Both timestamps start out equal.
    const qint64 at = ++place.clock;
    Ordered order{{"order_id", id},
                  {"status", status.toStdString()},
                  {"localized_status", labelOf(status)},
                  {"created_at", ordersIsoAt(at).toStdString()},
                  {"updated_at", ordersIsoAt(at).toStdString()},
                  {"items", std::move(items)},
                  {"customer",
                   {{"id", 40 + variant % 5},
                    {"full_name", variant % 2 ? kNamesAr[variant % 5] : kNamesEn[variant % 5]},
                    {"phone_number", QStringLiteral("+9665%1").arg(10000000 + variant, 8, 10, QLatin1Char('0')).toStdString()},
                    {"address", "حي العليا، الرياض"}}},
                  {"responsible_location", {{"id", 7}, {"name", {{"en", "Olaya branch"}, {"ar", "فرع العليا"}}}, {"code", "OLY"}}},
                  {"pickup_location", {{"id", 7}, {"name", {{"en", "Olaya branch"}, {"ar", "فرع العليا"}}}}},
                  {"payment_method", payment.wire},
                  {"localized_payment_method", {{"en", payment.en}, {"ar", payment.ar}}},
                  {"localized_shipping_method", {{"en", shipping.en}, {"ar", shipping.ar}}},
                  {"shipping_method", shipping.wire},
                  {"items_editable", variant % 11 != 0},
                  {"send_to_pos", false},
                  {"delivery_time_slot", Ordered::object()},
                  {"sub_orders", Ordered::array()},
                  {"order_type", "order"},
                  {"reference_number", QStringLiteral("ZR-%1").arg(id).toStdString()},
                  {"qr_data", QStringLiteral("order:%1").arg(id).toStdString()},
                  {"current_status_entry", {{"name", status.toStdString()}, {"changed_at", ordersIsoAt(at).toStdString()}}}};
    // Runs once "items" and "order_id" are in place, because it reads the first and writes totals
    // only when the second is there.
    retotal(order);
    return order;
}

// Makes a sub-order without storing it. The "order" part links it to its parent by id, which
// listing() uses to gather the sub-orders of a row. The parent's status is copied as it is at this
// moment and does not follow later changes.
Ordered OrdersDesk::newSubOrder(Location& place, qint64 id, const Ordered& parent, const QString& status, int variant)
{
    const qint64 at = ++place.clock;
    Ordered items = Ordered::array();
    items.push_back(line(id * 10 + 5, variant, 1));
    return Ordered{{"sub_order_id", id},
                   {"status", status.toStdString()},
                   {"localized_status", labelOf(status)},
                   {"created_at", ordersIsoAt(at).toStdString()},
                   {"updated_at", ordersIsoAt(at).toStdString()},
                   {"source", {{"id", 7}, {"name", {{"en", "Olaya branch"}, {"ar", "فرع العليا"}}}}},
                   {"destination", {{"id", 9}, {"name", {{"en", "Malqa branch"}, {"ar", "فرع الملقا"}}}}},
                   {"order_type", "sub_order"},
                   {"items", std::move(items)},
                   {"order",
                    {{"id", parent["order_id"]},
                     {"reference_number", parent["reference_number"]},
                     {"status", parent["status"]},
                     {"quantity", 1}}}};
}

// Adds to what the location already holds, since ids go on from nextOrderId and nextSubId. Orders
// come first because a sub-order needs a parent: with no order at the location, no sub-order is
// made.
void OrdersDesk::seed(const QString& tenant, qint64 locationId, int orders, int subOrders)
{
    Location& place = location(tenant, locationId);
    // With 16 rows in the table this is 15, so the sixteenth order is "pending" again.
    const int statusCount = int(std::size(kStatuses)) - 1; // no order starts returned
    for (int i = 0; i < orders; ++i) {
        const qint64 id = place.nextOrderId++;
        place.orders[id] = newOrder(place, id, QString::fromLatin1(kStatuses[i % statusCount].wire), i);
    }
    for (int i = 0; i < subOrders && !place.orders.empty(); ++i) {
        const qint64 id = place.nextSubId++;
        auto parent = place.orders.begin();
        // Steps of 7 spread the sub-orders over the parents: with 10 orders, the first four go to
        // the orders at positions 0, 7, 4 and 1. The modulo keeps the position inside the map.
        std::advance(parent, (i * 7) % place.orders.size());
        const char* status = i % 3 == 0 ? "sub-pending" : (i % 3 == 1 ? "sub processing" : "ready for pickup");
        place.subOrders[id] = newSubOrder(place, id, parent->second, QString::fromLatin1(status), i);
    }
}

// Stores a new order, publishes it as created and returns it. An empty payment keeps the method
// the variant chose. The id serves as the variant, so orders placed one after another differ.
Ordered OrdersDesk::placeOrder(const QString& tenant, qint64 locationId, const QString& status, const QString& payment)
{
    Location& place = location(tenant, locationId);
    const qint64 id = place.nextOrderId++;
    Ordered order = newOrder(place, id, status, int(id));
    if (!payment.isEmpty()) {
        const bool atLocation = payment == QLatin1String("Pay At Location");
        order["payment_method"] = payment.toStdString();
        order["localized_payment_method"] = atLocation ? Ordered{{"en", "Pay at location"}, {"ar", "الدفع في الموقع"}}
                                                       : Ordered{{"en", payment.toStdString()}, {"ar", payment.toStdString()}};
    }
    place.orders[id] = order;
    // The frame's extra fields go into a copy, so neither the stored nor the returned order
    // carries them.
    Ordered data = order;
    data["feature_type"] = "order-management";
    data["type"] = "flutter-order-created";
    data["old_status"] = "";
    // Counted after the order is stored, so the new order is included.
    data["order_statuses"] = counts(place, false);
    publish(tenant, locationId, QStringLiteral("flutter-order-created"), std::move(data));
    return order;
}

// Sends a frame with the caller's own event and data. No stored order changes and the clock stands
// still.
void OrdersDesk::announce(const QString& tenant, qint64 locationId, const QString& event, Ordered data)
{
    publish(tenant, locationId, event, std::move(data));
}

// Returns a copy, so changing it does not change the desk's order. Any type other than "sub_order"
// looks among the orders.
std::optional<Ordered> OrdersDesk::order(const QString& tenant, qint64 locationId, const QString& type, qint64 id) const
{
    const Location* place = findLocation(tenant, locationId);
    if (!place) {
        return std::nullopt;
    }
    const auto& book = type == QLatin1String("sub_order") ? place->subOrders : place->orders;
    const auto found = book.find(id);
    return found == book.end() ? std::nullopt : std::optional<Ordered>(found->second);
}

// Gives ids from the highest down, which is newest first because ids count up. An empty status
// takes all of them, and an unknown location gives an empty list.
std::vector<qint64> OrdersDesk::ids(const QString& tenant, qint64 locationId, const QString& type,
                                    const QString& status) const
{
    std::vector<qint64> out;
    const Location* place = findLocation(tenant, locationId);
    if (!place) {
        return out;
    }
    const auto& book = type == QLatin1String("sub_order") ? place->subOrders : place->orders;
    for (auto it = book.rbegin(); it != book.rend(); ++it) {
        if (status.isEmpty() || ordersTextIn(it->second, "status") == status) {
            out.push_back(it->first);
        }
    }
    return out;
}

// The code depends on the order id alone, so a test can work it out and sending it again does not
// change it. The remainder lies between 0 and 8999, which gives 1000 to 9999: order 1 has 8919,
// and order 2 has 1000 + 15838 % 9000 = 7838.
QString OrdersDesk::otpOf(const QString&, qint64, qint64 orderId) const
{
    return QString::number(1000 + (orderId * 7919) % 9000); // four digits, as the customer receives it
}

// Moves the location's clock on by one second and stamps the order with it, so a later change has
// a later "updated_at" whatever the real time is.
void OrdersDesk::touch(Location& place, Ordered& order)
{
    order["updated_at"] = ordersIsoAt(++place.clock).toStdString();
}

// Counts one kind of order by status over the whole location, whatever filter a request has. A
// status that no order has is left out, not sent as 0. The tally map sorts the keys by name.
Ordered OrdersDesk::counts(const Location& place, bool sub) const
{
    std::map<std::string, qint64> tally;
    for (const auto& [id, order] : sub ? place.subOrders : place.orders) {
        ++tally[order.value("status", "")];
    }
    Ordered out = Ordered::object();
    for (const auto& [status, count] : tally) {
        out[status] = count;
    }
    return out;
}

// Works on a copy, so the stored id stays a number for the lookups that read it as one. Just the
// top-level ids turn into text; the parent id inside a sub-order's "order" stays a number.
Ordered OrdersDesk::withIds(Ordered order) const
{
    if (m_quirks.idsAsText) {
        for (const char* key : {"order_id", "sub_order_id"}) {
            if (order.contains(key)) {
                order[key] = std::to_string(order[key].get<qint64>());
            }
        }
    }
    return order;
}

// The frame is kept in m_frames whether or not a publisher is set, so tests can look at it without
// a channel.
void OrdersDesk::publish(const QString& tenant, qint64 locationId, const QString& event, Ordered data)
{
    Frame frame{tenant, locationId, event, std::move(data)};
    m_frames.push_back(frame);
    if (m_publish) {
        m_publish(frame);
    }
}

// An explicit grant for the bearer is looked up first, then the check function is asked. With
// neither, access is refused.
bool OrdersDesk::grantsLocation(const QString& bearer, const QString& tenant, qint64 locationId) const
{
    const auto granted = m_grants.find(bearer);
    if (granted != m_grants.end() && granted->second.count(locationId)) {
        return true;
    }
    return m_grantCheck && m_grantCheck(bearer, tenant, locationId);
}

// An empty result means the request is left to the caller; an Answer, errors included, ends it.
// The token is tested before the body, so a bad token gives 401 even when the body is broken.
// Catalogue paths branch off before the location is read, because they need none.
std::optional<OrdersDesk::Answer> OrdersDesk::route(const QString& tenant, const QString& host, const QString& method,
                                                    const QString& path, const QString& query, const QByteArray& body,
                                                    const QString& bearer)
{
    const bool operation = std::find(std::begin(kOperations), std::end(kOperations), path) != std::end(kOperations);
    // The items page has its location in the middle of the path, so it is matched by its start and
    // end and not in the table of fixed paths.
    const bool items = path.startsWith(QLatin1String("/api/locations/")) && path.endsWith(QLatin1String("/items/web-url"));
    const bool catalogue = path == kCatalogItems || path == kCatalogCategories;
    if (!(path == kOrders || path == kDetail || path == kDrivers || path == kCollect || path == kDriverCounts ||
          path == kReceiving || path == kConfig || catalogue || operation || items)) {
        return std::nullopt;
    }
    if (bearer.isEmpty() || !m_store.tokenValid(bearer)) {
        return Answer{401, QByteArrayLiteral(R"({"message":"Unauthenticated."})")};
    }
    Seen seen;
    seen.method = method;
    seen.path = path;
    for (const auto& [key, value] : QUrlQuery(query).queryItems(QUrl::FullyDecoded)) {
        seen.query[key].push_back(value);
    }
    // Parsing runs without exceptions: broken JSON comes back as discarded and ends in a 400. An
    // empty body is allowed and leaves seen.body null, on which the handlers' contains() and
    // find() simply report a missing key.
    if (!body.isEmpty()) {
        seen.body = Ordered::parse(body.toStdString(), nullptr, false);
        if (seen.body.is_discarded() || !seen.body.is_object()) {
            return ordersRefuse(400, QStringLiteral("The body is not a JSON object."), QStringLiteral("الطلب ليس كائن JSON."));
        }
    }
    // Recorded after the token and body checks but before the method, location and rights checks.
    // Requests later refused with 403, 404, 405 or 422 are therefore in m_seen, those answered
    // with 401 or 400 are not.
    m_seen.push_back(seen);

    // The catalogue is the tenant's: no location.
    if (catalogue) {
        if (method != QLatin1String("GET")) {
            return ordersRefuse(405, QStringLiteral("Method not allowed."), QStringLiteral("الطريقة غير مسموحة."));
        }
        return path == kCatalogItems ? catalogItems(seen) : catalogCategories(seen);
    }
    // The client sends the location in the query or in the JSON body (a GET
    // carries one too); the items page names it in its path.
    QString locationText = items ? path.section(u'/', 3, 3) : first(seen, QStringLiteral("location_id"));
    // The query wins over the body. dump() turns 7 into 7 and "7" into the same digit inside
    // quotes, and the quotes are removed before the conversion, so both forms work.
    if (locationText.isEmpty() && seen.body.is_object() && seen.body.contains("location_id")) {
        locationText = QString::fromStdString(seen.body["location_id"].dump());
    }
    bool ok = false;
    const qint64 locationId = QString(locationText).remove(u'"').toLongLong(&ok);
    if (!ok) {
        // A configuration asked for without a location is the filter
        // options' sample (the filter sheet's tests read that one).
        if (path == kConfig) {
            // Takes back the entry pushed above, since this request is not handled here.
            m_seen.pop_back();
            return std::nullopt;
        }
        return ordersRefuse(422, QStringLiteral("location_id is required."), QStringLiteral("رقم الموقع مطلوب."));
    }
    // Comes after the number is known to be valid and before location(), so a location the bearer
    // may not see is not created.
    if (!grantsLocation(bearer, tenant, locationId)) {
        return ordersRefuse(403, QStringLiteral("This location is not yours."), QStringLiteral("هذا الموقع ليس لك."));
    }
    // The signed pages read no order, so they are answered without fetching the location. A method
    // other than POST is left to the caller here instead of getting the 405 used elsewhere.
    if (path == kCollect || items) {
        if (method != QLatin1String("POST")) {
            return std::nullopt;
        }
        return webUrl(host, items ? QStringLiteral("items") : QStringLiteral("collect"));
    }
    Location& place = location(tenant, locationId);
    if (method == QLatin1String("GET")) {
        if (path == kDrivers) {
            return drivers(host, seen);
        }
        if (path == kDriverCounts) {
            return driverCounts(place, seen);
        }
        if (path == kReceiving) {
            return receivingLocations(seen);
        }
        if (path == kConfig) {
            return config();
        }
        if (path == kOrders) {
            return listing(place, seen);
        }
        if (path == kDetail) {
            return detail(place, seen);
        }
    }
    if (operation && method == QLatin1String("POST")) {
        static const QStringList changes{QStringLiteral("order/update/items"), QStringLiteral("order/set/canceled"),
                                         QStringLiteral("order/assign/driver"), QStringLiteral("sub/order/assign"),
                                         QStringLiteral("sub/order/create")};
        // These five actions need the right to change orders on top of access to the location; the
        // others, such as "order/set/ready", need access alone. path.section() from 3 drops
        // "/api/location/". With no check set, access to the location is enough.
        if (changes.contains(path.section(u'/', 3)) && m_changeRightCheck && !m_changeRightCheck(bearer, tenant)) {
            return ordersRefuse(403, QStringLiteral("You may not change orders."), QStringLiteral("ليس لديك صلاحية تعديل الطلبات."));
        }
        return operate(tenant, locationId, place, path, seen);
    }
    return ordersRefuse(405, QStringLiteral("Method not allowed."), QStringLiteral("الطريقة غير مسموحة."));
}

// Filters orders and sub-orders with the same rules, pages each with its own cursor and writes
// both into one answer. The status counts cover the whole location, not just what the filter
// leaves.
OrdersDesk::Answer OrdersDesk::listing(Location& place, const Seen& seen)
{
    const QString type = first(seen, QStringLiteral("order_type")).isEmpty() ? QStringLiteral("all")
                                                                              : first(seen, QStringLiteral("order_type"));
    // A missing or unreadable per_page converts to 0 and becomes 1, so a client that leaves it out
    // gets one row a page. The upper limit is 100.
    const int perPage = std::clamp(first(seen, QStringLiteral("per_page")).toInt(), 1, 100);
    const QString search = first(seen, QStringLiteral("search")).trimmed();
    std::set<std::string> statuses;
    if (const QString status = first(seen, QStringLiteral("status")); !status.isEmpty()) {
        // The status filter is JSON inside a query value, and a wrong shape is refused instead of
        // ignored. An empty array passes and filters nothing.
        const Ordered parsed = Ordered::parse(status.toStdString(), nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("status") || !parsed["status"].is_array()) {
            return ordersRefuse(422, QStringLiteral("status must be {\"status\":[…]}."), QStringLiteral("صيغة الحالة غير صحيحة."));
        }
        for (const Ordered& one : parsed["status"]) {
            statuses.insert(one.is_string() ? one.get<std::string>() : one.dump());
        }
    }
    // List filters ("key[]") on top-level texts of the order.
    std::vector<std::pair<std::string, std::set<QString>>> lists;
    // A key such as "shipping_method[]" becomes a filter on the field "shipping_method", and its
    // repeated values are alternatives. Different keys must all match.
    for (const auto& [key, values] : seen.query) {
        if (key.endsWith(QLatin1String("[]"))) {
            lists.emplace_back(key.chopped(2).toStdString(), std::set<QString>(values.begin(), values.end()));
        }
    }
    const auto matches = [&](const Ordered& order, const char* idKey) {
        if (!statuses.empty() && !statuses.count(order.value("status", ""))) {
            return false;
        }
        // An order without the field fails the filter. Sub-orders have no shipping or payment
        // method, so a filter on either leaves no sub-orders.
        for (const auto& [key, allowed] : lists) {
            const auto value = order.find(key);
            if (value == order.end() || !allowed.count(value->is_string() ? QString::fromStdString(value->get<std::string>())
                                                                          : QString::fromStdString(value->dump()))) {
                return false;
            }
        }
        if (search.isEmpty()) {
            return true;
        }
        // The id must match in full, while the reference and the customer's name may match in
        // part. Sub-orders have neither of those at the top level, so a search finds them by id
        // alone.
        const QString id = QString::number(order[idKey].get<qint64>());
        const QString reference = ordersTextIn(order, "reference_number");
        const QString customer = order.contains("customer") ? ordersTextIn(order["customer"], "full_name") : QString();
        return id == search || reference.contains(search, Qt::CaseInsensitive) ||
               customer.contains(search, Qt::CaseInsensitive);
    };
    struct Page {
        Ordered items = Ordered::array();
        Ordered cursor = Ordered::object();
    };
    // Walks one map from the highest id down and keeps counting past the end of the page, because
    // the total covers every match. With ids 1 to 5 and two a page, the pages hold 5 and 4, then 3
    // and 2, then 1. Paging by id keeps the later pages steady when new orders arrive on top.
    const auto pageOf = [&](std::map<qint64, Ordered>& book, const char* idKey, const QString& cursorKey, bool wanted) {
        Page page;
        qint64 total = 0;
        std::optional<qint64> below;
        if (const QString cursor = first(seen, cursorKey); !cursor.isEmpty()) {
            below = belowOf(cursor);
        }
        std::optional<qint64> lastServed;
        bool more = false;
        for (auto it = book.rbegin(); it != book.rend(); ++it) {
            if (!matches(it->second, idKey)) {
                continue;
            }
            ++total;
            // The total is raised before this test, so it stays the same from page to page. A kind
            // that was not asked for is walked too, but serves no rows.
            if (!wanted || (below && it->first >= *below)) {
                continue;
            }
            if (qint64(page.items.size()) < perPage) {
                Ordered row = it->second;
                // The sub-orders are gathered afresh from place.subOrders, so a row shows their
                // present state and not what was stored at the split. Their "order" part is
                // dropped because it would repeat the row they sit in.
                if (row.contains("sub_orders")) {
                    Ordered subs = Ordered::array();
                    for (const auto& [subId, sub] : place.subOrders) {
                        if (sub["order"]["id"] == row["order_id"]) {
                            Ordered copy = sub;
                            copy.erase("order");
                            subs.push_back(withIds(copy));
                        }
                    }
                    row["sub_orders"] = std::move(subs);
                }
                page.items.push_back(withIds(std::move(row)));
                lastServed = it->first;
            } else {
                more = true;
            }
        }
        page.cursor["total"] = wanted ? total : 0;
        // A next cursor is set when a match remains below the last row, so a list that exactly
        // fills its pages does not end with an empty one. In the example above the first page ends
        // at 4 and the cursor holds "before:4".
        page.cursor["next"] = more && lastServed ? Ordered(cursorOf(*lastServed).toStdString()) : Ordered();
        page.cursor["prev"] = nullptr;
        return page;
    };
    // An unknown order_type matches neither test: both lists come back empty with a total of 0,
    // while the status counts are still sent.
    const bool wantOrders = type == QLatin1String("all") || type == QLatin1String("order");
    const bool wantSubs = type == QLatin1String("all") || type == QLatin1String("sub_order");
    Page orders = pageOf(place.orders, "order_id", QStringLiteral("orders_cursor"), wantOrders);
    Page subs = pageOf(place.subOrders, "sub_order_id", QStringLiteral("sub_orders_cursor"), wantSubs);
    const Ordered message{{"en", "Orders"}, {"ar", "الطلبات"}};
    // The same data in another arrangement: lists and counts at the top level and both cursors
    // under one "pagination". A field added to one layout belongs in the other as well.
    if (m_quirks.flatLayout) {
        return {200, ordersDump(Ordered{{"status", "success"},
                                        {"message", message},
                                        {"orders", orders.items},
                                        {"sub_orders", subs.items},
                                        {"pagination", {{"orders_cursor", orders.cursor}, {"sub_orders_cursor", subs.cursor}}},
                                        {"order_statuses", counts(place, false)},
                                        {"sub_order_statuses", counts(place, true)}})};
    }
    return {200, ordersDump(Ordered{{"status", "success"},
                                    {"message", message},
                                    {"order_info",
                                     {{"orders", orders.items},
                                      {"pagination", {{"orders_cursor", orders.cursor}}},
                                      {"order_statuses", counts(place, false)}}},
                                    {"sub_order_info",
                                     {{"sub_orders", subs.items},
                                      {"pagination", {{"sub_orders_cursor", subs.cursor}}},
                                      {"sub_order_statuses", counts(place, true)}}}})};
}

// A missing or unreadable order_id takes the same way as an unknown one and gives 404. Any
// order_type other than "sub_order" looks among the orders.
OrdersDesk::Answer OrdersDesk::detail(Location& place, const Seen& seen)
{
    bool ok = false;
    const qint64 id = first(seen, QStringLiteral("order_id")).toLongLong(&ok);
    const bool sub = first(seen, QStringLiteral("order_type")) == QLatin1String("sub_order");
    auto& book = sub ? place.subOrders : place.orders;
    const auto found = ok ? book.find(id) : book.end();
    if (found == book.end()) {
        return ordersRefuse(404, QStringLiteral("Order not found."), QStringLiteral("الطلب غير موجود."));
    }
    return {200, ordersDump(Ordered{{"status", "success"}, {"data", withIds(found->second)}})};
}

// Carries out one action in steps shared by them all: find the order or sub-order, check body and
// status, note the next status, then store, stamp, publish and answer. Refusals return before
// anything is stored, so a failed call leaves the order as it was and sends no frame.
OrdersDesk::Answer OrdersDesk::operate(const QString& tenant, qint64 locationId, Location& place, const QString& path,
                                       const Seen& seen)
{
    const Ordered& body = seen.body;
    const QString action = path.section(u'/', 3); // "order/set/ready", "sub/order/assign" …
    // "sub/order/create" is not among these, although its path starts with "sub": it names the
    // order to split by order_id and changes that order.
    const bool onSub = action.startsWith(QLatin1String("sub/set/")) || action == QLatin1String("sub/order/assign");
    Ordered* target = nullptr;
    if (onSub) {
        if (action == QLatin1String("sub/order/assign")) {
            // Named by its wire key: the QR text, else "suborder-<id>".
            const QString key = body.contains("sub_order_id") ? QString::fromStdString(
                                                                   body["sub_order_id"].is_string()
                                                                       ? body["sub_order_id"].get<std::string>()
                                                                       : body["sub_order_id"].dump())
                                                             : QString();
            if (key.isEmpty()) {
                return ordersRefuse(422, QStringLiteral("sub_order_id is required."), QStringLiteral("رقم الطلب الفرعي مطلوب."));
            }
            for (auto& [id, sub] : place.subOrders) {
                // A sub-order made by newSubOrder() has no "qr_data", so its key is "suborder-5"
                // for id 5. The bare number 5 then finds nothing here and gives 404.
                const QString wireKey = sub.contains("qr_data") ? ordersTextIn(sub, "qr_data") : QStringLiteral("suborder-%1").arg(id);
                if (wireKey == key) {
                    target = &sub;
                }
            }
        } else {
            // Unlike the assign action, this one takes the bare sub-order id, as a number or as
            // text.
            const auto id = idIn(body, "sub_order_id");
            if (!id) {
                return ordersRefuse(422, QStringLiteral("sub_order_id is required."), QStringLiteral("رقم الطلب الفرعي مطلوب."));
            }
            const auto found = place.subOrders.find(*id);
            target = found == place.subOrders.end() ? nullptr : &found->second;
        }
    } else {
        const auto id = idIn(body, "order_id");
        if (!id) {
            return ordersRefuse(422, QStringLiteral("order_id is required."), QStringLiteral("رقم الطلب مطلوب."));
        }
        const auto found = place.orders.find(*id);
        target = found == place.orders.end() ? nullptr : &found->second;
    }
    if (!target) {
        return ordersRefuse(404, QStringLiteral("Order not found."), QStringLiteral("الطلب غير موجود."));
    }
    Ordered& order = *target;
    const QString status = ordersTextIn(order, "status");
    // Tests the status read above, before any change. Most branches list the statuses an action
    // may start from; the driver branch uses it the other way round.
    const auto allowed = [&](std::initializer_list<const char*> from) {
        return std::any_of(from.begin(), from.end(), [&](const char* one) { return status == QLatin1String(one); });
    };
    const auto forbidden = [&] {
        const Ordered label = labelOf(status);
        return ordersRefuse(422, QStringLiteral("The order is already %1.").arg(QString::fromStdString(label["en"])),
                            QStringLiteral("الطلب بالفعل %1.").arg(QString::fromStdString(label["ar"])));
    };
    // Stays empty for actions that leave the status alone, such as resending the code, editing
    // items or assigning a driver. They still move "updated_at" and publish a frame.
    std::optional<QString> next;
    Ordered message{{"en", "Done."}, {"ar", "تم."}};

    if (action == QLatin1String("order/set/processing")) {
        if (!allowed({"pending", "placed"})) {
            return forbidden();
        }
        next = QStringLiteral("processing");
        message = Ordered{{"en", "The order is being prepared."}, {"ar", "جارٍ تجهيز الطلب."}};
    } else if (action == QLatin1String("order/set/ready")) {
        if (!allowed({"processing", "Partial N/A"})) {
            return forbidden();
        }
        next = QStringLiteral("ready for pickup");
    } else if (action == QLatin1String("order/set/canceled")) {
        if (!allowed({"pending", "placed", "processing", "pending_payment", "holded"})) {
            return forbidden();
        }
        next = QStringLiteral("canceled");
        // The reason is optional, and one that is not text is ignored without refusing the
        // cancellation.
        if (body.contains("reason") && body["reason"].is_string()) {
            order["cancel_reason"] = body["reason"];
        }
    } else if (action == QLatin1String("order/return")) {
        if (!allowed({"ready for pickup", "picked up", "complete"})) {
            return forbidden();
        }
        next = QStringLiteral("return");
    } else if (action == QLatin1String("order/resend/otp")) {
        if (!allowed({"ready for pickup", "picked up"})) {
            return forbidden();
        }
        message = Ordered{{"en", "The code was sent again."}, {"ar", "تم إرسال الرمز مجددًا."}};
    } else if (action == QLatin1String("order/complete")) {
        // The code has to be present before the status is looked at, so a call without one is told
        // that first, whatever the order's status.
        if (!body.contains("otp") || body["otp"].is_null()) {
            return ordersRefuse(422, QStringLiteral("otp is required."), QStringLiteral("رمز التحقق مطلوب."));
        }
        if (!allowed({"ready for pickup", "picked up"})) {
            return forbidden();
        }
        // A code sent as the number 8919 and one sent as the text "8919" compare equal.
        const QString otp = body["otp"].is_string() ? QString::fromStdString(body["otp"].get<std::string>())
                                                    : QString::fromStdString(body["otp"].dump());
        if (otp != otpOf(tenant, locationId, order["order_id"].get<qint64>())) {
            return ordersRefuse(422, QStringLiteral("The code is wrong."), QStringLiteral("الرمز غير صحيح."));
        }
        // Tenders, when sent, are cash or card and pay the total exactly (in halalas).
        if (body.contains("payment_tenders") && !body["payment_tenders"].is_null()) {
            const Ordered& tenders = body["payment_tenders"];
            qint64 paid = 0;
            // Once one tender is invalid the flag stays false and nothing more is added. An empty
            // array is valid in shape but pays 0, which does not cover an order with a total.
            bool valid = tenders.is_array();
            for (const Ordered& tender : valid ? tenders : Ordered::array()) {
                const QString kind = ordersTextIn(tender, "method");
                const auto amount = tender.find("amount");
                valid = valid && (kind == QLatin1String("cash") || kind == QLatin1String("credit card")) &&
                        amount != tender.end() && amount->is_number() && amount->get<double>() > 0;
                // Each amount is rounded to whole halalas before it is added, so binary fractions
                // cannot spoil the comparison. For a total of 9.20, cash 5 and credit card 4.20
                // give 500 + 420 = 920.
                paid += valid ? qint64(std::llround(amount->get<double>() * 100)) : 0;
            }
            const qint64 due = qint64(std::llround(QString::fromStdString(order.value("total_price", "0")).toDouble() * 100));
            if (!valid || paid != due) {
                return ordersRefuse(422, QStringLiteral("The tenders must pay the order's total."),
                                    QStringLiteral("يجب أن تغطي المدفوعات إجمالي الطلب."));
            }
            order["payment_tenders"] = tenders;
        }
        next = QStringLiteral("complete");
    } else if (action == QLatin1String("order/update/items")) {
        if (!body.contains("items") || !body["items"].is_array()) {
            return ordersRefuse(422, QStringLiteral("items is required."), QStringLiteral("الأصناف مطلوبة."));
        }
        // An order without the flag counts as editable. The lock is tested before the status, so a
        // locked order answers 403 even when its status would refuse the edit too.
        if (!order.value("items_editable", true)) {
            return ordersRefuse(403, QStringLiteral("This order's items are locked."), QStringLiteral("أصناف هذا الطلب مقفلة."));
        }
        if (!allowed({"pending", "placed", "processing"})) {
            return forbidden();
        }
        // Every edit names a line of this order or a catalogue item, with a
        // quantity the stock allows and options valid for the item's groups.
        for (const Ordered& edit : body["items"]) {
            // The quantity must be a JSON integer: the text "2" is refused. An entry that is not
            // an object fails here as well, so the lookups further down work on objects.
            const auto quantity = edit.contains("quantity") && edit["quantity"].is_number_integer()
                                      ? std::optional(edit["quantity"].get<qint64>())
                                      : std::nullopt;
            if (!quantity || *quantity < 0) {
                return ordersRefuse(422, QStringLiteral("Each edit needs a quantity of 0 or more."),
                                    QStringLiteral("كل تعديل يحتاج كمية صفر أو أكثر."));
            }
            if (edit.contains("id")) {
                // The ids are compared as JSON values, so a line id sent as text does not match
                // the stored number. A known line is checked no further: stock and options are
                // tested for added items alone.
                const bool known = std::any_of(order["items"].begin(), order["items"].end(),
                                               [&](const Ordered& held) { return held["line_id"] == edit["id"]; });
                if (!known) {
                    return ordersRefuse(422, QStringLiteral("This line is not on the order."), QStringLiteral("هذا السطر ليس في الطلب."));
                }
                continue;
            }
            const auto itemId = idIn(edit, "item_id");
            // Catalogue ids start at 100, so item 104 has index 4. A missing or unreadable id
            // becomes -1 and is refused. Quantity 0 removes a held line but makes no sense for an
            // added item, so at least 1 is needed.
            const qint64 index = itemId ? *itemId - 100 : -1;
            if (index < 0 || index >= m_catalogItems || *quantity < 1) {
                return ordersRefuse(422, QStringLiteral("Unknown catalogue item."), QStringLiteral("صنف غير معروف."));
            }
            // Repeats the stock rule of catalogItems() and has to change with it. Item 104 has
            // index 4 and a stock of 9, item 107 is sold out, and item 102 has no stock limit
            // because 2 % 3 is 2.
            if (index % 3 != 2 && *quantity > (index % 10 == 7 ? 0 : 5 + index % 20)) {
                return ordersRefuse(422, QStringLiteral("Not enough stock."), QStringLiteral("المخزون غير كافٍ."));
            }
            std::vector<qint64> options;
            for (const Ordered& option : edit.value("option_ids", Ordered::array())) {
                options.push_back(option.is_number_integer() ? option.get<qint64>() : -1);
            }
            // Items whose index divides by 3 carry the modifier groups of catalogItems(): exactly
            // one size, 700 or 701, and optionally the extra 7. The other items take no options.
            // An option that is not an integer was stored as -1 and fails both rules.
            const auto sizes = std::count_if(options.begin(), options.end(), [](qint64 id) { return id == 700 || id == 701; });
            const bool valid = index % 3 == 0
                                   ? sizes == 1 && std::all_of(options.begin(), options.end(), [](qint64 id) {
                                         return id == 700 || id == 701 || id == 7;
                                     })
                                   : options.empty();
            if (!valid) {
                return ordersRefuse(422, QStringLiteral("These options do not fit the item."),
                                    QStringLiteral("هذه الخيارات لا تناسب الصنف."));
            }
        }
        // The edits run on a copy, so the refusal for an order left without lines does not touch
        // the stored one.
        Ordered lines = order["items"];
        for (const Ordered& edit : body["items"]) {
            if (edit.contains("id")) {
                for (auto it = lines.begin(); it != lines.end(); ++it) {
                    if ((*it)["line_id"] == edit["id"]) {
                        // Quantity 0 takes the line out; any other quantity rebuilds it through
                        // line(), which works out its sums again under the same line id. An edit
                        // for a line removed earlier in the same list finds nothing and is
                        // skipped.
                        const qint64 quantity = edit.value("quantity", qint64(0));
                        if (quantity <= 0) {
                            lines.erase(it);
                        } else {
                            *it = line((*it)["line_id"].get<qint64>(), int((*it)["id"].get<qint64>() - 100), quantity);
                        }
                        break;
                    }
                }
            } else if (edit.contains("item_id")) {
                // New lines are numbered from 5 to 9 within the order's ten, clear of the 0 to 4
                // given out by newOrder(). On order 1001 with 2 lines the next id is 10010 + 9 - 2
                // = 10017.
                const qint64 lineId = order["order_id"].get<qint64>() * 10 + 9 - qint64(lines.size() % 5);
                lines.push_back(line(lineId, int(edit["item_id"].get<qint64>() - 100), edit.value("quantity", qint64(1))));
            }
        }
        if (lines.empty()) {
            return ordersRefuse(422, QStringLiteral("An order keeps at least one item: cancel it instead."),
                                QStringLiteral("يبقى في الطلب صنف واحد على الأقل: ألغِه بدلًا من ذلك."));
        }
        order["items"] = std::move(lines);
        retotal(order);
    } else if (action == QLatin1String("order/item/availability")) {
        const QString availability = ordersTextIn(body, "availability");
        if (availability.isEmpty() || !body.contains("items") || !body["items"].is_array()) {
            return ordersRefuse(422, QStringLiteral("availability and items are required."),
                                QStringLiteral("التوفر والأصناف مطلوبة."));
        }
        if (!allowed({"pending", "placed"})) {
            return forbidden();
        }
        // The availability word alone chooses the next status. The list of items has to be there,
        // but its entries are not read.
        if (availability == QLatin1String("full_available")) {
            next = QStringLiteral("processing");
        } else if (availability == QLatin1String("partial_available")) {
            next = QStringLiteral("Partial N/A");
        } else if (availability == QLatin1String("not_available")) {
            next = QStringLiteral("Full N/A");
        } else {
            return ordersRefuse(422, QStringLiteral("Unknown availability."), QStringLiteral("قيمة التوفر غير معروفة."));
        }
    } else if (action == QLatin1String("order/assign/driver") || action == QLatin1String("sub/order/assign")) {
        const auto driver = idIn(body, "driver_id");
        // The range check also protects the index into demoDrivers() a few lines below.
        if (!driver || *driver < kFirstDriverId || *driver >= kFirstDriverId + kDriverCount) {
            return ordersRefuse(422, QStringLiteral("driver_id is required."), QStringLiteral("السائق مطلوب."));
        }
        // Here the list names the statuses that forbid the action: a driver can be assigned until
        // the order is complete, canceled or returned.
        if (allowed({"complete", "canceled", "return"})) {
            return forbidden();
        }
        const DemoDriver& chosen = demoDrivers()[size_t(*driver - kFirstDriverId)];
        order["driver"] = Ordered{{"id", *driver},
                                  {"name", chosen.name.toStdString()},
                                  {"phone_number", chosen.phone.isEmpty() ? Ordered(nullptr) : Ordered(chosen.phone.toStdString())}};
    } else if (action == QLatin1String("sub/set/ready")) {
        if (!allowed({"sub processing", "sub-pending", "processing"})) {
            return forbidden();
        }
        next = QStringLiteral("ready for pickup");
    } else if (action == QLatin1String("sub/order/create")) {
        if (!body.contains("sub_orders") || !body["sub_orders"].is_array() || body["sub_orders"].empty()) {
            return ordersRefuse(422, QStringLiteral("sub_orders is required."), QStringLiteral("الطلبات الفرعية مطلوبة."));
        }
        // Seeded orders can be "sub processing" with an empty list, so both the list and the
        // status are tested.
        if (!order["sub_orders"].empty() || status == QLatin1String("sub processing")) {
            return ordersRefuse(422, QStringLiteral("This order is already split."), QStringLiteral("هذا الطلب مقسّم بالفعل."));
        }
        // Every line once at its full quantity: lines known by their id one
        // entry each, the others summed per item; per item the sub-orders
        // carry exactly what the order holds.
        std::map<qint64, qint64> held;  // item id → quantity on the order
        std::map<qint64, std::pair<qint64, qint64>> byLine; // line id → item id, quantity
        std::set<qint64> idless;
        for (const Ordered& item : order["items"]) {
            const qint64 itemId = item["id"].get<qint64>();
            held[itemId] += item.value("quantity", qint64(0));
            if (item.contains("line_id") && item["line_id"].is_number_integer()) {
                byLine[item["line_id"].get<qint64>()] = {itemId, item.value("quantity", qint64(0))};
            } else {
                idless.insert(itemId);
            }
        }
        std::map<qint64, qint64> carried;
        std::set<qint64> linesUsed;
        const auto misallocated = [&] {
            return ordersRefuse(422, QStringLiteral("Every item must go whole into exactly one sub-order."),
                                QStringLiteral("يجب أن يذهب كل صنف كاملًا إلى طلب فرعي واحد."));
        };
        for (const Ordered& draft : body["sub_orders"]) {
            const auto responsible = idIn(draft, "responsible_location_id");
            const auto receiver = idIn(draft, "receiver_location_id");
            if (!responsible || !receiver) {
                return ordersRefuse(422, QStringLiteral("Each sub-order needs its locations."),
                                    QStringLiteral("كل طلب فرعي يحتاج مواقعه."));
            }
            if (*responsible <= 0 || *receiver <= 0) {
                return ordersRefuse(422, QStringLiteral("Unknown location."), QStringLiteral("موقع غير معروف."));
            }
            // A draft may leave the driver out, but a key that is there must name a known one:
            // null is refused. The creation loop below relies on this when it indexes
            // demoDrivers().
            if (draft.contains("driver_id")) {
                const auto driver = idIn(draft, "driver_id");
                if (!driver || *driver < kFirstDriverId || *driver >= kFirstDriverId + kDriverCount) {
                    return ordersRefuse(422, QStringLiteral("Unknown driver."), QStringLiteral("سائق غير معروف."));
                }
            }
            if (!draft.contains("items") || !draft["items"].is_array() || draft["items"].empty()) {
                return misallocated();
            }
            for (const Ordered& entry : draft["items"]) {
                const auto itemId = idIn(entry, "item_id");
                const auto quantity = idIn(entry, "quantity");
                if (!itemId || !quantity || *quantity <= 0) {
                    return misallocated();
                }
                // An entry that names a line must match it in item and in full quantity. An entry
                // without a line counts just in the sum per item.
                if (entry.contains("order_item_id")) {
                    const auto lineId = idIn(entry, "order_item_id");
                    const auto found = lineId ? byLine.find(*lineId) : byLine.end();
                    // The insert stands last, so a line is marked as used after its other tests
                    // passed, and a second entry for the same line fails. *lineId can be read
                    // there because a line was found.
                    if (found == byLine.end() || found->second.first != *itemId || found->second.second != *quantity ||
                        idless.contains(*itemId) || !linesUsed.insert(*lineId).second) {
                        return misallocated();
                    }
                }
                carried[*itemId] += *quantity;
            }
        }
        // Comparing the two maps catches items left out, items not on the order and wrong sums at
        // once: with held {100: 1, 101: 2}, a request carrying {100: 1, 101: 1} is refused.
        if (carried != held) {
            return misallocated();
        }
        // The status is tested after the allocation, so a request with both problems is told about
        // the allocation.
        if (!allowed({"pending", "placed", "processing"})) {
            return forbidden();
        }
        Ordered made = Ordered::array();
        for (size_t i = 0; i < body["sub_orders"].size(); ++i) {
            // Ids are taken here, after the last refusal, so a refused split uses up none.
            const qint64 id = place.nextSubId++;
            const Ordered& draft = body["sub_orders"][i];
            Ordered sub = newSubOrder(place, id, order, QStringLiteral("sub-pending"), int(i));
            if (const auto driver = idIn(draft, "driver_id")) {
                const DemoDriver& chosen = demoDrivers()[size_t(*driver - kFirstDriverId)];
                sub["driver"] = Ordered{{"id", *driver}, {"name", chosen.name.toStdString()}};
            } else {
                sub["driver_status"] = "waiting for assignment";
            }
            place.subOrders[id] = sub;
            // The parent keeps its sub-orders without their "order" part, which would repeat the
            // parent inside itself. The full version stays in place.subOrders.
            Ordered copy = sub;
            copy.erase("order");
            made.push_back(withIds(copy));
        }
        order["sub_orders"] = std::move(made);
        next = QStringLiteral("sub processing");
    }

    // The status from before the change; the frame sends it as "old_status". For an action without
    // a next status, old and new are the same.
    const QString old = status;
    if (next) {
        order["status"] = next->toStdString();
        order["localized_status"] = labelOf(*next);
        if (order.contains("current_status_entry")) {
            order["current_status_entry"] = Ordered{{"name", next->toStdString()}};
        }
    }
    // Must run before "changed_at" is filled in, because that takes over the new "updated_at";
    // both then show the same second. Sub-orders have no "current_status_entry" and skip that
    // part.
    touch(place, order);
    if (order.contains("current_status_entry") && next) {
        order["current_status_entry"]["changed_at"] = order["updated_at"];
    }

    // A sub-order is wrapped under "sub_order" in its frame, while an order's fields lie at the
    // top level beside the event's own.
    Ordered data = onSub ? Ordered{{"sub_order", order}} : order;
    data["feature_type"] = onSub ? "suborder-management" : "order-management";
    const QString event = onSub ? QStringLiteral("flutter-suborder-updated") : QStringLiteral("flutter-order-updated");
    data["type"] = event.toStdString();
    data["old_status"] = old.toStdString();
    // Counted after the status changed, so the client gets the new numbers. The frame carries the
    // counts of the changed kind, the answer below those of both kinds.
    data[onSub ? "sub_order_statuses" : "order_statuses"] = counts(place, onSub);
    publish(tenant, locationId, event, std::move(data));

    // Reached by accepted calls alone, with the numeric id from the stored order and the body as
    // it was sent.
    m_accepted.push_back(Accepted{path, order.contains("order_id") ? order["order_id"].get<qint64>()
                                                                    : order["sub_order_id"].get<qint64>(),
                                  body});
    Ordered answer{{"status", "success"}};
    if (!m_quirks.omitMessage) {
        answer["message"] = message;
    }
    // For the sub-order actions this key holds the sub-order.
    answer["order"] = withIds(order);
    answer["order_statuses"] = counts(place, false);
    answer["sub_order_statuses"] = counts(place, true);
    return {200, ordersDump(answer)};
}

// Filters the whole list first and then cuts out one page of 15, so the link to the next page
// depends on the number of matches. A missing, zero or negative page counts as page 1, and a page
// past the end is empty with no next link.
OrdersDesk::Answer OrdersDesk::drivers(const QString& host, const Seen& seen)
{
    const int page = std::max(1, first(seen, QStringLiteral("page")).toInt());
    const QString search = first(seen, QStringLiteral("search")).trimmed();
    Ordered data = Ordered::array();
    std::vector<const DemoDriver*> matching;
    for (const DemoDriver& driver : demoDrivers()) {
        // Name and phone may match in part, the id must match in full.
        if (search.isEmpty() || driver.name.contains(search, Qt::CaseInsensitive) || driver.phone.contains(search) ||
            QString::number(driver.id) == search) {
            matching.push_back(&driver);
        }
    }
    const size_t perPage = 15;
    for (size_t i = (page - 1) * perPage; i < std::min(matching.size(), page * perPage); ++i) {
        const DemoDriver& driver = *matching[i];
        const QString given = driver.name.section(QLatin1Char(' '), 0, 0);
        data.push_back(Ordered{{"id", driver.id},
                               {"name", driver.name.toStdString()},
                               {"employee_id", driver.id + 9000},
                               {"phone_number", driver.phone.isEmpty() ? Ordered(nullptr) : Ordered(driver.phone.toStdString())},
                               {"first_name", {{"en", given.toStdString()}, {"ar", given.toStdString()}}}});
    }
    Ordered next = nullptr;
    if (page * perPage < matching.size()) {
        // The link is absolute and normally points at the requesting host. The quirk puts another
        // host there, so a test can see how the client treats a link that leads elsewhere.
        const QString nextHost = m_quirks.driversNextHost.value_or(host);
        QString url = QStringLiteral("https://%1%2?page=%3").arg(nextHost, kDrivers).arg(page + 1);
        if (!search.isEmpty()) {
            // Added after arg() has run, since an escape such as %20 in the search would otherwise
            // be taken for a place marker.
            url += QStringLiteral("&search=") + QString::fromLatin1(QUrl::toPercentEncoding(search));
        }
        next = url.toStdString();
    }
    return {200, ordersDump(Ordered{{"status", "success"}, {"data", data}, {"pagination", {{"next_page_url", next}}}})};
}

// Returns the signed address of a web page; "collect" leads to the path /web/collect with the
// signature sig-collect. The quirks replace one part at a time, and a forced status wins over the
// others.
OrdersDesk::Answer OrdersDesk::webUrl(const QString& host, const QString& what)
{
    if (m_quirks.webUrlStatus) {
        return ordersRefuse(*m_quirks.webUrlStatus, QStringLiteral("The page cannot be signed now."),
                            QStringLiteral("تعذر توقيع الصفحة الآن."));
    }
    const QString scheme = m_quirks.webUrlScheme.value_or(QStringLiteral("https"));
    // For the "file" scheme the whole address is fixed, so the host quirk has no effect on it.
    QString url = scheme == QLatin1String("file")
                      ? QStringLiteral("file:///etc/passwd")
                      : QStringLiteral("%1://%2/web/%3?signature=sig-%3").arg(scheme, m_quirks.webUrlHost.value_or(host), what);
    // The answer stays a success with an empty "web_url", so the client has to look at the text
    // and not just at the status.
    if (m_quirks.webUrlEmpty) {
        url.clear();
    }
    return {200, ordersDump(Ordered{{"status", "success"}, {"data", {{"web_url", url.toStdString()}}}})};
}

// Counts how many of this location's orders and sub-orders each driver holds, whatever their
// status, so completed ones count too. Drivers without any are listed with 0.
OrdersDesk::Answer OrdersDesk::driverCounts(const Location& place, const Seen& seen)
{
    const int page = std::max(1, first(seen, QStringLiteral("page")).toInt());
    const QString search = first(seen, QStringLiteral("search")).trimmed();
    std::map<qint64, qint64> carried;
    for (const auto* book : {&place.orders, &place.subOrders}) {
        for (const auto& [id, order] : *book) {
            if (order.contains("driver") && order["driver"].is_object()) {
                ++carried[order["driver"].value("id", qint64(0))];
            }
        }
    }
    std::vector<qint64> matching;
    for (qint64 id = kFirstDriverId; id < kFirstDriverId + kDriverCount; ++id) {
        // The names here are "Driver" and the id, not those of demoDrivers(), and the search runs
        // on that English text.
        if (search.isEmpty() || QStringLiteral("Driver %1").arg(id).contains(search, Qt::CaseInsensitive)) {
            matching.push_back(id);
        }
    }
    const int perPage = 15;
    // Rounds up: 31 matches give (31 + 14) / 15 = 3 pages. No match still gives one page.
    // "current_page" repeats the page asked for, even when it lies past the last one.
    const int lastPage = std::max(1, int((matching.size() + perPage - 1) / perPage));
    Ordered data = Ordered::array();
    for (size_t i = size_t((page - 1) * perPage); i < std::min(matching.size(), size_t(page * perPage)); ++i) {
        const qint64 id = matching[i];
        data.push_back(Ordered{{"id", id},
                               {"name", {{"en", QStringLiteral("Driver %1").arg(id).toStdString()},
                                         {"ar", QStringLiteral("السائق %1").arg(id).toStdString()}}},
                               {"total_count", carried[id]}});
    }
    return {200, ordersDump(Ordered{{"status", "success"},
                                    {"data", data},
                                    {"pagination", {{"current_page", page}, {"last_page", lastPage}}}})};
}

// The list is the same for each location and fits on one page, so the next link is null. Id 9 is
// also the destination newSubOrder() writes.
OrdersDesk::Answer OrdersDesk::receivingLocations(const Seen& seen)
{
    const QString search = first(seen, QStringLiteral("search")).trimmed();
    struct Place {
        qint64 id;
        const char* en;
        const char* ar;
    };
    const Place places[] = {{9, "Malqa branch", "فرع الملقا"},
                            {12, "Nakheel kitchen", "مطبخ النخيل"},
                            {15, "Diriyah branch", "فرع الدرعية"}};
    Ordered data = Ordered::array();
    for (const Place& place : places) {
        if (search.isEmpty() || QString::fromUtf8(place.en).contains(search, Qt::CaseInsensitive) ||
            QString::fromUtf8(place.ar).contains(search)) {
            data.push_back(Ordered{{"id", place.id}, {"name", {{"en", place.en}, {"ar", place.ar}}}});
        }
    }
    return {200, ordersDump(Ordered{{"status", "success"}, {"data", data}, {"pagination", {{"next_page_url", nullptr}}}})};
}

// Generates the catalogue from the index i, filters it and then cuts out the page. Ids are 100 +
// i, and operate() turns an id back into i to check stock and options, so the rules in this loop
// and there must agree.
OrdersDesk::Answer OrdersDesk::catalogItems(const Seen& seen)
{
    const int page = std::max(1, first(seen, QStringLiteral("page")).toInt());
    // Without per_page a page holds one item, as in listing().
    const int perPage = std::clamp(first(seen, QStringLiteral("per_page")).toInt(), 1, 100);
    const QString search = first(seen, QStringLiteral("search")).trimmed();
    const QString category = first(seen, QStringLiteral("category_id"));
    std::vector<Ordered> matching;
    for (int i = 0; i < m_catalogItems; ++i) {
        const int pick = i % 5;
        // Items are dealt to the categories in turn: with 4 categories, index 5 falls into
        // category 2. The lower limit of 1 prevents a division by zero when there are no
        // categories.
        const qint64 categoryId = 1 + i % std::max(1, m_catalogCategories);
        const QString en = QStringLiteral("%1 %2").arg(QString::fromUtf8(kItemsEn[pick])).arg(i + 1);
        const QString ar = QStringLiteral("%1 %2").arg(QString::fromUtf8(kItemsAr[pick])).arg(i + 1);
        if (!search.isEmpty() && !en.contains(search, Qt::CaseInsensitive) && !ar.contains(search)) {
            continue;
        }
        if (!category.isEmpty() && category != QString::number(categoryId)) {
            continue;
        }
        const int price = 8 + pick * 3;
        Ordered item{{"id", 100 + i},
                     {"name", {{"en", en.toStdString()}, {"ar", ar.toStdString()}}},
                     {"pricing",
                      {{"price", QString::number(price, 'f', 2).toStdString()},
                       {"price_incl_tax", QString::number(price * 1.15, 'f', 2).toStdString()},
                       {"tax_percent", "15"},
                       {"has_inclusive_price", false}}},
                     {"image", QStringLiteral("https://cdn.invalid/items/%1.jpg").arg(100 + i).toStdString()},
                     {"calories", QString::number(120 + 15 * pick).toStdString()},
                     {"ingredients", Ordered::array({Ordered{{"name", {{"en", "Dates"}, {"ar", "تمر"}}}, {"is_active", true}}})},
                     {"allergens", Ordered::array({"Milk"})},
                     {"requires_modifier_selection", i % 6 == 0},
                     {"category",
                      {{"id", categoryId},
                       {"name", {{"en", QStringLiteral("Category %1").arg(categoryId).toStdString()},
                                 {"ar", QStringLiteral("الفئة %1").arg(categoryId).toStdString()}}}}}};
        // Two of three items have a tracked stock. The others have no "quantity" at all, which a
        // client must not read as sold out.
        if (i % 3 != 2) {
            item["quantity"] = i % 10 == 7 ? 0 : 5 + i % 20; // some tracked items sold out
        }
        // Groups, sizes and extras carry a sort_order that differs from the order they are sent
        // in, so a client has to sort them. i divides by 3 here and the two group ids start 10
        // apart, so a size group and an extras group do not share an id.
        if (i % 3 == 0) {
            item["modifier_groups"] = Ordered::array(
                {Ordered{{"id", 70 + i},
                         {"name", {{"en", "Size"}, {"ar", "الحجم"}}},
                         {"kind", "choice"},
                         {"is_required", true},
                         {"selection_mode", "single"},
                         {"sort_order", 2},
                         {"options", Ordered::array({Ordered{{"id", 701}, {"name", {{"en", "Large"}, {"ar", "كبير"}}},
                                                             {"price_adjustment", "3.00"}, {"sort_order", 2}},
                                                     Ordered{{"id", 700}, {"name", {{"en", "Regular"}, {"ar", "عادي"}}},
                                                             {"is_free", true}, {"sort_order", 1}}})}},
                 Ordered{{"id", 80 + i},
                         {"name", {{"en", "Extras"}, {"ar", "إضافات"}}},
                         {"kind", "add"},
                         {"max_selections", 2},
                         {"sort_order", 1},
                         {"options", Ordered::array({Ordered{{"id", 7}, {"name", {{"en", "Extra shot"}, {"ar", "جرعة إضافية"}}},
                                                             {"price_adjustment", "2.00"}}})}}});
        }
        matching.push_back(std::move(item));
    }
    Ordered list = Ordered::array();
    for (size_t i = size_t((page - 1) * perPage); i < std::min(matching.size(), size_t(page * perPage)); ++i) {
        list.push_back(matching[i]);
    }
    // True when matches remain after this page. The link is a path without a host, unlike the
    // absolute one drivers() sends.
    const bool more = size_t(page * perPage) < matching.size();
    return {200, ordersDump(Ordered{{"status", "success"},
                                    {"data",
                                     {{"items", list},
                                      {"pagination",
                                       {{"next_page_url", more ? Ordered(QStringLiteral("%1?page=%2").arg(kCatalogItems).arg(page + 1).toStdString())
                                                         : Ordered()}}}}}})};
}

// Ids run from 1 without gaps, so the page follows from the numbers alone: page 2 with 10 a page
// gives 11 to 20, cut at m_catalogCategories. The ids are those catalogItems() puts on its items.
OrdersDesk::Answer OrdersDesk::catalogCategories(const Seen& seen)
{
    const int page = std::max(1, first(seen, QStringLiteral("page")).toInt());
    const int perPage = std::clamp(first(seen, QStringLiteral("per_page")).toInt(), 1, 100);
    Ordered list = Ordered::array();
    for (int id = (page - 1) * perPage + 1; id <= std::min(m_catalogCategories, page * perPage); ++id) {
        list.push_back(Ordered{{"id", id},
                               {"name", {{"en", QStringLiteral("Category %1").arg(id).toStdString()},
                                         {"ar", QStringLiteral("الفئة %1").arg(id).toStdString()}}}});
    }
    const bool more = page * perPage < m_catalogCategories;
    return {200, ordersDump(Ordered{{"status", "success"},
                                    {"categories", list},
                                    {"pagination",
                                     {{"next_page_url",
                                       more ? Ordered(QStringLiteral("%1?page=%2").arg(kCatalogCategories).arg(page + 1).toStdString())
                                      : Ordered()}}}})};
}

// Describes the filter fields a client can offer. Option values are the wire texts stored on the
// orders, and labels come from the same tables, so a new status or method shows here once it is
// added to a list below.
OrdersDesk::Answer OrdersDesk::config()
{
    // The kind of order is spelled "sub-order" here, with a hyphen, while the listing's order_type
    // uses "sub_order".
    const auto statusField = [](const char* orderType, const char* reqKey, const char* en, const char* ar,
                                std::initializer_list<const char*> statuses) {
        Ordered options = Ordered::array();
        for (const char* status : statuses) {
            const Ordered label = labelOf(QString::fromLatin1(status));
            options.push_back(Ordered{{"value", status}, {"name_en", label["en"]}, {"name_ar", label["ar"]}});
        }
        return Ordered{{"order-type", orderType},
                       {"display", {{"en", en}, {"ar", ar}}},
                       {"has_options", true},
                       {"options", options},
                       {"meta", {{"req_key", reqKey}, {"datatype", "array"}, {"input_type", "select"}, {"supports_multiple", true}}},
                       {"is_displayed", true}};
    };
    // Takes pointers to table rows, so the texts are the ones newOrder() writes. Unlike the status
    // fields, these have no "is_displayed".
    const auto choiceField = [](const char* orderType, const char* reqKey, const char* en, const char* ar,
                                std::initializer_list<const Method*> methods) {
        Ordered options = Ordered::array();
        for (const Method* method : methods) {
            options.push_back(Ordered{{"value", method->wire}, {"name_en", method->en}, {"name_ar", method->ar}});
        }
        return Ordered{{"order-type", orderType},
                       {"display", {{"en", en}, {"ar", ar}}},
                       {"has_options", true},
                       {"options", options},
                       {"meta", {{"req_key", reqKey}, {"datatype", "array"}, {"input_type", "select"}, {"supports_multiple", true}}}};
    };
    Ordered fields = Ordered::array();
    fields.push_back(statusField("order", "filters[order_status]", "Order status", "حالة الطلب",
                                 {"pending", "placed", "waiting for assignment", "processing", "ready for pickup",
                                  "complete", "canceled", "pending_payment", "Partial N/A", "Full N/A", "holded", "Issue"}));
    fields.push_back(statusField("sub-order", "filters[sub_order_status]", "Sub-order status", "حالة الطلب الفرعي",
                                 {"sub-pending", "sub processing", "processing", "ready for pickup", "complete"}));
    fields.push_back(choiceField("order", "shipping_method", "Shipping", "طريقة الشحن",
                                 {&kShipping[0], &kShipping[1], &kShipping[2], &kShipping[3]}));
    fields.push_back(choiceField("order", "payment_method", "Payment", "طريقة الدفع", {&kPayment[0], &kPayment[1]}));
    // This field has neither "order-type" nor options, so a client must cope with both missing.
    fields.push_back(Ordered{{"display", {{"en", "Created"}, {"ar", "تاريخ الإنشاء"}}},
                             {"meta", {{"req_key", "created_at"}, {"datatype", "string"}, {"input_type", "date_range"},
                                       {"format", "yyyy-MM-dd"}}}});
    // Added on request: a field whose options come from an address the test chooses, which may be
    // one the client should not follow.
    if (m_quirks.driverFieldUrl) {
        fields.push_back(Ordered{{"order-type", "order"},
                                 {"display", {{"en", "Driver"}, {"ar", "السائق"}}},
                                 {"has_api", true},
                                 {"api", {{"full_url", m_quirks.driverFieldUrl->toStdString()}, {"allow_search", true}}},
                                 {"meta", {{"req_key", "driver_id"}, {"input_type", "select"}}}});
    }
    Ordered body{{"status", "success"},
                 {"data", fields},
                 {"on_site_delivery", {{"sub_orders", m_quirks.subOrderPolicy.toStdString()}}}};
    // Puts the whole answer, its own "data" included, one level deeper under another "data".
    if (m_quirks.configNested) {
        body = Ordered{{"message", {{"en", "Configuration"}, {"ar", "الإعدادات"}}}, {"data", body}};
    }
    return {200, ordersDump(body)};
}

// Makes one change per call for a live demo: the lowest order id that can still move goes one step
// on, or a new order arrives. It works on the stored orders directly, so nothing is added to
// m_seen or m_accepted.
void OrdersDesk::trafficStep(const QString& tenant, qint64 locationId)
{
    Location& place = location(tenant, locationId);
    // The counter rises on each call and is shared by the locations: calls 4, 8 and 12 place an
    // order. A location without orders gets one at once.
    if (++m_trafficSteps % 4 == 0 || place.orders.empty()) {
        (void)placeOrder(tenant, locationId);
        return;
    }
    // The walk starts at the lowest id and stops after one change, so an order goes from
    // processing through ready to complete before a later one moves. Orders in other statuses are
    // passed over, and when none can move a new one is placed.
    for (auto& [id, order] : place.orders) {
        const QString status = ordersTextIn(order, "status");
        QString next;
        if (status == QLatin1String("pending") || status == QLatin1String("placed")) {
            next = QStringLiteral("processing");
        } else if (status == QLatin1String("processing")) {
            next = QStringLiteral("ready for pickup");
        } else if (status == QLatin1String("ready for pickup")) {
            next = QStringLiteral("complete");
        } else {
            continue;
        }
        order["status"] = next.toStdString();
        order["localized_status"] = labelOf(next);
        touch(place, order);
        Ordered data = order;
        data["feature_type"] = "order-management";
        data["type"] = "flutter-order-updated";
        // "status" was read before the change, so it still holds the old value. The counts on the
        // next line are taken after it.
        data["old_status"] = status.toStdString();
        data["order_statuses"] = counts(place, false);
        publish(tenant, locationId, QStringLiteral("flutter-order-updated"), std::move(data));
        return;
    }
    (void)placeOrder(tenant, locationId);
}

} // namespace zarvo::devbackend
