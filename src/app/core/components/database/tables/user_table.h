#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// The signed-in user: a single row, key 1, present exactly while someone is signed in.
#define ZARVO_USER_COLUMNS(C) \
    C(id, "id", Integer, NotNull, .defaultsTo(1)) \
    C(userId, "user_id", Integer, NotNull) \
    C(name, "name", Text, NotNull) \
    C(email, "email", Text, Nullable) \
    C(phoneNumber, "phone_number", Text, Nullable) \
    C(updatedAt, "updated_at", DateTime, NotNull, .defaultsToNow())

struct UserData;

struct UserCompanion {
    ZARVO_DB_COMPANION(UserCompanion, UserData, ZARVO_USER_COLUMNS)

    // The required columns as plain values; every other member absent.
    static UserCompanion insert(qint64 userId, QString name);
};

struct UserData {
    ZARVO_DB_ROW(UserData, UserCompanion, ZARVO_USER_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(UserData)

using UserTable = db::Table<UserData>;

inline UserCompanion UserCompanion::insert(qint64 userId, QString name)
{
    UserCompanion companion;
    companion.userId = std::move(userId);
    companion.name = std::move(name);
    return companion;
}

} // namespace zarvo
