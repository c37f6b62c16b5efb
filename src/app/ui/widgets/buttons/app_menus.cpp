/*
 * Builds the kit's drop-down menus and the buttons that open them. An opener makes parentless rows
 * and hands them to an AnchoredMenu, which adopts them, places itself by the anchor inside the
 * same window and takes the focus. The menu is a child of that window and not a popup of its own,
 * so it filters the application's mouse presses to notice one outside. A tapped row first
 * dismisses the menu, then queues its callback for a later turn of the event loop, where it runs
 * only if the trigger is still visible.
 */
#include "ui/widgets/buttons/app_menus.h"
#include "ui/layout/mirroring.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace zarvo {

namespace {

constexpr double kMenuGap = 4;
const QString kNoValue = QStringLiteral("—");

bool isArabicContext(const QWidget* w) { return isAr(w); }

// One row of the value menu: its label, the selected wash and, for a
// removable row, the remove mark.
class ValueRow final : public KitTapTarget {
public:
    // The label doubles as the accessible name, so eliding it while painting does not shorten what
    // a screen reader says.
    ValueRow(const QString& label, bool selected, QWidget* parent) : KitTapTarget(parent), m_label(label), m_selected(selected)
    {
        setOncePerTurn(true);
        setAccessibleName(label);
        if (selected) {
            setAccessibleDescription(QStringLiteral("selected"));
        }
        setMinimumHeight(42);
    }
    // Set by the opener before the row joins a menu, and null on a row that cannot be removed. The
    // size hint, the button's placement and the text's width all depend on it, so setting it later
    // would need a new layout.
    KitGlyphButton* remove = nullptr;
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetricsF metrics(textTheme(this).labelLarge().font());
        return QSizeF(16 + metrics.horizontalAdvance(m_label) + (remove ? 28 : 0), 42).toSize();
    }
    [[nodiscard]] bool isSelectedRow() const { return m_selected; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        KitTapTarget::resizeEvent(event);
        if (remove) {
            // The mark keeps 8 from the end edge: at width 200 it starts at 164, and at 8 when
            // mirrored.
            int x = width() - 8 - 28;
            if (layoutDirection() == Qt::RightToLeft) {
                x = 8;
            }
            remove->setGeometry(x, (height() - 28) / 2, 28, 28);
        }
    }
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme scheme = colorScheme(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRect(QRectF(rect()));
        if (m_selected) {
            p.fillPath(shape, withAlpha(scheme.primary, 0.08));
        }
        paintInk(p, shape, scheme.primary);
        p.setFont(textTheme(this).labelLarge().font());
        p.setPen(scheme.primary);
        QRectF text = QRectF(rect()).adjusted(8, 0, -8, 0);
        if (remove) {
            // 32 is the mark's 28 plus a gap of 4. At width 200 the text then ends at 160, just
            // before the mark at 164.
            text = layoutDirection() == Qt::RightToLeft ? text.adjusted(32, 0, 0, 0) : text.adjusted(0, 0, -32, 0);
        }
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // A menu opened by AppMenuButtonBase is exactly as wide as its trigger, so a longer label
        // has to be cut here.
        p.drawText(text, Qt::AlignVCenter | startAlignment(rtl),
                   p.fontMetrics().elidedText(m_label, Qt::ElideRight, int(text.width())));
        QPainterPath ring;
        // Drawn 1 inside the row, because painting is clipped to the widget and the rows touch
        // each other.
        ring.addRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        paintFocusRing(p, ring);
    }

private:
    QString m_label;
    bool m_selected;
};

