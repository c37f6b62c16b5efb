#include "features/notifications/notifications_module.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/session_context.h"
#include "core/routing/shell_attachments.h"
#include "features/notifications/application/notification_operations_bloc.h"
#include "features/notifications/application/notifications_realtime_receiver.h"
#include "features/notifications/application/notifications_stream_bloc.h"
#include "features/notifications/application/upload_notification_handler_bloc.h"
#include "features/notifications/data/notification_data_source.h"
#include "features/notifications/data/notifications_repository_impl.h"
#include "features/notifications/domain/notification_use_cases.h"
#include "features/notifications/domain/notifications_routes.h"
#include "ui/widgets/app_bar/app_bar_services.h"
#include "ui/widgets/app_flash_message.h"

#include <QPointer>
#include <QWidget>

namespace zarvo {

namespace {
// The shell's own instances, made as the shell stands: the unread count
// lights the bars from the start, not from the first notification screen.
void attachToShell(const ShellAttachments::Shell& shell)
{
    const auto operations =
        std::static_pointer_cast<NotificationOperationsBloc>(shell.holders.sharedHolder(typeid(NotificationOperationsBloc)));
    if (auto* window = qobject_cast<QWidget*>(shell.window)) {
        operations->setFlashPresenter(AppFlashPresenter::over(window));
    }
    const auto list =
        std::static_pointer_cast<NotificationsStramBloc>(shell.holders.sharedHolder(typeid(NotificationsStramBloc)));
    AppBarServices& bars = AppBarServices::instance();
    const std::weak_ptr<NotificationsStramBloc> weak = list;
    bars.loadUnreadNotifications = [weak](QWidget*) {
        if (const auto holder = weak.lock(); holder && !holder->isClosed()) {
            holder->add(NotificationsStreamEvents::GetNotifications{NotifScope::unread});
        }
    };
    bars.setUnreadCount(list->state().unreadCount);
    QObject::connect(list.get(), &BlocBase::stateChanged, shell.window, [weak] {
        if (const auto holder = weak.lock()) {
            AppBarServices::instance().setUnreadCount(holder->state().unreadCount);
        }
    });
}
} // namespace

void registerNotifications(ServiceLocator& locator)
{
    locator.registerLazySingleton<NotificationDataSource>(
        [&locator] { return std::make_shared<NotificationDataSourceImpl>(locator.get<HttpRestClient>()); });
    locator.registerLazySingleton<NotificationsRepository>(
        [&locator] { return std::make_shared<NotificationsRepositoryImpl>(locator.get<NotificationDataSource>()); });
    locator.registerLazySingleton<GetNotificationsListUseCase>(
        [&locator] { return std::make_shared<GetNotificationsListUseCase>(locator.get<NotificationsRepository>()); });
    locator.registerLazySingleton<NotificationMarkAllReadUseCase>(
        [&locator] { return std::make_shared<NotificationMarkAllReadUseCase>(locator.get<NotificationsRepository>()); });
    locator.registerLazySingleton<NotificationSendResponseUseCase>(
        [&locator] { return std::make_shared<NotificationSendResponseUseCase>(locator.get<NotificationsRepository>()); });
    locator.registerLazySingleton<GetUploadedFilesUsecase>(
        [&locator] { return std::make_shared<GetUploadedFilesUsecase>(locator.get<NotificationsRepository>()); });
    locator.registerLazySingleton<NotificationOperationsBloc>([&locator] {
        return makeHolder<NotificationOperationsBloc>(locator.get<GetUploadedFilesUsecase>(),
                                                      locator.get<NotificationMarkAllReadUseCase>(),
                                                      locator.get<NotificationSendResponseUseCase>());
    });
    locator.registerLazySingleton<NotificationsRealtimeReceiver>(
        [] { return std::make_shared<NotificationsRealtimeReceiver>(); });
    locator.registerLazySingleton<NotificationListReceiver>(
        [&locator] { return std::static_pointer_cast<NotificationListReceiver>(locator.get<NotificationsRealtimeReceiver>()); });
    // One per shell: the shell keeps the instance every screen and the
    // realtime link share.
    locator.registerFactory<NotificationsStramBloc>([&locator] {
        auto holder = makeHolder<NotificationsStramBloc>(locator.get<GetNotificationsListUseCase>(),
                                                         locator.get<NotificationOperationsBloc>(),
                                                         std::static_pointer_cast<SessionContextSource>(locator.get<AppSessionBloc>()));
        locator.get<NotificationsRealtimeReceiver>()->attach(holder);
        holder->start();
        return holder;
    });
    locator.registerFactory<UploadNotificationHandlerBloc>([] { return makeHolder<UploadNotificationHandlerBloc>(); });
    ShellAttachments::of(locator)->add(attachToShell);
}

std::vector<RouteDeclaration> notificationsRoutes()
{
    return {{.route = NotificationsRoutes::notifications}};
}

} // namespace zarvo
