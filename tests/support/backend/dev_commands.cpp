/*
 * Turns one line of text into an action on a running DevBackend, and carries such lines between
 * two processes over a local socket. askRunningBackend() is the client side: it writes a line,
 * DevControl reads it in the back-end's process and hands it to runDevCommand(), and the reply
 * travels back behind an "ok " or "error " prefix that the client strips again. Commands are told
 * apart by their first word together with the number of words, so a known command with the wrong
 * number of arguments ends in the "unknown command" reply. A DevControl takes no connections until
 * listen() has run.
 */
#include "dev_commands.h"

#include "dev_backend.h"
#include "version_reports.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace zarvo::devbackend {

namespace {

// The routes --fail-next names by their client keys: method and path (a
// path ending in "*" is a prefix).
const std::map<QString, std::pair<QString, QString>>& failableRoutes()
{
    // Built once and kept for the life of the process. failNext() relies on that: it compares an
    // iterator from one call with end() from another, which is valid because both calls return the
    // same map.
    static const std::map<QString, std::pair<QString, QString>> routes{
        {QStringLiteral("tasks_user_list"), {QStringLiteral("GET"), QStringLiteral("/api/tasks/user/list")}},
        {QStringLiteral("tasks_team_list"), {QStringLiteral("GET"), QStringLiteral("/api/tasks/team/list")}},
        {QStringLiteral("tasks_reporter_list"), {QStringLiteral("GET"), QStringLiteral("/api/tasks/reporter/list")}},
        {QStringLiteral("tasks_show"), {QStringLiteral("GET"), QStringLiteral("/api/tasks/show/*")}},
        {QStringLiteral("tasks_info"), {QStringLiteral("GET"), QStringLiteral("/api/tasks/info")}},
        {QStringLiteral("tasks_update"), {QStringLiteral("PUT"), QStringLiteral("/api/tasks/update/*")}},
        {QStringLiteral("tasks_list_comments"), {QStringLiteral("GET"), QStringLiteral("/api/tasks/list/comments/*")}},
        {QStringLiteral("tasks_add_comment"), {QStringLiteral("POST"), QStringLiteral("/api/tasks/add/comment/*")}},
        {QStringLiteral("tickets_tasks"), {QStringLiteral("POST"), QStringLiteral("/api/tickets/tasks/*")}},
        {QStringLiteral("tickets_list"), {QStringLiteral("GET"), QStringLiteral("/api/tickets/list")}},
        {QStringLiteral("tickets_show"), {QStringLiteral("GET"), QStringLiteral("/api/tickets/show/*")}},
        {QStringLiteral("tickets_create"), {QStringLiteral("POST"), QStringLiteral("/api/tickets/create")}},
        {QStringLiteral("tickets_update"), {QStringLiteral("PUT"), QStringLiteral("/api/tickets/update/*")}},
        {QStringLiteral("tickets_chats"), {QStringLiteral("POST"), QStringLiteral("/api/tickets/chats/*")}},
        {QStringLiteral("tickets_read"), {QStringLiteral("GET"), QStringLiteral("/api/tickets/read/*")}},
        {QStringLiteral("tickets_metadata"), {QStringLiteral("GET"), QStringLiteral("/api/tickets/metadata")}},
    };
    return routes;
}

// "fail-next [METHOD:]ROUTE STATUS": the next request to the route is
// answered with STATUS and a bilingual message.
DevCommandReply failNext(DevBackend& backend, const QString& route, const QString& statusText)
{
    QString key = route;
    QString method;
    // "put:tasks_update" splits into method PUT and key "tasks_update". A colon in first place
    // does not count as a separator, so ":tasks_update" stays whole and is then not found in the
    // table.
    if (const qsizetype colon = route.indexOf(u':'); colon > 0) {
        method = route.left(colon).toUpper();
        key = route.mid(colon + 1);
    }
    const auto found = failableRoutes().find(key);
    bool ok = false;
    const int status = statusText.toInt(&ok);
    // The table and the number are checked together, before the backend is touched. toInt() leaves
    // ok false for text that is no number; 399 and 600 are refused as well.
    if (found == failableRoutes().end() || !ok || status < 400 || status > 599) {
        return {false, QStringLiteral("fail-next takes a known route key and a status from 400 to 599")};
    }
    Fault fault;
    fault.kind = Fault::Kind::status;
    // A method given by the caller replaces the table's and is not compared with it:
    // "POST:tasks_update 500" arms the fault for a POST on the update path.
    fault.method = method.isEmpty() ? found->second.first : method;
    fault.path = found->second.second;
    fault.status = status;
    fault.body = QByteArray::fromStdString(
        nlohmann::json{{"status", "error"},
                       {"message",
                        {{"en", QStringLiteral("The request was refused (status %1).").arg(status).toStdString()},
                         {"ar", QStringLiteral("تم رفض الطلب (الحالة %1).").arg(status).toStdString()}}}}
            .dump());
    backend.addFault(fault);
    return {true, QStringLiteral("the next %1 answers %2").arg(key).arg(status)};
}

} // namespace

