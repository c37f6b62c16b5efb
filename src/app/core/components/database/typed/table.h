/*
 * Turns a table's column list into typed C++ records and moves values between those records,
 * result rows and SQL statements. The macros expand the list into fields, visitors and a
 * TableInfo; the templates walk a record through visitFields or zipFields, whose running index is
 * also the index into TableInfo's columns. Reads go from a QueryResult through columnPositions to
 * detail::mapRowAt, and writes go through toColumns and checkIntegrity to a Statement. A row and
 * its companion share a single TableInfo, built on the first call to tableInfo().
 */
#pragma once

// The typed table layer. A table is declared once, as a list of columns:
//
//   #define ZARVO_FOO_COLUMNS(C) (one column per line, each line but the last ending in a backslash)
//       C(id, "id", Integer, NotNull, .autoIncrement())
//       C(name, "name", Text, NotNull)
//       C(isActive, "is_active", Bool, NotNull, .defaultsTo(true))
//
//   struct FoosCompanion { ZARVO_DB_COMPANION(FoosCompanion, Foo, ZARVO_FOO_COLUMNS) };
//   struct Foo { ZARVO_DB_ROW(Foo, FoosCompanion, ZARVO_FOO_COLUMNS) };
//   using FoosTable = db::Table<Foo>;
//
// and in the source file ZARVO_DB_DEFINE_TABLE(Foo, FoosCompanion, "foos",
// ZARVO_FOO_COLUMNS, options). From that one list come the row record (one
// field per column, optional where nullable), the companion (one Value per
// column), the CREATE statement, column maps, the integrity check, row
// mapping, equality, hash, and the text and JSON forms — all by the shared
// code below.

#include "core/components/database/executor/database_errors.h"
#include "core/components/database/executor/sql_value.h"
#include "core/components/database/typed/table_info.h"
#include "core/components/database/typed/value.h"

#include "core/helpers/json.h"

#include <QHashFunctions>
#include <optional>
#include <type_traits>

