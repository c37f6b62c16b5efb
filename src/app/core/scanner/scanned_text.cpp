/*
 * Filters scanned text one UTF-16 unit at a time and maps two ranges of Arabic digits to ASCII.
 */
#include "core/scanner/scanned_text.h"

namespace zarvo {

bool isStrippedFromScans(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= 0x1F || (u >= 0x7F && u <= 0x9F)) {
        return true;
    }
    switch (u) {
    case 0x061C: // Arabic letter mark
    case 0x200E: // left-to-right mark
    case 0x200F: // right-to-left mark
        return true;
    default:
        break;
    }
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

std::optional<QString> cleanScannedCode(const QString& raw)
{
    QString kept;
    kept.reserve(raw.size());
    for (const QChar c : raw) {
        if (!isStrippedFromScans(c)) {
            kept.append(c);
        }
    }
    // Trimming follows the filter because a stripped character can shield spaces: U+200F, a space
    // and "12" end as "12". The limit is checked last, so stripped characters and outer spaces
    // don't count towards it.
    kept = kept.trimmed();
    if (kept.isEmpty() || kept.size() > kMaxScannedCodeLength) {
        return std::nullopt;
    }
    return kept;
}

QChar foldDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x0660 && u <= 0x0669) {
        // U+0663 lies 3 above U+0660, so it becomes '3'.
        return QChar(char16_t(u'0' + (u - 0x0660)));
    }
    if (u >= 0x06F0 && u <= 0x06F9) {
        return QChar(char16_t(u'0' + (u - 0x06F0)));
    }
    return c;
}

} // namespace zarvo
