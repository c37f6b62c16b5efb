/*
 * Wires the driver's delivery work into the app: the container's factories, the route table, and
 * the ways in from the landing and from notifications. The factories are lazy: the first request
 * for OrdersDeliveryBloc pulls in the use cases, which pull in the repositories, the data sources
 * and the HTTP client. The pages, the landing feed, the home's figures and the notification opener
 * all work over that one holder, so a selection made through one entry point is there for the page
 * it leads to. Navigation travels beside the holder, as a DeliveryOpening or through the
 * DeliveryNavigation callbacks, which hold the router weakly.
 */
#include "features/orders_delivery/orders_delivery_module.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/domain/app_session_snapshot.h"
#include "core/constant/customer_whatsapp_message.h"
#include "core/env/env.h"
#include "core/helpers/async.h"
#include "core/networking/http_rest_client.h"
#include "core/routing/app_router.h"
#include "core/routing/shell_attachments.h"
#include "features/orders_delivery/application/holder_order_stats_source.h"
#include "features/orders_delivery/application/orders_delivery_bloc.h"
#include "features/orders_delivery/data/delivery_realtime_service.h"
#include "features/orders_delivery/data/driver_repositories_impl.h"
#include "features/orders_delivery/view/camera_image_capture.h"
#include "features/orders_delivery/view/delivery_details_page.h"
#include "features/orders_delivery/view/delivery_on_site_page.h"
#include "features/orders_delivery/view/delivery_shell.h"
#include "features/orders_delivery/view/delivery_wallet.h"
#include "features/attendance/domain/attendance_routes.h"
#include "features/landing/domain/landing_bottom_bar.h"
#include "features/orders_delivery/domain/delivery_landing.h"
#include "features/orders_delivery/domain/delivery_routes.h"
#include "features/orders_delivery/view/delivery_rules.h"
#include "features/notifications/domain/notification_openers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/modal_host.h"

#include <QPointer>

namespace zarvo {

namespace {

// The holder's view of the app session.
class AppSessionDeliveryAccess final : public DeliverySessionAccess {
public:
    // Shares ownership of the session bloc, so the delivery holder can go on asking about the
    // session for as long as it keeps this object.
    explicit AppSessionDeliveryAccess(std::shared_ptr<AppSessionBloc> session) : m_session(std::move(session)) {}
    Subscription registerResettable(SessionResettable* listener) override { return m_session->registerResettable(listener); }
    bool canDeliver() const override
    {
        // No snapshot means no session, and the answer is then no. The route guard mayDeliver
        // answers the opposite way for that case, because there the global redirect takes over;
        // keep the two apart.
        const AppSessionSnapshotPtr snapshot = m_session->sessionSnapshot();
        return snapshot && snapshot->canAccessOrderDelivery();
    }
    bool isSettled() const override
    {
        // Four conditions must hold together: the session may deliver, no new login is awaited,
        // nothing is settling and the session is not processing. A driver with delivery access
        // whose session is still processing is therefore not settled. The watchSession relay in
        // screenDeps listens to the sources of the last three, so a new condition here needs its
        // signal there.
        return canDeliver() && !m_session->awaitingRelogin().value() && !m_session->settling().value()
            && m_session->state().status != AppSessionStatus::processing;
    }

private:
    std::shared_ptr<AppSessionBloc> m_session;
};

// The landing's way to the driver's orders, over the container's holder.
class HolderDeliveryLanding final : public DeliveryLanding {
public:
    explicit HolderDeliveryLanding(std::shared_ptr<OrdersDeliveryBloc> holder) : m_holder(std::move(holder)) {}

    // Hands out the holder's own feed by reference; it stays valid because m_holder is kept for
    // the life of this object.
    LandingFeed<delivery::Entry>& landingOrders() override { return m_holder->landingFeed(); }
    void ensureLandingOrders() override { m_holder->ensureLandingOrders(); }

