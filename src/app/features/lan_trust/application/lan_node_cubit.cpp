#include "features/lan_trust/application/lan_node_cubit.h"

#include "core/helpers/clock.h"
#include "core/lan/client/master_link.h"
#include "core/lan/master/device_registry.h"
#include "core/lan/master/master_heartbeat.h"
#include "core/lan/master/master_service.h"
#include "core/lan/master/mdns_master_advertiser.h"
#include "core/lan/master/registry_poller.h"
#include "core/lan/master/renewal_driver.h"
#include "core/logging/logged_error.h"
#include "core/logging/logger.h"
#include "core/platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

namespace zarvo {

// The log file and its chain; notes hold it, so a write still lands after
// the holder went.
struct LanNodeCubit::LogFile {
    QString appDataFolder;
    SerialChain chain;
    int writes = 0;

    [[nodiscard]] QString path() const
    {
        const QString base = appDataFolder.isEmpty()
                                 ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                 : appDataFolder;
        return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("lan/lan.log"));
    }

    void append(const QByteArray& line)
    {
        const QString file = path();
        if (file.isEmpty() || !ensurePrivateFolder(QFileInfo(file).path()) || !ensurePrivateFile(file)) {
            return;
        }
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Append) || out.write(line) != line.size()) {
            return;
        }
        out.close();
        rotate(file);
    }

    void rotate(const QString& file)
    {
        ++writes;
        if (writes % kRotateEveryWrites != 0 || QFileInfo(file).size() < kRotateAtBytes) {
            return;
        }
        const QString previous = file + QStringLiteral(".1");
        if (QFile::exists(previous) && !QFile::remove(previous)) {
            return;
        }
        QFile::rename(file, previous);
    }
};

void LanLifecycleKick::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive && m_wake) {
        m_wake();
    }
}

LanNodeCubit::LanNodeCubit(std::shared_ptr<HttpRestClient> client, QString appDataFolder)
    : Cubit<LanNodeState>(LanNodeState{}), m_client(std::move(client)), m_log(std::make_shared<LogFile>())
{
    m_log->appDataFolder = std::move(appDataFolder);
}

LanNodeCubit::~LanNodeCubit() = default;

QString LanNodeCubit::logPath() const
{
    return m_log->path();
}

bool LanNodeCubit::hasServices() const
{
    const LanNodeServices& s = m_services;
    return s.master || s.advertiser || s.registry || s.nodeTimer || s.poller || s.heartbeat ||
           s.heartbeatSubscription || s.link || s.linkStatusSubscription || s.linkMessageSubscription ||
           s.renewalDriver || s.renewalDriverSubscription || s.masterRenewal || s.masterRenewalSubscription;
}

void LanNodeCubit::adopt(LanNodeServices services)
{
    m_services = std::move(services);
    emitState(state().copyWith(LanNodeChange{.running = true, .masterPort = m_services.masterPort}));
}

void LanNodeCubit::wake()
{
    if (m_services.link) {
        m_services.link->wake();
    }
}

LanLifecycleKick* LanNodeCubit::lifecycleObserver()
{
    if (!m_lifecycle) {
        m_lifecycle = std::make_unique<LanLifecycleKick>([this] { wake(); });
    }
    return m_lifecycle.get();
}

QCoro::Task<void> LanNodeCubit::note(QString text)
{
    // Characters 11 to 23 of the local ISO form: hh:mm:ss.mmm.
    const qint64 micros = clock().nowMicros();
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(micros / 1000);
    QStringList events = state().events;
    events.append(now.toString(QStringLiteral("HH:mm:ss.zzz")) + QLatin1Char(' ') + text);
    while (events.size() > kEventLines) {
        events.removeFirst();
    }
    if (!isClosed()) {
        emitState(state().copyWith(LanNodeChange{.events = std::move(events)}));
    }

    QString stamp = now.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    if (const qint64 subMillis = micros % 1000; subMillis != 0) {
        stamp += QStringLiteral("%1").arg(subMillis, 3, 10, QLatin1Char('0'));
    }
    const QByteArray line = (stamp + QLatin1Char(' ') + text + QLatin1Char('\n')).toUtf8();
    // Nothing of the holder is touched past this point.
    const std::shared_ptr<LogFile> log = m_log;
    co_await log->chain.run<void>([log, line]() -> QCoro::Task<void> {
        log->append(line);
        co_return;
    });
}

QCoro::Task<void> LanNodeCubit::stopStep(const char* name, std::function<QCoro::Task<void>()> work,
                                         std::exception_ptr& firstFailure)
{
    try {
        co_await guarded(work());
    } catch (const HandlerCanceled&) {
        throw;
    } catch (...) {
        const LoggedError error = LoggedError::current();
        logger().warning(QStringLiteral("store network: stop: ") + QString::fromLatin1(name) +
                         QStringLiteral(" failed (") + error.text + QLatin1Char(')'));
        if (!firstFailure) {
            firstFailure = std::current_exception();
        }
    }
}

