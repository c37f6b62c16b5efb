/*
 * Picks a flash's text in three steps: the screen's language, the other language, then a stock
 * word chosen by status.
 */
#include "core/services/flash_presenter.h"

#include "core/error/bilingual_text.h"

namespace zarvo {

QString flashTextOf(const Json& message, const QString& languageCode, AppFlashStatus status)
{
    // Any code but "ar" counts as English, so an unknown or empty code still yields a text.
    const bool arabic = languageCode == QLatin1String("ar");
    const QString own = QString::fromLatin1(arabic ? "ar" : "en");
    const QString other = QString::fromLatin1(arabic ? "en" : "ar");
    if (QString text = textIn(message, own).trimmed(); !text.isEmpty()) {
        return text;
    }
    if (QString text = textIn(message, other).trimmed(); !text.isEmpty()) {
        return text;
    }
    return status == AppFlashStatus::error ? pick(arabic, "Something went wrong!", "حدث خطأ ما !")
                                           : pick(arabic, "Done", "تم");
}

} // namespace zarvo
