/*
 * Downloads the till's data page by page and records, with each page, where the next run has to go
 * on. A run goes from run() or syncMissingDatasets() through runDataset(), which decides whether a
 * failure stops everything, to syncDataset(), which drives the page loop. For each page
 * fetchPage() reads the figures and hands the answer to decodeRows() on a pool thread, and
 * storeRows() writes the decoded rows inside the transaction that also saves the progress. The
 * first and last sync ids seen are kept in the engine across datasets; the first one seeds the
 * change-feed cursor, so nothing changed during the download is missed.
 */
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
#include "core/helpers/worker_pools.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace zarvo {

using namespace wire;

namespace {

const DevChannelLog& bootstrapLog()
{
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("bootstrap"));
    return channel;
}

// Both texts are stored through SyncDao and compared again on a later start. Changing one would
// make a phase stored earlier unrecognisable to run().
const QString kCompleted = QStringLiteral("completed");
const QString kInProgress = QStringLiteral("in_progress");

QString orNull(const std::optional<QString>& text) { return text ? *text : QStringLiteral("null"); }
QString orNull(const std::optional<qint64>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }
QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Strict on purpose of the callers' tests: only a JSON integer counts. A missing key, the text
// "12" and the fraction 12.0 all give nullopt, which callers treat as "not said".
std::optional<qint64> integerAt(const Json& map, const char* key)
{
    const Json* value = find(map, key);
    return value && value->is_number_integer() ? json_reader::integralOf(*value) : std::nullopt;
}

// A page's records as the store takes them. Decoding a page holds a core for
// milliseconds (a page of customers for a good part of a frame), so it is
// done on a pool thread, and the answer is freed there too.
struct PageRows {
    // What decoding threw; nothing of the page is stored then.
    std::exception_ptr failure;
    // Of the four containers below only the one belonging to the decoded dataset is filled; the
    // others stay empty.
    std::vector<CategoriesCompanion> categories;
    std::vector<FunctionTypesCompanion> functionTypes;
    std::vector<CatalogDao::ItemWithCategories> items;
    db::Batch customers;
    // Records in the answer, counted before decoding. When it is 0 syncDataset() skips storeRows()
    // but still saves the progress.
    size_t count = 0;
    // Item id to picture address, for the picture cache to warm.
    std::map<QString, std::optional<QString>> pictures;
};

// Runs on a pool thread; touches nothing but its arguments.
std::shared_ptr<PageRows> decodeRows(const QString& name, Json answer)
{
    // An answer without a record list under the dataset's name gives an empty page with count 0,
    // not a failure.
    auto rows = std::make_shared<PageRows>();
    const std::string key = name.toStdString();
    const Json* data = find(answer, "data");
    const Json* records = data && data->is_object() ? find(*data, key.c_str()) : nullptr;
    if (!records || !records->is_array()) {
        return rows;
    }
    rows->count = records->size();
    try {
        if (name == QLatin1String("categories")) {
            rows->categories.reserve(records->size());
            for (const Json& record : *records) {
                rows->categories.push_back(CategoryDto::fromMap(record).toCompanion());
            }
        } else if (name == QLatin1String("function_types")) {
            rows->functionTypes = FunctionTypeOptionDto::fromListing(*records);
        } else if (name == QLatin1String("items")) {
            rows->items.reserve(records->size());
            for (const Json& record : *records) {
                PreparedItem prepared = prepareItemEntry(record);
                // An item without an integer id is still stored; it only gets no entry in the
                // picture map. If an id occurs twice in a page, the later address stays.
                if (const auto id = integerAt(record, "id")) {
                    rows->pictures[QString::number(*id)] = prepared.imageUrl;
                }
                rows->items.emplace_back(std::move(prepared.companion), std::move(prepared.categoryIds));
            }
        } else if (name == QLatin1String("customers")) {
            rows->customers.reserve(records->size());
            for (const Json& record : *records) {
                const CustomerDto dto = CustomerDto::fromMap(record);
                rows->customers.execute(upsertRemote(dto.toCompanion(), !dto.uuid));
            }
        }
    } catch (...) {
        // The exception is kept as a value, so that it crosses from the pool thread to
        // syncDataset(), which rethrows it before it opens the transaction. One bad record
        // therefore rejects the whole page.
        rows->failure = std::current_exception();
    }
    return rows;
}

