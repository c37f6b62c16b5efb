#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// How the money of a return went back: "card", or "cash" from the "drawer" or "elsewhere".
#define ZARVO_POS_RETURN_REFUNDS_COLUMNS(C) \
    C(id, "id", Integer, NotNull, .autoIncrement()) \
    C(returnId, "return_id", Integer, NotNull, .references(QStringLiteral("pos_returns"), QStringLiteral("id"))) \
    C(method, "method", Text, NotNull) \
    C(source, "source", Text, Nullable) \
    C(amount, "amount", Real, NotNull)

struct PosReturnRefund;

struct PosReturnRefundsCompanion {
    ZARVO_DB_COMPANION(PosReturnRefundsCompanion, PosReturnRefund, ZARVO_POS_RETURN_REFUNDS_COLUMNS)

    // The required columns as plain values; every other member absent.
    static PosReturnRefundsCompanion insert(qint64 returnId, QString method, double amount);
};

struct PosReturnRefund {
    ZARVO_DB_ROW(PosReturnRefund, PosReturnRefundsCompanion, ZARVO_POS_RETURN_REFUNDS_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(PosReturnRefund)

using PosReturnRefundsTable = db::Table<PosReturnRefund>;

inline PosReturnRefundsCompanion PosReturnRefundsCompanion::insert(qint64 returnId, QString method, double amount)
{
    PosReturnRefundsCompanion companion;
    companion.returnId = std::move(returnId);
    companion.method = std::move(method);
    companion.amount = std::move(amount);
    return companion;
}

} // namespace zarvo
