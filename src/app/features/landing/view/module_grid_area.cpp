/*
 * Fills one vertical layout, once and in the constructor, with skeletons, a placeholder or a grid
 * of cards; loading wins even when modules are given. The three forms share m_content, while
 * m_grid and m_placeholder are set only for their own form and so tell the accessors which one was
 * built. A last step decides whether the content goes into a scroll area of its own.
 */
#include "features/landing/view/module_grid_area.h"

#include "features/landing/view/landing_module_card.h"
#include "features/landing/view/landing_scroll_area.h"
#include "features/landing/view/no_modules_placeholder.h"
#include "ui/widgets/app_grid.h"
#include "ui/widgets/app_skeleton.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace zarvo {

namespace {

// A skeleton cell as tall as a card of its width would be.
class CellSkeleton : public SkeletonBox {
public:
    CellSkeleton() : SkeletonBox(std::nullopt, std::nullopt, 12)
    {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // At the ratio of 1.4 a width of 210 gives a height of 150, the same shape as the size hint.
    [[nodiscard]] int heightForWidth(int width) const override { return qRound(width / ModuleGridArea::kAspectRatio); }
    [[nodiscard]] QSize sizeHint() const override { return {210, 150}; }
};

} // namespace

ModuleGridArea::ModuleGridArea(Args args, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("moduleGridArea"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    if (args.loading) {
        m_content = AppSkeleton::grid(this, {.itemCount = kSkeletonCells,
                                             .cellAspectRatio = kAspectRatio,
                                             .itemBuilder = [](int) -> QWidget* { return new CellSkeleton; },
                                             .spacing = kSpacing});
    } else if (args.modules.empty()) {
        m_placeholder = new NoModulesPlaceholder;
        m_content = m_placeholder;
    } else {
        QList<QWidget*> cards;
        for (const LandingModuleDef& module : args.modules) {
            cards << new LandingModuleCard(
                {.title = module.title, .animationAsset = module.animationAsset, .onTap = module.onTap});
        }
        m_grid = new AppGrid({.children = cards,
                              .minCellWidth = kMinCellWidth,
                              .maxColumns = kMaxColumns,
                              .spacing = kSpacing,
                              .childAspectRatio = kAspectRatio});
        m_content = m_grid;
    }
    if (args.scrollable && !m_placeholder) {
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_content);
        // The stretch takes the height the grid leaves, so a short grid stays at the top of the
        // viewport instead of being spread over it.
        column->addStretch(1);
        box->addWidget(landingScrollArea(holder), 1);
    } else {
        // The placeholder comes here even when `scrollable` is set; the stretch then keeps it at
        // the top.
        box->addWidget(m_content);
        if (args.scrollable) {
            box->addStretch(1);
        }
    }
}

QList<LandingModuleCard*> ModuleGridArea::cards() const
{
    return m_grid ? m_grid->findChildren<LandingModuleCard*>(Qt::FindDirectChildrenOnly) : QList<LandingModuleCard*>{};
}

// Counts by base type through the whole subtree, so a CellSkeleton counts as the SkeletonBox it
// is.
int ModuleGridArea::skeletonCount() const { return int(findChildren<SkeletonBox*>().size()); }

} // namespace zarvo
