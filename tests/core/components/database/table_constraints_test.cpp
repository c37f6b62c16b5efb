// Each table's declared shape and constraints: column counts, the columns an
// insert must give, boolean CHECKs, defaults, unique keys and the keys that
// SQLite fills in.

#include "database_fixture.h"

#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/executor/database_errors.h"
#include "support/virtual_clock.h"

#include <QDateTime>

using namespace zarvo;
using namespace zarvo::test;

namespace {

// An INSERT that gives every required column a made-up value (distinct per
// call, so unique keys do not collide) and the `extra` columns their value.
db::Statement minimalInsert(const db::TableInfo& table, const std::map<QString, db::SqlValue>& extra = {})
{
    // One counter for the whole test program, so made-up values differ between tests as well as
    // between calls.
    static int serial = 0;
    ++serial;
    QStringList names;
    db::SqlArgs values;
    for (size_t i = 0; i < table.columns().size(); ++i) {
        const db::ColumnSpec& column = table.column(int(i));
        // Columns in `extra` are added by the second loop and would otherwise be named twice.
        // Optional columns are left out of the statement so that their default, or null, applies;
        // naming one in `extra` is the way to give it a value.
        if (extra.count(column.sqlName()) || !table.isRequiredOnInsert(int(i))) {
            continue;
        }
        names << db::quoted(column.sqlName());
        // Only text and the default branch use the counter: the seventh call gives "v7" and 7.
        // Reals are 1.5 and booleans true each time, since a counter above 1 would break a
        // boolean's CHECK. A unique key made only of such columns would therefore not be kept
        // distinct.
        switch (column.kind()) {
        case db::ColumnKind::text:
            values.emplace_back(QStringLiteral("v%1").arg(serial));
            break;
        case db::ColumnKind::real:
            values.emplace_back(1.5);
            break;
        case db::ColumnKind::boolean:
            values.emplace_back(true);
            break;
        default:
            values.emplace_back(serial);
            break;
        }
    }
    // Name and value are appended together, which keeps the two lists in step; the bound values
    // are matched to the marks by position alone.
    for (const auto& [name, value] : extra) {
        names << db::quoted(name);
        values.push_back(value);
    }
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i) {
        marks << QStringLiteral("?");
    }
    // SQLite does not accept an empty column list, so a table with nothing required, such as
    // sync_state, needs this other form when no extra is given.
    if (names.isEmpty()) {
        return db::Statement(QStringLiteral("INSERT INTO ") + db::quoted(table.sqlName()) + QStringLiteral(" DEFAULT VALUES"));
    }
    return db::Statement(QStringLiteral("INSERT INTO ") + db::quoted(table.sqlName()) + QStringLiteral(" (") + names.join(QStringLiteral(", "))
                             + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')',
                         std::move(values));
}

// Keeps the order of the schema's entities and drops the indexes. The pointers are borrowed, and
// callers must not delete them.
std::vector<const db::TableInfo*> allTables(AppDatabase& db)
{
    std::vector<const db::TableInfo*> tables;
    for (const db::SchemaEntity& entity : db.allSchemaEntities()) {
        if (entity.isTable()) {
            tables.push_back(entity.table());
        }
    }
    return tables;
}

} // namespace

class TableConstraintsTest : public DatabaseTest {};

