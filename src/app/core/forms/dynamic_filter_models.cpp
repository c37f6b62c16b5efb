/*
 * Turns a JSON list of filter descriptions into checked wire models, and those models into the
 * runtime fields that filter controls edit. decodeFilterFields parses an entry through the nested
 * fromJson functions, which throw std::invalid_argument on a wrong shape, and catches per entry so
 * that a bad one costs only itself. toField is a separate step that repeats none of the key, type
 * or format checks, so decoding has to come first for outside input. The toJson functions write a
 * model back under the key names it was read from.
 */
#include "core/forms/dynamic_filter_models.h"

#include "core/helpers/json_reader.h"
#include "core/logging/logger.h"

#include <QRegularExpression>
#include <stdexcept>

namespace zarvo {

namespace {

// The message is the offending key, or "object" for a value that should have been one.
// decodeFilterFields logs it as the reason a field was skipped.
[[noreturn]] void fail(const char* what) { throw std::invalid_argument(what); }

const Json* find(const Json& json, const char* key) { return json_reader::present(json, key); }

// The fallback stands in for a missing key only. A value of another type, such as 5 for "method",
// throws instead of falling back.
QString text(const Json& json, const char* key, const QString& fallback)
{
    const Json* v = find(json, key);
    if (!v) {
        return fallback;
    }
    if (!v->is_string()) {
        fail(key);
    }
    return boundedText(QString::fromStdString(v->get<std::string>()));
}

// Keeps a missing key (nullopt) apart from an empty text, which comes back as a set but empty
// string.
std::optional<QString> optionalText(const Json& json, const char* key)
{
    const Json* v = find(json, key);
    if (!v) {
        return std::nullopt;
    }
    if (!v->is_string()) {
        fail(key);
    }
    return boundedText(QString::fromStdString(v->get<std::string>()));
}

// Asks for the key, not for content: "" passes here. An empty req_key is turned away later, by the
// pattern in isSafeRequestKey.
QString requiredText(const Json& json, const char* key)
{
    const auto v = optionalText(json, key);
    if (!v) {
        fail(key);
    }
    return *v;
}

// Only a JSON boolean is accepted; 1 or "true" throws rather than being converted.
bool flag(const Json& json, const char* key, bool fallback)
{
    const Json* v = find(json, key);
    if (!v) {
        return fallback;
    }
    if (!v->is_boolean()) {
        fail(key);
    }
    return v->get<bool>();
}

// Returns its own argument, so a check can wrap a value where it is used. The result lives no
// longer than that argument.
const Json& object(const Json& json)
{
    if (!json.is_object()) {
        fail("object");
    }
    return json;
}

// A JSON value as a caption: a text as it is, null as empty, anything else
// in its JSON form.
QString asText(const Json& value)
{
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return boundedText(QString::fromStdString(value.get<std::string>()));
    }
    return boundedText(QString::fromStdString(value.dump()));
}

void putOptional(Json& json, const char* key, const std::optional<QString>& value)
{
    // An unset value is written as null, not left out, so the output has the same keys whatever is
    // set.
    json[key] = value ? Json(value->toStdString()) : Json(nullptr);
}

} // namespace

QString boundedText(const QString& text)
{
    // The length counts UTF-16 units: a text of 300 keeps its first 256, one of exactly 256 is
    // returned whole.
    return text.size() > FilterBounds::maxTextLength ? text.left(FilterBounds::maxTextLength) : text;
}

bool isKnownInputType(const QString& inputType)
{
    static const QStringList known = {QStringLiteral("select"), QStringLiteral("date_range"), QStringLiteral("text"),
                                      QStringLiteral("input"), QStringLiteral("input_field")};
    return known.contains(inputType);
}

bool isSafeRequestKey(const QString& key)
{
    // \z matches only at the very end, where $ would also accept a trailing newline.
    // "filter[status]" passes; an empty key or "a b" does not. A key of 300 characters arrives
    // here cut to 256 and still fails the limit of 64.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.\\[\\]-]{1,64}\\z"));
    return pattern.match(key).hasMatch();
}

