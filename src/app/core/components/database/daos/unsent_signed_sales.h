#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace zarvo {

class SqlExecutor;

// The signed documents still waiting for the back-end, kept as a set beside
// the tables they come from, so that the till's warning reads a count
// instead of joining every queued send to its document and answer.
//
// The set lives in the connection's temporary database: it is built from the
// file at every opening and kept by temporary triggers on `outbox_ops`,
// `zatca_documents` and `zatca_document_acks`. A trigger runs inside the
// statement that fired it, so the set changes in the same transaction as the
// rows: a rollback takes both back, a commit keeps both, and after a crash
// the next opening rebuilds it from what the file holds. The file's schema
// is not touched.
//
// One row per (queued signed send, its document) whose document is not
// accepted: a send of type order or credit note in pending, failed or
// sending, matched to the documents whose order uuid is its idempotency key.
// After a change to any of them the rows of that key are worked out again.
//
// Nothing on these three tables is written with OR REPLACE: a row removed by
// a replace would leave its key's rows behind.
namespace unsent_signed_sales {

// The kept set's table.
inline constexpr char kTable[] = "unsent_signed_sales";

// Builds the set, its indexes and triggers on the connection (all of it
// dropped first, so a second call starts over). Run at every opening.
QCoro::Task<void> keep(SqlExecutor& connection);
// The statements keep() runs, in order (the benchmark runs them on sqlite3
// alone).
[[nodiscard]] QStringList statements();

} // namespace unsent_signed_sales
} // namespace zarvo
