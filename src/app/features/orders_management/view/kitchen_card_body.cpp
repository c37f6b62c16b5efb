/*
 * Lays out the body of a kitchen order card as a flat list of positioned pieces, then paints that
 * list. The layout stacks the details, a divider and the item rows from the start edge, and
 * mirrors the boxes as its last step on a right-to-left card. Painting computes no positions of
 * its own, so a change of width, direction, language, font or order needs a new layout first.
 * Colours are looked up while painting, so a new colour scheme needs only a repaint. List order is
 * paint order: a background must be added before what lies on it.
 */
#include "features/orders_management/view/kitchen_card_body.h"

#include "ui/layout/mirroring.h"

#include "features/orders_management/view/order_glyphs.h"
#include "features/orders_management/view/orders_texts.h"
#include "features/orders_management/view/orders_view_logic.h"
#include "features/orders_management/view/orders_view_style.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/kit_label.h"
#include "ui/common/text_helpers.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <map>

namespace zarvo {

// Letters of one direction alone decide: "Ali" reads left to right even on a right-to-left card.
// With both kinds, or with neither as in "123", the card's own direction is used.
Qt::LayoutDirection readingDirectionOf(const QString& text, bool rtl)
{
    bool ltr = false;
    bool rtlLetters = false;
    for (const QChar c : text) {
        const QChar::Direction direction = c.direction();
        ltr = ltr || direction == QChar::DirL;
        rtlLetters = rtlLetters || direction == QChar::DirR || direction == QChar::DirAL;
    }
    if (ltr != rtlLetters) {
        return rtlLetters ? Qt::RightToLeft : Qt::LeftToRight;
    }
    return rtl ? Qt::RightToLeft : Qt::LeftToRight;
}

namespace {

constexpr double kIcon = 14;
constexpr double kIconGap = 4;
// A chip's stored box covers its label only. The painted background reaches past it by these
// insets on each side, so layout, clipping and painting must all use the same two values.
constexpr double kChipInsetX = 8;
constexpr double kChipInsetY = 4;
// The badge's height and its least width, and also the least height of an item row.
constexpr double kBadge = 26;

// Every card asks for the same few glyphs: made once.
const StrokeIcon& glyph(const char* name)
{
    // Entries are never removed and std::map does not move its nodes, so a returned reference
    // stays good as more glyphs are added. There is no lock: call it from the GUI thread only.
    static std::map<QString, StrokeIcon> made;
    const QString key = QString::fromLatin1(name);
    auto found = made.find(key);
    if (found == made.end()) {
        found = made.emplace(key, orderGlyph(key)).first;
    }
    return found->second;
}

// Lays the pieces out from the start edge (x = 0) down; `mirror` turns them
// for a right-to-left card at the end.
class Builder {
public:
    // The working width is never below 0, while the finished body keeps the width as given. The
    // note line is 1.35 times the label size, so a size of 12 would give lines of 16.2.
    Builder(const QWidget* card, int width) : m_card(card), m_rtl(card->isRightToLeft()), m_width(std::max(0, width))
    {
        const TextTheme& theme = textTheme(card);
        m_label = theme[TextRole::labelMedium].font();
        m_body = theme[TextRole::bodyMedium].font();
        m_chip = theme[TextRole::labelSmall].withWeight(600).font();
        m_quantity = theme[TextRole::labelMedium].withWeight(700).font();
        m_noteLine = theme[TextRole::labelMedium].size * 1.35;
        m_out.width = width;
    }

    // Nothing else moves the cursor. The methods that add pieces take an explicit top and leave
    // the cursor alone, so the caller must pass on the height they return or the next piece lands
    // on top of them.
    void gap(double space) { m_y += space; }
    [[nodiscard]] double width() const { return m_width; }
    [[nodiscard]] double y() const { return m_y; }
    [[nodiscard]] bool empty() const { return m_out.pieces.empty(); }
    [[nodiscard]] const QFont& label() const { return m_label; }
    [[nodiscard]] const QFont& body() const { return m_body; }
    [[nodiscard]] const QFont& chipFont() const { return m_chip; }
    [[nodiscard]] double noteLine() const { return m_noteLine; }

