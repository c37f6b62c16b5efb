/*
 * Reads the two back-end answers into wire models, and turns the card's models into domain
 * entities or back into JSON. A mapper unwraps the envelope, then reads key by key through the
 * scanDesk helpers, which throw ScanDecodeError on a wrong shape or a passed bound, so no
 * half-read card comes out. Labels stay raw JSON in the models and become two-language texts in
 * toEntity, where an unknown kind is no error but turns into a placeholder entity. The toJson
 * methods leave absent values out, so the mappers can read their output again.
 */
#include "features/employee_scanner/data/scan_wire_models.h"

#include "core/helpers/json_reader.h"
#include "core/scanner/scanned_text.h"

#include <QUrl>

#include <algorithm>

namespace zarvo {

namespace {

// Whether `value` nests no deeper than `budget` more levels. Stops at the
// first level past it, so a hostile card costs no more than its bound.
bool scanDeskWithinDepth(const Json& value, int budget)
{
    // A plain value costs no level. With a budget of 16, sixteen nested containers pass; the
    // seventeenth is reached with budget 0 and fails.
    if (!value.is_structured()) {
        return true;
    }
    if (budget <= 0) {
        return false;
    }
    for (const Json& inner : value) {
        if (!scanDeskWithinDepth(inner, budget - 1)) {
            return false;
        }
    }
    return true;
}

// Names the field but not its content. Being noreturn, it lets scanDeskInteger end on this call
// without a return value.
[[noreturn]] void scanDeskRefuse(const char* key, const char* what)
{
    throw ScanDecodeError(std::string("scan card field \"") + key + "\" " + what);
}

// The text form of any JSON value (null is none).
std::optional<QString> scanDeskTextOf(const Json& value)
{
    if (value.is_null()) {
        return std::nullopt;
    }
    if (value.is_string()) {
        return cleanCardText(QString::fromStdString(value.get<std::string>()));
    }
    if (value.is_number()) {
        return json_reader::numberText(value);
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    }
    return cleanCardText(QString::fromStdString(value.dump()));
}

std::optional<QString> scanDeskText(const Json& object, const char* key)
{
    const Json* value = json_reader::present(object, key);
    return value ? scanDeskTextOf(*value) : std::nullopt;
}

// A link: cleaned like any text but never cut, since a cut link is another link.
std::optional<QString> scanDeskLink(const Json& object, const char* key)
{
    const Json* value = json_reader::present(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        return scanDeskTextOf(*value);
    }
    QString link = QString::fromStdString(value->get<std::string>());
    link.removeIf([](QChar c) { return isStrippedFromScans(c); });
    return link;
}

// Keeps the value undecoded, since a label may be a plain value or an object with "en" and "ar";
// l10nTextFromRaw tells them apart later. The copy makes the model independent of the parsed
// answer.
std::optional<Json> scanDeskRaw(const Json& object, const char* key)
{
    const Json* value = json_reader::present(object, key);
    return value ? std::optional<Json>(*value) : std::nullopt;
}

std::optional<qint64> scanDeskInteger(const Json& object, const char* key)
{
    const Json* value = json_reader::present(object, key);
    if (!value) {
        return std::nullopt;
    }
    // A missing key is no error, an unreadable value is: by the reading rules 2.5 gives 3 and "12"
    // gives 12, while "abc" refuses the whole card.
    if (const std::optional<qint64> whole = json_reader::lenientInteger(*value)) {
        return whole;
    }
    scanDeskRefuse(key, "is no integer");
}

// Gives a null pointer for a missing key and throws for a wrong shape. The pointer looks into
// `object` and must not outlive it.
const Json* scanDeskObject(const Json& object, const char* key)
{
    const Json* value = json_reader::present(object, key);
    if (value && !value->is_object()) {
        scanDeskRefuse(key, "is no object");
    }
    return value;
}

template <class T, class Read>
std::vector<T> scanDeskList(const Json& object, const char* key, int limit, Read read)
{
    std::vector<T> out;
    const Json* value = json_reader::present(object, key);
    if (!value) {
        return out;
    }
    if (!value->is_array()) {
        scanDeskRefuse(key, "is no list");
    }
    // Checked before memory is reserved or an element is read. With a limit of 64, a list of 64
    // passes and one of 65 refuses the card; it is not cut to fit.
    if (int(value->size()) > limit) {
        scanDeskRefuse(key, "holds more than the card allows");
    }
    out.reserve(value->size());
    for (const Json& item : *value) {
        // One bad element refuses the whole card, so `read` can count on getting an object.
        if (!item.is_object()) {
            scanDeskRefuse(key, "holds an element that is no object");
        }
        out.push_back(read(item));
    }
    return out;
}

ScanBadgeModel scanDeskBadge(const Json& object)
{
    return ScanBadgeModel{scanDeskRaw(object, "label"), scanDeskText(object, "color")};
}

std::optional<ScanBadgeModel> scanDeskBadgeAt(const Json& object, const char* key)
{
    const Json* value = scanDeskObject(object, key);
    return value ? std::optional<ScanBadgeModel>(scanDeskBadge(*value)) : std::nullopt;
}

ScanRowModel scanDeskRow(const Json& object) { return ScanRowModel{scanDeskRaw(object, "label"), scanDeskRaw(object, "value")}; }

ScanIntentModel scanDeskIntent(const Json& object)
{
    return ScanIntentModel{scanDeskText(object, "intent").value_or(QString()), scanDeskRaw(object, "label"),
                           scanDeskLink(object, "uri"), scanDeskText(object, "value")};
}

// Reads the same keys whatever the kind, so a badge or list of the wrong shape refuses the card
// even in a block whose kind is unknown or does not use it.
ScanBlockModel scanDeskBlock(const Json& object)
{
    ScanBlockModel block;
    block.kind = scanDeskText(object, "kind").value_or(QString());
    block.title = scanDeskRaw(object, "title");
    block.value = scanDeskText(object, "value");
    block.metric = scanDeskRaw(object, "metric");
    block.badge = scanDeskBadgeAt(object, "badge");
    block.fields = scanDeskList<ScanRowModel>(object, "fields", kMaxScanBlockLines, scanDeskRow);
    block.intents = scanDeskList<ScanIntentModel>(object, "intents", kMaxScanBlockLines, scanDeskIntent);
    return block;
}

ScanActionModel scanDeskAction(const Json& object)
{
    ScanActionModel action;
    action.kind = scanDeskText(object, "kind").value_or(QString());
    action.label = scanDeskRaw(object, "label");
    action.style = scanDeskText(object, "style");
    action.target = scanDeskText(object, "target");
    action.id = scanDeskInteger(object, "id");
    action.webUrl = scanDeskLink(object, "web_url");
    return action;
}

// An absent value writes no key, so reading the JSON back gives an absent value again and not an
// empty text.
void scanDeskPut(Json& out, const char* key, const std::optional<QString>& value)
{
    if (value) {
        out[key] = value->toStdString();
    }
}

void scanDeskPut(Json& out, const char* key, const std::optional<Json>& value)
{
    if (value) {
        out[key] = *value;
    }
}

// Keeps a missing title apart from an empty one, where l10nTextFromRaw alone would give an empty
// text for both.
std::optional<L10nText> scanDeskOptionalText(const std::optional<Json>& raw)
{
    if (!raw || raw->is_null()) {
        return std::nullopt;
    }
    return l10nTextFromRaw(&*raw);
}

ScanIntent scanDeskIntentNamed(const QString& name)
{
    if (name == QLatin1String("call")) {
        return ScanIntent::call;
    }
    if (name == QLatin1String("email")) {
        return ScanIntent::email;
    }
    if (name == QLatin1String("view_map") || name == QLatin1String("map")) {
        return ScanIntent::viewMap;
    }
    // An unknown or empty name is no error: the contact line keeps its label, value and link and
    // only has no intent.
    return ScanIntent::none;
}

} // namespace

// The message is fixed; the status the back-end sent is kept apart from it, in source().
ScanFormatError::ScanFormatError(QString source)
    : ScanDecodeError("scan response not successful"), m_source(std::move(source))
{
}

const Json& ResponseDataResolver::resolve(const Json& answer)
{
    // The result refers into `answer`, which must outlive it. A top-level "status" is enough to
    // mark an envelope, so {"status": "success"} without an object in "data" throws too, with
    // "success" as its source; a null status is reported as "null".
    if (!answer.is_object() || !answer.contains("status")) {
        return answer;
    }
    const Json& status = answer.at("status");
    const Json* data = json_reader::find(answer, "data");
    if (status.is_string() && status.get<std::string>() == "success" && data && data->is_object()) {
        return *data;
    }
    throw ScanFormatError(scanDeskTextOf(status).value_or(QStringLiteral("null")));
}

QString cleanCardText(const QString& text)
{
    // Most texts are clean and short: kept as they are, without a copy.
    if (text.size() <= kMaxScanTextLength && std::none_of(text.cbegin(), text.cend(), isStrippedFromScans)) {
        return text;
    }
    QString out;
    out.reserve(std::min<qsizetype>(text.size(), kMaxScanTextLength));
    for (const QChar c : text) {
        if (isStrippedFromScans(c)) {
            continue;
        }
        // Tested after the strip, so only kept characters count: 1005 characters with 5 stripped
        // come out as the full 1000.
        if (out.size() == kMaxScanTextLength) {
            break;
        }
        out.append(c);
    }
    // A pair whose halves fall on units 1000 and 1001 has lost its second half here; the first is
    // dropped too, leaving 999. The empty check guards back(), as a text of nothing but stripped
    // characters leaves `out` empty.
    if (!out.isEmpty() && out.back().isHighSurrogate()) {
        out.chop(1);
    }
    return out;
}

L10nText l10nTextFromRaw(const Json* raw)
{
    if (!raw || raw->is_null()) {
        return L10nText{};
    }
    // An object is read by its two language keys, and one without them gives an empty text, not
    // its JSON. A missing "en" becomes empty, while a missing "ar" stays absent.
    if (raw->is_object()) {
        L10nText text;
        if (const Json* en = json_reader::present(*raw, "en")) {
            text.en = scanDeskTextOf(*en).value_or(QString());
        }
        if (const Json* ar = json_reader::present(*raw, "ar")) {
            text.ar = scanDeskTextOf(*ar);
        }
        return text;
    }
    // A plain value counts as English with no Arabic: 12 gives en "12".
    return L10nText{scanDeskTextOf(*raw).value_or(QString()), std::nullopt};
}

Json ScanBadgeModel::toJson() const
{
    Json out = Json::object();
    scanDeskPut(out, "label", label);
    scanDeskPut(out, "color", color);
    return out;
}

std::optional<ScanBadge> ScanBadgeModel::toEntity() const
{
    L10nText text = l10nTextFromRaw(label ? &*label : nullptr);
    if (text.isBlank()) {
        return std::nullopt;
    }
    return ScanBadge{std::move(text), color};
}

Json ScanHeaderModel::toJson() const
{
    Json out = Json::object();
    if (badge) {
        out["badge"] = badge->toJson();
    }
    scanDeskPut(out, "title", title);
    if (status) {
        out["status"] = status->toJson();
    }
    return out;
}

Json ScanRowModel::toJson() const
{
    Json out = Json::object();
    scanDeskPut(out, "label", label);
    scanDeskPut(out, "value", value);
    return out;
}

Json ScanIntentModel::toJson() const
{
    Json out{{"intent", intent.toStdString()}};
    scanDeskPut(out, "label", label);
    scanDeskPut(out, "uri", uri);
    scanDeskPut(out, "value", value);
    return out;
}

Json ScanBlockModel::toJson() const
{
    Json out{{"kind", kind.toStdString()}};
    scanDeskPut(out, "title", title);
    scanDeskPut(out, "value", value);
    scanDeskPut(out, "metric", metric);
    if (badge) {
        out["badge"] = badge->toJson();
    }
    // Both lists are written even when empty; a missing list reads as an empty one, so the two
    // forms mean the same.
    out["fields"] = Json::array();
    for (const ScanRowModel& row : fields) {
        out["fields"].push_back(row.toJson());
    }
    out["intents"] = Json::array();
    for (const ScanIntentModel& line : intents) {
        out["intents"].push_back(line.toJson());
    }
    return out;
}

// The kind, matched exactly, decides which members are used and the rest are ignored: a metric
// block drops its rows, a fields block its badge.
ScanBlock ScanBlockModel::toEntity() const
{
    const auto badgeEntity = [this] { return badge ? badge->toEntity() : std::nullopt; };
    if (kind == QLatin1String("metric")) {
        return ScanMetricBlock{scanDeskOptionalText(title), value.value_or(QString()), scanDeskOptionalText(metric),
                               badgeEntity()};
    }
    if (kind == QLatin1String("fields")) {
        ScanFieldsBlock block;
        block.title = scanDeskOptionalText(title);
        for (const ScanRowModel& row : fields) {
            block.fields.push_back(ScanRow{l10nTextFromRaw(row.label ? &*row.label : nullptr),
                                           l10nTextFromRaw(row.value ? &*row.value : nullptr)});
        }
        for (const ScanIntentModel& line : intents) {
            block.intents.push_back(ScanIntentRow{l10nTextFromRaw(line.label ? &*line.label : nullptr),
                                                  line.value.value_or(QString()), scanDeskIntentNamed(line.intent),
                                                  line.uri});
        }
        return block;
    }
    // Keeps its place in the list but none of its content, so the entity has as many blocks as the
    // card.
    return ScanUnknownBlock{};
}

Json ScanActionModel::toJson() const
{
    Json out{{"kind", kind.toStdString()}};
    scanDeskPut(out, "label", label);
    scanDeskPut(out, "style", style);
    scanDeskPut(out, "target", target);
    if (id) {
        out["id"] = *id;
    }
    scanDeskPut(out, "web_url", webUrl);
    return out;
}

ScanAction ScanActionModel::toEntity() const
{
    L10nText text = l10nTextFromRaw(label ? &*label : nullptr);
    // An absent optional never equals a text, so a missing style, like an unknown one, is
    // secondary.
    const ScanActionStyle shown = style == QStringLiteral("primary") ? ScanActionStyle::primary : ScanActionStyle::secondary;
    if (kind == QLatin1String("open_record")) {
        return ScanOpenRecordAction{std::move(text), shown, target.value_or(QString()), id, webUrl};
    }
    return ScanUnknownAction{std::move(text), shown, webUrl};
}

Json ScanEntryModel::toJson() const
{
    Json out{{"version", version}, {"type", type.toStdString()}};
    if (id) {
        out["id"] = *id;
    }
    if (header) {
        out["header"] = header->toJson();
    }
    out["blocks"] = Json::array();
    for (const ScanBlockModel& block : blocks) {
        out["blocks"].push_back(block.toJson());
    }
    out["actions"] = Json::array();
    for (const ScanActionModel& action : actions) {
        out["actions"].push_back(action.toJson());
    }
    return out;
}

ScanEntry ScanEntryModel::toEntity() const
{
    ScanEntry entry;
    entry.version = version;
    entry.type = type;
    entry.id = id;
    // Without a header the entity's own defaults stand. With one, a missing title becomes empty,
    // and a badge or status with a blank label is left out.
    if (header) {
        entry.header.title = header->title.value_or(QString());
        entry.header.badge = header->badge ? header->badge->toEntity() : std::nullopt;
        entry.header.status = header->status ? header->status->toEntity() : std::nullopt;
    }
    entry.blocks.reserve(blocks.size());
    for (const ScanBlockModel& block : blocks) {
        entry.blocks.push_back(block.toEntity());
    }
    entry.actions.reserve(actions.size());
    for (const ScanActionModel& action : actions) {
        entry.actions.push_back(action.toEntity());
    }
    return entry;
}

QString ScanEntryModel::toString() const
{
    return QStringLiteral("ScanEntryModel(version: %1, type: %2, id: %3, blocks: %4, actions: %5)")
        .arg(version)
        .arg(type, id ? QString::number(*id) : QStringLiteral("null"))
        .arg(blocks.size())
        .arg(actions.size());
}

Json SignedUrlModel::toJson() const
{
    Json out{{"web_url", webUrl.toStdString()}};
    scanDeskPut(out, "expires_at", expiresAt);
    return out;
}

QString SignedUrlModel::toString() const
{
    // A text that QUrl cannot parse prints an empty host.
    return QStringLiteral("SignedUrlModel(host: %1, expiresAt: %2)")
        .arg(QUrl(webUrl).host(), expiresAt.value_or(QStringLiteral("null")));
}

ScanEntryModel ScanEntryModelMapper::fromMap(const Json& answer)
{
    // Runs on the whole answer before anything else, since resolving may already write out a
    // nested status as text. An envelope uses one of the 16 levels, leaving 15 for the card.
    if (!scanDeskWithinDepth(answer, kMaxScanCardDepth)) {
        throw ScanDecodeError("scan card nests deeper than the card allows");
    }
    const Json& card = ResponseDataResolver::resolve(answer);
    // The resolver hands a list or plain value through unchanged, so the shape is checked here.
    if (!card.is_object()) {
        throw ScanDecodeError("scan card is no object");
    }
    ScanEntryModel model;
    model.version = scanDeskInteger(card, "version").value_or(1);
    model.type = scanDeskText(card, "type").value_or(QString());
    model.id = scanDeskInteger(card, "id");
    // A missing header stays absent, while {} gives a header with three absent parts.
    if (const Json* header = scanDeskObject(card, "header")) {
        model.header = ScanHeaderModel{scanDeskBadgeAt(*header, "badge"), scanDeskText(*header, "title"),
                                       scanDeskBadgeAt(*header, "status")};
    }
    model.blocks = scanDeskList<ScanBlockModel>(card, "blocks", kMaxScanBlocks, scanDeskBlock);
    model.actions = scanDeskList<ScanActionModel>(card, "actions", kMaxScanActions, scanDeskAction);
    return model;
}

SignedUrlModel SignedUrlModelMapper::fromMap(const Json& answer)
{
    const Json& link = ResponseDataResolver::resolve(answer);
    if (!link.is_object()) {
        throw ScanDecodeError("signed link answer is no object");
    }
    // A missing link is left empty and not refused here; signedLinkOf in the repository turns it
    // away. The expiry is kept as text and not parsed.
    return SignedUrlModel{scanDeskLink(link, "web_url").value_or(QString()), scanDeskText(link, "expires_at")};
}

} // namespace zarvo
