/*
 * Draws and lays out a bottom bar in one of two forms, chosen at construction. The navigation form
 * splits the width into equal shares, positions its tap slots by hand and can leave one share free
 * for a raised centre disc; its size hint, placement and painting must agree on the same vertical
 * offsets. The actions form hands the given widgets to a Qt layout picked by their number. The
 * actions flag steers sizing and placement between the two, and a bottom inset adds empty room
 * below either form.
 */
#include "ui/widgets/nav/app_bottom_bar.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/kit_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zarvo {

namespace {

constexpr int kRow = 64;
// How far the disc stands above the bar's surface: the slots and the background start this much
// lower when there is a disc.
constexpr int kRise = 10;

class NavSlot final : public KitTapTarget {
public:
    NavSlot(const AppBottomBarItem& item, QWidget* parent) : KitTapTarget(parent), m_item(item)
    {
        setOncePerTurn(true);
        setAccessibleName(item.label);
        if (item.selected) {
            setAccessibleDescription(QStringLiteral("selected"));
        }
        // The item is copied, so a slot keeps the selection and callback it was built with.
        setOnTap(item.onTap);
    }
    [[nodiscard]] QColor ink() const { return m_item.selected ? colorScheme(this).primary : colorScheme(this).outline; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        TextStyle style = textTheme(this).labelSmall();
        style.weight = m_item.selected ? 600 : 500;
        const QFontMetricsF metrics(style.font());
        // Icon, gap and label are centred as one block: with a 16 px high label the total is 44,
        // so in a 64 px slot the icon starts at 10 and the label at 38.
        const double total = 24 + 4 + metrics.height();
        const double top = (height() - total) / 2;
        // The active icon is optional; a selected item without one keeps its normal icon and
        // differs by colour and weight.
        const StrokeIcon icon = m_item.selected && m_item.activeIcon ? *m_item.activeIcon : m_item.icon;
        paintStrokeIcon(p, QRectF((width() - 24) / 2.0, top, 24, 24), icon, ink());
        p.setFont(style.font());
        p.setPen(ink());
        // A label wider than its slot is cut with an ellipsis, so it does not run into the
        // neighbouring one.
        p.drawText(QRectF(2, top + 28, width() - 4, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                   metrics.elidedText(m_item.label, Qt::ElideRight, width() - 4));
        QPainterPath ring;
        ring.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 8, 8);
        paintFocusRing(p, ring);
    }

private:
    AppBottomBarItem m_item;
};

class CenterDisc final : public KitTapTarget {
public:
    CenterDisc(const AppBottomBarAction& action, QWidget* parent) : KitTapTarget(parent), m_icon(action.icon)
    {
        setOncePerTurn(true);
        setOnTap(action.onTap);
        // A glyph's id is no name.
        if (action.label.isEmpty()) {
            keepKitName(this, QStringLiteral("Main action"), QStringLiteral("الإجراء الرئيسي"));
        } else {
            setAccessibleName(action.label);
        }
        setFixedSize(60, 60);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme scheme = colorScheme(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(scheme.primary, 0.1));
        // The halo, disc, white circle and glyph are all centred on (30, 30), so changing one size
        // means moving its origin to match.
        p.drawEllipse(QRectF(0, 0, 60, 60));
        QPainterPath disc;
        disc.addEllipse(QRectF(4, 4, 52, 52));
        p.fillPath(disc, scheme.primary);
        paintInk(p, disc, scheme.onPrimary);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(18, 18, 24, 24));
        paintStrokeIcon(p, QRectF(22, 22, 16, 16), m_icon, scheme.primary, 2.5);
        paintFocusRing(p, disc);
    }

private:
    StrokeIcon m_icon;
};

} // namespace

AppBottomBar::AppBottomBar(QWidget* parent) : QWidget(parent) {}

AppBottomBar::AppBottomBar(QList<AppBottomBarItem> items, std::optional<AppBottomBarAction> center, bool showIndicator,
                           QWidget* parent)
    : QWidget(parent), m_items(std::move(items)), m_center(std::move(center)), m_showIndicator(showIndicator)
{
    // The fixed vertical policy makes sizeHint's height binding, so changes to it need
    // updateGeometry.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (const AppBottomBarItem& item : m_items) {
        m_slots << new NavSlot(item, this);
    }
    if (m_center) {
        m_disc = new CenterDisc(*m_center, this);
        // The disc comes in reading order after the first half of the slots.
        const int firstHalf = int(std::ceil(m_items.size() / 2.0));
        // Needs a slot on each side. Four items give firstHalf 2, so Tab goes from slot 1 to the
        // disc to slot 2; with a single item the creation order already puts the disc last.
        if (firstHalf > 0 && firstHalf < m_slots.size()) {
            setTabOrder(m_slots[firstHalf - 1], m_disc);
            setTabOrder(m_disc, m_slots[firstHalf]);
        }
    }
    watchScopes(this, [this](int) { update(); });
}

