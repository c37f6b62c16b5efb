/*
 * Converts between database rows and session entities in both directions; most of the code decodes
 * the JSON text columns of a tenant row. Solutions, function type, departments and per-tenant user
 * are first read straight from the text with a cursor, and a text the cursor cannot settle is
 * decoded again through a Json document. Both paths must give the same value, so a rule changed in
 * one has to change in the other. Decoded columns are kept per thread, keyed by their text. A
 * refused value empties its column and logs a warning instead of failing the row.
 */
#include "core/app_session/data/session_mappers.h"

#include "core/app_session/domain/json_fields.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/helpers/json_reader.h"
#include "core/logging/logger.h"

#include <QHash>

namespace zarvo {

namespace {
// Broken text can come back as a discarded value, which is neither array nor object. The kind
// check after each call of this function therefore covers unparsable text as well.
Json parse(const QString& text)
{
    return json_reader::parse(text.toUtf8());
}

// A stored column that no longer decodes reads as empty; the log says why.
void undecoded(const char* column, const std::exception& error)
{
    logger().warning(QStringLiteral("The stored ") + QString::fromLatin1(column) + QStringLiteral(" does not decode: ")
                     + QString::fromUtf8(error.what()));
}

// Absent and null both read as none; any other kind than text throws. The callers catch that
// around the whole column, so one wrong field empties the column rather than the field.
std::optional<QString> textOrNone(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        throw JsonMappingException(QStringLiteral("not a text"));
    }
    return QString::fromStdString(it->get<std::string>());
}

// Stricter than JSON's idea of a number: 5 gives 5, while 5.0 and "5" throw. An integer for which
// integralOf has no qint64 to give throws too.
std::optional<qint64> integerOrNone(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    const std::optional<qint64> whole = it->is_number_integer() ? json_reader::integralOf(*it) : std::nullopt;
    if (!whole) {
        throw JsonMappingException(QStringLiteral("not an integer"));
    }
    return whole;
}

// Takes whole numbers as well as fractions, so a latitude stored as 24 reads as 24.0.
std::optional<double> realOrNone(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_number()) {
        throw JsonMappingException(QStringLiteral("not a number"));
    }
    return it->get<double>();
}
} // namespace

namespace session_columns {

// `alike` is a list expected to resemble this one, offered so that equal names can be shared. It
// must not influence which names are returned, since the caller caches the result by text alone.
QStringList decodePermissions(const QString& text, const QStringList& alike)
{
    // The longest column, read on every snapshot: straight from the text,
    // its names shared with the lists read before.
    thread_local json_reader::KnownTexts known;
    if (std::optional<QStringList> texts = json_reader::textList(text, known, alike)) {
        return std::move(*texts);
    }
    // Reached when textList gives no answer. Here elements that are not text are skipped and a
    // non-array gives an empty list, without a log line.
    QStringList permissions;
    const Json json = parse(text);
    if (!json.is_array()) {
        return permissions;
    }
    // The element count is an upper bound, as skipped elements leave some of the room unused.
    permissions.reserve(qsizetype(json.size()));
    for (const Json& element : json) {
        if (element.is_string()) {
            // get_ref reads the parser's string in place, saving a copy before the conversion.
            permissions << QString::fromStdString(element.get_ref<const std::string&>());
        }
    }
    return permissions;
}

// Two levels of tolerance: an element that is not an object is skipped, but an object that fromMap
// refuses empties the whole list.
TenantSolutions solutionsFromJson(const Json& array)
{
    TenantSolutions solutions;
    if (!array.is_array()) {
        return solutions;
    }
    try {
        for (const Json& element : array) {
            if (element.is_object()) {
                solutions.push_back(TenantSolution::fromMap(element));
            }
        }
    } catch (const std::exception& error) {
        undecoded("tenant solutions", error);
        // Returns a fresh list, not `solutions`, which may already hold the elements before the
        // refused one.
        return {};
    }
    return solutions;
}

TenantSolutions solutionsFromDocument(const QString& text) { return solutionsFromJson(parse(text)); }

// A text that is not an object reads as none silently; an object that fromMap refuses reads as
// none with a warning.
std::optional<FunctionTypeOption> functionTypeFromDocument(const QString& text)
{
    const Json json = parse(text);
    if (!json.is_object()) {
        return std::nullopt;
    }
    try {
        return FunctionTypeOption::fromMap(json);
    } catch (const std::exception& error) {
        undecoded("function type", error);
        return std::nullopt;
    }
}

} // namespace session_columns

