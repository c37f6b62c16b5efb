#pragma once

// The push service's way into the notification centre: a push in the
// foreground reloads the lists; a tapped one opens the notifications page
// once the landing area shows (given up after 30 s); one of another tenant
// of a personal device asks to switch first. One tenant prompt at a time;
// a prompt answered after the signed-in user changed opens nothing.

#include "core/services/notification_push_entries.h"

#include <QPointer>
#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

class QWidget;

namespace zarvo {

class AppRouter;
class AppSessionBloc;
class NotificationsStramBloc;

class NotificationsPushEntries final : public NotificationPushEntries {
public:
    static constexpr std::chrono::seconds kLandingWait{30};

    // The shell's window, router and list, once the shell stands.
    void attach(QWidget* window, AppRouter* router, std::shared_ptr<NotificationsStramBloc> list,
                std::shared_ptr<AppSessionBloc> session);

    void refresh() override;
    bool open() override;
    void promptTenantSwitch(const QString& tenantId, std::chrono::seconds landingWait) override;

    [[nodiscard]] bool isPrompting() const { return m_prompting; }

private:
    // True once the router's location lies in the landing area, within `wait`.
    QCoro::Task<bool> onLanding(std::chrono::milliseconds wait);
    QCoro::Task<void> openOnLanding();
    QCoro::Task<void> prompt(QString tenantId, std::chrono::seconds landingWait);

    QPointer<QWidget> m_window;
    QPointer<AppRouter> m_router;
    std::weak_ptr<NotificationsStramBloc> m_list;
    std::weak_ptr<AppSessionBloc> m_session;
    bool m_prompting = false;
};

} // namespace zarvo
