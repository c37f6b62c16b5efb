#pragma once

// A shared store terminal's home in a compact window: the collapsing
// identity header (the band over the device card) pinned on top, then the
// "Operations Hub" rows of modules (none at all when there is nothing to
// show and nothing loading).

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/landing/domain/landing_module_def.h"

#include <QWidget>
#include <functional>

class QScrollArea;

namespace zarvo {

class ModulesPanel;
class PersonalLandingHeader;

class StoreCompactView : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::vector<LandingModuleDef> modules;
        bool loading = false;
        AppSessionSnapshotPtr snapshot;
        // The band's bell; none: no bell.
        std::function<QWidget*()> makeBell;
    };
    explicit StoreCompactView(Args args, QWidget* parent = nullptr);

    // Null when no module shows and none loads.
    [[nodiscard]] ModulesPanel* panel() const { return m_panel; }
    [[nodiscard]] PersonalLandingHeader* header() const { return m_header; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }

private:
    ModulesPanel* m_panel = nullptr;
    PersonalLandingHeader* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
};

} // namespace zarvo