namespace zarvo::db {

using zarvo::Json;

// Tells the templates below at compile time whether a field is nullable. It matches a bare
// std::optional only, so const and references have to be stripped first; that is why rowColumns
// and mapRowAt pass the field type through std::remove_cvref_t.
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// ---- per-value helpers (text form, JSON form, equality, hash, reading) ----

QString textOf(qint64 value);
// The overloads cover the five column types exactly. A plain int argument is ambiguous between
// qint64, double and bool and does not compile, while a string literal converts to bool before it
// converts to QString, so pass a qint64 or a QString explicitly.
QString textOf(double value);
QString textOf(bool value);
QString textOf(const QString& value);
QString textOf(const QDateTime& value);

// The JSON counterpart of textOf. A new column type needs an overload here and in textOf,
// sameValue and hashOf, and a branch in readAs.
Json jsonOf(qint64 value);
Json jsonOf(double value);
Json jsonOf(bool value);
Json jsonOf(const QString& value);
Json jsonOf(const QDateTime& value);

inline bool sameValue(qint64 a, qint64 b) { return a == b; }
// An exact comparison with no tolerance: 0.1 + 0.2 and 0.3 count as different, and a NaN differs
// even from itself, so a row that holds one is not equal to its own copy.
inline bool sameValue(double a, double b) { return a == b; }
inline bool sameValue(bool a, bool b) { return a == b; }
inline bool sameValue(const QString& a, const QString& b) { return a == b; }
// Same instant, and both UTC or both not.
bool sameValue(const QDateTime& a, const QDateTime& b);

// Folds one value into the running seed and returns the seed for the next. Values that sameValue
// treats as equal have to give the same result here, or a QHash or QSet would miss equal rows.
size_t hashOf(qint64 value, size_t seed);
size_t hashOf(double value, size_t seed);
size_t hashOf(bool value, size_t seed);
size_t hashOf(const QString& value, size_t seed);
size_t hashOf(const QDateTime& value, size_t seed);

// Reads a stored value as a column of the given kind: an integer from an
// integer, a real (truncated) or a decimal text; a boolean is false for 0
// and true for anything else; a date-time is whole seconds read back as
// local time. `where` names the column for errors.
qint64 readInteger(const SqlValue& value, const QString& where);
double readReal(const SqlValue& value, const QString& where);
QString readText(const SqlValue& value, const QString& where);
bool readBool(const SqlValue& value, const QString& where);
QDateTime readDateTime(const SqlValue& value, const QString& where);

// Picks the reader from the C++ type at compile time. It has no way to report NULL, so read() and
// detail::mapRowAt test isNull() before they call it.
template <class T>
T readAs(const SqlValue& value, const QString& where)
{
    if constexpr (std::is_same_v<T, qint64>) {
        return readInteger(value, where);
    } else if constexpr (std::is_same_v<T, double>) {
        return readReal(value, where);
    } else if constexpr (std::is_same_v<T, QString>) {
        return readText(value, where);
    } else if constexpr (std::is_same_v<T, bool>) {
        return readBool(value, where);
    } else {
        // A type outside the five stops the build here, so a field declared as int, say, is not
        // taken for a date-time.
        static_assert(std::is_same_v<T, QDateTime>);
        return readDateTime(value, where);
    }
}

// A value of a result, by the rules above; nullopt for NULL.
template <class T>
std::optional<T> read(const SqlValue& value, const QString& where = {})
{
    if (value.isNull()) {
        return std::nullopt;
    }
    return readAs<T>(value, where);
}

// The nullable and the plain form are told apart with if constexpr here and in the helpers below.
// A plain if would not do, because *field would then have to compile for a qint64 or a bool as
// well.
template <class Field>
QString fieldText(const Field& field)
{
    if constexpr (IsOptional<Field>::value) {
        return field ? textOf(*field) : QStringLiteral("null");
    } else {
        return textOf(field);
    }
}

template <class Field>
Json fieldJson(const Field& field)
{
    if constexpr (IsOptional<Field>::value) {
        // An empty optional becomes a JSON null and not a missing value, so rowJson keeps its key
        // in the object.
        return field ? jsonOf(*field) : Json(nullptr);
    } else {
        return jsonOf(field);
    }
}

template <class Field>
bool fieldEquals(const Field& a, const Field& b)
{
    if constexpr (IsOptional<Field>::value) {
        // Two empty optionals are equal, and an empty one never equals a filled one. The
        // has_value() comparison has to come first: once it holds, a filled a means that b is
        // filled too, and both can be dereferenced.
        return a.has_value() == b.has_value() && (!a || sameValue(*a, *b));
    } else {
        return sameValue(a, b);
    }
}

template <class Field>
size_t fieldHash(const Field& field, size_t seed)
{
    if constexpr (IsOptional<Field>::value) {
        // Without the changed seed, a filled optional holding integer 0 would hash exactly like an
        // empty one, which is hashed as a qint64 0. The cast is needed because hashOf(0, seed)
        // would be ambiguous among the numeric overloads.
        return field ? hashOf(*field, seed ^ 0x5bd1e995u) : hashOf(qint64(0), seed);
    } else {
        return hashOf(field, seed);
    }
}

// Present member (a present NULL for an empty optional).
template <class T>
Value<T> presentValue(const T& field)
{
    return Value<T>(field);
}
// Chosen for nullable fields as the more specialized overload. Without it, T would be deduced as
// the optional itself and the result would be a Value of an optional, which is not the type of the
// companion's member.
template <class T>
Value<T> presentValue(const std::optional<T>& field)
{
    return Value<T>(field);
}

// What rowText, rowJson and memberText put in place of a secret column's value. It takes no
// argument, so the mask cannot depend on the value it hides.
QString secretMask();

// ---- rows ----

template <class Row>
ColumnMap rowColumns(const Row& row)
{
    ColumnMap map;
    Row::visitFields(row, [&](int index, const auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (IsOptional<Field>::value) {
            // An empty optional is left out of the map, not entered as NULL, so a statement built
            // from a row gets no entry for that column. To overwrite a stored value with NULL, go
            // through toCompanion(), which keeps the field as a present NULL.
            if (field) {
                map.add(index, SqlValue(*field));
            }
        } else {
            map.add(index, SqlValue(field));
        }
    });
    return map;
}

// Builds the text as the class name followed by "field: value" pairs in column order, in the
// pattern Foo(id: …, name: …). The labels are the C++ field names, not the SQL names.
template <class Row>
QString rowText(const Row& row)
{
    const TableInfo& info = Row::tableInfo();
    QString out = info.rowClassName() + u'(';
    Row::visitFields(row, [&](int index, const auto& field) {
        const ColumnSpec& column = info.column(index);
        if (index > 0) {
            out += QStringLiteral(", ");
        }
        QString text = fieldText(field);
        if (column.isSecret() && text != QStringLiteral("null")) {
            text = secretMask();
        }
        out += column.fieldName() + QStringLiteral(": ") + text;
    });
    return out + u')';
}

// The keys are the C++ field names, so a column declared as C(isActive, "is_active", …) is found
// under isActive. Every column gets a key, also when its value is NULL.
template <class Row>
Json rowJson(const Row& row)
{
    const TableInfo& info = Row::tableInfo();
    Json json = Json::object();
    Row::visitFields(row, [&](int index, const auto& field) {
        const ColumnSpec& column = info.column(index);
        Json value = fieldJson(field);
        // Only a value that exists is masked. A NULL in a secret column stays null, so a reader of
        // the JSON can still tell whether something is stored there.
        if (column.isSecret() && !value.is_null()) {
            value = secretMask().toStdString();
        }
        json[column.fieldName().toStdString()] = std::move(value);
    });
    return json;
}

template <class Row>
bool rowsEqual(const Row& a, const Row& b)
{
    bool equal = true;
    // zipFields has no way to stop early, so it visits every pair of fields, but after the first
    // difference the && skips the remaining comparisons.
    Row::zipFields(a, b, [&](int, const auto& x, const auto& y) { equal = equal && fieldEquals(x, y); });
    return equal;
}

template <class Row>
size_t rowHash(const Row& row, size_t seed)
{
    // Each field's hash is the seed for the next field, so the position of a value counts as well
    // as the value itself.
    Row::visitFields(row, [&](int, const auto& field) { seed = fieldHash(field, seed); });
    return seed;
}

// Where each column of a row lies in a result; -1 when the result lacks it.
template <class Row>
std::vector<int> columnPositions(const QueryResult& result, const QString& tablePrefix)
{
    const TableInfo& info = Row::tableInfo();
    std::vector<int> positions;
    positions.reserve(info.columns().size());
    // The entries follow the table's column order, not the result's. For a table with the columns
    // id and name and a result with name first and id second, the positions are {1, 0}.
    for (const ColumnSpec& column : info.columns()) {
        // With a prefix, the result has to name its columns "prefix.column". For the prefix o and
        // the column is_active the lookup is for o.is_active; without a prefix it is for is_active
        // alone.
        positions.push_back(result.columnIndex(tablePrefix.isEmpty() ? column.sqlName()
                                                                     : tablePrefix + u'.' + column.sqlName()));
    }
    return positions;
}

// The shared bodies behind each record's out-of-line members (see
// ZARVO_DB_DEFINE_TABLE): only the table's own source file instantiates them
// for its records, every other file calls the members.
namespace detail {

// Fills a default-constructed row field by field. The index from visitFields selects both the
// entry in `positions` and the column's description, which works because the fields and
// TableInfo's columns come from the same list in the same order. `positions` needs an entry for
// each column of the row.
template <class Row>
Row mapRowAt(const QueryResult& result, int rowIndex, const std::vector<int>& positions)
{
    // Stands in for a column that the result lacks, so a missing column and a stored NULL take the
    // same path below.
    static const SqlValue null;
    const TableInfo& info = Row::tableInfo();
    Row row;
    Row::visitFields(row, [&](int index, auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        const int position = positions[size_t(index)];
        // Position 0 is a real column; only a negative position means that the result lacks it. A
        // nullable field then becomes nullopt, and a non-nullable one throws below.
        const SqlValue& value = position >= 0 ? result.at(rowIndex, position) : null;
        const QString& name = info.column(index).sqlName();
        if constexpr (IsOptional<Field>::value) {
            field = read<typename Field::value_type>(value, name);
        } else {
            // A plain field has no state for NULL, so the mapping fails here and names table and
            // column instead of leaving the field at its initial value. The same exception appears
            // when a query does not select a required column.
            if (value.isNull()) {
                throw MappingException(QStringLiteral("Null value for the non-nullable column ") + info.sqlName()
                                       + u'.' + name);
            }
            field = readAs<Field>(value, name);
        }
    });
    return row;
}

template <class Row>
std::vector<Row> mapRows(const QueryResult& result, const QString& tablePrefix)
{
    // The column names are looked up once for the whole result, then the positions are reused for
    // each row. An empty result gives an empty vector.
    const std::vector<int> positions = columnPositions<Row>(result, tablePrefix);
    std::vector<Row> rows;
    rows.reserve(size_t(result.size()));
    for (int i = 0; i < result.size(); ++i) {
        // The qualified name keeps out db::mapRowAt below, which has the same parameters but goes
        // through Row::fromResultAt.
        rows.push_back(detail::mapRowAt<Row>(result, i, positions));
    }
    return rows;
}

} // namespace detail

// A row of a result as a record of the row type; `positions` from
// columnPositions (for a result with several tables' columns).
template <class Row>
Row mapRowAt(const QueryResult& result, int rowIndex, const std::vector<int>& positions)
{
    // `positions` has to be computed for this result and this row type. With a joined result, call
    // columnPositions once per row type and prefix, then reuse each list for all rows.
    return Row::fromResultAt(result, rowIndex, positions);
}

template <class Row>
Row mapRow(const ResultRow& row, const QString& tablePrefix = {})
{
    // This looks up the column positions again on every call. For many rows of one result, mapRows
    // or mapRowAt with prepared positions does that work once.
    return Row::fromRow(row, tablePrefix);
}

template <class Row>
std::vector<Row> mapRows(const QueryResult& result, const QString& tablePrefix = {})
{
    return Row::fromResult(result, tablePrefix);
}

// ---- companions ----

template <class Companion>
ColumnMap companionColumns(const Companion& companion)
{
    ColumnMap map;
    Companion::visitFields(companion, [&](int index, const auto& member) {
        // The three states of a member stay apart here: an absent one gets no entry, a present
        // NULL gets an empty SqlValue, and any other gets its value. An update can therefore set a
        // column to NULL, which differs from not touching it.
        if (member.isPresent()) {
            map.add(index, member.isNull() ? SqlValue() : SqlValue(member.value()));
        }
    });
    // The test has to be made at compile time, because only companions declared with
    // ZARVO_DB_COMPANION_WITH_ROWID have a member named rowid.
    if constexpr (Companion::kHasRowid) {
        if (companion.rowid.isPresent()) {
            // The rowid is not in the column list and so has no index from visitFields;
            // kRowidColumn takes the place of one.
            map.add(TableInfo::kRowidColumn, companion.rowid.isNull() ? SqlValue() : SqlValue(companion.rowid.value()));
        }
    }
    return map;
}

// Shows which of the three states a member is in. Absent and NULL are shown as they are even for a
// secret column, since neither reveals a value; the mask replaces only an actual value.
template <class T>
QString memberText(const Value<T>& member, bool secret)
{
    if (member.isAbsent()) {
        return QStringLiteral("Value.absent()");
    }
    if (member.isNull()) {
        return QStringLiteral("Value(null)");
    }
    return QStringLiteral("Value(") + (secret ? secretMask() : textOf(member.value())) + u')';
}

// Absent members are listed too, so the text shows which columns a write would leave out.
// TableInfo::checkIntegrity is handed this text through a callable, and secret values are already
// masked in it.
template <class Companion>
QString companionText(const Companion& companion)
{
    const TableInfo& info = Companion::tableInfo();
    QString out = info.companionClassName() + u'(';
    Companion::visitFields(companion, [&](int index, const auto& member) {
        const ColumnSpec& column = info.column(index);
        if (index > 0) {
            out += QStringLiteral(", ");
        }
        out += column.fieldName() + QStringLiteral(": ") + memberText(member, column.isSecret());
    });
    if constexpr (Companion::kHasRowid) {
        // The rowid has no ColumnSpec that could mark it as secret, so it is shown unmasked. It
        // comes after the declared columns, which is why the comma needs no test.
        out += QStringLiteral(", rowid: ") + memberText(companion.rowid, false);
    }
    return out + u')';
}

template <class T>
bool memberEquals(const Value<T>& a, const Value<T>& b)
{
    // An absent member and a present NULL are unequal although neither holds a value, because they
    // write different things. Only when the presence agrees are the contents compared, with the
    // rules for optionals in fieldEquals.
    return a.isPresent() == b.isPresent() && fieldEquals(a.get(), b.get());
}

template <class Companion>
bool companionsEqual(const Companion& a, const Companion& b)
{
    bool equal = true;
    Companion::zipFields(a, b, [&](int, const auto& x, const auto& y) { equal = equal && memberEquals(x, y); });
    if constexpr (Companion::kHasRowid) {
        // Compared after the declared columns, because zipFields does not visit the rowid.
        equal = equal && memberEquals(a.rowid, b.rowid);
    }
    return equal;
}

template <class Companion>
size_t companionHash(const Companion& companion, size_t seed)
{
    // Absent members do not count, as in equality.
    Companion::visitFields(companion, [&](int index, const auto& member) {
        if (member.isPresent()) {
            // Mixing in the position makes the same value in different columns start from
            // different seeds, which matters because absent members are skipped. The + 1 lets the
            // first column count too: index 0 mixes in 1, whereas seed ^ 0 would leave the seed
            // unchanged.
            seed = fieldHash(member.get(), seed ^ size_t(index + 1));
        }
    });
    if constexpr (Companion::kHasRowid) {
        if (companion.rowid.isPresent()) {
            // The rowid has no column index, so it mixes in a constant of its own. An absent rowid
            // leaves the seed as it is, like any other absent member.
            seed = fieldHash(companion.rowid.get(), seed ^ 0xff);
        }
    }
    return seed;
}

// ---- the table object ----

// A table as the statements see it: its description, possibly under an
// alias ("excluded" inside an upsert, "o" in a join, the temporary copy of a
// table rebuild).
template <class Row>
class Table {
public:
    using RowType = Row;
    using Companion = typename Row::CompanionType;

