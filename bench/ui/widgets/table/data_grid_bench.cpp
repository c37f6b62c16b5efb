// The data grid's speed goals on 10,000 rows × 8 columns: a model reset plus
// the first paint (under 50 ms), one scrolled frame (under 8 ms), sorting by
// a number column and by an Arabic text column (under 30 ms), and comparing
// the rows of an owner's rebuild that changed nothing (under 5 ms).

#include "ui/layout/scopes.h"
#include "ui/widgets/table/app_data_grid.h"
#include "support/bench_data_grid.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

using namespace zarvo;

namespace {

// Times a data grid in an Arabic-locale window against generated rows that are the same on every
// run. Each benchmark builds its own Fixture, whose grid starts with the shared columns and no
// rows, and then fills the model through resetRows. The loops then repeat one operation: reset and
// paint, scroll and paint, sort, or hand over an equal list. Inputs alternate or move between
// passes, except in the rebuild benchmark, where equality is the point.
constexpr int kRows = 10000;

QList<AppGridColumn> columns()
{
    QList<AppGridColumn> out{AppDataColumn::createNumberColumn(QStringLiteral("_id"), QStringLiteral("#"))};
    out.append(AppDataColumn::createTextColumn(QStringLiteral("name_ar"), QStringLiteral("الاسم")));
    out.append(AppDataColumn::createTextColumn(QStringLiteral("name_en"), QStringLiteral("Name")));
    out.append(AppDataColumn::createTextColumn(QStringLiteral("sku"), QStringLiteral("SKU")));
    out.append(AppDataColumn::createNumberColumn(QStringLiteral("qty"), QStringLiteral("Quantity")));
    out.append(AppDataColumn::createNumberColumn(QStringLiteral("price"), QStringLiteral("Price"),
                                                 {.numberFormat = QStringLiteral("#,##0.00")}));
    out.append(AppDataColumn::createTextColumn(QStringLiteral("category"), QStringLiteral("Category")));
    out.append(AppDataColumn::createTextColumn(QStringLiteral("status"), QStringLiteral("Status")));
    for (AppGridColumn& c : out) {
        c.enableSorting = true;
    }
    return out;
}

// 7919 shares no factor with 10,000, so mix takes each value from 0 to 9,999 once, in scattered
// order. For i = 1 and salt 0, mix is 7919, which gives the eighth Arabic word, quantity 227 and
// price 729.75. Another salt shifts mix but leaves _id and sku alone. The largest product, 9,999 *
// 7919, still fits an int; check that again before raising kRows.
QList<AppGridRow> rows(int salt = 0)
{
    static const QStringList arabic{QStringLiteral("قهوة عربية"), QStringLiteral("تمر سكري"), QStringLiteral("زعفران"),
                                    QStringLiteral("هيل"),        QStringLiteral("ماء ورد"), QStringLiteral("عسل سدر"),
                                    QStringLiteral("أرز بسمتي"),  QStringLiteral("بخور عود")};
    QList<AppGridRow> out;
    out.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        const int mix = (i * 7919 + salt) % kRows;
        out.append(AppGridRow{{QStringLiteral("_id"), i + 1},
                              {QStringLiteral("name_ar"),
                               QString(arabic.at(mix % arabic.size()) + u' ' + QString::number(mix))},
                              {QStringLiteral("name_en"), QStringLiteral("Item %1").arg(mix)},
                              {QStringLiteral("sku"), QStringLiteral("SKU-%1").arg(i, 5, 10, QChar(u'0'))},
                              {QStringLiteral("qty"), (mix * 31) % 997},
                              {QStringLiteral("price"), double(mix % 5000) / 4.0},
                              {QStringLiteral("category"), QStringLiteral("Pantry")},
                              {QStringLiteral("status"), i % 3 == 0 ? QStringLiteral("Active") : QStringLiteral("Low")}});
    }
    return out;
}

// The options are built by a lambda called on the spot, because the base class needs them before
// the constructor body runs.
struct Fixture : bench::DataGridWindow {
    Fixture() : DataGridWindow(QLocale::Arabic, [] {
          AppDataGridOptions options;
          options.columns = columns();
          options.rows = {};
          return options;
      }())
    {
    }
};

void BM_ResetAndFirstPaint(benchmark::State& state)
{
    Fixture f;
    const QList<AppGridRow> a = rows(1);
    const QList<AppGridRow> b = rows(2);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        // The two lists differ in every row's names, so no pass resets the model to the content it
        // already shows.
        f.grid->model()->resetRows(flip ? a : b);
        f.paint();
    }
}
BENCHMARK(BM_ResetAndFirstPaint)->Unit(benchmark::kMillisecond);

void BM_ScrollFrame(benchmark::State& state)
{
    Fixture f;
    f.grid->model()->resetRows(rows());
    QScrollBar* bar = f.grid->view()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 200;
        // The product is formed before the modulo, so step 1 asks for 1,628 and step 2 for 3,256,
        // wrapped at the bar's maximum. A maximum of 0 becomes 1 to avoid a modulo by zero.
        bar->setValue(step * 37 * 44 % std::max(1, bar->maximum()));
        f.paint();
    }
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond);

// Quantities run from 0 to 996, so ten or eleven rows share each value and the sort meets many
// ties. The direction flips so that no pass asks for the order already in place.
void BM_SortNumbers(benchmark::State& state)
{
    Fixture f;
    f.grid->model()->resetRows(rows());
    bool ascending = false;
    for (auto _ : state) {
        ascending = !ascending;
        f.grid->sortBy(QStringLiteral("qty"), ascending ? GridSort::ascending : GridSort::descending);
    }
}
BENCHMARK(BM_SortNumbers)->Unit(benchmark::kMillisecond);

// Each of the eight words begins 1,250 names, so many comparisons are decided only by the number
// after the word.
void BM_SortArabicText(benchmark::State& state)
{
    Fixture f;
    f.grid->model()->resetRows(rows());
    bool ascending = false;
    for (auto _ : state) {
        ascending = !ascending;
        f.grid->sortBy(QStringLiteral("name_ar"), ascending ? GridSort::ascending : GridSort::descending);
    }
}
BENCHMARK(BM_SortArabicText)->Unit(benchmark::kMillisecond);

void BM_CompareRowsOnRebuild(benchmark::State& state)
{
    Fixture f;
    const QList<AppGridRow> shown = rows();
    f.grid->model()->resetRows(shown);
    for (auto _ : state) {
        // An owner's rebuild hands a fresh but equal list; the grid compares
        // and touches nothing.
        state.PauseTiming();
        // Generated anew instead of copied from shown: a QList copy shares its storage, and an
        // equality test could then finish without reading a row.
        QList<AppGridRow> rebuilt = rows();
        state.ResumeTiming();
        f.grid->setRows(std::move(rebuilt));
        // Inside the timed part, so events that setRows posts count towards the result.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_CompareRowsOnRebuild)->Unit(benchmark::kMillisecond);

} // namespace
