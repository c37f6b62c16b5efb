// How single values print, serialise, compare, hash and read back.

#include "core/components/database/typed/table.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zarvo::db {

QString secretMask() { return QStringLiteral("***"); }

QString textOf(qint64 value) { return QString::number(value); }

// The shortest digits that read back as the same double, laid out the way
// the records' text forms expect: plain decimals from 1e-7 up to 1e21, an
// exponent outside that range, and always a decimal point or an exponent
// (10 prints as "10.0").
QString textOf(double value)
{
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    // Both zeros compare equal to 0, so the sign bit tells -0.0 from 0.0. The steps below rely on
    // a leading digit other than 0.
    if (value == 0) {
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    }
    char buffer[64];
    // The digits come from the absolute value, as the sign is put back at the end. The shortest
    // form of a double fits well within 64 characters; if the call failed all the same, 17
    // significant digits still read back as the same number.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    if (error != std::errc()) {
        return QString::number(value, 'g', 17);
    }
    const std::string scientific(buffer, end);
    const auto ePos = scientific.find('e');
    std::string digits = scientific.substr(0, ePos);
    // Dropping the point leaves bare digits: 1234.5 arrives as "1.2345e+03" and gives digits
    // "12345", k = 5, exponent 3 and n = 4, which the second branch prints as "1234.5".
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exponent = std::atoi(scientific.c_str() + ePos + 1);
    const int k = int(digits.size());
    const int n = exponent + 1;  // value = 0.digits × 10^n
    std::string out;
    // Whole numbers: zeros fill the gap before the point. 100 has digits "1" and n = 3, so it
    // becomes "100.0".
    if (k <= n && n <= 21) {
        out = digits + std::string(size_t(n - k), '0') + ".0";
    } else if (0 < n && n <= 21) {
        out = digits.substr(0, size_t(n)) + '.' + digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        // Below 1, -n zeros follow the point: 0.00012 has digits "12" and n = -3. 0.000001 (n =
        // -5) still lands here, while 0.0000001 (n = -6) takes the exponent form.
        out = "0." + std::string(size_t(-n), '0') + digits;
    } else {
        // One digit stands before the point, so the exponent is n - 1. Its sign is always written
        // and it is not padded: "1.5e+21", "1e-7".
        const int e = n - 1;
        out = digits.substr(0, 1);
        if (k > 1) {
            out += '.' + digits.substr(1);
        }
        out += std::string("e") + (e < 0 ? "-" : "+") + std::to_string(std::abs(e));
    }
    if (value < 0) {
        out.insert(out.begin(), '-');
    }
    return QString::fromStdString(out);
}

QString textOf(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QString textOf(const QString& value) { return value; }

// 2024-05-01 13:45:07.250 in the value's own zone, with a trailing Z for UTC.
QString textOf(const QDateTime& value)
{
    if (!value.isValid()) {
        return QStringLiteral("null");
    }
    const QDate date = value.date();
    const QTime time = value.time();
    const int year = date.year();
    // The sign is added after the padding, so year -44 reads "-0044" and not "0-44".
    QString yearText = QString::number(std::abs(year)).rightJustified(4, u'0');
    if (year < 0) {
        yearText.prepend(u'-');
    }
    auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
    QString out = yearText + u'-' + two(date.month()) + u'-' + two(date.day()) + u' ' + two(time.hour()) + u':'
        + two(time.minute()) + u':' + two(time.second()) + u'.' + QString::number(time.msec()).rightJustified(3, u'0');
    if (value.timeSpec() == Qt::UTC) {
        out += u'Z';
    }
    return out;
}

Json jsonOf(qint64 value) { return Json(value); }
Json jsonOf(double value) { return Json(value); }
Json jsonOf(bool value) { return Json(value); }
Json jsonOf(const QString& value) { return Json(value.toStdString()); }
// Milliseconds since the epoch; the zone does not survive.
Json jsonOf(const QDateTime& value) { return value.isValid() ? Json(value.toMSecsSinceEpoch()) : Json(nullptr); }

bool sameValue(const QDateTime& a, const QDateTime& b)
{
    // QDateTime compares instants, so 12:00 UTC equals 15:00 in a zone three hours ahead. The
    // second test keeps a UTC value apart from a non-UTC one.
    return a == b && (a.timeSpec() == Qt::UTC) == (b.timeSpec() == Qt::UTC);
}

namespace {
size_t combine(size_t seed, size_t hash) { return seed ^ (hash + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2)); }
} // namespace

