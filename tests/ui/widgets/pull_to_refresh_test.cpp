// Pull-to-refresh: only a long enough pull from the top refreshes, once,
// never while pulling is off, and the indicator spins until the refresh ends
// (even when it throws).

#include "ui/widgets/app_pull_to_refresh.h"
#include "core/state/next_emission.h"
#include "support/pointer_drag.h"
#include "support/wait_for.h"

#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// A refresh that lasts until the test releases it.
struct Gate : QObject {
    Q_OBJECT
public:
    // Counted on entry, before the wait, so it tells how many refreshes were started, whether or
    // not they ended.
    int calls = 0;
    bool fail = false;
    QCoro::Task<void> refresh()
    {
        ++calls;
        // The coroutine is suspended here and reads fail only once released() fires, so a failing
        // refresh throws at its end, into whoever awaits the task, not at the call.
        co_await nextEmission(this, &Gate::released);
        if (fail) {
            throw std::runtime_error("refresh failed");
        }
    }
Q_SIGNALS:
    void released();
};

TEST(PullToRefreshTest, OnlyALongPullFromTheTopRefreshes)
{
    struct Case {
        const char* name;
        int scrolledTo;
        int dragged;
        bool refreshes;
        bool enabled = true;
    };
    const Case cases[] = {
        {"long pull at the top", 0, 240, true},
        {"short pull at the top", 0, 100, false},
        {"long pull further down", 300, 240, false},
        {"long pull at the top with pulling off", 0, 240, false, false},
    };
    for (const Case& c : cases) {
        // The pull widget's callback holds gate by reference, so gate is declared first and
        // outlives the widget.
        Gate gate;
        auto* list = new QListWidget;
        for (int i = 0; i < 100; ++i) {
            list->addItem(QStringLiteral("Row %1").arg(i));
        }
        AppPullToRefresh pull(list, [&gate] { return gate.refresh(); });
        pull.setPullEnabled(c.enabled);
        pull.resize(400, 500);
        pull.show();
        test::drainEvents();
        // Set after show and drain: until the list is laid out its scroll bar has no range, and
        // 300 would be clamped to 0. A bar whose maximum is below 300 stops at that maximum, which
        // is still not the top.
        list->verticalScrollBar()->setValue(c.scrolledTo);
        test::dragDown(list->viewport(), c.dragged);
        if (!c.enabled) {
            pull.refresh(); // nor asked for directly
            EXPECT_EQ(pull.pull(), 0) << c.name;
        }
        EXPECT_EQ(gate.calls, c.refreshes ? 1 : 0) << c.name;
        EXPECT_EQ(pull.isRefreshing(), c.refreshes) << c.name;
        EXPECT_EQ(pull.indicator()->isVisible(), c.refreshes) << c.name;
        // The refresh stays suspended until released() is emitted, so this case must emit it
        // before the idle checks below, which hold at once for the others.
        if (c.refreshes) {
            test::dragDown(list->viewport(), 240); // a pull while refreshing starts nothing more
            EXPECT_EQ(gate.calls, 1);
            Q_EMIT gate.released();
            test::drainEvents();
        }
        EXPECT_FALSE(pull.isRefreshing()) << c.name;
        EXPECT_FALSE(pull.indicator()->isVisible()) << c.name;
        EXPECT_EQ(pull.pull(), 0) << c.name;
    }
}

TEST(PullToRefreshTest, AFailedRefreshStillStopsTheIndicator)
{
    Gate gate;
    // No drag is needed to reach the failure: refresh() is called directly, so one row is enough.
    gate.fail = true;
    auto* list = new QListWidget;
    list->addItem(QStringLiteral("Row"));
    AppPullToRefresh pull(list, [&gate] { return gate.refresh(); });
    pull.resize(400, 500);
    pull.show();
    test::drainEvents();
    pull.refresh();
    EXPECT_TRUE(pull.isRefreshing());
    Q_EMIT gate.released();
    test::drainEvents();
    EXPECT_FALSE(pull.isRefreshing());
    EXPECT_FALSE(pull.indicator()->isVisible());
}

} // namespace
} // namespace zarvo

#include "pull_to_refresh_test.moc"
