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

// A JSON value as text: a string without quotes, null as "null", anything
// else as its compact JSON form.
QString jsonAsText(const Json& value);

} // namespace zarvo
