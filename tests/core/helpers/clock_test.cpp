#include "core/helpers/clock.h"
#include "core/helpers/async.h"

#include "virtual_clock.h"
#include "wait_for.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace zarvo;
using namespace std::chrono_literals;

namespace {

TEST(VirtualClock, TimersFireInDueOrderAsTimeAdvances)
{
    test::VirtualClock clock;
    const qint64 start = zarvo::clock().nowMillis();
    QStringList fired;
    QObject context;
    zarvo::clock().schedule(300ms, false, &context, [&] { fired << QStringLiteral("300"); });
    zarvo::clock().schedule(100ms, false, nullptr, [&] {
        fired << QStringLiteral("100 at ") + QString::number(zarvo::clock().nowMillis() - start);
    });
    auto every = zarvo::clock().schedule(120ms, true, &context, [&] { fired << QStringLiteral("tick"); });

    clock.advance(250ms);
    EXPECT_EQ(fired, (QStringList{QStringLiteral("100 at 100"), QStringLiteral("tick"), QStringLiteral("tick")}));
    every->cancel();
    clock.advance(100ms);
    EXPECT_EQ(fired.last(), QStringLiteral("300"));
    EXPECT_EQ(zarvo::clock().nowMillis() - start, 350);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(VirtualClock, TimersDieWithTheirContext)
{
    test::VirtualClock clock;
    int fired = 0;
    auto context = std::make_unique<QObject>();
    zarvo::clock().schedule(10ms, false, context.get(), [&] { ++fired; });
    context.reset();
    clock.advance(20ms);
    EXPECT_EQ(fired, 0);
}

// A sleep still waiting when its clock ends is not left suspended for ever:
// the coroutine unwinds, freeing its frame and what the frame holds, and
// nothing after the await runs.
TEST(VirtualClock, ASleepPendingWhenTheClockEndsUnwindsItsCoroutine)
{
    const auto nap = [](std::shared_ptr<int> held, bool& woke) -> QCoro::Task<void> {
        co_await zarvo::clock().sleep(300ms);
        woke = *held > 0;
    };
    bool woke = false;
    auto held = std::make_shared<int>(1);
    const std::weak_ptr<int> watched = held;
    {
        test::VirtualClock clock;
        fireAndForget(nap(std::move(held), woke));
        clock.advance(299ms);
        EXPECT_FALSE(watched.expired()) << "the sleep ended before it was due";
    }
    EXPECT_TRUE(watched.expired()) << "the sleeping coroutine's frame was never freed";
    EXPECT_FALSE(woke) << "the code after the sleep ran without the time having passed";
}

TEST(Debouncer, RunsOnlyTheLastCallAfterTheQuietPeriod)
{
    test::VirtualClock clock;
    QObject owner;
    Debouncer debounce(400ms, &owner);
    QStringList ran;
    debounce.call([&] { ran << QStringLiteral("a"); });
    clock.advance(300ms);
    debounce.call([&] { ran << QStringLiteral("ab"); });
    clock.advance(399ms);
    EXPECT_TRUE(ran.isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(ran, QStringList{QStringLiteral("ab")});
}

// The system clock's timers run on the real event loop; waitUntil only guards
// against hangs. What must not fire is checked once a later timer has fired.
TEST(SystemClock, TimersFireRepeatAndStop)
{
    SystemClock system;
    QStringList fired;
    auto once = system.schedule(1ms, false, nullptr, [&] { fired << QStringLiteral("once"); });
    EXPECT_TRUE(once->isActive());
    // A delay already past (a deadline computed from an earlier reading) fires at once.
    system.schedule(-20ms, false, nullptr, [&] { fired << QStringLiteral("overdue"); });
    int ticks = 0;
    std::shared_ptr<TimerHandle> every;
    every = system.schedule(1ms, true, nullptr, [&] {
        if (++ticks == 3) {
            every->cancel();
        }
    });
    auto canceled = system.schedule(1ms, false, nullptr, [&] { fired << QStringLiteral("canceled"); });
    canceled->cancel();
    auto context = std::make_unique<QObject>();
    system.schedule(1ms, false, context.get(), [&] { fired << QStringLiteral("context gone"); });
    context.reset();

    ASSERT_TRUE(test::waitUntil([&] { return fired.size() >= 2 && ticks >= 3; }, 10s));
    bool later = false;
    system.schedule(5ms, false, nullptr, [&] { later = true; });
    ASSERT_TRUE(test::waitUntil([&] { return later; }, 10s));
    fired.sort();
    EXPECT_EQ(fired, (QStringList{QStringLiteral("once"), QStringLiteral("overdue")}));
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(once->isActive());
    EXPECT_FALSE(every->isActive());
    EXPECT_FALSE(canceled->isActive());
}

// A timer is its context's child. When its callback holds the last
// reference to that context (a token or completer kept alive by the callback
// that serves it), the timer's going must not delete the context from inside
// the timer's own destructor, which would delete the timer a second time.
TEST(SystemClock, ATimerWhoseCallbackHoldsTheLastReferenceToItsContextGoesOnce)
{
    SystemClock system;
    for (const bool fires : {false, true}) {
        SCOPED_TRACE(fires ? "after it fired" : "canceled before it was due");
        auto context = std::make_shared<QObject>();
        QPointer<QObject> watched = context.get();
        bool ran = false;
        auto handle = system.schedule(fires ? 1ms : 1h, false, context.get(), [context, &ran] { ran = true; });
        context.reset();
        if (!fires) {
            handle->cancel();
        }
        ASSERT_TRUE(test::waitUntil(
            [&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return watched.isNull();
            },
            10s));
        EXPECT_EQ(ran, fires);
        EXPECT_FALSE(handle->isActive());
    }
}

TEST(SystemClock, SleepResumesTheAwaitingCoroutine)
{
    const auto nap = []() -> QCoro::Task<QString> {
        co_await zarvo::clock().sleep(2ms);
        co_return QStringLiteral("awake");
    };
    EXPECT_EQ(test::waitFor(nap()), QStringLiteral("awake"));
}

} // namespace
