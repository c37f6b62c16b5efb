// The order editors under load: the split's payload over 500 lines in 20
// drafts, one stepper change on a 300-line order to its repaint, and the
// catalogue picker at 600 items (a page appended, counting the cards built
// again; a scroll frame while the item pictures arrive), and a page of
// drivers appended to the assign-driver drawer's 300. Each run with a limit
// reports it as `limit_ms` beside its figure.

#include "features/orders_management/application/orders_bloc.h"
#include "features/orders_management/view/widgets/overlays/assign_driver_drawer.h"
#include "features/orders_management/view/widgets/overlays/create_sub_orders_modal.h"
#include "features/orders_management/view/widgets/overlays/edit_order_items_modal.h"
#include "features/orders_management/view/widgets/overlays/edit_order_items_picker.h"
#include "fixed_orders.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "ui/widgets/picture_source.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <ctime>
#include <qcoro/qcorotimer.h>

namespace zarvo {
namespace {

using bench::FixedOrders;

void editorsSettle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

double editorsMedian(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double editorsPercentile(std::vector<double> values, double at)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[size_t(double(values.size() - 1) * at)];
}

// CPU time of the calling thread.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

std::shared_ptr<OrdersBloc> editorsHolderOver(const std::shared_ptr<FixedOrders>& orders)
{
    OrdersUseCases useCases;
    useCases.fetchOrders = std::make_shared<FetchOrdersUseCase>(orders);
    return makeHolder<OrdersBloc>(std::move(useCases), OrdersOptionFetchers{}, nullptr);
}

// `count` saved lines over a fifth as many items; every tenth line without
// its line id (the back-end's older lines), so the payload sums some.
std::vector<OrderItemEntity> linesOf(int count)
{
    std::vector<OrderItemEntity> lines;
    for (int i = 0; i < count; ++i) {
        OrderItemEntity line;
        line.id = 1 + i % (count / 5);
        if (i % 10 != 0) {
            line.lineId = 50000 + i;
        }
        line.quantity = 1 + i % 3;
        line.name = {QStringLiteral("Arabic coffee %1").arg(i), QStringLiteral("قهوة عربية %1").arg(i)};
        line.price = QStringLiteral("10.43");
        line.priceInclTax = QStringLiteral("12.00");
        line.taxPercent = 15;
        line.total = QString::number(12.0 * double(line.quantity), 'f', 2);
        lines.push_back(std::move(line));
    }
    return lines;
}

void BM_SubOrderPayload500LinesIn20Drafts(benchmark::State& bench)
{
    const std::vector<OrderItemEntity> lines = linesOf(500);
    // Lines dealt round the drafts, as a cashier picking by section would leave them.
    std::vector<std::vector<int>> drafts(20);
    for (int i = 0; i < int(lines.size()); ++i) {
        drafts[size_t(i % 20)].push_back(i);
    }
    for (auto _ : bench) {
        size_t entries = 0;
        for (const std::vector<int>& chosen : drafts) {
            entries += subOrderItemsPayload(lines, chosen).size();
        }
        benchmark::DoNotOptimize(entries);
    }
    bench.counters["limit_ms"] = 1;
}
BENCHMARK(BM_SubOrderPayload500LinesIn20Drafts)->Unit(benchmark::kMillisecond);

void BM_StepperChangeOn300LineOrder(benchmark::State& bench)
{
    AppMotion::setAnimationsDisabled(true);
    auto orders = std::make_shared<FixedOrders>(1);
    auto bloc = editorsHolderOver(orders);
    auto order = std::make_shared<OrderEntity>(*orders->orders().front());
    order->items = linesOf(300);
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(840, 900);
    QWidget* editor = EditOrderItemsModal::content(bloc, order, OrdersCatalog{}, {}, &window);
    editor->setParent(&window);
    editor->setGeometry(window.rect());
    window.show();
    editorsSettle();
    std::vector<double> frames;
    bool up = true;
    for (auto _ : bench) {
        // The rows may be built again on a change: find the line's stepper
        // now (line 151 has its line id, so it can change).
        const QList<EditItemRow*> rows = editor->findChildren<EditItemRow*>();
        if (rows.size() < 300) {
            bench.SkipWithError("the editor did not show its lines");
            break;
        }
        QuantityStepper* stepper = rows[151]->stepper();
        const int before = stepper->value();
        QElapsedTimer timer;
        timer.start();
        (up ? stepper->plusButton() : stepper->minusButton())->activate();
        up = !up;
        editorsSettle();
        editor->repaint();
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
        const QList<EditItemRow*> after = editor->findChildren<EditItemRow*>();
        if (after.size() < 300 || after[151]->stepper()->value() == before) {
            bench.SkipWithError("the change did not reach the line");
            break;
        }
    }
    bench.counters["p50_ms"] = editorsMedian(frames);
    bench.counters["p99_ms"] = editorsPercentile(frames, 0.99);
    bench.counters["limit_ms"] = 16;
}
BENCHMARK(BM_StepperChangeOn300LineOrder)->Unit(benchmark::kMillisecond)->Iterations(30);

// Item pictures from kept files (one per item, as the picture cache keeps
// them), held until released, then each answered `spacing` after the last:
// the pictures arrive, and are decoded, while the grid scrolls.
class ArrivingPictures final : public PictureSource {
public:
    static constexpr int kItems = 700;
    explicit ArrivingPictures(std::chrono::milliseconds spacing) : m_spacing(spacing)
    {
        QImage picture(480, 270, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
            }
        }
        // A file of its own for each item, as the picture cache keeps them.
        m_clock.start();
        const QString first = m_folder.filePath(QStringLiteral("1000.png"));
        picture.save(first);
        for (int id = 1001; id < 1000 + kItems; ++id) {
            QFile::copy(first, m_folder.filePath(QString::number(id) + QStringLiteral(".png")));
        }
    }
    // A picture asked for the first time is a download: answered `spacing`
    // after the previous download's answer (or now, when the line is idle).
    // One answered before is a kept copy, answered at once, as the picture
    // cache answers a fresh file it holds. The grid builds a card's picture
    // again each time the card scrolls back in, so waits counted from the
    // release would grow with every ask and outlast the card's time on screen.
    QCoro::Task<QString> pictureFile(QUrl, QString owner) override
    {
        ++m_asked;
        while (!m_open) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        }
        const QString file = m_folder.filePath(owner + QStringLiteral(".png"));
        if (m_kept.contains(owner)) {
            ++m_answered;
            co_return file;
        }
        const qint64 now = m_clock.elapsed();
        const qint64 at = std::max(now, m_lastDownload + qint64(m_spacing.count()));
        m_lastDownload = at;
        co_await QCoro::sleepFor(std::chrono::milliseconds(at - now));
        m_kept.insert(owner);
        ++m_downloads;
        ++m_answered;
        co_return file;
    }
    [[nodiscard]] int asked() const { return m_asked; }
    [[nodiscard]] int answered() const { return m_answered; }
    [[nodiscard]] int downloads() const { return m_downloads; }
    void release() { m_open = true; }

private:
    std::chrono::milliseconds m_spacing;
    QTemporaryDir m_folder;
    QElapsedTimer m_clock;
    qint64 m_lastDownload = 0;
    QSet<QString> m_kept;
    int m_asked = 0;
    int m_answered = 0;
    int m_downloads = 0;
    bool m_open = false;
};

