/*
 * Turns an order number or an invoice hash into one authenticated GET and decodes the body as a
 * PosSaleResponse. An order number first goes through salePathOf, which builds the path or refuses
 * the number; a hash travels as a query parameter and needs no such check. Both lookups end in
 * fetch, which reads the active session again for each request, so a changed token counts from the
 * next lookup on.
 */
#include "features/till_returns/data/pos_returns_remote_data_source.h"

#include "core/components/database/daos/session_dao.h"
#include "core/error/rest_client_exception.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_delegate.h"

#include <QUrl>

namespace zarvo {

namespace {

constexpr qsizetype kMaxOrderNumber = 100;

// Percent-encoding leaves dots as they are, so "." and ".." would reach the URL intact and have to
// be caught before it. The length counts UTF-16 units: 100 pass, 101 are refused.
bool leavesItsSegment(const QString& number)
{
    if (number == QLatin1String(".") || number == QLatin1String("..") || number.size() > kMaxOrderNumber) {
        return true;
    }
    return std::any_of(number.begin(), number.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

PosReturnsRemoteDataSource::PosReturnsRemoteDataSource(HttpRestClient& client, SessionDao& sessions)
    : m_client(client), m_sessions(sessions)
{
}

std::optional<QString> PosReturnsRemoteDataSource::salePathOf(const QString& orderNumber)
{
    if (leavesItsSegment(orderNumber)) {
        return std::nullopt;
    }
    QString path = ApiRoutes::pos_order_details();
    const qsizetype at = path.indexOf(QLatin1String("{uuid}"));
    // A route without the placeholder gives none as well, which sale() answers with the same 404
    // as a refused number.
    if (at < 0) {
        return std::nullopt;
    }
    // The 6 is the length of "{uuid}". A slash is encoded too, so "A/1" stays one segment as
    // "A%2F1".
    return path.replace(at, 6, QString::fromLatin1(QUrl::toPercentEncoding(orderNumber)));
}

QCoro::Task<PosSaleResponse> PosReturnsRemoteDataSource::sale(QString orderNumber, std::shared_ptr<CancelToken> cancel)
{
    const std::optional<QString> path = salePathOf(orderNumber);
    if (!path) {
        // Read as the back-end's own answer for a number it does not know.
        throw CustomBackendException(
            BilingualText{QStringLiteral("No sale with this order number."), QStringLiteral("لا توجد عملية بيع بهذا الرقم.")},
            404);
    }
    co_return co_await fetch(*path, std::nullopt, std::move(cancel));
}

QCoro::Task<PosSaleResponse> PosReturnsRemoteDataSource::saleByInvoiceHash(QString invoiceHash,
                                                                         std::shared_ptr<CancelToken> cancel)
{
    co_return co_await fetch(ApiRoutes::pos_order_by_invoice_hash(), Json{{"invoice_hash", invoiceHash.toStdString()}},
                             std::move(cancel));
}

QCoro::Task<PosSaleResponse> PosReturnsRemoteDataSource::fetch(QString path, std::optional<Json> query,
                                                             std::shared_ptr<CancelToken> cancel)
{
    const std::optional<PosSession> session = co_await m_sessions.getActiveSession();
    HttpDelegate::GetRequestOptions options;
    options.usePAT = true;
    options.accessToken = session ? session->personalAccessToken : std::nullopt;
    options.injectLocationId = false;
    options.queryParams = std::move(query);
    co_return co_await HttpDelegate::getRequest<PosSaleResponse>(
        std::move(path), [](const Json& body) { return PosSaleResponse::fromJson(body); }, m_client, std::move(options),
        std::move(cancel));
}

} // namespace zarvo
