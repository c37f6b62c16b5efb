// runUseCase, the way a handler runs a use case: the loading state first,
// then exactly one ending (the value, or the failure with its log line), a
// thrown error turned into an internal failure that is reported, and
// nothing emitted once the handler's holder is gone; and resultOf, the
// repositories' one mapping of what a data source throws.

#include "core/error/rest_client_exception.h"
#include "core/helpers/async.h"
#include "core/state/bloc.h"
#include "core/state/run_use_case.h"
#include "core/use_case/result_of.h"

#include "log_capture.h"
#include "recording_tracker.h"
#include "virtual_clock.h"
#include "wait_for.h"

#include <stdexcept>

#include <gtest/gtest.h>

using namespace zarvo;
using namespace std::chrono_literals;

namespace {

// The ways call() can end. The first four come back inside a Result; thrown leaves the coroutine
// as an exception, so whoever awaits the call has to deal with it.
enum class Outcome { value, expectedFailure, internalFailure, reportedFailure, thrown };

struct CallRun {
    Outcome outcome;
    // Virtual milliseconds the call sleeps before its outcome. Nothing ends until a test advances
    // the clock past this, which is how a test can look at a holder while its call is still
    // running.
    int ms = 0;
};
using RunEvent = std::variant<CallRun>;

// The state is the history of the texts shown, not just the latest one. A second ending, a missing
// loading step or a wrong order therefore changes the list and fails the comparison.
struct Shown {
    QStringList states;
    bool operator==(const Shown&) const = default;
    QString toString() const { return states.join(u','); }
};

// Wraps a cause through Failure::fromException, which picks the kind from the exception: the rows
// below expect network for a ConnectionException and internal for a std::runtime_error.
Failure failureOf(std::exception_ptr cause) { return Failure::fromException(std::move(cause)); }

// Takes its argument by value, so the coroutine frame holds its own copy across the sleep,
// whatever becomes of the caller's.
QCoro::Task<Result<int>> call(CallRun run)
{
    // The sleep comes before the switch, so even the thrown outcome happens after a suspension and
    // not while the handler is still starting the call.
    co_await zarvo::clock().sleep(std::chrono::milliseconds(run.ms));
    switch (run.outcome) {
    case Outcome::value:
        co_return 5;
    case Outcome::expectedFailure:
        co_return failureOf(std::make_exception_ptr(
            ConnectionException(BilingualText{QStringLiteral("Offline"), QStringLiteral("غير متصل")}, std::nullopt,
                                QStringLiteral("host unreachable"))));
    case Outcome::internalFailure:
        co_return failureOf(std::make_exception_ptr(std::runtime_error("no such column: total")));
    case Outcome::reportedFailure:
        // Built by Failure::unexpected and not by failureOf. The row for it expects a log line
        // ending in "reported where it was caught" and a single report in total, so the later
        // handling must not add another.
        co_return Failure::unexpected(std::make_exception_ptr(std::runtime_error("disk I/O error")));
    case Outcome::thrown:
        throw std::logic_error("the cart has no lines");
    }
    // No enumerator gets here, since each case returns or throws. It gives the coroutine a return
    // on the path after the switch.
    co_return 0;
}

class CallerBloc : public Bloc<Shown, RunEvent> {
public:
    CallerBloc() : Bloc(Shown{}) { on<CallRun>(&CallerBloc::onRun); }

private:
    HandlerTask onRun(CallRun run, Emitter<Shown>& emit)
    {
        // Appends to the current state and does not replace it: after loading, a value of 5 leaves
        // the list loading, ok:5.
        const auto show = [&emit](QString text) {
            emit.update([&text](Shown shown) {
                shown.states << text;
                return shown;
            });
        };
        // The callbacks hold show by reference, and show lives in this handler's frame. Awaiting
        // here keeps that frame in place until the use case has ended; starting the call without
        // awaiting it would leave them dangling.
        co_await runUseCase(
            UseCaseEmit{emit, QStringLiteral("the probe call"), [&] { show(QStringLiteral("loading")); },
                        [&](const Failure& failure) {
                            // Puts the kind and the English text into the state, as in
                            // failed:network:Offline. The cause, such as "host unreachable", stays
                            // out of what is shown.
                            show(QStringLiteral("failed:") + nameOf(failure.kind()) + u':' + failure.text().en);
                        }},
            [run] { return call(run); }, [&](int value) { show(QStringLiteral("ok:") + QString::number(value)); });
    }
};

using test::RecordingTracker;

// Holders that take a Result straight from an await and do nothing to log
// it: the runtime tells of every failed one, once.
struct Received {
    QString kind;
    bool operator==(const Received&) const = default;
    QString toString() const { return kind; }
};

// Awaits the Result directly, with no runUseCase around it, so a failure's log line does not
// depend on that helper.
class ReceiverBloc : public Bloc<Received, RunEvent> {
public:
    ReceiverBloc() : Bloc(Received{}) { on<CallRun>(&ReceiverBloc::onRun); }

private:
    HandlerTask onRun(CallRun run, Emitter<Received>& emit)
    {
        const Result<int> result = co_await call(run);
        if (result.isFailure()) {
            // A handler that also tells of it adds no second line.
            logFailure(result.failure(), QStringLiteral("the receiver's own line"));
        }
        // The initial kind is empty and both branches give a non-empty one, so a test can tell
        // from the state that the handler reached its end.
        emit(Received{result.isFailure() ? nameOf(result.failure().kind()) : QStringLiteral("ok")});
    }
};

// The same reception without events: the test calls run() itself, and the task passes through
// guarded() on its way. The same single log line is expected as from the bloc, under this class's
// name.
class ReceiverCubit : public Cubit<Received> {
public:
    ReceiverCubit() : Cubit(Received{}) {}
    QCoro::Task<void> run(CallRun run)
    {
        const Result<int> result = co_await guarded(call(run));
        emitState(Received{result.isFailure() ? nameOf(result.failure().kind()) : QStringLiteral("ok")});
    }
};

TEST(HolderRuntime, EveryFailedResultAHolderReceivesIsLoggedOnceWithItsCause)
{
    struct Row {
        const char* name;
        Outcome outcome;
        const char* cause; // a fragment of the one line, or none for no line
        LoggerLevel level;
        bool reported;
    };
    const std::vector<Row> rows{
        {"a value writes nothing", Outcome::value, nullptr, LoggerLevel::info, false},
        {"an expected failure at info, with what the transport said", Outcome::expectedFailure,
         "failed (network): ConnectionException(message: {en: Offline, ar: غير متصل},statusCode: null,cause: host unreachable)",
         LoggerLevel::info, false},
        {"an internal failure as an error, with the database's words", Outcome::internalFailure,
         "failed (internal): no such column: total", LoggerLevel::error, true},
    };
    // The clock is set up before the holders, so the sleep in call() runs on virtual time and
    // passes when the test advances it.
    test::VirtualClock clock;
    RecordingTracker tracker;
    test::waitFor(tracker.enableReporting());
    for (const Row& row : rows) {
        for (const bool isBloc : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (isBloc ? " (bloc)" : " (cubit)"));
            const QString holder = isBloc ? QStringLiteral("ReceiverBloc") : QStringLiteral("ReceiverCubit");
            test::LogCapture log;
            // The log capture is new on each pass, but the tracker lives through them all. Without
            // this, a report from one pass would count in the next.
            tracker.reported.clear();
            QString kind;
            if (isBloc) {
                auto bloc = makeHolder<ReceiverBloc>();
                bloc->add(CallRun{row.outcome, 5});
                // The call sleeps 5 ms, so 10 ms carries it past its end and through the handler's
                // last emit.
                clock.advance(10ms);
                // Copied out here because the holder goes at the end of this block, before the
                // checks.
                kind = bloc->state().kind;
            } else {
                auto cubit = makeHolder<ReceiverCubit>();
                fireAndForget(cubit->run(CallRun{row.outcome, 5}));
                clock.advance(10ms);
                kind = cubit->state().kind;
            }
            // Without this, a handler that never finished would pass the row that expects no log
            // line.
            EXPECT_FALSE(kind.isEmpty());
            if (!row.cause) {
                EXPECT_TRUE(log.records().empty());
                continue;
            }
            // Has to stop the test on a mismatch: front() on an empty list is undefined.
            ASSERT_EQ(log.records().size(), 1u);
            const LogMessage& line = log.records().front();
            // Compares the whole message, not a part of it. For the bloc's internal row that is
            // "ReceiverBloc failed (internal): no such column: total", so the handler's own
            // wording would fail here too.
            EXPECT_EQ(line.message, holder + u' ' + QString::fromUtf8(row.cause));
            EXPECT_EQ(line.level, row.level);
            EXPECT_FALSE(line.message.contains(QStringLiteral("Something went wrong")));
            EXPECT_EQ(tracker.reported.size(), row.reported ? 1u : 0u);
        }
    }
}


TEST(RunUseCase, EachOutcomeEndsInOneStateWithItsLogLineAndOnlyInternalOnesAreReported)
{
    struct Row {
        const char* name;
        Outcome outcome;
        QStringList states;
        const char* logged; // a fragment of the one line written, or none
        bool reported;
    };
    // What is shown for an internal failure is this one general text, whatever the cause. The
    // database's words and the thrown message must not reach the state.
    const QString wrong = QStringLiteral("failed:internal:Something went wrong!");
    const std::vector<Row> rows{
        {"a value goes to onOk", Outcome::value, {QStringLiteral("loading"), QStringLiteral("ok:5")}, nullptr, false},
        {"an expected failure is shown and logged at info",
         Outcome::expectedFailure,
         {QStringLiteral("loading"), QStringLiteral("failed:network:Offline")},
         "the probe call failed (network)",
         false},
        {"an internal failure is shown as such and reported",
         Outcome::internalFailure,
         {QStringLiteral("loading"), wrong},
         "the probe call failed (internal)",
         true},
        {"a failure its repository reported already is not reported again",
         Outcome::reportedFailure,
         {QStringLiteral("loading"), wrong},
         "the probe call failed (internal): reported where it was caught",
         true},
        {"a thrown error becomes an internal failure and is reported",
         Outcome::thrown,
         {QStringLiteral("loading"), wrong},
         "the cart has no lines",
         true},
    };
    test::VirtualClock clock;
    RecordingTracker tracker;
    test::waitFor(tracker.enableReporting());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::LogCapture log;
        tracker.reported.clear();
        auto bloc = makeHolder<CallerBloc>();
        bloc->add(CallRun{row.outcome, 50});
        // One of the call's 50 ms: the handler has started and shown loading, and the call is
        // still asleep.
        clock.advance(1ms);
        EXPECT_EQ(bloc->state().states, QStringList{QStringLiteral("loading")}); // while the call runs
        // Brings the clock to 101 ms, well past the call's end, so a second ending would have had
        // time to show as well.
        clock.advance(100ms);
        EXPECT_EQ(bloc->state().states, row.states);
        if (row.logged) {
            // Counts exactly one, so a line written both by the use case and by the holder's
            // runtime would fail.
            EXPECT_EQ(log.count(QString::fromLatin1(row.logged)), 1);
        } else {
            EXPECT_TRUE(log.records().empty());
        }
        EXPECT_EQ(tracker.reported.size(), row.reported ? 1u : 0u);
    }
}

