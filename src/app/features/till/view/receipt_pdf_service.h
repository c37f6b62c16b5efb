#pragma once

#include "features/till/domain/receipt_data.h"

namespace zarvo {

// The receipt on one PDF page 71 mm wide, painted straight into the
// document: vector text in the bundled fonts, the QR code as filled modules.
// A receipt that fits is on a 200 mm page (3 mm margins top and bottom),
// filling the width from the top; a taller one gets a longer page at the same
// scale, so its QR code keeps the size a scanner reads.
class ReceiptPdfServiceImpl final : public ReceiptPdfService {
public:
    static constexpr double kPageWidth = 201.2598;  // points: 71 mm
    static constexpr double kPageHeight = 566.9291; // points: 200 mm
    static constexpr double kMargin = 8.5039;       // points: 3 mm

    QCoro::Task<QByteArray> generate(ReceiptData receipt) override;
    // The same, at once. Throws std::runtime_error when the fonts are
    // missing, the document cannot be written or the QR payload does not
    // fit a QR code.
    [[nodiscard]] static QByteArray write(const ReceiptData& receipt);
};

} // namespace zarvo
