/*
 * Wraps a message-only answer: fromJson first lets messageResponseHook bring the value into shape,
 * then keeps just its message map and throws if there is none.
 */
#include "core/helpers/api_response.h"

#include <stdexcept>

namespace zarvo {

Json messageResponseHook(const Json& value)
{
    if (!value.is_object()) {
        return value;
    }
    if (value.contains("message") && value.at("message").is_object()) {
        return value;
    }
    const Json old = value.contains("message") ? value.at("message") : Json();
    // Builds a new object, so other keys are dropped: {"id": 3, "message": "Saved"} becomes
    // {"message": {"en": "Saved", "ar": "Saved"}}.
    return Json{{"message", Json{{"en", old}, {"ar", old}}}};
}

ApiResponse ApiResponse::fromJson(const Json& value)
{
    const Json hooked = messageResponseHook(value);
    if (!hooked.is_object() || !hooked.contains("message") || !hooked.at("message").is_object()) {
        throw std::invalid_argument("ApiResponse: the answer is not an object with a message");
    }
    return ApiResponse(hooked.at("message"));
}

QString ApiResponse::toString() const
{
    return QStringLiteral("ApiResponse(message: ") + QString::fromStdString(m_message.dump()) + u')';
}

} // namespace zarvo
