/*
 * Models the progress of an asynchronous step as a variant, so a payload exists only in the state
 * it belongs to. Flows are built through named factories, and moving to another state means
 * assigning a new flow. Readers ask for a payload by pointer and get null in the other states;
 * comparison and text output rest on those same accessors.
 */
#pragma once

// Loading one value, and one action the user starts.

#include "core/error/failure.h"
#include "core/helpers/json.h"
#include "core/state/paged_async.h"

#include <variant>

namespace zarvo {

template <class T>
class LoadFlow {
public:
    struct Initial {};
    struct Loading {};
    struct Loaded {
        T value;
    };
    struct Error {
        Failure failure;
    };

    LoadFlow() : m_state(Initial{}) {}
    static LoadFlow initial() { return LoadFlow(Initial{}); }
    static LoadFlow loading() { return LoadFlow(Loading{}); }
    static LoadFlow loaded(T value) { return LoadFlow(Loaded{std::move(value)}); }
    static LoadFlow error(Failure failure) { return LoadFlow(Error{std::move(failure)}); }

    [[nodiscard]] bool isInitial() const { return std::holds_alternative<Initial>(m_state); }
    [[nodiscard]] bool isLoading() const { return std::holds_alternative<Loading>(m_state); }
    // Points into this flow's own storage: assigning to the flow or destroying it leaves the
    // pointer dangling, so copy the value if it must outlive either.
    [[nodiscard]] const T* value() const
    {
        const auto* l = std::get_if<Loaded>(&m_state);
        return l ? &l->value : nullptr;
    }
    [[nodiscard]] const Failure* failure() const
    {
        const auto* e = std::get_if<Error>(&m_state);
        return e ? &e->failure : nullptr;
    }

    // Calls just the callback of the current state and returns its result. Lambdas don't let R be
    // deduced through std::function, so callers name it, as in when<int>(...). The chosen callback
    // must not be empty, or std::function throws std::bad_function_call.
    template <class R>
    R when(const std::function<R()>& initial, const std::function<R()>& loading,
           const std::function<R(const T&)>& loaded, const std::function<R(const Failure&)>& error) const
    {
        if (isInitial()) {
            return initial();
        }
        if (isLoading()) {
            return loading();
        }
        if (const T* v = value()) {
            return loaded(*v);
        }
        // The other three states have returned by now, which is what makes dereferencing failure()
        // valid.
        return error(*failure());
    }

    // Written by hand because the empty state structs have no operator==, which std::variant's own
    // comparison would need. For example, loading() against loaded(3) differs by index, 1 against
    // 2, while loaded(3) against loaded(4) shares index 2 and differs by value.
    bool operator==(const LoadFlow& other) const
    {
        if (m_state.index() != other.m_state.index()) {
            return false;
        }
        if (const T* v = value()) {
            return *v == *other.value();
        }
        if (const Failure* f = failure()) {
            return *f == *other.failure();
        }
        return true;
    }

    [[nodiscard]] QString toString() const
    {
        const QString prefix = QStringLiteral("LoadFlow<") + itemTypeName<T>() + QStringLiteral(">.");
        if (isInitial()) {
            return prefix + QStringLiteral("initial()");
        }
        if (isLoading()) {
            return prefix + QStringLiteral("loading()");
        }
        if (const T* v = value()) {
            return prefix + QStringLiteral("loaded(value: ") + itemText(*v) + QStringLiteral(")");
        }
        return prefix + QStringLiteral("error(failure: ") + failure()->toString() + QStringLiteral(")");
    }

private:
    // Each factory passes a single state struct, which converts to the variant and so selects the
    // index.
    explicit LoadFlow(std::variant<Initial, Loading, Loaded, Error> state) : m_state(std::move(state)) {}
    std::variant<Initial, Loading, Loaded, Error> m_state;
};

class ActionFlow {
public:
    struct Idle {};
    struct Loading {};
    struct Success {
        // The bilingual message: keys "en" and "ar".
        Json message;
    };
    struct Failed {
        Failure failure;
    };

    ActionFlow() : m_state(Idle{}) {}
    static ActionFlow idle() { return ActionFlow(Idle{}); }
    static ActionFlow loading() { return ActionFlow(Loading{}); }
    static ActionFlow success(Json message) { return ActionFlow(Success{std::move(message)}); }
    static ActionFlow failure(Failure failure) { return ActionFlow(Failed{std::move(failure)}); }

    [[nodiscard]] bool isIdle() const { return std::holds_alternative<Idle>(m_state); }
    [[nodiscard]] bool isLoading() const { return std::holds_alternative<Loading>(m_state); }
    // Null means the action has not succeeded; a success carrying a null Json still gives a
    // non-null pointer.
    [[nodiscard]] const Json* message() const
    {
        const auto* s = std::get_if<Success>(&m_state);
        return s ? &s->message : nullptr;
    }
    // Named apart from LoadFlow's accessor because failure is already the factory here.
    [[nodiscard]] const Failure* failureValue() const
    {
        const auto* f = std::get_if<Failed>(&m_state);
        return f ? &f->failure : nullptr;
    }

    bool operator==(const ActionFlow& other) const;
    [[nodiscard]] QString toString() const;

private:
    explicit ActionFlow(std::variant<Idle, Loading, Success, Failed> state) : m_state(std::move(state)) {}
    std::variant<Idle, Loading, Success, Failed> m_state;
};

} // namespace zarvo
