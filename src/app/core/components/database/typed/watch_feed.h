#pragma once

#include "core/components/database/typed/watched_query.h"
#include "core/state/live_feed.h"

#include <functional>
#include <memory>

namespace zarvo {

// A watched query as a feed.
template <class T>
class WatchFeed final : public LiveFeed<T> {
public:
    explicit WatchFeed(Watch<T> watch) : m_watch(std::move(watch)) {}
    void listen(QObject* context, std::function<void(const T&)> onValue,
                std::function<void(const LoggedError&)> onError = {}) override
    {
        m_watch.listen(context, std::move(onValue), std::move(onError));
    }

private:
    Watch<T> m_watch;
};

// The feed of a watched query, for an interface that hands out feeds.
template <class T>
[[nodiscard]] std::shared_ptr<LiveFeed<T>> feedOf(Watch<T> watch)
{
    return std::make_shared<WatchFeed<T>>(std::move(watch));
}

} // namespace zarvo
