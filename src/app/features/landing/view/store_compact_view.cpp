/*
 * Builds the whole view in the constructor: a content column goes into a scroll area, and the
 * header is a sibling laid over that area, not a row of the column. The two agree through the
 * header's expanded height, which the column leaves free at its top. The module list and the
 * loading flag are read only here.
 */
#include "features/landing/view/store_compact_view.h"

#include "features/landing/view/compact_identity_band.h"
#include "features/landing/view/landing_scroll_area.h"
#include "features/landing/view/modules_panel.h"
#include "features/landing/view/personal_landing_header.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/window_size.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace zarvo {

StoreCompactView::StoreCompactView(Args args, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("storeCompactView"));
    // This widget is not laid out yet, so size and language are read through the parent when there
    // is one.
    const QWidget* context = parent ? parent : this;
    const double gutter = HorizontalSpacing::forWindow(windowSize(context)).left;
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(int(gutter), 0, int(gutter), 20);
    column->setSpacing(20);
    // The header floats over the content's top, which leaves it the room.
    m_header = PersonalLandingHeader::compact({.bandHeight = CompactIdentityBand::heightOf(context),
                                               .horizontalInset = gutter,
                                               .snapshot = args.snapshot,
                                               .chrome = PersonalHeaderChrome::landing(args.snapshot, args.makeBell)},
                                              this);
    column->addSpacing(int(m_header->expandedHeight()));
    if (args.loading || !args.modules.empty()) {
        // The list is moved from here, so the emptiness test has to come first.
        m_panel = new ModulesPanel({.modules = std::move(args.modules),
                                    .loading = args.loading,
                                    .title = bilingualText(context, "Operations Hub", "مركز العمليات"),
                                    .compactRows = true,
                                    .columns = 3});
        column->addWidget(m_panel);
    }
    // Takes the spare height, so a short list stays at the top.
    column->addStretch(1);
    m_scroll = landingScrollArea(content);
    m_scroll->setParent(this);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_scroll, 1);
    m_header->pinOver(m_scroll);
}

} // namespace zarvo
