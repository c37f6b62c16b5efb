#pragma once

#include "core/helpers/json.h"

#include <QString>

namespace zarvo {

// A user-visible message in both languages (the wire form {"en": …, "ar": …}).
struct BilingualText {
    QString en;
    QString ar;

    [[nodiscard]] const QString& of(const QString& languageCode) const
    {
        return languageCode == QLatin1String("ar") ? ar : en;
    }
    [[nodiscard]] Json toJson() const { return Json{{"en", en.toStdString()}, {"ar", ar.toStdString()}}; }
    // "{en: …, ar: …}"
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("{en: ") + en + QStringLiteral(", ar: ") + ar + u'}';
    }

    bool operator==(const BilingualText&) const = default;
};

// A fixed text in both languages, from two UTF-8 literals.
[[nodiscard]] inline BilingualText both(const char* en, const char* ar)
{
    return {QString::fromUtf8(en), QString::fromUtf8(ar)};
}

// `ar` when `arabic`, else `en` (UTF-8 literals); for code that knows the
// language without a widget (documents, formatted values).
[[nodiscard]] inline QString pick(bool arabic, const char* en, const char* ar)
{
    return QString::fromUtf8(arabic ? ar : en);
}

// A JSON value as text: a string without quotes, null as "null", anything
// else as its compact JSON form.
QString jsonAsText(const Json& value);

// The text under `languageCode` in a wire language map ({"en": …, "ar": …});
// empty when `languageMap` is no object or holds no text there.
[[nodiscard]] QString textIn(const Json& languageMap, const QString& languageCode);

} // namespace zarvo