    // One line of `text` as a label lays it out: a fallback face (Arabic)
    // may make it taller than the font's own.
    [[nodiscard]] double lineHeight(const QFont& font, const QString& text) const
    {
        // The huge rectangle keeps the measurement from being limited by any width. The ink
        // overflow is added here and taken off again when the line is painted, so the two must
        // stay in step.
        const InkOverflow ink = inkOverflow(font);
        return QFontMetrics(font, m_card).boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::TextSingleLine, text).height()
               + ink.above + ink.below;
    }
    [[nodiscard]] double advance(const QFont& font, const QString& text) const
    {
        // Rounded up so that a text given exactly its own advance is not cut for a fraction: 40.2
        // becomes 41.
        return std::ceil(sharedAdvance(font, text, m_card));
    }

    // A one-line text at `x` in at most `room`; cut with "…" unless `whole`.
    KitchenBodyPiece& line(const QString& role, const QString& text, const QFont& font, KitchenBodyPiece::Ink ink,
                           double x, double top, double room, double height, bool whole = false)
    {
        KitchenBodyPiece piece;
        piece.role = role;
        piece.full = text;
        piece.font = font;
        piece.ink = ink;
        piece.direction = readingDirectionOf(text, m_rtl);
        const double natural = advance(font, text);
        room = std::max(0.0, room);
        piece.shown = whole || natural <= room ? text
                                               : QFontMetrics(font, m_card).elidedText(text, Qt::ElideRight, int(room));
        // A text that was cut takes the whole room, a shorter one only its own width, so whatever
        // follows can start from the box's right edge. With `whole` the room is ignored, and the
        // caller has to reserve the space.
        const double drawn = whole ? natural : std::min(room, natural);
        piece.box = QRectF(x, top, drawn, height);
        return add(std::move(piece));
    }

    // A text wrapped in `room` from `top`; returns its height.
    double wrapped(const QString& role, const QString& text, const QFont& font, KitchenBodyPiece::Ink ink, double x,
                   double top, double room, double minLine = 0)
    {
        KitchenBodyPiece piece;
        piece.role = role;
        piece.full = text;
        piece.shown = text;
        piece.font = font;
        piece.ink = ink;
        piece.direction = readingDirectionOf(text, m_rtl);
        piece.row = m_row;
        const InkOverflow overflow = inkOverflow(font);
        auto lines = std::make_shared<QTextLayout>(text, font);
        // The absolute flag stops Qt from swapping left and right by text direction. A Latin text
        // on a right-to-left card therefore still starts at the card's right edge.
        QTextOption option(Qt::AlignAbsolute | startAlignment(m_rtl));
        // A single word wider than the room is broken inside instead of running out of the card.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTextDirection(piece.direction);
        lines->setTextOption(option);
        lines->setCacheEnabled(true);
        // Keeps the line width positive on a card narrower than the indent in front of the text.
        room = std::max(1.0, room);
        double at = overflow.above;
        double natural = 0;
        lines->beginLayout();
        for (QTextLine next = lines->createLine(); next.isValid(); next = lines->createLine()) {
            next.setLineWidth(room);
            // A line lower than `minLine` is centred in it: with height 14 and a minimum of 20 it
            // sits 3 down and the next line starts 20 further. A taller line keeps its own height.
            next.setPosition(QPointF(0, at + std::max(0.0, (minLine - next.height()) / 2)));
            at += std::max(next.height(), minLine);
            natural = std::max(natural, next.naturalTextWidth());
        }
        lines->endLayout();
        const double height = at + overflow.below;
        piece.lines = std::move(lines);
        // `room` is the full width the lines were aligned in and gives the point they are drawn
        // from; `box` is only as wide as the longest line. Both are kept because aligned lines
        // drawn from `box` would be shifted.
        piece.room = QRectF(x, top, room, height);
        piece.box = QRectF(x, top, std::min(room, std::ceil(natural)), height);
        add(std::move(piece));
        return height;
    }

