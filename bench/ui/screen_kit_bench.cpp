// The screen kit's speed goals: a 50-row page appended to a list of 10,000
// rows (no model reset, under 2 ms), one scrolled frame of that list (under
// 8 ms), and an adaptive dialog of 20 controls to its first paint (under
// 16 ms).

#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_paged_list.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <numeric>

#include <benchmark/benchmark.h>

using namespace zarvo;

namespace {

// Times live Qt widgets, keeping most of the preparation out of the measurement by doing it before
// the loop or while timing is paused. The two list benchmarks share their options, a vector of
// consecutive integers and a page record that names a further page. One grows the list through
// setState, the other only moves its scroll bar and renders. The dialog benchmark opens and closes
// a new modal on one reused window.
AppPagedListOptions rowsOptions()
{
    AppPagedListOptions o;
    o.row.height = [](const std::any&, int, int) { return 56; };
    o.row.paint = [](QPainter* p, const QStyleOptionViewItem& option, const std::any& row, int) {
        p->drawText(option.rect.adjusted(12, 0, -12, 0), Qt::AlignVCenter, QString::number(std::any_cast<int>(row)));
    };
    // Does nothing, so a request for more rows cannot change the list in the middle of a
    // measurement.
    o.onLoadMore = [] {};
    return o;
}

std::vector<int> firstRows(int n)
{
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

PageMetaPtr more()
{
    auto m = std::make_shared<PaginationEntity>();
    m->current = 1;
    if (true) {
        m->nextPageUrlValue = QStringLiteral("?page=") + QString::number(1 + 1);
    }
    return m;
}

// Each pass keeps the earlier rows as an unchanged prefix and adds 50, so the list grows during
// the run: the first pass goes from 10,000 to 10,050 rows and the 200th ends at 20,000.
void BM_AppendPageTo10000Rows(benchmark::State& state)
{
    AppPagedList list(rowsOptions());
    list.resize(400, 800);
    list.show();
    std::vector<int> items = firstRows(10000);
    list.setState(PagedAsync<int>::loaded(items, more()));
    // Read after the first load, so a reset caused by filling the empty list is not counted
    // against the appends.
    const int resets = list.listView()->pagedModel()->resets();
    for (auto _ : state) {
        state.PauseTiming();
        const int from = int(items.size());
        std::vector<int> next = items;
        for (int i = 0; i < 50; ++i) {
            next.push_back(from + i);
        }
        auto page = PagedAsync<int>::loaded(std::move(next), more());
        state.ResumeTiming();
        list.setState(page);
        state.PauseTiming();
        items = *page.asLoaded()->items;
        state.ResumeTiming();
    }
    if (list.listView()->pagedModel()->resets() != resets) {
        state.SkipWithError("a page append reset the model");
    }
}
BENCHMARK(BM_AppendPageTo10000Rows)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_ScrollFrameAt10000Rows(benchmark::State& state)
{
    AppPagedList list(rowsOptions());
    list.resize(400, 800);
    list.show();
    list.setState(PagedAsync<int>::loaded(firstRows(10000), more()));
    QScrollBar* bar = list.listView()->verticalScrollBar();
    QPixmap frame(list.listView()->viewport()->size());
    int step = 0;
    for (auto _ : state) {
        // Stays in the first half of the range; max(1, ...) avoids a modulo by zero when nothing
        // can scroll. With a maximum of 1,000 the positions run 0, 97 and so on to 485, then 82.
        bar->setValue((step++ * 97) % std::max(1, bar->maximum() / 2));
        list.listView()->viewport()->render(&frame);
    }
}
BENCHMARK(BM_ScrollFrameAt10000Rows)->Unit(benchmark::kMicrosecond);

void BM_AdaptiveDialogOf20ControlsToFirstPaint(benchmark::State& state)
{
    AppMotion::setAnimationsDisabled(true);
    QWidget window;
    window.resize(1300, 900);
    ModalHost::install(&window, true);
    window.show();
    QPixmap frame(window.size());
    for (auto _ : state) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        for (int i = 0; i < 10; ++i) {
            column->addWidget(new QLineEdit);
            column->addWidget(new QCheckBox(QStringLiteral("Option")));
        }
        AdaptiveModalOptions options;
        options.desktop = ModalShape::dialog;
        options.title = QStringLiteral("Twenty controls");
        ModalRoute* route = AppModal::openAdaptive(&window, content, options);
        window.render(&frame);
        state.PauseTiming();
        route->close();
        // Objects released with deleteLater() wait for an event loop, and none runs between
        // passes, so their deletion is forced here, outside the timed part.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AdaptiveDialogOf20ControlsToFirstPaint)->Unit(benchmark::kMicrosecond);

} // namespace
