#pragma once

#include "core/auth/token_source.h"

#include <QObject>
#include <QString>
#include <functional>

namespace zarvo {

// A refused bearer token.
struct UnauthorizedFailure {
    QString endpoint;
    TokenSource usedToken = TokenSource::none;

    // "UnauthorizedFailure(endpoint: …, usedToken: …)"
    [[nodiscard]] QString toString() const;
    bool operator==(const UnauthorizedFailure&) const = default;
};

// The process-wide broadcast of refused tokens. Listeners get only what is
// published after they subscribed; delivery is queued (each listener is
// called from the event loop, one failure at a time, in publication order).
class AuthFailureStream : public QObject {
    Q_OBJECT
public:
    static AuthFailureStream& instance();
    // Process teardown: the process-wide stream goes, with its connections,
    // before the Qt application does. A later instance() makes a new one.
    static void destroyInstance();
    AuthFailureStream() = default;

    // Publishes to every current listener; dropped once closed.
    void emit(const UnauthorizedFailure& failure);
    // Calls `listener` for each later failure while `context` lives.
    QMetaObject::Connection listen(QObject* context, std::function<void(const UnauthorizedFailure&)> listener);
    void close() { m_closed = true; }
    [[nodiscard]] bool isClosed() const { return m_closed; }

Q_SIGNALS:
    void failed(const zarvo::UnauthorizedFailure& failure);

private:
    bool m_closed = false;
};

} // namespace zarvo

Q_DECLARE_METATYPE(zarvo::UnauthorizedFailure)
