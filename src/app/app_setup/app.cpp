#include "app_setup/app.h"

#include "app_setup/app_shortcuts.h"
#include "app_setup/material_context.h"
#include "app_setup/settings/settings_scope.h"
#include "app_setup/shell_holders.h"
#include "core/routing/shell_attachments.h"
#include "app_setup/text_scale_layer.h"
#include "app_setup/zatca_renewal_layer.h"
#include "core/auth/auth_session_guard.h"
#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/application/app_session_scope.h"
#include "core/components/database/app_database.h"
#include "core/constant/app_localizations.h"
#include "app_setup/routed_page.h"
#include "core/helpers/async.h"
#include "core/routing/app_router.h"
#include "core/services/connectivity_state.h"
#include "ui/widgets/app_bar/app_bar_services.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "features/authenticate/application/auth_bloc.h"
#include "features/authenticate/view/auth_flow_progress_gate.h"
#include "features/till/till_shell_module.h"
#include "features/till/view/till_status_strips.h"
#include "core/helpers/service_locator.h"
#include "core/logging/logger.h"
#include "ui/extensions/context_extension.h"
#include "ui/extensions/snack_bar_message.h"
#include "ui/layout/scopes.h"
#include "ui/layout/theme_builder.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/offline_indicator.h"
#include "ui/widgets/onscreen_keyboard.h"
#include "ui/widgets/scroll_area_accessible.h"
#include "core/zatca/renewal/renewal_engine.h"
#include "features/admin/application/admin_session_bloc.h"
#include "registrations.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>

