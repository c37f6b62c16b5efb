/*
 * Decodes the till configuration and the payment configuration from JSON, either already parsed or
 * as text. The text entry points parse first and then share the fromJson road, so both apply the
 * same checks. Text that is not JSON, or a list field of the wrong type, raises
 * PosDecodeException, so the caller gets no half-filled entity. The remaining methods answer
 * questions about a decoded entity without changing it.
 */
#include "features/till/domain/entities/configuration_entities.h"

#include "core/helpers/json_reader.h"
#include "features/till/domain/entities/pos_decode.h"

namespace zarvo {

namespace {

// `what` names the document in the error, so a failure says which configuration was broken. Valid
// JSON of another kind, such as [1], passes the first check and is left to expectObject.
Json parseObject(const QString& text, const QString& what)
{
    const Json parsed = json_reader::parse(text.toStdString());
    if (parsed.is_discarded()) {
        throw PosDecodeException(what + QStringLiteral(" is not JSON"));
    }
    pos_json::expectObject(parsed, what);
    return parsed;
}

// A null result means the key has nothing to read and the caller skips its loop; a value of
// another type throws. The pointer leads into `object`, which must outlive it.
const Json* arrayOrAbsent(const Json& object, const char* key)
{
    const Json* value = json_reader::present(object, key);
    if (value && !value->is_array()) {
        throw PosDecodeException(QStringLiteral("\"") + QString::fromLatin1(key) + QStringLiteral("\" is not an array"));
    }
    return value;
}

} // namespace

bool PosConfigurationEntity::acceptsCard() const
{
    for (const QString& method : paymentMethods) {
        // Case is ignored but the whole text must match: "Credit Card" is accepted, "card" or a
        // name with a trailing space is not.
        if (method.toLower() == QLatin1String("credit card")) {
            return true;
        }
    }
    return false;
}

PosConfigurationEntity PosConfigurationEntity::fromJson(const Json& json)
{
    pos_json::expectObject(json, QStringLiteral("The till configuration"));
    PosConfigurationEntity configuration;
    // A configuration without an id gets 0 and is still accepted.
    configuration.id = pos_json::optionalInteger(json, "id").value_or(0);
    if (const Json* methods = arrayOrAbsent(json, "payment_methods")) {
        for (const Json& method : *methods) {
            configuration.paymentMethods.append(pos_json::textForm(method));
        }
    }
    // Checked for their types, not kept.
    if (const Json* rights = arrayOrAbsent(json, "advanced_rights")) {
        for (const Json& right : *rights) {
            if (!right.is_number_integer()) {
                (void)pos_json::textForm(right).toLongLong();
            }
        }
    }
    // The values read in this loop are discarded; the calls matter only for the errors they raise
    // on a wrong type.
    if (const Json* users = arrayOrAbsent(json, "advanced_rights_users")) {
        for (const Json& user : *users) {
            pos_json::expectObject(user, QStringLiteral("An advanced-rights user"));
            (void)pos_json::optionalInteger(user, "id");
            (void)pos_json::optionalText(user, "name");
            (void)pos_json::optionalText(user, "email");
            (void)pos_json::optionalInteger(user, "employee_id");
        }
    }
    (void)pos_json::optionalBool(json, "log_in_with_employees");
    return configuration;
}

PosConfigurationEntity PosConfigurationEntity::fromJsonString(const QString& text)
{
    return fromJson(parseObject(text, QStringLiteral("The till configuration")));
}

PaymentConfigEntity PaymentConfigEntity::fromJson(const Json& json)
{
    pos_json::expectObject(json, QStringLiteral("The payment configuration"));
    PaymentConfigEntity config;
    // These three fall back to the empty text, while the terminal and merchant fields further down
    // stay unset, so absence remains visible there.
    config.provider = json_reader::textOf(json, "provider").value_or(QString());
    config.jwt = json_reader::textOf(json, "jwt").value_or(QString());
    config.environment = json_reader::textOf(json, "environment").value_or(QString());
    if (const Json* record = json_reader::present(json, "terminal_record_id")) {
        // The record id may come as a JSON integer or as text holding one; the two forms take
        // different readers.
        config.terminalRecordId = record->is_number_integer() ? json_reader::integralOf(*record)
                                                              : json_reader::integerOfText(pos_json::textForm(*record));
    }
    config.terminalId = json_reader::textOf(json, "terminal_id");
    config.terminalRemoteId = json_reader::textOf(json, "terminal_remote_id");
    config.terminalName = json_reader::textOf(json, "terminal_name");
    config.terminalCode = json_reader::textOf(json, "terminal_code");
    config.merchantId = json_reader::textOf(json, "merchant_id");
    config.merchantName = json_reader::textOf(json, "merchant_name");
    config.merchantNameAr = json_reader::textOf(json, "merchant_name_ar");
    return config;
}

PaymentConfigEntity PaymentConfigEntity::fromJsonString(const QString& text)
{
    return fromJson(parseObject(text, QStringLiteral("The payment configuration")));
}

std::optional<QString> PaymentConfigEntity::merchantNameFor(const QString& languageCode) const
{
    // An empty name counts as missing. With "ar", an empty Arabic name and "Shop" as the other,
    // the result is "Shop". The fallback itself is not checked, so the result can still be unset
    // or empty.
    const auto present = [](const std::optional<QString>& name) { return name && !name->isEmpty(); };
    if (languageCode == QLatin1String("ar")) {
        return present(merchantNameAr) ? merchantNameAr : merchantName;
    }
    return present(merchantName) ? merchantName : merchantNameAr;
}

QString PaymentConfigEntity::toString() const
{
    const auto opt = [](const std::optional<QString>& v) { return v.value_or(QStringLiteral("null")); };
    // The token is masked as "***" to keep it out of printed text, and an empty one prints as
    // nothing, which still shows whether there is a token. The first arg call fills %1 to %9 and
    // the second the remaining %10 and %11, so the order of the arguments must follow the
    // numbering.
    return QStringLiteral("PaymentConfigEntity(provider: %1, jwt: %2, environment: %3, terminalRecordId: %4, "
                          "terminalId: %5, terminalRemoteId: %6, terminalName: %7, terminalCode: %8, merchantId: %9, "
                          "merchantName: %10, merchantNameAr: %11)")
        .arg(provider, jwt.isEmpty() ? QString() : QStringLiteral("***"), environment,
             terminalRecordId ? QString::number(*terminalRecordId) : QStringLiteral("null"), opt(terminalId),
             opt(terminalRemoteId), opt(terminalName), opt(terminalCode), opt(merchantId))
        .arg(opt(merchantName), opt(merchantNameAr));
}

} // namespace zarvo
