/*
 * Builds the immutable data that copies of a Failure share, which is why copies compare equal
 * while two failures made from one cause do not.
 */
#include "core/networking/failure.h"

#include "core/logging/logger.h"

namespace zarvo {

Failure::Failure(std::exception_ptr cause, std::optional<QString> message, Icon icon)
    : m_data(std::make_shared<const Data>(Data{std::move(cause), std::move(message), icon}))
{
}

Failure Failure::unexpected(std::exception_ptr cause)
{
    // Described and logged first, because the return below moves the cause away.
    const LoggedError described = LoggedError::of(cause);
    logger().error(QStringLiteral("Unexpected failure: ") + described.text, described);
    return Failure(std::move(cause), QStringLiteral("Something went wrong!"), Icon::error);
}

QString Failure::toString() const
{
    return QStringLiteral("Failure(message: ") + m_data->message.value_or(QString()) + u')';
}

} // namespace zarvo
