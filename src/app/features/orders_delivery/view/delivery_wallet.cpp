/*
 * Draws the wallet of the delivery screens and lets its user hand the balance over by a scanned or
 * typed code. The widgets share one bloc: they add events to it, listen to its state changes and
 * compare the new state with the last one they kept. The wallet page builds a narrow or a wide
 * layout out of empty slots, then fills them from the state, so building must come before
 * rendering. A transfer starts in the dialog on wide windows and in a page of its own on narrow
 * ones. Both lock the scanner, remember a request id and wait for the state that answers that id.
 */
#include "features/orders_delivery/view/delivery_wallet.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/scanner/adapters/keyboard_wedge_adapter.h"
#include "core/scanner/scan_arbiter.h"
#include "core/state/guarded_by.h"
#include "core/state/next_emission.h"
#include "features/orders_delivery/view/delivery_glyphs.h"
#include "ui/common/date_helpers.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/wcag_contrast.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/scopes.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/icon_helper.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/app_pull_to_refresh.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_decorations.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_success_sheet.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/buttons/app_button_styles.h"
#include "ui/widgets/footer/app_pages_footer.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/scanner/app_scanner_header.h"
#include "ui/widgets/table/app_detail_items_table.h"

#include <limits>
#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace zarvo::delivery {

namespace {

// A narrow list row is 62 + 10 = 72 pixels high, and its paint callback trims the 10 off the
// bottom again to leave the gap between cards. The loading skeleton repeats the 62 as a plain
// number, so a new card height has to be changed there too.
constexpr double kCardHeight = 62;
constexpr double kCardGap = 10;

// The hero's ground: the light theme's primary, deepened, in both themes (the
// dark theme's primary is a pale tint the card's white ink cannot read on).
QColor tokenGround(const QWidget* context)
{
    // A factor of 150 divides the colour's brightness by 1.5, leaving about two thirds of it. This
    // is the fallback ground: the hero uses it when its caller passes no ground function.
    const ColorScheme scheme = colorScheme(context);
    return (scheme.isDark() ? scheme.inversePrimary : scheme.primary).darker(150);
}

QString shortDateTime(const QWidget* context, const QDateTime& date) { return localizedShortDateTime(context, date); }

// The wallet figures as the hero and the remaining card show them.
struct Figures {
    // Both flags false means the list has not been answered yet, which the hero draws as
    // placeholder bars.
    bool loaded = false;
    bool error = false;
    QString balance;
    QString cash;
    QString credit;
};

// The three texts are filled in whatever the load state is, so a caller has to look at the flags
// before it shows them as real figures.
Figures figuresOf(const WalletSection& wallet)
{
    Figures f;
    f.loaded = wallet.transactions.isLoaded();
    f.error = wallet.transactions.isError();
    f.balance = walletAmount(wallet.balance);
    f.cash = wallet.cash.text();
    f.credit = wallet.credit.text();
    return f;
}

} // namespace

// Turns a text baseline into the box that SarPrice::paint takes: with a baseline at 100 and an
// ascent of 15 the box starts at 85. The box is returned along with the paint result, so that a
// caller can keep where each amount went.
PaintedPrice paintAmount(QPainter& p, double left, double baseline, const QString& amount, const QFont& font,
                         const QColor& color, Qt::LayoutDirection direction)
{
    const QFontMetricsF metrics(font);
    const QRectF box(left, baseline - metrics.ascent(), SarPrice::paintedWidth(amount, font), metrics.height());
    return {box, SarPrice::paint(p, box, amount, font, color, direction)};
}

// Writes the percent just as the progress holds it. The bars clamp their fraction to between 0 and
// 1, so the text and the bar would part ways for a percent outside 0 to 100.
QString percentOfText(const CollectionProgress& progress, bool arabic)
{
    return QString::number(progress.percent) + QStringLiteral("% ") + pick(arabic, "of", "من") + u' ' + moneyInText(arabic, progress.total);
}

// ------------------------------------------------------------ history table

namespace {

// The kit detail table's measures, so the painted table reads as one.
constexpr QMargins kHeaderInsets{12, 8, 12, 8};
// Left and right must stay equal to those of the header insets: columnSlots() measures with the
// row insets alone and serves the heading as well, so a difference would set headings and cells
// out of line.
constexpr QMargins kRowInsets{12, 10, 12, 10};
constexpr double kColumnSpacing = 8;
// The shares add up to 10, the number columnSlots() divides by, and four columns leave the three
// gaps it subtracts. Adding or reweighting a column means changing all three together.
constexpr int kColumnFlex[] = {4, 2, 2, 2};
constexpr double kWalletTile = 36;
constexpr double kTileGlyph = 18;
constexpr double kTileGap = 10;
constexpr double kDateGlyph = 14;
constexpr double kDateGap = 4;
constexpr double kChipPadX = 8;
constexpr double kChipPadY = 4;

// Only a credit gets a sign added here; any other amount appears as walletAmount() formats it.
QString amountOf(const Transaction& t) { return (isCredit(t) ? QStringLiteral("+") : QString()) + walletAmount(t.amount); }

// What is left of a cell after `lead` pixels at its start edge.
QRectF pastStart(const QRectF& cell, double lead, bool rtl)
{
    // The lead comes off the reading side: a cell 100 wide with a lead of 46 keeps its right-hand
    // 54 pixels in left-to-right and its left-hand 54 in right-to-left. A lead wider than the cell
    // gives an empty box, not a negative width.
    const double w = std::max(0.0, cell.width() - lead);
    return rtl ? QRectF(cell.left(), cell.top(), w, cell.height()) : QRectF(cell.right() - w, cell.top(), w, cell.height());
}

} // namespace

WalletHistoryTable::WalletHistoryTable(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Fonts, language and direction come from the surrounding scopes, so a change there drops the
    // cached metrics before the geometry is asked for again. In the other order the layout could
    // still read the old row height.
    watchScopes(this, [this](int) {
        m_metrics.reset();
        updateGeometry();
        refreshAccessibleText();
        update();
    });
}

// The counts are compared before the move, while m_rows still holds the old rows. Height depends
// on the number of rows and not on their content, so a new layout is requested only when that
// number changes; a repaint is always needed.
void WalletHistoryTable::setRows(std::vector<Transaction> rows)
{
    const bool sameCount = rows.size() == m_rows.size();
    m_rows = std::move(rows);
    refreshAccessibleText();
    if (!sameCount) {
        updateGeometry();
    }
    update();
}

// Computed on first use and kept until a scope change resets it. The returned reference points
// into that cache, so it should not be held across a reset.
const WalletHistoryTable::Metrics& WalletHistoryTable::metrics() const
{
    if (!m_metrics) {
        const TextTheme t = textTheme(this);
        Metrics m;
        m.header = t.labelMedium().font();
        m.title = t.titleSmall().font();
        m.date = t.labelSmall().font();
        m.chip = t.labelSmall().withWeight(600).font();
        m.amount = t.titleSmall().withWeight(700).font();
        m.headerHeight = inkLineHeight(m.header) + kHeaderInsets.top() + kHeaderInsets.bottom();
        const int chip = int(std::ceil(inkLineHeight(m.chip) + 2 * kChipPadY));
        // The tallest of tile, title, amount and chip sets the row height. When the 36 pixel tile
        // wins, a row is 36 + 10 + 10 = 56 pixels high; larger fonts make every row grow alike, so
        // rows stay uniform and rowRect() can multiply.
        const int content = std::max({int(kWalletTile), inkLineHeight(m.title), inkLineHeight(m.amount), chip});
        m.rowHeight = content + kRowInsets.top() + kRowInsets.bottom();
        m_metrics = m;
    }
    return *m_metrics;
}

// The width plays no part, because long texts are elided and never wrapped. With rows of 56
// pixels, three of them take the header height plus 168.
int WalletHistoryTable::heightForWidth(int) const
{
    const Metrics& m = metrics();
    return m.headerHeight + int(m_rows.size()) * m.rowHeight;
}

QSize WalletHistoryTable::sizeHint() const { return {320, heightForWidth(320)}; }

QRect WalletHistoryTable::headerRect() const { return {0, 0, width(), metrics().headerHeight}; }

