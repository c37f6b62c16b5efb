/*
 * Wires the orders feature into the locator and declares the route that builds its page. Requests
 * run from use case to repository to remote data source to the shared REST client, and each of
 * these is built once, on first request. Registrations may therefore stand in any sequence,
 * provided all of them are made before the first object is resolved. The orders holder is the
 * exception: each request makes a new one, yet all holders share the same realtime service. The
 * route factory gathers the page's callbacks into one services object, then hands it over together
 * with a new holder and an optional search prefill.
 */
#include "features/orders_management/orders_management_module.h"

#include "core/app_session/domain/app_session_reader.h"
#include "core/cache/preferences_dao.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/platform/platform_plugins.h"
#include "core/networking/http_rest_client.h"
#include "features/orders_management/application/order_flag_ticker.h"
#include "features/orders_management/application/orders_bloc.h"
#include "core/platform/url_launcher.h"
#include "core/services/document_fetcher.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/dialogs/app_file_preview.h"
#include "features/orders_management/data/kitchen_layout_preference.h"
#include "features/orders_management/data/orders_options_fetchers.h"
#include "features/orders_management/view/orders_page.h"
#include "features/orders_management/data/orders_realtime_service.h"
#include "features/orders_management/data/orders_remote_data_source.h"
#include "features/orders_management/data/orders_repository_impl.h"
#include "features/orders_management/domain/orders_use_cases.h"
#include "features/orders_management/domain/orders_routes.h"
#include "features/landing/domain/search_command.h"

