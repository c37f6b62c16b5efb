#pragma once

#include "core/helpers/json.h"

#include <QString>
#include <optional>

namespace zarvo {

// One change of one entity, from the change feed or the realtime channel.
struct ChangeEntry {
    QString entityType;
    QString operation;
    qint64 entityId = 0;
    std::optional<Json> data;
    // ISO-8601 text.
    QString timestamp;

    // A change-feed entry. Throws wire::WireDecodeException for a missing
    // required key or a value that does not convert ("entity_id" "12" reads
    // as 12).
    static ChangeEntry fromMap(const Json& map);
    bool operator==(const ChangeEntry&) const = default;
};

} // namespace zarvo
