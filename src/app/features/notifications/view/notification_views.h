#pragma once

// The notification centre's screens: the tile of one notification, a
// scope's list, the detail pane, the answer footer of an options
// notification and the page with its tabs (one list on a compact window, the
// list beside the detail pane from 920 wide). Every server text is shown as
// plain text.

#include "features/notifications/application/notifications_stream_bloc.h"
#include "features/notifications/domain/notification_entities.h"
#include "features/notifications/domain/notification_presentation.h"

#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>
#include <map>
#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class AppStatusTabs;
class KitLabel;
class NotificationOperationsBloc;
class UploadNotificationHandlerBloc;

// What the notification screens are handed: the two shared holders, what
// the session allows, and how an action opens its target (a seam: an
// opener that is not there yet leaves its action out).
struct NotificationScreenDeps {
    std::shared_ptr<NotificationsStramBloc> list;
    std::shared_ptr<NotificationOperationsBloc> operations;
    // The files chosen for an upload answer (one for the whole program).
    std::shared_ptr<UploadNotificationHandlerBloc> upload;
    // Opens an uploaded file's preview (url, name, type hint); none leaves
    // the rows inert.
    std::function<void(QWidget* context, const QString& url, const QString& name, const QString& mime)> previewFile;
    // Makes an uploaded file's preview to stand in a page (url, name, type
    // hint); none when files cannot be fetched.
    std::function<QWidget*(const QString& url, const QString& name, const QString& mime)> previewWidget;
    // Stops the notification alarm (an answer's modal does as it closes).
    std::function<void()> stopAlarm;
    std::function<NotificationRights()> rights = [] { return NotificationRights{}; };
    // Opens the ticket or task of an action; none when the feature is absent.
    std::function<void(qint64 ticketId)> openTicket;
    std::function<void(qint64 taskId)> openTask;
    // Looks a delivery order or section up and answers how to open it (the
    // delivery feature's); none when the feature is absent. The answer is
    // run only while the screen the action was pressed on is still the
    // current one, for the same user in the same tenant.
    std::function<QCoro::Task<std::function<void(QObject* context)>>(qint64 id, bool subOrder)> lookUpDelivery;
    // Opens the delivery page (a delivery notification that names no order).
    std::function<void()> openDeliveryPage;
    // Who is signed in, in which tenant ("" with no session): a delivery
    // look-up answered for another opens nothing.
    std::function<QString()> sessionKey = [] { return QString(); };
    // Pushes the notifications page (the sheet's "View all notifications").
    std::function<void()> openPage;
};

// The action a screen offers for a notification: the table's, when its
// opener is there.
[[nodiscard]] std::optional<NotificationAction> offeredAction(const NotificationScreenDeps& deps,
                                                              const BaseNotificationEntity& notification);
// Opens the action's target from `from`: a ticket or task (marking the
// notification read, silently), a delivery order or section once it is
// looked up (one look-up per target at a time; nothing at all when the
// screen was left or the session changed meanwhile), or the modal of a
// selection or upload answer.
void runAction(const NotificationScreenDeps& deps, const NotificationPtr& notification, const NotificationAction& action,
               QWidget* from);

// The one notification id whose option footer waits for a confirmation,
// shared by a screen's tiles and its detail pane.
class OptionNotifier : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] const std::optional<QString>& armed() const { return m_armed; }
    void setArmed(std::optional<QString> id);
Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_armed;
};

// The answer footer of an options notification: one button per option, a
// confirmation before the answer goes, the answer sent. It follows the
// outcome of its own request only.
class NotificationOptionActions : public QWidget {
    Q_OBJECT
public:
    NotificationOptionActions(std::shared_ptr<DynamicOptionNotificationEntity> notification,
                              std::shared_ptr<NotificationOperationsBloc> operations, OptionNotifier* notifier,
                              QWidget* parent = nullptr);

    [[nodiscard]] const QString& notificationId() const { return m_notification->notificationId; }
    [[nodiscard]] bool isPending() const { return m_pending.has_value(); }
    [[nodiscard]] const OptionDetailEntity* armedOption() const { return m_armed; }
    [[nodiscard]] const OptionDetailEntity* sentOption() const { return m_sent; }
    // Presses an option's button, then Confirm (what a user does).
    void arm(int optionIndex);
    void confirm();
    void cancel();

private:
    void rebuild();
    void onOperations();

    std::shared_ptr<DynamicOptionNotificationEntity> m_notification;
    std::shared_ptr<NotificationOperationsBloc> m_operations;
    QPointer<OptionNotifier> m_notifier;
    const OptionDetailEntity* m_armed = nullptr;
    const OptionDetailEntity* m_sent = nullptr;
    // The request in flight.
    std::optional<quint64> m_pending;
    QVBoxLayout* m_layout;
};

