/*
 * Turns the session's snapshot and the window's width into one content widget, holding the bars,
 * the body and its modules, and replaces it whole when something shown has changed. Session
 * states, permission syncing, theme or language changes and crossings of the width breakpoint go
 * through scheduleBuild(), which folds them into a single later build(); signature() decides
 * whether an unforced one is needed. build() sets the mode flags before it makes the body, which
 * is chosen from them. Without a session the screen builds as a personal home.
 */
#include "features/landing/view/landing_screen.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/helpers/clock.h"
#include "core/logging/dev_log.h"
#include "features/landing/view/compact_identity_band.h"
#include "features/landing/view/compact_module_tile.h"
#include "features/landing/view/landing_bottom_nav.h"
#include "features/landing/view/landing_module_card.h"
#include "features/landing/view/modules_panel.h"
#include "features/landing/view/personal_compact_view.h"
#include "features/landing/view/personal_landing_view.h"
#include "features/landing/view/store_compact_view.h"
#include "features/landing/view/store_landing_view.h"
#include "features/till/domain/till_entry.h"
#include "features/till/domain/till_routes.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/adaptive_app_bar.h"
#include "ui/widgets/footer/app_wide_footer.h"
#include "ui/widgets/kit_tap_target.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPainter>
#include <QTimer>
#include <utility>

namespace zarvo {

namespace {

DevChannelLog landingLog() { return DevLog::channel(QStringLiteral("Session")); }

// A missing snapshot counts as personal, in line with the initial value of m_personal.
bool personalMode(const AppSessionSnapshot* snapshot)
{
    return !snapshot || snapshot->deviceMode == DeviceMode::personal || snapshot->deviceMode == DeviceMode::locationPersonal;
}

// Also true without a snapshot or an active tenant. build() combines it with the syncing flag, so
// a tenant whose solutions are already there does not fall back to the loading state during a
// later sync.
bool tenantHasNoSolutions(const AppSessionSnapshot* snapshot)
{
    const TenantEntity* tenant = snapshot ? snapshot->activeTenant() : nullptr;
    return !tenant || tenant->solutions.empty();
}

} // namespace

LandingScreen::LandingScreen(Deps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("LandingScreen"));
    setFocusPolicy(Qt::ClickFocus);
    // The home reads the neutral page greys under any tenant's colours.
    PageColorScope::install(this);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (m_deps.session) {
        connect(m_deps.session.get(), &BlocBase::stateChanged, this, [this] { scheduleBuild(); });
        connect(&m_deps.session->permissionsSyncing(), &BoolNotifier::changed, this, [this] { scheduleBuild(); });
    }
    // The theme or the language: everything is drawn again.
    watchScopes(this, [this](int) { scheduleBuild(true); });
    // Built at once rather than through scheduleBuild(), so body() and the mode flags are filled
    // when the constructor returns. holdKeyboard() does nothing yet, as the screen is not visible;
    // showEvent() calls it again.
    build();
}

LandingScreen::~LandingScreen() = default;

// Works on the whole hour: 11:59 is morning, 16:59 has hour 16 and is still afternoon, 17:00 is
// evening. An invalid time has hour -1 and so gets the morning greeting.
QString LandingScreen::greetingAt(const QTime& time, bool arabic)
{
    if (time.hour() < 12) {
        return pick(arabic, "Good Morning", "صباح الخير");
    }
    if (time.hour() > 16) {
        return pick(arabic, "Good Evening", "مساء الخير");
    }
    // The Arabic afternoon greets as the evening does.
    return pick(arabic, "Good Afternoon", "مساء الخير");
}

QString LandingScreen::tenantNameOf(const AppSessionSnapshot* snapshot, bool arabic)
{
    return CompactIdentityBand::tenantNameOf(snapshot, arabic);
}