TEST_F(TableConstraintsTest, EachTableHasItsColumnsAndRequiresExactlyItsInsertArguments)
{
    // Each table name leads to its column count and the fields an insert must give. The entry for
    // user means six columns, of which userId and name are required. Tables go by their SQL names
    // but fields by their camel-case names, and the order of the fields counts, as the lists are
    // compared whole. A column added to a table changes its count here, and also its list if it
    // has neither a default nor null to fall back on.
    const std::map<QString, std::pair<int, QStringList>> expected = {
        {"tenant", {27, {"tenantId", "domain", "companyNameAr", "companyNameEn", "companyDomain", "secondaryColor", "primaryColor",
                         "gradientStartColor", "gradientEndColor", "logoSquarePath"}}},
        {"location", {18, {"locationId", "nameAr", "nameEn", "isActive", "code"}}},
        {"user", {6, {"userId", "name"}}},
        {"categories", {8, {"name"}}},
        {"items", {33, {"name"}}},
        {"category_items", {2, {"categoryId", "itemId"}}},
        {"customers", {19, {"uuid", "globalId", "fullName", "phoneNumber"}}},
        {"function_types", {6, {"entity", "key"}}},
        {"pos_sessions", {29, {"openedAt", "status"}}},
        {"orders", {44, {"uuid", "status"}}},
        {"order_tenders", {13, {"orderId", "method", "amount", "status"}}},
        {"order_items", {20, {"quantity"}}},
        {"pos_returns", {16, {"uuid", "orderUuid", "originalInvoiceUuid", "originalInvoiceNumber", "creditNoteNumber", "reason",
                              "posSessionId", "subtotal", "discountAmount", "taxableAmount", "taxAmount", "totalPrice", "completedAt"}}},
        {"pos_return_lines", {15, {"returnId", "originalLineNumber", "description", "quantity", "unitPrice", "discountAmount",
                                   "taxableAmount", "taxAmount", "rowTotal", "taxPercent", "taxCategory"}}},
        {"pos_return_refunds", {5, {"returnId", "method", "amount"}}},
        {"outbox_ops", {14, {"type", "entityId", "operation", "payloadJson", "idempotencyKey"}}},
        {"sync_state", {4, {}}},
        {"bootstrap_state", {4, {}}},
        {"dataset_sync_progress", {6, {"datasetName"}}},
        {"id_map", {5, {"entityType", "localId"}}},
        {"zatca_egs", {29, {"tenantId", "environment", "state", "pendingAction"}}},
        {"zatca_documents", {16, {"unitKey", "icv", "invoiceUuid", "invoiceNumber", "documentType", "pih", "invoiceHash", "signature",
                                  "qrTlvBase64", "signedXmlBase64", "issuedAtUtc", "certificateFingerprint"}}},
        {"zatca_document_acks", {11, {"invoiceUuid"}}},
    };
    const auto tables = allTables(db());
    // With equal sizes and each table found by name below, an expected entry without a table
    // cannot go unnoticed.
    ASSERT_EQ(tables.size(), expected.size());
    for (const db::TableInfo* table : tables) {
        const auto found = expected.find(table->sqlName());
        // Stops the test here, because the next lines read through the iterator.
        ASSERT_NE(found, expected.end()) << table->sqlName().toStdString();
        EXPECT_EQ(int(table->columns().size()), found->second.first) << table->sqlName().toStdString();
        EXPECT_EQ(table->requiredFields(), found->second.second) << table->sqlName().toStdString();
    }

    // The insert forms give exactly those (the outbox's also sets operation "create").
    const QString t = QStringLiteral("t");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Each form is called with just its required arguments and must leave no reason for refusal.
    // There are 21 forms for 23 tables: sync_state and bootstrap_state require nothing, so they
    // have no arguments to check.
    const std::vector<std::pair<QString, db::VerificationResult>> forms = {
        {"tenant", db().tenant().validateIntegrity(TenantCompanion::insert(t, t, t, t, t, t, t, t, t, t), true)},
        {"location", db().location().validateIntegrity(LocationCompanion::insert(1, t, t, true, t), true)},
        {"user", db().user().validateIntegrity(UserCompanion::insert(1, t), true)},
        {"categories", db().categories().validateIntegrity(CategoriesCompanion::insert(t), true)},
        {"items", db().items().validateIntegrity(ItemsCompanion::insert(t), true)},
        {"category_items", db().categoryItems().validateIntegrity(CategoryItemsCompanion::insert(1, 2), true)},
        {"customers", db().customers().validateIntegrity(CustomersCompanion::insert(t, t, t, t), true)},
        {"function_types", db().functionTypes().validateIntegrity(FunctionTypesCompanion::insert(t, t), true)},
        {"pos_sessions", db().posSessions().validateIntegrity(PosSessionsCompanion::insert(now, t), true)},
        {"orders", db().orders().validateIntegrity(OrdersCompanion::insert(t, t), true)},
        {"order_tenders", db().orderTenders().validateIntegrity(OrderTendersCompanion::insert(1, t, 1.0, t), true)},
        {"order_items", db().orderItems().validateIntegrity(OrderItemsCompanion::insert(1), true)},
        {"pos_returns", db().posReturns().validateIntegrity(PosReturnsCompanion::insert(t, t, t, t, t, t, 1, 1, 1, 1, 1, 1, now), true)},
        {"pos_return_lines", db().posReturnLines().validateIntegrity(PosReturnLinesCompanion::insert(1, 1, t, 1, 1, 1, 1, 1, 1, 1, t), true)},
        {"pos_return_refunds", db().posReturnRefunds().validateIntegrity(PosReturnRefundsCompanion::insert(1, t, 1.0), true)},
        {"outbox_ops", db().outboxOps().validateIntegrity(OutboxOpsCompanion::insert(t, t, t, t), true)},
        {"dataset_sync_progress", db().datasetSyncProgress().validateIntegrity(DatasetSyncProgressCompanion::insert(t), true)},
        {"id_map", db().idMap().validateIntegrity(IdMapCompanion::insert(t, t), true)},
        {"zatca_egs", db().zatcaEgs().validateIntegrity(ZatcaEgsCompanion::insert(t, t, t, t), true)},
        {"zatca_documents", db().zatcaDocuments().validateIntegrity(ZatcaDocumentsCompanion::insert(t, 1, t, t, t, t, t, t, t, t, now, t), true)},
        {"zatca_document_acks", db().zatcaDocumentAcks().validateIntegrity(ZatcaDocumentAcksCompanion::insert(t), true)},
    };
    for (const auto& [table, reasons] : forms) {
        EXPECT_TRUE(reasons.empty()) << table.toStdString();
    }
    // Five outbox fields are required but the form is given four, so the operation has to come
    // from the form itself.
    EXPECT_EQ(OutboxOpsCompanion::insert(t, t, t, t).operation.value(), QStringLiteral("create"));
}

