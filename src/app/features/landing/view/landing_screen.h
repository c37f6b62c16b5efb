#pragma once

// The home of every signed-in device. From the session and the window it
// picks the store views (a shared terminal) or the personal ones, the wide
// body (920 and up: the app bar on a store terminal, the footer) or the
// compact one (the bottom bar), and the modules the user may open; the
// point-of-sale module goes through the till's entry.

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/routing/page_factory.h"
#include "features/landing/domain/landing_module_def.h"
#include "features/landing/view/personal_landing_view.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QVBoxLayout;

namespace zarvo {

class AdaptiveAppBar;
class AppSessionBloc;
class AppWideFooter;
class KitTapTarget;
class LandingBottomNav;
class OrderStatsSource;
class TillEntry;

class LandingScreen : public QWidget {
    Q_OBJECT
public:
    struct Deps {
        std::shared_ptr<AppSessionBloc> session;
        PageNavigation navigation;
        // The till's way in: straight to the till, or its session's opening first.
        std::shared_ptr<TillEntry> till;
        // Asks the task list for its tab before the tasks page opens.
        std::function<void()> loadTasks;
        // The compact band's bell; none: no bell.
        std::function<QWidget*()> makeBell;
        // The wide footer's support button, offered to a session that may
        // see the tickets; none: no button.
        std::function<void(QWidget* context)> openSupport;
        // The quick-actions sheet of the compact bottom bar's plus.
        std::function<void(QWidget* context)> openQuickActions;
        // The driver's order figures on the personal home, asked for only
        // there: a store terminal makes no delivery holder.
        std::function<std::shared_ptr<OrderStatsSource>()> orderStats;
        // The personal home's attention panel; none: an empty pane.
        AttentionPanelFactory attentionPanel;
    };
    explicit LandingScreen(Deps deps, QWidget* parent = nullptr);
    ~LandingScreen() override;

    // "Good Morning" below 12, "Good Evening" from 17, "Good Afternoon" between.
    [[nodiscard]] static QString greetingAt(const QTime& time, bool arabic);
    // The active tenant's name in the language, else in the other; "Zarvo Desk".
    [[nodiscard]] static QString tenantNameOf(const AppSessionSnapshot* snapshot, bool arabic);

    [[nodiscard]] bool isPersonal() const { return m_personal; }
    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    // Null when the page shows none.
    [[nodiscard]] AdaptiveAppBar* appBar() const { return m_appBar; }
    [[nodiscard]] LandingBottomNav* bottomNav() const { return m_bottomNav; }
    [[nodiscard]] AppWideFooter* footer() const { return m_footer; }
    [[nodiscard]] QWidget* body() const { return m_body; }
    // The titles of the modules shown, in order.
    [[nodiscard]] QStringList moduleTitles() const;
    // The shown module of that title (a card or a tile), or null.
    [[nodiscard]] KitTapTarget* moduleNamed(const QString& title) const;
    // Taps the shown module of that title as a click would; false when none
    // or when it takes no tap.
    bool tapModule(const QString& title);
    [[nodiscard]] const QString& lastGateTrace() const { return m_lastTrace; }
    // Whether a point-of-sale tap waits for the till's answer.
    [[nodiscard]] bool isTapHeld() const { return m_tapHeld; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Builds again later, once; unless forced, only when what the page
    // shows of the session, the window and the language changed.
    void scheduleBuild(bool force = false);
    [[nodiscard]] QString signature() const;
    // Takes the keyboard when nothing in the window holds it, so the
    // window's shortcuts (the palette's Control+K) have a place to start.
    void holdKeyboard();
    void build();
    [[nodiscard]] std::vector<LandingModuleDef> visibleModules(const AppSessionSnapshot* snapshot, bool arabic);
    void onPosTapped();
    [[nodiscard]] QWidget* personalBody(const AppSessionSnapshotPtr& snapshot, bool arabic, std::vector<LandingModuleDef> modules);

    Deps m_deps;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_content;
    AdaptiveAppBar* m_appBar = nullptr;
    LandingBottomNav* m_bottomNav = nullptr;
    AppWideFooter* m_footer = nullptr;
    QWidget* m_body = nullptr;
    bool m_personal = true;
    bool m_wide = true;
    bool m_loading = false;
    bool m_buildPending = false;
    bool m_forceBuild = false;
    QString m_signature;
    bool m_tapHeld = false;
    QString m_lastTrace;
};

} // namespace zarvo