void LandingScreen::scheduleBuild(bool force)
{
    // Recorded before the early return, so a forced request joins a build already pending: a
    // session state followed by a theme change in the same turn still ends in a forced build.
    m_forceBuild = m_forceBuild || force;
    if (m_buildPending) {
        return;
    }
    m_buildPending = true;
    // Later, once: the change that asks may come from a widget the build
    // replaces. The session publishes many states that change nothing shown
    // here; a body built again under a press would lose the press.
    QTimer::singleShot(0, this, [this] {
        // Both flags are cleared before build() runs, so a change that arrives during it queues
        // another build instead of being lost.
        m_buildPending = false;
        const bool force = std::exchange(m_forceBuild, false);
        if (force || signature() != m_signature) {
            build();
        }
    });
}

// A text fingerprint, compared with the one build() stored. The module table goes in without
// actions and in one fixed language, as only the gate's outcome matters here, and tenant names go
// in for both languages. Switching the language therefore leaves the text as it was and reaches
// the page through the forced build of watchScopes().
QString LandingScreen::signature() const
{
    const AppSessionSnapshotPtr snapshot = m_deps.session ? m_deps.session->state().snapshot : nullptr;
    const AppSessionSnapshot* s = snapshot.get();
    const bool syncing = m_deps.session && m_deps.session->permissionsSyncing().value();
    QStringList parts{QString::number(responsive(this).width() >= AppBreakpoints::medium), QString::number(syncing),
                      splitModules(landingModuleTable(false, {}), s).trace(s)};
    if (s) {
        const HeaderIdentity identity = s->headerIdentity(true);
        const HeaderIdentity arabic = s->headerIdentity(false);
        parts << s->user.name << identity.title << identity.subtitle << arabic.title << arabic.subtitle
              << tenantNameOf(s, false) << tenantNameOf(s, true) << s->deviceName.value_or(QString())
              << s->deviceId.value_or(QString()) << QString::number(s->isDeliveryDriver())
              << QString::number(s->hasQuickActions()) << QString::number(s->tenants.size())
              << (s->activeTenant() ? s->activeTenant()->id : QString()) << QString::number(s->canAccessTickets());
    }
    // The separator keeps neighbouring fields apart: without it, "ab" and "c" would join to the
    // same text as "a" and "bc".
    return parts.join(QChar(0x1F));
}

void LandingScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    holdKeyboard();
}

void LandingScreen::holdKeyboard()
{
    if (!isVisible()) {
        return;
    }
    // A focus widget in another window, such as a dialog, does not count as holding it:
    // isAncestorOf() looks only within one window.
    const QWidget* focused = QApplication::focusWidget();
    // Nothing holds it, or what held it is on its way out with the old body.
    if (!focused || !focused->isVisible() || !window()->isAncestorOf(focused)) {
        setFocus(Qt::OtherFocusReason);
    }
}

void LandingScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only crossing the breakpoint asks for a build; resizing within the wide or the compact range
    // is left to the layouts. m_wide keeps its old value until build(), so further resizes may ask
    // again and fold into the pending build.
    if ((responsive(this).width() >= AppBreakpoints::medium) != m_wide) {
        scheduleBuild(true);
    }
}

// Splits the module table by the snapshot and returns the visible part, its actions bound to this
// screen's dependencies. The point-of-sale action holds a QPointer, so it does nothing if it
// outlives the screen.
std::vector<LandingModuleDef> LandingScreen::visibleModules(const AppSessionSnapshot* snapshot, bool arabic)
{
    const QPointer<LandingScreen> self(this);
    LandingModuleActions actions{.go = m_deps.navigation.go,
                                 .push = m_deps.navigation.push,
                                 .pointOfSale = [self] {
                                     if (self) {
                                         self->onPosTapped();
                                     }
                                 },
                                 .loadTasks = m_deps.loadTasks};
    LandingModuleSplit split = splitModules(landingModuleTable(arabic, actions), snapshot);
    // The trace in English whatever the language, so one session reads alike.
    const QString trace = splitModules(landingModuleTable(false, {}), snapshot).trace(snapshot);
    // Logged only when the outcome differs from the last one, so a rebuild for a new theme adds no
    // line.
    if (trace != m_lastTrace) {
        m_lastTrace = trace;
        landingLog()(QStringLiteral("[Landing] gate ") + trace);
    }
    return std::move(split.visible);
}

