#include "core/networking/auth_failure_stream.h"

namespace zarvo {

QString UnauthorizedFailure::toString() const
{
    return QStringLiteral("UnauthorizedFailure(endpoint: ") + endpoint + QStringLiteral(", usedToken: ") +
           zarvo::toString(usedToken) + u')';
}

AuthFailureStream& AuthFailureStream::instance()
{
    static AuthFailureStream* stream = new AuthFailureStream();
    return *stream;
}

void AuthFailureStream::emit(const UnauthorizedFailure& failure)
{
    if (m_closed) {
        return;
    }
    Q_EMIT failed(failure);
}

QMetaObject::Connection AuthFailureStream::listen(QObject* context,
                                                  std::function<void(const UnauthorizedFailure&)> listener)
{
    return connect(this, &AuthFailureStream::failed, context, std::move(listener), Qt::QueuedConnection);
}

} // namespace zarvo
