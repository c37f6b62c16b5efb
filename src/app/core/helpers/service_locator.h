#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

namespace zarvo {

class ServiceNotRegistered : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A builder asked, directly or through others, for the service it is
// building.
class ServiceCycle : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Process-wide registry of services keyed by type (and an optional instance
// name for the few duplicate types). Only the injection container and tests
// fill it.
class ServiceLocator {
public:
    enum class Kind { factory, lazySingleton, singleton };

    // One registration as the locator reports it.
    struct KeyInfo {
        QString name; // the key's type without the project namespace, then "#" and the instance name when given
        Kind kind;
        bool built; // the locator holds its instance (never for a factory)
    };

    // A new instance on every get().
    template <class T>
    void registerFactory(std::function<std::shared_ptr<T>()> make, const QString& name = {})
    {
        add<T>(Kind::factory, name, [make = std::move(make)]() -> std::shared_ptr<void> { return make(); }, nullptr);
    }
    // Built on the first get(), then shared.
    template <class T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> make, const QString& name = {})
    {
        add<T>(Kind::lazySingleton, name, [make = std::move(make)]() -> std::shared_ptr<void> { return make(); },
               nullptr);
    }
    // Built now by the caller.
    template <class T>
    void registerSingleton(std::shared_ptr<T> instance, const QString& name = {})
    {
        add<T>(Kind::singleton, name, nullptr, std::move(instance));
    }

    // Builds what the registration says. A builder that looks up a missing
    // key fails naming that key and the chain being built; one that comes
    // back to a key it is still building fails naming the cycle.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> get(const QString& name = {})
    {
        return std::static_pointer_cast<T>(resolve(Key{std::type_index(typeid(T)), name}));
    }

    template <class T>
    [[nodiscard]] bool isRegistered(const QString& name = {}) const
    {
        return m_entries.count(Key{std::type_index(typeid(T)), name}) > 0;
    }

    template <class T>
    void unregister(const QString& name = {})
    {
        forget(Key{std::type_index(typeid(T)), name});
    }

    [[nodiscard]] int count(Kind kind) const;
    [[nodiscard]] int size() const { return int(m_entries.size()); }
    // Every registration, ordered by name.
    [[nodiscard]] std::vector<KeyInfo> keys() const;
    // Looks a key up by its listed name (as keys() gives it), for checks
    // that walk every registration.
    std::shared_ptr<void> getByName(const QString& name);
    // The keys being built right now, outermost first.
    [[nodiscard]] QStringList buildChain() const;
    // Drops every registration. The instances the locator holds are let go
    // newest first, one at a time, so a service goes before the services it
    // was built from (as objects on a stack would).
    void reset();

private:
    using Key = std::pair<std::type_index, QString>;
    struct Entry {
        Kind kind;
        std::function<std::shared_ptr<void>()> make;
        std::shared_ptr<void> instance;
    };

    template <class T>
    void add(Kind kind, const QString& name, std::function<std::shared_ptr<void>()> make, std::shared_ptr<void> instance)
    {
        insert(Key{std::type_index(typeid(T)), name}, Entry{kind, std::move(make), std::move(instance)});
    }
    void insert(Key key, Entry entry);
    std::shared_ptr<void> resolve(const Key& key);
    [[nodiscard]] static QString nameOf(const Key& key);
    void forget(const Key& key);

    std::map<Key, Entry> m_entries;
    // Keys whose instance the locator holds, in the order they came.
    std::vector<Key> m_held;
    // Keys whose builders are running, outermost first.
    std::vector<Key> m_building;
};

// The process-wide locator.
ServiceLocator& sl();

} // namespace zarvo