TEST_F(TableConstraintsTest, EveryBooleanColumnTakesOnlyZeroOrOne)
{
    for (const db::TableInfo* table : allTables(db())) {
        for (const db::ColumnSpec& column : table->columns()) {
            if (column.kind() != db::ColumnKind::boolean) {
                continue;
            }
            const std::string where = QString(table->sqlName() + u'.' + column.sqlName()).toStdString();
            // The column under test goes in through `extra`, which works for optional columns too
            // and replaces the made-up true. Other required booleans still get true, so only this
            // column can break a CHECK.
            const QString refused = errorText([&] { run(db().execute(minimalInsert(*table, {{column.sqlName(), 2}}))); });
            // The message is checked because an insert could also fail for another reason, such as
            // a missing required value, and prove nothing about the CHECK.
            EXPECT_TRUE(refused.contains(QStringLiteral("CHECK constraint failed"))) << where << ": " << refused.toStdString();
            EXPECT_TRUE(errorText([&] { run(db().execute(minimalInsert(*table, {{column.sqlName(), 1}}))); }).isEmpty()) << where;
            const QString withNull = errorText([&] { run(db().execute(minimalInsert(*table, {{column.sqlName(), db::SqlValue()}}))); });
            // A CHECK whose result is null passes in SQLite, so it is NOT NULL that has to refuse
            // a null. The insert must succeed exactly when the column is declared nullable.
            EXPECT_EQ(withNull.isEmpty(), column.isNullable()) << where << ": " << withNull.toStdString();
            // Empties the table so that the rows accepted for one boolean column cannot clash with
            // the inserts for the next.
            run(db().execute(db::Statement(QStringLiteral("DELETE FROM ") + db::quoted(table->sqlName()))));
        }
    }
}

