/*
 * Collects blocks into a column and turns them into an in-memory PDF page. The builder calls only
 * append to m_blocks; layout waits until height() or paint() walks the blocks in order. Both go
 * through place(), which measures when its painter is null and draws otherwise, and whose returned
 * height moves the next block down, so the two passes must keep agreeing. writeColumnPdf measures
 * against the PDF writer, sizes the page from the result and then paints, inside the callback that
 * writePdfDocument runs once the fonts are loaded. Failures leave as exceptions, with no partial
 * document returned.
 */
#include "core/pdf/pdf_column.h"

#include "core/pdf/pdf_fonts.h"
#include "core/pdf/pdf_qr.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <memory>
#include <stdexcept>

namespace zarvo {

namespace {

constexpr double kDividerBand = 12;
constexpr double kDividerThickness = 0.8;
constexpr double kDash = 3;

// Resolves start and end to a physical side: end on a right-to-left page gives left. AlignAbsolute
// stops Qt from mirroring that side again for right-to-left text.
Qt::Alignment absolute(PdfAlign align, Qt::LayoutDirection direction)
{
    const bool rtl = direction == Qt::RightToLeft;
    switch (align) {
    case PdfAlign::center:
        return Qt::AlignHCenter;
    case PdfAlign::end:
        return (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute;
    case PdfAlign::start:
        break;
    }
    return (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
}

// A text laid out in lines for `width`.
struct LaidOut {
    // A QTextLayout cannot be copied, so the pointer is what lets this struct be moved around.
    std::unique_ptr<QTextLayout> layout;
    double height = 0;
    double naturalWidth = 0;
};

// Breaks the text into lines at `width` and stacks them from y = 0. Alignment follows the page's
// direction, while reading order follows the text's own.
LaidOut layOut(const PdfText& text, double width, Qt::LayoutDirection direction, QPaintDevice* device)
{
    QFont font = PdfFonts::font(text.size, text.bold);
    if (text.letterSpacing != 0) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, text.letterSpacing);
    }
    LaidOut out;
    out.layout = std::make_unique<QTextLayout>(text.text, font, device);
    // A left-to-right island keeps its reading order but sits where the
    // page's direction puts it.
    const Qt::LayoutDirection own = text.leftToRight ? Qt::LeftToRight : direction;
    QTextOption option(absolute(text.align, direction));
    option.setTextDirection(own);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    out.layout->setTextOption(option);
    // Keeps the shaped lines after endLayout(), so draw() can use them without laying the text out
    // again.
    out.layout->setCacheEnabled(true);
    out.layout->beginLayout();
    double y = 0;
    for (QTextLine line = out.layout->createLine(); line.isValid(); line = out.layout->createLine()) {
        // The width decides where this line breaks, so it must be set before the height is read or
        // the next line is created.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        out.naturalWidth = std::max(out.naturalWidth, line.naturalTextWidth());
    }
    out.layout->endLayout();
    out.height = y;
    return out;
}

// The text's own width on one line, at most `limit`.
double naturalWidth(const PdfText& text, double limit, Qt::LayoutDirection direction, QPaintDevice* device)
{
    return std::min(layOut(text, limit, direction, device).naturalWidth, limit);
}

// The box gives only position and width; its height is ignored, and callers pass 0. A null painter
// skips the drawing but yields the same height.
double drawText(QPainter* painter, const PdfText& text, const QRectF& box, Qt::LayoutDirection direction,
                QPaintDevice* device)
{
    const LaidOut laid = layOut(text, box.width(), direction, device);
    if (painter) {
        painter->setPen(Qt::black);
        laid.layout->draw(painter, box.topLeft());
    }
    return laid.height;
}

} // namespace

PdfColumn& PdfColumn::text(PdfText text, double above, double below)
{
    m_blocks.emplace_back(Text{std::move(text), above, below});
    return *this;
}

PdfColumn& PdfColumn::gap(double height)
{
    m_blocks.emplace_back(Gap{height});
    return *this;
}

PdfColumn& PdfColumn::divider()
{
    m_blocks.emplace_back(Divider{});
    return *this;
}

PdfColumn& PdfColumn::qr(QByteArray data, double size)
{
    m_blocks.emplace_back(Qr{std::move(data), size});
    return *this;
}

PdfColumn& PdfColumn::pair(PdfText label, PdfText value, double spacing, double padding)
{
    m_blocks.emplace_back(Pair{std::move(label), std::move(value), spacing, padding});
    return *this;
}

PdfColumn& PdfColumn::lead(PdfText lead, double leadWidth, std::vector<PdfText> lines, double lineGap, double padding)
{
    m_blocks.emplace_back(Lead{std::move(lead), leadWidth, std::move(lines), lineGap, padding});
    return *this;
}

double PdfColumn::place(const Block& block, double top, const QRectF& area, QPaintDevice* device,
                        QPainter* painter) const
{
    const bool rtl = m_direction == Qt::RightToLeft;
    // A box `width` wide at the start (or end) side of the area.
    const auto side = [&](double offset, double width, double y, double height, bool atStart) {
        // True for start on a right-to-left page and end on a left-to-right one, where the offset
        // counts from the right edge. In a 200 wide right-to-left area, a 40 wide cell at offset 0
        // starts at 160, and a 160 wide one at offset 40 starts at 0.
        const double fromLeft = (rtl == atStart) ? area.width() - offset - width : offset;
        return QRectF(area.left() + fromLeft, y, width, height);
    };
    if (const auto* text = std::get_if<Text>(&block)) {
        const double h = drawText(painter, text->text, QRectF(area.left(), top + text->above, area.width(), 0),
                                  m_direction, device);
        return text->above + h + text->below;
    }
    if (const auto* gap = std::get_if<Gap>(&block)) {
        return gap->height;
    }
    if (std::holds_alternative<Divider>(block)) {
        if (painter) {
            QPen pen(Qt::black, kDividerThickness);
            // Dash lengths are in units of the pen's width.
            pen.setDashPattern({kDash / kDividerThickness, kDash / kDividerThickness});
            // Other cap styles would lengthen each dash into the gaps.
            pen.setCapStyle(Qt::FlatCap);
            painter->setPen(pen);
            const double y = top + kDividerBand / 2;
            painter->drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        }
        return kDividerBand;
    }
    if (const auto* qr = std::get_if<Qr>(&block)) {
        if (painter) {
            const QRectF box(area.left() + (area.width() - qr->size) / 2, top, qr->size, qr->size);
            if (!paintQrCode(*painter, box, qr->data)) {
                throw std::runtime_error("The QR data does not fit a QR code");
            }
        } else if (qrModules(qr->data).size == 0) {
            // Measuring fails on the same condition as painting, so unfit data is caught before
            // anything is drawn.
            throw std::runtime_error("The QR data does not fit a QR code");
        }
        return qr->size;
    }
    if (const auto* pair = std::get_if<Pair>(&block)) {
        // The label keeps its own width, up to half the line.
        const double labelWidth = naturalWidth(pair->label, area.width() / 2, m_direction, device);
        // In a 200 wide area with spacing 10, a label 60 wide leaves 130; one 120 wide is cut to
        // 100, wraps, and leaves 90.
        const double valueWidth = std::max(0.0, area.width() - labelWidth - pair->spacing);
        const double y = top + pair->padding;
        const double hl = drawText(painter, pair->label, side(0, labelWidth, y, 0, true), m_direction, device);
        PdfText value = pair->value;
        // The value sits at the far edge whatever alignment the caller gave it.
        value.align = PdfAlign::end;
        const double hv = drawText(painter, value, side(0, valueWidth, y, 0, false), m_direction, device);
        return pair->padding * 2 + std::max(hl, hv);
    }
    const auto& lead = std::get<Lead>(block);
    const double y = top + lead.padding;
    const double hl = drawText(painter, lead.lead, side(0, lead.leadWidth, y, 0, true), m_direction, device);
    const double linesWidth = std::max(0.0, area.width() - lead.leadWidth);
    double hs = 0;
    for (std::size_t i = 0; i < lead.lines.size(); ++i) {
        if (i > 0) {
            hs += lead.lineGap;
        }
        hs += drawText(painter, lead.lines[i], side(lead.leadWidth, linesWidth, y + hs, 0, true), m_direction, device);
    }
    return lead.padding * 2 + std::max(hl, hs);
}

double PdfColumn::height(double width, QPaintDevice* device) const
{
    const QRectF area(0, 0, width, 0);
    double y = 0;
    for (const Block& block : m_blocks) {
        y += place(block, y, area, device, nullptr);
    }
    return y;
}

// Reads only the top and horizontal extent of `area`; its bottom does not stop the blocks.
void PdfColumn::paint(QPainter& painter, const QRectF& area) const
{
    double y = area.top();
    for (const Block& block : m_blocks) {
        y += place(block, y, area, painter.device(), &painter);
    }
}

QByteArray writePdfDocument(const QString& title, const std::function<void(QPdfWriter& writer)>& draw)
{
    if (!PdfFonts::load()) {
        throw std::runtime_error("The document fonts are not available");
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // One device unit is one point.
    writer.setResolution(72);
    writer.setCreator(QStringLiteral("Zarvo Desk"));
    writer.setTitle(title);
    // `draw` must end its painter before returning, because that completes the PDF data in
    // `bytes`.
    draw(writer);
    return bytes;
}

QByteArray writeColumnPdf(const PdfColumn& column, const PdfPage& page)
{
    return writePdfDocument(page.title, [&](QPdfWriter& writer) {
        const double contentWidth = page.width - page.margins.left() - page.margins.right();
        // Measured first: a roll page is exactly as tall as what it holds.
        const double height =
            page.height.value_or(column.height(contentWidth, &writer) + page.margins.top() + page.margins.bottom());
        // The layout has to be in place before painter.begin() opens the first page. ExactMatch
        // keeps the custom size from being swapped for a similar standard one.
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(page.width, height), QPageSize::Point, QString(),
                                                   QPageSize::ExactMatch),
                                         QPageLayout::Portrait, page.margins, QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&writer)) {
            throw std::runtime_error("The document could not be written");
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The origin is (0, 0) because the writer already places painting inside the page margins.
        column.paint(painter, QRectF(0, 0, contentWidth, height - page.margins.top() - page.margins.bottom()));
        painter.end();
    });
}

} // namespace zarvo
