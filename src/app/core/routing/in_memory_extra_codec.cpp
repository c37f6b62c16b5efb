/*
 * Keeps navigation extras under integer ids, with three maps that must change together: id to
 * object, age to id, and object address to both.
 */
#include "core/routing/in_memory_extra_codec.h"

namespace zarvo {

std::optional<qint64> InMemoryExtraCodec::encode(const NavigationExtra& extra)
{
    if (!extra) {
        return std::nullopt;
    }
    qint64 id = 0;
    // The address is a sound key because m_byId owns the object, so it cannot be reused while
    // held. Encoding A, B, then A again leaves B the oldest.
    if (const auto held = m_byObject.find(extra.get()); held != m_byObject.end()) {
        id = held->second.first;
        m_orderToId.erase(held->second.second);
        m_byObject.erase(held);
        m_byId.erase(id);
    } else {
        id = m_next++;
    }
    const qint64 order = m_order++;
    m_byId[id] = extra;
    m_orderToId[order] = id;
    m_byObject[extra.get()] = {id, order};
    while (m_byId.size() > kCapacity) {
        const auto oldest = m_orderToId.begin();
        const qint64 evicted = oldest->second;
        // Must come before the next erase, which may free the object.
        m_byObject.erase(m_byId[evicted].get());
        m_byId.erase(evicted);
        m_orderToId.erase(oldest);
    }
    return id;
}

NavigationExtra InMemoryExtraCodec::decode(const std::any& encoded) const
{
    std::optional<qint64> id;
    // any_cast needs the exact type, so a plain int is tried separately.
    if (const qint64* wide = std::any_cast<qint64>(&encoded)) {
        id = *wide;
    } else if (const int* narrow = std::any_cast<int>(&encoded)) {
        id = *narrow;
    }
    if (!id) {
        return nullptr;
    }
    const auto it = m_byId.find(*id);
    return it == m_byId.end() ? nullptr : it->second;
}

} // namespace zarvo
