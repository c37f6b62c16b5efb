/*
 * Exercises the node holder without a real LAN: its services are replaced by doubles that record
 * when they are stopped, and time comes from a virtual clock. The log tests write notes and then
 * read both the published events and the file on disk. The stop tests hand a set of services to
 * the node, stop it and compare the shared record with the expected order, also when some steps
 * throw. Two tests use a real master service and a real link, because they need the freed port and
 * the wake-up itself.
 */
#include "features/lan_trust/application/lan_node_cubit.h"

#include "core/lan/client/master_link.h"
#include "core/lan/master/device_registry.h"
#include "core/lan/master/master_heartbeat.h"
#include "core/lan/master/master_service.h"
#include "core/lan/master/mdns_master_advertiser.h"
#include "core/lan/master/registry_poller.h"
#include "core/lan/master/renewal_driver.h"
#include "core/platform/private_files.h"

#include "support/log_capture.h"
#include "support/test_dirs.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <stdexcept>

namespace zarvo {
namespace {

using Record = std::shared_ptr<QStringList>;

// Each stop writes its name into the shared record; a name in `failing`
// makes that stop throw after recording it.
struct Recorder {
    // The doubles keep copies of the recorder, and the shared pointer makes them all write into
    // one list.
    Record order = std::make_shared<QStringList>();
    // Copied by value with the recorder, so it must be filled before the doubles are made; a later
    // change would not reach them.
    QStringList failing;

