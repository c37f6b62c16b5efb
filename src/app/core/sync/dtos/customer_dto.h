#pragma once

#include "core/components/database/tables/pos/customers_table.h"
#include "core/helpers/json.h"

#include <QString>
#include <optional>

namespace zarvo {

// A customer as the back-end sends it (customer search, change feed,
// bootstrap). Dates stay texts until the row is built.
struct CustomerDto {
    qint64 id = 0;
    std::optional<QString> uuid;
    std::optional<QString> type;
    QString globalId;
    std::optional<qint64> mainLocationId;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    QString fullName;
    std::optional<QString> email;
    std::optional<QString> language;
    QString phoneNumber;
    std::optional<QString> gender;
    std::optional<QString> dateOfBirth;
    std::optional<qint64> nationalId;
    std::optional<bool> isActive;
    std::optional<qint64> points;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> deletedAt;

    // Throws wire::WireDecodeException for a missing "id", "global_id",
    // "full_name" or "phone_number", or a value that does not convert.
    static CustomerDto fromMap(const Json& map);
    // Every column present; a missing uuid becomes a fresh one (see
    // wire::upsertRemote for keeping a stored uuid), a missing active flag
    // true, missing points 0; unreadable dates null.
    [[nodiscard]] CustomersCompanion toCompanion() const;

    friend bool operator==(const CustomerDto&, const CustomerDto&) = default;
};

// A customer entry of the change feed or a realtime change, made decodable:
// "is_deleted" dropped, an integer "is_active" as a flag, a missing
// "global_id" as the id's text, missing name and phone as "".
[[nodiscard]] Json prepareCustomerEntry(const Json& entry);

} // namespace zarvo
