#pragma once

// A document page as one column of blocks (texts, gaps, dashed dividers, QR
// codes, label-and-value rows, a lead cell beside lines), measured for the
// page's width first so that a roll page can take exactly the height of its
// content. Sizes are PDF points; texts are in the bundled document fonts.
//
//   PdfColumn column(Qt::RightToLeft);
//   column.text({.text = title, .size = 14, .bold = true, .align = PdfAlign::center}).divider();
//   const QByteArray pdf = writeColumnPdf(column, {.width = 226.77, .margins = {10, 12, 10, 12}});

#include <QByteArray>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

class QPainter;
class QPaintDevice;
class QPdfWriter;

namespace zarvo {

enum class PdfAlign { start, center, end };

struct PdfText {
    QString text;
    double size = 8;
    bool bold = false;
    PdfAlign align = PdfAlign::start;
    double letterSpacing = 0;
    // Reads left to right in any document (quantities, codes).
    bool leftToRight = false;
};

class PdfColumn {
public:
    explicit PdfColumn(Qt::LayoutDirection direction = Qt::LeftToRight) : m_direction(direction) {}

    PdfColumn& text(PdfText text, double above = 0, double below = 0);
    PdfColumn& gap(double height);
    // A dashed black line (dash 3, gap 3, 0.8 thick) across a band 12 high.
    PdfColumn& divider();
    // The code of `data`, black, `size` square, centred. Writing the page
    // fails when the data does not fit a QR code.
    PdfColumn& qr(QByteArray data, double size);
    // `label` at the start, then `spacing`, then `value` filling the rest of
    // the line; `padding` above and below.
    PdfColumn& pair(PdfText label, PdfText value, double spacing, double padding);
    // A `leadWidth` cell holding `lead` at the start; beside it `lines`, each
    // `lineGap` below the one before; `padding` above and below.
    PdfColumn& lead(PdfText lead, double leadWidth, std::vector<PdfText> lines, double lineGap, double padding);

    [[nodiscard]] Qt::LayoutDirection direction() const { return m_direction; }
    // The height the blocks take at `width`, measured with the metrics of `device`.
    [[nodiscard]] double height(double width, QPaintDevice* device) const;
    // Paints the blocks from the top of `area` down.
    void paint(QPainter& painter, const QRectF& area) const;

private:
    struct Text {
        PdfText text;
        double above;
        double below;
    };
    struct Gap {
        double height;
    };
    struct Divider {};
    struct Qr {
        QByteArray data;
        double size;
    };
    struct Pair {
        PdfText label;
        PdfText value;
        double spacing;
        double padding;
    };
    struct Lead {
        PdfText lead;
        double leadWidth;
        std::vector<PdfText> lines;
        double lineGap;
        double padding;
    };
    using Block = std::variant<Text, Gap, Divider, Qr, Pair, Lead>;

    // Measures (painter null) or paints one block at `top`; its height.
    double place(const Block& block, double top, const QRectF& area, QPaintDevice* device, QPainter* painter) const;

    Qt::LayoutDirection m_direction;
    std::vector<Block> m_blocks;
};

struct PdfPage {
    double width = 0;
    QMarginsF margins;
    // None: the column's height plus the top and bottom margins.
    std::optional<double> height;
    QString title;
};

// One page holding the column. Throws std::runtime_error when a QR code does
// not fit its data or the fonts are missing.
[[nodiscard]] QByteArray writeColumnPdf(const PdfColumn& column, const PdfPage& page);

// A document titled `title` in the bundled fonts, one device unit a point:
// `draw` sets its page layout and paints it. Throws when the fonts cannot be
// loaded.
[[nodiscard]] QByteArray writePdfDocument(const QString& title, const std::function<void(QPdfWriter& writer)>& draw);

} // namespace zarvo