    void icon(const char* name, double x, double top, KitchenBodyPiece::Ink ink)
    {
        KitchenBodyPiece piece;
        piece.kind = KitchenBodyPiece::Kind::icon;
        piece.role = QString::fromLatin1(name);
        piece.icon = glyph(name);
        piece.ink = ink;
        piece.box = QRectF(x, top, kIcon, kIcon);
        add(std::move(piece));
    }

    // A rounded tone chip; its label cut to the room when wider.
    KitchenBodyPiece& chip(const QString& role, const QString& text, OrderTone tone, double x, double top, double room)
    {
        // The piece is already in the list when line() returns, so its kind and tone are set
        // through the reference. A chip at x = 0 with a room of 80 gets a label box starting at 8
        // and at most 64 wide.
        KitchenBodyPiece& piece = line(role, text, m_chip, KitchenBodyPiece::Ink::onSurface, x + kChipInsetX,
                                       top + kChipInsetY, room - 2 * kChipInsetX, lineHeight(m_chip, text));
        piece.kind = KitchenBodyPiece::Kind::chip;
        piece.tone = tone;
        return piece;
    }
    [[nodiscard]] double chipWidth(const QString& text) const { return advance(m_chip, text) + 2 * kChipInsetX; }
    [[nodiscard]] double chipHeight(const QString& text) const { return lineHeight(m_chip, text) + 2 * kChipInsetY; }

    // Its index, for a box placed later.
    size_t shape(KitchenBodyPiece::Kind kind, const QString& role, const QRectF& box)
    {
        KitchenBodyPiece piece;
        piece.kind = kind;
        piece.role = role;
        piece.box = box;
        add(std::move(piece));
        // An index stays valid while more pieces are added, which a reference may not.
        return m_out.pieces.size() - 1;
    }
    void setBox(size_t index, const QRectF& box) { m_out.pieces[index].box = box; }

    // A quantity badge; returns its width.
    double badge(const QString& quantity, double top)
    {
        // A number 8 wide would need 20 and gets the minimum of 26; one 20 wide gets 32.
        const double width = std::max(kBadge, advance(m_quantity, quantity) + 12);
        KitchenBodyPiece piece;
        piece.kind = KitchenBodyPiece::Kind::badge;
        piece.role = QStringLiteral("quantity");
        piece.full = piece.shown = quantity;
        piece.font = m_quantity;
        piece.direction = Qt::LeftToRight;
        piece.box = QRectF(0, top, width, kBadge);
        add(std::move(piece));
        return width;
    }

    void startRow(double top)
    {
        // The row number is the count of tops so far, so the first item is row 0. Pieces added
        // before any row carry -1, because add() stamps the current row on each piece.
        m_row = int(m_out.rowTops.size());
        m_out.rowTops.append(top);
    }

    KitchenBody finish(double height)
    {
        // Call this once and last: the body is moved out of the builder, and any box set
        // afterwards would miss the mirroring.
        m_out.height = height;
        if (m_rtl) {
            // On a width of 118, a text at x = 18 with a room of 100 and a box of 60 ends with the
            // room at 0 and the box at 40. Both right edges then meet at 100, where the
            // right-aligned lines start.
            const auto flip = [this](QRectF& box) { box.moveLeft(m_width - box.left() - box.width()); };
            for (KitchenBodyPiece& piece : m_out.pieces) {
                flip(piece.box);
                if (piece.lines) {
                    flip(piece.room);
                }
            }
        }
        return std::move(m_out);
    }

private:
    KitchenBodyPiece& add(KitchenBodyPiece piece)
    {
        piece.row = m_row;
        m_out.pieces.push_back(std::move(piece));
        // Use the reference before adding another piece, since growing the list may move its
        // elements.
        return m_out.pieces.back();
    }

