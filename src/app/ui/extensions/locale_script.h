#pragma once

#include <QLocale>
#include <QString>

namespace zarvo {

namespace LocaleScript {
// A language code with the deprecated codes replaced by their preferred ones
// (in → id, iw → he, ji → yi, jw → jv, mo → ro) and any region dropped
// ("ar-SA" and "ar_SA" read "ar").
[[nodiscard]] QString canonicalLanguageCode(const QString& code);
// The language code of a locale ("en", "ar", "he" …).
[[nodiscard]] QString languageCode(const QLocale& locale);
// True exactly for Arabic; no other language counts and no text is examined.
[[nodiscard]] bool isArabicScript(const QLocale& locale);
[[nodiscard]] bool isArabicScript(const QString& languageCode);
[[nodiscard]] Qt::LayoutDirection textDirection(const QLocale& locale);
} // namespace LocaleScript

} // namespace zarvo
