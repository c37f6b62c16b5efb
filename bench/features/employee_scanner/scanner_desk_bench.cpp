// The scanner desk at its sizes: a typical card decoded and turned into the
// desk's values (its parse timed apart), and a card at the answer's 256 KiB bound;
// a new card landing atop a feed of 20 in a 1400 × 900 window, laid out and
// painted; a wedge's Enter on the single-scan desk to the modal's loading
// card painted; one frame of the ready desk's orb, wide and compact (it
// animates for as long as the desk waits for a code).

#include "core/helpers/json_reader.h"
#include "features/employee_scanner/application/employee_scanner_state.h"
#include "features/employee_scanner/data/scan_wire_models.h"
#include "core/cache/preferences_store.h"
#include "core/scanner/adapters/keyboard_wedge_adapter.h"
#include "core/scanner/scanner_prefs.h"
#include "features/employee_scanner/application/employee_scanner_bloc.h"
#include "features/employee_scanner/domain/employee_scanner_repository.h"
#include "features/employee_scanner/view/employee_scanner_page.h"
#include "features/employee_scanner/view/widgets/scan_feed.h"
#include "support/bench_await.h"
#include "ui/widgets/modal_host.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QThread>
#include <coroutine>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScrollArea>
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace zarvo {
namespace {

void scanBenchPercentiles(benchmark::State& state, std::vector<double> values, const char* unit)
{
    if (values.empty()) {
        return;
    }
    std::sort(values.begin(), values.end());
    state.counters[std::string("p50_") + unit] = values[values.size() / 2];
    state.counters[std::string("p99_") + unit] = values[std::min(values.size() - 1, values.size() * 99 / 100)];
    state.counters[std::string("max_") + unit] = values.back();
}

Json scanBenchText(const std::string& en, const std::string& ar) { return Json{{"en", en}, {"ar", ar}}; }

// A pass as the back-end sends it: a metric, six fields, three contact lines,
// two actions, in the answer envelope.
std::string scanBenchTypical()
{
    Json fields = Json::array();
    for (int i = 0; i < 6; ++i) {
        fields.push_back({{"label", scanBenchText("Field " + std::to_string(i), "حقل " + std::to_string(i))},
                          {"value", scanBenchText("Value of field " + std::to_string(i), "قيمة الحقل " + std::to_string(i))}});
    }
    const Json card{
        {"version", 1},
        {"type", "loyalty_pass"},
        {"id", 501},
        {"header",
         {{"badge", {{"label", scanBenchText("Loyalty pass", "بطاقة ولاء")}, {"color", "#1E88E5"}}},
          {"title", "Huda Salem"},
          {"status", {{"label", scanBenchText("Active", "نشطة")}, {"color", "0x2E7D32"}}}}},
        {"blocks",
         Json::array({{{"kind", "metric"}, {"title", scanBenchText("Points", "النقاط")}, {"value", "1,250"},
                       {"metric", scanBenchText("pts", "نقطة")}},
                      {{"kind", "fields"},
                       {"title", scanBenchText("Customer", "العميل")},
                       {"fields", fields},
                       {"intents", Json::array({{{"intent", "call"}, {"label", "Phone"}, {"value", "+966 50 000 0101"}},
                                                {{"intent", "email"}, {"label", "E-mail"}, {"value", "huda@example.test"}},
                                                {{"intent", "view_map"}, {"label", "Address"}, {"value", "King Fahd Road"}}})}}})},
        {"actions", Json::array({{{"kind", "open_record"}, {"label", scanBenchText("Open record", "فتح السجل")},
                                  {"style", "primary"}, {"target", "customer"}, {"id", 501}},
                                 {{"kind", "share"}, {"label", "Share"}, {"web_url", "https://demo.example.test/s"}}})}};
    return Json{{"status", "success"}, {"data", card}}.dump();
}

// The largest card the desk takes: every block full, its rows' values as
// long as keeps the answer within 256 KiB (about 255 KiB).
std::string scanBenchLargest()
{
    Json blocks = Json::array();
    const std::string value(78, 'x');
    for (int b = 0; b < kMaxScanBlocks; ++b) {
        Json fields = Json::array();
        for (int r = 0; r < kMaxScanBlockLines; ++r) {
            fields.push_back({{"label", scanBenchText("Row " + std::to_string(r), "صف")}, {"value", value}});
        }
        blocks.push_back({{"kind", "fields"}, {"fields", fields}});
    }
    return Json{{"version", 1}, {"type", "loyalty_pass"}, {"id", 1}, {"blocks", blocks}}.dump();
}

// The answer as the transport hands it over (parsed once, as the client
// does), read by the card's decoder and made the desk's values; the parse
// itself is timed apart.
void scanBenchDecode(benchmark::State& state, const std::string& text)
{
    std::vector<double> micros;
    std::vector<double> parses;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const Json parsed = json_reader::parse(text);
        parses.push_back(double(clock.nsecsElapsed()) / 1000.0);
        clock.restart();
        ScanEntry entry = ScanEntryModelMapper::fromMap(parsed).toEntity();
        benchmark::DoNotOptimize(entry);
        micros.push_back(double(clock.nsecsElapsed()) / 1000.0);
    }
    state.counters["bytes"] = double(text.size());
    std::sort(parses.begin(), parses.end());
    state.counters["parse_p50_us"] = parses.empty() ? 0 : parses[parses.size() / 2];
    scanBenchPercentiles(state, std::move(micros), "us");
}

void BM_DecodeATypicalCard(benchmark::State& state) { scanBenchDecode(state, scanBenchTypical()); }
BENCHMARK(BM_DecodeATypicalCard);

void BM_DecodeTheLargestCard(benchmark::State& state) { scanBenchDecode(state, scanBenchLargest()); }
BENCHMARK(BM_DecodeTheLargestCard);

// A new card on top of 20 in a 1400 × 900 window: the feed given its new
// list, laid out and painted.
void BM_NewCardAtopTwenty(benchmark::State& state)
{
    const ScanEntry entry = ScanEntryModelMapper::fromMap(json_reader::parse(scanBenchTypical())).toEntity();
    ScannerResult scan;
    scan.value = QStringLiteral("PASS-1001");
    const QDateTime at = QDateTime::currentDateTime();
    std::vector<ScanFeedItem> feed;
    for (int i = 0; i < 20; ++i) {
        feed.push_back(ScanFeedItems::Success{i, scan, at, entry});
    }
    std::vector<double> millis;
    int next = 20;
    QScrollArea window;
    window.resize(1400, 900);
    window.setWidgetResizable(true);
    auto* list = new ScanFeedList(ScanFeedActions{[](int) {}, [](int) {}, {}});
    window.setWidget(list);
    list->setFeed(feed);
    window.show();
    QApplication::processEvents();
    QPixmap frame(window.size());
    for (auto _ : state) {
        feed.insert(feed.begin(), ScanFeedItems::Success{next++, scan, at, entry});
        feed.resize(20);
        QElapsedTimer clock;
        clock.start();
        list->setFeed(feed);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.render(&frame);
        millis.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    scanBenchPercentiles(state, std::move(millis), "ms");
}
BENCHMARK(BM_NewCardAtopTwenty)->Unit(benchmark::kMillisecond);

// A back-end that never answers: the modal stays on its loading card.
class ScanBenchSilentDesk final : public EmployeeScannerRepository {
public:
    struct Never {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };
    QCoro::Task<Result<ScanEntry>> resolveScan(ResolveScanParams) override
    {
        co_await Never{};
        co_return ScanEntry{};
    }
    QCoro::Task<Result<QUrl>> actionUrl(CodeActionParams) override { co_return QUrl(); }
};

// A key press and its release, as the keyboard delivers them.
void scanBenchKey(QWidget* to, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &release);
}

QWidget* scanBenchOpenModal()
{
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() == QLatin1String("scanSingleModal") && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

// A code typed at a wedge's pace on the single-scan desk: from its Enter to
// the modal's loading card painted.
void BM_WedgeEnterToTheModalsLoadingCard(benchmark::State& state)
{
    QTemporaryDir dir;
    auto dao = std::make_shared<PreferencesDao>(bench::await(PreferencesStore::open(dir.filePath(QStringLiteral("p.json")))));
    auto prefs = std::make_shared<ScannerPrefs>(dao, QStringLiteral("emp_scanner"));
    bench::await(prefs->continuous().set(false));
    std::vector<double> millis;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bloc = makeHolder<EmployeeScannerBloc>(
            std::make_shared<ResolveScanUseCase>(std::make_shared<ScanBenchSilentDesk>()), prefs);
        auto page = std::make_unique<EmployeeScannerPage>(EmployeeScannerPage::Deps{.bloc = bloc});
        page->resize(1400, 900);
        page->show();
        while (!bloc->arbiter() || bloc->state().isIdle()) {
            QApplication::processEvents();
        }
        const QString code = QStringLiteral("PASS-%1").arg(1000 + round++);
        for (const QChar c : code) {
            scanBenchKey(page.get(), c.isDigit() ? Qt::Key_0 + c.digitValue() : c == u'-' ? Qt::Key_Minus : Qt::Key_A + (c.unicode() - 'A'),
                         QString(c));
            QThread::msleep(8);
        }
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        scanBenchKey(page.get(), Qt::Key_Return, QStringLiteral("\r"));
        QWidget* modal = nullptr;
        while (!(modal = scanBenchOpenModal()) || !modal->findChild<ScanFeedLoadingCard*>()) {
            QApplication::processEvents();
            if (clock.elapsed() > 5000) {
                state.SkipWithError("the modal did not open");
                return;
            }
        }
        QPixmap frame(page->size());
        page->window()->render(&frame);
        millis.push_back(double(clock.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        if (ModalRoute* route = ModalRoute::of(modal)) {
            route->close();
        }
        page.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    scanBenchPercentiles(state, std::move(millis), "ms");
}
BENCHMARK(BM_WedgeEnterToTheModalsLoadingCard)->Unit(benchmark::kMillisecond)->Iterations(20);

// The desk ready for a code, wide (1400 × 900) and compact (600 × 900): one
// frame of the orb's animation, painted as it asks (the orb and whatever it
// lies on, on the wide desk the panel's glass card). Every frame of the wait
// costs this, and the event loop answers nothing else meanwhile.
void scanBenchOrbFrame(benchmark::State& state, QSize size)
{
    QTemporaryDir dir;
    auto dao = std::make_shared<PreferencesDao>(bench::await(PreferencesStore::open(dir.filePath(QStringLiteral("p.json")))));
    auto prefs = std::make_shared<ScannerPrefs>(dao, QStringLiteral("emp_scanner"));
    bench::await(prefs->continuous().set(true));
    auto bloc = makeHolder<EmployeeScannerBloc>(std::make_shared<ResolveScanUseCase>(std::make_shared<ScanBenchSilentDesk>()),
                                                prefs);
    auto page = std::make_unique<EmployeeScannerPage>(EmployeeScannerPage::Deps{.bloc = bloc});
    page->resize(size);
    page->show();
    QElapsedTimer waited;
    waited.start();
    while ((!bloc->arbiter() || !bloc->state().isLive()) && waited.elapsed() < 5000) {
        QApplication::processEvents();
    }
    QWidget* orb = nullptr;
    for (QWidget* shown : page->findChildren<QWidget*>(QStringLiteral("scannerOrb"))) {
        orb = shown->isVisible() ? shown : orb;
    }
    if (!bloc->state().isLive() || !orb || !orb->isVisible()) {
        state.SkipWithError("the wide desk did not come up ready");
        return;
    }
    // Past the first paints (the card's glass among them).
    for (int i = 0; i < 3; ++i) {
        orb->repaint();
    }
    std::vector<double> millis;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        orb->repaint();
        millis.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    scanBenchPercentiles(state, std::move(millis), "ms");
}
void BM_AnOrbFrameOnTheReadyWideDesk(benchmark::State& state) { scanBenchOrbFrame(state, {1400, 900}); }
BENCHMARK(BM_AnOrbFrameOnTheReadyWideDesk)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_AnOrbFrameOnTheReadyCompactDesk(benchmark::State& state) { scanBenchOrbFrame(state, {600, 900}); }
BENCHMARK(BM_AnOrbFrameOnTheReadyCompactDesk)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
} // namespace zarvo
