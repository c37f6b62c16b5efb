/*
 * Builds the small shared parts of the item editor (labels, glyphs, discs, deferred calls) and a
 * card grid that keeps widgets only for the rows near the view. In the grid, reset(), setCount(),
 * refresh(), reveal() and resizes all end in place(), which parks cards that scrolled away, builds
 * or revives those needed, measures their rows and then sets geometry and tab order. Row heights
 * are shared state: -1 marks an unmeasured row, and a running sum and count of measured rows feed
 * the guess for the others. reset() supplies the columns and cell width the other calls rely on.
 */
#include "features/orders_management/view/widgets/overlays/editor_pieces.h"

#include "core/helpers/clock.h"
#include "features/orders_management/view/order_glyphs.h"
#include "ui/extensions/context_extension.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QPainter>
#include <QTextLayout>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace zarvo::editor_pieces {

QString nameIn(const QWidget* context, const BilingualText& name)
{
    // A name of only spaces counts as missing and gives way to the English one; otherwise the name
    // is returned untrimmed.
    const QString shown = name.of(zarvo::locale(context));
    return shown.trimmed().isEmpty() ? name.en : shown;
}

KitLabel* text(const QString& value, TextRole role, KitLabel::ColorOf color, int weight)
{
    auto* label = new KitLabel(value, role, std::move(color));
    // Zero means no weight of its own: the label keeps what its role gives.
    if (weight) {
        label->setWeight(weight);
    }
    return label;
}

KitLabel::ColorOf outlineInk()
{
    return [](const QWidget* w) { return colorScheme(w).outline; };
}

void fade(QWidget* widget, double opacity)
{
    // Full opacity adds no effect, and does not take off one set earlier. Otherwise the widget
    // owns the effect.
    if (opacity >= 1) {
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(opacity);
    widget->setGraphicsEffect(effect);
}

namespace {

// A restyle sets the role's font afresh; the stroke goes back on after it.
class KeepsStruck final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees the event before the label does, and returns false so that the label
        // still handles it.
        if (event->type() == QEvent::FontChange) {
            strike(static_cast<QWidget*>(watched));
        }
        return false;
    }

public:
    static void strike(QWidget* widget)
    {
        // setFont() sends another FontChange, which comes back through the filter; this check ends
        // that loop.
        if (!widget->font().strikeOut()) {
            QFont font = widget->font();
            font.setStrikeOut(true);
            widget->setFont(font);
        }
    }
};

} // namespace

void strikeThrough(KitLabel* label)
{
    KeepsStruck::strike(label);
    // The label is the filter's parent, so both go together.
    label->installEventFilter(new KeepsStruck(label));
}

namespace {

// A wrapping label at most a given number of lines tall, whose text is cut at a word and ended
// with "…" when it needs more. The size functions cap the height, and cut() fits the text again
// whenever width, font or direction changes.
class CappedLabel final : public KitLabel {
public:
    CappedLabel(const QString& value, TextRole role, int lines) : KitLabel(value, role), m_lines(std::max(1, lines))
    {
        setWordWrap(true);
    }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        // The smaller of the needed height and the cap: with 20 px line spacing, two lines and no
        // margins, a text needing 60 px gets 40.
        return std::min(KitLabel::heightForWidth(width), cap() + contentsMargins().top() + contentsMargins().bottom());
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QSize hint = KitLabel::sizeHint();
        return {hint.width(), std::min(hint.height(), cap() + contentsMargins().top() + contentsMargins().bottom())};
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        KitLabel::resizeEvent(event);
        cut();
    }
    void changeEvent(QEvent* event) override
    {
        KitLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) {
            cut();
        }
    }

