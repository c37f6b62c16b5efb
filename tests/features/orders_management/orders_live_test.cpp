// Thirty seconds of a busy location on the virtual clock: every 100 ms the
// development back-end moves its oldest open order on a step or takes a new
// one, and the change reaches the store terminal only as a frame over the
// real realtime link. The kitchen board, the card list and the table take
// each change as the rows and cards it touches (inserted, updated, moved,
// removed), never as a model reset or a rebuild of a card whose order did
// not change, and the selection, the list's scroll and the focused card stay.
// The windows paint every tenth change: painting both of them after every
// frame was most of the run, and a paint that trips over a change still
// shows.

#include "orders_holder_fixture.h"

#include "core/networking/realtime/realtime_fixture.h"

#include "core/networking/realtime/web_socket_manager.h"
#include "features/orders_management/view/orders_kitchen_view.h"
#include "features/orders_management/view/orders_list_pane.h"
#include "features/orders_management/view/orders_table_view.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/table/app_data_grid.h"
#include "ui/widgets/table/app_data_grid_model.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace zarvo {
namespace {

using namespace std::chrono_literals;
using test::idsOf;
using test::tabOf;
using test::waitUntil;

constexpr qint64 kLiveLocation = test::kOrdersLocation;
const QString kLiveTenant = test::kOrdersTenant;

using CardKey = std::pair<int, qint64>;

class OrdersLiveTest : public test::OrdersBackendTest {
protected:
    void SetUp() override
    {
        OrdersBackendTest::SetUp();
        desk().seed(kLiveTenant, kLiveLocation, 500, 4);
        terminal = std::make_unique<test::OrdersTerminal>(kLiveLocation);
        for (QWidget* window : {&boardWindow, &listWindow}) {
            LocaleScope::install(window, QLocale(QLocale::English));
            window->setAttribute(Qt::WA_DontShowOnScreen);
        }
    }
    void TearDown() override
    {
        delete board;
        delete list;
        delete table;
        link.reset();
        if (listBloc) {
            listBloc->close();
        }
        terminal.reset();
        test::drainEvents();
        OrdersBackendTest::TearDown();
    }

    // The terminal on its notification channel, authorised as the bound store terminal.
    void joinLink()
    {
        const QString token = backend->store().issueToken(7, QStringLiteral("location"));
        desk().grantLocation(token, kLiveLocation);
        linkSession->context = test::sessionOf(DeviceMode::store);
        linkSession->locationToken = token;
        RealtimeReceivers receivers;
        receivers.locationOrders = terminal->realtime;
        link = std::make_unique<WebSocketManager>(linkSession, linkClient, WebSocketNotificationService(receivers));
        link->build();
        ASSERT_TRUE(waitUntil([&] {
            const QStringList reached = backend->orderFrameChannels(kLiveTenant, kLiveLocation);
            return std::any_of(reached.begin(), reached.end(),
                               [&](const QString& channel) { return link->joinedChannels().contains(channel); });
        })) << QStringList(link->joinedChannels().values()).join(u',').toStdString();
    }

    // Each card on the board: the widget, its builds, the section it sits in.
    struct Card {
        KitchenCard* widget;
        int builds;
        QWidget* section;
    };
    [[nodiscard]] std::map<CardKey, Card> cards() const
    {
        std::map<CardKey, Card> out;
        for (KitchenCard* card : board->findChildren<KitchenCard*>()) {
            if (card->order()) {
                out[{int(card->order()->type), card->order()->id}] = {card, card->builds(), card->parentWidget()};
            }
        }
        return out;
    }

