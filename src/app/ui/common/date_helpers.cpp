/*
 * Turns points in time into English or Arabic text and reads timestamps back from text. Formatting
 * takes one of two routes: lists of small pieces looked up in the name tables below, or ICU
 * patterns and skeletons run through a shared cache of formatters. Both print the date and clock
 * fields exactly as they arrive, so a value has to be moved to the device's zone first; some of
 * the public functions do that themselves and others leave it to the caller. The zone comes from
 * one process-wide override, with the system zone as fallback, and "now" comes from the app's
 * clock.
 */
#include "ui/common/date_helpers.h"

#include "core/constant/app_localizations.h"
#include "core/helpers/clock.h"
#include "ui/extensions/context_extension.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <map>
#include <memory>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace zarvo {

namespace {

// Returned by reference so that setDeviceTimeZone and deviceTimeZone work on the same object.
// Empty means that the system zone applies.
std::optional<QTimeZone>& zoneOverride()
{
    static std::optional<QTimeZone> zone;
    return zone;
}

// Indexed from zero, while QDate counts months from 1, so callers subtract one.
const QStringList& monthNames(bool arabic, bool full)
{
    static const QStringList enShort = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                        QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                        QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                        QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    static const QStringList enFull = {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                                       QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                                       QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
                                       QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    // Arabic uses the same names for the short and the full form.
    static const QStringList ar = {QStringLiteral("يناير"),  QStringLiteral("فبراير"), QStringLiteral("مارس"),
                                   QStringLiteral("أبريل"),  QStringLiteral("مايو"),   QStringLiteral("يونيو"),
                                   QStringLiteral("يوليو"),  QStringLiteral("أغسطس"),  QStringLiteral("سبتمبر"),
                                   QStringLiteral("أكتوبر"), QStringLiteral("نوفمبر"), QStringLiteral("ديسمبر")};
    if (arabic) {
        return ar;
    }
    return full ? enFull : enShort;
}

// Monday first, as QDate::dayOfWeek numbers them.
const QStringList& weekdayNames(bool arabic, bool full)
{
    static const QStringList enShort = {QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                                        QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
                                        QStringLiteral("Sun")};
    static const QStringList enFull = {QStringLiteral("Monday"),   QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                                       QStringLiteral("Thursday"), QStringLiteral("Friday"),  QStringLiteral("Saturday"),
                                       QStringLiteral("Sunday")};
    static const QStringList ar = {QStringLiteral("الاثنين"), QStringLiteral("الثلاثاء"), QStringLiteral("الأربعاء"),
                                   QStringLiteral("الخميس"),  QStringLiteral("الجمعة"),   QStringLiteral("السبت"),
                                   QStringLiteral("الأحد")};
    if (arabic) {
        return ar;
    }
    return full ? enFull : enShort;
}

// Pads but never cuts: 7 gives "07", 123 stays "123".
QString pad2(int value) { return QString::number(value).rightJustified(2, u'0'); }

// Midnight and noon both leave remainder 0 and must read 12: 0 gives 12, 12 gives 12, 13 gives 1.
int hour12(int hour)
{
    const int h = hour % 12;
    return h == 0 ? 12 : h;
}

// Matches the whole piece, case included: "m" is the month number, "M" its short name and "n" the
// minute. Returns nullopt for anything else, which localizedDate takes as literal text. The date
// must be valid, because an invalid QDate has month 0 and the name lookup would then use index -1.
std::optional<QString> token(bool arabic, const QDateTime& date, const QString& piece)
{
    const QDate d = date.date();
    const QTime t = date.time();
    if (piece == u"yyyy") {
        return QString::number(d.year()).rightJustified(4, u'0');
    }
    if (piece == u"yy") {
        return pad2(d.year() % 100);
    }
    if (piece == u"M") {
        return monthNames(arabic, false).at(d.month() - 1);
    }
    if (piece == u"MM") {
        return monthNames(arabic, true).at(d.month() - 1);
    }
    if (piece == u"m") {
        return QString::number(d.month());
    }
    if (piece == u"mm") {
        return pad2(d.month());
    }
    if (piece == u"d") {
        return QString::number(d.day());
    }
    if (piece == u"dd") {
        return pad2(d.day());
    }
    if (piece == u"D") {
        return weekdayNames(arabic, false).at(d.dayOfWeek() - 1);
    }
    if (piece == u"DD") {
        return weekdayNames(arabic, true).at(d.dayOfWeek() - 1);
    }
    if (piece == u"h") {
        return QString::number(hour12(t.hour()));
    }
    if (piece == u"hh") {
        return pad2(hour12(t.hour()));
    }
    if (piece == u"H") {
        return QString::number(t.hour());
    }
    if (piece == u"HH") {
        return pad2(t.hour());
    }
    if (piece == u"n") {
        return QString::number(t.minute());
    }
    if (piece == u"nn") {
        return pad2(t.minute());
    }
    if (piece == u"s") {
        return QString::number(t.second());
    }
    if (piece == u"ss") {
        return pad2(t.second());
    }
    if (piece == u"am") {
        const bool pm = t.hour() >= 12;
        if (arabic) {
            return pm ? QStringLiteral("م") : QStringLiteral("ص");
        }
        return pm ? QStringLiteral("PM") : QStringLiteral("AM");
    }
    return std::nullopt;
}

bool isArabicContext(const QWidget* context) { return locale(context) == u"ar"; }

// ICU keeps its own digits per locale; "numbers=latn" forces the Western ones.
icu::Locale icuLocale(const QString& language)
{
    return language == u"ar" ? icu::Locale("ar@numbers=latn") : icu::Locale("en");
}

// One mutex covers both the map and the use of the formatters in it. Entries are never removed, so
// the map grows with the number of distinct language and pattern pairs.
struct FormatterCache {
    QMutex mutex;
    std::map<std::pair<QString, QString>, std::unique_ptr<icu::SimpleDateFormat>> formats;
};

FormatterCache& formatterCache()
{
    static FormatterCache cache;
    return cache;
}

// Only the date and clock fields of the time count; its zone is ignored. When ICU reports a
// failure the result is an empty string and nothing is cached, so the next call tries again. The
// lock is held until the text has been produced.
QString formatWith(const QString& language, const QString& pattern, bool isSkeleton, const QDateTime& time)
{
    FormatterCache& cache = formatterCache();
    QMutexLocker lock(&cache.mutex);
    // The suffix keeps a pattern and a skeleton with the same letters apart, since they lead to
    // different formatters.
    const auto key = std::make_pair(QString(language + (isSkeleton ? QStringLiteral("|s") : QStringLiteral("|p"))), pattern);
    auto it = cache.formats.find(key);
    if (it == cache.formats.end()) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale loc = icuLocale(language);
        icu::UnicodeString icuPattern(reinterpret_cast<const UChar*>(pattern.utf16()), int32_t(pattern.size()));
        if (isSkeleton) {
            std::unique_ptr<icu::DateTimePatternGenerator> generator(
                icu::DateTimePatternGenerator::createInstance(loc, status));
            if (U_FAILURE(status)) {
                return {};
            }
            // A skeleton names only the wanted fields; the generator picks their order and
            // separators for the locale.
            icuPattern = generator->getBestPattern(icuPattern, status);
        }
        // ICU calls do nothing once the status holds a failure, so the check below also catches
        // one from getBestPattern.
        auto format = std::make_unique<icu::SimpleDateFormat>(icuPattern, loc, status);
        if (U_FAILURE(status)) {
            return {};
        }
        // Times are handed over as wall time read as UTC.
        format->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
        it = cache.formats.emplace(key, std::move(format)).first;
    }
    // Relabels the fields as UTC without shifting them, to match the formatter's zone: 14:30 at
    // +03:00 goes in as 14:30 UTC and prints as 14:30. Passing the real instant would print 11:30.
    const QDateTime wall(time.date(), time.time(), Qt::UTC);
    icu::UnicodeString out;
    it->second->format(UDate(wall.toMSecsSinceEpoch()), out);
    // The ICU buffer need not end in a null character, so the length is passed along.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(out.getBuffer()), out.length());
}

} // namespace

