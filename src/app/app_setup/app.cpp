#include "app_setup/app.h"

#include "app_setup/material_context.h"
#include "app_setup/settings/settings_scope.h"
#include "core/utils/extensions/context_extension.h"

#include <QBoxLayout>
#include <QLabel>

namespace zarvo {

App::App(CompositionResult composition, QWidget* parent) : QWidget(parent), m_composition(std::move(composition))
{
    setObjectName(QStringLiteral("App"));
    if (m_composition.dependencies.settingsBloc) {
        SettingsScope::install(this, m_composition.dependencies.settingsBloc);
    }
    m_materialContext = new MaterialContext(this);

    // Home placeholder until the router and the landing page take over.
    auto* title = new QLabel(QStringLiteral("Zarvo Desk"));
    title->setObjectName(QStringLiteral("homeTitle"));
    auto restyle = [title] { title->setFont(textTheme(title).headlineMedium().withWeight(700).font()); };
    restyle();
    watchScopes(title, [restyle](int) { restyle(); });
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(title, 0, Qt::AlignCenter);
    column->addStretch(1);
}

} // namespace zarvo
