// The kitchen's round in the composed program over HTTPS and the
// broadcasting service of the development back-end, on the virtual clock: a
// store terminal signed in and bound to its branch opens the kitchen board;
// an order the back-end places arrives by its frame, is accepted by a
// double-click that reaches the back-end once, moves to "Preparing", is made
// ready and leaves the board; in the cards view the customer's code and cash
// complete it. The driver's slip goes through the program's
// own printing to the system's printer (the platform's recording stand-in).

#include "features/composed_app.h"
#include "orders_holder_fixture.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/bearer_tokens.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/realtime/web_socket_manager.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "features/authenticate/data/sign_in_models.h"
#include "features/landing/view/landing_screen.h"
#include "features/orders_management/application/orders_bloc.h"
#include "features/printing/domain/printer_config_datasource.h"
#include "features/printing/domain/ready_slip_print.h"
#include "features/orders_management/view/order_completion_modal.h"
#include "features/orders_management/view/order_detail_view.h"
#include "features/orders_management/view/orders_kitchen_view.h"
#include "features/orders_management/view/orders_list_pane.h"
#include "features/orders_management/view/orders_page.h"
#include "support/backend/orders_desk.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_page_header.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/inputs/app_otp_input.h"
#include "ui/widgets/inputs/app_payment_method_picker.h"
#include "ui/widgets/inputs/otp_modal.h"

#include "support/fakes/recording_printing.h"
#include "features/landing/domain/landing_routes.h"
#include "features/orders_management/domain/orders_routes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>

