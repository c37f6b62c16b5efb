#include "features/orders_delivery/data/delivery_wire.h"

#include "core/logging/logger.h"
#include "core/orders/data/driver_order_wire.h"
#include "core/sync/dtos/wire_decoding.h"

#include <QMutex>
#include <cmath>
#include <limits>
#include <set>

namespace zarvo::delivery {

using namespace wire;
using namespace driver_wire;

namespace {

Halalas riyals(const Json& map, const char* key)
{
    (void)require(decodeReal(map, key), key);
    // The views add these figures up and take percentages of them; an amount
    // past any driver's cash is a broken answer, not money to show.
    const std::optional<Halalas> amount = json_reader::amountOf(*find(map, key));
    if (!amount) {
        fail(QStringLiteral("%1 is not an amount in range").arg(QLatin1String(key)));
    }
    return *amount;
}

// A count of the answer (a page's total, a status count): 0 to INT_MAX.
int count(const Json& map, const char* key)
{
    const qint64 value = integer(map, key);
    if (value < 0 || value > std::numeric_limits<int>::max()) {
        fail(QStringLiteral("%1 is not a count").arg(QLatin1String(key)));
    }
    return int(value);
}

StatusCounts counts(const Json& map, const char* key)
{
    StatusCounts out;
    for (const auto& [name, value] : requiredObject(map, key).items()) {
        Json one = Json::object();
        one["v"] = value;
        out.emplace_back(QString::fromStdString(name), count(one, "v"));
    }
    return out;
}

SubGroupPtr decodeGroup(const Json& object)
{
    auto out = std::make_shared<SubGroup>();
    out->referenceNumber = text(object, "reference_number");
    for (const Json& row : arrayOf(object, "orders", true)) {
        out->orders.push_back(decodeSubOrder(row));
    }
    return out;
}

Entry decodeEntry(const Json& object)
{
    objectOf(object, "entry");
    (void)text(object, "reference_number");
    const std::optional<QString> type = decodeText(object, "order_type");
    if (type == QLatin1String("order")) {
        return decodeOrder(object);
    }
    if (type == QLatin1String("sub")) {
        return decodeGroup(object);
    }
    fail(QStringLiteral("unknown order_type"));
}

QString partText(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return QStringLiteral("null");
    }
    const Json* value = find(object, key);
    return value && !value->is_null() ? toText(value).value_or(QStringLiteral("null")) : QStringLiteral("null");
}

// Reports a kind of drop the first time this process sees it.
void reportDrop(const std::vector<std::pair<QString, QString>>& parts, const std::exception& error)
{
    QStringList values;
    QStringList context;
    for (const auto& [key, value] : parts) {
        values << value;
        context << key + u'=' + value;
    }
    const QString signature = values.join(u':');
    static QMutex lock;
    static std::set<QString> seen;
    {
        QMutexLocker guard(&lock);
        if (!seen.insert(signature).second) {
            return;
        }
    }
    logger().warning(QStringLiteral("delivery.decode: dashboard entry dropped (%1): %2")
                         .arg(context.join(QStringLiteral(", ")), QString::fromUtf8(error.what()).left(200)));
}

EntryList decodeList(const Json& array, const char* listKey, int& dropped)
{
    EntryList out;
    const QString list = QString::fromLatin1(listKey);
    for (const Json& element : array) {
        // A group is copied only when some of its sub-orders are dropped.
        const Json* candidate = &element;
        Json trimmed;
        if (element.is_object() && decodeText(element, "order_type") == QLatin1String("sub") && element.contains("orders")
            && element.at("orders").is_array()) {
            const Json& orders = element.at("orders");
            std::vector<bool> keep;
            keep.reserve(orders.size());
            for (const Json& sub : orders) {
                try {
                    (void)decodeSubOrder(sub);
                    keep.push_back(true);
                } catch (const std::exception& error) {
                    keep.push_back(false);
                    ++dropped;
                    reportDrop({{QStringLiteral("list"), list},
                                {QStringLiteral("group"), partText(element, "reference_number")},
                                {QStringLiteral("sub"), partText(sub, "id")}},
                               error);
                }
            }
            const auto kept = std::count(keep.begin(), keep.end(), true);
            if (kept == 0 && !orders.empty()) {
                continue; // every sub-order was dropped: so is the group, uncounted
            }
            if (std::size_t(kept) < orders.size()) {
                trimmed = element;
                Json only = Json::array();
                for (std::size_t i = 0; i < orders.size(); ++i) {
                    if (keep[i]) {
                        only.push_back(orders[i]);
                    }
                }
                trimmed["orders"] = std::move(only);
                candidate = &trimmed;
            }
        }
        try {
            out.push_back(decodeEntry(*candidate));
        } catch (const std::exception& error) {
            ++dropped;
            reportDrop({{QStringLiteral("list"), list},
                        {QStringLiteral("type"), partText(element, "order_type")},
                        {QStringLiteral("id"), partText(element, "id")},
                        {QStringLiteral("ref"), partText(element, "reference_number")}},
                       error);
        }
    }
    return out;
}

} // namespace

