/*
 * Rebuilds a widget a turn after its scopes change, picks the English or Arabic words for a
 * widget, and prepares the options of a notification's modal.
 */
#include "features/notifications/view/notification_view_parts.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"

namespace zarvo {

void followScopes(QWidget* widget, std::function<void()> again)
{
    // The scope's own argument is not needed. The queued call has the widget as its context, so Qt
    // drops it if the widget is deleted first.
    watchScopes(widget, [widget, again = std::move(again)](int) {
        QMetaObject::invokeMethod(widget, again, Qt::QueuedConnection);
    });
}

QString words(const QWidget* context, const BilingualText& text) { return isAr(context) ? text.ar : text.en; }
QString words(const QWidget* context, const char* en, const char* ar) { return bilingualText(context, en, ar); }

AdaptiveModalOptions notificationModalOptions(const BaseNotificationEntity& notification, const BilingualText& fallback)
{
    const auto titleIn = [&](const char* code, const QString& otherwise) {
        const QString text = textIn(notification.title, QString::fromLatin1(code)).trimmed();
        return text.isEmpty() ? otherwise : text;
    };
    const QString en = titleIn("en", fallback.en);
    const QString ar = titleIn("ar", fallback.ar);
    AdaptiveModalOptions options;
    // The accent is the text up to the first space: "Upload your files" gives "Upload".
    options.setTitle(en, ar, en.section(u' ', 0, 0), ar.section(u' ', 0, 0));
    options.maxWidth = 640;
    options.barrierDismissible = false;
    return options;
}

} // namespace zarvo