// One notification in a list.
class NotificationTile : public QFrame {
    Q_OBJECT
public:
    NotificationTile(NotificationPtr notification, const NotificationScreenDeps& deps, OptionNotifier* notifier,
                     bool showFooter, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);
    [[nodiscard]] const NotificationPtr& notification() const { return m_notification; }
    [[nodiscard]] AppActionButton* actionButton() const { return m_action; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    NotificationPtr m_notification;
    std::function<void()> m_onTap;
    bool m_selected;
    AppActionButton* m_action = nullptr;
};

// A scope's list: its day rows and tiles, the empty and error states, the
// next page near the end or by "Load more".
class NotificationListContent : public QWidget {
    Q_OBJECT
public:
    struct Options {
        NotifScope scope = NotifScope::all;
        bool inSplitView = false;
        std::function<std::optional<QString>()> selectedId = [] { return std::nullopt; };
        std::function<void(const NotificationPtr&)> onSelect;
    };
    NotificationListContent(NotificationScreenDeps deps, OptionNotifier* notifier, Options options,
                            QWidget* parent = nullptr);
    void setScope(NotifScope scope);
    [[nodiscard]] NotifScope scope() const { return m_options.scope; }
    [[nodiscard]] QList<NotificationTile*> tiles() const;
    // Builds the rows again from the holder's state (a selection changed).
    void refresh() { render(); }

    // Rows are made a screenful at a time, more as the list is scrolled
    // near the end of those made.
    static constexpr std::size_t kRowsAtOnce = 30;
    [[nodiscard]] std::size_t rowsMade() const { return m_made; }

private:
    void ensureRequested();
    void render();
    [[nodiscard]] QWidget* makeRow(const NotificationListRow& row, QWidget* rows, const std::optional<QString>& selection);
    void makeMoreRows();
    [[nodiscard]] std::vector<NotificationListRow> rowsOf(const NotificationsStreamState& state);
    // Puts in the rows of notifications that arrived above those shown;
    // false when the change is more than that.
    bool insertArrivals(const NotificationsStreamState& state, const std::optional<QString>& selection);
    [[nodiscard]] QWidget* loadMoreButton(const NotificationsStreamState& state);

    NotificationScreenDeps m_deps;
    QPointer<OptionNotifier> m_notifier;
    Options m_options;
    std::map<NotifScope, bool> m_requested;
    QScrollArea* m_scroll;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_column = nullptr;
    std::vector<NotificationListRow> m_plan;
    std::size_t m_made = 0;
    // Each notification time's local day, as read once.
    QHash<QString, std::optional<QDate>> m_days;
    std::optional<NotificationsStreamState> m_shown;
    std::optional<QString> m_shownSelection;
    std::optional<qint64> m_lastPageAsk;
};

// The detail pane of the page on a wide window: an empty state, or the
// notification's header, message and action.
class NotificationDetailPane : public QWidget {
    Q_OBJECT
public:
    NotificationDetailPane(NotificationScreenDeps deps, OptionNotifier* notifier, QWidget* parent = nullptr);
    void setNotification(NotificationPtr notification);
    [[nodiscard]] const NotificationPtr& notification() const { return m_notification; }
    [[nodiscard]] NotificationOptionActions* optionActions() const { return m_options; }
    [[nodiscard]] AppActionButton* actionButton() const { return m_action; }

private:
    void rebuild();
    NotificationScreenDeps m_deps;
    QPointer<OptionNotifier> m_notifier;
    NotificationPtr m_notification;
    QWidget* m_body = nullptr;
    NotificationOptionActions* m_options = nullptr;
    AppActionButton* m_action = nullptr;
};

// "Mark all as read": hidden while nothing is unread or an answer is in
// flight; asks first, and only a confirmed dialog sends it.
class NotificationsMarkAllAction : public QWidget {
    Q_OBJECT
public:
    NotificationsMarkAllAction(NotificationScreenDeps deps, QWidget* parent = nullptr);
    [[nodiscard]] AppActionButton* button() const { return m_button; }

private:
    void sync();
    NotificationScreenDeps m_deps;
    AppActionButton* m_button;
};

// The page of the notifications route: the All / Unread / Read tabs (the
// unread one with the count), one list on a compact window and, from 920
// wide, the list beside the detail pane, where choosing an unread
// notification marks it read.
class NotificationsPage : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsPage(NotificationScreenDeps deps, QWidget* parent = nullptr);
    [[nodiscard]] NotifScope scope() const { return m_scope; }
    void selectScope(NotifScope scope);
    [[nodiscard]] NotificationListContent* list() const { return m_list; }
    [[nodiscard]] NotificationDetailPane* pane() const { return m_pane; }
    [[nodiscard]] AppStatusTabs* tabs() const { return m_tabs; }
    [[nodiscard]] bool isWide() const { return m_wide; }
    void select(const NotificationPtr& notification);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void rebuildTabs();
    NotificationScreenDeps m_deps;
    OptionNotifier* m_notifier;
    NotifScope m_scope = NotifScope::all;
    bool m_wide = false;
    NotificationPtr m_selected;
    AppStatusTabs* m_tabs = nullptr;
    QWidget* m_tabsSlot = nullptr;
    QWidget* m_body = nullptr;
    NotificationListContent* m_list = nullptr;
    NotificationDetailPane* m_pane = nullptr;
    int m_shownCount = -1;
    bool m_hadLists = false;
};

// The unread list with its header (the count and "Mark all as read") and
// "View all notifications", for the app bar's side sheet.
class NotificationsSheetContent : public QWidget {
    Q_OBJECT
public:
    NotificationsSheetContent(NotificationScreenDeps deps, std::function<void()> closeSheet, QWidget* parent = nullptr);
    [[nodiscard]] NotificationListContent* list() const { return m_list; }

private:
    NotificationListContent* m_list;
};

// Opens the side sheet (86 % of a compact window, 40 % otherwise, at most
// 480 wide) and returns at once.
void showNotificationList(QWidget* context, NotificationScreenDeps deps);

} // namespace zarvo
