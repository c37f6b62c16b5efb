#pragma once

#include "attendance_desk.h"
#include "backend_store.h"
#include "driver_desk.h"
#include "einvoicing_units.h"
#include "location_orders.h"
#include "notifications_desk.h"
#include "orders_desk.h"
#include "pos_returns_desk.h"
#include "pos_sync_backend.h"
#include "realtime_server.h"
#include "scan_desk.h"
#include "session_accounts.h"
#include "stock_list.h"
#include "tasks_desk.h"
#include "test_ca.h"
#include "tickets_desk.h"
#include "till_sessions.h"
#include "version_reports.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QSet>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSslServer;
class QTcpServer;
class QTcpSocket;
class QSslSocket;

namespace zarvo::devbackend {

// A request as the back-end received it.
struct RecordedRequest {
    QString method{};
    QString host;       // from the Host header, without the port
    QString path;       // without the query
    QString rawPath;    // the path as sent, percent-encoded
    QString query;      // raw, percent-encoded
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body{};

    [[nodiscard]] QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

// A scripted fault: the next `times` requests that match (method empty = any;
// path exact, or a prefix when it ends in "*") get it instead of their answer.
struct Fault {
    enum class Kind {
        status,       // answer `status` with `body` (a JSON object by default)
        drop,         // close the connection once the request has been read
        hang,         // never answer (for time-outs and cancellation)
        delay,        // answer normally after `delayMs` (real time: dev runs only)
        malformedJson, // 200 with a body that is announced as JSON but is not
        hold,         // keep the request until releaseHeld(), then answer it as usual (with a
                      // `body`: answer `status` with it instead, as a scripted answer late to come)
        commitThenDrop, // carry the request out, then close the connection without the answer
        commitThenHang, // carry the request out, then never answer
        commitThenGarble // carry the request out, then answer its status with `body` (by default a
                         // text announced as JSON that is none), as a broken gateway would
    };
    Kind kind = Kind::status;
    QString method{};
    QString path = QStringLiteral("*");
    int status = 500;
    QByteArray body{};
    QByteArray contentType = "application/json";
    int delayMs = 0;
    QByteArray location{}; // a Location header, for redirects
    // With `status`: the Content-Length announced instead of the body's own
    // (the connection stays open after the body).
    qint64 announcedLength = -1;
    // With `status`: no Content-Length; the body ends when the connection closes.
    bool closeDelimited = false;
    int times = 1; // -1: every matching request
    QByteArray bodyContains{}; // when set, only requests whose body holds it
    // When set, the request's query must hold each of these items
    // ("search=a" holds the request for "a" but not the one for "ab").
    QString query{};
};

// The development back-end: HTTPS on 127.0.0.1 with a test certificate
// authority made at start, and an HTTP CONNECT proxy through which a client
// reaches the central host and every "<tenant>.<suffix>" host unchanged.
// Routes are answered from its own SQLite data; faults can be scripted.
class DevBackend : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString centralHost = QStringLiteral("central.zarvodesk.sa");
        QString tenantHostSuffix = QStringLiteral("zarvodesk.sa");
        // Empty: a temporary file that goes with the back-end.
        QString databaseFile;
        quint16 httpsPort = 0;
        quint16 proxyPort = 0;
        // Empty: a certificate authority and server certificate of this start
        // alone. Else the file that keeps them (the CA, the server's
        // certificate and its key, as PEM): a start that finds it serves them
        // again, so a client that trusted an earlier start's CA reaches a
        // back-end started again on the same data.
        QString certificatesFile;
        // Without a certificates file: a CA of its own, as each run of the
        // development back-end's program has, instead of the one CA every
        // back-end of this process shares.
        bool ownCertificateAuthority = false;
        // The account routes (sign-in, reset, sign-out, permissions, binding).
        SessionAccounts::Routes accountRoutes;
        QString pushTokenPath = QStringLiteral("/api/devices/push-token");
        RealtimeServer::Options realtime{};
    };

    explicit DevBackend(Options options, QObject* parent = nullptr);
    ~DevBackend() override;

    // Listens on 127.0.0.1; throws std::runtime_error when it cannot.
    void start();