namespace {

using json_reader::TextCursor;
using Kind = TextCursor::Kind;

// The cursor could not read the text as the document would: the document
// decides.
struct LeftToDocument {};

// Turns a failed cursor call into an exception that unwinds through the nested readers to
// readStraight. Whatever was half built is dropped there, so wrap each cursor read whose failure
// would otherwise go unnoticed.
void need(bool read)
{
    if (!read) {
        throw LeftToDocument{};
    }
}

// The value at the cursor as a document, for a rule that reads it whole
// (a value of an unusual kind).
Json documentAt(TextCursor& cursor)
{
    QStringView raw;
    // Passes the cursor over the value and captures its raw text in one step, so the cursor
    // already stands behind the value when the rule examines it.
    need(cursor.skipValue(&raw));
    Json value = json_reader::parse(json_reader::utf8Of(raw));
    // A slice that does not parse means the text itself is broken, which is for the document path
    // to answer.
    need(!value.is_discarded());
    return value;
}

// The known keys of one object, each read once: the document keeps the last
// of a repeated key, and such a text is left to it.
class KnownKeys {
public:
    void mark(int key)
    {
        // One bit per key: key 2 has mask 4, and a second mark of it finds that bit set and gives
        // up the straight read. In {"key":"a","key":"b"} the second "key" thus sends the text to
        // the document, which keeps "b".
        need((m_seen & (1u << key)) == 0);
        m_seen |= 1u << key;
    }

private:
    // Key numbers must stay below the bit width of unsigned, as a larger shift is undefined. The
    // highest in use is 7, in featuresAt.
    unsigned m_seen = 0;
};

// The mapping rules of json_fields, read at the cursor.
std::optional<QString> textField(TextCursor& cursor, const char* key)
{
    // Null and text are handled here without building a document. Other kinds go to
    // json_fields::toText, so that its conversion or refusal applies exactly as on the document
    // path.
    switch (cursor.peek()) {
    case Kind::null: need(cursor.readNull()); return std::nullopt;
    case Kind::text: {
        QString value;
        need(cursor.readText(value));
        return value;
    }
    default: return json_fields::toText(documentAt(cursor), key);
    }
}

// Works as textField does, with the cheap cases for null and flag and json_fields::toFlag deciding
// the rest.
std::optional<bool> flagField(TextCursor& cursor, const char* key)
{
    switch (cursor.peek()) {
    case Kind::null: need(cursor.readNull()); return std::nullopt;
    case Kind::flag: {
        bool value = false;
        need(cursor.readFlag(value));
        return value;
    }
    default: return json_fields::toFlag(documentAt(cursor), key);
    }
}

// An object kept as the document holds it (a repeated key keeps its first
// place and its last value, as the parser's own insertion does).
Json objectAt(TextCursor& cursor)
{
    need(cursor.enterObject());
    Json map = Json::object();
    // Localised names: a few languages.
    map.get_ref<Json::object_t&>().reserve(4);
    QStringView key;
    // One buffer serves all text members. `text` may view into it, so it is converted to UTF-8
    // before the next read can overwrite it.
    QString scratch;
    while (cursor.nextMember(key)) {
        // Finds or inserts the key, which gives the order described above: ar=x, en=y, ar=z ends
        // as ar=z, en=y. The reference must not be kept past this turn of the loop, because a
        // later insertion can move the stored values.
        Json& value = map[json_reader::utf8Of(key)];
        if (cursor.peek() == Kind::text) {
            QStringView text;
            need(cursor.readText(text, scratch));
            value = json_reader::utf8Of(text);
        } else {
            value = documentAt(cursor);
        }
    }
    // nextMember answers false both at the closing brace and on an error, so the loop's end alone
    // does not prove that the object was read.
    need(!cursor.failed());
    return map;
}

// An object under `key` at the cursor: `absent` for null, `read` for an
// object, refused (as json_fields::expectObject refuses) for anything else.
template <class T, class Read>
T nestedObject(TextCursor& cursor, const char* key, T absent, Read read)
{
    // `read` runs with the cursor still in front of the opening brace and has to enter the object
    // itself.
    switch (cursor.peek()) {
    case Kind::null: need(cursor.readNull()); return absent;
    case Kind::object: return read(cursor);
    default: json_fields::expectObject(documentAt(cursor), key); return absent;
    }
}

// json_fields::objectOrEmpty at the cursor.
Json objectField(TextCursor& cursor, const char* key) { return nestedObject(cursor, key, Json::object(), &objectAt); }

// The switches of the function type and of its shipping methods, by key
// (each key's place in its table is its bit in KnownKeys).
struct FeatureFlag {
    const char* key;
    // A pointer to the member to fill, so that one loop over the table replaces a branch for each
    // key. The optional keeps a missing switch apart from one set to false.
    std::optional<bool> FunctionTypeFeatures::*flag;
};
// The position of a row is its bit, and repeated keys are detected by it. A key added here also
// has to be known to FunctionTypeOption::fromMap, or the straight and the document path would give
// different features.
constexpr FeatureFlag kFeatureFlags[] = {
    {"has_pin_code", &FunctionTypeFeatures::hasPinCode},
    {"allow_order_delivery", &FunctionTypeFeatures::allowOrderDelivery},
    {"pos_enabled", &FunctionTypeFeatures::posEnabled},
    {"allow_source_location", &FunctionTypeFeatures::allowSourceLocation},
    {"allow_fulfilling_order", &FunctionTypeFeatures::allowFulfillingOrder},
};
// The same scheme for features that are text; their bits start after those of the flags.
struct FeatureText {
    const char* key;
    std::optional<QString> FunctionTypeFeatures::*text;
};
constexpr FeatureText kFeatureTexts[] = {
    {"inventory_handling", &FunctionTypeFeatures::inventoryHandling},
    {"on_site_delivery_visibility", &FunctionTypeFeatures::onSiteDeliveryVisibility},
};
struct ShippingFlag {
    const char* key;
    // A plain bool, unlike the feature flags: a missing or null method cannot be told from one
    // that is off.
    bool ShippingMethodsAvailability::*flag;
};
constexpr ShippingFlag kShippingFlags[] = {
    {"store_pickup", &ShippingMethodsAvailability::storePickup},
    {"home_delivery", &ShippingMethodsAvailability::homeDelivery},
    {"on_site_delivery", &ShippingMethodsAvailability::onSiteDelivery},
};

// The entry of `table` named `key`, its place marked known; null for another key.
template <class Entry, size_t N>
const Entry* entryOf(const Entry (&table)[N], QStringView key, KnownKeys& known, int firstBit)
{
    // Marking happens on a match, so a repeated known key throws LeftToDocument from here. With
    // firstBit 5, the second row of a table takes bit 6.
    for (size_t i = 0; i < N; ++i) {
        if (key == QLatin1String(table[i].key)) {
            known.mark(firstBit + int(i));
            return &table[i];
        }
    }
    return nullptr;
}

// Each member of the object at the cursor offered to `member`, which reads
// its value and answers true, or answers false and the value is passed over.
template <class Member>
void readObject(TextCursor& cursor, Member member)
{
    // The contract for `member` is strict: true means it has consumed the value, false means it
    // has not touched it. Breaking it would leave the cursor in the wrong place for the next key.
    need(cursor.enterObject());
    // Fresh for each object, so a nested object may use the same key names and bits as the one
    // around it.
    KnownKeys known;
    QStringView key;
    while (cursor.nextMember(key)) {
        if (!member(key, known)) {
            // Unknown keys are skipped without being marked; repeating one changes no result.
            need(cursor.skipValue());
        }
    }
    need(!cursor.failed());
}

// Each element of the list at the cursor that is an object offered to
// `object`; other elements are passed over.
template <class Object>
void readObjects(TextCursor& cursor, Object object)
{
    // A text that is not a list fails here and is left to the document path, which answers an
    // empty list.
    need(cursor.enterList());
    while (cursor.nextElement()) {
        if (cursor.peek() == Kind::object) {
            // `object` receives no argument: it reads through the cursor it captured and must
            // consume the whole element.
            object();
        } else {
            need(cursor.skipValue());
        }
    }
    // As in readObject, the end of the loop may be an error, which is told apart here.
    need(!cursor.failed());
}

ShippingMethodsAvailability shippingAt(TextCursor& cursor)
{
    ShippingMethodsAvailability shipping;
    readObject(cursor, [&](QStringView key, KnownKeys& known) {
        const ShippingFlag* flag = entryOf(kShippingFlags, key, known, 0);
        if (flag) {
            // A null value reads as false, because the target has no third state.
            shipping.*(flag->flag) = flagField(cursor, flag->key).value_or(false);
        }
        return flag != nullptr;
    });
    return shipping;
}

FunctionTypeFeatures featuresAt(TextCursor& cursor)
{
    FunctionTypeFeatures features;
    // The three groups share one set of bits: five flags take 0 to 4, two texts take 5 and 6, and
    // the shipping object takes 7. Deriving the offsets from the table sizes keeps them apart when
    // a row is added.
    constexpr int kTextsBit = int(std::size(kFeatureFlags));
    constexpr int kShippingBit = kTextsBit + int(std::size(kFeatureTexts));
    readObject(cursor, [&](QStringView key, KnownKeys& known) {
        if (const FeatureFlag* flag = entryOf(kFeatureFlags, key, known, 0)) {
            features.*(flag->flag) = flagField(cursor, flag->key);
        } else if (const FeatureText* text = entryOf(kFeatureTexts, key, known, kTextsBit)) {
            features.*(text->text) = textField(cursor, text->key);
        } else if (key == u"available_shipping_methods") {
            known.mark(kShippingBit);
            // Absent and null both leave this none, while an object, even an empty one, gives a
            // present value.
            features.availableShippingMethods =
                nestedObject(cursor, "available_shipping_methods", std::optional<ShippingMethodsAvailability>{},
                             [](TextCursor& at) { return std::optional<ShippingMethodsAvailability>(shippingAt(at)); });
        } else {
            return false;
        }
        return true;
    });
    return features;
}

FunctionTypeOption functionTypeAt(TextCursor& cursor)
{
    // Kept optional until the object has been read to its end, since the members may come in any
    // order.
    std::optional<QString> typeKey;
    std::optional<Json> label;
    FunctionTypeFeatures features;
    readObject(cursor, [&](QStringView key, KnownKeys& known) {
        if (key == u"key") {
            known.mark(0);
            typeKey = textField(cursor, "key");
        } else if (key == u"label") {
            known.mark(1);
            label = objectField(cursor, "label");
        } else if (key == u"features") {
            known.mark(2);
            features = nestedObject(cursor, "features", FunctionTypeFeatures{}, &featuresAt);
        } else {
            return false;
        }
        return true;
    });
    // A null "key" counts as missing, because textField gives none for it. The exception refuses
    // the whole function type, not just this field.
    if (!typeKey) {
        throw JsonMappingException(QStringLiteral("\"key\" is required"));
    }
    // A missing label becomes an empty object, the same as a null one through objectField.
    return FunctionTypeOption{std::move(*typeKey), label ? std::move(*label) : Json::object(), std::move(features)};
}

TenantSolutions solutionsAt(TextCursor& cursor)
{
    TenantSolutions solutions;
    // Merely a starting capacity; a longer list still grows.
    solutions.reserve(8);
    readObjects(cursor, [&] {
        std::optional<QString> solutionKey;
        std::optional<Json> name;
        readObject(cursor, [&](QStringView key, KnownKeys& known) {
            if (key == u"key") {
                known.mark(0);
                solutionKey = textField(cursor, "key");
            } else if (key == u"name") {
                known.mark(1);
                name = objectField(cursor, "name");
            } else {
                return false;
            }
            return true;
        });
        // A single solution without a key refuses the list as a whole, matching solutionsFromJson.
        if (!solutionKey) {
            throw JsonMappingException(QStringLiteral("\"key\" is required"));
        }
        solutions.push_back(TenantSolution{std::move(*solutionKey), name ? std::move(*name) : Json::object()});
    });
    return solutions;
}

// Follows the rules of departmentsFromDocument: elements that are not objects are skipped, an
// object that breaks a rule empties the list.
std::vector<DepartmentEntity> departmentsAt(TextCursor& cursor)
{
    std::vector<DepartmentEntity> departments;
    readObjects(cursor, [&] {
        std::optional<qint64> id;
        std::optional<QString> name;
        bool leader = false;
        readObject(cursor, [&](QStringView key, KnownKeys& known) {
            if (key == u"id") {
                known.mark(0);
                // A value of another kind is passed over rather than refused on the spot, leaving
                // the id as none for the check after the object. A number that is not a whole one
                // ends there too.
                if (cursor.peek() == Kind::number) {
                    need(cursor.readInteger(id));
                } else {
                    need(cursor.skipValue());
                }
            } else if (key == u"name") {
                known.mark(1);
                if (cursor.peek() == Kind::text) {
                    name.emplace();
                    need(cursor.readText(*name));
                } else {
                    need(cursor.skipValue());
                }
            } else if (key == u"is_leader") {
                known.mark(2);
                switch (cursor.peek()) {
                // Null keeps the default, so the department has no leader flag set.
                case Kind::null: need(cursor.readNull()); break;
                case Kind::flag: need(cursor.readFlag(leader)); break;
                // Thrown at once, so this message comes before the one about a missing id or name.
                // departmentsFromDocument gives it the same precedence.
                default: throw JsonMappingException(QStringLiteral("\"is_leader\" is not a flag"));
                }
            } else {
                return false;
            }
            return true;
        });
        // Waits for the end of the object because id and name can stand in any order.
        if (!id || !name) {
            throw JsonMappingException(QStringLiteral("a department needs its id and name"));
        }
        departments.push_back(DepartmentEntity{*id, std::move(*name), leader});
    });
    return departments;
}

// textOrNone and integerOrNone, at the cursor.
std::optional<QString> strictText(TextCursor& cursor)
{
    // Offers no conversion through json_fields: a number where text is expected is refused, as
    // textOrNone does.
    switch (cursor.peek()) {
    case Kind::null: need(cursor.readNull()); return std::nullopt;
    case Kind::text: {
        QString value;
        need(cursor.readText(value));
        return value;
    }
    default: throw JsonMappingException(QStringLiteral("not a text"));
    }
}

std::optional<qint64> strictInteger(TextCursor& cursor)
{
    switch (cursor.peek()) {
    case Kind::null: need(cursor.readNull()); return std::nullopt;
    case Kind::number: {
        std::optional<qint64> whole;
        need(cursor.readInteger(whole));
        // readInteger can succeed on a number and still give no whole value, as for 7.5. That case
        // leaves the switch and shares the refusal with the other kinds.
        if (whole) {
            return whole;
        }
        break;
    }
    default: break;
    }
    throw JsonMappingException(QStringLiteral("not an integer"));
}

session_columns::PerTenantUser perTenantUserAt(TextCursor& cursor)
{
    session_columns::PerTenantUser user;
    readObject(cursor, [&](QStringView key, KnownKeys& known) {
        if (key == u"user_id") {
            known.mark(0);
            // A missing or null id becomes 0, so 0 here stands for no id.
            user.userId = strictInteger(cursor).value_or(0);
        } else if (key == u"employee_id_number") {
            known.mark(1);
            user.employeeIdNumber = strictText(cursor);
        } else if (key == u"role") {
            known.mark(2);
            user.role = strictText(cursor);
        } else {
            return false;
        }
        return true;
    });
    return user;
}

// `read` over the whole of `text`: its value, `refused` when a mapping rule
// refuses a value (as the document's decoder answers then, and with the
// same log line naming the `column`), none when the text is left to the
// document.
template <class T, class Read>
std::optional<T> readStraight(QStringView text, const char* column, T refused, Read read)
{
    // Distinguishes three outcomes. A value or `refused` comes back present and is final; none
    // asks the caller to decode the text again through the document.
    try {
        TextCursor cursor(text);
        T value = read(cursor);
        // Text left over behind a complete value, as in "[] x", means this is not one JSON value,
        // so the result is discarded and the document decides.
        return cursor.atEnd() ? std::optional<T>(std::move(value)) : std::nullopt;
    } catch (const LeftToDocument&) {
        // Nothing is logged here, because the document path does its own logging.
        return std::nullopt;
    } catch (const JsonMappingException& error) {
        undecoded(column, error);
        // For solutions text [{"name":{}}] the missing key throws, the warning is written once and
        // a present, empty list is returned, so the document path does not run and log a second
        // time.
        return refused;
    }
}

} // namespace