    const QWidget* m_card;
    bool m_rtl;
    double m_width;
    double m_y = 0;
    int m_row = -1;
    QFont m_label;
    QFont m_body;
    QFont m_chip;
    QFont m_quantity;
    double m_noteLine = 0;
    KitchenBody m_out;
};

using Ink = KitchenBodyPiece::Ink;

// An icon, then a name cut to what is left, then (when there is one) a
// phone that is never cut, all on one line at `top`; returns its height.
double personLine(Builder& b, const char* glyph, const QString& role, const QString& name, const QString& phoneRole,
                  const QString& phone, double top)
{
    const double nameHeight = b.lineHeight(b.label(), name);
    const double phoneHeight = phone.isEmpty() ? 0 : b.lineHeight(b.label(), phone);
    // The tallest of icon, name and phone sets the line's height, and the others are centred in
    // it.
    const double height = std::max({kIcon, nameHeight, phoneHeight});
    // The phone's space is taken first and the name gets the rest. A phone 80 wide reserves 10 +
    // 14 + 4 + 80 = 108, so on a card of 200 the name has 200 - 18 - 108 = 74.
    const double phoneWidth = phone.isEmpty() ? 0 : 10 + kIcon + kIconGap + b.advance(b.label(), phone);
    b.icon(glyph, 0, top + (height - kIcon) / 2, Ink::outline);
    const double nameX = kIcon + kIconGap;
    const KitchenBodyPiece& drawn = b.line(role, name, b.label(), Ink::onSurface, nameX, top + (height - nameHeight) / 2,
                                           b.width() - nameX - phoneWidth, nameHeight);
    if (!phone.isEmpty()) {
        // The phone follows the name as drawn, not the card's far edge: a name 30 wide ends at 48
        // and puts the phone icon at 58. This must be read before the next piece is added, as
        // `drawn` points into the list.
        const double phoneX = drawn.box.right() + 10;
        b.icon("phone", phoneX, top + (height - kIcon) / 2, Ink::outline);
        b.line(phoneRole, phone, b.label(), Ink::outline, phoneX + kIcon + kIconGap, top + (height - phoneHeight) / 2,
               b.advance(b.label(), phone), phoneHeight, true);
    }
    return height;
}

} // namespace

KitchenBody layoutKitchenBody(const OrderEntity& order, int width, const QWidget* card)
{
    Builder b(card, width);
    const bool arabic = isAr(card);
    // The details, those that apply.
    if (const SubOrderDetails* sub = order.sub(); sub && sub->parentSummary) {
        b.gap(6);
        const QString text = textIn(card, OrdersTexts::parentOrder()) + u' ' +
                             parentOrderRef(*sub->parentSummary, arabic);
        b.icon("tree", 0, b.y(), Ink::outline);
        // Icon and text share the same top, because the cursor moves only after wrapped() has
        // returned. It moves by the taller of the two, so a text of several lines pushes down what
        // follows.
        b.gap(std::max(kIcon, b.wrapped(QStringLiteral("parent"), text, b.label(), Ink::outline, kIcon + kIconGap, b.y(),
                                        b.width() - kIcon - kIconGap)));
    }
    if (const MainOrderDetails* main = order.main()) {
        b.gap(6);
        const QString phone = phoneText(main->customer.phoneNumber);
        b.gap(personLine(b, "person", QStringLiteral("customer"), main->customer.fullName, QStringLiteral("phone"), phone,
                         b.y()));
        b.gap(8);
        // Chips wrap: 6 between chips, 4 between lines.
        std::vector<std::tuple<QString, QString, OrderTone>> chips;
        if (main->shippingMethod) {
            chips.emplace_back(QStringLiteral("shipping"), shippingMethodLabel(main->shippingMethod, arabic, true),
                               OrderTone::info);
        }
        chips.emplace_back(QStringLiteral("payment"), paymentMethodLabel(main->paymentMethod, arabic, true),
                           OrderTone::brand);
        double x = 0;
        double lineHeight = 0;
        for (const auto& [role, text, tone] : chips) {
            // A chip wider than the card is held to the card's width, and its label is cut to fit.
            const double chipWidth = std::min(b.chipWidth(text), b.width());
            // The check on x keeps a first chip from leaving an empty line above it. On a card of
            // 200, chips of 120 and 90 take two lines: the second would end at 126 + 90 = 216.
            if (x > 0 && x + chipWidth > b.width()) {
                b.gap(lineHeight + 4);
                x = 0;
                lineHeight = 0;
            }
            const double height = b.chipHeight(text);
            b.chip(role, text, tone, x, b.y(), chipWidth);
            x += chipWidth + 6;
            lineHeight = std::max(lineHeight, height);
        }
        // Only the last line's height is still to be added here; earlier lines were counted when
        // the chips wrapped.
        b.gap(lineHeight);
    }
    const std::optional<Json> driver = order.main() ? order.main()->driver : order.sub() ? order.sub()->driver : std::nullopt;
    // The phone lookup dereferences `driver` inside this block, so it relies on orderDriverName
    // giving an empty name when there is no driver.
    if (const QString name = orderDriverName(driver); !name.isEmpty()) {
        b.gap(6);
        b.gap(personLine(b, "truck", QStringLiteral("driver"), name, QStringLiteral("driverPhone"),
                         phoneText(orderDriverPhone(*driver)), b.y()));
    }
    const std::optional<QString> note = order.main() ? order.main()->note : order.sub() ? order.sub()->note : std::nullopt;
    if (note && !note->trimmed().isEmpty()) {
        b.gap(8);
        const double top = b.y();
        // The text starts at 8 + 14 + 6 = 28 and leaves 8 free at the end, so a card of 200 gives
        // it 164.
        const double textX = 8 + kIcon + 6;
        // The box goes first, under its text; its height is known once the text is laid out.
        const size_t box = b.shape(KitchenBodyPiece::Kind::noteBox, QStringLiteral("noteBox"), {});
        b.icon("notes", 8, top + 8, Ink::info);
        const double textHeight = b.wrapped(QStringLiteral("note"), note->trimmed(), b.label(), Ink::onSurface, textX,
                                            top + 8, b.width() - textX - 8, b.noteLine());
        // 16 is the padding of 8 above and 8 below: a text 40 high gives a box of 56, while one
        // lower than the icon gives 30.
        const double height = 16 + std::max(kIcon, textHeight);
        b.setBox(box, QRectF(0, top, b.width(), height));
        b.gap(height);
    }
    // Then a divider and the item lines, 8 apart.
    b.gap(10);
    b.shape(KitchenBodyPiece::Kind::divider, QStringLiteral("divider"), QRectF(0, b.y(), b.width(), 1));
    // One for the divider's own thickness and 10 of space below it. An order without items still
    // gets both and ends here.
    b.gap(11);
    bool first = true;
    for (const OrderItemEntity& item : order.items) {
        if (!first) {
            b.gap(8);
        }
        first = false;
        const double top = b.y();
        b.startRow(top);
        // With the smallest badge the text starts at 36. A wider quantity moves the start for its
        // own row only, so item names need not line up.
        const double textX = b.badge(QString::number(item.quantity), top) + 10;
        const double room = b.width() - textX;
        double height = b.wrapped(QStringLiteral("item"), bilingualIn(item.name, arabic), b.body(), Ink::onSurface, textX,
                                  top, room);
        QString extra = lineOptionSpans(item.modifiers, arabic).text;
        if (item.note && !item.note->trimmed().isEmpty()) {
            extra += (extra.isEmpty() ? QString() : QStringLiteral(" · ")) + item.note->trimmed();
        }
        if (!extra.isEmpty()) {
            // The extras go 2 below the name, using the height from before the addition. A name 20
            // high and extras 16 high put the extras 22 below the row's top and make the text 38
            // high.
            height += 2 + b.wrapped(QStringLiteral("extras"), extra, b.label(), Ink::outline, textX, top + height + 2, room);
        }
        // A short name still fills the badge's height, so the next row cannot run into the badge.
        b.gap(std::max(kBadge, height));
    }
    return b.finish(b.y());
}