private:
    [[nodiscard]] int cap() const { return fontMetrics().lineSpacing() * m_lines; }
    // Words go from the end until the rest with "…" fits the lines allowed.
    void cut()
    {
        const int width = contentsRect().width();
        const QString& full = fullText();
        // Without a width no line can be counted, so the text waits for the resize that brings
        // one.
        if (width <= 0) {
            return;
        }
        // Lines counted, not measured: an Arabic line, or one with a mark
        // another font draws ("…"), stands taller than the font's own line.
        const auto lines = [&](const QString& text) {
            QTextLayout layout(text, font());
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            option.setTextDirection(layoutDirection());
            layout.setTextOption(option);
            layout.beginLayout();
            int count = 0;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                ++count;
            }
            layout.endLayout();
            return count;
        };
        if (lines(full) <= m_lines) {
            // Setting the text only when it differs spares a needless update on each resize.
            if (text() != full) {
                // Wider again: the whole text, as the label shows it.
                KitLabel::setText(QString(full));
            }
            return;
        }
        QString kept = full;
        // Each pass drops the last word, or one character once no space is left, so the loop must
        // end. "Grilled chicken wrap" becomes "Grilled chicken", then "Grilled", then "Grille".
        while (!kept.isEmpty() && lines(kept + u'…') > m_lines) {
            const qsizetype space = kept.trimmed().lastIndexOf(u' ');
            kept = space > 0 ? kept.left(space) : kept.left(kept.size() - 1);
        }
        // The mark keeps the screen's reading direction whatever script the
        // cut text starts with.
        const QChar mark(layoutDirection() == Qt::RightToLeft ? 0x200F : 0x200E);
        // Set through QLabel, not KitLabel::setText(), so that fullText() still holds the whole
        // text for the next cut.
        QLabel::setText(mark + kept.trimmed() + u'…');
    }
    int m_lines;
};

} // namespace

KitLabel* cappedText(const QString& value, TextRole role, int lines, int weight)
{
    auto* label = new CappedLabel(value, role, lines);
    if (weight) {
        label->setWeight(weight);
    }
    return label;
}

namespace {

StrokePath stroked(const QPainterPath& path)
{
    StrokePath drawn;
    drawn.path = path;
    return drawn;
}

} // namespace

// The orders screens' own drawings, so a note and an edit look alike on
// every orders screen.
StrokeIcon noteGlyph() { return orderGlyph(QStringLiteral("notes")); }

StrokeIcon pencilGlyph() { return orderGlyph(QStringLiteral("pencil")); }

StrokeIcon pinGlyph()
{
    QPainterPath drop;
    drop.moveTo(12, 21.5);
    drop.cubicTo(12, 21.5, 5, 15.2, 5, 10);
    // The sweep of -180 runs clockwise from (5, 10) over the top to (19, 10), exactly where the
    // curves on either side end and begin, so no joining line appears.
    drop.arcTo(QRectF(5, 3, 14, 14), 180, -180);
    drop.cubicTo(19, 15.2, 12, 21.5, 12, 21.5);
    drop.closeSubpath();
    QPainterPath dot;
    dot.addEllipse(QPointF(12, 10), 2.5, 2.5);
    return {.name = QStringLiteral("pin"), .paths = {stroked(drop), stroked(dot)}, .pathData = {}};
}

StrokeIcon keyholeGlyph()
{
    QPainterPath ring;
    ring.addEllipse(QPointF(12, 12), 9, 9);
    QPainterPath hole;
    hole.addEllipse(QPointF(12, 10), 2.4, 2.4);
    // The slot's open ends, (11, 12.2) and (13, 12.2), lie about 2.42 from the circle's centre,
    // practically on its 2.4 radius, so the circle closes the shape.
    hole.moveTo(11, 12.2);
    hole.lineTo(10.2, 16.5);
    hole.lineTo(13.8, 16.5);
    hole.lineTo(13, 12.2);
    return {.name = QStringLiteral("keyhole"), .paths = {stroked(ring), stroked(hole)}, .pathData = {}};
}

