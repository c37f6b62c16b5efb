#pragma once

#include "backend_store.h"
#include "einvoicing_units.h"
#include "location_orders.h"
#include "test_ca.h"

#include <QByteArray>
#include <QHostAddress>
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
        hold          // keep the request until releaseHeld(), then answer it as usual
    };
    Kind kind = Kind::status;
    QString method{};
    QString path = QStringLiteral("*");
    int status = 500;
    QByteArray body{};
    QByteArray contentType = "application/json";
    int delayMs = 0;
    QByteArray location{}; // a Location header, for redirects
    int times = 1; // -1: every matching request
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
        QString signInPath = QStringLiteral("/api/auth/login");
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

    // Answers every request kept by a hold fault, oldest first, as the
    // back-end's state stands now.
    void releaseHeld();
    [[nodiscard]] int heldCount() const { return int(m_held.size()); }
    [[nodiscard]] const Options& options() const { return m_options; }

    void addFault(Fault fault);
    void clearFaults() { m_faults.clear(); }

    // Everything received, oldest first (bounded).
    [[nodiscard]] const std::deque<RecordedRequest>& requests() const { return m_requests; }
    [[nodiscard]] std::optional<RecordedRequest> lastRequest() const;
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
    void readRequests(Connection& connection);
    void answer(Connection& connection, const RecordedRequest& request);
    std::optional<Fault> takeFault(const RecordedRequest& request);
    void respond(QSslSocket* socket, int status, const QByteArray& body,
                 const QByteArray& contentType = "application/json", const QByteArray& location = {});
    void route(QSslSocket* socket, const RecordedRequest& request);

    Options m_options;
    TestCertificates m_certificates;
    std::unique_ptr<BackendStore> m_store;
    std::unique_ptr<EinvoicingUnits> m_einvoicing;
    std::unique_ptr<LocationOrders> m_locationOrders;
    std::vector<std::pair<QPointer<QSslSocket>, RecordedRequest>> m_held;
    std::unique_ptr<QTemporaryDir> m_temporaryDir; // when no database file was given
    QString m_temporaryFolder;
    QSslServer* m_https = nullptr;
    QTcpServer* m_proxy = nullptr;
    std::vector<Fault> m_faults;
    std::deque<RecordedRequest> m_requests;
    QStringList m_tunnelledHosts;
    int m_acceptedConnections = 0;
};

} // namespace zarvo::devbackend
