/*
 * Plays the server side of a delivery driver's work in memory: orders with optional sections, a
 * wallet, and a log of the steps taken. The constructor seeds the data; route() then decides
 * whether a request belongs here, turns the bearer into a driver id and passes on to dashboard(),
 * wallet(), collect() or operate(). operate() changes the entries of m_orders in place, moves
 * m_clockMinute forward for their time stamps and announces the result through emitFrame(). The
 * stored "driver_id" and "grouped" keys are for this desk alone: listed() and listedSub() take
 * them out of what clients receive.
 */
#include "driver_desk.h"

#include "form_parts.h"

#include "backend_store.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrlQuery>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zarvo::devbackend {

using json = nlohmann::json;

namespace {

// The members of `extra` are written after the base ones, so an extra "message" or "status" would
// replace them. A "data" member, as the steps in operate() pass it, ends up beside the two.
QByteArray driverMessage(const char* en, const char* ar, const char* status = "success", json extra = json::object())
{
    json body{{"message", {{"en", en}, {"ar", ar}}}, {"status", status}};
    for (auto& [key, value] : extra.items()) {
        body[key] = value;
    }
    return QByteArray::fromStdString(body.dump());
}

// 422 is the usual refusal; the photo checks pass 413 and 415 instead.
DriverDesk::Answer driverRefuse(const char* en, const char* ar, int status = 422) { return {status, driverMessage(en, ar, "error")}; }

json location(int id, const char* nameEn, const char* nameAr, const char* districtEn, const char* districtAr, double lat,
              double lng)
{
    return {{"id", id},
            {"name", {{"en", nameEn}, {"ar", nameAr}}},
            {"address",
             {{"latitude", lat},
              {"longitude", lng},
              {"city", {{"arabic_name", "الرياض"}, {"english_name", "Riyadh"}}},
              {"district", {{"arabic_name", districtAr}, {"english_name", districtEn}}}}}};
}

json olayaStore() { return location(11, "Main branch", "الفرع الرئيسي", "Olaya", "العليا", 24.6937, 46.6853); }
json malqaHome() { return location(31, "Home", "المنزل", "Al Malqa", "الملقا", 24.8121, 46.6107); }
json hittinHall() { return location(32, "Hittin hall", "قاعة حطين", "Hittin", "حطين", 24.7628, 46.6012); }

json statusOf(const std::string& en)
{
    // "processing" and "sub processing" share one Arabic text, so code must tell statuses apart by
    // "en", as statusText() does. A status that is not in the table is sent with its English text
    // in both languages.
    static const std::map<std::string, std::string> arabic{{"pending", "قيد الانتظار"},
                                                           {"processing", "جارٍ المعالجة"},
                                                           {"sub processing", "جارٍ المعالجة"},
                                                           {"ready for pickup", "جاهز للاستلام"},
                                                           {"picked up", "تم الاستلام"},
                                                           {"on the way", "في الطريق"},
                                                           {"complete", "تم التسليم"},
                                                           {"holded", "معلق"},
                                                           {"return", "مرتجع"},
                                                           {"canceled", "ملغى"}};
    const auto it = arabic.find(en);
    return {{"en", en}, {"ar", it == arabic.end() ? en : it->second}};
}

// Turns a counter into a time on one fixed day, so that stamps do not depend on the real clock.
// stamp(75) is 09:15: 8 + 75 / 60 gives the hour 9, and 75 % 60 the minute 15. Hours run from 08
// to 19 and start over at 720, so stamps sort in the order of the counter only below that.
std::string stamp(int minute)
{
    return QStringLiteral("2026-12-18T%1:%2:00Z")
        .arg(8 + (minute / 60) % 12, 2, 10, QLatin1Char('0'))
        .arg(minute % 60, 2, 10, QLatin1Char('0'))
        .toStdString();
}

// A delivery slot ending `minutes` from the back-end's own clock.
json periodEnding(int minutes)
{
    // Unlike stamp(), this uses the real clock, and the slot lasts one hour. For -5 it began 65
    // minutes ago and ended 5 minutes ago. Start and end are sent in UTC, while the display text
    // is in local time.
    const QDateTime end = QDateTime::currentDateTimeUtc().addSecs(qint64(minutes) * 60);
    const QDateTime start = end.addSecs(-3600);
    const auto hm = [](const QDateTime& t) { return t.toLocalTime().toString(QStringLiteral("h:mm AP")); };
    return {{"start", start.toString(Qt::ISODate).toStdString()},
            {"end", end.toString(Qt::ISODate).toStdString()},
            {"display", QString(hm(start) + QStringLiteral(" - ") + hm(end)).toStdString()}};
}

// The statuses that need nothing more from the driver. The same test splits the dashboard's two
// lists, leaves an order out of toCollect(), and refuses issues and new assignments.
bool finished(const std::string& status)
{
    return status == "complete" || status == "holded" || status == "return" || status == "canceled";
}

// at() throws when the status is missing, so orders and sections have to be stored with a
// "localized_status" that holds "en".
std::string statusText(const json& entry) { return entry.at("localized_status").at("en").get<std::string>(); }

// Money is added up in hundredths as integers, and the amount may come as a number or as text.
// Rounding instead of cutting keeps "19.90" at 1990 even if the product in floating point lands
// just below it. Text that is no number counts as 0.
qint64 driverHalalasOf(const json& amount)
{
    if (amount.is_number()) {
        return qint64(std::llround(amount.get<double>() * 100));
    }
    return qint64(std::llround(QString::fromStdString(amount.get<std::string>()).toDouble() * 100));
}

// The way back from driverHalalasOf(), always with two decimals: 5725 gives "57.25" and 3000 gives
// "30.00".
std::string riyalText(qint64 halalas) { return QString::number(double(halalas) / 100.0, 'f', 2).toStdString(); }

// The two methods where the money is still to be taken at the door or on site. A "Credit Card"
// order is not collectible, whatever its payment record says.
bool collectible(const json& order)
{
    const std::string method = order.at("payment_method").get<std::string>();
    return method == "Cash On Delivery" || method == "Pay At Location";
}

bool paid(const json& order) { return order.at("payment").at("is_paid").get<bool>(); }

// The parts of a multipart form by name (the last of a repeated name).
std::map<QString, FormPart> formParts(const QByteArray& raw)
{
    std::map<QString, FormPart> out;
    for (FormPart& part : formPartList(raw)) {
        // std::move() is just a cast here: the map has copied the name as its key before the
        // assignment empties the part.
        out[part.name] = std::move(part);
    }
    return out;
}

// JPEG and PNG, by their first bytes (a name says nothing).
bool isPhoto(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xD8\xFF") || bytes.startsWith("\x89PNG\r\n\x1A\n");
}

} // namespace

// A new desk starts from the same orders; just the delivery periods depend on when it was built.
DriverDesk::DriverDesk(BackendStore& store) : m_store(store) { seed(); }