// Qt's qHash of a plain number is named in full: a zarvo::qHash declared where this
// is compiled (an overload for one of our types) would otherwise hide it.
size_t hashOf(qint64 value, size_t seed) { return combine(seed, ::qHash(value)); }
size_t hashOf(double value, size_t seed) { return combine(seed, ::qHash(value)); }
size_t hashOf(bool value, size_t seed) { return combine(seed, value ? 1231 : 1237); }
size_t hashOf(const QString& value, size_t seed) { return combine(seed, qHash(value)); }
size_t hashOf(const QDateTime& value, size_t seed)
{
    // The zone is left out: values that sameValue() calls equal share an instant and so get the
    // same hash. A UTC and a local value of one instant merely collide, as do an invalid date and
    // the epoch.
    return combine(seed, ::qHash(value.isValid() ? value.toMSecsSinceEpoch() : qint64(0)));
}

namespace {
// Being noreturn lets the readers below end in this call without a return value. An empty `where`
// leaves out the " in ..." part.
[[noreturn]] void unreadable(const QString& what, const QString& where)
{
    throw MappingException(QStringLiteral("Cannot read ") + what + (where.isEmpty() ? QString() : QStringLiteral(" in ") + where));
}
} // namespace

qint64 readInteger(const SqlValue& value, const QString& where)
{
    if (value.isInteger()) {
        return value.integer();
    }
    if (value.isReal()) {
        const double real = value.real();
        if (!std::isfinite(real)) {
            unreadable(QStringLiteral("a non-finite real as an integer"), where);
        }
        // Cuts towards zero: 2.9 becomes 2 and -2.9 becomes -2.
        return qint64(std::trunc(real));
    }
    if (value.isText()) {
        bool ok = false;
        // The text must be a whole number once the spaces around it are gone: " 42 " reads as 42,
        // while "4.5" and an empty text throw.
        const qint64 parsed = value.text().trimmed().toLongLong(&ok);
        if (!ok) {
            unreadable(QStringLiteral("a text as an integer"), where);
        }
        return parsed;
    }
    unreadable(QStringLiteral("a blob or NULL as an integer"), where);
}

double readReal(const SqlValue& value, const QString& where)
{
    if (value.isReal()) {
        return value.real();
    }
    if (value.isInteger()) {
        return double(value.integer());
    }
    if (value.isText()) {
        bool ok = false;
        const double parsed = value.text().trimmed().toDouble(&ok);
        if (!ok) {
            unreadable(QStringLiteral("a text as a real"), where);
        }
        return parsed;
    }
    unreadable(QStringLiteral("a blob or NULL as a real"), where);
}

QString readText(const SqlValue& value, const QString& where)
{
    if (value.isText()) {
        return value.text();
    }
    if (value.isInteger()) {
        return QString::number(value.integer());
    }
    if (value.isReal()) {
        return textOf(value.real());
    }
    if (value.isBlob()) {
        return QString::fromUtf8(value.blob());
    }
    unreadable(QStringLiteral("NULL as a text"), where);
}

bool readBool(const SqlValue& value, const QString& where)
{
    if (value.isInteger()) {
        return value.integer() != 0;
    }
    if (value.isReal()) {
        return value.real() != 0;
    }
    if (value.isText()) {
        bool ok = false;
        const double parsed = value.text().trimmed().toDouble(&ok);
        // A text that is no number counts as true, so "no" and an empty text are true, while "0"
        // and "0.0" are false.
        return !ok || parsed != 0;
    }
    if (value.isBlob()) {
        return true;
    }
    unreadable(QStringLiteral("NULL as a boolean"), where);
}

QDateTime readDateTime(const SqlValue& value, const QString& where)
{
    // The stored number is whole seconds, unlike the milliseconds jsonOf() writes. The result is
    // in local time, so textOf() prints it without a Z. NULL, a blob or an unreadable text throws
    // from readInteger().
    return QDateTime::fromSecsSinceEpoch(readInteger(value, where));
}

} // namespace zarvo::db
