#pragma once

#include "core/components/database/daos/dao.h"
#include "core/components/database/tables/pos/pos_return_lines_table.h"
#include "core/components/database/tables/pos/pos_return_refunds_table.h"
#include "core/components/database/tables/pos/pos_returns_table.h"
#include "core/components/database/tables/pos/pos_sessions_table.h"
#include "core/components/database/typed/watched_query.h"
#include "core/helpers/money/halalas.h"

#include <map>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

// A return as stored, with what a reprint of its credit note needs.
struct StoredCreditNote {
    std::vector<PosReturnLine> lines;
    // The signed credit note's QR payload; none when it was not signed.
    std::optional<QString> qrTlvBase64;
    std::vector<PosReturnRefund> refunds;
    PosReturn ret;
    // None once the session's row is gone.
    std::optional<PosSession> session;
};

struct RateTotal {
    Halalas net;
    Halalas vat;

    friend bool operator==(const RateTotal&, const RateTotal&) = default;
};

// The refund figures of a till session, in halalas.
struct RefundTotals {
    // Card refunds, whatever their source.
    Halalas card;
    // Cash paid out of the till's drawer, and cash paid from elsewhere.
    Halalas cashDrawer;
    Halalas cashElsewhere;
    qint64 count = 0;
    // Sums of the returns' stored totals.
    Halalas gross;
    Halalas net;
    // Per VAT rate (percent, ascending): the net, and the VAT worked out for
    // each return at that rate and then summed — not the VAT of the summed net.
    std::map<double, RateTotal> perTaxPercent;
    Halalas vat;

    friend bool operator==(const RefundTotals&, const RefundTotals&) = default;
};

// Returns made at the till, each written with its lines, refunds and the
// outbox operation that pushes its credit note.
class ReturnsDao : public Dao {
public:
    explicit ReturnsDao(AppDatabase& database) : Dao(database) {}
    [[nodiscard]] ReturnsDao on(SqlExecutor& executor) const { return ReturnsDao(database(), executor); }

    // One transaction: the return, its lines and refunds (new ids, in list
    // order) and its "credit_note" operation keyed by the return's uuid. The
    // new return id.
    QCoro::Task<qint64> createReturn(std::vector<PosReturnLinesCompanion> lines,
                                     std::vector<PosReturnRefundsCompanion> refunds, PosReturnsCompanion ret);
    QCoro::Task<std::optional<StoredCreditNote>> creditNoteByNumber(QString creditNoteNumber);
    // Newest first (completion time, then id).
    [[nodiscard]] Watch<std::vector<PosReturn>> watchReturnsForOrder(QString orderUuid);
    // One transaction, so the three figures agree.
    QCoro::Task<RefundTotals> sessionRefundTotals(qint64 posSessionId);

private:
    ReturnsDao(AppDatabase& database, SqlExecutor& executor) : Dao(database, executor) {}
};

} // namespace zarvo