// The view starts as a child of the screen and moves under the new content when build() adds it to
// the column, so it is deleted together with that content. Without an orderStats factory it gets a
// null source.
QWidget* LandingScreen::personalBody(const AppSessionSnapshotPtr& snapshot, bool arabic, std::vector<LandingModuleDef> modules)
{
    const PersonalHeaderChrome chrome = PersonalHeaderChrome::landing(snapshot, m_deps.makeBell);
    if (m_wide) {
        return new PersonalLandingView({.tenantName = tenantNameOf(snapshot.get(), arabic),
                                        .modules = std::move(modules),
                                        .modulesLoading = m_loading,
                                        .snapshot = snapshot,
                                        .orderStats = m_deps.orderStats ? m_deps.orderStats() : nullptr,
                                        .attentionPanel = m_deps.attentionPanel,
                                        .chrome = chrome},
                                       this);
    }
    return new PersonalCompactView({.modules = std::move(modules),
                                    .modulesLoading = m_loading,
                                    .snapshot = snapshot,
                                    .orderStats = m_deps.orderStats ? m_deps.orderStats() : nullptr,
                                    .attentionPanel = m_deps.attentionPanel,
                                    .chrome = chrome},
                                   this);
}

void LandingScreen::build()
{
    m_signature = signature();
    const AppSessionSnapshotPtr snapshotPtr = m_deps.session ? m_deps.session->state().snapshot : nullptr;
    const AppSessionSnapshot* snapshot = snapshotPtr.get();
    const bool arabic = isAr(this);
    m_personal = personalMode(snapshot);
    m_wide = responsive(this).width() >= AppBreakpoints::medium;
    const bool syncing = m_deps.session && m_deps.session->permissionsSyncing().value();
    m_loading = syncing && (!snapshot || tenantHasNoSolutions(snapshot));
    std::vector<LandingModuleDef> modules = visibleModules(snapshot, arabic);

    // Hidden at once, so the old content takes no room in the column beside the new one, but
    // deleted only from the event loop, so code still running in one of its widgets does not lose
    // it.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    // These lived in the old content and no mode makes all three, so they are cleared to keep the
    // accessors from returning dying widgets. m_body needs no reset, since both branches below
    // assign it.
    m_appBar = nullptr;
    m_bottomNav = nullptr;
    m_footer = nullptr;
    auto* content = new QWidget(this);
    m_content = content;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (!m_personal && m_wide) {
        m_appBar = AdaptiveAppBar::of(content, {.title = CompactIdentityBand::plainTitleOf(snapshot, arabic),
                                                .showBack = false,
                                                .showNotification = true,
                                                .showSearch = true,
                                                .centerTitle = false});
        column->addWidget(m_appBar);
    }
    if (m_wide) {
        if (m_personal) {
            m_body = personalBody(snapshotPtr, arabic, std::move(modules));
        } else {
            auto* holder = new QWidget(content);
            auto* box = new QVBoxLayout(holder);
            const double gutter = HorizontalSpacing::forWindow(windowSize(this)).left;
            box->setContentsMargins(int(gutter), 20, int(gutter), 12);
            box->addWidget(new StoreLandingView({.greeting = greetingAt(clock().now().time(), arabic),
                                                 .tenantName = tenantNameOf(snapshot, arabic),
                                                 .modules = std::move(modules),
                                                 .loading = m_loading},
                                                holder));
            m_body = holder;
        }
        column->addWidget(m_body, 1);
        const QPointer<LandingScreen> self(this);
        // Support is the tickets: a session that may not see them gets no button.
        const bool support = m_deps.openSupport && snapshot && snapshot->canAccessTickets();
        m_footer = new AppWideFooter({.onReload = [] {},
                                      .onSupport = support ? std::function<void()>([self] {
                                          if (self) {
                                              self->m_deps.openSupport(self);
                                          }
                                      })
                                                                      : std::function<void()>(),
                                      .supportTooltip = pick(arabic, "Support", "الدعم"),
                                      .showVersion = false});
        column->addWidget(m_footer);
    } else {
        if (m_personal) {
            m_body = personalBody(snapshotPtr, arabic, std::move(modules));
        } else {
            m_body = new StoreCompactView(
                {.modules = std::move(modules), .loading = m_loading, .snapshot = snapshotPtr, .makeBell = m_deps.makeBell},
                content);
        }
        column->addWidget(m_body, 1);
        m_bottomNav = new LandingBottomNav({.selected = LandingTab::home,
                                            .snapshot = snapshotPtr,
                                            .navigation = m_deps.navigation,
                                            .openQuickActions = m_deps.openQuickActions},
                                           content);
        column->addWidget(m_bottomNav);
    }
    m_column->addWidget(content);
    // A child added to a screen already on display is not visible straight away, so it is shown
    // here, before holdKeyboard() looks for a visible focus widget.
    content->show();
    holdKeyboard();
    setAccessibleName(pick(arabic, "Home", "الرئيسية"));
}

