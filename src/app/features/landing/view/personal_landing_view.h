#pragma once

// The personal home in a wide window: the hero header pinned over a scroll
// view, then two panes side by side (8 : 6, stacked when either would be
// under 400): the driver's order figures and the "Operations Hub" grid in
// the first, the attention panel in the second, each on a framed card.

#include "features/landing/domain/landing_module_def.h"
#include "features/landing/view/personal_landing_header.h"

#include <QWidget>
#include <functional>
#include <memory>

class QScrollArea;

namespace zarvo {

class DriverOrderStats;
class LandingTwoPaneSection;
class ModulesPanel;
class OrderStatsSource;

// Builds the attention panel into `parent`; `hideWhenNoFeeds` hides it while
// no feed has anything to show. None: an empty pane.
using AttentionPanelFactory = std::function<QWidget*(bool hideWhenNoFeeds, QWidget* parent)>;

class PersonalLandingView : public QWidget {
    Q_OBJECT
public:
    struct Args {
        // The active tenant's name as the landing page computes it.
        QString tenantName;
        std::vector<LandingModuleDef> modules;
        bool modulesLoading = false;
        // Whether the driver's figures show (false without a session).
        std::shared_ptr<const AppSessionSnapshot> snapshot;
        std::shared_ptr<OrderStatsSource> orderStats;
        AttentionPanelFactory attentionPanel;
        PersonalHeaderChrome chrome;
        // The view padding at the window's top.
        double topInset = 0;
    };
    explicit PersonalLandingView(Args args, QWidget* parent = nullptr);

    [[nodiscard]] PersonalLandingHeader* header() const { return m_header; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }
    [[nodiscard]] LandingTwoPaneSection* panes() const { return m_panes; }
    // Null for a user who is no delivery driver.
    [[nodiscard]] DriverOrderStats* orderStats() const { return m_stats; }
    [[nodiscard]] ModulesPanel* modulesPanel() const { return m_modules; }
    // The attention panel as its factory built it (null without one).
    [[nodiscard]] QWidget* attentionPanel() const { return m_attention; }
    // The framed cards of the first pane, in order, and of the second.
    [[nodiscard]] QList<QWidget*> primaryCards() const { return m_primaryCards; }
    [[nodiscard]] QWidget* secondaryCard() const { return m_secondaryCard; }

    static constexpr int kMargin = 20;
    static constexpr int kPaneMinHeight = 500;

private:
    PersonalLandingHeader* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
    LandingTwoPaneSection* m_panes = nullptr;
    DriverOrderStats* m_stats = nullptr;
    ModulesPanel* m_modules = nullptr;
    QWidget* m_attention = nullptr;
    QList<QWidget*> m_primaryCards;
    QWidget* m_secondaryCard = nullptr;
};

} // namespace zarvo
