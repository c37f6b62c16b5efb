// The till's catalogue over 100,000 bilingual items in a database file: a
// search keystroke until its items are in the catalogue holder (a text no
// item holds, one every item holds, an Arabic word), and the barcode lookup
// a scan makes, once the catalogue's index has read the table (how long that
// took and what it holds are reported beside the first search); a search
// inside a category, by the index with the whole catalogue's items and by
// the table; the
// catalogue pane over that holder, from construction to its first painted
// cards and while its cards scroll with pictures arriving (and with a sync
// batch written meanwhile); the customers holder filtering per keystroke;
// and the memory the index and the pane take. Each figure prints its limit
// as `limit_ms` (or `limit_us`).

#include "bench_till.h"

#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/function_types_dao.h"
#include "features/till/application/pos_order_entry.h"
#include "features/till_catalog/application/pos_catalog_bloc.h"
#include "features/till_catalog/domain/watch_catalog_use_case.h"
#include "features/till_catalog/data/pos_catalog_repository_impl.h"
#include "features/till_catalog/data/pos_locale_data_source.h"
#include "features/till_catalog/view/catalog_pane.h"
#include "core/helpers/async.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/session_context.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/repositories/sync_customer_repository.h"
#include "features/till_catalog/domain/pos_customer_use_case.h"
#include "features/till_catalog/application/pos_customers_bloc.h"
#include "features/till/data/pos_order_local_data_source.h"
#include "features/till/data/pos_order_repository_impl.h"
#include "dev_backend.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/till_catalog/view/item_thumbnails.h"
#include "features/till_catalog/view/product_card.h"
#include "ui/widgets/picture_source.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QDir>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <optional>
#include <map>
#include <thread>
#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

using namespace zarvo;
using zarvo::bench::await;
using BenchClock = zarvo::bench::Clock;
using zarvo::bench::millisSince;

namespace {

constexpr int kCatalogueItems = 100'000;

// A valid EAN-13 for `n` under the 628 (Saudi) prefix.
QString ean13(qint64 n)
{
    QString digits = QStringLiteral("628%1").arg(n, 9, 10, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        sum += (digits[i].unicode() - u'0') * (i % 2 ? 3 : 1);
    }
    return digits + QChar(u'0' + (10 - sum % 10) % 10);
}

// The process's resident memory, in MB.
double residentMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// Item pictures already on this disk, as the picture cache hands out a kept
// copy: 64 different files, one per item by its number, so every card still
// decodes its own.
class LocalPictures final : public PictureSource {
public:
    LocalPictures()
    {
        for (int i = 0; i < kFiles; ++i) {
            QImage image(320, 320, QImage::Format_RGB32);
            image.fill(QColor::fromHsv((i * 47) % 360, 90, 220));
            const QString file = QDir(m_dir.path()).filePath(QStringLiteral("%1.jpg").arg(i));
            image.save(file, "JPG");
            m_files << file;
        }
    }
    QCoro::Task<QString> pictureFile(QUrl, QString owner) override { co_return m_files[int(owner.toLongLong() % kFiles)]; }

private:
    static constexpr int kFiles = 64;
    QTemporaryDir m_dir;
    QStringList m_files;
};

struct Catalogue {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db =
        std::make_unique<AppDatabase>(createExecutor(QDir(dir.path()).filePath(QStringLiteral("db.sqlite"))));
    std::shared_ptr<POSLocaleDataSource> local;
    std::shared_ptr<WatchCatalogUseCase> catalog;
    std::shared_ptr<LocalPictures> pictures = std::make_shared<LocalPictures>();
    double indexMillis = 0;
    double indexResidentMB = 0; // resident memory the index added

