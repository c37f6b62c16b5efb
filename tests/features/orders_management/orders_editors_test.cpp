// The orders editors over the real orders holder and the development
// back-end: what each overlay sends, that it sends it once, and that it
// follows only its own operation.

#include "orders_holder_fixture.h"

#include "features/orders_management/view/widgets/overlays/assign_driver_drawer.h"
#include "features/orders_management/view/widgets/overlays/cancel_order_modal.h"
#include "features/orders_management/view/widgets/overlays/orders_filter.h"
#include "ui/dynamic_form/dynamic_filter_sheet.h"
#include "support/wait_for.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/zarvo_banner.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using devbackend::Fault;
using devbackend::OrdersDesk;
using test::waitUntil;

constexpr qint64 kLocation = test::kOrdersLocation;
const QString kTenant = test::kOrdersTenant;
const QString kCancelPath = QStringLiteral("/api/location/order/set/canceled");
const QString kDriversPath = QStringLiteral("/api/location/drivers");
const QString kAssignPath = QStringLiteral("/api/location/order/assign/driver");

class OrdersEditorsTest : public test::OrdersBackendTest {
protected:
    void SetUp() override
    {
        OrdersBackendTest::SetUp();
        terminal = std::make_unique<test::OrdersTerminal>(kLocation);
        setLanguage(QLocale::English);
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(1400, 900);
        window.show();
        test::drainEvents();
    }
    void TearDown() override
    {
        terminal.reset();
        test::drainEvents();
        OrdersBackendTest::TearDown();
    }
    void setLanguage(QLocale::Language language) { LocaleScope::install(&window, QLocale(language)); }

    const OrdersState& state() { return terminal->state(); }
    OrdersViewContext view() { return {terminal->bloc, std::make_shared<const OrdersPageServices>()}; }

    // A new pending order as the holder lists it.
    OrderRef placed()
    {
        const qint64 id = desk().placeOrder(kTenant, kLocation)["order_id"].get<qint64>();
        terminal->bloc->add(test::tabLoad(std::nullopt, std::nullopt, true));
        OrderRef found;
        EXPECT_TRUE(waitUntil([&] {
            for (const OrderRef& listed : test::tabOf(state().all, "all").itemsOrEmpty()) {
                if (listed->id == id && listed->type == OrderType::order) {
                    found = listed;
                }
            }
            return found != nullptr;
        }));
        return found;
    }
    int cancelsAccepted(qint64 id)
    {
        const auto& accepted = desk().accepted();
        return int(std::count_if(accepted.begin(), accepted.end(), [&](const OrdersDesk::Accepted& a) {
            return a.path.endsWith(QLatin1String("/order/set/canceled")) && a.id == id;
        }));
    }
    static ModalRoute* routeOf(QWidget* form) { return form ? ModalRoute::of(form) : nullptr; }
    static bool closing(const QPointer<QWidget>& form) { return !form || !routeOf(form) || routeOf(form)->isClosing(); }
    static AppActionButton* sendOf(QWidget* form)
    {
        return form->findChild<AppActionButton*>(QStringLiteral("cancelSend"));
    }

    test::VirtualClock clock;
    QWidget window;
    std::unique_ptr<test::OrdersTerminal> terminal;
};

TEST(OrdersEditorsRules, TheCancelReasonJoinsAChosenReasonAndATrimmedNote)
{
    struct Case {
        QString chosen;
        QString note;
        QString reason;
    };
    const Case cases[] = {
        {QStringLiteral("Out of stock"), QStringLiteral("  late \n"), QStringLiteral("Out of stock — late")},
        {QStringLiteral("غير متوفر"), QStringLiteral(" late"), QStringLiteral("غير متوفر — late")},
        {{}, QStringLiteral("  only a note "), QStringLiteral("only a note")},
        {QStringLiteral("Duplicate order"), QStringLiteral("   "), QStringLiteral("Duplicate order")},
        {{}, QStringLiteral(" \t "), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CancelOrderModal::composeReason(c.chosen, c.note), c.reason) << c.note.toStdString();
    }
}

