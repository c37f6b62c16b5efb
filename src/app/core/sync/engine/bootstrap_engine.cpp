#include "core/sync/engine/bootstrap_engine.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/function_types_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/helpers/json_reader.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_client_manager.h"
#include "core/state/guarded_by.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/dtos/catalog_dtos.h"
#include "core/sync/dtos/customer_dto.h"
#include "core/sync/dtos/remote_upsert.h"
#include "core/sync/dtos/wire_decoding.h"
#include "core/sync/item_pictures.h"
#include "core/sync/location_function_type_refresher.h"

namespace zarvo {

using namespace wire;

namespace {

const DevChannelLog& bootstrapLog()
{
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("bootstrap"));
    return channel;
}

const QString kCompleted = QStringLiteral("completed");
const QString kInProgress = QStringLiteral("in_progress");

QString orNull(const std::optional<QString>& text) { return text ? *text : QStringLiteral("null"); }
QString orNull(const std::optional<qint64>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }
QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

std::optional<qint64> integerAt(const Json& map, const char* key)
{
    const Json* value = find(map, key);
    return value && value->is_number_integer() ? json_reader::integralOf(*value) : std::nullopt;
}

} // namespace

BootstrapEngine::BootstrapEngine(AppDatabase& database, SyncDao& syncDao, CatalogDao& catalogDao,
                                 SyncRemoteDataSource& remote, ItemPictures& pictures)
    : m_database(database), m_syncDao(syncDao), m_catalogDao(catalogDao), m_remote(remote), m_pictures(pictures)
{
}

const std::vector<BootstrapEngine::Dataset>& BootstrapEngine::datasets()
{
    static const std::vector<Dataset> list = {
        {QStringLiteral("categories"), ApiRoutes::pos_catalog_categories(), QStringLiteral("total_categories_rows"), true, 1000},
        {QStringLiteral("function_types"), ApiRoutes::pos_catalog_function_types(),
         QStringLiteral("total_function_types_rows"), false, 1000},
        {QStringLiteral("items"), ApiRoutes::pos_catalog_items(), QStringLiteral("total_items_rows"), true, 100},
        {QStringLiteral("customers"), ApiRoutes::pos_catalog_customers(), QStringLiteral("total_customers_rows"), true, 1000},
    };
    return list;
}

QStringList BootstrapEngine::requiredDatasets()
{
    return {QStringLiteral("categories"), QStringLiteral("items"), QStringLiteral("customers")};
}

QStringList BootstrapEngine::syncTableNames()
{
    QStringList names;
    for (const Dataset& dataset : datasets()) {
        names << dataset.name;
    }
    return names;
}

QString BootstrapEngine::displayName(const QString& name, bool arabic)
{
    if (name == QLatin1String("customers")) {
        return arabic ? QStringLiteral("العملاء") : QStringLiteral("Customers");
    }
    if (name == QLatin1String("categories")) {
        return arabic ? QStringLiteral("الأصناف") : QStringLiteral("Categories");
    }
    if (name == QLatin1String("items")) {
        return arabic ? QStringLiteral("المنتجات") : QStringLiteral("Products");
    }
    return name;
}

std::optional<QString> BootstrapEngine::syncCursorSeed() const
{
    if (m_syncIdStart) {
        return QString::number(*m_syncIdStart);
    }
    if (m_syncIdEnd) {
        return QString::number(*m_syncIdEnd);
    }
    return std::nullopt;
}

QCoro::Task<bool> BootstrapEngine::run(IsCancelled isCancelled)
{
    const std::weak_ptr<BootstrapEngine> self = weak_from_this();
    const QString phase = co_await guardedBy(self, m_syncDao.getBootstrapPhase());
    bootstrapLog()(QStringLiteral("[Bootstrap] run() — current phase=") + phase);
    if (phase == kCompleted) {
        const bool allDone = co_await guardedBy(self, m_syncDao.isBootstrapComplete(requiredDatasets()));
        bootstrapLog()(QStringLiteral("[Bootstrap] Already completed. allDone=") + boolText(allDone));
        if (allDone) {
            co_return false;
        }
    }
    co_await guardedBy(self, m_syncDao.setBootstrapPhase(kInProgress));
    try {
        for (const Dataset& dataset : datasets()) {
            if (isCancelled()) {
                throw BootstrapCancelledException();
            }
            bootstrapLog()(QStringLiteral("[Bootstrap] ── ") + dataset.name + QStringLiteral(" ──"));
            co_await guardedBy(self, runDataset(dataset, isCancelled));
        }
        co_await guardedBy(self, seedPullCursor());
        co_await guardedBy(self, m_syncDao.setBootstrapPhase(kCompleted));
    } catch (const BootstrapCancelledException&) {
        throw;
    } catch (const HandlerCanceled&) {
        throw;
    } catch (...) {
        const LoggedError error = LoggedError::current();
        bootstrapLog()(QStringLiteral("[Bootstrap] ✗ Bootstrap FAILED: ") + error.text);
        bootstrapLog()(QStringLiteral("[Bootstrap] stacktrace: ") + currentStackTrace());
        throw;
    }
    bootstrapLog()(QStringLiteral("[Bootstrap] ✅ Bootstrap completed successfully (syncIdStart=%1, syncIdEnd=%2)")
                       .arg(orNull(m_syncIdStart), orNull(m_syncIdEnd)));
    co_return true;
}

