#include "core/sync/engine/pull_engine.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/function_types_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/helpers/clock.h"
#include "core/helpers/json_reader.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/networking/http_client_manager.h"
#include "core/state/guarded_by.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/dtos/customer_dto.h"
#include "core/sync/dtos/order_dto.h"
#include "core/sync/dtos/remote_upsert.h"
#include "core/sync/dtos/wire_decoding.h"
#include "core/sync/engine/id_reconciler.h"
#include "core/sync/item_pictures.h"
#include "core/sync/location_function_type_refresher.h"
#include "core/helpers/worker_pools.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace zarvo {

using namespace wire;

namespace {

const DevChannelLog& pullSyncLog()
{
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("pos-sync"));
    return channel;
}

// The list under `key`, read in place; an empty one when it is no list.
const Json& arrayIn(const Json& data, const char* key)
{
    static const Json noList = Json::array();
    const Json* value = find(data, key);
    return value && value->is_array() ? *value : noList;
}

QString entryId(const Json& entry)
{
    const Json* id = find(entry, "id");
    return id ? QString::fromStdString(id->dump()) : QStringLiteral("null");
}

QString errorText() { return LoggedError::current().text; }

std::optional<qint64> integerId(const Json& entry)
{
    const Json* id = find(entry, "id");
    return id && id->is_number_integer() ? json_reader::integralOf(*id) : std::nullopt;
}

QDateTime deletedAt(const Json& entry, const QDateTime& otherwise)
{
    for (const char* key : {"deleted_at", "updated_at"}) {
        if (const Json* value = find(entry, key); value && !value->is_null()) {
            const QString text = value->is_string() ? qstr(*value) : QString::fromStdString(value->dump());
            if (const auto at = parseIsoDateTime(text)) {
                return *at;
            }
        }
    }
    return otherwise;
}

} // namespace

QDateTime serverDeletedAt(const Json& entry) { return deletedAt(entry, clock().now()); }

// A change page's rows as the stores take them. Decoding a page of items or
// customers holds a core for milliseconds, so it is done on a pool thread,
// and the page is freed there too; what it finds to skip is logged back on
// the UI thread, in the page's order.
struct PullEngine::PageRows {
    // What decoding threw; the page fails then, and nothing of it is stored.
    std::exception_ptr failure;
    // In the page's order: an upsert, or (none) a deletion, by id.
    std::vector<std::pair<qint64, std::optional<FunctionTypesCompanion>>> functionTypes;
    // Applied before the upserts, as the page lists them.
    std::vector<std::pair<qint64, QDateTime>> itemDeletions;
    std::vector<CatalogDao::ItemWithCategories> items;
    db::Batch customers;
    size_t posChanges = 0;
    QStringList skipped;
    // The item pictures to drop, and those to warm again (item id to address).
    std::vector<qint64> staleItemPictures;
    std::map<QString, std::optional<QString>> itemPictures;
};