TEST_F(OrdersEditorsTest, TheCancelModalSendsItsReasonOnceAndClosesOnlyOnItsOwnSuccess)
{
    struct Case {
        const char* name;
        QLocale::Language language;
        int chip; // -1: none
        QString note;
        std::optional<std::string> reason; // none: no "reason" key
    };
    const Case cases[] = {
        {"chip and note", QLocale::English, 1, QStringLiteral("  late  "), "Out of stock — late"},
        {"Arabic chip and note", QLocale::Arabic, 1, QStringLiteral(" late"), "غير متوفر — late"},
        {"note only", QLocale::English, -1, QStringLiteral(" call back "), "call back"},
        {"chip only", QLocale::English, 2, {}, "Duplicate order"},
        {"chip tapped twice", QLocale::English, -2, {}, std::nullopt},
        {"nothing", QLocale::English, -1, QStringLiteral("   "), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setLanguage(c.language);
        const OrderRef order = placed();
        ASSERT_TRUE(order);
        const QPointer<QWidget> form = CancelOrderModal::show(&window, view(), order);
        test::drainEvents();
        const QList<AppFilterChip*> chips = form->findChildren<AppFilterChip*>(QStringLiteral("cancelReason"));
        ASSERT_EQ(chips.size(), 3);
        if (c.chip >= 0) {
            QTest::mouseClick(chips[c.chip], Qt::LeftButton);
        } else if (c.chip == -2) {
            QTest::mouseClick(chips[0], Qt::LeftButton);
            test::drainEvents();
            EXPECT_TRUE(chips[0]->isSelected());
            QTest::mouseClick(chips[0], Qt::LeftButton);
            test::drainEvents();
            EXPECT_FALSE(chips[0]->isSelected());
        }
        form->findChild<AppInput*>(QStringLiteral("cancelNote"))->setText(c.note);
        const size_t seenBefore = desk().seen().size();
        QTest::mouseClick(sendOf(form), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return closing(form); }));
        ASSERT_EQ(cancelsAccepted(order->id), 1);
        std::optional<OrdersDesk::Seen> sent;
        for (size_t i = seenBefore; i < desk().seen().size(); ++i) {
            if (desk().seen()[i].path == kCancelPath) {
                sent = desk().seen()[i];
            }
        }
        ASSERT_TRUE(sent);
        if (c.reason) {
            EXPECT_EQ(sent->body.value("reason", std::string()), *c.reason);
        } else {
            EXPECT_FALSE(sent->body.contains("reason")) << sent->body.dump();
        }
    }
}

TEST_F(OrdersEditorsTest, TheCancelModalSendsOnceWhileAwaitingAndIgnoresOthersOutcomes)
{
    const OrderRef mine = placed();
    const OrderRef other = placed();
    ASSERT_TRUE(mine && other);
    const QPointer<QWidget> form = CancelOrderModal::show(&window, view(), mine);
    test::drainEvents();
    AppActionButton* send = sendOf(form);
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("POST"), kCancelPath});
    // A double click and Enter on the focused button: one request.
    QTest::mouseClick(send, Qt::LeftButton);
    QTest::mouseClick(send, Qt::LeftButton);
    send->setFocus();
    QTest::keyClick(send, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    test::drainEvents();
    QTest::keyClick(send, Qt::Key_Return);
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(kCancelPath), 1);
    EXPECT_TRUE(send->showsSpinner());
    EXPECT_FALSE(form->findChild<AppActionButton*>(QStringLiteral("cancelKeepOrder"))->isTappable());

    // Another order's cancellation succeeding meanwhile leaves the form waiting.
    terminal->bloc->add(OrdersEvents::CancelOrder{other->id, QStringLiteral("x"), other->status});
    ASSERT_TRUE(waitUntil([&] { return cancelsAccepted(other->id) == 1 && state().all.action.asLoaded(); }));
    test::drainEvents();
    EXPECT_FALSE(closing(form));
    EXPECT_TRUE(send->showsSpinner());

    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return closing(form); }));
    EXPECT_EQ(cancelsAccepted(mine->id), 1);
    EXPECT_EQ(backend->countRequests(kCancelPath), 2);

    // Closed while its cancellation is on its way: the success that follows
    // leaves the modal opened since then alone.
    const OrderRef third = placed();
    const QPointer<QWidget> leaving = CancelOrderModal::show(&window, view(), third);
    test::drainEvents();
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("POST"), kCancelPath});
    QTest::mouseClick(sendOf(leaving), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    routeOf(leaving)->close();
    test::drainEvents();
    const QPointer<QWidget> next = CancelOrderModal::show(&window, view(), other);
    test::drainEvents();
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return cancelsAccepted(third->id) == 1 && state().all.action.asLoaded(); }));
    test::drainEvents();
    ASSERT_TRUE(next);
    EXPECT_FALSE(closing(next));
}

