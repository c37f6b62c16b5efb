#pragma once

// The figures of the till session being closed: from the back-end's session
// summary when it answered, else from this device's own records, with the
// figures on which the two disagree. Amounts are halalas throughout, the
// opening float included (250.75 stays 250.75).

#include "core/helpers/json.h"
#include "core/helpers/money/halalas.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zarvo {

// What the drawer should hold: the float, plus the cash taken, less the cash
// paid back out of the drawer. Cash refunded from elsewhere and card refunds
// do not touch it. The one formula behind the prefilled count, the
// difference and the X-report's expected cash.
[[nodiscard]] Halalas expectedCashOf(Halalas openingCash, Halalas cashPayments, Halalas drawerRefunds);

// The five figures compared with the server, in order of comparison and of display.
enum class SessionFigure { openingCash, cashPayments, cardPayments, orderCount, grossSales };
inline constexpr std::array<SessionFigure, 5> kSessionFigures = {SessionFigure::openingCash, SessionFigure::cashPayments,
                                                                 SessionFigure::cardPayments, SessionFigure::orderCount,
                                                                 SessionFigure::grossSales};
// "SessionFigure.openingCash" …
[[nodiscard]] QString toString(SessionFigure figure);
// The member name ("openingCash").
[[nodiscard]] QString figureName(SessionFigure figure);
// Every figure but the order count is an amount.
[[nodiscard]] constexpr bool isAmount(SessionFigure figure) { return figure != SessionFigure::orderCount; }

// One side's five figures: amounts in halalas, the order count as a count.
struct SessionFigures {
    Halalas openingCash;
    Halalas cashPayments;
    Halalas cardPayments;
    qint64 orderCount = 0;
    Halalas grossSales;

    // Halalas for an amount, the count for the order count.
    [[nodiscard]] qint64 operator[](SessionFigure figure) const;
    friend bool operator==(const SessionFigures&, const SessionFigures&) = default;
};

struct SessionFigureMismatch {
    SessionFigure figure = SessionFigure::openingCash;
    // In the figure's unit (halalas or a count).
    qint64 server = 0;
    qint64 device = 0;

    friend bool operator==(const SessionFigureMismatch&, const SessionFigureMismatch&) = default;
};

// Server first, then device: one mismatch per figure that differs, in the
// order of kSessionFigures. Amounts differ from one halala (more than 0.009
// riyal apart), counts from one.
[[nodiscard]] std::vector<SessionFigureMismatch> mismatchesBetween(const SessionFigures& server,
                                                                   const SessionFigures& device);

struct ReturnRateTotals {
    Halalas net;
    Halalas vat;
    friend bool operator==(const ReturnRateTotals&, const ReturnRateTotals&) = default;
};

struct CloseSessionData {
    Halalas cashRefundsTotal;
    Halalas cashRefundsElsewhereTotal;
    Halalas cardRefundsTotal;
    qint64 returnCount = 0;
    Halalas returnsNet;
    Halalas returnsVat;
    Halalas returnsGross;
    // By tax percent, ascending.
    std::map<double, ReturnRateTotals> returnsByTaxPercent;
    qint64 sessionId = 0;
    Halalas openingCashAmount;
    Halalas cashPaymentsTotal;
    Halalas cardPaymentsTotal;
    qint64 totalSalesCount = 0;
    Halalas grossSalesAmount;
    QString cashierName;
    QString employeeId;
    QDateTime openedAt;
    std::vector<SessionFigureMismatch> mismatches;
    bool isLocalOnly = true;

    [[nodiscard]] Halalas expectedCash() const
    {
        return expectedCashOf(openingCashAmount, cashPaymentsTotal, cashRefundsTotal);
    }
    friend bool operator==(const CloseSessionData&, const CloseSessionData&) = default;
};

// The cashier as the open answer described them (the session row's
// cashier_info): name, and the employee number ("employee_id", else "id").
// Anything unreadable gives empty texts, never a failure.
struct CashierIdentity {
    QString name;
    QString employeeId;
};
[[nodiscard]] CashierIdentity cashierIdentityOf(const std::optional<QString>& cashierInfo);
// "Name (EMP)", the one present alone, else "—".
[[nodiscard]] QString formatCashier(const QString& name, const QString& employeeId);

// This device's own figures of the session, read once when the close sheet
// opens; every later build of the figures uses them.
struct CloseSessionLocalFigures {
    qint64 sessionId = 0;
    Halalas openingCash;
    QDateTime openedAt;
    CashierIdentity cashier;
    qint64 orderCount = 0;
    Halalas totalSales;
    Halalas cashPayments;
    Halalas cardPayments;
    Halalas refundsCard;
    Halalas refundsCashDrawer;
    Halalas refundsCashElsewhere;
    qint64 returnCount = 0;
    Halalas returnsNet;
    Halalas returnsVat;
    Halalas returnsGross;
    std::map<double, ReturnRateTotals> returnsByTaxPercent;
};

// A session summary that does not give one of its five figures as a number.
class SessionSummaryException : public std::runtime_error {
public:
    explicit SessionSummaryException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// What the back-end's session summary says. The five figures are required
// numbers; the refund figures are optional (none when missing or null).
struct SessionSummaryFigures {
    Halalas openingCash;
    Halalas cashPayments;
    Halalas cardPayments;
    qint64 salesCount = 0;
    Halalas grossSales;
    std::optional<Halalas> cashRefunds;
    std::optional<Halalas> cashRefundsElsewhere;
    std::optional<Halalas> cardRefunds;
    std::optional<Halalas> expectedCashAfterRefunds;

    // Throws SessionSummaryException for a summary that is not an object, or
    // lacks one of the five figures or holds a non-number there.
    static SessionSummaryFigures fromJson(const Json& data);
};

} // namespace zarvo
