#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// The till session open on this terminal (status "open"), as the back-end
// returned it. personal_access_token and nearpay_jwt are bearer credentials:
// the text and JSON forms of rows and companions show "***" for them. The
// opening cash is riyals to the halala (250.75) in its INTEGER column.
#define ZARVO_POS_SESSIONS_COLUMNS(C) \
    C(id, "id", Integer, NotNull, .autoIncrement()) \
    C(openedAt, "opened_at", DateTime, NotNull) \
    C(closedAt, "closed_at", DateTime, Nullable) \
    C(status, "status", Text, NotNull) \
    C(openingCashAmount, "opening_cash_amount", IntegerRiyals, Nullable) \
    C(expectedCashAmount, "expected_cash_amount", Integer, Nullable) \
    C(actualCashAmount, "actual_cash_amount", Integer, Nullable) \
    C(cashDifference, "cash_difference", Integer, Nullable) \
    C(reasonOfCashDifference, "reason_of_cash_difference", Text, Nullable) \
    C(cardPaymentsTotal, "card_payments_total", Integer, Nullable) \
    C(cashPaymentsTotal, "cash_payments_total", Integer, Nullable) \
    C(totalSalesCount, "total_sales_count", Integer, Nullable) \
    C(grossSalesAmount, "gross_sales_amount", Integer, Nullable) \
    C(vatTotal, "vat_total", Integer, Nullable) \
    C(reportFileName, "report_file_name", Text, Nullable) \
    C(cashierId, "cashier_id", Integer, Nullable) \
    C(locationDeviceId, "location_device_id", Integer, Nullable) \
    C(personalAccessToken, "personal_access_token", Text, Nullable, .secret()) \
    C(nearpayJwt, "nearpay_jwt", Text, Nullable, .secret()) \
    C(cashierInfo, "cashier_info", Text, Nullable) \
    C(vatNumber, "vat_number", Text, Nullable) \
    C(crNumber, "cr_number", Text, Nullable) \
    C(posConfiguration, "pos_configuration", Text, Nullable) \
    C(environment, "environment", Text, Nullable) \
    C(paymentConfig, "payment_config", Text, Nullable) \
    C(locationInfo, "location_info", Text, Nullable) \
    C(createdAt, "created_at", DateTime, Nullable) \
    C(updatedAt, "updated_at", DateTime, Nullable) \
    C(deletedAt, "deleted_at", DateTime, Nullable)

struct PosSession;

struct PosSessionsCompanion {
    ZARVO_DB_COMPANION(PosSessionsCompanion, PosSession, ZARVO_POS_SESSIONS_COLUMNS)

    // The required columns as plain values; every other member absent.
    static PosSessionsCompanion insert(QDateTime openedAt, QString status);
};

struct PosSession {
    ZARVO_DB_ROW(PosSession, PosSessionsCompanion, ZARVO_POS_SESSIONS_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(PosSession)

using PosSessionsTable = db::Table<PosSession>;

inline PosSessionsCompanion PosSessionsCompanion::insert(QDateTime openedAt, QString status)
{
    PosSessionsCompanion companion;
    companion.openedAt = std::move(openedAt);
    companion.status = std::move(status);
    return companion;
}

} // namespace zarvo
