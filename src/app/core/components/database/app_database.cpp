#include "core/components/database/app_database.h"

#include "core/components/database/column_cipher.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/function_types_dao.h"
#include "core/components/database/daos/location_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/returns_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/components/database/daos/user_dao.h"
#include "core/components/database/migrations/migration_manager.h"

namespace zarvo {

AppDatabase::AppDatabase(std::unique_ptr<BackgroundExecutor> executor, MigrationServices services, QObject* parent)
    : Database(std::move(executor), parent), m_migrationServices(std::move(services))
{
}

const MigrationStrategy& AppDatabase::migration()
{
    if (!m_migration) {
        m_migration = std::make_unique<MigrationStrategy>(MigrationManager::getMigrationStrategy(*this));
    }
    return *m_migration;
}

AppDatabase::~AppDatabase() = default;

namespace {

template <class D>
D& madeOnce(std::unique_ptr<D>& slot, AppDatabase& database)
{
    if (!slot) {
        slot = std::make_unique<D>(database);
    }
    return *slot;
}

} // namespace

TenantDao& AppDatabase::tenantDao() { return madeOnce(m_tenantDao, *this); }
LocationDao& AppDatabase::locationDao() { return madeOnce(m_locationDao, *this); }
UserDao& AppDatabase::userDao() { return madeOnce(m_userDao, *this); }
SyncDao& AppDatabase::syncDao() { return madeOnce(m_syncDao, *this); }
OrdersDao& AppDatabase::ordersDao() { return madeOnce(m_ordersDao, *this); }
ReturnsDao& AppDatabase::returnsDao() { return madeOnce(m_returnsDao, *this); }
CatalogDao& AppDatabase::catalogDao() { return madeOnce(m_catalogDao, *this); }
FunctionTypesDao& AppDatabase::functionTypesDao() { return madeOnce(m_functionTypesDao, *this); }
SessionDao& AppDatabase::sessionDao() { return madeOnce(m_sessionDao, *this); }

ColumnCipher& AppDatabase::columnCipher()
{
    if (!m_columnCipher) {
        m_columnCipher = std::make_shared<ColumnCipher>();
    }
    return *m_columnCipher;
}

void AppDatabase::setColumnCipher(std::shared_ptr<ColumnCipher> cipher)
{
    m_columnCipher = std::move(cipher);
}

const db::IndexInfo& AppDatabase::posReturnsOrderUuid()
{
    static const db::IndexInfo index{QStringLiteral("pos_returns_order_uuid"), QStringLiteral("pos_returns"),
                                     {QStringLiteral("order_uuid")}};
    return index;
}

const db::IndexInfo& AppDatabase::posReturnsPosSessionId()
{
    static const db::IndexInfo index{QStringLiteral("pos_returns_pos_session_id"), QStringLiteral("pos_returns"),
                                     {QStringLiteral("pos_session_id")}};
    return index;
}

const db::IndexInfo& AppDatabase::zatcaDocumentsOrderUuid()
{
    static const db::IndexInfo index{QStringLiteral("zatca_documents_order_uuid"), QStringLiteral("zatca_documents"),
                                     {QStringLiteral("order_uuid")}};
    return index;
}

std::vector<db::SchemaEntity> AppDatabase::allSchemaEntities() const
{
    // The order a new file is built in.
    return {
        m_tenant.info(),
        m_location.info(),
        m_user.info(),
        m_categories.info(),
        m_items.info(),
        m_categoryItems.info(),
        m_customers.info(),
        m_functionTypes.info(),
        m_posSessions.info(),
        m_orders.info(),
        m_orderTenders.info(),
        m_orderItems.info(),
        m_posReturns.info(),
        m_posReturnLines.info(),
        m_posReturnRefunds.info(),
        m_outboxOps.info(),
        m_syncState.info(),
        m_bootstrapState.info(),
        m_datasetSyncProgress.info(),
        m_idMap.info(),
        m_zatcaEgs.info(),
        m_zatcaDocuments.info(),
        m_zatcaDocumentAcks.info(),
        posReturnsOrderUuid(),
        posReturnsPosSessionId(),
        zatcaDocumentsOrderUuid(),
    };
}

} // namespace zarvo
