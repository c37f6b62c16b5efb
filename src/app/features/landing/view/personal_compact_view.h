#pragma once

// The personal home in a compact window: the collapsing identity header
// with its card carousel pinned over a scroll view, then the driver's order
// figures, the "Operations Hub" rows (only while loading or when there are
// modules) and the attention panel, over a filler that keeps the page
// pullable.

#include "features/landing/domain/landing_module_def.h"
#include "features/landing/view/personal_landing_header.h"
#include "features/landing/view/personal_landing_view.h"

#include <QWidget>
#include <memory>

class QScrollArea;

namespace zarvo {

class DriverOrderStats;
class ModulesPanel;
class OrderStatsSource;

class PersonalCompactView : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::vector<LandingModuleDef> modules;
        bool modulesLoading = false;
        std::shared_ptr<const AppSessionSnapshot> snapshot;
        std::shared_ptr<OrderStatsSource> orderStats;
        AttentionPanelFactory attentionPanel;
        PersonalHeaderChrome chrome;
        // CompactIdentityBand's height; none: read from the view.
        std::optional<double> bandHeight;
        // The view padding at the window's bottom.
        double bottomInset = 0;
    };
    explicit PersonalCompactView(Args args, QWidget* parent = nullptr);

    [[nodiscard]] PersonalLandingHeader* header() const { return m_header; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }
    [[nodiscard]] DriverOrderStats* orderStats() const { return m_stats; }
    // Null when no module shows and none loads.
    [[nodiscard]] ModulesPanel* modulesPanel() const { return m_modules; }
    [[nodiscard]] QWidget* attentionPanel() const { return m_attention; }
    [[nodiscard]] double horizontalInset() const { return m_inset; }
    // The blocks under the header, in order.
    [[nodiscard]] QList<QWidget*> blocks() const;

    static constexpr int kFiller = 200;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PersonalLandingHeader* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    DriverOrderStats* m_stats = nullptr;
    ModulesPanel* m_modules = nullptr;
    QWidget* m_attention = nullptr;
    double m_inset = 20;
};

} // namespace zarvo
