/*
 * Builds the log texts of the REST exceptions and reads the user's message out of back-end error
 * bodies. what() goes through the virtual toString(), so a handler that knows only std::exception
 * still gets the concrete type's text. The two body readers differ on a missing language:
 * fromResponseBody fills it from the other one, while backendMessageOf leaves it empty for Failure
 * to fill.
 */
#include "core/error/rest_client_exception.h"

namespace zarvo {

const char* RestClientException::what() const noexcept
{
    // what() is noexcept, so an exception leaving it, such as a failed allocation, would end the
    // process; a literal is returned instead.
    try {
        // The text is kept in a member because the caller gets a bare pointer. That pointer holds
        // until the next what() on this object or its destruction.
        m_what = toString().toStdString();
    } catch (...) {
        return "RestClientException";
    }
    return m_what.c_str();
}

QString RestClientException::statusText() const
{
    return m_statusCode ? QString::number(*m_statusCode) : QStringLiteral("null");
}

QString RestClientException::errorText() const { return m_error ? jsonAsText(*m_error) : QStringLiteral("null"); }

QString RestClientException::toString() const
{
    // typeName() is virtual, so subclasses without their own toString(), such as
    // RequestCanceledException, still print their own name, though not their cause.
    return typeName() + QStringLiteral("(message: ") + m_message.toString() + QStringLiteral(",statusCode: ") +
           statusText() + u')';
}

QString ConnectionException::toString() const
{
    return QStringLiteral("ConnectionException(message: ") + message().toString() + QStringLiteral(",statusCode: ") +
           statusText() + QStringLiteral(",cause: ") + cause() + u')';
}

QString ClientException::toString() const
{
    return QStringLiteral("ClientException(message: ") + message().toString() + QStringLiteral(",statusCode: ") +
           statusText() + QStringLiteral(",cause: ") + cause() + u')';
}

QString CustomBackendException::toString() const
{
    return QStringLiteral("CustomBackendException(message: ") + message().toString() + QStringLiteral(",error: ") +
           errorText() + QStringLiteral(",statusCode: ") + statusText() + QStringLiteral(",)");
}

QString WrongResponseTypeException::toString() const
{
    return QStringLiteral("WrongResponseTypeException(message: ") + message().toString() +
           QStringLiteral(",statusCode: ") + statusText() + QStringLiteral(",)");
}

namespace {
bool hasText(const Json& object, const char* key)
{
    // A null entry counts as missing, but an empty string counts as present. The contains test
    // comes first because at() throws on an absent key.
    return object.contains(key) && !object.at(key).is_null();
}
} // namespace

UnauthorizedException UnauthorizedException::fromResponseBody(const Json& body)
{
    // Any other body is replaced by an empty object, so error() on the result is always a JSON
    // object.
    const Json error = body.is_object() ? body : Json::object();
    BilingualText text{QStringLiteral("Session expired"), QStringLiteral("انتهت صلاحية الجلسة")};
    const Json message = error.contains("message") ? error.at("message") : Json();
    if (message.is_object() && (hasText(message, "en") || hasText(message, "ar"))) {
        // The condition above ensures one side is there, so the fallback at() finds its key:
        // {"en": "Expired"} gives "Expired" in both languages.
        const Json& en = hasText(message, "en") ? message.at("en") : message.at("ar");
        const Json& ar = hasText(message, "ar") ? message.at("ar") : message.at("en");
        text = {jsonAsText(en), jsonAsText(ar)};
    } else if (message.is_string() && !message.get<std::string>().empty()) {
        const QString plain = jsonAsText(message);
        text = {plain, plain};
    }
    return UnauthorizedException(text, 401, error);
}

BilingualText backendMessageOf(const Json& body)
{
    const bool present = body.is_object() && body.contains("message") && !body.at("message").is_null();
    if (!present) {
        // The Arabic side is left empty on purpose of the later fill: userText copies the English
        // into it.
        return {QStringLiteral("Unknown error"), QString()};
    }
    const Json& message = body.at("message");
    if (message.is_object()) {
        return {hasText(message, "en") ? jsonAsText(message.at("en")) : QString(),
                hasText(message, "ar") ? jsonAsText(message.at("ar")) : QString()};
    }
    // A message that is no object serves both languages, whatever its type: the number 7 becomes
    // "7" twice.
    const QString text = jsonAsText(message);
    return {text, text};
}

} // namespace zarvo
