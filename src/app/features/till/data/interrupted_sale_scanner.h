#pragma once

#include "core/helpers/money/halalas.h"
#include "core/use_case/result.h"
#include "features/till/domain/entities/interrupted_sale.h"

#include <QString>
#include <chrono>
#include <functional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class OrdersDao;

// Finds, at till start, the drafts that hold charged or unanswered tenders,
// so the cashier can check and resume them.
class InterruptedSaleScanner {
public:
    static constexpr std::chrono::seconds kTerminalWait{20};

    // `terminalTurn`, when given, lets a card terminal come up (for at most
    // kTerminalWait) before unanswered charges are listed.
    explicit InterruptedSaleScanner(OrdersDao& orders, std::function<QCoro::Task<void>()> terminalTurn = {});

    // The interrupted sales, or the failure to read the drafts: an empty
    // list would tell the cashier that no charge is outstanding.
    QCoro::Task<Result<std::vector<InterruptedSale>>> scan();
    QCoro::Task<Result<std::vector<InterruptedSale>>> unfinishedSales();

private:
    OrdersDao& m_orders;
    std::function<QCoro::Task<void>()> m_terminalTurn;
};

} // namespace zarvo
