/*
 * Keeps registrations in a map and builds their instances on demand. insert adds an entry;
 * resolve, which serves both get and getByName, returns the held instance or runs the builder.
 * While builders run, m_building records their nesting, which is how cycles are found and error
 * messages name the chain. m_held records the order in which instances came, and reset follows it
 * backwards. Builders and destructors may call back into the locator, so entries are looked up
 * again by key after they have run.
 */
#include "core/helpers/service_locator.h"

#include "core/logging/logged_error.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>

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
    // The list is read afresh on each round, because a destructor may cause another service to be
    // built; that one lands at the back and goes next. The entries stay in the map until the end,
    // so destructors can still find the other registrations.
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
        // The object is destroyed here only if no caller still shares it.
        instance.reset();
    }
    m_entries.clear();
}

// Takes the key out of both the list and the map before the instance is let go, so a destructor
// that asks for this key finds it unregistered. An unknown key is ignored.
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
    // Checked before anything is changed, so a refused duplicate leaves the first registration as
    // it was. The same type under another instance name is a different key.
    if (m_entries.count(key)) {
        const QString message = QStringLiteral("Type ") + demangledTypeName(key.first.name())
            + QStringLiteral(" is already registered")
            + (key.second.isEmpty() ? QString() : QStringLiteral(" under the name ") + key.second);
        throw std::logic_error(message.toStdString());
    }
    // Only an instance given ready-made joins the list here; one built lazily joins it in resolve.
    if (entry.instance) {
        m_held.push_back(key);
    }
    m_entries.emplace(std::move(key), std::move(entry));
}

QString ServiceLocator::nameOf(const Key& key)
{
    // The full name less the project namespace: two features' classes of one
    // name ("orders::CompleteOrderUseCase", "delivery::…") stay apart.
    int status = 0;
    // The demangler returns memory from malloc, so it must be released with free, not delete.
    const std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(key.first.name(), nullptr, nullptr, &status),
                                                      std::free);
    QString name = status == 0 && full ? QString::fromUtf8(full.get()) : demangledTypeName(key.first.name());
    name.remove(QStringLiteral("(anonymous namespace)::"));
    if (name.startsWith(QLatin1String("zarvo::"))) {
        // Seven is the length of "zarvo::".
        name = name.mid(7);
    }
    return key.second.isEmpty() ? name : name + QLatin1Char('#') + key.second;
}

QStringList ServiceLocator::buildChain() const
{
    QStringList chain;
    for (const Key& key : m_building) {
        chain << nameOf(key);
    }
    return chain;
}

std::vector<ServiceLocator::KeyInfo> ServiceLocator::keys() const
{
    std::vector<KeyInfo> out;
    out.reserve(m_entries.size());
    for (const auto& [key, entry] : m_entries) {
        out.push_back(KeyInfo{nameOf(key), entry.kind, entry.instance != nullptr});
    }
    // The map is ordered by type_index, whose order is up to the implementation, so the names are
    // sorted for a stable listing.
    std::sort(out.begin(), out.end(), [](const KeyInfo& a, const KeyInfo& b) { return a.name < b.name; });
    return out;
}

// Works out the name of one key after another until one matches, so it costs more than get, which
// goes straight to the key.
std::shared_ptr<void> ServiceLocator::getByName(const QString& name)
{
    for (const auto& [key, entry] : m_entries) {
        if (nameOf(key) == name) {
            return resolve(key);
        }
    }
    const QString message = QStringLiteral("No service named ") + name + QStringLiteral(" is registered");
    throw ServiceNotRegistered(message.toStdString());
}

std::shared_ptr<void> ServiceLocator::resolve(const Key& key)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        QString message = QStringLiteral("No service of type ") + nameOf(key) + QStringLiteral(" is registered");
        if (!m_building.empty()) {
            message += QStringLiteral(" (needed while building ") + buildChain().join(QStringLiteral(" → "))
                + QStringLiteral(")");
        }
        throw ServiceNotRegistered(message.toStdString());
    }
    if (it->second.instance) {
        return it->second.instance;
    }
    if (std::find(m_building.begin(), m_building.end(), key) != m_building.end()) {
        QStringList cycle;
        bool inCycle = false;
        // Names only the loop itself: with A, B and C being built, C asking for B gives "B → C →
        // B", and A is left out.
        for (const Key& k : m_building) {
            inCycle = inCycle || k == key;
            if (inCycle) {
                cycle << nameOf(k);
            }
        }
        cycle << nameOf(key);
        const QString message = QStringLiteral("Dependency cycle: ") + cycle.join(QStringLiteral(" → "));
        throw ServiceCycle(message.toStdString());
    }
    // Copied: a builder may register further keys while it runs.
    const Kind kind = it->second.kind;
    const std::function<std::shared_ptr<void>()> make = it->second.make;
    m_building.push_back(key);
    std::shared_ptr<void> made;
    try {
        made = make();
    } catch (...) {
        // The key must go on failure too, or the next attempt to build it would be reported as a
        // cycle.
        m_building.pop_back();
        throw;
    }
    m_building.pop_back();
    // A factory's product is not stored, so it belongs to the caller and reset does not touch it.
    if (kind == Kind::factory) {
        return made;
    }
    // The builder may have built this same key meanwhile through a registry
    // change; the first instance wins.
    Entry& built = m_entries.at(key);
    if (!built.instance) {
        built.instance = std::move(made);
        // Added after the builder has returned, so services first built by that builder already
        // stand earlier in the list, and reset lets this one go before them.
        m_held.push_back(key);
    }
    return built.instance;
}

ServiceLocator& sl()
{
    static ServiceLocator locator;
    return locator;
}

} // namespace zarvo