    Catalogue()
    {
        const char* words[][2] = {{"Coffee", "قهوة"}, {"Dates", "تمر"}, {"Tea", "شاي"}, {"Honey", "عسل"},
                                  {"Cardamom", "هيل"}, {"Saffron", "زعفران"}, {"Milk", "حليب"}, {"Bread", "خبز"}};
        std::vector<CatalogDao::ItemWithCategories> batch;
        for (qint64 id = 1; id <= kCatalogueItems; ++id) {
            const auto& word = words[id % 8];
            ItemsCompanion row = ItemsCompanion::insert(QStringLiteral(R"({"en":"%1 %2","ar":"%3 %2"})")
                                                            .arg(QString::fromUtf8(word[0]))
                                                            .arg(id)
                                                            .arg(QString::fromUtf8(word[1])));
            row.id = id;
            row.sku = QStringLiteral("SKU-%1").arg(id);
            row.barcode = ean13(id);
            row.price = 1.0 + double(id % 100);
            row.isActive = id % 50 != 0;
            row.image = QStringLiteral("https://pictures.example/items/%1.jpg").arg(id);
            batch.push_back({row, {1 + id % 20}});
            if (batch.size() == 5000) {
                await(db->catalogDao().upsertItemsWithCategories(std::move(batch)));
                batch.clear();
            }
        }
        const double residentBefore = residentMB();
        const auto start = BenchClock::now();
        local = std::make_shared<POSLocaleDataSource>(*db);
        while (!local->index().isCurrent() && millisSince(start) < 60'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        indexMillis = millisSince(start);
        indexResidentMB = residentMB() - residentBefore;
        catalog = std::make_shared<WatchCatalogUseCase>(std::make_shared<PosCatalogRepositoryImpl>(local));
    }
};

Catalogue& catalogue()
{
    static Catalogue made;
    return made;
}

// Sends a search and runs the loop until the holder's items change; the
// milliseconds it took.
double searchUntilItemsChange(PosCatalogBloc& holder, const QString& text)
{
    const PosItemList before = holder.state().items;
    const auto start = BenchClock::now();
    holder.add(PosCatalogEvents::Searched{text});
    while (holder.state().items == before && millisSince(start) < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return millisSince(start);
}

// A keystroke: the search sent until its items are in the holder. Each
// timed text follows an untimed one whose result differs, so the timed
// search always changes the list.
void BM_SearchKeystroke(benchmark::State& state, const char* timed, const char* between)
{
    Catalogue& c = catalogue();
    auto holder = makeHolder<PosCatalogBloc>(c.catalog);
    std::vector<double> millis;
    for (auto _ : state) {
        state.PauseTiming();
        searchUntilItemsChange(*holder, QString::fromUtf8(between));
        state.ResumeTiming();
        millis.push_back(searchUntilItemsChange(*holder, QString::fromUtf8(timed)));
        state.counters["items"] = holder->state().items.size();
    }
    zarvo::bench::percentiles(state, millis);
    state.counters["index_load_ms"] = c.indexMillis;
    state.counters["index_MB"] = double(c.local->index().memoryBytes()) / (1024.0 * 1024.0);
    std::sort(millis.begin(), millis.end());
    state.counters["p95_ms"] = millis[std::min(millis.size() - 1, millis.size() * 95 / 100)];
    state.counters["limit_ms"] = 20; // p95
}
BENCHMARK_CAPTURE(BM_SearchKeystroke, none_match, "zzzq", "Tea 1")->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, all_match, "%", "zzzq")->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, arabic, "قهوة", "zzzq")->Iterations(30)->Unit(benchmark::kMillisecond);

// A search inside one category (5,000 linked items), from opening its
// stream until its first list: answered by the index over the category's
// links with the matches taken from the whole catalogue's list (open, as the
// holder opens it first), or by the table's joined search, for comparison.
// `behind`: the whole list has not yet taken in a commit that rewrote fifty
// of the category's items (its table change held back from it meanwhile).
enum class CategorySearchBy { list, table, behind };

void BM_CategorySearch(benchmark::State& state, const char* text, CategorySearchBy by)
{
    Catalogue& c = catalogue();
    const QString typed = QString::fromUtf8(text);
    QObject wholeContext;
    const std::shared_ptr<PosItemsStream> whole = c.local->watchItemsByCategory(std::nullopt);
    const auto runUntil = [](const auto& done) {
        const auto start = BenchClock::now();
        while (!done() && millisSince(start) < 60'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
    };
    if (by != CategorySearchBy::table) {
        whole->listen(&wholeContext, [](const PosItemList&) {});
        runUntil([&] { return whole->currentList({}).has_value(); });
    }
    if (by == CategorySearchBy::behind) {
        {
            const QSignalBlocker held(c.db.get());
            await(c.db->execute(db::Statement(
                QStringLiteral("UPDATE items SET price = price + 1 WHERE id IN (SELECT item_id FROM category_items "
                               "WHERE category_id = 1 ORDER BY item_id LIMIT 50)"))));
            QCoreApplication::processEvents(); // the table change, dropped
        }
        runUntil([&] { return c.local->index().isCurrent(); });
    }
    std::vector<double> millis;
    for (auto _ : state) {
        const std::shared_ptr<PosItemsStream> stream =
            by != CategorySearchBy::table
                ? c.local->searchItemsInCategory(typed, 1)
                : std::make_shared<PosItemsStream>(*c.db, c.db->functionTypesDao().watchHiddenItemTypes(),
                                                   [typed](const QSet<QString>& hidden) {
                                                       return CatalogDao::searchInCategoryQuery(typed, 1, hidden);
                                                   });
        QObject context;
        std::optional<qsizetype> items;
        const auto start = BenchClock::now();
        stream->listen(&context, [&](const PosItemList& list) { items = list.size(); });
        while (!items && millisSince(start) < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        millis.push_back(millisSince(start));
        state.counters["items"] = double(items.value_or(-1));
        state.counters["indexed_runs"] = stream->indexedRuns();
        state.counters["listed_runs"] = stream->listedRuns();
    }
    if (by == CategorySearchBy::behind) {
        Q_EMIT c.db->tablesChanged({QStringLiteral("items")});
        runUntil([&] { return whole->currentList({}).has_value(); });
    }
    zarvo::bench::percentiles(state, millis);
    std::sort(millis.begin(), millis.end());
    state.counters["p95_ms"] = millis[std::min(millis.size() - 1, millis.size() * 95 / 100)];
    state.counters["limit_ms"] = 20; // p95
}
BENCHMARK_CAPTURE(BM_CategorySearch, none_match_listed, "zzzq", CategorySearchBy::list)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CategorySearch, none_match_table, "zzzq", CategorySearchBy::table)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CategorySearch, all_match_listed, "%", CategorySearchBy::list)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CategorySearch, all_match_table, "%", CategorySearchBy::table)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CategorySearch, all_match_list_behind, "%", CategorySearchBy::behind)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