// Does not check the row: callers pass an index from 0 up to rowCount() - 1. Row 0 starts right
// under the heading band.
QRect WalletHistoryTable::rowRect(int row) const
{
    const Metrics& m = metrics();
    return {0, m.headerHeight + row * m.rowHeight, width(), m.rowHeight};
}

// Each column's x and width from the start edge, as the kit table splits
// the width by flex.
QList<std::pair<double, double>> WalletHistoryTable::columnSlots() const
{
    // For a width of 424 the inner width is 400 and the three gaps leave 376. The columns get
    // 150.4, 75.2, 75.2 and 75.2 pixels and start at 12, 170.4, 253.6 and 336.8, so the last one
    // ends at 412, 12 short of the edge. A width too small for the gaps gives columns of width
    // zero.
    const double inner = width() - kRowInsets.left() - kRowInsets.right();
    const double spare = std::max(0.0, inner - kColumnSpacing * 3);
    QList<std::pair<double, double>> out;
    double x = kRowInsets.left();
    for (const int flex : kColumnFlex) {
        const double w = spare * flex / 10.0;
        out.append({x, w});
        x += w + kColumnSpacing;
    }
    return out;
}

// A negative row stands for the heading band, which lets headings and cells share the same column
// positions. The slots are counted from the start edge and mirrored here at the end, so the result
// is in real widget coordinates and callers must not mirror it again. An unknown column yields a
// slot of zero width.
QRectF WalletHistoryTable::cellRect(int row, int column) const
{
    const QRect band = row < 0 ? headerRect() : rowRect(row);
    const QMargins in = row < 0 ? kHeaderInsets : kRowInsets;
    const auto slot = columnSlots().value(column);
    return rtlRect(QRectF(slot.first, band.top() + in.top(), slot.second, band.height() - in.top() - in.bottom()), this);
}

// The texts come in column order: title, date, method, amount. Painting and the accessible
// description both index into this order, so a new column has to keep the amount last. A row out
// of range gives an empty list, which those callers avoid by looping up to rowCount().
QStringList WalletHistoryTable::rowTexts(int row) const
{
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    const Transaction& t = m_rows.at(std::size_t(row));
    const bool arabic = isArabic(this);
    return {transactionTitle(t, arabic), shortDateTime(this, t.date), methodChipOf(t.accountType, arabic).label, amountOf(t)};
}

void WalletHistoryTable::refreshAccessibleText()
{
    const bool arabic = isArabic(this);
    setAccessibleName(pick(arabic, "Transactions History", "سجل التحويلات"));
    QStringList lines;
    for (int row = 0; row < rowCount(); ++row) {
        QStringList texts = rowTexts(row);
        // The painted amount relies on a drawn currency sign that a screen reader cannot see, so
        // the last text, the amount, is replaced by a wording that carries the currency.
        texts.last() = moneyInText(arabic, texts.last());
        lines << texts.join(QStringLiteral(", "));
    }
    setAccessibleDescription(lines.join(u'\n'));
}

