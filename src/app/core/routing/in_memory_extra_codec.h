#pragma once

#include <QtGlobal>
#include <any>
#include <map>
#include <memory>
#include <optional>

namespace zarvo {

// An object passed along with a navigation; compared by identity.
using NavigationExtra = std::shared_ptr<const std::any>;

template <class T>
NavigationExtra makeExtra(T value)
{
    return std::make_shared<const std::any>(std::move(value));
}

// The extra's value when it holds a T, else none.
template <class T>
std::optional<T> extraAs(const NavigationExtra& extra)
{
    if (extra) {
        if (const T* value = std::any_cast<T>(extra.get())) {
            return *value;
        }
    }
    return std::nullopt;
}

// Keeps navigation extras in memory under integer ids, the newest 64 of them.
// Encoding an object already held makes it the newest again under its old id.
class InMemoryExtraCodec {
public:
    static constexpr std::size_t kCapacity = 64;

    // None for no object.
    std::optional<qint64> encode(const NavigationExtra& extra);
    // The object held under an integer id; none for an evicted or unknown id
    // or anything that is not an integer.
    [[nodiscard]] NavigationExtra decode(const std::any& encoded) const;
    [[nodiscard]] std::size_t size() const { return m_byId.size(); }

private:
    qint64 m_next = 0;
    // Age order is kept apart from ids: re-encoding makes an old id the newest.
    std::map<qint64, NavigationExtra> m_byId;
    std::map<qint64, qint64> m_orderToId;
    std::map<const void*, std::pair<qint64, qint64>> m_byObject; // object → (id, order)
    qint64 m_order = 0;
};

} // namespace zarvo
