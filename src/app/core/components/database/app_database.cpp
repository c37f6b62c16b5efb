/*
 * Joins the schema, the data-access objects and the column cipher of the local database in one
 * object. The table descriptions are one static set shared between instances, while the
 * data-access objects, the migration strategy and a default cipher are made at first use and kept
 * by the instance. A caller of readyColumnCipher() waits on a CipherWait that either the finished
 * load or the destructor fires, so the wait ends even when the database goes first.
 * allSchemaEntities() gives the tables and indexes in build order.
 */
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
#include "core/components/database/executor/database_errors.h"
#include "core/components/database/migrations/migration_manager.h"
#include "core/components/database/tables/all_tables.h"
#include "core/helpers/async.h"

namespace zarvo {

namespace {
// The table objects carry no state of a database: one set serves every instance.
struct Tables {
    TenantTable tenant;
    LocationTable location;
    UserTable user;
    CategoriesTable categories;
    ItemsTable items;
    CategoryItemsTable categoryItems;
    CustomersTable customers;
    FunctionTypesTable functionTypes;
    PosSessionsTable posSessions;
    OrdersTable orders;
    OrderTendersTable orderTenders;
    OrderItemsTable orderItems;
    PosReturnsTable posReturns;
    PosReturnLinesTable posReturnLines;
    PosReturnRefundsTable posReturnRefunds;
    OutboxOpsTable outboxOps;
    SyncStateTable syncState;
    BootstrapStateTable bootstrapState;
    DatasetSyncProgressTable datasetSyncProgress;
    IdMapTable idMap;
    ZatcaEgsTable zatcaEgs;
    ZatcaDocumentsTable zatcaDocuments;
    ZatcaDocumentAcksTable zatcaDocumentAcks;
};

// The set is built at the first call; C++ makes that initialisation happen once even when threads
// race for it, and afterwards the objects are only read.
const Tables& tables()
{
    static const Tables all;
    return all;
}
} // namespace

AppDatabase::AppDatabase(std::unique_ptr<BackgroundExecutor> executor, MigrationServices services, QObject* parent)
    : Database(std::move(executor), parent), m_migrationServices(std::move(services))
{
}

const MigrationStrategy& AppDatabase::migration()
{
    // Later calls return the same strategy. It was made from this database, so it is not to be
    // shared with another instance.
    if (!m_migration) {
        m_migration = std::make_unique<MigrationStrategy>(MigrationManager::getMigrationStrategy(*this));
    }
    return *m_migration;
}

AppDatabase::~AppDatabase()
{
    // Before the data-access objects go: what a failed wait returns to may
    // still ask for one.
    endCipherWaits();
    // Runs second, when readyColumnCipher() already refuses new waits on an unloaded cipher.
    endWaits();
}

namespace {

// Makes the object in `slot` at the first call and returns that same one from then on. The slot
// has to be a member of the database passed in, because the object is constructed with a reference
// to it.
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

// Never returns a null cipher: when none was set, a default one is made here. It may still be
// unloaded, so code that needs it loaded awaits readyColumnCipher() first.
ColumnCipher& AppDatabase::columnCipher()
{
    if (!m_columnCipher) {
        m_columnCipher = std::make_shared<ColumnCipher>();
    }
    return *m_columnCipher;
}

void AppDatabase::setColumnCipher(std::shared_ptr<ColumnCipher> cipher)
{
    // The old cipher loses this owner, so a reference taken earlier from columnCipher() lasts only
    // while something else still holds that cipher. After a null argument the next columnCipher()
    // call makes a default one.
    m_columnCipher = std::move(cipher);
}

// The outcome of one wait, shared by the waiting readyColumnCipher() call and settleCipherLoad();
// the database itself keeps only a weak pointer. `failure` or `databaseGone` must be set before
// `done` fires, since the waiter reads them as soon as it resumes.
struct AppDatabase::CipherWait {
    db::Completion done;
    std::exception_ptr failure;
    bool databaseGone = false;
};

QCoro::Task<void> AppDatabase::readyColumnCipher()
{
    ColumnCipher& cipher = columnCipher();
    // A loaded cipher is answered before the closing check, so this succeeds even after
    // endCipherWaits().
    if (cipher.isLoaded()) {
        co_return;
    }
    if (m_cipherWaitsEnded) {
        throw db::DatabaseClosedException();
    }
    // Drops the waits that both their caller and their load have let go of; otherwise the list
    // would grow with every call made before the cipher is loaded.
    std::erase_if(m_cipherWaits, [](const std::weak_ptr<CipherWait>& entry) { return entry.expired(); });
    // Each call gets a wait of its own and calls load() itself: three calls before the first load
    // finishes make three waits and three load() calls.
    auto wait = std::make_shared<CipherWait>();
    m_cipherWaits.push_back(wait);
    // The load runs apart from this frame: the secure store may answer after
    // the database, and whoever awaits this with it, went.
    fireAndForget(settleCipherLoad(cipher.load(), wait));
    // After this line only `wait` is read and no member, because the database may be gone when the
    // frame resumes. The local shared pointer keeps the outcome alive until then.
    co_await wait->done.wait();
    // Tested before `failure`: a load that fails after the database ended the wait may have stored
    // its error too, and the closing is what the caller is told.
    if (wait->databaseGone) {
        throw db::DatabaseClosedException();
    }
    if (wait->failure) {
        std::rethrow_exception(wait->failure);
    }
}

// Uses its two parameters and no member, so it can finish after the database is destroyed. Both
// are held by value in this frame, which keeps the load and the wait alive until the load settles.
QCoro::Task<void> AppDatabase::settleCipherLoad(QCoro::Task<void> load, std::shared_ptr<CipherWait> wait)
{
    try {
        co_await std::move(load);
    } catch (...) {
        // Whatever the load throws is kept for the waiter to rethrow; nothing of it escapes into
        // fireAndForget(), where the waiter would not see it.
        wait->failure = std::current_exception();
    }
    // Reached on success and on failure alike; a waiter left without it would hang until the
    // database ends.
    wait->done.fire();
}

void AppDatabase::endCipherWaits()
{
    // Set before any wait is fired, so that a resumed caller asking again for an unloaded cipher
    // gets the exception instead of a new wait that this loop would miss.
    m_cipherWaitsEnded = true;
    // The list is moved out first and the loop runs over that copy, so code resumed by fire()
    // cannot change it during the iteration.
    for (const std::weak_ptr<CipherWait>& entry : std::exchange(m_cipherWaits, {})) {
        // An expired entry has no waiter left, and a finished one already has its outcome from the
        // load; neither may be marked as closed.
        if (const std::shared_ptr<CipherWait> wait = entry.lock(); wait && !wait->done.isDone()) {
            wait->databaseGone = true;
            wait->done.fire();
        }
    }
}

// This and the accessors below return references into the static set, which do not depend on the
// lifetime of this instance.
const TenantTable& AppDatabase::tenant() const { return tables().tenant; }
const LocationTable& AppDatabase::location() const { return tables().location; }
const UserTable& AppDatabase::user() const { return tables().user; }
const CategoriesTable& AppDatabase::categories() const { return tables().categories; }
const ItemsTable& AppDatabase::items() const { return tables().items; }
const CategoryItemsTable& AppDatabase::categoryItems() const { return tables().categoryItems; }
const CustomersTable& AppDatabase::customers() const { return tables().customers; }
const FunctionTypesTable& AppDatabase::functionTypes() const { return tables().functionTypes; }
const PosSessionsTable& AppDatabase::posSessions() const { return tables().posSessions; }
const OrdersTable& AppDatabase::orders() const { return tables().orders; }
const OrderTendersTable& AppDatabase::orderTenders() const { return tables().orderTenders; }
const OrderItemsTable& AppDatabase::orderItems() const { return tables().orderItems; }
const PosReturnsTable& AppDatabase::posReturns() const { return tables().posReturns; }
const PosReturnLinesTable& AppDatabase::posReturnLines() const { return tables().posReturnLines; }
const PosReturnRefundsTable& AppDatabase::posReturnRefunds() const { return tables().posReturnRefunds; }
const OutboxOpsTable& AppDatabase::outboxOps() const { return tables().outboxOps; }
const SyncStateTable& AppDatabase::syncState() const { return tables().syncState; }
const BootstrapStateTable& AppDatabase::bootstrapState() const { return tables().bootstrapState; }
const DatasetSyncProgressTable& AppDatabase::datasetSyncProgress() const { return tables().datasetSyncProgress; }
const IdMapTable& AppDatabase::idMap() const { return tables().idMap; }
const ZatcaEgsTable& AppDatabase::zatcaEgs() const { return tables().zatcaEgs; }
const ZatcaDocumentsTable& AppDatabase::zatcaDocuments() const { return tables().zatcaDocuments; }
const ZatcaDocumentAcksTable& AppDatabase::zatcaDocumentAcks() const { return tables().zatcaDocumentAcks; }

const db::IndexInfo& AppDatabase::posReturnsOrderUuid()
{
    // Index name, table name and indexed columns, in that order; built at the first call and
    // shared afterwards.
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

// The 23 tables come first and the three indexes last, because an index can only be created on a
// table that exists. A new table needs a member in Tables, an accessor and a line here, placed
// before the indexes.
std::vector<db::SchemaEntity> AppDatabase::allSchemaEntities() const
{
    // The order a new file is built in.
    return {
        tables().tenant.info(),
        tables().location.info(),
        tables().user.info(),
        tables().categories.info(),
        tables().items.info(),
        tables().categoryItems.info(),
        tables().customers.info(),
        tables().functionTypes.info(),
        tables().posSessions.info(),
        tables().orders.info(),
        tables().orderTenders.info(),
        tables().orderItems.info(),
        tables().posReturns.info(),
        tables().posReturnLines.info(),
        tables().posReturnRefunds.info(),
        tables().outboxOps.info(),
        tables().syncState.info(),
        tables().bootstrapState.info(),
        tables().datasetSyncProgress.info(),
        tables().idMap.info(),
        tables().zatcaEgs.info(),
        tables().zatcaDocuments.info(),
        tables().zatcaDocumentAcks.info(),
        posReturnsOrderUuid(),
        posReturnsPosSessionId(),
        zatcaDocumentsOrderUuid(),
    };
}

} // namespace zarvo
