// Gallery pages of the home: the module grid and the compact rows over the
// store's and the driver's modules (the stock entry faded), both loading,
// and the no-modules state.

#include "gallery.h"

#include "features/landing/domain/landing_module_def.h"
#include "features/landing/view/module_grid_area.h"
#include "features/landing/view/modules_panel.h"
#include "ui/extensions/context_extension.h"

#include <QBoxLayout>
#include <QPainter>

namespace zarvo::gallery {

namespace {

// Every module of the table, titled in the variant's language.
std::vector<LandingModuleDef> allModules(bool arabic)
{
    std::vector<LandingModuleDef> modules = landingModuleTable(arabic, {.go = [](const QString&) {},
                                                                       .push = [](const QString&) {},
                                                                       .pointOfSale = [] {},
                                                                       .loadTasks = [] {}});
    // The attendance entry is offered to nobody.
    modules.erase(modules.begin() + 3);
    return modules;
}

class Ground : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), pageBackground(this)); }
};

QWidget* modulesPage(const Variant& variant)
{
    const VariantLanguage language(variant);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    const QString hub = pick(arabic, "Operations Hub", "مركز العمليات");
    auto* page = new Ground;
    page->setMinimumWidth(variant.width);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(28);
    column->addWidget(new ModulesPanel({.modules = allModules(arabic), .title = hub}));
    column->addWidget(new ModulesPanel({.modules = allModules(arabic), .title = hub, .compactRows = true, .columns = 3}));
    column->addWidget(new ModulesPanel({.loading = true, .title = hub}));
    column->addWidget(new ModulesPanel({.loading = true, .title = hub, .compactRows = true, .columns = 3}));
    column->addWidget(new ModulesPanel({.title = hub}));
    column->addStretch(1);
    return page;
}

} // namespace

QList<Page> landingScreenPages()
{
    return {
        {QStringLiteral("landing-modules"), QStringLiteral("Home modules: grid, rows, loading, none"), {},
         [](const Variant& v) { return modulesPage(v); }},
    };
}

} // namespace zarvo::gallery
