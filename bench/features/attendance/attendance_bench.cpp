// The attendance feature's speed goals: a history of 3,660 records (122 days
// of 30, every kind, in reverse order within each day) read from its text,
// decoded and each day sorted (goal: under 30 ms; the device's zone is looked
// up per date, not per record); and a roster page of 12 appended to 2,000
// loaded rows (goal: under 10 ms); and the location's history grid of 2,000
// cards in a 1280 window (three columns), English and Arabic: a page of 12
// appended to it (goal: under 10 ms) and one frame of scrolling (goal:
// under 8 ms).

#include "core/helpers/json_reader.h"
#include "features/attendance/data/attendance_history_decoder.h"
#include "features/attendance/domain/attendance_entities.h"
#include "core/state/paged_async.h"
#include "features/attendance/view/location_attendance_screen.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPixmap>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace zarvo {
namespace {

std::string historyText()
{
    Json days = Json::object();
    const QDate first(2026, 1, 1);
    qint64 id = 1;
    for (int d = 0; d < 122; ++d) {
        const QDate date = first.addDays(d);
        Json records = Json::array();
        for (int r = 29; r >= 0; --r) {
            const QString start = QStringLiteral("%1T%2:%3:00").arg(date.toString(QStringLiteral("yyyy-MM-dd"))).arg(r % 24, 2, 10, QLatin1Char('0')).arg(r, 2, 10, QLatin1Char('0'));
            Json attendance{{"type", r % 3 == 0 ? "fixed" : (r % 3 == 1 ? "flexible" : "ad-hoc")},
                            {"id", id++},
                            {"scanned_from", "Main branch"},
                            {"start", start.toStdString()},
                            {"end", nullptr},
                            {"status", "on-time"}};
            Json record{{"type", attendance["type"]}, {"attendance", attendance}};
            if (r % 3 == 0) {
                record["slot"] = {{"id", r}, {"start", QStringLiteral("%1:00:00").arg(r % 24, 2, 10, QLatin1Char('0')).toStdString()},
                                  {"end", "23:00:00"}, {"ends_next_day", 0}, {"period", "day"}};
            } else if (r % 3 == 1) {
                record["breaks"] = Json::array();
            }
            records.push_back(record);
        }
        days[date.toString(QStringLiteral("yyyy-MM-dd")).toStdString()] = {
            {"dayOfWeek", "Monday"}, {"schedule", nullptr}, {"attendance_records", records}, {"status", "complete"}};
    }
    return Json{{"status", "success"},
                {"attendance_records", days},
                {"status_counts", Json::object()},
                {"pagination", {{"next_page_url", nullptr}, {"prev_page_url", nullptr}}}}
        .dump();
}

void BM_AttendanceDecode3660Records(benchmark::State& state)
{
    const std::string text = historyText();
    for (auto _ : state) {
        const EmpAttendanceHist history = attendanceHistoryFromJson(json_reader::parse(text));
        benchmark::DoNotOptimize(history.attendanceRecords.size());
    }
}
BENCHMARK(BM_AttendanceDecode3660Records)->Unit(benchmark::kMillisecond);

void BM_AttendanceRosterAppendPageTo2000(benchmark::State& state)
{
    std::vector<AttendanceRecordEntity> loaded(2000);
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        loaded[i].userId = qint64(i);
        loaded[i].userDetails.name = QStringLiteral("Employee %1").arg(i);
    }
    const auto list = PagedAsync<AttendanceRecordEntity>::loaded(loaded, PageMeta::url(QStringLiteral("https://h/next")));
    const std::vector<AttendanceRecordEntity> page(12, loaded.front());
    for (auto _ : state) {
        std::vector<AttendanceRecordEntity> items = list.itemsOrEmpty();
        items.insert(items.end(), page.begin(), page.end());
        const auto next = PagedAsync<AttendanceRecordEntity>::loaded(std::move(items), PageMeta::url(std::nullopt));
        benchmark::DoNotOptimize(next == list);
    }
}
BENCHMARK(BM_AttendanceRosterAppendPageTo2000)->Unit(benchmark::kMillisecond);

