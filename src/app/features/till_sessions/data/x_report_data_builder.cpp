/*
 * Gathers everything an X-report prints for one session into a single XReportData. The build runs
 * in order: identity and logo, sold lines by category, VAT by rate, order totals, tenders,
 * discounts, returns, then the control figures handed in by the caller. Later steps read fields
 * that earlier ones filled, as the two reconciliations and the expected cash do, so the order
 * matters. A mismatch in either reconciliation is logged and the report is still returned. The
 * sales and returns are looked up by the session id in the figures, while the open row supplies
 * only the cashier and the opening time.
 */
#include "features/till_sessions/data/x_report_data_builder.h"

#include "core/app_session/domain/app_session_reader.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/returns_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/error/bilingual_text.h"
#include "core/helpers/clock.h"
#include "core/helpers/json_reader.h"
#include "core/helpers/money/money.h"
#include "core/logging/logger.h"

#include <algorithm>
#include <map>

namespace zarvo {

namespace {

// The line's discount as a share of its subtotal, to the hundredth of a
// percent; 0 without a positive subtotal.
double discountPercentOf(const SoldLine& line)
{
    const qint64 subtotal = line.subtotal.value_or(Halalas()).count();
    if (subtotal <= 0) {
        return 0;
    }
    // Converted to double before dividing, since whole halalas would truncate to 0. A discount of
    // 500 on a subtotal of 1500 gives 33.33.
    return roundMoney(double(line.discountAmount.value_or(Halalas()).count()) / double(subtotal) * 100.0);
}

} // namespace

// The session reader and the logo loader may be empty, and the report then goes without what they
// supply. The database is required.
XReportDataBuilder::XReportDataBuilder(std::shared_ptr<AppDatabase> database, std::shared_ptr<AppSessionReader> session,
                                       LogoLoader logo)
    : m_database(std::move(database)), m_session(std::move(session)), m_logo(std::move(logo))
{
}

QString XReportDataBuilder::displayName(const QString& stored, const QString& languageCode)
{
    // Empty in, empty out: callers test for this to move on to their next choice of name.
    if (stored.isEmpty()) {
        return {};
    }
    const Json names = json_reader::parse(stored.toStdString());
    // A name stored as plain text is returned unchanged. So is one that happens to be valid JSON
    // but no object, such as 7.
    if (!names.is_object()) {
        return stored;
    }
    // The requested language comes first, then English: {"ar":"قهوة","en":"Coffee"} asked for in
    // "fr" gives Coffee.
    for (const QString& key : {languageCode, QStringLiteral("en")}) {
        if (const Json* name = json_reader::find(names, key.toStdString().c_str())) {
            return jsonAsText(*name);
        }
    }
    // An object with neither language comes back as its stored JSON text, so the result is not
    // empty and the caller's fallback is not used.
    return stored;
}

QCoro::Task<XReportData> XReportDataBuilder::build(QString languageCode, CloseSessionData figures) const
{
    // Everything the build awaits is held here: the builder may go first.
    const std::shared_ptr<AppDatabase> database = m_database;
    const std::shared_ptr<AppSessionReader> session = m_session;
    const LogoLoader logo = m_logo;
    const qint64 sessionId = figures.sessionId;
    XReportData report;
    report.sessionId = sessionId;

    // 1–3. Who, where, and the tenant's logo.
    const AppSessionSnapshotPtr snapshot = session ? session->sessionSnapshot() : nullptr;
    const std::optional<PosSession> open = co_await database->sessionDao().getActiveSession();
    // Without an open row the cashier fields keep their defaults and the build goes on.
    if (open) {
        const CashierIdentity cashier = cashierIdentityOf(open->cashierInfo);
        report.cashierName = cashier.name;
        report.employeeId = cashier.employeeId;
    }
    const QString locationName = snapshot && snapshot->boundLocation ? snapshot->boundLocation->nameEn : QString();
    const QString deviceName = snapshot ? snapshot->deviceName.value_or(QString()) : QString();
    // Always three parts, even when some are empty: session 42 with no location or device name
    // reads "//42". The location is given by its English name whatever the report's language.
    report.sessionRef = locationName + u'/' + deviceName + u'/' + QString::number(sessionId);
    const TenantEntity* tenant = snapshot ? snapshot->activeTenant() : nullptr;
    if (tenant && !tenant->logoSquarePath.isEmpty() && logo) {
        try {
            report.logoBytes = co_await logo(tenant->logoSquarePath);
        } catch (const std::exception& error) {
            // The report prints without the logo.
            logger().info(QStringLiteral("[XReport] the tenant logo could not be read: ") + QString::fromUtf8(error.what()));
        }
    }

    // 4–5. The lines, grouped by category in the order each category first appears.
    const std::vector<SoldItem> sold = co_await database->ordersDao().getSessionItemsWithCategories(sessionId);
    std::vector<XReportCategorySection> sections;
    // Maps a category to its index in sections, not to a pointer, because push_back may move the
    // sections in memory.
    std::map<QString, size_t> sectionOf;
    for (const SoldItem& line : sold) {
        QString category;
        // The first category whose name is not empty wins, so a line listed under several
        // categories is counted once.
        for (const QString& name : line.categoryNames) {
            category = displayName(name, languageCode);
            if (!category.isEmpty()) {
                break;
            }
        }
        if (category.isEmpty()) {
            // Lines without a usable category share one section under this label, and would join a
            // real category of the same name.
            category = both("Misc", "متفرقات").of(languageCode);
        }
        XReportLineItem item;
        // The SKU is preferred and the standard code is the fallback; with neither, the code stays
        // empty.
        if (line.sku && !line.sku->isEmpty()) {
            item.code = *line.sku;
        } else if (line.item.standardCode) {
            item.code = *line.item.standardCode;
        }
        item.name = line.catalogName ? displayName(*line.catalogName, languageCode) : QString();
        // The catalogue's name comes first. The name recorded on the sold line is used when the
        // catalogue has none or it is empty.
        if (item.name.isEmpty()) {
            item.name = displayName(line.item.name.value_or(QString()), languageCode);
        }
        item.quantity = line.item.quantity;
        // Falls back from the total with tax to the row total, then to zero, so a line with
        // neither still prints and adds nothing.
        item.amount = line.item.rowTotalInclTax.value_or(line.item.rowTotal.value_or(Halalas()));
        const double percent = discountPercentOf(line.item);
        // A line without a discount, or whose share rounds to 0, gets no label.
        if (percent > 0) {
            item.discountLabel = both("Disc: ", "خصم: ").of(languageCode) + QString::number(percent, 'f', 1) + u'%';
        }
        // The current size is the index a new section will get, so the push below must follow at
        // once. For Drinks, Food, Drinks the indexes are 0, 1 and 0 again, the third emplace
        // changing nothing.
        auto [found, added] = sectionOf.emplace(category, sections.size());
        if (added) {
            XReportCategorySection section;
            section.name = category;
            sections.push_back(std::move(section));
        }
        XReportCategorySection& section = sections[found->second];
        // The sums are taken before the item is moved into the section; afterwards its contents
        // must not be relied on.
        section.quantity += item.quantity;
        section.amount += item.amount;
        section.items.push_back(std::move(item));
    }
    for (const XReportCategorySection& section : sections) {
        report.totalQuantity += section.quantity;
        report.itemsTotal += section.amount;
    }
    report.sections = std::move(sections);

    // 6. VAT per rate, worked out order by order from the taxable amount
    // (half away from zero in halalas); the stored tax is not used.
    const std::vector<SessionTaxBucket> rows = co_await database->ordersDao().getSessionTaxBuckets(sessionId);
    std::vector<XReportTaxBucket> buckets;
    for (const SessionTaxBucket& row : rows) {
        // Rates are compared for exact equality, and the rows may arrive in any order.
        auto bucket = std::find_if(buckets.begin(), buckets.end(), [&](const XReportTaxBucket& b) { return b.rate == row.rate; });
        if (bucket == buckets.end()) {
            buckets.push_back({row.rate, Halalas(), Halalas()});
            // The push may have invalidated the iterator, so it is taken again from the end.
            bucket = buckets.end() - 1;
        }
        bucket->net += row.net;
        // Each row is rounded before it is added. Two rows of 110 halalas at 15% give 17 + 17 =
        // 34, whereas rounding their sum of 220 once would give 33.
        bucket->vat += vatHalalas(row.net, row.rate);
    }
    // Highest rate first.
    std::stable_sort(buckets.begin(), buckets.end(),
                     [](const XReportTaxBucket& a, const XReportTaxBucket& b) { return a.rate > b.rate; });
    report.taxBuckets = std::move(buckets);

    // 7. The orders' own totals.
    const SessionOrderTotals totals = co_await database->ordersDao().getSessionOrderTotals(sessionId);
    report.netSales = totals.base;
    report.vatTotal = totals.vat;
    report.totalSales = totals.total;

    // 8. The rates' VAT against what the invoices charged.
    Halalas bucketVat;
    for (const XReportTaxBucket& bucket : report.taxBuckets) {
        bucketVat += bucket.vat;
    }
    // Compared to the halala with no tolerance. A difference is only logged: the report keeps both
    // the buckets and the invoices' total as they are.
    if (bucketVat != report.vatTotal) {
        logger().error(QStringLiteral("X-report rate breakdown sums to ") + bucketVat.text()
                       + QStringLiteral(" but the invoices charged ") + report.vatTotal.text()
                       + QStringLiteral(" for session ") + QString::number(sessionId) + u'.');
    }

    // 9. Tenders by method (and card scheme), in order of first appearance.
    const std::vector<TenderLine> tenders = co_await database->ordersDao().getDetailedTenderBreakdown(sessionId);
    for (const TenderLine& tender : tenders) {
        report.payments.push_back({tender.method, tender.total});
        report.paymentsTotal += tender.total;
    }

    // 10. Discounted lines.
    const SessionDiscountSummary discounts = co_await database->ordersDao().getSessionDiscountSummary(sessionId);
    report.discountCount = discounts.count;
    report.discountTotal = discounts.total;

    // 11. What was sold against what was paid (a halala either way is
    // rounding between a sale's lines and its tenders).
    const Halalas unpaid = report.totalSales - report.paymentsTotal;
    // The difference is signed, so both directions are tested: 1 halala passes, while 2 too few or
    // 2 too many is logged.
    if (unpaid > Halalas(1) || unpaid < Halalas(-1)) {
        logger().error(QStringLiteral("x-report reconciliation failed: items ") + report.totalSales.text()
                       + QStringLiteral(" vs payments ") + report.paymentsTotal.text() + QStringLiteral(" for session ")
                       + QString::number(sessionId));
    }

    // 12–13. Returns and how they were refunded.
    const RefundTotals refunds = co_await database->returnsDao().sessionRefundTotals(sessionId);
    report.returnCount = refunds.count;
    report.returnsNet = refunds.net;
    report.returnsVat = refunds.vat;
    report.returnsGross = refunds.gross;
    // Walked from the last rate to the first, so that ascending keys come out highest first, like
    // the sales buckets.
    for (auto it = refunds.perTaxPercent.rbegin(); it != refunds.perTaxPercent.rend(); ++it) {
        report.returnTaxBuckets.push_back({it->first, it->second.net, it->second.vat});
    }
    report.cashRefundsDrawer = refunds.cashDrawer;
    // A channel with nothing refunded gets no line, so a session refunded by card alone lists only
    // the card. The drawer amount above is set even when it is zero.
    if (refunds.cashDrawer > Halalas()) {
        report.refundLines.push_back({both("Cash from the drawer", "نقد من الدرج").of(languageCode), refunds.cashDrawer});
    }
    if (refunds.cashElsewhere > Halalas()) {
        report.refundLines.push_back(
            {both("Cash from elsewhere", "نقد من مكان آخر").of(languageCode), refunds.cashElsewhere});
    }
    if (refunds.card > Halalas()) {
        report.refundLines.push_back({both("Card", "بطاقة").of(languageCode), refunds.card});
    }

    // 14. Times.
    report.generatedAt = clock().now();
    // Without an open row the opening time equals the generation time exactly, as both come from
    // one reading of the clock.
    report.openedAt = open ? open->openedAt : report.generatedAt;

    // 15. The control figures the close sheet shows (the back-end's when it
    // answered); the drawer as this device paid it out.
    report.sessionOrderCount = figures.totalSalesCount;
    report.sessionGrossSales = figures.grossSalesAmount;
    report.sessionVatTotal = report.vatTotal;
    report.cashPaymentsTotal = figures.cashPaymentsTotal;
    report.cardPaymentsTotal = figures.cardPaymentsTotal;
    report.openingCash = figures.openingCashAmount;
    // Must come after the opening cash, cash payments and drawer refunds are set, since it reads
    // them from the report. Cash refunded from elsewhere is left out because it never passed
    // through the drawer.
    report.expectedCash = expectedCashOf(report.openingCash, report.cashPaymentsTotal, report.cashRefundsDrawer);
    co_return report;
}

} // namespace zarvo