QTimeZone deviceTimeZone()
{
    const std::optional<QTimeZone>& zone = zoneOverride();
    return zone ? *zone : QTimeZone::systemTimeZone();
}

// Passing nullopt goes back to the system zone.
void setDeviceTimeZone(const std::optional<QTimeZone>& zone) { zoneOverride() = zone; }

// The instant stays the same and only its fields change: 10:00 UTC becomes 13:00 in a +03:00 zone.
QDateTime toDeviceTime(const QDateTime& instant) { return instant.toTimeZone(deviceTimeZone()); }

QDateTime deviceNow() { return toDeviceTime(clock().nowUtc()); }

// Does no zone conversion. Pieces that are not tokens are copied as they are, so {"d", "/", "mm"}
// on 5 March gives "5/03". A literal that spells a token is replaced too.
QString localizedDate(bool arabic, const QDateTime& date, const QStringList& pieces)
{
    QString out;
    for (const QString& piece : pieces) {
        if (const auto value = token(arabic, date, piece)) {
            out += *value;
        } else {
            out += piece;
        }
    }
    return out;
}

QString localizedDate(const QWidget* context, const QDateTime& date, const QStringList& pieces)
{
    return localizedDate(isArabicContext(context), date, pieces);
}

QString localizedDeviceDate(bool arabic, const QDateTime& instant, const QStringList& pieces)
{
    return localizedDate(arabic, toDeviceTime(instant), pieces);
}

