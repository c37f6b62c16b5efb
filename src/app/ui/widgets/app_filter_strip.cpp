/*
 * Turns a Layout into a row of chips and builds the whole row anew whenever the layout or the
 * page's scopes change. build() empties the outer layout, then fills it with placeholder pills, or
 * with a scrolling list that a pinned breadcrumb may precede. Taps leave through the two
 * callbacks, chips by position; the chosen chip changes only when a new layout arrives through
 * rebuild(). The entry motion, its current value and the last animation key live outside the
 * rebuilt widgets, so a fade can continue across a rebuild.
 */
#include "ui/widgets/app_filter_strip.h"

#include "core/helpers/clock.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/kit_animation.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <QScrollBar>

namespace zarvo {

FilterStripView::FilterStripView(Layout layout, std::function<void(int)> onChip, std::function<void()> onBreadcrumb,
                                 QWidget* parent)
    : QWidget(parent), m_layout(std::move(layout)), m_onChip(std::move(onChip)),
      m_onBreadcrumb(std::move(onBreadcrumb)), m_entryMotion(new KitAnimation(this, AppMotion::fast))
{
    auto* outer = new QHBoxLayout(this);
    const EdgeInsets& p = m_layout.padding;
    outer->setContentsMargins(int(p.left), int(p.top), int(p.right), int(p.bottom));
    outer->setSpacing(8);
    // The padding is part of the fixed height: a height of 40 with 4 above and 4 below gives 48.
    // build() works inside this height and these margins.
    setFixedHeight(int(m_layout.height + p.top + p.bottom));
    build();
    // The "all" label and the chosen colours follow the page's language and
    // theme.
    watchScopes(this, [this](int) { build(); });
}

void FilterStripView::rebuild(Layout layout)
{
    m_layout = std::move(layout);
    build();
}

void FilterStripView::build()
{
    QLayout* outer = layout();
    // Has to come before the loop below: the chip is a child of the old list, and deleting the
    // scroll area would delete it too.
    if (m_layout.leading) {
        // The owner's chip outlives the list it sits in.
        m_layout.leading->setParent(this);
    }
    while (QLayoutItem* item = outer->takeAt(0)) {
        // Later, not now: a scope change may be walking these widgets.
        if (QWidget* w = item->widget(); w && w != m_layout.leading) {
            // Hidden at once, since the old widgets live on until the event loop deletes them and
            // would otherwise show beside the new ones.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands the item over to the caller; deleting it leaves the widget it held alone.
        delete item;
    }
    // These point at widgets now waiting for deletion. The loading shape returns early, so it
    // leaves the list empty and both pointers null.
    m_chips.clear();
    m_breadcrumb = nullptr;
    m_scroll = nullptr;
    const bool ar = isAr(this);

    if (m_layout.shape == FilterStripShape::loading) {
        auto* pills = new QWidget;
        auto* row = new QHBoxLayout(pills);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        for (const double width : {64.0, 104.0, 72.0, 88.0}) {
            row->addWidget(AppSkeleton::box(width, 32, 16));
        }
        row->addStretch(1);
        outer->addWidget(AppSkeleton::wrap(
            pills, {.semanticLabel = ar ? QStringLiteral("جارٍ تحميل التبويبات") : QStringLiteral("Loading tabs")}));
        return;
    }

    const bool solid = m_layout.solidSelection;
    const ColorScheme scheme = colorScheme(this);
    const auto makeChip = [&](const Chip& chip, bool chosen, std::function<void()> onTap) {
        QWidget* dot = nullptr;
        if (chip.dot) {
            dot = new AppPulseDot(*chip.dot, 8, false, false);
        }
        AppFilterChip::Args args{.label = chip.label, .selected = chosen, .onTap = std::move(onTap), .leading = dot,
                                 .padding = EdgeInsets{16, 8, 16, 8}};
        // Without solidSelection the chip's own selected colours apply. The scheme is read once
        // per build, so a new theme reaches these colours through a rebuild.
        if (solid) {
            args.selectedBackgroundColor = scheme.primary;
            args.selectedBorderColor = scheme.primary;
            args.selectedForegroundColor = scheme.onPrimary;
        }
        return new AppFilterChip(std::move(args));
    };

    // The breadcrumb goes into the outer layout, not the list, so it stays in place while the
    // children scroll. It is drawn as selected whatever `chosen` says.
    if (m_layout.shape == FilterStripShape::drillDown && m_layout.breadcrumb) {
        m_breadcrumb = makeChip(*m_layout.breadcrumb, true, [this] {
            if (m_onBreadcrumb) {
                m_onBreadcrumb();
            }
        });
        outer->addWidget(m_breadcrumb);
    }

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The chips are the stops; the row that scrolls them is none of its own.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list fills the viewport when the chips are narrower, where the stretch at its end keeps
    // them at the start; when they are wider it keeps its minimum width and scrolls.
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(list);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (m_layout.leading && m_layout.shape == FilterStripShape::flat) {
        // The leading chip scrolls away with the others.
        row->addWidget(m_layout.leading, 0, Qt::AlignVCenter);
    }
    // An empty label counts as none and falls back to the word in the page's language.
    const QString allLabel = m_layout.allLabel && !m_layout.allLabel->isEmpty() ? *m_layout.allLabel
                             : ar                                                ? QStringLiteral("الكل")
                                                                                 : QStringLiteral("All");
    auto* all = makeChip(Chip{allLabel, std::nullopt}, m_layout.chosen == -1, [this] { m_onChip(-1); });
    m_chips << all;
    row->addWidget(all, 0, Qt::AlignVCenter);
    // The "all" chip already holds place 0, so layout chip 2 is m_chips[3], yet its tap reports 2.
    // A `chosen` of -2 equals neither -1 nor any i, which leaves every chip unselected.
    for (int i = 0; i < m_layout.chips.size(); ++i) {
        auto* chip = makeChip(m_layout.chips[i], m_layout.chosen == i, [this, i] { m_onChip(i); });
        m_chips << chip;
        row->addWidget(chip, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    m_scroll->setWidget(list);
    outer->addWidget(m_scroll);

    const bool drillDown = m_layout.shape == FilterStripShape::drillDown;
    // The key is the parent's index, compared with the last one that played: going from 1 to 2
    // plays the entry, while a rebuild with 2 again does not.
    const bool entering = drillDown && m_layout.animationKey != m_lastAnimationKey;
    if (drillDown && (entering || m_entryMotion->isRunning())) {
        // A rebuild for the page's language or theme (as when the strip
        // reaches its window) carries the entry on over the new list.
        m_entryFade = new QGraphicsOpacityEffect(list);
        m_entryFade->setOpacity(std::clamp(m_entry, 0.0, 1.0));
        // The list owns the effect and takes it along when deleted; m_entryFade then turns null,
        // hence the check in the callback below.
        list->setGraphicsEffect(m_entryFade);
    }
    if (entering) {
        // The children come in: 0.94 → 1 over 120 ms, eased out, from the
        // start edge; again whenever another parent is chosen.
        m_lastAnimationKey = m_layout.animationKey;
        m_entryMotion->run(AppMotion::fromContext(this, AppMotion::fast), QEasingCurve(QEasingCurve::OutCubic), [this] {
            // Halfway through the eased value this gives 0.94 + 0.03 = 0.97. Kept in m_entry so
            // that a rebuild during the motion starts its new effect from here.
            m_entry = 0.94 + 0.06 * m_entryMotion->value();
            if (m_entryFade) {
                m_entryFade->setOpacity(std::clamp(m_entry, 0.0, 1.0));
            }
        });
    } else if (!drillDown || !m_entryMotion->isRunning()) {
        // A drill-down rebuilt in mid-entry skips this branch and lets the motion run on; in the
        // other shapes the entry ends at its final value.
        m_entryMotion->stop();
        m_entry = 1;
    }
}

} // namespace zarvo
