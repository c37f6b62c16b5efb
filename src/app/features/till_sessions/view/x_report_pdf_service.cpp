/*
 * Lays out a till session's X report as an A4 PDF and returns its bytes. `write` passes a painting
 * callback to `writePdfDocument`; in it, blocks go to Flow, which picks the page and the height on
 * it, and are painted through Ink, which measures and draws in the document's fonts. Rows are
 * painted at once, in reading order and with no second pass, so the order of calls in `write` is
 * the order on paper. A row's height is measured before it is placed, so measuring and painting
 * must use the same styles. The barcode cache outlives a single report.
 */
#include "features/till_sessions/view/x_report_pdf_service.h"

#include "core/logging/logger.h"
#include "core/pdf/pdf_column.h"
#include "core/pdf/pdf_fonts.h"
#include "features/till_sessions/domain/entities/close_session_data.h"
#include "features/till_sessions/view/code128.h"
#include "ui/common/date_helpers.h"
#include "ui/widgets/app_values.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextOption>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace zarvo {

namespace {

// The page: A4 portrait in points, 28 on every side.
constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 28;
// Comes to 539.28 wide and, below, 785.89 high. Row coordinates start at 0 and not at kMargin,
// because the painter's origin already lies inside the page margins.
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
constexpr double kContentHeight = kPageHeight - 2 * kMargin;

const QColor kDark(0x0F, 0x17, 0x2A);
const QColor kGrey(0x64, 0x74, 0x8B);
const QColor kFill(0xF1, 0xF5, 0xF9);
const QColor kLine(0xE2, 0xE8, 0xF0);
const QColor kRed(0xDC, 0x26, 0x26);
const QColor kInk(0x66, 0x66, 0x66);

// A text in one style.
struct Style {
    // In points. It also sets the size of the riyal sign beside an amount, which is 0.9 of it.
    double size = 8;
    bool bold = false;
    QColor color = kDark;
};

// The styles copy the colours while the program starts up, and objects in one source file are
// initialised from top to bottom, so the colours have to stay declared above them.
const Style kBody{8, false, kDark};
const Style kBodyBold{8, true, kDark};
const Style kCaptionAr{9, false, kGrey};
const Style kSection{11, true, kDark};
const Style kSectionSmall{8, true, kDark};
const Style kColumn{7.5, true, kGrey};
const Style kColumnAr{6, false, kGrey};
const Style kInfoLabel{7, true, kGrey};
const Style kInfoLabelAr{6, false, kGrey};
const Style kInfoValue{9, false, kDark};
const Style kBigTotal{14, true, kDark};
const Style kCategory{8.5, true, kDark};

// Wraps the painter and the device's metrics; every text goes through here,
// so nothing is drawn in a font other than the document's.
class Ink {
public:
    // Holds references and owns neither object. The device is passed to the font metrics so that
    // widths and heights are those of the PDF and not of a screen.
    Ink(QPainter& painter, QPaintDevice* device) : m_painter(painter), m_device(device) {}

    QPainter& painter() { return m_painter; }
    [[nodiscard]] QFont font(const Style& style) const { return PdfFonts::font(style.size, style.bold); }
    [[nodiscard]] double lineHeight(const Style& style) const { return QFontMetricsF(font(style), m_device).height(); }
    [[nodiscard]] double width(const QString& text, const Style& style) const
    {
        return QFontMetricsF(font(style), m_device).horizontalAdvance(text);
    }
    [[nodiscard]] QString elided(const QString& text, const Style& style, double width) const
    {
        return QFontMetricsF(font(style), m_device).elidedText(text, Qt::ElideRight, width);
    }

    // One line in `box`, vertically centred; right to left when asked.
    void text(const QRectF& box, const QString& text, const Style& style, Qt::Alignment horizontal = Qt::AlignLeft,
              bool rtl = false)
    {
        m_painter.setFont(font(style));
        m_painter.setPen(style.color);
        // AlignAbsolute keeps left meaning the left edge. Without it Qt mirrors the alignment for
        // right-to-left text, and Arabic asked for on the left would land on the right of its box.
        QTextOption option(horizontal | Qt::AlignAbsolute | Qt::AlignVCenter);
        option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(QTextOption::NoWrap);
        m_painter.drawText(box, text, option);
    }

    // The English caption, 4 points, then the Arabic right to left; the width taken.
    double bilingual(const QPointF& at, double height, const QString& en, const Style& enStyle, const QString& ar,
                     const Style& arStyle)
    {
        // Both parts are measured first, since the Arabic starts where the English ends. Widths of
        // 30 and 20 put the Arabic at 34 from the start and return 54; the one point of slack in
        // each box is not counted.
        const double enWidth = width(en, enStyle);
        text(QRectF(at.x(), at.y(), enWidth + 1, height), en, enStyle);
        const double arWidth = width(ar, arStyle);
        text(QRectF(at.x() + enWidth + 4, at.y(), arWidth + 1, height), ar, arStyle, Qt::AlignLeft, true);
        return enWidth + 4 + arWidth;
    }