TEST_F(OrdersEditorsTest, ARefusedCancellationShowsItsMessageAndChangesNothing)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        QString shown;
    };
    const Case cases[] = {
        {"no right", 403, R"({"status":"error","message":{"en":"You may not cancel orders <img src=file:///x>","ar":"لا يمكنك"}})",
         QStringLiteral("You may not cancel orders <img src=file:///x>")},
        {"invalid", 422, R"({"status":"error","message":{"en":"The order is already canceled","ar":"الطلب ملغي"}})",
         QStringLiteral("The order is already canceled")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OrderRef order = placed();
        const QPointer<QWidget> form = CancelOrderModal::show(&window, view(), order);
        test::drainEvents();
        backend->addFault(Fault{.kind = Fault::Kind::status, .method = QStringLiteral("POST"), .path = kCancelPath,
                                .status = c.status, .body = c.body});
        QTest::mouseClick(sendOf(form), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return form->findChild<ZarvoErrorBanner*>(QStringLiteral("cancelError")) != nullptr; }));
        test::drainEvents();
        EXPECT_FALSE(closing(form));
        EXPECT_EQ(cancelsAccepted(order->id), 0);
        EXPECT_EQ(QString::fromStdString(desk().order(kTenant, kLocation, QStringLiteral("order"), order->id)->value(
                      "status", std::string())),
                  QStringLiteral("pending"));
        const auto* banner = form->findChild<ZarvoErrorBanner*>(QStringLiteral("cancelError"));
        QStringList texts;
        for (const KitLabel* label : banner->findChildren<KitLabel*>()) {
            texts << label->text();
        }
        EXPECT_TRUE(texts.contains(c.shown)) << texts.join(u'|').toStdString();
        EXPECT_TRUE(sendOf(form)->isTappable());
        routeOf(form)->close();
        test::drainEvents();
    }
}

// The driver lists the desk was asked for, as (search, page).
std::vector<std::pair<QString, QString>> driverLists(const OrdersDesk& desk, size_t from)
{
    std::vector<std::pair<QString, QString>> asked;
    for (size_t i = from; i < desk.seen().size(); ++i) {
        const OrdersDesk::Seen& seen = desk.seen()[i];
        if (seen.path == kDriversPath) {
            const auto value = [&](const char* key) {
                const auto found = seen.query.find(QString::fromLatin1(key));
                return found == seen.query.end() || found->second.empty() ? QString() : found->second.front();
            };
            asked.emplace_back(value("search"), value("page"));
        }
    }
    return asked;
}

TEST_F(OrdersEditorsTest, TheDriverGridStandsTwoCardsARowFrom412)
{
    std::vector<DriverEntity> three;
    for (qint64 id : {1, 2, 3}) {
        three.push_back(DriverEntity{.id = id, .name = QStringLiteral("سائق %1").arg(id)});
    }
    DriversSection drivers;
    drivers.list = PagedAsync<DriverEntity>::loaded(three, nullptr);
    auto* drawer = new AssignDriverDrawer({.drivers = drivers, .compact = true}, &window);
    drawer->show();
    struct Case {
        int width;
        int columns;
    };
    for (const Case c : {Case{411, 1}, Case{412, 2}, Case{360, 1}, Case{480, 2}}) {
        drawer->resize(c.width, 600);
        test::drainEvents();
        ASSERT_EQ(drawer->scrollArea()->viewport()->width(), c.width);
        EXPECT_EQ(drawer->columns(), c.columns) << c.width;
        // The odd card opens a row of its own.
        EXPECT_EQ(drawer->cards()[2]->y() > drawer->cards()[0]->y(), true) << c.width;
        EXPECT_EQ(drawer->cards()[1]->y() == drawer->cards()[0]->y(), c.columns == 2) << c.width;
    }
    // Assign waits for a chosen card.
    EXPECT_FALSE(drawer->assignButton()->isTappable());
    QTest::mouseClick(drawer->cards()[1], Qt::LeftButton);
    test::drainEvents();
    EXPECT_EQ(drawer->chosen(), std::optional<qint64>(2));
    EXPECT_TRUE(drawer->assignButton()->isTappable());
    delete drawer;
}