namespace {

class NumberDisc final : public KitLabel {
public:
    NumberDisc(int number, int diameter)
        : KitLabel(QString::number(number), diameter > 24 ? TextRole::labelLarge : TextRole::labelMedium,
                   [](const QWidget* w) { return colorScheme(w).primary; })
    {
        setObjectName(QStringLiteral("numberDisc"));
        setWeight(700);
        setAlignment(Qt::AlignCenter);
        setFixedSize(diameter, diameter);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // This painter must end before the base class paints the number, since a widget takes
            // only one active painter at a time; hence the inner scope.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            QColor tint = colorScheme(this).primary;
            tint.setAlphaF(0.1);
            painter.setBrush(tint);
            painter.drawEllipse(QRectF(rect()));
        }
        KitLabel::paintEvent(event);
    }
};

} // namespace

QWidget* numberDisc(int number, int diameter)
{
    return new NumberDisc(number, diameter);
}

// Folds many requests in one turn of the event loop into a single run. The flag is held by
// reference, so it must live as long as owner, whose destruction cancels the pending call.
void later(QObject* owner, bool& queued, const std::function<void()>& run)
{
    if (queued) {
        return;
    }
    queued = true;
    QTimer::singleShot(0, owner, [&queued, run] {
        // Cleared before the run, so that run() itself can queue another.
        queued = false;
        run();
    });
}

void replaceIn(QLayout* layout, QWidget* old, QWidget* fresh)
{
    // replaceWidget() hands back the old layout item, which the caller must delete; the widget in
    // it is not deleted with it.
    delete layout->replaceWidget(old, fresh);
    old->hide();
    // Deletion waits for the event loop, so a widget may be replaced from within its own signal
    // handler. Hidden first, it does not show beside the new one meanwhile.
    old->deleteLater();
}

namespace {

// The row height assumed until a first row has been measured.
constexpr int kGuessedHeight = 240;
constexpr std::chrono::milliseconds kAhead{16};

void drop(QWidget* widget)
{
    widget->hide();
    widget->deleteLater();
}

} // namespace

LazyCardGrid::LazyCardGrid(QScrollArea* scroll, int gap, int bottom, Build build, Key key, std::function<void()> onResized)
    : m_scroll(scroll), m_gap(gap), m_bottom(bottom), m_build(std::move(build)), m_key(std::move(key)),
      m_onResized(std::move(onResized))
{
    // A page appended makes the grid taller below what shows: only the
    // newly uncovered strip needs painting (the cards place themselves).
    setAttribute(Qt::WA_StaticContents);
}

// Starts over for a new list or a new column layout: every card goes, parked ones too, and no row
// height is kept. At least one column is kept because indexes are divided by it.
void LazyCardGrid::reset(size_t count, int columns, double cellWidth)
{
    for (Card& card : m_cards) {
        drop(card.widget);
    }
    m_cards.clear();
    m_count = count;
    m_columns = std::max(1, columns);
    m_cellWidth = cellWidth;
    m_heights.assign(rowsFor(count), -1);
    m_measuredSum = 0;
    m_measuredRows = 0;
    place();
}

// For a list that grew at its end: existing cards stay, as their indexes still name the same
// items. A row that gains cards is measured again when they are built. Any other change to the
// list needs reset().
void LazyCardGrid::setCount(size_t count)
{
    m_count = count;
    m_heights.resize(rowsFor(count), -1);
    // The last row may have been short.
    if (!m_heights.empty()) {
        forget(m_heights.size() - 1);
    }
    place();
}

void LazyCardGrid::refresh()
{
    for (size_t i = 0; i < m_cards.size();) {
        Card& card = m_cards[i];
        // An index past the count has no item to ask a key for, so it is passed over. A card whose
        // key changed is dropped, and place() builds it anew if its row is near the view.
        if (card.index >= m_count || m_key(card.index) == card.key) {
            ++i;
            continue;
        }
        // The row is forgotten before the erase, which would leave the card reference pointing at
        // another card.
        forget(card.index / size_t(m_columns));
        drop(card.widget);
        m_cards.erase(m_cards.begin() + std::ptrdiff_t(i));
    }
    place();
}

