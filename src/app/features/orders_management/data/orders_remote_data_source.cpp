/*
 * Turns each order operation into one HTTP request: a route from ApiRoutes, a JSON body or query
 * where one is needed, and an orders_wire function that decodes the reply. Calls that change an
 * order meet in operation(), which posts their body; the reads and the two web-address calls build
 * their own request. Except for the configuration read, the request then goes through traced(),
 * which awaits it between two log lines and lets failures through to the caller. Both classes hold
 * only a reference to the client, so it must outlive them and their running requests.
 */
#include "features/orders_management/data/orders_remote_data_source.h"

#include "core/logging/dev_log.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_delegate.h"
#include "features/orders_management/data/order_config_wire.h"
#include "features/orders_management/data/orders_catalog_wire.h"

namespace zarvo {

namespace {

// The channel is created on the first call and then shared by every trace line here. C++ runs the
// initialiser of a local static once, even when several threads arrive together.
const DevChannelLog& remoteTrace()
{
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("orders"));
    return channel;
}

// Writes the request's label before and after it; rethrows what fails.
template <class T>
QCoro::Task<T> traced(std::function<QString()> label, QCoro::Task<T> request)
{
    // The label is called again after the wait, so it must still be valid then: it may hold
    // copies, or refer to a coroutine frame that stays suspended on this task. It must not read
    // anything already moved into the request.
    remoteTrace()([&] { return QStringLiteral("→ ") + label(); });
    try {
        // Awaiting through std::move consumes the Task, which cannot be copied. The result is kept
        // in a local so that the OK line is written only after success and before the caller
        // resumes.
        T result = co_await std::move(request);
        remoteTrace()([&] { return QStringLiteral("← OK ") + label(); });
        co_return result;
    } catch (...) {
        remoteTrace()([&] { return QStringLiteral("✗ ") + label() + QStringLiteral(" failed"); });
        // A bare throw passes on the same exception with its type intact, which the repository's
        // guard needs to tell client exceptions from others. C++ forbids co_await inside a
        // handler, so only synchronous work fits here.
        throw;
    }
}

// The quotes let an empty search show up in the trace as "". Quotes inside the text are not
// escaped.
QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

} // namespace

// Chained arg calls fill the lowest-numbered marker left, so their order must match the text.
// Order 57 with the code "1234" gives a label ending in "#57 otp=4ch".
QString OrdersRemoteDataSourceImpl::completeLabel(const QString& route, const CompleteOrderParams& params)
{
    return QStringLiteral("POST %1 #%2 otp=%3ch").arg(route).arg(params.orderId).arg(params.otp.size());
}

QString OrdersRemoteDataSourceImpl::locationItemsPath(const QString& route, qint64 locationId)
{
    // replace() edits the string in place, hence the copy of the const route. With id 12,
    // "a/{location}/b" becomes "a/12/b"; a route without the placeholder comes back unchanged.
    QString path = route;
    return path.replace(QStringLiteral("{location}"), QString::number(locationId));
}

QCoro::Task<OrderResponseEntity> OrdersRemoteDataSourceImpl::fetchOrders(FetchOrdersParams params)
{
    const QString route = ApiRoutes::location_orders();
    // The lambda is a coroutine without captures: what it needs comes in as parameters, and route
    // and page are copied or moved into its own frame, where they survive the wait. Only the
    // client is a reference.
    auto request = [](HttpRestClient& client, QString route, PageRequest page) -> QCoro::Task<OrderResponseEntity> {
        const HttpResponse response = co_await RestClientPaging::getPaged(client, route, std::move(page));
        co_return orders_wire::orderResponseFromMap(HttpDelegate::objectBody(response));
    };
    co_return co_await traced<OrderResponseEntity>(
        [&] {
            // Only the number of filters is logged, so an object with two keys prints filters=2
            // and a value that is not an object prints 0. Reading params by reference works
            // because this frame stays suspended until traced() ends.
            return QStringLiteral("GET %1 type=%2 search=%3 filters=%4")
                .arg(route, params.orderType, quoted(params.search))
                .arg(params.filters.is_object() ? params.filters.size() : 0);
        },
        request(m_client, route, params.toPageRequest()));
}

