/*
 * Keeps each location's orders as rows in the back-end store and lists the latest ones to a bearer
 * who may see that location. putOrder completes an order and appends it, orders() reads the rows
 * back oldest first, and route() checks the request and walks them from the end. Both sides get
 * their key from ordersKey, which first converts data in the older layout. Grants and the id
 * counter are JSON documents in the same store, so they last as long as its data does.
 */
#include "location_orders.h"

#include "backend_store.h"

#include <QDateTime>
#include <QMap>
#include <QTimeZone>
#include <QUrlQuery>
#include <cmath>

namespace zarvo::devbackend {

namespace {

using nlohmann::json;

QByteArray locationOrdersMessage(const char* en) { return QByteArray::fromStdString(json{{"message", en}}.dump()); }

// Anything but a string becomes an empty text, so a null name or a numeric reference simply fails
// to match instead of throwing.
QString lower(const json& value) { return value.is_string() ? QString::fromStdString(value.get<std::string>()).toLower() : QString(); }

// Looks for the text, ignoring case, in the reference number and then in the customer's name and
// phone. An order whose customer holds only an id, as listingOf builds it, can be found by its
// reference alone.
bool locationOrdersMatches(const json& order, const QString& search)
{
    if (search.isEmpty()) {
        return true;
    }
    const QString needle = search.toLower();
    if (order.contains("reference_number") && lower(order.at("reference_number")).contains(needle)) {
        return true;
    }
    if (order.contains("customer") && order.at("customer").is_object()) {
        const json& customer = order.at("customer");
        for (const char* key : {"full_name", "phone_number"}) {
            if (customer.contains(key) && lower(customer.at(key)).contains(needle)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

LocationOrders::LocationOrders(BackendStore& store, Routes routes) : m_store(store), m_routes(std::move(routes)) {}

// The fallback stands in for a missing key only. A stored text that does not parse comes back as a
// discarded value, without an exception.
json LocationOrders::load(const QString& key, json fallback) const
{
    const std::optional<QByteArray> stored = m_store.value(key);
    if (!stored) {
        return fallback;
    }
    return json::parse(stored->toStdString(), nullptr, false);
}

void LocationOrders::save(const QString& key, const json& value)
{
    m_store.setValue(key, QByteArray::fromStdString(value.dump()));
}

// The token is the key, so it holds one location at a time: a second grant for the same token
// replaces the first.
void LocationOrders::grantLocation(const QString& token, qint64 locationId)
{
    json grants = load(QStringLiteral("location_orders/grants"), json::object());
    grants[token.toStdString()] = locationId;
    save(QStringLiteral("location_orders/grants"), grants);
}

bool LocationOrders::grantsLocation(const QString& token, qint64 locationId) const
{
    const json grants = load(QStringLiteral("location_orders/grants"), json::object());
    const auto grant = grants.find(token.toStdString());
    return grant != grants.end() && grant->is_number_integer() && grant->get<qint64>() == locationId;
}

// Gives the key for a location's rows, and has to be used for each access to them so that the
// conversion below has run. That is also why reading orders is not const.
QString LocationOrders::ordersKey(const QString& tenant, qint64 locationId)
{
    const QString key = QStringLiteral("location_orders/") + tenant + u'/' + QString::number(locationId);
    // A data folder of an earlier run kept the location's orders as one
    // document, rewritten whole on every push: its orders become rows.
    if (const std::optional<QByteArray> whole = m_store.value(key)) {
        const json orders = json::parse(whole->toStdString(), nullptr, false);
        if (orders.is_array()) {
            for (const json& order : orders) {
                m_store.appendValue(key, QByteArray::fromStdString(order.dump()));
            }
        }
        // Removing the old document after its orders are appended keeps the next call from
        // appending them again. A document that is not an array adds no rows and is removed as
        // well.
        m_store.removeValue(key);
    }
    return key;
}

void LocationOrders::putOrder(const QString& tenant, qint64 locationId, json order)
{
    const QString key = ordersKey(tenant, locationId);
    // An order that brings its own id keeps it and leaves the counter alone. The counter is shared
    // by all tenants and locations: the first order numbered gets 1000 and 1001 is stored for the
    // next.
    if (!order.contains("id")) {
        const QString nextKey = QStringLiteral("location_orders/next_id");
        const qint64 next = load(nextKey, json(1000)).get<qint64>();
        order["id"] = next;
        save(nextKey, json(next + 1));
    }
    // Set whatever the caller passed, so stored orders agree with the type and source that route()
    // insists on in the query.
    order["order_source"] = "pos";
    order["order_type"] = "order";
    m_store.appendValue(key, QByteArray::fromStdString(order.dump()));
}

// Turns an order as a till pushes it into the shape the listing shows: subtotal becomes sub_total,
// order_items becomes items, and a line's item_id becomes its id. It only converts; storing the
// result is left to the caller.
json LocationOrders::listingOf(const json& pushed)
{
    // A missing member becomes an explicit null, so the listing has the same keys for every order.
    const auto field = [&pushed](const char* key) { return pushed.value(key, json()); };
    json order = {{"id", field("id")},
                  {"status", field("status")},
                  {"payment_method", field("payment_method")},
                  {"reference_number", field("reference_number")},
                  {"sub_total", field("subtotal")},
                  {"taxable_amount", field("taxable_amount")},
                  {"total_price", field("total_price")},
                  {"created_at", field("created_at")}};
    // The reference extends the life of the temporary that field() returns.
    const json& customerId = field("customer_id");
    if (customerId.is_number_integer()) {
        order["customer"] = {{"id", customerId}};
    }
    json items = json::array();
    for (const json& line : pushed.value("order_items", json::array())) {
        // A stored line name is either the translations' JSON or one text.
        json name = json::object();
        if (line.contains("name") && line.at("name").is_string()) {
            const std::string text = line.at("name").get<std::string>();
            // Parsing alone does not decide, the result must be an object. The text {"en":"Tea"}
            // is taken as translations, "Tea" does not parse and becomes {"en":"Tea"}, and "123"
            // parses as a number but is still kept as the English text.
            const json parsed = json::parse(text, nullptr, false);
            name = parsed.is_object() ? parsed : json{{"en", text}};
        }
        json item = {{"name", name}};
        for (const char* key : {"item_id", "quantity", "price", "price_incl_tax", "tax_percent", "taxable_amount",
                                "row_total_incl_tax", "discount_amount"}) {
            item[key] = line.value(key, json());
        }
        item["id"] = item["item_id"];
        item.erase("item_id");
        items.push_back(std::move(item));
    }
    order["items"] = std::move(items);
    return order;
}

// Fills a location with made-up orders, already in the listing's shape. It does nothing once the
// location has any order, so repeated starts do not pile up copies.
void LocationOrders::seedDemo(const QString& tenant, qint64 locationId, const QString& locationCode, const QDate& today,
                              int count)
{
    if (!m_store.values(ordersKey(tenant, locationId)).empty()) {
        return;
    }
    struct Line {
        const char* en;
        const char* ar;
        double price;
    };
    const Line lines[] = {{"Arabic coffee, 250 g", "قهوة عربية ٢٥٠ غ", 35.0},
                          {"Dates box", "علبة تمر", 12.61},
                          {"Cardamom sachet", "كيس هيل", 3.5},
                          {"Saffron tea", "شاي بالزعفران", 8.7}};
    const struct {
        const char* name;
        const char* phone;
    } customers[] = {{"Sara Al-Otaibi", "0551234205"}, {"Faisal Al-Harbi", "0507654321"}, {"Noura Al-Qahtani", "0569876543"}};
    // Another till of the location: its own device tag, its own sequence.
    const QString tag = QStringLiteral("D00000002");
    // Counts per day: a missing day starts at 0, so the first reference of each day ends in
    // 000001.
    QMap<QDate, int> sequence;
    for (int i = 0; i < count; ++i) {
        // Five a day, the last of them yesterday.
        const QDate day = today.addDays(i / 5 - ((count - 1) / 5 + 1));
        const QString reference = day.toString(QStringLiteral("yyyyMMdd")) + u'-' + locationCode + tag + u'-' +
                                  QString::number(++sequence[day]).rightJustified(6, u'0');
        const Line& line = lines[i % 4];
        const int quantity = 1 + i % 3;
        const double total = line.price * quantity;
        // Prices include 15% tax, so the taxable amount is the total divided by 1.15 and rounded
        // to two decimals. Order 1 has two date boxes: 25.22 in total, 21.93 taxable.
        const double taxable = std::round(total / 1.15 * 100) / 100;
        json order = {{"status", "completed"},
                      {"payment_method", i % 3 == 1 ? "card" : "cash"},
                      {"reference_number", reference.toStdString()},
                      {"sub_total", taxable},
                      {"taxable_amount", taxable},
                      {"total_price", total},
                      {"created_at", QDateTime(day, QTime(9 + i % 10, (i * 7) % 60), QTimeZone(3 * 3600))
                                         .toString(Qt::ISODate)
                                         .toStdString()},
                      {"items", json::array({{{"id", 1 + i % 4},
                                              {"name", {{"en", line.en}, {"ar", line.ar}}},
                                              {"quantity", quantity},
                                              {"price", line.price},
                                              {"price_incl_tax", line.price},
                                              {"tax_percent", 15},
                                              {"taxable_amount", taxable},
                                              {"row_total_incl_tax", total},
                                              {"discount_amount", 0}}})}};
        // Every fourth order has a customer, taken in turn: orders 0, 4 and 8 get ids 40, 41 and
        // 42, and order 12 gets 40 again. The others have no customer member, which the search has
        // to cope with.
        if (i % 4 == 0) {
            const auto& customer = customers[(i / 4) % 3];
            order["customer"] = {{"id", 40 + (i / 4) % 3}, {"full_name", customer.name}, {"phone_number", customer.phone}};
        }
        // Carries no id, so putOrder numbers it from the shared counter.
        putOrder(tenant, locationId, std::move(order));
    }
}

json LocationOrders::orders(const QString& tenant, qint64 locationId)
{
    json orders = json::array();
    for (const QByteArray& order : m_store.values(ordersKey(tenant, locationId))) {
        orders.push_back(json::parse(order.toStdString(), nullptr, false));
    }
    return orders;
}

// The checks run in a fixed order, and the first that fails decides the status: 401 for the token,
// 422 for a missing location id, 403 for a location not granted, 422 for the query filters. The
// location id is read from the JSON body even though the method is GET.
std::optional<LocationOrders::Answer> LocationOrders::route(const QString& tenant, const QString& method,
                                                            const QString& path, const QString& query,
                                                            const QByteArray& body, const QString& bearer)
{
    if (method != QLatin1String("GET") || path != m_routes.list) {
        return std::nullopt;
    }
    const json grants = load(QStringLiteral("location_orders/grants"), json::object());
    if (bearer.isEmpty() || !m_store.tokenValid(bearer)) {
        return Answer{401, locationOrdersMessage("Unauthenticated.")};
    }
    const json request = json::parse(body.toStdString(), nullptr, false);
    if (!request.is_object() || !request.contains("location_id") || !request.at("location_id").is_number_integer()) {
        return Answer{422, locationOrdersMessage("The location id field is required.")};
    }
    const qint64 locationId = request.at("location_id").get<qint64>();
    const auto grant = grants.find(bearer.toStdString());
    const bool granted = grant != grants.end() && grant->is_number_integer() && grant->get<qint64>() == locationId;
    // A stored grant is enough by itself; the hook is asked only without one, and when no hook is
    // set the request is refused.
    if (!granted && !(m_grantCheck && m_grantCheck(bearer, tenant, locationId))) {
        return Answer{403, locationOrdersMessage("This location is not yours.")};
    }
    // When a key is repeated in the query, its last value wins.
    QMap<QString, QString> decoded;
    for (const auto& [key, value] : QUrlQuery(query).queryItems(QUrl::FullyDecoded)) {
        decoded.insert(key, value);
    }
    // An absent parameter reads as an empty string, so it fails the comparisons below just as a
    // wrong value does.
    const auto param = [&decoded](const char* key) { return decoded.value(QString::fromLatin1(key)); };
    if (param("order_type") != QLatin1String("order") || param("is_active") != QLatin1String("0")
        || param("filters[order_source][]") != QLatin1String("pos")) {
        return Answer{422, locationOrdersMessage("The order type, active and source filters are required.")};
    }
    bool perPageOk = false;
    int perPage = param("per_page").toInt(&perPageOk);
    // A missing, unreadable or out-of-range value falls back to 20 instead of being refused: 7
    // stays 7, while 0, 50 and "abc" all give 20.
    if (!perPageOk || perPage <= 0 || perPage > 20) {
        perPage = 20;
    }
    const QString search = param("search");
    json found = json::array();
    const json stored = orders(tenant, locationId);
    // Rows are stored oldest first, so walking backwards lists the latest push first. The limit
    // counts matches and not rows looked at, so a search can reach back through the whole history.
    for (auto it = stored.rbegin(); it != stored.rend() && int(found.size()) < perPage; ++it) {
        if (locationOrdersMatches(*it, search)) {
            found.push_back(*it);
        }
    }
    // per_page reports the size applied, which may differ from the one requested.
    const json answer = {{"order_info", {{"orders", found}, {"per_page", perPage}}}};
    return Answer{200, QByteArray::fromStdString(answer.dump())};
}

} // namespace zarvo::devbackend