QList<QWidget*> LazyCardGrid::widgets() const
{
    QList<QWidget*> shown;
    for (const Card& card : m_cards) {
        shown.push_back(card.widget);
    }
    return shown;
}

QWidget* LazyCardGrid::widgetOf(size_t index) const
{
    for (const Card& card : m_cards) {
        // A parked card counts as absent, so callers get only cards that are laid out.
        if (card.index == index && card.placed) {
            return card.widget;
        }
    }
    return nullptr;
}

// Adds up the rows above, measured or guessed. With 3 columns, index 7 is in row 2; two rows of
// 240 and gaps of 12 put its top at 504.
int LazyCardGrid::rowTop(size_t index) const
{
    const size_t row = index / size_t(m_columns);
    int y = 0;
    for (size_t r = 0; r < row && r < m_heights.size(); ++r) {
        y += heightOf(r) + m_gap;
    }
    return y;
}

QWidget* LazyCardGrid::reveal(size_t index)
{
    if (index >= m_count) {
        return nullptr;
    }
    // The rows above may measure otherwise than guessed once built: twice
    // lands on the row.
    for (int turn = 0; turn < 3 && !widgetOf(index); ++turn) {
        m_scroll->verticalScrollBar()->setValue(rowTop(index));
        place();
    }
    // Once more after the loop, because the last placing may have changed the heights above the
    // row.
    m_scroll->verticalScrollBar()->setValue(rowTop(index));
    place();
    return widgetOf(index);
}

void LazyCardGrid::place()
{
    // Laying out can resize the grid or move the bar and so lead back here. The inner call only
    // asks for another turn, and the limit of four stops heights that never settle from looping
    // forever.
    if (m_placing) {
        m_again = true;
        return;
    }
    m_placing = true;
    for (int turn = 0; turn < 4; ++turn) {
        m_again = false;
        placeOnce();
        if (!m_again) {
            break;
        }
    }
    m_placing = false;
}

QSize LazyCardGrid::sizeHint() const
{
    int cardWidth = 0;
    for (const Card& card : m_cards) {
        cardWidth = std::max(cardWidth, card.widget->sizeHint().width());
    }
    return {m_columns * cardWidth + (m_columns - 1) * m_gap, minimumHeight()};
}

void LazyCardGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a new width concerns the owner. Height changes also come from layOut() itself and would
    // otherwise set off needless work.
    if (event->oldSize().width() != event->size().width() && m_onResized) {
        m_onResized();
    }
    place();
}

// Keeps the sum and count in step with m_heights; a row not measured or out of range changes
// nothing.
void LazyCardGrid::forget(size_t row)
{
    if (row < m_heights.size() && m_heights[row] >= 0) {
        m_measuredSum -= m_heights[row];
        --m_measuredRows;
        m_heights[row] = -1;
    }
}

