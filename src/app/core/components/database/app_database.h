#pragma once

#include "core/components/database/migrations/migration_services.h"
#include "core/components/database/tables/location_table.h"
#include "core/components/database/tables/pos/categories_table.h"
#include "core/components/database/tables/pos/category_items_table.h"
#include "core/components/database/tables/pos/customers_table.h"
#include "core/components/database/tables/pos/function_types_table.h"
#include "core/components/database/tables/pos/items_table.h"
#include "core/components/database/tables/pos/order_items_table.h"
#include "core/components/database/tables/pos/order_tenders_table.h"
#include "core/components/database/tables/pos/orders_table.h"
#include "core/components/database/tables/pos/pos_return_lines_table.h"
#include "core/components/database/tables/pos/pos_return_refunds_table.h"
#include "core/components/database/tables/pos/pos_returns_table.h"
#include "core/components/database/tables/pos/pos_sessions_table.h"
#include "core/components/database/tables/sync/bootstrap_state_table.h"
#include "core/components/database/tables/sync/dataset_sync_progress_table.h"
#include "core/components/database/tables/sync/id_map_table.h"
#include "core/components/database/tables/sync/outbox_ops_table.h"
#include "core/components/database/tables/sync/sync_state_table.h"
#include "core/components/database/tables/tenant_table.h"
#include "core/components/database/tables/user_table.h"
#include "core/components/database/tables/zatca/zatca_document_acks_table.h"
#include "core/components/database/tables/zatca/zatca_documents_table.h"
#include "core/components/database/tables/zatca/zatca_egs_table.h"
#include "core/components/database/typed/database.h"

namespace zarvo {

class CatalogDao;
class ColumnCipher;
class FunctionTypesDao;
class LocationDao;
class OrdersDao;
class ReturnsDao;
class SessionDao;
class SyncDao;
class TenantDao;
class UserDao;

// The device's local store: `db.sqlite` with 23 tables and 3 indexes at
// schema version 44, on the one background connection of its executor.
class AppDatabase final : public Database {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = 44;

    // `migration` uses `services` when an older file is carried forward.
    explicit AppDatabase(std::unique_ptr<BackgroundExecutor> executor, MigrationServices services = {},
                         QObject* parent = nullptr);
    ~AppDatabase() override;

    [[nodiscard]] int schemaVersion() const override { return kSchemaVersion; }
    [[nodiscard]] std::vector<db::SchemaEntity> allSchemaEntities() const override;
    // MigrationManager's strategy for this database, made at first use.
    [[nodiscard]] const MigrationStrategy& migration() override;
    [[nodiscard]] MigrationServices& migrationServices() { return m_migrationServices; }

    [[nodiscard]] const TenantTable& tenant() const { return m_tenant; }
    [[nodiscard]] const LocationTable& location() const { return m_location; }
    [[nodiscard]] const UserTable& user() const { return m_user; }
    [[nodiscard]] const CategoriesTable& categories() const { return m_categories; }
    [[nodiscard]] const ItemsTable& items() const { return m_items; }
    [[nodiscard]] const CategoryItemsTable& categoryItems() const { return m_categoryItems; }
    [[nodiscard]] const CustomersTable& customers() const { return m_customers; }
    [[nodiscard]] const FunctionTypesTable& functionTypes() const { return m_functionTypes; }
    [[nodiscard]] const PosSessionsTable& posSessions() const { return m_posSessions; }
    [[nodiscard]] const OrdersTable& orders() const { return m_orders; }
    [[nodiscard]] const OrderTendersTable& orderTenders() const { return m_orderTenders; }
    [[nodiscard]] const OrderItemsTable& orderItems() const { return m_orderItems; }
    [[nodiscard]] const PosReturnsTable& posReturns() const { return m_posReturns; }
    [[nodiscard]] const PosReturnLinesTable& posReturnLines() const { return m_posReturnLines; }
    [[nodiscard]] const PosReturnRefundsTable& posReturnRefunds() const { return m_posReturnRefunds; }
    [[nodiscard]] const OutboxOpsTable& outboxOps() const { return m_outboxOps; }
    [[nodiscard]] const SyncStateTable& syncState() const { return m_syncState; }
    [[nodiscard]] const BootstrapStateTable& bootstrapState() const { return m_bootstrapState; }
    [[nodiscard]] const DatasetSyncProgressTable& datasetSyncProgress() const { return m_datasetSyncProgress; }
    [[nodiscard]] const IdMapTable& idMap() const { return m_idMap; }
    [[nodiscard]] const ZatcaEgsTable& zatcaEgs() const { return m_zatcaEgs; }
    [[nodiscard]] const ZatcaDocumentsTable& zatcaDocuments() const { return m_zatcaDocuments; }
    [[nodiscard]] const ZatcaDocumentAcksTable& zatcaDocumentAcks() const { return m_zatcaDocumentAcks; }