// Stores an order under its own "id", replacing one with the same id, and returns it as its driver
// would see it. The stored copy keeps the internal keys that the returned one lacks.
json DriverDesk::putOrder(qint64 driverId, json order)
{
    order["driver_id"] = driverId;
    if (order.contains("sub_orders")) {
        for (json& sub : order.at("sub_orders")) {
            // Sections that name no driver inherit the order's. A "driver_id" of 0 counts as
            // named, so a section that is meant to be unassigned stays so.
            if (!sub.contains("driver_id")) {
                sub["driver_id"] = driverId;
            }
        }
    }
    const qint64 id = order.at("id").get<qint64>();
    m_orders[id] = order;
    return listed(order, driverId);
}

void DriverDesk::seed()
{
    int minute = 0;
    // Members of a braced list are evaluated from left to right, so the ++minute in "updated_at"
    // comes before the stamps further down that reuse the minute. Moving that entry would shift
    // them. The first order built gets 08:01 throughout.
    const auto order = [&](qint64 id, const char* status, const char* payment, const char* paymentAr, const char* shipping,
                           const char* total) {
        const std::string ref = "ORD-" + std::to_string(id);
        // The payment text alone decides the payment record: "Credit Card" yields a paid order
        // with method "credit" and a "paid_at", and other texts yield an unpaid one with nulls.
        const bool prepaid = std::string(payment) == "Credit Card";
        return json{{"order_type", "order"},
                    {"id", id},
                    {"reference_number", ref},
                    {"localized_status", statusOf(status)},
                    {"payment_method", payment},
                    {"customer_payment_method", prepaid ? json("credit") : json(nullptr)},
                    {"localized_payment_method", {{"en", payment}, {"ar", paymentAr}}},
                    {"shipping_method", shipping},
                    {"total_price", total},
                    {"created_at", "2026-12-18 09:00:00"},
                    {"updated_at", stamp(++minute)},
                    {"shipping_details_updated_at", stamp(minute)},
                    {"shipping", {{"pickup_location", olayaStore()}, {"dropoff_location", malqaHome()}}},
                    {"customer", {{"name", "Huda Saleh"}, {"phone_number", "+966 50 000 0031"}}},
                    {"latest_status", {{"id", id}, {"name", status}, {"changed_by", "system"}, {"reason", ""}, {"order_id", id},
                                       {"updated_at", stamp(minute)}}},
                    {"items", json::array({json{{"id", 1}, {"name", "Water 12x"}, {"sku", "W-12"}, {"quantity", "2"}},
                                           json{{"id", 2}, {"name", "Dates box"}, {"sku", "D-500"}, {"quantity", "1"}}})},
                    {"payment", {{"method", payment},
                                 {"is_paid", prepaid},
                                 {"customer_payment_method", prepaid ? json("credit") : json(nullptr)},
                                 {"paid_at", prepaid ? json(stamp(minute)) : json(nullptr)},
                                 {"total_price", total},
                                 {"payments", json::array()}}}};
    };
    // A section takes its own minute from the same counter. In the split order below, the order
    // gets minute 4 and its sections 5, 6 and 7. It has no "latest_status", which step() in
    // operate() allows for.
    const auto sub = [&](qint64 id, const std::string& ref, qint64 orderId, const char* status, qint64 driver) {
        json out{{"id", id},
                 {"localized_status", statusOf(status)},
                 {"order_reference_number", ref},
                 {"order_id", orderId},
                 {"shipping", {{"pickup_location", olayaStore()}, {"dropoff_location", hittinHall()}}},
                 {"created_at", "2026-12-18 09:00:00"},
                 {"updated_at", stamp(++minute)},
                 {"shipping_details_updated_at", stamp(minute)},
                 {"items", json::array({json{{"id", 3}, {"name", "Tray of sweets"}, {"sku", "T-1"}, {"quantity", "1"}}})},
                 {"driver_id", driver}};
        return out;
    };
    json cod = order(kCodHome, "ready for pickup", "Cash On Delivery", "الدفع عند الاستلام", "Home Delivery", "57.25");
    cod["delivery_period"] = periodEnding(25);
    putOrder(kDemoDriver, cod);
    json onTheWay = order(kCodOnTheWay, "on the way", "Cash On Delivery", "الدفع عند الاستلام", "Home Delivery", "120.00");
    // A negative value puts the whole slot in the past, so this order is already late when the
    // desk starts.
    onTheWay["delivery_period"] = periodEnding(-5);
    putOrder(kDemoDriver, onTheWay);
    json prepaid = order(kPrepaidHome, "picked up", "Credit Card", "بطاقة ائتمان", "Home Delivery", "45.50");
    prepaid["delivery_period"] = periodEnding(95);
    putOrder(kDemoDriver, prepaid);
    // Three sections: one the second driver's (delivered), one delivered,
    // one waiting at the store: its completion is the last and waits for
    // the payment.
    json split = order(kOnSiteSplit, "sub processing", "Pay At Location", "الدفع في الموقع", "On Site Delivery", "87.50");
    split["shipping"]["dropoff_location"] = hittinHall();
    split["sub_orders"] = json::array({sub(1041, "ORD-1004", kOnSiteSplit, "complete", kSecondDriver),
                                       sub(1042, "ORD-1004", kOnSiteSplit, "complete", kDemoDriver),
                                       sub(1043, "ORD-1004", kOnSiteSplit, "ready for pickup", kDemoDriver)});
    putOrder(kDemoDriver, split);
    json undecided = order(kOnSiteUndecided, "pending", "Pay At Location", "الدفع في الموقع", "On Site Delivery", "64.00");
    undecided["shipping"]["dropoff_location"] = hittinHall();
    putOrder(kDemoDriver, undecided);
    json whole = order(kOnSiteWhole, "processing", "Credit Card", "بطاقة ائتمان", "On Site Delivery", "30.00");
    whole["shipping"]["dropoff_location"] = hittinHall();
    putOrder(kDemoDriver, whole);
    // Unpaid and payable in cash, yet "holded" counts as finished, so its 19.90 is left out of
    // what the driver has still to collect.
    json held = order(kHeldIssue, "holded", "Cash On Delivery", "الدفع عند الاستلام", "Home Delivery", "19.90");
    held["latest_status"]["reason"] = "Customer not responding to calls";
    putOrder(kDemoDriver, held);
    json delivered = order(kDelivered, "complete", "Credit Card", "بطاقة ائتمان", "Home Delivery", "210.00");
    delivered["latest_status"]["reason"] = "Left with the building guard";
    // The two payments, 110.00 and 100.00, add up to the order's total of 210.00. Keep them in
    // step when one is changed.
    delivered["payment"]["payments"] = json::array(
        {json{{"id", 1}, {"payment_method", "cash"}, {"amount", "110.00"}, {"last_four_digits_of_card_number", nullptr},
              {"card_scheme", nullptr}},
         json{{"id", 2}, {"payment_method", "credit"}, {"amount", "100.00"}, {"last_four_digits_of_card_number", "4821"},
              {"card_scheme", "mada"}}});
    delivered["payment"]["driver"] = {{"id", kDemoDriver}, {"name", "Demo Driver"}, {"phone_number", "+966500000012"}};
    putOrder(kDemoDriver, delivered);
    // Sections handed to the driver alone, listed as a group under their order.
    json group = order(kGroupOrder, "sub processing", "Credit Card", "بطاقة ائتمان", "Sub", "40.00");
    group["sub_orders"] = json::array({sub(1051, "ORD-1050", kGroupOrder, "ready for pickup", kDemoDriver),
                                       sub(1052, "ORD-1050", kGroupOrder, "on the way", kDemoDriver)});
    // The flag changes how the order is treated: the dashboard lists its sections under their
    // reference, ownOrder() in operate() does not find it as a whole, and changes go out as
    // sub-order frames.
    group["grouped"] = true;
    putOrder(kDemoDriver, group);
    putOrder(kSecondDriver, order(kSecondDriversOrder, "ready for pickup", "Cash On Delivery", "الدفع عند الاستلام",
                                  "Home Delivery", "15.00"));
    // The courier's three open orders.
    json courierCod = order(kCourierCod, "ready for pickup", "Cash On Delivery", "الدفع عند الاستلام", "Home Delivery",
                            "33.00");
    courierCod["delivery_period"] = periodEnding(40);
    putOrder(kCourier, courierCod);
    json courierOnTheWay =
        order(kCourierOnTheWay, "on the way", "Credit Card", "بطاقة ائتمان", "Home Delivery", "78.25");
    courierOnTheWay["delivery_period"] = periodEnding(15);
    putOrder(kCourier, courierOnTheWay);
    json courierPickedUp =
        order(kCourierPickedUp, "picked up", "Cash On Delivery", "الدفع عند الاستلام", "Home Delivery", "12.50");
    courierPickedUp["delivery_period"] = periodEnding(70);
    putOrder(kCourier, courierPickedUp);

    // Forty wallet rows, newest first: order payments and hand-overs.
    json rows = json::array();
    // Counting down puts the highest id and the latest stamp first. Each fourth row is a
    // hand-over: row 40 is a transfer of -75.00 without an order, row 39 a credit of 25.00 for
    // order "939". Thirty credits of 25.00 and ten transfers of -75.00 cancel out, in line with
    // the 0 collected below.
    for (int i = 40; i >= 1; --i) {
        const bool credit = i % 4 != 0;
        rows.push_back({{"facilitated_by", credit ? "Huda Saleh" : "Collector Ali"},
                        {"type", credit ? "credit" : "transfer"},
                        {"transaction_id", i},
                        {"account_type", i % 3 == 0 ? "credit_card" : "cash"},
                        {"order_id", credit ? json(std::to_string(900 + i)) : json(nullptr)},
                        {"date", stamp(i)},
                        {"amount", credit ? "25.00" : "-75.00"}});
    }
    m_transactions[kDemoDriver] = rows;
    // These two drivers start with an empty list, which the wallet shows as no rows and a total of
    // 0.
    m_transactions[kSecondDriver] = json::array();
    m_transactions[kCourier] = json::array();
    m_collected[kDemoDriver] = 0;
}

