// The lifetime guard of work outside the state holders: an await resumes into
// its object only while the object lives, ends with HandlerCanceled once it
// is gone (or, in the quiet form, ends empty), and costs no turn of the
// event loop when it lives.

#include "core/helpers/async.h"
#include "core/state/guarded_by.h"

#include "log_capture.h"
#include "wait_for.h"

#include <QObject>
#include <coroutine>
#include <functional>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace zarvo;
using namespace zarvo::test;

namespace {

// Work the test ends by hand: open() resumes whoever waits, on the spot.
class Gate {
public:
    void open(int value)
    {
        m_value = value;
        m_open = true;
        if (const std::coroutine_handle<> waiting = std::exchange(m_waiting, {})) {
            waiting.resume();
        }
    }
    void fail()
    {
        m_failed = true;
        open(0);
    }
    // Runs when an await of the gate begins (the awaiter is made), before
    // the awaiting coroutine can suspend.
    std::function<void()> onAwait;

    auto operator co_await()
    {
        if (onAwait) {
            std::exchange(onAwait, {})();
        }
        struct Awaiter {
            Gate* gate;
            bool await_ready() const noexcept { return gate->m_open; }
            void await_suspend(std::coroutine_handle<> handle) noexcept { gate->m_waiting = handle; }
            int await_resume() const
            {
                if (gate->m_failed) {
                    throw std::runtime_error("the work failed");
                }
                return gate->m_value;
            }
        };
        return Awaiter{this};
    }
    // The same work with no result.
    auto ended()
    {
        struct Ended {
            Gate* gate;
            auto operator co_await()
            {
                struct Awaiter {
                    decltype(gate->operator co_await()) inner;
                    bool await_ready() const noexcept { return inner.await_ready(); }
                    void await_suspend(std::coroutine_handle<> handle) noexcept { inner.await_suspend(handle); }
                    void await_resume() const { inner.await_resume(); }
                };
                return Awaiter{gate->operator co_await()};
            }
        };
        return Ended{this};
    }

private:
    int m_value = 0;
    bool m_open = false;
    bool m_failed = false;
    std::coroutine_handle<> m_waiting;
};

QCoro::Task<int> valueFrom(Gate& gate) { co_return co_await gate; }

// What the work did, kept outside the objects so that it can be read after
// they are gone.
struct GuardTrace {
    bool resumed = false;
    int value = 0;
    bool endedQuietly = false;
    bool destroyed = false;
};

// The quiet form as a widget or a service writes it; `guard` is `this` or
// weak_from_this(), `last` the object's own member.
template <class Guard>
QCoro::Task<void> quietRun(Guard guard, int& last, GuardTrace& trace, Gate& gate, bool voidWork)
{
    if (voidWork) {
        if (!co_await guardedQuietly(guard, gate.ended())) {
            trace.endedQuietly = true;
            co_return;
        }
        last = 1;
    } else {
        const auto value = co_await guardedQuietly(guard, gate);
        if (!value) {
            trace.endedQuietly = true;
            co_return;
        }
        last = *value;
    }
    trace.resumed = true;
    trace.value = last;
}

class Widgetish : public QObject {
public:
    explicit Widgetish(GuardTrace& trace) : m_trace(trace) {}
    QCoro::Task<void> run(Gate& gate)
    {
        const int value = co_await guardedBy(this, valueFrom(gate));
        m_last = value; // the object's own member: only while it lives
        m_trace.resumed = true;
        m_trace.value = m_last;
    }
    QCoro::Task<void> runQuietly(Gate& gate, bool voidWork) { return quietRun(this, m_last, m_trace, gate, voidWork); }

private:
    GuardTrace& m_trace;
    int m_last = 0;
};

class Service : public std::enable_shared_from_this<Service> {
public:
    explicit Service(GuardTrace& trace) : m_trace(trace) {}
    ~Service() { m_trace.destroyed = true; }
    // Work that must end whoever lets go of the service meanwhile.
    QCoro::Task<void> finish(Gate& gate)
    {
        const auto kept = keepAliveUntilDone(shared_from_this());
        m_last = co_await gate;
        m_trace.resumed = !m_trace.destroyed;
        m_trace.value = m_last;
    }
    QCoro::Task<void> run(Gate& gate)
    {
        const int value = co_await guardedBy(weak_from_this(), valueFrom(gate));
        m_last = value;
        m_trace.resumed = true;
        m_trace.value = m_last;
    }
    QCoro::Task<void> runQuietly(Gate& gate, bool voidWork)
    {
        return quietRun(weak_from_this(), m_last, m_trace, gate, voidWork);
    }

private:
    GuardTrace& m_trace;
    int m_last = 0;
};

// The two kinds of owner, driven the same way.
struct Owner {
    const char* name;
    std::function<QCoro::Task<void>(GuardTrace&, Gate&)> start; // starts the work on a new object
    std::function<void()> drop;                            // the object goes
    std::function<QCoro::Task<void>(GuardTrace&, Gate&, bool voidWork)> startQuietly;
};

std::vector<Owner> owners()
{
    auto widget = std::make_shared<std::unique_ptr<Widgetish>>();
    auto service = std::make_shared<std::shared_ptr<Service>>();
    return {
        {"a QObject",
         [widget](GuardTrace& trace, Gate& gate) {
             *widget = std::make_unique<Widgetish>(trace);
             return (*widget)->run(gate);
         },
         [widget] { widget->reset(); },
         [widget](GuardTrace& trace, Gate& gate, bool voidWork) {
             *widget = std::make_unique<Widgetish>(trace);
             return (*widget)->runQuietly(gate, voidWork);
         }},
        {"a plain service",
         [service](GuardTrace& trace, Gate& gate) {
             *service = std::make_shared<Service>(trace);
             return (*service)->run(gate);
         },
         [service] { service->reset(); },
         [service](GuardTrace& trace, Gate& gate, bool voidWork) {
             *service = std::make_shared<Service>(trace);
             return (*service)->runQuietly(gate, voidWork);
         }},
    };
}

TEST(GuardedBy, AnAwaitResumesIntoItsObjectOnlyWhileItLives)
{
    for (Owner& owner : owners()) {
        for (const bool gone : {false, true}) {
            for (const bool failing : {false, true}) {
                SCOPED_TRACE(std::string(owner.name) + (gone ? ", gone" : ", alive") + (failing ? ", failing" : ""));
                GuardTrace trace;
                Gate gate;
                StartedTask<void> work(owner.start(trace, gate));
                ASSERT_FALSE(work.done());
                if (gone) {
                    owner.drop();
                }
                // No event is processed between the work's end and the code
                // after the await: it has run by the time open() returns.
                failing ? gate.fail() : gate.open(7);
                ASSERT_TRUE(work.done());
                if (gone) {
                    // Neither the answer nor a failure reaches an object that went.
                    EXPECT_THROW(work.take(), HandlerCanceled);
                    EXPECT_FALSE(trace.resumed);
                } else if (failing) {
                    EXPECT_THROW(work.take(), std::runtime_error);
                    EXPECT_FALSE(trace.resumed);
                } else {
                    EXPECT_NO_THROW(work.take());
                    EXPECT_TRUE(trace.resumed);
                    EXPECT_EQ(trace.value, 7);
                }
                owner.drop();
            }
        }
    }
}

// The quiet form: a gone object ends the coroutine through its own
// co_return, with nothing thrown for whoever awaits it.
TEST(GuardedQuietly, AGoneObjectEndsTheCoroutineQuietlyAndALiveOneGetsTheResult)
{
    enum class Gone { no, whileAwaiting, beforeTheAwait };
    for (Owner& owner : owners()) {
        for (const bool voidWork : {false, true}) {
            for (const Gone gone : {Gone::no, Gone::whileAwaiting, Gone::beforeTheAwait}) {
                for (const bool failing : {false, true}) {
                    SCOPED_TRACE(std::string(owner.name) + (voidWork ? ", void work" : ", value work")
                                 + (gone == Gone::no              ? ", alive"
                                        : gone == Gone::whileAwaiting ? ", gone while awaiting"
                                                                      : ", gone before the await")
                                 + (failing ? ", failing" : ""));
                    GuardTrace trace;
                    Gate gate;
                    if (gone == Gone::beforeTheAwait) {
                        gate.onAwait = owner.drop;
                    }
                    StartedTask<void> work(owner.startQuietly(trace, gate, voidWork));
                    if (gone == Gone::beforeTheAwait) {
                        // It did not wait for the work to end.
                        ASSERT_TRUE(work.done());
                    } else {
                        ASSERT_FALSE(work.done());
                    }
                    if (gone == Gone::whileAwaiting) {
                        owner.drop();
                    }
                    failing ? gate.fail() : gate.open(7);
                    ASSERT_TRUE(work.done());
                    if (gone != Gone::no) {
                        EXPECT_NO_THROW(work.take());
                        EXPECT_TRUE(trace.endedQuietly);
                        EXPECT_FALSE(trace.resumed);
                    } else if (failing) {
                        EXPECT_THROW(work.take(), std::runtime_error);
                        EXPECT_FALSE(trace.endedQuietly);
                        EXPECT_FALSE(trace.resumed);
                    } else {
                        EXPECT_NO_THROW(work.take());
                        EXPECT_FALSE(trace.endedQuietly);
                        EXPECT_TRUE(trace.resumed);
                        EXPECT_EQ(trace.value, voidWork ? 1 : 7);
                    }
                    owner.drop();
                }
            }
        }
    }
}

TEST(GuardedBy, WorkStartedWithoutAwaitingEndsSilentlyWhenItsObjectWent)
{
    LogCapture log;
    for (Owner& owner : owners()) {
        SCOPED_TRACE(owner.name);
        GuardTrace trace;
        Gate gate;
        fireAndForget(owner.start(trace, gate));
        owner.drop();
        gate.open(7);
        EXPECT_FALSE(trace.resumed);
    }
    EXPECT_TRUE(log.records().empty());
}

TEST(GuardedBy, AServiceNoSharedPtrOwnsIsAWiringFault)
{
    GuardTrace trace;
    Gate gate;
    Service unowned(trace);
    StartedTask<void> work(unowned.run(gate));
    ASSERT_TRUE(work.done());
    EXPECT_THROW(work.take(), std::logic_error);
    gate.open(1); // the work it started ends on its own
    EXPECT_FALSE(trace.resumed);
}

// A coroutine that keeps its service alive on purpose runs to its end after
// the last owner let go, and the service goes only then.
TEST(KeepAliveUntilDone, TheServiceOutlivesItsOwnerUntilTheCoroutineEnds)
{
    GuardTrace trace;
    Gate gate;
    auto service = std::make_shared<Service>(trace);
    StartedTask<void> work(service->finish(gate));
    service.reset();
    EXPECT_FALSE(trace.destroyed);
    gate.open(7);
    ASSERT_TRUE(work.done());
    EXPECT_NO_THROW(work.take());
    EXPECT_TRUE(trace.resumed);
    EXPECT_EQ(trace.value, 7);
    EXPECT_TRUE(trace.destroyed);
}

// Code after a signal asks whether its object lived through it: a slot may
// delete it.
TEST(LivesThrough, TellsWhetherTheObjectOutlivedWhatItRan)
{
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "a slot deletes it" : "it stays");
        auto* object = new QObject;
        bool ran = false;
        const bool lived = livesThrough(object, [&] {
            ran = true;
            if (deleting) {
                delete object;
            }
        });
        EXPECT_TRUE(ran);
        EXPECT_EQ(lived, !deleting);
        if (!deleting) {
            delete object;
        }
    }
}

} // namespace
