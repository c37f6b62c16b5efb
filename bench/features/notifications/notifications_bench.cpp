// The notifications list at 5,000 loaded: a realtime notification put at
// the top and painted, and the list scrolled frame by frame.

#include "features/notifications/application/notification_operations_bloc.h"
#include "features/notifications/application/notifications_stream_bloc.h"
#include "features/notifications/data/notification_models.h"
#include "features/notifications/domain/notification_use_cases.h"
#include "features/notifications/domain/notifications_repository.h"
#include "features/notifications/view/notification_views.h"
#include "support/bench_percentiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace zarvo {
namespace {

// Numbers set the date as well as the id: 40 in a row share a day and higher numbers are older, so
// 85 gives 85 / 40 = 2 days before 2026-12-31, that is 2026-12-29.
NotificationPtr informationNumbered(int i)
{
    const std::string at = QDate(2026, 12, 31).addDays(-(i / 40)).toString(Qt::ISODate).toStdString() + "T09:30:00";
    const Json map = {{"id", QStringLiteral("ntf-%1").arg(i).toStdString()},
                      {"type", "flutter-information"},
                      {"icon", "info"},
                      {"version", "1"},
                      {"title", {{"en", QStringLiteral("Shelf count %1").arg(i).toStdString()}, {"ar", "جرد الرف"}}},
                      {"message",
                       {{"en", "Count shelf 4 before the evening shift and report any gap."},
                        {"ar", "اجرد الرف ٤ قبل الوردية المسائية وأبلغ عن أي نقص."}}},
                      {"metadata",
                       {{"priority", i % 3 ? "medium" : "high"},
                        {"created_at", at},
                        {"updated_at", at}}}};
    // Going through the wire decoder means these entities take the same path as a decoded map, not
    // a hand-built shortcut.
    return notification_wire::notificationEntityFromMap(map);
}

// Answers the first page with every notification it holds, in one page.
class HeldNotifications final : public NotificationsRepository {
public:
    explicit HeldNotifications(int count)
    {
        // Counts down, so with 5,000 the list starts at ntf-5000 and ends at ntf-1; a count of
        // zero leaves it empty.
        for (int i = count; i > 0; --i) {
            m_items.push_back(informationNumbered(i));
        }
    }
    QCoro::Task<Result<NotificationResponseEntity>> getNotifications(PageRequest) override
    {
        // The request is ignored, so whatever page is asked for gets the full list; m_items itself
        // stays unchanged for a later call.
        co_return NotificationResponseEntity{NotificationsListEntity{m_items, std::nullopt}, int(m_items.size())};
    }
    QCoro::Task<Result<Json>> markAllAsRead() override { co_return Json::object(); }
    QCoro::Task<Result<Json>> sendResponse(SendNotificationResponseParams) override { co_return Json::object(); }
    QCoro::Task<Result<UserFileRespModel>> getUserFile(QString) override { co_return UserFileRespModel{}; }

private:
    std::vector<NotificationPtr> m_items;
};

struct ListAt {
    std::shared_ptr<NotificationOperationsBloc> operations;
    std::shared_ptr<NotificationsStramBloc> list;
    std::unique_ptr<NotificationListContent> content;
    OptionNotifier notifier;

    explicit ListAt(int count)
    {
        const auto repository = std::make_shared<HeldNotifications>(count);
        // The operations holder has to exist first, because the list holder is constructed with
        // it; both work over the one repository.
        operations = makeHolder<NotificationOperationsBloc>(std::make_shared<GetUploadedFilesUsecase>(repository),
                                                            std::make_shared<NotificationMarkAllReadUseCase>(repository),
                                                            std::make_shared<NotificationSendResponseUseCase>(repository));
        list = makeHolder<NotificationsStramBloc>(std::make_shared<GetNotificationsListUseCase>(repository), operations,
                                                  nullptr);
        list->start();
        NotificationScreenDeps deps;
        deps.list = list;
        deps.operations = operations;
        content = std::make_unique<NotificationListContent>(deps, &notifier,
                                                            NotificationListContent::Options{.scope = NotifScope::all});
        content->resize(480, 900);
        content->show();
        // The load finishes through the event loop, so it is pumped here until the state holds the
        // full count. Nothing else ends the loop: the repository must deliver that many.
        while (list->state().listFor(NotifScope::all).items().size() < std::size_t(count)) {
            QCoreApplication::processEvents();
        }
        // One more turn after the state is full, for work the last change left queued, so it does
        // not fall into the first timed frame.
        QCoreApplication::processEvents();
    }
    ~ListAt()
    {
        // The content holds a pointer to notifier, which is declared after it and would be
        // destroyed before it by default; resetting here drops the content while notifier and both
        // holders are still alive.
        content.reset();
        list->close();
        operations->close();
    }
};

// Renders the widget and its children synchronously into a new pixmap, so the allocation is part
// of each timed frame.
void paintNow(QWidget& widget)
{
    QPixmap frame(widget.size());
    widget.render(&frame);
}

void BM_NotificationsRealtimeInsertAtFiveThousand(benchmark::State& state)
{
    ListAt at(5000);
    // Starts far above the held ids 1 to 5000, so each inserted notification has an id not yet in
    // the list.
    int next = 100'000;
    std::vector<double> millis;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // Taken before the add, since it is the size to wait for: 5,000 held gives 5,001. The list
        // keeps its inserts, so each repetition starts one longer.
        const std::size_t want = at.list->state().listFor(NotifScope::all).items().size() + 1;
        at.list->add(NotificationsStreamEvents::RealTimeUpdate{informationNumbered(next++), true});
        while (at.list->state().listFor(NotifScope::all).items().size() < want) {
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        paintNow(*at.content);
        millis.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    bench::reportPercentiles(state, millis);
    state.counters["rows_made"] = double(at.content->rowsMade());
}
// The fixed 40 repetitions keep the list between 5,000 and 5,040 rows, so the figure still
// describes that size.
BENCHMARK(BM_NotificationsRealtimeInsertAtFiveThousand)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_NotificationsScrollFrameAtFiveThousand(benchmark::State& state)
{
    ListAt at(5000);
    auto* scroll = at.content->findChild<QScrollArea*>();
    // QScrollBar clamps what it is set to: with a maximum of 1,010, a step from 1,000 lands on
    // 1,010, and the next frame returns to 0.
    QScrollBar* bar = scroll->verticalScrollBar();
    std::vector<double> millis;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // 40 px a frame down the list, back to the top at its end.
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + 40);
        QCoreApplication::processEvents();
        paintNow(*at.content);
        millis.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    bench::reportPercentiles(state, millis);
    state.counters["rows_made"] = double(at.content->rowsMade());
}
// 600 frames of 40 px travel at most 24,000 px, so a longer list is not scrolled to its end.
BENCHMARK(BM_NotificationsScrollFrameAtFiveThousand)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
} // namespace zarvo
