#pragma once

#include "einvoicing_ca.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

namespace zarvo::devbackend {

class BackendStore;

// The back-end's side of the devices' e-invoicing units, one per tenant:
// registration (key request checked against the csr_spec, the accountant's
// OTP through a test hook, compliance certificate and probe documents,
// probes checked), renewal and decommission. State is kept in the back-end's
// SQLite data, so a development run keeps its unit across restarts.
class EinvoicingUnits {
public:
    struct Routes {
        QString status = QStringLiteral("/api/zatca/egs");
        QString csr = QStringLiteral("/api/zatca/egs/csr");
        QString probes = QStringLiteral("/api/zatca/egs/compliance/probes");
        QString decommissionAck = QStringLiteral("/api/zatca/egs/decommission/ack");
    };
    struct Answer {
        int status = 200;
        QByteArray body;
    };

    EinvoicingUnits(BackendStore& store, Routes routes);

    // Whether `method` and `path` name one of the unit routes (checked before
    // the bearer, so that a refused request carries nothing out).
    [[nodiscard]] bool handles(const QString& method, const QString& path) const;

    // The answer of a unit route for a tenant; none for another path.
    [[nodiscard]] std::optional<Answer> route(const QString& tenant, const QString& method, const QString& path,
                                              const QByteArray& body);

    // The back-end's clock; the real time unless a test gives its own.
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }
    [[nodiscard]] QDateTime now() const { return m_now(); }
    // How far the server_time reported runs from that clock.
    void setServerTimeOffset(qint64 milliseconds) { m_serverTimeOffsetMs = milliseconds; }

    // The whole state of a tenant's unit (internal members start with "_").
    [[nodiscard]] nlohmann::json unit(const QString& tenant) const;
    void setUnit(const QString& tenant, const nlohmann::json& unit);
    // Merges members into the unit's state.
    void patch(const QString& tenant, const nlohmann::json& members);

    // The accountant enters the OTP at the back-end: compliance certificate
    // and probes are issued. False when no request waits for it.
    bool enterOtp(const QString& tenant);
    // The OTP of a renewal under way runs out.
    void expireRenewalOtp(const QString& tenant);
    // A renewal is offered ("renewal_available" or "renew").
    void offerRenewal(const QString& tenant, const QString& action = QStringLiteral("renewal_available"));
    // The unit is retired at the back-end.
    void decommission(const QString& tenant);
    // What the back-end knows of the till's chain, checked against the chain
    // that renewal checks carry.
    void setKnownChain(const QString& tenant, qint64 lastIcv, const std::optional<QString>& lastHash);

    // The public answer for a unit state.
    [[nodiscard]] nlohmann::json statusOf(const nlohmann::json& unit) const;

    // The invoice hash of a signed or unsigned document, computed here with
    // libxml2's C14N 1.1: empty when it does not parse or carries a DTD.
    [[nodiscard]] static QString invoiceHashOf(const QByteArray& xml);

private:
    Answer refuse(int status, const QString& codes) const;
    Answer answer(const nlohmann::json& unit) const;
    Answer submitCsr(const QString& tenant, nlohmann::json unit, const nlohmann::json& body);
    Answer submitProbes(const QString& tenant, nlohmann::json unit, const nlohmann::json& body);
    nlohmann::json initialUnit(const QString& tenant) const;
    std::optional<QString> checkProbe(const nlohmann::json& issued, const nlohmann::json& signedProbe,
                                      const QByteArray& complianceSpki) const;

    BackendStore& m_store;
    Routes m_routes;
    EinvoicingCa m_ca;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTimeUtc(); };
    qint64 m_serverTimeOffsetMs = 0;
};

} // namespace zarvo::devbackend
