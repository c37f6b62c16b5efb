/*
 * Keeps one layout object per preferences store for as long as someone holds it, and answers from
 * a value cached on the first read. A change updates the cache and signals watchers before the
 * store is written, so the board never waits for storage.
 */
#include "features/orders_management/data/kitchen_layout_preference.h"

#include "core/cache/preferences_dao.h"

#include <map>

namespace zarvo {

std::shared_ptr<KitchenLayoutPreference> KitchenLayoutPreference::of(const std::shared_ptr<PreferencesDao>& preferences)
{
    static std::map<const PreferencesDao*, std::weak_ptr<KitchenLayoutPreference>> shared;
    // The object owns the store, so this address cannot be reused while the object lives;
    // afterwards the weak slot has expired and a fresh object is built.
    std::weak_ptr<KitchenLayoutPreference>& slot = shared[preferences.get()];
    std::shared_ptr<KitchenLayoutPreference> held = slot.lock();
    if (!held) {
        held = std::make_shared<KitchenLayoutPreference>(preferences);
        slot = held;
    }
    return held;
}

bool KitchenLayoutPreference::twoSections() const
{
    if (!m_value) {
        try {
            m_value = m_preferences ? m_preferences->boolEntry(QString::fromLatin1(kKey)).read().value_or(true) : true;
        } catch (const std::exception&) {
            m_value = true;
        }
    }
    return *m_value;
}

Subscription KitchenLayoutPreference::watch(std::function<void()> onChange)
{
    const QMetaObject::Connection heard =
        connect(this, &KitchenLayoutPreference::changed, this, [onChange = std::move(onChange)](bool) { onChange(); });
    return Subscription([heard] { QObject::disconnect(heard); });
}

QCoro::Task<void> KitchenLayoutPreference::set(bool twoSections)
{
    // Taken before the assignment, otherwise old and new would always be equal and no change would
    // be signalled.
    const bool was = this->twoSections();
    m_value = twoSections;
    if (was != twoSections) {
        Q_EMIT changed(twoSections);
    }
    if (m_preferences) {
        // The coroutine holds its own reference, as this object may be gone before the write ends.
        const std::shared_ptr<PreferencesDao> preferences = m_preferences;
        co_await preferences->boolEntry(QString::fromLatin1(kKey)).set(twoSections);
    }
}

} // namespace zarvo
