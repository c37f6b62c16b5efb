#pragma once

// State holders: Cubit<State> (methods emit states) and Bloc<State, Event>
// (events go through registered handlers). Both publish immutable state
// snapshots and signal `stateChanged`; a state equal to the current one is not
// published again. The global BlocObserver sees events and transitions.
//
// How to write a handler
// ----------------------
//     ZARVO_EXTERN_BLOC(OrdersState, OrdersEvent);   // orders_bloc.cpp: ZARVO_BLOC_TEMPLATES(OrdersState, OrdersEvent);
//
//     class OrdersBloc : public Bloc<OrdersState, OrdersEvent> {
//     public:
//         explicit OrdersBloc(std::shared_ptr<OrdersRepository> orders)
//             : Bloc(OrdersState{}), m_orders(std::move(orders))
//         {
//             on(&OrdersBloc::onRefresh, EventTransformer::restartable);
//         }
//
//     private:
//         HandlerTask onRefresh(OrdersEvents::Refresh event, Emitter<OrdersState>& emit)
//         {
//             emit.update([](OrdersState s) { s.loading = true; return s; });
//             Result<OrderList> result = co_await m_orders->fetch(event.filter, emit.cancelToken());
//             emit.update([&](OrdersState s) { s.loading = false; s.apply(result); return s; });
//         }
//
//         std::shared_ptr<OrdersRepository> m_orders;
//     };
//
//     auto bloc = makeHolder<OrdersBloc>(orders);   // never on the stack, never with a parent
//
// - A handler returns HandlerTask and takes its event by value and its
//   Emitter&. Await freely: every co_await in it resumes only while the
//   handler is wanted. Once its holder is closed (close(), or its last owner
//   let go) or a newer event superseded it, the await throws HandlerCanceled instead, which
//   the runtime ends silently. Code after an await therefore always runs on a
//   live, open holder, and the holder's members outlive whatever it awaits.
// - After an await, publish with emit.update(change): `change` gets the state
//   as it is now (other events may have changed it meanwhile) and returns the
//   next one. Never publish a state computed before the await.
// - Give emit.cancelToken() to network calls, so that a superseded or closed
//   handler's request is aborted on the wire.
// - Catch the failures you expect, by type; never swallow `...`. Whatever
//   escapes a handler is reported as an unhandled error. Every path ends in a
//   state that clears loading flags.
// - A handler that never awaits returns void instead, with the same
//   parameters; `on(&OrdersBloc::onSelect)` registers it the same way.
// - A helper coroutine that awaits and emits is written the same way (returns
//   HandlerTask, takes the Emitter&); one that returns a value is a plain
//   QCoro::Task, checked where the handler awaits it.
// - A Cubit's method that awaits writes `co_await guarded(work)`; it throws
//   HandlerCanceled once the cubit is closed (fireAndForget ends it silently).

#include "core/logging/logger.h"
#include "core/logging/invariant.h"
#include "core/state/bloc_base.h"
#include "core/state/bloc_observer.h"
#include "core/state/handler_task.h"
#include "core/state/text_form.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

template <class State>
class StateHolder : public BlocBase {
public:
    ~StateHolder() override;

    const State& state() const { return m_state; }

protected:
    explicit StateHolder(State initial) : m_state(std::move(initial)) {}

    // Publishes `next` unless the holder is closed or the state is unchanged.
    // `eventClass` is set for a Bloc's transitions.
    bool applyState(State next, const QString* eventClass = nullptr);

private:
    State m_state;
};

template <class State>
class Cubit : public StateHolder<State> {
public:
    explicit Cubit(State initial) : StateHolder<State>(std::move(initial)) {}

protected:
    void emitState(State next) { this->applyState(std::move(next)); }

    // co_await guarded(work): resumes the method only while the cubit is open,
    // and keeps the cubit's members alive until the work returns; once the
    // cubit is closed it throws HandlerCanceled instead.
    template <class Awaitable>
    auto guarded(Awaitable&& work)
    {
        return detail::CheckedAwait<Awaitable>(std::forward<Awaitable>(work), this->awaitGuard(nullptr));
    }
};

template <class State, class Event>
class Bloc;

// What a Bloc handler emits through. Lives as long as the handler runs.
template <class State>
class Emitter : public EmitterBase {
public:
    // Publishes a state, unless the handler is done. After an await, use update().
    void operator()(State next) const
    {
        if (!isDone()) {
            m_sink->emitFromHandler(std::move(next), m_eventClass);
        }
    }
    // Publishes change(current state): the change applies to the state as it
    // is now, so what other events did meanwhile is kept.
    template <class F>
    void update(F&& change) const
    {
        if (!isDone()) {
            (*this)(std::forward<F>(change)(m_sink->sinkState()));
        }
    }
    // The holder's current state.
    const State& state() const { return m_sink->sinkState(); }

private:
    template <class S, class E>
    friend class Bloc;