DevCommandReply runDevCommand(DevBackend& backend, const QString& line)
{
    // simplified() folds runs of white space into one blank, so free text in later arguments loses
    // its double spaces. An empty line gives an empty list; the size test stands first in each
    // condition below, so words[0] is not read then.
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
    // The leading slash is part of the match: "garble-next api/x" is not taken here and ends in
    // the "unknown command" reply. The fault is armed for POST alone.
    if (words.size() == 2 && words[0] == QLatin1String("garble-next") && words[1].startsWith(u'/')) {
        backend.addFault(Fault{.kind = Fault::Kind::commitThenGarble, .method = QStringLiteral("POST"), .path = words[1]});
        return {true, QStringLiteral("the next POST to ") + words[1] + QStringLiteral(" answers a mangled body")};
    }
    // "request-count [METHOD:]PATH": how many requests the back-end received
    // there (of the last ones it keeps), so that a run can tell that
    // something was never sent.
    if (words.size() == 2 && words[0] == QLatin1String("request-count") && words[1].contains(u'/')) {
        QString path = words[1];
        QString method;
        // A line that starts with a slash is all path, even when a colon follows later, so
        // "/api/a:b" is not cut. "get:/api/tasks/info" gives GET and "/api/tasks/info".
        if (const qsizetype colon = path.indexOf(u':'); colon > 0 && !path.startsWith(u'/')) {
            method = path.left(colon).toUpper();
            path = path.mid(colon + 1);
        }
        const auto& requests = backend.requests();
        // The path is compared whole, so a trailing "*" is no wildcard here as it is in the
        // fail-next table. Without a method, requests of every method to that path are counted.
        const auto count = std::count_if(requests.begin(), requests.end(), [&](const RecordedRequest& request) {
            return request.path == path && (method.isEmpty() || request.method == method);
        });
        return {true, QString::number(count)};
    }
    // "version-reports": each app-version report received, oldest first, one
    // line each: its status, the version and the session type it carried.
    if (words.size() == 1 && words[0] == QLatin1String("version-reports")) {
        QStringList lines;
        for (const VersionReports::Report& report : backend.versionReports().received()) {
            // A missing key, a value that is no string and a body that is no object come out as
            // "-", so a report still yields its three columns.
            const auto text = [&](const char* key) {
                const auto it = report.body.is_object() ? report.body.find(key) : report.body.end();
                return it != report.body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                                  : QStringLiteral("-");
            };
            // The two texts go into a single arg() call, which fills both places in one pass. With
            // chained calls, a version that held "%3" would be taken for a placeholder.
            lines << QStringLiteral("%1 %2 %3").arg(report.status).arg(text("version"), text("session_type"));
        }
        return {true, lines.join(u'\n')};
    }
    if (words.size() == 1 && words[0] == QLatin1String("stock-additions")) {
        return {true, backend.stock().additionsText()};
    }
    // Exactly three words, so the type has to be a single word. The account is looked up first
    // because raise() needs the pair found for it, not the text that was typed.
    if (words.size() == 3 && words[0] == QLatin1String("notify")) {
        const std::optional<std::pair<QString, qint64>> member = backend.accounts().tenantUserOf(words[1]);
        if (!member) {
            return {false, QStringLiteral("no account ") + words[1]};
        }
        const nlohmann::json raised = backend.notificationsDesk().raise(member->first, member->second, words[2]);
        // The reply depends on raise() answering an object with a text "id"; get<std::string>()
        // throws on a value of another type.
        return {true, QStringLiteral("raised ") + QString::fromStdString(raised["id"].get<std::string>())};
    }
    if (words.size() == 3 && words[0] == QLatin1String("fail-next")) {
        return failNext(backend, words[1], words[2]);
    }
    if (words.size() >= 4 && words[0] == QLatin1String("task-as")) {
        bool ok = false;
        const qint64 id = words[3].toLongLong(&ok);
        if (!ok) {
            return {false, QStringLiteral("task-as <e-mail> <start|complete|comment|delete> <id> [text]")};
        }
        // With exactly four words mid(4) is empty and the text becomes an empty string, which is
        // how the optional argument is left out.
        const QString text = words.mid(4).join(u' ');
        // The optional works the other way round from the lookups above: a value is the text of a
        // refusal, and an empty one means that the action was done.
        if (const std::optional<QString> refused = backend.tasksDesk().actAs(words[1], words[2], id, text)) {
            return {false, *refused};
        }
        return {true, QStringLiteral("%1 did %2 on task %3").arg(words[1], words[2]).arg(id)};
    }
    if (words.size() >= 3 && words[0] == QLatin1String("ticket-reply")) {
        // The reply's text is put together again from the remaining words, with one blank between
        // them.
        const QString text = QStringList(words.mid(2)).join(u' ');
        if (!backend.ticketsDesk().reply(words[1].toLongLong(), text)) {
            return {false, QStringLiteral("no ticket ") + words[1]};
        }
        return {true, QStringLiteral("Support Desk answered ticket ") + words[1]};
    }
    if (words.size() == 3 && words[0] == QLatin1String("ticket-status")) {
        if (!backend.ticketsDesk().setStatus(words[1].toLongLong(), words[2])) {
            // One bool stands for both causes, so the message has to name both.
            return {false, QStringLiteral("no ticket ") + words[1] + QStringLiteral(" or no status ") + words[2]};
        }
        return {true, QStringLiteral("ticket ") + words[1] + QStringLiteral(" is ") + words[2]};
    }
    if (words.size() == 3 && words[0] == QLatin1String("ticket-assign")) {
        const std::optional<qint64> user = backend.accounts().userIdOf(words[2]);
        // The order of the two tests matters: *user is read after the lookup is known to have
        // found someone.
        if (!user || !backend.ticketsDesk().assign(words[1].toLongLong(), *user)) {
            return {false, QStringLiteral("no ticket ") + words[1] + QStringLiteral(" or no account ") + words[2]};
        }
        return {true, QStringLiteral("ticket ") + words[1] + QStringLiteral(" is handed to ") + words[2]};
    }
    return {false, QStringLiteral("unknown command (reset-code <phone>, enter-otp <tenant>, garble-next <path>, "
                                  "request-count [METHOD:]<path>, version-reports, stock-additions, notify <account> <type>, fail-next <route> <status>, "
                                  "task-as <e-mail> <action> <id> [text], ticket-reply <id> <text>, "
                                  "ticket-status <id> <value>, ticket-assign <id> <e-mail>)")};
}

