// The till's sale state holder: tabs, lines, tenders and collection, with the
// protections of money taken, and the handlers that wait for the database
// keeping what other events did meanwhile.

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "sale_fixture.h"
#include "support/database_hold.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;
namespace ev = PosOrdersEvents;

// Drives the sale state holder with events and checks the state it ends in and the draft rows it
// leaves in the database. Many handlers apply at once, so their result is read right after send;
// beginning a collection and closing a tab can wait for the database, so tests use waitUntil and
// drainEvents there. New tabs go to index 0, which is why an older tab is reached as index 1.
// Tender statuses and the quantities locked by collection decide which edits, removals and
// closings are still accepted.
class PosOrdersBlocTest : public SaleTest {
protected:
    // The SaleTest part is already built when this body runs, so the database and createOrder that
    // fresh() hands to the holder exist by then.
    PosOrdersBlocTest() { fresh(); }
    // A new holder over the same database.
    void fresh()
    {
        // The clean-up callback keeps a plain pointer to the database and asks for the DAO when it
        // is called, so the database has to outlive the holder.
        AppDatabase* database = &db();
        bloc = makeHolder<PosOrdersBloc>(createOrder, [database](qint64 id) {
            return database->ordersDao().deleteDraftIfUntouched(id);
        });
    }
    ~PosOrdersBlocTest() override
    {
        // A derived destructor runs before its base's, so the holder is released and its queued
        // work drained while everything SaleTest owns is still there.
        bloc.reset();
        drainEvents();
    }

    // Gives a reference to the holder's current state, so a test that compares before and after an
    // event has to take a copy first.
    const PosOrdersState& state() const { return bloc->state(); }
    const SectionState& tab() const { return state().activeTab(); }
    void send(PosOrdersEvent event) { bloc->add(std::move(event)); }

    // A fresh tab holding the lines (price, VAT rate) as items 1, 2, …
    void openTabWith(std::initializer_list<std::pair<double, double>> lines, qint64 quantity = 1)
    {
        // Item ids start again at 1 in each tab opened here, which lets tests name a line by its
        // position: the first pair is item 1, the second item 2. The quantity applies to all the
        // lines alike.
        send(ev::CreateNewOrder{});
        qint64 id = 0;
        for (const auto& [price, rate] : lines) {
            ++id;
            send(ev::AddItem{catalogItem(id, QStringLiteral("Item %1").arg(id), price, rate), quantity});
        }
    }
    // The event takes method, amount and id, while this helper takes the id first, as setStatus
    // does.
    void addTender(const QString& id, const QString& method, double amount) { send(ev::AddTender{method, amount, id}); }
    void setStatus(const QString& id, TenderStatus status) { send(ev::UpdateTenderStatus{id, status}); }
    // Begins collection and waits until its draft write has been applied.
    void beginCollection()
    {
        // A first collection gives the tab a draft id, but a later one refreshes the same draft
        // and keeps the id, so the change of view mode is watched as well. If the holder refuses
        // to collect, neither changes and the wait runs its full ten seconds; a test that expects
        // a refusal should send the event itself.
        const std::optional<qint64> before = tab().order.draftOrderId;
        const PosViewMode mode = tab().viewMode;
        send(ev::BeginCollection{});
        waitUntil([&] { return tab().order.draftOrderId != before || tab().viewMode != mode; }, std::chrono::seconds(10));
        drainEvents();
    }
    // Lists the tab numbers from index 0 on, so the newest tab comes first, as in 43,42.
    QString tabIds() const
    {
        QStringList ids;
        for (const SectionState& t : state().tabs) {
            ids << QString::number(t.order.id);
        }
        return ids.join(u',');
    }

    std::shared_ptr<PosOrdersBloc> bloc;
};

// ---- state and tabs ----

TEST_F(PosOrdersBlocTest, AFreshStateHasNoTabsAndPerTabEventsChangeNothing)
{
    EXPECT_FALSE(state().hasTabs());
    EXPECT_EQ(state().activeTabIndex, 0);
    EXPECT_TRUE(state().catalogView);
    EXPECT_FALSE(state().switchingLocked());
    // Events that work on a tab, sent while there is none. Each has to be ignored without touching
    // a missing active tab, and the final comparison with a default state would show any trace
    // left behind.
    const PosOrdersEvent perTab[] = {
        ev::AddItem{catalogItem(1, QStringLiteral("A"), 1, 15), 1}, ev::RemoveItem{1}, ev::UpdateQuantity{1, 2},
        ev::UpdateUnitPrice{1, 2}, ev::ApplyLineDiscount{1, 5}, ev::AddTender{QStringLiteral("Cash"), 1, QStringLiteral("t")},
        ev::RemoveTender{0}, ev::UpdateTender{QStringLiteral("t"), 1}, ev::SelectLine{0}, ev::ClearCustomer{},
        ev::SelectField{KeypadMode::price}, ev::KeyInput{QStringLiteral("1")}, ev::SwitchView{PosViewMode::payment},
        ev::UpdateTenderStatus{QStringLiteral("t"), TenderStatus::approved}, ev::BeginCollection{},
        ev::AdvanceCollectionStep{}, ev::CancelCollection{}, ev::PauseCollection{}, ev::SetCollectionError{QStringLiteral("e")},
    };
    for (const PosOrdersEvent& event : perTab) {
        send(event);
    }
    drainEvents();
    EXPECT_EQ(state(), PosOrdersState{});
    EXPECT_EQ(bloc->getItemQty(1), 0);
}

