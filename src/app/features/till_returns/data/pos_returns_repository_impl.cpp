/*
 * Runs a sale lookup in two layers: find does the work and throws, and sale turns a thrown
 * std::exception into a Failure. find fetches the response first, then reads the open session's
 * device and the local returns, and folds the three into one ReturnableSale.
 */
#include "features/till_returns/data/pos_returns_repository_impl.h"

#include "core/error/rest_client_exception.h"
#include "features/till_returns/data/pos_returns_remote_data_source.h"

#include <stdexcept>

namespace zarvo {

PosReturnsRepositoryImpl::PosReturnsRepositoryImpl(std::shared_ptr<PosReturnsDataSource> dataSource,
                                                   DeviceIdProvider openSessionDeviceId,
                                                   LocalReturnsProvider localReturnsFor)
    : m_dataSource(std::move(dataSource)), m_openSessionDeviceId(std::move(openSessionDeviceId)),
      m_localReturnsFor(std::move(localReturnsFor))
{
}

QCoro::Task<ReturnableSale> PosReturnsRepositoryImpl::find(SaleQuery query, std::shared_ptr<CancelToken> cancel)
{
    PosSaleResponse response;
    if (const auto* byNumber = std::get_if<SaleByOrderNumber>(&query.kind)) {
        response = co_await m_dataSource->sale(byNumber->number, cancel);
    } else if (const auto* byHash = std::get_if<SaleByInvoiceHash>(&query.kind)) {
        response = co_await m_dataSource->saleByInvoiceHash(byHash->hash, cancel);
    } else {
        // Thrown before the data source is asked for anything; sale() hands it on as a Failure
        // like the other errors.
        throw std::invalid_argument("an old receipt QR names no sale");
    }
    const std::optional<qint64> device = co_await m_openSessionDeviceId();
    // The order's uuid comes from the response, so this read has to follow the fetch; a query by
    // number or hash does not carry it.
    const std::vector<LocalReturn> local = co_await m_localReturnsFor(response.order.uuid);
    std::optional<ReturnableSale> sale = returnableSaleOf(response, local, device);
    // An order that the server knows but lists without an invoice ends here, with the same 404
    // code as an unknown number but its own message.
    if (!sale) {
        throw CustomBackendException(BilingualText{QStringLiteral("The sale has no invoice on the server yet."),
                                                   QStringLiteral("لا توجد فاتورة لعملية البيع هذه على الخادم بعد.")},
                                     404);
    }
    co_return std::move(*sale);
}

QCoro::Task<Result<ReturnableSale>> PosReturnsRepositoryImpl::sale(SaleQuery query, std::shared_ptr<CancelToken> cancel)
{
    // The failure carries the exception unchanged (a REST client exception
    // as it is, anything else as its text); nothing is retried.
    try {
        co_return co_await find(std::move(query), std::move(cancel));
    } catch (const std::exception&) {
        co_return Failure::fromException(std::current_exception());
    }
}

} // namespace zarvo
