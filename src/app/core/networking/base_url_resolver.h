#pragma once

#include "core/helpers/json.h"

#include <QString>
#include <QUrl>
#include <optional>
#include <stdexcept>

namespace zarvo {

// A request that cannot be given a host of ours: no tenant is known, or the
// tenant id is not a plain host-name label. Raised before anything is sent.
class BaseUrlResolverError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Turns a route path into the absolute URL of the host it belongs to: the
// central host, or "https://<tenant>.<tenant host suffix>".
class BaseUrlResolver {
public:
    [[nodiscard]] QString resolve(const std::optional<Json>& body, bool isCentral, const QString& path,
                                  const std::optional<QString>& tenantOverride) const;

    // A tenant id may only become part of a host name as one DNS label.
    [[nodiscard]] static bool isValidTenantLabel(const QString& tenant);
    // Whether `url` is on the central host (its scheme and port included).
    [[nodiscard]] static bool isCentralUrl(const QUrl& url);
    // The tenant whose host `url` is on (https, default port, one valid label
    // before the tenant host suffix); nullopt for any other address.
    [[nodiscard]] static std::optional<QString> tenantOfUrl(const QUrl& url);
};

} // namespace zarvo