// The table is one painted surface without child widgets, so all positions come from cellRect()
// and all texts from rowTexts(). That keeps the drawing in step with the size reported to the
// layout and with the accessible description.
void WalletHistoryTable::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Metrics& m = metrics();
    const ColorScheme scheme = colorScheme(this);
    const bool rtl = isRightToLeft();
    const bool arabic = isArabic(this);
    // Absolute sides: the painter would swap left and right in Arabic again.
    const Qt::Alignment start = Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const Qt::Alignment end = Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);

    // The heading band.
    p.fillRect(headerRect(), scheme.isDark() ? withAlpha(scheme.surfaceContainerLowestOr(), 0.4) : scheme.surfaceContainerLowestOr());
    p.setFont(m.header);
    p.setPen(withAlpha(scheme.outline, 0.7));
    const char* heads[][2] = {{"Details", "تفاصيل"}, {"Date", "التاريخ"}, {"Payment Method", "طريقة الدفع"}, {"Amount", "المبلغ"}};
    for (int c = 0; c < 4; ++c) {
        const QRectF box = cellRect(-1, c);
        const QString text = QFontMetricsF(m.header).elidedText(pick(arabic, heads[c][0], heads[c][1]), Qt::ElideRight, box.width());
        // The amount heading is aligned to the end because the amounts below it are; the other
        // three headings start where their cells start.
        p.drawText(box, c == 3 ? end : start, text);
    }

    const QColor divider = withAlpha(scheme.outlineVariant, 0.3);
    const QFontMetricsF titleMetrics(m.title);
    const QFontMetricsF dateMetrics(m.date);
    const QFontMetricsF chipMetrics(m.chip);
    for (int row = 0; row < rowCount(); ++row) {
        const QRect band = rowRect(row);
        // In a long table scrolled by its parent only a few rows are exposed at a time, and the
        // others are skipped before their texts are built and elided.
        if (!event->rect().intersects(band)) {
            continue;
        }
        const Transaction& t = m_rows.at(std::size_t(row));
        const QStringList texts = rowTexts(row);
        const ChipColors tone = walletToneColors(this, isCredit(t) ? WalletTone::success : WalletTone::danger);
        // Dividers go between rows, so the last row has none. The bottom of a QRect is its last
        // pixel row: a band from 40 with height 56 has its bottom at 95, and a line at 95.5 fills
        // exactly that pixel row instead of smearing over two.
        if (row < rowCount() - 1) {
            p.setPen(QPen(divider, 1));
            p.drawLine(QPointF(0, band.bottom() + 0.5), QPointF(width(), band.bottom() + 0.5));
        }

        // Details: the tile, then the title elided to what is left.
        const QRectF details = cellRect(row, 0);
        // The details cell is already mirrored, so its distance from the right edge is handed over
        // in right-to-left and mirrored back. With a width of 424 the cell ends at 412, the
        // distance is 12, and the tile lands at 376 to 412, flush with the reading edge.
        const QRectF tile = rtlRect(QRectF(rtl ? width() - details.right() : details.left(), details.center().y() - kWalletTile / 2, kWalletTile, kWalletTile), this);
        p.setPen(Qt::NoPen);
        p.setBrush(tone.background);
        p.drawEllipse(tile);
        const QRectF glyph(tile.center().x() - kTileGlyph / 2, tile.center().y() - kTileGlyph / 2, kTileGlyph, kTileGlyph);
        paintStrokeIcon(p, glyph, isCredit(t) ? DeliveryGlyphs::receipt() : DeliveryGlyphs::shopPin(), tone.foreground);
        // The tile and its gap take 36 + 10 = 46 pixels from the start edge, and the title is
        // elided to the rest.
        const QRectF titleBox = pastStart(details, kWalletTile + kTileGap, rtl);
        p.setFont(m.title);
        p.setPen(scheme.onSurface);
        p.drawText(titleBox, start, titleMetrics.elidedText(texts.at(0), Qt::ElideRight, titleBox.width()));

        // Date: the calendar glyph, then the date.
        const QRectF date = cellRect(row, 1);
        const double glyphX = rtl ? date.right() - kDateGlyph : date.left();
        paintStrokeIcon(p, QRectF(glyphX, date.center().y() - kDateGlyph / 2, kDateGlyph, kDateGlyph), DeliveryGlyphs::calendar(),
                        scheme.outline);
        const QRectF dateBox = pastStart(date, kDateGlyph + kDateGap, rtl);
        p.setFont(m.date);
        p.setPen(scheme.outline);
        p.drawText(dateBox, start, dateMetrics.elidedText(texts.at(1), Qt::ElideRight, dateBox.width()));

        // Payment method: a chip across its column, its label centred.
        const MethodChip method = methodChipOf(t.accountType, arabic);
        const ChipColors chipTone = walletToneColors(this, method.tone);
        const QRectF column = cellRect(row, 2);
        const double chipHeight = inkLineHeight(m.chip) + 2 * kChipPadY;
        // The border is 0.6 wide and drawn centred on the shape's outline. Moving the shape in by
        // 0.3 on each side keeps the outer edge of the border inside the column.
        const QRectF chip(column.left() + 0.3, column.center().y() - chipHeight / 2 + 0.3, column.width() - 0.6, chipHeight - 0.6);
        // Capped at half the height, so a chip lower than 14 pixels becomes a pill with properly
        // round ends.
        const double radius = std::min(7.0, chip.height() / 2);
        QPainterPath chipShape;
        chipShape.addRoundedRect(chip, radius, radius);
        p.fillPath(chipShape, chipTone.background);
        p.setPen(QPen(withAlpha(chipTone.foreground, 0.22), 0.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(chipShape);
        p.setFont(m.chip);
        p.setPen(chipTone.foreground);
        p.drawText(chip.adjusted(kChipPadX, 0, -kChipPadX, 0), Qt::AlignCenter,
                   chipMetrics.elidedText(method.label, Qt::ElideRight, std::max(0.0, chip.width() - 2 * kChipPadX)));

        // Amount at the column's end, the riyal sign at the reading end.
        const QRectF amount = cellRect(row, 3);
        // The box is made exactly as wide as the painted amount and placed against the end side of
        // the column, since the amount is positioned through its box and not through an alignment
        // flag.
        const double total = SarPrice::paintedWidth(texts.at(3), m.amount);
        SarPrice::paint(p, QRectF(rtl ? amount.left() : amount.right() - total, amount.top(), total, amount.height()), texts.at(3),
                        m.amount, tone.foreground, layoutDirection());
    }
}

// ------------------------------------------------------------ hero

WalletBalanceHero::WalletBalanceHero(const WalletSection& wallet, const WalletBalance& balance, bool showTracker,
                                     std::function<QColor(const QWidget*)> ground, QWidget* parent)
    : QWidget(parent), m_ground(ground ? std::move(ground) : tokenGround)
{
    // The hero is a snapshot. Its figures are copied once, into members and dynamic properties,
    // and paintEvent() reads them back from there, so it does not follow the bloc.
    // WalletPage::renderHero() puts a new hero in place when the wallet or its balance changes.
    setObjectName(QStringLiteral("walletHero"));
    const bool arabic = isArabic(this);
    const Figures f = figuresOf(wallet);
    const CollectionProgress progress = walletProgress(balance);
    // Three states in one text: the amount once loaded, a dash after an error, and empty while
    // waiting. The accessible name further down reads the empty case as an ellipsis.
    m_balance = f.loaded ? f.balance : (f.error ? QStringLiteral("—") : QString());
    m_tracker = showTracker ? percentOfText(progress, arabic) : QString();
    // These heights follow the steps in paintEvent(). The card starts at 14, and padding 20, label
    // 26, balance 52 and tiles 74 bring y to 186. The tracker adds 28 + 14 + 18 = 60; with 20 of
    // padding and 2 under the card that makes 268, or 208 without the tracker. Changing a step
    // there means changing these too.
    setMinimumHeight(showTracker ? 268 : 208);
    setProperty("loaded", f.loaded);
    setProperty("error", f.error);
    setProperty("cash", f.cash);
    setProperty("credit", f.credit);
    setProperty("remaining", progress.remaining.text());
    // Clamped so that the filled part of the bar cannot run past its track: 40 percent becomes
    // 0.4, and 120 would become 1.
    setProperty("fraction", std::clamp(double(progress.percent) / 100.0, 0.0, 1.0));
    const QString read = m_balance.isEmpty() ? QStringLiteral("…") : f.loaded ? moneyInText(arabic, m_balance) : m_balance;
    setAccessibleName(pick(arabic, "Balance", "الرصيد") + u' ' + read);
}

//  ┌ peeking card, tilted towards the end ┐
//  ┌──────────────────────────────────────┐  radius 20, padding 20, ground colour
//  │ Balance                              │  secondary ink
//  │ 1234.50 ﷼                            │  headline, primary ink (or — / bar)
//  │ [Cash tile] [Card tile]              │  fill ink, outline ink border
//  │ Remaining Amount ........ 12.00 ﷼    │  tracker (compact)
//  │ [==========        ]                 │
//  │ 40% of 1250.00 SAR                   │
//  └──────────────────────────────────────┘
void WalletBalanceHero::paintEvent(QPaintEvent*)
{
    // Filled again during each paint with the places of the amounts. Without the clearing, entries
    // from earlier paints would pile up.
    m_prices.clear();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool arabic = isArabic(this);
    const bool rtl = isRightToLeft();
    const QColor ground = m_ground(this);
    const BarPaint paint = BarPaint::resolve(this, ground, BarInk::onColor);
    const QColor ink = paint.foreground();
    const QColor secondary = paint.secondary();
    const QColor fill = paint.fill();
    const QColor outline = paint.outline();
    const TextTheme text = textTheme(this);
    // The 14 pixels kept free at the top, and the smaller margins on the other sides, are where
    // the tilted card behind shows.
    const QRectF card = QRectF(rect()).adjusted(4, 14, -4, -2);
    // The peeking card behind.
    p.save();
    // Moving the origin to the centre first makes the card turn around its own middle and not
    // around the widget's corner. Its rectangle is therefore given relative to the centre: 0.44 of
    // the width to each side, and 10 pixels higher than the front card. The restore keeps the turn
    // away from everything drawn later.
    p.translate(card.center());
    p.rotate(rtl ? -2.5 : 2.5);
    QColor behind = ground.lighter(125);
    behind.setAlphaF(0.55);
    p.setPen(Qt::NoPen);
    p.setBrush(behind);
    p.drawRoundedRect(QRectF(-card.width() * 0.44, -card.height() / 2 - 10, card.width() * 0.88, card.height()), 20, 20);
    p.restore();
    QLinearGradient gradient(card.topLeft(), card.bottomRight());
    gradient.setColorAt(0, ground.lighter(112));
    gradient.setColorAt(1, ground);
    p.setBrush(gradient);
    p.drawRoundedRect(card, 20, 20);
    // The landing's glassy ground: the kit's glassy shapes in the primary
    // ink over the card, drawn once per size, ink and direction.
    const QString glassKey = QStringLiteral("%1x%2 %3 %4").arg(card.width()).arg(card.height()).arg(ink.name(QColor::HexArgb)).arg(rtl);
    // The image is made anew only when something it depends on differs from the stored key; the
    // ink enters the key with its alpha. The painter on the image ends with this block, before the
    // image itself is drawn below, and the key is stored after the drawing is done.
    if (glassKey != m_glassKey) {
        m_glass = QImage(card.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        m_glass.fill(Qt::transparent);
        QPainter glass(&m_glass);
        paintGlassyShapes(glass, card.size(), ink, rtl);
        m_glassKey = glassKey;
    }
    p.save();
    QPainterPath cardShape;
    cardShape.addRoundedRect(card, 20, 20);
    // The image is a plain rectangle, so without this clip its shapes would show in the card's
    // rounded corners. The restore lifts the clip before the texts are drawn.
    p.setClipPath(cardShape, Qt::IntersectClip);
    p.drawImage(card.topLeft(), m_glass);
    p.restore();
    const double pad = 20;
    const double inner = card.width() - 2 * pad;
    // Gives the left edge of an item from its distance to the start edge. For a card from 4 to
    // 324, an item 140 wide at the start begins at 24 in left-to-right and at 324 - 20 - 140 = 164
    // in right-to-left.
    const auto x = [&](double fromStart, double width) { return rtl ? card.right() - pad - fromStart - width : card.left() + pad + fromStart; };
    double y = card.top() + pad;
    // Label.
    p.setFont(text.labelLarge().font());
    p.setPen(secondary);
    p.drawText(QRectF(x(0, inner), y, inner, 20), Qt::AlignVCenter | (startAlignment(rtl) | Qt::AlignAbsolute),
               pick(arabic, "Balance", "الرصيد"));
    y += 26;
    // Balance.
    const bool loaded = property("loaded").toBool();
    const bool error = property("error").toBool();
    if (loaded) {
        // Scaled down to fit the card's width.
        QFont big = text.headlineMedium().withWeight(700).tabular().font();
        double w = SarPrice::paintedWidth(m_balance, big);
        // Each pass shrinks the font by the ratio it is too wide: 28 pixels at a width of 350 in
        // 280 become 22.4, cut to 22. Cutting down to a whole number takes off at least one pixel
        // per pass, so the loop ends, at the latest at 8 pixels, where an amount may still be
        // wider than the card.
        while (w > inner && big.pixelSize() > 8) {
            big.setPixelSize(std::max(8, int(big.pixelSize() * inner / w)));
            w = SarPrice::paintedWidth(m_balance, big);
        }
        m_prices.push_back(paintAmount(p, x(0, w), y + 32, m_balance, big, ink, layoutDirection()));
    } else if (error) {
        p.setFont(text.headlineMedium().font());
        p.setPen(secondary);
        p.drawText(QRectF(x(0, inner), y, inner, 40), Qt::AlignVCenter | (startAlignment(rtl) | Qt::AlignAbsolute), QStringLiteral("—"));
    } else {
        p.setBrush(outline);
        p.drawRoundedRect(QRectF(x(0, 140), y + 5, 140, 30), 8, 8);
    }
    // The same step for the amount, the dash and the placeholder, so that nothing underneath moves
    // when the figures arrive.
    y += 52;
    // Two glass tiles.
    const double tileW = (inner - 12) / 2;
    const QString tileLabels[2] = {pick(arabic, "Cash", "نقدا"), pick(arabic, "Card", "بطاقة")};
    const QString tileValues[2] = {property("cash").toString(), property("credit").toString()};
    const StrokeIcon icons[2] = {DeliveryGlyphs::banknote(), DeliveryGlyphs::card()};
    // A tile's fill lightens the card: its captions take the secondary ink
    // lifted until it reads on the fill over the card's lighter corner.
    const QColor tileSecondary = WcagContrast::readableOn(secondary, WcagContrast::blended(fill, ground.lighter(112)));
    for (int i = 0; i < 2; ++i) {
        const QRectF tile(x(i * (tileW + 12), tileW), y, tileW, 62);
        p.setPen(QPen(outline, 1));
        p.setBrush(fill);
        p.drawRoundedRect(tile, 14, 14);
        const QRectF icon(rtl ? tile.right() - 12 - 16 : tile.left() + 12, tile.top() + 10, 16, 16);
        paintStrokeIcon(p, icon, icons[i], tileSecondary, 1.5);
        p.setFont(text.labelMedium().font());
        p.setPen(tileSecondary);
        const QRectF labelBox = rtl ? QRectF(tile.left() + 12, tile.top() + 8, tile.width() - 44, 20)
                                    : QRectF(tile.left() + 34, tile.top() + 8, tile.width() - 44, 20);
        p.drawText(labelBox, Qt::AlignVCenter | (startAlignment(rtl) | Qt::AlignAbsolute), tileLabels[i]);
        // The same three cases as for the balance. Only amounts that were really painted are added
        // to m_prices, so it stays without tile entries while waiting or after an error.
        if (loaded) {
            const QFont value = text.titleSmall().withWeight(600).tabular().font();
            const double w = SarPrice::paintedWidth(tileValues[i], value);
            const double left = rtl ? tile.right() - 12 - w : tile.left() + 12;
            m_prices.push_back(paintAmount(p, left, tile.bottom() - 12, tileValues[i], value, ink, layoutDirection()));
        } else if (error) {
            p.setFont(text.titleSmall().font());
            p.setPen(tileSecondary);
            p.drawText(QRectF(tile.left() + 12, tile.bottom() - 30, tile.width() - 24, 22),
                       Qt::AlignVCenter | (startAlignment(rtl) | Qt::AlignAbsolute), QStringLiteral("—"));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(outline);
            p.drawRoundedRect(QRectF(rtl ? tile.right() - 12 - 72 : tile.left() + 12, tile.bottom() - 28, 72, 18), 6, 6);
        }
    }
    y += 74;
    // The remaining tracker.
    if (!m_tracker.isEmpty()) {
        // The text is set only when the hero was created with the tracker. The wide layout leaves
        // it out here because it shows the remaining amount in a card of its own.
        p.setFont(text.labelMedium().font());
        p.setPen(secondary);
        const QString remaining = property("remaining").toString();
        const QFont valueFont = text.titleSmall().withWeight(700).tabular().font();
        const double valueW = SarPrice::paintedWidth(remaining, valueFont);
        // The value is measured first and keeps its full width at the end side. The label gets
        // what is left minus a gap of 8 and is elided, so a large amount shortens the label and
        // never the other way round.
        p.drawText(QRectF(x(0, inner - valueW - 8), y, inner - valueW - 8, 20),
                   Qt::AlignVCenter | (startAlignment(rtl) | Qt::AlignAbsolute),
                   QFontMetricsF(p.font()).elidedText(pick(arabic, "Remaining Amount", "المبلغ المتبقي"), Qt::ElideRight, inner - valueW - 8));
        const double valueLeft = rtl ? card.left() + pad : card.right() - pad - valueW;
        m_prices.push_back(paintAmount(p, valueLeft, y + 15, remaining, valueFont, ink, layoutDirection()));
        y += 28;
        const QRectF bar(card.left() + pad, y, inner, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(outline);
        p.drawRoundedRect(bar, 3, 3);
        QRectF done = bar;
        // A fraction of 0.4 on 280 pixels fills 112. In right-to-left the filled part is then
        // moved to the right end, where reading starts.
        done.setWidth(inner * property("fraction").toDouble());
        if (rtl) {
            done.moveRight(bar.right());
        }
        p.setBrush(ink);
        p.drawRoundedRect(done, 3, 3);
        y += 14;
        p.setFont(text.labelSmall().font());
        p.setPen(secondary);
        p.drawText(QRectF(x(0, inner), y, inner, 18), Qt::AlignVCenter | (startAlignment(rtl) | Qt::AlignAbsolute), m_tracker);
    }
}

// ------------------------------------------------------------ wallet page

WalletPage::WalletPage(DeliveryScreenDeps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("WalletPage"));
    // Kept as a member so that whatever it holds lasts as long as the page does.
    m_retain = m_deps.retainRealtime();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // This slot stays in the layout for the page's whole life, while build() swaps the complete
    // page inside it.
    m_slot = new DeliverySlot;
    column->addWidget(m_slot);
    // Taken before connecting, so the first onState() compares against the state the page was
    // built from and not against an empty one.
    m_last = m_deps.bloc->state();
    connect(m_deps.bloc.get(), &BlocBase::stateChanged, this, &WalletPage::onState);
    // Labels, direction and layout are fixed while building, so a changed scope needs a full
    // rebuild and not just a repaint.
    onScopesChanged(this, [this] {
        build();
        dependenciesChanged();
    });
    if (m_deps.watchSession) {
        m_session = m_deps.watchSession([this] { dependenciesChanged(); });
    }
    // Building comes before loading, so that the slots onState() draws into exist when the first
    // answer arrives.
    build();
    reload();
}

void WalletPage::dependenciesChanged() { m_deps.bloc->ensureWalletLoaded(); }

WalletPage::~WalletPage()
{
    // Stops a load that a scroll has scheduled but that has not run yet.
    if (m_loadTimer) {
        m_loadTimer->cancel();
    }
}

void WalletPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    attachHolderHooks(this, m_deps);
}

// The transactions and the collected balance sit in separate parts of the state and are loaded by
// separate events. The first load, the retry buttons and pulling to refresh all come through here,
// so they renew both.
void WalletPage::reload()
{
    m_deps.bloc->add(DeliveryEvents::LoadWallet{});
    m_deps.bloc->add(DeliveryEvents::RefreshWalletBalance{});
}

QCoro::Task<void> WalletPage::pullToRefresh()
{
    reload();
    // The indicator spins until the list has settled from this refresh's own
    // load (one already running is answered first, then ours).
    const std::shared_ptr<OrdersDeliveryBloc> bloc = m_deps.bloc;
    // The condition is checked again after each settling, because the one just heard may belong to
    // the earlier load. The local shared pointer keeps the bloc alive while the coroutine is
    // suspended.
    while (bloc->walletLoadPending()) {
        co_await guardedBy(this, nextEmission(bloc.get(), &OrdersDeliveryBloc::walletSettled));
    }
}

// A load asked for directly replaces one still waiting on the scroll timer. If the timer were left
// running, the same wish would add the event twice.
void WalletPage::loadMore()
{
    if (m_loadTimer) {
        m_loadTimer->cancel();
        m_loadTimer.reset();
    }
    m_deps.bloc->add(DeliveryEvents::LoadMoreWallet{});
}

// Wide windows keep the wallet in view and open a dialog over it; narrow ones go to the scanner
// page. Both report back through the shared bloc, which is why the success message is opened by
// this page's onState() and not here.
void WalletPage::openTransfer()
{
    if (m_wide) {
        auto* dialog = new WalletTransferDialog(m_deps);
        DialogOptions options;
        options.title = bilingualText(this, "Wallet Transfer", "تحويل الرصيد");
        options.minWidth = 480;
        options.heightFraction = 0;
        AppModal::openDialog(this, dialog, options);
    } else {
        m_deps.navigation.openTransfer();
    }
}

// Makes the whole page anew, for the first time, after a scope change and when the width crosses
// the breakpoint. Each layout creates only some of the parts, so the pointers are cleared first:
// renderHero() and renderHistory() tell the layouts apart by which of them are set, and a leftover
// would point into the replaced page.
void WalletPage::build()
{
    m_wide = responsive(this).width() >= AppBreakpoints::medium;
    const bool arabic = isArabic(this);
    m_cards = nullptr;
    m_footer = nullptr;
    m_table = nullptr;
    m_remaining = nullptr;
    m_hero = new DeliverySlot;
    m_transfer = new AppActionButton(AppActionButton::Args{.label = pick(arabic, "Transfer", "تحويل"),
                                                           .icon = DeliveryGlyphs::transfer(),
                                                           .onTap = [this] { openTransfer(); }});
    m_transfer->setObjectName(QStringLiteral("walletTransfer"));
    AdaptivePageParams params;
    params.title = pick(arabic, "Wallet", "المحفظة");
    params.showBack = true;
    params.showSearch = true;
    // Captures a copy of the navigation and not the page, so the callback does not depend on this
    // object.
    params.onBack = [navigation = m_deps.navigation] { navigation.pop(); };
    auto* history = new AppSectionHeader(pick(arabic, "Transactions History", "سجل التحويلات"));
    if (m_wide) {
        params.wideHeaderTitle = pick(arabic, "Wallet balance", "رصيد المحفظة");
        params.wideHeaderActions = {m_transfer};
        m_remaining = new DeliverySlot;
        auto* left = deliveryColumn({m_hero, m_remaining}, 16);
        static_cast<QVBoxLayout*>(left->layout())->addStretch(1);
        auto* leftArea = deliveryScrolling(left);
        m_table = new DeliverySlot;
        m_footer = new AppPagesFooter(AppPagesFooter::Args{});
        m_footerBox = m_footer;
        auto* right = deliveryColumn({history, m_table, m_footer}, 12);
        static_cast<QVBoxLayout*>(right->layout())->addStretch(1);
        auto* rightArea = deliveryScrolling(right);
        auto* body = new QWidget;
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(24, 8, 24, 16);
        row->setSpacing(24);
        row->addWidget(leftArea, 2);
        // Only the history side can be pulled, but the refresh it starts renews the figures on the
        // left as well. The columns share the width as 2 to 5.
        row->addWidget(new AppPullToRefresh(rightArea, [this] { return pullToRefresh(); }), 5);
        params.child = body;
    } else {
        AppPagedListOptions options;
        // The height is fixed whatever the row holds, so the texts painted below must fit into one
        // line each.
        options.row.height = [](const std::any&, int, int) { return int(kCardHeight + kCardGap); };
        // Paints one card. Rows must hold a Transaction, since the cast result is dereferenced at
        // once. The painter is shared with the list, so its state is saved at the start and
        // restored at the end, and colours and direction are read at each paint.
        options.row.paint = [this](QPainter* painter, const QStyleOptionViewItem& option, const std::any& row, int) {
            const Transaction& t = *std::any_cast<Transaction>(&row);
            QPainter& p = *painter;
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            const bool rtl = isRightToLeft();
            const bool arabic = isArabic(this);
            const QRectF card = QRectF(option.rect).adjusted(16, 0, -16, -kCardGap);
            const ColorScheme scheme = colorScheme(this);
            p.setPen(QPen(colorScheme(this).outlineVariant, 1));
            p.setBrush(scheme.surfaceContainerLowestOr());
            p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
            const ChipColors tone = walletToneColors(this, isCredit(t) ? WalletTone::success : WalletTone::danger);
            const QRectF icon(rtl ? card.right() - 12 - 40 : card.left() + 12, card.center().y() - 20, 40, 40);
            p.setPen(Qt::NoPen);
            p.setBrush(tone.background);
            p.drawEllipse(icon);
            paintStrokeIcon(p, icon.adjusted(10, 10, -10, -10), isCredit(t) ? DeliveryGlyphs::receipt() : DeliveryGlyphs::shopPin(),
                            tone.foreground, 1.5);
            const TextTheme text = textTheme(this);
            // The amount over the method chip at the end.
            const QString amount = (isCredit(t) ? QStringLiteral("\u200E+") : QString()) + t.amount;
            // The plus above follows a left-to-right mark, which keeps the sign in front of the
            // digits when the surrounding text runs from right to left. The tabular figures are
            // set before measuring, so the measured width is that of the font really painted.
            const QFont amountFont = text.titleSmall().withWeight(700).tabular().font();
            const double amountW = SarPrice::paintedWidth(amount, amountFont);
            const double endX = rtl ? card.left() + 12 : card.right() - 12 - amountW;
            paintAmount(p, endX, card.top() + 26, amount, amountFont, tone.foreground, layoutDirection());
            const MethodChip chip = methodChipOf(t.accountType, arabic);
            const ChipColors chipTone = walletToneColors(this, chip.tone);
            const QFont chipFont = text.labelSmall().withWeight(600).font();
            const double chipW = QFontMetricsF(chipFont).horizontalAdvance(chip.label) + 16;
            const QRectF chipBox(rtl ? card.left() + 12 : card.right() - 12 - chipW, card.top() + 34, chipW, 18);
            p.setBrush(chipTone.background);
            p.drawRoundedRect(chipBox, 9, 9);
            p.setFont(chipFont);
            p.setPen(chipTone.foreground);
            p.drawText(chipBox, Qt::AlignCenter, chip.label);
            const double textStart = 12 + 40 + 12;
            // The title and date get what the icon and the wider of amount and chip leave over. In
            // a card 343 wide with an amount of 80 and a chip of 60 that is 343 - 64 - 12 - 80 -
            // 12 = 175 pixels.
            const double textW = card.width() - textStart - 12 - std::max(amountW, chipW) - 12;
            const QRectF titleBox(rtl ? card.right() - textStart - textW : card.left() + textStart, card.top() + 10, textW, 22);
            p.setFont(text.titleSmall().font());
            p.setPen(scheme.onSurface);
            p.drawText(titleBox, Qt::AlignVCenter | (startAlignment(rtl) | Qt::AlignAbsolute),
                       QFontMetricsF(p.font()).elidedText(transactionTitle(t, arabic), Qt::ElideRight, textW));
            p.setFont(text.bodySmall().font());
            p.setPen(scheme.outline);
            p.drawText(titleBox.translated(0, 22), Qt::AlignVCenter | (startAlignment(rtl) | Qt::AlignAbsolute),
                       shortDateTime(this, t.date));
            p.restore();
        };
        // The boxes repeat the cards' side margins, height and gap, so the page does not jump when
        // the real cards take their place.
        options.skeleton = [] {
            auto* column = new QWidget;
            auto* c = new QVBoxLayout(column);
            c->setContentsMargins(16, 0, 16, 0);
            c->setSpacing(int(kCardGap));
            for (int i = 0; i < 3; ++i) {
                c->addWidget(AppSkeleton::box(std::nullopt, 62, 12));
            }
            c->addStretch(1);
            return column;
        };
        options.emptyMessage = pick(arabic, "No wallet transactions yet", "لم يتم إجراء أي تحويلات بعد");
        options.emptyLottie = QStringLiteral("assets/icons/motif/receipt_dollar.json");
        options.errorLottie = QStringLiteral("assets/icons/motif/warning_circle.json");
        options.onRetry = [this] { reload(); };
        options.onLoadMore = [this] { loadMore(); };
        options.showLoadMoreAction = true;
        options.loadMoreThreshold = -1e9; // the page's own rule loads on scroll
        m_cards = new AppPagedList(options);
        m_cards->setObjectName(QStringLiteral("walletCards"));
        QScrollBar* bar = m_cards->listView()->verticalScrollBar();
        // The maximum is read at the moment of the scroll and not captured, because it grows with
        // each page that is added to the list.
        connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { onScrolled(value, bar->maximum()); });
        auto* body = deliveryColumn({m_hero, history, m_cards}, 12);
        body->layout()->setContentsMargins(0, 8, 0, 0);
        // The list takes all the height that the hero and the heading leave, and scrolls within
        // it.
        static_cast<QVBoxLayout*>(body->layout())->setStretchFactor(m_cards, 1);
        auto* pull = new AppPullToRefresh(body, [this] { return pullToRefresh(); });
        // The cards fill most of the screen: a drag on them pulls, from their top.
        pull->followScrollArea(m_cards->listView());
        params.child = pull;
        auto* footer = new QWidget;
        auto* f = new QVBoxLayout(footer);
        f->setContentsMargins(16, 8, 16, 12);
        f->addWidget(m_transfer);
        params.footer = footer;
    }
    // The slots inside the new page are still empty at this point, so both render calls must
    // follow each build. They draw from the bloc's current state, which is why a rebuild loses no
    // loaded data.
    m_slot->setChild(AppPageScaffold::adaptive(this, params));
    renderHero();
    renderHistory();
}

// Replaces the hero as a whole, since it keeps a snapshot of its figures. The remaining amount
// appears once in either layout: inside the hero when narrow, in the separate card when wide.
void WalletPage::renderHero()
{
    const OrdersDeliveryState& state = m_deps.bloc->state();
    m_hero->setChild(new WalletBalanceHero(state.wallet, state.walletBalance, !m_wide, m_deps.heroGround));
    if (m_remaining) {
        const CollectionProgress progress = walletProgress(state.walletBalance);
        const bool arabic = isArabic(this);
        auto* bar = new AppLinearBar(AppLinearBar::Args{.value = std::clamp(double(progress.percent) / 100.0, 0.0, 1.0),
                                                        .color = colors(this).tones.success.foreground,
                                                        .minHeight = 6,
                                                        .semanticsLabel = pick(arabic, "Payment collected", "تم تحصيل المبلغ")});
        auto* footer = deliveryColumn({bar, new KitLabel(percentOfText(progress, arabic), TextRole::labelSmall)}, 6);
        const AppStatusTones tones = colors(this).tones;
        m_remaining->setChild(new AppStatCard(AppStatCard::Args{
            .label = pick(arabic, "Remaining Amount", "المبلغ المتبقي"),
            .value = new SarPrice(SarPrice::Args{.amount = progress.remaining.text(),
                                                 .style = textTheme(this).titleLarge().withWeight(700)}),
            .icon = DeliveryGlyphs::hourglass(),
            .tone = tones.warning,
            .footer = footer}));
    }
}