namespace zarvo {
namespace {

constexpr qint64 kBranch = 11;
const QString kJourneyTenant = QStringLiteral("demo");


class OrdersJourneyTest : public test::ComposedAppTest {
public:
    void SetUp() override
    {
        test::ComposedAppTest::SetUp();
        // The device prints drivers' slips, on its saved receipt printer.
        printers.printing->printers = {{.url = "counter", .name = "Counter", .isAvailable = true}};
        test::waitFor(locator.get<PrinterConfigDatasource>()->save({"Counter", "counter", "usb", true}));
        test::waitFor(ReadySlipPrint::set(true));
    }
    void TearDown() override
    {
        test::waitFor(ReadySlipPrint::set(false));
        if (locator.isRegistered<EgsStatusRefresher>()) {
            test::waitFor(locator.get<EgsStatusRefresher>()->refresh());
        }
        test::ComposedAppTest::TearDown();
    }
    bool until(const std::function<bool()>& condition)
    {
        // The clock moves on while the program works, however slowly the
        // machine runs (a frame that lands late still gets its turns), but
        // never ahead of the wall clock: the back-end answers in real time,
        // and a time-out the program keeps on this clock (the profile
        // refresh after the binding) must not fire before the answer had as
        // long to arrive. Bounded short of the link's activity timeout.
        QElapsedTimer wall;
        wall.start();
        std::chrono::milliseconds moved{0};
        return test::waitUntil([&] {
            const std::chrono::milliseconds due{std::min<qint64>(wall.elapsed(), 20'000)};
            if (due > moved) {
                clock.advance(due - moved);
                moved = due;
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return condition();
        });
    }
    // What a mouse sends for a double-click: press, release, the second
    // press as a double-click, release.
    static void doubleClick(QWidget* target)
    {
        QTest::mouseClick(target, Qt::LeftButton);
        const QPointF at = QRectF(target->rect()).center();
        QMouseEvent second(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(target, &second);
        QTest::mouseRelease(target, Qt::LeftButton);
    }
    // A tap on the page header's view switcher, on the segment a reader hears as `name`.
    void chooseView(const QString& name)
    {
        KitTapTarget* segment = nullptr;
        ASSERT_TRUE(until([&] {
            for (AppPageHeader* header : orders->findChildren<AppPageHeader*>()) {
                auto* switcher = qobject_cast<AppSegmentedToggleBase*>(header->viewSwitcher());
                for (KitTapTarget* each : switcher && switcher->isVisible() ? switcher->segments() : QList<KitTapTarget*>{}) {
                    if (each->accessibleName() == name) {
                        segment = each;
                    }
                }
            }
            return segment != nullptr;
        })) << name.toStdString();
        QTest::mouseClick(segment, Qt::LeftButton);
    }
    // The orders page, opened from the home's entry, in its kitchen view,
    // once the board has loaded and the terminal listens on its channel.
    void openBoard()
    {
        // It shows once the bound terminal's session says it may fulfil orders.
        ASSERT_TRUE(until([&] { return page<LandingScreen>() && page<LandingScreen>()->moduleNamed(QStringLiteral("Orders")); }));
        QTest::mouseClick(page<LandingScreen>()->moduleNamed(QStringLiteral("Orders")), Qt::LeftButton);
        ASSERT_TRUE(until([&] {
            orders = page<OrdersPage>();
            return orders && !view->isTransitioning();
        })) << router->location().toStdString();
        EXPECT_EQ(router->location(), resolvePath(OrdersRoutes::orders));
        EXPECT_EQ(router->stack().size(), 2u); // over the home, which its back returns to
        ASSERT_NO_FATAL_FAILURE(chooseView(QStringLiteral("Kitchen")));
        ASSERT_TRUE(until([&] {
            board = orders->findChild<OrdersKitchenView*>();
            return board && board->showing() != QLatin1String("loading");
        }));
        // The terminal listens on the channel the location's order frames go
        // to (its notification channel, authorised as the bound terminal)
        // before anything is placed: a presence channel the same token
        // authorised carries no orders.
        ASSERT_TRUE(until([&] {
            const QSet<QString>& joined = locator.get<WebSocketManager>()->joinedChannels();
            const QStringList reached = backend->orderFrameChannels(kJourneyTenant, kBranch);
            return std::any_of(reached.begin(), reached.end(), [&](const QString& channel) { return joined.contains(channel); });
        }));
    }
    // A new order the back-end places, of the fulfilment its ids vary by
    // (id % 4: 0 home delivery, 1 store pickup), on the board with its next step.
    qint64 placeOnBoard(qint64 kind, const QString& status, const QString& payment = {})
    {
        const qint64 id = place(kind, status, payment);
        showsOnBoard(id);
        return id;
    }
    qint64 place(qint64 kind, const QString& status, const QString& payment = {})
    {
        qint64 id = -1;
        while (id % 4 != kind) {
            id = backend->ordersDesk().placeOrder(kJourneyTenant, kBranch, status, payment)["order_id"].get<qint64>();
        }
        return id;
    }
    // The order's card with its next step, in view.
    void showsOnBoard(qint64 id)
    {
        EXPECT_TRUE(until([&] {
            KitchenCard* card = board->cardOf(OrderType::order, id);
            return card && card->mainButton() && card->mainButton()->isVisible();
        }));
        EXPECT_TRUE(until([&] { return !orders->bloc()->state().scope().action.isLoading(); }));
        for (int turn = 0; turn < 10; ++turn) { // the frame's follow-ups (counts, the entry fade) land
            clock.advance(std::chrono::milliseconds(100));
            test::drainEvents();
        }
        if (KitchenCard* card = board->cardOf(OrderType::order, id)) {
            // The newest order is at its section's end: staff scroll to it.
            board->row()->ensureWidgetVisible(card);
            test::drainEvents();
        }
    }
    [[nodiscard]] AppSessionSnapshotPtr snapshot() { return locator.get<AppSessionBloc>()->state().snapshot; }
    // The cashier signs in and the back-end binds the device to the Main
    // branch as a shared terminal (an administrator's token authorises the
    // binding, as the setup wizard's would).
    void storeTerminal()
    {
        signInByKeyboard(QStringLiteral("cashier@demo.test"));
        ASSERT_TRUE(until([&] { return router->location() == resolvePath(LandingRoutes::landing) && page<LandingScreen>(); }))
            << router->location().toStdString();
        // Signed in, the cashier may fulfil orders, but this device is no
        // store terminal yet: the home offers no Orders entry.
        ASSERT_TRUE(until([this] { return snapshot() && snapshot()->canAccessOrdersManagement(); }));
        EXPECT_NE(snapshot()->deviceMode, DeviceMode::store);
        test::drainEvents();
        EXPECT_FALSE(page<LandingScreen>()->moduleTitles().contains(QStringLiteral("Orders")));
        const QString token = bindStoreTerminal("Kitchen 1");
        backend->ordersDesk().grantLocation(token, kBranch);
        ASSERT_TRUE(until([this] {
            const AppSessionSnapshotPtr now = snapshot();
            return now && now->deviceMode == DeviceMode::store && now->boundLocation && page<LandingScreen>();
        }));
        ASSERT_TRUE(until([this] { return !view->isTransitioning(); }));
    }
    // The operations the back-end carried out on an order, in order.
    [[nodiscard]] QStringList acceptedFor(qint64 id) const
    {
        QStringList paths;
        for (const devbackend::OrdersDesk::Accepted& call : backend->ordersDesk().accepted()) {
            if (call.id == id) {
                paths << call.path;
            }
        }
        return paths;
    }

    // What the lists know an order by: its type and id.
    [[nodiscard]] OrderRef listedAs(qint64 id) const
    {
        auto order = std::make_shared<OrderEntity>();
        order->id = id;
        order->type = OrderType::order;
        return order;
    }

    test::RecordingPrintingScope printers;
    OrdersPage* orders = nullptr;
    OrdersKitchenView* board = nullptr;
};

TEST_F(OrdersJourneyTest, AnOrderPlacedByTheBackEndIsAcceptedMadeReadyAndCompletedWithTheCustomersCodeAndCash)
{
    backend->ordersDesk().seed(kJourneyTenant, kBranch, 6, 0);
    storeTerminal();
    openBoard();
    ASSERT_FALSE(HasFatalFailure());

    // The back-end places a store pickup to be paid at the counter: its
    // frame brings it to "New orders".
    const qint64 id = placeOnBoard(1, QStringLiteral("pending"), QStringLiteral("Pay At Location"));
    KitchenCard* card = board->cardOf(OrderType::order, id);
    ASSERT_TRUE(card && card->mainButton());
    EXPECT_TRUE(board->rowCanvas()->isAncestorOf(card));

    // A double-click on its next step reaches the back-end once; it moves to "Preparing".
    AppActionButton* accept = card->mainButton();
    const QString firstStep = accept->objectName();
    ASSERT_TRUE(accept->isVisible() && accept->args().enabled) << accept->text().toStdString();
    doubleClick(accept);
    ASSERT_TRUE(until([&] {
        KitchenCard* now = board->cardOf(OrderType::order, id);
        return now && now->order()->wireStatus() == OrderStatus::processing && board->gridCanvas()->isAncestorOf(now) &&
               !orders->bloc()->state().scope().action.isLoading();
    })) << acceptedFor(id).join(u',').toStdString() << " | " << flashes().join(u',').toStdString() << " | "
        << (board->cardOf(OrderType::order, id) ? board->cardOf(OrderType::order, id)->order()->status.toStdString() : "gone")
        << " | " << orders->bloc()->state().scope().action.toString().toStdString();
    EXPECT_EQ(firstStep, QStringLiteral("kitchenMainAction"));
    EXPECT_EQ(acceptedFor(id), QStringList{QStringLiteral("/api/location/order/set/processing")});

    // "Ready For Pickup": the order leaves the kitchen; the customer collects
    // it at the counter, so no driver's slip is printed.
    card = board->cardOf(OrderType::order, id);
    ASSERT_TRUE(card && card->mainButton());
    card->mainButton()->click();
    ASSERT_TRUE(until([&] { return board->cardOf(OrderType::order, id) == nullptr; }));
    EXPECT_EQ(acceptedFor(id), (QStringList{QStringLiteral("/api/location/order/set/processing"),
                                            QStringLiteral("/api/location/order/set/ready")}));
    test::drainEvents();
    EXPECT_TRUE(printers.printing->direct.empty());

    // At the counter: the cards view, the order's card, "Complete Order".
    ASSERT_NO_FATAL_FAILURE(chooseView(QStringLiteral("Cards")));
    OrdersListPane* list = nullptr;
    // The list on screen (a shell on its way out may still hold another).
    ASSERT_TRUE(until([&] {
        list = nullptr;
        for (OrdersListPane* each : orders->findChildren<OrdersListPane*>()) {
            if (each->isVisible()) {
                list = each;
            }
        }
        return list && list->rowOf(*listedAs(id)) >= 0;
    }));
    AppPagedListView* rows = list->list()->listView();
    const QModelIndex row = rows->pagedModel()->index(list->rowOf(*listedAs(id)));
    rows->scrollTo(row);
    test::drainEvents();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(row).center());
    OrderActionRow* actions = nullptr;
    AppActionButton* complete = nullptr;
    ASSERT_TRUE(until([&] {
        OrderDetailView* detail = nullptr;
        for (OrderDetailView* each : orders->findChildren<OrderDetailView*>()) {
            if (each->isVisible()) {
                detail = each;
            }
        }
        actions = detail && detail->order() && detail->order()->id == id ? detail->actions() : nullptr;
        complete = nullptr;
        for (AppActionButton* button : actions ? actions->buttons() : QList<AppActionButton*>{}) {
            if (button->text() == QLatin1String("Complete Order") && button->isVisible()) {
                complete = button;
            }
        }
        return complete != nullptr;
    }));
    complete->click();
    OtpModal* code = nullptr;
    ASSERT_TRUE(until([&] { return (code = openModal<OtpModal>()) != nullptr; }));
    // The customer paid cash; staff type the code the customer was sent.
    auto* picker = code->window()->findChild<AppPaymentMethodPicker*>(QStringLiteral("completionPaymentPicker"));
    ASSERT_TRUE(picker);
    QTest::mouseClick(picker->option(CustomerPaymentMethod::cash), Qt::LeftButton);
    const QString otp = backend->ordersDesk().otpOf(kJourneyTenant, kBranch, id);
    // Staff type straight away: the keys go wherever the focus is, and the
    // code field holds them. Opening the orders page leaves no window active
    // under the test platform, so the till's window is made active first.
    QApplication::setActiveWindow(app.get());
    test::drainEvents();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused && code->isAncestorOf(focused));
    QTest::keyClicks(focused, otp);
    EXPECT_EQ(code->codeInput()->text(), otp);
    ASSERT_TRUE(until([&] { return code->confirmButton()->isEnabled(); }));
    doubleClick(code->confirmButton());
    ASSERT_TRUE(until([&] { return openModal<OtpModal>() == nullptr; })) << flashes().join(u',').toStdString();

    EXPECT_EQ(acceptedFor(id), (QStringList{QStringLiteral("/api/location/order/set/processing"),
                                            QStringLiteral("/api/location/order/set/ready"),
                                            QStringLiteral("/api/location/order/complete")}));
    const devbackend::OrdersDesk::Accepted& completion = backend->ordersDesk().accepted().back();
    EXPECT_EQ(completion.body.value("otp", std::string()), otp.toStdString());
    const auto& tenders = completion.body.at("payment_tenders");
    ASSERT_EQ(tenders.size(), 1u);
    EXPECT_EQ(tenders[0].value("method", std::string()), "cash");
    EXPECT_DOUBLE_EQ(tenders[0].at("amount").get<double>(),
                     QString::fromStdString(backend->ordersDesk().order(kJourneyTenant, kBranch, QStringLiteral("order"), id)->value(
                                                "total_price", std::string("0")))
                         .toDouble());
    EXPECT_EQ(backend->ordersDesk().order(kJourneyTenant, kBranch, QStringLiteral("order"), id)->value("status", std::string()),
              "complete");
}

TEST_F(OrdersJourneyTest, ADeliveryMadeReadyOnTheBoardPrintsItsDriversSlipOnceOnTheSavedPrinter)
{
    // A home delivery being prepared when the kitchen opens its board.
    backend->ordersDesk().seed(kJourneyTenant, kBranch, 6, 0);
    const qint64 id = place(0, QStringLiteral("processing"));
    storeTerminal();
    openBoard();
    ASSERT_FALSE(HasFatalFailure());
    showsOnBoard(id);
    KitchenCard* card = board->cardOf(OrderType::order, id);
    ASSERT_TRUE(card && card->mainButton() && card->mainButton()->args().enabled);
    doubleClick(card->mainButton());
    ASSERT_TRUE(until([&] { return board->cardOf(OrderType::order, id) == nullptr && flashes().contains("Sent to printer"); }))
        << flashes().join(u',').toStdString();
    for (int turn = 0; turn < 10; ++turn) {
        clock.advance(std::chrono::milliseconds(100));
        test::drainEvents();
    }
    EXPECT_EQ(acceptedFor(id), QStringList{QStringLiteral("/api/location/order/set/ready")});
    // One unattended print, straight to the saved printer, of the order's
    // ticket: a PDF naming the order.
    ASSERT_EQ(printers.printing->direct.size(), 1u);
    EXPECT_TRUE(printers.printing->dialogs.empty());
    EXPECT_EQ(printers.printing->direct.front().printer.url, QStringLiteral("counter"));
    EXPECT_TRUE(printers.printing->direct.front().pdf.startsWith("%PDF"));
}

} // namespace
} // namespace zarvo
