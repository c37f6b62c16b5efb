/*
 * Assembles the wide personal home in one constructor pass: cards go into two panes, the panes
 * into a scrolled column, and the header is pinned over that column. The column is filled only
 * once the header exists, because the header's expanded height sets the empty space the column
 * opens with. Afterwards the view only paints its card frames, while the pinned header follows the
 * scroll bar by itself.
 */
#include "features/landing/view/personal_landing_view.h"

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/landing/view/driver_order_stats.h"
#include "features/landing/view/landing_scroll_area.h"
#include "features/landing/view/landing_two_pane_section.h"
#include "features/landing/view/modules_panel.h"
#include "ui/extensions/context_extension.h"

#include <QBoxLayout>
#include <QPainter>
#include <QScrollArea>

namespace zarvo {

namespace {

// A pane's frame: the child on a surface card with a hairline border, at
// least `minHeight` tall.
class PaneCard final : public QWidget {
public:
    PaneCard(QWidget* child, int minHeight, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("personalPaneCard"));
        setMinimumHeight(minHeight);
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(20, 20, 20, 20);
        // A null child is allowed and leaves an empty framed card, as in the second pane without
        // an attention panel.
        if (child) {
            child->setParent(this);
            box->addWidget(child);
        }
        // Takes the height left over inside the card, so a short child stays at the top instead of
        // being spread down to the minimum height.
        box->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(surfaces(this).hairline(), 1));
        painter.setBrush(surfaces(this).card());
        // Half a pixel in on each side keeps the 1 px pen inside the widget: at 100 wide the
        // outline is centred on 0.5 and 99.5, so no edge is clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};

} // namespace

PersonalLandingView::PersonalLandingView(Args args, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("personalLandingView"));
    const bool driver = args.snapshot && args.snapshot->isDeliveryDriver();

    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kMargin, 0, kMargin, kMargin);
    column->setSpacing(0);

    auto* primary = new QWidget(content);
    auto* primaryColumn = new QVBoxLayout(primary);
    primaryColumn->setContentsMargins(0, 0, 0, 0);
    primaryColumn->setSpacing(20);
    if (driver) {
        m_stats = new DriverOrderStats({.source = args.orderStats, .wide = true}, primary);
        auto* card = new PaneCard(m_stats, 0, primary);
        primaryColumn->addWidget(card);
        m_primaryCards << card;
    }
    m_modules = new ModulesPanel({.modules = std::move(args.modules),
                                  .loading = args.modulesLoading,
                                  .title = bilingualText(primary, "Operations Hub", "مركز العمليات"),
                                  .fillRemaining = false,
                                  .compactRows = false,
                                  .columns = 4},
                                 primary);
    auto* modulesCard = new PaneCard(m_modules, kPaneMinHeight, primary);
    primaryColumn->addWidget(modulesCard);
    m_primaryCards << modulesCard;

    // False asks the factory for a panel that stays visible even when no feed has anything to
    // show.
    m_attention = args.attentionPanel ? args.attentionPanel(false, content) : nullptr;
    m_secondaryCard = new PaneCard(m_attention, kPaneMinHeight, content);

    m_panes = new LandingTwoPaneSection(primary, m_secondaryCard, content);
    m_scroll = landingScrollArea(content);
    m_scroll->setParent(this);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_scroll);

    m_header = PersonalLandingHeader::wide({.tenantName = args.tenantName, .topInset = args.topInset, .chrome = args.chrome}, this);
    // The content starts under the expanded header, which floats over it.
    column->addSpacing(int(m_header->expandedHeight()) + kMargin);
    // Must follow the spacing, since a box layout stacks in call order. The height is cut to a
    // whole number first: 300.6 gives 300 + 20 = 320.
    column->addWidget(m_panes);
    column->addStretch(1);
    m_header->pinOver(m_scroll);
}

} // namespace zarvo
