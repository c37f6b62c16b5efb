/*
 * Gathers the digits, then strips each prefix at most once, in order: "009660501234567" becomes
 * "9660501234567", "0501234567" and at last "501234567".
 */
#include "core/helpers/phone_key.h"

namespace zarvo {

QString normalizePhoneKey(const QString& phone)
{
    QString digits;
    for (QChar ch : phone) {
        if (ch >= u'0' && ch <= u'9') {
            digits += ch;
        }
    }
    if (digits.startsWith(QStringLiteral("00"))) {
        digits.remove(0, 2);
    }
    if (digits.startsWith(QStringLiteral("966"))) {
        digits.remove(0, 3);
    }
    if (digits.startsWith(u'0')) {
        digits.remove(0, 1);
    }
    return digits;
}

} // namespace zarvo