namespace {

// Runs on a pool thread; touches nothing but its arguments. `now` stands in
// for a deletion without a time of its own.
void decodeChangesInto(PullEngine::PageRows* rows, const Json& page, const QDateTime& now);

std::shared_ptr<PullEngine::PageRows> decodeChanges(Json page, QDateTime now)
{
    auto rows = std::make_shared<PullEngine::PageRows>();
    try {
        decodeChangesInto(rows.get(), page, now);
    } catch (...) {
        rows->failure = std::current_exception();
    }
    return rows;
}

void decodeChangesInto(PullEngine::PageRows* rows, const Json& page, const QDateTime& now)
{
    static const Json noObject = Json::object();
    const Json* dataValue = find(page, "data");
    const Json& data = dataValue && dataValue->is_object() ? *dataValue : noObject;
    for (const Json& element : arrayIn(data, "function_types")) {
        if (!element.is_object()) {
            continue;
        }
        const std::optional<qint64> id = FunctionTypeOptionDto::idOf(element);
        if (!id) {
            continue;
        }
        if (isDeletedEntry(element)) {
            rows->functionTypes.emplace_back(*id, std::nullopt);
        } else if (auto row = FunctionTypeOptionDto::toCompanion(element)) {
            rows->functionTypes.emplace_back(*id, std::move(row));
        }
    }

    const Json& items = arrayIn(data, "items");
    for (const Json& entry : items) {
        try {
            if (!entry.is_object()) {
                throw WireDecodeException(QStringLiteral("not an object"));
            }
            if (isDeletedEntry(entry)) {
                const Json* id = find(entry, "id");
                if (!id || id->is_null()) {
                    continue;
                }
                const std::optional<qint64> itemId = toInt(id);
                if (!itemId) {
                    throw WireDecodeException(QStringLiteral("the id is not an integer"));
                }
                rows->itemDeletions.emplace_back(*itemId, deletedAt(entry, now));
                continue;
            }
            PreparedItem prepared = prepareItemEntry(entry);
            rows->items.emplace_back(std::move(prepared.companion), std::move(prepared.categoryIds));
        } catch (...) {
            rows->skipped << QStringLiteral("skipped item change ") + entryId(entry) + QStringLiteral(": ") + errorText();
        }
    }
    for (const Json& entry : items) {
        if (!entry.is_object()) {
            continue;
        }
        const std::optional<qint64> id = integerId(entry);
        if (!id) {
            continue;
        }
        rows->staleItemPictures.push_back(*id);
        if (isDeletedEntry(entry)) {
            continue;
        }
        const Json* url = find(entry, "image_view_url");
        rows->itemPictures[QString::number(*id)] =
            url && url->is_string() ? std::optional<QString>(qstr(*url)) : std::nullopt;
    }

    for (const Json& entry : arrayIn(data, "customers")) {
        try {
            if (!entry.is_object()) {
                throw WireDecodeException(QStringLiteral("not an object"));
            }
            if (isDeletedEntry(entry)) {
                const std::optional<qint64> id = toInt(find(entry, "id"));
                if (id) {
                    rows->customers.execute(db::Statement(QStringLiteral("UPDATE customers SET deleted_at = ? WHERE id = ?"),
                                                          {db::SqlValue(deletedAt(entry, now)), *id}));
                }
                continue;
            }
            const CustomerDto dto = CustomerDto::fromMap(prepareCustomerEntry(entry));
            rows->customers.execute(upsertRemote(dto.toCompanion(), !dto.uuid));
        } catch (...) {
            rows->skipped << QStringLiteral("skipped customer change ") + entryId(entry) + QStringLiteral(": ") +
                    errorText();
        }
    }
    rows->posChanges = arrayIn(data, "pos").size();
}

} // namespace

PullEngine::PullEngine(AppDatabase& database, SyncDao& syncDao, CatalogDao& catalogDao, OrdersDao& ordersDao,
                       SyncRemoteDataSource& remote, ItemPictures& pictures)
    : m_database(database), m_syncDao(syncDao), m_catalogDao(catalogDao), m_ordersDao(ordersDao), m_remote(remote),
      m_pictures(pictures)
{
}

PullEngine::~PullEngine() = default;

struct PullEngine::PageStores {
    AppDatabase& database;
    CatalogDao& catalogDao;
    SyncDao& syncDao;
};

std::shared_ptr<LocationFunctionTypeRefresher> PullEngine::locationFunctionType()
{
    if (!m_locationFunctionType) {
        m_locationFunctionType = std::make_shared<LocationFunctionTypeRefresher>(
            m_database.tenantDao(), m_database.functionTypesDao(),
            [] { return HttpClientManager::instance().deviceMode(); });
    }
    return m_locationFunctionType;
}