AppBottomBar* AppBottomBar::actions(QList<QWidget*> actions, bool oneRow, QWidget* parent)
{
    auto* bar = new AppBottomBar(parent);
    bar->m_actionsForm = true;
    bar->m_oneRow = oneRow;
    bar->m_actions = actions;
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // An empty bar collapses to nothing and gets no layout, which is why setBottomInset tests for
    // one.
    if (actions.isEmpty()) {
        bar->setFixedSize(0, 0);
        return bar;
    }
    auto* outer = new QVBoxLayout(bar);
    outer->setContentsMargins(16, 12, 16, 12);
    const int n = int(actions.size());
    // Tested before the two-action case, so oneRow wins there: the first action takes the spare
    // width and the others keep their natural size.
    if (oneRow && n >= 2) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(actions[0], 1);
        for (int i = 1; i < n; ++i) {
            row->addWidget(actions[i], 0);
        }
        outer->addLayout(row);
    } else if (n == 1) {
        actions[0]->setSizePolicy(QSizePolicy::Expanding, actions[0]->sizePolicy().verticalPolicy());
        outer->addWidget(actions[0]);
    } else if (n == 2) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        for (QWidget* a : actions) {
            // Ignoring the width hints and giving equal stretch makes both buttons equally wide,
            // whatever the length of their texts.
            a->setSizePolicy(QSizePolicy::Ignored, a->sizePolicy().verticalPolicy());
            row->addWidget(a, 1);
        }
        outer->addLayout(row);
    } else {
        // Three or more actions flow onto further lines when the width runs out. The holder gets
        // its parent when the outer layout adds it.
        auto* host = new QWidget;
        auto* wrap = new WrapLayout(10, 8, WrapLayout::Align::center, host);
        for (QWidget* a : actions) {
            wrap->addWidget(a);
        }
        outer->addWidget(host);
    }
    return bar;
}

void AppBottomBar::setBottomInset(double inset)
{
    m_bottomInset = inset;
    if (m_actionsForm && layout()) {
        // The actions form makes room through its margin, the navigation form through sizeHint.
        // The fraction of the inset is dropped in both.
        layout()->setContentsMargins(16, 12, 16, 12 + int(inset));
    }
    updateGeometry();
    place();
}

QSize AppBottomBar::sizeHint() const
{
    if (m_actionsForm) {
        return m_actions.isEmpty() ? QSize(0, 0) : QWidget::sizeHint();
    }
    const int rise = m_center ? kRise : 0;
    const int indicator = indicatorOn() ? 2 : 0;
    // With a disc, no indicator and an inset of 20 the height is 10 + 0 + 64 + 20 = 94.
    return {360, rise + indicator + kRow + int(m_bottomInset)};
}

QSize AppBottomBar::minimumSizeHint() const
{
    if (m_actionsForm) {
        return m_actions.isEmpty() ? QSize(0, 0) : QWidget::minimumSizeHint();
    }
    // The width may shrink to nothing, but the height may not fall below the hint.
    return {0, sizeHint().height()};
}

QList<QRect> AppBottomBar::shares() const
{
    QList<QRect> out;
    // The disc takes a share of its own. At 360 px, four items and a disc get 72 px each.
    const int n = int(m_items.size()) + (m_center ? 1 : 0);
    if (n == 0) {
        return out;
    }
    const int top = (m_center ? kRise : 0) + (indicatorOn() ? 2 : 0);
    const double share = double(width()) / n;
    for (int i = 0; i < n; ++i) {
        // Boxes run from left to right; place() mirrors them for right-to-left. Each left edge
        // comes from the exact fraction, so rounding errors do not add up across the bar.
        out << QRectF(i * share, top, share, kRow).toRect();
    }
    return out;
}

void AppBottomBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void AppBottomBar::place()
{
    if (m_actionsForm) {
        return;
    }
    const QList<QRect> boxes = shares();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int firstHalf = int(std::ceil(m_items.size() / 2.0));
    int box = 0;
    for (int i = 0; i < m_slots.size(); ++i) {
        // With four items and a disc, slots 0 and 1 take boxes 0 and 1, box 2 stays free, and
        // slots 2 and 3 take boxes 3 and 4.
        if (m_center && i == firstHalf) {
            ++box; // the empty share under the disc
        }
        QRect r = boxes[box++];
        if (rtl) {
            // QRect::right() is the last pixel inside, hence the extra 1: at width 360 a box
            // covering 0 to 71 moves to 288.
            r.moveLeft(width() - r.right() - 1);
        }
        m_slots[i]->setGeometry(r);
    }
    if (m_disc) {
        // Over the empty share: with an odd number of items the split is
        // uneven and the bar's middle would cover a slot.
        QRect gap = boxes[firstHalf];
        if (rtl) {
            gap.moveLeft(width() - gap.right() - 1);
        }
        // The integer centre falls half a pixel short for even widths, which the 1 makes up: a gap
        // from 144 to 215 has centre 179, so the 60 px disc starts at 150 and is centred on 180.
        m_disc->move(gap.center().x() - 30 + 1, 0);
        // Where a share is narrower than the disc, it overlaps the neighbouring slots and has to
        // lie above them.
        m_disc->raise();
    }
}

void AppBottomBar::paintEvent(QPaintEvent*)
{
    if (m_actionsForm && m_actions.isEmpty()) {
        return;
    }
    const ColorScheme scheme = colorScheme(this);
    QPainter p(this);
    const int top = m_center ? kRise : 0;
    // The strip above the surface is left unpainted, so the disc appears to stand out of the bar.
    p.fillRect(QRect(0, top, width(), height() - top), scheme.surface);
    if (indicatorOn()) {
        // Segments are divided among the items alone, without a share for the disc. The lower
        // bound of 1 avoids dividing by zero.
        const double seg = double(width()) / std::max<qsizetype>(1, m_items.size());
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (int i = 0; i < m_items.size(); ++i) {
            QRectF r(i * seg, 0, seg, 2);
            if (rtl) {
                // QRectF::right() is the true edge, so no correction by 1 is needed here, unlike
                // in place().
                r.moveLeft(width() - r.right());
            }
            p.fillRect(r, m_items[i].selected ? scheme.primary : withAlpha(scheme.outlineVariant, 0.4));
        }
    } else {
        p.fillRect(QRectF(0, top, width(), 0.5), withAlpha(scheme.outlineVariant, 0.4));
    }
}

} // namespace zarvo
