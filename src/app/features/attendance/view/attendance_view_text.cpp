#include "features/attendance/view/attendance_view_text.h"

#include "core/helpers/outside_text.h"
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

} // namespace zarvo
