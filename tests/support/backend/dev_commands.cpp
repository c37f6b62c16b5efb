#include "dev_commands.h"

#include "dev_backend.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <stdexcept>

namespace zarvo::devbackend {

DevCommandReply runDevCommand(DevBackend& backend, const QString& line)
{
    const QStringList words = line.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.size() == 2 && words[0] == QLatin1String("reset-code")) {
        const std::optional<QString> code = backend.accounts().pendingCode(words[1]);
        if (!code) {
            return {false, QStringLiteral("no reset code waits for ") + words[1]};
        }
        return {true, *code};
    }
    if (words.size() == 2 && words[0] == QLatin1String("enter-otp")) {
        if (!backend.einvoicing().enterOtp(words[1])) {
            return {false, QStringLiteral("no registration of ") + words[1] + QStringLiteral(" waits for an OTP")};
        }
        return {true, QStringLiteral("OTP entered for ") + words[1]};
    }
    if (words.size() == 2 && words[0] == QLatin1String("garble-next") && words[1].startsWith(u'/')) {
        backend.addFault(Fault{.kind = Fault::Kind::commitThenGarble, .method = QStringLiteral("POST"), .path = words[1]});
        return {true, QStringLiteral("the next POST to ") + words[1] + QStringLiteral(" answers a mangled body")};
    }
    if (words.size() == 1 && words[0] == QLatin1String("stock-additions")) {
        return {true, backend.stock().additionsText()};
    }
    if (words.size() == 3 && words[0] == QLatin1String("notify")) {
        const std::optional<std::pair<QString, qint64>> member = backend.accounts().tenantUserOf(words[1]);
        if (!member) {
            return {false, QStringLiteral("no account ") + words[1]};
        }
        const nlohmann::json raised = backend.notificationsDesk().raise(member->first, member->second, words[2]);
        return {true, QStringLiteral("raised ") + QString::fromStdString(raised["id"].get<std::string>())};
    }
    return {false, QStringLiteral("unknown command (reset-code <phone>, enter-otp <tenant>, garble-next <path>, "
                                  "stock-additions, notify <account> <type>)")};
}

DevControl::DevControl(DevBackend& backend, QString socketPath, QObject* parent)
    : QObject(parent), m_backend(backend), m_path(std::move(socketPath))
{
}

DevControl::~DevControl()
{
    if (m_server) {
        m_server->close();
    }
}

void DevControl::listen()
{
    m_server = std::make_unique<QLocalServer>();
    // Only this machine's user reaches it.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_path);
    if (!m_server->listen(m_path)) {
        throw std::runtime_error("cannot open the control socket: " + m_server->errorString().toStdString());
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine()) {
                    return;
                }
                const QString line = QString::fromUtf8(socket->readLine()).trimmed();
                const DevCommandReply reply = runDevCommand(m_backend, line);
                socket->write((reply.ok ? "ok " : "error ") + reply.text.toUtf8() + "\n");
                socket->disconnectFromServer();
            });
        }
    });
}

DevCommandReply askRunningBackend(const QString& socketPath, const QString& line)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(3000)) {
        return {false, QStringLiteral("no back-end runs with this data folder (") + socket.errorString() + u')'};
    }
    socket.write(line.toUtf8() + "\n");
    socket.flush();
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(5000)) {
            return {false, QStringLiteral("the back-end did not answer")};
        }
    }
    const QString answer = QString::fromUtf8(socket.readLine()).trimmed();
    if (answer.startsWith(QLatin1String("ok "))) {
        return {true, answer.mid(3)};
    }
    return {false, answer.startsWith(QLatin1String("error ")) ? answer.mid(6) : answer};
}

} // namespace zarvo::devbackend