void LazyCardGrid::placeOnce()
{
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    const int top = bar->value();
    const int viewHeight = m_scroll->viewport()->height();
    const size_t rows = m_heights.size();
    // The rows in view, and one either side.
    size_t first = rows;
    size_t last = 0;
    size_t inViewFirst = 0;
    size_t inViewLast = 0;
    {
        // With rows of 240, gaps of 12, a view of 600 and a scroll value of 500, rows 2 to 4 are
        // in view (504 to 1248), so rows 1 to 5 are wanted.
        int y = 0;
        for (size_t r = 0; r < rows; ++r) {
            const int bottom = y + heightOf(r);
            if (bottom > top && y < top + viewHeight) {
                first = std::min(first, r);
                last = r;
            }
            y = bottom + m_gap;
        }
        // If no row meets the view, as when the scroll value lies past the end, the last row
        // stands in.
        if (first == rows && rows > 0) {
            first = last = rows - 1;
        }
        inViewFirst = first;
        inViewLast = last;
        first = first > 0 ? first - 1 : 0;
        last = std::min(rows == 0 ? 0 : rows - 1, last + 1);
    }
    const QWidget* focus = QApplication::focusWidget();
    for (Card& card : m_cards) {
        const size_t row = card.index / size_t(m_columns);
        const bool wanted = rows > 0 && row >= first && row <= last;
        // A card holding the keyboard focus stays placed even far from the view, since hiding it
        // would lose the focus.
        const bool focused = focus && (card.widget == focus || card.widget->isAncestorOf(focus));
        if (card.placed && !wanted && !focused) {
            m_orderStale = true;
            card.placed = false;
            card.parkedAt = ++m_parkings;
            card.widget->hide();
        }
    }
    int shift = 0;
    if (rows > 0) {
        int y = 0;
        for (size_t r = 0; r < rows; ++r) {
            const bool inView = r >= inViewFirst && r <= inViewLast;
            // A neighbouring row not yet built is left to the timer, so a scroll step pays only
            // for rows that show. When the timer calls, m_aheadNow lets it through.
            if (r >= first && r <= last && !inView && !m_aheadNow && !rowBuilt(r)) {
                buildAhead();
            } else if (r >= first && r <= last) {
                const int before = heightOf(r);
                const bool built = buildRow(r);
                if (built || m_heights[r] < 0) {
                    measure(r);
                }
                // A row wholly above the view that measures otherwise than guessed would push the
                // visible rows. Guessed 240 and measured 260, it adds 20 to the shift, and the bar
                // later moves by as much.
                if (y + before <= top) {
                    shift += heightOf(r) - before;
                }
            }
            y += heightOf(r) + m_gap;
        }
    }
    // A few parked cards wait; the oldest go.
    const size_t keep = size_t(2 * m_columns);
    size_t parked = 0;
    for (const Card& card : m_cards) {
        parked += card.placed ? 0 : 1;
    }
    while (parked > keep) {
        auto oldest = std::min_element(m_cards.begin(), m_cards.end(), [](const Card& a, const Card& b) {
            // Placed cards rank last, so the minimum is the card parked longest ago.
            return (a.placed ? UINT64_MAX : a.parkedAt) < (b.placed ? UINT64_MAX : b.parkedAt);
        });
        drop(oldest->widget);
        m_cards.erase(oldest);
        --parked;
    }
    layOut();
    if (shift != 0) {
        // The moved bar may bring other rows into view, so place() takes another turn.
        m_again = true;
        m_scroll->verticalScrollBar()->setValue(top + shift);
    }
}

bool LazyCardGrid::rowBuilt(size_t row) const
{
    // The last row may be short: with 10 items in 4 columns, row 2 ends at index 9.
    const size_t end = std::min(m_count, (row + 1) * size_t(m_columns));
    for (size_t index = row * size_t(m_columns); index < end; ++index) {
        if (std::none_of(m_cards.begin(), m_cards.end(),
                         [index](const Card& card) { return card.index == index && card.placed; })) {
            return false;
        }
    }
    return true;
}

void LazyCardGrid::buildAhead()
{
    // One pending timer is enough, as its run works out the wanted rows afresh.
    if (m_ahead && m_ahead->isActive()) {
        return;
    }
    m_ahead = clock().schedule(kAhead, false, this, [this] {
        m_aheadNow = true;
        place();
        m_aheadNow = false;
    });
}

// Completes a row by showing its parked cards and building the missing ones. True means something
// was added, which tells placeOnce() to measure the row.
bool LazyCardGrid::buildRow(size_t row)
{
    bool changed = false;
    const size_t end = std::min(m_count, (row + 1) * size_t(m_columns));
    for (size_t index = row * size_t(m_columns); index < end; ++index) {
        auto found = std::find_if(m_cards.begin(), m_cards.end(), [index](const Card& card) { return card.index == index; });
        if (found != m_cards.end() && found->placed) {
            continue;
        }
        changed = true;
        m_orderStale = true;
        if (found != m_cards.end()) {
            found->placed = true;
            found->widget->show();
            continue;
        }
        QWidget* widget = m_build(index, m_cellWidth);
        // setParent() hides a widget, so show() has to follow it.
        widget->setParent(this);
        // The key is kept as it was at building, for refresh() to compare.
        m_cards.push_back({widget, index, m_key(index), true, 0});
        widget->show();
    }
    return changed;
}

