/*
 * Wires tickets into the application: registerTickets() fills the service locator with lazy
 * factories, and ticketsRoutes() declares the two pages. Realtime frames, notification presses and
 * calls from other features all end at the one TicketChatBloc, mostly as events added to it, so
 * the pages, the sheet and the chat modal share one state. The session is read through its current
 * snapshot, which is null while there is no session, so every reader here has an answer for that
 * case. What needs a shell waits for a ShellAttachments callback and is given up when that shell's
 * window is destroyed.
 */
#include "features/tickets/tickets_module.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/bearer_tokens.h"
#include "core/app_session/domain/app_session_snapshot.h"
#include "core/logging/logger.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/realtime/realtime_receivers.h"
#include "core/helpers/async.h"
#include "core/routing/app_router.h"
#include "core/routing/shell_attachments.h"
#include "features/attendance/domain/attendance_repositories.h"
#include "features/notifications/domain/notification_openers.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/data/ticket_models.h"
#include "features/tickets/data/tickets_data_source.h"
#include "features/task_management/domain/create_task_modal.h"
#include "features/task_management/domain/embedded_task_details.h"
#include "features/task_management/domain/tasks_entry.h"
#include "features/task_management/domain/tasks_repository.h"
#include "features/tickets/domain/create_ticket_opener.h"
#include "features/tickets/domain/ticket_option_fetchers.h"
#include "features/tickets/domain/ticket_tasks.h"
#include "features/tickets/domain/tickets_entry.h"
#include "features/tickets/domain/tickets_routes.h"
#include "features/tickets/view/chat_modal.h"
#include "features/tickets/view/create_ticket_form.h"
#include "features/tickets/view/ticket_edit_modal.h"
#include "features/tickets/view/ticket_tasks_tab.h"
#include "features/tickets/view/tickets_page.h"
#include "features/tickets/view/tickets_sheet.h"
#include "core/routing/in_memory_extra_codec.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/modal_host.h"

#include <QApplication>
#include <QPointer>

namespace zarvo {

namespace {

// The user's id on this device: the active tenant's, else the signed-in user's.
std::optional<qint64> meOf(const AppSessionBloc& session)
{
    // Kept in a local for the whole function, because the tenant below is a raw pointer got from
    // this snapshot.
    const AppSessionSnapshotPtr snapshot = session.sessionSnapshot();
    if (!snapshot) {
        return std::nullopt;
    }
    // The tenant wins outright: with a tenant userId of 7 and a user id of 3 the result is 7. The
    // user's own id is reached only when no tenant is active.
    if (const TenantEntity* tenant = snapshot->activeTenant()) {
        return tenant->userId;
    }
    return snapshot->user.id;
}

using RosterSource = std::function<std::shared_ptr<AttendanceHistoryUseCase>()>;

// Who may be named as raising a ticket: on a store terminal, today's roster
// of its location (the attendance feature's); elsewhere nobody is offered.
// Read when the form opens, so a device bound since is asked as it is now.
RemoteOptionsFetcher creatorsOf(const AppSessionBloc& session, const RosterSource& roster)
{
    // An empty fetcher stands for "nobody is offered". It is the answer with no session, on a
    // device that is not in store mode, and when no roster function was given.
    const AppSessionSnapshotPtr snapshot = session.sessionSnapshot();
    if (!snapshot || snapshot->deviceMode != DeviceMode::store || !roster) {
        return {};
    }
    // The function can be set and still return null, as rosterOf's does while the attendance
    // feature is not registered. That ends like a device outside store mode.
    const std::shared_ptr<AttendanceHistoryUseCase> useCase = roster();
    return useCase ? rosterOptionsFetcher(useCase) : RemoteOptionsFetcher{};
}

// Answers the holder's questions about the session. Nothing is cached: each call takes the
// snapshot anew, so a changed tenant or device mode counts from the next question on. Without a
// session it reports no location queue, no id and no access.
class AppSessionTicketAccess final : public TicketSessionAccess {
public:
    explicit AppSessionTicketAccess(std::shared_ptr<AppSessionBloc> session) : m_session(std::move(session)) {}
    Subscription registerResettable(SessionResettable* listener) override
    {
        // The listener goes on as a raw pointer, and the session's Subscription goes back to the
        // caller, who has to keep it for as long as it wants the resets.
        return m_session->registerResettable(listener);
    }
    bool isLocationQueue() const override
    {
        const AppSessionSnapshotPtr snapshot = m_session->sessionSnapshot();
        return snapshot && snapshot->deviceMode == DeviceMode::store;
    }
    std::optional<qint64> meId() const override { return meOf(*m_session); }
    bool canAccessTickets() const override
    {
        const AppSessionSnapshotPtr snapshot = m_session->sessionSnapshot();
        // No session means no access here. The route guard mayAccessTickets() answers the other
        // way round, because there the global redirect decides.
        return snapshot && snapshot->canAccessTickets();
    }

private:
    std::shared_ptr<AppSessionBloc> m_session;
};

// The window a flash of the holder goes to: the application's shown main window.
QWidget* rootWindow()
{
    // Dialogs and popups can be top-level widgets too, and the parent test passes over those that
    // belong to another widget. The first match in Qt's list is taken, and null comes back while
    // no such window is shown.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->isWindow() && !widget->parentWidget()) {
            return widget;
        }
    }
    return nullptr;
}