TEST_F(OrdersEditorsTest, TheDriverSearchWaitsForAPauseAndAnEmptyAnswerOrAFailureSaySo)
{
    const OrderRef order = placed();
    const size_t from = desk().seen().size();
    backend->addFault(Fault{.kind = Fault::Kind::status, .method = QStringLiteral("GET"), .path = kDriversPath, .status = 500});
    const QPointer<QWidget> drawerWidget = openAssignDriver(&window, terminal->bloc, order, true, false);
    auto* drawer = static_cast<AssignDriverDrawer*>(drawerWidget.data());
    ASSERT_TRUE(waitUntil([&] { return drawer->findChild<AppActionButton*>(QStringLiteral("driversRetry")) != nullptr; }));
    test::drainEvents();
    QTest::mouseClick(drawer->findChild<AppActionButton*>(QStringLiteral("driversRetry")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return drawer->cards().size() == 15; }));

    // Typed a letter at a time with short pauses: one search, for the whole word.
    const size_t typed = desk().seen().size();
    drawer->searchBar()->setFocus();
    const auto type = [&](const QString& text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QCoreApplication::sendEvent(drawer->searchBar(), &press);
    };
    for (const QString& letter : {QStringLiteral("ع"), QStringLiteral("ل"), QStringLiteral("ي")}) {
        type(letter);
        clock.advance(AssignDriverDrawer::kSearchDebounce - std::chrono::milliseconds(50));
        test::drainEvents();
    }
    EXPECT_TRUE(driverLists(desk(), typed).empty());
    clock.advance(std::chrono::milliseconds(50));
    ASSERT_TRUE(waitUntil([&] { return !driverLists(desk(), typed).empty() && state().drivers.list.isLoaded(); }));
    test::drainEvents();
    EXPECT_EQ(driverLists(desk(), typed), (std::vector<std::pair<QString, QString>>{{QStringLiteral("علي"), QStringLiteral("1")}}));
    for (const DriverEntity& driver : state().drivers.list.itemsOrEmpty()) {
        EXPECT_TRUE(driver.name.contains(QStringLiteral("علي"))) << driver.name.toStdString();
    }
    EXPECT_EQ(drawer->cards().size(), int(state().drivers.list.itemsOrEmpty().size()));

    drawer->searchBar()->selectAll();
    type(QStringLiteral("nobody here"));
    clock.advance(AssignDriverDrawer::kSearchDebounce);
    ASSERT_TRUE(waitUntil([&] { return drawer->findChild<KitLabel*>(QStringLiteral("noDrivers")) != nullptr; }));
    EXPECT_EQ(drawer->findChild<KitLabel*>(QStringLiteral("noDrivers"))->text(), QStringLiteral("No drivers found"));
    EXPECT_TRUE(drawer->cards().isEmpty());
    const auto first = driverLists(desk(), from);
    EXPECT_EQ(first.front(), (std::pair<QString, QString>{QString(), QStringLiteral("1")}));
    ModalRoute::of(drawer)->close();
    test::drainEvents();
}