    [[nodiscard]] quint16 httpsPort() const;
    [[nodiscard]] quint16 proxyPort() const;
    [[nodiscard]] const TestCertificates& certificates() const { return m_certificates; }
    [[nodiscard]] BackendStore& store() { return *m_store; }
    // The devices' e-invoicing units and their test hooks.
    [[nodiscard]] EinvoicingUnits& einvoicing() { return *m_einvoicing; }
    // The orders sold at the tenants' tills, by location.
    [[nodiscard]] LocationOrders& locationOrders() { return *m_locationOrders; }
    // A location's order frames go, as notification events, to the
    // tenant's notification channels authorised with a token that grants
    // the location (orderFrameChannels).
    [[nodiscard]] OrdersDesk& ordersDesk() { return *m_ordersDesk; }
    // The subscribed channels a location's order frame published now reaches.
    [[nodiscard]] QStringList orderFrameChannels(const QString& tenant, qint64 locationId) const;
    // The drivers' routes; frames go to the driver's notification channel
    // "private-<tenant>.notifications.<driver id>" as notification events.
    [[nodiscard]] DriverDesk& driverDesk() { return *m_driverDesk; }
    // The attendance routes: own and manager history and actions, the
    // employee search and the Main branch roster. A check-in tells the
    // drivers' desk the driver is attended.
    [[nodiscard]] AttendanceDesk& attendanceDesk() { return *m_attendanceDesk; }
    // The task routes; frames go to each concerned user's notification
    // channel "private-<tenant>.notifications.<user id>" as notification events.
    [[nodiscard]] TasksDesk& tasksDesk() { return *m_tasksDesk; }

    // The help desk's ticket routes; frames go to each concerned user's
    // notification channel "private-<tenant>.notifications.<user id>".
    [[nodiscard]] TicketsDesk& ticketsDesk() { return *m_ticketsDesk; }
    // The code scanner's routes: codes resolved into cards, signed links.
    [[nodiscard]] ScanDesk& scanDesk() { return *m_scanDesk; }

    // The notification centre's routes; a raised notification goes to the
    // user's notification channel "private-<tenant>.notifications.<user id>".
    [[nodiscard]] NotificationsDesk& notificationsDesk() { return *m_notificationsDesk; }

    // The till's sync routes: datasets, change log, pushes.
    [[nodiscard]] PosSyncBackend& posSync() { return *m_posSync; }
    // The sales a return starts from and the credit notes against them.
    [[nodiscard]] PosReturnsDesk& returnsDesk() { return *m_returnsDesk; }
    // The accounts, their tenants, reset codes and device bindings.
    [[nodiscard]] SessionAccounts& accounts() { return *m_accounts; }
    // The tills' sessions: open, close, summary; employees and their PINs.
    [[nodiscard]] TillSessions& tillSessions() { return *m_tillSessions; }
    // A location's stock list, paged and searched.
    [[nodiscard]] StockList& stock() { return *m_stock; }
    // The devices' app-version reports, as received.
    [[nodiscard]] VersionReports& versionReports() { return *m_versionReports; }

    // The broadcasting service (websockets on any host it serves, and the
    // HTTP trigger API) and its test hooks.
    [[nodiscard]] RealtimeServer& realtime() { return *m_realtime; }

    // Push tokens registered through the push-token route, oldest first.
    struct PushRegistration {
        QString tenant;
        QString token;
        QString timestamp;
    };
    [[nodiscard]] const std::vector<PushRegistration>& pushRegistrations() const { return m_pushRegistrations; }

    [[nodiscard]] const Options& options() const { return m_options; }

    void addFault(Fault fault);
    void clearFaults() { m_faults.clear(); }

    // Requests a `hold` fault keeps waiting for their answer.
    [[nodiscard]] int heldCount() const { return int(m_held.size()); }
    // Sends the next `bytes` of every held answer, oldest first (status line
    // and headers first; the whole rest when negative), answering as the
    // back-end's state stands at the first release. An answer sent in full is
    // no longer held; one whose client has gone is dropped unsent.
    void releaseHeld(qint64 bytes = -1);
    // Sends the oldest held answer whole; the others stay held.
    void releaseOldestHeld();
    // Requests whose client closed the connection while they waited for their
    // answer (held or hung): the client gave them up. Oldest first.
    [[nodiscard]] const std::vector<RecordedRequest>& abandoned() const { return m_abandoned; }