// Both functions look the window up at each call instead of keeping it. The notices can thus be
// made before a window exists, and they hold no pointer to one that has since been destroyed.
TicketNotices windowNotices()
{
    TicketNotices notices;
    notices.languageCode = [] {
        QWidget* window = rootWindow();
        // The language is the one the flash presenter has for the window; with no window shown it
        // is English.
        return window ? AppFlashPresenter(window).languageCode() : QStringLiteral("en");
    };
    notices.show = [](const QString& text, TicketNotices::Kind kind) {
        QWidget* window = rootWindow();
        // With no window to show it in, a notice is dropped; it is not kept for later.
        if (!window) {
            return;
        }
        AppFlash::Args args;
        args.title = text;
        // Error is the fallback: a kind that is neither warning nor info is shown as an error.
        args.status = kind == TicketNotices::Kind::warning ? AppFlashStatus::warning
                      : kind == TicketNotices::Kind::info  ? AppFlashStatus::info
                                                           : AppFlashStatus::error;
        AppFlash::show(window, std::move(args));
    };
    return notices;
}

// The realtime link's ticket frames as the holder's events. A payload that
// does not decode adds nothing.
class TicketChatFrames final : public TicketChatRealtimeReceiver {
public:
    // Takes a function, not the holder itself, so making this receiver does not make the holder.
    // The function is called again for each event.
    explicit TicketChatFrames(std::function<std::shared_ptr<TicketChatBloc>()> holder) : m_holder(std::move(holder)) {}