    // Without an alias the table goes by its own SQL name. The object holds nothing but the alias;
    // everything else comes from the shared TableInfo, so a table is cheap to create and copy.
    Table() = default;
    explicit Table(QString alias) : m_alias(std::move(alias)) {}

    [[nodiscard]] const TableInfo& info() const { return Row::tableInfo(); }
    [[nodiscard]] QString actualTableName() const { return info().sqlName(); }
    // The name for referring to the table inside a statement, while actualTableName() stays the
    // stored name under any alias.
    [[nodiscard]] QString aliasedName() const { return m_alias.isEmpty() ? actualTableName() : m_alias; }
    // The position in this list is the index used by Row::Col, visitFields and ColumnMap, so its
    // order must match the column list of the records.
    [[nodiscard]] const std::vector<ColumnSpec>& columns() const { return info().columns(); }
    [[nodiscard]] QStringList primaryKey() const { return info().primaryKey(); }
    // The SQL name of a column.
    [[nodiscard]] const QString& column(typename Row::Col column) const { return info().column(int(column)).sqlName(); }
    // "alias"."column", for statements that join.
    [[nodiscard]] QString qualified(typename Row::Col column) const
    {
        // Both parts are quoted separately, so the dot stays outside the quotes. With the alias o
        // and the column is_active, the parts are o and is_active; without an alias, the first
        // part is the table's own name.
        return quoted(aliasedName()) + u'.' + quoted(this->column(column));
    }
    [[nodiscard]] QString createStatement() const { return info().createStatement(); }
    // The new alias replaces the current one and does not build on it. This object stays
    // unchanged.
    [[nodiscard]] Table createAlias(QString alias) const { return Table(std::move(alias)); }