    // The riyal sign, 2 points, then the amount, the group ending at `right`.
    void amount(double right, const QRectF& row, Halalas value, const Style& style, bool negative = false)
    {
        // With `negative` set, the minus is added here and the value's own sign is dropped, so 500
        // and -500 both print as -5.00 and zero prints as 0.00. Without it, `formatAmount` writes
        // whatever sign the value has.
        const QString number = (negative && !value.isZero() ? QStringLiteral("-") : QString())
                               + XReportPdfService::formatAmount(negative && value.isNegative() ? -value : value);
        const double numberWidth = width(number, style);
        const double sign = style.size * 0.9;
        // Worked back from the right edge so that amounts line up in a column. At size 8 the sign
        // is 7.2 wide; with `right` at 500 and a number 30 wide, the sign starts at 460.8 and the
        // number at 470. Of `row` only the vertical position and height count.
        const double left = right - numberWidth - 2 - sign;
        glyph(QPointF(left, row.center().y() - sign / 2), sign, style.color);
        text(QRectF(left + sign + 2, row.top(), numberWidth + 1, row.height()), number, style);
    }

    void glyph(const QPointF& topLeft, double size, const QColor& color)
    {
        // The sign is filled as a path, so it does not depend on a font having the character.
        m_painter.fillPath(SarIcon::glyph(size).translated(topLeft), color);
    }

private:
    QPainter& m_painter;
    QPaintDevice* m_device;
};

// The body as a column of rows, each painted whole on one page: a row that
// does not fit what is left of the page starts the next one.
class Flow {
public:
    Flow(QPdfWriter& writer, Ink& ink) : m_writer(writer), m_ink(ink) {}

    // `paint` runs before this returns, which is why callers can capture their locals by
    // reference. The height must cover everything `paint` draws, as nothing is clipped to the row.
    void row(double height, const std::function<void(Ink&, const QRectF&)>& paint)
    {
        // At 770 a row of 20 would end at 790, past 785.89, so it is painted at the top of a new
        // page. The test for a position above 0 lets a row taller than a whole page be painted
        // where it is, without first leaving a blank page.
        if (m_y > 0 && m_y + height > kContentHeight) {
            m_writer.newPage();
            ++m_pages;
            m_y = 0;
        }
        paint(m_ink, QRectF(0, m_y, kContentWidth, height));
        m_y += height;
    }
    // A gap is cut off at the foot of the page and not carried over: 24 points asked for at 780
    // stop at 785.89, and the next row then opens a new page at its very top.
    void space(double height) { m_y = std::min(m_y + height, kContentHeight); }
    [[nodiscard]] int pages() const { return m_pages; }

private:
    QPdfWriter& m_writer;
    Ink& m_ink;
    double m_y = 0;
    int m_pages = 1;
};

// An ICU pattern applied to `at` in device time, Western digits.
QString localTime(const QDateTime& at, const QString& pattern, bool arabic = false)
{
    // The time is converted before it is formatted, so both the hour and the calendar day are
    // those of the device. The flag changes the language of the words, such as the morning or
    // afternoon marker.
    return formatDatePattern(arabic ? QStringLiteral("ar") : QStringLiteral("en"), pattern, toDeviceTime(at));
}

// A band in the light fill holding a bilingual caption.
void sectionHeader(Flow& flow, Ink& ink, const QString& en, const QString& ar, bool small, double left = 0,
                   double width = kContentWidth)
{
    const Style& enStyle = small ? kSectionSmall : kSection;
    const double padX = small ? 8 : 10;
    const double padY = small ? 6 : 7;
    // The taller of the two scripts sets the line, so neither caption is cut short by the other's
    // metrics.
    const double line = std::max(ink.lineHeight(enStyle), ink.lineHeight(kCaptionAr));
    flow.row(line + 2 * padY, [&](Ink& i, const QRectF& r) {
        // The row always takes the full content width from Flow; `left` and `width` only narrow
        // the painted band, as the tax and payment blocks need.
        const QRectF band(r.left() + left, r.top(), width, r.height());
        i.painter().fillRect(band, kFill);
        i.bilingual(QPointF(band.left() + padX, band.top() + padY), line, en, enStyle, ar, kCaptionAr);
    });
}

// A caption 220 wide, then a text or an amount.
struct LabelValue {
    // Callers fill this with designated initialisers, which C++ accepts only in declaration order,
    // so moving a field here breaks those calls.
    QString en;
    QString ar;
    std::optional<QString> text;
    std::optional<Halalas> amount;
    bool negative = false;
    Style style = kBody;
    bool shaded = false;
    double padX = 10;
    double padY = 3;
};

void labelValue(Flow& flow, Ink& ink, const LabelValue& v)
{
    // The value's own style is measured too, so a style larger than the captions makes the row
    // higher.
    const double line = std::max({ink.lineHeight(kBody), ink.lineHeight(kCaptionAr), ink.lineHeight(v.style)});
    flow.row(line + 2 * v.padY, [&](Ink& i, const QRectF& r) {
        if (v.shaded) {
            i.painter().fillRect(r, kFill);
        }
        const QRectF inner = r.adjusted(v.padX, v.padY, -v.padX, -v.padY);
        i.bilingual(inner.topLeft(), inner.height(), v.en, kBody, v.ar, kCaptionAr);
        const QRectF value(inner.left() + 220, inner.top(), inner.width() - 220, inner.height());
        // An amount wins when both are set; with neither, the row shows its caption alone.
        if (v.amount) {
            i.amount(value.right(), value, *v.amount, v.style, v.negative);
        } else if (v.text) {
            i.text(value, *v.text, v.style, Qt::AlignRight);
        }
    });
}

// A rate and two 80-point amounts (VAT, then net + VAT).
void rateRow(Flow& flow, Ink& ink, double left, double width, const QString& rate, Halalas vat, Halalas gross,
             bool negative)
{
    const double line = ink.lineHeight(kBody);
    flow.row(line + 8, [&](Ink& i, const QRectF& r) {
        const QRectF inner(r.left() + left + 8, r.top() + 4, width - 16, line);
        i.text(inner, rate, kBody);
        // The VAT group ends 80 points before the gross group. Both are placed by their right
        // edge, so the digits line up from row to row.
        i.amount(inner.right() - 80, inner, vat, kBody, negative);
        i.amount(inner.right(), inner, gross, kBody, negative);
    });
}

void topBorder(Ink& ink, const QRectF& r, double width, const QColor& color)
{
    // A filled rectangle lies wholly inside the row, whereas a pen stroke would straddle its edge.
    // `width` is the thickness of the line, not its length.
    ink.painter().fillRect(QRectF(r.left(), r.top(), r.width(), width), color);
}

} // namespace

