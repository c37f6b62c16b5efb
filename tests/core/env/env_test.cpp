#include "core/env/env.h"

#include <gtest/gtest.h>

using namespace zarvo;

TEST(Env, EveryBuildTimeValueIsEmbeddedAndTheCrashKeyIsEmptyByDefault)
{
    for (const char* key : {"central_host", "tenant_host_suffex", "wsUrl", "wsAppUrl", "presenceChannel",
                            "devicePresenceChannel", "userPresenceChannel", "notificationChannel", "SSOLogin",
                            "sign_out", "verify_otp", "request_password_reset", "create_password", "send_fcm_token",
                            "get_uploaded_files_urls", "employee_list"}) {
        EXPECT_FALSE(Env::value(key).isEmpty()) << key;
    }
    EXPECT_TRUE(Env::centralHost().startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(Env::sentryDSN().isEmpty());
    EXPECT_EQ(Env::value("no_such_key"), QString());
}
