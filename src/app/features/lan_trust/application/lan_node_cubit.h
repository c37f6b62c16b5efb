#pragma once

#include "core/lan/lan_async.h"
#include "core/state/bloc.h"
#include "features/lan_trust/application/lan_node_state.h"

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class DeviceRegistry;
class HttpRestClient;
class MasterHeartbeat;
class MasterLink;
class MasterRenewal;
class MasterService;
class MdnsMasterAdvertiser;
class RegistryPoller;
class RenewalDriver;
class TimerHandle;

// What a start of the node hands over to the holder: the services of the
// node's role and the subscriptions to their streams. Any of them may be
// absent.
struct LanNodeServices {
    std::shared_ptr<MasterService> master;
    std::optional<int> masterPort;
    std::shared_ptr<MdnsMasterAdvertiser> advertiser;
    std::shared_ptr<DeviceRegistry> registry;
    std::shared_ptr<TimerHandle> nodeTimer;
    std::shared_ptr<RegistryPoller> poller;
    std::shared_ptr<MasterHeartbeat> heartbeat;
    std::shared_ptr<LanSubscription> heartbeatSubscription;
    std::shared_ptr<MasterLink> link;
    std::shared_ptr<LanSubscription> linkStatusSubscription;
    std::shared_ptr<LanSubscription> linkMessageSubscription;
    std::shared_ptr<RenewalDriver> renewalDriver;
    std::shared_ptr<LanSubscription> renewalDriverSubscription;
    std::shared_ptr<MasterRenewal> masterRenewal;
    std::shared_ptr<LanSubscription> masterRenewalSubscription;
};

// Wakes the node when the application comes back to the foreground.
class LanLifecycleKick : public QObject {
    Q_OBJECT
public:
    explicit LanLifecycleKick(std::function<void()> wake) : m_wake(std::move(wake)) {}
    void didChangeAppLifecycleState(Qt::ApplicationState state);

private:
    std::function<void()> m_wake;
};

ZARVO_EXTERN_CUBIT(LanNodeState);

// The holder of this terminal's store-network node: its services, its
// published state, and its event log (the newest 200 lines in the state,
// every line in "<app data>/lan/lan.log" with one rotated predecessor).
// Nothing in this system starts the node: it is built at start-up, can be
// woken, noted into, stopped and closed.
class LanNodeCubit : public Cubit<LanNodeState> {
    Q_OBJECT
public:
    static constexpr int kEventLines = 200;
    static constexpr qint64 kRotateAtBytes = 2 * 1024 * 1024;
    static constexpr int kRotateEveryWrites = 50;

    // `appDataFolder`: where the "lan" log folder goes; empty for the
    // platform's application-data folder.
    explicit LanNodeCubit(std::shared_ptr<HttpRestClient> client, QString appDataFolder = {});
    ~LanNodeCubit() override;

    [[nodiscard]] const std::shared_ptr<HttpRestClient>& client() const { return m_client; }
    [[nodiscard]] int generation() const { return m_generation; }
    // Released by the next stop.
    [[nodiscard]] std::shared_ptr<LanCompleter> stopSignal() const { return m_stopSignal; }
    [[nodiscard]] QString logPath() const;
    [[nodiscard]] bool hasServices() const;

    // What a start ends with: the node runs over `services`.
    void adopt(LanNodeServices services);

    // Passes a return to the foreground on to the till's link.
    void wake();
    // Created on first use; bound to wake().
    [[nodiscard]] LanLifecycleKick* lifecycleObserver();

    // Stops every service, innermost user first. Each step runs whatever the
    // steps before it did: a failing step is logged and the others still
    // stop, the idle values are published, and then the first failure is
    // passed on.
    QCoro::Task<void> stop();
    // The node's end: leaves the app's lifecycle notifications, stops (a
    // failure is logged), then closes the holder, whatever the stop came to.
    QCoro::Task<void> closeNode();

    // Adds a line to the event log and to the log file. The file is written
    // one line at a time, in the order of the notes; a file that cannot be
    // written just misses the line.
    QCoro::Task<void> note(QString text);

private:
    struct LogFile;

    QCoro::Task<void> stopStep(const char* name, std::function<QCoro::Task<void>()> work,
                               std::exception_ptr& firstFailure);

    std::shared_ptr<HttpRestClient> m_client;
    QString m_label = QStringLiteral("unknown");
    LanNodeServices m_services;
    std::shared_ptr<LogFile> m_log;
    bool m_flag = false;
    std::unique_ptr<LanLifecycleKick> m_lifecycle;
    int m_generation = 0;
    std::shared_ptr<LanCompleter> m_stopSignal = std::make_shared<LanCompleter>();
    SerialChain m_secondChain;
};

} // namespace zarvo