void BM_FindByBarcode(benchmark::State& state)
{
    Catalogue& c = catalogue();
    std::vector<double> millis;
    qint64 n = 7;
    for (auto _ : state) {
        n = (n * 7919) % kCatalogueItems + 1;
        const auto start = BenchClock::now();
        const std::optional<PosItemEntity> found = await(c.catalog->findByBarcode(ean13(n)));
        millis.push_back(millisSince(start));
        benchmark::DoNotOptimize(found);
    }
    zarvo::bench::percentiles(state, millis, "us");
    state.counters["limit_us"] = 1000; // p50
}
BENCHMARK(BM_FindByBarcode)->Iterations(500)->Unit(benchmark::kMicrosecond);

// ---- the catalogue pane ----

double g_paneResidentMB = -1; // resident memory the first pane added, painted
double g_scrollResidentMB = 0; // and what scrolling with pictures added

// Notes when the card view's viewport starts a paint with cards in it.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(CatalogPane* pane) : m_pane(pane) {}
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_pane->itemArea() == CatalogPane::ItemArea::cards &&
            m_pane->model()->rowCount() > 0) {
            painted = true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CatalogPane* m_pane;
};

// The till's wide catalogue pane over the shared holders, in its window.
struct PaneRig {
    std::shared_ptr<PosOrdersBloc> orders = makeHolder<PosOrdersBloc>(nullptr, PosOrdersBloc::DraftCleaner{});
    std::shared_ptr<PosCatalogBloc> holder;
    std::unique_ptr<QWidget> top;
    CatalogPane* pane = nullptr;