    struct Sink {
        virtual ~Sink() = default;
        virtual void emitFromHandler(State next, const QString& eventClass) = 0;
        virtual const State& sinkState() const = 0;
    };

    Emitter(BlocBase* holder, Sink* sink, std::shared_ptr<CancelToken> token, QString eventClass)
        : EmitterBase(holder, std::move(token)), m_sink(sink), m_eventClass(std::move(eventClass))
    {
    }

    Sink* m_sink;
    QString m_eventClass;
};

template <class State, class Event>
class Bloc : public StateHolder<State>, private Emitter<State>::Sink {
public:
    explicit Bloc(State initial) : StateHolder<State>(std::move(initial)) {}
    ~Bloc() override;

    // Hands an event to its handler under the handler's transformer.
    void add(Event event);

protected:
    template <class E>
    using HandlerFn = std::function<HandlerTask(E, Emitter<State>&)>;

    // Registers the handler of one event kind. Without a transformer, the
    // global default (sequential) applies.
    template <class E>
    void on(HandlerFn<E> handler, std::optional<EventTransformer> transformer = std::nullopt)
    {
        constexpr std::size_t index = variantIndex<E>();
        Registration reg;
        reg.transformer = transformer.value_or(BlocRuntime::defaultTransformer());
        reg.run = [handler = std::move(handler)](const Event& event, Emitter<State>& emit) {
            return handler(std::get<E>(event), emit);
        };
        m_handlers[index] = std::move(reg);
    }

    template <class E, class Derived>
    void on(HandlerTask (Derived::*method)(E, Emitter<State>&), std::optional<EventTransformer> transformer = std::nullopt)
    {
        auto* self = static_cast<Derived*>(this);
        on<E>(HandlerFn<E>([self, method](E event, Emitter<State>& emit) { return (self->*method)(std::move(event), emit); }),
              transformer);
    }

    // Registers a handler that never awaits (`void onX(E, Emitter<State>&)`).
    // It waits its turn under the transformer like any other handler and
    // runs to its end in one go; what it emits and what it throws reach the
    // holder the same way.
    template <class E, class Derived>
    void on(void (Derived::*method)(E, Emitter<State>&), std::optional<EventTransformer> transformer = std::nullopt)
    {
        auto* self = static_cast<Derived*>(this);
        on<E>(HandlerFn<E>([self, method](E event, Emitter<State>& emit) {
                  return runToEnd(self, method, std::move(event), emit);
              }),
              transformer);
    }

    // Registers a handler whose events are grouped by `keyOf`: one at a time
    // within a group, groups side by side. `keyOf` runs when the event
    // arrives and may fill in what the event left open (the list it means
    // as of that moment), so the key and the handler see the same event.
    template <class E>
    void onKeyed(HandlerFn<E> handler, std::function<QString(E&)> keyOf)
    {
        on<E>(std::move(handler), EventTransformer::keyed);
        m_handlers[variantIndex<E>()].keyOf = [keyOf = std::move(keyOf)](Event& event) {
            return keyOf(std::get<E>(event));
        };
    }

    template <class E, class Derived>
    void onKeyed(HandlerTask (Derived::*method)(E, Emitter<State>&), std::function<QString(E&)> keyOf)
    {
        auto* self = static_cast<Derived*>(this);
        onKeyed<E>(HandlerFn<E>([self, method](E event, Emitter<State>& emit) { return (self->*method)(std::move(event), emit); }),
                   std::move(keyOf));
    }

    void cancelRunning() override;

private:
    struct KeyedGroup {
        std::deque<Event> queue;
        bool running = false;
    };
    struct Registration {
        EventTransformer transformer = EventTransformer::sequential;
        std::function<HandlerTask(const Event&, Emitter<State>&)> run;
        std::deque<Event> queue;
        bool running = false;
        std::shared_ptr<CancelToken> current;
        std::function<QString(Event&)> keyOf;
        std::map<QString, KeyedGroup> groups;
    };

    template <class E, std::size_t I = 0>
    static constexpr std::size_t variantIndex()
    {
        static_assert(I < std::variant_size_v<Event>, "event type is not part of the event variant");
        if constexpr (std::is_same_v<std::variant_alternative_t<I, Event>, E>) {
            return I;
        } else {
            return variantIndex<E, I + 1>();
        }
    }

