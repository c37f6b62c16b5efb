#pragma once

// A shared store terminal's home in a compact window: the collapsing
// identity header pinned on top, then the "Operations Hub" rows of modules
// (none at all when there is nothing to show and nothing loading).

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/landing/domain/landing_module_def.h"

#include <QWidget>
#include <functional>

class QScrollArea;

namespace zarvo {

class ModulesPanel;

class StoreCompactView : public QWidget {
    Q_OBJECT
public:
    // Builds the pinned header over the view's scroll area, given the page
    // gutter of the window's tier.
    using HeaderFactory = std::function<QWidget*(QScrollArea* scroll, double gutter, QWidget* parent)>;
    struct Args {
        std::vector<LandingModuleDef> modules;
        bool loading = false;
        // None: the identity band over the device card, on the glassy
        // ground, pinned above the rows.
        HeaderFactory header;
        // For the default header.
        AppSessionSnapshotPtr snapshot;
        std::function<QWidget*()> makeBell;
    };
    explicit StoreCompactView(Args args, QWidget* parent = nullptr);

    // Null when no module shows and none loads.
    [[nodiscard]] ModulesPanel* panel() const { return m_panel; }
    [[nodiscard]] QWidget* header() const { return m_header; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }

private:
    ModulesPanel* m_panel = nullptr;
    QWidget* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
};

} // namespace zarvo
