#include "features/landing/view/store_compact_view.h"

#include "features/landing/view/compact_identity_band.h"
#include "features/landing/view/compact_location_info_card.h"
#include "features/landing/view/landing_glassy_background.h"
#include "features/landing/view/landing_scroll_area.h"
#include "features/landing/view/modules_panel.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/window_size.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace zarvo {

namespace {

constexpr int kStoreCardHeight = 230;

QWidget* defaultStoreHeader(const AppSessionSnapshotPtr& snapshot, QWidget* bell, double gutter, QWidget* parent)
{
    auto* overlay = new QWidget;
    auto* column = new QVBoxLayout(overlay);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CompactIdentityBandBar(snapshot, bell, parent));
    auto* card = new CompactLocationInfoCard(snapshot, parent);
    card->setFixedHeight(kStoreCardHeight);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(int(gutter), 0, int(gutter), 16);
    row->addWidget(card);
    column->addLayout(row);
    auto* header = new LandingGlassyBackground(overlay);
    header->setObjectName(QStringLiteral("storeCompactHeader"));
    return header;
}

} // namespace

StoreCompactView::StoreCompactView(Args args, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("storeCompactView"));
    const QWidget* context = parent ? parent : this;
    const double gutter = HorizontalSpacing::forWindow(windowSize(context)).left;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(int(gutter), 20, int(gutter), 20);
    if (args.loading || !args.modules.empty()) {
        m_panel = new ModulesPanel({.modules = std::move(args.modules),
                                    .loading = args.loading,
                                    .title = bilingualText(context, "Operations Hub", "مركز العمليات"),
                                    .compactRows = true,
                                    .columns = 3});
        column->addWidget(m_panel);
    }
    column->addStretch(1);
    m_scroll = landingScrollArea(content);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (args.header) {
        m_header = args.header(m_scroll, gutter, this);
    } else {
        m_header = defaultStoreHeader(args.snapshot, args.makeBell ? args.makeBell() : nullptr, gutter, this);
    }
    if (m_header) {
        box->addWidget(m_header);
    }
    box->addWidget(m_scroll, 1);
}

} // namespace zarvo