QStringList LandingScreen::moduleTitles() const
{
    QStringList titles;
    if (!m_body) {
        return titles;
    }
    for (const LandingModuleCard* card : m_body->findChildren<LandingModuleCard*>()) {
        titles << card->title();
    }
    for (const CompactModuleTile* tile : m_body->findChildren<CompactModuleTile*>()) {
        titles << tile->title();
    }
    return titles;
}

// The match is exact and the first one wins, cards before tiles. The pointer is good only until
// the next build(), which discards the old body.
KitTapTarget* LandingScreen::moduleNamed(const QString& title) const
{
    if (!m_body) {
        return nullptr;
    }
    for (LandingModuleCard* card : m_body->findChildren<LandingModuleCard*>()) {
        if (card->title() == title) {
            return card;
        }
    }
    for (CompactModuleTile* tile : m_body->findChildren<CompactModuleTile*>()) {
        if (tile->title() == title) {
            return tile;
        }
    }
    return nullptr;
}

// True says only that the module was activated; what its action then did is not reported.
bool LandingScreen::tapModule(const QString& title)
{
    KitTapTarget* module = moduleNamed(title);
    if (!module || !module->isActionable()) {
        return false;
    }
    module->activate();
    return true;
}

// Hands the tap to the till's entry and drops further taps until the entry's answer releases
// m_tapHeld. Without a till nothing happens.
void LandingScreen::onPosTapped()
{
    if (!m_deps.till) {
        return;
    }
    if (m_tapHeld) {
        // One answer opens one till, however often the tile was pressed.
        landingLog()(QStringLiteral("[Session] POS tapped before the gate resolved (TillEntry) — tap held"));
        return;
    }
    // Set before enter(), so an answer given during that very call still leaves the flag cleared.
    m_tapHeld = true;
    const QPointer<LandingScreen> self(this);
    m_deps.till->enter(
        this,
        // By the router, not by this page: the till opens once its session
        // is opened in the sheet, and by then the home may have been built
        // again (the session it shows changed), this page with it.
        [navigation = m_deps.navigation] { navigation.go(resolvePath(TillRoutes::posLanding)); },
        [self] {
            // The release concerns this page alone, so it is skipped when the page is gone; a new
            // screen starts with the flag down.
            if (self) {
                self->m_tapHeld = false;
            }
        });
}

// A parent paints before its children, so this colour shows wherever they leave the ground
// unpainted.
void LandingScreen::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter(this).fillRect(rect(), pageBackground(this));
}

} // namespace zarvo