// The backend is kept by reference and used by each command that arrives, so it has to outlive
// this object. Opening the socket is left to listen(), which can throw.
DevControl::DevControl(DevBackend& backend, QString socketPath, QObject* parent)
    : QObject(parent), m_backend(backend), m_path(std::move(socketPath))
{
}

DevControl::~DevControl()
{
    // m_server is null when listen() was not called.
    if (m_server) {
        m_server->close();
    }
}

void DevControl::listen()
{
    m_server = std::make_unique<QLocalServer>();
    // Only this machine's user reaches it.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A process that ended abruptly can leave its socket file behind on Unix, and listen() would
    // then fail because the address is in use. The removal therefore has to come first.
    QLocalServer::removeServer(m_path);
    if (!m_server->listen(m_path)) {
        throw std::runtime_error("cannot open the control socket: " + m_server->errorString().toStdString());
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        // One newConnection signal can stand for several waiting clients, so the queue is drained
        // until it gives null. Each socket deletes itself once its connection ends.
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // readyRead can come with half a line. Returning leaves the bytes in the socket's
                // buffer until a later signal brings the newline.
                if (!socket->canReadLine()) {
                    return;
                }
                const QString line = QString::fromUtf8(socket->readLine()).trimmed();
                const DevCommandReply reply = runDevCommand(m_backend, line);
                // The closing newline is needed: askRunningBackend() waits until it can read a
                // whole line.
                socket->write((reply.ok ? "ok " : "error ") + reply.text.toUtf8() + "\n");
                // disconnectFromServer() lets pending bytes go out before it closes, so the reply
                // just written is not cut off.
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
    // waitForReadyRead() can succeed on part of a line, hence the loop. The five seconds apply to
    // each wait, not to the whole answer, and a connection closed early also ends in the failure
    // below.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(5000)) {
            return {false, QStringLiteral("the back-end did not answer")};
        }
    }
    const QString answer = QString::fromUtf8(socket.readLine()).trimmed();
    // The prefix lengths, 3 for "ok " and 6 for "error ", must follow what DevControl writes. A
    // line with neither prefix counts as a failure and is passed on whole.
    if (answer.startsWith(QLatin1String("ok "))) {
        return {true, answer.mid(3)};
    }
    return {false, answer.startsWith(QLatin1String("error ")) ? answer.mid(6) : answer};
}

} // namespace zarvo::devbackend
