#pragma once

#include "core/helpers/json.h"
#include "features/till/domain/entities/pos_server_order.h"

#include <QString>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class HttpRestClient;

// The order history's search of the location's orders on the back-end.
class PosOrdersRemoteDataSource {
public:
    static constexpr int kPerPage = 20;

    explicit PosOrdersRemoteDataSource(HttpRestClient& client) : m_client(client) {}

    // One page (20) of the location's till orders matching the text.
    // Transport and back-end errors reach the caller as they are; a value of
    // the wrong type fails the whole search.
    QCoro::Task<std::vector<PosServerOrder>> search(QString query);

    // The orders of an answer body.
    [[nodiscard]] static std::vector<PosServerOrder> ordersOf(const Json& body);

private:
    HttpRestClient& m_client;
};

} // namespace zarvo