    DeliveryOpening openOrder(const delivery::OrderPtr& order, bool wide) override
    {
        using namespace delivery;
        // The selection goes to the holder before the opening is returned, in the wide and the
        // narrow case alike. The wide layout depends on it, since its opening carries no order.
        m_holder->add(DeliveryEvents::SelectOrder{order});
        if (wide) {
            return dashboard();
        }
        // On a narrow window the order itself picks the page: on-site orders have their own page
        // and argument type, and the rest share the details page with sections.
        if (deliveryTargetFor(*order) == DeliveryOrderTarget::onSitePage) {
            return {DeliveryOpening::Kind::push, resolvePath(DeliveryRoutes::ordersDeliveryOnSite),
                    makeExtra(OnSiteOrderDetailsArgs{order})};
        }
        // OrderDetailsPageArgs holds an order or a section, with the other pointer null. This call
        // fills the first; openSubOrder fills the second.
        return {DeliveryOpening::Kind::push, resolvePath(DeliveryRoutes::ordersDeliveryDetails),
                makeExtra(OrderDetailsPageArgs{order, nullptr})};
    }

    DeliveryOpening openSubOrder(const delivery::SubOrderPtr& subOrder, bool wide) override
    {
        using namespace delivery;
        // The same event selects a section as selects a whole order; unlike openOrder there is no
        // on-site branch, so a narrow window leads to the details page.
        m_holder->add(DeliveryEvents::SelectOrder{subOrder});
        if (wide) {
            return dashboard();
        }
        return {DeliveryOpening::Kind::push, resolvePath(DeliveryRoutes::ordersDeliveryDetails),
                makeExtra(OrderDetailsPageArgs{nullptr, subOrder})};
    }

private:
    // Carries no extra because the delivery page finds what to show in the holder's selection. The
    // kind is go, which lets showOpening leave a delivery page that is already standing where it
    // is.
    static DeliveryOpening dashboard() { return {DeliveryOpening::Kind::go, resolvePath(DeliveryRoutes::ordersDelivery), {}}; }