QCoro::Task<OrderRef> OrdersRemoteDataSourceImpl::fetchOrderDetail(qint64 orderId, QString orderType)
{
    const QString route = ApiRoutes::location_order_details();
    HttpDelegate::GetRequestOptions options;
    // Json stores std::string, so the type is converted to UTF-8 first; the id stays a number in
    // the query object.
    options.queryParams = Json{{"order_id", orderId}, {"order_type", orderType.toStdString()}};
    co_return co_await traced<OrderRef>(
        [&] { return QStringLiteral("GET %1 #%2 (%3)").arg(route).arg(orderId).arg(orderType); },
        HttpDelegate::getRequest<OrderRef>(route, orders_wire::orderDetailFromMap, m_client, std::move(options)));
}

// The common path of the calls that change an order: they differ in route, body and label, while
// the reply is decoded the same way for each. Taking the arguments by value lets this coroutine's
// frame own them across the wait. The body is not logged here, so a label shows just what its
// caller chose to put in it.
QCoro::Task<OrderUpdateResponseEntity> OrdersRemoteDataSourceImpl::operation(QString route, Json body,
                                                                             std::function<QString()> label)
{
    HttpDelegate::PostRequestOptions options;
    options.body = RequestBody(std::move(body));
    co_return co_await traced<OrderUpdateResponseEntity>(
        std::move(label), HttpDelegate::postRequest<OrderUpdateResponseEntity>(
                              route, orders_wire::orderUpdateFromMap, m_client, std::move(options)));
}

QCoro::Task<OrderUpdateResponseEntity> OrdersRemoteDataSourceImpl::cancelOrder(qint64 orderId,
                                                                               std::optional<QString> reason)
{
    const QString route = ApiRoutes::location_order_set_canceled();
    Json body{{"order_id", orderId}};
    // An absent reason and one of spaces only both leave the "reason" key out, while " late " is
    // sent as "late". The label below carries the order id but not the reason.
    if (reason && !reason->trimmed().isEmpty()) {
        body["reason"] = reason->trimmed().toStdString();
    }
    co_return co_await operation(route, std::move(body),
                                 [route, orderId] { return QStringLiteral("POST %1 #%2").arg(route).arg(orderId); });
}

QCoro::Task<OrderUpdateResponseEntity> OrdersRemoteDataSourceImpl::updateOrderItems(qint64 orderId,
                                                                                    std::vector<Json> items)
{
    const QString route = ApiRoutes::location_order_update_items();
    // Counted before the move below empties the vector; read afterwards, the count in the trace
    // would be unreliable.
    const size_t count = items.size();
    // Wrapping the vector in Json makes it a JSON array. An empty vector is still sent, as an
    // empty array, rather than leaving the key out.
    co_return co_await operation(route, Json{{"order_id", orderId}, {"items", Json(std::move(items))}},
                                 [route, orderId, count] {
                                     return QStringLiteral("POST %1 #%2 %3 line(s)").arg(route).arg(orderId).arg(count);
                                 });
}

QCoro::Task<OrderUpdateResponseEntity> OrdersRemoteDataSourceImpl::setOrderProcessing(qint64 orderId)
{
    const QString route = ApiRoutes::location_order_set_processing();
    co_return co_await operation(route, Json{{"order_id", orderId}},
                                 [route, orderId] { return QStringLiteral("POST %1 #%2").arg(route).arg(orderId); });
}

QCoro::Task<OrderUpdateResponseEntity> OrdersRemoteDataSourceImpl::assignOrderDriver(qint64 orderId, qint64 driverId)
{
    const QString route = ApiRoutes::location_order_assign_driver();
    co_return co_await operation(route, Json{{"order_id", orderId}, {"driver_id", driverId}}, [=] {
        return QStringLiteral("POST %1 #%2 driver=%3").arg(route).arg(orderId).arg(driverId);
    });
}

