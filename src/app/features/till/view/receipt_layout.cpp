/*
 * Turns receipt data into a column of measured rows and paints them from top to bottom. The
 * constructor loads the fonts, has build() append the rows in printing order and adds up their
 * heights; paint() later walks the same list with the same heights. Text is broken into lines
 * once, while its row is made, against the metrics of the given device, so painting only places
 * finished lines. Gaps, single texts, label and value pairs, rules and the QR code share one
 * interface, which lets the column treat them alike.
 */
#include "features/till/view/receipt_layout.h"

#include "core/error/bilingual_text.h"
#include "core/helpers/outside_text.h"
#include "core/pdf/pdf_fonts.h"
#include "core/pdf/pdf_qr.h"
#include "ui/common/date_helpers.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace zarvo {

namespace {

// The 384 wide column less its two side margins of 10 leaves 364 for texts and rules.
constexpr double kInner = ReceiptLayout::kWidth - 2 * ReceiptLayout::kMarginH;
const QColor kPrimary(0, 0, 0);
// Opacity becomes alpha out of 255: 0.54 gives 138 here, and 0.26 gives 66 for the light rule.
const QColor kSecondary(0, 0, 0, int(std::lround(0.54 * 255)));
const QColor kRuleLight(0, 0, 0, int(std::lround(0.26 * 255)));

enum class ReceiptTone { primary, secondary };

struct Style {
    double size = 14;
    bool bold = false;
    ReceiptTone tone = ReceiptTone::primary;
};

// One text laid out for a width. Plain text always: names and reasons from
// outside print as typed, markup included.
struct Piece {
    // Held by pointer because a QTextLayout cannot be copied or moved, while pieces are returned
    // by value and assigned.
    std::unique_ptr<QTextLayout> layout;
    Style style;
    double height = 0;
    // The widest line as it was set, without the unused rest of the line width; Pair sizes its
    // value column from it.
    double natural = 0;
};

Piece lay(const QString& text, Style style, double width, Qt::Alignment align, Qt::LayoutDirection direction,
          QPaintDevice* device)
{
    // Sizes are logical pixels; the font is sized for the device it is
    // measured on, so a 14 is 14 pixels on screen and on the page.
    const double dpi = device ? device->logicalDpiY() : 96.0;
    // Points are 1/72 inch, so a 14 asks for 10.5 points at 96 dpi and 0.84 points at 1200 dpi,
    // and comes to 14 device units on both.
    QFont font = PdfFonts::font(style.size * 72.0 / dpi, style.bold);
    Piece piece;
    piece.style = style;
    piece.layout = std::make_unique<QTextLayout>(text, font, device);
    // Without AlignAbsolute Qt mirrors left and right for right-to-left text. alignmentFor() has
    // already chosen the side, so a second flip would put Arabic lines on the wrong edge.
    QTextOption option(align | Qt::AlignAbsolute);
    option.setTextDirection(direction);
    // Breaks between words where it can, and inside a word only when that word alone is wider than
    // the line, so a long unbroken code stays within the margins.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    piece.layout->setTextOption(option);
    piece.layout->beginLayout();
    double y = 0;
    // The width has to be set before the height and natural width are read, because it decides
    // which characters the line takes. The sum of the line heights becomes the height of the
    // piece. An empty text still yields one line, so its row keeps a line's height.
    for (QTextLine line = piece.layout->createLine(); line.isValid(); line = piece.layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        piece.natural = std::max(piece.natural, line.naturalTextWidth());
    }
    piece.layout->endLayout();
    piece.height = y;
    return piece;
}

void draw(QPainter& painter, const Piece& piece, QPointF at)
{
    // The layout itself holds no colour; the pen set here gives the text its tone.
    painter.setPen(piece.style.tone == ReceiptTone::primary ? kPrimary : kSecondary);
    piece.layout->draw(&painter, at);
}

// Two decimals, "." and no grouping; "-" for negatives.
QString receiptMoney(Halalas amount) { return amount.text(); }

// A missing value and an empty one count the same, so neither leaves a bare caption or a blank row
// where this is asked.
bool has(const std::optional<QString>& text) { return text && !text->isEmpty(); }

} // namespace

// One row of the column, measured when it is made.
struct ReceiptLayout::Block {
    // The height must not change after construction: the constructor sums it for the page and
    // paint() adds it again to find where the next row starts.
    virtual ~Block() = default;
    [[nodiscard]] virtual double height() const = 0;
    // False when something could not be painted.
    virtual bool paint(QPainter& painter, double top) const = 0;
    // Rows without text, the gaps and rules, keep this and add nothing to the list.
    virtual void texts(QStringList&) const {}
};