TEST_F(PosOrdersBlocTest, TabNumbersStartAboveTheLastSequenceAndNeverGoDown)
{
    send(ev::InitCounter{41});
    send(ev::CreateNewOrder{});
    EXPECT_EQ(tab().order.id, 42);
    // A lower sequence must not pull the counter back: after 41 the first tab is 42, and although
    // 10 arrives next, the second tab is 43. Otherwise two tabs could share a number.
    send(ev::InitCounter{10});
    send(ev::CreateNewOrder{});
    EXPECT_EQ(tabIds(), QStringLiteral("43,42"));
    EXPECT_EQ(state().activeTabIndex, 0);
}

TEST_F(PosOrdersBlocTest, SelectTabIgnoresTheCurrentAndOutOfRangeIndexes)
{
    send(ev::CreateNewOrder{});
    send(ev::CreateNewOrder{});
    const PosOrdersState before = state();
    // With two tabs open and index 0 active, 0 is the current tab, -1 lies below the range and 2
    // is one past its end.
    for (const int index : {0, -1, 2}) {
        send(ev::SelectTab{index});
        EXPECT_EQ(state(), before) << index;
    }
    send(ev::SelectTab{1});
    EXPECT_EQ(state().activeTabIndex, 1);
}

TEST_F(PosOrdersBlocTest, RemovingATabActivatesTheOneBeforeIt)
{
    struct Row {
        const char* removed;
        bool openFresh;
        const char* tabs;
        qint64 active;
    };
    // The tabs are 9,8,7 with 8 active. The tab one place before the removed one becomes active,
    // or the front one if there is none before it: removing 7 gives 8, removing 9 gives 8,
    // removing 8 gives 9. The number 5 matches no tab, so the list stays, yet the front tab 9
    // becomes active. With openFresh the new tab 10 goes in front and is active.
    const Row rows[] = {
        {"7", false, "9,8", 8}, {"9", false, "8,7", 8}, {"8", false, "9,7", 9},
        {"5", false, "9,8,7", 9}, {"7", true, "10,9,8", 10},
    };
    for (const Row& row : rows) {
        // The clean-up answers deleted at once, so this test is about the order of tabs alone. A
        // new holder also starts the counter afresh, so InitCounter with 6 gives tabs 7, 8 and 9
        // for every row.
        bloc = makeHolder<PosOrdersBloc>(createOrder, [](qint64) -> QCoro::Task<DraftCleanup> { co_return DraftCleanup::deleted; });
        send(ev::InitCounter{6});
        for (int i = 0; i < 3; ++i) {
            send(ev::CreateNewOrder{});
        }
        send(ev::SelectTab{1}); // tab 8
        send(ev::RemoveTab{QString::fromLatin1(row.removed), row.openFresh});
        drainEvents();
        EXPECT_EQ(tabIds(), QString::fromLatin1(row.tabs)) << row.removed;
        EXPECT_EQ(tab().order.id, row.active) << row.removed;
    }
}

TEST_F(PosOrdersBlocTest, RemovingTheOnlyTabOpensTheNextOne)
{
    send(ev::CreateNewOrder{});
    // Even with openFresh false the till is not left without a tab: number 1 goes and number 2
    // takes its place.
    send(ev::RemoveTab{QStringLiteral("1"), false});
    drainEvents();
    EXPECT_EQ(tabIds(), QStringLiteral("2"));
}

