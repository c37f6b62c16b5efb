#pragma once

#include <functional>
#include <utility>

namespace zarvo {

// A registration that ends when this object does: it runs its `end` once, on
// destruction, on reset() or when another subscription is moved in. Held as
// a member of the listener, so that a registry never keeps a listener that
// is gone. The registry's `end` must itself be safe once the registry is
// gone (it holds a QPointer or weak_ptr to it, never a raw pointer).
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> end) : m_end(std::move(end)) {}
    Subscription(Subscription&& other) noexcept : m_end(std::exchange(other.m_end, {})) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_end = std::exchange(other.m_end, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset()
    {
        if (std::function<void()> end = std::exchange(m_end, {})) {
            end();
        }
    }
    [[nodiscard]] bool isActive() const { return bool(m_end); }

private:
    std::function<void()> m_end;
};

} // namespace zarvo