    // Reports the outcome as a result for the caller to inspect, whereas the statement builders
    // below call checkIntegrity, which throws. Pass true for isInserting when the companion is
    // meant for a new row, as those builders do.
    [[nodiscard]] VerificationResult validateIntegrity(const Companion& companion, bool isInserting = false) const
    {
        return info().validate(companion.toColumns(), isInserting);
    }
    [[nodiscard]] VerificationResult validateIntegrity(const Row& row, bool isInserting = false) const
    {
        // toColumns() of a row leaves out NULL fields, so validate sees such a column as missing
        // and not as an explicit NULL.
        return info().validate(row.toColumns(), isInserting);
    }
    [[nodiscard]] Row map(const ResultRow& row, const QString& tablePrefix = {}) const
    {
        return mapRow<Row>(row, tablePrefix);
    }

    // Compares the names used in statements, not the objects. An alias equal to the table's own
    // name makes the two equal, while the same table under two different aliases is unequal.
    friend bool operator==(const Table& a, const Table& b) { return a.aliasedName() == b.aliasedName(); }

private:
    // Empty means that there is no alias.
    QString m_alias;
};

// Statements for a row or companion, checked first: an insert that lacks a
// required column, or any write that puts NULL into a NOT NULL column, throws
// InvalidDataException before a statement exists.
template <class X>
Statement insertStatementFor(const X& value, InsertMode mode = InsertMode::insert)
{
    const TableInfo& info = X::tableInfo();
    const ColumnMap map = value.toColumns();
    // The same map is checked and then written, so the statement holds exactly what was validated.
    // The text goes in as a callable and is built only if checkIntegrity asks for it, which spares
    // a valid write the cost.
    info.checkIntegrity(map, true, [&value] { return value.toString(); });
    return info.insertStatement(map, mode);
}

template <class X>
Statement upsertStatementFor(const X& value, const QStringList& conflictTarget = {})
{
    const TableInfo& info = X::tableInfo();
    const ColumnMap map = value.toColumns();
    // Checked as an insert, since the row may turn out to be new. A companion that lacks a
    // required column therefore fails even when the conflicting row already exists and only an
    // update would follow.
    info.checkIntegrity(map, true, [&value] { return value.toString(); });
    return info.upsertStatement(map, conflictTarget);
}

// The caller has to make sure that at least one column is present; SqlExecutor::update returns
// early for a companion without any. The condition and its arguments are passed on to TableInfo,
// outside the integrity check.
template <class X>
Statement updateStatementFor(const X& value, const QString& where, SqlArgs whereArgs)
{
    const TableInfo& info = X::tableInfo();
    const ColumnMap map = value.toColumns();
    // The false marks this as no insert: columns left out keep their stored values, so their
    // absence is no error. A present NULL for a NOT NULL column still is.
    info.checkIntegrity(map, false, [&value] { return value.toString(); });
    return info.updateStatement(map, where, std::move(whereArgs));
}

} // namespace zarvo::db