bool isSafeDateFormat(const QString& format)
{
    // The set has no T and no quotes: "yyyy-MM-dd HH:mm" passes, "yyyy-MM-ddTHH:mm" does not.
    static const QRegularExpression pattern(QStringLiteral("^[YyMmDdHhSs/\\-.:, ]{1,32}\\z"));
    return pattern.match(format).hasMatch();
}

// ---- wire models ----------------------------------------------------------------

DynamicFilterRespSchemaModel DynamicFilterRespSchemaModel::fromJson(const Json& json)
{
    object(json);
    DynamicFilterRespSchemaModel m;
    m.supportsPagination = flag(json, "supports_pagination", false);
    m.itemsPath = text(json, "items_path", QStringLiteral("data"));
    m.paginationPath = optionalText(json, "pagination_path");
    m.valuePath = text(json, "value_path", QStringLiteral("id"));
    return m;
}

Json DynamicFilterRespSchemaModel::toJson() const
{
    Json json{{"supports_pagination", supportsPagination}, {"items_path", itemsPath.toStdString()}};
    putOptional(json, "pagination_path", paginationPath);
    json["value_path"] = valuePath.toStdString();
    return json;
}

DynamicFilterApiModel DynamicFilterApiModel::fromJson(const Json& json)
{
    object(json);
    DynamicFilterApiModel m;
    m.fullUrl = requiredText(json, "full_url");
    m.method = text(json, "method", QStringLiteral("get"));
    m.allowSearch = flag(json, "allow_search", false);
    if (const Json* schema = find(json, "response_schema")) {
        m.responseSchema = DynamicFilterRespSchemaModel::fromJson(*schema);
    }
    return m;
}

Json DynamicFilterApiModel::toJson() const
{
    return Json{{"full_url", fullUrl.toStdString()},
                {"method", method.toStdString()},
                {"allow_search", allowSearch},
                {"response_schema", responseSchema ? responseSchema->toJson() : Json(nullptr)}};
}

DynamicFilterMetaModel DynamicFilterMetaModel::fromJson(const Json& json)
{
    object(json);
    DynamicFilterMetaModel m;
    m.reqKey = requiredText(json, "req_key");
    m.datatype = text(json, "datatype", QStringLiteral("array"));
    m.inputType = text(json, "input_type", QStringLiteral("select"));
    m.supportsMultiple = flag(json, "supports_multiple", false);
    m.format = optionalText(json, "format");
    return m;
}

Json DynamicFilterMetaModel::toJson() const
{
    Json json{{"req_key", reqKey.toStdString()},
              {"datatype", datatype.toStdString()},
              {"input_type", inputType.toStdString()},
              {"supports_multiple", supportsMultiple}};
    putOptional(json, "format", format);
    return json;
}

// A throw from the nested api or meta model also leaves this function, so one bad value inside
// them gives up the whole field.
DynamicFilterFieldModel DynamicFilterFieldModel::fromJson(const Json& json)
{
    object(json);
    DynamicFilterFieldModel m;
    m.orderType = optionalText(json, "order-type");
    if (const Json* display = find(json, "display")) {
        m.display = object(*display);
    }
    m.hasOptions = flag(json, "has_options", false);
    m.hasMoreOptions = flag(json, "has_more_options", false);
    if (const Json* options = find(json, "options")) {
        if (!options->is_array()) {
            fail("options");
        }
        // Set before the loop, so that an empty list stays distinct from no list and toJson writes
        // [] rather than null.
        m.options.emplace();
        for (const Json& option : *options) {
            // Tested before the entry is looked at: option 1001 and later are dropped without a
            // type check, while a non-object among the first 1000 rejects the field.
            if (int(m.options->size()) >= FilterBounds::maxOptions) {
                break;
            }
            m.options->push_back(object(option));
        }
    }
    m.hasApi = flag(json, "has_api", false);
    if (const Json* api = find(json, "api")) {
        m.api = DynamicFilterApiModel::fromJson(*api);
    }
    // The only key this level insists on, since the request key inside it has no default.
    const Json* meta = find(json, "meta");
    if (!meta) {
        fail("meta");
    }
    m.meta = DynamicFilterMetaModel::fromJson(*meta);
    m.isDisplayed = flag(json, "is_displayed", true);
    return m;
}