// Builds the copy of a section that one viewer receives. The internal "driver_id" is replaced by
// "is_assigned_to_you" and a "driver" object, so the same section reads differently for two
// drivers.
json DriverDesk::listedSub(const json& sub, qint64 viewer) const
{
    json out = sub;
    const qint64 holder = sub.value("driver_id", qint64(0));
    out.erase("driver_id");
    out["is_assigned_to_you"] = holder == viewer;
    if (holder == kSecondDriver) {
        // Written over whatever was stored, so a section of the second driver shows these details
        // even if it carried others.
        out["driver"] = {{"id", kSecondDriver}, {"name", "Faisal Omar"}, {"phone_number", "+966500000013"}};
    } else if (holder == 0) {
        // A holder of 0 means that nobody has the section; it goes out with an explicit null, not
        // without the key.
        out["driver"] = nullptr;
    } else if (!out.contains("driver")) {
        out["driver"] = {{"id", holder}, {"name", "Demo Driver"}, {"phone_number", "+966500000012"}};
    }
    return out;
}

// Works on a copy, so m_orders keeps the internal keys. Since sections depend on the viewer, an
// order that goes to several drivers has to be listed once for each of them.
json DriverDesk::listed(const json& order, qint64 viewer) const
{
    json out = order;
    out.erase("driver_id");
    out.erase("grouped");
    if (out.contains("sub_orders")) {
        json subs = json::array();
        for (const json& sub : order.at("sub_orders")) {
            subs.push_back(listedSub(sub, viewer));
        }
        out["sub_orders"] = std::move(subs);
    }
    return out;
}

std::set<qint64> DriverDesk::driversOf(const json& order) const
{
    // A set, so a driver who holds both the order and some of its sections is told once. The
    // seeded split order has three sections but gives two drivers.
    std::set<qint64> out{order.at("driver_id").get<qint64>()};
    if (order.contains("sub_orders")) {
        for (const json& sub : order.at("sub_orders")) {
            if (const qint64 d = sub.value("driver_id", qint64(0)); d != 0) {
                out.insert(d);
            }
        }
    }
    return out;
}

void DriverDesk::setAttended(qint64 driverId, bool attended)
{
    // insert() and erase() return different types; the casts to void give both branches of the
    // conditional the same one.
    attended ? (void)m_attended.insert(driverId) : (void)m_attended.erase(driverId);
}

qint64 DriverDesk::collectedHalalas(qint64 driverId) const
{
    // find() rather than operator[], because the method is const and a driver without an entry has
    // simply collected nothing.
    const auto it = m_collected.find(driverId);
    return it == m_collected.end() ? 0 : it->second;
}

// Counts log entries that match in path, entry and status. A keyed request that is answered from
// memory is not logged again, so this tells how often a step was really carried out or refused.
int DriverDesk::operationsOn(const QString& path, const QString& entry, int status) const
{
    return int(std::count_if(m_operations.begin(), m_operations.end(), [&](const Operation& op) {
        return op.path == path && op.entry == entry && op.status == status;
    }));
}

// Empty for a section without a photo, which includes one that was completed without sending any,
// since the photo is optional.
std::optional<QByteArray> DriverDesk::proofPhoto(qint64 subOrderId) const
{
    const auto it = m_photos.find(subOrderId);
    return it == m_photos.end() ? std::nullopt : std::optional<QByteArray>(it->second);
}

void DriverDesk::emitFrame(const QString& tenant, qint64 driver, const QString& event, json data)
{
    // Without a publisher the frame is dropped and the change itself still stands, so the desk
    // also works with nobody listening.
    if (m_publish) {
        m_publish(Frame{tenant, driver, event, std::move(data)});
    }
}

// The change word completes the event name: "updated" gives "order-driver-updated". The same text
// goes into the frame and into its data, so the two agree.
void DriverDesk::announceOrder(const QString& tenant, const json& order, const QString& change)
{
    const std::string type = QString(QStringLiteral("order-driver-") + change).toStdString();
    for (const qint64 driver : driversOf(order)) {
        emitFrame(tenant, driver, QString::fromStdString(type),
                  {{"feature_type", "order-management"}, {"type", type}, {"order", listed(order, driver)}});
    }
}

