#pragma once

#include "core/platform/single_instance.h"

#include <QObject>
#include <memory>
#include <optional>

class QLocalServer;

namespace zarvo::host {

// The single-instance guard over a local socket. The socket lives in the
// user's runtime folder ($XDG_RUNTIME_DIR) when there is one, and only its
// owner may connect to it.
class LocalSocketSingleInstance final : public QObject, public SingleInstancePlugin {
    Q_OBJECT
public:
    static constexpr int kMaxPayloadBytes = 1 << 20;
    static constexpr int kConnectTimeoutMs = 1000;

    // `exitProcess` ends the process at once (a later copy after its hand-over).
    explicit LocalSocketSingleInstance(std::function<void(int)> exitProcess, QObject* parent = nullptr);
    ~LocalSocketSingleInstance() override;

    bool ensureSingleInstance(const QStringList& arguments, const QString& name, bool holdsInstanceLock,
                              std::function<void(const QStringList&)> onSecondWindow) override;

    // Hands the arguments to a running instance; false when none answered.
    static bool handOver(const QString& serverName, const QStringList& arguments);
    static QString serverName(const QString& name);

    // One JSON array of UTF-8 strings.
    static QByteArray encode(const QStringList& arguments);
    static std::optional<QStringList> decode(const QByteArray& payload);

private:
    std::function<void(int)> m_exitProcess;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace zarvo::host
