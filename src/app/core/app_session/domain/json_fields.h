#pragma once

// The JSON mapping rules the session's values decode by: a text field takes
// any value and keeps its text form (7 becomes "7"); an integer takes a
// number (nearest whole, halves away from zero) or a numeric text; a decimal
// a number or numeric text; a flag a boolean, a number (anything but 0 is
// true) or a text (only "true" is true). A value that cannot be converted,
// or a required key that is absent or null, throws JsonMappingException.

#include "core/helpers/json.h"

#include <QString>
#include <optional>
#include <stdexcept>

namespace zarvo {

class JsonMappingException : public std::runtime_error {
public:
    explicit JsonMappingException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

namespace json_fields {

// The value under `key`, or nullptr when `object` lacks it or holds null there.
const Json* find(const Json& object, const char* key);
// Throws unless `value` is an object; `what` names it in the message.
void expectObject(const Json& value, const char* what);

QString toText(const Json& value, const char* key);
qint64 toInteger(const Json& value, const char* key);
double toDecimal(const Json& value, const char* key);
bool toFlag(const Json& value, const char* key);

QString requiredText(const Json& object, const char* key);
qint64 requiredInteger(const Json& object, const char* key);
std::optional<QString> optionalText(const Json& object, const char* key);
std::optional<qint64> optionalInteger(const Json& object, const char* key);
std::optional<double> optionalDecimal(const Json& object, const char* key);
std::optional<bool> optionalFlag(const Json& object, const char* key);
// An object under `key`; an empty object when absent or null.
Json objectOrEmpty(const Json& object, const char* key);

Json fromText(const std::optional<QString>& value);
template <class T>
Json fromOptional(const std::optional<T>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

// Equal content, whatever the order of object keys.
bool sameContent(const Json& a, const Json& b);
size_t contentHash(const Json& value, size_t seed);

} // namespace json_fields
} // namespace zarvo
