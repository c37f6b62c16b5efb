/*
 * Turns attendance data into display text: backend messages, initials, card subtitles, record
 * statuses and shift times. The functions keep no state between calls and take the language from a
 * widget or a flag. Pieces of foreign text are isolated before they are joined into Arabic lines,
 * so their direction does not disturb the rest.
 */
#include "features/attendance/view/attendance_view_text.h"

#include "core/helpers/outside_text.h"
#include "features/attendance/domain/attendance_entities.h"
#include "features/attendance/domain/attendance_history.h"
#include "ui/common/date_helpers.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"

#include <QRegularExpression>

namespace zarvo {

QString backendMessageText(const QWidget* context, const Json& message)
{
    if (!message.is_object()) {
        return {};
    }
    const bool arabic = isAr(context);
    for (const char* key : {arabic ? "ar" : "en", "en"}) {
        // A key whose value is not a string is passed over, so a null Arabic text falls back to
        // the English one.
        if (const auto found = message.find(key); found != message.end() && found->is_string()) {
            return QString::fromStdString(found->get<std::string>());
        }
    }
    // Neither language: the map's first text.
    for (const auto& value : message) {
        if (value.is_string()) {
            return QString::fromStdString(value.get<std::string>());
        }
    }
    return {};
}

QString attendanceRoleText(const QWidget* context, const QString& role) { return roleText(context, role); }

QString employeeInitials(const QString& name)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(spaces, Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return QStringLiteral("?");
    }
    // "ab cd ef" gives "AC" from the first two words, and the single word "ab" gives "AB".
    const QString initials = words.size() >= 2 ? words[0].left(1) + words[1].left(1) : words[0].left(2);
    return initials.toUpper();
}

QString employeeCardSubtitle(const QWidget* context, const EmployeeEntity& employee)
{
    // Blank parts are left out before joining, so no separator is left dangling.
    QStringList parts;
    if (employee.role && !employee.role->trimmed().isEmpty()) {
        parts << attendanceRoleText(context, *employee.role);
    }
    if (employee.employeeId && !employee.employeeId->trimmed().isEmpty()) {
        parts << ltrIsolate(*employee.employeeId);
    }
    return parts.join(QStringLiteral(" · "));
}

QString attendanceRecordStatusText(const QWidget* context, const QString& status)
{
    // The key serves only for comparing; an unknown status is shown trimmed but in its own letter
    // case.
    const QString key = status.trimmed().toLower();
    if (key == QLatin1String("late")) {
        return bilingualText(context, "Late", "متأخر");
    }
    // A blank status counts as on time.
    if (key.isEmpty() || key == QLatin1String("on time") || key == QLatin1String("on-time") ||
        key == QLatin1String("on_time")) {
        return bilingualText(context, "On Time", "في الوقت");
    }
    return isAr(context) ? isolated(status.trimmed()) : status.trimmed();
}

QString attendanceSlotTime(const QString& timeOfDay, bool arabic)
{
    const std::optional<HourMinute> hm = parseHM(timeOfDay);
    if (!hm) {
        return {};
    }
    // The date is only a carrier for the time and is not printed. Hour 14 and minute 5 give "2:05
    // PM" in English.
    return formatDatePattern(arabic ? QStringLiteral("ar") : QStringLiteral("en"), QStringLiteral("h:mm a"),
                             QDateTime(QDate(2000, 1, 1), QTime(hm->hour, hm->minute)));
}

QString attendanceSlotText(const FixedAttendanceRecord& record, bool arabic)
{
    if (!record.slot) {
        return {};
    }
    if (!arabic) {
        return record.shiftDuration().toUpper().trimmed();
    }
    const Slot& slot = *record.slot;
    const QString period = slot.period.simplified();
    // Lower case is for matching only; period keeps its spelling for the name built in the last
    // branch.
    const QString kind = period.toLower();
    QString name;
    if (kind.isEmpty()) {
        name = QStringLiteral("الوردية");
    } else if (kind == QLatin1String("night")) {
        name = QStringLiteral("الوردية الليلية");
    } else if (kind == QLatin1String("morning")) {
        name = QStringLiteral("الوردية الصباحية");
    } else if (kind == QLatin1String("evening")) {
        name = QStringLiteral("الوردية المسائية");
    } else if (kind == QLatin1String("day")) {
        name = QStringLiteral("الوردية النهارية");
    } else {
        name = QStringLiteral("وردية ") + isolated(capitalizeWords(period));
    }
    const auto time = [](const QString& timeOfDay) {
        const QString shown = attendanceSlotTime(timeOfDay, true);
        // A time that does not parse is shown as it came, so the range never loses one of its
        // ends.
        return isolated(shown.isEmpty() ? timeOfDay.trimmed() : shown);
    };
    return name + QStringLiteral(" (") + time(slot.start) + QStringLiteral(" - ") + time(slot.end) + u')';
}

} // namespace zarvo
