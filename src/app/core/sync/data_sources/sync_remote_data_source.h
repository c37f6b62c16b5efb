#pragma once

#include "core/helpers/json.h"

#include <QString>
#include <chrono>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace zarvo {

class HttpRestClient;

// An answer body that is not the JSON object a call needs.
class SyncResponseTypeError : public std::runtime_error {
public:
    explicit SyncResponseTypeError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The sync engine's only way to the back-end: push one outbox operation,
// page the change feed, fetch one bootstrap batch, search customers. Every
// call goes to the tenant's host with the location token (a push carries the
// open till session's token instead when there is one). Errors of the REST
// client pass through unchanged.
//
// Every call gives up when no byte moves for its transfer time-out: a request
// that never comes back would otherwise hold the single-flight drain or pull
// for ever.
class SyncRemoteDataSource {
public:
    static constexpr std::chrono::milliseconds kDefaultReceiveTimeout{60000};
    static constexpr int kChangesLimit = 1000;
    static constexpr int kCustomerSearchPageSize = 100;

    explicit SyncRemoteDataSource(HttpRestClient& client,
                                  std::chrono::milliseconds receiveTimeout = kDefaultReceiveTimeout);

    // The answer's body; throws SyncResponseTypeError when it is not an object.
    QCoro::Task<Json> pushOperation(std::optional<QString> accessToken, QString idempotencyKey, Json body,
                                    QString route);
    // The page after `lastSyncId` (the first page without one); an answer that
    // is not an object reads as an empty last page.
    QCoro::Task<Json> fetchChanges(std::optional<QString> lastSyncId);
    // Parsed off the UI thread, whatever its size. Throws
    // SyncResponseTypeError when the answer is not an object.
    QCoro::Task<Json> fetchBootstrapBatch(int pageSize, QString route, std::optional<QString> cursor = std::nullopt,
                                          std::optional<Json> syncTables = std::nullopt);
    QCoro::Task<Json> searchCustomers(QString search);

    // The page fetchChanges answers for a body that is not an object.
    [[nodiscard]] static Json emptyChangesPage();

private:
    HttpRestClient& m_client;
    std::chrono::milliseconds m_receiveTimeout;
};

} // namespace zarvo
