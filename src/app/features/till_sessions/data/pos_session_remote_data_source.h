#pragma once

#include "core/helpers/json.h"
#include "core/helpers/money/halalas.h"

#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class HttpRestClient;

// The back-end's three till-session calls. Each answer is checked
// (throwOnError) and must hold the object the call returns; a refusal
// reaches the caller as a RestClientException with the back-end's own
// bilingual message and status.
//
// The PIN travels in the request body only: it is never traced or logged
// here, and one call is one request (nothing is retried).
class PosSessionRemoteDataSource {
public:
    explicit PosSessionRemoteDataSource(HttpRestClient& client) : m_client(client) {}
    virtual ~PosSessionRemoteDataSource() = default;

    // Opens a session with the location's token: the answer's "session"
    // flattened with the token, cashier and terminal settings beside it
    // (the input of PosSessionDto::fromBackendJson).
    virtual QCoro::Task<Json> createSession(qint64 employeeId, QString pin, Halalas openingCash, QString note);
    // Closes it with the session's own token (the client's default
    // credentials without one); never signs the device out. The "session"
    // of the answer.
    virtual QCoro::Task<Json> closeSession(std::optional<QString> accessToken, qint64 employeeId, QString pin,
                                           qint64 sessionId, std::optional<QString> reasonOfCashDifference,
                                           Halalas countedCash);
    // The back-end's figures of the session, authorised like the close; the
    // "data" of the answer.
    virtual QCoro::Task<Json> fetchSessionSummary(std::optional<QString> accessToken);

    // A status from 200 to 299 passes; any other (or none) throws a
    // CustomBackendException with the status, the body and its message.
    static void throwOnError(std::optional<int> statusCode, const Json& body);
    // The open answer flattened as the session record keeps it.
    [[nodiscard]] static Json flattenOpened(const Json& answer);

private:
    HttpRestClient& m_client;
};

} // namespace zarvo
