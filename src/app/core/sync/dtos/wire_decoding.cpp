/*
 * Reads single values out of the back-end's JSON and converts them leniently to Qt and C++ types.
 * Both converter families treat a missing key and null alike, leave most number rules to
 * json_reader, and share textForm and parseIsoDateTime. They part on a value that does not
 * convert: the decoders throw through badValue, the converters taking a pointer give none or
 * false. That pointer may be null, so the result of find can be passed straight in.
 */
#include "core/sync/dtos/wire_decoding.h"

#include "core/helpers/json_reader.h"
#include "core/helpers/money/money.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>
#include <limits>

namespace zarvo::wire {

namespace {

// Built here and thrown by the caller. The message names the key and the expected kind but not the
// value, so a credential that fails to convert does not end up in the error text.
WireDecodeException badValue(const char* key, const char* kind)
{
    return WireDecodeException(QStringLiteral("\"%1\" is not %2").arg(QLatin1String(key), QLatin1String(kind)));
}

std::optional<double> numberOfText(const QString& text) { return json_reader::numberOfText(text); }

QString textForm(const Json& value)
{
    // A text is taken directly because dump() would wrap it in quotes and escape characters inside
    // it.
    if (value.is_string()) {
        return qstr(value);
    }
    if (value.is_number()) {
        return numberText(value);
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (value.is_null()) {
        return QStringLiteral("null");
    }
    return QString::fromStdString(value.dump());
}

} // namespace

const Json* find(const Json& map, const char* key) { return json_reader::find(map, key); }

bool has(const Json& map, const char* key)
{
    const Json* value = find(map, key);
    return value && !value->is_null();
}

// get throws on anything but a JSON text, so callers check is_string first.
QString qstr(const Json& text) { return QString::fromStdString(text.get<std::string>()); }
Json json(const QString& text) { return Json(text.toStdString()); }
Json json(const std::optional<QString>& text) { return text ? json(*text) : Json(nullptr); }

QString numberText(const Json& number) { return json_reader::numberText(number); }

QString keyList(const Json& map)
{
    QStringList keys;
    if (map.is_object()) {
        for (const auto& [key, value] : map.items()) {
            keys << QString::fromStdString(key);
        }
    }
    return u'[' + keys.join(QStringLiteral(", ")) + u']';
}

std::optional<qint64> decodeInt(const Json& map, const char* key)
{
    const Json* value = find(map, key);
    // None means absent only. A zero is returned as a value, and a value that is there but
    // unreadable throws below.
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    const std::optional<qint64> whole = json_reader::lenientInteger(*value);
    if (!whole) {
        throw badValue(key, "an integer");
    }
    return whole;
}

std::optional<double> decodeReal(const Json& map, const char* key)
{
    const Json* value = find(map, key);
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    // A JSON number is settled in this branch: one that finiteOf refuses fails at once and is not
    // tried again through its text form.
    if (value->is_number()) {
        if (const std::optional<double> number = json_reader::finiteOf(*value)) {
            return number;
        }
        throw badValue(key, "a number");
    }
    const std::optional<double> number = numberOfText(textForm(*value));
    if (!number) {
        throw badValue(key, "a number");
    }
    return number;
}

std::optional<QString> decodeText(const Json& map, const char* key)
{
    const Json* value = find(map, key);
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    return textForm(*value);
}

std::optional<bool> decodeFlag(const Json& map, const char* key)
{
    const Json* value = find(map, key);
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    // A list or an object is no "true": false.
    return json_reader::lenientFlag(*value).value_or(false);
}

// Returns a copy, so the result does not depend on the map living on.
std::optional<Json> decodeObject(const Json& map, const char* key)
{
    const Json* value = find(map, key);
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    if (!value->is_object()) {
        throw badValue(key, "an object");
    }
    return *value;
}

std::optional<std::vector<qint64>> decodeIntList(const Json& map, const char* key)
{
    const Json* value = find(map, key);
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    if (!value->is_array()) {
        throw badValue(key, "a list");
    }
    std::vector<qint64> out;
    for (const Json& element : *value) {
        // Each element is wrapped in a small object so that decodeInt's rule applies to it
        // unchanged. A null element comes back as none and fails the whole list, so the result
        // never has gaps.
        const Json holder = Json::object({{"v", element}});
        const std::optional<qint64> id = decodeInt(holder, "v");
        if (!id) {
            throw badValue(key, "a list of integers");
        }
        out.push_back(*id);
    }
    return out;
}

std::optional<QString> toText(const Json* value)
{
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    return textForm(*value);
}

void integerFlagToBool(Json& map, const char* key)
{
    // Only an existing integer is rewritten: 0 becomes false and 5 becomes true. A missing key is
    // not added, and a real or a text stays for decodeFlag.
    if (const Json* flag = find(map, key); flag && flag->is_number_integer()) {
        // Compared as a number: 2^64-1 is not read as a wrapped -1 first.
        map[key] = *flag != 0;
    }
}

std::optional<qint64> toInt(const Json* value)
{
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        return json_reader::integralOf(*value);
    }
    std::optional<double> number;
    if (value->is_number_float()) {
        number = json_reader::finiteOf(*value);
    } else if (value->is_string()) {
        // The whole-number reading comes first because a double holds integers exactly only up to
        // 2^53: "9007199254740993" would come back as 9007199254740992. A text such as "12.9"
        // falls through to the double and is truncated to 12.
        if (const std::optional<qint64> whole = json_reader::integerOfText(qstr(*value))) {
            return whole;
        }
        number = numberOfText(qstr(*value));
    }
    // A boolean, list or object has left number empty and gives none.
    return number ? json_reader::truncatedOf(*number) : std::nullopt;
}

std::optional<double> toDouble(const Json* value)
{
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    return json_reader::lenientNumber(*value);
}

bool toBool(const Json* value)
{
    if (!value || value->is_null()) {
        return false;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    if (value->is_number()) {
        return value->get<double>() != 0;
    }
    if (value->is_string()) {
        const QString text = qstr(*value);
        // Compared without trimming, so a text with blanks around "true" is false.
        return text == QLatin1String("1") || text.toLower() == QLatin1String("true");
    }
    return false;
}

std::optional<QDateTime> toDate(const Json* value)
{
    // A number is not taken as a timestamp; only a text can give a date.
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return parseIsoDateTime(qstr(*value));
}

std::optional<QString> toJsonText(const Json* value)
{
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    if (value->is_object() || value->is_array()) {
        return QString::fromStdString(value->dump());
    }
    return textForm(*value);
}

std::optional<QDateTime> parseIsoDateTime(const QString& text)
{
    // The time groups are nested, so seconds need minutes and a fraction needs seconds. The zone
    // stands outside them and may follow a bare date. The pattern is static, so it is built once
    // and reused by later calls.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-(\d{2})-(\d{2})(?:[T ](\d{2})(?::?(\d{2})(?::?(\d{2})(?:[.,](\d+))?)?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const int hour = match.captured(4).isEmpty() ? 0 : match.captured(4).toInt();
    const int minute = match.captured(5).isEmpty() ? 0 : match.captured(5).toInt();
    const int second = match.captured(6).isEmpty() ? 0 : match.captured(6).toInt();
    // Padding with zeros and cutting to three digits turns a fraction into milliseconds: "5"
    // becomes "500", and "123456" becomes "123" without rounding.
    const int millis = match.captured(7).isEmpty() ? 0 : QString(match.captured(7) + QStringLiteral("00")).left(3).toInt();
    const QTime time(hour, minute, second, millis);
    // The pattern checks only digit counts. "2024-02-30" or an hour of 24 matches it and is turned
    // away here.
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    const QString zone = match.captured(8);
    if (zone.isEmpty()) {
        // Without a zone the text is taken as local time, so the instant it stands for depends on
        // the device's time zone.
        return QDateTime(date, time);
    }
    int offsetSeconds = 0;
    if (zone.compare(QLatin1String("Z"), Qt::CaseInsensitive) != 0) {
        const int sign = zone.startsWith(u'-') ? -1 : 1;
        // With the colon removed, "+05:30" and "+0530" both give "0530", hence 5 * 3600 + 30 * 60
        // = 19800 seconds. For "+03" the minutes part is empty and counts as 0.
        const QString digits = zone.mid(1).remove(u':');
        offsetSeconds = sign * (digits.left(2).toInt() * 3600 + digits.mid(2, 2).toInt() * 60);
    }
    // The clock time is read at its offset and then moved to UTC, so 10:00 at +03:00 becomes 07:00
    // UTC.
    return QDateTime(date, time, QTimeZone(offsetSeconds)).toUTC();
}

} // namespace zarvo::wire
