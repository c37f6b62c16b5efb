/*
 * Draws a catalogue as cards and turns clicks and keys into taps and quantity changes. The view
 * works out each card's rectangle from its row and the grid, then hands it to the delegate, which
 * splits it with one geometry function used for both painting and hit testing, so what is drawn
 * and what is clicked agree. The delegate reads names, prices and quantities through the model and
 * reports changes by callback without storing them. A new quantity or picture shows once the model
 * is told and emits a change for that row. The scroll bar's value is the pixel offset shared by
 * painting, hit testing and scrolling.
 */
#include "features/till_catalog/view/product_card.h"

#include "core/helpers/money/halalas.h"
#include "features/till_catalog/application/pos_catalog_bloc.h"
#include "features/till_catalog/view/item_thumbnails.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {

constexpr double kPad = 10;
// The upper limit for both stepping and the dimmed plus, so the button looks disabled exactly when
// it does nothing.
constexpr int kMaxQuantity = 999;

// Reflects a box about the middle of `cell` and keeps its size. In a card from 0.5 to 239.5, a box
// from 10.5 to 82.5 moves to 157.5 to 229.5.
QRectF mirroredIn(const QRectF& box, const QRectF& cell, bool rtl)
{
    if (!rtl) {
        return box;
    }
    return QRectF(cell.left() + cell.right() - box.right(), box.top(), box.width(), box.height());
}

// Used for both the painted and the spoken price, so the two have the same amount text.
QString priceText(double price) { return Halalas::fromRiyals(price).text(); }

} // namespace

// Lays everything out left to right first and mirrors it at the end, so the sums need no case for
// direction. In a 240 by 140 wide cell without inset, the card runs from 0.5 to 239.5 and its
// inner box from 10.5 to 229.5. A picture of side 72 then puts the text at 92.5, and the name ends
// at 209.5, 117 wide.
ProductCardGeometry productCardGeometry(const QRect& cellRect, ProductCardForm form, bool rtl, double thumbSide,
                                        bool hasDescription, double inset)
{
    const QtySpec step = qtySpecOf(QtyStepperSize::sm);
    const QRectF cell(cellRect);
    ProductCardGeometry g;
    // The half pixel puts a one-pixel outline on whole pixels, so it is drawn sharp.
    g.card = cell.adjusted(inset + 0.5, inset + 0.5, -inset - 0.5, -inset - 0.5);
    const QRectF inner = g.card.adjusted(kPad, kPad, -kPad, -kPad);
    // The stepper sits at the bottom end: plus at the very end.
    const double stepTop = inner.bottom() - step.button;
    g.plus = QRectF(inner.right() - step.button, stepTop, step.button, step.button);
    g.value = QRectF(g.plus.left() - step.gap - step.middle, stepTop, step.middle, step.button);
    g.minus = QRectF(g.value.left() - step.gap - step.button, stepTop, step.button, step.button);
    double textLeft = inner.left();
    if (form == ProductCardForm::wide) {
        // The picture gives way to the stepper row below it, with 8 between them, but doesn't
        // shrink under 24. The narrow form ignores `thumbSide` and uses a fixed 65 by 70.
        const double side = std::max(24.0, std::min(thumbSide, inner.height() - step.button - 8));
        g.thumb = QRectF(inner.left(), inner.top(), side, side);
        textLeft = g.thumb.right() + 10;
        g.alert = QRectF(g.card.right() - 6 - 24, g.card.top() + 6, 24, 24);
        const double nameEnd = inner.right() - 20; // room for the alert mark
        g.name = QRectF(textLeft, inner.top(), std::max(0.0, nameEnd - textLeft), 40);
        g.price = QRectF(inner.left(), stepTop, std::max(0.0, g.minus.left() - 8 - inner.left()), step.button);
    } else {
        g.thumb = QRectF(inner.left(), inner.top() + (inner.height() - 70) / 2, 65, 70);
        textLeft = g.thumb.right() + 12;
        g.name = QRectF(textLeft, inner.top(), std::max(0.0, inner.right() - 22 - textLeft), 38);
        g.alert = QRectF(inner.right() - 18, inner.top() + 2, 18, 18);
        g.price = QRectF(textLeft, stepTop, std::max(0.0, g.minus.left() - 8 - textLeft), step.button);
    }
    g.description = hasDescription ? QRectF(textLeft, g.name.bottom() + 2, g.name.width(), 16) : QRectF();
    // The card itself isn't in this list: it is the axis the parts are mirrored about, and is the
    // same in both directions.
    for (QRectF* part : {&g.thumb, &g.name, &g.description, &g.price, &g.minus, &g.value, &g.plus, &g.alert}) {
        if (!part->isNull()) {
            *part = mirroredIn(*part, g.card, rtl);
        }
    }
    return g;
}