// A page as it arrived: its own figures, read at once, and its records
// already being decoded on a pool thread (while the page before is stored).
struct FetchedPage {
    // When this is set only the two error texts are filled and rows is a default future, so
    // callers must test it before they wait for rows.
    bool isError = false;
    QString errorType;
    QString errorMessage;
    std::optional<qint64> latestSyncId;
    QString answerKeys;
    QString dataKeys;
    // Tells an empty list from a missing one: both have a recordCount of 0, but only a missing key
    // is worth a warning.
    bool hasRecordsKey = false;
    size_t recordCount = 0;
    // Cursor of the page after this one; it is what gets stored as progress once this page is
    // written.
    std::optional<QString> nextCursor;
    bool hasMore = false;
    std::optional<qint64> total;
    // Handed back by pointer: the future's result is copied out.
    QFuture<std::shared_ptr<PageRows>> rows;
};

// Dataset, cursor and tables are taken by value because the coroutine may still be waiting for the
// network while the caller's loop has moved on; its frame then owns its own copies. The data
// source is only referenced and is needed until the answer is there.
QCoro::Task<FetchedPage> fetchPage(SyncRemoteDataSource& remote, BootstrapEngine::Dataset dataset,
                                   std::optional<QString> cursor, std::optional<Json> tables)
{
    // Parsed off the UI thread; only its few figures are read here.
    Json answer = co_await remote.fetchBootstrapBatch(dataset.pageSize, dataset.route, std::move(cursor),
                                                      std::move(tables));
    FetchedPage page;
    // Only the text "error" marks a refusal. An answer without a status, or with another one, is
    // read as a normal page.
    if (const Json* status = find(answer, "status");
        status && status->is_string() && qstr(*status) == QLatin1String("error")) {
        page.isError = true;
        page.errorType = decodeText(answer, "type").value_or(QStringLiteral("unknown"));
        page.errorMessage = decodeText(answer, "message").value_or(QStringLiteral("Unknown error"));
        co_return page;
    }
    page.latestSyncId = integerAt(answer, "latest_sync_id");
    page.answerKeys = keyList(answer);
    // A page is large: its parts are read in place, not copied.
    static const Json noObject = Json::object();
    const std::string key = dataset.name.toStdString();
    const Json* dataValue = find(answer, "data");
    // A missing or oddly typed "data" is replaced by an empty object, so the lookups below find
    // nothing instead of failing. The object is static because the reference must not point at a
    // temporary.
    const Json& data = dataValue && dataValue->is_object() ? *dataValue : noObject;
    page.dataKeys = keyList(data);
    const Json* records = find(data, key.c_str());
    page.hasRecordsKey = records != nullptr;
    page.recordCount = records && records->is_array() ? records->size() : 0;
    const Json* paginationValue = find(data, "pagination");
    const Json& pagination = paginationValue && paginationValue->is_object() ? *paginationValue : noObject;
    const Json* next = find(pagination, "next_cursor");
    page.nextCursor = next && next->is_string() ? std::optional<QString>(qstr(*next)) : std::nullopt;
    const Json* hasMore = find(pagination, "has_more_pages");
    // Only a JSON true means that more follows. A missing flag, or a 1 in its place, ends the
    // dataset with this page.
    page.hasMore = hasMore && hasMore->is_boolean() && hasMore->get<bool>();
    const std::string totalKey = dataset.totalRowsKey.toStdString();
    page.total = integerAt(pagination, totalKey.c_str());
    // Nothing above points into the answer any more: it goes to the pool,
    // and is freed there.
    page.rows = QtConcurrent::run(&workers(Workers::replies), &decodeRows, dataset.name, std::move(answer));
    co_return page;
}