TEST_F(TableConstraintsTest, AbsentColumnsTakeTheirDefaultsAndNowIsTheInsertTimeInWholeSeconds)
{
    for (const db::TableInfo* table : allTables(db())) {
        // Taken on both sides of the insert to bound the time it may store. All three are whole
        // seconds, so the bounds are inclusive: an insert within second 500 gives 500, 500 and
        // 500.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        run(db().execute(minimalInsert(*table)));
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        const auto row = run(db().select(db::Statement(QStringLiteral("SELECT * FROM ") + db::quoted(table->sqlName()))));
        // Reading row 0 below depends on this; one insert into an empty table must leave exactly
        // one row.
        ASSERT_EQ(row.size(), 1) << table->sqlName().toStdString();
        for (const db::ColumnSpec& column : table->columns()) {
            const std::string where = QString(table->sqlName() + u'.' + column.sqlName()).toStdString();
            const db::SqlValue& stored = row.row(0).value(column.sqlName());
            // Without a default, an absent nullable column must be null. A column that is not
            // nullable holds a made-up value or a key filled in by SQLite, and is passed over.
            if (!column.hasDefault()) {
                if (column.isNullable()) {
                    EXPECT_TRUE(stored.isNull()) << where;
                }
                continue;
            }
            // A default in parentheses is an expression, and this test takes each such default to
            // be the current time. One that computes something else would fail here and need a
            // branch of its own.
            if (column.defaultSql()->startsWith(u'(')) {
                ASSERT_TRUE(stored.isInteger()) << where;
                EXPECT_GE(stored.integer(), before) << where;
                EXPECT_LE(stored.integer(), after) << where;
            } else {
                // SQLite evaluates the default's own text, so no second list of values has to be
                // kept. A default of 10 runs as SELECT 10 and is compared with the stored value.
                const auto expected = run(db().select(db::Statement(QStringLiteral("SELECT ") + *column.defaultSql())));
                EXPECT_EQ(stored, expected.at(0, 0)) << where;
            }
        }
    }
}

TEST_F(TableConstraintsTest, TableSpecificDefaultsReadBackAsTheirValues)
{
    // insert returns the new row's id, which must match the key read back although the companion
    // gave none.
    const qint64 itemId = run(db().insert(ItemsCompanion::insert(QStringLiteral("{\"en\":\"Tea\"}"))));
    const Item item = run(db().selectAll<Item>()).at(0);
    EXPECT_EQ(item.id, itemId) << "an absent INTEGER key becomes the next row id";
    EXPECT_EQ(item.type, QStringLiteral("product"));
    EXPECT_TRUE(item.isActive);
    EXPECT_EQ(item.quantity, 0);
    EXPECT_EQ(item.minimumQuantity, 0);

    run(db().insert(TenantCompanion::insert(QStringLiteral("acme"), QStringLiteral("acme.example"), QStringLiteral("أكمي"),
                                            QStringLiteral("Acme"), QStringLiteral("acme.example"), QStringLiteral("#112233"),
                                            QStringLiteral("#445566"), QStringLiteral("#000000"), QStringLiteral("#ffffff"),
                                            QStringLiteral("logo.png"))));
    const TenantData tenant = run(db().selectAll<TenantData>()).at(0);
    // The three lists start as the text of an empty JSON array and not as null, so a reader can
    // parse them straight away. The location, further down, has no default and stays null.
    EXPECT_EQ(tenant.permissionJson, QStringLiteral("[]"));
    EXPECT_EQ(tenant.departmentsJson, QStringLiteral("[]"));
    EXPECT_EQ(tenant.solutionsJson, QStringLiteral("[]"));
    EXPECT_FALSE(tenant.isUserDevice);
    EXPECT_FALSE(tenant.locationJson.has_value());

    run(db().insert(OutboxOpsCompanion::insert(QStringLiteral("order"), QStringLiteral("-4"), QStringLiteral("{}"), QStringLiteral("R-1"))));
    const OutboxOp op = run(db().selectAll<OutboxOp>()).at(0);
    EXPECT_EQ(op.status, QStringLiteral("pending"));
    EXPECT_EQ(op.attempts, 0);
    EXPECT_EQ(op.priority, 10);
    EXPECT_EQ(op.operation, QStringLiteral("create"));
    // The first retry time equals the creation time, so a new operation is due at once and does
    // not wait for a delay.
    EXPECT_EQ(op.nextRetryAt, op.createdAt);
}

