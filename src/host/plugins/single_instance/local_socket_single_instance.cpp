/*
 * Lets a later copy of the program pass its arguments to the running one over a local socket.
 * ensureSingleInstance first tries to hand over as a client; when nobody answers and the caller
 * holds the instance lock, it becomes the server. A message is one JSON array with no length in
 * front, so the sender's disconnect marks its end, and only then does the server decode it and
 * call onSecondWindow.
 */
#include "plugins/single_instance/local_socket_single_instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <cstdio>
#include <nlohmann/json.hpp>

namespace zarvo::host {

LocalSocketSingleInstance::LocalSocketSingleInstance(std::function<void(int)> exitProcess, QObject* parent)
    : QObject(parent), m_exitProcess(std::move(exitProcess))
{
}

LocalSocketSingleInstance::~LocalSocketSingleInstance() = default;

QString LocalSocketSingleInstance::serverName(const QString& name)
{
    // With a runtime folder the name becomes a full path in it; without one the bare name is left
    // for Qt to place.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists()) {
        return QDir(runtime).filePath(name);
    }
    return name;
}

QByteArray LocalSocketSingleInstance::encode(const QStringList& arguments)
{
    nlohmann::json array = nlohmann::json::array();
    for (const QString& argument : arguments) {
        array.push_back(argument.toStdString());
    }
    // The replace handler keeps dump from throwing on bytes that are not valid UTF-8.
    const std::string text = array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::optional<QStringList> LocalSocketSingleInstance::decode(const QByteArray& payload)
{
    // The last argument turns exceptions off: malformed input, an empty payload included, gives a
    // discarded value instead.
    const nlohmann::json parsed = nlohmann::json::parse(payload.begin(), payload.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        return std::nullopt;
    }
    QStringList out;
    for (const auto& element : parsed) {
        // One element of another type rejects the whole message: ["a", 1] gives nullopt, while []
        // gives an empty list.
        if (!element.is_string()) {
            return std::nullopt;
        }
        out << QString::fromStdString(element.get<std::string>());
    }
    return out;
}

bool LocalSocketSingleInstance::handOver(const QString& serverName, const QStringList& arguments)
{
    QLocalSocket socket;
    socket.connectToServer(serverName, QIODevice::WriteOnly);
    // The result rests on this step alone: true means that a server accepted the connection, not
    // that it has read the arguments.
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        return false;
    }
    socket.write(encode(arguments));
    socket.flush();
    // Each wait is bounded by the timeout, so a server that stops reading ends the loop instead of
    // hanging this copy.
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kConnectTimeoutMs)) {
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(kConnectTimeoutMs);
    }
    return true;
}

bool LocalSocketSingleInstance::ensureSingleInstance(const QStringList& arguments, const QString& name,
                                                     bool holdsInstanceLock,
                                                     std::function<void(const QStringList&)> onSecondWindow)
{
    const QString fullName = serverName(name);
    if (handOver(fullName, arguments)) {
        // Without an exit function, or if it returns, the caller learns from false that this copy
        // must not go on.
        if (m_exitProcess) {
            m_exitProcess(0);
        }
        return false;
    }
    if (!holdsInstanceLock) {
        // The holder may simply not be listening yet: its channel is not ours
        // to take or to clear.
        return false;
    }

    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(fullName)) {
        // Nobody answered on it and this copy holds the lock, so the socket
        // file is left over from a copy that ended without cleaning up.
        QLocalServer::removeServer(fullName);
        if (!m_server->listen(fullName)) {
            std::fprintf(stderr, "Single-instance channel unavailable: %s\n",
                         m_server->errorString().toLocal8Bit().constData());
            // The lock still makes this the running copy, so it carries on, only without a channel
            // for later ones.
            return true;
        }
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, this, [this, onSecondWindow] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
                buffer->append(socket->readAll());
                if (buffer->size() > kMaxPayloadBytes) {
                    // Emptied before the abort, because disconnecting runs the handler below,
                    // which decodes what the buffer holds; an empty buffer is no JSON and is
                    // dropped.
                    buffer->clear();
                    socket->abort();
                }
            });
            QObject::connect(socket, &QLocalSocket::disconnected, this, [socket, buffer, onSecondWindow] {
                // Picks up bytes that arrived together with the disconnect.
                buffer->append(socket->readAll());
                socket->deleteLater();
                if (const auto list = decode(*buffer); list && onSecondWindow) {
                    onSecondWindow(*list);
                }
            });
        }
    });
    return true;
}

} // namespace zarvo::host
