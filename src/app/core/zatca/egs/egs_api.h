#pragma once

#include "core/helpers/json.h"
#include "core/zatca/egs/egs_status.h"

#include <QList>
#include <chrono>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace zarvo {

class CancelToken;
class HttpRestClient;

// A registration or renewal request for the back-end.
struct CsrSubmission {
    QString csrPem;
    QString publicKeySpkiB64;
    bool rotate = false;

    [[nodiscard]] Json toJson() const;
    // "CsrSubmission(412 bytes, rotate: false)": never the request itself.
    [[nodiscard]] QString toString() const;
};

struct SignedProbe {
    QString probeId;
    QString signedXmlB64;
    QString invoiceHash;

    [[nodiscard]] Json toJson() const;
};

// The till's chain as renewal checks report it.
struct RenewalChain {
    qint64 lastIcv = 0;
    std::optional<QString> lastInvoiceHash;

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] QString toString() const;
};

// The back-end refused a unit call with refusal codes.
class EgsRefused : public std::runtime_error {
public:
    EgsRefused(int status, QStringList codes);
    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const QStringList& codes() const { return m_codes; }
    // "EgsRefused(422: chain_mismatch, key_missing)"
    [[nodiscard]] QString toString() const;

private:
    int m_status;
    QStringList m_codes;
};

// The four calls about the device's e-invoicing unit. Each names the tenant
// whose host it goes to: a call made for one tenant reaches that tenant's
// back-end whatever the session has moved on to meanwhile.
class EgsApi {
public:
    virtual ~EgsApi() = default;
    virtual QCoro::Task<EgsStatus> status(QString tenantId, std::shared_ptr<CancelToken> cancel) = 0;
    virtual QCoro::Task<EgsStatus> submitCsr(QString tenantId, CsrSubmission submission,
                                             std::shared_ptr<CancelToken> cancel) = 0;
    virtual QCoro::Task<EgsStatus> submitProbes(QString tenantId, QList<SignedProbe> probes,
                                                std::optional<RenewalChain> chain,
                                                std::shared_ptr<CancelToken> cancel) = 0;
    virtual QCoro::Task<void> acknowledgeDecommission(QString tenantId, std::shared_ptr<CancelToken> cancel) = 0;
};

class RestEgsApi final : public EgsApi {
public:
    // A unit call not answered in this time fails; the stored row stays.
    static constexpr std::chrono::seconds kReceiveTimeout{30};

    explicit RestEgsApi(HttpRestClient& client) : m_client(client) {}

    QCoro::Task<EgsStatus> status(QString tenantId, std::shared_ptr<CancelToken> cancel) override;
    QCoro::Task<EgsStatus> submitCsr(QString tenantId, CsrSubmission submission,
                                     std::shared_ptr<CancelToken> cancel) override;
    QCoro::Task<EgsStatus> submitProbes(QString tenantId, QList<SignedProbe> probes,
                                        std::optional<RenewalChain> chain,
                                        std::shared_ptr<CancelToken> cancel) override;
    QCoro::Task<void> acknowledgeDecommission(QString tenantId, std::shared_ptr<CancelToken> cancel) override;

    // The status inside an answer body: its "data" object, or the body.
    [[nodiscard]] static EgsStatus statusOfBody(const Json& body);
    // Turns a REST client error with refusal codes into EgsRefused; rethrows
    // anything else unchanged. Call inside a catch block.
    [[noreturn]] static void rethrowMapped();

private:
    HttpRestClient& m_client;
};

} // namespace zarvo
