/*
 * Decodes the back-end's answer to a till opening and makes it the stored session. The path runs
 * from fromBackendJson, which reshapes the answer into flat keys, through fromMap, which reads
 * those keys, to toCompanion, which builds the row. storeOpened drives all three and then replaces
 * the stored sessions in one transaction. Both decoding and row building can throw
 * WireDecodeException, so they have to finish before the database is touched.
 */
#include "core/sync/dtos/pos_session_dto.h"

#include "core/components/database/app_database.h"
#include "core/components/database/column_cipher.h"
#include "core/components/database/daos/session_dao.h"
#include "core/helpers/money/money.h"
#include "core/sync/dtos/wire_decoding.h"

namespace zarvo {

using namespace wire;

namespace {

std::optional<QString> textForm(const Json& map, const char* key)
{
    return decodeText(map, key);
}

// Brings the card terminal settings into one shape: "payment_config" as JSON text, with
// "nearpay_jwt" and "environment" flat beside it. A nested value wins over its flat twin, and a
// flat value fills a nested gap. With a nested jwt "A", no nested environment, and flat values "B"
// and "test", the config holds "A" and "test", "nearpay_jwt" becomes "A" and "environment" stays
// "test". The map must be an object, since erase by key throws on other kinds.
void normalizeTerminalConfig(Json& copy)
{
    // Missing, null and empty all read as "", so the checks below need only isEmpty.
    const auto readText = [](const Json& map, const char* key) { return textForm(map, key).value_or(QString()); };
    // Taken as a copy before the key is erased. A "payment" that is not an object is dropped, and
    // the flat keys decide instead.
    Json payment = copy.contains("payment") ? copy["payment"] : Json(nullptr);
    copy.erase("payment");
    if (payment.is_object()) {
        const QString flatJwt = readText(copy, "nearpay_jwt");
        const QString flatEnvironment = readText(copy, "environment");
        const QString nestedJwt = readText(payment, "jwt");
        const QString nestedEnvironment = readText(payment, "environment");
        if (nestedJwt.isEmpty() && !flatJwt.isEmpty()) {
            payment["jwt"] = json(flatJwt);
        }
        if (nestedEnvironment.isEmpty() && !flatEnvironment.isEmpty()) {
            payment["environment"] = json(flatEnvironment);
        }
        // Written after the gaps are filled, so the text holds the merged settings. It replaces a
        // "payment_config" the answer may have carried.
        copy["payment_config"] = payment.dump();
        if (!nestedJwt.isEmpty()) {
            copy["nearpay_jwt"] = json(nestedJwt);
        }
        if (!nestedEnvironment.isEmpty()) {
            copy["environment"] = json(nestedEnvironment);
        }
        return;
    }
    const std::optional<QString> jwt = textForm(copy, "nearpay_jwt");
    const std::optional<QString> environment = textForm(copy, "environment");
    // One non-empty value is enough to build a config, with the other written as "". When both are
    // empty, "payment_config" is left as the answer had it.
    if ((jwt && !jwt->isEmpty()) || (environment && !environment->isEmpty())) {
        Json config = Json::object();
        config["provider"] = "nearpay";
        config["jwt"] = json(jwt.value_or(QString()));
        config["environment"] = json(environment.value_or(QString()));
        copy["payment_config"] = config.dump();
    }
}

// A riyal amount to the halala, rounded half away from zero.
std::optional<Halalas> decodeMoney(const Json& map, const char* key)
{
    const std::optional<double> riyals = decodeReal(map, key);
    if (!riyals) {
        return std::nullopt;
    }
    // domain_error is a logic_error and so no relative of WireDecodeException. It is translated
    // here so that callers meet one exception type for every value that does not convert.
    try {
        return halalasOf(*riyals);
    } catch (const std::domain_error&) {
        throw WireDecodeException(QStringLiteral("\"%1\" is not an amount").arg(QLatin1String(key)));
    }
}

std::optional<QDateTime> sessionDateOf(const std::optional<QString>& text)
{
    return text ? parseIsoDateTime(*text) : std::nullopt;
}

QString fieldText(const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); }
QString fieldText(const std::optional<qint64>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }
QString fieldText(const std::optional<Halalas>& value) { return value ? value->text() : QStringLiteral("null"); }
// Tells a present credential from a missing one without showing its value.
QString secretText(const std::optional<QString>& value) { return value ? QStringLiteral("***") : QStringLiteral("null"); }

} // namespace

PosSessionDto PosSessionDto::fromBackendJson(const Json& answer)
{
    if (!answer.is_object()) {
        throw WireDecodeException(QStringLiteral("a till session is not an object"));
    }
    Json copy = answer;
    // A "token" takes the place of "personal_access_token" even when it is null, which then clears
    // that key. Without a "token" the key keeps what the answer had.
    if (copy.contains("token")) {
        const std::optional<QString> token = textForm(copy, "token");
        copy["personal_access_token"] = json(token);
    }
    normalizeTerminalConfig(copy);
    if (copy.contains("location")) {
        // Copied by value, because the erase on the next step would leave a reference into the map
        // dangling.
        const Json location = copy["location"];
        copy.erase("location");
        if (location.is_object()) {
            copy["location_info"] = location.dump();
        }
    }
    return fromMap(copy);
}