    // The name is recorded before the throw, so a failing step still shows up in the order.
    void hit(const QString& name) const
    {
        order->append(name);
        if (failing.contains(name)) {
            throw std::runtime_error(QString(name + QStringLiteral(" broke")).toStdString());
        }
    }
};

// Several subscriptions share this type, so the name is passed in to tell them apart in the
// record.
struct RecordingSubscription : LanSubscription {
    RecordingSubscription(const Recorder& r, QString n) : recorder(r), name(std::move(n)) {}
    QCoro::Task<void> cancel() override
    {
        recorder.hit(name);
        // Makes this a coroutine, so a throw from `hit` is kept in the task and reaches whoever
        // awaits it, not the place of the call.
        co_return;
    }
    Recorder recorder;
    QString name;
};
struct RecordingPoller : RegistryPoller {
    explicit RecordingPoller(const Recorder& r) : recorder(r) {}
    // A plain function, so its failure is thrown straight at the caller. The stop has to catch
    // this kind as well as a failed task.
    void stop() override { recorder.hit(QStringLiteral("poller")); }
    Recorder recorder;
};
struct RecordingHeartbeat : MasterHeartbeat {
    explicit RecordingHeartbeat(const Recorder& r) : recorder(r) {}
    QCoro::Task<void> stop() override
    {
        recorder.hit(QStringLiteral("heartbeat"));
        co_return;
    }
    Recorder recorder;
};
struct RecordingDriver : RenewalDriver {
    explicit RecordingDriver(const Recorder& r) : recorder(r) {}
    QCoro::Task<void> stop() override
    {
        recorder.hit(QStringLiteral("renewal driver"));
        co_return;
    }
    Recorder recorder;
};
struct RecordingRenewal : MasterRenewal {
    explicit RecordingRenewal(const Recorder& r) : MasterRenewal(nullptr), recorder(r) {}
    QCoro::Task<void> stop() override
    {
        recorder.hit(QStringLiteral("master renewal"));
        co_return;
    }
    Recorder recorder;
};
struct RecordingLink : MasterLink {
    explicit RecordingLink(const Recorder& r) : recorder(r) {}
    QCoro::Task<void> stop() override
    {
        recorder.hit(QStringLiteral("link"));
        co_return;
    }
    Recorder recorder;
};
struct RecordingAdvertiser : MdnsMasterAdvertiser {
    explicit RecordingAdvertiser(const Recorder& r) : recorder(r) {}
    QCoro::Task<void> stop() override
    {
        recorder.hit(QStringLiteral("advertiser"));
        co_return;
    }
    Recorder recorder;
};
// Records its turn and then runs the real stop. When "master" is set to fail, `hit` throws first
// and the base stop is not reached.
struct RecordingMaster : MasterService {
    explicit RecordingMaster(const Recorder& r) : MasterService(nullptr, {}), recorder(r) {}
    QCoro::Task<void> stop() override
    {
        recorder.hit(QStringLiteral("master"));
        co_await MasterService::stop();
    }
    Recorder recorder;
};
struct RecordingRegistry : DeviceRegistry {
    explicit RecordingRegistry(const Recorder& r) : recorder(r) {}
    QCoro::Task<void> dispose() override
    {
        recorder.hit(QStringLiteral("registry"));
        co_return;
    }
    Recorder recorder;
};
struct RecordingTimer : TimerHandle {
    explicit RecordingTimer(const Recorder& r) : recorder(r) {}
    void cancel() override { recorder.hit(QStringLiteral("timer")); }
    // Reports itself as inactive, yet its name is expected in the record: the stop cancels the
    // timer whatever this returns.
    bool isActive() const override { return false; }
    Recorder recorder;
};

// Fills a slot for each of the 14 names in kStopOrder. The assignment order here differs from the
// stop order, so the record cannot match merely by following it.
LanNodeServices recordingServices(const Recorder& r)
{
    LanNodeServices s;
    s.master = std::make_shared<RecordingMaster>(r);
    s.masterPort = 8443;
    s.advertiser = std::make_shared<RecordingAdvertiser>(r);
    s.registry = std::make_shared<RecordingRegistry>(r);
    s.nodeTimer = std::make_shared<RecordingTimer>(r);
    s.poller = std::make_shared<RecordingPoller>(r);
    s.heartbeat = std::make_shared<RecordingHeartbeat>(r);
    s.heartbeatSubscription = std::make_shared<RecordingSubscription>(r, QStringLiteral("heartbeat subscription"));
    s.link = std::make_shared<RecordingLink>(r);
    s.linkStatusSubscription = std::make_shared<RecordingSubscription>(r, QStringLiteral("link status subscription"));
    s.linkMessageSubscription = std::make_shared<RecordingSubscription>(r, QStringLiteral("link messages subscription"));
    s.renewalDriver = std::make_shared<RecordingDriver>(r);
    s.renewalDriverSubscription =
        std::make_shared<RecordingSubscription>(r, QStringLiteral("renewal driver subscription"));
    s.masterRenewal = std::make_shared<RecordingRenewal>(r);
    s.masterRenewalSubscription =
        std::make_shared<RecordingSubscription>(r, QStringLiteral("master renewal subscription"));
    return s;
}

// The order a stop takes the node down in: users of a service before it,
// the master's sessions before its registry.
const QStringList kStopOrder = {
    "poller",         "heartbeat subscription",       "heartbeat",
    "timer",          "master renewal",               "master renewal subscription",
    "renewal driver subscription", "renewal driver", "link messages subscription",
    "link status subscription",    "link",           "advertiser",
    "master",         "registry"};

class NodeHolderTest : public ::testing::Test {
protected:
    // The first argument is null because these tests hand services in through `adopt` or use none.
    // The log is written below `folder`.
    std::shared_ptr<LanNodeCubit> makeNode(const QString& folder)
    {
        return makeHolder<LanNodeCubit>(nullptr, folder);
    }
    // Starts at a fixed time with 890 milliseconds, so that stamps can be predicted; it stands
    // still until a test advances it.
    test::VirtualClock clock{QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 890))};
    test::TempDir dir;
};

