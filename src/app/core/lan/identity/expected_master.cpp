/*
 * Converts between the JSON block that describes a master and the typed record. fromJson() is
 * strict about the device, host name and fingerprints but drops an unusable endpoint or
 * generation. toJson() writes the block alone, so the tenant, location and fetch time must be
 * stored beside it and passed to fromJson() again.
 */
#include "core/lan/identity/expected_master.h"

#include "core/lan/identity/lan_json.h"
#include "core/lan/lan_errors.h"

#include <limits>

namespace zarvo {

ExpectedMaster ExpectedMaster::fromJson(const Json& block, QDateTime fetchedAt, qint64 locationId, QString tenantId)
{
    ExpectedMaster master;
    master.tenantId = std::move(tenantId);
    master.locationId = locationId;
    master.deviceId = lanjson::requireText(block, "device_id");
    master.tlsHostname = lanjson::requireText(block, "tls_hostname");
    // The list must be present but may be empty, which gives a record with no fingerprints.
    const auto fingerprints = block.find("fingerprints");
    if (fingerprints == block.end() || !fingerprints->is_array()) {
        throw LanTypeError(QStringLiteral("\"fingerprints\" is missing or not a list"));
    }
    for (const Json& item : *fingerprints) {
        if (!item.is_string()) {
            throw LanTypeError(QStringLiteral("\"fingerprints\" holds an item that is not a text"));
        }
        // Lowered before the insert so that the set merges spellings: "AB12" and "ab12" leave one
        // entry.
        master.fingerprints.insert(QString::fromStdString(item.get<std::string>()).toLower());
    }
    master.fetchedAt = fetchedAt.toUTC();
    // An endpoint that does not read leaves the field unset, just as a missing one does, so it
    // cannot fail the whole record.
    if (const auto endpoint = block.find("lan_endpoint"); endpoint != block.end()) {
        master.lanEndpoint = LanEndpoint::maybeFrom(*endpoint);
    }
    if (const auto generation = block.find("generation"); generation != block.end() && generation->is_number_integer()) {
        // An unsigned value above the qint64 maximum would wrap to a negative number, so it is
        // left out. Signed values, such as -3, already fit.
        if (!generation->is_number_unsigned() ||
            generation->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max())) {
            master.generation = generation->get<std::int64_t>();
        }
    }
    return master;
}

Json ExpectedMaster::toJson() const
{
    Json fingerprintList = Json::array();
    // The set iterates in sorted order, so equal records give the same list whatever order the
    // fingerprints arrived in.
    for (const QString& fingerprint : fingerprints) {
        fingerprintList.push_back(fingerprint.toStdString());
    }
    Json block = Json::object();
    block["device_id"] = deviceId.toStdString();
    block["tls_hostname"] = tlsHostname.toStdString();
    block["fingerprints"] = std::move(fingerprintList);
    if (lanEndpoint) {
        block["lan_endpoint"] = lanEndpoint->toJson();
    }
    if (generation) {
        block["generation"] = *generation;
    }
    return block;
}

QString ExpectedMaster::toString() const
{
    // Gives the number of fingerprints, not their values.
    return QStringLiteral("ExpectedMaster(") + deviceId + QStringLiteral(" host=") + tlsHostname +
           QStringLiteral(" tenant=") + tenantId + QStringLiteral(" loc=") + QString::number(locationId) +
           QStringLiteral(" fingerprints=") + QString::number(fingerprints.size()) + QLatin1Char(')');
}

} // namespace zarvo