// ---- model ----

int CatalogItemsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_items.size(); }

void CatalogItemsModel::setItems(const PosItemList& items)
{
    // An equal list is still taken over, but no signal goes out and nothing repaints.
    if (items == m_items && items.size() == m_items.size()) {
        m_items = items;
        return;
    }
    // The changed rows must be worked out before `m_items` is replaced, and the signals must come
    // after it, because whoever receives them reads the new values back through the model.
    if (const std::optional<std::vector<int>> changed = items.changedSince(m_items)) {
        m_items = items;
        for (int row : *changed) {
            repaintRow(row);
        }
        return;
    }
    // A reset makes attached views drop their current index and selection, which the row-by-row
    // path above leaves alone.
    beginResetModel();
    m_items = items;
    ++m_resets;
    endResetModel();
}

void CatalogItemsModel::setLanguage(const QString& languageCode)
{
    if (languageCode == m_language) {
        return;
    }
    m_language = languageCode;
    // With no rows the last index would be row -1, which is not valid.
    if (!m_items.empty()) {
        Q_EMIT dataChanged(index(0), index(m_items.size() - 1));
    }
}

int CatalogItemsModel::rowOf(qint64 itemId) const { return m_items.rowOf(itemId); }

// The range check lets callers pass on the result of a lookup untested: a row outside the list is
// simply ignored.
void CatalogItemsModel::repaintRow(int row)
{
    if (row >= 0 && row < m_items.size()) {
        const QModelIndex at = index(row);
        Q_EMIT dataChanged(at, at);
    }
}

void CatalogItemsModel::quantitiesChanged(const QList<qint64>& itemIds)
{
    for (qint64 id : itemIds) {
        repaintRow(rowOf(id));
    }
}

void CatalogItemsModel::pictureArrived(qint64 itemId) { repaintRow(rowOf(itemId)); }

QString CatalogItemsModel::nameOf(int row) const { return PosCatalogBloc::displayName(m_items[row].name, m_language); }

// Trimmed, so a description of blanks counts as none and takes no line on the card.
QString CatalogItemsModel::descriptionOf(int row) const
{
    const std::optional<QString>& description = m_items[row].description;
    return description ? PosCatalogBloc::displayName(*description, m_language).trimmed() : QString();
}

QVariant CatalogItemsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size()) {
        return {};
    }
    const PosItemEntity& item = m_items[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case kNameRole:
        return nameOf(index.row());
    case Qt::AccessibleTextRole: {
        // "Dates box, 12.61 SAR, 2 in the order"
        const bool ar = m_language == QLatin1String("ar");
        QString text = nameOf(index.row()) + QStringLiteral(", ") + moneyInText(ar, priceText(item.price));
        const qint64 quantity = quantityOf(item.id);
        if (quantity > 0) {
            text += ar ? QStringLiteral("، %1 في الطلب").arg(quantity) : QStringLiteral(", %1 in the order").arg(quantity);
        }
        return text;
    }
    case kItemIdRole:
        return item.id;
    case kQuantityRole:
        return quantityOf(item.id);
    default:
        return {};
    }
}

// ---- delegate ----

ProductCardDelegate::ProductCardDelegate(ItemThumbnails* thumbnails, Actions actions, QObject* parent)
    : QStyledItemDelegate(parent), m_thumbnails(thumbnails), m_actions(std::move(actions))
{
}

