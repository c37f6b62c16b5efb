/*
 * Serves the database side of a sale: the open session, the VAT classes of its items, the
 * enclosing transaction and the search for an earlier finalisation. Calls that take an executor
 * run on it, so inside inOneTransaction they must be given the `on` that its body receives. The
 * only state held is a reference to the database, which has to outlive this store and its pending
 * tasks.
 */
#include "features/till/data/till_sale_store.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/tables/pos/orders_table.h"
#include "core/logging/dev_log.h"

#include <QStringList>

namespace zarvo {

QCoro::Task<std::optional<PosSession>> TillSaleStore::openSession()
{
    co_return co_await m_database.sessionDao().getActiveSession();
}

QCoro::Task<QMap<qint64, VatClass>> TillSaleStore::vatClassesOf(QSet<qint64> itemIds)
{
    co_return co_await vatClassesIn(m_database, std::move(itemIds));
}

QCoro::Task<QMap<qint64, VatClass>> TillSaleStore::vatClassesIn(SqlExecutor& on, QSet<qint64> itemIds)
{
    QMap<qint64, VatClass> classes;
    // Without ids the statement would end in an empty "IN ()", so no query is made.
    if (itemIds.isEmpty()) {
        co_return classes;
    }
    // One placeholder and one bound value for each id, so two ids give "IN (?,?)" with two
    // arguments.
    QStringList marks;
    db::SqlArgs args;
    for (const qint64 id : itemIds) {
        marks.append(QStringLiteral("?"));
        args.push_back(id);
    }
    const db::QueryResult rows = co_await on.select(db::Statement(
        QStringLiteral("SELECT id, tax_category, tax_exemption_reason_code, tax_exemption_reason FROM items WHERE id IN (")
            + marks.join(u',') + u')',
        std::move(args)));
    for (int i = 0; i < rows.size(); ++i) {
        const qint64 id = db::read<qint64>(rows.at(i, 0)).value_or(0);
        classes.insert(id, VatClass::fromCatalogue(db::read<QString>(rows.at(i, 1)), db::read<QString>(rows.at(i, 2)),
                                                   db::read<QString>(rows.at(i, 3))));
    }
    co_return classes;
}

QCoro::Task<void> TillSaleStore::inOneTransaction(std::function<QCoro::Task<void>(SqlExecutor& on)> body,
                                                  std::source_location where)
{
    // The lambda may hold `body` by reference because this coroutine keeps it in its own frame
    // until the transaction has ended.
    co_await m_database.transaction([&body](Transaction& tx) -> QCoro::Task<void> { co_await body(tx); }, where);
}

QCoro::Task<std::optional<EarlierSale>> TillSaleStore::earlierAttempt(SqlExecutor& on, qint64 draftId)
{
    const auto withReference = [&on](qint64 id) -> QCoro::Task<std::optional<Order>> {
        std::optional<Order> row =
            co_await on.selectFirst<Order>(db::Statement(QStringLiteral("SELECT * FROM orders WHERE id = ?"), {id}));
        if (row && row->referenceNumber && !row->referenceNumber->isEmpty()) {
            co_return row;
        }
        co_return std::nullopt;
    };
    const auto earlier = [](const std::optional<Order>& row) -> std::optional<EarlierSale> {
        if (!row) {
            return std::nullopt;
        }
        // The reference is dereferenced unchecked: only rows that passed withReference come here.
        return EarlierSale{*row->referenceNumber, row->completedAt};
    };
    if (std::optional<Order> row = co_await withReference(draftId)) {
        co_return earlier(row);
    }
    // For draft 12, row 12 is tried first; if it has no reference and "12" maps to backend id
    // "845", row 845 is tried next. The mapping is read through `on` too, so both reads belong to
    // the caller's transaction.
    const std::optional<QString> backendId =
        co_await m_database.syncDao().on(on).getBackendId(QStringLiteral("order"), QString::number(draftId));
    if (!backendId) {
        co_return std::nullopt;
    }
    bool whole = false;
    // A backend id that is not a whole number cannot be a row id and counts as no earlier attempt.
    const qint64 id = backendId->toLongLong(&whole);
    if (!whole) {
        co_return std::nullopt;
    }
    std::optional<Order> row = co_await withReference(id);
    DevLog::channel(QStringLiteral("Finalize"))(
        QStringLiteral("reference for local row=") + QString::number(draftId) + QStringLiteral(" found under backend id=")
        + *backendId + QStringLiteral(" (") + (row ? *row->referenceNumber : QStringLiteral("still none")) + u')');
    co_return earlier(row);
}

} // namespace zarvo
