/*
 * Sends the unit calls to the back-end through the shared REST client and turns its answers into
 * EgsStatus values. Each call fills the request options for the given tenant, waits for the
 * client, and hands a failure to rethrowMapped(), which decides between EgsRefused and the
 * original error. The calls that return a status parse the body with statusOfBody() once the
 * request has succeeded. Nothing is kept between calls except the client reference, which must
 * outlive the object and its running calls.
 */
#include "core/zatca/egs/egs_api.h"

#include "core/error/rest_client_exception.h"
#include "core/helpers/cancel_token.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_rest_client.h"

namespace zarvo {

namespace {

// The refusal text of an error body: "message", else "code".
const Json* candidateIn(const Json& object)
{
    if (!object.is_object()) {
        return nullptr;
    }
    // The order sets the priority, and a null counts as absent: {"message": null, "code":
    // "key_missing"} gives key_missing. A "message" that is an empty text or a number is still
    // returned, and "code" is then not looked at.
    for (const char* key : {"message", "code"}) {
        const auto it = object.find(key);
        if (it != object.end() && !it->is_null()) {
            // Points into the given object, so it is usable only as long as the error that owns
            // the body.
            return &*it;
        }
    }
    return nullptr;
}

QString flagWord(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

Json CsrSubmission::toJson() const
{
    return Json{{"csr_pem", csrPem.toStdString()},
                {"public_key_spki_b64", publicKeySpkiB64.toStdString()},
                {"rotate", rotate}};
}

QString CsrSubmission::toString() const
{
    // The size counts UTF-8 bytes, not QString characters.
    return QStringLiteral("CsrSubmission(") + QString::number(csrPem.toUtf8().size()) +
           QStringLiteral(" bytes, rotate: ") + flagWord(rotate) + u')';
}

Json SignedProbe::toJson() const
{
    return Json{{"probe_id", probeId.toStdString()},
                {"signed_xml_b64", signedXmlB64.toStdString()},
                {"invoice_hash", invoiceHash.toStdString()}};
}

Json RenewalChain::toJson() const
{
    // Without a hash the key is still sent, as an explicit null. Both branches are spelled as Json
    // because the conditional needs one common type.
    return Json{{"last_icv", lastIcv},
                {"last_invoice_hash", lastInvoiceHash ? Json(lastInvoiceHash->toStdString()) : Json(nullptr)}};
}

QString RenewalChain::toString() const { return QStringLiteral("RenewalChain(") + QString::number(lastIcv) + u')'; }

// The base class is initialised before the members, so the codes are joined into the what() text
// while the list is still full, and moved into m_codes afterwards.
EgsRefused::EgsRefused(int status, QStringList codes)
    : std::runtime_error(QString(QStringLiteral("EgsRefused(") + QString::number(status) + QStringLiteral(": ") +
                                 codes.join(QStringLiteral(", ")) + u')')
                             .toStdString()),
      m_status(status), m_codes(std::move(codes))
{
}

QString EgsRefused::toString() const { return QString::fromStdString(what()); }

EgsStatus RestEgsApi::statusOfBody(const Json& body)
{
    if (!body.is_object()) {
        throw EgsStatusFormatException(QStringLiteral("the unit answer is not a JSON object"));
    }
    // Accepts both {"data": {...}} and a bare status. A "data" that is null or a list is passed
    // over and the whole body is read instead.
    const auto data = body.find("data");
    if (data != body.end() && data->is_object()) {
        return EgsStatus::fromJson(*data);
    }
    return EgsStatus::fromJson(body);
}

void RestEgsApi::rethrowMapped()
{
    try {
        // Rethrows the exception that the caller's catch block is handling, so that one function
        // can sort errors for all the calls. With no exception in flight this would end the
        // program. Types other than RestClientException pass straight through.
        throw;
    } catch (const RestClientException& error) {
        const Json* candidate = error.error() ? candidateIn(*error.error()) : nullptr;
        // EgsRefused needs a status code, so an error without one stays a RestClientException.
        if (candidate && candidate->is_string() && error.statusCode()) {
            QStringList codes;
            for (const QString& piece : QString::fromStdString(candidate->get<std::string>()).split(u',')) {
                // Empty pieces are dropped: "chain_mismatch, ,key_missing" gives two codes, while
                // " , " gives none and so leads to the plain rethrow below.
                if (!piece.trimmed().isEmpty()) {
                    codes.append(piece.trimmed());
                }
            }
            if (!codes.isEmpty()) {
                throw EgsRefused(*error.statusCode(), codes);
            }
        }
        throw;
    }
}

// The parameters are taken by value because the coroutine goes on using its copies after the
// caller's own variables may be gone.
QCoro::Task<EgsStatus> RestEgsApi::status(QString tenantId, std::shared_ptr<CancelToken> cancel)
{
    HttpResponse response;
    try {
        RestGetOptions options;
        options.useLocationToken = true;
        options.injectLocationId = false;
        options.tenantOverride = tenantId;
        options.transferTimeout = kReceiveTimeout;
        response = co_await m_client.get(ApiRoutes::zatca_egs(), std::move(options), std::move(cancel));
    } catch (...) {
        // Does not return, so the line after the try block runs only with an answer in hand.
        rethrowMapped();
    }
    co_return statusOfBody(response.data);
}

QCoro::Task<EgsStatus> RestEgsApi::submitCsr(QString tenantId, CsrSubmission submission,
                                             std::shared_ptr<CancelToken> cancel)
{
    HttpResponse response;
    try {
        RestPostOptions options;
        options.body = submission.toJson();
        options.useLocationToken = true;
        options.injectLocationId = false;
        options.tenantOverride = tenantId;
        options.transferTimeout = kReceiveTimeout;
        response = co_await m_client.post(ApiRoutes::zatca_egs_csr(), std::move(options), std::move(cancel));
    } catch (...) {
        rethrowMapped();
    }
    co_return statusOfBody(response.data);
}

QCoro::Task<EgsStatus> RestEgsApi::submitProbes(QString tenantId, QList<SignedProbe> probes,
                                                std::optional<RenewalChain> chain, std::shared_ptr<CancelToken> cancel)
{
    Json body = Json::object();
    // Created before the loop so that an empty probe list is sent as [] and not left out.
    body["probes"] = Json::array();
    for (const SignedProbe& probe : probes) {
        body["probes"].push_back(probe.toJson());
    }
    // Without a chain the key is missing altogether, unlike the null hash inside a chain.
    if (chain) {
        body["chain"] = chain->toJson();
    }
    HttpResponse response;
    try {
        RestPostOptions options;
        options.body = std::move(body);
        options.useLocationToken = true;
        options.injectLocationId = false;
        options.tenantOverride = tenantId;
        options.transferTimeout = kReceiveTimeout;
        response = co_await m_client.post(ApiRoutes::zatca_egs_compliance_probes(), std::move(options),
                                          std::move(cancel));
    } catch (...) {
        rethrowMapped();
    }
    co_return statusOfBody(response.data);
}

QCoro::Task<void> RestEgsApi::acknowledgeDecommission(QString tenantId, std::shared_ptr<CancelToken> cancel)
{
    try {
        RestPostOptions options;
        // The request carries no data, only an empty object. Its answer is discarded: returning
        // without an exception is the whole result.
        options.body = Json::object();
        options.useLocationToken = true;
        options.injectLocationId = false;
        options.tenantOverride = tenantId;
        options.transferTimeout = kReceiveTimeout;
        (void)co_await m_client.post(ApiRoutes::zatca_egs_decommission_ack(), std::move(options), std::move(cancel));
    } catch (...) {
        rethrowMapped();
    }
}

} // namespace zarvo
