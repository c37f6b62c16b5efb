/*
 * Broadcasts refused bearer tokens from one lazily created stream: emit() raises the failed signal
 * and listen() ties a callback to it through the event loop. Closing stops later publications
 * only; calls already queued are still delivered.
 */
#include "core/networking/auth_failure_stream.h"

#include <memory>

namespace zarvo {

QString UnauthorizedFailure::toString() const
{
    return QStringLiteral("UnauthorizedFailure(endpoint: ") + endpoint + QStringLiteral(", usedToken: ") +
           zarvo::toString(usedToken) + u')';
}

namespace {
std::unique_ptr<AuthFailureStream>& processStream()
{
    static std::unique_ptr<AuthFailureStream> stream;
    return stream;
}
} // namespace

AuthFailureStream& AuthFailureStream::instance()
{
    std::unique_ptr<AuthFailureStream>& stream = processStream();
    if (!stream) {
        stream = std::make_unique<AuthFailureStream>();
    }
    return *stream;
}

// References taken from instance() dangle after this, so fetch the stream anew each time.
void AuthFailureStream::destroyInstance() { processStream().reset(); }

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
    // Queued, so a listener never runs inside emit(), in the middle of the publisher's response
    // handling.
    return connect(this, &AuthFailureStream::failed, context, std::move(listener), Qt::QueuedConnection);
}

} // namespace zarvo