DecodedDashboard decodeDashboard(const Json& body)
{
    objectOf(body, "the dashboard");
    const AnswerZone zone;
    DecodedDashboard out;
    const Json& rest = body; // read in place: the lists are most of a large body
    EntryList lists[2];
    const char* keys[2] = {"all_orders_with_action", "all_orders_without_action"};
    for (const char* key : keys) {
        (void)arrayOf(rest, key, true); // both lists present and lists, or the whole answer fails
    }
    for (int i = 0; i < 2; ++i) {
        lists[i] = decodeList(*find(body, keys[i]), keys[i], out.dropped);
    }
    Dashboard& dashboard = out.dashboard;
    if (has(rest, "statistics")) {
        const Json& stats = requiredObject(rest, "statistics");
        dashboard.statistics = Statistics{counts(stats, "all_orders_with_action"), counts(stats, "all_orders_without_action"),
                                          counts(stats, "all_orders")};
    }
    const Json& balance = requiredObject(rest, "wallet_balance");
    dashboard.walletBalance = {riyals(balance, "active_total"), riyals(balance, "active_collected"),
                               riyals(balance, "inactive_total")};
    dashboard.statuses.push_back(allStatusDescriptor());
    for (const Json& status : arrayOf(rest, "statuses", true)) {
        dashboard.statuses.push_back(objectOf(status, "a status"));
    }
    dashboard.allOrdersWithAction = std::move(lists[0]);
    dashboard.allOrdersWithoutAction = std::move(lists[1]);
    return out;
}

Wallet decodeWallet(const Json& body)
{
    objectOf(body, "the wallet");
    const AnswerZone zone;
    Wallet out;
    out.balance = text(body, "balance");
    out.cash = riyals(body, "cash");
    out.credit = riyals(body, "credit");
    for (const Json& row : arrayOf(body, "transactions", true)) {
        objectOf(row, "transaction");
        out.transactions.items.push_back(Transaction{text(row, "facilitated_by"), text(row, "type"),
                                                     integer(row, "transaction_id"), text(row, "account_type"),
                                                     decodeText(row, "order_id"), parseDateOrNow(text(row, "date")),
                                                     text(row, "amount")});
    }
    const Json& pagination = requiredObject(body, "pagination");
    const int total = count(pagination, "total");
    (void)integer(pagination, "per_page");
    (void)integer(pagination, "current_page");
    out.transactions.meta = PageMeta::url(decodeText(pagination, "next_page_url"), total);
    return out;
}

DriverActionResponse decodeActionResponse(const Json& body)
{
    objectOf(body, "the action answer");
    DriverActionResponse out;
    out.message = requiredObject(body, "message");
    out.status = text(body, "status");
    if (has(body, "data")) {
        out.data = requiredObject(body, "data");
    }
    if (has(body, "order")) {
        out.order = requiredObject(body, "order");
    }
    return out;
}

namespace {

// The answer of a step the back-end carried out (any 2xx): its own words
// when they read, else `fallback`.
DriverActionResponse carriedOutAnswer(const Json& body, Json fallback)
{
    if (body.is_object()) {
        try {
            DriverActionResponse out = decodeActionResponse(body);
            return out;
        } catch (const WireDecodeException&) {
            // Read below as a step whose words did not come through.
        }
    }
    DriverActionResponse out;
    out.message = std::move(fallback);
    out.status = QStringLiteral("success");
    if (body.is_object() && body.contains("message") && body.at("message").is_object()) {
        out.message = body.at("message");
    }
    return out;
}

// `convert`'s order when it decodes; else the words alone, so the step
// stays done and the lists are read again.
OrderActionResult orWordsAlone(const DriverActionResponse& response, OrderActionResult (*convert)(const DriverActionResponse&))
{
    try {
        return convert(response);
    } catch (const WireDecodeException& error) {
        logger().warning(QStringLiteral("A step the back-end carried out came back with an order that does not read (")
                         + QString::fromUtf8(error.what()) + QStringLiteral("); the lists are read again"));
        return OrderActionResult::messageOnly(response);
    }
}

} // namespace

DriverActionResponse decodeHandOverAnswer(const Json& body)
{
    return carriedOutAnswer(body, Json{{"en", "The transfer was sent"}, {"ar", "تم إرسال التحويل"}});
}

DriverActionResponse decodeStepAnswer(const Json& body) { return carriedOutAnswer(body, Json::object()); }

OrderActionResult toStepResult(const DriverActionResponse& response) { return orWordsAlone(response, &toActionResult); }

OrderActionResult toPaidStepResult(const DriverActionResponse& response) { return orWordsAlone(response, &toMarkPaidResult); }

OrderActionResult toActionResult(const DriverActionResponse& response)
{
    const std::optional<Json>& map = response.data ? response.data : response.order;
    if (!map) {
        return OrderActionResult::messageOnly(response);
    }
    if (map->contains("order") && map->at("order").is_object()) {
        return {response, decodeOrder(map->at("order"))};
    }
    if (map->contains("sub_order") && map->at("sub_order").is_object()) {
        return {response, decodeSubOrder(map->at("sub_order"))};
    }
    const std::optional<QString> type = decodeText(*map, "order_type");
    if (type == QLatin1String("sub")) {
        return {response, decodeSubOrder(*map)};
    }
    if (type == QLatin1String("order")) {
        return {response, decodeOrder(*map)};
    }
    return OrderActionResult::messageOnly(response);
}

OrderActionResult toMarkPaidResult(const DriverActionResponse& response)
{
    if (response.order) {
        return {response, decodeOrder(*response.order)};
    }
    return OrderActionResult::messageOnly(response);
}

} // namespace zarvo::delivery