// One command row: icon, label and an optional reason under it.
class ActionRow final : public KitTapTarget {
public:
    ActionRow(const AppActionMenuItem& item, QWidget* parent) : KitTapTarget(parent), m_item(item)
    {
        setOncePerTurn(true);
        setAccessibleName(item.label);
        if (item.subtitle) {
            setAccessibleDescription(*item.subtitle);
        }
        setMinimumHeight(48);
    }
    // A disabled row with a subtitle is locked: it shows a lock and muted colours at full opacity,
    // so the reason stays readable. A disabled row without one keeps its icon and colours and
    // fades to 0.4.
    [[nodiscard]] bool locked() const { return !m_item.enabled && m_item.subtitle; }
    [[nodiscard]] QColor iconColor() const
    {
        const ColorScheme scheme = colorScheme(this);
        // The order matters: the locked look overrides the item's own icon colour, and that in
        // turn overrides the destructive or primary one.
        if (locked()) {
            return scheme.onSurfaceVariantOr();
        }
        if (m_item.iconColor) {
            return *m_item.iconColor;
        }
        return m_item.isDestructive ? scheme.error : scheme.primary;
    }
    [[nodiscard]] QColor labelColor() const
    {
        const ColorScheme scheme = colorScheme(this);
        if (locked()) {
            return scheme.onSurfaceVariantOr();
        }
        return m_item.isDestructive ? scheme.error : scheme.onSurface;
    }
    [[nodiscard]] double contentOpacity() const { return m_item.enabled || locked() ? 1.0 : 0.4; }
    [[nodiscard]] StrokeIcon shownIcon() const { return locked() ? BarGlyphs::lock() : m_item.icon; }
    [[nodiscard]] QSize sizeHint() const override
    {
        TextStyle label = textTheme(this).labelMedium();
        label.weight = 500;
        // 20 is a margin of 10 on each side, followed by the icon's 18 and a gap of 10. A label
        // 100 wide therefore asks for 148. The weight of 500 must match the one in paintEvent(),
        // or the measured width would belong to another font.
        double w = 20 + 18 + 10 + QFontMetricsF(label.font()).horizontalAdvance(m_item.label);
        if (m_item.subtitle) {
            // The subtitle is measured as a single line. A long one pushes the menu to its maximum
            // width, and heightForWidth() then wraps it there.
            w = std::max(w, 20 + 28 + QFontMetricsF(textTheme(this).labelSmall().font()).horizontalAdvance(*m_item.subtitle));
        }
        return QSizeF(w, minimumHeight()).toSize();
    }
    [[nodiscard]] int heightForWidth(int w) const override
    {
        if (!m_item.subtitle) {
            return 48;
        }
        const QFontMetrics metrics(textTheme(this).labelSmall().font());
        // 48 is what the margins, icon and gap take from the width. The lower bound of 1 keeps the
        // rectangle valid in a very narrow row, and 10000 is merely tall enough not to limit the
        // wrapping.
        const QRect text = metrics.boundingRect(QRect(0, 0, std::max(1, w - 48), 10000), Qt::TextWordWrap, *m_item.subtitle);
        // Padding of 12, a label line of 24, a gap of 4, the text and padding of 12 again: a
        // subtitle 32 high makes the row 84. The offsets in paintEvent() are the same and must
        // change together with these.
        return std::max(minimumHeight(), 12 + 24 + 4 + text.height() + 12);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return bool(m_item.subtitle); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRect(QRectF(rect()));
        paintInk(p, shape, colorScheme(this).primary);
        // Set after the ink and reset before the focus ring, so that fading touches the icon and
        // texts alone.
        p.setOpacity(contentOpacity());
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const double top = m_item.subtitle ? 12 : 0;
        const double rowH = m_item.subtitle ? 24 : height();
        // Mirrors a rectangle within the row. At width 200 the icon at 10 to 28 lands at 172 to
        // 190, so the positions below are written once, for left to right.
        auto flip = [&](QRectF r) {
            if (rtl) {
                r.moveLeft(width() - r.right());
            }
            return r;
        };
        paintStrokeIcon(p, flip(QRectF(10, top + (rowH - 18) / 2, 18, 18)), shownIcon(), iconColor());
        TextStyle label = textTheme(this).labelMedium();
        label.weight = 500;
        p.setFont(label.font());
        p.setPen(labelColor());
        const Qt::Alignment side = startAlignment(rtl);
        p.drawText(flip(QRectF(38, top, width() - 48, rowH)), Qt::AlignVCenter | side, m_item.label);
        if (m_item.subtitle) {
            TextStyle sub = textTheme(this).labelSmall();
            sub.weight = 400;
            p.setFont(sub.font());
            p.setPen(withAlpha(colorScheme(this).onSurfaceVariantOr(), 0.8));
            p.drawText(flip(QRectF(38, top + rowH + 4, width() - 48, height() - top - rowH - 4)),
                       Qt::TextWordWrap | Qt::AlignTop | side, *m_item.subtitle);
        }
        p.setOpacity(1);
        QPainterPath ring;
        ring.addRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        paintFocusRing(p, ring);
    }

private:
    AppActionMenuItem m_item;
};

