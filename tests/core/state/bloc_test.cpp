// State holders: transformers, observers, errors, and what happens to running
// handlers when their holder closes or a newer event supersedes them.

#include "core/helpers/async.h"
#include "core/state/bloc.h"

#include "log_capture.h"
#include "virtual_clock.h"
#include "wait_for.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace zarvo;
using namespace std::chrono_literals;

namespace {

struct Log {
    QStringList entries;
    bool operator==(const Log&) const = default;
    QString toString() const { return QStringLiteral("Log(") + entries.join(u',') + u')'; }
};

// Events carry a name and how long their handler takes (on the virtual clock).
struct Slow {
    QString name;
    int ms;
};
struct Fast {
    QString name;
    int ms;
};
struct Search {
    QString query;
    int ms;
};
struct Submit {
    QString pin;
    int ms;
    QString toString() const { return QStringLiteral("Submit(pin: ") + pin + u')'; }
};
// Handled at once, by a handler that never awaits; "boom" makes it throw.
struct Mark {
    QString name;
};
using Event = std::variant<Slow, Fast, Search, Submit, Mark>;

// What handlers did, kept outside the holder so that it can be read after the
// holder is gone.
struct Trace {
    QStringList started;
    QStringList resumed; // reached the code after their await
    QStringList unwound; // left their frame, however they ended
};

// Appends to the trace when the handler's frame goes.
struct OnExit {
    Trace& trace;
    QString name;
    ~OnExit() { trace.unwound << name; }
};

class ProbeBloc : public Bloc<Log, Event> {
public:
    ProbeBloc(std::shared_ptr<Trace> trace, EventTransformer slow, EventTransformer fast, EventTransformer search)
        : Bloc(Log{}), m_trace(std::move(trace))
    {
        on<Slow>([this](Slow e, Emitter<Log>& emit) { return handle(e.name, e.ms, emit); }, slow);
        on<Fast>([this](Fast e, Emitter<Log>& emit) { return handle(e.name, e.ms, emit); }, fast);
        on<Search>([this](Search e, Emitter<Log>& emit) { return handle(e.query, e.ms, emit); }, search);
        on<Submit>([this](Submit e, Emitter<Log>& emit) { return handle(e.pin, e.ms, emit); });
        on(&ProbeBloc::mark, slow);
    }

    // Fast events grouped by the first letter of their name, which the key
    // function also writes into the name as the event arrives.
    void groupFastByInitial()
    {
        onKeyed<Fast>([this](Fast e, Emitter<Log>& emit) { return handle(e.name, e.ms, emit); },
                      [](Fast& e) {
                          e.name = e.name.left(1) + u':' + e.name;
                          return e.name.left(1);
                      });
    }

private:
    void mark(Mark event, Emitter<Log>& emit)
    {
        m_trace->started << event.name;
        if (event.name == u"boom") {
            throw std::runtime_error("the mark failed");
        }
        Log next = emit.state();
        next.entries << event.name;
        emit(next);
    }

    HandlerTask handle(QString name, int ms, Emitter<Log>& emit)
    {
        const OnExit exit{*m_trace, name};
        m_trace->started << name;
        co_await zarvo::clock().sleep(std::chrono::milliseconds(ms));
        // Members are used after the await: on a freed holder this is what the
        // sanitizer build would catch.
        m_trace->resumed << name;
        emit.update([&](Log log) {
            log.entries << name;
            return log;
        });
    }

    std::shared_ptr<Trace> m_trace;
};

class Recorder : public BlocObserver {
public:
    void onEvent(const BlocBase&, const EventInfo& e) override { events << e.className + u':' + e.text; }
    void onTransition(const BlocBase&, const TransitionInfo& t) override
    {
        transitions << t.eventClassName + u':' + t.nextStateText;
    }
    void onError(const BlocBase& bloc, std::exception_ptr error) override
    {
        errors << bloc.blocName() + u':' + LoggedError::of(error).text;
    }
    void onClose(const BlocBase& bloc) override { closed << bloc.blocName(); }
    QStringList events;
    QStringList transitions;
    QStringList errors;
    QStringList closed;
};

struct BlocRuntimeTest : ::testing::Test {
    test::VirtualClock clock;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
    void SetUp() override { BlocRuntime::setObserver(recorder); }
    void TearDown() override { BlocRuntime::setObserver(nullptr); }

