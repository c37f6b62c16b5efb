/*
 * Reads a two-language text from JSON, writes it back and picks the text to show. Reading keeps
 * texts exactly as they came; trimming and skipping blank ones happen only when a value is picked,
 * so equality, hash and output see the raw texts. The name lookup at the end works on its own,
 * straight from a stored string.
 */
#include "core/helpers/json.h"
#include "ui/common/localized_text_model.h"

#include "ui/extensions/context_extension.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace zarvo {

namespace {

// A missing key, a null and a number all read as absent.
std::optional<QString> textAt(const Json& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

QString show(const std::optional<QString>& text) { return text ? *text : QStringLiteral("null"); }

} // namespace

LocalizedTextModel LocalizedTextModel::fromJson(const Json& json)
{
    if (json.is_string()) {
        const QString text = QString::fromStdString(json.get<std::string>());
        return {text, text};
    }
    if (!json.is_object()) {
        return {};
    }
    LocalizedTextModel model{textAt(json, "en"), textAt(json, "ar")};
    // The older keys count only when both newer ones are missing: {"en": null, "english": "Tea"}
    // gives an empty model, not "Tea".
    if (!json.contains("en") && !json.contains("ar")) {
        model = {textAt(json, "english"), textAt(json, "arabic")};
    }
    return model;
}

// Both keys are written even when a text is absent, as null, so fromJson reads back an equal
// model.
Json LocalizedTextModel::toJson() const
{
    Json json = Json::object();
    json["en"] = en ? Json(en->toStdString()) : Json(nullptr);
    json["ar"] = ar ? Json(ar->toStdString()) : Json(nullptr);
    return json;
}

std::optional<QString> LocalizedTextModel::usable(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    const QString trimmed = text->trimmed();
    // " null " is dropped, but "Null" stays, because the comparison is case-sensitive.
    if (trimmed.isEmpty() || trimmed == u"null") {
        return std::nullopt;
    }
    return trimmed;
}

std::optional<QString> LocalizedTextModel::valueFor(const QString& languageCode) const
{
    if (languageCode == u"ar") {
        if (auto a = usable(ar)) {
            return a;
        }
        return usable(en);
    }
    if (auto e = usable(en)) {
        return e;
    }
    return usable(ar);
}

std::optional<QString> LocalizedTextModel::forContext(const QWidget* context) const
{
    return valueFor(locale(context));
}

std::optional<QString> LocalizedTextModel::preferredValue() const { return valueFor(QStringLiteral("en")); }

QString LocalizedTextModel::toString() const
{
    return QStringLiteral("LocalizedTextModel(en: ") + show(en) + QStringLiteral(", ar: ") + show(ar)
        + QStringLiteral(")");
}

// Presence is hashed beside the text, since an absent text and an empty one are not equal.
size_t qHash(const LocalizedTextModel& model, size_t seed)
{
    return qHashMulti(seed, model.en.value_or(QString()), model.en.has_value(), model.ar.value_or(QString()),
                      model.ar.has_value());
}

QString storedNameIn(const QString& storedName, const QString& languageCode)
{
    const QJsonDocument document = QJsonDocument::fromJson(storedName.toUtf8());
    // A JSON array or number is treated like plain text and comes back whole.
    if (!document.isObject()) {
        return storedName;
    }
    const QJsonObject names = document.object();
    const QJsonValue own = names.value(languageCode);
    // An empty string under the asked language is returned as it is; only a missing or non-string
    // value leads on to English.
    if (own.isString()) {
        return own.toString();
    }
    const QJsonValue english = names.value(QStringLiteral("en"));
    return english.isString() ? english.toString() : QString();
}

} // namespace zarvo
