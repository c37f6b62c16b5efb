#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// The location this device is bound to: a single row, key 1, present only
// while the device is bound in location-personal or store mode.
#define ZARVO_LOCATION_COLUMNS(C) \
    C(id, "id", Integer, NotNull, .defaultsTo(1)) \
    C(locationId, "location_id", Integer, NotNull) \
    C(nameAr, "name_ar", Text, NotNull) \
    C(nameEn, "name_en", Text, NotNull) \
    C(storeCode, "store_code", Text, Nullable) \
    C(telephone, "telephone", Text, Nullable) \
    C(cityId, "city_id", Integer, Nullable) \
    C(latitude, "latitude", Real, Nullable) \
    C(longitude, "longitude", Real, Nullable) \
    C(districtId, "district_id", Integer, Nullable) \
    C(streetId, "street_id", Integer, Nullable) \
    C(isActive, "is_active", Bool, NotNull) \
    C(type, "type", Text, Nullable) \
    C(code, "code", Text, NotNull) \
    C(locationUserId, "location_user_id", Integer, Nullable) \
    C(email, "email", Text, Nullable) \
    C(addressText, "address_text", Text, Nullable) \
    C(updatedAt, "updated_at", DateTime, NotNull, .defaultsToNow())

struct LocationData;

struct LocationCompanion {
    ZARVO_DB_COMPANION(LocationCompanion, LocationData, ZARVO_LOCATION_COLUMNS)

    // The required columns as plain values; every other member absent.
    static LocationCompanion insert(qint64 locationId, QString nameAr, QString nameEn, bool isActive, QString code);
};

struct LocationData {
    ZARVO_DB_ROW(LocationData, LocationCompanion, ZARVO_LOCATION_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(LocationData)

using LocationTable = db::Table<LocationData>;

inline LocationCompanion LocationCompanion::insert(qint64 locationId, QString nameAr, QString nameEn, bool isActive, QString code)
{
    LocationCompanion companion;
    companion.locationId = std::move(locationId);
    companion.nameAr = std::move(nameAr);
    companion.nameEn = std::move(nameEn);
    companion.isActive = std::move(isActive);
    companion.code = std::move(code);
    return companion;
}

} // namespace zarvo
