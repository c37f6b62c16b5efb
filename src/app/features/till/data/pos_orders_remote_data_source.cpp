/*
 * Asks the back-end for one page of till orders and decodes the JSON answer into order entities
 * with their lines. The search sends the request and passes the body to ordersOf, which unwraps
 * the list and decodes order by order, each order in turn decoding its items. Missing amounts
 * become zero, while a wrong shape throws PosDecodeException. Nothing here catches that exception,
 * so one malformed order fails the whole answer.
 */
#include "features/till/data/pos_orders_remote_data_source.h"

#include "core/helpers/json_reader.h"
#include "core/helpers/money/money.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_delegate.h"
#include "core/state/page_request.h"
#include "features/till/domain/entities/pos_decode.h"

#include <cmath>
#include <stdexcept>

namespace zarvo {

namespace {

// A key that is not present and a value that cannot be read as a number both give 0, so callers
// cannot tell either from a real zero.
double number(const Json& object, const char* key)
{
    const Json* value = json_reader::present(object, key);
    return value ? json_reader::lenientNumber(*value).value_or(0) : 0;
}

// A riyal figure from the wire, converted once; one beyond any amount
// (1e300) is a malformed order, not an escaping domain error.
Halalas halalasAt(const Json& object, const char* key)
{
    // The domain error is turned into the decoding exception here, so callers meet the same error
    // type as for other malformed fields, with the key named in its text.
    try {
        return halalasOf(number(object, key));
    } catch (const std::domain_error&) {
        throw PosDecodeException(QStringLiteral("\"") + QLatin1String(key) + QStringLiteral("\" is out of range"));
    }
}

// a − b, never below 0.
Halalas differenceOf(const Json& object, const char* a, const char* b)
{
    // With a total of 115.00 and a taxable amount of 100.00 this gives 15.00; with 90.00 and
    // 100.00 it gives 0 instead of -10.00. A missing key counts as 0 on either side.
    return max(halalasAt(object, a) - halalasAt(object, b), Halalas());
}

// The position given by the caller becomes the line's id; the id in the answer is read but its
// value is dropped.
PosOrderDetailsEntity lineOf(const Json& element, qint64 position)
{
    pos_json::expectObject(element, QStringLiteral("An order line"));
    (void)pos_json::optionalInteger(element, "id");
    PosOrderDetailsEntity line;
    line.id = position;
    if (const Json* name = json_reader::present(element, "name")) {
        pos_json::expectObject(*name, QStringLiteral("A line's \"name\""));
        for (const auto& [language, text] : name->items()) {
            line.name.insert(QString::fromStdString(language), pos_json::textForm(text));
        }
    }
    const double quantity = number(element, "quantity");
    // The fraction is cut towards zero, so 2.9 becomes 2. The finite and size checks must come
    // before the cast, because converting a double outside the range of qint64 is undefined; such
    // a quantity becomes 0.
    line.quantity = std::isfinite(quantity) && std::abs(quantity) < 9.0e15 ? qint64(std::trunc(quantity)) : 0;
    // Unit prices and the tax percent stay doubles as received, whereas the row amounts below are
    // converted to halalas.
    line.price = number(element, "price");
    line.priceInclTax = number(element, "price_incl_tax");
    line.taxPercent = number(element, "tax_percent");
    line.taxAmount = differenceOf(element, "row_total_incl_tax", "taxable_amount");
    line.taxableAmount = halalasAt(element, "taxable_amount");
    line.rowTotalInclTax = halalasAt(element, "row_total_incl_tax");
    (void)number(element, "discount_amount");
    return line;
}

} // namespace

PosServerOrder PosServerOrder::fromMap(const Json& map)
{
    pos_json::expectObject(map, QStringLiteral("An order"));
    PosServerOrder server;
    PosOrderEntity& order = server.order;
    const Json* id = json_reader::present(map, "id");
    // The id is mandatory, unlike the status, which falls back to an empty string, and the
    // amounts, which fall back to zero.
    if (!id) {
        throw PosDecodeException(QStringLiteral("An order has no \"id\""));
    }
    order.id = pos_json::integer(*id, "id");
    order.status = pos_json::optionalText(map, "status").value_or(QString());
    order.paymentMethod = pos_json::optionalText(map, "payment_method");
    order.subtotal = halalasAt(map, "sub_total");
    order.taxAmount = differenceOf(map, "total_price", "taxable_amount");
    // Derived from two totals rather than read from a discount field: a subtotal of 200.00 with a
    // taxable amount of 180.00 gives a discount of 20.00. The tax above is derived the same way
    // from the total price.
    order.discountAmount = differenceOf(map, "sub_total", "taxable_amount");
    order.totalPrice = halalasAt(map, "total_price");
    order.totalDue = Halalas();
    order.createdAt = pos_json::requiredDateTime(map, "created_at");
    if (const Json* customer = json_reader::present(map, "customer")) {
        pos_json::expectObject(*customer, QStringLiteral("An order's \"customer\""));
        // A customer object without an id is ignored, and the order is then left without a
        // customer.
        if (json_reader::present(*customer, "id")) {
            order.customer = PosCustomerEntity::fromJson(*customer);
        }
    }
    order.referenceNumber = pos_json::optionalText(map, "reference_number");
    if (const Json* items = json_reader::present(map, "items")) {
        if (!items->is_array()) {
            throw PosDecodeException(QStringLiteral("An order's \"items\" is not an array"));
        }
        qint64 position = 0;
        for (const Json& element : *items) {
            // The counter is raised before use, so line ids run from 1 in the order of the array
            // and are unique within one order only.
            server.lines.push_back(lineOf(element, ++position));
        }
    }
    return server;
}

std::vector<PosServerOrder> PosOrdersRemoteDataSource::ordersOf(const Json& body)
{
    pos_json::expectObject(body, QStringLiteral("The orders answer"));
    std::vector<PosServerOrder> orders;
    // An answer without order_info, or without orders inside it, counts as an empty result; one
    // where these have the wrong JSON type throws.
    const Json* info = json_reader::present(body, "order_info");
    if (!info) {
        return orders;
    }
    pos_json::expectObject(*info, QStringLiteral("\"order_info\""));
    const Json* list = json_reader::present(*info, "orders");
    if (!list) {
        return orders;
    }
    if (!list->is_array()) {
        throw PosDecodeException(QStringLiteral("\"orders\" is not an array"));
    }
    for (const Json& element : *list) {
        orders.push_back(PosServerOrder::fromMap(element));
    }
    return orders;
}

QCoro::Task<std::vector<PosServerOrder>> PosOrdersRemoteDataSource::search(QString query)
{
    PageRequest page;
    page.perPage = kPerPage;
    page.search = std::move(query);
    page.filters = Json::object();
    page.filters["order_type"] = "order";
    page.filters["is_active"] = 0;
    // The brackets belong to the key itself; this is one flat filter entry, not a nested object.
    page.filters["filters[order_source][]"] = "pos";
    const HttpResponse response = co_await RestClientPaging::getPaged(m_client, ApiRoutes::location_orders_v3(), page);
    co_return ordersOf(response.data);
}

} // namespace zarvo
