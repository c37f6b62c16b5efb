#pragma once

// The wide layouts' modules: a grid of module cards (at most four columns of
// at least 150), six skeleton cells while loading, or the no-modules
// placeholder.

#include "features/landing/domain/landing_module_def.h"

#include <QList>
#include <QWidget>

namespace zarvo {

class AppGrid;
class LandingModuleCard;
class NoModulesPlaceholder;

class ModuleGridArea : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::vector<LandingModuleDef> modules;
        bool loading = false;
        // The grid in its own vertical scroll area.
        bool scrollable = false;
    };
    explicit ModuleGridArea(Args args, QWidget* parent = nullptr);

    [[nodiscard]] QList<LandingModuleCard*> cards() const;
    // The skeleton cells shown while loading (0 otherwise).
    [[nodiscard]] int skeletonCount() const;
    // Null unless the list is empty and nothing loads.
    [[nodiscard]] NoModulesPlaceholder* placeholder() const { return m_placeholder; }
    // Null while loading or without modules.
    [[nodiscard]] AppGrid* grid() const { return m_grid; }

    static constexpr int kSkeletonCells = 6;
    static constexpr double kMinCellWidth = 150;
    static constexpr int kMaxColumns = 4;
    static constexpr double kSpacing = 20;
    static constexpr double kAspectRatio = 1.4;

private:
    QWidget* m_content = nullptr;
    AppGrid* m_grid = nullptr;
    NoModulesPlaceholder* m_placeholder = nullptr;
};

} // namespace zarvo
