#include "core/helpers/service_locator.h"

#include "core/logging/logged_error.h"

namespace zarvo {

int ServiceLocator::count(Kind kind) const
{
    int n = 0;
    for (const auto& [key, entry] : m_entries) {
        n += entry.kind == kind ? 1 : 0;
    }
    return n;
}

void ServiceLocator::reset()
{
    while (!m_held.empty()) {
        const Key key = m_held.back();
        m_held.pop_back();
        const auto it = m_entries.find(key);
        if (it == m_entries.end()) {
            continue;
        }
        // Out of the map before it goes: its destructor may use the locator.
        std::shared_ptr<void> instance = std::move(it->second.instance);
        it->second.instance = nullptr;
        instance.reset();
    }
    m_entries.clear();
}

void ServiceLocator::forget(const Key& key)
{
    std::erase(m_held, key);
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        return;
    }
    std::shared_ptr<void> instance = std::move(it->second.instance);
    m_entries.erase(it);
    instance.reset();
}

void ServiceLocator::insert(Key key, Entry entry)
{
    if (m_entries.count(key)) {
        const QString message = QStringLiteral("Type ") + demangledTypeName(key.first.name())
            + QStringLiteral(" is already registered")
            + (key.second.isEmpty() ? QString() : QStringLiteral(" under the name ") + key.second);
        throw std::logic_error(message.toStdString());
    }
    if (entry.instance) {
        m_held.push_back(key);
    }
    m_entries.emplace(std::move(key), std::move(entry));
}

ServiceLocator::Entry& ServiceLocator::find(const std::type_info& type, const QString& name)
{
    const auto it = m_entries.find(Key{std::type_index(type), name});
    if (it == m_entries.end()) {
        const QString message = QStringLiteral("No service of type ") + demangledTypeName(type.name())
            + QStringLiteral(" is registered")
            + (name.isEmpty() ? QString() : QStringLiteral(" under the name ") + name);
        throw ServiceNotRegistered(message.toStdString());
    }
    return it->second;
}

ServiceLocator& sl()
{
    static ServiceLocator locator;
    return locator;
}

} // namespace zarvo
