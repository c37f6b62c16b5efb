/*
 * Wires the landing feature into the program: it registers the services, declares the home and
 * More routes, and connects the command palette and the More menu to the app bar and the
 * shortcuts. Registration stores factories and shell callbacks; when a shell stands, the callbacks
 * fill application-wide hooks from its router, window and locator. When the shell's window is
 * destroyed the hooks are emptied, unless a later shell has replaced them, which a generation
 * counter decides. The More menu and the More page share one builder of actions, and the screens
 * and bars share one builder of quick actions.
 */
#include "features/landing/landing_module.h"

#include "features/landing/landing_attention_module.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/helpers/service_locator.h"
#include "core/auth/sign_in_access.h"
#include "features/admin/domain/admin_gate.h"
#include "features/admin/domain/admin_routes.h"
#include "features/authenticate/domain/sign_out_prompt.h"
#include "core/sync/domain/customer_repository.h"
#include "features/inventory/domain/inventory_repository.h"
#include "features/landing/application/global_search_bloc.h"
#include "features/landing/application/search_command_registry.h"
#include "features/landing/application/search_verifiers.h"
#include "features/landing/view/global_search_modal.h"
#include "features/landing/view/more_menu_body.h"
#include "features/landing/view/more_page.h"
#include "features/landing/view/personal_info_modal.h"
#include "features/landing/view/quick_actions_sheet.h"
#include "features/landing/view/compact_identity_band.h"
#include "features/landing/view/landing_bottom_nav.h"
#include "features/landing/view/landing_glassy_background.h"
#include "features/inventory/domain/inventory_routes.h"
#include "features/orders_delivery/domain/delivery_routes.h"
#include "features/tickets/domain/create_ticket_opener.h"
#include "features/tickets/domain/tickets_entry.h"
#include "features/admin/domain/settings_modals.h"
#include "core/helpers/async.h"
#include "core/services/launch_update_helper.h"
#include "ui/widgets/app_bar/app_bar_services.h"
#include "ui/widgets/app_flash_message.h"
#include "core/routing/app_router.h"
#include "features/landing/view/landing_screen.h"
#include "features/orders_delivery/domain/order_stats_source.h"
#include "features/task_management/domain/tasks_entry.h"
#include "ui/widgets/app_bar/app_bars.h"
#include "features/orders_management/domain/orders_use_cases.h"
#include "features/till/domain/till_entry.h"
#include "features/landing/domain/landing_bottom_bar.h"
#include "features/landing/domain/landing_routes.h"
#include "core/networking/http_rest_client.h"
#include "app_setup/app_shortcuts.h"
#include "core/helpers/async.h"
#include "core/logging/logger.h"
#include "core/routing/app_router.h"
#include "core/routing/shell_attachments.h"
#include "ui/widgets/app_bar/app_bar_services.h"
#include "features/landing/application/landing_bloc.h"
#include "features/landing/data/landing_data_source.h"
#include "features/landing/data/landing_repository_impl.h"
#include "features/landing/domain/update_version_use_case.h"

#include <QCoreApplication>
#include <QPointer>

