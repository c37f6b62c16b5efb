#pragma once

#include "core/routing/page_factory.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class AppSessionBloc;
class KitLabel;
class SignInAccess;
class SignOutPrompt;

// The home page until the landing screen arrives: the product's name, the
// signed-in user, the store terminal's Orders and the till, the driver's
// entries, the ticket inbox, and the system entries of the More menu — Settings always,
// Admin settings and Log Out as the session allows (MoreVisibility).
class PlaceholderHomePage : public QWidget {
    Q_OBJECT
public:
    struct Deps {
        std::shared_ptr<AppSessionBloc> session;
        PageNavigation navigation;
        std::shared_ptr<SignInAccess> signIn;
        std::shared_ptr<SignOutPrompt> signOut;
        // Opens the administrator settings behind the administrator's
        // check; none hides the entry.
        std::function<void(QWidget* context)> openAdminSettings;
        // Opens the till (its session first when none is open); none hides
        // the entry.
        std::function<void(QWidget* context)> openTill;
    };
    explicit PlaceholderHomePage(Deps deps, QWidget* parent = nullptr);

    // The orders screens' entry, on a store terminal whose session may fulfil orders.
    [[nodiscard]] AppActionButton* ordersButton() const { return m_orders; }
    [[nodiscard]] AppActionButton* tillButton() const { return m_till; }
    [[nodiscard]] AppActionButton* settingsButton() const { return m_settings; }
    // The tasks page's entry, for a session that may see tasks.
    [[nodiscard]] AppActionButton* tasksButton() const { return m_tasks; }
    [[nodiscard]] AppActionButton* adminSettingsButton() const { return m_admin; }
    [[nodiscard]] AppActionButton* logOutButton() const { return m_logOut; }
    // The driver's entries, shown when the session may deliver orders.
    [[nodiscard]] AppActionButton* myOrdersButton() const { return m_myOrders; }
    [[nodiscard]] AppActionButton* scanOrderButton() const { return m_scanOrder; }
    [[nodiscard]] AppActionButton* walletButton() const { return m_wallet; }
    // The ticket inbox, shown when the session may see tickets.
    [[nodiscard]] AppActionButton* ticketsButton() const { return m_tickets; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void logOut();

    Deps m_deps;
    KitLabel* m_title = nullptr;
    KitLabel* m_user = nullptr;
    AppActionButton* m_orders = nullptr;
    AppActionButton* m_till = nullptr;
    AppActionButton* m_tasks = nullptr;
    AppActionButton* m_settings = nullptr;
    AppActionButton* m_admin = nullptr;
    AppActionButton* m_logOut = nullptr;
    AppActionButton* m_myOrders = nullptr;
    AppActionButton* m_scanOrder = nullptr;
    AppActionButton* m_wallet = nullptr;
    AppActionButton* m_tickets = nullptr;
    bool m_signingOut = false;
};

} // namespace zarvo
