#pragma once

// A titled block of modules: the wide grid (at its natural height, or
// scrolling over the height left) or the compact rows of small tiles.

#include "features/landing/domain/landing_module_def.h"

#include <QList>
#include <QWidget>

namespace zarvo {

class AppSectionHeader;
class CompactModuleTile;
class ModuleGridArea;

class ModulesPanel : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::vector<LandingModuleDef> modules;
        bool loading = false;
        QString title;
        // The grid scrolls over the height left below the title.
        bool fillRemaining = false;
        // Small tiles in rows of `columns` instead of the grid.
        bool compactRows = false;
        int columns = 3;
    };
    explicit ModulesPanel(Args args, QWidget* parent = nullptr);

    [[nodiscard]] AppSectionHeader* header() const { return m_header; }
    // Null in the compact-rows form.
    [[nodiscard]] ModuleGridArea* gridArea() const { return m_grid; }
    // The compact rows' tiles, in order.
    [[nodiscard]] QList<CompactModuleTile*> tiles() const;
    // The skeletons shown while loading, in either form.
    [[nodiscard]] int skeletonCount() const;

    // The compact rows' spacing and tile height.
    static constexpr double kRowSpacing = 12;
    static constexpr double kTileHeight = 122;
    // A tile's width in rows of `columns` across `width`.
    [[nodiscard]] static double tileWidthFor(double width, int columns);

private:
    AppSectionHeader* m_header = nullptr;
    ModuleGridArea* m_grid = nullptr;
    QWidget* m_rows = nullptr;
};

} // namespace zarvo
