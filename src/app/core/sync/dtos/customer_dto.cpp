/*
 * Decodes a customer entry and builds its database row. prepareCustomerEntry works on the raw JSON
 * and fills in missing keys that CustomerDto::fromMap demands, so it belongs before fromMap;
 * toCompanion then supplies defaults for some optional columns and parses the dates. Preparation
 * and decoding both throw WireDecodeException for anything but an object, and a customer without
 * an id still fails in fromMap after preparation.
 */
#include "core/sync/dtos/customer_dto.h"

#include "core/sync/dtos/wire_decoding.h"

#include <QUuid>

namespace zarvo {

using namespace wire;

namespace {
std::optional<QDateTime> customerDateOf(const std::optional<QString>& text)
{
    return text ? parseIsoDateTime(*text) : std::nullopt;
}
} // namespace

CustomerDto CustomerDto::fromMap(const Json& map)
{
    if (!map.is_object()) {
        throw WireDecodeException(QStringLiteral("a customer is not an object"));
    }
    CustomerDto dto;
    dto.id = require(decodeInt(map, "id"), "id");
    dto.uuid = decodeText(map, "uuid");
    dto.type = decodeText(map, "type");
    dto.globalId = require(decodeText(map, "global_id"), "global_id");
    dto.mainLocationId = decodeInt(map, "main_location_id");
    dto.firstName = decodeText(map, "first_name");
    dto.lastName = decodeText(map, "last_name");
    dto.fullName = require(decodeText(map, "full_name"), "full_name");
    dto.email = decodeText(map, "email");
    dto.language = decodeText(map, "language");
    dto.phoneNumber = require(decodeText(map, "phone_number"), "phone_number");
    dto.gender = decodeText(map, "gender");
    dto.dateOfBirth = decodeText(map, "date_of_birth");
    dto.nationalId = decodeInt(map, "national_id");
    dto.isActive = decodeFlag(map, "is_active");
    dto.points = decodeInt(map, "points");
    dto.createdAt = decodeText(map, "created_at");
    dto.updatedAt = decodeText(map, "updated_at");
    dto.deletedAt = decodeText(map, "deleted_at");
    return dto;
}

CustomersCompanion CustomerDto::toCompanion() const
{
    CustomersCompanion row;
    row.id = id;
    // Without a uuid a random one is made on each call, so two rows built from one DTO differ in
    // it.
    row.uuid = uuid.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
    row.type = type;
    row.globalId = globalId;
    row.mainLocationId = mainLocationId;
    row.firstName = firstName;
    row.lastName = lastName;
    row.fullName = fullName;
    row.email = email;
    row.language = language;
    row.phoneNumber = phoneNumber;
    row.gender = gender;
    row.dateOfBirth = customerDateOf(dateOfBirth);
    row.nationalId = nationalId;
    row.isActive = isActive.value_or(true);
    row.points = points.value_or(0);
    row.createdAt = customerDateOf(createdAt);
    row.updatedAt = customerDateOf(updatedAt);
    row.deletedAt = customerDateOf(deletedAt);
    return row;
}

Json prepareCustomerEntry(const Json& entry)
{
    if (!entry.is_object()) {
        throw WireDecodeException(QStringLiteral("a customer entry is not an object"));
    }
    Json copy = entry;
    // The deletion mark is lost in the copy, so a caller must test the original entry for it.
    copy.erase("is_deleted");
    integerFlagToBool(copy, "is_active");
    if (!has(copy, "global_id")) {
        const Json* id = find(copy, "id");
        // A numeric id 42 becomes the text "42"; an id that is already text is copied, since dump
        // would add quotes. Without an id the text "null" is stored.
        copy["global_id"] = id ? (id->is_string() ? *id : Json(id->dump())) : Json("null");
    }
    // fromMap requires both keys, so an empty text lets a customer without them through.
    for (const char* key : {"full_name", "phone_number"}) {
        if (!has(copy, key)) {
            copy[key] = "";
        }
    }
    return copy;
}

} // namespace zarvo
