#include "core/env/env.h"

#include <gtest/gtest.h>

using namespace zarvo;

// Whatever a build configures, the central host is reached over https, and a
// key the build does not know reads as empty.
TEST(Env, TheCentralHostIsHttpsAndAnUnknownKeyIsEmpty)
{
    EXPECT_TRUE(Env::central_host().startsWith(QStringLiteral("https://"))) << Env::central_host().toStdString();
    EXPECT_EQ(Env::value("no_such_key"), QString());
}
