/*
 * Holds the outcome of a call as a variant whose index, 0 for a Failure and 1 for a value, is what
 * the queries, fold and map branch on.
 */
#pragma once

#include "core/error/failure.h"

#include <type_traits>
#include <utility>
#include <variant>

namespace zarvo {

struct Unit {
    bool operator==(const Unit&) const = default;
};

// Either a Failure or a value.
template <class T>
class Result {
public:
    using ValueType = T;

    // Both constructors are implicit, so a function can return a bare Failure or T, as map does.
    Result(Failure failure) : m_data(std::in_place_index<0>, std::move(failure)) {}
    Result(T value) : m_data(std::in_place_index<1>, std::move(value)) {}

    [[nodiscard]] bool isFailure() const { return m_data.index() == 0; }
    [[nodiscard]] bool isSuccess() const { return m_data.index() == 1; }
    // Throws std::bad_variant_access when a value is held, as value() does for a failure, so check
    // the side first.
    [[nodiscard]] const Failure& failure() const { return std::get<0>(m_data); }
    [[nodiscard]] const T& value() const { return std::get<1>(m_data); }
    [[nodiscard]] T& value() { return std::get<1>(m_data); }

    // fold(onFailure, onValue)
    template <class OnFailure, class OnValue>
    auto fold(OnFailure&& onFailure, OnValue&& onValue) const
    {
        return isFailure() ? onFailure(failure()) : onValue(value());
    }

    template <class F>
    auto map(F&& f) const -> Result<std::invoke_result_t<F, const T&>>
    {
        // A failure is copied through and `f` does not run; Result<int>(4) mapped with doubling
        // gives Result<int>(8).
        if (isFailure()) {
            return failure();
        }
        return f(value());
    }

    bool operator==(const Result& other) const = default;

private:
    std::variant<Failure, T> m_data;
};

} // namespace zarvo
