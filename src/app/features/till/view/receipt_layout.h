#pragma once

// The receipt as it is printed: one column, 384 logical pixels wide and as
// tall as its content, black on white, in the bundled document fonts. The
// same layout paints the on-screen receipt and the PDF page, so what the
// cashier previews is what the roll prints.

#include "features/till/domain/receipt_data.h"

#include <QColor>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class QTextLayout;

namespace zarvo {

class ReceiptLayout {
public:
    static constexpr double kWidth = 384;
    static constexpr double kMarginH = 10;
    static constexpr double kMarginV = 14;
    static constexpr double kQrSize = 150;
    static constexpr double kAmountBox = 96;

    // `arabic`: the credit note's own texts in Arabic (a sale receipt is
    // bilingual throughout). `device` gives the font metrics.
    ReceiptLayout(const ReceiptData& receipt, bool arabic, QPaintDevice* device);
    ~ReceiptLayout();
    ReceiptLayout(const ReceiptLayout&) = delete;
    ReceiptLayout& operator=(const ReceiptLayout&) = delete;

    // The whole height, margins included, in logical pixels.
    [[nodiscard]] double height() const { return m_height; }
    // Paints from (0, 0), kWidth wide, on white. False when the QR payload
    // does not fit a QR code (everything else is painted).
    bool paint(QPainter& painter) const;
    // Every text of the layout in order, for tests and accessibility.
    [[nodiscard]] QStringList texts() const;

    // "2026/03/10  02:05 PM" in device time, Western digits, the time of day
    // in the document's language ("02:05 م" in Arabic, in a first-strong
    // isolate); a bilingual document gives it in both, "02:05 PM · 02:05 م".
    [[nodiscard]] static QString dateText(const QDateTime& time, bool arabic, bool bilingual);
    // A percent without decimals when whole, else one ("12.5").
    [[nodiscard]] static QString percentText(double percent);

    // One row of the column (defined with the layout).
    struct Block;

private:
    void build(const ReceiptData& receipt, bool arabic);

    QPaintDevice* m_device;
    std::vector<std::unique_ptr<Block>> m_blocks;
    double m_height = 0;
};

} // namespace zarvo