std::vector<AttendanceRecordEntity> attendanceHistoryCards(int count)
{
    std::vector<AttendanceRecordEntity> cards(static_cast<std::size_t>(count));
    const QDateTime first(QDate(2026, 1, 1), QTime(8, 0));
    for (int i = 0; i < count; ++i) {
        AttendanceRecordEntity& card = cards[std::size_t(i)];
        card.userId = i % 40;
        card.employeeId = QString::number(1000 + i % 40);
        card.userDetails.name = i % 2 ? QStringLiteral("Employee %1").arg(i % 40) : QStringLiteral("سلطان الحربي %1").arg(i % 40);
        card.status = i % 5 == 0 ? QStringLiteral("late") : QStringLiteral("on-time");
        card.start = first.addSecs(qint64(i) * 3600);
        card.end = card.start.addSecs(8 * 3600 + 900);
        card.date = card.start;
        card.workingHours = AttendanceRecordEntity::calculateHours(card.start, card.end);
    }
    return cards;
}

// The history's list alone, laid out as on the wide location screen: seven
// tenths of a 1280 window (the roster takes the rest), three columns.
struct AttendanceHistoryGridHost {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    AppPagedList* list = nullptr;

    explicit AttendanceHistoryGridHost(bool arabic)
    {
        window->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        window->resize(1280, 900);
        auto* row = new QHBoxLayout(window.get());
        AppPagedListOptions options;
        options.row = LocationAttendanceScreen::historyPainter(window.get());
        list = new AppPagedList(std::move(options));
        LocationAttendanceScreen::layOutAsHistoryGrid(list->listView());
        row->addWidget(list, 1);
        row->addSpacing(1280 * 3 / 10);
        window->show();
        QCoreApplication::processEvents();
    }
    void show(std::vector<AttendanceRecordEntity> cards, bool more)
    {
        list->setState(PagedAsync<AttendanceRecordEntity>::loaded(
            std::move(cards), PageMeta::url(more ? std::optional(QStringLiteral("https://h/next")) : std::nullopt)));
        QCoreApplication::processEvents();
    }
};

void BM_AttendanceHistoryGridAppendPage(benchmark::State& state)
{
    AttendanceHistoryGridHost host(state.range(0) != 0);
    const std::vector<AttendanceRecordEntity> loaded = attendanceHistoryCards(2000);
    std::vector<AttendanceRecordEntity> more = attendanceHistoryCards(2012);
    // Resets while appending (the untimed return to 2,000 cards is one).
    int resets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host.show(loaded, true);
        const int before = host.list->listView()->pagedModel()->resets();
        state.ResumeTiming();
        host.show(more, false);
        // The appended cards laid out, as the next frame needs them.
        benchmark::DoNotOptimize(host.list->listView()->visualRect(host.list->listView()->model()->index(2011, 0)));
        resets += host.list->listView()->pagedModel()->resets() - before;
    }
    state.counters["resets"] = double(resets);
}
BENCHMARK(BM_AttendanceHistoryGridAppendPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AttendanceHistoryGridScrollFrame(benchmark::State& state)
{
    AttendanceHistoryGridHost host(state.range(0) != 0);
    host.show(attendanceHistoryCards(2000), false);
    QAbstractScrollArea* area = host.list->listView();
    QScrollBar* bar = area->verticalScrollBar();
    // About two rows of cards a frame, back to the top at the end.
    const int step = 2 * host.list->listView()->gridSize().height();
    int value = 0;
    for (auto _ : state) {
        value = value + step > bar->maximum() ? 0 : value + step;
        bar->setValue(value);
        const QPixmap frame = area->viewport()->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
    state.counters["columns"] = double(area->viewport()->width() / std::max(1, host.list->listView()->gridSize().width()));
}
BENCHMARK(BM_AttendanceHistoryGridScrollFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zarvo
