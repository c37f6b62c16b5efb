/*
 * Keeps one process-wide weak reference to the session source and answers context requests through
 * it, falling back to an empty context when the source is gone.
 */
#include "core/networking/session_context.h"

#include "core/networking/http_client_manager.h"

#include <QMutex>
#include <QMutexLocker>

namespace zarvo {

namespace {
// Requests may be prepared off the UI thread; the source is swapped under a lock.
struct InstalledSource {
    QMutex mutex;
    std::weak_ptr<SessionContextSource> source;
};

InstalledSource& installed()
{
    static InstalledSource slot;
    return slot;
}
} // namespace

std::optional<QString> SessionContextSource::storedToken(TokenSource source) const
{
    const HttpClientManager& manager = HttpClientManager::instance();
    switch (source) {
    case TokenSource::user:
        return manager.userToken();
    case TokenSource::location:
        return manager.locationToken();
    // These kinds have no stored copy here, so the caller gets no token.
    case TokenSource::pat:
    case TokenSource::none:
        break;
    }
    return std::nullopt;
}

void installSessionContextSource(std::weak_ptr<SessionContextSource> source)
{
    InstalledSource& slot = installed();
    const QMutexLocker lock(&slot.mutex);
    slot.source = std::move(source);
}

RequestSessionContext currentRequestContext()
{
    // The lock covers just the promotion to a shared pointer. The source is called after its
    // release, so a slow source blocks nobody and may itself install another one without
    // deadlocking; the shared pointer keeps it alive meanwhile.
    std::shared_ptr<SessionContextSource> source;
    {
        InstalledSource& slot = installed();
        const QMutexLocker lock(&slot.mutex);
        source = slot.source.lock();
    }
    return source ? source->currentRequestContext() : RequestSessionContext{};
}

} // namespace zarvo
