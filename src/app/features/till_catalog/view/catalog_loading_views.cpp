#include "features/till_catalog/view/catalog_loading_views.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/panel_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zarvo {

namespace {

// A card's frame with its parts laid out inside.
QWidget* placeholderCard(bool wide)
{
    // The colours are given as functions of a widget, not as fixed values, so they come from the
    // scheme of the widget passed in. The card has no parent here; adding it to a caller's layout
    // gives it one.
    auto* card = new PanelBox(
        12, [](const QWidget* w) { return colorScheme(w).surfaceContainerLowestOr(); },
        [](const QWidget* w) { return colorScheme(w).outlineVariant; });
    auto* root = new QVBoxLayout(card);
    root->setContentsMargins(10, 10, 10, 10);
    root->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(AppSkeleton::box(wide ? 56.0 : 65.0, wide ? 56.0 : 70.0, 10), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(6);
    lines->addWidget(AppSkeleton::line(14));
    lines->addWidget(AppSkeleton::line(12, 90));
    lines->addStretch(1);
    // The stretch gives the text lines the width the thumbnail leaves.
    top->addLayout(lines, 1);
    root->addLayout(top, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(AppSkeleton::line(14, 64));
    bottom->addStretch(1);
    bottom->addWidget(AppSkeleton::box(94, 28, 8));
    root->addLayout(bottom);
    return card;
}

} // namespace

QWidget* PosCatalogLoadingViews::wideItems(const QWidget*, int columns)
{
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("catalogItemPlaceholders"));
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < columns; ++column) {
            layout->addWidget(placeholderCard(true), row, column);
        }
        // Equal stretch shares the height evenly among the three rows. With 4 columns this makes
        // 12 cards; with 0 the grid stays empty.
        layout->setRowStretch(row, 1);
    }
    return AppSkeleton::wrap(grid);
}

QWidget* PosCatalogLoadingViews::narrowItems(const QWidget*)
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("catalogItemPlaceholders"));
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(8);
    for (int i = 0; i < 6; ++i) {
        QWidget* card = placeholderCard(false);
        card->setFixedHeight(96);
        layout->addWidget(card);
    }
    // Takes up spare height, keeping the fixed-height cards together at the top.
    layout->addStretch(1);
    return AppSkeleton::wrap(list);
}

QWidget* PosCatalogLoadingViews::categoryStrip(const QWidget*, bool compact)
{
    const double height = compact ? 38 : 40;
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("categoryPlaceholders"));
    strip->setFixedHeight(int(height));
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (int i = 0; i < 6; ++i) {
        // A radius of half the height rounds the ends fully: 19 for the compact 38, 20 for 40.
        layout->addWidget(AppSkeleton::box(i == 0 ? 56 : 90, height, height / 2));
    }
    layout->addStretch(1);
    return AppSkeleton::wrap(strip);
}

} // namespace zarvo