TEST_F(TableConstraintsTest, TheOutboxInsertFormTakesItsOptionalColumnsAndLeavesTheRestToDefaults)
{
    // The program's clock stands months behind SQLite's: a row stamped by
    // SQLite would not be due until the two met.
    VirtualClock clock;
    // In the cases, {} leaves a column out and std::nullopt gives it as null. Both end as null for
    // the dependency columns, while a priority left out is stored as 10. The stored fields hold
    // what the row must read back as.
    const struct {
        const char* key;
        db::Value<QString> dependsOnType;
        db::Value<QString> dependsOnLocalId;
        db::Value<qint64> priority;
        std::optional<QString> storedType;
        std::optional<QString> storedLocalId;
        qint64 storedPriority;
    } cases[] = {
        {"none given", {}, {}, {}, std::nullopt, std::nullopt, 10},
        {"a credit note's priority", {}, {}, 20, std::nullopt, std::nullopt, 20},
        {"a dependency", QStringLiteral("order"), QStringLiteral("7"), 5, QStringLiteral("order"), QStringLiteral("7"), 5},
        {"a dependency given as null", std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt, 10},
    };
    for (const auto& c : cases) {
        // The case's name is also its idempotency key. That key is unique and the rows stay in the
        // table, so two cases must not share a name.
        const OutboxOpsCompanion companion =
            OutboxOpsCompanion::insert(QStringLiteral("credit_note"), QStringLiteral("3"), QStringLiteral("{}"),
                                       QString::fromUtf8(c.key), c.dependsOnType, c.dependsOnLocalId, c.priority);
        // What the caller leaves out must stay absent in the companion, so that the default is
        // settled at the insert and not copied into the form.
        EXPECT_EQ(companion.priority.isPresent(), c.priority.isPresent()) << c.key;
        EXPECT_EQ(companion.dependsOnType.isPresent(), c.dependsOnType.isPresent()) << c.key;
        EXPECT_TRUE(companion.status.isAbsent() && companion.attempts.isAbsent()) << c.key;

        const qint64 id = run(db().insert(companion));
        const auto row = run(db().selectFirst<OutboxOp>(
            db::Statement(QStringLiteral("SELECT * FROM outbox_ops WHERE id = ?"), {id})));
        ASSERT_TRUE(row) << c.key;
        EXPECT_EQ(row->operation, QStringLiteral("create")) << c.key;
        EXPECT_EQ(row->dependsOnType, c.storedType) << c.key;
        EXPECT_EQ(row->dependsOnLocalId, c.storedLocalId) << c.key;
        EXPECT_EQ(row->priority, c.storedPriority) << c.key;
        EXPECT_EQ(row->status, QStringLiteral("pending")) << c.key;
        // Equality with the virtual clock shows that the layer stamps both times itself. Had the
        // column's own default been used, they would hold SQLite's time, months away from this
        // one.
        EXPECT_EQ(row->createdAt, clock.now()) << c.key;
        EXPECT_EQ(row->nextRetryAt, clock.now()) << c.key;
    }
    // All four rows count as pending at the virtual time, the one that depends on an order
    // included. A retry time stamped by SQLite would leave its row out.
    EXPECT_EQ(run(db().syncDao().getPendingOps({})).size(), std::size(cases));
}