void DriverDesk::announceSub(const QString& tenant, const json& sub, const QString& change)
{
    const std::string type = QString(QStringLiteral("suborder-driver-") + change).toStdString();
    const qint64 holder = sub.value("driver_id", qint64(0));
    // Nobody holds the section, so there is no driver to address.
    if (holder == 0) {
        return;
    }
    emitFrame(tenant, holder, QString::fromStdString(type),
              {{"feature_type", "suborder-management"},
               {"type", type},
               {"order-with-action", !finished(statusText(sub))},
               {"sub_order", listedSub(sub, holder)}});
}

void DriverDesk::publishOrder(const QString& tenant, qint64 orderId, const QString& change)
{
    // Sends the order as it is stored and changes nothing. at() throws std::out_of_range for an
    // unknown id.
    announceOrder(tenant, m_orders.at(orderId), change);
}

// Completes a section directly, without the checks for driver, status and payment that the upload
// route makes. An id that no order holds changes nothing and sends nothing.
void DriverDesk::completeSection(const QString& tenant, qint64 subOrderId)
{
    for (auto& [id, order] : m_orders) {
        if (!order.contains("sub_orders")) {
            continue;
        }
        for (json& sub : order.at("sub_orders")) {
            if (sub.at("id").get<qint64>() == subOrderId) {
                sub["localized_status"] = statusOf("complete");
                sub["updated_at"] = stamp(++m_clockMinute);
                // Reuses the minute that the line above has just moved to, so the order and its
                // section carry the same stamp.
                order["updated_at"] = stamp(m_clockMinute);
                // A group's section is an entry of its own and is announced alone; otherwise the
                // drivers of the order receive the whole order.
                order.value("grouped", false) ? announceSub(tenant, sub, QStringLiteral("updated"))
                                              : announceOrder(tenant, order, QStringLiteral("updated"));
                return;
            }
        }
    }
}

void DriverDesk::reassignOrder(const QString& tenant, qint64 orderId, qint64 toDriver)
{
    json& order = m_orders.at(orderId);
    // The old driver has to be read before "driver_id" is overwritten, as the first frame goes to
    // them. Both frames carry the same "updated_at", set once before either is sent. Sections keep
    // the drivers they had.
    const qint64 from = order.at("driver_id").get<qint64>();
    order["updated_at"] = stamp(++m_clockMinute);
    emitFrame(tenant, from, QStringLiteral("order-driver-deleted"),
              {{"feature_type", "order-management"}, {"type", "order-driver-deleted"}, {"order", listed(order, from)}});
    order["driver_id"] = toDriver;
    emitFrame(tenant, toDriver, QStringLiteral("order-driver-created"),
              {{"feature_type", "order-management"}, {"type", "order-driver-created"}, {"order", listed(order, toDriver)}});
}

void DriverDesk::detachSection(const QString& tenant, qint64 subOrderId)
{
    for (auto& [id, order] : m_orders) {
        if (!order.contains("sub_orders")) {
            continue;
        }
        json& subs = order.at("sub_orders");
        for (auto it = subs.begin(); it != subs.end(); ++it) {
            if (it->at("id").get<qint64>() != subOrderId) {
                continue;
            }
            // The copy and the holder are taken before erase(), which makes `it` invalid. For the
            // same reason the method returns straight after the frame instead of going on with the
            // loop.
            json orphan = listedSub(*it, it->value("driver_id", qint64(0)));
            const qint64 holder = it->value("driver_id", qint64(0));
            // The nulls tell the client that the section no longer belongs to an order. With the
            // section gone from m_orders, later steps on it find nothing here.
            orphan["order_reference_number"] = nullptr;
            orphan["order_id"] = nullptr;
            orphan["updated_at"] = stamp(++m_clockMinute);
            subs.erase(it);
            emitFrame(tenant, holder, QStringLiteral("suborder-driver-updated"),
                      {{"feature_type", "suborder-management"}, {"type", "suborder-driver-updated"}, {"sub_order", orphan}});
            return;
        }
    }
}

std::optional<DriverDesk::Answer> DriverDesk::route(const QString& tenant, const QString& host, const QString& method,
                                                    const QString& path, const QString& query, const QByteArray& body,
                                                    const QString& bearer, const QByteArray& idempotencyKey)
{
    static const std::set<QString> posts{QStringLiteral("/api/driver/order/scan"),
                                         QStringLiteral("/api/driver/sub/pickup"),
                                         QStringLiteral("/api/driver/order/set/on/the/way"),
                                         QStringLiteral("/api/location/order/mark/as/paid"),
                                         QStringLiteral("/api/driver/order/complete"),
                                         QStringLiteral("/api/driver/order/issue"),
                                         QStringLiteral("/api/driver/sub/upload/pod"),
                                         QStringLiteral("/api/location/sub/order/assign"),
                                         QStringLiteral("/api/driver/sub/order/assign"),
                                         QStringLiteral("/api/driver/order/resend/otp"),
                                         QStringLiteral("/api/driver/wallet/collect")};
    const bool dashboardRoute = path == QLatin1String("/api/driver/active/orders") && method == QLatin1String("GET");
    const bool walletRoute = path == QLatin1String("/api/driver/wallet") && method == QLatin1String("GET");
    const bool post = method == QLatin1String("POST") && posts.contains(path);
    // An empty result means that the request is not for this desk, which differs from a refusal. A
    // known path with the wrong method gets it as well.
    if (!dashboardRoute && !walletRoute && !post) {
        return std::nullopt;
    }
    // A store terminal assigns the drivers of its location's sub-orders on
    // the same route: a sub-order this desk does not hold is the order desk's.
    if (path == QLatin1String("/api/location/sub/order/assign")) {
        // With false as its last argument, parse() gives a discarded value for bad JSON instead of
        // throwing. That is no object, so the key stays empty, matches no section, and the request
        // is passed over. The same happens when "sub_order_id" is a number instead of a text.
        const json sent = json::parse(body.toStdString(), nullptr, false);
        const std::string key = sent.is_object() && sent.contains("sub_order_id") && sent["sub_order_id"].is_string()
                                    ? sent["sub_order_id"].get<std::string>()
                                    : std::string();
        bool held = false;
        // This search runs before the bearer is looked at, so a request for a section held
        // elsewhere is passed over and not answered with 401 here. Ids are compared as text:
        // "01043" does not match 1043.
        for (const auto& [orderId, order] : m_orders) {
            if (order.contains("sub_orders")) {
                for (const json& sub : order.at("sub_orders")) {
                    held = held || std::to_string(sub.at("id").get<qint64>()) == key;
                }
            }
        }
        if (!held) {
            return std::nullopt;
        }
    }
    // An empty bearer is not looked up at all and ends in the same 401 as an unknown one.
    const auto owner = bearer.isEmpty() ? std::nullopt : m_store.tokenOwner(bearer);
    if (!owner) {
        return Answer{401, QByteArrayLiteral(R"({"message":"Unauthenticated."})")};
    }
    const qint64 driver = owner->first;
    if (dashboardRoute) {
        return dashboard(tenant, driver);
    }
    if (walletRoute) {
        return wallet(host, driver, query);
    }
    json parsed = json::object();
    // A body that does not start with a brace is not parsed, because the photo upload arrives as a
    // multipart form and is read from the raw bytes. For the JSON steps such a body acts as an
    // empty object, and the step then refuses it for its missing fields.
    if (body.startsWith('{')) {
        parsed = json::parse(body.toStdString(), nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            return driverRefuse("The body is not a JSON object", "المحتوى ليس كائن JSON");
        }
    }
    // The hand-over leaves here because collect() remembers answers by itself; it is not counted
    // in m_keyedRequests either.
    if (path == QLatin1String("/api/driver/wallet/collect")) {
        return collect(tenant, driver, parsed, idempotencyKey);
    }
    // A keyed step seen before gets its first answer again, and changes nothing.
    const bool keyed = !idempotencyKey.isEmpty();
    // The path is part of the key, so one idempotency key used on two routes stands for two
    // separate steps.
    const QByteArray seenKey = path.toUtf8() + ' ' + idempotencyKey;
    if (keyed) {
        // Counted before the lookup, so repeats are included: a step sent three times with one key
        // adds 3 here and one entry to m_operations.
        ++m_keyedRequests[path];
        if (const auto seen = m_stepAnswers.find(seenKey); seen != m_stepAnswers.end()) {
            return seen->second;
        }
    }
    QString entry;
    // operate() fills in `entry` as soon as it knows what the request is about, so many refusals
    // are logged with their target too. It stays empty when the fields themselves could not be
    // read.
    Answer answer = operate(tenant, driver, path, parsed, body, entry);
    m_operations.push_back(Operation{path, driver, entry, answer.status});
    if (keyed) {
        // Refusals are remembered like successes. A keyed step that got a 422 gets it again under
        // the same key, even if the order has changed in between.
        m_stepAnswers[seenKey] = answer;
    }
    return answer;
}

