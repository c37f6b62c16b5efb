#include "features/lan_trust/application/lan_node_cubit.h"
#include "core/networking/http_rest_client.h"
#include "features/lan_trust/lan_trust_module.h"

#include "wiring/started_container.h"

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
    EXPECT_TRUE(node->isClosed());
    EXPECT_EQ(node->generation(), 1);
    EXPECT_TRUE(node->state().events.isEmpty());
    EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("lan"))).exists()) << "the closed node opened its log";
    EXPECT_TRUE(backend->requests().empty());
    closeLanNode(locator); // a second end finds it closed
    EXPECT_EQ(node->generation(), 1);
}

} // namespace
} // namespace zarvo
