/*
 * Reads JSON members into Qt values and reports a wrong type as a PosDecodeException that names
 * the key. The optional readers share one path: json_reader::present gives a pointer or null, null
 * becomes nullopt, and a found value has its type checked before it is converted. requiredDateTime
 * goes through optionalText, so it inherits that type check and adds the failure on absence.
 */
#include "features/till/domain/entities/pos_decode.h"

#include "core/error/bilingual_text.h"
#include "core/helpers/json_reader.h"


namespace zarvo::pos_json {

namespace {
QString keyText(const char* key) { return QString::fromLatin1(key); }
} // namespace

// Returns the argument itself, so the reference lasts no longer than the caller's value; `what`
// starts the message, as in "A customer is not a JSON object".
const Json& expectObject(const Json& value, const QString& what)
{
    if (!value.is_object()) {
        throw PosDecodeException(what + QStringLiteral(" is not a JSON object"));
    }
    return value;
}

// Takes the member's value, not its object; `key` serves the message alone.
qint64 integer(const Json& value, const char* key)
{
    if (const std::optional<qint64> whole = json_reader::integralOf(value)) {
        return *whole;
    }
    throw PosDecodeException(QStringLiteral("\"") + keyText(key) + QStringLiteral("\" is not an integer"));
}

std::optional<qint64> optionalInteger(const Json& object, const char* key)
{
    const Json* value = json_reader::present(object, key);
    return value ? std::optional<qint64>(integer(*value, key)) : std::nullopt;
}

std::optional<QString> optionalText(const Json& object, const char* key)
{
    const Json* value = json_reader::present(object, key);
    if (!value) {
        return std::nullopt;
    }
    // Checked before get(), so that a mismatch surfaces as PosDecodeException and not as the JSON
    // library's own exception.
    if (!value->is_string()) {
        throw PosDecodeException(QStringLiteral("\"") + keyText(key) + QStringLiteral("\" is not a text"));
    }
    return QString::fromStdString(value->get<std::string>());
}

std::optional<bool> optionalBool(const Json& object, const char* key)
{
    const Json* value = json_reader::present(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        throw PosDecodeException(QStringLiteral("\"") + keyText(key) + QStringLiteral("\" is not a boolean"));
    }
    return value->get<bool>();
}

QString textForm(const Json& value) { return value.is_null() ? QString() : jsonAsText(value); }

QDateTime requiredDateTime(const Json& object, const char* key)
{
    const std::optional<QString> text = optionalText(object, key);
    // An empty text passes this test and fails as an invalid date-time further down.
    if (!text) {
        throw PosDecodeException(QStringLiteral("\"") + keyText(key) + QStringLiteral("\" is missing"));
    }
    QDateTime time = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
    if (!time.isValid()) {
        // "2024-03-01 10:00:00", as some answers write it.
        time = QDateTime::fromString(text->trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    if (!time.isValid()) {
        // Quotes the text as received, before trimming.
        throw PosDecodeException(QStringLiteral("\"") + keyText(key) + QStringLiteral("\" is not a date-time: ") + *text);
    }
    // With a zone: shown in the device's zone; without one it already is
    // the device's wall time.
    return time.timeSpec() == Qt::LocalTime ? time : time.toLocalTime();
}

} // namespace zarvo::pos_json
