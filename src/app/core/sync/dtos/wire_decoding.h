#pragma once

// How the sync engine reads the back-end's JSON: the lenient rules of the
// wire records (a number where a text belongs, a numeric text where a
// number belongs, integer flags), in one place.
//
// Two families:
//  - decode*: the record decoders. A missing key and an explicit null are the
//    same (nullopt; `require` turns that into a failure); a value that cannot
//    be converted throws WireDecodeException.
//  - to*: the id reconciler's converters, which never throw (nullopt instead).

#include "core/helpers/json.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>

namespace zarvo::wire {

class WireDecodeException : public std::runtime_error {
public:
    explicit WireDecodeException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The value under `key`; nullptr for a missing key or a map that is not an object.
[[nodiscard]] const Json* find(const Json& map, const char* key);
// Present and not null.
[[nodiscard]] bool has(const Json& map, const char* key);

// ---- record decoding (throws WireDecodeException) ----

template <class T>
T require(std::optional<T> value, const char* key)
{
    if (!value) {
        throw WireDecodeException(QStringLiteral("missing required key \"%1\"").arg(QLatin1String(key)));
    }
    return std::move(*value);
}

// A number to the nearest integer (halves away from zero); a text read as a
// number first. Anything else fails.
[[nodiscard]] std::optional<qint64> decodeInt(const Json& map, const char* key);
// A number, or a text read as one. Anything else fails.
[[nodiscard]] std::optional<double> decodeReal(const Json& map, const char* key);
// A text as it is; any other value as its text form (12 → "12", 12.5 → "12.5",
// true → "true"; an object or list as JSON text).
[[nodiscard]] std::optional<QString> decodeText(const Json& map, const char* key);
// A boolean as it is; a number is true unless 0; anything else is true only
// when its text form is exactly "true" (so the text "1" is false).
[[nodiscard]] std::optional<bool> decodeFlag(const Json& map, const char* key);
// Rewrites an integer under `key` as a boolean (true unless 0, however
// large); anything else is left for the record's own rule.
void integerFlagToBool(Json& map, const char* key);
// An object (anything else fails).
[[nodiscard]] std::optional<Json> decodeObject(const Json& map, const char* key);
// A list of integers by the integer rule (anything but a list fails).
[[nodiscard]] std::optional<std::vector<qint64>> decodeIntList(const Json& map, const char* key);

// ---- the reconciler's converters (never throw) ----

// A text as it is; a number as its decimal text (12, 12.5, 12.0 for a whole
// real); anything else as its text form.
[[nodiscard]] std::optional<QString> toText(const Json* value);
// An integer; a real or a numeric text truncated toward zero; else none.
[[nodiscard]] std::optional<qint64> toInt(const Json* value);
[[nodiscard]] std::optional<double> toDouble(const Json* value);
// None is false; a number is true unless 0; a text is true for "1" or any
// casing of "true"; a boolean as it is.
[[nodiscard]] bool toBool(const Json* value);
// A text read by parseIsoDateTime; anything else none.
[[nodiscard]] std::optional<QDateTime> toDate(const Json* value);
// A text as it is; an object or list as JSON text; anything else its text form.
[[nodiscard]] std::optional<QString> toJsonText(const Json* value);

// ---- shared ----

// ISO 8601: a date, optionally a time after "T" or a blank (minutes and
// seconds optional, with a fraction), optionally "Z" or an offset ±hh[:mm].
// With "Z" or an offset the result is that instant in UTC; without, local
// time. None when the text does not read.
[[nodiscard]] std::optional<QDateTime> parseIsoDateTime(const QString& text);
// The text form of a JSON number the way the wire prints it ("12", "12.5", "12.0").
[[nodiscard]] QString numberText(const Json& number);
// "[a, b, c]": an object's keys in order (an empty list for a non-object).
[[nodiscard]] QString keyList(const Json& map);
[[nodiscard]] QString qstr(const Json& text);
[[nodiscard]] Json json(const QString& text);
[[nodiscard]] Json json(const std::optional<QString>& text);

} // namespace zarvo::wire
