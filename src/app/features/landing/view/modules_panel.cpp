/*
 * Stacks a section header over either CompactModuleRows or a ModuleGridArea; the constructor picks
 * one and nothing switches it later. The compact rows do without a layout: they report their
 * height from the number of cells and place each cell by hand on resize, at the width tileWidthFor
 * gives. Height and placement must go on using the same tile height and spacing, or the last row
 * would be cut off or leave a gap.
 */
#include "features/landing/view/modules_panel.h"

#include "features/landing/view/compact_module_tile.h"
#include "features/landing/view/module_grid_area.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_skeleton.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace zarvo {

namespace {

// The compact form: tiles (or skeletons) of one width, wrapped in rows of
// `columns`, 12 apart both ways.
class CompactModuleRows : public QWidget {
public:
    // `columns` is raised to at least 1 because the row count and the cell positions divide by it.
    // While loading, `modules` is ignored and one row of skeletons stands in.
    CompactModuleRows(const std::vector<LandingModuleDef>& modules, bool loading, int columns)
        : m_columns(std::max(1, columns))
    {
        setObjectName(QStringLiteral("compactModuleRows"));
        if (loading) {
            QWidget* host = new QWidget;
            for (int i = 0; i < m_columns; ++i) {
                auto* skeleton = AppSkeleton::box(std::nullopt, ModulesPanel::kTileHeight, 16);
                skeleton->setParent(host);
                m_cells << skeleton;
            }
            // The skeletons are children of `host`, not of this widget, so resizeEvent has to size
            // the wrapper as well as the cells.
            m_wrap = AppSkeleton::wrap(host);
            m_wrap->setParent(this);
        } else {
            for (const LandingModuleDef& module : modules) {
                m_cells << new CompactModuleTile(
                    {.title = module.title, .animationAsset = module.animationAsset, .onTap = module.onTap}, this);
            }
        }
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int) const override
    {
        const int count = int(m_cells.size());
        if (count == 0) {
            return 0;
        }
        // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows, which are 3 * 122 + 2 * 12 =
        // 390 high. The width plays no part, as a tile's height is fixed.
        const int rows = (count + m_columns - 1) / m_columns;
        return int(std::ceil(rows * ModulesPanel::kTileHeight + (rows - 1) * ModulesPanel::kRowSpacing));
    }
    [[nodiscard]] QSize sizeHint() const override { return {360, heightForWidth(360)}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, heightForWidth(0)}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const double width = ModulesPanel::tileWidthFor(event->size().width(), m_columns);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        if (m_wrap) {
            m_wrap->setGeometry(rect());
        }
        for (int i = 0; i < int(m_cells.size()); ++i) {
            const int row = i / m_columns;
            const int column = i % m_columns;
            const double start = column * (width + ModulesPanel::kRowSpacing);
            // Right to left, column 0 starts at the right edge: across 360 with 3 columns a tile
            // is 112 wide, so column 0 lies at x = 248 and column 2 at x = 0.
            const double x = rtl ? event->size().width() - start - width : start;
            const double y = row * (ModulesPanel::kTileHeight + ModulesPanel::kRowSpacing);
            // Positions stay in doubles and are rounded only here, so one tile's rounding is not
            // carried on to the next.
            m_cells[i]->setGeometry(QRectF(x, y, width, ModulesPanel::kTileHeight).toRect());
        }
    }

private:
    int m_columns;
    QList<QWidget*> m_cells;
    QWidget* m_wrap = nullptr;
};

} // namespace

// Shares out what the n - 1 gaps leave: 300 across 4 columns gives (300 - 36) / 4 = 66. A width
// smaller than its gaps gives 0, not a negative size.
double ModulesPanel::tileWidthFor(double width, int columns)
{
    const int n = std::max(1, columns);
    return std::max(0.0, (width - (n - 1) * kRowSpacing) / n);
}

ModulesPanel::ModulesPanel(Args args, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("modulesPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_header = new AppSectionHeader(args.title);
    column->addWidget(m_header);
    if (args.compactRows) {
        m_rows = new CompactModuleRows(args.modules, args.loading, args.columns);
        column->addWidget(m_rows);
        return;
    }
    // Only the vector is moved from, so the other fields of `args` can still be read here and
    // below.
    m_grid = new ModuleGridArea({.modules = std::move(args.modules), .loading = args.loading, .scrollable = args.fillRemaining});
    column->addWidget(m_grid, args.fillRemaining ? 1 : 0);
}

QList<CompactModuleTile*> ModulesPanel::tiles() const
{
    return m_rows ? m_rows->findChildren<CompactModuleTile*>(Qt::FindDirectChildrenOnly) : QList<CompactModuleTile*>{};
}

int ModulesPanel::skeletonCount() const { return int(findChildren<SkeletonBox*>().size()); }

} // namespace zarvo