TEST_F(TableConstraintsTest, UniqueKeysRefuseASecondRowAndLeaveTheFirstUnchanged)
{
    // Each case inserts `first`, then tries `second`. The other required text and number columns
    // get new values on each call, so a refusal comes from the columns named in the case. The
    // cases that are not refused show how wide a key is: local id -5 may appear once for an order
    // and once for a customer, and counter 7 may return in series 2 or under another unit.
    const struct {
        const char* name;
        const char* table;
        std::map<QString, db::SqlValue> first;
        std::map<QString, db::SqlValue> second;
        bool refused;
    } cases[] = {
        {"tenant id", "tenant", {{"tenant_id", "t1"}}, {{"tenant_id", "t1"}}, true},
        {"customer uuid under another id", "customers", {{"id", 1}, {"uuid", "u"}}, {{"id", 2}, {"uuid", "u"}}, true},
        {"order uuid", "orders", {{"uuid", "R-1"}}, {{"uuid", "R-1"}}, true},
        {"return uuid", "pos_returns", {{"uuid", "cn-1"}}, {{"uuid", "cn-1"}}, true},
        {"idempotency key", "outbox_ops", {{"idempotency_key", "k"}}, {{"idempotency_key", "k"}}, true},
        {"id map pair", "id_map", {{"entity_type", "order"}, {"local_id", "-5"}}, {{"entity_type", "order"}, {"local_id", "-5"}}, true},
        {"id map other type", "id_map", {{"entity_type", "order"}, {"local_id", "-5"}}, {{"entity_type", "customer"}, {"local_id", "-5"}}, false},
        {"unit per tenant and environment", "zatca_egs", {{"tenant_id", "a"}, {"environment", "simulation"}},
         {{"tenant_id", "a"}, {"environment", "simulation"}}, true},
        {"same tenant, other environment", "zatca_egs", {{"tenant_id", "a"}, {"environment", "simulation"}},
         {{"tenant_id", "a"}, {"environment", "production"}}, false},
        {"chain place", "zatca_documents", {{"unit_key", "u"}, {"icv_series", 1}, {"icv", 7}}, {{"unit_key", "u"}, {"icv_series", 1}, {"icv", 7}}, true},
        {"same counter, next series", "zatca_documents", {{"unit_key", "u"}, {"icv_series", 1}, {"icv", 7}},
         {{"unit_key", "u"}, {"icv_series", 2}, {"icv", 7}}, false},
        {"same counter, other unit", "zatca_documents", {{"unit_key", "u"}, {"icv", 7}}, {{"unit_key", "w"}, {"icv", 7}}, false},
        {"invoice uuid", "zatca_documents", {{"invoice_uuid", "i"}}, {{"invoice_uuid", "i"}}, true},
        {"acknowledged invoice", "zatca_document_acks", {{"invoice_uuid", "i"}}, {{"invoice_uuid", "i"}}, true},
        {"category link", "category_items", {{"category_id", 3}, {"item_id", 4}}, {{"category_id", 3}, {"item_id", 4}}, true},
    };
    for (const auto& c : cases) {
        const db::TableInfo* table = nullptr;
        for (const db::TableInfo* candidate : allTables(db())) {
            if (candidate->sqlName() == QLatin1String(c.table)) {
                table = candidate;
            }
        }
        // A misspelt table name in a case ends here, before the pointer is used.
        ASSERT_NE(table, nullptr) << c.name;
        run(db().execute(minimalInsert(*table, c.first)));
        // Read before the second insert, so that a refused insert can be shown to have changed no
        // column of the row.
        const auto firstRow = run(db().select(db::Statement(QStringLiteral("SELECT * FROM ") + db::quoted(table->sqlName()))));
        const QString error = errorText([&] { run(db().execute(minimalInsert(*table, c.second))); });
        EXPECT_EQ(!error.isEmpty(), c.refused) << c.name << ": " << error.toStdString();
        if (c.refused) {
            EXPECT_TRUE(error.contains(QStringLiteral("UNIQUE constraint failed"))) << c.name << ": " << error.toStdString();
            const auto after = run(db().select(db::Statement(QStringLiteral("SELECT * FROM ") + db::quoted(table->sqlName()))));
            ASSERT_EQ(after.size(), 1) << c.name;
            for (int i = 0; i < after.columns().size(); ++i) {
                EXPECT_EQ(after.at(0, i), firstRow.at(0, i)) << c.name;
            }
        }
        // Cases reuse the same keys. Without this, the first row of "same counter, next series"
        // (unit u, series 1, counter 7) would collide with the row left by "chain place".
        run(db().execute(db::Statement(QStringLiteral("DELETE FROM ") + db::quoted(table->sqlName()))));
    }
}

