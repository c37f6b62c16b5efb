#pragma once

// The X-report of one till session: its sales by category, tax, payments,
// discounts, returns and the drawer, in halalas. Section and line amounts
// are the stored amounts summed as they are; the totals are each stored
// riyal figure converted once and summed exactly.

#include "core/helpers/money/halalas.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace zarvo {

struct XReportLineItem {
    // The SKU or standard code; may be empty.
    QString code;
    QString name;
    qint64 quantity = 0;
    // The line total including VAT.
    Halalas amount;
    // "Disc: 15.0%" ("خصم: 15.0%" in Arabic); none without a discount.
    std::optional<QString> discountLabel;
    friend bool operator==(const XReportLineItem&, const XReportLineItem&) = default;
};

struct XReportCategorySection {
    // The category's display name, or "Misc" ("متفرقات").
    QString name;
    qint64 quantity = 0;
    Halalas amount;
    std::vector<XReportLineItem> items;
    friend bool operator==(const XReportCategorySection&, const XReportCategorySection&) = default;
};

struct XReportTaxBucket {
    double rate = 0;
    Halalas net;
    Halalas vat;
    friend bool operator==(const XReportTaxBucket&, const XReportTaxBucket&) = default;
};

struct XReportPaymentLine {
    QString label;
    Halalas amount;
    friend bool operator==(const XReportPaymentLine&, const XReportPaymentLine&) = default;
};

struct XReportData {
    qint64 returnCount = 0;
    Halalas returnsNet;
    Halalas returnsVat;
    Halalas returnsGross;
    // Highest rate first.
    std::vector<XReportTaxBucket> returnTaxBuckets;
    std::vector<XReportPaymentLine> refundLines;
    Halalas cashRefundsDrawer;
    // Location "/" device "/" session id.
    QString sessionRef;
    qint64 sessionId = 0;
    QString cashierName;
    QString employeeId;
    QDateTime openedAt;
    QDateTime generatedAt;
    std::optional<QByteArray> logoBytes;
    std::vector<XReportCategorySection> sections;
    qint64 totalQuantity = 0;
    Halalas totalSales;
    Halalas itemsTotal;
    // Highest rate first.
    std::vector<XReportTaxBucket> taxBuckets;
    Halalas vatTotal;
    Halalas netSales;
    std::vector<XReportPaymentLine> payments;
    Halalas paymentsTotal;
    qint64 discountCount = 0;
    Halalas discountTotal;
    qint64 sessionOrderCount = 0;
    Halalas sessionGrossSales;
    Halalas sessionVatTotal;
    Halalas cashPaymentsTotal;
    Halalas cardPaymentsTotal;
    Halalas openingCash;
    Halalas expectedCash;

    [[nodiscard]] Halalas netAfterReturns() const { return totalSales - returnsGross; }
    // What the sales total carries beyond its lines (rounding of the lines
    // against the orders' totals).
    [[nodiscard]] Halalas roundingAdjustment() const { return totalSales - itemsTotal; }
    [[nodiscard]] bool hasRoundingAdjustment() const { return !roundingAdjustment().isZero(); }

    friend bool operator==(const XReportData&, const XReportData&) = default;
};

} // namespace zarvo