namespace session_columns {

std::optional<TenantSolutions> solutionsStraight(QStringView text)
{
    return readStraight(text, "tenant solutions", TenantSolutions{}, &solutionsAt);
}

// The two optionals mean different things: an outer none leaves the text to the document, while an
// inner none is the final answer for a refused function type.
std::optional<std::optional<FunctionTypeOption>> functionTypeStraight(QStringView text)
{
    return readStraight(text, "function type", std::optional<FunctionTypeOption>{},
                        [](TextCursor& cursor) { return std::optional<FunctionTypeOption>(functionTypeAt(cursor)); });
}

TenantSolutions decodeSolutions(const QString& text)
{
    // Tests whether there is an answer, not whether the list has elements; an empty list is
    // returned as it is.
    if (std::optional<TenantSolutions> solutions = solutionsStraight(text)) {
        return std::move(*solutions);
    }
    return solutionsFromDocument(text);
}

std::optional<FunctionTypeOption> decodeFunctionType(const std::optional<QString>& text)
{
    // Null and empty text both mean that no type is stored, and neither is logged.
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    if (std::optional<std::optional<FunctionTypeOption>> type = functionTypeStraight(*text)) {
        // Moves out the inner optional, which may itself be none after a refusal.
        return std::move(*type);
    }
    return functionTypeFromDocument(*text);
}

std::vector<DepartmentEntity> departmentsFromDocument(const QString& text)
{
    std::vector<DepartmentEntity> departments;
    const Json json = parse(text);
    if (!json.is_array()) {
        return departments;
    }
    for (const Json& element : json) {
        // Skipped in silence, whereas a faulty object below discards the whole list.
        if (!element.is_object()) {
            continue;
        }
        const auto id = element.find("id");
        const auto name = element.find("name");
        const auto leader = element.find("is_leader");
        // Gives 3 for an id of 3, and none for "3", 3.5 or a missing id, which the check below
        // then refuses.
        const std::optional<qint64> departmentId =
            id != element.end() && id->is_number_integer() ? json_reader::integralOf(*id) : std::nullopt;
        // Absent and null are accepted as not a leader; any other value that is not a flag is
        // refused.
        const bool leaderRefused = leader != element.end() && !leader->is_null() && !leader->is_boolean();
        if (!departmentId || name == element.end() || !name->is_string() || leaderRefused) {
            // The exception is built just to carry its text to the log and is not thrown. The
            // wording must match departmentsAt, so that both paths log the same line.
            undecoded("departments", JsonMappingException(leaderRefused ? QStringLiteral("\"is_leader\" is not a flag")
                                                                        : QStringLiteral("a department needs its id and name")));
            return {};
        }
        departments.push_back(DepartmentEntity{*departmentId, QString::fromStdString(name->get<std::string>()),
                                               leader != element.end() && leader->is_boolean() && leader->get<bool>()});
    }
    return departments;
}

PerTenantUser perTenantUserFromDocument(const QString& text)
{
    PerTenantUser user;
    const Json json = parse(text);
    if (!json.is_object()) {
        return user;
    }
    try {
        // Each of the three fields may be missing; a missing id becomes 0.
        user.userId = integerOrNone(json, "user_id").value_or(0);
        user.employeeIdNumber = textOrNone(json, "employee_id_number");
        user.role = textOrNone(json, "role");
    } catch (const std::exception& error) {
        undecoded("per-tenant user", error);
        // `user` can be partly filled at this point: with a user_id of 7 and a numeric role, 7 has
        // been assigned before the role throws. A new value keeps the column all or nothing.
        return PerTenantUser{};
    }
    return user;
}

// This column has no straight path and is read through the document each time it is decoded. The
// user id and email of a location are not taken from this JSON; LocationRowToEntity fills them
// from a row.
std::optional<LocationEntity> decodeLocationJson(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    const Json json = parse(*text);
    if (!json.is_object()) {
        return std::nullopt;
    }
    try {
        LocationEntity location;
        const std::optional<qint64> id = integerOrNone(json, "id");
        const std::optional<QString> nameAr = textOrNone(json, "nameAr");
        const std::optional<QString> nameEn = textOrNone(json, "nameEn");
        // A location missing its id or either name reads as none without a warning. One where such
        // a field is of the wrong kind has already thrown and is logged below.
        if (!id || !nameAr || !nameEn) {
            return std::nullopt;
        }
        location.id = *id;
        location.nameAr = *nameAr;
        location.nameEn = *nameEn;
        location.storeCode = textOrNone(json, "storeCode");
        location.telephone = textOrNone(json, "telephone");
        location.cityId = integerOrNone(json, "cityId");
        location.latitude = realOrNone(json, "latitude");
        location.longitude = realOrNone(json, "longitude");
        location.districtId = integerOrNone(json, "districtId");
        location.streetId = integerOrNone(json, "streetId");
        const auto active = json.find("isActive");
        // A wrong kind here also ends in none without a log line, unlike the fields read through
        // the helpers.
        if (active != json.end() && !active->is_null() && !active->is_boolean()) {
            return std::nullopt;
        }
        // Active unless the JSON says false: absent and null both count as true. The test before
        // this one guarantees that get<bool> meets a flag.
        location.isActive = active == json.end() || active->is_null() || active->get<bool>();
        location.type = textOrNone(json, "type");
        // The entity's code is not optional, so a missing one becomes an empty text.
        location.code = textOrNone(json, "code").value_or(QString());
        location.addressText = textOrNone(json, "addressText");
        return location;
    } catch (const std::exception& error) {
        undecoded("location", error);
        return std::nullopt;
    }
}

std::optional<std::vector<DepartmentEntity>> departmentsStraight(QStringView text)
{
    return readStraight(text, "departments", std::vector<DepartmentEntity>{}, &departmentsAt);
}

std::optional<PerTenantUser> perTenantUserStraight(QStringView text)
{
    return readStraight(text, "per-tenant user", PerTenantUser{}, &perTenantUserAt);
}

std::vector<DepartmentEntity> decodeDepartments(const QString& text)
{
    if (std::optional<std::vector<DepartmentEntity>> departments = departmentsStraight(text)) {
        return std::move(*departments);
    }
    return departmentsFromDocument(text);
}

// Null or empty text gives the default user without parsing. TenantRowToEntity then falls back to
// the row's own role and employee columns.
PerTenantUser decodePerTenantUser(const std::optional<QString>& text)
{
    if (!text || text->isEmpty()) {
        return PerTenantUser{};
    }
    if (std::optional<PerTenantUser> user = perTenantUserStraight(*text)) {
        return std::move(*user);
    }
    return perTenantUserFromDocument(*text);
}

} // namespace session_columns

