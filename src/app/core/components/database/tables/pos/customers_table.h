#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// Customers the till knows: positive ids from the back-end, zero or negative
// ids for customers created at the till until the back-end acknowledges them.
#define ZARVO_CUSTOMERS_COLUMNS(C) \
    C(id, "id", Integer, NotNull) \
    C(uuid, "uuid", Text, NotNull, .unique()) \
    C(type, "type", Text, Nullable) \
    C(globalId, "global_id", Text, NotNull) \
    C(mainLocationId, "main_location_id", Integer, Nullable) \
    C(firstName, "first_name", Text, Nullable) \
    C(lastName, "last_name", Text, Nullable) \
    C(fullName, "full_name", Text, NotNull) \
    C(email, "email", Text, Nullable) \
    C(language, "language", Text, Nullable) \
    C(phoneNumber, "phone_number", Text, NotNull) \
    C(gender, "gender", Text, Nullable) \
    C(dateOfBirth, "date_of_birth", DateTime, Nullable) \
    C(nationalId, "national_id", Integer, Nullable) \
    C(isActive, "is_active", Bool, NotNull, .defaultsTo(true)) \
    C(points, "points", Integer, NotNull, .defaultsTo(0)) \
    C(createdAt, "created_at", DateTime, Nullable) \
    C(updatedAt, "updated_at", DateTime, Nullable) \
    C(deletedAt, "deleted_at", DateTime, Nullable)

struct Customer;

struct CustomersCompanion {
    ZARVO_DB_COMPANION(CustomersCompanion, Customer, ZARVO_CUSTOMERS_COLUMNS)

    // The required columns as plain values; every other member absent.
    static CustomersCompanion insert(QString uuid, QString globalId, QString fullName, QString phoneNumber);
};

struct Customer {
    ZARVO_DB_ROW(Customer, CustomersCompanion, ZARVO_CUSTOMERS_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(Customer)

using CustomersTable = db::Table<Customer>;

inline CustomersCompanion CustomersCompanion::insert(QString uuid, QString globalId, QString fullName, QString phoneNumber)
{
    CustomersCompanion companion;
    companion.uuid = std::move(uuid);
    companion.globalId = std::move(globalId);
    companion.fullName = std::move(fullName);
    companion.phoneNumber = std::move(phoneNumber);
    return companion;
}

} // namespace zarvo
