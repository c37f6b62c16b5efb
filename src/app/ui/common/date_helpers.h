#pragma once

// Dates and times as the screens write them, in English or Arabic, always
// with the Western digits. "Now" comes from the process clock; "local" is the
// device's time zone.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <optional>

class QWidget;

namespace zarvo {

// The device's time zone (the system's unless a test set another).
[[nodiscard]] QTimeZone deviceTimeZone();
void setDeviceTimeZone(const std::optional<QTimeZone>& zone);
// The process clock's time in the device's zone.
[[nodiscard]] QDateTime deviceNow();
// `instant` in the device's zone.
[[nodiscard]] QDateTime toDeviceTime(const QDateTime& instant);

// The date written with `pieces`: tokens ("yyyy", "M" short month, "MM" full
// month, "d", "D" short weekday, "DD" full weekday, "h", "hh", "HH", "nn",
// "am" …) and literal text copied as is. Arabic names when `arabic`.
[[nodiscard]] QString localizedDate(bool arabic, const QDateTime& date, const QStringList& pieces);
// For the widget's language ("ar" gives the Arabic names).
[[nodiscard]] QString localizedDate(const QWidget* context, const QDateTime& date, const QStringList& pieces);
// localizedDate of `instant` in device time: the date writer of the screens'
// e-invoicing texts.
[[nodiscard]] QString localizedDeviceDate(bool arabic, const QDateTime& instant, const QStringList& pieces);

// "Today" or "Yesterday" (localised) when the date falls on the current or
// previous day, else nothing.
[[nodiscard]] std::optional<QString> relativeDay(const QWidget* context, const QDateTime& date);
// The day part and the time part of `instant` in device time, one space
// between: the relative day or "d-M-y", then the hour-and-minute skeleton.
[[nodiscard]] QString localizedDateTime(const QWidget* context, const QDateTime& instant);

// An ISO 8601 date or date-time ("T" or a space between; fractions allowed).
// With "Z" or an offset it names an instant, returned in the device's zone;
// without, it is device-local wall time, returned unchanged. Anything else
// gives nothing.
[[nodiscard]] std::optional<QDateTime> parseLocalTimestamp(const QString& text);

// "Mar 5, 2:07 PM" / "مارس 5, 2:07 م".
[[nodiscard]] QString localizedShortDateTime(const QWidget* context, const QDateTime& time);
// The short date-time of a wire timestamp; nothing when it does not parse.
[[nodiscard]] std::optional<QString> localizedTimestamp(const QWidget* context, const QString& wire);
// "Today" / "Yesterday" (localised), else "d-M-y" in the widget's language.
[[nodiscard]] QString localizedDay(const QWidget* context, const QDateTime& time);
// "Now", minutes or hours ago for the last day, else the short date-time.
[[nodiscard]] QString localizedRelativeOrDate(const QWidget* context, const QDateTime& time);

// ICU date formatting for "en" or "ar" with the Western digits: a CLDR
// pattern ("d-M-y") or a skeleton ("jm"), applied to the wall time of `time`.
[[nodiscard]] QString formatDatePattern(const QString& language, const QString& pattern, const QDateTime& time);
[[nodiscard]] QString formatDateSkeleton(const QString& language, const QString& skeleton, const QDateTime& time);

} // namespace zarvo