// One Arabic character is enough, so a name that mixes Latin and Arabic is set right to left as a
// whole. An empty text gives false.
bool XReportPdfService::hasArabic(const QString& text)
{
    for (const QChar c : text) {
        // Single UTF-16 units can be tested because the ranges lie below the surrogates or above
        // them, and none needs a pair.
        const ushort u = c.unicode();
        if ((u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) || (u >= 0xFB50 && u <= 0xFDFF)
            || (u >= 0xFE70 && u <= 0xFEFF)) {
            return true;
        }
    }
    return false;
}

// Works on the count without its sign, so that the division, the remainder and the grouping see
// plain digits. 123456789 halalas become "1,234,567.89", 5 becomes "0.05" and -150 becomes
// "-1.50".
QString XReportPdfService::formatAmount(Halalas amount)
{
    const bool negative = amount.isNegative();
    const qint64 count = negative ? -amount.count() : amount.count();
    QString whole = QString::number(count / 100);
    // Goes from right to left, so a comma already inserted does not shift the places still to
    // come: "1234567" gets one at 4, then one at 1. Stopping above 0 keeps "123" from becoming
    // ",123".
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) {
        whole.insert(at, u',');
    }
    // The remainder is padded to two digits; without that, 105 halalas would read 1.5.
    return (negative ? QStringLiteral("-") : QString()) + whole + u'.'
           + QStringLiteral("%1").arg(count % 100, 2, 10, QLatin1Char('0'));
}

// A whole rate drops its decimals and others show two: 15 gives "15%" and 7.5 gives "7.50%".
QString XReportPdfService::rateText(double rate)
{
    const bool whole = rate == std::trunc(rate);
    return QString::number(rate, 'f', whole ? 0 : 2) + u'%';
}

// Looks the code up in the cache and encodes it on the first request. The result refers to the
// cache's own entry, so use it before the next call, which may insert and move entries.
const std::optional<QVector<int>>& XReportPdfService::barcodeFor(const QString& code)
{
    auto found = m_barcodes.find(code);
    if (found == m_barcodes.end()) {
        // A failed encoding is stored as an empty optional like any other result, so a code that
        // cannot be encoded is tried and logged once and not for each line that carries it.
        std::optional<QVector<int>> modules = code128Modules(code);
        if (!modules) {
            // The line keeps its code in text; only the bars are left out.
            logger().warning(QStringLiteral("[XReport] code \"%1\" cannot be printed as a Code 128 barcode; its cell stays empty")
                                 .arg(code));
        }
        // `modules` is moved from here; read the entry through `found` afterwards.
        found = m_barcodes.insert(code, std::move(modules));
    }
    return *found;
}