// Only stores the values: it neither repaints nor informs the view. `cell` feeds the size hint
// alone, while the painted rectangle comes from the view's own grid, which is set separately.
void ProductCardDelegate::setForm(ProductCardForm form, QSize cell, double thumbSide, double inset)
{
    m_form = form;
    m_cell = cell;
    m_thumbSide = thumbSide;
    m_inset = inset;
}

QSize ProductCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return m_cell; }

// Must be given the same rectangle and direction as the paint, or the hit areas drift from the
// drawn buttons. The widened buttons are tested before the number, so they win wherever they reach
// into it.
int ProductCardDelegate::hitAt(const QRect& cell, const QPoint& point, bool rtl, bool hasDescription) const
{
    const ProductCardGeometry g = productCardGeometry(cell, m_form, rtl, m_thumbSide, hasDescription, m_inset);
    // The buttons take a little more than they show, as a finger would.
    if (g.minus.adjusted(-3, -3, 3, 3).contains(point)) {
        return -1;
    }
    if (g.plus.adjusted(-3, -3, 3, 3).contains(point)) {
        return 1;
    }
    if (g.value.contains(point)) {
        return 2; // the number between them does nothing
    }
    return 0;
}

// Hands the callback the new total, not the difference: plus at 2 reports 3, and minus at 1
// reports 0. At either limit nothing is reported.
void ProductCardDelegate::step(int row, qint64 quantity, int direction) const
{
    if (!m_actions.onQuantityChanged) {
        return;
    }
    if (direction < 0 && quantity <= 0) {
        return; // the minus is disabled at 0
    }
    if (direction > 0 && quantity >= kMaxQuantity) {
        return;
    }
    m_actions.onQuantityChanged(row, quantity + direction);
}

bool ProductCardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease) {
        // Presses are the view's (they make the card current).
        return event->type() == QEvent::MouseButtonDblClick;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint())) {
        return false;
    }
    // The model must be the catalogue model itself. With a proxy in between, this cast fails and
    // the click is left unhandled, just as the paint would draw nothing.
    const auto* items = qobject_cast<const CatalogItemsModel*>(model);
    if (!items) {
        return false;
    }
    const int row = index.row();
    const bool hasDescription = !items->descriptionOf(row).isEmpty();
    const int hit = hitAt(option.rect, mouse->position().toPoint(), option.direction == Qt::RightToLeft, hasDescription);
    if (hit == -1 || hit == 1) {
        // The quantity is read at the moment of the click, so the step starts from the present
        // cart and not from what was last painted.
        step(row, items->quantityOf(items->item(row).id), hit);
    } else if (hit == 0 && m_actions.onTap) {
        m_actions.onTap(row);
    }
    // Also true for the number between the buttons, so a click there is used up without doing
    // anything.
    return true;
}

