/*
 * Builds the absolute URL of a request and, in the other direction, tells whose host a URL is on.
 * Both directions use the same label check, so an id accepted in one is accepted in the other.
 */
#include "core/networking/base_url_resolver.h"

#include "core/env/env.h"
#include "core/error/bilingual_text.h"
#include "core/networking/session_context.h"

#include <QRegularExpression>

namespace zarvo {

namespace {
QString joinBaseAndPath(QString base, const QString& path)
{
    if (base.endsWith(u'/')) {
        base.chop(1);
    }
    return path.startsWith(u'/') ? QString(base + path) : QString(base + u'/' + path);
}

// The check comes before the id joins the host: an id such as "a.b/c" would otherwise end the host
// name early and send the request elsewhere.
QString checkedTenantHost(const QString& tenant)
{
    if (!BaseUrlResolver::isValidTenantLabel(tenant)) {
        throw BaseUrlResolverError("BaseUrlResolver: the tenant id is not a valid host name label.");
    }
    return QStringLiteral("https://") + tenant + u'.' + Env::tenant_host_suffex();
}
} // namespace

QString BaseUrlResolver::resolve(const std::optional<Json>& body, bool isCentral, const QString& path,
                                 const std::optional<QString>& tenantOverride) const
{
    if (isCentral) {
        return joinBaseAndPath(Env::central_host(), path);
    }
    QString tenant;
    // The first non-empty source wins: override, then the body's "tenant", then the active tenant.
    // An empty override counts as absent.
    if (tenantOverride && !tenantOverride->isEmpty()) {
        tenant = *tenantOverride;
    } else if (body && body->is_object() && body->contains("tenant") && !body->at("tenant").is_null() &&
               !jsonAsText(body->at("tenant")).isEmpty()) {
        tenant = jsonAsText(body->at("tenant"));
    } else if (const auto active = currentRequestContext().activeTenantId; active && !active->isEmpty()) {
        tenant = *active;
    }
    if (tenant.isEmpty()) {
        throw BaseUrlResolverError(
            "BaseUrlResolver: no tenant for non-central call. Either pass `tenantOverride`, include `tenant` in the "
            "body, or ensure an active tenant exists in the AppSession snapshot.");
    }
    return joinBaseAndPath(checkedTenantHost(tenant), path);
}

bool BaseUrlResolver::isValidTenantLabel(const QString& tenant)
{
    // "\\z" matches only at the very end; "$" would also accept "shop" followed by a newline.
    static const QRegularExpression label(QStringLiteral("^[a-z0-9-]{1,63}\\z"));
    return label.match(tenant).hasMatch();
}

bool BaseUrlResolver::isCentralUrl(const QUrl& url)
{
    const QUrl central(Env::central_host());
    return url.isValid() && url.userInfo().isEmpty() && url.scheme() == central.scheme() &&
           url.host() == central.host() && url.port(443) == central.port(443);
}

std::optional<QString> BaseUrlResolver::tenantOfUrl(const QUrl& url)
{
    if (!url.isValid() || url.scheme() != QLatin1String("https") || !url.userInfo().isEmpty() || url.port(443) != 443) {
        return std::nullopt;
    }
    // The leading dot makes the suffix start at a label boundary.
    const QString suffix = u'.' + Env::tenant_host_suffex();
    const QString host = url.host();
    if (!host.endsWith(suffix)) {
        return std::nullopt;
    }
    QString tenant = host.left(host.size() - suffix.size());
    // Refuses deeper hosts: "a.b" before the suffix still contains a dot.
    if (!isValidTenantLabel(tenant)) {
        return std::nullopt;
    }
    return tenant;
}

} // namespace zarvo
