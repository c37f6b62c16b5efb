/*
 * Asks the back-end for matching customers and stores each hit that decodes, then returns the
 * whole answer, including hits that were not stored. The rows share one outer transaction, with a
 * nested one around each write so that a single clash can be undone alone. Hits that are left out
 * are logged with their reason.
 */
#include "core/sync/repositories/sync_customer_repository.h"

#include "core/components/database/app_database.h"
#include "core/components/database/executor/database_errors.h"
#include "core/error/bilingual_text.h"
#include "core/logging/logger.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/dtos/customer_dto.h"
#include "core/sync/dtos/remote_upsert.h"
#include "core/sync/dtos/wire_decoding.h"

namespace zarvo {

namespace {
// An element that is not an object, or has no id, appears in the log as "?".
void logSkipped(const Json& element, const QString& why)
{
    const auto id = element.is_object() ? element.find("id") : element.end();
    const QString which = element.is_object() && id != element.end() ? jsonAsText(*id) : QStringLiteral("?");
    logger().info(QStringLiteral("Customer search hit ") + which + QStringLiteral(" not kept offline: ") + why);
}
} // namespace

QCoro::Task<std::vector<Json>> SyncCustomerRepository::searchCustomersRemote(QString query)
{
    const Json answer = co_await m_remote.searchCustomers(std::move(query));
    std::vector<Json> hits(answer.begin(), answer.end());
    // An empty answer returns before a transaction is opened.
    if (hits.empty()) {
        co_return hits;
    }
    // The lambda borrows hits from this coroutine's frame, so the transaction must be awaited
    // before hits is returned.
    co_await m_database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
        for (const Json& element : hits) {
            std::optional<db::Statement> statement;
            try {
                const CustomerDto dto = CustomerDto::fromMap(element);
                // The flag is true when the record has no uuid, the case in which a customer
                // already stored must keep its own.
                statement = wire::upsertRemote(dto.toCompanion(), !dto.uuid);
            } catch (const wire::WireDecodeException& error) {
                logSkipped(element, QString::fromUtf8(error.what()));
                continue;
            } catch (const db::InvalidDataException& error) {
                logSkipped(element, QString::fromUtf8(error.what()));
                continue;
            } catch (const Json::exception& error) {
                logSkipped(element, QString::fromUtf8(error.what()));
                continue;
            }
            // Only a clash (a uuid another customer holds) skips the row; any
            // other database error (a full disk, an I/O error) rolls the
            // search's rows back and reaches the caller.
            std::exception_ptr clash;
            // The nested transaction confines the undo to one row: if the second of three hits
            // clashes, the first and third are still stored, the second is logged, and all three
            // are returned.
            try {
                co_await tx.transaction([&](Transaction& one) -> QCoro::Task<void> { co_await one.execute(*statement); });
            } catch (const db::SqlException& error) {
                if (!error.isConstraintViolation()) {
                    throw;
                }
                clash = std::current_exception();
            }
            if (clash) {
                logSkipped(element, LoggedError::of(clash).text);
            }
        }
    });
    co_return hits;
}

} // namespace zarvo