    // The holders as the till has them once its catalogue is open: started,
    // the first selection's items in, one order tab.
    PaneRig()
    {
        Catalogue& c = catalogue();
        holder = makeHolder<PosCatalogBloc>(c.catalog);
        holder->add(PosCatalogEvents::Started{});
        orders->add(PosOrdersEvents::CreateNewOrder{});
        const auto start = BenchClock::now();
        while ((holder->state().items.empty() || !orders->state().hasTabs()) && millisSince(start) < 30'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    // Makes the pane in a new wide window and runs until its cards are
    // painted; the milliseconds that took.
    double place()
    {
        Catalogue& c = catalogue();
        const auto start = BenchClock::now();
        top = zarvo::bench::themedWindow({1300, 800});
        TillCatalogServices services{
            .orders = std::make_shared<PosOrderEntry>(orders), .catalog = holder, .catalogLookup = c.catalog, .pictures = c.pictures};
        pane = new CatalogPane(services, false, {}, top.get());
        PaintWatch watch(pane);
        pane->cards()->viewport()->installEventFilter(&watch);
        top->layout()->addWidget(pane);
        top->show();
        while (!watch.painted && millisSince(start) < 10'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        const double took = millisSince(start);
        pane->cards()->viewport()->removeEventFilter(&watch);
        return took;
    }
};

void BM_CatalogPaneFirstPaint(benchmark::State& state)
{
    PaneRig rig;
    std::vector<double> millis;
    for (auto _ : state) {
        const double before = residentMB();
        millis.push_back(rig.place());
        if (g_paneResidentMB < 0) {
            g_paneResidentMB = residentMB() - before;
        }
        state.PauseTiming();
        state.counters["columns"] = rig.pane->columns();
        state.counters["items"] = rig.pane->model()->rowCount();
        rig.top.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    zarvo::bench::percentiles(state, millis);
    state.counters["limit_ms"] = 50; // p50
}
BENCHMARK(BM_CatalogPaneFirstPaint)->Iterations(15)->Unit(benchmark::kMillisecond);

// Frames of a scroll, one step of the card view's scroll bar each, 60 a
// second: a frame is the step, the events that came in since the last one
// (pictures decoded off the UI thread, the holder's new items) and the
// repaint; between frames the UI thread sleeps, so everything it does lands
// in some frame. With `batch`, 500 items the sync engine writes (new prices
// and names, on the first 500 items) are stored during the scroll.
// Each thread's run time so far (ms), by id and name.
std::map<QString, double> threadTimes()
{
    std::map<QString, double> times;
    for (const QString& tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/schedstat").arg(tid));
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid));
        if (stat.open(QIODevice::ReadOnly) && comm.open(QIODevice::ReadOnly)) {
            times[tid + u':' + QString::fromUtf8(comm.readAll()).trimmed()] = stat.readAll().split(' ').value(0).toDouble() / 1e6;
        }
    }
    return times;
}
QString threadsSince(const std::map<QString, double>& before)
{
    QString out;
    for (const auto& [name, ms] : threadTimes()) {
        const auto was = before.find(name);
        const double ran = ms - (was == before.end() ? 0 : was->second);
        if (ran > 0.5) {
            out += QStringLiteral(" %1=%2").arg(name).arg(ran, 0, 'f', 1);
        }
    }
    return out;
}

void BM_CatalogPaneScrollFrame(benchmark::State& state, bool batch)
{
    constexpr int kFrames = 400;
    constexpr auto kFrame = std::chrono::microseconds(16'667);
    Catalogue& c = catalogue();
    PaneRig rig;
    const double residentBefore = residentMB();
    rig.place();
    QScrollBar* bar = rig.pane->cards()->verticalScrollBar();
    std::vector<double> millis;
    std::vector<double> cpu;
    int stalls = 0;
    // Of the frames over 16 ms, the longest: our other threads' CPU time in
    // it, and the time none of our threads ran (other processes on the core).
    double stallWorkersMs = 0;
    double stallElsewhereMs = 0;
    double stallWaitedMs = 0; // the screen thread runnable, waiting for a core
    double stallOwnMs = 0;
    double stallWorst = 0;
    // Frames over 16 ms in which the screen thread's own work took 16 ms.
    int ownStalls = 0;
    const double stolenAtStart = zarvo::bench::stolenMillisOnOurCores();
    bool batchShown = false;
    // From storing the batch to the holder's list holding it, in frames.
    std::optional<int> batchWrittenAt;
    std::optional<int> batchFrames;
    if (const char* nice = std::getenv("ZARVO_BENCH_NICE_OTHERS")) {
        // An experiment: every thread but this one at a lower priority.
        for (const QString& tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (tid.toInt() != gettid()) {
                setpriority(PRIO_PROCESS, id_t(tid.toInt()), atoi(nice));
            }
        }
    }
    for (auto _ : state) {
        bar->setValue(0);
        const PosItemList before = rig.holder->state().items;
        for (int frame = 0; frame < kFrames; ++frame) {
            if (batch && frame == 40) {
                // Each run's batch differs from the last, so it always changes the items.
                static int round = 0;
                ++round;
                std::vector<CatalogDao::ItemWithCategories> rows;
                for (qint64 id = 1; id <= 500; ++id) {
                    ItemsCompanion row = ItemsCompanion::insert(
                        QStringLiteral(R"({"en":"Synced %1 %2","ar":"مزامن %1 %2"})").arg(id).arg(round));
                    row.id = id;
                    row.sku = QStringLiteral("SKU-%1").arg(id);
                    row.barcode = ean13(id);
                    row.price = 2.5 + double(id % 100);
                    row.image = QStringLiteral("https://pictures.example/items/%1.jpg").arg(id);
                    rows.push_back({row, {1 + id % 20}});
                }
                fireAndForget(c.db->catalogDao().upsertItemsWithCategories(std::move(rows)));
                batchWrittenAt = frame;
            }
            const auto start = BenchClock::now();
            const double cpuStart = zarvo::bench::threadCpuMillis();
            const double processStart = zarvo::bench::processCpuMillis();
            const double waitStart = zarvo::bench::threadRunDelayMillis();
            const std::map<QString, double> threadsAt = std::getenv("ZARVO_BENCH_THREADS") ? threadTimes() : std::map<QString, double>{};
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            QCoreApplication::processEvents();
            rig.pane->cards()->viewport()->repaint();
            const double took = millisSince(start);
            const double own = zarvo::bench::threadCpuMillis() - cpuStart;
            const double process = zarvo::bench::processCpuMillis() - processStart;
            const double waited = zarvo::bench::threadRunDelayMillis() - waitStart;
            millis.push_back(took);
            cpu.push_back(own);
            stalls += took > 16 ? 1 : 0;
            ownStalls += took > 16 && own > 16 ? 1 : 0;
            if (took > 16 && took > stallWorst) {
                if (std::getenv("ZARVO_BENCH_THREADS")) {
                    fprintf(stderr, "stall %.1f ms:%s\n", took, threadsSince(threadsAt).toUtf8().constData());
                }
                stallWorst = took;
                stallOwnMs = own;
                stallWaitedMs = waited;
                stallWorkersMs = process - own;
                stallElsewhereMs = std::max(0.0, took - process);
            }
            if (batchWrittenAt && !batchFrames && rig.holder->state().items != before) {
                batchFrames = frame - *batchWrittenAt;
            }
            std::this_thread::sleep_until(start + kFrame);
        }
        batchShown = batchShown || rig.holder->state().items != before;
    }
    zarvo::bench::percentiles(state, millis);
    zarvo::bench::percentiles(state, cpu, "ms", "cpu_");
    state.counters["stalls_over_16ms"] = stalls;
    state.counters["worst_stall_workers_ms"] = stallWorkersMs;
    state.counters["worst_stall_elsewhere_ms"] = stallElsewhereMs;
    state.counters["worst_stall_own_ms"] = stallOwnMs;
    state.counters["worst_stall_waited_ms"] = stallWaitedMs;
    state.counters["stalls_of_own_work"] = ownStalls;
    state.counters["host_stole_ms"] = zarvo::bench::stolenMillisOnOurCores() - stolenAtStart;
    state.counters["step_px"] = bar->singleStep();
    state.counters["pictures_asked"] = rig.pane->thumbnails()->requests();
    if (batch) {
        state.counters["batch_reached_pane"] = batchShown ? 1 : 0;
        state.counters["batch_frames_to_list"] = batchFrames.value_or(-1);
    }
    state.counters["limit_ms"] = 8; // a frame; no stall over 16
    g_scrollResidentMB = std::max(g_scrollResidentMB, residentMB() - residentBefore);
}
BENCHMARK_CAPTURE(BM_CatalogPaneScrollFrame, pictures_arriving, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CatalogPaneScrollFrame, sync_batch_of_500, true)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- customers ----

class RequestSession final : public SessionContextSource {
public:
    RequestSessionContext context;
    [[nodiscard]] RequestSessionContext currentRequestContext() const override { return context; }
};

// 50,000 customers on the device (English and Arabic names, phones in the
// forms the sync engine stores: 05…, +9665…, 9665…, 5…), and the customers
// holder over them with the development back-end's search behind it.
struct Customers {
    static constexpr int kCount = 50'000;
    std::unique_ptr<devbackend::DevBackend> backend =
        std::make_unique<devbackend::DevBackend>(devbackend::DevBackend::Options{});
    std::shared_ptr<RequestSession> requestSession = std::make_shared<RequestSession>();
    HttpRestClient client;
    std::unique_ptr<SyncRemoteDataSource> remote;
    std::shared_ptr<PosCustomersBloc> holder;

    Customers()
    {
        backend->start();
        backend->installAsClientConfiguration();
        requestSession->context.activeTenantId = QStringLiteral("demo");
        requestSession->context.tenantIds = {QStringLiteral("demo")};
        requestSession->context.boundLocationId = 7;
        installSessionContextSource(requestSession);
        auto& manager = HttpClientManager::instance();
        manager.setLocationToken(backend->store().issueToken(1, QStringLiteral("location")));
        manager.setDeviceMode(DeviceMode::store);
        remote = std::make_unique<SyncRemoteDataSource>(client);
        AppDatabase& db = *catalogue().db;
        await(db.execute(db::Statement(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT OR IGNORE INTO customers (id, uuid, global_id, first_name, last_name, full_name, email, phone_number) "
            "SELECT i, printf('cust-%08d', i), printf('G-%d', i), f, l, f || ' ' || l, "
            "CASE WHEN i % 3 = 0 THEN printf('c%d@example.sa', i) END, "
            "CASE i % 4 WHEN 0 THEN printf('05%08d', i) WHEN 1 THEN printf('+9665%08d', i) "
            "WHEN 2 THEN printf('9665%08d', i) ELSE printf('5%08d', i) END "
            "FROM (SELECT i, CASE i % 6 WHEN 0 THEN 'Sara' WHEN 1 THEN 'سارة' WHEN 2 THEN 'Omar' WHEN 3 THEN 'عمر' "
            "WHEN 4 THEN 'Huda' ELSE 'هدى' END AS f, "
            "CASE i % 5 WHEN 0 THEN 'Alharbi' WHEN 1 THEN 'الحربي' WHEN 2 THEN 'Alqahtani' WHEN 3 THEN 'القحطاني' "
            "ELSE 'Alotaibi' END || ' ' || (i % 997) AS l FROM n)")
                                                          .arg(kCount))));
        auto orders = std::make_shared<PosOrderRepositoryImpl>(
            db, std::make_shared<PosOrderLocalDataSource>(db), nullptr, std::make_shared<SyncCustomerRepository>(db, *remote),
            [] { return QDateTime::currentDateTimeUtc(); });
        holder = makeHolder<PosCustomersBloc>(std::make_shared<PosCustomerUseCase>(orders));
        holder->add(PosCustomersEvents::Started{});
        const auto start = BenchClock::now();
        while (holder->fullList().size() < size_t(kCount) && millisSince(start) < 60'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    ~Customers()
    {
        holder.reset();
        auto& manager = HttpClientManager::instance();
        manager.setLocationToken(std::nullopt);
        manager.setDeviceMode(DeviceMode::unClaimed);
        installSessionContextSource({});
        devbackend::DevBackend::restoreClientConfiguration();
    }
};

// A keystroke in the customers search: the typed text sent to the holder
// until its local matches are in its state (the back-end's answer, merged
// in later, is awaited untimed before the next key). Typing a phone, an
// English and an Arabic name, a letter at a time.
void BM_CustomerFilter(benchmark::State& state)
{
    Customers customers;
    PosCustomersBloc& holder = *customers.holder;
    const QStringList typed = {QStringLiteral("0501"), QStringLiteral("Sara"), QStringLiteral("سارة"),
                               QStringLiteral("+96650")};
    std::vector<double> millis;
    std::vector<double> cpu;
    size_t shown = 0;
    int changes = 0;
    QObject::connect(&holder, &BlocBase::stateChanged, &holder, [&changes] { ++changes; });
    for (auto _ : state) {
        for (const QString& word : typed) {
            for (int length = 1; length <= word.size(); ++length) {
                const QString query = word.left(length);
                const auto start = BenchClock::now();
                const double cpuStart = zarvo::bench::threadCpuMillis();
                const int before = changes;
                holder.add(PosCustomersEvents::Searched{query});
                // The first new state carries the local matches.
                while (changes == before && millisSince(start) < 5000) {
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                }
                millis.push_back(millisSince(start));
                cpu.push_back(zarvo::bench::threadCpuMillis() - cpuStart);
                shown = holder.state().customers.size();
                state.PauseTiming();
                while (holder.state().kind != PosCustomersState::Kind::loaded && millisSince(start) < 10'000) {
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                }
                state.ResumeTiming();
            }
            holder.add(PosCustomersEvents::SearchCleared{});
            const auto cleared = BenchClock::now();
            while (!holder.state().query.isEmpty() && millisSince(cleared) < 5000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
        }
    }
    zarvo::bench::percentiles(state, millis);
    zarvo::bench::percentiles(state, cpu, "ms", "cpu_");
    std::sort(millis.begin(), millis.end());
    state.counters["p95_ms"] = millis[std::min(millis.size() - 1, millis.size() * 95 / 100)];
    state.counters["customers"] = double(holder.fullList().size());
    state.counters["last_shown"] = double(shown);
    state.counters["limit_ms"] = 20; // p95
}
BENCHMARK(BM_CustomerFilter)->Iterations(3)->Unit(benchmark::kMillisecond);

// What the catalogue keeps in memory: the index over the 100,000 items (its
// own count and the resident memory loading it added) and the pane.
void BM_CatalogueMemory(benchmark::State& state)
{
    Catalogue& c = catalogue();
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.local->index().memoryBytes());
    }
    state.counters["index_MB"] = double(c.local->index().memoryBytes()) / (1024.0 * 1024.0);
    state.counters["index_rss_MB"] = c.indexResidentMB;
    state.counters["pane_rss_MB"] = std::max(0.0, g_paneResidentMB);
    state.counters["scroll_rss_MB"] = g_scrollResidentMB;
    state.counters["rss_MB"] = residentMB();
}
BENCHMARK(BM_CatalogueMemory)->Iterations(1);

} // namespace