    test::VirtualClock clock;
    std::shared_ptr<test::FakeRealtimeSession> linkSession = std::make_shared<test::FakeRealtimeSession>();
    std::shared_ptr<HttpRestClient> linkClient = std::make_shared<HttpRestClient>();
    std::unique_ptr<test::OrdersTerminal> terminal;
    std::unique_ptr<WebSocketManager> link;
    std::shared_ptr<OrdersBloc> listBloc;
    QWidget boardWindow;
    QWidget listWindow;
    QPointer<OrdersKitchenView> board;
    QPointer<OrdersListPane> list;
    QPointer<OrdersTableView> table;
};

TEST_F(OrdersLiveTest, ThirtySecondsOfBackEndChangesReachTheBoardListAndTableAsTheRowsAndCardsTheyTouch)
{
    ASSERT_NO_FATAL_FAILURE(joinLink());
    const auto services = std::make_shared<const OrdersPageServices>();
    // The kitchen's screen and the counter's list and table: two pages, each with its holder.
    boardWindow.resize(1000, 700);
    board = new OrdersKitchenView({.view = {terminal->bloc, services}, .twoSections = [] { return true; }}, &boardWindow);
    board->setGeometry(boardWindow.rect());
    listBloc = terminal->makeBloc();
    listWindow.resize(1000, 700);
    list = new OrdersListPane({.view = {listBloc, services}}, &listWindow);
    list->setGeometry(0, 0, 400, 700);
    table = new OrdersTableView({listBloc, services}, &listWindow);
    table->setGeometry(400, 0, 600, 700);
    boardWindow.show();
    listWindow.show();
    listBloc->add(test::tabLoad());
    ASSERT_TRUE(waitUntil([&] {
        return board->showing() == QLatin1String("board") && tabOf(listBloc->state().all, "all").isLoaded();
    }));
    clock.advance(1s); // the first cards' entry ends
    test::drainEvents();

    AppPagedListModel* listModel = list->list()->listView()->pagedModel();
    AppDataGridModel* tableModel = table->grid()->model();
    const int listResets = listModel->resets();
    QSignalSpy listReset(listModel, &QAbstractItemModel::modelReset);
    QSignalSpy tableReset(tableModel, &QAbstractItemModel::modelReset);
    QSignalSpy listInserted(listModel, &QAbstractItemModel::rowsInserted);
    QSignalSpy listChanged(listModel, &QAbstractItemModel::dataChanged);
    QSignalSpy tableInserted(tableModel, &QAbstractItemModel::rowsInserted);
    QSignalSpy tableChanged(tableModel, &QAbstractItemModel::dataChanged);

    // The counter picks a placed order low in the list and scrolls to it.
    const std::vector<OrderRef> listed = *tabOf(listBloc->state().all, "all").asLoaded()->items;
    ASSERT_GE(listed.size(), 12u);
    const OrderRef chosen = listed[8];
    list->activateRow(list->rowOf(*chosen));
    ASSERT_TRUE(waitUntil([&] { return listBloc->state().all.selectedOrderId == chosen->id; }));
    QListView* listView = list->list()->listView();
    listView->setCurrentIndex(listModel->index(list->rowOf(*chosen)));
    listView->scrollTo(listModel->index(list->rowOf(*chosen)), QAbstractItemView::PositionAtTop);
    test::drainEvents();
    ASSERT_GT(listView->verticalScrollBar()->value(), 0);
    const int chosenTop = listView->visualRect(listModel->index(list->rowOf(*chosen))).top();

    // The kitchen has an order of the new-orders row in focus that the traffic
    // reaches about a third of the way in (it moves the oldest open order on):
    // the card keeps the focus through the changes around it, then as it moves.
    std::vector<KitchenCard*> waiting;
    for (KitchenCard* card : board->findChildren<KitchenCard*>()) {
        if (card->parentWidget() == board->rowCanvas() && card->order()->type == OrderType::order) {
            waiting.push_back(card);
        }
    }
    std::sort(waiting.begin(), waiting.end(),
              [](KitchenCard* a, KitchenCard* b) { return a->order()->id < b->order()->id; });
    ASSERT_GE(waiting.size(), 8u);
    KitchenCard* focused = waiting[waiting.size() / 4];
    const CardKey focusKey{int(focused->order()->type), focused->order()->id};
    QApplication::setActiveWindow(&boardWindow);
    focused->setFocus();
    test::drainEvents();
    ASSERT_EQ(QApplication::focusWidget(), focused);

    const auto painting = [&](bool on) {
        boardWindow.setUpdatesEnabled(on);
        listWindow.setUpdatesEnabled(on);
    };
    painting(false);
    int heard = 0;
    const Subscription listening = terminal->realtime->listen([&](const OrderRealtimeMessage&) { ++heard; });
    struct Seen {
        int inserted = 0;
        int updated = 0;
        int moved = 0;
        int removed = 0;
        int rebuiltUntouched = 0;
        int movesWhileFocused = 0;
    } seen;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        const std::map<CardKey, Card> before = cards();
        const size_t framesBefore = desk().frames().size();
        clock.advance(100ms);
        desk().trafficStep(kLiveTenant, kLiveLocation);
        ASSERT_EQ(desk().frames().size(), framesBefore + 1);
        const auto& frame = desk().frames().back().data;
        const CardKey touched{int(OrderType::order), frame.value("order_id", qint64(0))};
        const QString status = QString::fromStdString(frame.value("status", std::string()));
        // Only the link brings it.
        ASSERT_TRUE(waitUntil([&] { return heard == step + 1; }));
        test::drainEvents();
        if (step % 10 == 9) {
            painting(true);
            test::drainEvents();
            painting(false);
        }
        const std::map<CardKey, Card> after = cards();
        const bool kitchen = status == QLatin1String("pending") || status == QLatin1String("placed") ||
                             status == QLatin1String("processing");
        EXPECT_EQ(after.count(touched) == 1, kitchen) << touched.second << " " << status.toStdString();
        for (const auto& [key, card] : after) {
            const auto was = before.find(key);
            if (was == before.end()) {
                EXPECT_EQ(key, touched) << "a card appeared for an order that did not change";
                ++seen.inserted;
                continue;
            }
            EXPECT_EQ(was->second.widget, card.widget) << "a card was made again for " << key.second;
            if (key != touched && card.builds != was->second.builds) {
                ++seen.rebuiltUntouched;
            }
        }
        for (const auto& [key, card] : before) {
            if (!after.count(key)) {
                EXPECT_EQ(key, touched) << "a card went for an order that did not change";
                ++seen.removed;
            } else if (key == touched) {
                const bool moved = card.section != after.at(key).section;
                ++(moved ? seen.moved : seen.updated);
                if (key == focusKey && moved) {
                    ++seen.movesWhileFocused;
                }
            }
        }
        if (after.count(focusKey)) {
            EXPECT_EQ(QApplication::focusWidget(), after.at(focusKey).widget) << "the focused card lost the focus";
        }
    }
    painting(true);
    clock.advance(1s);
    test::drainEvents();
    EXPECT_EQ(seen.rebuiltUntouched, 0);
    EXPECT_GT(seen.inserted, 0);
    EXPECT_GT(seen.moved, 0);
    EXPECT_GT(seen.removed, 0);
    EXPECT_GT(seen.movesWhileFocused, 0) << "the focused card never moved: the focus check proved nothing";
    // The board holds what the back-end's kitchen holds.
    std::set<qint64> kitchenIds;
    for (const char* state : {"pending", "placed", "processing"}) {
        for (const qint64 id : desk().ids(kLiveTenant, kLiveLocation, QStringLiteral("order"), QString::fromLatin1(state))) {
            kitchenIds.insert(id);
        }
    }
    std::set<qint64> boardIds;
    for (const auto& [key, card] : cards()) {
        if (key.first == int(OrderType::order)) {
            boardIds.insert(key.second);
        }
    }
    EXPECT_EQ(boardIds, kitchenIds);