    [[nodiscard]] static const db::IndexInfo& posReturnsOrderUuid();
    [[nodiscard]] static const db::IndexInfo& posReturnsPosSessionId();
    [[nodiscard]] static const db::IndexInfo& zatcaDocumentsOrderUuid();

    // The data-access objects, each made at its first use and kept. They run
    // on the database; `on(tx)` runs one inside a transaction.
    [[nodiscard]] TenantDao& tenantDao();
    [[nodiscard]] LocationDao& locationDao();
    [[nodiscard]] UserDao& userDao();
    [[nodiscard]] SyncDao& syncDao();
    [[nodiscard]] OrdersDao& ordersDao();
    [[nodiscard]] ReturnsDao& returnsDao();
    [[nodiscard]] CatalogDao& catalogDao();
    [[nodiscard]] FunctionTypesDao& functionTypesDao();
    [[nodiscard]] SessionDao& sessionDao();

    // Seals the credential columns. Over the registered secure store unless
    // another was set; its key must be loaded (outside any transaction)
    // before credentials are written or read.
    [[nodiscard]] ColumnCipher& columnCipher();
    void setColumnCipher(std::shared_ptr<ColumnCipher> cipher);

private:
    MigrationServices m_migrationServices;
    std::unique_ptr<MigrationStrategy> m_migration;
    TenantTable m_tenant;
    LocationTable m_location;
    UserTable m_user;
    CategoriesTable m_categories;
    ItemsTable m_items;
    CategoryItemsTable m_categoryItems;
    CustomersTable m_customers;
    FunctionTypesTable m_functionTypes;
    PosSessionsTable m_posSessions;
    OrdersTable m_orders;
    OrderTendersTable m_orderTenders;
    OrderItemsTable m_orderItems;
    PosReturnsTable m_posReturns;
    PosReturnLinesTable m_posReturnLines;
    PosReturnRefundsTable m_posReturnRefunds;
    OutboxOpsTable m_outboxOps;
    SyncStateTable m_syncState;
    BootstrapStateTable m_bootstrapState;
    DatasetSyncProgressTable m_datasetSyncProgress;
    IdMapTable m_idMap;
    ZatcaEgsTable m_zatcaEgs;
    ZatcaDocumentsTable m_zatcaDocuments;
    ZatcaDocumentAcksTable m_zatcaDocumentAcks;

    std::unique_ptr<TenantDao> m_tenantDao;
    std::unique_ptr<LocationDao> m_locationDao;
    std::unique_ptr<UserDao> m_userDao;
    std::unique_ptr<SyncDao> m_syncDao;
    std::unique_ptr<OrdersDao> m_ordersDao;
    std::unique_ptr<ReturnsDao> m_returnsDao;
    std::unique_ptr<CatalogDao> m_catalogDao;
    std::unique_ptr<FunctionTypesDao> m_functionTypesDao;
    std::unique_ptr<SessionDao> m_sessionDao;
    std::shared_ptr<ColumnCipher> m_columnCipher;
};

} // namespace zarvo
