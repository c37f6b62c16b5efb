// The chat and the list at their sizes: a thread of 1,000 comments and 20
// local messages laid out and painted the first time, then scrolled frame
// by frame; and realtime frames (a comment, a ticket change) applied to a
// loaded list of 2,000 tickets at 100 a second. Each run reports its limit
// as `limit_ms` beside its figures, and the samples over it as `over_limit`:
// a first paint under 50 ms, a scroll frame's p99 under 8 ms, no realtime
// frame over 16 ms.

#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/view/chat_view.h"
#include "support/bench_percentiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace zarvo {
namespace {

// Only reports: a sample over the limit raises a counter and does not fail the run. A sample
// exactly at the limit is not counted, and both the samples and the limit must be in milliseconds.
void reportLimit(benchmark::State& state, const std::vector<double>& millis, double limit)
{
    state.counters["limit_ms"] = limit;
    state.counters["over_limit"] = double(std::count_if(millis.begin(), millis.end(), [limit](double ms) { return ms > limit; }));
}

// Comments run from newest to oldest: the first has id 1000, and each later one has the next lower
// id and is a minute older. Odd and even comments alternate between two authors and between Arabic
// and English text, so the layout meets both writing directions and differing lengths.
Ticket longThread()
{
    Ticket ticket;
    ticket.id = 30;
    ticket.title = QStringLiteral("Printer jams on long receipts");
    for (int i = 0; i < 1000; ++i) {
        Chat chat;
        chat.id = 1000 - i;
        chat.text = i % 2 ? QStringLiteral("شكرًا، بانتظار ردكم (%1). الطابعة ما زالت تتوقف عند الإيصالات الطويلة").arg(i)
                          : QStringLiteral("We are looking into it (%1); the roller was replaced this morning.").arg(i);
        chat.commentableId = 30;
        chat.createdAt = QStringLiteral("Mar 5,2:07 PM");
        chat.createdAtMs = 1'700'000'000'000 - qint64(i) * 60'000;
        // Author 15 is the id the benchmarks pass to setThread, so half of the comments belong to
        // that user and half to the other side.
        chat.commentator.id = i % 2 ? 15 : 90;
        chat.commentator.name = i % 2 ? QStringLiteral("Hana Helpdesk") : QStringLiteral("Support Desk");
        ticket.msgs.comments.push_back(chat);
    }
    ticket.msgs.pagination.hasMorePages = true;
    for (int i = 0; i < 20; ++i) {
        tickets::LocalMessage local = tickets::LocalMessage::create(QStringLiteral("Local message %1").arg(i), 30);
        // Of the 20 local messages, the 7 whose index divides by 3 are failed and the other 13
        // pending, so both states are laid out.
        local.status = i % 3 == 0 ? tickets::MessageStatus::failed : tickets::MessageStatus::pending;
        ticket.msgs.localeMsg.push_back(local);
    }
    return ticket;
}

// The view is declared before the model because the model's initialiser takes its address as
// parent. Model and delegate are children of the view, which deletes them when a ThreadView goes.
struct ThreadView {
    QListView view;
    ChatThreadModel* model = new ChatThreadModel(&view);
    ThreadView()
    {
        view.resize(560, 760);
        // With per-pixel scrolling the bar's values are pixels, which is what makes the step of 60
        // in the scroll benchmark a distance and not a number of rows.
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.setModel(model);
        view.setItemDelegate(new MsgBubbleDelegate({}, &view));
    }
};

void BM_ChatFirstPaintOfAThousandComments(benchmark::State& state)
{
    const Ticket ticket = longThread();
    std::vector<double> millis;
    for (auto _ : state) {
        // A new view and model per pass keep sizes and layouts held by an earlier one from making
        // the paint cheaper. Their construction happens before the clock starts, so the reported
        // percentiles leave it out.
        ThreadView thread;
        QElapsedTimer clock;
        clock.start();
        thread.model->setThread(ticket, 15, &thread.view);
        // Lays out now instead of waiting for the event loop. The scroll bar's maximum read on the
        // next line depends on this layout.
        thread.view.doItemsLayout();
        thread.view.verticalScrollBar()->setValue(thread.view.verticalScrollBar()->maximum());
        // Grabbing paints the viewport into a pixmap straight away, so the window never has to be
        // shown and the paint falls inside the clock.
        const QPixmap frame = thread.view.viewport()->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        millis.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    bench::reportPercentiles(state, millis);
    reportLimit(state, millis, 50);
}
BENCHMARK(BM_ChatFirstPaintOfAThousandComments)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ChatScrollFrame(benchmark::State& state)
{
    ThreadView thread;
    thread.model->setThread(longThread(), 15, &thread.view);
    // The full layout is done here, ahead of the loop, so the frames measure scrolling and
    // painting and not the first paint.
    thread.view.doItemsLayout();
    QScrollBar* bar = thread.view.verticalScrollBar();
    bar->setValue(bar->maximum());
    std::vector<double> millis;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // Moves 60 px up per frame and jumps back to the bottom near the top: from 61 it goes to
        // 1, and from 1 to the maximum. The jump is timed as a frame too.
        bar->setValue(bar->value() > 60 ? bar->value() - 60 : bar->maximum());
        const QPixmap frame = thread.view.viewport()->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        millis.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    bench::reportPercentiles(state, millis);
    // The counter looks at every frame while the goal is for the p99, so it can be above zero with
    // the goal met: 2 slow frames out of 300 are under 1%.
    reportLimit(state, millis, 8); // at the p99
}
BENCHMARK(BM_ChatScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// A repository that answers one page of 2,000 tickets and confirms reads.
class ListedRepository final : public TicketChatRepository {
public:
    QCoro::Task<Result<TicketChat>> fetchTicket(PageRequest) override
    {
        // The request is ignored and the whole list comes in one page, with a total equal to its
        // length. Ids run from 1 to 2000, the same range from which the realtime loop picks its
        // targets.
        TicketChat page;
        for (int i = 0; i < 2000; ++i) {
            Ticket ticket;
            ticket.id = i + 1;
            ticket.title = QStringLiteral("Ticket %1").arg(i + 1);
            ticket.status.value = QStringLiteral("open");
            ticket.creatorUser.id = 15;
            page.tickets.push_back(ticket);
        }
        page.pagination.totalCount = 2000;
        co_return page;
    }
    QCoro::Task<Result<TicketRespEntity>> showTicket(qint64) override { co_return TicketRespEntity{}; }
    QCoro::Task<Result<TicketRespEntity>> createTicket(CreateTicketParams) override { co_return TicketRespEntity{}; }
    QCoro::Task<Result<TicketRespEntity>> updateTicket(UpdateTicketParams) override { co_return TicketRespEntity{}; }
    QCoro::Task<Result<ChatList>> fetchChats(qint64, PageRequest) override { co_return ChatList{}; }
    QCoro::Task<Result<Chat>> sendChat(SendChatParams) override { co_return Chat{}; }
    QCoro::Task<Result<ApiResponse>> chatMarkRead(qint64) override { co_return ApiResponse{}; }
    QCoro::Task<Result<TenantEmployeeSearchResult>> searchEmployee(PageRequest) override
    {
        co_return TenantEmployeeSearchResult{};
    }
};

class PersonalSession final : public TicketSessionAccess {
public:
    Subscription registerResettable(SessionResettable*) override { return {}; }
    bool isLocationQueue() const override { return false; }
    // The same id is set as creator of every listed ticket and of every ticket change, so all of
    // them belong to this user.
    std::optional<qint64> meId() const override { return 15; }
    bool canAccessTickets() const override { return false; }
};

void BM_RealtimeFramesOverTwoThousandTickets(benchmark::State& state)
{
    auto holder = makeHolder<TicketChatBloc>(TicketUseCases::over(std::make_shared<ListedRepository>()),
                                             std::make_shared<PersonalSession>(), nullptr);
    holder->add(TicketChatEvents::FetchTickets{true, false});
    // The repository answers without waiting on anything, so one pass of the event loop is run
    // between the fetch and the timed frames.
    QCoreApplication::processEvents();
    std::vector<double> millis;
    qint64 next = 1;
    for (auto _ : state) {
        // 100 a second: one every 10 ms, each timed on its own.
        for (int i = 0; i < 100; ++i) {
            QElapsedTimer clock;
            clock.start();
            Chat chat;
            // Starting above 100,000 and counting up gives each comment an id of its own, so none
            // repeats an earlier one.
            chat.id = 100'000 + next;
            // Multiplying by 37 scatters the targets: frame 1 goes to ticket 38 and frame 2 to
            // ticket 75. As 37 shares no factor with 2000, no ticket repeats within 2000 frames.
            // The ticket change below does the same with 53, starting at 54.
            chat.commentableId = (next * 37) % 2000 + 1;
            chat.createdAtMs = next;
            chat.commentator.id = 90;
            holder->add(TicketChatEvents::RecieveChat{chat, QStringLiteral("insert")});
            Ticket changed;
            changed.id = (next * 53) % 2000 + 1;
            changed.status.value = QStringLiteral("processing");
            changed.creatorUser.id = 15;
            holder->add(TicketChatEvents::UpdateTicket{changed, TicketFrameScope{false, true}});
            // Runs inside the clock so that work the holder has queued counts for the events that
            // caused it.
            QCoreApplication::processEvents();
            // One sample covers a comment and a ticket change together, including building both.
            // Three iterations of 100 give 300 samples.
            millis.push_back(double(clock.nsecsElapsed()) / 1e6);
            ++next;
        }
    }
    bench::reportPercentiles(state, millis);
    reportLimit(state, millis, 16); // every frame
}
BENCHMARK(BM_RealtimeFramesOverTwoThousandTickets)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace zarvo
