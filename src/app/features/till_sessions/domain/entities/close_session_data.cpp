/*
 * Compares the server's session figures with the device's, reads the cashier's identity, and turns
 * the back-end's summary into halalas. A summary passes from fromJson through numberAt, which
 * checks the type, to amountOf, which converts riyals, and what they refuse leaves as a
 * SessionSummaryException. The comparison walks kSessionFigures and reads both sides through the
 * index operator, so amounts and the order count compare as plain integers. Cashier info is
 * treated leniently instead: what is not a usable name or number becomes an empty text.
 */
#include "features/till_sessions/domain/entities/close_session_data.h"

#include "core/helpers/json_reader.h"
#include "core/helpers/money/money.h"

#include <cmath>

namespace zarvo {

Halalas expectedCashOf(Halalas openingCash, Halalas cashPayments, Halalas drawerRefunds)
{
    // A float of 250.75, cash sales of 100.00 and drawer refunds of 20.00 give 330.75.
    return openingCash + cashPayments - drawerRefunds;
}

QString figureName(SessionFigure figure)
{
    switch (figure) {
    case SessionFigure::openingCash:
        return QStringLiteral("openingCash");
    case SessionFigure::cashPayments:
        return QStringLiteral("cashPayments");
    case SessionFigure::cardPayments:
        return QStringLiteral("cardPayments");
    case SessionFigure::orderCount:
        return QStringLiteral("orderCount");
    case SessionFigure::grossSales:
        break;
    }
    // Gross sales leaves the switch and ends here, so every path returns a text. A new enum value
    // without a case of its own would also be named grossSales.
    return QStringLiteral("grossSales");
}

QString toString(SessionFigure figure) { return QStringLiteral("SessionFigure.") + figureName(figure); }

qint64 SessionFigures::operator[](SessionFigure figure) const
{
    switch (figure) {
    case SessionFigure::openingCash:
        return openingCash.count();
    case SessionFigure::cashPayments:
        return cashPayments.count();
    case SessionFigure::cardPayments:
        return cardPayments.count();
    case SessionFigure::orderCount:
        return orderCount;
    case SessionFigure::grossSales:
        break;
    }
    return grossSales.count();
}

std::vector<SessionFigureMismatch> mismatchesBetween(const SessionFigures& server, const SessionFigures& device)
{
    std::vector<SessionFigureMismatch> mismatches;
    for (const SessionFigure figure : kSessionFigures) {
        // Whole halalas and whole counts: any difference is at least one
        // unit, so more than 0.009 riyal apart.
        if (server[figure] != device[figure]) {
            // The order is figure, server, device. Both numbers have the same type, so swapping
            // them would still compile and show each side's figure as the other's.
            mismatches.push_back({figure, server[figure], device[figure]});
        }
    }
    return mismatches;
}

CashierIdentity cashierIdentityOf(const std::optional<QString>& cashierInfo)
{
    if (!cashierInfo || cashierInfo->isEmpty()) {
        return {};
    }
    const Json cashier = json_reader::parse(cashierInfo->toStdString());
    if (!cashier.is_object()) {
        return {};
    }
    // A text as it is, a number by the digits it was sent with; anything
    // else is no name and no id.
    const auto textOf = [&cashier](const char* key) -> std::optional<QString> {
        const Json* value = json_reader::present(cashier, key);
        return value && (value->is_string() || value->is_number()) ? json_reader::textOf(cashier, key) : std::nullopt;
    };
    CashierIdentity identity;
    identity.name = textOf("name").value_or(QString());
    // "id" counts only when "employee_id" gives no text or number. An object holding just "id": 17
    // yields an empty name and "17", which formatCashier then shows alone.
    identity.employeeId = textOf("employee_id").value_or(textOf("id").value_or(QString()));
    return identity;
}

QString formatCashier(const QString& name, const QString& employeeId)
{
    if (!name.isEmpty() && !employeeId.isEmpty()) {
        return name + QStringLiteral(" (") + employeeId + u')';
    }
    if (!name.isEmpty()) {
        return name;
    }
    return employeeId.isEmpty() ? QStringLiteral("—") : employeeId;
}

namespace {

std::optional<double> numberAt(const Json& data, const char* key)
{
    const Json* found = json_reader::present(data, key);
    if (!found) {
        return std::nullopt;
    }
    if (!found->is_number()) {
        throw SessionSummaryException(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)));
    }
    const double value = found->get<double>();
    // This has to come before any conversion: NaN would pass the range check on the sales count,
    // since comparing it is always false, and casting it to an integer is undefined.
    if (!std::isfinite(value)) {
        throw SessionSummaryException(QStringLiteral("\"%1\" is not a finite number").arg(QLatin1String(key)));
    }
    return value;
}

double requiredAt(const Json& data, const char* key)
{
    const std::optional<double> value = numberAt(data, key);
    if (!value) {
        throw SessionSummaryException(QStringLiteral("the summary has no \"%1\"").arg(QLatin1String(key)));
    }
    return *value;
}

Halalas amountOf(double riyals, const char* key)
{
    // A conversion that halalasOf refuses is rethrown with the key in its message, so callers
    // handle one exception type.
    try {
        return halalasOf(riyals);
    } catch (const std::domain_error&) {
        throw SessionSummaryException(QStringLiteral("\"%1\" is out of range").arg(QLatin1String(key)));
    }
}

std::optional<Halalas> optionalAmount(const Json& data, const char* key)
{
    // None stays distinct from a refund total of zero. A value that is present but not a number
    // still throws.
    const std::optional<double> value = numberAt(data, key);
    return value ? std::optional<Halalas>(amountOf(*value, key)) : std::nullopt;
}

} // namespace

SessionSummaryFigures SessionSummaryFigures::fromJson(const Json& data)
{
    if (!data.is_object()) {
        throw SessionSummaryException(QStringLiteral("the summary is not an object"));
    }
    SessionSummaryFigures figures;
    figures.openingCash = amountOf(requiredAt(data, "opening_cash_amount"), "opening_cash_amount");
    figures.cashPayments = amountOf(requiredAt(data, "cash_payments_total"), "cash_payments_total");
    figures.cardPayments = amountOf(requiredAt(data, "card_payments_total"), "card_payments_total");
    const double count = requiredAt(data, "total_sales_count");
    // Below this limit a double holds whole numbers exactly and the cast fits in qint64; a cast
    // out of range would be undefined. The fraction is then dropped, so 12.9 counts as 12.
    if (std::abs(count) >= 9.0e15) {
        throw SessionSummaryException(QStringLiteral("\"total_sales_count\" is out of range"));
    }
    figures.salesCount = qint64(std::trunc(count));
    figures.grossSales = amountOf(requiredAt(data, "gross_sales_amount"), "gross_sales_amount");
    figures.cashRefunds = optionalAmount(data, "cash_refunds_total");
    figures.cashRefundsElsewhere = optionalAmount(data, "cash_refunds_elsewhere_total");
    figures.cardRefunds = optionalAmount(data, "card_refunds_total");
    figures.expectedCashAfterRefunds = optionalAmount(data, "expected_cash_after_refunds");
    return figures;
}

} // namespace zarvo
