#include "features/attendance/view/attendance_view_text.h"

#include "core/helpers/outside_text.h"
#include "features/attendance/domain/attendance_history.h"
#include "ui/common/date_helpers.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"

namespace zarvo {

QString backendMessageText(const QWidget* context, const Json& message)
{
    if (!message.is_object()) {
        return {};
    }
    const bool arabic = isAr(context);
    for (const char* key : {arabic ? "ar" : "en", arabic ? "en" : "ar"}) {
        if (const auto found = message.find(key); found != message.end() && found->is_string()) {
            return QString::fromStdString(found->get<std::string>());
        }
    }
    return {};
}

QString attendanceRoleText(const QWidget* context, const QString& role) { return roleText(context, role); }

QString attendanceRecordStatusText(const QWidget* context, const QString& status)
{
    const QString key = status.trimmed().toLower();
    if (key == QLatin1String("late")) {
        return bilingualText(context, "Late", "متأخر");
    }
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
        return isolated(shown.isEmpty() ? timeOfDay.trimmed() : shown);
    };
    return name + QStringLiteral(" (") + time(slot.start) + QStringLiteral(" - ") + time(slot.end) + u')';
}

} // namespace zarvo
