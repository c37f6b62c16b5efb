#pragma once

// The composed program for the sign-in and reset tests, with a watch on its
// log from before the program starts until it has gone: no password, code
// or token the program sent to the back-end may stand in any line.

#include "features/authenticate/secrets_log_watch.h"
#include "features/composed_app.h"

namespace zarvo::test {

// The composed program with the watch on its log.
class SignInAppTest : public ComposedAppTest {
public:
    void SetUp() override
    {
        m_secrets.start();
        ComposedAppTest::SetUp();
    }
    void TearDown() override
    {
        // The back-end's record goes with it: the secrets are read first.
        const QStringList sent = backend ? SecretsLogWatch::sentTo(*backend) : QStringList();
        ComposedAppTest::TearDown();
        m_secrets.expectNoneLogged(sent);
    }

private:
    SecretsLogWatch m_secrets;
};

} // namespace zarvo::test
