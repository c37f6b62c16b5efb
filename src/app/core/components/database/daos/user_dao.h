#pragma once

#include "core/components/database/daos/dao.h"
#include "core/components/database/tables/user_table.h"
#include "core/components/database/typed/watched_query.h"

#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The signed-in user: `user` holds one row exactly while someone is signed in.
class UserDao : public Dao {
public:
    explicit UserDao(AppDatabase& database) : Dao(database) {}
    [[nodiscard]] UserDao on(SqlExecutor& executor) const { return UserDao(database(), executor); }

    QCoro::Task<std::optional<UserData>> get();
    [[nodiscard]] Watch<std::optional<UserData>> watch();
    // One transaction: whoever was stored goes, then the given user is
    // inserted (as row 1, at the current time).
    QCoro::Task<void> upsert(UserCompanion user);
    QCoro::Task<qint64> clear();

private:
    UserDao(AppDatabase& database, SqlExecutor& executor) : Dao(database, executor) {}
};

} // namespace zarvo
