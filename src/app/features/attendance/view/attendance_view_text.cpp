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

} // namespace zarvo
