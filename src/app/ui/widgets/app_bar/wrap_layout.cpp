/*
 * Measures child items against a width limit and places them, either in wrapped runs or in a head,
 * actions and tail band. Both layouts size items through sizeWithin(), and each keeps its
 * arithmetic in one place() that serves the height query as well as the real pass, so a reported
 * height matches what setGeometry() lays out. Positions are worked out left to right from zero,
 * then mirrored for right-to-left and shifted to the rect.
 */
#include "ui/widgets/app_bar/wrap_layout.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace zarvo {

// A null item measures 0 by 0, so callers can pass m_items.value(i) for an index that may not
// exist. The width stays fractional but the height is asked for its floor: a hint 80 wide held to
// 50.7 returns 50.7 with the height for 50.
QSizeF sizeWithin(const QLayoutItem* item, double maxWidth)
{
    if (!item || item->isEmpty()) {
        return {0, 0};
    }
    const QSize hint = item->sizeHint();
    const double w = std::max(0.0, std::min(double(hint.width()), maxWidth));
    const double h = item->hasHeightForWidth() ? item->heightForWidth(int(std::floor(w))) : hint.height();
    return {w, h};
}

// ---- ItemListLayout ----

ItemListLayout::ItemListLayout(QWidget* parent) : QLayout(parent) {}

ItemListLayout::~ItemListLayout()
{
    // QLayout leaves its items to the subclass, so they are deleted here. Widgets inside the items
    // belong to their parent widget and stay alive.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void ItemListLayout::addItem(QLayoutItem* item) { m_items.append(item); }

QLayoutItem* ItemListLayout::takeAt(int index)
{
    // QList::takeAt needs a valid index; the null returned otherwise is also what ends the
    // destructor's loop.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

// ---- WrapLayout ----

namespace {

// The room the contents margins take, across and down.
QSize marginsSize(const QLayout* layout)
{
    const QMargins m = layout->contentsMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

} // namespace

WrapLayout::WrapLayout(double spacing, double runSpacing, Align align, QWidget* parent)
    : ItemListLayout(parent), m_spacing(spacing), m_runSpacing(runSpacing), m_align(align)
{
    // Replaces the style's default margins. Margins set later are honoured, as the size methods
    // and setGeometry() read them.
    setContentsMargins(0, 0, 0, 0);
}

QSize WrapLayout::sizeHint() const
{
    double w = 0;
    double h = 0;
    int shown = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize s = item->sizeHint();
        // Spacing goes before each shown item but the first: widths 40 and 60 with spacing 8 give
        // 108, the width of a single unwrapped row.
        w += s.width() + (shown++ ? m_spacing : 0);
        h = std::max(h, double(s.height()));
    }
    return QSizeF(w, h).toSize() + marginsSize(this);
}

QSize WrapLayout::minimumSize() const
{
    int w = 0;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty()) {
            w = std::max(w, item->minimumSize().width());
        }
    }
    const QSize margins = marginsSize(this);
    // Margins are added before the call because heightForWidth() takes them off again. The height
    // belongs to the narrowest width, where the items wrap most.
    return {w + margins.width(), heightForWidth(w + margins.width())};
}

int WrapLayout::heightForWidth(int width) const
{
    const QSize margins = marginsSize(this);
    return place(QRect(0, 0, std::max(0, width - margins.width()), 0), false) + margins.height();
}

// The width here is the room inside the margins; nothing is subtracted. The break test has to stay
// the same as in place(), or the count would differ from the runs laid out.
int WrapLayout::runsAt(int width) const
{
    int runs = 0;
    double x = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        const double w = std::min(double(item->sizeHint().width()), double(width));
        if (runs == 0 || x + m_spacing + w > width + 0.01) {
            ++runs;
            x = w;
        } else {
            x += m_spacing + w;
        }
    }
    return runs;
}

int WrapLayout::place(const QRect& rect, bool apply) const
{
    struct Run {
        QList<QLayoutItem*> items;
        double width = 0;
        double height = 0;
    };
    QList<Run> runs;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        const QSizeF s = sizeWithin(item, rect.width());
        // Items of 50 and 50 with spacing 10 share a run at width 110 and break at 109; the 0.01
        // absorbs floating-point error. An overwide item was already capped to the rect, so it
        // fits a run of its own.
        if (runs.isEmpty() || runs.last().width + m_spacing + s.width() > rect.width() + 0.01) {
            runs.append(Run{});
        }
        Run& run = runs.last();
        run.width += (run.items.isEmpty() ? 0 : m_spacing) + s.width();
        run.height = std::max(run.height, s.height());
        run.items.append(item);
    }
    double y = rect.y();
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    for (int r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        if (apply) {
            double free = rect.width() - run.width;
            double gap = m_spacing;
            double x = 0;
            switch (m_align) {
            case Align::start:
                break;
            case Align::center:
                x = free / 2;
                break;
            case Align::end:
                x = free;
                break;
            case Align::spaceBetween:
                // Free space is shared among the gaps: 30 spare over three items adds 15 to both.
                // A single item has no gap to divide by and stays at the start.
                if (run.items.size() > 1) {
                    gap += free / (run.items.size() - 1);
                } else {
                    x = 0;
                }
                break;
            }
            for (QLayoutItem* item : run.items) {
                const QSizeF s = sizeWithin(item, rect.width());
                QRectF box(x, y + (run.height - s.height()) / 2, s.width(), s.height());
                // Mirrored while x still counts from the rect's left edge, hence before the
                // translate: in 200, a box from 0 to 50 moves to 150.
                if (rtl) {
                    box.moveLeft(rect.width() - box.right());
                }
                box.translate(rect.x(), 0);
                item->setGeometry(box.toRect());
                x += s.width() + gap;
            }
        }
        y += run.height + (r + 1 < runs.size() ? m_runSpacing : 0);
    }
    // Rounded up so that a fractional last run is not cut off.
    return int(std::ceil(y - rect.y()));
}

void WrapLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    place(rect.marginsRemoved(contentsMargins()), true);
}

// ---- ActionsBelowWhenTight ----

ActionsBelowWhenTight::ActionsBelowWhenTight(QWidget* parent, double gap, double rowGap)
    : ItemListLayout(parent), m_gap(gap), m_rowGap(rowGap)
{
    // The placement uses the whole rect and reads no margins.
    setContentsMargins(0, 0, 0, 0);
}

// The tail is measured first and the head gets what it leaves. With width 400, head 150, tail 40
// and gap 12, the room is 198: actions 180 wide stay beside if they grow no taller, actions 230
// wide go below.
ActionsBelowWhenTight::Placement ActionsBelowWhenTight::place(double width) const
{
    Placement p;
    const double w = std::max(0.0, width);
    p.tail = sizeWithin(m_items.value(2), w);
    p.head = sizeWithin(m_items.value(0), std::max(0.0, w - p.tail.width()));
    const double room = w - p.head.width() - m_gap - p.tail.width();
    std::optional<QSizeF> beside;
    if (room > 0) {
        beside = sizeWithin(m_items.value(1), room);
    }
    const QSizeF natural = sizeWithin(m_items.value(1), w);
    // The width test catches squeezed actions, the height test catches actions that wrap to more
    // lines in the smaller room.
    const bool fits = beside && beside->width() >= natural.width() - 0.01 && beside->height() <= natural.height() + 0.01;
    p.actions = fits ? *beside : natural;
    p.below = !fits;
    p.firstRow = std::max({p.head.height(), p.tail.height(), fits ? p.actions.height() : 0.0});
    const double total = fits ? p.firstRow : p.firstRow + m_rowGap + natural.height();
    p.size = QSizeF(w, total);
    return p;
}

QSize ActionsBelowWhenTight::sizeHint() const
{
    const double head = m_items.value(0) ? m_items[0]->sizeHint().width() : 0;
    const double actions = m_items.value(1) ? m_items[1]->sizeHint().width() : 0;
    const double tail = m_items.value(2) ? m_items[2]->sizeHint().width() : 0;
    const double w = head + m_gap + actions + tail;
    return QSizeF(w, place(w).size.height()).toSize();
}

// Assumes the actions have their own row, so the gap is left out: head 80, tail 40 and actions 100
// need 120.
QSize ActionsBelowWhenTight::minimumSize() const
{
    const double head = m_items.value(0) ? m_items[0]->minimumSize().width() : 0;
    const double actions = m_items.value(1) ? m_items[1]->minimumSize().width() : 0;
    const double tail = m_items.value(2) ? m_items[2]->minimumSize().width() : 0;
    const double w = std::max(head + tail, actions);
    return QSizeF(w, place(w).size.height()).toSize();
}

int ActionsBelowWhenTight::heightForWidth(int width) const { return int(std::ceil(place(width).size.height())); }

void ActionsBelowWhenTight::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Kept so that lastPlacement() reports what is on screen.
    m_last = place(rect.width());
    const double width = rect.width();
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    auto put = [&](int index, QPointF at, QSizeF size) {
        if (QLayoutItem* item = m_items.value(index)) {
            QRectF box(at, size);
            if (rtl) {
                box.moveLeft(width - box.right());
            }
            item->setGeometry(box.translated(rect.topLeft()).toRect());
        }
    };
    put(0, {0, 0}, m_last.head);
    put(2, {width - m_last.tail.width(), 0}, m_last.tail);
    if (m_last.below) {
        put(1, {width - m_last.actions.width(), m_last.firstRow + m_rowGap}, m_last.actions);
    } else {
        // The actions sit flush against the tail, so any spare width falls between head and
        // actions.
        put(1, {width - m_last.tail.width() - m_last.actions.width(), 0}, m_last.actions);
    }
}

} // namespace zarvo
