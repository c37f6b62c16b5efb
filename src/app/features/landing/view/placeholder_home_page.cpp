/*
 * Shows a centred column of entry buttons whose visibility and text follow the session. The
 * constructor creates each button once and refresh() then shows, hides and relabels them, so a
 * session or scope change never rebuilds the page. Taps go through the navigation and callbacks
 * kept in m_deps, which are looked up at the moment of the tap. Logging out is the one
 * asynchronous path: logOut() starts a coroutine and m_signingOut blocks a second one while it
 * runs.
 */
#include "features/landing/view/placeholder_home_page.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/domain/app_session_snapshot.h"
#include "core/auth/sign_in_access.h"
#include "core/helpers/async.h"
#include "core/routing/app_route.h"
#include "core/state/guarded_by.h"
#include "features/authenticate/domain/sign_out_prompt.h"
#include "features/landing/domain/more_visibility.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/kit_label.h"
#include "features/admin/domain/admin_routes.h"
#include "features/task_management/domain/task_routes.h"
#include "features/orders_delivery/domain/delivery_routes.h"
#include "features/orders_management/domain/orders_routes.h"
#include "features/tickets/domain/tickets_routes.h"

#include <QBoxLayout>
#include <QPainter>

namespace zarvo {

// `deps` is moved into m_deps before the body runs, so everything below, the tap handlers
// included, must read m_deps and not the parameter.
PlaceholderHomePage::PlaceholderHomePage(Deps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("PlaceholderHomePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    m_title = new KitLabel(QStringLiteral("Zarvo Desk"), TextRole::headlineMedium);
    m_title->setObjectName(QStringLiteral("landingTitle"));
    m_title->setWeight(700);
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    m_user = new KitLabel(QString(), TextRole::bodyLarge, [](const QWidget* w) { return colorScheme(w).outline; });
    m_user->setObjectName(QStringLiteral("landingUser"));
    m_user->setAlignment(Qt::AlignCenter);
    // The name is shown literally: with Qt's automatic format, a name such as "<b>Sam</b>" would
    // be taken as markup.
    m_user->setTextFormat(Qt::PlainText);
    column->addWidget(m_user, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    auto* buttons = new QWidget;
    buttons->setMaximumWidth(360);
    auto* list = new QVBoxLayout(buttons);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(12);
    m_orders = new AppActionButton({.label = bilingualText(this, "Orders", "الطلبات"), .onTap = [this] {
                                        m_deps.navigation.go(resolvePath(OrdersRoutes::orders));
                                    }});
    m_orders->setObjectName(QStringLiteral("landingOrders"));
    m_till = new AppActionButton({.label = bilingualText(this, "Point of Sale", "نقطة البيع"), .onTap = [this] {
                                      if (m_deps.openTill) {
                                          m_deps.openTill(this);
                                      }
                                  }});
    m_till->setObjectName(QStringLiteral("landingTill"));
    m_tasks = new AppActionButton({.label = bilingualText(this, "Tasks", "المهام"), .onTap = [this] {
                                       m_deps.navigation.push(resolvePath(TasksRoutes::tasksLanding));
                                   }});
    m_tasks->setObjectName(QStringLiteral("landingTasks"));
    m_settings = new AppActionButton({.label = bilingualText(this, "Settings", "الإعدادات"), .onTap = [this] {
                                          m_deps.navigation.push(resolvePath(AdminRoutes::settings));
                                      }});
    m_settings->setObjectName(QStringLiteral("landingSettings"));
    m_admin = new AppActionButton({.label = bilingualText(this, "Admin settings", "إعدادات المسؤول"),
                                   .onTap =
                                       [this] {
                                           if (m_deps.openAdminSettings) {
                                               m_deps.openAdminSettings(this);
                                           }
                                       },
                                   .primary = false});
    m_admin->setObjectName(QStringLiteral("landingAdminSettings"));
    m_logOut = new AppActionButton(
        {.label = bilingualText(this, "Log Out", "تسجيل الخروج"), .onTap = [this] { logOut(); }, .primary = false});
    m_logOut->setObjectName(QStringLiteral("landingLogOut"));
    list->addWidget(m_orders);
    list->addWidget(m_till);
    // Makes a button that pushes one route. The label stays empty until refresh() fills it in, and
    // the route is captured by value because the tap comes long after this call has returned.
    const auto entry = [this](const char* name, AppRoute route) {
        auto* button = new AppActionButton({.label = QString(), .onTap = [this, route] { m_deps.navigation.push(resolvePath(route)); }});
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    m_myOrders = entry("landingMyOrders", DeliveryRoutes::ordersDelivery);
    m_scanOrder = entry("landingScanOrder", DeliveryRoutes::ordersDeliveryScan);
    m_wallet = entry("landingWallet", DeliveryRoutes::ordersDeliveryWallet);
    m_tickets = entry("landingTickets", TicketsRoutes::tickets);
    list->addWidget(m_myOrders);
    list->addWidget(m_scanOrder);
    list->addWidget(m_wallet);
    list->addWidget(m_tickets);
    list->addWidget(m_tasks);
    list->addWidget(m_settings);
    list->addWidget(m_admin);
    list->addWidget(m_logOut);
    column->addWidget(buttons, 0, Qt::AlignHCenter);
    column->addStretch(2);
    // Chains the buttons in the order they stand in the list, hidden ones included. A button added
    // to the list needs its own link here, between its neighbours, to keep Tab moving from top to
    // bottom.
    setTabOrder(m_orders, m_till);
    setTabOrder(m_till, m_myOrders);
    setTabOrder(m_myOrders, m_scanOrder);
    setTabOrder(m_scanOrder, m_wallet);
    setTabOrder(m_wallet, m_tickets);
    setTabOrder(m_tickets, m_tasks);
    setTabOrder(m_tasks, m_settings);
    setTabOrder(m_settings, m_admin);
    setTabOrder(m_admin, m_logOut);

    // Without a session the page still works, as refresh() then takes the snapshot as null.
    // Passing this page as the receiver ends the connection when the page is destroyed.
    if (m_deps.session) {
        connect(m_deps.session.get(), &BlocBase::stateChanged, this, &PlaceholderHomePage::refresh);
    }
    watchScopes(this, [this](int) { refresh(); });
    // The signals above report later changes only, so the first state is applied by hand; until
    // then the four buttons made by `entry` have no text.
    refresh();
}

// Can run any number of times, as it only sets visibility and text from the current snapshot. With
// a null snapshot the orders, driver, ticket and task entries hide and the user line is emptied.
// Settings is relabelled but never hidden.
void PlaceholderHomePage::refresh()
{
    const AppSessionSnapshot* snapshot = m_deps.session ? m_deps.session->state().snapshot.get() : nullptr;
    const MoreVisibility visibility = MoreVisibility::of(snapshot);
    // Needs both the session's permission and a callback to run: permission without
    // openAdminSettings still hides the button.
    m_admin->setVisible(visibility.adminSettings && bool(m_deps.openAdminSettings));
    // Asks for the same two objects logOut() checks, so the button is not offered when a tap could
    // do nothing.
    m_logOut->setVisible(visibility.logOut && m_deps.signOut && m_deps.signIn);
    // Both conditions must hold: a session that may manage orders, on a device in any other mode
    // than store, does not get this entry.
    m_orders->setVisible(snapshot && snapshot->deviceMode == DeviceMode::store && snapshot->canAccessOrdersManagement());
    m_orders->setLabel(bilingualText(this, "Orders", "الطلبات"));
    // Depends on the callback alone, not on the session. The explicit cast is needed because
    // std::function does not convert to bool implicitly in an argument.
    m_till->setVisible(bool(m_deps.openTill));
    m_till->setLabel(bilingualText(this, "Point of Sale", "نقطة البيع"));
    const bool driver = snapshot && snapshot->canAccessOrderDelivery();
    for (AppActionButton* entry : {m_myOrders, m_scanOrder, m_wallet}) {
        entry->setVisible(driver);
    }
    m_myOrders->setLabel(bilingualText(this, "My Orders", "طلباتي"));
    m_scanOrder->setLabel(bilingualText(this, "Scan Order", "امسح الطلب"));
    m_wallet->setLabel(bilingualText(this, "Wallet", "المحفظة"));
    m_tickets->setVisible(snapshot && snapshot->canAccessTickets());
    m_tickets->setLabel(bilingualText(this, "Tickets", "التذاكر"));
    m_tasks->setVisible(snapshot && snapshot->canAccessTasks());
    m_tasks->setLabel(bilingualText(this, "Tasks", "المهام"));
    m_settings->setLabel(bilingualText(this, "Settings", "الإعدادات"));
    m_admin->setLabel(bilingualText(this, "Admin settings", "إعدادات المسؤول"));
    m_logOut->setLabel(bilingualText(this, "Log Out", "تسجيل الخروج"));
    m_user->setText(snapshot ? snapshot->user.name : QString());
}

void PlaceholderHomePage::logOut()
{
    // A second tap while the prompt is still open is dropped here, so two sign-outs cannot
    // overlap.
    if (m_signingOut || !m_deps.signOut || !m_deps.signIn) {
        return;
    }
    // Set before the coroutine starts, because a QCoro task runs at once up to its first
    // suspension. Set afterwards, it would overwrite the reset of a prompt that finished without
    // suspending, and the button would stay dead.
    m_signingOut = true;
    // The page is passed as a parameter and not captured: parameters are copied into the
    // coroutine's frame, while captures would live in the temporary lambda, which is gone after
    // this statement.
    fireAndForget([](PlaceholderHomePage* self) -> QCoro::Task<void> {
        try {
            co_await guardedBy(self, self->m_deps.signOut->confirmSignOut(self, self->m_deps.signIn));
        } catch (const HandlerCanceled&) {
            // Leaves without touching `self` again, unlike the normal path below.
            co_return;
        }
        // Reached whatever the prompt's answer was, so a user who declined can try again.
        self->m_signingOut = false;
    }(this));
}

void PlaceholderHomePage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The temporary painter ends with this statement. Child widgets paint after their parent, so
    // the title and buttons land on top of the fill.
    QPainter(this).fillRect(rect(), pageBackground(this));
}

} // namespace zarvo