// Touches no engine: its transaction may begin after the engine went.
QCoro::Task<void> storeRows(SqlExecutor& tx, AppDatabase& database, CatalogDao& catalogDao, const QString& name,
                            PageRows& rows, bool& functionTypesChanged)
{
    // The rows are moved out of the page, so a page can be stored only once. Counts that are
    // logged from a container are taken before its move, as its size afterwards says nothing.
    if (name == QLatin1String("categories")) {
        co_await catalogDao.on(tx).upsertCategories(std::move(rows.categories));
        bootstrapLog()(QStringLiteral("[Bootstrap] ✓ %1 categories").arg(rows.count));
    } else if (name == QLatin1String("function_types")) {
        const size_t count = rows.functionTypes.size();
        co_await database.functionTypesDao().on(tx).replaceAll(std::move(rows.functionTypes));
        // Reported to the caller through the reference, because the refresh that depends on it has
        // to wait until the transaction is over.
        functionTypesChanged = true;
        bootstrapLog()(QStringLiteral("[Bootstrap] ✓ %1 function type option(s)").arg(count));
    } else if (name == QLatin1String("items")) {
        const size_t count = rows.items.size();
        co_await catalogDao.on(tx).upsertItemsWithCategories(std::move(rows.items));
        bootstrapLog()(QStringLiteral("[Bootstrap] ✓ %1 items with categories").arg(count));
    } else if (name == QLatin1String("customers")) {
        co_await tx.batch(std::move(rows.customers));
        bootstrapLog()(QStringLiteral("[CustomerSync] [Bootstrap] ✓ %1 customers").arg(rows.count));
    }
}

} // namespace

BootstrapEngine::BootstrapEngine(AppDatabase& database, SyncDao& syncDao, CatalogDao& catalogDao,
                                 SyncRemoteDataSource& remote, ItemPictures& pictures)
    : m_database(database), m_syncDao(syncDao), m_catalogDao(catalogDao), m_remote(remote), m_pictures(pictures)
{
}

// The order of this list is the order of download, so the first entry is normally the one whose
// first request names the tables. The list is static, which lets runDataset() and syncDataset()
// hold a reference to an entry across their waits. Items come in pages of 100 where the others use
// 1000, and function types are the one dataset whose failure is tolerated.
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

// Names the entries of datasets() whose required flag is true and has to be kept in step with it
// by hand. Function types are left out, so a completed bootstrap without them does not start
// again.
QStringList BootstrapEngine::requiredDatasets()
{
    return {QStringLiteral("categories"), QStringLiteral("items"), QStringLiteral("customers")};
}

// Follows datasets(), so a dataset added there is also named in the first request.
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
    // A dataset without a translation, such as function_types, is shown under its raw name.
    return name;
}

std::optional<QString> BootstrapEngine::syncCursorSeed() const
{
    // The start wins over the end. If the download began at sync id 500 and ended at 540, a cursor
    // of 540 would skip changes 501 to 540 to datasets already downloaded; 500 only makes the pull
    // see some changes again.
    if (m_syncIdStart) {
        return QString::number(*m_syncIdStart);
    }
    if (m_syncIdEnd) {
        return QString::number(*m_syncIdEnd);
    }
    return std::nullopt;
}

