#include "features/attendance/view/attendance_view_text.h"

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

namespace {

struct AttendanceRoleWords {
    const char* key;
    const char* english;
    const char* arabic;
};

constexpr AttendanceRoleWords kAttendanceRoles[] = {
    {"driver", "Driver", "سائق"},
    {"cashier", "Cashier", "كاشير"},
    {"manager", "Manager", "مدير"},
    {"supervisor", "Supervisor", "مشرف"},
    {"employee", "Employee", "موظف"},
    {"staff", "Staff", "موظف"},
    {"admin", "Admin", "مسؤول"},
    {"administrator", "Administrator", "مسؤول"},
    {"accountant", "Accountant", "محاسب"},
    {"waiter", "Waiter", "نادل"},
    {"chef", "Chef", "طاهٍ"},
    {"cook", "Cook", "طاهٍ"},
    {"owner", "Owner", "المالك"},
    {"storekeeper", "Storekeeper", "أمين المستودع"},
};

} // namespace

QString attendanceRoleText(const QWidget* context, const QString& role)
{
    const QString key = role.trimmed().toLower();
    if (key.isEmpty()) {
        return {};
    }
    for (const AttendanceRoleWords& words : kAttendanceRoles) {
        if (key == QLatin1String(words.key)) {
            return bilingualText(context, words.english, words.arabic);
        }
    }
    // First-strong isolate: the role's own script sets its direction.
    return isAr(context) ? QChar(0x2068) + role.trimmed() + QChar(0x2069) : role.trimmed();
}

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
    return isAr(context) ? QChar(0x2068) + status.trimmed() + QChar(0x2069) : status.trimmed();
}

} // namespace zarvo