    // The list and the table: changes as rows, never a reset.
    EXPECT_EQ(listModel->resets(), listResets);
    EXPECT_EQ(listReset.count(), 0);
    EXPECT_EQ(tableReset.count(), 0);
    EXPECT_GT(listInserted.count(), 0);
    EXPECT_GT(listChanged.count(), 0);
    EXPECT_GT(tableInserted.count(), 0);
    EXPECT_GT(tableChanged.count(), 0);
    // The selection stays on the chosen order, and the list still shows it where it was scrolled to.
    EXPECT_EQ(listBloc->state().all.selectedOrderId, chosen->id);
    ASSERT_GE(list->rowOf(*chosen), 0);
    EXPECT_EQ(listView->currentIndex().row(), list->rowOf(*chosen));
    EXPECT_EQ(listView->visualRect(listModel->index(list->rowOf(*chosen))).top(), chosenTop)
        << "orders arriving above it pushed the row the counter looked at away";
}

TEST_F(OrdersLiveTest, AnOrderPlacedWhileTheLinkIsDownReachesTheBoardAndEveryOpenListOnceItComesBack)
{
    ASSERT_NO_FATAL_FAILURE(joinLink());
    const auto services = std::make_shared<const OrdersPageServices>();
    // One holder: the kitchen board, and the orders set's pending tab that
    // the counter looked at before moving to another.
    boardWindow.resize(1000, 700);
    board = new OrdersKitchenView({.view = {terminal->bloc, services}, .twoSections = [] { return true; }}, &boardWindow);
    board->setGeometry(boardWindow.rect());
    boardWindow.show();
    OrdersBloc& bloc = *terminal->bloc;
    bloc.add(test::tabLoad(OrderDataset::orders, QStringLiteral("pending")));
    ASSERT_TRUE(waitUntil([&] {
        return board->showing() == QLatin1String("board") && tabOf(bloc.state().orders, "pending").isLoaded();
    }));

    // The link drops; an order is placed before it is back, its frame sent to nobody.
    backend->realtime().dropAll();
    ASSERT_TRUE(waitUntil([&] { return !link->isConnected(); }));
    const qint64 missed = desk().placeOrder(kLiveTenant, kLiveLocation)["order_id"].get<qint64>();
    test::drainEvents();
    ASSERT_EQ(board->cardOf(OrderType::order, missed), nullptr);

    // The link reconnects on its own (its first retry comes after 2 s);
    // nobody reloads anything by hand.
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return link->isConnected(); }));
    ASSERT_TRUE(waitUntil([&] { return board->cardOf(OrderType::order, missed) != nullptr; }));
    EXPECT_EQ(board->cardOf(OrderType::order, missed)->parentWidget(), board->rowCanvas());
    ASSERT_TRUE(waitUntil([&] { return test::listed(tabOf(bloc.state().orders, "pending"), missed); }));
    const std::vector<qint64> pending = idsOf(tabOf(bloc.state().all, "pending"));
    EXPECT_EQ(std::count(pending.begin(), pending.end(), missed), 1);
}

} // namespace
} // namespace zarvo
