#pragma once

#include "core/components/database/daos/dao.h"
#include "core/components/database/daos/item_function_features.h"
#include "core/components/database/tables/pos/function_types_table.h"
#include "core/components/database/typed/watched_query.h"

#include <QSet>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The tenant's function types (kinds of items and of locations, with their
// feature flags) and, from them, the item types the till hides.
class FunctionTypesDao : public Dao {
public:
    explicit FunctionTypesDao(AppDatabase& database) : Dao(database) {}
    [[nodiscard]] FunctionTypesDao on(SqlExecutor& executor) const { return FunctionTypesDao(database(), executor); }

    // Inserts, or updates the row with the same id with the given columns; the row id.
    QCoro::Task<qint64> upsert(FunctionTypesCompanion functionType);
    QCoro::Task<qint64> deleteById(qint64 id);
    // One transaction: every row goes, then the given ones are inserted
    // (plain inserts: a repeated id fails it and the old rows stay).
    QCoro::Task<void> replaceAll(std::vector<FunctionTypesCompanion> functionTypes);
    // The item function types.
    QCoro::Task<std::vector<FunctionType>> byEntity();
    // The location function type with that key.
    QCoro::Task<std::optional<FunctionType>> option(QString key);
    // Keys of item types whose features say they are not for the till.
    QCoro::Task<QSet<QString>> hiddenItemTypes();
    [[nodiscard]] Watch<QSet<QString>> watchHiddenItemTypes();
    // Never fails: missing, empty, non-object or undecodable features give
    // the empty record.
    [[nodiscard]] static ItemFunctionFeatures itemFeaturesOf(const FunctionType& functionType);
    [[nodiscard]] static QSet<QString> hiddenTypesOf(const std::vector<FunctionType>& itemTypes);

private:
    FunctionTypesDao(AppDatabase& database, SqlExecutor& executor) : Dao(database, executor) {}
};

} // namespace zarvo