// ---- declaration macros ----

#define ZARVO_DB_ROW_FIELD(name, sql, Kind, Null, ...) ::zarvo::db::RowField<::zarvo::db::Kind, ::zarvo::db::Null> name{};
// Nullability is not part of the member's type, because a Value can hold NULL by itself. A NULL in
// a NOT NULL column is therefore caught when the statement is built, not by the compiler.
#define ZARVO_DB_COMPANION_FIELD(name, sql, Kind, Null, ...) ::zarvo::db::Value<::zarvo::db::Kind::Type> name{};
// Expands inside visitFields and relies on its names `visitor`, `index_` and `self`. The index
// rises by one per column, so the visitor sees 0, 1, 2 and so on in the order of the column list.
#define ZARVO_DB_VISIT_FIELD(name, ...) visitor(index_++, self.name);
// Like the visiting macro, but for the parameters `a` and `b` of zipFields. One index serves both
// records, since the fields of a pair belong to the same column.
#define ZARVO_DB_ZIP_FIELD(name, ...) visitor(index_++, a.name, b.name);
// Expands inside the row's toCompanion(), where the bare name is the row's field. The trailing
// underscore in companion_ keeps the local variable apart from a column that might be called
// companion.
#define ZARVO_DB_TO_COMPANION_FIELD(name, ...) companion_.name = ::zarvo::db::presentValue(name);
// The enumerators have no explicit values, so they count from 0 in column order. Table::column()
// depends on this when it converts a Col to an int and uses it as an index.
#define ZARVO_DB_COLUMN_ENUM(name, ...) name,
// The extra arguments are pasted after the constructor call, so they must be member calls on
// ColumnSpec. C(isActive, "is_active", Bool, NotNull, .defaultsTo(true)) becomes a ColumnSpec for
// isActive and is_active followed by .defaultsTo(true). The closing comma separates the entries of
// the braced list, which accepts one after the last entry as well.
#define ZARVO_DB_COLUMN_SPEC(name, sql, Kind, Null, ...)                                                            \
    ::zarvo::db::ColumnSpec(QStringLiteral(#name), QStringLiteral(sql), ::zarvo::db::Kind::kind,                  \
                            ::zarvo::db::Null::nullable) __VA_ARGS__,

// The copies and the destructor of a record, defined with the table
// (ZARVO_DB_DEFINE_RECORD_MEMBERS).
#define ZARVO_DB_DECLARE_RECORD_MEMBERS(RecordT)                                                                   \
    RecordT();                                                                                                     \
    RecordT(const RecordT&);                                                                                       \
    RecordT(RecordT&&) noexcept;                                                                                   \
    RecordT& operator=(const RecordT&);                                                                            \
    RecordT& operator=(RecordT&&) noexcept;                                                                        \
    ~RecordT();

// Records are deliberately not aggregates (they declare their default
// constructor): GCC 12 destroys a braced aggregate temporary twice when it is
// written inside a co_await expression, so `co_await tx.insert(Foo{...})`
// must not compile. Build the record first, then await.
//
// Members shared by the companion declarations below; the ones that touch
// every column are defined by ZARVO_DB_DEFINE_TABLE, as for the row record.
#define ZARVO_DB_COMPANION_COMMON(CompanionT, RowT, COLUMNS)                                                       \
    ZARVO_DB_DECLARE_RECORD_MEMBERS(CompanionT)                                                                    \
    COLUMNS(ZARVO_DB_COMPANION_FIELD)                                                                              \
    using RowType = RowT;                                                                                          \
    static const ::zarvo::db::TableInfo& tableInfo();                                                              \
    template <class Self, class V>                                                                                 \
    static void visitFields(Self& self, V&& visitor)                                                               \
    {                                                                                                              \
        int index_ = 0;                                                                                            \
        COLUMNS(ZARVO_DB_VISIT_FIELD)                                                                              \
        (void)index_;                                                                                              \
    }                                                                                                              \
    template <class V>                                                                                             \
    static void zipFields(const CompanionT& a, const CompanionT& b, V&& visitor)                                   \
    {                                                                                                              \
        int index_ = 0;                                                                                            \
        COLUMNS(ZARVO_DB_ZIP_FIELD)                                                                                \
        (void)index_;                                                                                              \
    }                                                                                                              \
    [[nodiscard]] ::zarvo::db::ColumnMap toColumns() const;                                                        \
    [[nodiscard]] QString toString() const;                                                                        \
    static bool equal(const CompanionT& a, const CompanionT& b);                                                   \
    static size_t hashWith(const CompanionT& companion, size_t seed);                                              \
    friend bool operator==(const CompanionT& a, const CompanionT& b) { return CompanionT::equal(a, b); }           \
    friend size_t qHash(const CompanionT& companion, size_t seed = 0) { return CompanionT::hashWith(companion, seed); }

// A companion: one member per column, each absent, present or present-NULL.
#define ZARVO_DB_COMPANION(CompanionT, RowT, COLUMNS)                                                              \
    ZARVO_DB_COMPANION_COMMON(CompanionT, RowT, COLUMNS)                                                           \
    static constexpr bool kHasRowid = false;

// The companion of a table whose key is not a single INTEGER column: one
// more member after the columns, SQLite's implicit `rowid`.
#define ZARVO_DB_COMPANION_WITH_ROWID(CompanionT, RowT, COLUMNS)                                                   \
    ZARVO_DB_COMPANION_COMMON(CompanionT, RowT, COLUMNS)                                                           \
    ::zarvo::db::Value<qint64> rowid;                                                                              \
    static constexpr bool kHasRowid = true;

// A row record: one field per column, in column order. Its members that
// touch every column are defined once, by ZARVO_DB_DEFINE_TABLE in the
// table's source file, so a file that uses the record compiles none of them.
#define ZARVO_DB_ROW(RowT, CompanionT, COLUMNS)                                                                    \
    ZARVO_DB_DECLARE_RECORD_MEMBERS(RowT)                                                                          \
    COLUMNS(ZARVO_DB_ROW_FIELD)                                                                                    \
    using CompanionType = CompanionT;                                                                              \
    enum class Col { COLUMNS(ZARVO_DB_COLUMN_ENUM) };                                                              \
    static const ::zarvo::db::TableInfo& tableInfo();                                                              \
    template <class Self, class V>                                                                                 \
    static void visitFields(Self& self, V&& visitor)                                                               \
    {                                                                                                              \
        int index_ = 0;                                                                                            \
        COLUMNS(ZARVO_DB_VISIT_FIELD)                                                                              \
        (void)index_;                                                                                              \
    }                                                                                                              \
    template <class V>                                                                                             \
    static void zipFields(const RowT& a, const RowT& b, V&& visitor)                                               \
    {                                                                                                              \
        int index_ = 0;                                                                                            \
        COLUMNS(ZARVO_DB_ZIP_FIELD)                                                                                \
        (void)index_;                                                                                              \
    }                                                                                                              \
    /* Every member present, a NULL field as a present NULL. */                                                    \
    [[nodiscard]] CompanionT toCompanion() const;                                                                  \
    [[nodiscard]] ::zarvo::db::ColumnMap toColumns() const;                                                        \
    [[nodiscard]] ::zarvo::db::Json toJson() const;                                                                \
    [[nodiscard]] QString toString() const;                                                                        \
    static RowT fromRow(const ::zarvo::db::ResultRow& row, const QString& tablePrefix = {});                       \
    static RowT fromResultAt(const ::zarvo::db::QueryResult& result, int rowIndex,                                 \
                             const std::vector<int>& positions);                                                   \
    static std::vector<RowT> fromResult(const ::zarvo::db::QueryResult& result, const QString& tablePrefix = {});  \
    static bool equal(const RowT& a, const RowT& b);                                                               \
    static size_t hashWith(const RowT& row, size_t seed);                                                          \
    friend bool operator==(const RowT& a, const RowT& b) { return RowT::equal(a, b); }                             \
    friend size_t qHash(const RowT& row, size_t seed = 0) { return RowT::hashWith(row, seed); }

// In the table's source file (whose header includes sql_executor.h): the
// description both records answer with, the records' members declared above
// and the typed reads of the row type.
#define ZARVO_DB_DEFINE_RECORD_MEMBERS(RecordT)                                                                    \
    RecordT::RecordT() = default;                                                                                  \
    RecordT::RecordT(const RecordT&) = default;                                                                    \
    RecordT::RecordT(RecordT&&) noexcept = default;                                                                \
    RecordT& RecordT::operator=(const RecordT&) = default;                                                         \
    RecordT& RecordT::operator=(RecordT&&) noexcept = default;                                                     \
    RecordT::~RecordT() = default;

// Expand this once per table, in a single source file: the members are not inline, so a second
// expansion would define them twice at link time. The table options are pasted after
// TableOptions{} and have to be member calls, like the extras of a column. The TableInfo is a
// function-local static, built on first use, so other static objects may ask for it during
// start-up in any order. The companion's tableInfo() forwards to the row's, which keeps one
// description for both records.
#define ZARVO_DB_DEFINE_TABLE(RowT, CompanionT, sqlName, COLUMNS, ...)                                             \
    const ::zarvo::db::TableInfo& RowT::tableInfo()                                                                \
    {                                                                                                              \
        static const ::zarvo::db::TableInfo info(QStringLiteral(sqlName), QStringLiteral(#RowT),                   \
                                                 QStringLiteral(#CompanionT), {COLUMNS(ZARVO_DB_COLUMN_SPEC)},     \
                                                 ::zarvo::db::TableOptions{} __VA_ARGS__, CompanionT::kHasRowid);  \
        return info;                                                                                               \
    }                                                                                                              \
    const ::zarvo::db::TableInfo& CompanionT::tableInfo() { return RowT::tableInfo(); }                            \
    ZARVO_DB_QUERIES_OF(template, RowT)                                                                            \
    ZARVO_DB_DEFINE_RECORD_MEMBERS(RowT)                                                                           \
    ZARVO_DB_DEFINE_RECORD_MEMBERS(CompanionT)                                                                     \
    CompanionT RowT::toCompanion() const                                                                           \
    {                                                                                                              \
        CompanionT companion_;                                                                                     \
        COLUMNS(ZARVO_DB_TO_COMPANION_FIELD)                                                                       \
        return companion_;                                                                                         \
    }                                                                                                              \
    ::zarvo::db::ColumnMap RowT::toColumns() const { return ::zarvo::db::rowColumns(*this); }                      \
    ::zarvo::db::Json RowT::toJson() const { return ::zarvo::db::rowJson(*this); }                                 \
    QString RowT::toString() const { return ::zarvo::db::rowText(*this); }                                         \
    RowT RowT::fromRow(const ::zarvo::db::ResultRow& row, const QString& tablePrefix)                              \
    {                                                                                                              \
        return ::zarvo::db::detail::mapRowAt<RowT>(row.result(), row.index(),                                      \
                                                   ::zarvo::db::columnPositions<RowT>(row.result(), tablePrefix)); \
    }                                                                                                              \
    RowT RowT::fromResultAt(const ::zarvo::db::QueryResult& result, int rowIndex, const std::vector<int>& positions) \
    {                                                                                                              \
        return ::zarvo::db::detail::mapRowAt<RowT>(result, rowIndex, positions);                                   \
    }                                                                                                              \
    std::vector<RowT> RowT::fromResult(const ::zarvo::db::QueryResult& result, const QString& tablePrefix)         \
    {                                                                                                              \
        return ::zarvo::db::detail::mapRows<RowT>(result, tablePrefix);                                            \
    }                                                                                                              \
    bool RowT::equal(const RowT& a, const RowT& b) { return ::zarvo::db::rowsEqual(a, b); }                        \
    size_t RowT::hashWith(const RowT& row, size_t seed) { return ::zarvo::db::rowHash(row, seed); }                \
    ::zarvo::db::ColumnMap CompanionT::toColumns() const { return ::zarvo::db::companionColumns(*this); }          \
    QString CompanionT::toString() const { return ::zarvo::db::companionText(*this); }                             \
    bool CompanionT::equal(const CompanionT& a, const CompanionT& b) { return ::zarvo::db::companionsEqual(a, b); } \
    size_t CompanionT::hashWith(const CompanionT& companion, size_t seed)                                          \
    {                                                                                                              \
        return ::zarvo::db::companionHash(companion, seed);                                                        \
    }
