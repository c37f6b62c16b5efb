#pragma once

// The composed program signed in as helpdesk@demo.test on its home, with its
// unread notifications loaded and its notifications channel joined: a
// notification raised from then on reaches it.

#include "features/composed_app.h"

#include "features/notifications/application/notification_operations_bloc.h"
#include "features/notifications/application/notifications_stream_bloc.h"

namespace zarvo::test {

class HelpdeskNotificationsTest : public ComposedAppTest {
public:
    static constexpr qint64 kHelpdesk = 15;

    void SetUp() override
    {
        ComposedAppTest::SetUp();
        signInByKeyboard(QStringLiteral("helpdesk@demo.test"));
        ASSERT_TRUE(untilWithClock([this] { return router->location().startsWith(QStringLiteral("/landing")); }));
        list = ShellHolders::read<NotificationsStramBloc>(view);
        operations = ShellHolders::read<NotificationOperationsBloc>(view);
        ASSERT_TRUE(untilWithClock([this] { return list->state().listFor(NotifScope::unread).isLoaded(); }))
            << "the unread list loads with the session";
        // A notification raised before the program has joined its channel
        // would reach nobody: the cases start once it has.
        ASSERT_TRUE(untilWithClock([this] {
            return backend->realtime().subscribedChannels().contains(QStringLiteral("private-demo.notifications.%1").arg(kHelpdesk));
        }));
    }
    void TearDown() override
    {
        list.reset();
        operations.reset();
        ComposedAppTest::TearDown();
    }
    [[nodiscard]] devbackend::NotificationsDesk& desk() { return backend->notificationsDesk(); }

    std::shared_ptr<NotificationsStramBloc> list;
    std::shared_ptr<NotificationOperationsBloc> operations;
};

} // namespace zarvo::test
