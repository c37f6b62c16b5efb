/*
 * Filters text character by character for display; outsideDisplayName cuts a name to its last
 * segment before it applies the same filter.
 */
#include "core/helpers/outside_text.h"

namespace zarvo {

namespace {

// Unicode classes these as format characters, so the Other_Control test alone would let them
// through.
bool isDirectionControl(char16_t u)
{
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F ||
           u == 0x061C;
}

} // namespace

QString neutraliseBidiControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (isDirectionControl(u)) {
            continue;
        }
        if (u == u'\n' || u == u'\t') {
            out += c;
            continue;
        }
        if (c.category() == QChar::Other_Control) {
            continue;
        }
        out += c;
    }
    return out;
}

QString outsideDisplayName(const QString& name)
{
    QString segment = name;
    // A missing separator gives -1, so the later one wins: "a/b\c.txt" is cut to "c.txt".
    const qsizetype cut = std::max(segment.lastIndexOf(u'/'), segment.lastIndexOf(u'\\'));
    if (cut >= 0) {
        segment = segment.mid(cut + 1);
    }
    QString clean = neutraliseBidiControls(segment);
    // The filter keeps line breaks and tabs, so they become spaces here, before the trim.
    clean.replace(u'\n', u' ').replace(u'\t', u' ');
    return clean.trimmed();
}

QString isolated(const QString& text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

} // namespace zarvo