struct Picker {
    std::shared_ptr<FixedOrders> orders = std::make_shared<FixedOrders>(1);
    std::shared_ptr<FetchCatalogUseCase> catalog;
    OrderItemsDraft draft{linesOf(20)};
    QWidget window;
    EditOrderItemsAddTab* tab = nullptr;

    explicit Picker(int shown)
    {
        AppMotion::setAnimationsDisabled(true);
        orders->serveCatalog(shown, 30);
        catalog = std::make_shared<FetchCatalogUseCase>(orders);
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(1048, 800);
        tab = new EditOrderItemsAddTab(&draft, OrdersCatalog{.page = catalog, .categories = nullptr}, [] {}, &window,
                                       &window);
        tab->setGeometry(window.rect());
        window.show();
        editorsSettle();
    }
    [[nodiscard]] QList<QPointer<QWidget>> cards() const
    {
        QList<QPointer<QWidget>> found;
        for (QWidget* card : tab->cards()) {
            if (card->isVisible()) {
                found.push_back(card);
            }
        }
        return found;
    }
    [[nodiscard]] int stillShown(const QList<QPointer<QWidget>>& cards) const
    {
        int shown = 0;
        for (const QPointer<QWidget>& card : cards) {
            shown += card && tab->grid()->widget()->isAncestorOf(card) ? 1 : 0;
        }
        return shown;
    }
};

