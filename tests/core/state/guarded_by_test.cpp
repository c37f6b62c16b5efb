// The lifetime guard of work outside the state holders: an await resumes into
// its object only while the object lives, ends with HandlerCanceled once it
// is gone, and costs no turn of the event loop when it lives.

#include "core/helpers/async.h"
#include "core/state/guarded_by.h"

#include "log_capture.h"
#include "wait_for.h"

#include <QObject>
#include <coroutine>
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
    auto operator co_await()
    {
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
};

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

private:
    GuardTrace& m_trace;
    int m_last = 0;
};

class Service : public std::enable_shared_from_this<Service> {
public:
    explicit Service(GuardTrace& trace) : m_trace(trace) {}
    QCoro::Task<void> run(Gate& gate)
    {
        const int value = co_await guardedBy(weak_from_this(), valueFrom(gate));
        m_last = value;
        m_trace.resumed = true;
        m_trace.value = m_last;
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
         [widget] { widget->reset(); }},
        {"a plain service",
         [service](GuardTrace& trace, Gate& gate) {
             *service = std::make_shared<Service>(trace);
             return (*service)->run(gate);
         },
         [service] { service->reset(); }},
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

} // namespace