namespace {

struct Space final : ReceiptLayout::Block {
    explicit Space(double h) : h(h) {}
    double h;
    [[nodiscard]] double height() const override { return h; }
    bool paint(QPainter&, double) const override { return true; }
};

// A text from outside (a name, an address, a reason) reads from the side
// of its first strong letter: an Arabic one right to left, from the right.
Qt::LayoutDirection directionOf(const QString& text, Qt::LayoutDirection direction)
{
    // A direction given by the caller wins; only Auto looks at the text. A text with no strong
    // letter, such as a phone number, comes out left to right.
    if (direction != Qt::LayoutDirectionAuto) {
        return direction;
    }
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

// Treats AlignLeft as "the side the text starts from": for right-to-left text it becomes
// AlignRight. Centred and right-aligned texts pass through unchanged.
Qt::Alignment alignmentFor(Qt::Alignment align, Qt::LayoutDirection direction)
{
    if (direction == Qt::RightToLeft && (align & Qt::AlignLeft)) {
        return (align & ~Qt::AlignLeft) | Qt::AlignRight;
    }
    return align;
}

// A centred line, or a line aligned to the side it starts from; free text
// by its first strong letter.
struct Line final : ReceiptLayout::Block {
    // The indent is taken off the width as well as added to the position, so wrapped text still
    // ends at the right margin: an indent of 18 leaves 346 of the 364.
    Line(const QString& text, Style style, QPaintDevice* device, Qt::Alignment align = Qt::AlignHCenter,
         Qt::LayoutDirection direction = Qt::LayoutDirectionAuto, double indent = 0)
        : text(text), indent(indent),
          piece(lay(text, style, kInner - indent, alignmentFor(align, directionOf(text, direction)),
                    directionOf(text, direction), device))
    {
    }
    QString text;
    double indent;
    Piece piece;
    [[nodiscard]] double height() const override { return piece.height; }
    bool paint(QPainter& painter, double top) const override
    {
        draw(painter, piece, QPointF(ReceiptLayout::kMarginH + indent, top));
        return true;
    }
    void texts(QStringList& out) const override { out << text; }
};

// label (free width) · 6 · value (natural width); or, for money, a box 96
// wide holding the amount at its end.
//
//   | label ................................ | 6 | value / [  amount] |
struct Pair final : ReceiptLayout::Block {
    // The value's width is settled first, since the label gets what remains after it and the gap.
    Pair(const QString& label, Style labelStyle, const QString& value, Style valueStyle, bool moneyBox,
         QPaintDevice* device)
        : label(label), value(value)
    {
        constexpr double kGap = 6;
        // A fixed box lines up the amounts of all money rows at the right margin and leaves the
        // label 364 - 6 - 96 = 262. An amount wider than the box wraps inside it.
        if (moneyBox) {
            valueWidth = ReceiptLayout::kAmountBox;
        } else {
            // The value keeps its own width, up to two thirds of the line.
            valueWidth = std::min(std::ceil(lay(value, valueStyle, kInner, Qt::AlignLeft, Qt::LeftToRight, device).natural),
                                  kInner * 2 / 3);
        }
        // A caption that opens in Arabic reads from its own side ("ض.ق.م (15%) / VAT").
        labelPiece = lay(label, labelStyle, kInner - kGap - valueWidth, Qt::AlignLeft, Qt::LayoutDirectionAuto, device);
        // Always left to right, so that a minus sign stays in front of its figures whatever the
        // label's direction.
        valuePiece = lay(value, valueStyle, valueWidth, Qt::AlignRight, Qt::LeftToRight, device);
    }
    QString label;
    QString value;
    double valueWidth = 0;
    Piece labelPiece;
    Piece valuePiece;
    // Either side may wrap; the taller one sets the row, and both start at its top.
    [[nodiscard]] double height() const override { return std::max(labelPiece.height, valuePiece.height); }
    bool paint(QPainter& painter, double top) const override
    {
        draw(painter, labelPiece, QPointF(ReceiptLayout::kMarginH, top));
        // Counts back from the right margin: a money box starts at 384 - 10 - 96 = 278 and ends at
        // 374.
        draw(painter, valuePiece, QPointF(ReceiptLayout::kWidth - ReceiptLayout::kMarginH - valueWidth, top));
        return true;
    }
    void texts(QStringList& out) const override { out << label << value; }
};

// A rule brings its own space above and below: 14 high in all when heavy, 11 when light. The
// figures in height() and paint() must change together, or the line no longer sits in the middle
// of its row.
struct Rule final : ReceiptLayout::Block {
    explicit Rule(bool heavy) : heavy(heavy) {}
    bool heavy;
    [[nodiscard]] double height() const override { return heavy ? 6 + 2 + 6 : 5 + 1 + 5; }
    bool paint(QPainter& painter, double top) const override
    {
        const double thickness = heavy ? 2 : 1;
        const double above = heavy ? 6 : 5;
        painter.fillRect(QRectF(ReceiptLayout::kMarginH, top + above, kInner, thickness), heavy ? kPrimary : kRuleLight);
        return true;
    }
};

// The QR code, 150 square, centred, without a quiet zone: version by the
// data, error correction L, one filled square per dark module.
struct Qr final : ReceiptLayout::Block {
    explicit Qr(QString payload) : payload(std::move(payload)) {}
    QString payload;
    [[nodiscard]] double height() const override { return ReceiptLayout::kQrSize; }
    bool paint(QPainter& painter, double top) const override
    {
        // Centred by (384 - 150) / 2 = 117 from the left edge.
        const QRectF box((ReceiptLayout::kWidth - ReceiptLayout::kQrSize) / 2, top, ReceiptLayout::kQrSize,
                         ReceiptLayout::kQrSize);
        return paintQrCode(painter, box, payload.toUtf8(), Qt::black, QrCorrection::low);
    }
    void texts(QStringList& out) const override { out << payload; }
};

} // namespace

// The fonts must be loaded before build(), because rows are measured as they are made. The height
// starts at 28, the top and bottom margins together.
ReceiptLayout::ReceiptLayout(const ReceiptData& receipt, bool arabic, QPaintDevice* device) : m_device(device)
{
    PdfFonts::load();
    build(receipt, arabic);
    m_height = 2 * kMarginV;
    for (const auto& block : m_blocks) {
        m_height += block->height();
    }
}

// Defined here, where Block is a complete type, as destroying the vector of unique_ptr needs.
ReceiptLayout::~ReceiptLayout() = default;

QString ReceiptLayout::dateText(const QDateTime& time, bool arabic, bool bilingual)
{
    // Converted once, so that the date and the clock come from the same local moment, also for a
    // sale close to midnight.
    const QDateTime local = toDeviceTime(time);
    // The Arabic time in its own direction: on the value's left-to-right
    // line its figures still come before "م" as an Arabic reader goes.
    const auto clockIn = [&local](bool ar) {
        return ar ? isolated(formatDatePattern(QStringLiteral("ar"), QStringLiteral("hh:mm a"), local))
                  : formatDatePattern(QStringLiteral("en"), QStringLiteral("hh:mm a"), local);
    };
    // A bilingual document shows both clocks, English first, and then `arabic` has no effect.
    const QString clock = bilingual ? clockIn(false) + QStringLiteral(" · ") + clockIn(true) : clockIn(arabic);
    return formatDatePattern(QStringLiteral("en"), QStringLiteral("yyyy/MM/dd"), local) + QStringLiteral("  ") + clock;
}

// The tolerance takes up floating-point noise, so 15.0000000001 prints as "15". A value merely
// close to whole keeps its decimal: 14.96 prints as "15.0".
QString ReceiptLayout::percentText(double percent)
{
    if (std::abs(percent - std::round(percent)) < 1e-9) {
        return QString::number(qint64(std::round(percent)));
    }
    return QString::number(percent, 'f', 1);
}

// The order of the calls below is the order on paper and in texts(). Each new row goes straight
// into m_blocks, which owns it.
void ReceiptLayout::build(const ReceiptData& r, bool arabic)
{
    QPaintDevice* d = m_device;
    const bool sale = r.documentType == ReceiptDocumentType::sale;
    // A credit note speaks the language it is printed in.
    const auto add = [this](ReceiptLayout::Block* block) { m_blocks.emplace_back(block); };
    const auto space = [&](double h) { add(new Space(h)); };
    const auto centre = [&](const QString& text, Style style) { add(new Line(text, style, d)); };
    const auto info = [&](const QString& label, const QString& value) {
        add(new Pair(label, {12, false, ReceiptTone::secondary}, value, {12, false, ReceiptTone::primary}, false, d));
    };
    // One style serves label and amount, so both sit at the same size on the row.
    const auto moneyRow = [&](const QString& label, Halalas amount, Style style = {}) {
        add(new Pair(label, style, receiptMoney(amount), style, true, d));
    };
    const auto label = [&](const QString& text) { add(new Line(text, {12, false, ReceiptTone::secondary}, d, Qt::AlignLeft)); };
    const auto rule = [&](bool heavy = false) { add(new Rule(heavy)); };

    // 1. Title.
    if (sale) {
        centre(QStringLiteral("فاتورة ضريبية مبسطة"), {13, false, ReceiptTone::secondary});
        centre(QStringLiteral("Simplified Tax Invoice"), {13, false, ReceiptTone::secondary});
    } else {
        centre(pick(arabic, "Credit note", "إشعار دائن"), {13, false, ReceiptTone::secondary});
    }
    space(10);
    // 2. Seller.
    centre(r.sellerNameAr, {22, true, ReceiptTone::primary});
    if (!r.sellerNameEn.isEmpty()) {
        centre(r.sellerNameEn, {15, false, ReceiptTone::secondary});
    }
    space(8);
    // 3. Registration.
    QStringList registration;
    // Numbers that are present share one centred line; with neither, no row is added at all.
    if (has(r.vatNumber)) {
        registration << QStringLiteral("VAT ") + *r.vatNumber;
    }
    if (has(r.crNumber)) {
        registration << QStringLiteral("CR ") + *r.crNumber;
    }
    if (!registration.isEmpty()) {
        centre(registration.join(QStringLiteral("  ·  ")), {11, false, ReceiptTone::secondary});
    }
    // 4. Branch.
    if (has(r.branchAddress)) {
        centre(*r.branchAddress, {11, false, ReceiptTone::secondary});
    }
    if (has(r.branchPhone)) {
        centre(*r.branchPhone, {11, false, ReceiptTone::secondary});
    }
    // 5.
    centre(QStringLiteral("Prices include VAT · شامل الضريبة"), {11, false, ReceiptTone::secondary});
    space(12);
    rule();
    // 6. Identity.
    if (sale && has(r.zatcaInvoiceNumber)) {
        info(QStringLiteral("Invoice · الفاتورة"), *r.zatcaInvoiceNumber);
        info(QStringLiteral("Order · الطلب"), r.reference);
    } else if (sale) {
        info(QStringLiteral("Invoice · الفاتورة"), r.reference);
    } else {
        centre(pick(arabic, "Credit note ", "إشعار دائن ") + r.reference, {14, false, ReceiptTone::primary});
        centre(pick(arabic, "Credits invoice ", "إشعار دائن للفاتورة ") + r.creditedInvoiceNumber.value_or(QString()),
               {12, false, ReceiptTone::primary});
        label(pick(arabic, "Reason", "سبب الإرجاع"));
        add(new Line(r.reason.value_or(QString()), {12, false, ReceiptTone::primary}, d, Qt::AlignLeft));
    }
    // 7.
    info(QStringLiteral("Date · التاريخ"), dateText(r.completedAt, arabic, sale));
    if (has(r.branchCode)) {
        info(QStringLiteral("Branch · الفرع"), *r.branchCode);
    }
    if (has(r.cashierName)) {
        info(QStringLiteral("Cashier · الكاشير"), *r.cashierName);
    }
    rule();
    space(8);
    // 8. Lines.
    for (const ReceiptLineItem& line : r.lines) {
        if (sale) {
            const bool arabicName = has(line.nameAr);
            if (arabicName) {
                add(new Line(*line.nameAr, {14, true, ReceiptTone::primary}, d, Qt::AlignRight, Qt::RightToLeft));
            }
            // Below an Arabic name the English one is grey and regular; standing alone it takes
            // over as the bold, black heading of the item.
            add(new Line(line.nameEn, {13, !arabicName, arabicName ? ReceiptTone::secondary : ReceiptTone::primary}, d, Qt::AlignLeft));
            moneyRow(QStringLiteral("   ") + QString::number(line.quantity) + QStringLiteral(" × ") + receiptMoney(line.unitPrice),
                     line.lineTotal);
            if (line.discountPercent > 0) {
                // The line total already has the discount in it, so the difference from the full
                // price is the discount as a negative amount: 2 × 10.00 with a total of 18.00
                // prints -2.00.
                moneyRow(QStringLiteral("   Disc ") + percentText(line.discountPercent) + u'%',
                         line.lineTotal - line.unitPrice * line.quantity, {12, false, ReceiptTone::secondary});
            }
        } else {
            // A credit note splits the line into net and VAT instead of showing one total, and
            // keeps both names bold. A missing net amount prints as zero.
            if (has(line.nameAr)) {
                add(new Line(*line.nameAr, {14, true, ReceiptTone::primary}, d, Qt::AlignRight, Qt::RightToLeft));
            }
            add(new Line(line.nameEn, {14, true, ReceiptTone::primary}, d, Qt::AlignLeft));
            label(QString::number(line.quantity) + QStringLiteral(" × ") + receiptMoney(line.unitPrice));
            moneyRow(pick(arabic, "Net", "الصافي"), line.netAmount.value_or(Halalas()));
            moneyRow(pick(arabic, "VAT", "ضريبة القيمة المضافة"), line.lineVat, {14, false, ReceiptTone::secondary});
        }
        space(8);
    }
    // 9. Totals.
    const Style secondary{14, false, ReceiptTone::secondary};
    space(4);
    rule();
    moneyRow(QStringLiteral("Subtotal · المجموع الفرعي"), r.subtotal, secondary);
    // The discount is stored as a positive amount and negated for print; a zero discount gets no
    // row.
    if (r.discount > Halalas()) {
        moneyRow(QStringLiteral("Discount · الخصم"), -r.discount, secondary);
    }
    moneyRow(QStringLiteral("Taxable · المبلغ الخاضع"), r.taxableAmount, secondary);
    moneyRow(r.vatLabel(), r.vatAmount, secondary);
    rule(true);
    moneyRow(QStringLiteral("TOTAL · الإجمالي"), r.total, {22, true, ReceiptTone::primary});
    space(10);
    // 10. Payments.
    if (sale) {
        label(QStringLiteral("Payment · طريقة الدفع"));
        for (const ReceiptTender& tender : r.tenders) {
            QString method = QStringLiteral("   ") + tender.method;
            if (has(tender.cardScheme)) {
                method += QStringLiteral(" (") + *tender.cardScheme + u')';
            }
            moneyRow(method, tender.amount);
            // Card details are indented by 18 and forced left to right, so their codes keep their
            // order and line up under the payment method.
            const auto small = [&](const QString& text) {
                add(new Line(text, {11, false, ReceiptTone::secondary}, d, Qt::AlignLeft, Qt::LeftToRight, 18));
            };
            if (has(tender.last4)) {
                small(QStringLiteral("CARD  ••••") + *tender.last4);
            }
            if (has(tender.approvalCode)) {
                small(QStringLiteral("APPROVAL  ") + *tender.approvalCode);
            }
            if (has(tender.rrn)) {
                small(QStringLiteral("RRN  ") + *tender.rrn);
            }
            if (has(tender.terminalId)) {
                small(QStringLiteral("EFT TERM  ") + *tender.terminalId);
            }
        }
    } else {
        label(pick(arabic, "How the customer was refunded", "كيف استرد العميل المبلغ"));
        for (const ReturnRefund& refund : r.refunds) {
            QString name;
            // There is no default case: a refund method not listed here would print its amount
            // beside an empty label.
            switch (refund.method) {
            case RefundMethod::card: name = pick(arabic, "Card", "بطاقة"); break;
            case RefundMethod::cashDrawer: name = pick(arabic, "Cash from the drawer", "نقد من الدرج"); break;
            case RefundMethod::cashElsewhere: name = pick(arabic, "Cash from elsewhere", "نقد من مكان آخر"); break;
            }
            moneyRow(name, refund.halalas);
        }
    }
    // Stands outside the sale branch, so a positive change prints on either kind of document.
    if (r.change > Halalas()) {
        moneyRow(QStringLiteral("Change · الباقي"), r.change, {14, true, ReceiptTone::primary});
    }
    // 11. Footer.
    space(12);
    rule();
    space(12);
    // A stored order that never got a QR still reprints, without one.
    if (!r.qrPayload.isEmpty()) {
        add(new Qr(r.qrPayload));
        space(12);
    }
    centre(QStringLiteral("شكراً لزيارتكم"), {12, false, ReceiptTone::secondary});
    centre(QStringLiteral("Thank you for visiting"), {12, false, ReceiptTone::secondary});
    space(12);
}

bool ReceiptLayout::paint(QPainter& painter) const
{
    // Restores the caller's pen and render hints afterwards, which the rows change.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(0, 0, kWidth, m_height), Qt::white);
    bool whole = true;
    double y = kMarginV;
    for (const auto& block : m_blocks) {
        // The row is painted before `whole` is tested. With the operands swapped, one failed row
        // would stop all later ones from being painted.
        whole = block->paint(painter, y) && whole;
        y += block->height();
    }
    painter.restore();
    return whole;
}

QStringList ReceiptLayout::texts() const
{
    QStringList out;
    for (const auto& block : m_blocks) {
        block->texts(out);
    }
    return out;
}

} // namespace zarvo