// One step of a wheel or a swipe.
constexpr int kScrollStep = 48;

void BM_PickerPageAppended(benchmark::State& bench)
{
    std::vector<double> appends;
    std::vector<double> plainSteps;
    int rebuilt = 0;
    int widgetsAfter = 0;
    int itemsAfter = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        auto picker = std::make_unique<Picker>(600);
        if (picker->tab->items().size() != 600) {
            bench.SkipWithError("the picker did not list 600 items");
            break;
        }
        QScrollBar* bar = picker->tab->grid()->verticalScrollBar();
        // Scrolled (and painted) to one step short of where the next page is
        // asked for, as a cashier scrolling down reaches it.
        bar->setValue(bar->maximum() - int(EditOrderItemsAddTab::kLoadMoreDistance) - 2 * kScrollStep);
        editorsSettle();
        picker->tab->repaint();
        // The same step one earlier, with no page asked for: what scrolling
        // there costs by itself.
        QElapsedTimer plain;
        plain.start();
        bar->setValue(bar->value() + kScrollStep);
        editorsSettle();
        picker->tab->repaint();
        plainSteps.push_back(double(plain.nsecsElapsed()) / 1e6);
        const QList<QPointer<QWidget>> before = picker->cards();
        bench.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        // The next step asks for the next page; the answer is at hand.
        bar->setValue(bar->value() + kScrollStep);
        editorsSettle();
        picker->tab->repaint();
        appends.push_back(double(timer.nsecsElapsed()) / 1e6);
        bench.PauseTiming();
        // The page must have landed inside the timed step.
        itemsAfter = int(picker->tab->items().size());
        widgetsAfter = int(picker->tab->cards().size());
        rebuilt = int(before.size()) - picker->stillShown(before);
        picker.reset();
        editorsSettle();
        bench.ResumeTiming();
    }
    bench.counters["p50_ms"] = editorsMedian(appends);
    bench.counters["limit_ms"] = 3;
    bench.counters["items_after"] = itemsAfter;
    bench.counters["card_widgets_after"] = widgetsAfter;
    bench.counters["plain_step_p50_ms"] = editorsMedian(plainSteps);
    bench.counters["old_cards_rebuilt"] = rebuilt;
    bench.counters["rebuilt_limit"] = 0;
}
BENCHMARK(BM_PickerPageAppended)->Unit(benchmark::kMillisecond)->Iterations(5);

std::vector<DriverEntity> driversUpTo(int count)
{
    std::vector<DriverEntity> drivers;
    for (int i = 0; i < count; ++i) {
        drivers.push_back(DriverEntity{.id = 1000 + i,
                                       .name = QStringLiteral("سائق %1").arg(i),
                                       .phoneNumber = QStringLiteral("+96650%1").arg(1000000 + i)});
    }
    return drivers;
}

void BM_DriverPageAppended(benchmark::State& bench)
{
    std::vector<double> appends;
    int rebuilt = 0;
    int shownBefore = 0;
    int widgetsAfter = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        QWidget window;
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(480, 640);
        DriversSection drivers;
        drivers.list = PagedAsync<DriverEntity>::loaded(driversUpTo(300), nullptr);
        auto* drawer = new AssignDriverDrawer({.drivers = drivers}, &window);
        drawer->setGeometry(window.rect());
        window.show();
        editorsSettle();
        QScrollBar* bar = drawer->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum() - AssignDriverDrawer::kLoadMoreDistance);
        editorsSettle();
        drawer->repaint();
        QList<QPointer<QWidget>> before;
        for (QWidget* card : drawer->cards()) {
            if (card->isVisibleTo(drawer)) {
                before.push_back(card);
            }
        }
        drivers.list = PagedAsync<DriverEntity>::loaded(driversUpTo(315), nullptr);
        bench.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        drawer->setDrivers(drivers);
        editorsSettle();
        drawer->repaint();
        appends.push_back(double(timer.nsecsElapsed()) / 1e6);
        bench.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shownBefore = int(before.size());
        rebuilt = 0;
        for (const QPointer<QWidget>& card : before) {
            rebuilt += card && card->isVisibleTo(drawer) ? 0 : 1;
        }
        widgetsAfter = int(drawer->cards().size());
        bench.ResumeTiming();
    }
    bench.counters["p50_ms"] = editorsMedian(appends);
    bench.counters["cards_shown_before"] = shownBefore;
    bench.counters["shown_cards_rebuilt"] = rebuilt;
    bench.counters["card_widgets_after"] = widgetsAfter;
}
BENCHMARK(BM_DriverPageAppended)->Unit(benchmark::kMillisecond)->Iterations(9);