TEST_F(PosOrdersBlocTest, TabsHoldingMoneyAreNotClosed)
{
    struct Row {
        const char* method;
        TenderStatus status;
        bool closes;
    };
    // Approved cash holds the tab open just as a card does, and so does a card that is pending or
    // atRisk. A declined card or unconfirmed cash took no money and lets the tab go.
    const Row rows[] = {
        {"Cash", TenderStatus::approved, false}, {"Card", TenderStatus::approved, false},
        {"Card", TenderStatus::pending, false}, {"Card", TenderStatus::atRisk, false},
        {"Card", TenderStatus::declined, true}, {"Cash", TenderStatus::idle, true},
    };
    for (const Row& row : rows) {
        bloc = makeHolder<PosOrdersBloc>(createOrder, [](qint64) -> QCoro::Task<DraftCleanup> { co_return DraftCleanup::deleted; });
        openTabWith({{50, 0}});
        // A second tab is opened and the first selected again, so that a successful close leaves
        // one tab. If the sale were the only tab, a replacement would open and the count would be
        // 1 whether or not it had closed.
        send(ev::CreateNewOrder{});
        send(ev::SelectTab{1});
        addTender(QStringLiteral("t"), QString::fromLatin1(row.method), 50);
        setStatus(QStringLiteral("t"), row.status);
        send(ev::RemoveTab{QString::number(tab().order.id), false});
        drainEvents();
        EXPECT_EQ(state().tabs.size(), row.closes ? 1u : 2u) << row.method << " " << nameOf(row.status).toStdString();
    }
}

