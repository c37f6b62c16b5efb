/*
 * Reduces language codes and locales to one short form and derives script and text direction from
 * it. String input passes through canonicalLanguageCode first, so "AR_eg" counts as Arabic just as
 * "ar" does.
 */
#include "ui/extensions/locale_script.h"

#include <QHash>
#include <QRegularExpression>

namespace zarvo::LocaleScript {

QString canonicalLanguageCode(const QString& code)
{
    QString language = code.trimmed();
    const qsizetype cut = language.indexOf(QRegularExpression(QStringLiteral("[-_]")));
    if (cut >= 0) {
        language.truncate(cut);
    }
    // Lower case has to come before the lookup, since the table's keys are lower case: " IW_il "
    // is trimmed, cut to "IW", lowered to "iw" and returned as "he". A code without an entry is
    // returned as it is.
    language = language.toLower();
    static const QHash<QString, QString> replaced = {
        {QStringLiteral("in"), QStringLiteral("id")}, {QStringLiteral("iw"), QStringLiteral("he")},
        {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")},
    };
    return replaced.value(language, language);
}

QString languageCode(const QLocale& locale) { return QLocale::languageToCode(locale.language()); }

bool isArabicScript(const QLocale& locale) { return locale.language() == QLocale::Arabic; }

bool isArabicScript(const QString& code) { return canonicalLanguageCode(code) == u"ar"; }

Qt::LayoutDirection textDirection(const QLocale& locale)
{
    return isArabicScript(locale) ? Qt::RightToLeft : Qt::LeftToRight;
}

} // namespace zarvo::LocaleScript