// One display refresh at 60 Hz, in whole milliseconds.
constexpr qint64 kFrameInterval = 16;

void BM_PickerScrollFrameWithImagesArriving(benchmark::State& bench)
{
    auto pictures = std::make_shared<ArrivingPictures>(std::chrono::milliseconds(1));
    installPictureSources({.itemPictures = pictures});
    {
        Picker picker(600);
        QScrollBar* bar = picker.tab->grid()->verticalScrollBar();
        const int turn = bar->maximum() / 2;
        pictures->release();
        // The held requests take their turns before the first frame: their
        // wake-ups are this source's, not the grid's.
        while (pictures->answered() < pictures->asked()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        std::vector<double> frames;
        // The screen thread's own time in each frame: a frame much longer
        // than this waited for the core (the picture decoders or anything
        // else on it), not for our work.
        std::vector<double> onThread;
        int step = kScrollStep;
        // Frames painted with at least one picture drawn, and pictures that
        // came in (answered by the source) while the grid scrolled.
        int framesWithPictures = 0;
        const int answeredBefore = pictures->answered();
        for (auto _ : bench) {
            const double cpuBefore = threadCpuMs();
            QElapsedTimer timer;
            timer.start();
            if (bar->value() + step > turn || bar->value() + step < 0) {
                step = -step;
            }
            bar->setValue(bar->value() + step);
            editorsSettle();
            picker.tab->repaint();
            frames.push_back(double(timer.nsecsElapsed()) / 1e6);
            onThread.push_back(threadCpuMs() - cpuBefore);
            // A scroll paints once a display refresh; the screen thread
            // spins its event loop till the next one, as in the product,
            // and the arriving pictures land and decode in that time.
            const qint64 rest = kFrameInterval - timer.elapsed();
            if (rest > 0) {
                QEventLoop idle;
                QTimer::singleShot(std::chrono::milliseconds(rest), Qt::PreciseTimer, &idle, &QEventLoop::quit);
                idle.exec();
            }
            for (const ImageThumb* thumb : picker.tab->grid()->widget()->findChildren<ImageThumb*>()) {
                if (thumb->isVisible() && thumb->state() == PictureState::shown) {
                    ++framesWithPictures;
                    break;
                }
            }
        }
        const int arrivedWhileScrolling = pictures->answered() - answeredBefore;
        int shown = 0;
        int waiting = 0;
        int failed = 0;
        for (const ImageThumb* thumb : picker.tab->grid()->widget()->findChildren<ImageThumb*>()) {
            if (!thumb->isVisible()) {
                continue;
            }
            shown += thumb->state() == PictureState::shown ? 1 : 0;
            waiting += thumb->state() == PictureState::loading ? 1 : 0;
            failed += thumb->state() == PictureState::failed ? 1 : 0;
        }
        bench.counters["pictures_failed"] = failed;
        bench.counters["pictures_downloaded"] = pictures->downloads();
        bench.counters["pictures_arrived_while_scrolling"] = arrivedWhileScrolling;
        bench.counters["frames_with_pictures"] = framesWithPictures;
        bench.counters["pictures_waiting"] = waiting;
        bench.counters["p50_ms"] = editorsMedian(frames);
        bench.counters["p99_ms"] = editorsPercentile(frames, 0.99);
        bench.counters["thread_p50_ms"] = editorsMedian(onThread);
        bench.counters["thread_p99_ms"] = editorsPercentile(onThread, 0.99);
        bench.counters["limit_ms"] = 8;
        // The frames over the limit, and the screen thread's own time in them.
        std::vector<double> slowOnThread;
        for (size_t i = 0; i < frames.size(); ++i) {
            if (frames[i] > 8) {
                slowOnThread.push_back(onThread[i]);
            }
        }
        bench.counters["frames_over_limit"] = double(slowOnThread.size());
        bench.counters["over_limit_thread_p50_ms"] = editorsMedian(slowOnThread);
        bench.counters["pictures_shown"] = shown;
        bench.counters["items"] = double(picker.tab->items().size());
        bench.counters["card_widgets"] = double(picker.tab->cards().size());
    }
    installPictureSources({});
}
BENCHMARK(BM_PickerScrollFrameWithImagesArriving)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
} // namespace zarvo