    std::shared_ptr<ProbeBloc> probe(EventTransformer slow, EventTransformer fast = EventTransformer::sequential,
                                     EventTransformer search = EventTransformer::sequential)
    {
        return makeHolder<ProbeBloc>(trace, slow, fast, search);
    }
};

using BlocOrdering = BlocRuntimeTest;

TEST_F(BlocOrdering, SequentialRunsEveryEventOneAtATimeInArrivalOrder)
{
    auto bloc = probe(EventTransformer::sequential);
    bloc->add(Slow{QStringLiteral("a"), 300});
    bloc->add(Fast{QStringLiteral("b"), 10});
    bloc->add(Slow{QStringLiteral("c"), 100});
    EXPECT_EQ(trace->started, QStringList{QStringLiteral("a")});
    clock.advance(1000ms);
    EXPECT_EQ(bloc->state().entries, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

// A handler that never awaits takes its turn like the others: it waits for
// the handler before it, emits as an event's transition, and what it throws
// is reported once while the events after it still run.
TEST_F(BlocOrdering, AHandlerThatNeverAwaitsKeepsItsTurnItsTransitionsAndItsFailures)
{
    test::LogCapture log;
    auto bloc = probe(EventTransformer::sequential);
    bloc->add(Slow{QStringLiteral("a"), 300});
    bloc->add(Mark{QStringLiteral("m")});
    bloc->add(Mark{QStringLiteral("boom")});
    bloc->add(Slow{QStringLiteral("c"), 100});
    EXPECT_EQ(trace->started, QStringList{QStringLiteral("a")});
    clock.advance(1000ms);
    EXPECT_EQ(trace->started,
              (QStringList{QStringLiteral("a"), QStringLiteral("m"), QStringLiteral("boom"), QStringLiteral("c")}));
    EXPECT_EQ(bloc->state().entries, (QStringList{QStringLiteral("a"), QStringLiteral("m"), QStringLiteral("c")}));
    EXPECT_EQ(recorder->transitions,
              (QStringList{QStringLiteral("Slow:Log(a)"), QStringLiteral("Mark:Log(a,m)"), QStringLiteral("Slow:Log(a,m,c)")}));
    EXPECT_EQ(recorder->errors, QStringList{QStringLiteral("ProbeBloc:the mark failed")});
    EXPECT_EQ(log.count(QStringLiteral("Unhandled error in ProbeBloc: the mark failed")), 1);
}

TEST_F(BlocOrdering, PerKindQueuesDoNotHoldOtherKindsBack)
{
    auto bloc = probe(EventTransformer::perKind, EventTransformer::perKind);
    bloc->add(Slow{QStringLiteral("slow1"), 300});
    bloc->add(Slow{QStringLiteral("slow2"), 10});
    bloc->add(Fast{QStringLiteral("fast1"), 50});
    bloc->add(Fast{QStringLiteral("fast2"), 50});
    clock.advance(1000ms);
    // Each kind in its own order; the fast ones finish while slow1 still runs,
    // and each handler's update kept what the others had added meanwhile.
    EXPECT_EQ(bloc->state().entries, (QStringList{QStringLiteral("fast1"), QStringLiteral("fast2"),
                                                  QStringLiteral("slow1"), QStringLiteral("slow2")}));
}

TEST_F(BlocOrdering, KeyedGroupsRunOneAtATimeWithinAGroupAndSideBySideAcross)
{
    auto bloc = probe(EventTransformer::sequential);
    bloc->groupFastByInitial();
    bloc->add(Fast{QStringLiteral("a1"), 300});
    bloc->add(Fast{QStringLiteral("b1"), 100});
    bloc->add(Fast{QStringLiteral("a2"), 10});
    bloc->add(Fast{QStringLiteral("b2"), 10});
    // a1 and b1 start at once; a2 and b2 wait for their own group only.
    EXPECT_EQ(trace->started, (QStringList{QStringLiteral("a:a1"), QStringLiteral("b:b1")}));
    clock.advance(150ms);
    EXPECT_EQ(trace->started, (QStringList{QStringLiteral("a:a1"), QStringLiteral("b:b1"), QStringLiteral("b:b2")}));
    clock.advance(1000ms);
    EXPECT_EQ(bloc->state().entries, (QStringList{QStringLiteral("b:b1"), QStringLiteral("b:b2"),
                                                  QStringLiteral("a:a1"), QStringLiteral("a:a2")}));
}

TEST_F(BlocOrdering, DroppableIgnoresEventsWhileItsHandlerRuns)
{
    auto bloc = probe(EventTransformer::droppable);
    bloc->add(Slow{QStringLiteral("first"), 200});
    bloc->add(Slow{QStringLiteral("dropped"), 10});
    clock.advance(300ms);
    bloc->add(Slow{QStringLiteral("after"), 10});
    clock.advance(100ms);
    EXPECT_EQ(bloc->state().entries, (QStringList{QStringLiteral("first"), QStringLiteral("after")}));
    EXPECT_EQ(recorder->events.size(), 3); // the dropped event was still seen by the observer
}

TEST_F(BlocOrdering, ASupersededRestartableHandlerEndsAtItsAwait)
{
    auto bloc = probe(EventTransformer::sequential, EventTransformer::sequential, EventTransformer::restartable);
    bloc->add(Search{QStringLiteral("ca"), 400});
    bloc->add(Search{QStringLiteral("caf"), 100});
    // The first search's sleep ends as the newer one arrives, not when it is due.
    EXPECT_EQ(trace->unwound, QStringList{QStringLiteral("ca")});
    clock.advance(1000ms);
    EXPECT_EQ(trace->started, (QStringList{QStringLiteral("ca"), QStringLiteral("caf")}));
    // The first search's late result never reaches the code after its await.
    EXPECT_EQ(trace->resumed, QStringList{QStringLiteral("caf")});
    EXPECT_EQ(trace->unwound, (QStringList{QStringLiteral("ca"), QStringLiteral("caf")}));
    EXPECT_EQ(bloc->state().entries, QStringList{QStringLiteral("caf")});
    EXPECT_TRUE(recorder->errors.isEmpty());
}

TEST_F(BlocOrdering, EqualStatesAreNotPublishedAgain)
{
    struct Counter : Cubit<int> {
        Counter() : Cubit(0) {}
        void set(int v) { emitState(v); }
    };
    auto cubit = makeHolder<Counter>();
    int changes = 0;
    QObject::connect(cubit.get(), &BlocBase::stateChanged, cubit.get(), [&] { ++changes; });
    cubit->set(0);
    cubit->set(1);
    cubit->set(1);
    cubit->set(2);
    EXPECT_EQ(changes, 2);
    cubit->close();
    cubit->set(3);
    EXPECT_EQ(cubit->state(), 2);
}

TEST_F(BlocOrdering, ObserverSeesEventsAndTransitionsThroughTextForms)
{
    auto bloc = probe(EventTransformer::sequential);
    bloc->add(Submit{QStringLiteral("4321"), 0});
    clock.advance(1ms);
    ASSERT_EQ(recorder->events.size(), 1);
    EXPECT_EQ(recorder->events[0], QStringLiteral("Submit:Submit(pin: 4321)")); // masking is the observer's job
    ASSERT_EQ(recorder->transitions.size(), 1);
    EXPECT_EQ(recorder->transitions[0], QStringLiteral("Submit:Log(4321)"));
}

using BlocLifetime = BlocRuntimeTest;

TEST_F(BlocLifetime, LettingGoClosesTheHolderAndNothingRunsOnItAfterwards)
{
    auto bloc = probe(EventTransformer::sequential, EventTransformer::restartable);
    bloc->add(Slow{QStringLiteral("running"), 500});
    bloc->add(Slow{QStringLiteral("queued"), 10});
    bloc->add(Fast{QStringLiteral("restartable"), 300});
    QPointer<BlocBase> object(bloc.get());
    test::LogCapture log;

    bloc.reset();
    EXPECT_EQ(recorder->closed, QStringList{QStringLiteral("ProbeBloc")});
    // Its handlers' sleeps end with the close, not when they are due: the
    // handlers unwind at once and the object goes with them.
    EXPECT_EQ(trace->unwound, (QStringList{QStringLiteral("running"), QStringLiteral("restartable")}));
    EXPECT_TRUE(object.isNull());

    clock.advance(1000ms);
    EXPECT_EQ(trace->started, (QStringList{QStringLiteral("running"), QStringLiteral("restartable")}));
    EXPECT_TRUE(trace->resumed.isEmpty());
    EXPECT_EQ(trace->unwound, (QStringList{QStringLiteral("running"), QStringLiteral("restartable")}));
    EXPECT_TRUE(recorder->transitions.isEmpty());
    EXPECT_TRUE(recorder->errors.isEmpty());
    EXPECT_TRUE(log.records().empty()) << log.records().front().message.toStdString();
    EXPECT_TRUE(object.isNull());
}

TEST_F(BlocLifetime, AClosedHolderTakesNoEvents)
{
    auto bloc = probe(EventTransformer::sequential);
    bloc->close();
    test::LogCapture log;
    bloc->add(Slow{QStringLiteral("x"), 1});
    clock.advance(10ms);
    EXPECT_TRUE(trace->started.isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("Cannot add new events after calling close: ProbeBloc")));
}

// Work that ends inside cancel() itself, the way an aborted network reply
// finishes at once.
QCoro::Task<void> untilCanceled(std::shared_ptr<CancelToken> token)
{
    struct Awaiter {
        CancelToken* token;
        bool await_ready() const { return token->isCanceled(); }
        void await_suspend(std::coroutine_handle<> waiting) const
        {
            QObject::connect(token, &CancelToken::canceled, token, [waiting] { waiting.resume(); },
                             Qt::SingleShotConnection);
        }
        void await_resume() const {}
    };
    co_await Awaiter{token.get()};
}

struct Wait {
    QString name;
};
struct Latest {
    QString name;
};

class WaitingBloc : public Bloc<int, std::variant<Wait, Latest>> {
public:
    explicit WaitingBloc(std::shared_ptr<Trace> trace) : Bloc(0), m_trace(std::move(trace))
    {
        on<Wait>([this](Wait e, Emitter<int>& emit) { return wait(e.name, emit); }, EventTransformer::concurrent);
        on<Latest>([this](Latest e, Emitter<int>& emit) { return wait(e.name, emit); }, EventTransformer::restartable);
    }

private:
    HandlerTask wait(QString name, Emitter<int>& emit)
    {
        const OnExit exit{*m_trace, name};
        m_trace->started << name;
        co_await untilCanceled(emit.cancelToken());
        m_trace->resumed << name;
    }

    std::shared_ptr<Trace> m_trace;
};

TEST_F(BlocLifetime, HandlersWhoseWorkEndsOnCancelUnwindAtOnce)
{
    // Closing: every running handler is told, even as each one ends inside
    // the cancel loop and takes itself off the running list.
    auto bloc = makeHolder<WaitingBloc>(trace);
    bloc->add(Wait{QStringLiteral("a")});
    bloc->add(Wait{QStringLiteral("b")});
    bloc->add(Wait{QStringLiteral("c")});
    QPointer<BlocBase> object(bloc.get());
    bloc.reset();
    EXPECT_EQ(trace->unwound, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_TRUE(object.isNull()); // nothing holds it any more

    // Superseding: the old handler ends inside the new event's add().
    trace = std::make_shared<Trace>();
    bloc = makeHolder<WaitingBloc>(trace);
    bloc->add(Latest{QStringLiteral("first")});
    bloc->add(Latest{QStringLiteral("second")});
    EXPECT_EQ(trace->started, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(trace->unwound, QStringList{QStringLiteral("first")});
    bloc.reset();
    EXPECT_EQ(trace->unwound, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_TRUE(trace->resumed.isEmpty());
    EXPECT_TRUE(recorder->errors.isEmpty());
}

TEST_F(BlocLifetime, AHandlerThatThrowsIsReportedAndTheQueueGoesOn)
{
    struct Boom {};
    struct Ok {};
    struct Thrower : Bloc<int, std::variant<Boom, Ok>> {
        Thrower() : Bloc(0)
        {
            on<Boom>([](Boom, Emitter<int>&) -> HandlerTask {
                throw std::runtime_error("handler failed");
                co_return;
            });
            on<Ok>([](Ok, Emitter<int>& emit) -> HandlerTask {
                emit(7);
                co_return;
            });
        }
    };
    auto bloc = makeHolder<Thrower>();
    test::LogCapture log;
    bloc->add(Boom{});
    bloc->add(Ok{});
    EXPECT_EQ(recorder->errors, QStringList{QStringLiteral("Thrower:handler failed")});
    EXPECT_EQ(log.count(QStringLiteral("Unhandled error in Thrower: handler failed")), 1);
    EXPECT_EQ(bloc->state(), 7);
}

TEST_F(BlocLifetime, ACubitsGuardedAwaitEndsTheMethodOnceTheCubitIsClosed)
{
    struct Loader : Cubit<QString> {
        Loader(std::shared_ptr<Trace> trace) : Cubit(QString()), m_trace(std::move(trace)) {}
        QCoro::Task<void> load(QString name)
        {
            const OnExit exit{*m_trace, name};
            const QString value = co_await guarded(later(name));
            m_trace->resumed << name;
            emitState(value);
        }
        static QCoro::Task<QString> later(QString value)
        {
            co_await zarvo::clock().sleep(100ms);
            co_return value;
        }
        std::shared_ptr<Trace> m_trace;
    };
    test::LogCapture log;
    auto cubit = makeHolder<Loader>(trace);
    fireAndForget(cubit->load(QStringLiteral("kept")));
    clock.advance(100ms);
    EXPECT_EQ(cubit->state(), QStringLiteral("kept"));

    fireAndForget(cubit->load(QStringLiteral("dropped")));
    QPointer<BlocBase> object(cubit.get());
    cubit.reset();
    EXPECT_FALSE(object.isNull()); // kept while its work runs
    clock.advance(100ms);
    EXPECT_EQ(trace->resumed, QStringList{QStringLiteral("kept")});
    EXPECT_EQ(trace->unwound, (QStringList{QStringLiteral("kept"), QStringLiteral("dropped")}));
    EXPECT_TRUE(object.isNull());
    EXPECT_TRUE(log.records().empty()); // ended silently, not as a zone error
}

// On the system clock a sleep's delay passes only in real time: a handler
// resting in one must still end as soon as it is no longer wanted, its frame
// and the holder with it, not an hour later.
TEST(BlocOnTheSystemClock, ASleepingHandlerEndsWhenItIsSupersededOrItsHolderCloses)
{
    auto trace = std::make_shared<Trace>();
    auto bloc = makeHolder<ProbeBloc>(trace, EventTransformer::sequential, EventTransformer::restartable,
                                      EventTransformer::concurrent);
    bloc->add(Fast{QStringLiteral("older"), 3'600'000});
    bloc->add(Fast{QStringLiteral("newer"), 3'600'000});
    EXPECT_TRUE(test::waitUntil([&] { return trace->unwound.contains(QStringLiteral("older")); }, 10s))
        << "the superseded handler still sleeps";
    bloc->add(Slow{QStringLiteral("slow"), 3'600'000});
    bloc->add(Search{QStringLiteral("search"), 3'600'000});
    QPointer<BlocBase> object(bloc.get());
    bloc.reset();
    EXPECT_TRUE(test::waitUntil([&] { return object.isNull(); }, 10s)) << "the closed holder waits on its sleeps";
    QStringList unwound = trace->unwound;
    unwound.sort();
    EXPECT_EQ(unwound, (QStringList{QStringLiteral("newer"), QStringLiteral("older"), QStringLiteral("search"),
                                    QStringLiteral("slow")}));
    EXPECT_TRUE(trace->resumed.isEmpty()) << trace->resumed.join(u',').toStdString();
}

} // namespace