// Brings the history in line with the current state. The narrow list takes the whole paged value
// and shows loading, error and empty by itself. The wide layout chooses between error, skeleton,
// empty message and table here, and shows the footer only with the table.
void WalletPage::renderHistory()
{
    const PagedAsync<Transaction>& transactions = m_deps.bloc->state().wallet.transactions;
    const auto* loaded = transactions.asLoaded();
    // Followed at every width: a wide page opened after loads on a narrow one
    // still knows where each fetched page ends.
    m_window.sync(CursorPageWindow::SyncArgs{.navKey = QStringLiteral("wallet"),
                                             .isFreshLoad = !loaded,
                                             .isLoadingMore = loaded && loaded->isLoadingMore,
                                             .loadedCount = loaded ? int(loaded->items->size()) : 0});
    if (m_cards) {
        m_cards->setState(transactions);
        return;
    }
    if (!m_table) {
        return;
    }
    const bool arabic = isArabic(this);
    if (transactions.isError()) {
        m_table->setChild(new AppFeedbackState(AppFeedbackState::Args{
            .message = failureText(this, *transactions.failure()),
            .lottie = QStringLiteral("assets/icons/motif/warning_circle.json"),
            .isError = true,
            .onRetry = [this] { reload(); }}));
        m_footer->hide();
        m_tableRows = 0;
        return;
    }
    if (!loaded) {
        m_table->setChild(deliveryColumn({AppSkeleton::box(std::nullopt, 48, 8), AppSkeleton::box(std::nullopt, 48, 8), AppSkeleton::box(std::nullopt, 48, 8)}, 8));
        m_footer->hide();
        m_tableRows = 0;
        return;
    }
    if (loaded->items->empty()) {
        m_table->setChild(new AppFeedbackState(AppFeedbackState::Args{
            .message = pick(arabic, "No wallet transactions yet", "لم يتم إجراء أي تحويلات بعد"),
            .lottie = QStringLiteral("assets/icons/motif/receipt_dollar.json")}));
        m_footer->hide();
        m_tableRows = 0;
        return;
    }
    std::vector<Transaction> page = m_window.slice(*loaded->items);
    m_tableRows = int(page.size());
    // The table is reused while its card is still what the slot shows, so turning a page only
    // swaps the rows. After an error, a skeleton, an empty message or a rebuild the slot holds
    // something else, and a new table with its card is made.
    if (!m_history || m_table->child() != m_history->parentWidget()) {
        auto* table = new WalletHistoryTable;
        m_history = table;
        m_table->setChild(new AppSurfaceCard(AppSurfaceCard::Args{.child = table, .padding = EdgeInsets::all(0)}));
    }
    m_history->setRows(std::move(page));
    // The bounds are positions in the complete loaded list, so bounds of 10 and 15 mean five items
    // on this page. A last page can thus be shorter than the others.
    const auto [from, to] = m_window.sliceBounds(int(loaded->items->size()));
    AppPagesFooter::Args footer;
    footer.page = m_window.page();
    footer.fetchedPages = m_window.pageCount();
    footer.startIndex = m_window.startIndex();
    footer.pageItemCount = to - from;
    footer.total = loaded->meta ? loaded->meta->total() : std::nullopt;
    // Another page is known only by its URL. Without meta data the total stays unknown and there
    // is counted to be nothing more to fetch.
    footer.hasMore = loaded->meta && loaded->meta->nextPageUrl().has_value();
    footer.isLoadingMore = loaded->isLoadingMore;
    // Left unset on the first page, so the footer gets no way back from there.
    if (m_window.page() > 1) {
        footer.onPrev = [this] { goToPage(m_window.page() - 1); };
    }
    footer.onNext = [this] { nextPage(); };
    footer.onGoTo = [this](int page) { goToPage(page); };
    m_footer->setArgs(footer);
    m_footer->show();
}