// Compares calendar days, not elapsed time: at 00:01, a time of 23:59 two minutes earlier is
// already yesterday. The date must be in device time, as "now" is. Future days and days before
// yesterday give nullopt.
std::optional<QString> relativeDay(const QWidget* context, const QDateTime& date)
{
    const QDateTime now = deviceNow();
    const AppLocalizations& texts = loc(context);
    if (date.date() == now.date()) {
        return texts.day_today();
    }
    if (date.date() == now.addSecs(-24 * 60 * 60).date()) {
        return texts.day_yesterday();
    }
    return std::nullopt;
}

QString formatDatePattern(const QString& language, const QString& pattern, const QDateTime& time)
{
    return formatWith(language, pattern, false, time);
}

QString formatDateSkeleton(const QString& language, const QString& skeleton, const QDateTime& time)
{
    return formatWith(language, skeleton, true, time);
}

QString localizedDateTime(const QWidget* context, const QDateTime& instant)
{
    const QDateTime local = toDeviceTime(instant);
    const QString language = locale(context);
    // In a skeleton, "j" asks for the hour in the locale's preferred 12- or 24-hour form.
    const QString timePart = formatDateSkeleton(language, QStringLiteral("jm"), local);
    // The date is the fallback for days with no relative name: 5 March 2024 gives "5-3-2024".
    const QString dayPart =
        relativeDay(context, local).value_or(formatDatePattern(language, QStringLiteral("d-M-y"), local));
    return dayPart + u' ' + timePart;
}