TEST_F(NodeHolderTest, NotesKeepTheNewest200LinesAndEveryLineReachesTheFileInOrder)
{
    const auto node = makeNode(dir.path());
    // Adds a part below one millisecond. It must appear in the file's stamp but not in the shorter
    // time of the published events.
    clock.advance(std::chrono::microseconds(250));
    // One note more than the list holds: event 1 drops out of the state, while the file keeps all
    // 201 lines.
    for (int i = 1; i <= 201; ++i) {
        test::waitFor(node->note(QStringLiteral("event %1").arg(i)));
    }
    const QStringList& events = node->state().events;
    ASSERT_EQ(events.size(), 200);
    // The clock has not moved since the notes were written, so reading it now gives the time they
    // carry, 05:06:07.890.
    const QString time = QDateTime::fromMSecsSinceEpoch(clock.nowMillis()).toString(QStringLiteral("HH:mm:ss.zzz"));
    EXPECT_EQ(events.first(), time + QStringLiteral(" event 2"));
    EXPECT_EQ(events.last(), time + QStringLiteral(" event 201"));

    QFile file(node->logPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 202); // and the empty piece after the last line feed
    // nowMillis has no microseconds, so the 250 is appended by hand, giving
    // 2026-03-04T05:06:07.890250.
    const QString stamp =
        QDateTime::fromMSecsSinceEpoch(clock.nowMillis()).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) +
        QStringLiteral("250");
    EXPECT_EQ(QString::fromUtf8(lines.first()), stamp + QStringLiteral(" event 1"));
    // Index 200 is the 201st line, the last one before the empty piece. Together with the first
    // line and the count it shows that nothing was lost or moved to the ends.
    EXPECT_EQ(QString::fromUtf8(lines.at(200)), stamp + QStringLiteral(" event 201"));
    // Owner and the others' bits; the "user" bits only repeat the owner's.
    const auto ownerAndOthers = [](const QString& path) { return QFileInfo(path).permissions() & 0x7077; };
    // The mask keeps 0x7000 for the owner, 0x0070 for the group and 0x0007 for others, so an extra
    // right for anyone else breaks the comparison.
    EXPECT_EQ(ownerAndOthers(QFileInfo(node->logPath()).path()), kPrivateFolderPermissions);
    EXPECT_EQ(ownerAndOthers(node->logPath()), kPrivateFilePermissions);
}

// The clock is not advanced, so the microsecond part is 0 and the stamp ends after .890 instead of
// .890000.
TEST_F(NodeHolderTest, WholeMillisecondsCarryNoMicrosecondDigits)
{
    const auto node = makeNode(dir.path());
    test::waitFor(node->note(QStringLiteral("x")));
    QFile file(node->logPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QDateTime::fromMSecsSinceEpoch(clock.nowMillis()).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) +
                  QStringLiteral(" x\n"));
}

TEST_F(NodeHolderTest, TheLogRotatesOnlyAtEachFiftiethWriteOfAFileOfTwoMebibytes)
{
    const auto node = makeNode(dir.path());
    const QString log = node->logPath();
    const QString rotated = log + QStringLiteral(".1");
    // Puts a file of exactly the limit in place, so reaching the limit is enough to rotate. The
    // folder is made here because no note has created it yet on the first call. The mark tells
    // later which filling a file came from, and the file is closed when the lambda ends.
    const auto fill = [&](char mark) {
        ASSERT_TRUE(ensurePrivateFolder(QFileInfo(log).path()));
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(LanNodeCubit::kRotateAtBytes, mark));
    };
    fill('A');
    // 49 writes to a file already at the limit must not rotate it, since the size is acted on just
    // at a fiftieth write.
    for (int i = 1; i <= 49; ++i) {
        test::waitFor(node->note(QStringLiteral("n")));
    }
    EXPECT_FALSE(QFile::exists(rotated)) << "rotated before the 50th write";
    test::waitFor(node->note(QStringLiteral("n")));
    ASSERT_TRUE(QFile::exists(rotated));
    // The 50th line is written before the rotation; written afterwards, it would have created the
    // log again.
    EXPECT_FALSE(QFile::exists(log)) << "the next write starts a fresh file";
    test::waitFor(node->note(QStringLiteral("fresh")));
    // Write 51 starts the new file, which holds one short line and none of the old filling.
    EXPECT_LT(QFileInfo(log).size(), 100);

    // A rotated file from before is replaced by the next rotation.
    fill('B');
    // The count belongs to the node and runs on across files: "fresh" was write 51, so 52 to 100
    // are 49 more and end on the next multiple of 50.
    for (int i = 52; i <= 100; ++i) {
        test::waitFor(node->note(QStringLiteral("n")));
    }
    QFile previous(rotated);
    ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
    // The first byte tells the fillings apart: B means the older file with A was replaced.
    // QFile::rename does not overwrite an existing file, so a rotation that relies on it has to
    // remove the old one first.
    EXPECT_EQ(previous.read(1), QByteArray("B"));
    EXPECT_FALSE(QFile::exists(log));
}