QCoro::Task<void> BootstrapEngine::syncMissingDatasets(IsCancelled isCancelled)
{
    const std::weak_ptr<BootstrapEngine> self = weak_from_this();
    for (const Dataset& dataset : datasets()) {
        if (isCancelled()) {
            throw BootstrapCancelledException();
        }
        co_await guardedBy(self, runDataset(dataset, isCancelled));
    }
}

QCoro::Task<void> BootstrapEngine::runDataset(const Dataset& dataset, const IsCancelled& isCancelled)
{
    std::exception_ptr failure;
    try {
        co_await syncDataset(dataset, isCancelled);
    } catch (const BootstrapCancelledException&) {
        throw;
    } catch (const HandlerCanceled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        co_return;
    }
    if (dataset.required) {
        std::rethrow_exception(failure);
    }
    logger().warning(QStringLiteral("[Bootstrap] ⚠ optional dataset \"") + dataset.name + QStringLiteral("\" unavailable (") +
                     LoggedError::of(failure).text + QStringLiteral(") — continuing without it"));
}

QCoro::Task<void> BootstrapEngine::syncDataset(const Dataset& dataset, const IsCancelled& isCancelled)
{
    const std::weak_ptr<BootstrapEngine> self = weak_from_this();
    const std::optional<DatasetSyncProgressData> progress =
        co_await guardedBy(self, m_syncDao.getDatasetProgress(dataset.name));
    if (progress && progress->isComplete) {
        bootstrapLog()(QStringLiteral("[Bootstrap] Dataset \"%1\" already complete — skipping").arg(dataset.name));
        co_return;
    }
    std::optional<QString> cursor = progress ? progress->lastCursor : std::nullopt;
    qint64 downloaded = progress ? progress->downloadedRecords : 0;
    std::optional<qint64> total = progress ? progress->totalRecords : std::nullopt;
    bool first = !cursor && !m_syncIdStart;
    bootstrapLog()(QStringLiteral("[Bootstrap] Starting dataset \"%1\" (resumeCursor=%2, downloaded=%3, isFirstRequest=%4)")
                       .arg(dataset.name, orNull(cursor))
                       .arg(downloaded)
                       .arg(boolText(first)));
    const std::string key = dataset.name.toStdString();
    int page = 0;
    // The next page, asked for while this one is stored: the back-end
    // answers while the till writes. Its cursor is the stored page's, so a
    // run stopped between the two resumes where the last commit left it.
    std::optional<QCoro::Task<Json>> nextPage;
    while (!isCancelled()) {
        ++page;
        bootstrapLog()(QStringLiteral("[Bootstrap] [%1] page %2 — cursor=%3, sendSyncTables=%4")
                           .arg(dataset.name)
                           .arg(page)
                           .arg(orNull(cursor), boolText(first)));
        std::optional<Json> tables;
        if (first) {
            tables = Json::array();
            for (const QString& name : syncTableNames()) {
                tables->push_back(name.toStdString());
            }
        }
        QCoro::Task<Json> fetch = nextPage ? std::move(*nextPage)
                                           : m_remote.fetchBootstrapBatch(dataset.pageSize, dataset.route, cursor, tables);
        nextPage.reset();
        const Json answer = co_await guardedBy(self, std::move(fetch));
        if (const Json* status = find(answer, "status"); status && status->is_string() && qstr(*status) == QLatin1String("error")) {
            const QString type = decodeText(answer, "type").value_or(QStringLiteral("unknown"));
            const QString message = decodeText(answer, "message").value_or(QStringLiteral("Unknown error"));
            bootstrapLog()(QStringLiteral("[Bootstrap] ✗ API error on [%1] page %2: type=%3, message=%4")
                               .arg(dataset.name)
                               .arg(page)
                               .arg(type, message));
            throw BootstrapApiException(QStringLiteral("Bootstrap API error (") + type + QStringLiteral("): ") + message);
        }
        const std::optional<qint64> latest = integerAt(answer, "latest_sync_id");
        bootstrapLog()(QStringLiteral("[Bootstrap] [%1] page %2 — latest_sync_id=%3, response keys=%4")
                           .arg(dataset.name)
                           .arg(page)
                           .arg(orNull(latest), keyList(answer)));
        bool storeStart = false;
        if (!m_syncIdStart && latest) {
            m_syncIdStart = latest;
            storeStart = true;
            bootstrapLog()(QStringLiteral("[Bootstrap] sync_id_at_start = %1").arg(*latest));
        }
        if (latest) {
            m_syncIdEnd = latest;
        }
        // A page is large: its parts are read in place, not copied.
        static const Json noObject = Json::object();
        static const Json noList = Json::array();
        const Json* dataValue = find(answer, "data");
        const Json& data = dataValue && dataValue->is_object() ? *dataValue : noObject;
        const Json* recordsValue = find(data, key.c_str());
        const Json& records = recordsValue && recordsValue->is_array() ? *recordsValue : noList;
        const Json* paginationValue = find(data, "pagination");
        const Json& pagination = paginationValue && paginationValue->is_object() ? *paginationValue : noObject;
        const Json* next = find(pagination, "next_cursor");
        cursor = next && next->is_string() ? std::optional<QString>(qstr(*next)) : std::nullopt;
        const Json* hasMore = find(pagination, "has_more_pages");
        const bool more = hasMore && hasMore->is_boolean() && hasMore->get<bool>();
        const std::string totalKey = dataset.totalRowsKey.toStdString();
        if (const auto announced = integerAt(pagination, totalKey.c_str()); announced && !total) {
            total = announced;
            bootstrapLog()(QStringLiteral("[Bootstrap] [%1] totalRecords=%2").arg(dataset.name).arg(*total));
        }
        bootstrapLog()(QStringLiteral("[Bootstrap] [%1] page %2 — records=%3, hasMore=%4, nextCursor=%5, responseDataKeys=%6")
                           .arg(dataset.name)
                           .arg(page)
                           .arg(records.size())
                           .arg(boolText(more), orNull(cursor), keyList(data)));
        if (records.empty() && !has(data, key.c_str())) {
            // Keys only: the answer itself may carry customer details.
            logger().warning(QStringLiteral("[Bootstrap] ⚠ WARNING: entityKey \"%1\" not found in response[\"data\"]. "
                                            "Available keys: %2")
                                 .arg(dataset.name, keyList(data)));
        }
        const bool complete = more ? records.empty() : true;
        downloaded += qint64(records.size());
        if (!complete && !isCancelled()) {
            nextPage.emplace(m_remote.fetchBootstrapBatch(dataset.pageSize, dataset.route, cursor));
        }
        bool functionTypesChanged = false;
        // The body may begin after the engine went: it reads what it needs
        // from here, never from the engine.
        AppDatabase& database = m_database;
        CatalogDao& catalogDao = m_catalogDao;
        SyncDao& syncDaoOutside = m_syncDao;
        const std::optional<qint64> syncIdStart = m_syncIdStart;
        co_await guardedBy(self, database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
            if (!records.empty()) {
                co_await upsert(tx, database, catalogDao, dataset, records, functionTypesChanged);
            }
            SyncDao syncDao = syncDaoOutside.on(tx);
            if (storeStart && !co_await syncDao.getLastCursor()) {
                co_await syncDao.updateCursor(QString::number(*syncIdStart));
            }
            co_await syncDao.updateDatasetProgress(dataset.name, downloaded, complete, cursor, total);
        }));
        if (functionTypesChanged) {
            LocationFunctionTypeRefresher refresher(m_database.tenantDao(), m_database.functionTypesDao(),
                                                    [] { return HttpClientManager::instance().deviceMode(); });
            co_await guardedBy(self, refresher.refresh());
        }
        if (dataset.name == QLatin1String("items") && !records.empty()) {
            std::map<QString, std::optional<QString>> pictures;
            for (const Json& record : records) {
                if (const auto id = integerAt(record, "id")) {
                    const Json* url = find(record, "image_view_url");
                    pictures[QString::number(*id)] =
                        url && url->is_string() ? std::optional<QString>(qstr(*url)) : std::nullopt;
                }
            }
            m_pictures.preWarm(std::move(pictures));
        }
        bootstrapLog()(QStringLiteral("[Bootstrap] [%1] page %2 — totalDownloaded=%3, isComplete=%4")
                           .arg(dataset.name)
                           .arg(page)
                           .arg(downloaded)
                           .arg(boolText(complete)));
        if (isCancelled()) {
            break;
        }
        if (complete) {
            bootstrapLog()(QStringLiteral("[Bootstrap] ✓ Dataset \"%1\" finished — %2 records total").arg(dataset.name).arg(downloaded));
            co_return;
        }
        first = false;
    }
    throw BootstrapCancelledException();
}

