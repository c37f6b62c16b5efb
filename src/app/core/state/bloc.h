#pragma once

// State holders: Cubit<State> (methods emit states) and Bloc<State, Event>
// (events go through registered handlers). Both publish immutable state
// snapshots and signal `stateChanged`; a state equal to the current one is not
// published again. The global BlocObserver sees events and transitions.
//
// Handler lifetime rule: a handler that awaits must check `emit.isDone()`
// before touching its holder again — the holder may have been closed or
// destroyed, or (restartable handlers) the handler superseded. Emissions after
// that point are ignored anyway.

#include "core/helpers/cancel_token.h"
#include "core/logging/logger.h"
#include "core/state/bloc_observer.h"
#include "core/state/text_form.h"

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

namespace zarvo {

class BlocBase : public QObject {
    Q_OBJECT
public:
    explicit BlocBase(QObject* parent = nullptr) : QObject(parent) {}
    ~BlocBase() override;

    // Run-time class name of the holder, as the observer prints it.
    QString blocName() const;
    bool isClosed() const { return m_closed; }
    // Stops taking events and ignores later emissions; running handlers are
    // told through their cancel tokens.
    virtual void close();

Q_SIGNALS:
    void stateChanged();

protected:
    void reportError(std::exception_ptr error);
    virtual void cancelRunning() {}

    bool m_closed = false;
};

template <class State>
class StateHolder : public BlocBase {
public:
    const State& state() const { return m_state; }

protected:
    explicit StateHolder(State initial, QObject* parent = nullptr) : BlocBase(parent), m_state(std::move(initial)) {}

    // Publishes `next` unless the holder is closed or the state is unchanged.
    // `eventClass` is set for a Bloc's transitions.
    bool applyState(State next, const QString* eventClass = nullptr)
    {
        if (m_closed) {
            logger().warning(QStringLiteral("Cannot emit new states after calling close: ") + blocName());
            return false;
        }
        if (next == m_state) {
            return false;
        }
        if (BlocObserver* observer = BlocRuntime::observer()) {
            if (eventClass) {
                observer->onTransition(*this, TransitionInfo{*eventClass, runtimeClassName(m_state), textForm(m_state),
                                                             runtimeClassName(next), textForm(next)});
            }
            observer->onChange(*this, ChangeInfo{runtimeClassName(m_state), runtimeClassName(next), textForm(next)});
        }
        m_state = std::move(next);
        Q_EMIT stateChanged();
        return true;
    }

private:
    State m_state;
};

template <class State>
class Cubit : public StateHolder<State> {
public:
    explicit Cubit(State initial, QObject* parent = nullptr) : StateHolder<State>(std::move(initial), parent) {}

protected:
    void emitState(State next) { this->applyState(std::move(next)); }
};

template <class State, class Event>
class Bloc;

// What a Bloc handler emits through.
template <class State>
class Emitter {
public:
    // Publishes a state, unless the handler is done.
    void operator()(State next) const
    {
        if (!isDone()) {
            m_holder->emitFromHandler(std::move(next), m_eventClass);
        }
    }
    // Applies a change to the holder's state as it is now (after any await),
    // so changes other events made meanwhile are kept.
    template <class F>
    void update(F&& change) const
    {
        if (!isDone()) {
            (*this)(change(m_holder->sinkState()));
        }
    }
    // The holder's current state. Only valid while !isDone().
    const State& state() const { return m_holder->sinkState(); }
    bool isDone() const { return !m_guard || m_guard->isClosed() || m_token->isCanceled(); }
    // Shared, so that work the handler starts (a network request) can hold it.
    const std::shared_ptr<CancelToken>& cancelToken() const { return m_token; }

private:
    template <class S, class E>
    friend class Bloc;

    struct Sink {
        virtual ~Sink() = default;
        virtual void emitFromHandler(State next, const QString& eventClass) = 0;
        virtual const State& sinkState() const = 0;
    };

    Emitter(QPointer<BlocBase> guard, Sink* holder, std::shared_ptr<CancelToken> token, QString eventClass)
        : m_guard(std::move(guard)), m_holder(holder), m_token(std::move(token)), m_eventClass(std::move(eventClass))
    {
    }

    QPointer<BlocBase> m_guard;
    Sink* m_holder;
    std::shared_ptr<CancelToken> m_token;
    QString m_eventClass;
};

template <class State, class Event>
class Bloc : public StateHolder<State>, private Emitter<State>::Sink {
public:
    explicit Bloc(State initial, QObject* parent = nullptr) : StateHolder<State>(std::move(initial), parent) {}

    ~Bloc() override { cancelRunning(); }