QCoro::Task<OrderUpdateResponseEntity> OrdersRemoteDataSourceImpl::assignSubOrderDriver(AssignDriverParams params)
{
    const QString route = ApiRoutes::location_sub_order_assign();
    // Here the trace shows the whole body, so any field added to it also appears in the log. The
    // text is made once, up front, and the label keeps its own copy.
    const QString text = QString::fromStdString(params.body.dump());
    co_return co_await operation(route, params.body, [=] { return QStringLiteral("POST %1 %2").arg(route, text); });
}

QCoro::Task<OrderUpdateResponseEntity> OrdersRemoteDataSourceImpl::returnOrder(qint64 orderId)
{
    const QString route = ApiRoutes::location_order_return();
    co_return co_await operation(route, Json{{"order_id", orderId}},
                                 [=] { return QStringLiteral("POST %1 #%2").arg(route).arg(orderId); });
}

QCoro::Task<OrderUpdateResponseEntity> OrdersRemoteDataSourceImpl::setSubOrderReady(qint64 subOrderId)
{
    const QString route = ApiRoutes::location_sub_set_ready();
    // This call is keyed by the sub-order's own id under "sub_order_id"; setOrderReady() sends the
    // main order's id under "order_id" to another route.
    co_return co_await operation(route, Json{{"sub_order_id", subOrderId}},
                                 [=] { return QStringLiteral("POST %1 sub=%2").arg(route).arg(subOrderId); });
}

QCoro::Task<OrderUpdateResponseEntity> OrdersRemoteDataSourceImpl::setOrderReady(qint64 orderId)
{
    const QString route = ApiRoutes::location_order_set_ready();
    co_return co_await operation(route, Json{{"order_id", orderId}},
                                 [=] { return QStringLiteral("POST %1 #%2").arg(route).arg(orderId); });
}

QCoro::Task<OrderUpdateResponseEntity> OrdersRemoteDataSourceImpl::resendOtp(qint64 orderId)
{
    const QString route = ApiRoutes::location_order_resend_otp();
    co_return co_await operation(route, Json{{"order_id", orderId}},
                                 [=] { return QStringLiteral("POST %1 #%2").arg(route).arg(orderId); });
}

QCoro::Task<OrderUpdateResponseEntity> OrdersRemoteDataSourceImpl::completeOrder(CompleteOrderParams params)
{
    const QString route = ApiRoutes::location_order_complete();
    // The label is finished before the request starts, so the lambda captures only the masked
    // text. Capturing params instead would keep the code itself inside a logging callback.
    const QString label = completeLabel(route, params);
    co_return co_await operation(route, params.toJson(), [label] { return label; });
}

QCoro::Task<OrderUpdateResponseEntity> OrdersRemoteDataSourceImpl::createSubOrders(CreateSubOrdersParams params)
{
    const QString route = ApiRoutes::location_sub_order_create();
    // Counts the drafts that already name a driver: three drafts of which two have one are traced
    // as subs=3 drivers=2.
    qsizetype drivers = 0;
    for (const auto& draft : params.subOrders) {
        drivers += draft.driverId ? 1 : 0;
    }
    const qsizetype subs = qsizetype(params.subOrders.size());
    // Copied out so that the label's [=] captures a few numbers and the route instead of the whole
    // params object with its drafts.
    const qint64 orderId = params.orderId;
    co_return co_await operation(route, params.toJson(), [=] {
        return QStringLiteral("POST %1 #%2 subs=%3 drivers=%4").arg(route).arg(orderId).arg(subs).arg(drivers);
    });
}

QCoro::Task<OrderUpdateResponseEntity> OrdersRemoteDataSourceImpl::confirmAvailability(ConfirmAvailabilityParams params)
{
    const QString route = ApiRoutes::location_order_item_availability();
    const qint64 orderId = params.orderId;
    co_return co_await operation(route, params.toJson(),
                                 [=] { return QStringLiteral("POST %1 #%2").arg(route).arg(orderId); });
}