QCoro::Task<void> LanNodeCubit::stop()
{
    ++m_generation;
    m_stopSignal->complete();
    m_stopSignal = std::make_shared<LanCompleter>();

    std::exception_ptr failed;
    LanNodeServices& s = m_services;

    if (const std::shared_ptr<RegistryPoller> poller = std::exchange(s.poller, nullptr)) {
        try {
            poller->stop();
        } catch (...) {
            logger().warning(QStringLiteral("store network: stop: poller failed (") + LoggedError::current().text +
                             QLatin1Char(')'));
            failed = std::current_exception();
        }
    }
    // Each slot is emptied once its stop has been waited for, failed or not:
    // a component whose stop failed is not kept for a second try.
    const auto cancel = [](std::shared_ptr<LanSubscription> subscription) {
        return [subscription]() -> QCoro::Task<void> { co_await subscription->cancel(); };
    };
    if (s.heartbeatSubscription) {
        co_await stopStep("heartbeat subscription", cancel(s.heartbeatSubscription), failed);
        s.heartbeatSubscription.reset();
    }
    if (const std::shared_ptr<MasterHeartbeat> heartbeat = s.heartbeat) {
        co_await stopStep("heartbeat", [heartbeat] { return heartbeat->stop(); }, failed);
        s.heartbeat.reset();
    }
    if (const std::shared_ptr<TimerHandle> timer = std::exchange(s.nodeTimer, nullptr)) {
        timer->cancel();
    }
    if (const std::shared_ptr<MasterRenewal> renewal = s.masterRenewal) {
        co_await stopStep("master renewal", [renewal] { return renewal->stop(); }, failed);
        s.masterRenewal.reset();
    }
    if (s.masterRenewalSubscription) {
        co_await stopStep("master renewal subscription", cancel(s.masterRenewalSubscription), failed);
        s.masterRenewalSubscription.reset();
    }
    if (s.renewalDriverSubscription) {
        co_await stopStep("renewal driver subscription", cancel(s.renewalDriverSubscription), failed);
        s.renewalDriverSubscription.reset();
    }
    if (const std::shared_ptr<RenewalDriver> driver = s.renewalDriver) {
        co_await stopStep("renewal driver", [driver] { return driver->stop(); }, failed);
        s.renewalDriver.reset();
    }
    if (s.linkMessageSubscription) {
        co_await stopStep("link messages subscription", cancel(s.linkMessageSubscription), failed);
        s.linkMessageSubscription.reset();
    }
    if (s.linkStatusSubscription) {
        co_await stopStep("link status subscription", cancel(s.linkStatusSubscription), failed);
        s.linkStatusSubscription.reset();
    }
    if (const std::shared_ptr<MasterLink> link = s.link) {
        co_await stopStep("link", [link] { return link->stop(); }, failed);
        s.link.reset();
    }
    if (const std::shared_ptr<MdnsMasterAdvertiser> advertiser = s.advertiser) {
        co_await stopStep("advertiser", [advertiser] { return advertiser->stop(); }, failed);
        s.advertiser.reset();
    }
    if (const std::shared_ptr<MasterService> master = s.master) {
        co_await stopStep("master", [master] { return master->stop(); }, failed);
        s.master.reset();
        s.masterPort.reset();
    }
    if (const std::shared_ptr<DeviceRegistry> registry = s.registry) {
        co_await stopStep("registry", [registry] { return registry->dispose(); }, failed);
        s.registry.reset();
    }
    if (state().running) {
        co_await guarded(note(QStringLiteral("stopped")));
    }
    if (!isClosed()) {
        emitState(state().copyWith(LanNodeChange{.running = false,
                                                 .sessions = std::map<QString, int>{},
                                                 .link = LinkStatus::idle(),
                                                 .received = QStringList{},
                                                 .sending = false,
                                                 .clearAcceptStats = true,
                                                 .clearLastOutcome = true}));
    }
    if (failed) {
        std::rethrow_exception(failed);
    }
}

QCoro::Task<void> LanNodeCubit::closeNode()
{
    if (m_lifecycle && qGuiApp) {
        QObject::disconnect(qGuiApp, nullptr, m_lifecycle.get(), nullptr);
    }
    try {
        co_await stop();
    } catch (const HandlerCanceled&) {
        throw;
    } catch (...) {
        logger().warning(QStringLiteral("store network: the node did not stop cleanly (") +
                         LoggedError::current().text + QLatin1Char(')'));
    }
    close();
}

ZARVO_CUBIT_TEMPLATES(LanNodeState);

} // namespace zarvo
