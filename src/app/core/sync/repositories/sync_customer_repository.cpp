#include "core/sync/repositories/sync_customer_repository.h"

#include "core/components/database/app_database.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/dtos/customer_dto.h"
#include "core/sync/dtos/remote_upsert.h"

namespace zarvo {

QCoro::Task<std::vector<Json>> SyncCustomerRepository::searchCustomersRemote(QString query)
{
    const Json answer = co_await m_remote.searchCustomers(std::move(query));
    std::vector<Json> hits(answer.begin(), answer.end());
    if (hits.empty()) {
        co_return hits;
    }
    co_await m_database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
        for (const Json& element : hits) {
            std::optional<db::Statement> statement;
            try {
                const CustomerDto dto = CustomerDto::fromMap(element);
                statement = wire::upsertRemote(dto.toCompanion(), !dto.uuid);
            } catch (...) {
                continue;
            }
            try {
                co_await tx.transaction([&](Transaction& one) -> QCoro::Task<void> { co_await one.execute(*statement); });
            } catch (...) {
                // A row that cannot be stored (a uuid another customer holds) is skipped.
            }
        }
    });
    co_return hits;
}

} // namespace zarvo
