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

void ServiceLocator::reset() { m_entries.clear(); }

void ServiceLocator::insert(Key key, Entry entry)
{
    if (m_entries.count(key)) {
        const QString message = QStringLiteral("Type ") + demangledTypeName(key.first.name())
            + QStringLiteral(" is already registered")
            + (key.second.isEmpty() ? QString() : QStringLiteral(" under the name ") + key.second);
        throw std::logic_error(message.toStdString());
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