TEST_F(PosOrdersBlocTest, ClosingATabDeletesItsDraftOnlyWithoutCharges)
{
    openTabWith({{10, 0}});
    send(ev::SwitchView{PosViewMode::payment});
    // The cash tender is not confirmed in this test, so nothing has been taken and the draft row
    // may go together with its tab.
    addTender(QStringLiteral("cash-1"), QStringLiteral("Cash"), 10);
    beginCollection();
    const qint64 draft = *tab().order.draftOrderId;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE id = %1 AND status = 'draft'").arg(draft)), 1);
    send(ev::PauseCollection{});
    send(ev::RemoveTab{QString::number(tab().order.id), false});
    // The row is deleted by the clean-up callback in the database, so the test waits for the count
    // to reach 0. The one tab left is the replacement, which has no draft of its own.
    waitUntil([&] { return count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE id = %1").arg(draft)) == 0; });
    drainEvents();
    EXPECT_EQ(state().tabs.size(), 1u);
    EXPECT_EQ(tab().order.draftOrderId, std::nullopt);
}

// ---- lines ----

TEST_F(PosOrdersBlocTest, AddingAnItemAgainGrowsItsLineAndMovesItLast)
{
    openTabWith({{5, 15}, {7, 15}});
    // The line of item 1 grows from 1 to 1 + 2 = 3 and moves behind item 2, and it becomes the
    // selected line.
    send(ev::AddItem{catalogItem(1, QStringLiteral("Item 1"), 5, 15), 2});
    ASSERT_EQ(tab().order.items.size(), 2u);
    EXPECT_EQ(tab().order.items.back().itemId, 1);
    EXPECT_EQ(tab().order.items.back().quantity, 3);
    EXPECT_EQ(tab().order.selectedItem, 1);
    EXPECT_EQ(bloc->getItemQty(1), 3);
    send(ev::SwitchView{PosViewMode::payment});
    // Lines are not added from the payment view, so the item is dropped and the tab keeps its two
    // lines.
    send(ev::AddItem{catalogItem(3, QStringLiteral("Item 3"), 1, 15), 1});
    EXPECT_EQ(tab().order.items.size(), 2u);
}

TEST_F(PosOrdersBlocTest, RemovingALineMovesTheSelectionByTheRule)
{
    struct Row {
        std::optional<int> selectLine; // none: nothing selected
        qint64 removed;
        std::optional<qint64> selected;
    };
    // Removing the selected last line, item 3, selects item 2. Removing item 3 while item 1 is
    // selected leaves the selection alone. With nothing selected, removing item 1 selects the last
    // line left, item 3.
    const Row rows[] = {{2, 3, 2}, {0, 3, 1}, {std::nullopt, 1, 3}};
    std::vector<PosCartLineEntity> lines;
    for (qint64 id = 1; id <= 3; ++id) {
        PosCartLineEntity line;
        line.itemId = id;
        line.unitPrice = double(id);
        lines.push_back(line);
    }
    for (const Row& row : rows) {
        // Restoring gives every row a tab with the same three lines and no selection, which adding
        // items could not do, because an added item becomes the selected one.
        send(ev::RestoreDraft{-1, lines, {}});
        if (row.selectLine) {
            send(ev::SelectLine{*row.selectLine});
        }
        send(ev::RemoveItem{row.removed});
        EXPECT_EQ(tab().order.selectedItem, row.selected) << row.removed;
    }
    openTabWith({{1, 0}});
    send(ev::RemoveItem{1});
    EXPECT_EQ(tab().order.selectedItem, std::nullopt);
}

TEST_F(PosOrdersBlocTest, LineEditsFollowTheirLimits)
{
    openTabWith({{10, 15}});
    // Discounts are pulled into the range 0 to 100, so 150 becomes 100 and -5 becomes 0. A
    // negative price is ignored instead, and a price of 0 is accepted as a free line.
    send(ev::ApplyLineDiscount{1, 150});
    EXPECT_EQ(tab().order.items[0].discountPercent, 100);
    send(ev::ApplyLineDiscount{1, -5});
    EXPECT_EQ(tab().order.items[0].discountPercent, 0);
    send(ev::UpdateUnitPrice{1, -1});
    EXPECT_EQ(tab().order.items[0].unitPrice, 10);
    send(ev::UpdateUnitPrice{1, 0});
    EXPECT_EQ(tab().total(), Halalas());
    send(ev::UpdateQuantity{1, 4, QStringLiteral("gift")});
    EXPECT_EQ(tab().order.items[0].quantity, 4);
    EXPECT_EQ(tab().order.items[0].note, QStringLiteral("gift"));
    // A quantity of 0 removes the line instead of keeping an empty one.
    send(ev::UpdateQuantity{1, 0});
    EXPECT_TRUE(tab().order.items.empty());
}

TEST_F(PosOrdersBlocTest, AnApprovedCardLocksPricesDiscountsAndCollectedQuantities)
{
    // Two of each item make 2 × 10 + 2 × 5 = 30, which the card covers in full, so collection can
    // begin.
    openTabWith({{10, 0}, {5, 0}}, 2);
    send(ev::SwitchView{PosViewMode::payment});
    addTender(QStringLiteral("card"), QStringLiteral("Card"), 30);
    beginCollection();
    setStatus(QStringLiteral("card"), TenderStatus::approved);
    send(ev::PauseCollection{});
    EXPECT_EQ(tab().payment.lockedQuantities, (std::map<qint64, qint64>{{1, 2}, {2, 2}}));
    // Both items are locked at 2, so going down to 1 and removing the line are refused, as are
    // changes of price and discount. Going up to 5 still works, because it takes nothing away from
    // what the card has paid for.
    send(ev::UpdateQuantity{1, 1});
    EXPECT_EQ(tab().order.items[0].quantity, 2);
    send(ev::RemoveItem{1});
    EXPECT_EQ(tab().order.items.size(), 2u);
    send(ev::UpdateUnitPrice{1, 1});
    send(ev::ApplyLineDiscount{1, 50});
    EXPECT_EQ(tab().order.items[0].unitPrice, 10);
    EXPECT_EQ(tab().order.items[0].discountPercent, 0);
    send(ev::UpdateQuantity{1, 5});
    EXPECT_EQ(tab().order.items[0].quantity, 5);
}

// ---- tenders and keypads ----

TEST_F(PosOrdersBlocTest, CardTendersAreCappedAndChargedCardsKeepTheirAmount)
{
    openTabWith({{100, 0}});
    addTender(QStringLiteral("cash"), QStringLiteral("Cash"), 40);
    addTender(QStringLiteral("card"), QStringLiteral("Card"), 0);
    struct Row {
        TenderStatus status;
        double amount;
        const char* stored;
    };
    // With 40 in cash against a total of 100, the card can hold at most 60, so 80 is stored as
    // 60.00. The rows build on each other: the declined card is set to 20.00, and the pending,
    // approved and atRisk rows show that the same amount survives an attempt to set 10.
    const Row rows[] = {
        {TenderStatus::idle, 80, "60.00"}, {TenderStatus::idle, 50, "50.00"}, {TenderStatus::declined, 20, "20.00"},
        {TenderStatus::pending, 10, "20.00"}, {TenderStatus::approved, 10, "20.00"}, {TenderStatus::atRisk, 10, "20.00"},
    };
    for (const Row& row : rows) {
        setStatus(QStringLiteral("card"), row.status);
        send(ev::UpdateTender{QStringLiteral("card"), row.amount});
        EXPECT_EQ(tab().payment.tenders[1].amount.text(), QString::fromLatin1(row.stored)) << nameOf(row.status).toStdString();
        EXPECT_EQ(tab().payment.tenders[1].status, row.status);
    }
}

TEST_F(PosOrdersBlocTest, ChangingAConfirmedCashAmountClearsItsConfirmation)
{
    openTabWith({{100, 0}});
    addTender(QStringLiteral("cash"), QStringLiteral("Cash"), 40);
    setStatus(QStringLiteral("cash"), TenderStatus::approved);
    // Sending the amount that is already there keeps the confirmation; a real change to 45 drops
    // it, since the cash that was confirmed is no longer the sum on the tender.
    send(ev::UpdateTender{QStringLiteral("cash"), 40});
    EXPECT_EQ(tab().payment.tenders[0].status, TenderStatus::approved);
    send(ev::UpdateTender{QStringLiteral("cash"), 45});
    EXPECT_EQ(tab().payment.tenders[0].status, TenderStatus::idle);
    EXPECT_EQ(tab().payment.tenders[0].amount, Halalas(4500));
}

TEST_F(PosOrdersBlocTest, TendersThatMayHaveTakenMoneyAreNotRemoved)
{
    struct Row {
        const char* method;
        TenderStatus status;
        bool removed;
    };
    // Approved cash can be taken off by hand, although it keeps a tab from being closed. A card
    // that is approved, pending or atRisk stays.
    const Row rows[] = {
        {"Card", TenderStatus::approved, false}, {"Card", TenderStatus::pending, false}, {"Card", TenderStatus::atRisk, false},
        {"Card", TenderStatus::declined, true}, {"Cash", TenderStatus::approved, true},
    };
    for (const Row& row : rows) {
        openTabWith({{10, 0}});
        addTender(QStringLiteral("t"), QString::fromLatin1(row.method), 10);
        setStatus(QStringLiteral("t"), row.status);
        // With a single tender, -1 and 1 are both out of range and must be ignored, so index 0
        // alone decides the result.
        send(ev::RemoveTender{-1});
        send(ev::RemoveTender{1});
        send(ev::RemoveTender{0});
        EXPECT_EQ(tab().payment.tenders.empty(), row.removed) << row.method << nameOf(row.status).toStdString();
    }
}

TEST_F(PosOrdersBlocTest, TenderStatusesApplyInEveryModeAndUnknownIdsChangeNothing)
{
    openTabWith({{10, 0}});
    addTender(QStringLiteral("card"), QStringLiteral("Card"), 10);
    addTender(QStringLiteral("card-2"), QStringLiteral("Card"), 0);
    const PosOrdersState before = state();
    setStatus(QStringLiteral("nope"), TenderStatus::approved);
    EXPECT_EQ(state(), before);
    // These statuses arrive without a collection having begun. A later status replaces an earlier
    // one, so approved can still turn into declined.
    setStatus(QStringLiteral("card"), TenderStatus::approved);
    setStatus(QStringLiteral("card"), TenderStatus::declined);
    EXPECT_EQ(tab().payment.tenders[0].status, TenderStatus::declined);
    EXPECT_EQ(tab().payment.tenders.size(), 2u);
}

TEST_F(PosOrdersBlocTest, SelectFieldFillsTheInputFromTheSelectedLine)
{
    openTabWith({{7.5, 0}});
    send(ev::ApplyLineDiscount{1, 12.5});
    // The price is shown with two decimals, while the discount is rounded to a whole number: 12.5
    // gives 13.
    const std::pair<KeypadMode, const char*> rows[] = {
        {KeypadMode::price, "7.50"}, {KeypadMode::qty, "1"}, {KeypadMode::discount, "13"}};
    for (const auto& [mode, input] : rows) {
        send(ev::SelectField{mode});
        EXPECT_EQ(tab().order.input, QString::fromLatin1(input));
    }
    // With its line gone there is no selection to read from, so the input becomes empty instead of
    // keeping the 13.
    send(ev::RemoveItem{1});
    send(ev::SelectField{KeypadMode::price});
    EXPECT_EQ(tab().order.input, QString());
}

TEST_F(PosOrdersBlocTest, TheSaleFiguresFollowCollection)
{
    // The first line is 10 plus 15 % = 11.50 and the second is 5 without VAT. Two tenders of 10
    // exceed 16.50 by 3.50, so remaining is -350, which still counts as ready to validate. The
    // outstanding sum ignores entered tenders until they are collected, so it stays at 1650.
    openTabWith({{10, 15}, {5, 0}}); // 16.50
    addTender(QStringLiteral("a"), QStringLiteral("Cash"), 10);
    addTender(QStringLiteral("b"), QStringLiteral("Cash"), 10);
    EXPECT_EQ(tab().remaining(), Halalas(-350));
    EXPECT_TRUE(tab().canValidate());
    EXPECT_EQ(tab().outstanding(), Halalas(1650));
    beginCollection();
    send(ev::AdvanceCollectionStep{});
    send(ev::AdvanceCollectionStep{});
    EXPECT_EQ(tab().payment.collectionIndex, 2);
    // Both collected tenders make 20.00, more than the sale, yet the outstanding sum stops at zero
    // and does not go negative.
    EXPECT_EQ(tab().outstanding(), Halalas());

    // With the index at 1, the first tender counts because the collection has passed it, and the
    // second because it is approved. The third is neither, so two tenders are collected.
    SectionState mixed = SectionState::initial(9);
    mixed.payment.tenders = {tender(QStringLiteral("1"), QStringLiteral("Cash"), 1),
                             tender(QStringLiteral("2"), QStringLiteral("Card"), 1, TenderStatus::approved),
                             tender(QStringLiteral("3"), QStringLiteral("Card"), 1)};
    mixed.payment.collectionIndex = 1;
    const std::vector<TenderEntity> collected = mixed.collectedTenders();
    ASSERT_EQ(collected.size(), 2u);
    EXPECT_EQ(collected[1].id, QStringLiteral("2"));
}

// ---- collection ----

TEST_F(PosOrdersBlocTest, BeginCollectionKeepsTheTendersThatCarryMoney)
{
    struct Row {
        const char* name;
        double price;
        std::vector<std::pair<const char*, double>> tenders;
        bool collecting;
        size_t kept;
    };
    // An empty tender is dropped when another one covers the sale, but kept when the sale is free,
    // since there 0 is the full price. An empty card alone, or 40 against 50, leaves money to pay
    // and the collection does not start.
    const Row rows[] = {
        {"cash 50 and an empty card", 50, {{"Cash", 50}, {"Card", 0}}, true, 1},
        {"only an empty card", 50, {{"Card", 0}}, false, 1},
        {"a free sale with an empty tender", 0, {{"Cash", 0}}, true, 1},
        {"10 still to pay", 50, {{"Cash", 40}}, false, 1},
    };
    for (const Row& row : rows) {
        fresh();
        openTabWith({{row.price, 0}});
        send(ev::SwitchView{PosViewMode::payment});
        int n = 0;
        for (const auto& [method, amount] : row.tenders) {
            addTender(QString::number(++n), QString::fromLatin1(method), amount);
        }
        send(ev::BeginCollection{});
        // A refused collection changes nothing that could be waited for, so those rows drain the
        // events and then check that no draft was written.
        if (row.collecting) {
            waitUntil([&] { return tab().viewMode == PosViewMode::collecting; }, std::chrono::seconds(10));
        }
        drainEvents();
        EXPECT_EQ(tab().viewMode == PosViewMode::collecting, row.collecting) << row.name;
        if (row.collecting) {
            EXPECT_EQ(tab().payment.tenders.size(), row.kept) << row.name;
            EXPECT_TRUE(tab().order.draftOrderId.has_value());
        } else {
            EXPECT_EQ(tab().order.draftOrderId, std::nullopt) << row.name;
        }
    }
}

TEST_F(PosOrdersBlocTest, ASecondCollectionRefreshesTheSameDraftAndKeepsEarlierLocks)
{
    openTabWith({{10, 0}, {5, 0}});
    send(ev::UpdateQuantity{1, 2});
    send(ev::UpdateQuantity{2, 3});
    send(ev::SwitchView{PosViewMode::payment});
    addTender(QStringLiteral("cash"), QStringLiteral("Cash"), 100);
    beginCollection();
    const qint64 draft = *tab().order.draftOrderId;
    send(ev::PauseCollection{});
    send(ev::UpdateQuantity{1, 5});
    beginCollection();
    EXPECT_EQ(tab().order.draftOrderId, draft);
    // The locks keep the 2 and 3 of the first collection, although item 1 was raised to 5 in
    // between, while the draft row is rewritten with the new quantity. Still one draft exists, so
    // the second collection did not add another.
    EXPECT_EQ(tab().payment.lockedQuantities, (std::map<qint64, qint64>{{1, 2}, {2, 3}}));
    EXPECT_EQ(count(QStringLiteral("SELECT quantity FROM order_items WHERE order_id = %1 AND item_id = 1").arg(draft)), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE status = 'draft'")), 1);

    // A row that is no longer a draft is never rewritten: the write fails,
    // the failure is logged, and the tab keeps the id it had.
    waitFor(db().execute(db::Statement(QStringLiteral("UPDATE orders SET status = 'completed' WHERE id = ?"), {draft})));
    LogCapture logs;
    send(ev::PauseCollection{});
    send(ev::BeginCollection{});
    // Collection goes ahead although the draft could not be written; the error in the log is what
    // tells of it.
    waitUntil([&] { return tab().viewMode == PosViewMode::collecting; }, std::chrono::seconds(10));
    EXPECT_EQ(tab().order.draftOrderId, draft);
    EXPECT_EQ(count(QStringLiteral("SELECT quantity FROM order_items WHERE order_id = %1 AND item_id = 1").arg(draft)), 5);
    EXPECT_TRUE(std::any_of(logs.records().begin(), logs.records().end(), [](const LogMessage& m) {
        return m.level == LoggerLevel::error && m.message.contains(QStringLiteral("draft write FAILED"));
    }));

    // A row that is gone gets a new draft: its tenders belong to an order.
    for (const char* table : {"order_tenders", "order_items"}) {
        waitFor(db().execute(db::Statement(QStringLiteral("DELETE FROM %1 WHERE order_id = ?").arg(QLatin1String(table)), {draft})));
    }
    waitFor(db().execute(db::Statement(QStringLiteral("DELETE FROM orders WHERE id = ?"), {draft})));
    send(ev::PauseCollection{});
    beginCollection();
    ASSERT_TRUE(tab().order.draftOrderId.has_value());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE id = %1 AND status = 'draft'").arg(*tab().order.draftOrderId)), 1);
    // Looks for tender rows whose order is missing. One would mean that the tenders had been
    // written under the deleted id instead of the new draft's.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM order_tenders t LEFT JOIN orders o ON o.id = t.order_id WHERE o.id IS NULL")), 0);
}

TEST_F(PosOrdersBlocTest, CancellingNeverReversesATender)
{
    openTabWith({{30, 0}});
    send(ev::SwitchView{PosViewMode::payment});
    addTender(QStringLiteral("card"), QStringLiteral("Card"), 20);
    addTender(QStringLiteral("cash"), QStringLiteral("Cash"), 10);
    beginCollection();
    setStatus(QStringLiteral("card"), TenderStatus::approved);
    send(ev::AdvanceCollectionStep{});
    send(ev::SetCollectionError{QStringLiteral("declined")});
    // Cancelling returns to payment, sets the index back to 0 and clears the error, but the
    // approved card and the locked quantities stay, because the money on the card has been taken.
    send(ev::CancelCollection{});
    EXPECT_EQ(tab().viewMode, PosViewMode::payment);
    EXPECT_EQ(tab().payment.collectionIndex, 0);
    EXPECT_EQ(tab().payment.collectionError, std::nullopt);
    EXPECT_EQ(tab().payment.tenders[0].status, TenderStatus::approved);
    EXPECT_FALSE(tab().payment.lockedQuantities.empty());
}

TEST_F(PosOrdersBlocTest, ACompletedSaleUnlocksTheTill)
{
    openTabWith({{10, 0}});
    send(ev::SwitchView{PosViewMode::payment});
    addTender(QStringLiteral("cash"), QStringLiteral("Cash"), 10);
    beginCollection();
    EXPECT_TRUE(state().switchingLocked());
    // No tab can be opened while the till is collecting, so the count stays at 1. The same event
    // works again at the end of the test, once the completed sale has lifted the lock.
    send(ev::CreateNewOrder{});
    EXPECT_EQ(state().tabs.size(), 1u);
    // This id matches no tender of the sale, so the status must leave nothing that would count as
    // an unresolved card afterwards.
    setStatus(QStringLiteral("card-x"), TenderStatus::approved);
    auto receipt = std::make_shared<ReceiptData>();
    receipt->reference = QStringLiteral("20260310-RYD01D00000007-000001");
    send(ev::CollectionComplete{receipt});
    EXPECT_FALSE(state().switchingLocked());
    EXPECT_TRUE(tab().unresolvedCardTenders().empty());
    send(ev::CreateNewOrder{});
    EXPECT_EQ(state().tabs.size(), 2u);
}

TEST_F(PosOrdersBlocTest, RestoringADraftOpensItActiveInPayment)
{
    openTabWith({{10, 0}});
    send(ev::SwitchView{PosViewMode::payment});
    addTender(QStringLiteral("cash"), QStringLiteral("Cash"), 10);
    beginCollection(); // collecting: restoring is still allowed
    PosCartLineEntity a;
    a.itemId = 4;
    a.unitPrice = 3;
    PosCartLineEntity b = a;
    b.itemId = 5;
    // The restored tab goes in front and becomes active even though the other sale is collecting,
    // which would stop a new order from being opened. The id, the lines and the pending status are
    // taken as given, and the sale behind it stays in collecting at index 1.
    send(ev::RestoreDraft{-9, {a, b}, {tender(QStringLiteral("i-1"), QStringLiteral("Card"), 6, TenderStatus::pending)}});
    EXPECT_EQ(state().activeTabIndex, 0);
    EXPECT_EQ(tab().order.draftOrderId, -9);
    EXPECT_EQ(tab().viewMode, PosViewMode::payment);
    EXPECT_EQ(tab().order.items.size(), 2u);
    EXPECT_EQ(tab().payment.tenders[0].status, TenderStatus::pending);
    EXPECT_EQ(tab().order.selectedCustomer, std::nullopt);
    EXPECT_EQ(state().tabs[1].viewMode, PosViewMode::collecting);
}

TEST_F(PosOrdersBlocTest, ApprovalAppliedWaitsForTheApprovalOrTwoSeconds)
{
    openTabWith({{10, 0}});
    addTender(QStringLiteral("cash"), QStringLiteral("Cash"), 10);
    // The wait ends as soon as the status arrives, with no further move of the clock. For an id
    // that is not approved it ends by time: still waiting at 1999 ms, done at 1999 + 1 = 2000 ms.
    StartedTask<void> approved(bloc->approvalApplied(QStringLiteral("cash")));
    clock.advance(std::chrono::milliseconds(100));
    EXPECT_FALSE(approved.done());
    setStatus(QStringLiteral("cash"), TenderStatus::approved);
    EXPECT_TRUE(approved.done());

    StartedTask<void> never(bloc->approvalApplied(QStringLiteral("other")));
    clock.advance(std::chrono::milliseconds(1999));
    EXPECT_FALSE(never.done());
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(never.done());
}

// ---- handlers that wait ----

TEST_F(PosOrdersBlocTest, EventsSentWhileTheDraftIsWrittenAreKept)
{
    openTabWith({{10, 0}, {5, 0}});
    send(ev::SwitchView{PosViewMode::payment});
    addTender(QStringLiteral("card"), QStringLiteral("Card"), 15);
    addTender(QStringLiteral("cash"), QStringLiteral("Cash"), 20);
    const qint64 collectingTab = tab().order.id;
    {
        // While the hold lasts the draft write cannot finish, so the events below are sure to
        // arrive in the middle of the collection's start.
        DatabaseHold hold(db());
        send(ev::BeginCollection{});
        send(ev::BeginCollection{}); // waits for the first
        setStatus(QStringLiteral("card"), TenderStatus::pending);
        send(ev::UpdateQuantity{2, 2});
        // The tab is not in collecting yet, so a new one may still be opened. It goes in front,
        // which moves the tab being collected to index 1.
        send(ev::CreateNewOrder{});
        EXPECT_EQ(state().tabs.size(), 2u);
        hold.release();
        waitUntil([&] { return state().tabs[1].viewMode == PosViewMode::collecting; }, std::chrono::seconds(10));
        drainEvents();
    }
    const SectionState& collected = state().tabs[1];
    EXPECT_EQ(collected.order.id, collectingTab);
    // The pending status and the quantity of 2 arrived during the write. They survive if the
    // handler applies its result to the state as it is after the wait, and finds its tab by
    // something other than the old index. The new tab also stays active and empty.
    EXPECT_EQ(collected.payment.tenders[0].status, TenderStatus::pending);
    EXPECT_EQ(collected.order.items[1].quantity, 2);
    EXPECT_EQ(state().activeTabIndex, 0);
    EXPECT_EQ(tab().order.items.size(), 0u);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE status = 'draft'")), 1);
}

TEST_F(PosOrdersBlocTest, EventsSentWhileATabIsClosedAreKeptAndItsGuardsCheckedAgain)
{
    send(ev::CreateNewOrder{});
    openTabWith({{10, 0}});
    send(ev::SwitchView{PosViewMode::payment});
    addTender(QStringLiteral("card"), QStringLiteral("Card"), 10);
    beginCollection();
    send(ev::PauseCollection{});
    // Collection has given this tab a draft, so closing it has a clean-up in the database to wait
    // for, and that is the gap the next events use.
    const qint64 closing = tab().order.id;
    {
        DatabaseHold hold(db());
        send(ev::RemoveTab{QString::number(closing), false});
        // The charge starts while the draft clean-up waits.
        setStatus(QStringLiteral("card"), TenderStatus::pending);
        // Moves to the other tab and adds an item there while the close is still waiting; both
        // changes must remain when it resumes.
        send(ev::SelectTab{1});
        send(ev::AddItem{catalogItem(9, QStringLiteral("Other"), 1, 0), 1});
        hold.release();
        waitUntil([&] { return tab().order.items.size() == 1 && state().tabs.size() == 2; }, std::chrono::seconds(10));
        drainEvents();
    }
    // The card was idle when the close was asked for and pending when the wait ended. The tab is
    // still open, so the check for money is made again after the clean-up and not just before it.
    EXPECT_EQ(state().tabs.size(), 2u);
    EXPECT_EQ(state().tabs[0].order.id, closing);
    EXPECT_EQ(state().tabs[0].payment.tenders[0].status, TenderStatus::pending);
    EXPECT_EQ(tab().order.items[0].itemId, 9);
}

TEST_F(PosOrdersBlocTest, EventsCompareByTheirFieldsAndPrintThemselves)
{
    // The extra parentheses keep the preprocessor from splitting a braced event at its commas,
    // which matters for events with more than one field.
    EXPECT_EQ((ev::SelectTab{1}), (ev::SelectTab{1}));
    EXPECT_NE((ev::UpdateTender{QStringLiteral("a"), 1}), (ev::UpdateTender{QStringLiteral("a"), 2}));
    EXPECT_EQ(ev::SelectTab{1}.toString(), QStringLiteral("PosOrdersEvent.selectTab(index: 1)"));
    EXPECT_EQ(ev::CreateNewOrder{}.toString(), QStringLiteral("PosOrdersEvent.createNewOrder()"));
}

} // namespace
} // namespace zarvo