    void deleteTicket(qint64 ticketId, const std::optional<Json>& message, const TicketFrameScope& scope) override
    {
        // Needs no decoding here: the id comes apart from the payload, and the optional message
        // goes on as raw JSON.
        m_holder()->add(TicketChatEvents::DeletTicket{ticketId, message, scope});
    }
    void updateTicket(const Json& ticket, const TicketFrameScope& scope) override
    {
        // Decoding comes before the holder is asked for, so a dropped frame neither adds an event
        // nor causes the holder to be made.
        if (const std::optional<Ticket> decoded = decodeTicket(ticket)) {
            m_holder()->add(TicketChatEvents::UpdateTicket{*decoded, scope});
        }
    }
    void insertTicket(const Json& ticket, const TicketFrameScope& scope) override
    {
        if (const std::optional<Ticket> decoded = decodeTicket(ticket)) {
            m_holder()->add(TicketChatEvents::InsertTicket{*decoded, scope});
        }
    }
    void receiveChat(const Json& chat, const QString& opt) override
    {
        // The chat is decoded while the event is being built, so a decode error leaves before
        // add() is entered. Only TicketDecodeError is caught; another exception goes on to the
        // caller.
        try {
            m_holder()->add(TicketChatEvents::RecieveChat{TicketWire::chat(chat), opt});
        } catch (const TicketDecodeError& error) {
            logger().info(QStringLiteral("ticket comment frame dropped: ") + QString::fromUtf8(error.what()));
        }
    }
    void deleteChat(qint64 ticketId, const QString& chatId, const QString& opt) override
    {
        m_holder()->add(TicketChatEvents::DelChat{ticketId, chatId, opt});
    }
    void resync() override { m_holder()->add(TicketChatEvents::Resync{}); }

private:
    // Shared by insert and update. It turns a decode error into a log line and an empty optional,
    // so that one bad frame does not break off the realtime link's call.
    static std::optional<Ticket> decodeTicket(const Json& ticket)
    {
        try {
            return TicketWire::ticket(ticket);
        } catch (const TicketDecodeError& error) {
            logger().info(QStringLiteral("ticket frame dropped: ") + QString::fromUtf8(error.what()));
            return std::nullopt;
        }
    }
    std::function<std::shared_ptr<TicketChatBloc>()> m_holder;
};

// Read once when a ticket page opens; a pane keeps them for its life.
TicketDetailRights rightsOf(const AppSessionSnapshot* snapshot)
{
    // With no session the rights are the struct's own defaults.
    if (!snapshot) {
        return {};
    }
    // Either task right is enough for the Tasks tab: someone who may create tasks but not open the
    // tasks side still gets showTasks true. Whether a tab can be built at all is decided apart
    // from this, in tasksTabOf().
    return TicketDetailRights{.canEdit = snapshot->canEditTicketsOnDevice(),
                              .showTasks = snapshot->canAccessTasks() || snapshot->canCreateTask(),
                              .storeDevice = snapshot->deviceMode == DeviceMode::store};
}

// What the tickets sheet is built with, read as it opens.
using SheetDeps = std::function<TicketsPageDeps()>;

// Other features' way to the tickets, over the holder the shell shares (the
// container's one instance).
class HolderTicketsEntry final : public TicketsEntry {
public:
    // The roster and the sheet come as functions and are called at each opening, so this object
    // can be made before a shell stands or the attendance feature is registered.
    HolderTicketsEntry(std::shared_ptr<TicketChatBloc> holder, std::shared_ptr<TicketMetadataSource> metadata,
                       std::shared_ptr<AppSessionBloc> session, RosterSource roster, SheetDeps sheet)
        : m_holder(std::move(holder)), m_metadata(std::move(metadata)), m_session(std::move(session)),
          m_roster(std::move(roster)), m_sheet(std::move(sheet))
    {
    }
    LandingFeed<Ticket>& landingTickets() override { return m_holder->landingFeed(); }
    void refreshLandingTickets() override { m_holder->refreshLandingTickets(); }
    void open(QWidget* context) override
    {
        // Without a context there is no window to open over, so the call does nothing.
        if (context) {
            showCreateTicketModal(context, m_holder, m_metadata, creatorsOf(*m_session, m_roster));
        }
    }
    bool hasUnReadChats() const override { return m_holder->state().hasUnReadChats(); }
    Subscription watch(std::function<void()> changed) override
    {
        // The holder is both sender and context object, so the connection ends with it even if the
        // caller still keeps the Subscription. The callback gets no state; a watcher reads
        // hasUnReadChats() itself.
        const QMetaObject::Connection connection =
            QObject::connect(m_holder.get(), &BlocBase::stateChanged, m_holder.get(), std::move(changed));
        // The connection handle is captured by value. Disconnecting a handle whose sender is
        // already gone does nothing, so the Subscription may outlive the holder.
        return Subscription([connection] { QObject::disconnect(connection); });
    }
    void refreshTickets() override
    {
        // Started goes first, with streaming on and the create-ticket part left out; the fetch
        // that follows asks for the list with its loading state shown, as a refresh the user asked
        // for.
        m_holder->add(TicketChatEvents::Started{.initializeCreateTicket = false, .initializeStreaming = true});
        m_holder->add(TicketChatEvents::FetchTickets{.emitLoading = true, .background = false});
    }
    void showChat(QWidget* context, qint64 ticketId) override
    {
        (void)ChatModal::show(context, ChatModalDeps{.bloc = m_holder, .me = meOf(*m_session)}, ticketId);
    }
    void showTickets(QWidget* context) override
    {
        // m_sheet() runs at each opening, so the user's id, the rights and the Tasks tab are those
        // of that moment, not of the time this entry was made.
        if (context) {
            (void)ChatModal::showTickets(context, m_sheet());
        }
    }
    void selectTicketById(qint64 ticketId) override { m_holder->add(TicketChatEvents::SelectTicketById{ticketId}); }

private:
    std::shared_ptr<TicketChatBloc> m_holder;
    std::shared_ptr<TicketMetadataSource> m_metadata;
    std::shared_ptr<AppSessionBloc> m_session;
    RosterSource m_roster;
    SheetDeps m_sheet;
};

