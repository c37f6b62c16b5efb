#pragma once

#include "core/helpers/cancel_token.h"
#include "features/till_returns/data/pos_returns_models.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class HttpRestClient;
class SessionDao;

// The back-end's sale a return starts from, by order number or by the
// invoice hash of a receipt QR.
class PosReturnsDataSource {
public:
    virtual ~PosReturnsDataSource() = default;
    virtual QCoro::Task<PosSaleResponse> sale(QString orderNumber, std::shared_ptr<CancelToken> cancel) = 0;
    virtual QCoro::Task<PosSaleResponse> saleByInvoiceHash(QString invoiceHash, std::shared_ptr<CancelToken> cancel) = 0;
};

// Sent with the open till session's personal access token (the client's
// default token when there is none) and without the location id. Transport
// and back-end errors come out as the REST client's exceptions.
class PosReturnsRemoteDataSource final : public PosReturnsDataSource {
public:
    PosReturnsRemoteDataSource(HttpRestClient& client, SessionDao& sessions);

    // An order number that could leave its path segment (".", "..", a
    // control character) or is over 100 characters is refused as not found,
    // without a request.
    QCoro::Task<PosSaleResponse> sale(QString orderNumber, std::shared_ptr<CancelToken> cancel) override;
    QCoro::Task<PosSaleResponse> saleByInvoiceHash(QString invoiceHash, std::shared_ptr<CancelToken> cancel) override;

    // The path of an order's sale: the number encoded as one URI component
    // in place of "{uuid}"; none when the number is refused.
    [[nodiscard]] static std::optional<QString> salePathOf(const QString& orderNumber);

private:
    QCoro::Task<PosSaleResponse> fetch(QString path, std::optional<Json> query, std::shared_ptr<CancelToken> cancel);

    HttpRestClient& m_client;
    SessionDao& m_sessions;
};

} // namespace zarvo