    // Hands an event to its handler under the handler's transformer.
    void add(Event event)
    {
        if (this->m_closed) {
            logger().warning(QStringLiteral("Cannot add new events after calling close: ") + this->blocName());
            return;
        }
        const QString eventClass = runtimeClassName(event);
        if (BlocObserver* observer = BlocRuntime::observer()) {
            observer->onEvent(*this, EventInfo{eventClass, textForm(event)});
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
        case EventTransformer::restartable: {
            if (reg.current) {
                reg.current->cancel();
            }
            auto token = std::make_shared<CancelToken>();
            reg.current = token;
            runDetached(it->first, std::move(event), token);
            break;
        }
        }
    }

protected:
    template <class E>
    using Handler = std::function<QCoro::Task<void>(E, Emitter<State>&)>;

    // Registers the handler of one event kind. Without a transformer, the
    // global default (sequential) applies.
    template <class E>
    void on(Handler<E> handler, std::optional<EventTransformer> transformer = std::nullopt)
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
    void on(QCoro::Task<void> (Derived::*method)(E, Emitter<State>&),
            std::optional<EventTransformer> transformer = std::nullopt)
    {
        auto* self = static_cast<Derived*>(this);
        on<E>(Handler<E>([self, method](E event, Emitter<State>& emit) { return (self->*method)(std::move(event), emit); }),
              transformer);
    }

    void cancelRunning() override
    {
        m_queue.clear();
        for (auto& [index, reg] : m_handlers) {
            reg.queue.clear();
            if (reg.current) {
                reg.current->cancel();
            }
        }
        for (const auto& token : m_running) {
            if (auto t = token.lock()) {
                t->cancel();
            }
        }
    }

private:
    struct Registration {
        EventTransformer transformer = EventTransformer::sequential;
        std::function<QCoro::Task<void>(const Event&, Emitter<State>&)> run;
        std::deque<Event> queue;
        bool running = false;
        std::shared_ptr<CancelToken> current;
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

    void emitFromHandler(State next, const QString& eventClass) override { this->applyState(std::move(next), &eventClass); }
    const State& sinkState() const override { return this->state(); }

    // Runs one handler to its end; errors are reported, never rethrown.
    QCoro::Task<void> invoke(std::size_t index, Event event, std::shared_ptr<CancelToken> token)
    {
        QPointer<BlocBase> guard(this);
        Emitter<State> emit(guard, this, token, runtimeClassName(event));
        m_running.push_back(token);
        std::exception_ptr failure;
        try {
            co_await m_handlers[index].run(event, emit);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!guard) {
            co_return;
        }
        std::erase_if(m_running, [&](const std::weak_ptr<CancelToken>& w) { return w.expired() || w.lock() == token; });
        if (failure) {
            this->reportError(failure);
        }
    }

    QCoro::Task<void> runDetachedImpl(std::size_t index, Event event, std::shared_ptr<CancelToken> token)
    {
        QPointer<BlocBase> guard(this);
        co_await invoke(index, std::move(event), token);
        if (!guard) {
            co_return;
        }
        Registration& reg = m_handlers[index];
        if (reg.transformer == EventTransformer::droppable) {
            reg.running = false;
        }
        if (reg.current == token) {
            reg.current.reset();
        }
    }

    void runDetached(std::size_t index, Event event, std::shared_ptr<CancelToken> token)
    {
        runDetachedImpl(index, std::move(event), std::move(token)); // runs on; the task frees itself
    }

    QCoro::Task<void> pumpSequential()
    {
        QPointer<BlocBase> guard(this);
        m_pumping = true;
        while (!m_queue.empty()) {
            Event next = std::move(m_queue.front());
            m_queue.pop_front();
            const std::size_t index = next.index();
            co_await invoke(index, std::move(next), std::make_shared<CancelToken>());
            if (!guard) {
                co_return;
            }
        }
        m_pumping = false;
    }

    QCoro::Task<void> pumpKind(std::size_t index)
    {
        QPointer<BlocBase> guard(this);
        m_handlers[index].running = true;
        while (!m_handlers[index].queue.empty()) {
            Event next = std::move(m_handlers[index].queue.front());
            m_handlers[index].queue.pop_front();
            co_await invoke(index, std::move(next), std::make_shared<CancelToken>());
            if (!guard) {
                co_return;
            }
        }
        m_handlers[index].running = false;
    }

    std::map<std::size_t, Registration> m_handlers;
    std::deque<Event> m_queue;
    bool m_pumping = false;
    std::vector<std::weak_ptr<CancelToken>> m_running;
};

} // namespace zarvo