// Moves only among pages that are already loaded and asks the bloc for nothing; fetching is left
// to nextPage().
void WalletPage::goToPage(int page)
{
    m_window.goTo(page);
    renderHistory();
}

// The window decides whether the next page can be cut from loaded items or has to be fetched
// first. The history is drawn again in both cases, so that the footer follows.
void WalletPage::nextPage()
{
    const PagedAsync<Transaction>& transactions = m_deps.bloc->state().wallet.transactions;
    const auto* loaded = transactions.asLoaded();
    const bool hasMore = loaded && loaded->meta && loaded->meta->nextPageUrl().has_value();
    const bool needsLoad = m_window.next(hasMore, loaded && loaded->isLoadingMore);
    if (needsLoad) {
        // Remembering the URL lets onState() notice when an answer points to the same page again.
        // Reading the meta data here counts on a load being wanted only when hasMore was true.
        m_lastRequestedNext = loaded->meta->nextPageUrl();
        loadMore();
    }
    renderHistory();
}

// Schedules the next load for the narrow list. The wide layout pages through its footer, so a load
// left waiting from a narrow width is cancelled there.
void WalletPage::onScrolled(int offset, int maximum)
{
    if (m_wide) {
        if (m_loadTimer) {
            m_loadTimer->cancel();
            m_loadTimer.reset();
        }
        return;
    }
    // With a maximum of 1000 the bottom begins at 950. If the last trigger was at 960, the offset
    // must then differ by more than 85, which a grown list allows from 1046 on; this stops small
    // movements at the bottom from asking again and again. A list too short to scroll has a
    // maximum of 0 and never triggers.
    const bool atBottom = maximum > 0 && offset >= 0.95 * maximum;
    if (!atBottom || std::abs(offset - m_lastTriggerOffset) <= 85 || (m_loadTimer && m_loadTimer->isActive())) {
        return;
    }
    m_lastTriggerOffset = offset;
    const QPointer<WalletPage> self(this);
    // Half a second passes before the load, and in that time the page can be destroyed or widened,
    // so both are checked again when the timer fires. The timer is dropped before the event is
    // added, which leaves the way free for the next trigger.
    m_loadTimer = clock().schedule(std::chrono::milliseconds(500), false, this, [self] {
        if (self && !self->m_wide) {
            self->m_loadTimer.reset();
            self->m_deps.bloc->add(DeliveryEvents::LoadMoreWallet{});
        }
    });
}

