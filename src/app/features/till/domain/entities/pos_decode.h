#pragma once

// Reading the sale core's JSON: strict where the order history and the till
// session must not guess (a wrong type fails), lenient where the back-end's
// numbers are read (a text that does not parse is 0).

#include "core/helpers/json.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>

namespace zarvo {

// A stored or server value that does not decode as the sale core reads it.
class PosDecodeException : public std::runtime_error {
public:
    explicit PosDecodeException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

namespace pos_json {

// Throws unless the value is an object.
const Json& expectObject(const Json& value, const QString& what);
// An integer (a JSON integer, or a whole-valued number); throws otherwise.
qint64 integer(const Json& value, const char* key);
std::optional<qint64> optionalInteger(const Json& object, const char* key);
// A text, or none when absent or null; any other type throws.
std::optional<QString> optionalText(const Json& object, const char* key);
std::optional<bool> optionalBool(const Json& object, const char* key);
// The text form of any value: as jsonAsText reads it, a null as no text.
QString textForm(const Json& value);
// "2024-03-01T10:00:00Z", with or without a zone (local wall time then);
// throws when absent or not a date-time text.
QDateTime requiredDateTime(const Json& object, const char* key);

} // namespace pos_json
} // namespace zarvo