    // Everything received, oldest first (bounded).
    [[nodiscard]] const std::deque<RecordedRequest>& requests() const { return m_requests; }
    [[nodiscard]] std::optional<RecordedRequest> lastRequest() const;
    // The latest request to `path`: a screen sends others beside the one a
    // test looks at (lists, metadata), in an order the test does not choose.
    [[nodiscard]] std::optional<RecordedRequest> lastRequestTo(const QString& path) const;
    // The latest request to `path` that `matches`: of several a screen sends
    // to one path (a search beside a filter, a feed's short page beside the
    // list's), the one a test looks at.
    [[nodiscard]] std::optional<RecordedRequest>
    lastRequestTo(const QString& path, const std::function<bool(const RecordedRequest&)>& matches) const;
    [[nodiscard]] int countRequests(const QString& path) const;
    void clearRequests() { m_requests.clear(); }
    // Host names clients asked the proxy for.
    [[nodiscard]] const QStringList& tunnelledHosts() const { return m_tunnelledHosts; }
    // TLS connections accepted so far (keep-alive keeps this low).
    [[nodiscard]] int acceptedConnections() const { return m_acceptedConnections; }

    // Makes the current process a client of this back-end: Qt's application
    // proxy goes through it and its CA is trusted. Development and tests only.
    void installAsClientConfiguration() const;
    static void restoreClientConfiguration();

    // Writes the CA certificate as PEM (for another process to trust).
    void writeCaCertificate(const QString& file) const;

private:
    struct Connection;
    void onHttpsConnection();
    void onProxyConnection();
    void readRequests(const std::shared_ptr<Connection>& connection);
    std::optional<Fault> takeFault(const RecordedRequest& request);
    // An HTTP answer, whole.
    static QByteArray answer(int status, const QByteArray& body, const QByteArray& contentType = "application/json",
                             const QByteArray& location = {});
    // The answer the back-end's data gives a request.
    QByteArray route(const RecordedRequest& request);
    struct Held;
    // Answers a tenant route of the realtime and push services; nothing when
    // the request is not one of them.
    std::optional<QByteArray> routeRealtime(const RecordedRequest& request, const QString& tenant);

    Options m_options;
    TestCertificates m_certificates;
    std::unique_ptr<BackendStore> m_store;
    std::unique_ptr<EinvoicingUnits> m_einvoicing;
    std::unique_ptr<LocationOrders> m_locationOrders;
    std::unique_ptr<OrdersDesk> m_ordersDesk;
    std::unique_ptr<DriverDesk> m_driverDesk;
    std::unique_ptr<AttendanceDesk> m_attendanceDesk;
    std::unique_ptr<NotificationsDesk> m_notificationsDesk;
    std::unique_ptr<TasksDesk> m_tasksDesk;
    std::unique_ptr<TicketsDesk> m_ticketsDesk;
    std::unique_ptr<ScanDesk> m_scanDesk;
    std::unique_ptr<PosSyncBackend> m_posSync;
    std::unique_ptr<PosReturnsDesk> m_returnsDesk;
    std::unique_ptr<SessionAccounts> m_accounts;
    std::unique_ptr<StockList> m_stock;
    std::unique_ptr<VersionReports> m_versionReports;
    std::unique_ptr<TillSessions> m_tillSessions;
    std::unique_ptr<RealtimeServer> m_realtime;
    std::vector<PushRegistration> m_pushRegistrations;
    // The tokens private channels were authorised with.
    QHash<QString, QSet<QString>> m_channelTokens;
    std::unique_ptr<QTemporaryDir> m_temporaryDir; // when no database file was given
    QString m_temporaryFolder;
    QSslServer* m_https = nullptr;
    QTcpServer* m_proxy = nullptr;
    std::vector<Fault> m_faults;
    std::deque<RecordedRequest> m_requests;
    std::vector<std::shared_ptr<Held>> m_held;
    std::vector<RecordedRequest> m_abandoned;
    QStringList m_tunnelledHosts;
    int m_acceptedConnections = 0;
};

} // namespace zarvo::devbackend