// The tickets side of a task made from a ticket: the ticket open in the
// holder, and the request through it (which reads the ticket's tasks again
// once the back-end made the task).
class HolderTaskCreator final : public TaskCreator {
public:
    explicit HolderTaskCreator(std::shared_ptr<TicketChatBloc> holder) : m_holder(std::move(holder)) {}
    std::optional<TaskTicketRef> openTicket() const override
    {
        // A reference into the holder's current state, read at once. What is returned is a small
        // value of its own, so it does not change when another ticket is selected later.
        const std::optional<Ticket>& open = m_holder->state().selectedTicket;
        if (!open) {
            return std::nullopt;
        }
        return TaskTicketRef{.id = open->id, .creatorUserId = open->creatorUser.id};
    }
    QCoro::Task<Result<ApiResponse>> createTask(TaskParams params) override
    {
        return m_holder->createTaskAndWait(std::move(params));
    }

private:
    std::shared_ptr<TicketChatBloc> m_holder;
};

// A ticket notification's "Show Ticket": the ticket asked for by its id,
// then the tickets page, over no modal (the notifications sheet the action
// was pressed in closes), unless a tickets page already stands: the inbox
// shows it selected, a compact window its details page.
void attachNotificationOpener(const ShellAttachments::Shell& shell)
{
    // Runs once for each attached shell. The opener it sets is kept by NotificationOpeners, which
    // is not part of the shell, so everything the opener captures has to cope with the shell being
    // gone.
    ServiceLocator& locator = shell.holders.locator();
    auto* window = qobject_cast<QWidget*>(shell.window);
    // Without the notifications feature, or when the shell's window is not a widget, no opener is
    // set.
    if (!locator.isRegistered<NotificationOpeners>() || !window) {
        return;
    }
    const std::shared_ptr<NotificationOpeners> openers = locator.get<NotificationOpeners>();
    // Weak, so that the stored opener does not keep the holder alive past its shell. The static
    // cast holds because the holder is looked up by the typeid of the very type it is cast to.
    const std::weak_ptr<TicketChatBloc> weak =
        std::static_pointer_cast<TicketChatBloc>(shell.holders.sharedHolder(typeid(TicketChatBloc)));
    const QPointer<AppRouter> router(shell.router);
    const QPointer<QWidget> root(window);
    openers->setTicketOpener([weak, router, root](QObject*, qint64 ticketId) {
        const std::shared_ptr<TicketChatBloc> holder = weak.lock();
        // The holder, the router and the window can go at different times, so each is tested
        // before the first one is used.
        if (!holder || holder->isClosed() || !router || !root) {
            return;
        }
        // Asked for before the navigation: the lookup goes through the shared holder, so it does
        // not depend on which page is standing.
        holder->add(TicketChatEvents::SelectTicketById{ticketId});
        ModalHost* modals = ModalHost::of(root);
        // Closes from the top down until no modal is left. A modal that refuses to close ends the
        // loop, since it would stay on top and be met again without end; the navigation below
        // still takes place.
        while (ModalRoute* top = modals->top()) {
            if (!top->close()) {
                break;
            }
        }
        const QString tickets = resolvePath(TicketsRoutes::tickets);
        // A prefix test, so the details page counts as well: /landing/tickets/detail begins with
        // /landing/tickets and nothing is pushed, while from /landing the page is pushed.
        if (!router->location().startsWith(tickets)) {
            fireAndForget(router->push(tickets));
        }
    });
    // Once the shell goes, a notification opens no ticket of it.
    QObject::connect(window, &QObject::destroyed, [weakOpeners = std::weak_ptr<NotificationOpeners>(openers)] {
        // The connection holds the openers weakly, so it does not prolong their life. The empty
        // function takes the place of the opener set above.
        if (const std::shared_ptr<NotificationOpeners> held = weakOpeners.lock()) {
            held->setTicketOpener({});
        }
    });
}