void paintKitchenBody(QPainter& painter, const KitchenBody& body, const QWidget* card)
{
    const ColorScheme& scheme = colorScheme(card);
    const QColor info = toneColors(card, OrderTone::info).foreground;
    const auto inkOf = [&](Ink ink) {
        switch (ink) {
        case Ink::outline:
            return scheme.outline;
        case Ink::info:
            return info;
        case Ink::onSurface:
            break;
        }
        return scheme.onSurface;
    };
    // QPainter gives an empty rectangle when no clip is set, and the loop then paints every piece
    // rather than none.
    const QRectF visible = painter.clipBoundingRect();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const auto drawLine = [&](const KitchenBodyPiece& piece, const QColor& color, Qt::Alignment align) {
        const InkOverflow overflow = inkOverflow(piece.font);
        QTextOption option(Qt::AlignAbsolute | align | Qt::AlignVCenter);
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(piece.direction);
        painter.setFont(piece.font);
        painter.setPen(color);
        // Takes off the ink overflow that the line height included, so the text is centred between
        // the font's own limits.
        painter.drawText(piece.box.adjusted(0, overflow.above, 0, -overflow.below), piece.shown, option);
    };
    const Qt::Alignment start = startAlignment(card->isRightToLeft());
    for (const KitchenBodyPiece& piece : body.pieces) {
        // A chip is tested with its insets added, otherwise it would be skipped while only the
        // edge of its background is in view.
        if (!visible.isEmpty() && !visible.intersects(piece.kind == KitchenBodyPiece::Kind::chip
                                                          ? piece.box.adjusted(-kChipInsetX, -kChipInsetY, kChipInsetX,
                                                                               kChipInsetY)
                                                          : piece.box)) {
            continue;
        }
        switch (piece.kind) {
        case KitchenBodyPiece::Kind::text:
            if (piece.lines) {
                // The text layout carries no colour of its own here and is drawn with the
                // painter's pen, so the pen must be set first.
                painter.setPen(inkOf(piece.ink));
                piece.lines->draw(&painter, piece.room.topLeft());
            } else {
                drawLine(piece, inkOf(piece.ink), start);
            }
            break;
        case KitchenBodyPiece::Kind::icon:
            paintStrokeIcon(painter, piece.box, piece.icon, inkOf(piece.ink));
            break;
        case KitchenBodyPiece::Kind::chip: {
            const ChipColors colors = toneColors(card, piece.tone);
            QPainterPath path;
            path.addRoundedRect(piece.box.adjusted(-kChipInsetX, -kChipInsetY, kChipInsetX, kChipInsetY), 7, 7);
            painter.fillPath(path, colors.background);
            drawLine(piece, colors.foreground, start);
            break;
        }
        case KitchenBodyPiece::Kind::badge: {
            QPainterPath path;
            path.addRoundedRect(piece.box, 4, 4);
            painter.fillPath(path, scheme.surfaceContainerHighestOr());
            // The number is centred, unlike the other single lines, because the badge may be wider
            // than its text.
            drawLine(piece, scheme.onSurface, Qt::AlignHCenter);
            break;
        }
        case KitchenBodyPiece::Kind::noteBox: {
            QPainterPath path;
            // Half a unit inwards on each side, so the border of width 1 lies inside the box
            // instead of straddling its edge.
            path.addRoundedRect(piece.box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
            painter.fillPath(path, withAlpha(info, 0.08));
            painter.setPen(QPen(withAlpha(info, 0.22), 1));
            painter.drawPath(path);
            break;
        }
        case KitchenBodyPiece::Kind::divider:
            painter.fillRect(piece.box, scheme.outlineVariant);
            break;
        }
    }
    // Gives the caller back the pen, font and render hints changed above.
    painter.restore();
}

} // namespace zarvo
