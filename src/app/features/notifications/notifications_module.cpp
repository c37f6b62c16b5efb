/*
 * Wires the notifications feature into the program in three steps. registerNotifications tells the
 * service locator how to build each object, mostly on first use, and queues attachToShell. When a
 * shell stands, attachToShell takes the shell's shared holders and connects them to the app bars
 * and the push entries. The route's page and the bars' list both get their dependencies from
 * screenDeps, so they work on the same holders. The app bars are one instance for the whole
 * process, so whatever a shell hands them is taken back when its window is destroyed.
 */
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
#include "features/notifications/domain/notification_openers.h"
#include "features/notifications/domain/notification_use_cases.h"
#include "features/notifications/domain/notifications_routes.h"
#include "features/notifications/view/notification_views.h"
#include "features/notifications/view/notifications_push_entries.h"
#include "core/helpers/async.h"
#include "core/services/audio_player_singleton_notification.h"
#include "core/services/document_fetcher.h"
#include "ui/widgets/dialogs/app_file_preview.h"
#include "core/routing/app_router.h"
#include "ui/widgets/app_bar/app_bar_services.h"
#include "ui/widgets/app_flash_message.h"

#include <QSignalBlocker>
#include <QPointer>
#include <QWidget>

namespace zarvo {

namespace {
// What the session allows the actions to open; nothing without a snapshot.
NotificationRights rightsOf(const std::weak_ptr<AppSessionBloc>& session)
{
    // The lock keeps the session alive while its snapshot is read. A session that is gone reads
    // like one with nobody signed in: all three rights are false.
    const std::shared_ptr<AppSessionBloc> held = session.lock();
    const AppSessionSnapshotPtr snapshot = held ? held->state().snapshot : nullptr;
    if (!snapshot) {
        return {};
    }
    // Filled by position, so the order must follow the fields of NotificationRights. All are
    // bools, and a swap would compile without a word.
    return {snapshot->canAccessTickets(), snapshot->canAccessTasks(), snapshot->canAccessOrderDelivery()};
}

// The user and tenant signed in, "" with none.
QString sessionKeyOf(const std::weak_ptr<AppSessionBloc>& session)
{
    const std::shared_ptr<AppSessionBloc> held = session.lock();
    const AppSessionSnapshotPtr snapshot = held ? held->state().snapshot : nullptr;
    if (!snapshot) {
        return {};
    }
    // User 7 in tenant "12" gives "7|12", and "7|" without a tenant. The bar keeps user 1 in
    // tenant 23 apart from user 12 in tenant 3.
    return QString::number(snapshot->user.id) + u'|' + snapshot->activeTenantId().value_or(QString());
}

// The screens' dependencies; `context` holds the screen an opener starts from.
NotificationScreenDeps screenDeps(const std::shared_ptr<AppSessionBloc>& session,
                                  const std::shared_ptr<NotificationOpeners>& openers,
                                  std::shared_ptr<NotificationsStramBloc> list,
                                  std::shared_ptr<NotificationOperationsBloc> operations,
                                  std::shared_ptr<UploadNotificationHandlerBloc> upload,
                                  std::function<std::shared_ptr<DocumentFetcher>()> documents, QPointer<AppRouter> router,
                                  std::shared_ptr<QPointer<QObject>> context)
{
    NotificationScreenDeps deps;
    deps.list = std::move(list);
    deps.operations = std::move(operations);
    deps.upload = std::move(upload);
    deps.stopAlarm = [] { fireAndForget(AudioPlayerSingletonNotification::instance().stopAlarm()); };
    // Takes a copy of `documents`, because previewWidget below moves the original away; the two
    // must stay in this order. The fetcher is asked for at each press, and without one nothing
    // opens.
    deps.previewFile = [documents](QWidget* from, const QString& url, const QString& name, const QString& mime) {
        if (const std::shared_ptr<DocumentFetcher> fetcher = documents ? documents() : nullptr; fetcher && from) {
            fireAndForget(showAppFilePreview(from, fetcher, url, name, mime));
        }
    };
    deps.previewWidget = [documents = std::move(documents)](const QString& url, const QString& name,
                                                            const QString& mime) -> QWidget* {
        const std::shared_ptr<DocumentFetcher> fetcher = documents ? documents() : nullptr;
        // Each call makes a new widget with no parent passed to it, so the caller has to take it
        // over; null means there is no fetcher.
        return fetcher ? new AppFilePreview(url, name, mime, fetcher) : nullptr;
    };
    // Held weakly so that an open screen does not keep the session alive. The rights are read at
    // each call, so a change in the session shows without rebuilding the dependencies.
    deps.rights = [weak = std::weak_ptr<AppSessionBloc>(session)] { return rightsOf(weak); };
    // An opener that is not set leaves the member empty, which is how the screen knows to drop the
    // action. Openers are copied now, so one set later reaches only screens built after it.
    if (openers->ticketOpener()) {
        // The screen is read from `context` when the action is pressed, not now: the page may not
        // exist yet. If it has been destroyed, the opener receives null.
        deps.openTicket = [open = openers->ticketOpener(), context](qint64 id) { open(context->data(), id); };
    }
    if (openers->taskOpener()) {
        deps.openTask = [open = openers->taskOpener(), context](qint64 id) { open(context->data(), id); };
    }
    if (openers->deliveryPage()) {
        deps.openDeliveryPage = [open = openers->deliveryPage(), context] { open(context->data()); };
    }
    // Handed on without `context`, since the opening it finds takes the screen as its own
    // argument.
    if (openers->deliveryLookUp()) {
        deps.lookUpDelivery = openers->deliveryLookUp();
    }
    deps.sessionKey = [weak = std::weak_ptr<AppSessionBloc>(session)] { return sessionKeyOf(weak); };
    deps.openPage = [router] {
        // The QPointer turns null when the router is destroyed, so a late press does nothing.
        if (router) {
            fireAndForget(router->push(resolvePath(NotificationsRoutes::notifications)));
        }
    };
    return deps;
}

// The shell's own instances, made as the shell stands: the unread count
// lights the bars from the start, not from the first notification screen.
void attachToShell(const ShellAttachments::Shell& shell)
{
    // The holder is looked up by type id and cast unchecked, so the typeid and the cast must name
    // the same class, here and for the two holders below.
    const auto operations =
        std::static_pointer_cast<NotificationOperationsBloc>(shell.holders.sharedHolder(typeid(NotificationOperationsBloc)));
    if (auto* window = qobject_cast<QWidget*>(shell.window)) {
        operations->setFlashPresenter(AppFlashPresenter::over(window));
    }
    const auto list =
        std::static_pointer_cast<NotificationsStramBloc>(shell.holders.sharedHolder(typeid(NotificationsStramBloc)));
    AppBarServices& bars = AppBarServices::instance();
    // The bars outlive the shell, so their callbacks hold the list weakly; a shared pointer would
    // keep it alive after the shell let it go.
    const std::weak_ptr<NotificationsStramBloc> weak = list;
    bars.loadUnreadNotifications = [weak](QWidget*) {
        // A holder may still exist after it was closed, so both are tested before an event is
        // added.
        if (const auto holder = weak.lock(); holder && !holder->isClosed()) {
            holder->add(NotificationsStreamEvents::GetNotifications{NotifScope::unread});
        }
    };
    const auto upload = std::static_pointer_cast<UploadNotificationHandlerBloc>(
        shell.holders.sharedHolder(typeid(UploadNotificationHandlerBloc)));
    ServiceLocator& locator = shell.holders.locator();
    const QPointer<AppRouter> router(shell.router);
    // `operations` and `upload` are held strongly here, so this callback keeps them alive until
    // the destroyed handler below clears it. The locator is held by reference and must outlive the
    // callback.
    bars.showNotificationList = [&locator, weak, operations, upload, router](QWidget* context) {
        if (const auto holder = weak.lock(); holder && context) {
            // Looked up at each call, so a fetcher registered later is still found; without a
            // registration the previews get null.
            const auto documents = [&locator]() -> std::shared_ptr<DocumentFetcher> {
                return locator.isRegistered<DocumentFetcher>() ? locator.get<DocumentFetcher>() : nullptr;
            };
            // The context widget already exists, so its pointer is filled at once, unlike the
            // route's page, which sets it after being built.
            showNotificationList(context, screenDeps(locator.get<AppSessionBloc>(), locator.get<NotificationOpeners>(),
                                                     holder, operations, upload, documents, router,
                                                     std::make_shared<QPointer<QObject>>(context)));
        }
    };
    // Copies the count the list has now; the stateChanged connection at the end only brings later
    // changes.
    bars.setUnreadCount(list->state().unreadCount);
    // Once the shell goes, the bars ask nothing of its holders.
    QObject::connect(shell.window, &QObject::destroyed, &bars, [] {
        // Clearing the callbacks also releases the holders they captured.
        AppBarServices& services = AppBarServices::instance();
        services.showNotificationList = {};
        services.loadUnreadNotifications = {};
        // Told to nobody: the bars still listening stand in the window being
        // destroyed, and a bar that builds its bell again there gives a new
        // widget a parent half taken apart. A bar made later reads the count.
        const QSignalBlocker quiet(&services);
        services.setUnreadCount(0);
    });
    // The push service's entry points reach the page through the shell.
    locator.get<NotificationsPushEntries>()->attach(qobject_cast<QWidget*>(shell.window), shell.router, list,
                                                    locator.get<AppSessionBloc>());
    // With the window as context the connection ends when the window goes. The capture is weak
    // because the connection belongs to the list itself: a shared pointer in it would keep the
    // list alive through its own signal.
    QObject::connect(list.get(), &BlocBase::stateChanged, shell.window, [weak] {
        if (const auto holder = weak.lock()) {
            AppBarServices::instance().setUnreadCount(holder->state().unreadCount);
        }
    });
}
} // namespace

// The builders run when their type is first asked for, so the order of the registrations does not
// matter. They capture the locator by reference, which must therefore outlive everything it may
// still build.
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
    // A single instance for the whole locator, so the list holder built below and a screen asking
    // the locator work with the same operations.
    locator.registerLazySingleton<NotificationOperationsBloc>([&locator] {
        return makeHolder<NotificationOperationsBloc>(locator.get<GetUploadedFilesUsecase>(),
                                                      locator.get<NotificationMarkAllReadUseCase>(),
                                                      locator.get<NotificationSendResponseUseCase>());
    });
    locator.registerLazySingleton<NotificationsRealtimeReceiver>(
        [] { return std::make_shared<NotificationsRealtimeReceiver>(); });
    // The same object under its interface type. Building a second receiver here would leave the
    // interface with one that no list is attached to.
    locator.registerLazySingleton<NotificationListReceiver>(
        [&locator] { return std::static_pointer_cast<NotificationListReceiver>(locator.get<NotificationsRealtimeReceiver>()); });
    // One per shell: the shell keeps the instance every screen and the
    // realtime link share.
    locator.registerFactory<NotificationsStramBloc>([&locator] {
        // The session is passed as a SessionContextSource, the only side of it this call hands to
        // the list.
        auto holder = makeHolder<NotificationsStramBloc>(locator.get<GetNotificationsListUseCase>(),
                                                         locator.get<NotificationOperationsBloc>(),
                                                         std::static_pointer_cast<SessionContextSource>(locator.get<AppSessionBloc>()));
        // Each new list is attached to the one shared receiver and then started. It is returned
        // running, so whoever gets it need not start it.
        locator.get<NotificationsRealtimeReceiver>()->attach(holder);
        holder->start();
        return holder;
    });
    locator.registerLazySingleton<NotificationOpeners>([] { return std::make_shared<NotificationOpeners>(); });
    locator.registerLazySingleton<NotificationsPushEntries>([] { return std::make_shared<NotificationsPushEntries>(); });
    // Again one object under two types: what comes in through the interface lands on the instance
    // attachToShell has attached.
    locator.registerLazySingleton<NotificationPushEntries>([&locator] {
        return std::static_pointer_cast<NotificationPushEntries>(locator.get<NotificationsPushEntries>());
    });
    // Each request to the locator makes a new one; sharing comes from the shell's sharedHolder and
    // the page's shared.
    locator.registerFactory<UploadNotificationHandlerBloc>([] { return makeHolder<UploadNotificationHandlerBloc>(); });
    // Only queued here: attachToShell needs a standing shell, with its window, router and holders.
    ShellAttachments::of(locator)->add(attachToShell);
}

std::vector<RouteDeclaration> notificationsRoutes()
{
    return {{.route = NotificationsRoutes::notifications, .factory = [](const PageBuild& page) {
                 // Empty at first, because the dependencies must exist before the page they refer
                 // to. The openers share this pointer and see the page once it is set below. It is
                 // a QPointer since an owning one would have the page keep itself alive through
                 // its own dependencies.
                 auto context = std::make_shared<QPointer<QObject>>();
                 auto screen = std::make_shared<NotificationsPage>(
                     screenDeps(page.get<AppSessionBloc>(), page.get<NotificationOpeners>(),
                                page.shared<NotificationsStramBloc>(), page.shared<NotificationOperationsBloc>(),
                                page.shared<UploadNotificationHandlerBloc>(), page.lazyIfRegistered<DocumentFetcher>(),
                                page.router(), context));
                 *context = screen.get();
                 return screen;
             }}};
}

} // namespace zarvo
