#pragma once

// Small pieces shared by the data-access objects' statements.

#include "core/components/database/executor/sql_value.h"
#include "core/components/database/typed/table_info.h"
#include "core/helpers/clock.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <span>
#include <vector>

namespace zarvo::dao {

// SQLite refuses a statement with more bound values than its limit
// (32766 by default); id lists longer than this go in several statements.
inline constexpr int kMaxIdsPerStatement = 30000;

// "Now" for a statement: the process clock, bound like any other value (whole
// seconds once stored).
inline db::SqlValue now() { return db::SqlValue(clock().now()); }

// "?, ?, ?" for `count` values.
inline QString placeholders(qsizetype count)
{
    QString out;
    out.reserve(count * 3);
    for (qsizetype i = 0; i < count; ++i) {
        out += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    return out;
}

// Consecutive slices of at most `size` values.
template <class T>
std::vector<std::span<const T>> chunked(const std::vector<T>& values, size_t size = kMaxIdsPerStatement)
{
    std::vector<std::span<const T>> out;
    for (size_t start = 0; start < values.size(); start += size) {
        out.emplace_back(values.data() + start, std::min(size, values.size() - start));
    }
    return out;
}

template <class T>
db::SqlArgs argsOf(std::span<const T> values)
{
    db::SqlArgs args;
    args.reserve(values.size());
    for (const T& value : values) {
        args.emplace_back(value);
    }
    return args;
}

// Every column of a table under an alias, each named "alias.column" in the
// result, so that two joined tables' rows map apart by prefix.
QString aliasedColumns(const db::TableInfo& table, const QString& alias);

// A stored riyal amount as whole halalas, inside SQL, so that sums are
// exact integer sums. The same rounding as halalasOf(): ×100, nudged by one
// part in 10^13, halves away from zero.
QString halalasOf(const QString& column);

// One bound JSON array, for `IN (SELECT value FROM json_each(?))`: a set of
// any size as a single value.
db::SqlValue jsonArrayOf(const QList<qint64>& values);
db::SqlValue jsonArrayOf(const QStringList& values);

} // namespace zarvo::dao