// Rebuilds only when the width crosses the breakpoint, not at each step of a resize. build()
// stores the new side in m_wide, so the next event on the same side does nothing.
void WalletPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if ((responsive(this).width() >= AppBreakpoints::medium) != m_wide) {
        build();
    }
}

// Redraws only the parts whose data changed, by comparing with m_last. The state is copied, so
// what is stored in m_last at the end is exactly what was compared here. An early return would
// skip that and make the next call see the same change again.
void WalletPage::onState()
{
    const OrdersDeliveryState state = m_deps.bloc->state();
    const WalletSection& wallet = state.wallet;
    const WalletSection& before = m_last.wallet;
    if (!(wallet == before) || !(state.walletBalance == m_last.walletBalance)) {
        renderHero();
    }
    if (!(wallet.transactions == before.transactions)) {
        renderHistory();
        // A fetched page that added nothing: ask for the next one while the URL moves on.
        if (m_table && m_window.nextWanted()) {
            if (const auto* loaded = wallet.transactions.asLoaded(); loaded && !loaded->isLoadingMore) {
                const std::optional<QString> next = loaded->meta ? loaded->meta->nextPageUrl() : std::nullopt;
                // Comparing the URLs is what ends the chain. If an empty answer names a new next
                // page, that one is requested; if it names the page just asked for, nothing more
                // is sent, since the server would go round in circles.
                if (next && next != m_lastRequestedNext) {
                    m_lastRequestedNext = next;
                    loadMore();
                }
            }
        }
        // Acts on the change to idle and not on being idle, so further updates in that state do
        // not ask for the load again.
        if (wallet.transactions.isIdle() && !before.transactions.isIdle()) {
            m_deps.bloc->ensureWalletLoaded(); // back to idle after a session reset
        }
    }
    // Each transfer's success opens the success modal once: a transfer
    // clears the last outcome when it starts, so a new one comes from none.
    if (wallet.transferResp && !before.transferResp) {
        ++m_successShown;
        const QPointer<WalletPage> self(this);
        // Opening is put off until control is back in the event loop, when this state change has
        // been dealt with, including the dialog or transfer page that closes itself because of it.
        // The page may be gone by then, hence the guarded pointer.
        QTimer::singleShot(0, this, [self] {
            if (!self) {
                return;
            }
            const bool arabic = isArabic(self);
            // The button's callback needs the sheet, which does not exist yet while its arguments
            // are put together. The shared holder is filled right after the sheet is made, and it
            // turns null by itself if the sheet is deleted first.
            const auto shown = std::make_shared<QPointer<QWidget>>();
            auto* sheet = new AppSuccessSheet(AppSuccessSheet::Args{
                .title = pick(arabic, "Money transfer successful", "تم تحويل المبلغ بنجاح"),
                .message = pick(arabic, "Your money has been transferred successfully.", "تم تحويل أموالك بنجاح."),
                .actionLabel = pick(arabic, "Back to wallet", "العودة إلى المحفظة"),
                .onAction =
                    [shown] {
                        if (*shown) {
                            AppModal::dismiss(*shown);
                        }
                    },
                .lottie = QStringLiteral("assets/icons/motif/wallet_full.json")});
            *shown = sheet;
            sheet->setObjectName(QStringLiteral("transferSuccess"));
            AdaptiveModalOptions options;
            options.desktop = ModalShape::dialog;
            options.maxWidth = 440;
            AppModal::openAdaptive(self, sheet, options);
        });
    }
    m_last = state;
}

// ------------------------------------------------------------ transfer dialog

WalletTransferDialog::WalletTransferDialog(DeliveryScreenDeps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    // Takes a code from the field or from a scanner and sends both through submit(). m_request is
    // 0 while nothing is under way, and m_done stays set after a success; together they allow one
    // successful transfer per dialog.
    setObjectName(QStringLiteral("walletTransferDialog"));
    m_input = new AppInput(AppInputArgs{.hint = bilingualText(this, "Collection code", "رمز التحصيل"),
                                        .titleLabel = bilingualText(this, "Scan the wallet QR", "امسح رمز المحفظة"),
                                        .prefix = new StrokeIconWidget(DeliveryGlyphs::qrCode(), 18, colorScheme(this).outline),
                                        .onChanged = [this](const QString&) { restyle(); },
                                        .onSubmitted = [this](const QString&) { submit(); },
                                        .showClearButton = true});
    m_button = new AppActionButton(AppActionButton::Args{.label = bilingualText(this, "Transfer", "تحويل"),
                                                         .icon = DeliveryGlyphs::transfer(),
                                                         .onTap = [this] { submit(); }});
    m_button->setObjectName(QStringLiteral("dialogTransfer"));
    auto* shell = new AppModalShell(AppModalShellOptions{.frame = ModalFrame::hosted, .content = m_input, .actions = {m_button}});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(shell);
    m_arbiter = std::make_shared<ScanArbiter>(std::vector<std::shared_ptr<ScannerInputAdapter>>{std::make_shared<KeyboardWedgeAdapter>()});
    connect(m_arbiter.get(), &ScanArbiter::scanned, this, [this](const ScannerResult& result) {
        // The field has to be filled first, because submit() reads the code from there and not
        // from the scan result.
        m_input->setText(result.value);
        submit();
    });
    // The arbiter is passed as a parameter and not captured. The lambda is a temporary that is
    // gone after this line, and its captures with it, while parameters are copied into the
    // coroutine and live until it finishes.
    fireAndForget([](std::shared_ptr<ScanArbiter> arbiter) -> QCoro::Task<void> { co_await arbiter->start(); }(m_arbiter));
    // Typed, pasted or put by the scanner: the button follows the text.
    connect(m_input->lineEdit(), &QLineEdit::textChanged, this, [this] { restyle(); });
    m_last = m_deps.bloc->state();
    connect(m_deps.bloc.get(), &BlocBase::stateChanged, this, &WalletTransferDialog::onState);
    restyle();
}

// Disposing can take longer than the dialog lives. The coroutine holds its own shared pointer, so
// the arbiter stays alive until the wait is over.
WalletTransferDialog::~WalletTransferDialog()
{
    fireAndForget([](std::shared_ptr<ScanArbiter> arbiter) -> QCoro::Task<void> { co_await arbiter->dispose(); }(m_arbiter));
}

// Any running transfer disables the button, but the spinner shows only for one sent from this
// dialog. The checks match those in submit(), so the button is not offered when pressing it would
// do nothing.
void WalletTransferDialog::restyle()
{
    const bool transferring = m_deps.bloc->state().wallet.isTransferring;
    m_button->setButtonEnabled(!m_done && m_request == 0 && !m_input->text().trimmed().isEmpty() && !transferring);
    m_button->setLoading(transferring && m_request != 0);
}

// Reached from the button, the return key and the scanner, so the conditions are checked here
// again and not left to the disabled button.
void WalletTransferDialog::submit()
{
    const QString code = m_input->text().trimmed();
    if (code.isEmpty() || m_done || m_request != 0 || m_deps.bloc->state().wallet.isTransferring) {
        return; // sent already, or another transfer runs
    }
    m_arbiter->lock();
    // The id is stored before the event is added, so that onState() can recognise the answer
    // however soon it comes. Since 0 means that no request is open, the ids must differ from 0.
    m_request = m_deps.bloc->nextRequestId();
    m_deps.bloc->add(DeliveryEvents::TransferWallet{code, m_request});
    restyle();
}

