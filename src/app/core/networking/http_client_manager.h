#pragma once

#include "core/networking/http_types.h"
#include "core/auth/token_source.h"
#include "core/networking/transport_error.h"

#include <QNetworkRequest>
#include <QString>
#include <deque>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace zarvo {

// Records requests for crash reports (method and path only: never a body, a
// header or a query) and reports answers with a status from 500 to 599.
class HttpCrashIntegration {
public:
    static constexpr int kBreadcrumbs = 30;
    void onRequest(const QString& method, const QUrl& url);
    void onResponse(const QString& method, const QUrl& url, int status);
    [[nodiscard]] const std::deque<QString>& breadcrumbs() const { return m_breadcrumbs; }

private:
    std::deque<QString> m_breadcrumbs;
};

// The process-wide HTTP client with the bearer tokens and the device mode
// that chooses between them. Lives on the UI thread.
class HttpClientManager {
public:
    static HttpClientManager& instance();

    void setUserToken(const std::optional<QString>& token);
    void setLocationToken(const std::optional<QString>& token);
    [[nodiscard]] const std::optional<QString>& userToken() const { return m_userToken; }
    [[nodiscard]] const std::optional<QString>& locationToken() const { return m_locationToken; }

    [[nodiscard]] DeviceMode deviceMode() const { return m_deviceMode; }
    void setDeviceMode(DeviceMode mode) { m_deviceMode = mode; }

    // The one network access manager every request of the process shares.
    // After shutDown() there is none: asking for it throws.
    [[nodiscard]] QNetworkAccessManager& client();

    // Process teardown, first step: every transfer still under way ends as
    // cancelled, and what waits on it runs to its end (the events its
    // resumption needs are delivered here), while the services it reports
    // to still exist.
    void abortTransfers();
    // Process teardown, later step: the network access manager goes (before
    // the Qt application does) and the tokens are forgotten.
    void shutDown();

    struct TokenChoice {
        std::optional<QString> token;
        TokenSource source = TokenSource::none;
    };
    [[nodiscard]] TokenChoice chooseToken(const RequestExtras& extras) const;

    // Interceptor callbacks. onRequest decorates the outgoing request and
    // records the chosen token source; onResponse returns the rejection of a
    // status outside 200 to 399 (publishing a 401 first).
    void onRequest(const QString& method, QNetworkRequest& request, RequestExtras& extras);
    [[nodiscard]] std::optional<TransportError> onResponse(const HttpResponse& response, const RequestExtras& extras);
    void onError(const QString& method, const QUrl& url, const TransportError& error);

    [[nodiscard]] HttpCrashIntegration& crashIntegration() { return m_crash; }

private:
    HttpClientManager() = default;

    std::optional<QString> m_userToken;
    std::optional<QString> m_locationToken;
    DeviceMode m_deviceMode = DeviceMode::unClaimed;
    std::unique_ptr<QNetworkAccessManager> m_client;
    bool m_shutDown = false;
    HttpCrashIntegration m_crash;
};

} // namespace zarvo