Json DynamicFilterFieldModel::toJson() const
{
    Json json;
    putOptional(json, "order-type", orderType);
    json["display"] = display;
    json["has_options"] = hasOptions;
    json["has_more_options"] = hasMoreOptions;
    json["options"] = options ? Json(*options) : Json(nullptr);
    json["has_api"] = hasApi;
    json["api"] = api ? api->toJson() : Json(nullptr);
    json["meta"] = meta.toJson();
    json["is_displayed"] = isDisplayed;
    return json;
}

QString DynamicFilterFieldModel::toString() const
{
    return QStringLiteral("DynamicFilterFieldModel(") + QString::fromStdString(toJson().dump()) + u')';
}

QString toString(DynamicFilterInput input)
{
    // Indexed by the enum's numeric value, so the names must stay in the order of
    // DynamicFilterInput, with one for each enumerator.
    static const char* names[] = {"select", "dateRange", "text"};
    return QStringLiteral("DynamicFilterInput.") + QLatin1String(names[int(input)]);
}

// ---- runtime values -------------------------------------------------------------

DynamicFilterOption DynamicFilterOption::fromRaw(const Json& raw, const QString& valueKey)
{
    DynamicFilterOption option;
    // "value" takes precedence over the configured key. With valueKey "id", {"id": 7} gives 7 and
    // {"value": 3, "id": 7} gives 3; an object with neither, or a raw that is no object, gives
    // null.
    const Json* value = raw.is_object() ? find(raw, "value") : nullptr;
    if (!value && raw.is_object()) {
        value = find(raw, valueKey.toStdString().c_str());
    }
    option.value = value ? *value : Json(nullptr);
    // A starting caption, replaced below if a name is found: {"id": 7} alone is shown as "7".
    option.labelEn = asText(option.value);
    // The order is the priority, and the first key found ends the search. {"name": "A",
    // "full_name": "B"} is captioned "B".
    for (const char* key : {"name_en", "display_name", "full_name", "name"}) {
        if (const Json* label = raw.is_object() ? find(raw, key) : nullptr) {
            option.labelEn = asText(*label);
            break;
        }
    }
    // name_ar wins over the "ar" entry of a first_name object. With neither, labelAr stays unset
    // instead of copying the English caption.
    if (const Json* ar = raw.is_object() ? find(raw, "name_ar") : nullptr) {
        option.labelAr = asText(*ar);
    } else if (const Json* first = raw.is_object() ? find(raw, "first_name") : nullptr; first && first->is_object()) {
        if (const Json* firstAr = find(*first, "ar")) {
            option.labelAr = asText(*firstAr);
        }
    }
    option.raw = raw;
    return option;
}

// The first two passes skip empty captions: for "ar" with {"ar": "", "en": "Status"} the result is
// "Status". The last resort does not, so the result may be empty even when labels exist.
QString DynamicFilterField::labelFor(const QString& language) const
{
    for (const auto& [code, caption] : labels) {
        if (code == language && !caption.isEmpty()) {
            return caption;
        }
    }
    for (const auto& [code, caption] : labels) {
        if (code == u"en" && !caption.isEmpty()) {
            return caption;
        }
    }
    return labels.empty() ? QString() : labels.front().second;
}