// The attendance feature's roster, where that feature is present.
RosterSource rosterOf(ServiceLocator& locator)
{
    // Registration is tested at each call, not when the features are wired, so the order in which
    // they register does not matter. The locator is captured by reference and has to outlive the
    // returned function.
    return [&locator]() -> std::shared_ptr<AttendanceHistoryUseCase> {
        return locator.isRegistered<AttendanceHistoryUseCase>() ? locator.get<AttendanceHistoryUseCase>() : nullptr;
    };
}

// Declared ahead because sheetDepsOf() calls it. The body stands in the second unnamed namespace
// below, which is the same namespace within this source.
std::function<QWidget*(qint64)> tasksTabOf(const PageBuild& page, const AppSessionSnapshot* snapshot);

// The route a sheet's ticket stands for, as the tickets page's would.
const RoutePage& sheetEntry()
{
    // Static because callers get a reference: the entry handed to PageBuild has to stay valid
    // after the call that built the sheet returns.
    static const RoutePage entry{.route = TicketsRoutes::tickets, .location = resolvePath(TicketsRoutes::tickets)};
    return entry;
}

// The shell the sheet opens in, once it stands: its holders and router, which
// a ticket's Tasks tab reads as a page of the shell does.
struct SheetShell {
    // Not owned. Null until a shell attaches and again once its window is destroyed, so it has to
    // be tested before use. The router needs no such care, as a QPointer clears itself.
    PageDependencies* holders = nullptr;
    QPointer<AppRouter> router;
};

// The sheet's inbox as the tickets page has it, over the same holder and
// rights, a ticket's Tasks tab included once the shell stands.
SheetDeps sheetDepsOf(ServiceLocator& locator, std::shared_ptr<const SheetShell> shell)
{
    // The returned function runs at each opening of the sheet. It shares the SheetShell instead of
    // copying it, so it sees a shell that attached after the function was made.
    return [&locator, shell] {
        const std::shared_ptr<AppSessionBloc> session = locator.get<AppSessionBloc>();
        const AppSessionSnapshotPtr snapshot = session->sessionSnapshot();
        const std::shared_ptr<TicketChatBloc> bloc = locator.get<TicketChatBloc>();
        const std::shared_ptr<TicketsDataSource> metadata = locator.get<TicketsDataSource>();
        // Copied into the edit callback below, which thus keeps its own shares of the holder, the
        // data source and the employee search.
        const TicketEditDeps edits{
            .bloc = bloc, .metadata = metadata, .employees = locator.get<TenantEmployeeSearchUseCase>()};
        // Unlike the tickets page, the sheet sets no navigation, initial tab or initial ticket.
        // Until a shell stands, the Tasks tab is an empty function, which is also what
        // tasksTabOf() gives where the tasks side is absent.
        return TicketsPageDeps{
            .bloc = bloc,
            .metadata = metadata,
            .me = meOf(*session),
            .canCreate = snapshot && snapshot->canCreateTicketsOnDevice(),
            .openCreate = [bloc, metadata, session, roster = rosterOf(locator)](
                              QWidget* context) { showCreateTicketModal(context, bloc, metadata, creatorsOf(*session, roster)); },
            .rights = rightsOf(snapshot.get()),
            .tasksTab = shell->holders ? tasksTabOf(PageBuild(sheetEntry(), *shell->holders, {}, shell->router), snapshot.get())
                                       : std::function<QWidget*(qint64)>{},
            .edit = [edits](TicketEditRow row, const Ticket& ticket,
                            QWidget* context) { TicketEditModal::openFor(edits, row, ticket, context); },
        };
    };
}

} // namespace