TEST_F(OrdersEditorsTest, TheDriverGridLoadsMoreOnlyWhenTheListCan)
{
    const OrderRef order = placed();
    window.resize(900, 620);
    test::drainEvents();
    auto* drawer = static_cast<AssignDriverDrawer*>(openAssignDriver(&window, terminal->bloc, order, true, false));
    ASSERT_TRUE(waitUntil([&] { return drawer->cards().size() == 15; }));
    test::drainEvents();
    QScrollBar* bar = drawer->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), AssignDriverDrawer::kLoadMoreDistance);
    const size_t from = desk().seen().size();
    const int lists = backend->countRequests(kDriversPath);
    // Short of the last 240: nothing.
    bar->setValue(bar->maximum() - AssignDriverDrawer::kLoadMoreDistance - 1);
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(kDriversPath), lists);
    // Within it, while the next page is on its way: one request however far it scrolls.
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("GET"), kDriversPath});
    bar->setValue(bar->maximum() - AssignDriverDrawer::kLoadMoreDistance);
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    test::drainEvents();
    bar->setValue(bar->maximum());
    bar->setValue(bar->maximum() - 10);
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(kDriversPath), lists + 1);
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return drawer->cards().size() == 30; }));
    test::drainEvents();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitUntil([&] { return drawer->cards().size() == OrdersDesk::kDriverCount; }));
    test::drainEvents();
    // Every page is in: the end asks for nothing.
    const size_t afterAll = desk().seen().size();
    bar->setValue(bar->maximum() - 5);
    bar->setValue(bar->maximum());
    test::drainEvents();
    EXPECT_TRUE(driverLists(desk(), afterAll).empty());
    EXPECT_EQ(driverLists(desk(), from),
              (std::vector<std::pair<QString, QString>>{{QString(), QStringLiteral("2")}, {QString(), QStringLiteral("3")}}));
    ModalRoute::of(drawer)->close();
    test::drainEvents();
}

TEST_F(OrdersEditorsTest, AnAssignmentIsSentOnceAndOnlyItsOwnAnswerClosesTheDrawer)
{
    const OrderRef order = placed();
    const OrderRef other = placed();
    const QPointer<QWidget> drawerWidget = openAssignDriver(&window, terminal->bloc, order, true, false);
    auto* drawer = static_cast<AssignDriverDrawer*>(drawerWidget.data());
    ASSERT_TRUE(waitUntil([&] { return drawer->cards().size() == 15; }));
    test::drainEvents();
    QTest::mouseClick(drawer->cards()[3], Qt::LeftButton);
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("POST"), kAssignPath});
    AppActionButton* assign = drawer->assignButton();
    QTest::mouseClick(assign, Qt::LeftButton);
    QTest::mouseClick(assign, Qt::LeftButton);
    assign->setFocus();
    QTest::keyClick(assign, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    test::drainEvents();
    EXPECT_TRUE(assign->showsSpinner());
    // Another order's assignment landing meanwhile leaves this drawer open.
    terminal->bloc->add(OrdersEvents::AssignOrderDriver{other->id, OrdersDesk::kFirstDriverId, other->status});
    ASSERT_TRUE(waitUntil([&] { return state().drivers.assign.asLoaded() != nullptr; }));
    test::drainEvents();
    EXPECT_FALSE(closing(drawerWidget));
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return closing(drawerWidget); }));
    EXPECT_EQ(backend->countRequests(kAssignPath), 2);
    const auto stored = desk().order(kTenant, kLocation, QStringLiteral("order"), order->id);
    EXPECT_EQ((*stored)["driver"].value("id", qint64(0)), OrdersDesk::kFirstDriverId + 3);

    // Refused (no right): the drawer stays, with its choice, and nothing changed.
    const QPointer<QWidget> again = openAssignDriver(&window, terminal->bloc, other, true, false);
    auto* second = static_cast<AssignDriverDrawer*>(again.data());
    ASSERT_TRUE(waitUntil([&] { return second->cards().size() == 15; }));
    test::drainEvents();
    QTest::mouseClick(second->cards()[5], Qt::LeftButton);
    backend->addFault(Fault{.kind = Fault::Kind::status, .method = QStringLiteral("POST"), .path = kAssignPath,
                            .status = 403, .body = R"({"status":"error","message":{"en":"Not allowed","ar":"غير مسموح"}})"});
    QTest::mouseClick(second->assignButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return state().drivers.assign.asFailed() != nullptr; }));
    test::drainEvents();
    EXPECT_FALSE(closing(again));
    EXPECT_EQ(second->chosen(), std::optional<qint64>(OrdersDesk::kFirstDriverId + 5));
    EXPECT_TRUE(second->assignButton()->isTappable());
    EXPECT_EQ((*desk().order(kTenant, kLocation, QStringLiteral("order"), other->id))["driver"].value("id", qint64(0)),
              OrdersDesk::kFirstDriverId);
    ModalRoute::of(second)->close();
    test::drainEvents();
}

