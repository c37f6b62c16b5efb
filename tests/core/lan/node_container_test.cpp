/*
 * Runs the LAN node and the enrolment progress view inside the started application container. The
 * first test checks that start-up has built one shared, idle node and that closing it works at
 * once, even twice. The second moves a virtual clock past the view's time limit, with and without
 * a session scope above it.
 */
#include "features/lan_trust/application/lan_node_cubit.h"
#include "core/networking/http_rest_client.h"
#include "features/lan_trust/lan_trust_module.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/application/app_session_scope.h"
#include "core/app_session/application/session_notifiers.h"
#include "features/lan_trust/view/lan_enrolment_progress.h"

#include "support/virtual_clock.h"
#include "wiring/started_container.h"

#include <QWidget>

#include <QDir>
#include <gtest/gtest.h>

namespace zarvo {
namespace {

class NodeContainerTest : public test::StartedContainerTest {
protected:
    NodeContainerTest() : StartedContainerTest(QStringLiteral("Zarvo Desk store network test")) {}
};

TEST_F(NodeContainerTest, InitBuildsOneIdleNodeAndTheEndClosesItWithoutAnEventLoop)
{
    bool built = false;
    // The registrations are read before the first get, so `built` shows what start-up did and not
    // what the lookup below may cause.
    for (const ServiceLocator::KeyInfo& info : locator.keys()) {
        if (info.name == QStringLiteral("LanNodeCubit")) {
            EXPECT_EQ(info.kind, ServiceLocator::Kind::singleton);
            built = info.built;
        }
    }
    ASSERT_TRUE(built);
    const std::shared_ptr<LanNodeCubit> node = locator.get<LanNodeCubit>();
    EXPECT_EQ(node, locator.get<LanNodeCubit>());
    EXPECT_EQ(node->client(), locator.get<HttpRestClient>());
    EXPECT_FALSE(node->state().running);
    EXPECT_FALSE(node->hasServices());

    // The process end runs this after its event loop has ended: nothing may
    // wait for one.
    closeLanNode(locator);
    // Checked straight after the call, with no events processed in between, so the close has to
    // finish synchronously.
    EXPECT_TRUE(node->isClosed());
    // The close raises the generation once. It must stay at 1 after the second call below, which
    // therefore may not run the stop again.
    EXPECT_EQ(node->generation(), 1);
    EXPECT_TRUE(node->state().events.isEmpty());
    EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("lan"))).exists()) << "the closed node opened its log";
    EXPECT_TRUE(backend->requests().empty());
    closeLanNode(locator); // a second end finds it closed
    EXPECT_EQ(node->generation(), 1);
}

TEST_F(NodeContainerTest, TheEnrolmentProgressFollowsTheSessionsReadinessShowsNothingAndTimesOutOnceOnScreen)
{
    test::VirtualClock clock;
    struct Case {
        bool inScope;
        // Early hiding is done by deleting the view one second before its limit.
        bool hiddenEarly;
        bool timedOut;
    };
    // The time limit does not depend on a scope: the second case follows no session and still
    // times out.
    for (const Case& c : {Case{true, false, true}, Case{false, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "in scope " << c.inScope << ", hidden early " << c.hiddenEarly);
        QWidget host;
        std::unique_ptr<AppSessionScope> scope;
        if (c.inScope) {
            scope = std::make_unique<AppSessionScope>(locator.get<AppSessionBloc>(), &host);
        }
        auto* view = new LanEnrolmentProgress(&host);
        host.show();
        EXPECT_EQ(view->isFollowing(), c.inScope);
        if (scope) {
            // Readiness goes to enrolling and back to the default while the view is on screen; its
            // size must stay 0 by 0 throughout.
            scope->lanReadiness().set(LanReadiness{.identity = IdentityState::enrolling});
            scope->lanReadiness().set(LanReadiness{});
        }
        EXPECT_EQ(view->size(), QSize(0, 0));
        // 24 seconds are just short of the limit; the one further second below makes 25, at which
        // the view has timed out.
        clock.advance(std::chrono::seconds(24));
        if (c.hiddenEarly) {
            delete view;
            view = nullptr;
        }
        clock.advance(std::chrono::seconds(1));
        if (view) {
            EXPECT_EQ(view->timedOut(), c.timedOut);
            EXPECT_EQ(view->size(), QSize(0, 0));
        }
        // No timer may be left in either case: it has fired, or it went away with the deleted
        // view.
        EXPECT_EQ(clock.pendingTimers(), 0);
        // After an early deletion `view` is null, and deleting null does nothing.
        delete view;
    }
}

} // namespace
} // namespace zarvo