// Closes the holder between loading and the ending. The state must stay as it was, and of the
// three outcomes just the thrown error may still write a line.
TEST(RunUseCase, AHolderClosedWhileTheCallRunsShowsNothingMoreAndReportsOnlyAFaultOfOurs)
{
    struct Row {
        const char* name;
        Outcome outcome;
        int linesLogged;
    };
    const std::vector<Row> rows{
        {"a value", Outcome::value, 0},
        {"an expected failure", Outcome::expectedFailure, 0},
        {"a thrown error is still reported once", Outcome::thrown, 1},
    };
    test::VirtualClock clock;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::LogCapture log;
        auto bloc = makeHolder<CallerBloc>();
        bloc->add(CallRun{row.outcome, 50});
        clock.advance(1ms);
        // The handler is suspended in the call's sleep at this point. The bloc object itself is
        // still held, so its last state can be read after the close.
        bloc->close();
        clock.advance(100ms);
        EXPECT_EQ(bloc->state().states, QStringList{QStringLiteral("loading")});
        EXPECT_EQ(int(log.records().size()), row.linesLogged);
        // In the thrown row this means the one line counted above must be worded differently from
        // a failure the handler received.
        EXPECT_FALSE(log.contains(QStringLiteral("the probe call failed")));
    }
}

TEST(ResultOf, ADataSourcesErrorsBecomeFailuresOfTheirKindAndOnlyOursAreReported)
{
    struct Row {
        const char* name;
        std::function<QCoro::Task<int>()> call;
        std::optional<int> value;
        // Read for failures alone; in the value row it is a filler.
        FailureKind kind;
        size_t reports;
    };
    const std::vector<Row> rows{
        {"a value, converted", []() -> QCoro::Task<int> { co_return 20; }, 21, FailureKind::internal, 0},
        {"a refused request", []() -> QCoro::Task<int> {
             throw UnauthorizedException(BilingualText{QStringLiteral("Unauthenticated"), QStringLiteral("غير مصرح")}, 401);
             // Never reached, but it makes the lambda a coroutine. Without a co_return the lambda
             // would be a plain function that throws when called, before there is a task to await.
             co_return 0;
         },
         std::nullopt, FailureKind::auth, 0},
        {"an answer that does not decode", []() -> QCoro::Task<int> {
             throw std::out_of_range("key 'id' not found");
             co_return 0;
         },
         std::nullopt, FailureKind::internal, 1},
    };
    RecordingTracker tracker;
    test::waitFor(tracker.enableReporting());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tracker.reported.clear();
        // The second argument converts the value: 20 goes in and 21 must come out, which shows
        // that the conversion ran.
        const Result<int> result = test::waitFor(resultOf(row.call, [](int v) { return v + 1; }));
        ASSERT_EQ(result.isSuccess(), row.value.has_value());
        if (row.value) {
            EXPECT_EQ(result.value(), *row.value);
        } else {
            EXPECT_EQ(nameOf(result.failure().kind()), nameOf(row.kind));
        }
        EXPECT_EQ(tracker.reported.size(), row.reports);
    }
    // A canceled handler's unwinding is no failure: it goes through.
    EXPECT_THROW((void)test::waitFor(resultOf([]() -> QCoro::Task<int> {
                     // If resultOf turned this into a failure, the await would return a Result,
                     // nothing would be thrown and the expectation would fail.
                     throw HandlerCanceled();
                     co_return 0;
                 })),
                 HandlerCanceled);
}

} // namespace
