#pragma once

#include <QString>
#include <optional>

#include "core/helpers/json.h"

class QWidget;

namespace zarvo {

// A text in both languages, as the back-end sends it: {"en": …, "ar": …}.
struct LocalizedTextModel {
    std::optional<QString> en;
    std::optional<QString> ar;

    // Reads {"en", "ar"} (either may be missing or null), the older shape
    // {"english", "arabic"}, or a bare string (kept for both languages).
    // Anything else reads as an empty model.
    static LocalizedTextModel fromJson(const Json& json);
    [[nodiscard]] Json toJson() const;

    // A stored text counts when, trimmed, it is not empty and not the text
    // "null"; the trimmed text is what is used.
    [[nodiscard]] static std::optional<QString> usable(const std::optional<QString>& text);

    // "ar": Arabic, else English; any other code: English, else Arabic.
    [[nodiscard]] std::optional<QString> valueFor(const QString& languageCode) const;
    // valueFor the widget's language.
    [[nodiscard]] std::optional<QString> forContext(const QWidget* context) const;
    // English first, then Arabic (for logs and search keys).
    [[nodiscard]] std::optional<QString> preferredValue() const;

    [[nodiscard]] QString toString() const;
    bool operator==(const LocalizedTextModel&) const = default;
};

[[nodiscard]] size_t qHash(const LocalizedTextModel& model, size_t seed = 0);

// A name as stored on a row (a JSON object of texts by language code, or
// plain text) in one language: that language's text, else the English one,
// else nothing; plain text as it is.
[[nodiscard]] QString storedNameIn(const QString& storedName, const QString& languageCode);

} // namespace zarvo
