#include "core/app_session/domain/json_fields.h"

#include "core/error/bilingual_text.h"
#include "core/helpers/json_reader.h"

#include <QHashFunctions>
#include <cmath>

namespace zarvo::json_fields {

namespace {

[[noreturn]] void fail(const char* key, const char* expected, const Json& value)
{
    throw JsonMappingException(QStringLiteral("\"%1\" is not %2: %3")
                                   .arg(QLatin1String(key), QLatin1String(expected),
                                        QString::fromStdString(value.dump())));
}

// Keys sorted at every level, so two objects with the same content compare equal.
nlohmann::json canonical(const Json& value) { return nlohmann::json(value); }

} // namespace

const Json* find(const Json& object, const char* key)
{
    return json_reader::present(object, key);
}

void expectObject(const Json& value, const char* what)
{
    if (!value.is_object()) {
        fail(what, "an object", value);
    }
}

QString toText(const Json& value, const char*) { return jsonAsText(value); }

qint64 toInteger(const Json& value, const char* key)
{
    if (const std::optional<qint64> whole = json_reader::lenientInteger(value)) {
        return *whole;
    }
    fail(key, "an integer", value);
}

double toDecimal(const Json& value, const char* key)
{
    if (const std::optional<double> number = json_reader::lenientNumber(value)) {
        return *number;
    }
    fail(key, "a number", value);
}

bool toFlag(const Json& value, const char* key)
{
    if (const std::optional<bool> flag = json_reader::lenientFlag(value)) {
        return *flag;
    }
    fail(key, "a flag", value);
}

QString requiredText(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (!value) {
        throw JsonMappingException(QStringLiteral("\"%1\" is required").arg(QLatin1String(key)));
    }
    return toText(*value, key);
}

qint64 requiredInteger(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (!value) {
        throw JsonMappingException(QStringLiteral("\"%1\" is required").arg(QLatin1String(key)));
    }
    return toInteger(*value, key);
}

std::optional<QString> optionalText(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    return value ? std::optional<QString>(toText(*value, key)) : std::nullopt;
}

std::optional<qint64> optionalInteger(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    return value ? std::optional<qint64>(toInteger(*value, key)) : std::nullopt;
}

std::optional<double> optionalDecimal(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    return value ? std::optional<double>(toDecimal(*value, key)) : std::nullopt;
}

std::optional<bool> optionalFlag(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    return value ? std::optional<bool>(toFlag(*value, key)) : std::nullopt;
}

Json objectOrEmpty(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (!value) {
        return Json::object();
    }
    expectObject(*value, key);
    return *value;
}

Json fromText(const std::optional<QString>& value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

bool sameContent(const Json& a, const Json& b) { return canonical(a) == canonical(b); }

size_t contentHash(const Json& value, size_t seed)
{
    return qHash(QByteArray::fromStdString(canonical(value).dump()), seed);
}

} // namespace zarvo::json_fields
