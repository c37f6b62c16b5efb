#pragma once

#include "core/helpers/json.h"
#include "core/lan/identity/lan_endpoint.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <set>

namespace zarvo {

// The master terminal the back-end told this till to trust, from the block
// it sent; tenant, location and fetch time are kept beside the block.
struct ExpectedMaster {
    QString tenantId;
    qint64 locationId = 0;
    QString deviceId;
    QString tlsHostname;
    // Lower case; letter case alone never makes two entries.
    std::set<QString> fingerprints;
    QDateTime fetchedAt; // UTC
    std::optional<LanEndpoint> lanEndpoint;
    std::optional<qint64> generation;

    // LanTypeError when "device_id" or "tls_hostname" is not a text or
    // "fingerprints" not a list of texts. An endpoint that does not read is
    // left out; a "generation" that is not an integer (3.0 included) too.
    [[nodiscard]] static ExpectedMaster fromJson(const Json& block, QDateTime fetchedAt, qint64 locationId,
                                                 QString tenantId);
    // "device_id", "tls_hostname", "fingerprints" (sorted), then
    // "lan_endpoint" and "generation" when set.
    [[nodiscard]] Json toJson() const;

    friend bool operator==(const ExpectedMaster&, const ExpectedMaster&) = default;
    [[nodiscard]] QString toString() const;
};

} // namespace zarvo