PosSessionDto PosSessionDto::fromMap(const Json& map)
{
    PosSessionDto s;
    // A non-object map fails here as a missing "id", since find yields nothing for it.
    s.id = require(decodeInt(map, "id"), "id");
    s.openedAt = require(decodeText(map, "opened_at"), "opened_at");
    s.closedAt = decodeText(map, "closed_at");
    s.status = require(decodeText(map, "status"), "status");
    // The one figure kept to the halala: 150.5 becomes 15050 halalas here and 150.5 riyals again
    // in toCompanion. The figures below go through decodeInt and lose their fraction.
    s.openingCashAmount = decodeMoney(map, "opening_cash_amount");
    s.expectedCashAmount = decodeInt(map, "expected_cash_amount");
    s.actualCashAmount = decodeInt(map, "actual_cash_amount");
    s.cashDifference = decodeInt(map, "cash_difference");
    s.reasonOfCashDifference = decodeText(map, "reason_of_cash_difference");
    s.cardPaymentsTotal = decodeInt(map, "card_payments_total");
    s.cashPaymentsTotal = decodeInt(map, "cash_payments_total");
    s.totalSalesCount = decodeInt(map, "total_sales_count");
    s.grossSalesAmount = decodeInt(map, "gross_sales_amount");
    s.vatTotal = decodeInt(map, "vat_total");
    s.reportFileName = decodeText(map, "report_file_name");
    s.cashierId = decodeInt(map, "cashier_id");
    s.locationDeviceId = decodeInt(map, "location_device_id");
    s.personalAccessToken = decodeText(map, "personal_access_token");
    s.nearpayJwt = decodeText(map, "nearpay_jwt");
    s.cashierInfo = decodeText(map, "cashier_info");
    s.vatNumber = decodeText(map, "vat_number");
    s.crNumber = decodeText(map, "cr_number");
    s.posConfiguration = decodeText(map, "pos_configuration");
    s.environment = decodeText(map, "environment");
    s.paymentConfig = decodeText(map, "payment_config");
    s.locationInfo = decodeText(map, "location_info");
    s.createdAt = decodeText(map, "created_at");
    s.updatedAt = decodeText(map, "updated_at");
    s.deletedAt = decodeText(map, "deleted_at");
    return s;
}

PosSessionsCompanion PosSessionDto::toCompanion() const
{
    // The row needs a real opening time, so an unreadable one throws. The other four dates...
    // become none instead.
    const std::optional<QDateTime> opened = parseIsoDateTime(openedAt);
    if (!opened) {
        throw WireDecodeException(QStringLiteral("\"opened_at\" is not a date-time"));
    }
    PosSessionsCompanion row;
    row.id = id;
    row.openedAt = *opened;
    row.closedAt = sessionDateOf(closedAt);
    row.status = status;
    row.openingCashAmount = openingCashAmount ? std::optional<double>(openingCashAmount->toRiyals()) : std::nullopt;
    row.expectedCashAmount = expectedCashAmount;
    row.actualCashAmount = actualCashAmount;
    row.cashDifference = cashDifference;
    row.reasonOfCashDifference = reasonOfCashDifference;
    row.cardPaymentsTotal = cardPaymentsTotal;
    row.cashPaymentsTotal = cashPaymentsTotal;
    row.totalSalesCount = totalSalesCount;
    row.grossSalesAmount = grossSalesAmount;
    row.vatTotal = vatTotal;
    row.reportFileName = reportFileName;
    row.cashierId = cashierId;
    row.locationDeviceId = locationDeviceId;
    row.personalAccessToken = personalAccessToken;
    row.nearpayJwt = nearpayJwt;
    row.cashierInfo = cashierInfo;
    row.vatNumber = vatNumber;
    row.crNumber = crNumber;
    row.posConfiguration = posConfiguration;
    row.environment = environment;
    row.paymentConfig = paymentConfig;
    row.locationInfo = locationInfo;
    row.createdAt = sessionDateOf(createdAt);
    row.updatedAt = sessionDateOf(updatedAt);
    row.deletedAt = sessionDateOf(deletedAt);
    return row;
}

QString PosSessionDto::toString() const
{
    // The arguments go into one arg call, which substitutes them in a single pass, so a "%1"
    // inside a value is not expanded again. paymentConfig can carry the jwt as well and is left
    // out of this text; a field added here that holds a credential belongs in secretText.
    return QStringLiteral("PosSessionDto(id: %1, openedAt: %2, closedAt: %3, status: %4, openingCashAmount: %5, "
                          "personalAccessToken: %6, nearpayJwt: %7, environment: %8, locationDeviceId: %9)")
        .arg(QString::number(id), openedAt, fieldText(closedAt), status, fieldText(openingCashAmount),
             secretText(personalAccessToken), secretText(nearpayJwt), fieldText(environment),
             fieldText(locationDeviceId));
}

QCoro::Task<PosSessionDto> PosSessionDto::storeOpened(AppDatabase& database, Json answer)
{
    // A throw from this step or the next reaches the caller when the task is awaited, with the
    // stored sessions untouched.
    PosSessionDto dto = fromBackendJson(answer);
    PosSessionsCompanion row = dto.toCompanion();
    // Awaited before the transaction opens, so that the wait for the cipher does not happen inside
    // it.
    co_await database.readyColumnCipher();
    // The lambda refers to row and database in this coroutine's frame, which stays alive because
    // the transaction is awaited. The caller must keep the database alive until the task ends.
    co_await database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
        SessionDao sessions = database.sessionDao().on(tx);
        co_await sessions.deleteAllSessions();
        co_await sessions.upsertRemoteSession(row);
    });
    // The returned DTO is the decoded answer, with its credentials as they were received.
    co_return dto;
}

} // namespace zarvo