TEST_F(TableConstraintsTest, SingleRowTablesOnlyEverHoldRowOne)
{
    // SQLite would give a second row id 2 despite the DEFAULT 1 of the key;
    // the layer writes the key's default itself.
    run(db().insert(UserCompanion::insert(7, QStringLiteral("Noura"))));
    // The user ids, 7 and 8, differ, so the collision can only be on the row's own key, which the
    // message checked below names as user.id.
    const QString second = errorText([&] { run(db().insert(UserCompanion::insert(8, QStringLiteral("Omar")))); });
    EXPECT_TRUE(second.contains(QStringLiteral("UNIQUE constraint failed: user.id"))) << second.toStdString();

    // The same values as an upsert go onto the existing row: still one row with id 1, now with
    // user id 8.
    run(db().insertOnConflictUpdate(UserCompanion::insert(8, QStringLiteral("Omar"))));
    const auto users = run(db().selectAll<UserData>());
    ASSERT_EQ(users.size(), size_t(1));
    EXPECT_EQ(users[0].id, 1);
    EXPECT_EQ(users[0].userId, 8);

    // Two companions, each with a single column set, as when separate steps record their own
    // progress. The second upsert must touch only the push time; if it wrote its absent columns as
    // well, the cursor "1200" would be lost.
    SyncStateCompanion cursor;
    cursor.lastCursor = QStringLiteral("1200");
    run(db().insertOnConflictUpdate(cursor));
    SyncStateCompanion pushed;
    pushed.lastPushAt = QDateTime::currentDateTimeUtc();
    run(db().insertOnConflictUpdate(pushed));
    const auto states = run(db().selectAll<SyncStateData>());
    ASSERT_EQ(states.size(), size_t(1));
    EXPECT_EQ(states[0].lastCursor, QStringLiteral("1200")) << "a later push time leaves the cursor as it was";
    EXPECT_TRUE(states[0].lastPushAt.has_value());

    run(db().insert(BootstrapStateCompanion{}));
    EXPECT_EQ(run(db().selectAll<BootstrapStateData>()).at(0).phase, QStringLiteral("not_started"));
    // Even a companion with nothing set aims at row one, so the second plain insert collides with
    // the first.
    EXPECT_THROW(run(db().insert(BootstrapStateCompanion{})), db::SqlException);
}