// Sums what the driver has still to take: own orders that are collectible, unpaid and unfinished.
// For the demo driver's seeded orders this is 57.25 + 120.00 + 87.50 + 64.00 = 328.75, held as
// 32875. The order's driver counts here, not the holders of its sections.
qint64 DriverDesk::toCollect(qint64 driver) const
{
    qint64 total = 0;
    for (const auto& [id, order] : m_orders) {
        if (order.at("driver_id").get<qint64>() == driver && collectible(order) && !paid(order)
            && !finished(statusText(order))) {
            total += driverHalalasOf(order.at("total_price"));
        }
    }
    return total;
}

DriverDesk::Answer DriverDesk::dashboard(const QString&, qint64 driver) const
{
    // setAttended() has to come first; until then the dashboard is refused, while the other routes
    // do not ask for attendance.
    if (!m_attended.contains(driver)) {
        return {400, driverMessage("Register your attendance first", "سجل حضورك أولاً", "error")};
    }
    json with = json::array();
    json without = json::array();
    std::map<std::string, std::pair<json, json>> groups; // by reference: (with, without) sections
    for (const auto& [id, order] : m_orders) {
        // Tested before the order's own driver, because the sections of a group are picked by who
        // holds each of them. A driver can thus see a section of a group that belongs to someone
        // else.
        if (order.value("grouped", false)) {
            const std::string ref = order.at("reference_number").get<std::string>();
            for (const json& sub : order.at("sub_orders")) {
                if (sub.value("driver_id", qint64(0)) != driver) {
                    continue;
                }
                // The entry is created by the first section that fits, so a group without sections
                // for this driver does not show up. Both halves start as null, and push_back()
                // turns null into an array.
                auto& [open, closed] = groups[ref];
                (finished(statusText(sub)) ? closed : open).push_back(listedSub(sub, driver));
            }
            continue;
        }
        if (order.at("driver_id").get<qint64>() != driver) {
            continue;
        }
        (finished(statusText(order)) ? without : with).push_back(listed(order, driver));
    }
    for (const auto& [ref, lists] : groups) {
        // Still null means that nothing was added to this half. A group with both open and
        // finished sections appears in both lists, under the same reference.
        if (!lists.first.is_null()) {
            with.push_back({{"order_type", "sub"}, {"reference_number", ref}, {"orders", lists.first}});
        }
        if (!lists.second.is_null()) {
            without.push_back({{"order_type", "sub"}, {"reference_number", ref}, {"orders", lists.second}});
        }
    }
    // Adds an entry that lacks the status, payment and shipping members of the others. It goes
    // into this answer and not into m_orders, where methods such as toCollect() would throw on the
    // missing keys.
    if (m_badEntry) {
        with.push_back({{"order_type", "order"}, {"id", 999}, {"reference_number", "ORD-BAD"}});
    }
    // Cash in hand and money still to take make up "active_total". When 57.25 of the seeded 328.75
    // is paid in cash, it moves from one part to the other and the total stays the same. Paid by
    // card, it leaves the total, which drops to 271.50.
    const qint64 collected = collectedHalalas(driver);
    const auto descriptor = [](const char* en, const char* type) {
        return json{{"en", en}, {"ar", statusOf(en).at("ar")}, {"type", type}};
    };
    json body{{"all_orders_with_action", with},
              {"all_orders_without_action", without},
              {"statistics", {{"all_orders_with_action", json::object()}, {"all_orders_without_action", json::object()},
                              {"all_orders", json::object()}}},
              {"wallet_balance",
               {{"active_total", double(collected + toCollect(driver)) / 100.0},
                {"active_collected", double(collected) / 100.0},
                {"inactive_total", 0}}},
              {"statuses", json::array({descriptor("pending", "with_action"), descriptor("processing", "with_action"),
                                        descriptor("ready for pickup", "with_action"), descriptor("picked up", "with_action"),
                                        descriptor("on the way", "with_action"), descriptor("complete", "without_action"),
                                        descriptor("holded", "without_action")})}};
    return {200, QByteArray::fromStdString(body.dump())};
}

