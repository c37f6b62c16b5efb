#include "app_setup/app.h"

#include "app_setup/app_shortcuts.h"
#include "app_setup/material_context.h"
#include "app_setup/settings/settings_scope.h"
#include "app_setup/shell_holders.h"
#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/application/app_session_scope.h"
#include "core/components/database/app_database.h"
#include "core/constant/app_localizations.h"
#include "core/routing/app_router.h"
#include "features/authenticate/application/auth_bloc.h"
#include "core/helpers/service_locator.h"
#include "core/utils/extensions/context_extension.h"
#include "core/utils/layout/scopes.h"
#include "core/utils/layout/theme_builder.h"

#include <QBoxLayout>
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

// Where the routed page stands; Escape pops the router's top page here.
class RoutedPage : public QWidget, public RouteNavigator {
public:
    RoutedPage() { setObjectName(QStringLiteral("RoutedPage")); }
    void setRouter(AppRouter* router) { m_router = router; }
    [[nodiscard]] bool canPop() const override { return m_router && m_router->stack().size() > 1; }
    void pop() override
    {
        if (m_router) {
            m_router->pop();
        }
    }

private:
    QPointer<AppRouter> m_router;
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
    setObjectName(QStringLiteral("App"));

    QWidget* dependencies = wrapIn(this, slot(QStringLiteral("DependenciesScope")));
    // The session's scope takes this place when the session lands.
    QWidget* session = wrapIn(dependencies, slot(QStringLiteral("AppSessionScope")));
    if (m_composition.dependencies.appSessionBloc) {
        new AppSessionScope(m_composition.dependencies.appSessionBloc, session);
    }
    QWidget* settings = wrapIn(session, slot(QStringLiteral("SettingsScope")));
    if (m_composition.dependencies.settingsBloc) {
        SettingsScope::install(settings, m_composition.dependencies.settingsBloc);
    }
    QWidget* material = wrapIn(settings, slot(QStringLiteral("MaterialContext")));
    m_materialContext = new MaterialContext(material);
    m_holders = ShellHolders::install(material, container);
    if (m_composition.dependencies.appSessionBloc) {
        // Every screen reads the router's sign-in holder.
        std::shared_ptr<AuthBloc> auth = container.get<AuthBloc>();
        m_holders->provide<AuthBloc>(auth);
        m_router = new AppRouter(m_composition.dependencies.appSessionBloc, auth,
                                 tillSessionSeams(*container.get<AppDatabase>()), this);
    }

    QWidget* pageTheme = wrapIn(material, slot(QStringLiteral("PageTheme")));
    // The on-screen keyboard is laid out left to right in every language;
    // the pages inside it take the locale's direction again.
    QWidget* keyboardDirection = wrapIn(pageTheme, slot(QStringLiteral("KeyboardDirection")));
    keyboardDirection->setLayoutDirection(Qt::LeftToRight);
    QWidget* keyboard = wrapIn(keyboardDirection, slot(QStringLiteral("OnscreenKeyboard")));
    QWidget* pageLocale = wrapIn(keyboard, slot(QStringLiteral("PageLocale")));
    LocaleScope* localeScope = LocaleScope::install(pageLocale, currentLocale(material));
    if (auto* scope = InheritedScope::nearest<SettingsScope>(material)) {
        connect(scope, &SettingsScope::changed, localeScope,
                [localeScope, material] { localeScope->setLocale(currentLocale(material)); });
    }
    QWidget* textScale = wrapIn(pageLocale, slot(QStringLiteral("TextScale")));
    QWidget* guard = wrapIn(textScale, slot(QStringLiteral("AuthSessionGuard")));
    QWidget* shortcuts = wrapIn(guard, new AppShortcuts);
    QWidget* progress = wrapIn(shortcuts, slot(QStringLiteral("AuthFlowProgressGate")));
    QWidget* renewal = wrapIn(progress, slot(QStringLiteral("ZatcaRenewalLayer")));
    QWidget* background = wrapIn(renewal, new DarkBackground);
    QWidget* modalHost = wrapIn(background, slot(QStringLiteral("ModalHost")));
    QWidget* messageHost = wrapIn(modalHost, slot(QStringLiteral("MessageHost")));
    auto* routed = new RoutedPage;
    routed->setRouter(m_router);
    m_pageSlot = wrapIn(messageHost, routed);

    // Home placeholder until the router and the landing page take over.
    auto* title = new QLabel(QStringLiteral("Zarvo Desk"));
    title->setObjectName(QStringLiteral("homeTitle"));
    auto restyle = [title] { title->setFont(textTheme(title).headlineMedium().withWeight(700).font()); };
    restyle();
    watchScopes(title, [restyle](int) { restyle(); });
    auto* column = new QVBoxLayout(m_pageSlot);
    column->addStretch(1);
    column->addWidget(title, 0, Qt::AlignCenter);
    column->addStretch(1);
}

App::~App() = default;

QWidget* App::layer(const QString& name) const
{
    if (name == objectName()) {
        return const_cast<App*>(this);
    }
    return findChild<QWidget*>(name);
}

} // namespace zarvo
