/*
 * Exercises how a copy of the program claims a local socket or hands its arguments to the copy
 * that already listens there. The lock is not taken here: each test passes its outcome as the
 * third argument. With it, a copy listens and receives arguments through its callback; without it,
 * a copy sends its own arguments and asks to exit with 0, or just returns false when nobody
 * listens. The tests that use a socket point XDG_RUNTIME_DIR at a fresh directory before the first
 * call, because the socket path is derived from it, and unset it at the end.
 */
#include "plugins/single_instance/local_socket_single_instance.h"

#include "test_dirs.h"
#include "wait_for.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <gtest/gtest.h>

using namespace zarvo;
using zarvo::host::LocalSocketSingleInstance;

namespace {

TEST(SingleInstance, TheHandOverIsOneJsonArrayOfUtf8Strings)
{
    // The empty string must keep its place as "" and the inner quotes must come out escaped;
    // dropping either would shift or break the receiver's list.
    const QStringList arguments = {QStringLiteral("--open"), QString(), QStringLiteral("طلب \"42\"")};
    const QByteArray payload = LocalSocketSingleInstance::encode(arguments);
    EXPECT_EQ(payload, QByteArray("[\"--open\",\"\",\"") + QStringLiteral("طلب").toUtf8() + QByteArray(" \\\"42\\\"\"]"));
    EXPECT_EQ(LocalSocketSingleInstance::decode(payload), arguments);
    // An object, a list holding a number and plain text each give nullopt, which a caller can tell
    // apart from a valid empty list.
    EXPECT_EQ(LocalSocketSingleInstance::decode("{\"a\":1}"), std::nullopt);
    EXPECT_EQ(LocalSocketSingleInstance::decode("[1]"), std::nullopt);
    EXPECT_EQ(LocalSocketSingleInstance::decode("not json"), std::nullopt);
}

TEST(SingleInstance, TheFirstCopyListensAndALaterOneHandsOverAndExits)
{
    test::TempDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const QString name = QStringLiteral("zarvo_desk");

    std::vector<int> firstExits;
    LocalSocketSingleInstance first([&](int code) { firstExits.push_back(code); });
    std::vector<QStringList> received;
    EXPECT_TRUE(first.ensureSingleInstance({}, name, true, [&](const QStringList& args) { received.push_back(args); }));
    EXPECT_EQ(LocalSocketSingleInstance::serverName(name), runtime.filePath(name));

    // A raw client, as another process would connect.
    QLocalSocket client;
    client.connectToServer(runtime.filePath(name));
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write(LocalSocketSingleInstance::encode({QStringLiteral("a"), QStringLiteral("b")}));
    client.flush();
    client.disconnectFromServer();
    // The message arrives through the event loop, so it has to be waited for.
    ASSERT_TRUE(test::waitUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received[0], (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(firstExits.empty());
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST(SingleInstance, ALeftOverSocketFileDoesNotStopTheFirstCopy)
{
    test::TempDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QFile stale(runtime.filePath(QStringLiteral("zarvo_desk")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // Leaves an ordinary empty file at the socket path. Binding to a path that exists fails, so
    // the copy with the lock has to clear it before it can listen.
    stale.close();
    std::vector<int> exits;
    LocalSocketSingleInstance guard([&](int code) { exits.push_back(code); });
    EXPECT_TRUE(guard.ensureSingleInstance({}, QStringLiteral("zarvo_desk"), true, {}));
    EXPECT_TRUE(exits.empty());
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST(SingleInstance, ACopyWithoutTheLockNeverListensOnNorClearsTheChannel)
{
    test::TempDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const QString name = QStringLiteral("zarvo_desk");
    const QString socketPath = runtime.filePath(name);

    // Nobody listens yet (the holder is still starting): the copy gives up.
    std::vector<int> laterExits;
    LocalSocketSingleInstance later([&](int code) { laterExits.push_back(code); });
    int calls = 0;
    // With nobody to take the arguments, the result is false and the exit callback stays unused:
    // the caller learns only from the return value that it must not go on.
    EXPECT_FALSE(later.ensureSingleInstance({}, name, false, [&](const QStringList&) { ++calls; }));
    EXPECT_FALSE(QFileInfo::exists(socketPath)) << "it took the channel";
    EXPECT_TRUE(laterExits.empty());

    // A socket file from a crashed copy stays for the holder to take over.
    {
        QFile stale(socketPath);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(later.ensureSingleInstance({}, name, false, {}));
    // A listening socket at this path would not count as a regular file, so this shows that the
    // old file is still the one there.
    EXPECT_TRUE(QFileInfo(socketPath).isFile()) << "it cleared the channel";

    // The holder takes it over; a copy without the lock now hands over and ends.
    std::vector<QStringList> received;
    LocalSocketSingleInstance holder([](int) { FAIL() << "the holder ended"; });
    ASSERT_TRUE(holder.ensureSingleInstance({}, name, true, [&](const QStringList& args) { received.push_back(args); }));
    LocalSocketSingleInstance another([&](int code) { laterExits.push_back(code); });
    EXPECT_FALSE(another.ensureSingleInstance({QStringLiteral("--open")}, name, false, {}));
    // `later` and `another` share this list, so the single 0 comes from the hand-over alone and
    // the two attempts that gave up added nothing.
    EXPECT_EQ(laterExits, std::vector<int>{0});
    ASSERT_TRUE(test::waitUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received[0], QStringList{QStringLiteral("--open")});
    // This counter belongs to the callback of the copy that gave up; the arguments went to the
    // holder only.
    EXPECT_EQ(calls, 0);
    qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace
