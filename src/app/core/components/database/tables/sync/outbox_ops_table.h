#pragma once

#include "core/components/database/typed/sql_executor.h"
#include "core/helpers/clock.h"

namespace zarvo {

// Writes still to reach the back-end, drained in order of priority, creation
// time and id. A row is deleted once the back-end has taken it.
#define ZARVO_OUTBOX_OPS_COLUMNS(C) \
    C(id, "id", Integer, NotNull, .autoIncrement()) \
    C(type, "type", Text, NotNull) \
    C(entityId, "entity_id", Text, NotNull) \
    C(operation, "operation", Text, NotNull) \
    C(payloadJson, "payload_json", Text, NotNull) \
    C(idempotencyKey, "idempotency_key", Text, NotNull, .unique()) \
    C(status, "status", Text, NotNull, .defaultsTo("pending")) \
    C(attempts, "attempts", Integer, NotNull, .defaultsTo(0)) \
    C(nextRetryAt, "next_retry_at", DateTime, NotNull, .defaultsToNow()) \
    C(createdAt, "created_at", DateTime, NotNull, .defaultsToNow()) \
    C(lastError, "last_error", Text, Nullable) \
    C(dependsOnType, "depends_on_type", Text, Nullable) \
    C(dependsOnLocalId, "depends_on_local_id", Text, Nullable) \
    C(priority, "priority", Integer, NotNull, .defaultsTo(10))

struct OutboxOp;

struct OutboxOpsCompanion {
    ZARVO_DB_COMPANION(OutboxOpsCompanion, OutboxOp, ZARVO_OUTBOX_OPS_COLUMNS)

    // The required columns as plain values, `operation` "create" (the only one
    // this system writes), and the optional ones as given (absent unless
    // given). Creation and first due time come from the program's clock,
    // the one the drain compares against, not from SQLite's: a row stamped
    // by a clock running ahead would sit unsent until the two met. Every
    // other member is absent, so that its default applies.
    static OutboxOpsCompanion insert(QString type, QString entityId, QString payloadJson, QString idempotencyKey,
                                     db::Value<QString> dependsOnType = {}, db::Value<QString> dependsOnLocalId = {},
                                     db::Value<qint64> priority = {});
};

struct OutboxOp {
    ZARVO_DB_ROW(OutboxOp, OutboxOpsCompanion, ZARVO_OUTBOX_OPS_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(OutboxOp)

using OutboxOpsTable = db::Table<OutboxOp>;

inline OutboxOpsCompanion OutboxOpsCompanion::insert(QString type, QString entityId, QString payloadJson,
                                                     QString idempotencyKey, db::Value<QString> dependsOnType,
                                                     db::Value<QString> dependsOnLocalId, db::Value<qint64> priority)
{
    OutboxOpsCompanion companion;
    companion.type = std::move(type);
    companion.entityId = std::move(entityId);
    companion.payloadJson = std::move(payloadJson);
    companion.idempotencyKey = std::move(idempotencyKey);
    companion.operation = QStringLiteral("create");
    companion.dependsOnType = std::move(dependsOnType);
    companion.dependsOnLocalId = std::move(dependsOnLocalId);
    companion.priority = std::move(priority);
    companion.createdAt = clock().now();
    companion.nextRetryAt = companion.createdAt;
    return companion;
}

} // namespace zarvo