namespace zarvo {

namespace {

// Fits only use cases that can be built from the orders repository alone. The repository is
// resolved inside the factory, so it may be registered after the use case. GetOrderConfigUseCase
// takes the config repository instead and is registered by hand further down.
template <class UseCase>
void registerUseCase(ServiceLocator& locator)
{
    locator.registerLazySingleton<UseCase>(
        [&locator] { return std::make_shared<UseCase>(locator.get<OrdersRepository>()); });
}

} // namespace

void registerOrders(ServiceLocator& locator)
{
    locator.registerLazySingleton<OrdersRemoteDataSource>(
        [&locator] { return std::make_shared<OrdersRemoteDataSourceImpl>(*locator.get<HttpRestClient>()); });
    locator.registerLazySingleton<OrdersRepository>([&locator] {
        // Held weakly so the repository does not keep the session reader alive. The callback locks
        // it at each call and reads the current snapshot, so a newly bound location is seen
        // without rebuilding the repository; a reader that is gone, no snapshot or no bound
        // location all give no id.
        std::weak_ptr<AppSessionReader> session = locator.get<AppSessionReader>();
        return std::make_shared<OrdersRepositoryImpl>(
            locator.get<OrdersRemoteDataSource>(), [session]() -> std::optional<qint64> {
                const auto reader = session.lock();
                const auto snapshot = reader ? reader->sessionSnapshot() : nullptr;
                if (!snapshot || !snapshot->boundLocation) {
                    return std::nullopt;
                }
                return snapshot->boundLocation->id;
            });
    });
    registerUseCase<FetchOrdersUseCase>(locator);
    registerUseCase<FetchOrderDetailUseCase>(locator);
    registerUseCase<FetchDriversUseCase>(locator);
    registerUseCase<ConfirmAvailabilityUseCase>(locator);
    registerUseCase<CreateSubOrdersUseCase>(locator);
    registerUseCase<SetOrderReadyUseCase>(locator);
    registerUseCase<orders::CompleteOrderUseCase>(locator);
    registerUseCase<ResendOtpUseCase>(locator);
    registerUseCase<SetSubReadyUseCase>(locator);
    registerUseCase<ReturnOrderUseCase>(locator);
    registerUseCase<AssignSubOrderDriverUseCase>(locator);
    registerUseCase<SetOrderProcessingUseCase>(locator);
    registerUseCase<AssignOrderDriverUseCase>(locator);
    registerUseCase<CollectMoneyUrlUseCase>(locator);
    registerUseCase<LocationItemsUrlUseCase>(locator);
    registerUseCase<UpdateOrderItemsUseCase>(locator);
    registerUseCase<CancelOrderUseCase>(locator);
    registerUseCase<FetchCatalogUseCase>(locator);
    registerUseCase<FetchCatalogCategoriesUseCase>(locator);
    locator.registerLazySingleton<OrdersConfigRemoteDataSource>(
        [&locator] { return std::make_shared<OrdersConfigRemoteDataSourceImpl>(*locator.get<HttpRestClient>()); });
    locator.registerLazySingleton<OrdersConfigRepository>(
        [&locator] { return std::make_shared<OrdersConfigRepositoryImpl>(locator.get<OrdersConfigRemoteDataSource>()); });
    locator.registerLazySingleton<GetOrderConfigUseCase>(
        [&locator] { return std::make_shared<GetOrderConfigUseCase>(locator.get<OrdersConfigRepository>()); });
    // One for the program: its chime switch reads the preferences once and
    // its one player plays our own chime.
    locator.registerLazySingleton<OrdersRealtimeService>([&locator] {
        // This one switch object is shared by the predicate given to the service and by setSound.
        // The orders page gets it back through sound(), so turning it off there also changes what
        // the predicate answers.
        auto sound = std::make_shared<NewOrderSound>(locator.get<PreferencesDao>());
        const auto plugins = locator.get<PlatformPlugins>();
        // Where there are no platform plugins the chime is still made, with a null player.
        auto chime = std::make_shared<NewOrderChime>(plugins ? plugins->audioPlayer : nullptr);
        // Both lambdas own what they use through shared pointers, so the switch and the chime live
        // as long as the service keeps the callbacks. Playing is started and not awaited, so the
        // service goes on without waiting for the sound to end.
        auto service = std::make_shared<OrdersRealtimeService>(
            clock(), [sound] { return sound->enabled(); }, [chime] { fireAndForget(chime->play()); });
        service->setSound(sound);
        return service;
    });
    // What the realtime dispatcher hands the location's order frames to.
    locator.registerLazySingleton<LocationOrdersReceiver>([&locator] { return locator.get<OrdersRealtimeService>(); });
    // A new holder for every orders page.
    locator.registerFactory<OrdersBloc>([&locator] {
        // Filled by position, not by name, and in a different sequence from the registrations
        // above. A use case added here needs the matching place in OrdersUseCases and a
        // registration of its own.
        OrdersUseCases useCases{locator.get<GetOrderConfigUseCase>(),
                                locator.get<FetchOrdersUseCase>(),
                                locator.get<FetchOrderDetailUseCase>(),
                                locator.get<FetchDriversUseCase>(),
                                locator.get<ConfirmAvailabilityUseCase>(),
                                locator.get<CreateSubOrdersUseCase>(),
                                locator.get<SetOrderReadyUseCase>(),
                                locator.get<SetSubReadyUseCase>(),
                                locator.get<orders::CompleteOrderUseCase>(),
                                locator.get<ResendOtpUseCase>(),
                                locator.get<ReturnOrderUseCase>(),
                                locator.get<AssignSubOrderDriverUseCase>(),
                                locator.get<AssignOrderDriverUseCase>(),
                                locator.get<SetOrderProcessingUseCase>(),
                                locator.get<UpdateOrderItemsUseCase>(),
                                locator.get<CancelOrderUseCase>()};
        HttpRestClient& client = *locator.get<HttpRestClient>();
        return makeHolder<OrdersBloc>(std::move(useCases),
                                      OrdersOptionFetchers{ordersOptionsFetcher(client), driverCountsOptionsFetcher(client)},
                                      locator.get<OrdersRealtimeService>());
    });
}

// The factory runs for every build of the page, so the services object is new each time. Its
// callbacks outlive that run, and for this reason they capture shared pointers or lazy getters by
// value and never the page argument itself.
std::vector<RouteDeclaration> ordersRoutes()
{
    return {
        {.route = OrdersRoutes::orders,
         .factory = [](const PageBuild& page) {
             auto services = std::make_shared<OrdersPageServices>();
             // The first call gives a getter and the second resolves it at once, so whether
             // printing is there is settled when the page is built. The document fetcher and
             // session reader below keep the getter instead and resolve it on use.
             services->printing = page.lazyIfRegistered<OrdersPrinting>()();
             // The page gets its own copy of the shared editors; when none are registered the
             // field keeps its default.
             if (const std::shared_ptr<OrdersEditors> editors = page.lazyIfRegistered<OrdersEditors>()()) {
                 services->editors = *editors;
             }
             // A waybill shows inside the program: fetched over https only,
             // without the back-end's token, capped (the preview's own rules).
             const auto documents = page.lazyIfRegistered<DocumentFetcher>();
             services->openDocument = [documents](QWidget* context, const QUrl& url, const QString& title) {
                 const std::shared_ptr<DocumentFetcher> fetcher = documents();
                 if (!fetcher) {
                     showUnavailable(context);
                     return;
                 }
                 // The preview is given the last part of the path as its second argument, so a URL
                 // ending in "/files/waybill.pdf" passes "waybill.pdf", while the caller's title
                 // goes to the modal.
                 auto* preview = new AppFilePreview(url.toString(), url.fileName(), std::nullopt, fetcher);
                 preview->setObjectName(QStringLiteral("orderDocumentPreview"));
                 preview->setMinimumHeight(480);
                 AdaptiveModalOptions options;
                 options.title = title;
                 options.desktop = ModalShape::dialog;
                 options.maxWidth = 860;
                 AppModal::openAdaptive(context, preview, std::move(options));
             };
             // When the realtime service holds no switch, newOrderSound stays unset. Asking for
             // the service here also creates it if nothing has done so yet.
             if (const std::shared_ptr<NewOrderSound> sound = page.get<OrdersRealtimeService>()->sound()) {
                 services->newOrderSound = {[sound] { return sound->enabled(); }, [sound](bool on) { return sound->set(on); }};
             }
             const auto kitchen = KitchenLayoutPreference::of(page.get<PreferencesDao>());
             // Read, write and watch all go through the same preference object, which the three
             // lambdas keep alive.
             services->kitchenTwoSections = {[kitchen] { return kitchen->twoSections(); },
                                             [kitchen](bool on) { return kitchen->set(on); },
                                             [kitchen](std::function<void()> onChange) { return kitchen->watch(std::move(onChange)); }};
             services->launchHttpsUrl = [](const QUrl& url) { return launchHttpsUrl(url); };
             services->everyMinute = [](std::function<void()> onTick) {
                 return OrderFlagTicker::instance().listen(std::move(onTick));
             };
             // The use case is resolved once per page, but it runs again at each call, so no URL
             // is stored here.
             const auto collect = page.get<CollectMoneyUrlUseCase>();
             services->collectMoneyUrl = [collect]() { return (*collect)(); };
             const auto items = page.get<LocationItemsUrlUseCase>();
             services->locationItemsUrl = [items]() { return (*items)(); };
             const auto session = page.lazyIfRegistered<AppSessionReader>();
             // The permission is read from the current snapshot at each call, so a session that
             // changes while the page is open is taken into account. Without a reader or a
             // snapshot the answer is no.
             services->mayEditOrders = [session] {
                 const auto reader = session();
                 const auto snapshot = reader ? reader->sessionSnapshot() : nullptr;
                 return snapshot && snapshot->hasPermission(ZarvoPermission::editOrders);
             };
             // The command palette hands its text and the page its check found.
             std::optional<OrdersPrefill> prefill;
             // Page data of another kind, or none, leaves the prefill empty and the page opens
             // without a search.
             if (const auto given = extraAs<GlobalSearchPrefill>(page.entry().extra)) {
                 prefill = OrdersPrefill{given->query, given->payloadAs<OrderResponseEntity>()};
             }
             return std::make_shared<OrdersPage>(page.get<OrdersBloc>(), std::move(services), std::move(prefill));
         }},
    };
}

} // namespace zarvo
