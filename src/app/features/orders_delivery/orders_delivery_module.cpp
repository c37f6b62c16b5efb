#include "features/orders_delivery/orders_delivery_module.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/domain/app_session_snapshot.h"
#include "core/networking/http_rest_client.h"
#include "features/orders_delivery/application/orders_delivery_bloc.h"
#include "features/orders_delivery/data/delivery_realtime_service.h"
#include "features/orders_delivery/data/driver_repositories_impl.h"

namespace zarvo {

namespace {

// The holder's view of the app session.
class AppSessionDeliveryAccess final : public DeliverySessionAccess {
public:
    explicit AppSessionDeliveryAccess(std::shared_ptr<AppSessionBloc> session) : m_session(std::move(session)) {}
    Subscription registerResettable(SessionResettable* listener) override { return m_session->registerResettable(listener); }
    bool canDeliver() const override
    {
        const AppSessionSnapshotPtr snapshot = m_session->sessionSnapshot();
        return snapshot && snapshot->canAccessOrderDelivery();
    }
    bool isSettled() const override
    {
        return canDeliver() && !m_session->awaitingRelogin().value() && !m_session->settling().value()
            && m_session->state().status != AppSessionStatus::processing;
    }

private:
    std::shared_ptr<AppSessionBloc> m_session;
};

} // namespace

void registerOrdersDelivery(ServiceLocator& locator)
{
    locator.registerLazySingleton<DriverOrdersDataSource>(
        [&locator] { return std::make_shared<DriverOrdersDataSourceImpl>(locator.get<HttpRestClient>()); });
    locator.registerLazySingleton<DriverWalletDataSource>(
        [&locator] { return std::make_shared<DriverWalletDataSourceImpl>(locator.get<HttpRestClient>()); });
    locator.registerLazySingleton<DriverOrdersRepository>(
        [&locator] { return std::make_shared<DriverOrdersRepositoryImpl>(locator.get<DriverOrdersDataSource>()); });
    locator.registerLazySingleton<DriverWalletRepository>(
        [&locator] { return std::make_shared<DriverWalletRepositoryImpl>(locator.get<DriverWalletDataSource>()); });
    locator.registerLazySingleton<DeliveryRealtimeService>([] { return std::make_shared<DeliveryRealtimeService>(); });
    // The dispatcher reaches the service through its core receiver interface.
    locator.registerLazySingleton<DeliveryRealtimeReceiver>([&locator] { return locator.get<DeliveryRealtimeService>(); });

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
        return makeHolder<OrdersDeliveryBloc>(std::move(useCases),
                                              std::make_shared<AppSessionDeliveryAccess>(locator.get<AppSessionBloc>()),
                                              locator.get<DeliveryRealtimeService>(), std::move(platform));
    });
}

void routeOrdersDeliveryPages(AppRouter& router) { (void)router; }

} // namespace zarvo
