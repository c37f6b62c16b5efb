#pragma once

#include "core/logging/logged_error.h"

#include <functional>

class QObject;

namespace zarvo {

// A value that changes over time, such as the result of a query the
// database re-runs after each change. Whoever holds the feed keeps it alive;
// letting go ends it.
template <class T>
class LiveFeed {
public:
    virtual ~LiveFeed() = default;
    // Every value from now on (the current one first) while `context` lives.
    virtual void listen(QObject* context, std::function<void(const T&)> onValue,
                        std::function<void(const LoggedError&)> onError = {}) = 0;
};

} // namespace zarvo
