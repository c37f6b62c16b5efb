// The till's catalogue over 100,000 bilingual items in a database file: a
// search keystroke until its items are in the catalogue holder (a text no
// item holds, one every item holds, an Arabic word), and the barcode lookup
// a scan makes, once the catalogue's index has read the table (how long that
// took and what it holds are reported beside the first search).

#include "bench_till.h"

#include "core/components/database/daos/catalog_dao.h"
#include "features/point_of_sale/application/pos_catalog_bloc.h"
#include "features/point_of_sale/application/watch_catalog_use_case.h"
#include "features/point_of_sale/data/pos_catalog_repository_impl.h"
#include "features/point_of_sale/data/pos_locale_data_source.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace zarvo;
using zarvo::bench::await;
using BenchClock = zarvo::bench::Clock;
using zarvo::bench::millisSince;

namespace {

constexpr int kItems = 100'000;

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

struct Catalogue {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db =
        std::make_unique<AppDatabase>(createExecutor(QDir(dir.path()).filePath(QStringLiteral("db.sqlite"))));
    std::shared_ptr<POSLocaleDataSource> local;
    std::shared_ptr<WatchCatalogUseCase> catalog;
    double indexMillis = 0;

    Catalogue()
    {
        const char* words[][2] = {{"Coffee", "قهوة"}, {"Dates", "تمر"}, {"Tea", "شاي"}, {"Honey", "عسل"},
                                  {"Cardamom", "هيل"}, {"Saffron", "زعفران"}, {"Milk", "حليب"}, {"Bread", "خبز"}};
        std::vector<CatalogDao::ItemWithCategories> batch;
        for (qint64 id = 1; id <= kItems; ++id) {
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
            batch.push_back({row, {1 + id % 20}});
            if (batch.size() == 5000) {
                await(db->catalogDao().upsertItemsWithCategories(std::move(batch)));
                batch.clear();
            }
        }
        const auto start = BenchClock::now();
        local = std::make_shared<POSLocaleDataSource>(*db);
        while (!local->index().isCurrent() && millisSince(start) < 60'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        indexMillis = millisSince(start);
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
}
BENCHMARK_CAPTURE(BM_SearchKeystroke, none_match, "zzzq", "Tea 1")->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, all_match, "%", "zzzq")->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, arabic, "قهوة", "zzzq")->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_FindByBarcode(benchmark::State& state)
{
    Catalogue& c = catalogue();
    std::vector<double> millis;
    qint64 n = 7;
    for (auto _ : state) {
        n = (n * 7919) % kItems + 1;
        const auto start = BenchClock::now();
        const std::optional<PosItemEntity> found = await(c.catalog->findByBarcode(ean13(n)));
        millis.push_back(millisSince(start));
        benchmark::DoNotOptimize(found);
    }
    zarvo::bench::percentiles(state, millis, "us");
}
BENCHMARK(BM_FindByBarcode)->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
