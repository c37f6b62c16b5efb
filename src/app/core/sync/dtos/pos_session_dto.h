#pragma once

#include "core/components/database/tables/pos/pos_sessions_table.h"
#include "core/helpers/json.h"
#include "core/helpers/money/halalas.h"

#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppDatabase;

// A till session as the back-end answers its opening. The text form shows
// "***" for the two credentials.
struct PosSessionDto {
    qint64 id = 0;
    QString openedAt;
    std::optional<QString> closedAt;
    QString status;
    // The float counted into the drawer, to the halala (the other figures
    // are whole riyals and are stored, never read).
    std::optional<Halalas> openingCashAmount;
    std::optional<qint64> expectedCashAmount, actualCashAmount, cashDifference;
    std::optional<QString> reasonOfCashDifference;
    std::optional<qint64> cardPaymentsTotal, cashPaymentsTotal, totalSalesCount, grossSalesAmount, vatTotal;
    std::optional<QString> reportFileName;
    std::optional<qint64> cashierId, locationDeviceId;
    std::optional<QString> personalAccessToken, nearpayJwt, cashierInfo, vatNumber, crNumber, posConfiguration,
        environment, paymentConfig, locationInfo, createdAt, updatedAt, deletedAt;

    // The answer normalised first ("token", the card terminal settings nested
    // or flat, "location" as an object), then decoded.
    static PosSessionDto fromBackendJson(const Json& answer);
    static PosSessionDto fromMap(const Json& map);
    // Every column set; throws wire::WireDecodeException when "opened_at"
    // does not read as a date-time.
    [[nodiscard]] PosSessionsCompanion toCompanion() const;
    [[nodiscard]] QString toString() const;
    friend bool operator==(const PosSessionDto&, const PosSessionDto&) = default;

    // What an opened session becomes on the device: the answer is decoded
    // and its row built first; only then, in one transaction, are the stored
    // sessions removed and the new one stored. A bad answer changes nothing.
    // The credentials are sealed by SessionDao.
    static QCoro::Task<PosSessionDto> storeOpened(AppDatabase& database, Json answer);
};

} // namespace zarvo
