#pragma once

#include "features/till_sessions/domain/entities/x_report_data.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

// Writes the X-report ("Daily Sales Report X") as an A4 document: the
// header box on the first page only, the body flowing over as many pages as
// it needs, every caption in English then Arabic, in the bundled document
// fonts (Poppins, Almarai) and nothing else. Item codes print as Code 128
// barcodes; a code Code 128 cannot carry (an Arabic SKU) leaves its cell
// empty, keeps its text, and is logged once.
class XReportPdfService {
public:
    // Throws std::runtime_error when the fonts are missing or the document
    // cannot be written.
    QCoro::Task<QByteArray> generate(XReportData data);
    [[nodiscard]] QByteArray write(const XReportData& data);

    // Whether a text holds Arabic letters (it is then drawn right to left).
    [[nodiscard]] static bool hasArabic(const QString& text);
    // "#,##0.00".
    [[nodiscard]] static QString formatAmount(Halalas amount);
    // "15%", "12.50%".
    [[nodiscard]] static QString rateText(double rate);

    // The bars of a code, encoded once per code; none when it cannot be encoded.
    const std::optional<QVector<int>>& barcodeFor(const QString& code);
    [[nodiscard]] int barcodesEncoded() const { return int(m_barcodes.size()); }

private:
    QHash<QString, std::optional<QVector<int>>> m_barcodes;
};

} // namespace zarvo