namespace zarvo {

namespace {
// A layer that holds exactly its child, edge to edge.
QWidget* wrapIn(QWidget* outer, QWidget* layer)
{
    auto* box = new QVBoxLayout(outer);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(layer);
    return layer;
}

QWidget* slot(const QString& name)
{
    auto* widget = new QWidget;
    widget->setObjectName(name);
    return widget;
}

// What a refused token's guard needs of the shell around it.
AuthSessionGuard::Seams guardSeams(QWidget* where, AppRouter* router)
{
    QPointer<AppRouter> live(router);
    AuthSessionGuard::Seams seams;
    seams.hasNavigator = [live] { return !live.isNull(); };
    seams.currentRouteRequiresMode = [live]() -> std::optional<bool> {
        const std::optional<AppRoute> route = live ? live->currentRoute() : std::nullopt;
        return route ? std::optional<bool>(live->routes().requiresMode(*route)) : std::nullopt;
    };
    seams.currentLocation = [live] { return live ? live->location() : QString(); };
    seams.languageCode = [where] { return Scopes::localeOf(where).language() == QLocale::Arabic ? QStringLiteral("ar") : QStringLiteral("en"); };
    seams.showErrorFlash = [where](const QString& title) {
        AppFlash::Args args;
        args.status = AppFlashStatus::error;
        args.title = title;
        AppFlash::show(where, std::move(args));
    };
    seams.report = [](const QString& message, const QString& level, const QString& contextName,
                      const QVariantMap& context) {
        QStringList parts;
        for (auto it = context.begin(); it != context.end(); ++it) {
            parts << it.key() + QStringLiteral("=") + it.value().toString();
        }
        const QString text = contextName + QStringLiteral(": ") + message + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QStringLiteral(")");
        if (level == QLatin1String("warning")) {
            logger().warning(text);
        } else {
            logger().info(text);
        }
    };
    return seams;
}

// In the dark theme, the page stands on the dark scaffold gradient.
class DarkBackground : public QWidget {
public:
    DarkBackground()
    {
        setObjectName(QStringLiteral("DarkBackground"));
        watchScopes(this, [this](int) { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!Scopes::themeOf(this)->isDark()) {
            return;
        }
        const QList<QColor>& colors = StaticZARVOTheme::gredScaffoldDark();
        if (colors.isEmpty()) {
            return;
        }
        QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
        for (int i = 0; i < colors.size(); ++i) {
            gradient.setColorAt(colors.size() == 1 ? 0.0 : double(i) / (colors.size() - 1), colors[i]);
        }
        QPainter(this).fillRect(rect(), gradient);
    }
};

QLocale currentLocale(const QWidget* context)
{
    const SettingsScopeState* settings = SettingsScope::maybeThemeOf(context);
    return settings ? settings->locale : Localization::computeDefaultLocale();
}
} // namespace

const QStringList& App::layerNames()
{
    static const QStringList names = {
        QStringLiteral("App"),          QStringLiteral("DependenciesScope"), QStringLiteral("AppSessionScope"),
        QStringLiteral("SettingsScope"), QStringLiteral("MaterialContext"),  QStringLiteral("PageTheme"),
        QStringLiteral("KeyboardDirection"), QStringLiteral("OnscreenKeyboard"), QStringLiteral("PageLocale"),
        QStringLiteral("TextScale"),     QStringLiteral("AuthSessionGuard"), QStringLiteral("AppShortcuts"),
        QStringLiteral("AuthFlowProgressGate"), QStringLiteral("ZatcaRenewalLayer"), QStringLiteral("DarkBackground"),
        QStringLiteral("ModalHost"),     QStringLiteral("MessageHost"),      QStringLiteral("RoutedPage")};
    return names;
}

App::App(CompositionResult composition, QWidget* parent, ServiceLocator* locator)
    : QWidget(parent), m_composition(std::move(composition))
{
    ServiceLocator& container = locator ? *locator : sl();
    installScrollAreaAccessibility();
    setObjectName(QStringLiteral("App"));
    m_layers.insert(objectName(), this);
    QWidget* outer = this;
    // Places `layer` inside the one before it and records it by name.
    auto nest = [this, &outer](QWidget* layer) {
        outer = wrapIn(outer, layer);
        m_layers.insert(layer->objectName(), layer);
        return layer;
    };

    nest(slot(QStringLiteral("DependenciesScope")));
    QWidget* session = nest(slot(QStringLiteral("AppSessionScope")));
    if (m_composition.dependencies.appSessionBloc) {
        m_sessionScope = new AppSessionScope(m_composition.dependencies.appSessionBloc, session);
        // The More menu's entries open over the shell itself, outside its
        // layers: a tenant switch asked there finds the session too.
        m_sessionScope->alsoOn(this);
    }
    QWidget* settings = nest(slot(QStringLiteral("SettingsScope")));
    if (m_composition.dependencies.settingsBloc) {
        SettingsScope::install(settings, m_composition.dependencies.settingsBloc);
    }
    QWidget* material = nest(slot(QStringLiteral("MaterialContext")));
    m_materialContext = new MaterialContext(material);
    m_holders = ShellHolders::install(material, container);
    std::shared_ptr<AuthBloc> auth;
    if (m_composition.dependencies.appSessionBloc) {
        // Every screen reads the router's sign-in holder.
        auth = container.get<AuthBloc>();
        m_holders->provide<AuthBloc>(auth);
        // The routes every module declares; every page comes from its
        // module's factory, which reads the container and the shell's
        // holders through the shell.
        AppRouter::Seams seams;
        if (container.isRegistered<RouteChecks>()) {
            seams.checks = *container.get<RouteChecks>();
        }
        m_router = new AppRouter(featureRouteTable(), m_composition.dependencies.appSessionBloc, auth,
                                 std::move(seams), this);
        m_router->setPageDependencies(m_holders);
        // What the modules attach to the shell once it stands.
        if (container.isRegistered<ShellAttachments>()) {
            container.get<ShellAttachments>()->attachAll({.window = this, .holders = *m_holders, .router = m_router});
        }
        // Nothing of the last user stays over the sign-in page: signing out
        // (Log Out, or a token the back-end refused) closes every modal,
        // sheet and popup that is open.
        connect(auth.get(), &BlocBase::stateChanged, this,
                [this, access = std::weak_ptr<AuthBloc>(auth),
                 signedIn = auth->signInStatus() == AuthStatus::authenticated]() mutable {
                    const std::shared_ptr<AuthBloc> held = access.lock();
                    const bool now = held && held->signInStatus() == AuthStatus::authenticated;
                    if (std::exchange(signedIn, now) && !now) {
                        closeEveryOverlay();
                    }
                });
    }

    nest(slot(QStringLiteral("PageTheme")));
    // The on-screen keyboard is laid out left to right in every language;
    // the pages inside it take the locale's direction again.
    nest(slot(QStringLiteral("KeyboardDirection")))->setLayoutDirection(Qt::LeftToRight);
    // The keyboard itself floats over the window (installed with it, below);
    // this layer holds its place in the order.
    nest(slot(QStringLiteral("OnscreenKeyboard")));
    QWidget* pageLocale = nest(slot(QStringLiteral("PageLocale")));
    LocaleScope* localeScope = LocaleScope::install(pageLocale, currentLocale(material));
    if (auto* scope = InheritedScope::nearest<SettingsScope>(material)) {
        connect(scope, &SettingsScope::changed, localeScope,
                [localeScope, material] { localeScope->setLocale(currentLocale(material)); });
    }
    nest(new TextScaleLayer);
    QWidget* guard = nest(slot(QStringLiteral("AuthSessionGuard")));
    if (auth) {
        m_guard = new AuthSessionGuard(auth, m_holders->get<AdminSessionBloc>(), m_composition.dependencies.appSessionBloc,
                                       guardSeams(guard, m_router), guard);
        m_guard->setMounted(true);
    }
    nest(new AppShortcuts);
    // A blocking progress dialog while a signed-in user's flow is busy.
    nest(new AuthFlowProgressGate(auth));
    ZatcaRenewalLayer::Surfaces surfaces;
    if (m_router && container.isRegistered<EgsStatusRefresher>()) {
        surfaces.refresher = container.get<EgsStatusRefresher>();
    }
    if (m_router && container.isRegistered<TillStrips>()) {
        surfaces.strips = [strips = container.get<TillStrips>()](std::function<void()> keepSelling, QWidget* parent) {
            return static_cast<QWidget*>(strips->build(std::move(keepSelling), parent));
        };
    }
    nest(new ZatcaRenewalLayer(container.isRegistered<TillPresence>() ? container.get<TillPresence>() : nullptr,
                               m_router, nullptr, std::move(surfaces)));
    nest(new DarkBackground);
    nest(slot(QStringLiteral("ModalHost")));
    QWidget* messages = nest(slot(QStringLiteral("MessageHost")));
    MessageHost::install(messages);
    auto* routed = new RoutedPage;
    routed->setRouter(m_router);
    m_pageSlot = nest(routed);
    // Over every page: the sign that the back-end is out of reach.
    new OfflineIndicator(ConnectivityState::instance(), messages);

    if (!m_router) {
        // Standing alone, without a session, the shell shows its title.
        auto* title = new QLabel(QStringLiteral("Zarvo Desk"));
        title->setObjectName(QStringLiteral("homeTitle"));
        title->setAlignment(Qt::AlignCenter);
        auto restyle = [title] { title->setFont(textTheme(title).headlineMedium().withWeight(700).font()); };
        restyle();
        watchScopes(title, [restyle](int) { restyle(); });
        routed->showStandalone(title);
    } else {
        // A bar's back button without an action of its own pops the stack,
        // or goes home from the last page.
        AppBarServices::instance().goBack = [router = QPointer<AppRouter>(m_router)](QWidget*) {
            if (!router) {
                return;
            }
            if (router->stack().size() > 1) {
                router->pop();
            } else {
                fireAndForget(router->goTo(router->routes().step(OnboardingStep::home)));
            }
        };
    }
}

bool App::event(QEvent* event)
{
    // The window-wide layers go on the window the shell ends up in: the
    // host's main window, or the shell itself when it stands alone.
    if ((event->type() == QEvent::Show || event->type() == QEvent::ParentChange) && window() != m_window) {
        m_window = window();
        m_modalHost = ModalHost::install(m_window, true);
        // The modals stand beside the shell's layers, not inside them: the
        // settings (the language and theme toggles of a menu in a side
        // sheet) are the window's too.
        if (m_composition.dependencies.settingsBloc) {
            SettingsScope::install(m_window, m_composition.dependencies.settingsBloc);
        }
        // And the session, for what is asked from a modal.
        if (m_sessionScope) {
            m_sessionScope->alsoOn(m_window);
        }
        // The keyboard is the window's too, above the modals.
        OnscreenKeyboard::of(m_window);
    }
    return QWidget::event(event);
}

App::~App() = default;

void App::closeEveryOverlay()
{
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close()) {
            break;
        }
    }
    if (m_modalHost && m_modalHost->openCount() > 0) {
        logger().info(QStringLiteral("Signed out: closing %1 open modal(s)").arg(m_modalHost->openCount()));
        m_modalHost->dismissAll();
    }
}

QWidget* App::layer(const QString& name) const { return m_layers.value(name); }

} // namespace zarvo
