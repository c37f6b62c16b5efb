// Keystroke to rows painted in the search field over 100,000 local items:
// each iteration types one character (or deletes it), filters the local
// items, resets the list and paints its viewport. Reports the 99th
// percentile per run (goal: under 16 ms), for a narrow query and for one
// every item matches.

#include "app_setup/material_context.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/inputs/app_search_field.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

using namespace zarvo;

namespace {

struct Item {
    QString name;
    QString phone;
};

const QList<Item>& items()
{
    static const QList<Item> all = [] {
        QList<Item> out;
        out.reserve(100'000);
        for (int i = 0; i < 100'000; ++i) {
            out.append({QStringLiteral("Customer %1").arg(i, 6, 10, QLatin1Char('0')),
                        QStringLiteral("05%1").arg(i, 8, 10, QLatin1Char('0'))});
        }
        return out;
    }();
    return all;
}

void key(QWidget* target, Qt::Key k, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

QList<Item> filtered(const QString& q)
{
    QList<Item> out;
    for (const Item& item : items()) {
        if (item.name.contains(q, Qt::CaseInsensitive) || item.phone.contains(q)) {
            out.append(item);
        }
    }
    return out;
}

// `precomputed`: the caller answers from lists made before the run, so only
// the field's own work (taking the list, resetting the model, painting) is
// timed.
void run(benchmark::State& state, const QString& base, QChar extra, bool precomputed = false)
{
    QWidget window;
    LocaleScope::install(&window, QLocale(QLocale::English));
    ThemeScope::install(&window, MaterialContext::buildDynamicTheme(&window, QLocale(QLocale::English), false,
                                                                    std::nullopt, false));
    auto* column = new QVBoxLayout(&window);
    AppSearchField<Item>::Args args;
    args.common.semanticLabel = QStringLiteral("Customer");
    // The remote search stays out of the measurement.
    args.common.debounce = std::chrono::hours(1);
    std::map<QString, QList<Item>> ready;
    if (precomputed) {
        ready[base] = filtered(base);
        ready[base + extra] = filtered(base + extra);
    }
    args.localResults = [precomputed, ready](const QString& q) -> std::optional<QList<Item>> {
        if (precomputed) {
            const auto found = ready.find(q);
            return found != ready.end() ? found->second : QList<Item>{};
        }
        return filtered(q);
    };
    args.onSearch = [](const QString&) -> QCoro::Task<QList<Item>> { co_return QList<Item>{}; };
    args.resultBuilder = [](const Item& item) { return AppSearchRow{item.name, item.phone}; };
    auto* field = new AppSearchField<Item>(std::move(args), &window);
    column->addWidget(field);
    column->addStretch(1);
    window.resize(480, 400);
    window.show();
    QApplication::processEvents();
    QLineEdit* edit = field->input()->lineEdit();
    edit->setFocus();
    edit->setText(base);
    Q_EMIT edit->textEdited(base);
    QApplication::processEvents();

    std::vector<double> ms;
    bool typed = false;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (typed) {
            key(edit, Qt::Key_Backspace, QString());
        } else {
            key(edit, Qt::Key_A, QString(extra));
        }
        typed = !typed;
        field->list()->viewport()->repaint();
        QApplication::sendPostedEvents();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(field->shownCount());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
        state.counters["rows"] = field->shownCount();
    }
}

// "Customer 09999" then "Customer 099999": a handful of rows.
void BM_SearchFieldKeystrokeNarrow(benchmark::State& state) { run(state, QStringLiteral("Customer 09999"), u'9'); }
// "Custome" then "Customer": all 100,000 match.
void BM_SearchFieldKeystrokeAllMatch(benchmark::State& state) { run(state, QStringLiteral("Custome"), u'r'); }
// The same with the caller's filtering taken out.
void BM_SearchFieldKeystrokeAllMatchFieldOnly(benchmark::State& state)
{
    run(state, QStringLiteral("Custome"), u'r', true);
}

} // namespace

BENCHMARK(BM_SearchFieldKeystrokeNarrow)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_SearchFieldKeystrokeAllMatch)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_SearchFieldKeystrokeAllMatchFieldOnly)->Unit(benchmark::kMillisecond)->Iterations(200);