// Reacts only to the answer for its own id; a transfer started elsewhere just refreshes the
// button.
void WalletTransferDialog::onState()
{
    const WalletSection wallet = m_deps.bloc->state().wallet;
    m_last = m_deps.bloc->state();
    if (m_request != 0 && wallet.transferAnswers(m_request)) {
        m_request = 0;
        if (wallet.transferResp) {
            m_done = true; // the scanner stays locked: no second hand-over from here
        } else {
            // After a failure the request is cleared and the scanner opened again, so the same or
            // another code can be tried at once.
            m_arbiter->unlock();
        }
    }
    restyle();
    // The route can be null when the dialog is not shown inside a modal, and then there is nothing
    // to close.
    ModalRoute* route = ModalRoute::of(this);
    if (m_done && route && route->isCurrent()) {
        // Closed once it is on top (a success under another modal leaves it
        // disabled until then).
        AppModal::close(this, true);
    }
}

// ------------------------------------------------------------ transfer page

ManualCollectForm::ManualCollectForm(DeliveryScreenDeps deps, std::function<void(const QString&)> onSubmit, QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps)), m_onSubmit(std::move(onSubmit))
{
    // Only collects a code and passes it to the callback; sending it and following the answer stay
    // with the page that opened the form.
    setObjectName(QStringLiteral("manualCollectForm"));
    m_input = AppInput::text(AppInputArgs{.label = bilingualText(this, "Collection code", "رمز التحصيل"),
                                          .hint = bilingualText(this, "Collection code", "رمز التحصيل"),
                                          .onChanged = [this](const QString&) { restyle(); },
                                          .onSubmitted = [this](const QString&) { submit(); },
                                          .autofocus = true});
    m_button = new AppActionButton(AppActionButton::Args{.label = bilingualText(this, "Transfer", "تحويل"), .onTap = [this] { submit(); }});
    m_button->setObjectName(QStringLiteral("manualTransfer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_input);
    column->addWidget(m_button);
    connect(m_deps.bloc.get(), &BlocBase::stateChanged, this, &ManualCollectForm::restyle);
    restyle();
}

// Runs at each key press and each state change. The form has no request id of its own, so the
// spinner shows for any running transfer, unlike in the dialog.
void ManualCollectForm::restyle()
{
    const bool transferring = m_deps.bloc->state().wallet.isTransferring;
    m_button->setButtonEnabled(!m_input->text().trimmed().isEmpty() && !transferring);
    m_button->setLoading(transferring);
}

// An empty code or a running transfer leaves the form open with its text in place. The code is
// copied into a local before the form is dismissed, so the callback does not depend on the field.
void ManualCollectForm::submit()
{
    const QString code = m_input->text().trimmed();
    if (code.isEmpty() || m_deps.bloc->state().wallet.isTransferring) {
        return;
    }
    AppModal::dismiss(this); // the sheet closes first
    if (m_onSubmit) {
        m_onSubmit(code);
    }
}

TransferWalletPage::TransferWalletPage(DeliveryScreenDeps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    // The narrow counterpart of the dialog. Scanned and typed codes meet in submit(), which keeps
    // the same rule of one open request and one success, while the result itself is shown by the
    // wallet page.
    setObjectName(QStringLiteral("TransferWalletPage"));
    m_retain = m_deps.retainRealtime();
    const bool arabic = isArabic(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    AppScannerHeader::Inputs header;
    header.dark = true;
    header.onBack = [navigation = m_deps.navigation] { navigation.pop(); };
    header.backTooltip = pick(arabic, "Close", "إغلاق");
    header.status = AppScannerHeaderStatus{pick(arabic, "Wallet Transfer", "تحويل الرصيد"), false};
    column->addWidget(new AppScannerHeader(header));
    column->addStretch(1);
    auto* text = new KitLabel(pick(arabic, "Scan Collect Wallet QR Code To Transfer Order Payments",
                                   "ضع الباركود داخل إطار الماسح الضوئي لتحويل الرصيد "),
                              TextRole::bodyLarge, [](const QWidget*) { return QColor(255, 255, 255, 220); });
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setContentsMargins(24, 0, 24, 0);
    column->addWidget(text);
    // Typing the code is offered at every width; a scanner is heard as well.
    m_manual = new AppActionButton(AppActionButton::Args{.label = pick(arabic, "Enter code manually", "إدخال الرمز يدويًا"),
                                                         .icon = DeliveryGlyphs::keyboard(),
                                                         .onTap = [this] { showManualEntry(); },
                                                         .style = [](const QWidget* w) { return AppButtonStyles::glassy(w); }});
    m_manual->setObjectName(QStringLiteral("manualEntry"));
    auto* bottom = new QWidget;
    auto* b = new QVBoxLayout(bottom);
    b->setContentsMargins(24, 0, 24, 24);
    b->addWidget(m_manual);
    column->addWidget(bottom);
    m_arbiter = std::make_shared<ScanArbiter>(std::vector<std::shared_ptr<ScannerInputAdapter>>{std::make_shared<KeyboardWedgeAdapter>()});
    connect(m_arbiter.get(), &ScanArbiter::scanned, this, [this](const ScannerResult& result) { submit(result.value); });
    // As in the dialog, the parameter and not a capture keeps the arbiter alive while it starts.
    fireAndForget([](std::shared_ptr<ScanArbiter> arbiter) -> QCoro::Task<void> { co_await arbiter->start(); }(m_arbiter));
    m_last = m_deps.bloc->state();
    connect(m_deps.bloc.get(), &BlocBase::stateChanged, this, &TransferWalletPage::onState);
}

TransferWalletPage::~TransferWalletPage()
{
    // The coroutine's own pointer lets the disposal finish after the page is gone.
    fireAndForget([](std::shared_ptr<ScanArbiter> arbiter) -> QCoro::Task<void> { co_await arbiter->dispose(); }(m_arbiter));
}

void TransferWalletPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    attachHolderHooks(this, m_deps);
}

void TransferWalletPage::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::black); }

// The scanner keeps listening while the sheet is open, so a scan can come before the typed code is
// sent. The later of the two is then turned away by the checks in submit().
void TransferWalletPage::showManualEntry()
{
    auto* form = new ManualCollectForm(m_deps, [this](const QString& code) { submit(code); });
    AdaptiveModalOptions options;
    options.title = bilingualText(this, "Enter code manually", "إدخال الرمز يدويًا");
    options.showDragHandle = true;
    options.desktop = ModalShape::dialog;
    options.maxWidth = 460;
    AppModal::openAdaptive(this, form, options);
}

// The lock stops further scans while a request is open, and the checks on m_request and m_done do
// the same for typed codes, which do not pass through the arbiter.
void TransferWalletPage::submit(const QString& code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty() || m_done || m_request != 0 || m_deps.bloc->state().wallet.isTransferring) {
        return; // sent already, or another transfer runs
    }
    m_arbiter->lock();
    m_request = m_deps.bloc->nextRequestId();
    m_deps.bloc->add(DeliveryEvents::TransferWallet{trimmed, m_request});
}

// Follows the page's own request like the dialog does, then leaves once the page is on top. A
// success that arrives under another route is remembered in m_done, so the leaving can happen at a
// later state change.
void TransferWalletPage::onState()
{
    const WalletSection wallet = m_deps.bloc->state().wallet;
    m_last = m_deps.bloc->state();
    if (m_request != 0 && wallet.transferAnswers(m_request)) {
        m_request = 0;
        if (wallet.transferResp) {
            m_done = true; // the scanner stays locked: no second hand-over from here
            // Manual entry is closed along with the scanner, as submit() would refuse any code
            // from now on.
            m_manual->setButtonEnabled(false);
        } else {
            m_arbiter->unlock(); // the next scan is taken
        }
    }
    // Done under another route: it goes back at its next change on top.
    if (m_done && !m_left && m_deps.navigation.isTop(this)) {
        // Set before anything is closed, so that a state change arriving meanwhile cannot pop a
        // second route. What still lies above the page is closed first, so that the pop takes away
        // this page.
        m_left = true;
        closeRoutesAbove(this, m_deps.navigation);
        m_deps.navigation.pop();
    }
}

} // namespace zarvo::delivery
