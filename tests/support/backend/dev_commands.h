#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace zarvo::devbackend {

class DevBackend;

// What a developer tells a running back-end in place of the phone and the
// accountant: the reset code an SMS would carry, and the accountant's OTP.
// Lines, one per command:
//   reset-code <phone>   the code waiting for that number
//   enter-otp <tenant>   the accountant enters the OTP of the tenant's unit
//   garble-next <path>   the next POST to <path> is carried out, and its
//                        answer's body arrives mangled (a broken gateway)
//   stock-additions      the stock additions recorded, as one line of JSON
//   fail-next [METHOD:]<route> <status>
//                        the next request to that route (its client key,
//                        such as tasks_update) is answered with the status
//                        and a bilingual message
//   task-as <e-mail> <start|complete|comment|delete> <id> [text]
//                        that person acts on a task, as on their own terminal
//   ticket-reply <id> <text>
//                        the support desk answers on a ticket
//   ticket-status <id> <value>
//                        the support desk moves a ticket's status
//   ticket-assign <id> <e-mail>
//                        the support desk hands a ticket to that person
// They answer on the control socket only (the owner's own), never in an
// HTTP answer, so no client of the back-end ever sees a code.
struct DevCommandReply {
    bool ok = false;
    QString text;
};
[[nodiscard]] DevCommandReply runDevCommand(DevBackend& backend, const QString& line);

// The control socket of a running back-end: one command line per
// connection, answered with one line ("ok <text>" or "error <text>").
class DevControl : public QObject {
    Q_OBJECT
public:
    DevControl(DevBackend& backend, QString socketPath, QObject* parent = nullptr);
    ~DevControl() override;
    // Throws std::runtime_error when the socket cannot be opened.
    void listen();

private:
    DevBackend& m_backend;
    QString m_path;
    std::unique_ptr<QLocalServer> m_server;
};

// Sends one command to the back-end listening at `socketPath` and waits for
// its reply (blocking: for the command-line tool only).
[[nodiscard]] DevCommandReply askRunningBackend(const QString& socketPath, const QString& line);

} // namespace zarvo::devbackend
