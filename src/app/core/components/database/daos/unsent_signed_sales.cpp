/*
 * Keeps a temporary table that pairs queued sales and credit notes with their signed documents
 * until these are accepted. statements() lists the SQL that drops any earlier set-up, creates the
 * table, fills it from the existing rows and adds the triggers; keep() runs that list in order.
 * From then on each trigger recomputes the rows of the key it touches through refresh(). Temporary
 * objects belong to one SQLite connection, so only writes made through the connection given to
 * keep() update the table.
 */
#include "core/components/database/daos/unsent_signed_sales.h"

#include "core/components/database/typed/sql_executor.h"

#include <QStringList>

namespace zarvo::unsent_signed_sales {

namespace {

// The rows of one idempotency key, worked out again from the tables.
// `key` is an SQL expression over the firing row (NEW / OLD).
QString refresh(const QString& key)
{
    // Deleting and selecting again gives the same result whichever table fired, and running it
    // twice does no harm. A NULL key equals nothing, so both statements then do nothing. A missing
    // acknowledgement or accepted = 0 keeps the row. `answered` is 0 for no error or 'unreachable:
    // timeout' and 1 for 'rejected'; the prefix must match SyncDao::kUnreachablePrefix. CROSS JOIN
    // makes SQLite start from the queue. The written table has no schema prefix because SQLite
    // forbids one inside triggers.
    return QStringLiteral(
               "DELETE FROM unsent_signed_sales WHERE order_key = %1; "
               "INSERT INTO unsent_signed_sales (op_id, document_id, order_key, unit_key, issued_at_utc, answered) "
               "SELECT o.id, d.id, d.order_uuid, d.unit_key, d.issued_at_utc, "
               "       o.last_error IS NOT NULL AND o.last_error NOT LIKE 'unreachable: %' "
               "FROM outbox_ops o CROSS JOIN zatca_documents d "
               "LEFT JOIN zatca_document_acks a ON a.invoice_uuid = d.invoice_uuid "
               "WHERE o.idempotency_key = %1 AND d.order_uuid = %1 "
               "AND o.type IN ('order', 'credit_note') AND o.status IN ('pending', 'failed', 'sending') "
               "AND (a.accepted IS NULL OR a.accepted = 0); ")
        .arg(key);
}

QString trigger(const QString& name, const QString& event, const QString& table, const QString& body,
                const QString& when = {})
{
    // All five values go in with one arg() call, so a percent sign inside the body is not taken
    // for a placeholder. The WHEN part brings its own trailing space and vanishes when empty.
    return QStringLiteral("CREATE TEMP TRIGGER %1 AFTER %2 ON main.%3 %4BEGIN %5END")
        .arg(name, event, table, when.isEmpty() ? QString() : QStringLiteral("WHEN ") + when + u' ', body);
}

// Used as the key expression in refresh(); without a matching document it yields NULL and the
// refresh changes nothing.
QString documentKey(const QString& invoiceUuid)
{
    return QStringLiteral("(SELECT order_uuid FROM zatca_documents WHERE invoice_uuid = %1)").arg(invoiceUuid);
}

// The triggers run after the change, so refresh() sees the new state. When an operation moves from
// key A to B, unsent_op_updated clears A and unsent_op_rekeyed fills B. A column newly read by
// refresh() must join the matching UPDATE OF list, or its changes would leave the table stale.
QStringList triggers()
{
    const QString ops = QStringLiteral("outbox_ops");
    const QString documents = QStringLiteral("zatca_documents");
    const QString acks = QStringLiteral("zatca_document_acks");
    return {
        trigger(QStringLiteral("unsent_op_inserted"), QStringLiteral("INSERT"), ops, refresh(QStringLiteral("NEW.idempotency_key"))),
        trigger(QStringLiteral("unsent_op_deleted"), QStringLiteral("DELETE"), ops, refresh(QStringLiteral("OLD.idempotency_key"))),
        trigger(QStringLiteral("unsent_op_updated"), QStringLiteral("UPDATE OF type, status, idempotency_key, last_error"), ops,
                refresh(QStringLiteral("OLD.idempotency_key"))),
        trigger(QStringLiteral("unsent_op_rekeyed"), QStringLiteral("UPDATE OF idempotency_key"), ops,
                refresh(QStringLiteral("NEW.idempotency_key")), QStringLiteral("NEW.idempotency_key IS NOT OLD.idempotency_key")),
        trigger(QStringLiteral("unsent_document_inserted"), QStringLiteral("INSERT"), documents,
                refresh(QStringLiteral("NEW.order_uuid")), QStringLiteral("NEW.order_uuid IS NOT NULL")),
        trigger(QStringLiteral("unsent_document_deleted"), QStringLiteral("DELETE"), documents,
                refresh(QStringLiteral("OLD.order_uuid")), QStringLiteral("OLD.order_uuid IS NOT NULL")),
        trigger(QStringLiteral("unsent_document_updated"),
                QStringLiteral("UPDATE OF id, order_uuid, unit_key, issued_at_utc, invoice_uuid"), documents,
                refresh(QStringLiteral("OLD.order_uuid")) + refresh(QStringLiteral("NEW.order_uuid"))),
        // An answer row changes its document's key; the document is looked up
        // by the answer's invoice uuid (unique among documents).
        trigger(QStringLiteral("unsent_ack_inserted"), QStringLiteral("INSERT"), acks,
                refresh(documentKey(QStringLiteral("NEW.invoice_uuid")))),
        trigger(QStringLiteral("unsent_ack_deleted"), QStringLiteral("DELETE"), acks,
                refresh(documentKey(QStringLiteral("OLD.invoice_uuid")))),
        trigger(QStringLiteral("unsent_ack_updated"), QStringLiteral("UPDATE OF accepted, invoice_uuid"), acks,
                refresh(documentKey(QStringLiteral("OLD.invoice_uuid"))) + refresh(documentKey(QStringLiteral("NEW.invoice_uuid")))),
    };
}

} // namespace

QStringList statements()
{
    QStringList sql;
    // These triggers hang on the main tables, so dropping the temporary table would not remove
    // them. A trigger added to triggers() must be named here too, or a second run on the same
    // connection fails because it already exists.
    for (const char* name : {"unsent_op_inserted", "unsent_op_deleted", "unsent_op_updated", "unsent_op_rekeyed",
                             "unsent_document_inserted", "unsent_document_deleted", "unsent_document_updated",
                             "unsent_ack_inserted", "unsent_ack_deleted", "unsent_ack_updated"}) {
        sql << QStringLiteral("DROP TRIGGER IF EXISTS temp.") + QLatin1String(name);
    }
    // Takes its indexes along, so they need no drop of their own.
    sql << QStringLiteral("DROP TABLE IF EXISTS temp.unsent_signed_sales");
    // The key spans both ids because one operation can match several documents that share its
    // order uuid.
    sql << QStringLiteral(
        "CREATE TEMP TABLE unsent_signed_sales (op_id INTEGER NOT NULL, document_id INTEGER NOT NULL, "
        "order_key TEXT NOT NULL, unit_key TEXT NOT NULL, issued_at_utc INTEGER NOT NULL, answered INTEGER NOT NULL, "
        "PRIMARY KEY (op_id, document_id))");
    // The index on order_key serves the delete in refresh(), which runs on every trigger.
    for (const char* index : {"CREATE INDEX temp.unsent_signed_sales_key ON unsent_signed_sales (order_key)",
                              "CREATE INDEX temp.unsent_signed_sales_unit ON unsent_signed_sales (unit_key)",
                              "CREATE INDEX temp.unsent_signed_sales_oldest ON unsent_signed_sales (issued_at_utc)",
                              "CREATE INDEX temp.unsent_signed_sales_answered ON unsent_signed_sales (answered)"}) {
        sql << QString::fromLatin1(index);
    }
    // Covers rows older than the triggers. It is the selection of refresh() without the fixed key,
    // so the two must be changed together.
    sql << QStringLiteral(
        "INSERT INTO temp.unsent_signed_sales (op_id, document_id, order_key, unit_key, issued_at_utc, answered) "
        "SELECT o.id, d.id, d.order_uuid, d.unit_key, d.issued_at_utc, "
        "       o.last_error IS NOT NULL AND o.last_error NOT LIKE 'unreachable: %' "
        "FROM outbox_ops o CROSS JOIN zatca_documents d "
        "LEFT JOIN zatca_document_acks a ON a.invoice_uuid = d.invoice_uuid "
        "WHERE d.order_uuid = o.idempotency_key "
        "AND o.type IN ('order', 'credit_note') AND o.status IN ('pending', 'failed', 'sending') "
        "AND (a.accepted IS NULL OR a.accepted = 0)");
    sql << triggers();
    return sql;
}

// Each statement relies on the ones before it, so they are awaited one by one. Calling it again on
// the same connection rebuilds everything from the current rows. `connection` must outlive the
// task.
QCoro::Task<void> keep(SqlExecutor& connection)
{
    for (const QString& sql : statements()) {
        co_await connection.execute(db::Statement(sql));
    }
}

} // namespace zarvo::unsent_signed_sales