QCoro::Task<void> BootstrapEngine::upsert(SqlExecutor& tx, AppDatabase& database, CatalogDao& catalogDao,
                                          const Dataset& dataset, const Json& records, bool& functionTypesChanged)
{
    if (dataset.name == QLatin1String("categories")) {
        std::vector<CategoriesCompanion> rows;
        rows.reserve(records.size());
        for (const Json& record : records) {
            rows.push_back(CategoryDto::fromMap(record).toCompanion());
        }
        co_await catalogDao.on(tx).upsertCategories(std::move(rows));
        bootstrapLog()(QStringLiteral("[Bootstrap] ✓ %1 categories").arg(records.size()));
    } else if (dataset.name == QLatin1String("function_types")) {
        std::vector<FunctionTypesCompanion> rows = FunctionTypeOptionDto::fromListing(records);
        const size_t count = rows.size();
        co_await database.functionTypesDao().on(tx).replaceAll(std::move(rows));
        functionTypesChanged = true;
        bootstrapLog()(QStringLiteral("[Bootstrap] ✓ %1 function type option(s)").arg(count));
    } else if (dataset.name == QLatin1String("items")) {
        std::vector<CatalogDao::ItemWithCategories> rows;
        rows.reserve(records.size());
        for (const Json& record : records) {
            PreparedItem prepared = prepareItemEntry(record);
            rows.emplace_back(std::move(prepared.companion), std::move(prepared.categoryIds));
        }
        const size_t count = rows.size();
        co_await catalogDao.on(tx).upsertItemsWithCategories(std::move(rows));
        bootstrapLog()(QStringLiteral("[Bootstrap] ✓ %1 items with categories").arg(count));
    } else if (dataset.name == QLatin1String("customers")) {
        db::Batch batch;
        batch.reserve(records.size());
        for (const Json& record : records) {
            const CustomerDto dto = CustomerDto::fromMap(record);
            batch.execute(upsertRemote(dto.toCompanion(), !dto.uuid));
        }
        co_await tx.batch(std::move(batch));
        bootstrapLog()(QStringLiteral("[CustomerSync] [Bootstrap] ✓ %1 customers").arg(records.size()));
    }
}

