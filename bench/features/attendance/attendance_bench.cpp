// The attendance feature's speed goals: a history of 3,660 records (122 days
// of 30, every kind, in reverse order within each day) read from its text,
// decoded and each day sorted (goal: under 30 ms; the device's zone is looked
// up per date, not per record); and a roster page of 12 appended to 2,000
// loaded rows (goal: under 10 ms).

#include "core/helpers/json_reader.h"
#include "features/attendance/data/attendance_history_decoder.h"
#include "features/attendance/domain/attendance_entities.h"
#include "core/state/paged_async.h"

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

void BM_Decode3660Records(benchmark::State& state)
{
    const std::string text = historyText();
    for (auto _ : state) {
        const EmpAttendanceHist history = attendanceHistoryFromJson(json_reader::parse(text));
        benchmark::DoNotOptimize(history.attendanceRecords.size());
    }
}
BENCHMARK(BM_Decode3660Records)->Unit(benchmark::kMillisecond);

void BM_AppendRosterPageTo2000(benchmark::State& state)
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
BENCHMARK(BM_AppendRosterPageTo2000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zarvo