// orderType and isDisplayed are not carried over; a caller that needs them must read them from the
// model.
DynamicFilterField toField(const DynamicFilterFieldModel& model)
{
    // Used for the inline options and the remote source alike, so both read an option's value from
    // the same key. The schema counts here even if hasApi is false.
    const QString valueKey = model.api && model.api->responseSchema ? model.api->responseSchema->valuePath
                                                                    : QStringLiteral("id");
    DynamicFilterField field;
    const QString& type = model.meta.inputType;
    // Comes first because a date range needs neither options nor an api, and the test below would
    // otherwise make it a text input. That test also turns a "select" with both flags false into
    // text. The flags decide, not the data: hasOptions with no list still gives a select, with
    // empty options.
    if (type == u"date_range") {
        field.input = DynamicFilterInput::dateRange;
    } else if (type == u"text" || type == u"input" || type == u"input_field" || (!model.hasOptions && !model.hasApi)) {
        field.input = DynamicFilterInput::text;
    } else {
        field.input = DynamicFilterInput::select;
    }
    field.key = model.meta.reqKey;
    field.multiple = model.meta.supportsMultiple;
    field.datatype = model.meta.datatype;
    field.format = model.meta.format;
    for (auto it = model.display.begin(); it != model.display.end(); ++it) {
        // The language code is outside text too: bounded like the caption.
        field.labels.emplace_back(QString::fromStdString(it.key()).left(FilterBounds::maxLabelKeyLength),
                                  asText(it.value()));
    }
    if (model.options) {
        for (const Json& raw : *model.options) {
            field.options << DynamicFilterOption::fromRaw(raw, valueKey);
        }
    }
    // Both the flag and the description are needed; an api sent with has_api false leaves the
    // field without a remote source. hasMoreOptions is passed on only through this record.
    if (model.hasApi && model.api) {
        DynamicFilterRemote remote;
        remote.url = model.api->fullUrl;
        remote.method = model.api->method;
        remote.allowSearch = model.api->allowSearch;
        remote.itemsPath = model.api->responseSchema ? model.api->responseSchema->itemsPath : QStringLiteral("data");
        remote.paginationPath = model.api->responseSchema ? model.api->responseSchema->paginationPath : std::nullopt;
        remote.valueKey = valueKey;
        remote.hasMore = model.hasMoreOptions;
        field.remote = remote;
    }
    return field;
}

std::vector<DynamicFilterFieldModel> decodeFilterFields(const Json& fields)
{
    std::vector<DynamicFilterFieldModel> out;
    if (!fields.is_array()) {
        logger().warning(QStringLiteral("[Filters] the filter fields are not a list; none shown"));
        return out;
    }
    for (const Json& json : fields) {
        // Counts accepted fields, not entries read: 150 entries of which 60 are skipped yield 90
        // and never reach the limit of 100.
        if (int(out.size()) >= FilterBounds::maxFields) {
            logger().warning(QStringLiteral("[Filters] more than %1 filter fields; the rest are ignored")
                                 .arg(FilterBounds::maxFields));
            break;
        }
        // What the log line names: the field's key and input type as sent,
        // cut short, whatever shape they came in.
        auto described = [&json](const char* key) {
            // Works from the raw JSON because the model may not exist when parsing has thrown. For
            // an entry {} the log line shows "?" for key and type, and "meta" as the reason.
            const Json* meta = json.is_object() ? find(json, "meta") : nullptr;
            const Json* v = meta && meta->is_object() ? find(*meta, key) : nullptr;
            return v ? asText(*v).left(64) : QStringLiteral("?");
        };
        try {
            DynamicFilterFieldModel model = DynamicFilterFieldModel::fromJson(json);
            // fromJson checks shapes only; these three checks judge the content. They throw into
            // the catch below, so a refusal is logged like a parse error, and the model is stored
            // only after passing them all.
            if (!isKnownInputType(model.meta.inputType)) {
                throw std::invalid_argument("input_type");
            }
            if (!isSafeRequestKey(model.meta.reqKey)) {
                throw std::invalid_argument("req_key");
            }
            if (model.meta.format && !isSafeDateFormat(*model.meta.format)) {
                throw std::invalid_argument("format");
            }
            out.push_back(std::move(model));
        } catch (const std::exception& e) {
            logger().warning(QStringLiteral("[Filters] skipped a filter field (key: %1, type: %2): %3")
                                 .arg(described("req_key"), described("input_type"), QString::fromUtf8(e.what())));
        }
    }
    return out;
}

} // namespace zarvo
