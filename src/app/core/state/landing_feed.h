#pragma once

// The short list a feature offers to the landing page: refreshed after a
// quiet interval, newest refresh wins, cleared on sign-out or tenant switch.

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/logging/logged_error.h"
#include "core/logging/logger.h"
#include "core/state/bloc_base.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

// A value whose listeners hear every new value.
template <class V>
class Observable {
public:
    explicit Observable(V initial = {}) : m_value(std::move(initial)) {}
    [[nodiscard]] const V& value() const { return m_value; }
    void set(V value)
    {
        if (m_disposed) {
            return;
        }
        m_value = std::move(value);
        // A copy: a listener may remove itself.
        const auto listeners = m_listeners;
        for (const auto& [id, listener] : listeners) {
            listener(m_value);
        }
    }
    int listen(std::function<void(const V&)> listener)
    {
        const int id = ++m_lastId;
        if (!m_disposed) {
            m_listeners.emplace(id, std::move(listener));
        }
        return id;
    }
    void unlisten(int id) { m_listeners.erase(id); }
    void dispose()
    {
        m_disposed = true;
        m_listeners.clear();
    }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

private:
    V m_value;
    std::map<int, std::function<void(const V&)>> m_listeners;
    int m_lastId = 0;
    bool m_disposed = false;
};

struct FeedMeta {
    bool hasMore = false;
    std::optional<int> total;
    bool operator==(const FeedMeta&) const = default;
};

template <class T>
struct FeedPage {
    std::vector<T> items;
    FeedMeta meta;
};

template <class T>
class LandingFeed {
public:
    using Items = std::shared_ptr<const std::vector<T>>;
    // Answers nothing when there is nothing new to show.
    using Fetch = std::function<QCoro::Task<std::optional<FeedPage<T>>>()>;

    explicit LandingFeed(std::chrono::milliseconds debounce) : m_shared(std::make_shared<Shared>(debounce)) {}
    ~LandingFeed() { dispose(); }
    LandingFeed(const LandingFeed&) = delete;
    LandingFeed& operator=(const LandingFeed&) = delete;

    [[nodiscard]] Observable<Items>& items() { return m_shared->items; }
    [[nodiscard]] Observable<bool>& loading() { return m_shared->loading; }
    [[nodiscard]] Observable<FeedMeta>& meta() { return m_shared->meta; }
    [[nodiscard]] int requestedSequence() const { return m_shared->requested; }
    [[nodiscard]] int appliedSequence() const { return m_shared->applied; }

    void refresh(Fetch fetch)
    {
        Shared& s = *m_shared;
        if (s.disposed) {
            return;
        }
        s.loading.set(true);
        s.cancelTimer();
        const int number = ++s.requested;
        std::weak_ptr<Shared> weak = m_shared;
        s.timer = clock().schedule(s.debounce, false, nullptr, [weak, number, fetch = std::move(fetch)] {
            if (std::shared_ptr<Shared> shared = weak.lock()) {
                fireAndForget(run(shared, number, fetch));
            }
        });
    }

    void reset()
    {
        Shared& s = *m_shared;
        if (s.disposed) {
            return;
        }
        s.cancelTimer();
        s.applied = s.requested;
        s.items.set(std::make_shared<const std::vector<T>>());
        s.meta.set(FeedMeta{});
        s.loading.set(false);
    }

    void dispose()
    {
        Shared& s = *m_shared;
        if (s.disposed) {
            return;
        }
        s.disposed = true;
        s.cancelTimer();
        s.applied = s.requested;
        s.items.dispose();
        s.loading.dispose();
        s.meta.dispose();
    }

private:
    // Owned jointly by the feed and a refresh in flight, so a refresh that
    // ends after its owner is gone finds a disposed feed, not freed memory.
    struct Shared {
        explicit Shared(std::chrono::milliseconds delay) : debounce(delay) {}
        void cancelTimer()
        {
            if (timer) {
                timer->cancel();
                timer.reset();
            }
        }
        std::chrono::milliseconds debounce;
        Observable<Items> items{std::make_shared<const std::vector<T>>()};
        Observable<bool> loading{false};
        Observable<FeedMeta> meta{FeedMeta{}};
        std::shared_ptr<TimerHandle> timer;
        int requested = 0;
        int applied = 0;
        bool disposed = false;
    };

    static QCoro::Task<void> run(std::shared_ptr<Shared> shared, int number, Fetch fetch)
    {
        std::optional<FeedPage<T>> page;
        bool failed = false;
        try {
            page = co_await fetch();
        } catch (const HandlerCanceled&) {
            // Its owner closed while it ran: nothing to show, nothing went wrong.
            failed = true;
        } catch (...) {
            // A failed fetch shows nothing new; it must not leave the feed loading.
            failed = true;
            logger().error(QStringLiteral("Landing feed refresh failed"), LoggedError::current());
        }
        Shared& s = *shared;
        if (s.disposed || s.applied >= number) {
            co_return;
        }
        s.applied = number;
        if (page && !failed) {
            s.meta.set(page->meta);
            s.items.set(std::make_shared<const std::vector<T>>(std::move(page->items)));
        }
        s.loading.set(false);
    }

    std::shared_ptr<Shared> m_shared;
};

} // namespace zarvo