QCoro::Task<void> PullEngine::pull()
{
    if (m_running) {
        co_return;
    }
    m_running = true;
    std::exception_ptr failure;
    try {
        co_await guardedBy(weak_from_this(), pullPages());
    } catch (const HandlerCanceled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    m_running = false;
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<void> PullEngine::pullPages()
{
    const std::weak_ptr<PullEngine> self = weak_from_this();
    std::optional<QString> cursor = co_await guardedBy(self, m_syncDao.getLastCursor());
    if (!cursor) {
        co_return;
    }
    bool more = true;
    while (more) {
        // Parsed off the UI thread; only its few figures are read here.
        Json page = co_await guardedBy(self, m_remote.fetchChanges(cursor));
        if (const Json* status = find(page, "status"); status && status->is_string() && qstr(*status) == QLatin1String("error")) {
            const std::optional<QString> type = decodeText(page, "type");
            const std::optional<QString> message = decodeText(page, "message");
            throw PullApiException(QStringLiteral("Pull API error (") + type.value_or(QStringLiteral("unknown")) +
                                   QStringLiteral("): ") + message.value_or(QStringLiteral("Unknown error")));
        }
        // Without a position the next request would start the feed over from
        // the beginning; the stored cursor stays and the next pull resumes.
        const Json* lastSyncId = find(page, "last_sync_id");
        const bool hasPosition = lastSyncId && !lastSyncId->is_null();
        if (!hasPosition) {
            logger().warning(QStringLiteral("change feed page without last_sync_id; the cursor stays at ") + *cursor);
        }
        const std::optional<QString> pageCursor =
            hasPosition ? std::optional<QString>(lastSyncId->is_string() ? qstr(*lastSyncId) : numberText(*lastSyncId))
                        : std::nullopt;
        const Json* hasMore = find(page, "has_more");
        more = hasPosition && hasMore && hasMore->is_boolean() && hasMore->get<bool>();
        static const Json noObject = Json::object();
        const Json* dataValue = find(page, "data");
        const Json& data = dataValue && dataValue->is_object() ? *dataValue : noObject;
        bool empty = true;
        for (const char* list : {"items", "customers", "pos", "function_types"}) {
            empty = empty && arrayIn(data, list).empty();
        }
        if (empty) {
            if (pageCursor) {
                co_await guardedBy(self, m_syncDao.updateCursor(pageCursor));
            }
            break;
        }
        // Nothing above points into the page any more: it goes to the pool.
        QFuture<std::shared_ptr<PageRows>> decoding = QtConcurrent::run(&workers(Workers::replies), &decodeChanges, std::move(page), clock().now());
        const std::shared_ptr<PageRows> rows = co_await guardedBy(self, qCoro(decoding).waitForFinished());
        if (rows->failure) {
            std::rethrow_exception(rows->failure);
        }
        for (const QString& skipped : rows->skipped) {
            logger().warning(skipped);
        }
        const PageStores stores{m_database, m_catalogDao, m_syncDao};
        co_await guardedBy(self, m_database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
            co_await applyPage(tx, stores, *rows, pageCursor);
        }));
        if (pageCursor) {
            cursor = pageCursor;
        }
        if (!rows->functionTypes.empty()) {
            co_await guardedBy(self, locationFunctionType()->refresh());
        }
        preWarmItemImages(*rows);
    }
}

QCoro::Task<void> PullEngine::applyPage(SqlExecutor& tx, PageStores stores, PageRows& rows,
                                        const std::optional<QString>& cursor)
{
    FunctionTypesDao functionTypesDao = stores.database.functionTypesDao().on(tx);
    for (auto& [id, row] : rows.functionTypes) {
        if (row) {
            co_await functionTypesDao.upsert(*row);
        } else {
            co_await functionTypesDao.deleteById(id);
        }
    }
    for (const auto& [id, at] : rows.itemDeletions) {
        co_await tx.execute(
            db::Statement(QStringLiteral("UPDATE items SET deleted_at = ? WHERE id = ?"), {db::SqlValue(at), id}));
    }
    if (!rows.items.empty()) {
        co_await stores.catalogDao.on(tx).upsertItemsWithCategories(std::move(rows.items));
    }
    if (!rows.customers.isEmpty()) {
        co_await tx.batch(std::move(rows.customers));
    }
    if (rows.posChanges > 0) {
        pullSyncLog()(QStringLiteral("ignored %1 pos configuration change(s) — the till reads its configuration when a "
                                    "session opens")
                         .arg(rows.posChanges));
    }
    if (cursor) {
        co_await stores.syncDao.on(tx).updateCursor(cursor);
    }
}

void PullEngine::preWarmItemImages(PageRows& rows)
{
    for (const qint64 id : rows.staleItemPictures) {
        m_pictures.evict(id);
    }
    if (!rows.itemPictures.empty()) {
        m_pictures.preWarm(std::move(rows.itemPictures));
    }
}

