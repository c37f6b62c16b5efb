#include "features/landing/application/search_verifiers.h"

#include "core/helpers/phone_key.h"
#include "core/logging/logger.h"
#include "core/state/text_form.h"
#include "core/sync/domain/customer_repository.h"
#include "features/inventory/domain/inventory_repository.h"
#include "features/orders_management/domain/orders_use_cases.h"

#include <exception>

namespace zarvo {

namespace {
// A check needs one page of orders as the orders page shows it first.
constexpr int kOrdersCheckPageSize = 15;
// Whether any stock row matches: one is enough.
constexpr int kInventoryCheckPageSize = 1;
} // namespace

QCoro::Task<SearchVerification> SearchVerifiers::orders(QString query) const
{
    const std::shared_ptr<FetchOrdersUseCase> fetch = m_services.orders;
    FetchOrdersParams params;
    params.orderType = QStringLiteral("all");
    params.search = std::move(query);
    params.perPage = kOrdersCheckPageSize;
    const Result<OrderResponseEntity> page = co_await (*fetch)(std::move(params));
    if (page.isFailure()) {
        co_return SearchVerificationError{page.failure()};
    }
    if (page.value().orders.empty()) {
        co_return SearchVerificationNotFound{};
    }
    co_return SearchVerificationFound{std::make_shared<const std::any>(page.value())};
}

QCoro::Task<SearchVerification> SearchVerifiers::customers(QString query) const
{
    const QString key = normalizePhoneKey(query);
    if (key.isEmpty()) {
        co_return SearchVerificationNotFound{};
    }
    const std::shared_ptr<CustomerRepository> customers = m_services.customers;
    try {
        const std::vector<Json> hits = co_await customers->searchCustomersRemote(key);
        co_return hits.empty() ? SearchVerification{SearchVerificationNotFound{}}
                               : SearchVerification{SearchVerificationFound{}};
    } catch (const std::exception& error) {
        // The palette says only that the check failed. The error's text may
        // hold the address asked, and with it the phone key: only its kind
        // is logged.
        logger().info(QStringLiteral("customer check failed: ") + runtimeClassName(error));
        co_return SearchVerificationError{};
    }
}

QCoro::Task<SearchVerification> SearchVerifiers::inventory(QString query) const
{
    const std::shared_ptr<FetchInventoryUseCase> fetch = m_services.inventory;
    // The text travels as the one "search_query" value; the transport
    // percent-encodes it, so no character of it can change the query's shape.
    const Result<InventoryResponseEntity> page = co_await (*fetch)(inventoryPageRequest(query, kInventoryCheckPageSize));
    if (page.isFailure()) {
        co_return SearchVerificationError{page.failure()};
    }
    if (page.value().data.items.empty()) {
        co_return SearchVerificationNotFound{};
    }
    co_return SearchVerificationFound{};
}

} // namespace zarvo