namespace UserRowToEntity {
// The values are positional, so their order has to follow the fields of UserInfo.
UserInfo toEntity(const UserData& row) { return UserInfo{row.userId, row.name, row.email, row.phoneNumber}; }
} // namespace UserRowToEntity

namespace LocationRowToEntity {
// Copies column by column with no decoding. A field added to LocationEntity needs a line here and
// one in LocationEntityToCompanion, or it is lost on the way through the table.
LocationEntity toEntity(const LocationData& row)
{
    LocationEntity location;
    location.id = row.locationId;
    location.nameAr = row.nameAr;
    location.nameEn = row.nameEn;
    location.storeCode = row.storeCode;
    location.telephone = row.telephone;
    location.cityId = row.cityId;
    location.latitude = row.latitude;
    location.longitude = row.longitude;
    location.districtId = row.districtId;
    location.streetId = row.streetId;
    location.isActive = row.isActive;
    location.type = row.type;
    location.code = row.code;
    location.addressText = row.addressText;
    location.locationUserId = row.locationUserId;
    location.email = row.email;
    return location;
}
} // namespace LocationRowToEntity

namespace {
// Decoding the JSON columns is most of the cost of reading a snapshot, and
// the snapshot is read again after every change while the tenant rows
// rarely change: decoded columns are kept by their text, a few hundred per
// thread.
template <class T>
class DecodedColumns {
public:
    // Answers a copy, so the caller may change its value without touching the cache. `decode` must
    // depend on the text alone for its content, since later calls with the same text skip it.
    template <class Decode>
    T get(const QString& text, Decode decode)
    {
        // One lookup (a long text is hashed once): a text seen before finds
        // its value, a new one an empty slot.
        std::optional<T>& slot = m_values[text];
        // An empty slot means not decoded yet. Because of the extra optional, a column whose
        // decoded value is none is still remembered and not decoded again.
        if (!slot) {
            // The size already counts the slot just added. With 256 texts kept, the next new one
            // makes 257, and the table is emptied and starts again with that text alone.
            if (m_values.size() > kLimit) {
                // Refilled without growing (and rehashing) step by step.
                m_values.clear();
                // `slot` refers into the cleared table and is no longer valid, which is why this
                // branch looks the text up anew and returns by itself.
                m_values.reserve(kLimit + 1);
                return *(m_values[text] = decode(text));
            }
            slot = decode(text);
        }
        return *slot;
    }
    // For nullable columns. Null is decoded directly and not cached; a present text is cached by
    // its content and wrapped again, because these decoders take an optional.
    template <class Decode>
    T get(const std::optional<QString>& text, Decode decode)
    {
        return text ? get(*text, [&decode](const QString& present) { return decode(std::optional<QString>(present)); })
                    : decode(std::nullopt);
    }

private:
    // Counts distinct texts in one cache, and each column in TenantRowToEntity has its own.
    static constexpr qsizetype kLimit = 256;
    QHash<QString, std::optional<T>> m_values;
};
} // namespace