    // A handler that never awaits, as the runtime runs every handler. The
    // event is kept in this frame until the runtime starts it.
    template <class E, class Derived>
    static HandlerTask runToEnd(Derived* self, void (Derived::*method)(E, Emitter<State>&), E event,
                                Emitter<State>& emit)
    {
        (self->*method)(std::move(event), emit);
        co_return;
    }

    void emitFromHandler(State next, const QString& eventClass) override { this->applyState(std::move(next), &eventClass); }
    const State& sinkState() const override { return this->state(); }

    // The runtime's coroutines below each hold a lease, so `this` stays valid
    // in them across every await, even once the owner has let go.

    // Runs one handler to its end; errors are reported, never rethrown.
    QCoro::Task<void> invoke(std::size_t index, Event event, std::shared_ptr<CancelToken> token);

    QCoro::Task<void> runDetachedImpl(std::size_t index, Event event, std::shared_ptr<CancelToken> token);

    void runDetached(std::size_t index, Event event, std::shared_ptr<CancelToken> token)
    {
        runDetachedImpl(index, std::move(event), std::move(token)); // runs on; the task frees itself
    }

    QCoro::Task<void> pumpSequential();

    QCoro::Task<void> pumpKind(std::size_t index);

    QCoro::Task<void> pumpGroup(std::size_t index, QString key);

    std::map<std::size_t, Registration> m_handlers;
    std::deque<Event> m_queue;
    bool m_pumping = false;
    // The tokens of the handlers running now.
    std::vector<std::shared_ptr<CancelToken>> m_running;
};


template <class State>
StateHolder<State>::~StateHolder() = default;

template <class State>
bool StateHolder<State>::applyState(State next, const QString* eventClass)
{
    if (this->m_closed) {
        logger().warning(QStringLiteral("Cannot emit new states after calling close: ") + this->blocName());
        return false;
    }
    if (next == m_state) {
        return false;
    }
    if (BlocObserver* observer = BlocRuntime::observer()) {
        if (eventClass) {
            observer->onTransition(*this, TransitionInfo{*eventClass, runtimeClassName(m_state),
                                                         textForm(m_state, kObservedTextUnits),
                                                         runtimeClassName(next), textForm(next, kObservedTextUnits),
                                                         loggedFieldsOf(next)});
        }
        observer->onChange(*this, ChangeInfo{runtimeClassName(m_state), runtimeClassName(next),
                                             textForm(next, kObservedTextUnits)});
    }
    m_state = std::move(next);
    Q_EMIT this->stateChanged();
    return true;
}

template <class State, class Event>
Bloc<State, Event>::~Bloc() = default;

template <class State, class Event>
void Bloc<State, Event>::add(Event event)
{
    if (this->m_closed) {
        logger().warning(QStringLiteral("Cannot add new events after calling close: ") + this->blocName());
        return;
    }
    if (!this->isManaged()) {
        ZARVO_INVARIANT(false, QStringLiteral("a state holder that takes events is created with makeHolder<T>(): ")
                                   + this->blocName());
        return;
    }
    const QString eventClass = runtimeClassName(event);
    if (BlocObserver* observer = BlocRuntime::observer()) {
        observer->onEvent(*this, EventInfo{eventClass, textForm(event, kObservedTextUnits), loggedFieldsOf(event)});
    }
    const auto it = m_handlers.find(event.index());
    if (it == m_handlers.end()) {
        logger().error(QStringLiteral("add(%1) was called without a registered event handler in %2")
                           .arg(eventClass, this->blocName()));
        return;
    }
    Registration& reg = it->second;
    switch (reg.transformer) {
    case EventTransformer::sequential:
        m_queue.push_back(std::move(event));
        if (!m_pumping) {
            pumpSequential();
        }
        break;
    case EventTransformer::perKind:
        reg.queue.push_back(std::move(event));
        if (!reg.running) {
            pumpKind(it->first);
        }
        break;
    case EventTransformer::concurrent:
        runDetached(it->first, std::move(event), std::make_shared<CancelToken>());
        break;
    case EventTransformer::droppable:
        if (reg.running) {
            return;
        }
        reg.running = true;
        runDetached(it->first, std::move(event), std::make_shared<CancelToken>());
        break;
    case EventTransformer::keyed: {
        const QString key = reg.keyOf ? reg.keyOf(event) : QString();
        KeyedGroup& group = reg.groups[key];
        group.queue.push_back(std::move(event));
        if (!group.running) {
            pumpGroup(it->first, key);
        }
        break;
    }
    case EventTransformer::restartable: {
        // The superseded handler may end synchronously inside cancel() and
        // clear reg.current: hold its token until cancel() has returned.
        if (const std::shared_ptr<CancelToken> superseded = reg.current) {
            superseded->cancel();
        }
        auto token = std::make_shared<CancelToken>();
        reg.current = token;
        runDetached(it->first, std::move(event), token);
        break;
    }
    }
}

