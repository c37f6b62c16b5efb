#include "core/error/failure.h"

#include "core/logging/logger.h"
#include "core/error/rest_client_exception.h"

namespace zarvo {

namespace {
std::shared_ptr<const RestClientException> asRestException(const std::exception_ptr& cause)
{
    if (!cause) {
        return std::make_shared<WrongResponseTypeException>(BilingualText{QStringLiteral("null"), QStringLiteral("null")});
    }
    try {
        std::rethrow_exception(cause);
    } catch (const RestClientException& e) {
        return e.clone();
    } catch (...) {
        const QString text = LoggedError::current().text;
        return std::make_shared<WrongResponseTypeException>(BilingualText{text, text});
    }
}
} // namespace

Failure::Failure(std::exception_ptr cause, std::optional<QString> message, Icon icon)
    : m_data(std::make_shared<const Data>(
          Data{cause, asRestException(cause), std::move(message), icon, std::nullopt, std::nullopt}))
{
}

Failure::Failure(const RestClientException& exception, Icon icon, std::optional<Json> errorDetails)
    : m_data(std::make_shared<const Data>(
          Data{nullptr, exception.clone(), std::nullopt, icon, std::move(errorDetails), std::nullopt}))
{
}

Failure Failure::fromException(std::exception_ptr cause)
{
    auto exception = asRestException(cause);
    const Icon icon = dynamic_cast<const ConnectionException*>(exception.get()) ? Icon::network : Icon::error;
    return Failure(*exception, icon);
}

Failure Failure::unexpected(std::exception_ptr cause, std::optional<QString> stackTrace)
{
    if (!stackTrace) {
        // From the caller on: this frame tells nothing.
        stackTrace = stackTraceFrom(__builtin_return_address(0));
    }
    const LoggedError described = LoggedError::of(cause);
    logger().error(QStringLiteral("Unexpected failure: ") + described.text, described, stackTrace);
    Failure failure(WrongResponseTypeException(
                        BilingualText{QStringLiteral("Something went wrong!"), QStringLiteral("حدث خطأ ما !")}),
                    Icon::error);
    auto data = std::make_shared<Data>(*failure.m_data);
    data->stackTrace = std::move(stackTrace);
    failure.m_data = std::move(data);
    return failure;
}

QString Failure::messageFor(const QString& languageCode) const
{
    if (m_data->message) {
        return *m_data->message;
    }
    return m_data->exception->message().of(languageCode);
}

QString Failure::toString() const
{
    return QStringLiteral("Failure(exception: ") + m_data->exception->toString() + QStringLiteral(",message: ") +
           m_data->message.value_or(QStringLiteral("null")) + u')';
}

} // namespace zarvo
