#include "core/helpers/clock.h"

#include "virtual_clock.h"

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

} // namespace
