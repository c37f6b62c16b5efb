#pragma once

#include <QString>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace zarvo::db {

// One member of a companion: absent (the column is not touched), present
// with a value, or present with SQL NULL.
//
//   OrdersCompanion c;                // every member absent
//   c.note = QStringLiteral("gift");  // present
//   c.note = std::nullopt;            // present, NULL
//   c.note = Value<QString>();        // absent again
template <class T>
class Value {
public:
    using Type = T;

    Value() = default;
    Value(std::nullopt_t) : m_present(true) {}
    template <class U>
        requires(std::is_constructible_v<T, U &&> && !std::is_same_v<std::remove_cvref_t<U>, Value>
                 && !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t>
                 && !std::is_same_v<std::remove_cvref_t<U>, std::optional<T>>)
    Value(U&& value) : m_present(true), m_value(T(std::forward<U>(value)))
    {
    }
    // Present; NULL when the optional is empty (how a row's nullable field
    // becomes a companion member).
    Value(std::optional<T> value) : m_present(true), m_value(std::move(value)) {}

    static Value absent() { return Value(); }

    [[nodiscard]] bool isPresent() const { return m_present; }
    [[nodiscard]] bool isAbsent() const { return !m_present; }
    // Present and NULL.
    [[nodiscard]] bool isNull() const { return m_present && !m_value; }
    // The present value; throws when absent or NULL.
    [[nodiscard]] const T& value() const
    {
        if (!m_value) {
            throw std::logic_error("Value is absent or null");
        }
        return *m_value;
    }
    // The value when present and not NULL.
    [[nodiscard]] const std::optional<T>& get() const { return m_value; }

    friend bool operator==(const Value& a, const Value& b)
    {
        return a.m_present == b.m_present && a.m_value == b.m_value;
    }

private:
    bool m_present = false;
    std::optional<T> m_value;
};

} // namespace zarvo::db
