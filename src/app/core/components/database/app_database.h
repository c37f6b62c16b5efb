#pragma once

#include "core/components/database/migrations/migration_services.h"
#include "core/components/database/typed/database.h"

namespace zarvo {

// The tables, by their row records. A user of one table includes that
// table's header (tables/…); this header names them only.
struct TenantData;
struct LocationData;
struct UserData;
struct Category;
struct Item;
struct CategoryItem;
struct Customer;
struct FunctionType;
struct PosSession;
struct Order;
struct OrderTender;
struct OrderItem;
struct PosReturn;
struct PosReturnLine;
struct PosReturnRefund;
struct OutboxOp;
struct SyncStateData;
struct BootstrapStateData;
struct DatasetSyncProgressData;
struct IdMapData;
struct ZatcaUnit;
struct ZatcaDocument;
struct ZatcaDocumentAck;

namespace db {
template <class Row>
class Table;
} // namespace db

using TenantTable = db::Table<TenantData>;
using LocationTable = db::Table<LocationData>;
using UserTable = db::Table<UserData>;
using CategoriesTable = db::Table<Category>;
using ItemsTable = db::Table<Item>;
using CategoryItemsTable = db::Table<CategoryItem>;
using CustomersTable = db::Table<Customer>;
using FunctionTypesTable = db::Table<FunctionType>;
using PosSessionsTable = db::Table<PosSession>;
using OrdersTable = db::Table<Order>;
using OrderTendersTable = db::Table<OrderTender>;
using OrderItemsTable = db::Table<OrderItem>;
using PosReturnsTable = db::Table<PosReturn>;
using PosReturnLinesTable = db::Table<PosReturnLine>;
using PosReturnRefundsTable = db::Table<PosReturnRefund>;
using OutboxOpsTable = db::Table<OutboxOp>;
using SyncStateTable = db::Table<SyncStateData>;
using BootstrapStateTable = db::Table<BootstrapStateData>;
using DatasetSyncProgressTable = db::Table<DatasetSyncProgressData>;
using IdMapTable = db::Table<IdMapData>;
using ZatcaEgsTable = db::Table<ZatcaUnit>;
using ZatcaDocumentsTable = db::Table<ZatcaDocument>;
using ZatcaDocumentAcksTable = db::Table<ZatcaDocumentAck>;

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

    [[nodiscard]] const TenantTable& tenant() const;
    [[nodiscard]] const LocationTable& location() const;
    [[nodiscard]] const UserTable& user() const;
    [[nodiscard]] const CategoriesTable& categories() const;
    [[nodiscard]] const ItemsTable& items() const;
    [[nodiscard]] const CategoryItemsTable& categoryItems() const;
    [[nodiscard]] const CustomersTable& customers() const;
    [[nodiscard]] const FunctionTypesTable& functionTypes() const;
    [[nodiscard]] const PosSessionsTable& posSessions() const;
    [[nodiscard]] const OrdersTable& orders() const;
    [[nodiscard]] const OrderTendersTable& orderTenders() const;
    [[nodiscard]] const OrderItemsTable& orderItems() const;
    [[nodiscard]] const PosReturnsTable& posReturns() const;
    [[nodiscard]] const PosReturnLinesTable& posReturnLines() const;
    [[nodiscard]] const PosReturnRefundsTable& posReturnRefunds() const;
    [[nodiscard]] const OutboxOpsTable& outboxOps() const;
    [[nodiscard]] const SyncStateTable& syncState() const;
    [[nodiscard]] const BootstrapStateTable& bootstrapState() const;
    [[nodiscard]] const DatasetSyncProgressTable& datasetSyncProgress() const;
    [[nodiscard]] const IdMapTable& idMap() const;
    [[nodiscard]] const ZatcaEgsTable& zatcaEgs() const;
    [[nodiscard]] const ZatcaDocumentsTable& zatcaDocuments() const;
    [[nodiscard]] const ZatcaDocumentAcksTable& zatcaDocumentAcks() const;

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
    // Loads the column key (ColumnCipher::load()) for a caller that goes on
    // with this database afterwards. Should the database go while the secure
    // store answers, the wait ends then, with DatabaseClosedException, while
    // the database is still whole; the load itself finishes on its own.
    QCoro::Task<void> readyColumnCipher();

private:
    struct CipherWait;
    static QCoro::Task<void> settleCipherLoad(QCoro::Task<void> load, std::shared_ptr<CipherWait> wait);
    void endCipherWaits();

    MigrationServices m_migrationServices;
    std::unique_ptr<MigrationStrategy> m_migration;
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
    std::vector<std::weak_ptr<CipherWait>> m_cipherWaits;
    bool m_cipherWaitsEnded = false;
};

} // namespace zarvo