// The factories run at the first get() of their type, so they may name types that are registered
// further down or by another module. They capture the locator by reference and must not outlive
// it. Only the shell callbacks are handed over at once.
void registerTickets(ServiceLocator& locator)
{
    locator.registerLazySingleton<TicketsDataSource>([&locator] {
        // Stays empty where no BearerTokens are registered. Otherwise it hydrates the tokens from
        // storage, and it holds its own share of them.
        std::function<void()> beforeList;
        if (locator.isRegistered<BearerTokens>()) {
            beforeList = [tokens = locator.get<BearerTokens>()] { tokens->hydrateTokensFromStorage(); };
        }
        return std::make_shared<TicketsDataSourceImpl>(locator.get<HttpRestClient>(), std::move(beforeList));
    });
    locator.registerLazySingleton<TicketChatRepository>(
        [&locator] { return std::make_shared<TicketChatRepositoryImpl>(locator.get<TicketsDataSource>()); });
    // The parameter only names the type: each call passes a null pointer that is not read, and T
    // is deduced from it. All the use cases made this way get the same repository.
    const auto useCase = [&locator]<class T>(T*) {
        locator.registerLazySingleton<T>([&locator] { return std::make_shared<T>(locator.get<TicketChatRepository>()); });
    };
    useCase(static_cast<CreateTicketUsecase*>(nullptr));
    useCase(static_cast<FetchTicketUsecase*>(nullptr));
    useCase(static_cast<ShowTicketUsecase*>(nullptr));
    useCase(static_cast<FetchChatsUsecase*>(nullptr));
    useCase(static_cast<SendChatUsecase*>(nullptr));
    useCase(static_cast<MarkChatAsReadUsecase*>(nullptr));
    useCase(static_cast<UpdateTicketUsecase*>(nullptr));
    useCase(static_cast<TenantEmployeeSearchUseCase*>(nullptr));
    // A ticket's tasks are the tasks feature's: its repository answers them.
    locator.registerLazySingleton<RelatedTasksUsecase>(
        [&locator] { return std::make_shared<RelatedTasksUsecase>(locator.get<TasksRepository>()); });
    locator.registerLazySingleton<CreateTaskFromTicketUsecase>(
        [&locator] { return std::make_shared<CreateTaskFromTicketUsecase>(locator.get<TasksRepository>()); });
    locator.registerLazySingleton<TicketChatBloc>([&locator] {
        TicketUseCases useCases;
        useCases.createTicket = locator.get<CreateTicketUsecase>();
        useCases.fetchTicket = locator.get<FetchTicketUsecase>();
        useCases.showTicket = locator.get<ShowTicketUsecase>();
        useCases.fetchChats = locator.get<FetchChatsUsecase>();
        useCases.sendChat = locator.get<SendChatUsecase>();
        useCases.markChatAsRead = locator.get<MarkChatAsReadUsecase>();
        useCases.updateTicket = locator.get<UpdateTicketUsecase>();
        // The factories of both task use cases get the TasksRepository, so they are asked for only
        // where it is registered; otherwise both stay null. The test runs when the holder is first
        // made, so the tasks module may register after this one.
        if (locator.isRegistered<TasksRepository>()) {
            useCases.relatedTasks = locator.get<RelatedTasksUsecase>();
            useCases.createTaskFromTicket = locator.get<CreateTaskFromTicketUsecase>();
        }
        // The data source given here is the same singleton the repository works over. The session
        // reaches the holder only through the access adapter.
        return makeHolder<TicketChatBloc>(std::move(useCases),
                                          std::make_shared<AppSessionTicketAccess>(locator.get<AppSessionBloc>()),
                                          locator.get<TicketsDataSource>(), windowNotices());
    });
    // The realtime link reads the holder only when a ticket frame comes.
    locator.registerLazySingleton<TicketChatRealtimeReceiver>([&locator] {
        return std::make_shared<TicketChatFrames>([&locator] { return locator.get<TicketChatBloc>(); });
    });
    locator.registerLazySingleton<TaskCreator>(
        [&locator] { return std::make_shared<HolderTaskCreator>(locator.get<TicketChatBloc>()); });
    // Links the two registrations below: the shell callback writes it and the sheet's dependencies
    // read it. The entry can therefore be made before or after a shell attaches.
    auto sheetShell = std::make_shared<SheetShell>();
    locator.registerLazySingleton<TicketsEntry>([&locator, sheetShell] {
        return std::make_shared<HolderTicketsEntry>(locator.get<TicketChatBloc>(), locator.get<TicketsDataSource>(),
                                                    locator.get<AppSessionBloc>(), rosterOf(locator),
                                                    sheetDepsOf(locator, sheetShell));
    });
    ShellAttachments::of(locator)->add([sheetShell](const ShellAttachments::Shell& shell) {
        sheetShell->holders = &shell.holders;
        sheetShell->router = shell.router;
        // Once the shell goes, a sheet opened later has no Tasks tab of it.
        if (shell.window) {
            // Weak, so the connection does not keep the record alive. Only the holders pointer has
            // to be cleared by hand.
            QObject::connect(shell.window, &QObject::destroyed, [weak = std::weak_ptr<SheetShell>(sheetShell)] {
                if (const std::shared_ptr<SheetShell> held = weak.lock()) {
                    held->holders = nullptr;
                }
            });
        }
    });
    // The same object under another interface: the cast pointer shares ownership with the
    // TicketsEntry, so the three registrations never lead to a second entry.
    locator.registerLazySingleton<TicketsLanding>(
        [&locator] { return std::static_pointer_cast<TicketsLanding>(locator.get<TicketsEntry>()); });
    locator.registerLazySingleton<CreateTicketOpener>(
        [&locator] { return std::static_pointer_cast<CreateTicketOpener>(locator.get<TicketsEntry>()); });
    ShellAttachments::of(locator)->add(attachNotificationOpener);
}

