/*
 * Describes the tenant table through one column list shared by the companion, the row struct and
 * the table definition. The key is the back-end style text tenantId, not a generated number, so
 * the caller always supplies it and a second plain insert for the same tenant conflicts with the
 * first. List-like JSON columns such as permissionJson default to an empty array, while
 * locationJson, userJson and functionTypeJson are nullable, so a reader has to handle NULL for
 * those.
 */
#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// One row per tenant the signed-in user (or the bound store) belongs to: names,
// branding, tax identifiers, the user's role and access profile there. The
// JSON columns are written whole. is_user_device, device_id and device_name
// are kept from older schema versions and only read by a migration.
#define ZARVO_TENANT_COLUMNS(C) \
    C(tenantId, "tenant_id", Text, NotNull) \
    C(domain, "domain", Text, NotNull) \
    C(companyNameAr, "company_name_ar", Text, NotNull) \
    C(companyNameEn, "company_name_en", Text, NotNull) \
    C(companyDomain, "company_domain", Text, NotNull) \
    C(companyTelephone, "company_telephone", Text, Nullable) \
    C(secondaryColor, "secondary_color", Text, NotNull) \
    C(primaryColor, "primary_color", Text, NotNull) \
    C(gradientStartColor, "gradient_start_color", Text, NotNull) \
    C(gradientEndColor, "gradient_end_color", Text, NotNull) \
    C(role, "role", Text, Nullable) \
    C(employeId, "employe_id", Text, Nullable) \
    C(permissionJson, "permission_json", Text, NotNull, .defaultsTo("[]")) \
    C(logoArPath, "logo_ar_path", Text, Nullable) \
    C(logoSquarePath, "logo_square_path", Text, NotNull) \
    C(logoEnPath, "logo_en_path", Text, Nullable) \
    C(isUserDevice, "is_user_device", Bool, NotNull, .defaultsTo(false)) \
    C(deviceId, "device_id", Text, Nullable) \
    C(deviceName, "device_name", Text, Nullable) \
    C(vatNumber, "vat_number", Text, Nullable) \
    C(commercialRegistration, "commercial_registration", Text, Nullable) \
    C(locationJson, "location_json", Text, Nullable) \
    C(userJson, "user_json", Text, Nullable) \
    C(departmentsJson, "departments_json", Text, NotNull, .defaultsTo("[]")) \
    C(solutionsJson, "solutions_json", Text, NotNull, .defaultsTo("[]")) \
    C(functionTypeJson, "function_type_json", Text, Nullable) \
    C(updatedAt, "updated_at", DateTime, NotNull, .defaultsToNow())

struct TenantData;

// Uses the rowid form of the companion macro, as the table has no integer id column of its own. A
// column default applies only when a row is inserted: an update that leaves updatedAt absent does
// not move it to the current time.
struct TenantCompanion {
    ZARVO_DB_COMPANION_WITH_ROWID(TenantCompanion, TenantData, ZARVO_TENANT_COLUMNS)

    // The required columns as plain values; every other member absent.
    static TenantCompanion insert(QString tenantId, QString domain, QString companyNameAr, QString companyNameEn, QString companyDomain, QString secondaryColor, QString primaryColor, QString gradientStartColor, QString gradientEndColor, QString logoSquarePath);
};

struct TenantData {
    ZARVO_DB_ROW(TenantData, TenantCompanion, ZARVO_TENANT_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(TenantData)

using TenantTable = db::Table<TenantData>;

// Takes the NOT NULL columns that have no default, in column order. All ten parameters are
// strings, so the compiler cannot catch a swap; note that the Arabic name precedes the English one
// and the secondary colour precedes the primary. Of the three logos only the square one is
// required. The role, tax identifiers and user details stay absent and are set on the result when
// known.
inline TenantCompanion TenantCompanion::insert(QString tenantId, QString domain, QString companyNameAr, QString companyNameEn, QString companyDomain, QString secondaryColor, QString primaryColor, QString gradientStartColor, QString gradientEndColor, QString logoSquarePath)
{
    TenantCompanion companion;
    companion.tenantId = std::move(tenantId);
    companion.domain = std::move(domain);
    companion.companyNameAr = std::move(companyNameAr);
    companion.companyNameEn = std::move(companyNameEn);
    companion.companyDomain = std::move(companyDomain);
    companion.secondaryColor = std::move(secondaryColor);
    companion.primaryColor = std::move(primaryColor);
    companion.gradientStartColor = std::move(gradientStartColor);
    companion.gradientEndColor = std::move(gradientEndColor);
    companion.logoSquarePath = std::move(logoSquarePath);
    return companion;
}

} // namespace zarvo
