#include "core/state/bloc.h"

#include "virtual_clock.h"
#include "wait_for.h"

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
using Event = std::variant<Slow, Fast, Search, Submit>;

class ProbeBloc : public Bloc<Log, Event> {
public:
    ProbeBloc(EventTransformer slow, EventTransformer fast, EventTransformer search) : Bloc(Log{})
    {
        on<Slow>([this](Slow e, Emitter<Log>& emit) { return handle(e.name, e.ms, emit); }, slow);
        on<Fast>([this](Fast e, Emitter<Log>& emit) { return handle(e.name, e.ms, emit); }, fast);
        on<Search>([this](Search e, Emitter<Log>& emit) { return handle(e.query, e.ms, emit); }, search);
        on<Submit>([this](Submit e, Emitter<Log>& emit) { return handle(e.pin, e.ms, emit); });
    }
    QStringList started;

private:
    QCoro::Task<void> handle(QString name, int ms, Emitter<Log>& emit)
    {
        started << name;
        co_await zarvo::clock().sleep(std::chrono::milliseconds(ms));
        // Re-read the state after the await: other handlers may have changed it.
        emit.update([&](Log log) {
            log.entries << name;
            return log;
        });
    }
};

class Recorder : public BlocObserver {
public:
    void onEvent(const BlocBase&, const EventInfo& e) override { events << e.className + u':' + e.text; }
    void onTransition(const BlocBase&, const TransitionInfo& t) override
    {
        transitions << t.eventClassName + u':' + t.nextStateText;
    }
    QStringList events;
    QStringList transitions;
};

struct BlocOrdering : ::testing::Test {
    test::VirtualClock clock;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    void SetUp() override { BlocRuntime::setObserver(recorder); }
    void TearDown() override { BlocRuntime::setObserver(nullptr); }
};

TEST_F(BlocOrdering, SequentialRunsEveryEventOneAtATimeInArrivalOrder)
{
    ProbeBloc bloc(EventTransformer::sequential, EventTransformer::sequential, EventTransformer::sequential);
    bloc.add(Slow{QStringLiteral("a"), 300});
    bloc.add(Fast{QStringLiteral("b"), 10});
    bloc.add(Slow{QStringLiteral("c"), 100});
    EXPECT_EQ(bloc.started, QStringList{QStringLiteral("a")});
    clock.advance(1000ms);
    EXPECT_EQ(bloc.state().entries, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST_F(BlocOrdering, PerKindQueuesDoNotHoldOtherKindsBack)
{
    ProbeBloc bloc(EventTransformer::perKind, EventTransformer::perKind, EventTransformer::sequential);
    bloc.add(Slow{QStringLiteral("slow1"), 300});
    bloc.add(Slow{QStringLiteral("slow2"), 10});
    bloc.add(Fast{QStringLiteral("fast1"), 50});
    bloc.add(Fast{QStringLiteral("fast2"), 50});
    clock.advance(1000ms);
    // Each kind in its own order; the fast ones finish while slow1 still runs.
    EXPECT_EQ(bloc.state().entries, (QStringList{QStringLiteral("fast1"), QStringLiteral("fast2"),
                                                 QStringLiteral("slow1"), QStringLiteral("slow2")}));
}

TEST_F(BlocOrdering, DroppableIgnoresEventsWhileItsHandlerRuns)
{
    ProbeBloc bloc(EventTransformer::droppable, EventTransformer::sequential, EventTransformer::sequential);
    bloc.add(Slow{QStringLiteral("first"), 200});
    bloc.add(Slow{QStringLiteral("dropped"), 10});
    clock.advance(300ms);
    bloc.add(Slow{QStringLiteral("after"), 10});
    clock.advance(100ms);
    EXPECT_EQ(bloc.state().entries, (QStringList{QStringLiteral("first"), QStringLiteral("after")}));
    EXPECT_EQ(recorder->events.size(), 3); // the dropped event was still seen by the observer
}

TEST_F(BlocOrdering, RestartableIgnoresTheLateResultOfASupersededHandler)
{
    ProbeBloc bloc(EventTransformer::sequential, EventTransformer::sequential, EventTransformer::restartable);
    bloc.add(Search{QStringLiteral("ca"), 400});
    bloc.add(Search{QStringLiteral("caf"), 100});
    clock.advance(1000ms);
    EXPECT_EQ(bloc.started, (QStringList{QStringLiteral("ca"), QStringLiteral("caf")}));
    EXPECT_EQ(bloc.state().entries, QStringList{QStringLiteral("caf")});
}

TEST_F(BlocOrdering, EqualStatesAreNotPublishedAgain)
{
    struct Counter : Cubit<int> {
        Counter() : Cubit(0) {}
        void set(int v) { emitState(v); }
    } cubit;
    int changes = 0;
    QObject::connect(&cubit, &BlocBase::stateChanged, &cubit, [&] { ++changes; });
    cubit.set(0);
    cubit.set(1);
    cubit.set(1);
    cubit.set(2);
    EXPECT_EQ(changes, 2);
    cubit.close();
    cubit.set(3);
    EXPECT_EQ(cubit.state(), 2);
}

TEST_F(BlocOrdering, ObserverSeesEventsAndTransitionsThroughTextForms)
{
    ProbeBloc bloc(EventTransformer::sequential, EventTransformer::sequential, EventTransformer::sequential);
    bloc.add(Submit{QStringLiteral("4321"), 0});
    clock.advance(1ms);
    ASSERT_EQ(recorder->events.size(), 1);
    EXPECT_EQ(recorder->events[0], QStringLiteral("Submit:Submit(pin: 4321)")); // masking is the observer's job
    ASSERT_EQ(recorder->transitions.size(), 1);
    EXPECT_EQ(recorder->transitions[0], QStringLiteral("Submit:Log(4321)"));
}

TEST_F(BlocOrdering, ClosedBlocTakesNoEventsAndDestructionStopsHandlers)
{
    auto bloc = std::make_unique<ProbeBloc>(EventTransformer::sequential, EventTransformer::restartable,
                                            EventTransformer::sequential);
    bloc->add(Fast{QStringLiteral("pending"), 500});
    bloc->add(Slow{QStringLiteral("queued"), 10});
    bloc.reset(); // the handler resumes later and must not touch the dead holder
    clock.advance(1000ms);

    ProbeBloc closed(EventTransformer::sequential, EventTransformer::sequential, EventTransformer::sequential);
    closed.close();
    closed.add(Slow{QStringLiteral("x"), 1});
    clock.advance(10ms);
    EXPECT_TRUE(closed.state().entries.isEmpty());
}

TEST_F(BlocOrdering, AHandlerThatThrowsIsReportedAndTheQueueGoesOn)
{
    struct Boom {};
    struct Ok {};
    struct Thrower : Bloc<int, std::variant<Boom, Ok>> {
        Thrower() : Bloc(0)
        {
            on<Boom>([](Boom, Emitter<int>&) -> QCoro::Task<void> {
                throw std::runtime_error("handler failed");
                co_return;
            });
            on<Ok>([](Ok, Emitter<int>& emit) -> QCoro::Task<void> {
                emit(7);
                co_return;
            });
        }
    } bloc;
    bloc.add(Boom{});
    bloc.add(Ok{});
    EXPECT_EQ(bloc.state(), 7);
}

} // namespace
