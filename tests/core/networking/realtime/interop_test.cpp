// The published Pusher SDKs against our client and the development back-end:
// the server SDK triggers through the HTTP trigger API, pusher-js and our
// own link both receive the event on the notification channel they joined
// through the tenant's authorisation route, and a wrong secret is refused.

#include "realtime_fixture.h"

#include "test_dirs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarvo;
using namespace zarvo::test;

namespace {

using NodeInterop = RealtimeLinkTest;

// Runs a Node script as a child process against the back-end in this process. The script's printed
// lines prove the SDKs' side, and the recorder in calls proves that our link received the same
// event.
TEST_F(NodeInterop, BothSdksAndOurLinkAgreeOnTheProtocol)
{
    // scripts/setup.sh installs the SDKs the committed lockfile pins into
    // the build folder (ZARVO_REALTIME_NODE_DIR names another folder).
    const QDir packages(qEnvironmentVariableIsSet("ZARVO_REALTIME_NODE_DIR")
                            ? qEnvironmentVariable("ZARVO_REALTIME_NODE_DIR")
                            : QDir(buildDir()).filePath(QStringLiteral("realtime-node")));
    // Only the exact value true counts. It turns the skip for an unreachable npm into a failure,
    // so CI cannot pass without having run the test.
    const bool underCi = qEnvironmentVariable("CI") == u"true";
    QFile pinned(sourceDir() + QStringLiteral("/tests/core/networking/realtime/node/package-lock.json"));
    QFile installed(packages.filePath(QStringLiteral("package-lock.json")));
    // The two lock files must match byte for byte, and one that cannot be opened counts as a
    // mismatch. A stale install is thus never tested in place of the pinned one.
    const bool asPinned = pinned.open(QIODevice::ReadOnly) && installed.open(QIODevice::ReadOnly) &&
                          pinned.readAll() == installed.readAll();
    if (!asPinned || !packages.exists(QStringLiteral("node_modules/pusher-js")) ||
        !packages.exists(QStringLiteral("node_modules/pusher"))) {
        // The content of this marker file becomes the reason shown for the skip.
        QFile unreachable(packages.filePath(QStringLiteral("npm-unreachable")));
        if (!underCi && unreachable.open(QIODevice::ReadOnly)) {
            GTEST_SKIP() << unreachable.readAll().trimmed().toStdString();
        }
        FAIL() << "the Pusher SDKs the lockfile pins are not installed in " << packages.path().toStdString()
               << ": run scripts/setup.sh" << (underCi ? " (required when CI=true)" : "");
    }
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    ASSERT_FALSE(node.isEmpty()) << "node is not installed: run scripts/setup.sh";

    start(DeviceMode::store);
    // Our link has to be on the channel before the script starts, since an event triggered earlier
    // would pass it by.
    waitJoined({kCompany, kDevices, kStoreNotifications});

    // Must outlive the child process: the folder and the certificate in it are deleted when this
    // object goes out of scope.
    QTemporaryDir folder;
    const QString caFile = folder.filePath(QStringLiteral("ca.pem"));
    backend->writeCaCertificate(caFile);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NODE_PATH"), packages.filePath(QStringLiteral("node_modules")));
    // Node reads this variable once at start and adds the certificate to its own roots, so TLS
    // checks stay on.
    environment.insert(QStringLiteral("NODE_EXTRA_CA_CERTS"), caFile);
    environment.insert(QStringLiteral("ZARVO_RT_PORT"), QString::number(backend->httpsPort()));
    environment.insert(QStringLiteral("ZARVO_RT_TENANT_HOST"), QStringLiteral("demo.zarvodesk.sa"));
    environment.insert(QStringLiteral("ZARVO_RT_CHANNEL"), kStoreNotifications);
    environment.insert(QStringLiteral("ZARVO_RT_TOKEN"), userToken);
    environment.insert(QStringLiteral("ZARVO_RT_APP_ID"), server().options().appId);
    environment.insert(QStringLiteral("ZARVO_RT_KEY"), server().options().key);
    environment.insert(QStringLiteral("ZARVO_RT_SECRET"), server().options().secret);
    // Options inherited from the developer's shell could change how the script runs.
    environment.remove(QStringLiteral("NODE_OPTIONS"));

    QProcess process;
    process.setProcessEnvironment(environment);
    // Both output streams end up in one text, so a failed check also shows the script's errors.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(node, {sourceDir() + QStringLiteral("/tests/core/networking/realtime/node/interop.cjs")});
    ASSERT_TRUE(process.waitForStarted());
    // The back-end lives in this process: keep its event loop turning.
    const bool finished = waitUntil([&] { return process.state() == QProcess::NotRunning; });
    // A script that hangs is killed and waited for first, so that its output so far can still be
    // read and shown.
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    const QString output = QString::fromUtf8(process.readAll());
    // Stops here after a time-out, since the exit code means nothing for a killed process.
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("JOINED ") + kStoreNotifications)) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("RECEIVED flutter-order-created"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("REFUSED 401"))) << output.toStdString();

    // The script may exit before our link has read its own copy of the event, so the call is
    // waited for.
    ASSERT_TRUE(waitUntil([&] { return !calls->calls.isEmpty(); }));
    EXPECT_EQ(calls->calls.front(), QStringLiteral("location.order(private-demo.notifications.7)"));
}

} // namespace