namespace TenantRowToEntity {
TenantEntity toEntity(const TenantData& row)
{
    using namespace session_columns;
    // thread_local gives each thread its own caches, so no lock is needed. The columns need
    // separate ones because the same text decodes to different types: "[]" is an empty list of
    // permissions, departments or solutions.
    thread_local DecodedColumns<QStringList> permissions;
    thread_local DecodedColumns<std::vector<DepartmentEntity>> departments;
    thread_local DecodedColumns<TenantSolutions> solutions;
    thread_local DecodedColumns<std::optional<FunctionTypeOption>> functionTypes;
    thread_local DecodedColumns<std::optional<LocationEntity>> locations;
    thread_local DecodedColumns<PerTenantUser> users;
    TenantEntity tenant;
    tenant.id = row.tenantId;
    tenant.domain = row.domain;
    tenant.companyNameAr = row.companyNameAr;
    tenant.companyNameEn = row.companyNameEn;
    tenant.companyDomain = row.companyDomain;
    tenant.companyTelephone = row.companyTelephone;
    tenant.secondaryColor = row.secondaryColor;
    tenant.primaryColor = row.primaryColor;
    tenant.gradientStartColor = row.gradientStartColor;
    tenant.gradientEndColor = row.gradientEndColor;
    tenant.logoArPath = row.logoArPath;
    tenant.logoEnPath = row.logoEnPath;
    tenant.logoSquarePath = row.logoSquarePath;
    tenant.vatNumber = row.vatNumber;
    tenant.commercialRegistration = row.commercialRegistration;
    // A changed list mostly keeps the names of the one it replaces, in place.
    thread_local QHash<QString, QStringList> previousPermissions;
    // Must come before the reference below is taken, as clearing the table afterwards would leave
    // it dangling.
    if (previousPermissions.size() > 256) {
        previousPermissions.clear();
    }
    // A tenant not met before gets an empty list. The reference stays valid to its last use
    // because nothing in between inserts into this table.
    QStringList& previous = previousPermissions[row.tenantId];
    // The lambda runs when the text is not in the cache; otherwise the kept list is returned and
    // `previous` is not consulted.
    tenant.permissions = permissions.get(row.permissionJson,
                                         [&previous](const QString& text) { return decodePermissions(text, previous); });
    // Updated after the decoding has used the old list. The assignment is cheap, as a QStringList
    // shares its data until one copy is changed.
    previous = tenant.permissions;
    tenant.departments = departments.get(row.departmentsJson, &decodeDepartments);
    tenant.solutions = solutions.get(row.solutionsJson, &decodeSolutions);
    tenant.functionType = functionTypes.get(row.functionTypeJson, &decodeFunctionType);
    tenant.location = locations.get(row.locationJson, &decodeLocationJson);
    // The per-tenant JSON carries three values that have no type of their own in the entity, so
    // they are spread over it here.
    const PerTenantUser user = users.get(row.userJson, &decodePerTenantUser);
    tenant.userId = user.userId;
    // The JSON value wins and the row's column is the fallback. The test is for presence, so an
    // empty text in the JSON still replaces the column; the employee number follows the same rule.
    tenant.role = user.role ? user.role : row.role;
    tenant.employeId = user.employeeIdNumber ? user.employeeIdNumber : row.employeId;
    return tenant;
}
} // namespace TenantRowToEntity

