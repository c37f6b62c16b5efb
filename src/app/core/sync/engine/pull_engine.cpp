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

namespace zarvo {

using namespace wire;

namespace {

const DevChannelLog& posSyncLog()
{
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("pos-sync"));
    return channel;
}

Json arrayIn(const Json& data, const char* key)
{
    const Json* value = find(data, key);
    return value && value->is_array() ? *value : Json::array();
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

} // namespace

QDateTime serverDeletedAt(const Json& entry)
{
    for (const char* key : {"deleted_at", "updated_at"}) {
        if (const Json* value = find(entry, key); value && !value->is_null()) {
            const QString text = value->is_string() ? qstr(*value) : QString::fromStdString(value->dump());
            if (const auto at = parseIsoDateTime(text)) {
                return *at;
            }
        }
    }
    return clock().now();
}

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
        const Json page = co_await guardedBy(self, m_remote.fetchChanges(cursor));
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
        const Json* dataValue = find(page, "data");
        const Json data = dataValue && dataValue->is_object() ? *dataValue : Json::object();
        const Json items = arrayIn(data, "items");
        const Json customers = arrayIn(data, "customers");
        const Json pos = arrayIn(data, "pos");
        const Json functionTypes = arrayIn(data, "function_types");

        if (items.empty() && customers.empty() && pos.empty() && functionTypes.empty()) {
            if (pageCursor) {
                co_await guardedBy(self, m_syncDao.updateCursor(pageCursor));
            }
            break;
        }
        const PageStores stores{m_database, m_catalogDao, m_syncDao};
        co_await guardedBy(self, m_database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
            co_await applyPage(tx, stores, functionTypes, items, customers, pos, pageCursor);
        }));
        if (pageCursor) {
            cursor = pageCursor;
        }
        if (!functionTypes.empty()) {
            co_await guardedBy(self, locationFunctionType()->refresh());
        }
        if (!items.empty()) {
            preWarmItemImages(items);
        }
    }
}

QCoro::Task<void> PullEngine::applyPage(SqlExecutor& tx, PageStores stores, const Json& functionTypes,
                                        const Json& items, const Json& customers, const Json& pos,
                                        const std::optional<QString>& cursor)
{
    FunctionTypesDao functionTypesDao = stores.database.functionTypesDao().on(tx);
    for (const Json& element : functionTypes) {
        if (!element.is_object()) {
            continue;
        }
        const std::optional<qint64> id = FunctionTypeOptionDto::idOf(element);
        if (!id) {
            continue;
        }
        if (isDeletedEntry(element)) {
            co_await functionTypesDao.deleteById(*id);
            continue;
        }
        if (const auto row = FunctionTypeOptionDto::toCompanion(element)) {
            co_await functionTypesDao.upsert(*row);
        }
    }

    std::vector<CatalogDao::ItemWithCategories> upserts;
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
                co_await tx.execute(db::Statement(QStringLiteral("UPDATE items SET deleted_at = ? WHERE id = ?"),
                                                  {db::SqlValue(serverDeletedAt(entry)), *itemId}));
                continue;
            }
            PreparedItem prepared = prepareItemEntry(entry);
            upserts.emplace_back(std::move(prepared.companion), std::move(prepared.categoryIds));
        } catch (...) {
            logger().warning(QStringLiteral("skipped item change ") + entryId(entry) + QStringLiteral(": ") + errorText());
        }
    }
    if (!upserts.empty()) {
        co_await stores.catalogDao.on(tx).upsertItemsWithCategories(std::move(upserts));
    }

    db::Batch customerBatch;
    for (const Json& entry : customers) {
        try {
            if (!entry.is_object()) {
                throw WireDecodeException(QStringLiteral("not an object"));
            }
            if (isDeletedEntry(entry)) {
                const std::optional<qint64> id = toInt(find(entry, "id"));
                if (id) {
                    customerBatch.execute(db::Statement(QStringLiteral("UPDATE customers SET deleted_at = ? WHERE id = ?"),
                                                        {db::SqlValue(serverDeletedAt(entry)), *id}));
                }
                continue;
            }
            const CustomerDto dto = CustomerDto::fromMap(prepareCustomerEntry(entry));
            customerBatch.execute(upsertRemote(dto.toCompanion(), !dto.uuid));
        } catch (...) {
            logger().warning(QStringLiteral("skipped customer change ") + entryId(entry) + QStringLiteral(": ") +
                             errorText());
        }
    }
    if (!customerBatch.isEmpty()) {
        co_await tx.batch(std::move(customerBatch));
    }
    if (!pos.empty()) {
        posSyncLog()(QStringLiteral("ignored %1 pos configuration change(s) — the till reads its configuration when a "
                                    "session opens")
                         .arg(pos.size()));
    }
    if (cursor) {
        co_await stores.syncDao.on(tx).updateCursor(cursor);
    }
}

void PullEngine::preWarmItemImages(const Json& items)
{
    std::map<QString, std::optional<QString>> pictures;
    for (const Json& entry : items) {
        if (!entry.is_object()) {
            continue;
        }
        const std::optional<qint64> id = integerId(entry);
        if (!id) {
            continue;
        }
        m_pictures.evict(*id);
        if (isDeletedEntry(entry)) {
            continue;
        }
        const Json* url = find(entry, "image_view_url");
        pictures[QString::number(*id)] = url && url->is_string() ? std::optional<QString>(qstr(*url)) : std::nullopt;
    }
    if (!pictures.empty()) {
        m_pictures.preWarm(std::move(pictures));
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