TEST_F(OrdersEditorsTest, ASubOrdersDriverIsNamedByItsSubOrderAndItsAnswerClosesTheDrawer)
{
    desk().seed(kTenant, kLocation, 6, 6);
    const std::vector<qint64> subs = desk().ids(kTenant, kLocation, QStringLiteral("sub_order"), QStringLiteral("sub-pending"));
    ASSERT_FALSE(subs.empty());
    auto sub = std::make_shared<OrderEntity>();
    sub->id = subs.front();
    sub->type = OrderType::subOrder;
    sub->status = QString::fromStdString(
        desk().order(kTenant, kLocation, QStringLiteral("sub_order"), sub->id)->value("status", std::string()));
    sub->details = SubOrderDetails{};
    const QPointer<QWidget> drawerWidget = openAssignDriver(&window, terminal->bloc, sub, false, true);
    auto* drawer = static_cast<AssignDriverDrawer*>(drawerWidget.data());
    ASSERT_TRUE(waitUntil([&] { return drawer->cards().size() == 15; }));
    test::drainEvents();
    QTest::mouseClick(drawer->cards()[2], Qt::LeftButton);
    QTest::mouseClick(drawer->assignButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return closing(drawerWidget); })) << state().drivers.assign.toString().toStdString();
    const OrdersDesk::Seen* sent = nullptr;
    for (const OrdersDesk::Seen& seen : desk().seen()) {
        if (seen.path.endsWith(QLatin1String("/sub/order/assign"))) {
            sent = &seen;
        }
    }
    ASSERT_TRUE(sent);
    // Named by its wire key, the text the back-end knows it by.
    EXPECT_EQ(sent->body.value("sub_order_id", std::string()), sub->subOrderWireKey().toStdString());
    EXPECT_EQ(sent->body.value("driver_id", qint64(0)), OrdersDesk::kFirstDriverId + 2);
    EXPECT_EQ((*desk().order(kTenant, kLocation, QStringLiteral("sub_order"), sub->id))["driver"].value("id", qint64(0)),
              OrdersDesk::kFirstDriverId + 2);
}

QStringList keysOf(const QList<DynamicFilterField>& fields)
{
    QStringList keys;
    for (const DynamicFilterField& field : fields) {
        keys << field.key;
    }
    return keys;
}