// A rule in the middle of a 16-high strip. As a plain QWidget it has no focus policy, so the
// menu's focus walk steps over it.
class MenuDivider final : public QWidget {
public:
    explicit MenuDivider(QWidget* parent) : QWidget(parent) { setFixedHeight(16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(colorScheme(this).outlineVariant, 1));
        p.drawLine(QPointF(0, 8), QPointF(width(), 8));
    }
};

} // namespace

// ---- AnchoredMenu ----

AnchoredMenu::AnchoredMenu(QWidget* anchor, QList<QWidget*> rows, double minWidth, double maxWidth, double maxHeight,
                           QColor fill)
    : QFrame(anchor->window()), m_anchor(anchor), m_rows(std::move(rows)), m_fill(std::move(fill))
{
    // The parent is the anchor's window, so the menu lies over its siblings but cannot reach
    // beyond the window. Name and direction are copied from the anchor, because as a child of the
    // window it would inherit the window's direction instead.
    setObjectName(QStringLiteral("AnchoredMenu"));
    setAccessibleName(anchor->accessibleName());
    setLayoutDirection(anchor->layoutDirection());
    auto* scroll = new QScrollArea(this);
    useKitScrollBars(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    m_column = column;
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    double natural = 0;
    for (QWidget* row : m_rows) {
        // The layout reparents the row to `content`, which makes the menu its owner.
        column->addWidget(row);
        natural = std::max(natural, double(row->sizeHint().width()));
        // Lets eventFilter() see a row's keys before the row does.
        row->installEventFilter(this);
    }
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    QWidget* window = anchor->window();
    // The point 4 below the anchor's bottom left corner, in window coordinates, which are also the
    // coordinates of the menu's geometry.
    const QPoint origin = anchor->mapTo(window, QPoint(0, anchor->height() + int(kMenuGap)));
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // does not allow. With bounds of 112 and 280, rows asking for 90, 190 and 400 give 112, 190
    // and 280.
    const int width = int(std::clamp(natural, minWidth, std::max(minWidth, maxWidth)));
    // The layout is brought up to date before the content is asked for its height, as nothing has
    // been shown yet.
    column->activate();
    // Wrapped subtitles make the height depend on the width, so the width has to be settled first.
    int height = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    // What exceeds the maximum is reached by scrolling.
    height = std::min(height + 2, int(maxHeight));
    int x = origin.x();
    if (anchor->layoutDirection() == Qt::RightToLeft) {
        // Mirrored, the right edges line up: an anchor at 300 that is 36 wide puts a menu of 200
        // at 136.
        x = origin.x() + anchor->width() - width;
    }
    // Pushes the menu back into the window: at 600 in a window 800 wide, a menu of 280 moves to
    // 520. One wider than the window starts at 0.
    x = std::clamp(x, 0, std::max(0, window->width() - width));
    // With too little room below, the menu moves up until it fits, even over its anchor: a menu
    // 200 high starting at 450 in a window of 600 moves to 400.
    int y = std::min(origin.y(), std::max(0, window->height() - height));
    setGeometry(x, y, width, height);
    // A press outside goes to some other widget, so only a filter on the application can see it.
    qApp->installEventFilter(this);
    show();
    raise();
    // Focus starts on the selected value if there is one, else on the first row that accepts
    // focus. The loop therefore goes on after the first candidate and stops at a selected row.
    QWidget* first = nullptr;
    for (QWidget* row : m_rows) {
        if (row->focusPolicy() != Qt::NoFocus) {
            if (!first) {
                first = row;
            }
            if (auto* value = dynamic_cast<ValueRow*>(row); value && value->isSelectedRow()) {
                first = row;
                break;
            }
        }
    }
    if (first) {
        first->setFocus(Qt::TabFocusReason);
    } else {
        // With no focusable row the menu takes the focus itself, so that Escape still arrives in
        // keyPressEvent().
        setFocus(Qt::PopupFocusReason);
    }
    setFocusPolicy(Qt::StrongFocus);
}

// Covers a menu deleted without dismiss(). After a dismissal the filter is already gone, and Qt
// ignores the second removal.
AnchoredMenu::~AnchoredMenu() { qApp->removeEventFilter(this); }

// Appends a row to an open menu and focuses it. The row is not entered in m_rows, so the arrow
// keys pass it by and its own key presses are not filtered, Tab included.
void AnchoredMenu::addRow(QWidget* row)
{
    auto* padded = new QWidget;
    auto* box = new QVBoxLayout(padded);
    box->setContentsMargins(12, 4, 12, 4);
    box->addWidget(row);
    m_column->addWidget(padded);
    QWidget* window = parentWidget();
    const int grown = height() + padded->sizeHint().height();
    // The menu may grow down to the window's bottom edge and never shrinks here. At y 400 in a
    // window of 600, a menu of 150 given 60 more would be 210 high and stops at 200; the rest
    // scrolls.
    const int tallest = window ? window->height() - y() : grown;
    resize(width(), std::max(height(), std::min(grown, tallest)));
    row->setFocus(Qt::TabFocusReason);
}

void AnchoredMenu::dismiss()
{
    // Makes a second call harmless: `closed` is not emitted again and the focus is not moved
    // again.
    if (!isVisible()) {
        return;
    }
    // The filter goes first, so nothing that follows can come back through eventFilter().
    qApp->removeEventFilter(this);
    hide();
    if (m_anchor && m_anchor->isVisible()) {
        m_anchor->setFocus(Qt::OtherFocusReason);
    }
    Q_EMIT closed();
    // Deferred, because the call often comes from one of the menu's own rows or from its event
    // filter, and those are still running.
    deleteLater();
}

void AnchoredMenu::moveFocus(int step)
{
    QList<QWidget*> focusable;
    for (QWidget* row : m_rows) {
        if (row->focusPolicy() != Qt::NoFocus) {
            focusable << row;
        }
    }
    if (focusable.isEmpty()) {
        return;
    }
    int at = focusable.indexOf(QApplication::focusWidget());
    // Adding the size keeps the left side from going negative, where % would give a negative
    // index. With three rows, a step of 1 from row 2 gives 0 and a step of -1 from row 0 gives 2.
    // If no row has the focus, either step goes to the first.
    at = at < 0 ? 0 : (at + step + int(focusable.size())) % int(focusable.size());
    focusable[at]->setFocus(Qt::TabFocusReason);
}

// Serves both the application filter and the filters on the rows. An application filter runs
// first, and returning true ends the delivery, so a handled key moves the focus once and not
// twice.
bool AnchoredMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* target = qobject_cast<QWidget*>(watched);
        // The application filter also sees events for objects that are not widgets; the cast gives
        // null for those and they pass.
        if (target && target != this && !isAncestorOf(target)) {
            const QPoint at = mapFromGlobal(mouse->globalPosition().toPoint());
            // The position is tested as well, so a press within the menu's rectangle keeps it open
            // whichever widget receives it.
            if (!rect().contains(at)) {
                dismiss();
                // The press is swallowed. It closes the menu without also acting on what lies
                // under it, so pressing the trigger does not open the menu again at once.
                return true;
            }
        }
    }
    if (event->type() == QEvent::KeyPress && m_rows.contains(qobject_cast<QWidget*>(watched))) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Escape:
            dismiss();
            return true;
        case Qt::Key_Down:
        // Tab is caught too, which keeps the focus cycling within the rows while the menu is open.
        case Qt::Key_Tab:
            moveFocus(1);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Backtab:
            moveFocus(-1);
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Takes the keys when the menu itself has the focus, or when a child such as an added row leaves
// them unhandled.
void AnchoredMenu::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        moveFocus(event->key() == Qt::Key_Down ? 1 : -1);
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

void AnchoredMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the border's 1-wide stroke is not cut off at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 12, 12);
    p.fillPath(shape, m_fill);
    p.setPen(QPen(withAlpha(colorScheme(this).outlineVariant, 0.6), 1));
    p.drawPath(shape);
}

// ---- AppMenuButton ----

namespace {

// The value trigger: the shown value and a chevron in a 36-high box.
class ValueTrigger final : public KitTapTarget {
public:
    ValueTrigger(QString value, QWidget* parent) : KitTapTarget(parent), m_value(std::move(value))
    {
        setOncePerTurn(true);
        setAccessibleName(m_value);
        setFixedHeight(36);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetricsF metrics(textTheme(this).labelLarge().font());
        // Rounded up: a width rounded down would ellipsise the value ("1…"
        // for 10 per page).
        return {int(std::ceil(16 + metrics.horizontalAdvance(m_value) + 6 + 18)), 36};
    }
    [[nodiscard]] QColor valueColor() const
    {
        return isEnabled() ? colorScheme(this).primary : colorScheme(this).outline;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme scheme = colorScheme(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.fillPath(shape, scheme.surface);
        p.setPen(QPen(scheme.outlineVariant, 1));
        p.drawPath(shape);
        paintInk(p, shape, scheme.primary);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The end side gives up the margin of 8 plus 24 for the chevron's 18 and a gap of 6, the
        // same sum as in sizeHint(). At width 100 the text spans 8 to 68 and the chevron 74 to 92.
        QRectF text = QRectF(rect()).adjusted(8, 0, -8 - 24, 0);
        QRectF chevron(width() - 8 - 18, (height() - 18) / 2.0, 18, 18);
        if (rtl) {
            text.moveLeft(8 + 24);
            chevron.moveLeft(8);
        }
        p.setFont(textTheme(this).labelLarge().font());
        p.setPen(valueColor());
        p.drawText(text, Qt::AlignVCenter | startAlignment(rtl),
                   p.fontMetrics().elidedText(m_value, Qt::ElideRight, int(text.width())));
        paintStrokeIcon(p, chevron, AppGlyphs::chevronDown(), isEnabled() ? scheme.outline : scheme.outlineVariant);
        paintFocusRing(p, shape);
    }

private:
    QString m_value;
};

// Wraps a custom trigger so the menu drops from it.
class CustomTriggerBox final : public KitTapTarget {
public:
    using KitTapTarget::KitTapTarget;
};

} // namespace

AppMenuButtonBase::AppMenuButtonBase(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    // Without items the button takes no space and gets no trigger, which is why open() tests for
    // one.
    if (m_args.items.isEmpty()) {
        setFixedSize(0, 0);
        return;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stays empty while the button is disabled. A trigger builder receives it in that state too,
    // and calling an empty std::function throws, so it has to be tested first.
    std::function<void()> openAction;
    if (m_args.enabled) {
        openAction = [this] { open(); };
    }
    if (m_args.triggerBuilder) {
        m_trigger = new CustomTriggerBox(this);
        // The wrapper gets no tap handler; opening is left to the built trigger through
        // `openAction`. The wrapper serves as the anchor, giving the menu its place and width.
        m_trigger->setFocusless(true);
        auto* inner = new QVBoxLayout(m_trigger);
        inner->setContentsMargins(0, 0, 0, 0);
        m_custom = m_args.triggerBuilder(this, openAction);
        inner->addWidget(m_custom);
    } else {
        m_trigger = new ValueTrigger(shownValue(), this);
        m_trigger->setOnTap(openAction);
        m_trigger->setEnabled(m_args.enabled);
    }
    layout->addWidget(m_trigger);
    if (m_args.width) {
        setFixedWidth(int(*m_args.width));
    }
}

AppMenuButtonBase::~AppMenuButtonBase()
{
    // The menu is a child of the window and would outlive this button, with rows whose handlers
    // capture `this`. It is deleted outright, since a deferred deletion would leave those rows
    // alive for a while.
    if (m_menu) {
        delete m_menu.data();
    }
}

QSize AppMenuButtonBase::sizeHint() const
{
    if (m_args.items.isEmpty()) {
        return {0, 0};
    }
    return QWidget::sizeHint();
}

// A selection that matches no item is shown like no selection, as a dash. Among items with equal
// values the first one's label is used.
QString AppMenuButtonBase::shownValue() const
{
    if (m_args.selected) {
        for (const AppMenuItem& item : m_args.items) {
            if (item.value == *m_args.selected) {
                return item.label;
            }
        }
    }
    return kNoValue;
}

void AppMenuButtonBase::open()
{
    // One menu at a time: while one exists, a further call does nothing.
    if (!m_args.enabled || !m_trigger || !isVisible() || m_menu) {
        return;
    }
    QList<QWidget*> rows;
    const QString removeTooltip = m_args.removeTooltip.value_or(isArabicContext(this) ? QStringLiteral("حذف")
                                                                                       : QStringLiteral("Delete"));
    for (const AppMenuItem& item : m_args.items) {
        const bool selected = m_args.selected && item.value == *m_args.selected;
        auto* row = new ValueRow(item.label, selected, nullptr);
        row->setOnTap([this, v = item.value] { finish(v, false); });
        // The mark needs both a removable item and someone to handle the removal.
        if (item.removable && m_args.onRemove) {
            row->remove = new KitGlyphButton(AppGlyphs::close(), 18, 28,
                                             [](const QWidget* w) { return colorScheme(w).error; }, row);
            row->remove->setToolTip(removeTooltip);
            // The label is part of the name, so that the marks of several rows can be told apart
            // by ear.
            row->remove->setAccessibleName(removeTooltip + QStringLiteral(" ") + item.label);
            row->remove->setOnTap([this, v = item.value] { finish(v, true); });
        }
        rows << row;
    }
    const double width = m_trigger->width();
    // Equal bounds make the menu exactly as wide as the trigger. Its height stops at 30% of the
    // window's, 180 in a window 600 high.
    m_menu = new AnchoredMenu(m_trigger, rows, width, width, window()->height() * 0.3,
                              colorScheme(this).surfaceContainerLowestOr());
}

AnchoredMenu* AppMenuButtonBase::showValues(QWidget* anchor, const QList<AppMenuItem>& items,
                                           const std::optional<QVariant>& selected,
                                           std::function<void(const QVariant&)> onSelected, double maxHeight)
{
    if (!anchor || !anchor->isVisible()) {
        return nullptr;
    }
    // The rows' handlers are made before the menu exists, so they share this holder, which is
    // filled once the menu is built. The QPointer inside turns null when the menu is deleted.
    auto menuRef = std::make_shared<QPointer<AnchoredMenu>>();
    QPointer<QWidget> anchorRef(anchor);
    QList<QWidget*> rows;
    for (const AppMenuItem& item : items) {
        auto* row = new ValueRow(item.label, selected && item.value == *selected, nullptr);
        row->setOnTap([menuRef, anchorRef, onSelected, value = item.value] {
            if (*menuRef) {
                (*menuRef)->dismiss();
            }
            // Queued on the application, as this static function has no object of its own to queue
            // on. The anchor may be hidden or deleted before the call runs, so it is tested there
            // and not at the tap.
            QMetaObject::invokeMethod(
                qApp,
                [anchorRef, onSelected, value] {
                    if (anchorRef && anchorRef->isVisible() && onSelected) {
                        onSelected(value);
                    }
                },
                Qt::QueuedConnection);
        });
        rows << row;
    }
    const double width = anchor->width();
    // At least as wide as the anchor, and up to 320 when the anchor is narrower. Under an anchor
    // of 120, rows asking for 200 get 200 and rows asking for 500 get 320; an anchor of 400 fixes
    // the width at 400.
    auto* menu = new AnchoredMenu(anchor, rows, width, std::max(width, 320.0), maxHeight,
                                  colorScheme(anchor).surfaceContainerLowestOr());
    *menuRef = menu;
    return menu;
}

// Shared end of a row's tap and of its remove mark; `remove` tells which callback gets the value.
// The menu is dismissed first, so the callback does not run with it still open.
void AppMenuButtonBase::finish(const QVariant& value, bool remove)
{
    if (m_menu) {
        m_menu->dismiss();
    }
    // The choice lands on the next turn, and only while the trigger is shown.
    QPointer<AppMenuButtonBase> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, value, remove] {
            if (!self || !self->isVisible()) {
                return;
            }
            if (remove) {
                if (self->m_args.onRemove) {
                    self->m_args.onRemove(value);
                }
            } else if (self->m_args.onSelected) {
                self->m_args.onSelected(value);
            }
        },
        Qt::QueuedConnection);
}

