#pragma once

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

// The device's local store: `db.sqlite` with 23 tables and 3 indexes at
// schema version 44, on the one background connection of its executor.
class AppDatabase final : public Database {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = 44;

    explicit AppDatabase(std::unique_ptr<BackgroundExecutor> executor, QObject* parent = nullptr);

    [[nodiscard]] int schemaVersion() const override { return kSchemaVersion; }
    [[nodiscard]] std::vector<db::SchemaEntity> allSchemaEntities() const override;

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
};

} // namespace zarvo