namespace {

// Only a session that may see tickets stands on their pages (while there is
// no session, the global redirect decides).
bool mayAccessTickets(const AppSessionSnapshot* snapshot) { return !snapshot || snapshot->canAccessTickets(); }

// The details rows' edit dialogs over the application's one holder.
std::function<void(TicketEditRow, const Ticket&, QWidget*)> editDialogs(const PageBuild& page)
{
    // Resolved while the page is being built and captured by value, so the dialogs opened later do
    // not need the PageBuild any more.
    const TicketEditDeps deps{.bloc = page.shared<TicketChatBloc>(),
                              .metadata = page.get<TicketsDataSource>(),
                              .employees = page.get<TenantEmployeeSearchUseCase>()};
    return [deps](TicketEditRow row, const Ticket& ticket, QWidget* context) {
        TicketEditModal::openFor(deps, row, ticket, context);
    };
}

// A ticket's Tasks tab, where the tasks side is present: its list over the
// holder, "Create Task" through the tasks side's form for those who may
// create tasks, and a task opened in the tab with the tasks side's details.
std::function<QWidget*(qint64)> tasksTabOf(const PageBuild& page, const AppSessionSnapshot* snapshot)
{
    // The second pair of parentheses calls the lookup at once; it gives null where the type is not
    // registered. Without the create-task form there is no tab at all, and the empty function says
    // so.
    const std::shared_ptr<CreateTaskModal> modal = page.lazyIfRegistered<CreateTaskModal>()();
    if (!modal) {
        return {};
    }
    // Without a session canCreate is false, yet the tab still lists the ticket's tasks.
    TicketTasksTabDeps deps{.bloc = page.shared<TicketChatBloc>(),
                            .canCreate = snapshot && snapshot->canCreateTask(),
                            .createTask = [modal](QWidget* context, std::function<void()> onDone) {
                                modal->show(context, std::move(onDone));
                            }};
    // Opening a task inside the tab needs the details builder, so the tasks entry is looked up
    // only together with it; without embedded details both keep their defaults.
    if (const std::shared_ptr<EmbeddedTaskDetails> details = page.lazyIfRegistered<EmbeddedTaskDetails>()()) {
        deps.tasks = page.lazyIfRegistered<TasksEntry>()();
        deps.taskDetails = details->builderFor(page);
    }
    // Each call makes a new tab without a parent, so the caller takes it over and has to place or
    // delete it. Every tab gets its own copy of the dependencies.
    return [deps](qint64 ticketId) -> QWidget* { return new TicketTasksTab(deps, ticketId); };
}

} // namespace