QCoro::Task<orders_wire::DriversPage> OrdersRemoteDataSourceImpl::fetchDrivers(PageRequest request)
{
    const QString route = ApiRoutes::location_drivers();
    // Both values are read before request is moved into the call below; the label also runs after
    // that move and so cannot look at request itself.
    const bool followsNext = request.nextPageUrl.has_value();
    const QString search = request.search;
    auto run = [](HttpRestClient& client, QString route, PageRequest page) -> QCoro::Task<orders_wire::DriversPage> {
        const HttpResponse response = co_await RestClientPaging::getPaged(client, route, std::move(page));
        co_return orders_wire::driversFromMap(HttpDelegate::objectBody(response));
    };
    co_return co_await traced<orders_wire::DriversPage>(
        [=] {
            // The three texts are filled in by one arg call, so a marker such as "%3" typed into
            // the search stays as typed.
            return QStringLiteral("GET %1 search=%2%3")
                .arg(route, quoted(search), followsNext ? QStringLiteral(" (next page)") : QString());
        },
        run(m_client, route, std::move(request)));
}

QCoro::Task<QString> OrdersRemoteDataSourceImpl::locationItemsUrl(qint64 locationId)
{
    const QString path = locationItemsPath(ApiRoutes::location_items_web_url(), locationId);
    HttpDelegate::PostRequestOptions options;
    // The location already stands in the path, so the client is told not to add it again.
    // collectMoneyUrl() has no id in its path and keeps the default options.
    options.injectLocationId = false;
    co_return co_await traced<QString>(
        [=] { return QStringLiteral("POST %1").arg(path); },
        HttpDelegate::postRequest<QString>(path, orders_wire::webUrlFromMap, m_client, std::move(options)));
}

QCoro::Task<QString> OrdersRemoteDataSourceImpl::collectMoneyUrl()
{
    const QString route = ApiRoutes::location_order_collect_money_web_url();
    co_return co_await traced<QString>(
        [=] { return QStringLiteral("POST %1").arg(route); },
        HttpDelegate::postRequest<QString>(route, orders_wire::webUrlFromMap, m_client));
}

QCoro::Task<CatalogPage> OrdersRemoteDataSourceImpl::fetchCatalog(std::optional<qint64> categoryId, int page,
                                                                  std::optional<QString> search)
{
    const QString route = ApiRoutes::location_order_catalog_items();
    // Absent and blank searches both become an empty text, which leaves "search" out of the query;
    // " tea " is sent as "tea". The page number is passed on unchecked.
    const QString text = search ? search->trimmed() : QString();
    Json query{{"page", page}, {"per_page", 30}};
    if (!text.isEmpty()) {
        query["search"] = text.toStdString();
    }
    // Tests whether a category was given, not its value, so an id of 0 would still be sent.
    if (categoryId) {
        query["category_id"] = *categoryId;
    }
    HttpDelegate::GetRequestOptions options;
    options.injectLocationId = false;
    options.queryParams = std::move(query);
    // The label uses text and page, since query has by now been moved into the options.
    co_return co_await traced<CatalogPage>(
        [=] { return QStringLiteral("GET %1 p%2 search=%3").arg(route).arg(page).arg(quoted(text)); },
        HttpDelegate::getRequest<CatalogPage>(route, orders_wire::catalogPageFromMap, m_client, std::move(options)));
}

QCoro::Task<CatalogCategoryPage> OrdersRemoteDataSourceImpl::fetchCatalogCategories(int page)
{
    const QString route = ApiRoutes::location_order_catalog_categories();
    HttpDelegate::GetRequestOptions options;
    options.injectLocationId = false;
    options.queryParams = Json{{"page", page}, {"per_page", 100}};
    co_return co_await traced<CatalogCategoryPage>(
        [=] { return QStringLiteral("GET %1 p%2").arg(route).arg(page); },
        HttpDelegate::getRequest<CatalogCategoryPage>(route, orders_wire::catalogCategoryPageFromMap, m_client,
                                                      std::move(options)));
}

QCoro::Task<OrderConfigEntity> OrdersConfigRemoteDataSourceImpl::getConfig()
{
    // Awaited directly, without traced(), so this class writes no trace line of its own; a failure
    // goes straight to the caller.
    co_return co_await HttpDelegate::getRequest<OrderConfigEntity>(ApiRoutes::location_order_config(),
                                                                   orders_wire::orderConfigFromMap, m_client);
}

} // namespace zarvo
