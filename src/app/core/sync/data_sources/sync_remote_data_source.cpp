/*
 * Builds the requests of the sync engine, sends them through the REST client and reduces each
 * answer to the JSON its caller needs. Each call is a coroutine that fills an options object,
 * awaits the client and then checks the shape of the body. A push or bootstrap body of the wrong
 * shape throws, while the change feed and the customer search can fall back to an empty result.
 * The client is held by reference, so it must outlive this object and its running calls.
 */
#include "core/sync/data_sources/sync_remote_data_source.h"

#include "core/networking/api_routes.h"
#include "core/networking/http_rest_client.h"

namespace zarvo {

SyncRemoteDataSource::SyncRemoteDataSource(HttpRestClient& client, std::chrono::milliseconds receiveTimeout)
    : m_client(client), m_receiveTimeout(receiveTimeout)
{
}

Json SyncRemoteDataSource::emptyChangesPage()
{
    // A loop that follows has_more ends here, and the null last_sync_id offers no new position to
    // continue from.
    Json page = Json::object();
    page["data"] = {{"items", Json::array()}, {"customers", Json::array()}, {"pos", Json::array()}};
    page["has_more"] = false;
    page["last_sync_id"] = nullptr;
    return page;
}

QCoro::Task<Json> SyncRemoteDataSource::pushOperation(std::optional<QString> accessToken, QString idempotencyKey,
                                                      Json body, QString route)
{
    RestPostOptions options;
    options.body = std::move(body);
    options.isCentral = false;
    options.useLocationToken = true;
    options.usePAT = true;
    options.accessToken = std::move(accessToken);
    // The caller supplies the key, so a retry of one operation must bring the same key for the
    // back-end to recognise it as a repeat.
    options.headers.insert(QStringLiteral("Idempotency-Key"), idempotencyKey);
    options.transferTimeout = m_receiveTimeout;
    HttpResponse response = co_await m_client.post(route, std::move(options));
    if (!response.data.is_object()) {
        throw SyncResponseTypeError(QStringLiteral("the push answer is not a JSON object"));
    }
    co_return std::move(response.data);
}

QCoro::Task<Json> SyncRemoteDataSource::fetchChanges(std::optional<QString> lastSyncId)
{
    Json query = Json::object();
    query["limit"] = std::to_string(kChangesLimit);
    // Without an id the parameter is left out, not sent empty.
    if (lastSyncId) {
        query["last_sync_id"] = lastSyncId->toStdString();
    }
    RestGetOptions options;
    options.useLocationToken = true;
    options.queryParams = std::move(query);
    options.transferTimeout = m_receiveTimeout;
    // A page of changes can be as large as a bootstrap page.
    options.parseOffThread = true;
    HttpResponse response = co_await m_client.get(ApiRoutes::pos_sync_changes(), std::move(options));
    if (!response.data.is_object()) {
        co_return emptyChangesPage();
    }
    co_return std::move(response.data);
}

QCoro::Task<Json> SyncRemoteDataSource::fetchBootstrapBatch(int pageSize, QString route, std::optional<QString> cursor,
                                                            std::optional<Json> syncTables)
{
    Json query = Json::object();
    query["per_page"] = std::to_string(pageSize);
    if (cursor) {
        query["cursor"] = cursor->toStdString();
    }
    if (syncTables) {
        // The tables travel as JSON text in one query parameter, so a list of two names becomes
        // ["a","b"].
        query["sync-tables"] = syncTables->dump();
    }
    RestGetOptions options;
    options.useLocationToken = true;
    options.queryParams = std::move(query);
    options.transferTimeout = m_receiveTimeout;
    options.parseOffThread = true;
    HttpResponse response = co_await m_client.get(route, std::move(options));
    if (!response.data.is_object()) {
        throw SyncResponseTypeError(QStringLiteral("the bootstrap answer of ") + route +
                                    QStringLiteral(" is not a JSON object"));
    }
    // Moved, not copied: a copy of a page costs the UI thread what a parse does.
    co_return std::move(response.data);
}

QCoro::Task<Json> SyncRemoteDataSource::searchCustomers(QString search)
{
    Json query = Json::object();
    query["search"] = search.toStdString();
    query["per_page"] = std::to_string(kCustomerSearchPageSize);
    RestGetOptions options;
    options.useLocationToken = true;
    options.queryParams = std::move(query);
    options.transferTimeout = m_receiveTimeout;
    const HttpResponse response = co_await m_client.get(ApiRoutes::pos_catalog_customers(), std::move(options));
    // A body that is not an object is treated as {} and so yields no customers.
    const Json body = response.data.is_object() ? response.data : Json::object();
    const auto data = body.find("data");
    if (data == body.end()) {
        co_return Json::array();
    }
    // Two shapes are accepted: {"data":[...]} here and {"data":{"customers":[...]}} below.
    if (data->is_array()) {
        co_return *data;
    }
    if (data->is_object()) {
        const auto customers = data->find("customers");
        if (customers != data->end()) {
            if (customers->is_array()) {
                co_return *customers;
            }
            // A null or missing list falls through to the empty answer below; text or a number
            // here throws.
            if (!customers->is_null()) {
                throw SyncResponseTypeError(QStringLiteral("\"customers\" of the search answer is not a list"));
            }
        }
    }
    co_return Json::array();
}

} // namespace zarvo
