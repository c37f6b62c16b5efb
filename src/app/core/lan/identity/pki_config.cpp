#include "core/lan/identity/pki_config.h"

#include "core/lan/identity/lan_json.h"

namespace zarvo {

namespace {
void readSeconds(const Json& json, const char* key, std::chrono::microseconds& field)
{
    if (const auto it = json.find(key); it != json.end()) {
        if (const auto seconds = lanjson::wholeSeconds(*it)) {
            field = *seconds;
        }
    }
}

qint64 secondsOf(std::chrono::microseconds duration)
{
    return std::chrono::duration_cast<std::chrono::seconds>(duration).count();
}
} // namespace

PkiConfig PkiConfig::fromJson(const Json& json)
{
    PkiConfig config;
    if (!json.is_object()) {
        return config;
    }
    readSeconds(json, "cert_lifetime", config.certLifetime);
    readSeconds(json, "renew_window", config.renewWindow);
    readSeconds(json, "renew_jitter", config.renewJitter);
    readSeconds(json, "lease_duration", config.leaseDuration);
    if (const auto policy = json.find("lease_policy"); policy != json.end() && policy->is_string()) {
        config.leasePolicy = leasePolicyFromWire(QString::fromStdString(policy->get<std::string>()));
    }
    return config;
}

Json PkiConfig::toJson() const
{
    Json json = Json::object();
    json["cert_lifetime"] = secondsOf(certLifetime);
    json["renew_window"] = secondsOf(renewWindow);
    json["renew_jitter"] = secondsOf(renewJitter);
    json["lease_duration"] = secondsOf(leaseDuration);
    json["lease_policy"] = wireText(leasePolicy).toStdString();
    return json;
}

QString PkiConfig::toString() const
{
    return QStringLiteral("PkiConfig(lifetime=%1s window=%2s jitter=%3s lease=%4s %5)")
        .arg(secondsOf(certLifetime))
        .arg(secondsOf(renewWindow))
        .arg(secondsOf(renewJitter))
        .arg(secondsOf(leaseDuration))
        .arg(wireText(leasePolicy));
}

} // namespace zarvo
