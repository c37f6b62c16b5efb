/*
 * Lists the drafts whose tenders show money taken or possibly taken. scan reads the drafts once to
 * decide whether a card terminal is worth waiting for, then hands over to unfinishedSales, which
 * reads them afresh and adds up the tenders. A failed read travels back through both as a Failure,
 * never as an empty list. Nothing is written to the store here.
 */
#include "features/till/data/interrupted_sale_scanner.h"

#include "core/components/database/daos/orders_dao.h"
#include "core/helpers/money/money.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"

namespace zarvo {

namespace {

void scannerTrace(const QString& message)
{
    DevLog::channel(QStringLiteral("Recovery"))(message);
}

// Compares in lower case, so "atRisk" and "atrisk" are the same. "failed" counts as unanswered
// too, so a draft whose only tender failed is still listed; "idle" does not count.
bool isUnanswered(const QString& status)
{
    const QString lower = status.toLower();
    return lower == QLatin1String("pending") || lower == QLatin1String("atrisk") || lower == QLatin1String("failed");
}

QCoro::Task<Result<std::vector<DraftWithTenders>>> readDrafts(OrdersDao& orders)
{
    try {
        co_return co_await orders.findDrafts();
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("[Recovery] could not read drafts: ") + QString::fromUtf8(error.what()),
                       LoggedError::current());
        co_return Failure::fromException(std::current_exception());
    }
}

} // namespace

InterruptedSaleScanner::InterruptedSaleScanner(OrdersDao& orders, std::function<QCoro::Task<void>()> terminalTurn)
    : m_orders(orders), m_terminalTurn(std::move(terminalTurn))
{
}

QCoro::Task<Result<std::vector<InterruptedSale>>> InterruptedSaleScanner::scan()
{
    const Result<std::vector<DraftWithTenders>> drafts = co_await readDrafts(m_orders);
    if (drafts.isFailure()) {
        co_return drafts.failure();
    }
    if (drafts.value().empty()) {
        co_return std::vector<InterruptedSale>{};
    }
    scannerTrace(QString::number(drafts.value().size()) + QStringLiteral(" unfinished sale(s) on disk"));
    bool waitForTerminal = false;
    for (const DraftWithTenders& draft : drafts.value()) {
        for (const OrderTender& tender : draft.tenders) {
            // Only a tender with an intent id is worth the wait. One without it is still counted
            // in unfinishedSales.
            if (isUnanswered(tender.status) && tender.intentUuid && !tender.intentUuid->isEmpty()) {
                waitForTerminal = true;
            }
        }
    }
    // The callback is optional, and calling an empty std::function would throw.
    if (waitForTerminal && m_terminalTurn) {
        co_await m_terminalTurn();
    }
    co_return co_await unfinishedSales();
}

QCoro::Task<Result<std::vector<InterruptedSale>>> InterruptedSaleScanner::unfinishedSales()
{
    // Read again rather than passed in from scan, because statuses may have changed while the
    // terminal had its turn.
    const Result<std::vector<DraftWithTenders>> drafts = co_await readDrafts(m_orders);
    if (drafts.isFailure()) {
        co_return drafts.failure();
    }
    std::vector<InterruptedSale> sales;
    for (const DraftWithTenders& draft : drafts.value()) {
        InterruptedSale sale;
        sale.orderId = draft.order.id;
        sale.orderUuid = draft.order.uuid;
        sale.orderTotal = draft.order.totalPrice ? halalasOf(*draft.order.totalPrice) : Halalas();
        for (const OrderTender& tender : draft.tenders) {
            // Written by other means in any letter case: "APPROVED" is a charge.
            if (tender.status.toLower() == QLatin1String("approved")) {
                // Only approved amounts are summed. With Card 50 approved, another method 20
                // approved and Card 30 pending, chargedByCard is 50, chargedOther is 20,
                // approvedCount is 2 and unansweredCount is 1; the 30 is in neither sum. The
                // method must read exactly "Card" to count as a card charge.
                ++sale.approvedCount;
                (tender.method == QLatin1String("Card") ? sale.chargedByCard : sale.chargedOther) += halalasOf(tender.amount);
            } else if (isUnanswered(tender.status)) {
                ++sale.unansweredCount;
            }
        }
        // Drafts with no tenders, or with none that was ever sent for payment, are ordinary parked
        // sales and are left out.
        if (sale.approvedCount == 0 && sale.unansweredCount == 0) {
            continue;
        }
        scannerTrace(QStringLiteral("order ") + QString::number(sale.orderId) + QStringLiteral(": ")
              + (sale.chargedByCard + sale.chargedOther).text() + QStringLiteral(" charged across ")
              + QString::number(sale.approvedCount) + QStringLiteral(" tender(s), ") + QString::number(sale.unansweredCount)
              + QStringLiteral(" still unknown"));
        sales.push_back(sale);
    }
    co_return sales;
}

} // namespace zarvo