// The steps follow one pattern: read the fields, set `entry`, check holder and status, change the
// order, announce, answer. A refusal returns before the first change, so a refused step leaves the
// orders as they were.
DriverDesk::Answer DriverDesk::operate(const QString& tenant, qint64 driver, const QString& path, const json& body,
                                       const QByteArray& raw, QString& entry)
{
    // A number sent as text, such as "12", counts as missing, and so does 12.5. The issue and
    // assign steps want their ids as text and use textField() instead.
    const auto intField = [&body](const char* key) -> std::optional<qint64> {
        if (!body.contains(key) || !body.at(key).is_number_integer()) {
            return std::nullopt;
        }
        return body.at(key).get<qint64>();
    };
    const auto textField = [&body](const char* key) -> std::optional<std::string> {
        if (!body.contains(key) || !body.at(key).is_string()) {
            return std::nullopt;
        }
        return body.at(key).get<std::string>();
    };
    // Null covers an unknown id, another driver's order and a group alike, so the steps give one
    // refusal for the three. The pointer leads into m_orders, so changes made through it are
    // stored.
    const auto ownOrder = [&](qint64 id) -> json* {
        const auto it = m_orders.find(id);
        return it != m_orders.end() && it->second.at("driver_id").get<qint64>() == driver && !it->second.value("grouped", false)
            ? &it->second
            : nullptr;
    };
    // A section of this driver and its order.
    const auto ownSub = [&](qint64 id) -> std::pair<json*, json*> {
        for (auto& [orderId, order] : m_orders) {
            if (!order.contains("sub_orders")) {
                continue;
            }
            for (json& sub : order.at("sub_orders")) {
                if (sub.at("id").get<qint64>() == id && sub.value("driver_id", qint64(0)) == driver) {
                    return {&order, &sub};
                }
            }
        }
        return {nullptr, nullptr};
    };
    // Moves the clock forward once for each change of status. It has to run before
    // sectionChanged(), which stamps the order with the minute set here. Sections have no
    // "latest_status", hence the test.
    const auto step = [&](json& target, const char* status) {
        target["localized_status"] = statusOf(status);
        target["updated_at"] = stamp(++m_clockMinute);
        if (target.contains("latest_status")) {
            target["latest_status"]["name"] = status;
            target["latest_status"]["updated_at"] = stamp(m_clockMinute);
        }
    };
    // A section changed: the order's drivers hear of the whole order, a
    // group's section is its own entry.
    const auto sectionChanged = [&](json& order, const json& sub) {
        order["updated_at"] = stamp(m_clockMinute);
        order.value("grouped", false) ? announceSub(tenant, sub, QStringLiteral("updated"))
                                      : announceOrder(tenant, order, QStringLiteral("updated"));
    };
    // Records a payment of either kind, by card as well as in cash. It uses the clock as it stands
    // and does not move it, so the minute of the payment is up to the caller. The caller also has
    // to make sure that the order is still unpaid, or the amount would be added twice.
    const auto collectCash = [&](json& order, const std::string& method) {
        order.at("payment")["is_paid"] = true;
        order.at("payment")["customer_payment_method"] = method;
        order.at("payment")["paid_at"] = stamp(m_clockMinute);
        order["customer_payment_method"] = method;
        // Cash goes to m_collected, the sum that a hand-over resets; card payments are kept in a
        // sum of their own. A cash payment of "57.25" adds 5725 and writes a row with "57.25".
        const qint64 amount = driverHalalasOf(order.at("total_price"));
        (method == "cash" ? m_collected : m_collectedByCard)[driver] += amount;
        json& rows = m_transactions[driver];
        // operator[] creates a null entry for a driver without rows, and inserting into null would
        // throw.
        if (rows.is_null()) {
            rows = json::array();
        }
        // Inserted at the front, since the wallet lists the newest first. The id is taken from the
        // size before the insertion: with the 40 seeded rows, the first payment becomes 2040.
        rows.insert(rows.begin(), json{{"facilitated_by", order.at("customer").at("name")},
                                       {"type", "credit"},
                                       {"transaction_id", 2000 + qint64(rows.size())},
                                       {"account_type", method},
                                       {"order_id", std::to_string(order.at("id").get<qint64>())},
                                       {"date", stamp(m_clockMinute)},
                                       {"amount", riyalText(amount)}});
    };
    const auto done = [](json extra) { return Answer{200, driverMessage("Done", "تم", "success", std::move(extra))}; };
    const auto orderEntry = [&entry](qint64 id) { entry = QStringLiteral("order:%1").arg(id); };
    const auto subEntry = [&entry](qint64 id) { entry = QStringLiteral("sub:%1").arg(id); };

    if (path == QLatin1String("/api/driver/order/scan")) {
        const auto text = textField("order");
        // Set before the code is checked, so that a refused scan is logged with the text that was
        // scanned.
        entry = QStringLiteral("scan:") + QString::fromStdString(text.value_or(std::string()));
        // Accepts "order-12", "ORDER_12" and the like. The anchor at the start keeps out
        // "suborder-12", which belongs to the next step.
        static const QRegularExpression shape(QStringLiteral("^order[-_](\\d+)$"), QRegularExpression::CaseInsensitiveOption);
        const auto match = text ? shape.match(QString::fromStdString(*text)) : QRegularExpressionMatch();
        if (!text || !match.hasMatch()) {
            return driverRefuse("Unknown order code", "رمز طلب غير معروف");
        }
        json* order = ownOrder(match.captured(1).toLongLong());
        // Only an order that waits for pickup can be scanned, so scanning it a second time without
        // an idempotency key is refused.
        if (!order || statusText(*order) != "ready for pickup") {
            return driverRefuse("This order cannot be picked up now", "لا يمكن استلام هذا الطلب الآن");
        }
        step(*order, "picked up");
        announceOrder(tenant, *order, QStringLiteral("updated"));
        return done({{"data", {{"order", listed(*order, driver)}}}});
    }
    if (path == QLatin1String("/api/driver/sub/pickup")) {
        const auto text = textField("subOrder");
        entry = QStringLiteral("scan:") + QString::fromStdString(text.value_or(std::string()));
        static const QRegularExpression shape(QStringLiteral("^suborder[-_](\\d+)$"), QRegularExpression::CaseInsensitiveOption);
        const auto match = text ? shape.match(QString::fromStdString(*text)) : QRegularExpressionMatch();
        if (!text || !match.hasMatch()) {
            return driverRefuse("Unknown sub-order code", "رمز طلب فرعي غير معروف");
        }
        // Looks the section up by its own holder, so a driver can pick up a section of an order
        // that is in someone else's name.
        auto [order, sub] = ownSub(match.captured(1).toLongLong());
        if (!sub || statusText(*sub) != "ready for pickup") {
            return driverRefuse("This sub-order cannot be picked up now", "لا يمكن استلام هذا الطلب الفرعي الآن");
        }
        // A section goes straight to "on the way", whereas a whole order stops at "picked up" and
        // needs the separate step below.
        step(*sub, "on the way");
        sectionChanged(*order, *sub);
        return done({{"data", {{"sub_order", listedSub(*sub, driver)}}}});
    }
    if (path == QLatin1String("/api/driver/order/set/on/the/way")) {
        const auto id = intField("order_id");
        if (!id) {
            return driverRefuse("order_id must be a number", "رقم الطلب يجب أن يكون رقمًا");
        }
        orderEntry(*id);
        json* order = ownOrder(*id);
        // The step in between for a home delivery: it follows the scan, and completing the order
        // requires the status set here.
        if (!order || statusText(*order) != "picked up") {
            return driverRefuse("This order cannot be set on the way now", "لا يمكن إرسال هذا الطلب الآن");
        }
        step(*order, "on the way");
        announceOrder(tenant, *order, QStringLiteral("updated"));
        return done({{"data", listed(*order, driver)}});
    }
    if (path == QLatin1String("/api/location/order/mark/as/paid")) {
        const auto id = intField("order_id");
        const auto method = textField("customer_payment_method");
        // Just these two words pass, and collectCash() relies on it: whatever is not "cash" is
        // booked as a card payment there.
        if (!id || !method || (*method != "cash" && *method != "credit")) {
            return driverRefuse("order_id must be a number and the payment cash or credit", "بيانات الدفع غير صالحة");
        }
        orderEntry(*id);
        json* order = ownOrder(*id);
        // The status of the order plays no part here. The seeded split order can therefore be paid
        // while it is still "sub processing", which its last section waits for. An order paid
        // beforehand is refused.
        if (!order || paid(*order) || !collectible(*order)) {
            return driverRefuse("This order cannot be marked paid", "لا يمكن تسجيل دفع هذا الطلب");
        }
        (*order)["updated_at"] = stamp(++m_clockMinute);
        collectCash(*order, *method);
        announceOrder(tenant, *order, QStringLiteral("updated"));
        return done({{"order", listed(*order, driver)}});
    }
    if (path == QLatin1String("/api/driver/order/complete")) {
        const auto id = intField("order_id");
        const auto method = textField("customer_payment_method");
        const auto otp = textField("otp");
        if (!id || !method || !otp || (*method != "cash" && *method != "credit")) {
            return driverRefuse("order_id must be a number, the payment and code texts", "بيانات الإكمال غير صالحة");
        }
        orderEntry(*id);
        json* order = ownOrder(*id);
        // The null test comes first because the lookup may have found nothing; the status below is
        // guarded in the same way.
        const bool onSite = order && order->at("shipping_method").get<std::string>() == "On Site Delivery";
        const std::string status = order ? statusText(*order) : std::string();
        // A home delivery completes on its way; a whole on-site order once picked up.
        if (!order || (onSite ? status != "picked up" : status != "on the way")) {
            return driverRefuse("This order cannot be completed now", "لا يمكن إكمال هذا الطلب الآن");
        }
        // An on-site order is completed without comparing the code, but the "otp" field must still
        // be there as a text, if only an empty one.
        if (!onSite && *otp != kCustomerOtp) {
            return driverRefuse("The customer's code is wrong", "رمز العميل غير صحيح");
        }
        // An order that is already paid keeps its payment record: the method sent along is
        // required, yet it is not used then.
        if (!paid(*order)) {
            collectCash(*order, *method);
        }
        step(*order, "complete");
        announceOrder(tenant, *order, QStringLiteral("updated"));
        return done({{"data", {{"order", listed(*order, driver)}}}});
    }
    if (path == QLatin1String("/api/driver/order/issue")) {
        const auto id = textField("order_id");
        const auto issue = textField("issue");
        if (!id || !issue || issue->empty()) {
            return driverRefuse("order_id and issue must be texts", "رقم الطلب والمشكلة يجب أن يكونا نصين");
        }
        // This step takes the id as text. Text that is no number becomes 0, for the log entry as
        // well as for the search.
        orderEntry(QString::fromStdString(*id).toLongLong());
        json* order = ownOrder(QString::fromStdString(*id).toLongLong());
        if (!order || finished(statusText(*order))) {
            return driverRefuse("This order cannot be reported now", "لا يمكن الإبلاغ عن هذا الطلب الآن");
        }
        // Whole orders do not leave "holded" again through these steps: pickup, on the way and
        // completion each ask for another status, and a second report is refused because the order
        // counts as finished.
        step(*order, "holded");
        (*order)["latest_status"]["reason"] = *issue;
        announceOrder(tenant, *order, QStringLiteral("updated"));
        return done(json::object());
    }
    if (path == QLatin1String("/api/driver/sub/upload/pod")) {
        // Reads the raw bytes, as route() passes an empty object in `body` for a multipart form.
        const std::map<QString, FormPart> parts = formParts(raw);
        const auto idPart = parts.find(QStringLiteral("sub_order_id"));
        bool numeric = false;
        // `numeric` stays false when the part is missing, so the one test below covers both a
        // missing id and one that is no number.
        const qint64 subId = idPart == parts.end() ? 0 : QString::fromUtf8(idPart->second.bytes).toLongLong(&numeric);
        if (!numeric) {
            return driverRefuse("sub_order_id is missing", "رقم الطلب الفرعي مفقود");
        }
        subEntry(subId);
        const auto photo = parts.find(QStringLiteral("file"));
        // The photo is optional, and these checks apply only when a "file" part came along. A
        // photo of exactly kMaxPhotoBytes still passes. The type is judged by the bytes, not by
        // what the form claims.
        if (photo != parts.end()) {
            if (!photo->second.isFile) {
                return driverRefuse("The photo must be a file", "الصورة يجب أن تكون ملفًا");
            }
            if (photo->second.bytes.size() > kMaxPhotoBytes) {
                return driverRefuse("The photo is too large", "الصورة كبيرة جدًا", 413);
            }
            if (!isPhoto(photo->second.bytes)) {
                return driverRefuse("The photo must be a JPEG or PNG picture", "يجب أن تكون الصورة بصيغة JPEG أو PNG", 415);
            }
        }
        auto [order, sub] = ownSub(subId);
        const std::string status = sub ? statusText(*sub) : std::string();
        // "picked up" is accepted beside "on the way", although the pickup step above sets a
        // section to "on the way" at once.
        if (!sub || (status != "on the way" && status != "picked up")) {
            return driverRefuse("This sub-order cannot be completed now", "لا يمكن إكمال هذا الطلب الفرعي الآن");
        }
        // The last open section of an unpaid on-site order waits for the payment.
        if (order->at("shipping_method").get<std::string>() == "On Site Delivery" && collectible(*order) && !paid(*order)) {
            // Starts as true, so the only section of an order counts as the last. Others have to
            // be "complete"; one that is held or returned keeps this false. In the seeded split
            // order 1041 and 1042 are complete, so 1043 is refused until the 87.50 is paid.
            bool othersDone = true;
            for (const json& other : order->at("sub_orders")) {
                othersDone = othersDone && (other.at("id") == sub->at("id") || statusText(other) == "complete");
            }
            if (othersDone) {
                return driverRefuse("Collect the payment before completing the last section", "حصّل المبلغ قبل إكمال القسم الأخير");
            }
        }
        // Kept only after the last refusal above, so a refused upload leaves no photo behind for
        // proofPhoto().
        if (photo != parts.end()) {
            m_photos[subId] = photo->second.bytes;
        }
        step(*sub, "complete");
        sectionChanged(*order, *sub);
        // A run reads from the log which section was completed, and with what payment.
        const json method = order->at("payment").value("customer_payment_method", json(nullptr));
        // An unpaid order has null as its payment method and is logged as "none". Once paid in
        // cash, the split order's line ends in "(paid yes, cash 87.50)".
        const std::string how = method.is_string() ? method.get<std::string>() : std::string("none");
        std::fprintf(stderr, "zarvo_dev_backend: driver %lld completed sub-order %lld of %s (paid %s, %s %s)\n",
                     static_cast<long long>(driver), static_cast<long long>(subId),
                     order->at("reference_number").get<std::string>().c_str(), paid(*order) ? "yes" : "no", how.c_str(),
                     riyalText(driverHalalasOf(order->at("total_price"))).c_str());
        return done({{"data", {{"sub_order", listedSub(*sub, driver)}}}});
    }
    if (path == QLatin1String("/api/location/sub/order/assign") || path == QLatin1String("/api/driver/sub/order/assign")) {
        const auto id = textField("sub_order_id");
        if (!id) {
            return driverRefuse("sub_order_id must be a text", "رقم الطلب الفرعي يجب أن يكون نصًا");
        }
        entry = QStringLiteral("sub:") + QString::fromStdString(*id);
        // Without "driver_id" the caller takes it; one handler for both routes.
        const qint64 to = intField("driver_id").value_or(driver);
        for (auto& [orderId, order] : m_orders) {
            if (!order.contains("sub_orders")) {
                continue;
            }
            for (json& sub : order.at("sub_orders")) {
                // Does not go through ownSub(), since the section to be assigned may be held by
                // another driver or by nobody. Comparing as text avoids having to convert the id
                // that was sent.
                if (std::to_string(sub.at("id").get<qint64>()) == *id) {
                    if (finished(statusText(sub))) {
                        return driverRefuse("This sub-order is already finished", "هذا الطلب الفرعي منتهٍ");
                    }
                    sub["driver_id"] = to;
                    // listedSub() keeps a stored "driver" for some holders, so the old details
                    // have to go or they would be shown for the new one.
                    sub.erase("driver");
                    sub["updated_at"] = stamp(++m_clockMinute);
                    // Runs after the new holder is stored, so the frame is addressed by the new
                    // assignment.
                    sectionChanged(order, sub);
                    return done({{"data", {{"sub_order", listedSub(sub, driver)}}}});
                }
            }
        }
        return driverRefuse("Unknown sub-order", "طلب فرعي غير معروف");
    }
    // Resend the customer's code.
    const auto id = intField("order_id");
    // What is left here is the resend route, because route() lets no other path through. A path
    // added to its list without a branch above would end up here and be answered as a resend.
    if (!id) {
        return driverRefuse("order_id must be a number", "رقم الطلب يجب أن يكون رقمًا");
    }
    orderEntry(*id);
    if (!ownOrder(*id)) {
        return driverRefuse("Unknown order", "طلب غير معروف");
    }
    // Nothing is stored and no frame is sent; the request shows up in the log of operations alone.
    return Answer{200, driverMessage("The code was sent again", "تمت إعادة إرسال الرمز")};
}

