#include "core/networking/http_client_manager.h"

#include "core/helpers/clock.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/networking/auth_failure_stream.h"
#include "core/services/connectivity_state.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <stdexcept>

namespace zarvo {

namespace {
// Rounds of the event loop run at teardown for the waits on aborted replies.
constexpr int kTeardownRounds = 4;

std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

DevChannelLog httpLog() { return DevLog::channel(QStringLiteral("http")); }
} // namespace

void HttpCrashIntegration::onRequest(const QString& method, const QUrl& url)
{
    m_breadcrumbs.push_back(method + u' ' + url.path());
    while (m_breadcrumbs.size() > kBreadcrumbs) {
        m_breadcrumbs.pop_front();
    }
}

void HttpCrashIntegration::onResponse(const QString& method, const QUrl& url, int status)
{
    if (status >= 500 && status <= 599) {
        logger().error(QStringLiteral("HTTP request failed · statusCode: ") + QString::number(status) +
                       QStringLiteral(" · ") + method + u' ' + url.path());
    }
}

HttpClientManager& HttpClientManager::instance()
{
    static HttpClientManager* manager = new HttpClientManager();
    return *manager;
}

void HttpClientManager::setUserToken(const std::optional<QString>& token) { m_userToken = nonEmpty(token); }

void HttpClientManager::setLocationToken(const std::optional<QString>& token) { m_locationToken = nonEmpty(token); }

QNetworkAccessManager& HttpClientManager::client()
{
    if (m_shutDown) {
        throw std::logic_error("The HTTP client was shut down with the application");
    }
    if (!m_client) {
        m_client = std::make_unique<QNetworkAccessManager>();
        // Redirects are vetted one by one by the client (at most 5).
        m_client->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    }
    return *m_client;
}

void HttpClientManager::abortTransfers()
{
    if (!m_client) {
        return;
    }
    // Aborting emits the reply's finished signal, whose handlers may delete
    // other replies: take guarded pointers first.
    QList<QPointer<QNetworkReply>> replies;
    for (QNetworkReply* reply : m_client->findChildren<QNetworkReply*>()) {
        replies.append(reply);
    }
    if (replies.isEmpty()) {
        return;
    }
    for (const QPointer<QNetworkReply>& reply : std::as_const(replies)) {
        if (reply && reply->isRunning()) {
            reply->abort();
        }
    }
    // A coroutine that waits on a reply is resumed from the event loop (the
    // wait posts its resumption when the reply finishes), and at teardown the
    // application's loop has ended: run those resumptions now, a few rounds
    // for what each one posts in turn, so every wait ends with its
    // cancellation instead of staying suspended, holding its caller's
    // frames, for the rest of the process. A reply that finished just before
    // (its server went away) has its resumption waiting too: it runs here,
    // before the manager that owns the reply goes, or it never would.
    for (int round = 0; round < kTeardownRounds; ++round) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void HttpClientManager::shutDown()
{
    abortTransfers();
    m_client.reset();
    m_shutDown = true;
    m_userToken.reset();
    m_locationToken.reset();
}

HttpClientManager::TokenChoice HttpClientManager::chooseToken(const RequestExtras& extras) const
{
    if (extras.bearer && !extras.bearer->token.isEmpty()) {
        return {extras.bearer->token, extras.bearer->source};
    }
    if (extras.usePAT && extras.accessToken) {
        return {extras.accessToken, TokenSource::pat};
    }
    if (extras.useLocationToken) {
        return {m_locationToken, TokenSource::location};
    }
    if (extras.useUserToken) {
        return {m_userToken, TokenSource::user};
    }
    if (m_deviceMode == DeviceMode::store) {
        if (m_locationToken) {
            return {m_locationToken, TokenSource::location};
        }
        if (m_userToken) {
            return {m_userToken, TokenSource::user};
        }
        return {};
    }
    if (m_userToken) {
        return {m_userToken, TokenSource::user};
    }
    return {};
}

void HttpClientManager::onRequest(const QString& method, QNetworkRequest& request, RequestExtras& extras)
{
    m_crash.onRequest(method, request.url());
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("X-Requested-With", "XMLHttpRequest");
    const TokenChoice choice = chooseToken(extras);
    if (choice.token) {
        request.setRawHeader("Authorization", QByteArray("Bearer ") + choice.token->toUtf8());
    }
    extras.usedToken = choice.source;
    extras.startedAtMicros = clock().monotonicMicros();
    httpLog()([&]() -> QString { return QStringLiteral("REQ ") + method + u' ' + request.url().path(); });
}

std::optional<TransportError> HttpClientManager::onResponse(const HttpResponse& response, const RequestExtras& extras)
{
    m_crash.onResponse(response.method, response.url, response.statusCode);
    // Any status is an answer: the back-end was reached.
    ConnectivityState::instance().answered();
    const qint64 elapsedMs = (clock().monotonicMicros() - extras.startedAtMicros) / 1000;
    httpLog()([&]() -> QString {
        return QStringLiteral("RES ") + QString::number(response.statusCode) + u' ' + response.method + u' ' +
               response.url.path() + QStringLiteral(" (") + QString::number(elapsedMs) + QStringLiteral(" ms)");
    });
    if (response.statusCode >= 200 && response.statusCode <= 399) {
        return std::nullopt;
    }
    TransportError error;
    error.kind = TransportError::Kind::badResponse;
    error.message = QStringLiteral("status ") + QString::number(response.statusCode);
    error.response = response;
    if (response.statusCode == 401) {
        if (!extras.skipSessionPolicy) {
            AuthFailureStream::instance().emit(
                UnauthorizedFailure{response.url.toString(), extras.usedToken.value_or(TokenSource::none)});
        }
        error.inner = std::make_shared<UnauthorizedException>(
            UnauthorizedException::fromResponseBody(response.isJson ? response.data : Json()));
    }
    return error;
}

void HttpClientManager::onError(const QString& method, const QUrl& url, const TransportError& error)
{
    if (TransportError::isNetworkFailure(error.kind)) {
        ConnectivityState::instance().unanswered();
    }
    httpLog()([&]() -> QString {
        return QStringLiteral("ERR ") + TransportError::kindName(error.kind) + u' ' + method + u' ' +
               url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo) + QStringLiteral(" · ") + error.message;
    });
}

} // namespace zarvo