// ---- AppActionMenu ----

AppActionMenu::AppActionMenu(QList<AppActionMenuItem> items, std::optional<QString> tooltip, QWidget* parent)
    : KitTapTarget(parent), m_items(std::move(items))
{
    setOncePerTurn(true);
    if (tooltip) {
        setToolTip(*tooltip);
        setAccessibleName(*tooltip);
    } else {
        keepKitName(this, QStringLiteral("Show menu"), QStringLiteral("عرض القائمة"), true);
    }
    setOnTap([this] {
        // A tap while a menu still exists does not stack a second one on it.
        if (!m_menu) {
            m_menu = showUnder(this, m_items);
        }
    });
    setFixedSize(36, 36);
}

AppActionMenu::~AppActionMenu()
{
    // The open menu belongs to the window: it goes with its trigger, never
    // outlives it with entries of a state that has passed.
    if (m_menu) {
        m_menu->dismiss();
    }
}

void AppActionMenu::setItems(QList<AppActionMenuItem> items)
{
    const auto same = [](const QList<AppActionMenuItem>& a, const QList<AppActionMenuItem>& b) {
        // Lists of different length compare unequal. Icons, icon colours and callbacks are not
        // compared, so a change in those alone leaves an open menu as it is, with the rows it was
        // built from.
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const AppActionMenuItem& x, const AppActionMenuItem& y) {
            return x.label == y.label && x.enabled == y.enabled && x.isDestructive == y.isDestructive &&
                   x.dividerBefore == y.dividerBefore && x.subtitle == y.subtitle;
        });
    };
    const bool changed = !same(m_items, items);
    m_items = std::move(items);
    if (changed && m_menu && m_menu->isVisible()) {
        // Rows copy their item when they are built, so an open menu is replaced and not updated.
        // An empty list just closes it.
        m_menu->dismiss();
        m_menu = m_items.isEmpty() ? nullptr : showUnder(this, m_items);
    }
}

