#pragma once

#include "core/state/live_feed.h"

#include <QObject>
#include <memory>

namespace zarvo {

// One open feed and what it delivers into: replacing or resetting it ends
// the deliveries at once (the context goes) and the feed with its last owner.
template <class T>
class FeedSubscription {
public:
    void open(std::shared_ptr<LiveFeed<T>> feed, std::function<void(const T&)> onValue,
              std::function<void(const LoggedError&)> onError = {})
    {
        reset();
        m_context = std::make_unique<QObject>();
        m_feed = std::move(feed);
        if (m_feed) {
            m_feed->listen(m_context.get(), std::move(onValue), std::move(onError));
        }
    }
    void reset()
    {
        m_context.reset();
        m_feed.reset();
    }
    [[nodiscard]] bool isOpen() const { return bool(m_feed); }

private:
    std::unique_ptr<QObject> m_context;
    std::shared_ptr<LiveFeed<T>> m_feed;
};

} // namespace zarvo
