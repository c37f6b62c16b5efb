#pragma once

// What the bars ask of features that sit above the kit: the settings menu,
// the global search dialog, the notification sheet and the unread count.
// The features fill these in when they are wired; until then the controls
// that need them do nothing.

#include "ui/widgets/settings/more_entries.h"

#include <QObject>
#include <QWidget>
#include <functional>

namespace zarvo {

class AppBarServices : public QObject {
    Q_OBJECT
public:
    static AppBarServices& instance();

    // Opens the settings side sheet; returns at once.
    std::function<void(QWidget* context, QList<MoreEntryGroup> groups, std::optional<MoreMenuIdentity> identity,
                       MoreGroupKinds kinds)>
        showMoreMenu;
    // The settings side sheet's body alone, for the same arguments, with
    // what closes it (run before an entry's work); the caller owns it.
    std::function<QWidget*(QWidget* context, QList<MoreEntryGroup> groups, std::optional<MoreMenuIdentity> identity,
                           MoreGroupKinds kinds, std::function<void()> onClose)>
        moreMenuBody;
    std::function<void(QWidget* context)> showGlobalSearch;
    // Opens the notification side sheet; returns at once.
    std::function<void(QWidget* context)> showNotificationList;
    // Asks the notifications holder to load the unread list.
    std::function<void(QWidget* context)> loadUnreadNotifications;
    // What a bar's back button without its own action does: the shell pops
    // the page stack, or goes home when only one page is left.
    std::function<void(QWidget* context)> goBack;

    [[nodiscard]] int unreadCount() const { return m_unread; }
    void setUnreadCount(int count);

Q_SIGNALS:
    void unreadCountChanged(int count);

private:
    int m_unread = 0;
};

} // namespace zarvo
