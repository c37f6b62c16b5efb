/*
 * Wraps a LandingEmptyState in a margin-free layout and supplies its animation and its texts in
 * the language of the current scope.
 */
#include "features/landing/view/no_modules_placeholder.h"

#include "features/landing/view/landing_empty_state.h"
#include "ui/extensions/context_extension.h"

#include <QBoxLayout>

namespace zarvo {

NoModulesPlaceholder::NoModulesPlaceholder(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("noModulesPlaceholder"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_state = new LandingEmptyState({.animationAsset = QStringLiteral("assets/icons/motif/rocket_alt.json"),
                                     .title = QString(),
                                     .message = QString()});
    box->addWidget(m_state);
    // The state is created with empty texts, so retext() also runs once directly to fill them; the
    // watcher then renews them when a scope changes. m_state has to exist before either call.
    watchScopes(this, [this](int) { retext(); });
    retext();
}

void NoModulesPlaceholder::retext()
{
    m_state->setTexts(bilingualText(this, "No modules available", "لا توجد وحدات متاحة"),
                      bilingualText(this,
                                    "Your account doesn't have access to any module yet. Please contact your administrator.",
                                    "لا يملك حسابك صلاحية الوصول إلى أي وحدة حتى الآن، يرجى التواصل مع مسؤول النظام."));
}

} // namespace zarvo
