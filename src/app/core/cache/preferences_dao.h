#pragma once

#include "core/cache/preferences_store.h"

#include <memory>
#include <stdexcept>

namespace zarvo {

// A stored value read as the wrong type.
class PreferencesTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
struct PreferencesTypeName;
template <>
struct PreferencesTypeName<qint64> {
    static constexpr const char* value = "int";
};
template <>
struct PreferencesTypeName<double> {
    static constexpr const char* value = "double";
};
template <>
struct PreferencesTypeName<QString> {
    static constexpr const char* value = "String";
};
template <>
struct PreferencesTypeName<bool> {
    static constexpr const char* value = "bool";
};
template <>
struct PreferencesTypeName<QStringList> {
    static constexpr const char* value = "Iterable<String>";
};

// One typed entry under a dotted key. It holds no value or default of its
// own: every read goes to the store; an absent key reads as nullopt.
template <class T>
class TypedEntry {
public:
    TypedEntry(std::shared_ptr<PreferencesStore> store, QString key) : m_store(std::move(store)), m_key(std::move(key)) {}

    [[nodiscard]] const QString& key() const { return m_key; }

    // Throws PreferencesTypeError when the stored value is of another type.
    [[nodiscard]] std::optional<T> read() const
    {
        const std::optional<PreferencesStore::Value> raw = m_store->get(m_key);
        if (!raw) {
            return std::nullopt;
        }
        if (const T* value = std::get_if<T>(&*raw)) {
            return *value;
        }
        const QString message = QStringLiteral("The value of ") + m_key + QStringLiteral(" is not of type ")
            + QString::fromLatin1(PreferencesTypeName<T>::value);
        throw PreferencesTypeError(message.toStdString());
    }

    // Completes with the store's success flag.
    QCoro::Task<bool> set(T value) { return m_store->set(m_key, PreferencesStore::Value(std::move(value))); }
    QCoro::Task<bool> remove() { return m_store->remove(m_key); }
    // Set now, written soon after off this thread (`PreferencesStore::setSoon`).
    void setSoon(T value) { m_store->setSoon(m_key, PreferencesStore::Value(std::move(value))); }

private:
    std::shared_ptr<PreferencesStore> m_store;
    QString m_key;
};

// Hands out typed entries over the preferences store.
class PreferencesDao {
public:
    explicit PreferencesDao(std::shared_ptr<PreferencesStore> store) : m_store(std::move(store)) {}
    virtual ~PreferencesDao() = default;

    [[nodiscard]] TypedEntry<QString> stringEntry(const QString& key) const { return {m_store, key}; }
    [[nodiscard]] TypedEntry<bool> boolEntry(const QString& key) const { return {m_store, key}; }
    [[nodiscard]] TypedEntry<qint64> intEntry(const QString& key = QStringLiteral("theme.seed_color")) const
    {
        return {m_store, key};
    }
    [[nodiscard]] TypedEntry<double> doubleEntry(const QString& key = QStringLiteral("keyboard.scale")) const
    {
        return {m_store, key};
    }
    [[nodiscard]] TypedEntry<QStringList> iterableStringEntry(
        const QString& key = QStringLiteral("printer.supported_papers")) const
    {
        return {m_store, key};
    }

    [[nodiscard]] const std::shared_ptr<PreferencesStore>& store() const { return m_store; }

private:
    std::shared_ptr<PreferencesStore> m_store;
};

class PreferencesDaoImpl : public PreferencesDao {
public:
    using PreferencesDao::PreferencesDao;
};

} // namespace zarvo