// Accepts a date alone or with a time, with or without the separators, as in "20240305T1430". A
// zone is accepted only after a time. The result is in device time; text that does not fit, or
// that names an impossible date, time or offset, gives nullopt.
std::optional<QDateTime> parseLocalTimestamp(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})-?(\\d\\d)-?(\\d\\d)"                       // date
        "(?:[ T](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?" // time
        "( ?[zZ]| ?([-+])(\\d\\d)(?::?(\\d\\d))?)?)?$"));      // zone
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    // The pattern checks only the digits' layout; QDate turns down dates such as 2024-02-30.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid()) {
        return std::nullopt;
    }
    int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    // Keeps three digits of the fraction, filling on the right and cutting the rest without
    // rounding: ".5" is 500 ms, ".123956" is 123 ms.
    const int millis = m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, u'0').toInt();
    QDate day = date;
    // "24:00" is the end of the day, which is the next day's midnight.
    if (hour == 24 && minute == 0 && second == 0 && millis == 0) {
        hour = 0;
        day = day.addDays(1);
    }
    // An hour of 24 gets here only when some smaller part is not zero, as in 24:01, and QTime
    // rejects it.
    const QTime time(hour, minute, second, millis);
    if (!time.isValid()) {
        return std::nullopt;
    }
    // Without a zone the fields are already device wall time, so nothing is shifted.
    if (m.captured(8).isEmpty()) {
        return QDateTime(day, time, deviceTimeZone());
    }
    // Stays zero for "Z", which has no sign group. "-0530" gives (5 * 60 + 30) * 60 * -1 = -19800.
    int offsetSeconds = 0;
    if (!m.captured(9).isEmpty()) {
        const int hours = m.captured(10).toInt();
        const int minutes = m.captured(11).isEmpty() ? 0 : m.captured(11).toInt();
        if (hours > 23 || minutes > 59) {
            return std::nullopt;
        }
        offsetSeconds = (hours * 60 + minutes) * 60 * (m.captured(9) == u"-" ? -1 : 1);
    }
    const QDateTime instant(day, time, Qt::OffsetFromUTC, offsetSeconds);
    // The calendar day can change here: 23:30 UTC on the 5th is 02:30 on the 6th at +03:00.
    return toDeviceTime(instant);
}

// Expects device time and leaves out the year: 14:07 on 5 March gives "Mar 5, 2:07 PM" in English.
QString localizedShortDateTime(const QWidget* context, const QDateTime& time)
{
    return localizedDate(context, time,
                         {QStringLiteral("M"), QStringLiteral(" "), QStringLiteral("d"), QStringLiteral(", "),
                          QStringLiteral("h"), QStringLiteral(":"), QStringLiteral("nn"), QStringLiteral(" "),
                          QStringLiteral("am")});
}

std::optional<QString> localizedTimestamp(const QWidget* context, const QString& wire)
{
    const std::optional<QDateTime> parsed = parseLocalTimestamp(wire);
    if (!parsed) {
        return std::nullopt;
    }
    // The parser has already returned device time, so no further conversion is needed.
    return localizedShortDateTime(context, *parsed);
}

QString localizedDay(const QWidget* context, const QDateTime& time)
{
    // Converted before relativeDay sees it, as that compares calendar days in the device's zone.
    const QDateTime local = toDeviceTime(time);
    if (const auto relative = relativeDay(context, local)) {
        return *relative;
    }
    return formatDatePattern(locale(context), QStringLiteral("d-M-y"), local);
}

QString localizedRelativeOrDate(const QWidget* context, const QDateTime& time)
{
    // Both sides are milliseconds since the epoch, so the zone carried by the time does not affect
    // the difference.
    const qint64 elapsedMs = clock().nowMillis() - time.toMSecsSinceEpoch();
    const qint64 minutes = elapsedMs / 60'000;
    const AppLocalizations& texts = loc(context);
    // A time in the future gives a negative difference and also ends here, as "now".
    if (minutes < 1) {
        return texts.relative_now();
    }
    if (minutes <= 59) {
        return texts.relative_minutes_ago(minutes);
    }
    // Division drops the remainder, so 90 minutes counts as 1 hour. At least 60 minutes have
    // passed by this point, so the count is never 0.
    const qint64 hours = elapsedMs / 3'600'000;
    if (hours <= 23) {
        return texts.relative_hours_ago(hours);
    }
    // Reached from 24 hours on. The short format does not convert, so the device zone is applied
    // here.
    return localizedShortDateTime(context, toDeviceTime(time));
}

} // namespace zarvo
