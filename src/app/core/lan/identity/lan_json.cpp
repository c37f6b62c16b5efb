/*
 * Reads typed values out of JSON for the identity code and converts times to and from text. The
 * require functions throw LanTypeError on a missing or mistyped member, while wholeSeconds() and
 * port() return absent and leave the decision to the caller. Those two share truncatedWithin(),
 * which checks the range before converting.
 */
#include "core/lan/identity/lan_json.h"

#include "core/lan/lan_errors.h"

#include <cmath>
#include <limits>

namespace zarvo::lanjson {

namespace {
constexpr qint64 kMicrosPerSecond = 1'000'000;
// The most whole seconds whose microseconds still fit in a qint64: 9223372036854.
constexpr qint64 kMaxSeconds = std::numeric_limits<qint64>::max() / kMicrosPerSecond;

// A value that is not an object is treated like a missing key, so callers report both with the
// same error. The pointer is valid only while `object` lives.
const Json* member(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

[[noreturn]] void wrongType(const char* key, const char* wanted)
{
    throw LanTypeError(QStringLiteral("\"%1\" is missing or not %2").arg(QLatin1String(key), QLatin1String(wanted)));
}

// The number truncated toward zero when it lies within [low, high].
std::optional<qint64> truncatedWithin(const Json& value, qint64 low, qint64 high)
{
    // Tested first because is_number_integer() is true for unsigned values too, and reading a huge
    // one as signed would wrap. The cast of `high` needs it to be zero or more, as it is for both
    // callers.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > std::uint64_t(high)) {
            return std::nullopt;
        }
        return qint64(n) < low ? std::nullopt : std::optional<qint64>(qint64(n));
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        return n < low || n > high ? std::nullopt : std::optional<qint64>(n);
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d)) {
            return std::nullopt;
        }
        // Truncation comes before the range check: as a port, 65535.9 becomes 65535 and passes,
        // while 0.9 becomes 0 and is refused. Both callers' limits are below 2^53, so they are
        // exact as doubles.
        const double t = std::trunc(d);
        // Compared as doubles before any conversion: only a value that fits
        // is ever cast.
        if (t < double(low) || t > double(high)) {
            return std::nullopt;
        }
        return qint64(t);
    }
    return std::nullopt;
}
} // namespace

QString requireText(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (!value || !value->is_string()) {
        wrongType(key, "a text");
    }
    return QString::fromStdString(value->get<std::string>());
}

qint64 requireInteger(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    // A real number is refused even when it is whole, such as 3.0, and so is an unsigned value too
    // large for a qint64.
    if (!value || !value->is_number_integer() ||
        (value->is_number_unsigned() && value->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))) {
        wrongType(key, "an integer");
    }
    return value->get<std::int64_t>();
}

const Json& requireObject(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (!value || !value->is_object()) {
        wrongType(key, "an object");
    }
    // Refers into `object`, which must outlive the result.
    return *value;
}

std::optional<std::chrono::microseconds> wholeSeconds(const Json& value)
{
    const std::optional<qint64> seconds = truncatedWithin(value, -kMaxSeconds, kMaxSeconds);
    if (!seconds) {
        return std::nullopt;
    }
    // The limits above keep this product from overflowing. For example, 90.7 is cut to 90 and
    // gives 90000000 microseconds.
    return std::chrono::microseconds(*seconds * kMicrosPerSecond);
}

std::optional<int> port(const Json& value)
{
    const std::optional<qint64> port = truncatedWithin(value, 1, 65535);
    return port ? std::optional<int>(int(*port)) : std::nullopt;
}

QDateTime parseUtc(const QString& text)
{
    QString iso = text.trimmed();
    // "2026-01-01 09:00:00" is as good as the form with a T.
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' ')) {
        iso[10] = QLatin1Char('T');
    }
    const QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // Text shorter than a full date of ten characters is refused whatever the parser made of it.
    if (!parsed.isValid() || iso.size() < 10) {
        throw LanFormatException(QStringLiteral("Invalid date format: ") + text);
    }
    // A text with no zone or offset is parsed as local time, so its UTC value depends on the
    // machine's time zone.
    return parsed.toUTC();
}

// The UTC form ends in Z, so parseUtc() reads the same moment back on a machine in any time zone.
QString utcText(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

} // namespace zarvo::lanjson