// The fiftieth write alone is not enough: 50 short lines stay far below the size limit, so the log
// remains under its own name.
TEST_F(NodeHolderTest, ASmallLogIsNotRotatedAtTheFiftiethWrite)
{
    const auto node = makeNode(dir.path());
    for (int i = 1; i <= 50; ++i) {
        test::waitFor(node->note(QStringLiteral("n")));
    }
    EXPECT_FALSE(QFile::exists(node->logPath() + QStringLiteral(".1")));
    EXPECT_TRUE(QFile::exists(node->logPath()));
}

TEST_F(NodeHolderTest, AnUnwritableFolderLosesOnlyTheFileLine)
{
    // A file stands where the folder would be.
    QFile blocker(dir.filePath(QStringLiteral("taken")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto node = makeNode(blocker.fileName());
    // waitFor passes on a failure of the task, so this also shows that the failed write does not
    // surface as an error of the note.
    test::waitFor(node->note(QStringLiteral("still noted")));
    ASSERT_EQ(node->state().events.size(), 1);
    EXPECT_TRUE(node->state().events.first().endsWith(QStringLiteral(" still noted")));
    EXPECT_FALSE(QFile::exists(node->logPath()));
}

TEST_F(NodeHolderTest, StopTakesTheServicesDownInOrderAndEndsIdle)
{
    Recorder recorder;
    const auto node = makeNode(dir.path());
    node->adopt(recordingServices(recorder));
    // Taken before the stop, because the stop completes this signal and puts a new one in its
    // place. Code that waits on the old one is released, and the next run starts with one that is
    // still open.
    const std::shared_ptr<LanCompleter> signal = node->stopSignal();
    ASSERT_TRUE(node->state().running);

    test::waitFor(node->stop());
    EXPECT_EQ(*recorder.order, kStopOrder);
    EXPECT_FALSE(node->hasServices());
    EXPECT_TRUE(signal->isCompleted());
    EXPECT_FALSE(node->stopSignal()->isCompleted());
    EXPECT_EQ(node->generation(), 1);
    EXPECT_FALSE(node->state().running);
    EXPECT_EQ(node->state().link, LinkStatus::idle());
    ASSERT_FALSE(node->state().events.isEmpty());
    EXPECT_TRUE(node->state().events.last().endsWith(QStringLiteral(" stopped")));

    // A second stop finds nothing to stop and notes nothing.
    test::waitFor(node->stop());
    // The record has not grown: the services were let go by the first stop and are not stopped
    // twice.
    EXPECT_EQ(recorder.order->size(), kStopOrder.size());
    EXPECT_EQ(node->state().events.size(), 1);
    // The generation rises with a stop that had nothing to do as well, so it counts stops and not
    // runs.
    EXPECT_EQ(node->generation(), 2);
}

TEST_F(NodeHolderTest, AStopOfANodeThatNeverRanPublishesTheIdleValuesAndNotesNothing)
{
    const auto node = makeNode(dir.path());
    int published = 0;
    QObject::connect(node.get(), &BlocBase::stateChanged, [&] { ++published; });
    test::waitFor(node->stop());
    // The idle values go out in a single change, so a listener sees no half-reset state in
    // between.
    EXPECT_EQ(published, 1);
    EXPECT_TRUE(node->state().events.isEmpty());
    EXPECT_EQ(node->state().link, LinkStatus::idle());
    EXPECT_FALSE(QFile::exists(node->logPath()));
}

TEST_F(NodeHolderTest, AFailingStepIsLoggedTheOthersStillStopAndTheFirstFailureIsReported)
{
    struct Case {
        QStringList failing;
        const char* reported;
    };
    // With two failures the earlier one in kStopOrder is reported: "link" comes before "registry".
    // The "poller" case covers a step that throws directly instead of through a task.
    for (const Case& c : {Case{{"heartbeat"}, "heartbeat broke"},
                          Case{{"link", "registry"}, "link broke"},
                          Case{{"poller"}, "poller broke"}}) {
        SCOPED_TRACE(c.reported);
        test::LogCapture logs;
        Recorder recorder;
        recorder.failing = c.failing;
        const auto node = makeNode(dir.path());
        node->adopt(recordingServices(recorder));
        try {
            test::waitFor(node->stop());
            // Reached when the stop does not throw. It records a failure without throwing, so the
            // checks after the catch still run.
            ADD_FAILURE() << "the stop reported success";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.reported);
        }
        // The full order is expected even though steps failed: each step is guarded by itself, and
        // the error is rethrown after the last one.
        EXPECT_EQ(*recorder.order, kStopOrder);
        EXPECT_FALSE(node->hasServices());
        EXPECT_FALSE(node->state().running);
        // Every failure is logged by name, including the later ones that the thrown error does not
        // mention.
        for (const QString& name : c.failing) {
            EXPECT_TRUE(logs.contains(QStringLiteral("stop: ") + name + QStringLiteral(" failed (")))
                << name.toStdString();
        }
        // close after a failing step still closes.
        recorder.order->clear();
        // The services are already gone, so the failing doubles are not called again and the close
        // completes without an error.
        test::waitFor(node->closeNode());
        EXPECT_TRUE(node->isClosed());
    }
}

TEST_F(NodeHolderTest, AFailingHeartbeatStopStillFreesTheMastersPort)
{
    Recorder recorder;
    recorder.failing = {QStringLiteral("heartbeat")};
    // Just two services are set, and the heartbeat is stopped before the master, so its failure
    // comes while the port is still open.
    LanNodeServices services;
    services.heartbeat = std::make_shared<RecordingHeartbeat>(recorder);
    auto listener = std::make_shared<QTcpServer>();
    ASSERT_TRUE(listener->listen(QHostAddress::LocalHost));
    const quint16 port = listener->serverPort();
    services.master = std::make_shared<MasterService>(nullptr, MasterService::Log{});
    // The socket is passed to the lambda as a parameter, not captured. A coroutine keeps its
    // parameters in its own frame, while captures live in the lambda object, which is a temporary
    // here.
    test::waitFor(services.master->attach([](std::shared_ptr<QTcpServer> socket) -> QCoro::Task<MasterStack> {
        co_return MasterStack{.socket = socket};
    }(listener)));
    ASSERT_EQ(services.master->state(), MasterServiceState::listening);
    const auto node = makeNode(dir.path());
    node->adopt(services);
    // Drops the test's own hold on the socket, which would otherwise keep the port open.
    // `services` still holds the master, so the port must be freed by its stop and not by its
    // destruction.
    listener.reset();

    EXPECT_THROW(test::waitFor(node->stop()), std::runtime_error);
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(probe.waitForConnected(2000)) << "the master's port still takes connections";
    // Separates a closed port from a connection that merely timed out after 2000 milliseconds.
    EXPECT_EQ(probe.error(), QAbstractSocket::ConnectionRefusedError);
}

TEST_F(NodeHolderTest, WakingReachesTheLinkOnlyWhenThereIsOneAndOnlyOnResume)
{
    const auto node = makeNode(dir.path());
    node->wake(); // no link: nothing to reach
    node->lifecycleObserver()->didChangeAppLifecycleState(Qt::ApplicationActive);

    struct Case {
        Qt::ApplicationState app;
        LinkState link;
        bool kicked;
    };
    // A kick needs both the active application state and a link that is lost. The second case
    // fails on the link alone, the third on the application state alone.
    for (const Case& c : {Case{Qt::ApplicationActive, LinkState::lost, true},
                          Case{Qt::ApplicationActive, LinkState::degraded, false},
                          Case{Qt::ApplicationInactive, LinkState::lost, false},
                          Case{Qt::ApplicationSuspended, LinkState::waiting, false}}) {
        SCOPED_TRACE(memberName(c.link).toStdString());
        LanNodeServices services;
        // A new link for each case, so that a kick from an earlier case cannot show up in
        // wasKicked.
        auto link = std::make_shared<MasterLink>();
        link->adopt(nullptr);
        link->publish(LinkStatus{.state = c.link});
        services.link = link;
        node->adopt(services);
        node->lifecycleObserver()->didChangeAppLifecycleState(c.app);
        EXPECT_EQ(link->wasKicked(), c.kicked);
    }
    // The link of the last case is still adopted here, so the close runs with a real link to stop.
    test::waitFor(node->closeNode());
    EXPECT_TRUE(node->isClosed());
}

} // namespace
} // namespace zarvo