DriverDesk::Answer DriverDesk::wallet(const QString& host, qint64 driver, const QString& query) const
{
    const QUrlQuery params(query);
    // A missing page, or one that is no number, converts to 0 and is raised to 1, as are negative
    // ones.
    const int page = std::max(1, params.queryItemValue(QStringLiteral("page")).toInt());
    // The two branches differ in kind, so the conditional yields a temporary copy of the rows, and
    // binding it to the reference keeps it alive until the method ends.
    const json& all = m_transactions.count(driver) ? m_transactions.at(driver) : json::array();
    const int total = int(all.size());
    json rows = json::array();
    // The upper bound stops at the last row, so a page beyond the end comes back empty and is no
    // error. With 40 rows and a page size of 10, page 4 would cover the indexes 30 to 39.
    for (int i = (page - 1) * kWalletPageSize; i < std::min(total, page * kWalletPageSize); ++i) {
        rows.push_back(all.at(std::size_t(i)));
    }
    json next = nullptr;
    // The last page gets a null link: in the example of 40 rows, page 4 has 4 * 10, which is not
    // below 40.
    if (page * kWalletPageSize < total) {
        // m_linkKind chooses the origin of the link: another host, the host of this request over
        // plain http, or that host over https for other values. It lets a client be tried with
        // next links it may have to turn down.
        const QString origin = m_linkKind == QLatin1String("foreign") ? QStringLiteral("https://elsewhere.example")
                             : m_linkKind == QLatin1String("http")  ? QStringLiteral("http://") + host
                                                                    : QStringLiteral("https://") + host;
        next = QString(origin + QStringLiteral("/api/driver/wallet?page=%1").arg(page + 1)).toStdString();
    }
    // The balance is the cash in hand alone, sent as text and once more as a number. Card payments
    // have their own member, because there is nothing to hand over for them.
    const qint64 cash = collectedHalalas(driver);
    const auto card = m_collectedByCard.find(driver);
    const qint64 credit = card == m_collectedByCard.end() ? 0 : card->second;
    json body{{"balance", riyalText(cash)},
              {"cash", double(cash) / 100.0},
              {"credit", double(credit) / 100.0},
              {"transactions", rows},
              {"pagination",
               {{"total", total}, {"per_page", kWalletPageSize}, {"current_page", page}, {"next_page_url", next}}}};
    return {200, QByteArray::fromStdString(body.dump())};
}

int DriverDesk::transactionCount(qint64 driverId) const
{
    const auto it = m_transactions.find(driverId);
    return it == m_transactions.end() ? 0 : int(it->second.size());
}

DriverDesk::Answer DriverDesk::collect(const QString&, qint64 driver, const json& body, const QByteArray& key)
{
    // A request seen before (same key) gets its first answer again.
    if (!key.isEmpty()) {
        // Without this, a repeated request would write a second transfer, of nothing, because the
        // first one has already set the sum to 0.
        if (const auto seen = m_collectAnswers.find(key); seen != m_collectAnswers.end()) {
            return seen->second;
        }
    }
    Answer answer = handOver(driver, body);
    // Logged after the work, with the status that came out, so refused hand-overs are in the log
    // too. Answers given again from memory are not.
    m_operations.push_back(Operation{QStringLiteral("/api/driver/wallet/collect"), driver, QStringLiteral("wallet"),
                                     answer.status});
    if (!key.isEmpty()) {
        // As with the keyed steps, a refusal is kept under its key, so a new attempt with the
        // right token needs a new key.
        m_collectAnswers[key] = answer;
    }
    return answer;
}

DriverDesk::Answer DriverDesk::handOver(qint64 driver, const json& body)
{
    // Both checks come before the first change, so a wrong token leaves the sum and the rows
    // untouched.
    if (!body.contains("collect_token") || !body.at("collect_token").is_string()) {
        return driverRefuse("collect_token must be a text", "رمز التحصيل يجب أن يكون نصًا");
    }
    if (body.at("collect_token").get<std::string>() != kCollectToken) {
        return driverRefuse("Unknown collector", "محصل غير معروف");
    }
    // The amount has to be read before the sum is set to 0, because the row below still needs it.
    // The card total stays as it is.
    const qint64 amount = collectedHalalas(driver);
    m_collected[driver] = 0;
    json& list = m_transactions[driver];
    if (list.is_null()) {
        list = json::array();
    }
    // Goes to the front like a payment, with ids from 3000 on: 3040 for a list that holds the 40
    // seeded rows. A sum of 5725 is written as "-57.25", the sign that marks money leaving the
    // driver.
    list.insert(list.begin(), json{{"facilitated_by", "Collector Ali"},
                                   {"type", "transfer"},
                                   {"transaction_id", 3000 + qint64(list.size())},
                                   {"account_type", "cash"},
                                   {"order_id", nullptr},
                                   {"date", stamp(++m_clockMinute)},
                                   {"amount", "-" + riyalText(amount)}});
    return {200, driverMessage("The cash was handed over", "تم تسليم المبلغ")};
}

} // namespace zarvo::devbackend
