/*
 * Stacks the page's blocks in one scrolled column and pins a collapsing header over it. The
 * constructor makes the header before the blocks, because the column's first gap depends on its
 * expanded height, and pins it only once the scroll area exists. From then on the header follows
 * the scroll bar by itself, while this view only keeps the content at least as tall as the
 * viewport.
 */
#include "features/landing/view/personal_compact_view.h"

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/landing/view/compact_identity_band.h"
#include "features/landing/view/driver_order_stats.h"
#include "features/landing/view/landing_scroll_area.h"
#include "features/landing/view/modules_panel.h"
#include "ui/extensions/context_extension.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace zarvo {

PersonalCompactView::PersonalCompactView(Args args, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("personalCompactView"));
    const QWidget* context = parent ? parent : this;
    // Without a snapshot the user does not count as a driver, so no order figures are built.
    const bool driver = args.snapshot && args.snapshot->isDeliveryDriver();
    const bool showModules = args.modulesLoading || !args.modules.empty();
    m_inset = PersonalLandingHeader::horizontalInsetFor(windowSize(context));
    const double band = args.bandHeight.value_or(CompactIdentityBand::heightOf(context));

    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(int(m_inset), 0, int(m_inset), int(args.bottomInset));
    column->setSpacing(20);

    m_header = PersonalLandingHeader::compact(
        {.bandHeight = band, .horizontalInset = m_inset, .snapshot = args.snapshot, .chrome = args.chrome}, this);
    // The content starts under the expanded header, which floats over it.
    column->addSpacing(int(m_header->expandedHeight()));
    if (driver) {
        m_stats = new DriverOrderStats({.source = args.orderStats, .wide = false}, m_content);
        column->addWidget(m_stats);
    }
    if (showModules) {
        m_modules = new ModulesPanel({.modules = std::move(args.modules),
                                      .loading = args.modulesLoading,
                                      .title = bilingualText(context, "Operations Hub", "مركز العمليات"),
                                      .fillRemaining = true,
                                      .compactRows = true,
                                      .columns = 4},
                                     m_content);
        column->addWidget(m_modules);
    }
    // An empty factory and a factory that returns null end the same way: no panel in the column
    // and none in `blocks()`.
    m_attention = args.attentionPanel ? args.attentionPanel(true, m_content) : nullptr;
    if (m_attention) {
        column->addWidget(m_attention);
    }
    // The filler: the rest of the viewport, and never less than 200, so the
    // page can always be pulled.
    auto* filler = new QWidget(m_content);
    filler->setObjectName(QStringLiteral("personalCompactFiller"));
    filler->setMinimumHeight(kFiller);
    column->addWidget(filler, 1);

    m_scroll = landingScrollArea(m_content);
    m_scroll->setParent(this);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_scroll);
    // Pinning comes last because it moves the header to the scroll area's parent, which is this
    // view by now, and raises it above the area.
    m_header->pinOver(m_scroll);
}

QList<QWidget*> PersonalCompactView::blocks() const
{
    QList<QWidget*> out;
    for (QWidget* w : {static_cast<QWidget*>(m_stats), static_cast<QWidget*>(m_modules), m_attention}) {
        if (w) {
            out << w;
        }
    }
    return out;
}

void PersonalCompactView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The filler takes what the viewport leaves.
    m_content->setMinimumHeight(m_scroll->viewport()->height());
}

} // namespace zarvo