TEST_F(OrdersEditorsTest, TheFilterSheetOffersTheFieldsOfTheChosenTypeAndDropsTheRest)
{
    terminal->bloc->add(OrdersEvents::LoadConfig{});
    ASSERT_TRUE(waitUntil([&] { return state().configStatus == SchemaStatus::loaded; }));
    const QStringList orderKeys = keysOf(ordersFilterFields(state(), Json("order")));
    const QStringList subKeys = keysOf(ordersFilterFields(state(), Json("sub_order")));
    ASSERT_TRUE(orderKeys.contains(QStringLiteral("shipping_method")));
    ASSERT_TRUE(subKeys.contains(QStringLiteral("filters[sub_order_status]")));
    ASSERT_FALSE(subKeys.contains(QStringLiteral("shipping_method")));

    DynamicFilterSheet* sheet = ordersFilterSheet(&window, terminal->bloc, {}, false, {});
    sheet->setParent(&window);
    sheet->set(QStringLiteral("shipping_method"), Json::array({"Home Delivery"}));
    sheet->set(QStringLiteral("filters[sub_order_status]"), Json::array({"sub-pending"}));
    struct Case {
        const char* type;
        QStringList offered;
        std::vector<std::string> kept;
    };
    QStringList both = orderKeys;
    for (const QString& key : subKeys) {
        if (!both.contains(key)) {
            both << key;
        }
    }
    const Case cases[] = {
        {"all", both, {"filters[sub_order_status]", "shipping_method"}},
        {"sub_order", subKeys, {"filters[sub_order_status]", "order_type"}},
        {"order", orderKeys, {"order_type"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        sheet->setLeading(Json(c.type));
        EXPECT_EQ(keysOf(sheet->offeredFields()), c.offered);
        std::vector<std::string> kept;
        for (auto it = sheet->draft().begin(); it != sheet->draft().end(); ++it) {
            kept.push_back(it.key());
        }
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, c.kept);
    }
    EXPECT_EQ(keysOf(sheet->offeredFields()).removeDuplicates(), 0);
    delete sheet;

    // The sub-orders dataset: its own title and no order-type switch.
    terminal->bloc->add(OrdersEvents::SelectDataset{OrderDataset::subOrders});
    ASSERT_TRUE(waitUntil([&] { return state().activeDataset == OrderDataset::subOrders; }));
    DynamicFilterSheet* subSheet = ordersFilterSheet(&window, terminal->bloc, {}, false, {});
    EXPECT_EQ(keysOf(subSheet->offeredFields()), keysOf(ordersFilterFields(state(), std::nullopt)));
    QStringList titles;
    for (const QLabel* label : subSheet->findChildren<QLabel*>()) {
        titles << label->text();
    }
    EXPECT_TRUE(titles.contains(QStringLiteral("Filter Sub Orders"))) << titles.join(u'|').toStdString();
    delete subSheet;
}

TEST_F(OrdersEditorsTest, OnlyApplyChangesTheFiltersAndResetThenApplyClearsThem)
{
    terminal->bloc->add(OrdersEvents::LoadConfig{});
    terminal->bloc->add(test::tabLoad());
    ASSERT_TRUE(waitUntil([&] {
        return state().configStatus == SchemaStatus::loaded && test::tabOf(state().all, "all").isLoaded();
    }));
    terminal->bloc->add(OrdersEvents::SelectTab{QStringLiteral("processing")});
    ASSERT_TRUE(waitUntil([&] {
        return state().all.activeTab == QLatin1String("processing") && test::tabOf(state().all, "processing").isLoaded();
    }));
    auto* button = new OrdersFilterButton(terminal->bloc, {}, &window);
    button->show();
    const auto listings = [&] { return backend->countRequests(QStringLiteral("/api/location/orders")); };
    test::drainEvents();
    const int before = listings();

    // Closed without Apply: nothing reaches the holder.
    DynamicFilterSheet* sheet = openOrdersFilter(&window, terminal->bloc, {}, false);
    test::drainEvents();
    sheet->set(QStringLiteral("filters[order_status]"), Json::array({"processing"}));
    AppModal::dismiss(sheet);
    test::drainEvents();
    EXPECT_TRUE(state().all.filterValues.empty());
    EXPECT_EQ(listings(), before);
    EXPECT_EQ(button->count(), 0);

    // Applied: one SetFilters, the status filter moves the tab to "all", and the list request carries it.
    sheet = openOrdersFilter(&window, terminal->bloc, {}, false);
    test::drainEvents();
    sheet->set(QStringLiteral("filters[order_status]"), Json::array({"processing"}));
    sheet->apply();
    ASSERT_TRUE(waitUntil([&] { return listings() > before && !state().all.filterValues.empty(); }));
    test::drainEvents();
    EXPECT_EQ(state().all.activeTab, QStringLiteral("all"));
    EXPECT_EQ(button->count(), 1);
    ASSERT_TRUE(button->button()->badge());
    const OrdersDesk::Seen* listed = nullptr;
    for (const OrdersDesk::Seen& seen : desk().seen()) {
        if (seen.path == QLatin1String("/api/location/orders")) {
            listed = &seen;
        }
    }
    ASSERT_TRUE(listed);
    const auto status = listed->query.find(QStringLiteral("filters[order_status][]"));
    const auto plain = listed->query.find(QStringLiteral("filters[order_status]"));
    QStringList sent;
    for (const auto& [key, values] : listed->query) {
        sent << key + QLatin1Char('=') + QStringList(values.begin(), values.end()).join(u',');
    }
    EXPECT_TRUE(status != listed->query.end() || plain != listed->query.end()) << sent.join(u'&').toStdString();

    // Reset then Apply: an empty map, and the badge goes.
    sheet = openOrdersFilter(&window, terminal->bloc, {}, false);
    test::drainEvents();
    sheet->reset();
    EXPECT_TRUE(sheet->draft().empty());
    EXPECT_FALSE(state().all.filterValues.empty()) << "Reset alone changes nothing";
    sheet->apply();
    ASSERT_TRUE(waitUntil([&] { return state().all.filterValues.empty(); }));
    test::drainEvents();
    EXPECT_EQ(button->count(), 0);
    delete button;
}

} // namespace
} // namespace zarvo