// Paints from back to front: card, picture, texts, price, stepper, alert mark. The save and
// restore around it all keep one card's pen, brush and font from leaking into the next, as the
// view uses a single painter for all cards.
void ProductCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* items = qobject_cast<const CatalogItemsModel*>(index.model());
    if (!items) {
        return;
    }
    const QWidget* view = option.widget;
    const ColorScheme scheme = colorScheme(view);
    const TextTheme texts = textTheme(view);
    const PosItemEntity& item = items->item(index.row());
    const qint64 quantity = items->quantityOf(item.id);
    const QString name = items->nameOf(index.row());
    const QString description = items->descriptionOf(index.row());
    const bool rtl = option.direction == Qt::RightToLeft;
    const ProductCardGeometry g = productCardGeometry(option.rect, m_form, rtl, m_thumbSide, !description.isEmpty(), m_inset);
    const bool current = option.state & QStyle::State_HasFocus;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(g.card, 12, 12);
    painter->fillPath(card, scheme.surfaceContainerLowestOr());
    painter->setPen(QPen(current ? scheme.primary : scheme.outlineVariant, current ? 2 : 1));
    painter->drawPath(card);

    // The picture, or its placeholder while it comes (and when there is none).
    QPainterPath thumb;
    thumb.addRoundedRect(g.thumb, 10, 10);
    // This call is also what starts a fetch, so only painted cards ask for pictures. The returned
    // pointer is used within this paint and not kept.
    const QImage* picture = item.image && m_thumbnails ? m_thumbnails->picture(item.id, *item.image) : nullptr;
    if (picture) {
        painter->save();
        painter->setClipPath(thumb);
        // Fills the box and lets the clip cut what hangs over: a 100 by 50 picture in a 72 by 72
        // box is drawn 144 by 72, losing 36 on each side.
        const QSizeF scaled = QSizeF(picture->size()).scaled(g.thumb.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(g.thumb.center().x() - scaled.width() / 2, g.thumb.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        painter->drawImage(target, *picture);
        painter->restore();
    } else {
        painter->fillPath(thumb, scheme.surfaceContainerHighOr());
        const double glyph = std::min(g.thumb.width(), g.thumb.height()) * 0.4;
        paintStrokeIcon(*painter, AppGlyphs::image(),
                        QRectF(g.thumb.center().x() - glyph / 2, g.thumb.center().y() - glyph / 2, glyph, glyph),
                        scheme.outline, 1.5);
    }

    // Absolute: the painter takes the application's direction and would
    // mirror a bare AlignRight back to the far side of the card.
    const Qt::Alignment start = startAlignment(rtl);
    // The name: two lines at most, the second elided.
    const QFont nameFont = (m_form == ProductCardForm::wide ? texts.titleSmall().withWeight(600)
                                                            : texts.titleSmall().withWeight(700))
                               .font();
    painter->setFont(nameFont);
    painter->setPen(scheme.onSurface);
    const QFontMetrics nameMetrics(nameFont);
    const int lineHeight = nameMetrics.height();
    QString firstLine = name;
    QString secondLine;
    if (nameMetrics.horizontalAdvance(name) > g.name.width()) {
        // Break at the last space that fits.
        int cut = name.size();
        // Goes back one space at a time, or one character when no space is left. If only "Dates
        // box" of "Dates box large" fits, `cut` goes from 15 to 9 and "large" becomes the second
        // line. Each turn makes `cut` smaller, so the loop ends.
        while (cut > 0 && nameMetrics.horizontalAdvance(name.left(cut)) > g.name.width()) {
            const int space = name.lastIndexOf(u' ', cut - 1);
            cut = space > 0 ? space : cut - 1;
        }
        // At least one character stays on the first line, even when the box is too narrow for it;
        // the elision below deals with the rest.
        firstLine = name.left(std::max(cut, 1));
        secondLine = name.mid(firstLine.size()).trimmed();
    }
    painter->drawText(QRectF(g.name.left(), g.name.top(), g.name.width(), lineHeight), start | Qt::AlignVCenter,
                      nameMetrics.elidedText(firstLine, Qt::ElideRight, int(g.name.width())));
    if (!secondLine.isEmpty()) {
        painter->drawText(QRectF(g.name.left(), g.name.top() + lineHeight, g.name.width(), lineHeight),
                          start | Qt::AlignVCenter, nameMetrics.elidedText(secondLine, Qt::ElideRight, int(g.name.width())));
    }
    if (!description.isEmpty()) {
        const QFont font = texts.bodySmall().font();
        painter->setFont(font);
        painter->setPen(scheme.outline);
        // Only the left edge and the width come from the geometry. The top follows the lines
        // actually drawn: with a line height of 18 the description starts 20 below the name's top
        // after one line, and 38 after two.
        const double top = g.name.top() + lineHeight * (secondLine.isEmpty() ? 1 : 2) + 2;
        painter->drawText(QRectF(g.description.left(), top, g.description.width(), 16), start | Qt::AlignVCenter,
                          QFontMetrics(font).elidedText(description, Qt::ElideRight, int(g.description.width())));
    }

    // The kit's price at the start of its box: the amount as one
    // left-to-right run and the riyal sign at the reading end.
    const QFont priceFont = texts.titleSmall().withWeight(700).font();
    const QString price = priceText(item.price);
    constexpr double kSign = 12;
    // The width is measured first so that the price can be set against the reading start of its
    // box, which is the right edge in right-to-left.
    const double priceWidth = SarPrice::paintedWidth(price, priceFont, kSign);
    SarPrice::paint(*painter, atStart(g.price, priceWidth, 0, rtl), price, priceFont, scheme.primary,
                    rtl ? Qt::RightToLeft : Qt::LeftToRight, kSign);

    // The stepper: minus (a bin at 1, dimmed at 0), the quantity, plus.
    const QtySpec stepper = qtySpecOf(QtyStepperSize::sm);
    // At 1 the next minus empties the line, so the button shows a bin in the error colour. At 0
    // the bar is dimmed, matching the step that is refused there.
    const bool trash = quantity == 1;
    QPainterPath minus;
    minus.addRoundedRect(g.minus, stepper.radius, stepper.radius);
    painter->fillPath(minus, trash ? withAlpha(scheme.error, 0.06) : withAlpha(scheme.surfaceContainerHighestOr(), 0.5));
    const QColor minusInk = trash ? scheme.error : (quantity <= 0 ? withAlpha(scheme.onSurface, 0.38) : scheme.onSurface);
    const QRectF minusGlyph(g.minus.center().x() - stepper.icon / 2, g.minus.center().y() - stepper.icon / 2, stepper.icon, stepper.icon);
    if (trash) {
        paintStrokeIcon(*painter, minusGlyph, AppGlyphs::trash(), minusInk, 1.8);
    } else {
        painter->setPen(QPen(minusInk, 1.8, Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(QPointF(minusGlyph.left() + 3, minusGlyph.center().y()),
                          QPointF(minusGlyph.right() - 3, minusGlyph.center().y()));
    }
    QPainterPath plus;
    plus.addRoundedRect(g.plus, stepper.radius, stepper.radius);
    painter->fillPath(plus, quantity >= kMaxQuantity ? withAlpha(scheme.onSurface, 0.38) : scheme.onSurface);
    painter->setPen(QPen(scheme.surface, 1.8, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = g.plus.center();
    const double half = stepper.icon * 0.35;
    painter->drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()));
    painter->drawLine(QPointF(c.x(), c.y() - half), QPointF(c.x(), c.y() + half));
    painter->setFont(texts.labelMedium().withWeight(700).font());
    painter->setPen(scheme.onSurface);
    painter->drawText(g.value, Qt::AlignCenter, QString::number(quantity));

    if (item.hasAlert()) {
        const double size = m_form == ProductCardForm::wide ? 16 : 14;
        // The circle is 4 larger than the icon on each side, and the icon is drawn by taking those
        // 4 off again. In the wide form that gives 16 + 8 = 24, exactly the alert box.
        const QRectF mark(g.alert.center().x() - size / 2 - 4, g.alert.center().y() - size / 2 - 4, size + 8, size + 8);
        const QColor warning = colors(view).warning;
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(warning, 0.12));
        painter->drawEllipse(mark);
        paintStrokeIcon(*painter, mark.adjusted(4, 4, -4, -4), AppGlyphs::warningTriangle(), warning, 1.6);
    }
    painter->restore();
}

// ---- view ----

ProductCardsView::ProductCardsView(QWidget* parent) : QListView(parent)
{
    useKitScrollBars(this);
    setUniformItemSizes(true);
    // Clicks and arrow keys move the current index without selecting, and the delegate shows the
    // current card by a stronger outline.
    setSelectionMode(QAbstractItemView::NoSelection);
    // No editor opens, yet clicks still reach the delegate, because the view offers it each event
    // before looking at the edit triggers.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ProductCardsView::setGrid(const Grid& grid)
{
    Grid made = grid;
    // Columns and pitch are divisors in the placement code, so both are kept at 1 or more. The
    // comparison comes after this, so repeating a grid that needed raising is still seen as no
    // change.
    made.columns = std::max(1, made.columns);
    made.pitch = made.pitch.expandedTo(QSize(1, 1));
    if (made == m_grid) {
        return;
    }
    m_grid = made;
    // The scroll range has to follow the new grid, since a different number of columns changes the
    // content height.
    updateGeometries();
    viewport()->update();
}

// Gives 0 without a model, and the row loops below rely on that: an empty range means the model is
// not touched.
int ProductCardsView::count() const { return model() ? model()->rowCount(rootIndex()) : 0; }

QRect ProductCardsView::cardRect(int row) const
{
    const int column = row % m_grid.columns;
    const int line = row / m_grid.columns;
    QRect rect(QPoint(m_grid.inset.x() + column * m_grid.pitch.width(), m_grid.inset.y() + line * m_grid.pitch.height()),
               m_grid.card);
    if (isRightToLeft()) {
        rect.moveLeft(viewport()->width() - rect.left() - rect.width());
    }
    return rect;
}

int ProductCardsView::contentHeight() const
{
    // Rounds up, so a part-filled last line counts in full: 10 cards in 4 columns make 3 lines.
    const int lines = (count() + m_grid.columns - 1) / m_grid.columns;
    return lines * m_grid.pitch.height();
}

std::pair<int, int> ProductCardsView::rowsIn(int top, int bottom) const
{
    const int n = count();
    if (n == 0 || bottom <= top) {
        return {0, -1};
    }
    const int h = m_grid.pitch.height();
    const int firstLine = std::max(0, (top - m_grid.inset.y()) / h);
    const int lastLine = std::max(0, (bottom - 1) / h);
    return {std::min(n - 1, firstLine * m_grid.columns), std::min(n - 1, (lastLine + 1) * m_grid.columns - 1)};
}

int ProductCardsView::verticalOffset() const { return verticalScrollBar()->value(); }

// In viewport coordinates, with the scroll offset taken off. An index that isn't a row of this
// list gives an empty rectangle, which `scrollTo` takes as nothing to do.
QRect ProductCardsView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.parent() != rootIndex() || index.row() >= count()) {
        return {};
    }
    return cardRect(index.row()).translated(0, -verticalOffset());
}

// Looks through the one line of cards at that height. A point in the gap between two cards gives
// an invalid index.
QModelIndex ProductCardsView::indexAt(const QPoint& point) const
{
    const int y = point.y() + verticalOffset();
    const auto [first, last] = rowsIn(y, y + 1);
    for (int row = first; row <= last; ++row) {
        if (cardRect(row).contains(point.x(), y)) {
            return model()->index(row, modelColumn(), rootIndex());
        }
    }
    return {};
}

void ProductCardsView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Already relative to the viewport, so each case below adds a distance to the bar's present
    // value. The bar itself keeps the result within its range.
    const QRect rect = visualRect(index);
    if (rect.isEmpty()) {
        return;
    }
    const int height = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    switch (hint) {
    case PositionAtTop:
        bar->setValue(bar->value() + rect.top());
        break;
    case PositionAtBottom:
        bar->setValue(bar->value() + rect.bottom() - height + 1);
        break;
    case PositionAtCenter:
        bar->setValue(bar->value() + rect.center().y() - height / 2);
        break;
    case EnsureVisible:
        if (rect.top() < 0) {
            bar->setValue(bar->value() + rect.top());
        } else if (rect.bottom() >= height) {
            // The smaller distance wins, so a card taller than the viewport shows its top. In a
            // viewport 400 high, a card from 350 to 489 scrolls by 90 and ends on the last visible
            // pixel.
            bar->setValue(bar->value() + std::min(rect.top(), rect.bottom() - height + 1));
        }
        break;
    }
}