QCoro::Task<void> PullEngine::applyRealtimeChange(ChangeEntry entry)
{
    const std::weak_ptr<PullEngine> self = weak_from_this();
    if (entry.operation == QLatin1String("deleted")) {
        co_await applyDelete(entry.entityType, entry.entityId, parseIsoDateTime(entry.timestamp));
        co_return;
    }
    if (!entry.data) {
        co_return;
    }
    const Json& data = *entry.data;
    const QString& type = entry.entityType;
    if (type == QLatin1String("category")) {
        co_await m_catalogDao.upsertCategories({CategoryDto::fromMap(data).toCompanion()});
    } else if (type == QLatin1String("item")) {
        PreparedItem prepared = prepareItemEntry(data);
        const std::optional<qint64> id = integerId(data);
        co_await guardedBy(self, m_catalogDao.upsertItemsWithCategories({{prepared.companion, prepared.categoryIds}}));
        if (id) {
            m_pictures.evict(*id);
            if (prepared.imageUrl && !prepared.imageUrl->isEmpty()) {
                m_pictures.preWarm({{QString::number(*id), prepared.imageUrl}});
            }
        }
    } else if (type == QLatin1String("customer")) {
        const CustomerDto dto = CustomerDto::fromMap(prepareCustomerEntry(data));
        co_await m_database.execute(upsertRemote(dto.toCompanion(), !dto.uuid));
    } else if (type == QLatin1String("item_quantity")) {
        std::optional<qint64> itemId = toInt(find(data, "item_id"));
        if (!has(data, "item_id")) {
            itemId = toInt(find(data, "id"));
        }
        const Json* quantity = find(data, "quantity");
        const std::optional<qint64> whole =
            quantity && quantity->is_number() ? json_reader::truncatedOf(quantity->get<double>()) : std::nullopt;
        if (itemId && whole) {
            co_await m_catalogDao.applyRemoteStockUpdate(*itemId, *whole);
        }
    } else if (type == QLatin1String("order")) {
        co_await applyRealtimeOrder(data);
    } else if (type == QLatin1String("function_type_option")) {
        if (const auto row = FunctionTypeOptionDto::toCompanion(data)) {
            co_await guardedBy(self, m_database.functionTypesDao().upsert(*row));
            co_await locationFunctionType()->refresh();
        }
    }
}

QCoro::Task<void> PullEngine::applyRealtimeOrder(const Json& data)
{
    const OrderDto dto = prepareOrderEntry(data);
    co_await m_database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
        const std::optional<Order> stored = co_await tx.selectFirst<Order>(
            db::Statement(QStringLiteral("SELECT * FROM orders WHERE id = ?"), {dto.id}));
        if (stored) {
            const db::QueryResult signedDocument = co_await tx.select(db::Statement(
                QStringLiteral("SELECT 1 FROM zatca_documents WHERE order_uuid = ? LIMIT 1"), {stored->uuid}));
            // The device signed this sale: its figures are the invoice's and
            // stay; only bookkeeping fields follow the server.
            if (!signedDocument.isEmpty()) {
                co_await tx.update(signedOrderUpdate(data, dto.id, *stored), QStringLiteral("id = ?"), {dto.id});
                co_return;
            }
        }
        co_await tx.execute(upsertRemote(dto.toCompanion(), !dto.uuid));
    });
}

QCoro::Task<void> PullEngine::applyDelete(QString entityType, qint64 entityId, std::optional<QDateTime> at)
{
    const std::weak_ptr<PullEngine> self = weak_from_this();
    const QDateTime when = at.value_or(clock().now());
    if (entityType == QLatin1String("category")) {
        co_await guardedBy(self, m_database.execute(
                                     db::Statement(QStringLiteral("DELETE FROM categories WHERE id = ?"), {entityId})));
        co_await m_database.execute(
            db::Statement(QStringLiteral("DELETE FROM category_items WHERE category_id = ?"), {entityId}));
    } else if (entityType == QLatin1String("item")) {
        co_await guardedBy(self, m_database.execute(db::Statement(
                                     QStringLiteral("UPDATE items SET deleted_at = ? WHERE id = ?"), {db::SqlValue(when), entityId})));
        m_pictures.evict(entityId);
    } else if (entityType == QLatin1String("customer")) {
        co_await m_database.execute(db::Statement(QStringLiteral("UPDATE customers SET deleted_at = ? WHERE id = ?"),
                                                  {db::SqlValue(when), entityId}));
    } else if (entityType == QLatin1String("order")) {
        co_await m_database.execute(
            db::Statement(QStringLiteral("UPDATE orders SET deleted_at = ? WHERE id = ?"), {db::SqlValue(when), entityId}));
    } else if (entityType == QLatin1String("function_type_option")) {
        co_await guardedBy(self, m_database.functionTypesDao().deleteById(entityId));
        co_await locationFunctionType()->refresh();
    }
}

} // namespace zarvo
