#pragma once

#include "core/helpers/json.h"

#include <QString>

namespace zarvo {

// Brings a raw answer into the envelope shape: a map whose `message` is not a
// map gets {"en": message, "ar": message} (null entries when it had none).
// Anything that is not a map passes unchanged.
Json messageResponseHook(const Json& value);

// The answer of routes that reply with a message only.
class ApiResponse {
public:
    explicit ApiResponse(Json message = Json::object()) : m_message(std::move(message)) {}

    // Throws std::invalid_argument when `value` (after the hook) is not an
    // object or has no message map.
    static ApiResponse fromJson(const Json& value);
    [[nodiscard]] Json toJson() const { return Json{{"message", m_message}}; }

    // {"en": …, "ar": …}; entries may be null.
    [[nodiscard]] const Json& message() const { return m_message; }

    bool operator==(const ApiResponse& other) const { return m_message == other.m_message; }
    [[nodiscard]] size_t hash() const { return std::hash<std::string>()(m_message.dump()); }
    // "ApiResponse(message: {…})"
    [[nodiscard]] QString toString() const;

private:
    Json m_message;
};

} // namespace zarvo