// Takes the data by value so that the coroutine's frame owns it. Nothing is awaited inside, so the
// whole report is built in one stretch, and an exception from `write` reaches whoever awaits the
// task.
QCoro::Task<QByteArray> XReportPdfService::generate(XReportData data) { co_return write(data); }

QByteArray XReportPdfService::write(const XReportData& data)
{
    return writePdfDocument(QStringLiteral("X_Report_POS_") + QString::number(data.sessionId), [&](QPdfWriter& writer) {
        // Has to come before the painter begins, so that the first page already has this size and
        // these margins. The margins must agree with kContentWidth and kContentHeight, which Flow
        // uses to break pages.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point));
        QPainter painter;
        // Without a working painter the drawing calls would do nothing, so the failure is raised
        // here.
        if (!painter.begin(&writer)) {
            throw std::runtime_error("the report could not be written");
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        Ink ink(painter, &writer);
        Flow flow(writer, ink);
        const double W = kContentWidth;

        // ---- header (first page only) ----
        {
            const Style title{16, true, kDark};
            const Style titleAr{10, false, kGrey};
            const Style subtitle{9, false, kGrey};
            const double h1 = ink.lineHeight(title);
            const double h2 = ink.lineHeight(titleAr);
            const double h3 = ink.lineHeight(subtitle);
            // At least 40, the side of the logo's slot. With 12 points above and below, the row is
            // never lower than 64, whatever the fonts measure.
            const double inner = std::max(h1 + h2 + h3, 40.0);
            flow.row(inner + 24, [&](Ink& i, const QRectF& r) {
                // Moved in by half the 0.5 pen, so the outline stays inside the row and is not cut
                // at the edge of the page area.
                const QRectF box = r.adjusted(0.25, 0.25, -0.25, -0.25);
                i.painter().setPen(QPen(kLine, 0.5));
                i.painter().setBrush(kFill);
                i.painter().drawRoundedRect(box, 8, 8);
                const double x = box.left() + 16;
                double y = box.top() + 12;
                i.text(QRectF(x, y, W / 2, h1), QStringLiteral("Daily Sales Report X"), title);
                y += h1;
                i.text(QRectF(x, y, i.width(QStringLiteral("تقرير المبيعات اليومية"), titleAr) + 1, h2),
                       QStringLiteral("تقرير المبيعات اليومية"), titleAr, Qt::AlignLeft, true);
                y += h2;
                i.text(QRectF(x, y, W / 2, h3), QStringLiteral("Brimvale POS"), subtitle);
                // The logo is optional: with no bytes, or bytes that Qt cannot decode as an image,
                // the slot stays empty and the report is still written.
                if (data.logoBytes) {
                    const QImage logo = QImage::fromData(*data.logoBytes);
                    if (!logo.isNull()) {
                        const QRectF slot(box.right() - 16 - 40, box.top() + 12, 40, 40);
                        // Fitted and then centred without distortion: an image of 200 by 100 is
                        // drawn at 40 by 20, 10 points below the top of the slot.
                        const QSizeF fitted = QSizeF(logo.size()).scaled(slot.size(), Qt::KeepAspectRatio);
                        i.painter().drawImage(QRectF(slot.center().x() - fitted.width() / 2,
                                                     slot.center().y() - fitted.height() / 2, fitted.width(), fitted.height()),
                                              logo);
                    }
                }
            });
            flow.space(12);
        }

        // ---- session info ----
        {
            // `valueAr` has a default, so a cell given three texts leaves it empty and is painted
            // as a single value.
            struct InfoCell {
                QString en;
                QString ar;
                QString value;
                // A value worded in each language, printed as the captions are.
                QString valueAr{};
            };
            // The opening time comes from `openedAt` but the date from `generatedAt`, so a session
            // opened before midnight and reported after it shows the later day.
            const std::vector<InfoCell> cells = {
                {QStringLiteral("SESSION ID"), QStringLiteral("رقم الجلسة"), data.sessionRef},
                {QStringLiteral("CASHIER"), QStringLiteral("الكاشير"), formatCashier(data.cashierName, data.employeeId)},
                {QStringLiteral("OPENED"), QStringLiteral("وقت الفتح"), localTime(data.openedAt, QStringLiteral("hh:mm a")),
                 localTime(data.openedAt, QStringLiteral("hh:mm a"), true)},
                {QStringLiteral("DATE"), QStringLiteral("التاريخ"), localTime(data.generatedAt, QStringLiteral("dd/MM/yyyy"))}};
            const double labelLine = std::max(ink.lineHeight(kInfoLabel), ink.lineHeight(kInfoLabelAr));
            const double valueLine = ink.lineHeight(kInfoValue);
            flow.row(labelLine + 3 + valueLine + 20, [&](Ink& i, const QRectF& r) {
                const QRectF box = r.adjusted(0.25, 0.25, -0.25, -0.25);
                i.painter().setPen(QPen(kLine, 0.5));
                i.painter().setBrush(kFill);
                i.painter().drawRoundedRect(box, 4, 4);
                // The 28 are the 14 points of padding on each side, which leaves cells of about
                // 127.7.
                const double cellWidth = (box.width() - 28) / 4;
                for (size_t k = 0; k < cells.size(); ++k) {
                    const double x = box.left() + 14 + double(k) * cellWidth;
                    const double y = box.top() + 10;
                    i.bilingual(QPointF(x, y), labelLine, cells[k].en, kInfoLabel, cells[k].ar, kInfoLabelAr);
                    // A value in two languages is painted in full, in the same arrangement as its
                    // caption, and skips the shortening below.
                    if (!cells[k].valueAr.isEmpty()) {
                        i.bilingual(QPointF(x, y + labelLine + 3), valueLine, cells[k].value, kInfoValue, cells[k].valueAr,
                                    kInfoValue);
                        continue;
                    }
                    // Shortened to 6 less than the cell so that neighbours do not touch. The
                    // direction is then chosen from the shortened text, so Arabic that was cut
                    // away has no say in it.
                    const QString value = i.elided(cells[k].value, kInfoValue, cellWidth - 6);
                    i.text(QRectF(x, y + labelLine + 3, cellWidth - 6, valueLine), value, kInfoValue, Qt::AlignLeft,
                           hasArabic(value));
                }
            });
        }

        // ---- sales ----
        flow.space(24);
        sectionHeader(flow, ink, QStringLiteral("Sales"), QStringLiteral("المبيعات"), false);
        flow.space(4);
        // Columns inside 10 of padding: product (the rest), barcode 60, quantity 50, amount 80.
        const double innerW = W - 20;
        // The columns are worked out from the right edge inwards: the amount ends at 529.28, the
        // quantity at 449.28, the barcode cell starts at 339.28, and the product gets the
        // remaining 329.28. All are offsets from the row's left edge.
        const double amountRight = 10 + innerW;
        const double qtyRight = amountRight - 80;
        const double barcodeLeft = qtyRight - 50 - 60;
        const double productWidth = barcodeLeft - 10;
        {
            const double line = std::max(ink.lineHeight(kColumn), ink.lineHeight(kColumnAr));
            flow.row(line + 8, [&](Ink& i, const QRectF& r) {
                i.painter().fillRect(QRectF(r.left(), r.bottom() - 0.5, r.width(), 0.5), kLine);
                const double y = r.top() + 4;
                i.bilingual(QPointF(r.left() + 10, y), line, QStringLiteral("PRODUCT"), kColumn, QStringLiteral("المنتج"),
                            kColumnAr);
                // The end-aligned headings: the Arabic part last, ending at the cell's end.
                const auto endHeading = [&](double right, const QString& en, const QString& ar) {
                    // Repeats the sum that `bilingual` makes, including its gap of 4; if that gap
                    // changes, this has to follow or the headings miss their right edge.
                    const double width = i.width(en, kColumn) + 4 + i.width(ar, kColumnAr);
                    i.bilingual(QPointF(r.left() + right - width, y), line, en, kColumn, ar, kColumnAr);
                };
                endHeading(barcodeLeft + 60, QStringLiteral("BARCODE"), QStringLiteral("الباركود"));
                endHeading(qtyRight, QStringLiteral("QTY"), QStringLiteral("الكمية"));
                endHeading(amountRight, QStringLiteral("AMOUNT"), QStringLiteral("المبلغ"));
            });
        }
        // Quantities are whole numbers, so the decimal is simply appended: 3 prints as 3.0.
        const auto quantityText = [](qint64 quantity) -> QString { return QString::number(quantity) + QStringLiteral(".0"); };
        for (const XReportCategorySection& section : data.sections) {
            const double line = ink.lineHeight(kCategory);
            flow.row(line + 8, [&](Ink& i, const QRectF& r) {
                i.painter().fillRect(r, kFill);
                const QRectF inner(r.left() + 10, r.top() + 4, innerW, line);
                const QString name = i.elided(section.name, kCategory, productWidth);
                i.text(QRectF(inner.left(), inner.top(), productWidth, line), name, kCategory, Qt::AlignLeft, hasArabic(name));
                i.text(QRectF(r.left(), inner.top(), qtyRight, line), quantityText(section.quantity), kCategory, Qt::AlignRight);
                i.amount(r.left() + amountRight, inner, section.amount, kCategory);
            });
            // Starts again in each category, so the first item is unshaded and stands out from the
            // filled category row above it.
            int shade = 0;
            for (const XReportLineItem& item : section.items) {
                const Style discount{7, false, kRed};
                const double itemLine = ink.lineHeight(kBody);
                // A discount label adds a line of its own, which must be in the height before Flow
                // decides whether the item still fits on the page.
                const double height = itemLine + (item.discountLabel ? ink.lineHeight(discount) : 0) + 6;
                const bool shaded = (shade++ % 2) == 1;
                // Null for an item without a code, and an empty optional behind the pointer for a
                // code without bars. The pointer is used up in this pass, before the next item's
                // lookup can touch the cache.
                const std::optional<QVector<int>>* bars = item.code.isEmpty() ? nullptr : &barcodeFor(item.code);
                flow.row(height, [&](Ink& i, const QRectF& r) {
                    if (shaded) {
                        i.painter().fillRect(r, kFill);
                    }
                    const double y = r.top() + 3;
                    const QString text = item.code.isEmpty() ? item.name
                                                             : QStringLiteral("[") + item.code + QStringLiteral("] ") + item.name;
                    // Item text starts at 26, not 10, to sit indented under its category; taking
                    // those 16 off the width makes it end at the barcode cell.
                    const double textWidth = productWidth - 16;
                    const QString shown = i.elided(text, kBody, textWidth);
                    i.text(QRectF(r.left() + 26, y, textWidth, itemLine), shown, kBody, Qt::AlignLeft, hasArabic(shown));
                    // Both tests are needed, the pointer first and then the optional. The bars are
                    // 50 wide with 5 free on each side of the 60-point cell, and centred on the
                    // item's first line, so a discount line below does not move them.
                    if (bars && *bars) {
                        paintCode128(i.painter(), QRectF(r.left() + barcodeLeft + 5, y + (itemLine - 12) / 2, 50, 12), **bars,
                                     kInk);
                    }
                    i.text(QRectF(r.left(), y, qtyRight, itemLine), quantityText(item.quantity), kBody, Qt::AlignRight);
                    i.amount(r.left() + amountRight, QRectF(r.left(), y, W, itemLine), item.amount, kBody);
                    if (item.discountLabel) {
                        i.text(QRectF(r.left(), y + itemLine, amountRight, ink.lineHeight(discount)), *item.discountLabel,
                               discount, Qt::AlignRight);
                    }
                });
            }
        }
        if (data.hasRoundingAdjustment()) {
            const Style small{7, false, kGrey};
            const double line = ink.lineHeight(small);
            flow.row(line + 6, [&](Ink& i, const QRectF& r) {
                const double y = r.top() + 3;
                i.bilingual(QPointF(r.left() + 10, y), line, QStringLiteral("Rounding"), small, QStringLiteral("فرق التقريب"),
                            small);
                const Halalas adjustment = data.roundingAdjustment();
                // The size is formatted without a sign because the sign is drawn separately, and a
                // plus is shown as well as a minus.
                const QString number = formatAmount(adjustment.isNegative() ? -adjustment : adjustment);
                const double numberWidth = i.width(number, small);
                const double right = r.left() + amountRight;
                const QString sign = adjustment.isNegative() ? QStringLiteral("-") : QStringLiteral("+");
                const double signWidth = i.width(sign, small);
                // From left to right: plus or minus, 1 point, the riyal sign at 6.3 (0.9 of size
                // 7), 2 points, the number. With a number 14 wide and a sign 4 wide, the group
                // starts at 501.98 and ends at 529.28. The minus thus precedes the riyal sign,
                // while `Ink::amount` puts it after.
                const double left = right - numberWidth - 2 - 6.3 - 1 - signWidth;
                i.text(QRectF(left, y, signWidth + 1, line), sign, small);
                i.glyph(QPointF(left + signWidth + 1, y + (line - 6.3) / 2), 6.3, kGrey);
                i.text(QRectF(right - numberWidth, y, numberWidth + 1, line), number, small);
            });
        }
        {
            const double line = ink.lineHeight(kBodyBold);
            flow.row(line + 12, [&](Ink& i, const QRectF& r) {
                topBorder(i, r, 0.75, kDark);
                const double y = r.top() + 6;
                i.bilingual(QPointF(r.left() + 10, y), line, QStringLiteral("Total"), kBodyBold, QStringLiteral("المجموع"),
                            kCaptionAr);
                i.text(QRectF(r.left(), y, qtyRight, line), QString::number(data.totalQuantity), kBodyBold, Qt::AlignRight);
                i.amount(r.left() + amountRight, QRectF(r.left(), y, W, line), data.totalSales, kBodyBold);
            });
        }

        // ---- taxes and payments, in the right six tenths ----
        flow.space(20);
        // The left edge of the right-hand block, 215.71 from the row's start, and not a right edge
        // as in `amount`; the block fills the other 323.57.
        const double right = W * 0.4;
        const double rightWidth = W * 0.6;
        sectionHeader(flow, ink, QStringLiteral("Taxes on sales"), QStringLiteral("الضرائب على المبيعات"), true, right, rightWidth);
        for (const XReportTaxBucket& bucket : data.taxBuckets) {
            // The gross is added up here from the bucket: a net of 100.00 with 15.00 VAT at 15
            // prints "15%", 15.00 and 115.00.
            rateRow(flow, ink, right, rightWidth, rateText(bucket.rate), bucket.vat, bucket.net + bucket.vat, false);
        }
        {
            const double line = std::max(ink.lineHeight(kBodyBold), ink.lineHeight(kCaptionAr));
            flow.row(line + 8, [&](Ink& i, const QRectF& r) {
                const QRectF band(r.left() + right, r.top(), rightWidth, r.height());
                i.painter().fillRect(band, kFill);
                topBorder(i, band, 0.5, kLine);
                const QRectF inner = band.adjusted(8, 4, -8, -4);
                i.bilingual(inner.topLeft(), line, QStringLiteral("Total"), kBodyBold, QStringLiteral("المجموع"), kCaptionAr);
                // Printed from the report's own totals and not summed from the buckets above.
                i.amount(inner.right() - 80, inner, data.vatTotal, kBodyBold);
                i.amount(inner.right(), inner, data.netSales + data.vatTotal, kBodyBold);
            });
        }
        flow.space(16);
        sectionHeader(flow, ink, QStringLiteral("Payments"), QStringLiteral("المدفوعات"), true, right, rightWidth);
        {
            int shade = 0;
            for (const XReportPaymentLine& payment : data.payments) {
                const bool shaded = (shade++ % 2) == 1;
                const double line = ink.lineHeight(kBody);
                flow.row(line + 6, [&](Ink& i, const QRectF& r) {
                    const QRectF band(r.left() + right, r.top(), rightWidth, r.height());
                    if (shaded) {
                        i.painter().fillRect(band, kFill);
                    }
                    // The label below is shortened to leave 100 points of this width for the
                    // amount.
                    const QRectF inner = band.adjusted(8, 3, -8, -3);
                    // Methods are the till's own words: always left to right.
                    i.text(inner, i.elided(payment.label, kBody, inner.width() - 100), kBody);
                    i.amount(inner.right(), inner, payment.amount, kBody);
                });
            }
            // Stands outside the loop, so the total is printed even when there are no payments.
            // The larger type of kBigTotal sets the height.
            const double line = std::max(ink.lineHeight(kBigTotal), ink.lineHeight(kCaptionAr));
            flow.row(line + 8, [&](Ink& i, const QRectF& r) {
                const QRectF band(r.left() + right, r.top(), rightWidth, r.height());
                topBorder(i, band, 0.5, kLine);
                const QRectF inner = band.adjusted(8, 4, -8, -4);
                i.bilingual(inner.topLeft(), line, QStringLiteral("Total"), kBigTotal, QStringLiteral("المجموع"), kCaptionAr);
                i.amount(inner.right(), inner, data.paymentsTotal, kBigTotal);
            });
        }

        // ---- discounts ----
        flow.space(24);
        sectionHeader(flow, ink, QStringLiteral("Discounts"), QStringLiteral("الخصومات"), false);
        labelValue(flow, ink, {.en = QStringLiteral("Number of discounts"), .ar = QStringLiteral("عدد الخصومات"),
                               .text = QString::number(data.discountCount), .style = kBodyBold});
        // The flag puts the minus in front, so the discount reads as a deduction whatever sign it
        // is stored with.
        labelValue(flow, ink, {.en = QStringLiteral("Amount of discounts"), .ar = QStringLiteral("مبلغ الخصومات"),
                               .amount = data.discountTotal, .negative = true, .style = kBodyBold, .shaded = true});

        // ---- returns ----
        if (data.returnCount > 0) {
            flow.space(20);
            sectionHeader(flow, ink, QStringLiteral("Returns"), QStringLiteral("المرتجعات"), false);
            labelValue(flow, ink, {.en = QStringLiteral("Number of returns"), .ar = QStringLiteral("عدد المرتجعات"),
                                   .text = QString::number(data.returnCount), .style = kBodyBold});
            labelValue(flow, ink, {.en = QStringLiteral("Net"), .ar = QStringLiteral("الصافي"), .amount = data.returnsNet,
                                   .negative = true});
            labelValue(flow, ink, {.en = QStringLiteral("VAT"), .ar = QStringLiteral("ضريبة القيمة المضافة"),
                                   .amount = data.returnsVat, .negative = true});
            // The same row as for sales taxes, but across the full width and with a minus on both
            // amounts.
            for (const XReportTaxBucket& bucket : data.returnTaxBuckets) {
                rateRow(flow, ink, 0, W, rateText(bucket.rate), bucket.vat, bucket.net + bucket.vat, true);
            }
            labelValue(flow, ink, {.en = QStringLiteral("Total"), .ar = QStringLiteral("المجموع"), .amount = data.returnsGross,
                                   .negative = true, .style = kBodyBold, .shaded = true});
            int shade = 0;
            for (const XReportPaymentLine& refund : data.refundLines) {
                const bool shaded = (shade++ % 2) == 1;
                const double line = ink.lineHeight(kBody);
                flow.row(line + 6, [&](Ink& i, const QRectF& r) {
                    if (shaded) {
                        i.painter().fillRect(r, kFill);
                    }
                    const QRectF inner = r.adjusted(8, 3, -8, -3);
                    i.text(inner, refund.label, kBody, Qt::AlignLeft, hasArabic(refund.label));
                    i.amount(inner.right(), inner, refund.amount, kBody, true);
                });
            }
            // No `negative` flag here: the result may fall on either side of zero and prints with
            // its own sign.
            labelValue(flow, ink, {.en = QStringLiteral("Net after returns"), .ar = QStringLiteral("الصافي بعد المرتجعات"),
                                   .amount = data.netAfterReturns(), .style = kBodyBold});
        }

        // ---- session control ----
        flow.space(20);
        sectionHeader(flow, ink, QStringLiteral("Session Control"), QStringLiteral("التحكم بالجلسة"), false);
        labelValue(flow, ink, {.en = QStringLiteral("Total"), .ar = QStringLiteral("المجموع"), .amount = data.sessionGrossSales,
                               .style = kBodyBold});
        // Shading in these sections is set by hand for each row, not alternated by a counter, so
        // an added row needs its own choice.
        labelValue(flow, ink, {.en = QStringLiteral("Number of transactions"), .ar = QStringLiteral("عدد العمليات"),
                               .text = QString::number(data.sessionOrderCount), .shaded = true});
        labelValue(flow, ink, {.en = QStringLiteral("Gross sales"), .ar = QStringLiteral("إجمالي المبيعات"),
                               .amount = data.sessionGrossSales, .style = kBodyBold});
        labelValue(flow, ink, {.en = QStringLiteral("VAT total"), .ar = QStringLiteral("إجمالي الضريبة"),
                               .amount = data.sessionVatTotal, .shaded = true});
        labelValue(flow, ink, {.en = QStringLiteral("Cash total"), .ar = QStringLiteral("إجمالي النقد"),
                               .amount = data.cashPaymentsTotal});
        // The row appears only for an amount above zero. The cash register section makes the same
        // test, so the two sections show or omit it together.
        if (data.cashRefundsDrawer > Halalas()) {
            labelValue(flow, ink, {.en = QStringLiteral("Cash refunds (drawer)"), .ar = QStringLiteral("المبالغ المستردة نقدًا من الدرج"),
                                   .amount = data.cashRefundsDrawer, .negative = true});
        }
        labelValue(flow, ink, {.en = QStringLiteral("Card total"), .ar = QStringLiteral("إجمالي البطاقات"),
                               .amount = data.cardPaymentsTotal, .shaded = true});

        // ---- cash register ----
        flow.space(20);
        sectionHeader(flow, ink, QStringLiteral("Cash Register"), QStringLiteral("الصندوق"), false);
        labelValue(flow, ink, {.en = QStringLiteral("Opening cash"), .ar = QStringLiteral("النقد الافتتاحي"),
                               .amount = data.openingCash});
        labelValue(flow, ink, {.en = QStringLiteral("Cash payments"), .ar = QStringLiteral("مدفوعات نقدية"),
                               .amount = data.cashPaymentsTotal, .shaded = true});
        if (data.cashRefundsDrawer > Halalas()) {
            labelValue(flow, ink, {.en = QStringLiteral("Cash refunds (drawer)"), .ar = QStringLiteral("المبالغ المستردة نقدًا من الدرج"),
                                   .amount = data.cashRefundsDrawer, .negative = true});
        }
        // Taken as given from the data and not worked out from the rows above it.
        labelValue(flow, ink, {.en = QStringLiteral("Expected cash in drawer"), .ar = QStringLiteral("النقد المتوقع"),
                               .amount = data.expectedCash, .style = kBodyBold});

        // Ended by hand because this completes the document and reports failure; the painter's
        // destructor would end it too, but with no result to check.
        if (!painter.end()) {
            throw std::runtime_error("the report could not be written");
        }
    });
}

} // namespace zarvo
