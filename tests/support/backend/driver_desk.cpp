#include "driver_desk.h"

#include "backend_store.h"

#include <QRegularExpression>
#include <QUrlQuery>
#include <cmath>

namespace zarvo::devbackend {

using json = nlohmann::json;

namespace {

QByteArray message(const char* en, const char* ar, const char* status = "success", json extra = json::object())
{
    json body{{"message", {{"en", en}, {"ar", ar}}}, {"status", status}};
    for (auto& [key, value] : extra.items()) {
        body[key] = value;
    }
    return QByteArray::fromStdString(body.dump());
}

DriverDesk::Answer refuse(const char* en, const char* ar) { return {422, message(en, ar, "error")}; }

json location(int id, const char* city, const char* district)
{
    return {{"id", id},
            {"name", {{"en", "Branch " + std::to_string(id)}, {"ar", "فرع " + std::to_string(id)}}},
            {"address",
             {{"latitude", 24.7},
              {"longitude", 46.6},
              {"city", {{"arabic_name", "الرياض"}, {"english_name", city}}},
              {"district", {{"arabic_name", "حي"}, {"english_name", district}}}}}};
}

json statusOf(const std::string& en)
{
    static const std::map<std::string, std::string> arabic{{"ready for pickup", "جاهز للاستلام"},
                                                           {"picked up", "تم الاستلام"},
                                                           {"on the way", "في الطريق"},
                                                           {"complete", "مكتمل"},
                                                           {"holded", "معلق"},
                                                           {"processing", "قيد التجهيز"}};
    const auto it = arabic.find(en);
    return {{"en", en}, {"ar", it == arabic.end() ? en : it->second}};
}

std::string stamp(int minute)
{
    return QStringLiteral("2026-12-18T10:%1:00Z").arg(minute % 60, 2, 10, QLatin1Char('0')).toStdString();
}

bool finished(const std::string& status) { return status == "complete" || status == "holded"; }

std::string statusText(const json& entry) { return entry.at("localized_status").at("en").get<std::string>(); }

} // namespace

DriverDesk::DriverDesk(BackendStore& store) : m_store(store) { seed(); }

json DriverDesk::putOrder(qint64 driverId, json order)
{
    order["driver_id"] = driverId;
    const qint64 id = order.at("id").get<qint64>();
    m_orders[id] = order;
    return listed(order);
}

void DriverDesk::seed()
{
    int minute = 0;
    const auto order = [&](qint64 id, const char* status, const char* payment, const char* shipping, double total) {
        const std::string ref = "DLV-" + std::to_string(id);
        return json{{"order_type", "order"},
                    {"id", id},
                    {"reference_number", ref},
                    {"localized_status", statusOf(status)},
                    {"payment_method", payment},
                    {"localized_payment_method", {{"en", payment}, {"ar", "طريقة الدفع"}}},
                    {"shipping_method", shipping},
                    {"total_price", total},
                    {"created_at", "2026-12-18 09:00:00"},
                    {"updated_at", stamp(++minute)},
                    {"shipping_details_updated_at", stamp(minute)},
                    {"shipping", {{"pickup_location", location(1, "Riyadh", "Olaya")},
                                  {"dropoff_location", location(2, "Riyadh", "Malqa")}}},
                    {"customer", {{"name", "Huda Saleh"}, {"phone_number", "+966500000031"}}},
                    {"latest_status", {{"id", id}, {"name", status}, {"changed_by", "system"}, {"reason", ""}, {"order_id", id}}},
                    {"items", json::array({json{{"id", 1}, {"name", "Water 12x"}, {"sku", "W-12"}, {"quantity", 2}}})},
                    {"payment", {{"method", payment}, {"is_paid", std::string(payment) != "Cash On Delivery"}, {"total_price", total}}}};
    };
    const auto sub = [&](qint64 id, const std::string& ref, qint64 orderId, const char* status) {
        return json{{"id", id},
                    {"localized_status", statusOf(status)},
                    {"order_reference_number", ref},
                    {"order_id", orderId},
                    {"shipping", {{"pickup_location", location(1, "Riyadh", "Olaya")},
                                  {"dropoff_location", location(3, "Riyadh", "Hittin")}}},
                    {"created_at", "2026-12-18 09:00:00"},
                    {"updated_at", stamp(++minute)},
                    {"shipping_details_updated_at", stamp(minute)},
                    {"items", json::array({json{{"id", 2}, {"name", "Tray"}, {"quantity", "1"}}})}};
    };
    putOrder(kDemoDriver, order(101, "ready for pickup", "Cash On Delivery", "Home Delivery", 57.5));
    putOrder(kDemoDriver, order(102, "on the way", "Cash On Delivery", "Home Delivery", 120));
    putOrder(kDemoDriver, order(103, "complete", "Credit Card", "Home Delivery", 33));
    json onSite = order(104, "on the way", "Pay At Location", "On Site Delivery", 80);
    onSite["sub_orders"] = json::array({sub(141, "DLV-104", 104, "complete"), sub(142, "DLV-104", 104, "on the way")});
    putOrder(kDemoDriver, onSite);
    // Sub-orders handed to the driver alone, grouped under their parent.
    json group = order(105, "processing", "Credit Card", "Sub", 40);
    group["sub_orders"] = json::array({sub(151, "DLV-105", 105, "ready for pickup"), sub(152, "DLV-105", 105, "on the way")});
    group["grouped"] = true;
    putOrder(kDemoDriver, group);
    putOrder(kSecondDriver, order(201, "ready for pickup", "Cash On Delivery", "Home Delivery", 15));
    m_collected[kDemoDriver] = 17750;
    json transactions = json::array();
    for (int i = 1; i <= 5; ++i) {
        transactions.push_back({{"facilitated_by", "Collector Ali"},
                                {"type", i % 2 ? "credit" : "transfer"},
                                {"transaction_id", i},
                                {"account_type", "cash"},
                                {"order_id", i % 2 ? json(std::to_string(100 + i)) : json(nullptr)},
                                {"date", stamp(i)},
                                {"amount", "10.00"}});
    }
    m_transactions[kDemoDriver] = transactions;
    m_transactions[kSecondDriver] = json::array();
}

json DriverDesk::listed(const json& order) const
{
    json out = order;
    out.erase("driver_id");
    out.erase("grouped");
    return out;
}

void DriverDesk::setAttended(qint64 driverId, bool attended)
{
    attended ? (void)m_attended.insert(driverId) : (void)m_attended.erase(driverId);
}

qint64 DriverDesk::collectedHalalas(qint64 driverId) const
{
    const auto it = m_collected.find(driverId);
    return it == m_collected.end() ? 0 : it->second;
}

void DriverDesk::emitFrame(const QString& tenant, qint64 driver, const QString& event, json data)
{
    if (m_publish) {
        m_publish(Frame{tenant, driver, event, std::move(data)});
    }
}

void DriverDesk::publishOrder(const QString& tenant, qint64 orderId, const QString& change)
{
    const json& order = m_orders.at(orderId);
    emitFrame(tenant, order.at("driver_id").get<qint64>(), QStringLiteral("order-driver-") + change,
              {{"feature_type", "order-management"}, {"type", QString(QStringLiteral("order-driver-") + change).toStdString()}, {"order", listed(order)}});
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
    if (!dashboardRoute && !walletRoute && !post) {
        return std::nullopt;
    }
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
    if (body.startsWith('{')) {
        parsed = json::parse(body.toStdString(), nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            return refuse("The body is not a JSON object", "المحتوى ليس كائن JSON");
        }
    }
    if (path == QLatin1String("/api/driver/wallet/collect")) {
        return collect(tenant, driver, parsed, idempotencyKey);
    }
    // A keyed step seen before gets its first answer again, and changes nothing.
    const bool keyed = !idempotencyKey.isEmpty();
    const QByteArray seenKey = path.toUtf8() + ' ' + idempotencyKey;
    if (keyed) {
        ++m_keyedRequests[path];
        if (const auto seen = m_stepAnswers.find(seenKey); seen != m_stepAnswers.end()) {
            return seen->second;
        }
    }
    Answer answer = operate(tenant, driver, path, parsed, body);
    if (keyed) {
        m_stepAnswers[seenKey] = answer;
    }
    return answer;
}

DriverDesk::Answer DriverDesk::dashboard(const QString&, qint64 driver) const
{
    if (!m_attended.contains(driver)) {
        return {400, message("Register your attendance first", "سجل حضورك أولاً", "error")};
    }
    json with = json::array();
    json without = json::array();
    std::map<std::string, std::pair<json, json>> groups; // by reference: (with, without) sub-orders
    for (const auto& [id, order] : m_orders) {
        if (order.at("driver_id").get<qint64>() != driver) {
            continue;
        }
        if (order.value("grouped", false)) {
            const std::string ref = order.at("reference_number").get<std::string>();
            auto& [open, closed] = groups[ref];
            for (const json& sub : order.at("sub_orders")) {
                (finished(statusText(sub)) ? closed : open).push_back(sub);
            }
            continue;
        }
        (finished(statusText(order)) ? without : with).push_back(listed(order));
    }
    for (const auto& [ref, lists] : groups) {
        if (!lists.first.is_null()) {
            with.push_back({{"order_type", "sub"}, {"reference_number", ref}, {"orders", lists.first}});
        }
        if (!lists.second.is_null()) {
            without.push_back({{"order_type", "sub"}, {"reference_number", ref}, {"orders", lists.second}});
        }
    }
    if (m_badEntry) {
        with.push_back({{"order_type", "order"}, {"id", 999}, {"reference_number", "DLV-BAD"}});
    }
    const double collected = double(collectedHalalas(driver)) / 100.0;
    json body{{"all_orders_with_action", with},
              {"all_orders_without_action", without},
              {"statistics", {{"all_orders_with_action", json::object()}, {"all_orders_without_action", json::object()},
                              {"all_orders", json::object()}}},
              {"wallet_balance", {{"active_total", 250.0}, {"active_collected", collected}, {"inactive_total", 0}}},
              {"statuses", json::array({json{{"en", "ready for pickup"}, {"ar", "جاهز للاستلام"}, {"type", "with_action"}},
                                        json{{"en", "on the way"}, {"ar", "في الطريق"}, {"type", "with_action"}},
                                        json{{"en", "complete"}, {"ar", "مكتمل"}, {"type", "without_action"}}})}};
    return {200, QByteArray::fromStdString(body.dump())};
}

DriverDesk::Answer DriverDesk::operate(const QString& tenant, qint64 driver, const QString& path, const json& body,
                                       const QByteArray& raw)
{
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
    const auto ownOrder = [&](qint64 id) -> json* {
        const auto it = m_orders.find(id);
        return it != m_orders.end() && it->second.at("driver_id").get<qint64>() == driver ? &it->second : nullptr;
    };
    // A sub-order and its parent, when the parent is handed to this driver.
    const auto ownSub = [&](qint64 id) -> std::pair<json*, json*> {
        for (auto& [orderId, order] : m_orders) {
            if (order.at("driver_id").get<qint64>() != driver || !order.contains("sub_orders")) {
                continue;
            }
            for (json& sub : order.at("sub_orders")) {
                if (sub.at("id").get<qint64>() == id) {
                    return {&order, &sub};
                }
            }
        }
        return {nullptr, nullptr};
    };
    static int clockMinute = 30;
    const auto step = [&](json& entry, const char* status) {
        entry["localized_status"] = statusOf(status);
        entry["updated_at"] = stamp(++clockMinute);
    };
    const auto orderChanged = [&](const json& order) {
        emitFrame(tenant, driver, QStringLiteral("order-driver-updated"),
                  {{"feature_type", "order-management"}, {"type", "order-driver-updated"}, {"order", listed(order)}});
    };
    const auto subChanged = [&](const json& sub) {
        emitFrame(tenant, driver, QStringLiteral("suborder-driver-updated"),
                  {{"feature_type", "suborder-management"}, {"type", "suborder-driver-updated"}, {"sub_order", sub}});
    };
    const auto done = [](json extra) { return Answer{200, message("Done", "تم", "success", std::move(extra))}; };

    if (path == QLatin1String("/api/driver/order/scan")) {
        const auto text = textField("order");
        static const QRegularExpression shape(QStringLiteral("^order[-_](\\d+)$"), QRegularExpression::CaseInsensitiveOption);
        const auto match = text ? shape.match(QString::fromStdString(*text)) : QRegularExpressionMatch();
        if (!text || !match.hasMatch()) {
            return refuse("Unknown order code", "رمز طلب غير معروف");
        }
        json* order = ownOrder(match.captured(1).toLongLong());
        if (!order || statusText(*order) != "ready for pickup") {
            return refuse("This order cannot be picked up now", "لا يمكن استلام هذا الطلب الآن");
        }
        step(*order, "picked up");
        orderChanged(*order);
        return done({{"data", {{"order", listed(*order)}}}});
    }
    if (path == QLatin1String("/api/driver/sub/pickup")) {
        const auto text = textField("subOrder");
        static const QRegularExpression shape(QStringLiteral("^suborder[-_](\\d+)$"), QRegularExpression::CaseInsensitiveOption);
        const auto match = text ? shape.match(QString::fromStdString(*text)) : QRegularExpressionMatch();
        if (!text || !match.hasMatch()) {
            return refuse("Unknown sub-order code", "رمز طلب فرعي غير معروف");
        }
        auto [order, sub] = ownSub(match.captured(1).toLongLong());
        if (!sub || statusText(*sub) != "ready for pickup") {
            return refuse("This sub-order cannot be picked up now", "لا يمكن استلام هذا الطلب الفرعي الآن");
        }
        step(*sub, "on the way");
        subChanged(*sub);
        return done({{"data", {{"sub_order", *sub}}}});
    }
    if (path == QLatin1String("/api/driver/order/set/on/the/way")) {
        const auto id = intField("order_id");
        json* order = id ? ownOrder(*id) : nullptr;
        if (!id) {
            return refuse("order_id must be a number", "رقم الطلب يجب أن يكون رقمًا");
        }
        if (!order || statusText(*order) != "picked up") {
            return refuse("This order cannot be set on the way now", "لا يمكن إرسال هذا الطلب الآن");
        }
        step(*order, "on the way");
        orderChanged(*order);
        return done({{"data", listed(*order)}});
    }
    if (path == QLatin1String("/api/location/order/mark/as/paid")) {
        const auto id = intField("order_id");
        const auto method = textField("customer_payment_method");
        if (!id || !method || (*method != "cash" && *method != "credit")) {
            return refuse("order_id must be a number and the payment cash or credit", "بيانات الدفع غير صالحة");
        }
        json* order = ownOrder(*id);
        if (!order || order->at("payment").at("is_paid").get<bool>()) {
            return refuse("This order cannot be marked paid", "لا يمكن تسجيل دفع هذا الطلب");
        }
        order->at("payment")["is_paid"] = true;
        order->at("payment")["customer_payment_method"] = *method;
        order->operator[]("updated_at") = stamp(++clockMinute);
        if (*method == "cash") {
            m_collected[driver] += qint64(std::llround(order->at("total_price").get<double>() * 100));
        }
        orderChanged(*order);
        return done({{"order", listed(*order)}});
    }
    if (path == QLatin1String("/api/driver/order/complete")) {
        const auto id = intField("order_id");
        const auto method = textField("customer_payment_method");
        const auto otp = textField("otp");
        if (!id || !method || !otp) {
            return refuse("order_id must be a number, the payment and code texts", "بيانات الإكمال غير صالحة");
        }
        json* order = ownOrder(*id);
        if (!order || statusText(*order) != "on the way") {
            return refuse("This order cannot be completed now", "لا يمكن إكمال هذا الطلب الآن");
        }
        if (*otp != kCustomerOtp) {
            return refuse("The customer's code is wrong", "رمز العميل غير صحيح");
        }
        if (!order->at("payment").at("is_paid").get<bool>()) {
            order->at("payment")["is_paid"] = true;
            if (*method == "cash") {
                m_collected[driver] += qint64(std::llround(order->at("total_price").get<double>() * 100));
            }
        }
        step(*order, "complete");
        orderChanged(*order);
        return done({{"data", {{"order", listed(*order)}}}});
    }
    if (path == QLatin1String("/api/driver/order/issue")) {
        const auto id = textField("order_id");
        const auto issue = textField("issue");
        json* order = id ? ownOrder(QString::fromStdString(*id).toLongLong()) : nullptr;
        if (!id || !issue || issue->empty()) {
            return refuse("order_id and issue must be texts", "رقم الطلب والمشكلة يجب أن يكونا نصين");
        }
        if (!order || finished(statusText(*order))) {
            return refuse("This order cannot be reported now", "لا يمكن الإبلاغ عن هذا الطلب الآن");
        }
        step(*order, "holded");
        orderChanged(*order);
        return done(json::object());
    }
    if (path == QLatin1String("/api/driver/sub/upload/pod")) {
        static const QRegularExpression field(QStringLiteral("name=\"sub_order_id\"[^\\r\\n]*\\r\\n(?:[^\\r\\n]+\\r\\n)*\\r\\n(\\d+)\\r\\n"));
        const auto match = field.match(QString::fromUtf8(raw));
        if (!match.hasMatch()) {
            return refuse("sub_order_id is missing", "رقم الطلب الفرعي مفقود");
        }
        auto [order, sub] = ownSub(match.captured(1).toLongLong());
        if (!sub || statusText(*sub) != "on the way") {
            return refuse("This sub-order cannot be completed now", "لا يمكن إكمال هذا الطلب الفرعي الآن");
        }
        step(*sub, "complete");
        subChanged(*sub);
        return done({{"data", {{"sub_order", *sub}}}});
    }
    if (path == QLatin1String("/api/location/sub/order/assign") || path == QLatin1String("/api/driver/sub/order/assign")) {
        const auto id = textField("sub_order_id");
        if (!id) {
            return refuse("sub_order_id must be a text", "رقم الطلب الفرعي يجب أن يكون نصًا");
        }
        // Without "driver_id" the caller takes it; one handler for both routes.
        for (auto& [orderId, order] : m_orders) {
            if (!order.contains("sub_orders")) {
                continue;
            }
            for (json& sub : order.at("sub_orders")) {
                if (std::to_string(sub.at("id").get<qint64>()) == *id) {
                    sub["driver"] = {{"id", driver}, {"name", "Driver"}, {"phone_number", nullptr}};
                    sub["updated_at"] = stamp(++clockMinute);
                    subChanged(sub);
                    return done({{"data", {{"sub_order", sub}}}});
                }
            }
        }
        return refuse("Unknown sub-order", "طلب فرعي غير معروف");
    }
    // Resend the customer's code.
    const auto id = intField("order_id");
    if (!id) {
        return refuse("order_id must be a number", "رقم الطلب يجب أن يكون رقمًا");
    }
    if (!ownOrder(*id)) {
        return refuse("Unknown order", "طلب غير معروف");
    }
    return done(json::object());
}

DriverDesk::Answer DriverDesk::wallet(const QString& host, qint64 driver, const QString& query) const
{
    const QUrlQuery params(query);
    const int page = std::max(1, params.queryItemValue(QStringLiteral("page")).toInt());
    const int perPage = 2;
    const json& all = m_transactions.count(driver) ? m_transactions.at(driver) : json::array();
    const int total = int(all.size());
    json rows = json::array();
    for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i) {
        rows.push_back(all.at(std::size_t(i)));
    }
    json next = nullptr;
    if (page * perPage < total) {
        const QString origin = m_linkKind == QLatin1String("foreign") ? QStringLiteral("https://elsewhere.example")
                             : m_linkKind == QLatin1String("http")  ? QStringLiteral("http://") + host
                                                                    : QStringLiteral("https://") + host;
        next = QString(origin + QStringLiteral("/api/driver/wallet?page=%1").arg(page + 1)).toStdString();
    }
    const qint64 collected = collectedHalalas(driver);
    json body{{"balance", QString::number(double(collected) / 100.0, 'f', 2).toStdString()},
              {"cash", double(collected) / 100.0},
              {"credit", 0},
              {"transactions", rows},
              {"pagination", {{"total", total}, {"per_page", perPage}, {"current_page", page}, {"next_page_url", next}}}};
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
        if (const auto seen = m_collectAnswers.find(key); seen != m_collectAnswers.end()) {
            return seen->second;
        }
    }
    Answer answer = handOver(driver, body);
    if (!key.isEmpty()) {
        m_collectAnswers[key] = answer;
    }
    return answer;
}

DriverDesk::Answer DriverDesk::handOver(qint64 driver, const json& body)
{
    if (!body.contains("collect_token") || !body.at("collect_token").is_string()) {
        return refuse("collect_token must be a text", "رمز التحصيل يجب أن يكون نصًا");
    }
    if (body.at("collect_token").get<std::string>() != kCollectToken) {
        return refuse("Unknown collector", "محصل غير معروف");
    }
    const qint64 amount = collectedHalalas(driver);
    m_collected[driver] = 0;
    json& list = m_transactions[driver];
    if (list.is_null()) {
        list = json::array();
    }
    list.insert(list.begin(), json{{"facilitated_by", "Collector Ali"},
                                   {"type", "transfer"},
                                   {"transaction_id", 1000 + list.size()},
                                   {"account_type", "cash"},
                                   {"order_id", nullptr},
                                   {"date", "2026-12-18T12:00:00Z"},
                                   {"amount", QString::number(double(amount) / 100.0, 'f', 2).toStdString()}});
    return {200, message("The cash was handed over", "تم تسليم المبلغ")};
}

} // namespace zarvo::devbackend