template <class State, class Event>
void Bloc<State, Event>::cancelRunning()
{
    m_queue.clear();
    for (auto& [index, reg] : m_handlers) {
        reg.queue.clear();
        for (auto& [key, group] : reg.groups) {
            group.queue.clear();
        }
    }
    // A handler whose awaited work ends synchronously on cancel (an aborted
    // reply finishes at once) takes itself off m_running while we go: walk a copy.
    const std::vector<std::shared_ptr<CancelToken>> running = m_running;
    for (const auto& token : running) {
        token->cancel();
    }
}

template <class State, class Event>
QCoro::Task<void> Bloc<State, Event>::invoke(std::size_t index, Event event, std::shared_ptr<CancelToken> token)
{
    const HolderLease lease(this);
    Emitter<State> emit(this, this, token, runtimeClassName(event));
    m_running.push_back(token);
    std::exception_ptr failure;
    try {
        co_await m_handlers[index].run(event, emit);
    } catch (const HandlerCanceled&) {
        // No longer wanted: not an error.
    } catch (...) {
        failure = std::current_exception();
    }
    std::erase(m_running, token);
    if (failure) {
        this->reportError(failure);
    }
}

template <class State, class Event>
QCoro::Task<void> Bloc<State, Event>::runDetachedImpl(std::size_t index, Event event, std::shared_ptr<CancelToken> token)
{
    const HolderLease lease(this);
    co_await invoke(index, std::move(event), token);
    Registration& reg = m_handlers[index];
    if (reg.transformer == EventTransformer::droppable) {
        reg.running = false;
    }
    if (reg.current == token) {
        reg.current.reset();
    }
}

template <class State, class Event>
QCoro::Task<void> Bloc<State, Event>::pumpSequential()
{
    const HolderLease lease(this);
    m_pumping = true;
    while (!m_queue.empty()) {
        Event next = std::move(m_queue.front());
        m_queue.pop_front();
        const std::size_t index = next.index();
        co_await invoke(index, std::move(next), std::make_shared<CancelToken>());
    }
    m_pumping = false;
}

template <class State, class Event>
QCoro::Task<void> Bloc<State, Event>::pumpKind(std::size_t index)
{
    const HolderLease lease(this);
    m_handlers[index].running = true;
    while (!m_handlers[index].queue.empty()) {
        Event next = std::move(m_handlers[index].queue.front());
        m_handlers[index].queue.pop_front();
        co_await invoke(index, std::move(next), std::make_shared<CancelToken>());
    }
    m_handlers[index].running = false;
}

template <class State, class Event>
QCoro::Task<void> Bloc<State, Event>::pumpGroup(std::size_t index, QString key)
{
    const HolderLease lease(this);
    m_handlers[index].groups[key].running = true;
    while (!m_handlers[index].groups[key].queue.empty()) {
        Event next = std::move(m_handlers[index].groups[key].queue.front());
        m_handlers[index].groups[key].queue.pop_front();
        co_await invoke(index, std::move(next), std::make_shared<CancelToken>());
    }
    // An idle group is forgotten, so keys that come and go leave nothing behind.
    m_handlers[index].groups.erase(key);
}

} // namespace zarvo

// A holder's template code (its state publishing, event routing and handler
// runtime) is compiled once, in the holder's own source file, rather than in
// every file that includes the holder's header. After the class, in namespace
// zarvo, its header says ZARVO_EXTERN_BLOC(State, Event) (or
// ZARVO_EXTERN_CUBIT(State)), and its source file ZARVO_BLOC_TEMPLATES(State,
// Event) (or ZARVO_CUBIT_TEMPLATES(State)).
#define ZARVO_EXTERN_CUBIT(State) extern template class StateHolder<State>
#define ZARVO_CUBIT_TEMPLATES(State) template class StateHolder<State>
#define ZARVO_EXTERN_BLOC(State, Event) \
    extern template class StateHolder<State>; \
    extern template class Bloc<State, Event>
#define ZARVO_BLOC_TEMPLATES(State, Event) \
    template class StateHolder<State>; \
    template class Bloc<State, Event>