namespace UserEntityToCompanion {
// The reverse of UserRowToEntity, setting the same four columns.
UserCompanion toCompanion(const UserInfo& user)
{
    UserCompanion companion;
    companion.userId = user.id;
    companion.name = user.name;
    companion.email = user.email;
    companion.phoneNumber = user.phoneNumber;
    return companion;
}
} // namespace UserEntityToCompanion

namespace LocationEntityToCompanion {
// The user id and email of the binding come as arguments, because a location decoded from a
// tenant's JSON does not carry them.
LocationCompanion toCompanion(const LocationEntity& location, const std::optional<QString>& email, qint64 locationUserId)
{
    LocationCompanion companion;
    companion.locationId = location.id;
    companion.nameAr = location.nameAr;
    companion.nameEn = location.nameEn;
    companion.storeCode = location.storeCode;
    companion.telephone = location.telephone;
    companion.cityId = location.cityId;
    companion.latitude = location.latitude;
    companion.longitude = location.longitude;
    companion.districtId = location.districtId;
    companion.streetId = location.streetId;
    companion.isActive = location.isActive;
    companion.type = location.type;
    companion.code = location.code;
    companion.addressText = location.addressText;
    // Taken from the argument; a locationUserId in the entity is ignored.
    companion.locationUserId = locationUserId;
    // A given email wins, and without one the location's own is kept, so passing none does not
    // erase it.
    companion.email = email ? email : location.email;
    return companion;
}
} // namespace LocationEntityToCompanion

