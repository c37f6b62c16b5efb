#pragma once

// Filter fields described as data: the wire models the back-end sends (in
// the orders configuration), the runtime field the filter controls edit, the
// option record, a remote option source and the function through which a
// control asks its feature for a page of options.
//
// The back-end's description is outside input: decodeFilterFields reads it
// field by field, skips (with one log line) a field that is malformed or of
// an input type this program does not know, and keeps every count and text
// within fixed bounds.

#include "core/helpers/json.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>
#include <vector>

namespace zarvo {

// Bounds on what a described filter may hold.
namespace FilterBounds {
inline constexpr int maxFields = 100;
inline constexpr int maxOptions = 1000;
inline constexpr int maxItemsPerPage = 200;
inline constexpr int maxTextLength = 256;
// A label's language code ("en", "ar", "en-GB").
inline constexpr int maxLabelKeyLength = 16;
} // namespace FilterBounds

struct DynamicFilterRespSchemaModel {
    bool supportsPagination = false;
    QString itemsPath = QStringLiteral("data");
    std::optional<QString> paginationPath;
    QString valuePath = QStringLiteral("id");

    static DynamicFilterRespSchemaModel fromJson(const Json& json);
    [[nodiscard]] Json toJson() const;
    bool operator==(const DynamicFilterRespSchemaModel&) const = default;
};

struct DynamicFilterApiModel {
    QString fullUrl;
    QString method = QStringLiteral("get");
    bool allowSearch = false;
    std::optional<DynamicFilterRespSchemaModel> responseSchema;

    static DynamicFilterApiModel fromJson(const Json& json);
    [[nodiscard]] Json toJson() const;
    bool operator==(const DynamicFilterApiModel&) const = default;
};

struct DynamicFilterMetaModel {
    QString reqKey;
    QString datatype = QStringLiteral("array");
    QString inputType = QStringLiteral("select");
    bool supportsMultiple = false;
    std::optional<QString> format;

    static DynamicFilterMetaModel fromJson(const Json& json);
    [[nodiscard]] Json toJson() const;
    bool operator==(const DynamicFilterMetaModel&) const = default;
};

struct DynamicFilterFieldModel {
    std::optional<QString> orderType;
    Json display = Json::object();
    bool hasOptions = false;
    bool hasMoreOptions = false;
    std::optional<std::vector<Json>> options;
    bool hasApi = false;
    std::optional<DynamicFilterApiModel> api;
    DynamicFilterMetaModel meta;
    bool isDisplayed = true;

    // Throws std::invalid_argument on a missing required key or a value of
    // the wrong JSON type.
    static DynamicFilterFieldModel fromJson(const Json& json);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const DynamicFilterFieldModel&) const = default;
};

enum class DynamicFilterInput { select, dateRange, text };
[[nodiscard]] QString toString(DynamicFilterInput input);

struct DynamicFilterOption {
    Json value;
    QString labelEn;
    std::optional<QString> labelAr;
    std::optional<Json> raw;
    std::optional<QString> subtitle;
    std::optional<QString> disabledReason;

    static DynamicFilterOption fromRaw(const Json& raw, const QString& valueKey);
    bool operator==(const DynamicFilterOption&) const = default;
};

struct DynamicFilterRemote {
    QString url;
    QString method = QStringLiteral("get");
    bool allowSearch = false;
    bool searchRequired = false;
    QString itemsPath = QStringLiteral("data");
    std::optional<QString> paginationPath;
    QString valueKey = QStringLiteral("id");
    bool hasMore = false;
    bool operator==(const DynamicFilterRemote&) const = default;
};

struct DynamicFilterField {
    QString key;
    std::vector<std::pair<QString, QString>> labels; // language code → caption, in order
    DynamicFilterInput input = DynamicFilterInput::select;
    bool multiple = false;
    QString datatype = QStringLiteral("array");
    std::optional<QString> format;
    QList<DynamicFilterOption> options;
    std::optional<DynamicFilterRemote> remote;

    // The caption in `language`, else English, else the first.
    [[nodiscard]] QString labelFor(const QString& language) const;
    bool operator==(const DynamicFilterField&) const = default;
};

// The runtime field of a wire model.
[[nodiscard]] DynamicFilterField toField(const DynamicFilterFieldModel& model);

struct RemoteOptionsPage {
    QList<DynamicFilterOption> items;
    bool hasMore = false;
};

// How a control asks its feature for a page of options (page from 1; an
// empty search for none). It may throw.
using RemoteOptionsFetcher =
    std::function<QCoro::Task<RemoteOptionsPage>(const DynamicFilterRemote& remote, int page, const QString& search)>;

// The input types a described field may name.
[[nodiscard]] bool isKnownInputType(const QString& inputType);
// A request key: letters, digits and _ . [ ] -, 1 to 64 of them.
[[nodiscard]] bool isSafeRequestKey(const QString& key);
// A date pattern: date letters and separators only.
[[nodiscard]] bool isSafeDateFormat(const QString& format);
// `text` cut to the text bound.
[[nodiscard]] QString boundedText(const QString& text);

// The fields of a described configuration (a JSON array), in order, bounded;
// the ones that cannot be used are skipped with one log line each.
[[nodiscard]] std::vector<DynamicFilterFieldModel> decodeFilterFields(const Json& fields);

} // namespace zarvo