void ProductCardsView::doItemsLayout()
{
    // Nothing to lay out: the places follow from the grid. Only the scroll
    // range and the paint are brought up to date.
    QAbstractItemView::doItemsLayout();
}

void ProductCardsView::updateGeometries()
{
    QScrollBar* bar = verticalScrollBar();
    const int height = viewport()->height();
    bar->setSingleStep(m_grid.pitch.height());
    bar->setPageStep(std::max(1, height));
    // Three lines of 150 in a viewport 400 high give a range of 0 to 50. Content that fits gives 0
    // and can't scroll.
    bar->setRange(0, std::max(0, contentHeight() - height));
    horizontalScrollBar()->setRange(0, 0);
    // Passes over QListView's version, which would set the bars from its own item layout, one that
    // this view doesn't make.
    QAbstractItemView::updateGeometries();
}

void ProductCardsView::scrollContentsBy(int dx, int dy) { QAbstractItemView::scrollContentsBy(dx, dy); }

void ProductCardsView::paintEvent(QPaintEvent* event)
{
    if (!model() || !itemDelegate()) {
        return;
    }
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QRect area = event->rect();
    // `bottom()` is the last row of pixels inside the area, while the band ends before its second
    // value, hence the + 1.
    const auto [first, last] = rowsIn(area.top() + verticalOffset(), area.bottom() + 1 + verticalOffset());
    const QModelIndex current = currentIndex();
    const bool focused = hasFocus();
    const QStyle::State base = option.state & ~(QStyle::State_HasFocus | QStyle::State_Selected | QStyle::State_MouseOver);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        option.rect = visualRect(index);
        if (!option.rect.intersects(area)) {
            continue;
        }
        // Starts afresh for every card, because the option is reused and the focus flag of one
        // card would otherwise carry over to those after it.
        option.state = base;
        if (focused && index == current) {
            option.state |= QStyle::State_HasFocus;
        }
        if (selectionModel() && selectionModel()->isSelected(index)) {
            option.state |= QStyle::State_Selected;
        }
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

QModelIndex ProductCardsView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int n = count();
    if (n == 0) {
        return {};
    }
    const QModelIndex current = currentIndex();
    // With no current card, any movement key begins at the first one.
    if (!current.isValid()) {
        return model()->index(0, modelColumn(), rootIndex());
    }
    const int row = current.row();
    const int across = m_grid.columns;
    // Left and right as seen: the reading start is on the right in Arabic.
    const int forward = isRightToLeft() ? -1 : 1;
    // Whole lines in sight times the columns, at least one line: 400 high at a pitch of 150 and 4
    // columns moves by 8 cards, which keeps the column.
    const int page = std::max(1, viewport()->height() / m_grid.pitch.height()) * across;
    int next = row;
    switch (action) {
    case MoveLeft:
        next = row - forward;
        break;
    case MoveRight:
        next = row + forward;
        break;
    case MoveUp:
        next = row - across;
        break;
    case MoveDown:
        next = row + across;
        break;
    case MoveNext:
        next = row + 1;
        break;
    case MovePrevious:
        next = row - 1;
        break;
    case MoveHome:
        next = 0;
        break;
    case MoveEnd:
        next = n - 1;
        break;
    case MovePageUp:
        next = row - page;
        break;
    case MovePageDown:
        next = row + page;
        break;
    }
    if (next < 0 || next >= n) {
        // Past the first or the last card: stay, except a page or a line
        // down from a short last line, which lands on the last card.
        next = (action == MovePageDown || action == MoveDown) && row / across < (n - 1) / across ? n - 1
               : action == MovePageUp                                                            ? 0
                                                                                                 : row;
    }
    return model()->index(next, modelColumn(), rootIndex());
}

// `rect` is in viewport coordinates and may have been dragged backwards, so it is normalised
// before the band is taken from it.
void ProductCardsView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (!selectionModel()) {
        return;
    }
    QItemSelection selection;
    const QRect normal = rect.normalized();
    const auto [first, last] = rowsIn(normal.top() + verticalOffset(), normal.bottom() + 1 + verticalOffset());
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        if (visualRect(index).intersects(normal)) {
            selection.select(index, index);
        }
    }
    // Called even when no card was met, so a command that clears the old selection still takes
    // effect.
    selectionModel()->select(selection, command);
}

QRegion ProductCardsView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const QRect seen = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const QRect rect = visualRect(model()->index(row, modelColumn(), rootIndex()));
            // Cards scrolled out of sight are left out, which keeps the region to what can need
            // repainting.
            if (rect.intersects(seen)) {
                region += rect;
            }
        }
    }
    return region;
}

void ProductCardsView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // A held key activates once: its repeats fail this test and go to the base class with the
    // other keys. A handled key is not passed on, whether or not a callback is set.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentIndex().isValid() &&
        !event->isAutoRepeat()) {
        if (onActivate) {
            onActivate(currentIndex().row());
        }
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace zarvo