QCoro::Task<void> BootstrapEngine::seedPullCursor()
{
    const std::optional<QString> seed = syncCursorSeed();
    if (!seed) {
        co_return;
    }
    // A cursor stored during this download (or before it) is not later than
    // the download's start; moving it forward would skip changes.
    const std::weak_ptr<BootstrapEngine> self = weak_from_this();
    if (co_await guardedBy(self, m_syncDao.getLastCursor())) {
        co_return;
    }
    co_await guardedBy(self, m_syncDao.updateCursor(seed));
    bootstrapLog()(QStringLiteral("[Bootstrap] seeded pull cursor: %1 (start=%2, end=%3)")
                       .arg(*seed, orNull(m_syncIdStart), orNull(m_syncIdEnd)));
}

QCoro::Task<void> BootstrapEngine::ensurePullCursor()
{
    const std::weak_ptr<BootstrapEngine> self = weak_from_this();
    try {
        if (co_await guardedBy(self, m_syncDao.getLastCursor())) {
            co_return;
        }
        const Json answer =
            co_await guardedBy(self, m_remote.fetchBootstrapBatch(1, ApiRoutes::pos_catalog_function_types()));
        const std::optional<qint64> latest = integerAt(answer, "latest_sync_id");
        if (!latest) {
            co_return;
        }
        co_await guardedBy(self, m_syncDao.updateCursor(QString::number(*latest)));
        bootstrapLog()(QStringLiteral("[Bootstrap] cursor repaired → %1 (delta sync can now run)").arg(*latest));
    } catch (const HandlerCanceled&) {
        throw;
    } catch (...) {
        logger().warning(QStringLiteral("[Bootstrap] ⚠ cursor repair failed (") + LoggedError::current().text +
                         QStringLiteral(") — will retry next start"));
    }
}

} // namespace zarvo