void LazyCardGrid::measure(size_t row)
{
    int height = 0;
    for (const Card& card : m_cards) {
        if (card.placed && card.index / size_t(m_columns) == row) {
            const int width = cellRect(card.index, 0, 0).width();
            // A card whose height depends on its width is asked at the exact width its cell will
            // have; the tallest card sets the row.
            height = std::max(height, card.widget->hasHeightForWidth() ? card.widget->heightForWidth(width)
                                                                        : card.widget->sizeHint().height());
        }
    }
    // Takes out any earlier measurement first, or the row would count twice in the average.
    forget(row);
    m_heights[row] = height;
    m_measuredSum += height;
    ++m_measuredRows;
}

QRect LazyCardGrid::cellRect(size_t index, int y, int height) const
{
    const int column = int(index % size_t(m_columns));
    // Both edges are rounded, not the width, so errors do not add up across columns. With cells of
    // 180.5 and a gap of 12, column 0 spans 0 to 181 and column 1 spans 193 to 373.
    const int left = int(std::lround(column * (m_cellWidth + m_gap)));
    const int right = int(std::lround(column * (m_cellWidth + m_gap) + m_cellWidth));
    const int x = isRightToLeft() ? width() - right : left;
    return {x, y, right - left, height};
}

void LazyCardGrid::layOut()
{
    std::vector<int> tops(m_heights.size() + 1, 0);
    for (size_t r = 0; r < m_heights.size(); ++r) {
        tops[r + 1] = tops[r] + heightOf(r) + m_gap;
    }
    // Cards are stored in the order they were built; orderTabs() needs them in index order.
    std::sort(m_cards.begin(), m_cards.end(), [](const Card& a, const Card& b) { return a.index < b.index; });
    for (const Card& card : m_cards) {
        if (card.placed) {
            const size_t row = card.index / size_t(m_columns);
            card.widget->setGeometry(cellRect(card.index, tops[row], heightOf(row)));
        }
    }
    if (m_orderStale) {
        m_orderStale = false;
        orderTabs();
    }
    // The last entry of tops includes a gap after the final row, which is taken off. Three rows of
    // 240, gaps of 12 and a bottom of 16 give 756 - 12 + 16 = 760.
    const int total = m_heights.empty() ? 0 : tops.back() - m_gap + m_bottom;
    if (total != minimumHeight()) {
        setMinimumHeight(total);
    }
}

// Chains the optional lead widget, then each placed card followed by its inner controls that
// accept Tab. It relies on the sort in layOut(), and runs only after cards were placed or parked.
void LazyCardGrid::orderTabs()
{
    QList<QWidget*> chain;
    if (QWidget* lead = m_tabLead ? m_tabLead() : nullptr) {
        chain.append(lead);
    }
    for (const Card& card : m_cards) {
        if (!card.placed) {
            continue;
        }
        chain.append(card.widget);
        for (QWidget* inner : card.widget->findChildren<QWidget*>()) {
            if (inner->focusPolicy() & Qt::TabFocus) {
                chain.append(inner);
            }
        }
    }
    for (qsizetype i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

// The average of the measured rows, rounded down: 250 and 261 give 255. It shifts as rows are
// measured, and with it the estimated length of the grid.
int LazyCardGrid::guess() const
{
    return m_measuredRows > 0 ? int(m_measuredSum / m_measuredRows) : kGuessedHeight;
}

} // namespace zarvo::editor_pieces
