#pragma once

#include "core/logging/logged_error.h"

#include <QString>
#include <QStringList>
#include <iterator>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <variant>

namespace zarvo {

template <class T>
struct IsVariant : std::false_type {};
template <class... Ts>
struct IsVariant<std::variant<Ts...>> : std::true_type {};

// Unqualified class name of a value; for a variant, of the alternative it holds.
template <class T>
QString runtimeClassName(const T& value)
{
    if constexpr (IsVariant<T>::value) {
        return std::visit([](const auto& alt) { return runtimeClassName(alt); }, value);
    } else if constexpr (std::is_polymorphic_v<T>) {
        return demangledTypeName(typeid(value).name());
    } else {
        return demangledTypeName(typeid(T).name());
    }
}

template <class T>
concept HasToString = requires(const T& v) {
    { v.toString() } -> std::convertible_to<QString>;
};

// The text form of a value: its toString() when it has one, else its class
// name. Types that carry secrets print them through toString(), which the log
// observer masks.
template <class T>
QString textForm(const T& value)
{
    if constexpr (IsVariant<T>::value) {
        return std::visit([](const auto& alt) { return textForm(alt); }, value);
    } else if constexpr (HasToString<T>) {
        return value.toString();
    } else {
        return runtimeClassName(value);
    }
}

// A type whose text form can stop early (a list of thousands of items).
template <class T>
concept HasBoundedToString = requires(const T& v, std::optional<int> maxUnits) {
    { v.toString(maxUnits) } -> std::convertible_to<QString>;
};

// The text form for a reader that keeps at most about `maxUnits` of it: a
// type that can stop early writes no more than that; others write it whole.
template <class T>
QString textForm(const T& value, int maxUnits)
{
    if constexpr (IsVariant<T>::value) {
        return std::visit([maxUnits](const auto& alt) { return textForm(alt, maxUnits); }, value);
    } else if constexpr (HasBoundedToString<T>) {
        return value.toString(std::optional<int>(maxUnits));
    } else {
        return textForm(value);
    }
}

// The fields of a type whose values the log may keep as they are (a page
// number, a tab's name): the type lists them in `kLoggedFields`, e.g.
//     static constexpr std::array kLoggedFields{"page", "tab"};
// Any other field is logged by its size only.
template <class T>
concept HasLoggedFields = requires { std::begin(T::kLoggedFields); };

template <class T>
QStringList loggedFieldsOf(const T& value)
{
    if constexpr (IsVariant<T>::value) {
        return std::visit([](const auto& alt) { return loggedFieldsOf(alt); }, value);
    } else if constexpr (HasLoggedFields<T>) {
        QStringList out;
        for (const char* field : T::kLoggedFields) {
            out << QString::fromLatin1(field);
        }
        return out;
    } else {
        return {};
    }
}

} // namespace zarvo