// One subtitle among the items is enough to widen the limit for the whole menu, which gives the
// reasons more room before they wrap.
double AppActionMenu::maxWidthFor(const QList<AppActionMenuItem>& items)
{
    for (const auto& item : items) {
        if (item.subtitle) {
            return 360;
        }
    }
    return 280;
}

AnchoredMenu* AppActionMenu::showUnder(QWidget* anchor, QList<AppActionMenuItem> items)
{
    if (!anchor || !anchor->isVisible()) {
        return nullptr;
    }
    QList<QWidget*> rows;
    auto menuRef = std::make_shared<QPointer<AnchoredMenu>>();
    for (int i = 0; i < items.size(); ++i) {
        const AppActionMenuItem& item = items[i];
        // A divider asked for by the first item is dropped, as there is nothing above it to
        // separate.
        if (item.dividerBefore && i > 0) {
            rows << new MenuDivider(nullptr);
        }
        auto* row = new ActionRow(item, nullptr);
        // A disabled item still gets its row, with the reason if it has one, but no handler.
        if (item.enabled) {
            QPointer<QWidget> anchorRef(anchor);
            // The action is copied into the handler, since `items` is gone by the time a row is
            // tapped.
            row->setOnTap([menuRef, anchorRef, action = item.onSelected] {
                if (*menuRef) {
                    (*menuRef)->dismiss();
                }
                QMetaObject::invokeMethod(
                    qApp,
                    [anchorRef, action] {
                        if (anchorRef && anchorRef->isVisible() && action) {
                            action();
                        }
                    },
                    Qt::QueuedConnection);
            });
        }
        rows << row;
    }
    // The width stays between 112 and the limit for these items, and the height stops at 60% of
    // the window's, 480 in a window 800 high.
    auto* menu = new AnchoredMenu(anchor, rows, 112, maxWidthFor(items), anchor->window()->height() * 0.6,
                                  colorScheme(anchor).surface);
    *menuRef = menu;
    return menu;
}

void AppActionMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    paintInk(p, shape, colorScheme(this).onSurface);
    // The glyph of 22 is centred in the fixed box of 36, with 7 free on each side.
    paintStrokeIcon(p, QRectF((width() - 22) / 2.0, (height() - 22) / 2.0, 22, 22), BarGlyphs::ellipsisVertical(),
                    colorScheme(this).onSurfaceVariantOr(), 2.5);
    paintFocusRing(p, shape);
}

} // namespace zarvo