    std::shared_ptr<OrdersDeliveryBloc> m_holder;
};

// ---- a delivery notification's "View Details" / "Show Orders" ----

// Closes the modals over the window (the bell's sheet the action was pressed in).
void closeModalsOver(QWidget* window)
{
    if (!window) {
        return;
    }
    // A window without a modal host gives null, and the loop below then has no top to work on and
    // ends at once.
    ModalHost* modals = ModalHost::of(window);
    while (ModalRoute* top = modals ? modals->top() : nullptr) {
        // A modal may refuse to close. Stopping there keeps the loop from asking the same top
        // modal for ever; the ones beneath it stay open too.
        if (!top->close()) {
            break;
        }
    }
}

// Goes where an opened order is shown: the delivery page already standing
// shows the selection; anything else is pushed over the page the
// notification was opened from.
void showOpening(AppRouter* router, QWidget* window, const DeliveryOpening& where)
{
    // Callers pass a QPointer, which turns into null once the router is destroyed, so a late press
    // on a notification ends here.
    if (!router) {
        return;
    }
    // Done before the location check, so the sheet goes away even when no navigation follows and
    // the selection behind it becomes visible.
    closeModalsOver(window);
    // Only a go opening can be skipped. With the delivery page at the current location, a wide
    // openOrder just changes the selection, while a push to that same location still stacks a
    // page.
    if (where.kind == DeliveryOpening::Kind::go && router->location() == where.location) {
        return;
    }
    // Both kinds end in a push here, so the page the notification was opened from stays beneath.
    // The returned task is not awaited.
    fireAndForget(router->push(where.location, where.extra));
}

QWidget* screenOf(QObject* context, const QPointer<QWidget>& window)
{
    // The context may be null or not a widget, and both make the cast give null; the shell's
    // window then stands in. The result is still null once that window is gone, so callers test
    // it.
    QWidget* from = qobject_cast<QWidget*>(context);
    return from ? from : window.data();
}

// What the look-up found, as the way to open it: the order or section
// selected and shown (beside the list from 920 wide, else on its own
// page), a warning that it is no longer the driver's, or the delivery page
// when the orders could not be read.
QCoro::Task<NotificationOpeners::DeliveryOpening> deliveryOpeningFor(std::shared_ptr<OrdersDeliveryBloc> holder, qint64 id,
                                                                     bool subOrder, QPointer<AppRouter> router,
                                                                     QPointer<QWidget> window)
{
    using namespace delivery;
    // Language and widget are looked up when the action is pressed, not when the look-up ends.
    // Without a screen left to show it on, the warning is dropped.
    const auto gone = [window](QObject* context) {
        if (QWidget* from = screenOf(context, window)) {
            AppFlash::show(from, AppFlashStatus::warning,
                           zarvo::locale(from) == QLatin1String("ar") ? QStringLiteral("لم يعد هذا الطلب مسندًا إليك")
                                                : QStringLiteral("This order is no longer assigned to you"));
        }
    };
    // Used for every look-up that ends without an answer about the order, so a failed read still
    // leads somewhere useful and is not reported as an order taken away.
    const auto dashboard = [router, window](QObject*) {
        showOpening(router, window, {DeliveryOpening::Kind::push, resolvePath(DeliveryRoutes::ordersDelivery), {}});
    };
    // Measured at the press, because the window may have been resized since the look-up. With no
    // screen left it reads as narrow.
    const auto wide = [window](QObject* context) {
        const QWidget* from = screenOf(context, window);
        return from && responsive(from).width() >= AppBreakpoints::medium;
    };
    // Orders and sections are looked up by separate calls, so the flag must match the kind of id
    // given; nothing below tries the other kind.
    if (subOrder) {
        // The coroutine may be suspended here for long. Its parameters are taken by value, so the
        // holder stays alive and the router and window pointers can be checked afterwards.
        const HeldSubLookUp found = co_await holder->lookUpHeldSub(id);
        switch (found.status) {
        case HeldSubStatus::held:
            // The returned closure owns the holder and the section, so it can be pressed long
            // after this coroutine has ended. A temporary HolderDeliveryLanding is enough, and it
            // keeps the choice of page the same as on the landing.
            co_return [holder, sub = found.sub, router, window, wide](QObject* context) {
                showOpening(router, window, HolderDeliveryLanding(holder).openSubOrder(sub, wide(context)));
            };
        case HeldSubStatus::gone: co_return gone;
        case HeldSubStatus::onSite:
        case HeldSubStatus::unavailable: break;
        }
        // Reached for a section that is on site or could not be read: for example, id 15 with
        // status onSite leaves the switch by break and opens the delivery page instead of a
        // details page.
        co_return dashboard;
    }
    // Same steps for a whole order. There is no on-site status to sort out here, since openOrder
    // chooses the on-site page itself.
    const HeldOrderLookUp found = co_await holder->lookUpHeldOrder(id);
    switch (found.status) {
    case HeldOrderStatus::held:
        co_return [holder, order = found.order, router, window, wide](QObject* context) {
            showOpening(router, window, HolderDeliveryLanding(holder).openOrder(order, wide(context)));
        };
    case HeldOrderStatus::gone: co_return gone;
    case HeldOrderStatus::unavailable: break;
    }
    // Only unavailable arrives here; held and gone have already returned.
    co_return dashboard;
}

// The notifications' delivery opener, for this shell: looked up in the
// container's delivery holder (made on the first look-up, not as the
// shell stands); cleared as the shell goes.
void attachNotificationOpener(const ShellAttachments::Shell& shell)
{
    ServiceLocator& locator = shell.holders.locator();
    auto* window = qobject_cast<QWidget*>(shell.window);
    // An app without the notifications feature, or a shell whose window is not a widget, simply
    // gets no opener.
    if (!locator.isRegistered<NotificationOpeners>() || !window) {
        return;
    }
    const std::shared_ptr<NotificationOpeners> openers = locator.get<NotificationOpeners>();
    const QPointer<AppRouter> router(shell.router);
    const QPointer<QWidget> root(window);
    // Two callbacks are set: the first looks an order up by id and answers with the way to open
    // it, the second opens the delivery page straight away with no look-up.
    openers->setDeliveryOpener(
        [&locator, router, root](qint64 id, bool subOrder) {
            // The locator is captured by reference, so it has to outlive the openers' use of this
            // callback. Asking it on each look-up is what delays making the holder.
            return deliveryOpeningFor(locator.get<OrdersDeliveryBloc>(), id, subOrder, router, root);
        },
        [router, root](QObject*) {
            showOpening(router, root, {DeliveryOpening::Kind::push, resolvePath(DeliveryRoutes::ordersDelivery), {}});
        });
    // Held weakly so that this connection does not keep the openers alive; if they went first
    // there is nothing to clear. Two empty functions replace both callbacks.
    QObject::connect(window, &QObject::destroyed, [weakOpeners = std::weak_ptr<NotificationOpeners>(openers)] {
        if (const std::shared_ptr<NotificationOpeners> held = weakOpeners.lock()) {
            held->setDeliveryOpener({}, {});
        }
    });
}

// Only a session that may deliver sees the delivery pages (while there is
// no session, the global redirect decides).
bool mayDeliver(const AppSessionSnapshot* snapshot) { return !snapshot || snapshot->canAccessOrderDelivery(); }

// Where the delivery screens go, over the router (inert once it is gone).
DeliveryNavigation navigationOver(AppRouter* router)
{
    // Each callback below copies this pointer and tests it, so a screen that outlives its router
    // can still call them without effect.
    const QPointer<AppRouter> r(router);
    DeliveryNavigation nav;
    // The route is resolved into a path at the moment of the push. The extra is moved along, as
    // each call makes a new one.
    const auto push = [r](AppRoute route, NavigationExtra extra) {
        if (r) {
            fireAndForget(r->push(resolvePath(route), std::move(extra)));
        }
    };
    // The type packed here is the one the details route unpacks with extraAs, and
    // HolderDeliveryLanding packs it too; change it in all of these places together.
    nav.openDetails = [push](const delivery::OrderDetailsPageArgs& args) { push(DeliveryRoutes::ordersDeliveryDetails, makeExtra(args)); };
    nav.openOnSite = [push](const delivery::OnSiteOrderDetailsArgs& args) { push(DeliveryRoutes::ordersDeliveryOnSite, makeExtra(args)); };
    nav.openScan = [push](bool single) { push(DeliveryRoutes::ordersDeliveryScan, makeExtra(single)); };
    nav.openWallet = [push] { push(DeliveryRoutes::ordersDeliveryWallet, {}); };
    nav.openTransfer = [push] { push(DeliveryRoutes::ordersDeliveryWalletTransfer, {}); };
    // Replaces the current page instead of stacking over it, so going back from attendance does
    // not return to the page that sent the driver there.
    nav.openAttendance = [r] {
        if (r) {
            fireAndForget(r->pushReplacement(resolvePath(AttendanceRoutes::attendance)));
        }
    };
    // With true the delivery page is stacked and the current page stays beneath it; with false the
    // router goes to it as its location.
    nav.openDashboard = [r](bool pushIt) {
        if (r) {
            const QString path = resolvePath(DeliveryRoutes::ordersDelivery);
            fireAndForget(pushIt ? r->push(path) : r->go(path));
        }
    };
    nav.pop = [r] {
        if (r) {
            r->pop();
        }
    };
    // The last page on the stack is never offered for popping; a stack of one answers false.
    nav.canPop = [r] { return r && r->stack().size() > 1; };
    // Pages are compared by address alone and the pointer is not followed. An empty stack answers
    // false before back() is reached.
    nav.isTop = [r](const QObject* page) { return r && !r->stack().empty() && r->stack().back().page.get() == page; };
    nav.popAbove = [r](const QObject* page) {
        if (!r) {
            return;
        }
        // Without this test a page that is no longer on the stack would never become the top, and
        // the loop would pop everything down to the first page.
        const auto holds = [&] {
            return std::any_of(r->stack().begin(), r->stack().end(), [page](const RoutePage& e) { return e.page.get() == page; });
        };
        // Checked anew after each pop. With pages A, B, C, D and a call for B, D and C are popped
        // and the loop ends with B on top; for a page that is not there, nothing is popped.
        while (holds() && r->stack().back().page.get() != page && r->stack().size() > 1) {
            r->pop();
        }
    };
    return nav;
}

// Called once for each page built, so every page gets its own navigation, image capture and
// callbacks, while the bloc and the realtime service come from the container.
DeliveryScreenDeps screenDeps(const PageBuild& page)
{
    DeliveryScreenDeps deps;
    deps.bloc = page.get<OrdersDeliveryBloc>();
    deps.attendance = page.get<AttendanceNotice>();
    deps.navigation = navigationOver(page.router());
    const std::shared_ptr<DeliveryRealtimeService> realtime = page.get<DeliveryRealtimeService>();
    // Each delivery screen counts as an open section while it lives.
    deps.retainRealtime = [realtime] {
        // The release has to carry the same flag as the retain, and the Subscription pairs them.
        // Its closure holds the service, which therefore lives until the hold is given back.
        realtime->retain(true);
        return Subscription([realtime] { realtime->release(true); });
    };
    // The camera (or, without one, a picked file) for proofs of delivery.
    deps.imageCapture = std::make_shared<delivery::CameraImageCapture>();
    // Reads the session when the message is written, not when the page is built, so a changed
    // tenant or user name is picked up. Without a snapshot the sender's name is empty, and without
    // a tenant the company names keep their defaults.
    deps.whatsappMessage = [session = page.get<AppSessionBloc>()](const QString& customer, bool onSite, const QString& reference) {
        const AppSessionSnapshot* snapshot = session ? session->state().snapshot.get() : nullptr;
        const TenantEntity* tenant = snapshot ? snapshot->activeTenant() : nullptr;
        CustomerWhatsappMessageParams params;
        if (tenant) {
            params.companyNameAr = tenant->companyNameAr;
            params.companyNameEn = tenant->companyNameEn;
        }
        params.customerName = customer;
        params.senderName = snapshot ? snapshot->user.name : QString();
        params.isOnSiteDelivery = onSite;
        params.orderReference = reference;
        return customerWhatsappMessage(params);
    };
    deps.watchSession = [session = page.get<AppSessionBloc>()](std::function<void()> changed) {
        if (!session) {
            return Subscription();
        }
        // The connections live as long as this relay does.
        auto* relay = new QObject;
        // Using the relay as context object ties all three connections to it; deleting it cuts
        // them in one step.
        QObject::connect(session.get(), &BlocBase::stateChanged, relay, [changed] { changed(); });
        QObject::connect(&session->settling(), &BoolNotifier::changed, relay, [changed] { changed(); });
        QObject::connect(&session->awaitingRelogin(), &BoolNotifier::changed, relay, [changed] { changed(); });
        // The QPointer makes the deletion harmless if the relay is already gone.
        return Subscription([relay = QPointer<QObject>(relay)] { delete relay.data(); });
    };
    // Below 920 the delivery page shows the landing's bar, My Orders selected.
    deps.bottomNavigation = [bar = page.lazyIfRegistered<LandingBottomBar>(),
                             navigation = page.navigation()](QWidget* context) -> QWidget* {
        // Resolved when the page asks for its bar. If no landing bar is registered the page gets
        // null and has to do without one.
        const std::shared_ptr<LandingBottomBar> landing = bar();
        return landing ? landing->make(LandingTab::myOrders, navigation, context) : nullptr;
    };
    // An unset or empty mapsHost falls back to the public maps host.
    const QString host = Env::value("mapsHost");
    deps.mapsHost = host.isEmpty() ? QStringLiteral("maps.google.com") : host;
    return deps;
}

} // namespace

// The factories run on first request, so the order of the registrations is free. They capture the
// locator by reference, which must outlive every request made to it.
void registerOrdersDelivery(ServiceLocator& locator)
{
    locator.registerLazySingleton<AttendanceNotice>([] { return std::make_shared<AttendanceNotice>(); });
    locator.registerLazySingleton<DriverOrdersDataSource>(
        [&locator] { return std::make_shared<DriverOrdersDataSourceImpl>(locator.get<HttpRestClient>()); });
    locator.registerLazySingleton<DriverWalletDataSource>(
        [&locator] { return std::make_shared<DriverWalletDataSourceImpl>(locator.get<HttpRestClient>()); });
    locator.registerLazySingleton<DriverOrdersRepository>(
        [&locator] { return std::make_shared<DriverOrdersRepositoryImpl>(locator.get<DriverOrdersDataSource>()); });
    locator.registerLazySingleton<DriverWalletRepository>(
        [&locator] { return std::make_shared<DriverWalletRepositoryImpl>(locator.get<DriverWalletDataSource>()); });
    // A singleton, and it has to be: the holder, the screens' holds and the receiver registration
    // below must all meet in the same instance.
    locator.registerLazySingleton<DeliveryRealtimeService>([] { return std::make_shared<DeliveryRealtimeService>(); });
    // The dispatcher reaches the service through its core receiver interface.
    locator.registerLazySingleton<DeliveryRealtimeReceiver>([&locator] { return locator.get<DeliveryRealtimeService>(); });

    // These two postpone the look-up: a use case's factory copies the lambda, and the repository
    // is asked for only when that use case is first made.
    const auto orders = [&locator] { return locator.get<DriverOrdersRepository>(); };
    const auto wallet = [&locator] { return locator.get<DriverWalletRepository>(); };
    locator.registerLazySingleton<ActiveOrdersUseCase>([orders] { return std::make_shared<ActiveOrdersUseCase>(orders()); });
    locator.registerLazySingleton<ScanOrderUseCase>([orders] { return std::make_shared<ScanOrderUseCase>(orders()); });
    locator.registerLazySingleton<AssignPartialOrderUseCase>(
        [orders] { return std::make_shared<AssignPartialOrderUseCase>(orders()); });
    locator.registerLazySingleton<ReportDeliveryIssueUsecase>(
        [orders] { return std::make_shared<ReportDeliveryIssueUsecase>(orders()); });
    locator.registerLazySingleton<delivery::CompleteOrderUseCase>(
        [orders] { return std::make_shared<delivery::CompleteOrderUseCase>(orders()); });
    locator.registerLazySingleton<MarkAsPaidUseCase>([orders] { return std::make_shared<MarkAsPaidUseCase>(orders()); });
    locator.registerLazySingleton<ResendCustomerOtpUsecase>(
        [orders] { return std::make_shared<ResendCustomerOtpUsecase>(orders()); });
    locator.registerLazySingleton<PartialOrderUploadPodUseCase>(
        [orders] { return std::make_shared<PartialOrderUploadPodUseCase>(orders()); });
    locator.registerLazySingleton<SetOnTheWayUsecase>([orders] { return std::make_shared<SetOnTheWayUsecase>(orders()); });
    locator.registerLazySingleton<ScanSubOrderUsecase>([orders] { return std::make_shared<ScanSubOrderUsecase>(orders()); });
    locator.registerLazySingleton<WalletHistoryUseCase>([wallet] { return std::make_shared<WalletHistoryUseCase>(wallet()); });
    locator.registerLazySingleton<WalletTransferUseCase>(
        [wallet] { return std::make_shared<WalletTransferUseCase>(wallet()); });

    locator.registerLazySingleton<OrdersDeliveryBloc>([&locator] {
        // The braces fill the fields by position, so this list must follow the order in
        // DeliveryUseCases, which is not the order of the registrations above.
        DeliveryUseCases useCases{locator.get<ActiveOrdersUseCase>(),
                                  locator.get<AssignPartialOrderUseCase>(),
                                  locator.get<ScanOrderUseCase>(),
                                  locator.get<ReportDeliveryIssueUsecase>(),
                                  locator.get<delivery::CompleteOrderUseCase>(),
                                  locator.get<MarkAsPaidUseCase>(),
                                  locator.get<ResendCustomerOtpUsecase>(),
                                  locator.get<PartialOrderUploadPodUseCase>(),
                                  locator.get<SetOnTheWayUsecase>(),
                                  locator.get<ScanSubOrderUsecase>(),
                                  locator.get<WalletHistoryUseCase>(),
                                  locator.get<WalletTransferUseCase>()};
        // Registering with the session starts the first load when a session is active.
        // The platform's connectivity and application-state reports reload the orders.
        DeliveryPlatform platform{std::shared_ptr<Connectivity>(makeSystemConnectivity()),
                                  std::shared_ptr<AppLifecycle>(makeSystemAppLifecycle())};
        // The session is wrapped in AppSessionDeliveryAccess, so the holder learns of it only what
        // that interface offers.
        return makeHolder<OrdersDeliveryBloc>(std::move(useCases),
                                              std::make_shared<AppSessionDeliveryAccess>(locator.get<AppSessionBloc>()),
                                              locator.get<DeliveryRealtimeService>(), std::move(platform));
    });
    // The home's order figures read the holder through the feature's domain.
    locator.registerLazySingleton<OrderStatsSource>([&locator] {
        // Asking for the figures makes the holder too, if nothing has needed it yet.
        return std::make_shared<HolderOrderStatsSource>(locator.get<OrdersDeliveryBloc>(), locator.get<DeliveryRealtimeService>());
    });
    // The landing's "Orders" feed and the opening of its orders.
    locator.registerLazySingleton<DeliveryLanding>(
        [&locator] { return std::make_shared<HolderDeliveryLanding>(locator.get<OrdersDeliveryBloc>()); });
    // Only the hook is added here; attachNotificationOpener runs later with a shell, because it
    // needs that shell's window and router.
    ShellAttachments::of(locator)->add(attachNotificationOpener);
}

// The factories keep no state of their own; each build takes what it needs from its PageBuild
// through screenDeps.
std::vector<RouteDeclaration> ordersDeliveryRoutes()
{
    using namespace delivery;
    return {
        {.route = DeliveryRoutes::ordersDelivery,
         .guard = {.sessionAllows = mayDeliver},
         .transition = RouteTransition::instant,
         .factory = [](const PageBuild& page) {
             // The delivery page takes no extra: what it shows comes from the holder, which is why
             // the wide openings can leave it empty.
             return std::make_shared<OrdersDeliveryPage>(screenDeps(page));
         }},
        {.route = DeliveryRoutes::ordersDeliveryDetails,
         .factory = [](const PageBuild& page) {
             // extraAs gives an optional, so the page also has to cope with being reached without
             // arguments, for example by its path alone.
             return std::make_shared<OrderDetailsPage>(screenDeps(page), extraAs<OrderDetailsPageArgs>(page.entry().extra));
         }},
        {.route = DeliveryRoutes::ordersDeliveryOnSite,
         .factory = [](const PageBuild& page) {
             // Reads the args type that openOnSite and the narrow openOrder pack.
             return std::make_shared<OnSiteOrderPage>(screenDeps(page), extraAs<OnSiteOrderDetailsArgs>(page.entry().extra));
         }},
        {.route = DeliveryRoutes::ordersDeliveryScan,
         .factory = [](const PageBuild& page) {
             // openScan packs a plain bool. Without one, as when the path is opened directly, the
             // page starts with false.
             return std::make_shared<ScanOrderPage>(screenDeps(page), extraAs<bool>(page.entry().extra).value_or(false));
         }},
        {.route = DeliveryRoutes::ordersDeliveryWallet,
         .transition = RouteTransition::instant,
         .factory = [](const PageBuild& page) {
             return std::make_shared<WalletPage>(screenDeps(page));
         }},
        {.route = DeliveryRoutes::ordersDeliveryWalletTransfer,
         .factory = [](const PageBuild& page) {
             return std::make_shared<TransferWalletPage>(screenDeps(page));
         }},
    };
}

} // namespace zarvo