namespace zarvo {

namespace {

// Narrows the session bloc to what the landing bloc needs: a registration for resets and the
// current snapshot. It shares ownership, so the session bloc lives at least as long as this
// adapter.
class AppSessionLandingAccess final : public LandingSessionAccess {
public:
    explicit AppSessionLandingAccess(std::shared_ptr<AppSessionBloc> session) : m_session(std::move(session)) {}
    Subscription registerResettable(SessionResettable* listener) override { return m_session->registerResettable(listener); }
    AppSessionSnapshotPtr snapshot() const override { return m_session->sessionSnapshot(); }

private:
    std::shared_ptr<AppSessionBloc> m_session;
};

// The palette's way to move the application: the shell's router, and the
// ticket form over the shell's window.
std::optional<SearchCommandContext> navigatorOf(const QPointer<AppRouter>& router, const QPointer<QWidget>& window,
                                                std::shared_ptr<CreateTicketOpener> tickets)
{
    // No value tells the palette that there is no router, which differs from a context whose
    // functions do nothing.
    if (!router) {
        return std::nullopt;
    }
    SearchCommandContext context;
    // The test above holds only for this moment. The context may be used later, so its functions
    // test their guarded pointers again before acting.
    context.go = [router](const QString& location, NavigationExtra extra) {
        if (router) {
            fireAndForget(router->go(location, std::move(extra)));
        }
    };
    context.push = [router](const QString& location) {
        if (router) {
            fireAndForget(router->push(location));
        }
    };
    // The ticket form needs both the window and the opener; with either one missing the command
    // does nothing, while go and push still work.
    context.openCreateTicket = [window, tickets = std::move(tickets)] {
        if (window && tickets) {
            tickets->open(window);
        }
    };
    return context;
}

// What opens the palette of the shell that stands now.
std::function<void(QWidget*)>& paletteOpener()
{
    // One slot for the whole application, made on first use. attachPalette fills and empties it
    // and openCommandPalette reads it, so a later shell simply overwrites the opener of an earlier
    // one.
    static std::function<void(QWidget*)> open;
    return open;
}

// Control+K, Meta+K and the app bar's search control all open the palette
// of the shell's window, over the session's commands.
void attachPalette(const ShellAttachments::Shell& shell)
{
    static int generation = 0;
    // The number of this shell among those attached so far. With shells 1 and 2 attached, closing
    // shell 1 compares generation 2 with its own 1 and leaves the hooks alone; closing shell 2
    // finds 2 on both sides and empties them.
    const int mine = ++generation;
    // The opener below captures this locator by reference, so the locator must stay alive for as
    // long as the opener is in place.
    ServiceLocator& locator = shell.holders.locator();
    const QPointer<AppRouter> router(shell.router);
    // Null when the shell's window is not a widget. The palette can still navigate then, but its
    // ticket form does not open.
    const QPointer<QWidget> window(qobject_cast<QWidget*>(shell.window));
    // Services are looked up at each opening and not while the shell is attached, so attaching
    // makes none of the palette's holders.
    const auto open = [&locator, router, window](QWidget* context) {
        GlobalSearchDeps deps;
        deps.bloc = locator.get<GlobalSearchBloc>();
        // The commands come from a function, so each request sees the language and the session of
        // that moment. The session and the verifiers are captured as shared pointers and need no
        // further lookup.
        deps.commands = [session = locator.get<AppSessionBloc>(),
                         verifiers = locator.get<SearchVerifiers>()](const QString& languageCode) {
            // The named pointer keeps the snapshot alive while the registry reads it through a raw
            // pointer.
            const AppSessionSnapshotPtr snapshot = session->sessionSnapshot();
            return SearchCommandRegistry::forSession(languageCode, snapshot.get(), verifiers);
        };
        std::shared_ptr<CreateTicketOpener> tickets;
        // The tickets feature is optional: the locator is asked for the opener only when it is
        // registered, and otherwise a null pointer is carried on to navigatorOf.
        if (locator.isRegistered<CreateTicketOpener>()) {
            tickets = locator.get<CreateTicketOpener>();
        }
        // Handing over a function postpones the router test until the palette wants to navigate,
        // by which time the shell may have gone.
        deps.navigator = [router, window, tickets] { return navigatorOf(router, window, tickets); };
        GlobalSearchModal::open(context, deps);
    };
    // The two hooks below receive openCommandPalette and not this lambda. That function reads the
    // slot at each call, so the slot alone decides which shell's palette opens.
    paletteOpener() = open;
    AppShortcuts::setCommandPaletteHook(openCommandPalette);
    AppBarServices::instance().showGlobalSearch = openCommandPalette;
    // A shell that goes takes its palette along, unless a newer one has
    // put its own in place.
    QObject::connect(shell.window, &QObject::destroyed, &AppBarServices::instance(), [mine] {
        // The comparison uses the counter as it stands when the window dies, against the number
        // captured when the shell was attached.
        if (generation == mine) {
            paletteOpener() = {};
            AppShortcuts::setCommandPaletteHook({});
            AppBarServices::instance().showGlobalSearch = {};
        }
    });
}

// True once the user confirmed and the sign-out ran.
QCoro::Task<bool> signedOut(std::shared_ptr<SignOutPrompt> prompt, QWidget* at, std::shared_ptr<SignInAccess> signIn)
{
    // The prompt is a parameter held by value, so it outlives the wait for the user. An empty
    // answer and false both end as not signed out; only a present true counts.
    const std::optional<bool> done = co_await prompt->confirmSignOut(at, std::move(signIn));
    co_return done == true;
}

// The services behind the More entries, bundled so that the shell and the More page, which obtain
// them from different sources, can feed the same moreActions.
struct MoreServices {
    std::shared_ptr<AppSessionBloc> session;
    std::shared_ptr<SettingsModals> modals;
    std::shared_ptr<AdminGate> gate;
    std::shared_ptr<SignOutPrompt> signOut;
    std::shared_ptr<SignInAccess> signIn;
};

// The source is the shell's ServiceLocator or the More page's PageBuild; all it must offer is get
// for these four types. The sign-in access is passed separately because the two callers fetch it
// in different ways.
template <class Source>
MoreServices moreServices(Source& source, std::shared_ptr<SignInAccess> signIn)
{
    // The members are filled by position, so this order must match the declaration of
    // MoreServices.
    return {source.template get<AppSessionBloc>(), source.template get<SettingsModals>(), source.template get<AdminGate>(),
            source.template get<SignOutPrompt>(), std::move(signIn)};
}

// What the More menu's and the More page's entries do. `navigator` is where
// they open their screens and modals.
MoreActions moreActions(const MoreServices& services, PageNavigation navigation, std::function<QWidget*()> navigator)
{
    // Both callers pass a temporary for the services, so the lambdas must capture these copies. A
    // captured reference to the bundle would dangle as soon as the calling expression ended.
    const std::shared_ptr<AppSessionBloc> session = services.session;
    const std::shared_ptr<SettingsModals> modals = services.modals;
    const std::shared_ptr<SignInAccess> signIn = services.signIn;
    return MoreActions{
        .navigator = std::move(navigator),
        .showPersonalInfo = [session](QWidget* at) { showPersonalInfoModal(at, session->state().snapshot.get()); },
        .showDeviceInfo = [modals](QWidget* at) { modals->showDeviceInfo(at); },
        .showChangeTenant =
            [modals, navigation](QWidget* at) {
                // The move to the home page is handed over as a callback, so opening the modal
                // does not navigate by itself.
                modals->showChangeTenant(at, [navigation] { navigation.go(resolvePath(LandingRoutes::landing)); });
            },
        .openAdminSettings =
            [gate = services.gate, navigation](QWidget* at) {
                // The settings page is pushed from inside the callback, which leaves it to the
                // gate whether and when that happens.
                gate->elevatedThen(at, [navigation] { navigation.push(resolvePath(AdminRoutes::settings)); });
            },
        .openSettings = [navigation](QWidget*) { navigation.push(resolvePath(AdminRoutes::settings)); },
        .checkForUpdate =
            [](QWidget* at) {
                // The presenter is a parameter and not a capture on purpose: parameters are kept
                // in the coroutine's frame, while captures would die with this temporary lambda at
                // the first suspension. The helper is a local of the same frame and so lasts until
                // the check has ended. The presenter itself is made before the coroutine starts,
                // while the widget is at hand.
                fireAndForget([](std::shared_ptr<FlashPresenter> presenter) -> QCoro::Task<void> {
                    LaunchUpdateHelper helper;
                    co_await helper.checkForUpdateAndReport(std::move(presenter));
                }(AppFlashPresenter::over(at)));
            },
        .confirmSignOut = [prompt = services.signOut, signIn](QWidget* at) { return signedOut(prompt, at, signIn); },
    };
}

// Given to the menus as a function, so the version is read when they ask for it.
QString applicationVersion() { return QCoreApplication::applicationVersion(); }

// What the quick actions do: the scanner and the stock form are pages, the
// ticket form the tickets feature's own modal.
QuickActions quickActionsOf(PageNavigation navigation, std::shared_ptr<CreateTicketOpener> tickets)
{
    // The two page actions ignore the widget they are given, since the navigation knows where to
    // go; only the ticket form needs a widget to open over.
    return QuickActions{
        .scanOrder = [navigation](QWidget*) { navigation.push(resolvePath(DeliveryRoutes::ordersDeliveryScan)); },
        .addInventoryItem = [navigation](QWidget*) { navigation.push(resolvePath(InventoryRoutes::inventoryAddProduct)); },
        .createTicket =
            [tickets](QWidget* at) {
                // Null in a program without the tickets feature; the action then does nothing.
                if (tickets) {
                    tickets->open(at);
                }
            },
    };
}

// The bar the landing screens show, for the pages of other features: the
// session's tabs and, where it has any, its quick actions.
class LandingBottomBarOfSession final : public LandingBottomBar {
public:
    // Only a reference is kept, so the locator must outlive this object. registerLanding registers
    // it in that same locator.
    explicit LandingBottomBarOfSession(ServiceLocator& locator) : m_locator(locator) {}
    QWidget* make(LandingTab selected, const PageNavigation& navigation, QWidget* parent) override
    {
        // Services are looked up for each bar and not in the constructor, so making this object
        // does not make the session or the ticket opener.
        const std::shared_ptr<AppSessionBloc> session = m_locator.get<AppSessionBloc>();
        const std::shared_ptr<CreateTicketOpener> tickets =
            m_locator.isRegistered<CreateTicketOpener>() ? m_locator.get<CreateTicketOpener>() : nullptr;
        // The bar is given the snapshot of the moment it is made. The quick actions sheet reads
        // the session again when it opens, so it follows a session change that came after the bar
        // was built.
        return new LandingBottomNav({.selected = selected,
                                     .snapshot = session->sessionSnapshot(),
                                     .navigation = navigation,
                                     .openQuickActions =
                                         [session, quick = quickActionsOf(navigation, tickets)](QWidget* context) {
                                             // The temporary shared pointer holds the snapshot
                                             // until show returns; beyond that call the raw
                                             // pointer is not kept alive from here.
                                             QuickActionsSheet::show(context, session->sessionSnapshot().get(), quick);
                                         }},
                                    parent);
    }

private:
    ServiceLocator& m_locator;
};

// The bars' settings button and the compact More button open the More menu
// of the shell's session; the sheet's entries open over the shell's window.
void attachMoreMenu(const ShellAttachments::Shell& shell)
{
    ServiceLocator& locator = shell.holders.locator();
    const QPointer<QWidget> window(qobject_cast<QWidget*>(shell.window));
    // The static cast checks nothing at run time, so the typeid and the cast must name the same
    // type.
    const auto signIn = std::static_pointer_cast<SignInAccess>(shell.holders.sharedHolder(typeid(SignInAccess)));
    // A shell without a router gets a default navigation, so the menu can still be attached.
    const PageNavigation navigation = shell.router ? shell.router->navigation() : PageNavigation{};
    // The actions are built once for this shell and copied into both hooks below. The window is
    // read through the guarded pointer at each use and comes out null once it is destroyed.
    const MoreActions actions = moreActions(moreServices(locator, signIn), navigation, [window] { return window.data(); });
    const std::shared_ptr<AppSessionBloc> session = locator.get<AppSessionBloc>();
    AppBarServices& bars = AppBarServices::instance();
    // This hook returns the menu's body for a caller that places it itself. The widget argument is
    // unused and no parent is passed on, so the caller must take the body over; it learns of
    // closing through onClose.
    bars.moreMenuBody = [session, actions](QWidget*, QList<MoreEntryGroup> groups, std::optional<MoreMenuIdentity> identity,
                                           MoreGroupKinds kinds, std::function<void()> onClose) -> QWidget* {
        return new MoreMenuBody({.session = session,
                                 .actions = actions,
                                 .settingsGroups = std::move(groups),
                                 .settingsProfile = std::move(identity),
                                 .settingsSharedGroups = std::move(kinds),
                                 .onClose = std::move(onClose),
                                 .version = applicationVersion});
    };
    // Takes the same entries as the hook above but opens the menu over the context itself, so
    // there is no onClose to pass on.
    bars.showMoreMenu = [session, actions](QWidget* context, QList<MoreEntryGroup> groups,
                                           std::optional<MoreMenuIdentity> identity, MoreGroupKinds kinds) {
        showMoreMenu(context, {.session = session,
                               .actions = actions,
                               .settingsGroups = std::move(groups),
                               .settingsProfile = std::move(identity),
                               .settingsSharedGroups = std::move(kinds),
                               .version = applicationVersion});
    };
    // A shell that goes takes its menu along, unless a newer one has put
    // its own in place.
    static int generation = 0;
    // This counter is separate from the one in attachPalette, so the menu and the palette each
    // decide on their own whether a newer shell has taken over.
    const int mine = ++generation;
    if (shell.window) {
        QObject::connect(shell.window, &QObject::destroyed, &bars, [mine] {
            if (generation == mine) {
                // Both hooks hold copies of the session pointer and the actions, so emptying them
                // also releases what the closed shell's menu kept alive.
                AppBarServices& services = AppBarServices::instance();
                services.showMoreMenu = {};
                services.moreMenuBody = {};
            }
        });
    }
}

} // namespace

void openCommandPalette(QWidget* context)
{
    // Without a widget to open over, or while no shell has its palette in place, the request is
    // dropped silently.
    if (context && paletteOpener()) {
        paletteOpener()(context);
    }
}

// The factories here find their dependencies in the same locator when they run, so the order of
// these registrations does not matter, but the locator must outlive them. Asking for the
// LandingBloc, for example, asks in turn for the use case, the repository, the data source and the
// HTTP client.
void registerLanding(ServiceLocator& locator)
{
    // The command palette's checks, over the orders, customers and stock searches.
    locator.registerLazySingleton<SearchVerifiers>([&locator] {
        return std::make_shared<SearchVerifiers>(SearchVerifiers::Services{
            .orders = locator.get<FetchOrdersUseCase>(),
            .customers = locator.get<CustomerRepository>(),
            .inventory = locator.get<FetchInventoryUseCase>(),
        });
    });
    // One palette for the application; every opening resets it.
    locator.registerLazySingleton<GlobalSearchBloc>([] { return makeHolder<GlobalSearchBloc>(); });
    locator.registerLazySingleton<LandingDataSource>([&locator] {
        // The version is read once, when the data source is made, so it must be set on the
        // application before the first shell stands.
        return std::make_shared<LandingDataSourceImpl>(locator.get<HttpRestClient>(), locator.get<AppSessionBloc>(),
                                                       QCoreApplication::applicationVersion());
    });
    locator.registerLazySingleton<LandingRepository>(
        [&locator] { return std::make_shared<LandingRepositoryImpl>(locator.get<LandingDataSource>()); });
    locator.registerLazySingleton<UpdateVersionUseCase>(
        [&locator] { return std::make_shared<UpdateVersionUseCase>(locator.get<LandingRepository>()); });
    locator.registerLazySingleton<LandingBloc>([&locator] {
        // The adapter is made here for this bloc alone and is not registered, so other features
        // cannot ask for it.
        return makeHolder<LandingBloc>(locator.get<UpdateVersionUseCase>(),
                                       std::make_shared<AppSessionLandingAccess>(locator.get<AppSessionBloc>()));
    });
    // Made as the shell stands, not by a screen (none reads it): from then
    // on every session that becomes active is reported.
    ShellAttachments::of(locator)->add(
        [](const ShellAttachments::Shell& shell) { (void)shell.holders.locator().get<LandingBloc>(); });
    // This callback and the next run for each shell that stands and replace the hooks of the one
    // before.
    ShellAttachments::of(locator)->add(attachPalette);
    ShellAttachments::of(locator)->add(&attachMoreMenu);
    // The bottom bar of the delivery page.
    locator.registerLazySingleton<LandingBottomBar>([&locator] { return std::make_shared<LandingBottomBarOfSession>(locator); });
    // The settings page's personal information.
    locator.registerLazySingleton<PersonalInfoPrompt>(
        [&locator] { return std::make_shared<PersonalInfoModalPrompt>(locator.get<AppSessionBloc>()); });
}

// The factories copy what their page needs out of the PageBuild, and the lambdas capture those
// copies and never the build itself, since they run long after the page was made. Entries taken
// with lazy or lazyIfRegistered are resolvers; most are run only when the screen uses them, so
// building the home does not make those features' holders.
std::vector<RouteDeclaration> landingRoutes()
{
    return {
        {.route = LandingRoutes::landing,
         .transition = RouteTransition::instant,
         .step = OnboardingStep::home,
         .factory = [](const PageBuild& page) {
             const PageNavigation navigation = page.navigation();
             return std::make_shared<LandingScreen>(LandingScreen::Deps{
                 .session = page.get<AppSessionBloc>(),
                 .navigation = navigation,
                 .till = page.get<TillEntry>(),
                 .loadTasks = [tasks = page.lazy<TasksEntry>()] { tasks()->initialEvent(); },
                 .makeBell = [] { return new NotificationTab(AppBarServices::instance().unreadCount()); },
                 // Support is the tickets with their chat, in a sheet over the home.
                 .openSupport =
                     [tickets = page.lazyIfRegistered<TicketsEntry>()](QWidget* context) {
                         // Resolved at the tap. A program without the tickets feature yields null
                         // here, and the tap does nothing.
                         if (const std::shared_ptr<TicketsEntry> entry = tickets()) {
                             entry->showTickets(context);
                         }
                     },
                 .openQuickActions =
                     [session = page.get<AppSessionBloc>(),
                      quick = quickActionsOf(navigation, page.lazyIfRegistered<CreateTicketOpener>()())](QWidget* context) {
                         // The session is read at the tap, so the sheet fits whoever is signed in
                         // then, even if the home was built earlier.
                         QuickActionsSheet::show(context, session->sessionSnapshot().get(), quick);
                     },
                 .orderStats = page.lazy<OrderStatsSource>(),
                 .attentionPanel = attentionPanelFactory(page),
             });
         }},
        {.route = LandingRoutes::more,
         .transition = RouteTransition::instant,
         .factory = [](const PageBuild& page) {
             // Its entries open over the page's window.
             const std::shared_ptr<AppSessionBloc> session = page.get<AppSessionBloc>();
             // One navigation serves the entries, the page and its bottom bar, so they all move
             // the same router.
             const PageNavigation navigation = page.navigation();
             return std::make_shared<MorePage>(MorePage::Deps{
                 .session = session,
                 .actions = moreActions(moreServices(page, page.shared<SignInAccess>()), navigation, {}),
                 .navigation = navigation,
                 .version = applicationVersion,
                 .identityBar =
                     [session](QWidget* parent) -> QWidget* {
                         // The band takes the snapshot of the moment the page asks for it, not the
                         // one from when the route was built.
                         return new CompactIdentityBandBar(session->sessionSnapshot(), nullptr, parent);
                     },
                 .bottomNav =
                     [session, navigation, quick = quickActionsOf(navigation, page.lazyIfRegistered<CreateTicketOpener>()())](
                         QWidget* parent) -> QWidget* {
                         // The same kind of bar as LandingBottomBarOfSession makes, built directly
                         // because the session and navigation are already at hand, with the More
                         // tab marked as the current one.
                         return new LandingBottomNav(
                             {.selected = LandingTab::more,
                              .snapshot = session->sessionSnapshot(),
                              .navigation = navigation,
                              .openQuickActions =
                                  [session, quick](QWidget* context) {
                                      // The bar keeps the snapshot it was made with, while the
                                      // sheet reads a new one at each opening.
                                      QuickActionsSheet::show(context, session->sessionSnapshot().get(), quick);
                                  }},
                             parent);
                     },
                 .background = [](QWidget* parent) -> QWidget* { return new LandingGlassyBackground(nullptr, parent); },
             });
         }},
    };
}

} // namespace zarvo