// The predicate is taken by value and lives in this coroutine's frame, so the references handed to
// runDataset() and syncDataset() stay valid while they wait. Finished datasets are passed over by
// syncDataset(), which makes a repeated run cheap and lets it continue after an interruption.
QCoro::Task<bool> BootstrapEngine::run(IsCancelled isCancelled)
{
    // A weak pointer, so that a waiting run does not keep the engine alive. Each wait goes through
    // guardedBy() with it, and members are used afterwards only because that wait came back
    // normally.
    const std::weak_ptr<BootstrapEngine> self = weak_from_this();
    const QString phase = co_await guardedBy(self, m_syncDao.getBootstrapPhase());
    bootstrapLog()(QStringLiteral("[Bootstrap] run() — current phase=") + phase);
    if (phase == kCompleted) {
        // The stored phase alone is not enough: if a required dataset is no longer marked
        // complete, the phase is set back to in progress and the download continues.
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
        // The cursor comes before the phase. In the opposite order a stop between the two could
        // leave a phase of "completed" without the seed having been tried.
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

// Unlike run() it walks the list whatever the stored phase is, so it also tries an optional
// dataset that failed during a completed bootstrap.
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

// Decides what a dataset's failure means for the run. Pages committed before the failure stay, and
// the saved cursor lets a later run continue behind them.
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

// Runs one dataset to its end or throws. It returns normally only when the dataset is stored as
// complete; a cancellation always leaves as BootstrapCancelledException.
QCoro::Task<void> BootstrapEngine::syncDataset(const Dataset& dataset, const IsCancelled& isCancelled)
{
    const std::weak_ptr<BootstrapEngine> self = weak_from_this();
    const std::optional<DatasetSyncProgressData> progress =
        co_await guardedBy(self, m_syncDao.getDatasetProgress(dataset.name));
    if (progress && progress->isComplete) {
        bootstrapLog()(QStringLiteral("[Bootstrap] Dataset \"%1\" already complete — skipping").arg(dataset.name));
        co_return;
    }
    // Without saved progress the dataset starts at its first page with a count of 0. With it, the
    // cursor names the first page not yet stored and the count goes on: 2000 saved and a page of
    // 1000 give 3000.
    std::optional<QString> cursor = progress ? progress->lastCursor : std::nullopt;
    qint64 downloaded = progress ? progress->downloadedRecords : 0;
    std::optional<qint64> total = progress ? progress->totalRecords : std::nullopt;
    // The table names are sent only by a request without a cursor, and only while this engine has
    // not seen a sync id. Once the first dataset has brought one, later datasets start without the
    // names.
    bool first = !cursor && !m_syncIdStart;
    bootstrapLog()(QStringLiteral("[Bootstrap] Starting dataset \"%1\" (resumeCursor=%2, downloaded=%3, isFirstRequest=%4)")
                       .arg(dataset.name, orNull(cursor))
                       .arg(downloaded)
                       .arg(boolText(first)));
    int page = 0;
    // The next page, asked for as soon as this one's cursor is read: the
    // back-end answers while the pool decodes and the till writes this one.
    // Its cursor is the stored page's, so a run stopped between the two
    // resumes where the last commit left it; pages are stored one after the
    // other, in their order.
    std::optional<QCoro::Task<FetchedPage>> nextPage;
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
        // From the second round on the page is usually already under way, and awaiting it yields
        // an answer that may have arrived while the last page was written. It was requested
        // without tables, which fits because first is false by then.
        QCoro::Task<FetchedPage> fetch = nextPage ? std::move(*nextPage)
                                                  : fetchPage(m_remote, dataset, cursor, std::move(tables));
        // Moving the task out leaves the optional engaged, so it has to be emptied, or the next
        // round would take the used task for a new one.
        nextPage.reset();
        FetchedPage answer = co_await guardedBy(self, std::move(fetch));
        if (answer.isError) {
            bootstrapLog()(QStringLiteral("[Bootstrap] ✗ API error on [%1] page %2: type=%3, message=%4")
                               .arg(dataset.name)
                               .arg(page)
                               .arg(answer.errorType, answer.errorMessage));
            throw BootstrapApiException(QStringLiteral("Bootstrap API error (") + answer.errorType +
                                        QStringLiteral("): ") + answer.errorMessage);
        }
        const std::optional<qint64> latest = answer.latestSyncId;
        bootstrapLog()(QStringLiteral("[Bootstrap] [%1] page %2 — latest_sync_id=%3, response keys=%4")
                           .arg(dataset.name)
                           .arg(page)
                           .arg(orNull(latest), answer.answerKeys));
        bool storeStart = false;
        // Only the first id seen in this engine's life becomes the start; later pages and datasets
        // merely move the end. storeStart asks this page's transaction to save it.
        if (!m_syncIdStart && latest) {
            m_syncIdStart = latest;
            storeStart = true;
            bootstrapLog()(QStringLiteral("[Bootstrap] sync_id_at_start = %1").arg(*latest));
        }
        if (latest) {
            m_syncIdEnd = latest;
        }
        cursor = answer.nextCursor;
        const bool more = answer.hasMore;
        // The first known total, be it from saved progress or from an answer, is kept; later pages
        // do not change it.
        if (answer.total && !total) {
            total = answer.total;
            bootstrapLog()(QStringLiteral("[Bootstrap] [%1] totalRecords=%2").arg(dataset.name).arg(*total));
        }
        bootstrapLog()(QStringLiteral("[Bootstrap] [%1] page %2 — records=%3, hasMore=%4, nextCursor=%5, responseDataKeys=%6")
                           .arg(dataset.name)
                           .arg(page)
                           .arg(answer.recordCount)
                           .arg(boolText(more), orNull(cursor), answer.dataKeys));
        if (answer.recordCount == 0 && !answer.hasRecordsKey) {
            // Keys only: the answer itself may carry customer details.
            logger().warning(QStringLiteral("[Bootstrap] ⚠ WARNING: entityKey \"%1\" not found in response[\"data\"]. "
                                            "Available keys: %2")
                                 .arg(dataset.name, answer.dataKeys));
        }
        // The dataset ends with the first page that announces no successor. A page that promises
        // more but holds 0 records ends it too, since otherwise a back-end that repeats such a
        // page would keep the loop going forever.
        const bool complete = more ? answer.recordCount == 0 : true;
        downloaded += qint64(answer.recordCount);
        // Requested before this page is decoded and stored, but only its own round awaits and
        // stores it. If storing this page fails, the saved progress still points at this page and
        // the one fetched ahead is asked for again.
        if (!complete && !isCancelled()) {
            nextPage.emplace(fetchPage(m_remote, dataset, cursor, std::nullopt));
        }
        const std::shared_ptr<PageRows> rows = co_await guardedBy(self, qCoro(answer.rows).waitForFinished());
        // Thrown before the transaction, so neither rows nor progress of the page are written and
        // a resumed run fetches it again.
        if (rows->failure) {
            std::rethrow_exception(rows->failure);
        }
        bool functionTypesChanged = false;
        // The body may begin after the engine went: it reads what it needs
        // from here, never from the engine.
        AppDatabase& database = m_database;
        CatalogDao& catalogDao = m_catalogDao;
        SyncDao& syncDaoOutside = m_syncDao;
        const std::optional<qint64> syncIdStart = m_syncIdStart;
        // Rows, start cursor and progress commit together. If progress were saved separately, a
        // stop in between could either skip a page for good or count it twice.
        co_await guardedBy(self, database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
            // An empty page has no rows to store, yet its progress must be written, as this may be
            // the page that marks the dataset complete.
            if (rows->count > 0) {
                co_await storeRows(tx, database, catalogDao, dataset.name, *rows, functionTypesChanged);
            }
            SyncDao syncDao = syncDaoOutside.on(tx);
            // A cursor that is already stored comes from an earlier start and wins, so a resumed
            // run does not move it forward to its own, later id.
            if (storeStart && !co_await syncDao.getLastCursor()) {
                co_await syncDao.updateCursor(QString::number(*syncIdStart));
            }
            // The cursor saved here is that of the next page, which is why a resumed run neither
            // repeats nor misses the page just stored.
            co_await syncDao.updateDatasetProgress(dataset.name, downloaded, complete, cursor, total);
        }));
        // Runs after the transaction has returned, so the refresh starts from the committed
        // options and does not wait inside the write.
        if (functionTypesChanged) {
            LocationFunctionTypeRefresher refresher(m_database.tenantDao(), m_database.functionTypesDao(),
                                                    [] { return HttpClientManager::instance().deviceMode(); });
            co_await guardedBy(self, refresher.refresh());
        }
        // Pictures are asked for only after their items are committed; a page that failed to store
        // warms nothing. The map is moved, as the page is not needed any more.
        if (!rows->pictures.empty()) {
            m_pictures.preWarm(std::move(rows->pictures));
        }
        bootstrapLog()(QStringLiteral("[Bootstrap] [%1] page %2 — totalDownloaded=%3, isComplete=%4")
                           .arg(dataset.name)
                           .arg(page)
                           .arg(downloaded)
                           .arg(boolText(complete)));
        // Checked before completeness, so a cancellation during the last page is still reported as
        // one. The page is stored by then, and the next run skips the dataset as complete.
        if (isCancelled()) {
            break;
        }
        if (complete) {
            bootstrapLog()(QStringLiteral("[Bootstrap] ✓ Dataset \"%1\" finished — %2 records total").arg(dataset.name).arg(downloaded));
            co_return;
        }
        first = false;
    }
    // The loop is left only through a cancellation; the regular end returns from inside it.
    throw BootstrapCancelledException();
}

// Without any sync id from this engine there is nothing to seed, for instance when all datasets
// were already complete; ensurePullCursor() can then fetch one.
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

// Asks for a batch of one function type just to read the latest_sync_id that comes with it; the
// record itself is not stored. An answer without an integer id leaves the cursor unset.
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