namespace TenantEntityToCompanion {
TenantCompanion toCompanion(const TenantEntity& tenant)
{
    // insert takes its columns by position and many are of the same type, so a swapped pair would
    // compile. The remaining columns are assigned by name below.
    TenantCompanion companion = TenantCompanion::insert(
        tenant.id, tenant.domain, tenant.companyNameAr, tenant.companyNameEn, tenant.companyDomain,
        tenant.secondaryColor, tenant.primaryColor, tenant.gradientStartColor, tenant.gradientEndColor,
        tenant.logoSquarePath);
    companion.companyTelephone = tenant.companyTelephone;
    companion.role = tenant.role;
    companion.employeId = tenant.employeId;
    companion.logoArPath = tenant.logoArPath;
    companion.logoEnPath = tenant.logoEnPath;
    companion.vatNumber = tenant.vatNumber;
    companion.commercialRegistration = tenant.commercialRegistration;
    // What these writers produce is what the decoders above must read back: a changed key or kind
    // on one side makes the column read as empty or incomplete on the other.
    companion.permissionJson = TenantDao::permissionsJson(tenant.permissions);
    companion.departmentsJson = TenantDao::departmentsJson(tenant.departments);
    // Takes the whole tenant, since the per-tenant user's id, role and employee number are fields
    // of the entity itself.
    companion.userJson = TenantDao::userJson(tenant);
    // No location is stored as none rather than as an empty object, and decodeLocationJson reads
    // none back from it.
    companion.locationJson = tenant.location
        ? std::optional<QString>(QString::fromStdString(TenantDao::locationEntityToJson(*tenant.location).dump()))
        : std::nullopt;
    companion.solutionsJson = TenantDao::solutionsJson(tenant.solutions);
    // Stored as none when the tenant has no type, which decodeFunctionType answers without
    // parsing.
    companion.functionTypeJson = tenant.functionType ? std::optional<QString>(tenant.functionType->toJson()) : std::nullopt;
    return companion;
}
} // namespace TenantEntityToCompanion

} // namespace zarvo