std::vector<RouteDeclaration> ticketsRoutes()
{
    return {
        {.route = TicketsRoutes::tickets,
         .guard = {.sessionAllows = mayAccessTickets},
         .factory =
             [](const PageBuild& page) {
                 const std::shared_ptr<AppSessionBloc> session = page.get<AppSessionBloc>();
                 // Held until the page is made, since rightsOf() and tasksTabOf() take a raw
                 // pointer to it. Both read what they need during the call and keep only plain
                 // flags.
                 const AppSessionSnapshotPtr snapshot = session->sessionSnapshot();
                 // The route's one extra is asked for under two types: a pushed TicketTab gives
                 // the initial tab, a pushed Ticket the initial ticket. The roster is passed as a
                 // function, so the create form asks it when it opens, not when the page does.
                 return std::make_shared<TicketsScreen>(TicketsPageDeps{
                     .bloc = page.shared<TicketChatBloc>(),
                     .metadata = page.get<TicketsDataSource>(),
                     .me = meOf(*session),
                     .canCreate = snapshot && snapshot->canCreateTicketsOnDevice(),
                     .navigation = page.navigation(),
                     .initialTab = extraAs<TicketTab>(page.entry().extra),
                     .initialTicket = extraAs<Ticket>(page.entry().extra),
                     .openCreate =
                         [bloc = page.shared<TicketChatBloc>(), metadata = page.get<TicketsDataSource>(), session,
                          roster = page.lazyIfRegistered<AttendanceHistoryUseCase>()](QWidget* context) {
                             showCreateTicketModal(context, bloc, metadata, creatorsOf(*session, roster));
                         },
                     .rights = rightsOf(snapshot.get()),
                     .tasksTab = tasksTabOf(page, snapshot.get()),
                     .edit = editDialogs(page),
                 });
             }},
        {.route = TicketsRoutes::ticketDetails,
         .factory =
             [](const PageBuild& page) {
                 const std::shared_ptr<AppSessionBloc> session = page.get<AppSessionBloc>();
                 const AppSessionSnapshotPtr snapshot = session->sessionSnapshot();
                 // No ticket is handed over: the page gets the holder, the user's id and the
                 // rights, so what it shows has to come from the holder.
                 return std::make_shared<TicketDetailsPage>(
                     TicketDetailDeps{.bloc = page.shared<TicketChatBloc>(),
                                      .metadata = page.get<TicketsDataSource>(),
                                      .me = meOf(*session),
                                      .rights = rightsOf(snapshot.get()),
                                      .tasksTab = tasksTabOf(page, snapshot.get()),
                                      .edit = editDialogs(page)},
                     page.navigation());
             }},
    };
}

} // namespace zarvo