TEST_F(TableConstraintsTest, ReplaceAndIgnoreModesAndUpsertsBehaveAsTheirWritersExpect)
{
    // Replace removes the row with the same key.
    TenantCompanion tenant = TenantCompanion::insert(QStringLiteral("t1"), QStringLiteral("d"), QStringLiteral("ع"), QStringLiteral("E"),
                                                     QStringLiteral("d"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                                     QStringLiteral("4"), QStringLiteral("l"));
    run(db().insert(tenant));
    tenant.domain = QStringLiteral("moved");
    // The tenant id is the same, t1, and only the domain differs. A plain insert would be refused
    // here; replace leaves one row holding the new values.
    run(db().insert(tenant, db::InsertMode::replace));
    const auto tenants = run(db().selectAll<TenantData>());
    ASSERT_EQ(tenants.size(), size_t(1));
    EXPECT_EQ(tenants[0].domain, QStringLiteral("moved"));

    // Ignore keeps the first mapping and says it inserted nothing.
    const auto first = run(db().insertOrIgnore(IdMapCompanion::insert(QStringLiteral("order"), QStringLiteral("-5"))));
    IdMapCompanion confirmed;
    confirmed.backendId = QStringLiteral("812");
    // Gives the mapping a value that the ignored insert does not carry, so a row replaced by
    // mistake would show by losing "812".
    run(db().update(confirmed, QStringLiteral("local_id = ?"), {QStringLiteral("-5")}));
    // Moves the connection's last insert row id. SQLite leaves that id alone when an insert is
    // ignored, so a layer that simply returned it would report this user's row as a new mapping.
    run(db().insert(UserCompanion::insert(9, QStringLiteral("unrelated"))));
    const auto second = run(db().insertOrIgnore(IdMapCompanion::insert(QStringLiteral("order"), QStringLiteral("-5"))));
    EXPECT_TRUE(first.has_value());
    EXPECT_FALSE(second.has_value()) << "never the row id of some earlier insert";
    const auto maps = run(db().selectAll<IdMapData>());
    ASSERT_EQ(maps.size(), size_t(1));
    EXPECT_EQ(maps[0].backendId, QStringLiteral("812"));

    // An upsert onto the single location row changes the given columns and keeps updated_at.
    run(db().insert(LocationCompanion::insert(5, QStringLiteral("ع"), QStringLiteral("Olaya"), true, QStringLiteral("OL"))));
    // A fixed time far in the past makes an unwanted new stamp visible, since an insert's usual
    // time is the current one.
    run(db().execute(db::Statement("UPDATE location SET updated_at = 1000")));
    LocationCompanion rebind = LocationCompanion::insert(6, QStringLiteral("ع"), QStringLiteral("Malqa"), false, QStringLiteral("ML"));
    // The key is given outright, so the conflict falls on the existing row. Every column set in
    // the form then replaces the stored one: location 5 becomes 6 and Olaya becomes Malqa.
    rebind.id = 1;
    run(db().insertOnConflictUpdate(rebind));
    const LocationData location = run(db().selectAll<LocationData>()).at(0);
    EXPECT_EQ(location.locationId, 6);
    EXPECT_EQ(location.nameEn, QStringLiteral("Malqa"));
    EXPECT_EQ(location.updatedAt.toSecsSinceEpoch(), 1000);
}

TEST_F(TableConstraintsTest, ReferencesAreDeclaredButNotEnforced)
{
    // No order -99 exists, and in the next inserts neither do category 404, item 405 or session
    // 777. That run does not throw is the main check; turning on foreign key enforcement would
    // break these inserts.
    run(db().insert(OrderTendersCompanion::insert(-99, QStringLiteral("Card"), 12.5, QStringLiteral("idle"))));
    run(db().insert(CategoryItemsCompanion::insert(404, 405)));
    // The amounts agree with each other: 10 less a discount of 0 leaves 10 taxable, and 1.5 of tax
    // brings the total to 11.5.
    PosReturnsCompanion header = PosReturnsCompanion::insert(QStringLiteral("cn"), QStringLiteral("R-1"), QStringLiteral("inv"),
                                                             QStringLiteral("INV-1"), QStringLiteral("CN-1"), QStringLiteral("damaged"),
                                                             777, 10, 0, 10, 1.5, 11.5, QDateTime::currentDateTimeUtc());
    // Given as null on purpose, to follow an empty optional column through the insert, the read
    // and the conversion back to columns.
    header.cashierUserId = std::nullopt;
    run(db().insert(header));
    EXPECT_EQ(run(db().selectAll<OrderTender>()).at(0).amount, 12.5);
    const PosReturn stored = run(db().selectAll<PosReturn>()).at(0);
    EXPECT_FALSE(stored.cashierUserId.has_value());
    // A null read from the file is not turned into a column again: the lookup finds nothing for
    // cashier_user_id. Code that writes a row back through toColumns should expect null fields to
    // be missing from it.
    EXPECT_FALSE(stored.toColumns().find(PosReturn::tableInfo().columnIndex(QStringLiteral("cashier_user_id"))));
}
