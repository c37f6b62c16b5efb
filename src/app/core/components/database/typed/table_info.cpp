/*
 * Turns a declared list of columns into the SQL and bound arguments that create, fill, change and
 * clear a table, and checks values against the same declaration. ColumnSpec yields the SQL for one
 * column, TableInfo::createStatement joins those pieces, and a ColumnMap carries the values of one
 * write. Inserts and upserts first pass the map through withKeyDefault, then reuse text cached by
 * the map's mask under m_cacheMutex; updates and deletes build their text on each call. Building a
 * statement does not validate the map, so checkIntegrity has to run before it where the check is
 * wanted.
 */
#include "core/components/database/typed/table_info.h"

#include "core/components/database/executor/database_errors.h"

namespace zarvo::db {

namespace {
// The rowid has index -1, which can't be used as a shift count, so it gets the top bit of the
// mask.
constexpr quint64 kRowidBit = quint64(1) << 63;

const QString& notNullableReason()
{
    static const QString reason = QStringLiteral(
        "This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.");
    return reason;
}

const QString& requiredReason()
{
    static const QString reason = QStringLiteral("This value was required, but isn't present");
    return reason;
}
} // namespace

// Doubles embedded quotes, so a"b becomes "a""b". It works on a copy because replace changes the
// string in place.
QString quoted(const QString& identifier)
{
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Like the other modifiers, this leaves the original unchanged and returns an altered copy, so
// calls can be chained in a declaration and a discarded result has no effect.
ColumnSpec ColumnSpec::autoIncrement() const
{
    ColumnSpec copy = *this;
    copy.m_autoIncrement = true;
    return copy;
}

ColumnSpec ColumnSpec::unique() const
{
    ColumnSpec copy = *this;
    copy.m_unique = true;
    return copy;
}

// Holds one clause per column: a second call replaces the first.
ColumnSpec ColumnSpec::references(const QString& table, const QString& column) const
{
    ColumnSpec copy = *this;
    copy.m_references = QStringLiteral("REFERENCES ") + table + QStringLiteral(" (") + column + u')';
    return copy;
}

// A constant default is kept in two forms: SQL text for the CREATE statement, and a value that
// withKeyDefault can bind in an insert. Both must describe the same value.
ColumnSpec ColumnSpec::defaultsTo(qint64 value) const
{
    ColumnSpec copy = *this;
    copy.m_default = QString::number(value);
    copy.m_constantDefault = SqlValue(value);
    return copy;
}

ColumnSpec ColumnSpec::defaultsTo(bool value) const
{
    ColumnSpec copy = *this;
    copy.m_default = value ? QStringLiteral("1") : QStringLiteral("0");
    copy.m_constantDefault = SqlValue(value);
    return copy;
}

// Only the SQL form is escaped: it's gives 'it''s' in the DEFAULT clause, while the bound value
// stays it's.
ColumnSpec ColumnSpec::defaultsTo(const char* text) const
{
    ColumnSpec copy = *this;
    copy.m_default = u'\'' + QString::fromUtf8(text).replace(u'\'', QStringLiteral("''")) + u'\'';
    copy.m_constantDefault = SqlValue(QString::fromUtf8(text));
    return copy;
}

// Sets only the SQL text, since SQLite computes the value at insert time. The parentheses are
// required: SQLite takes an expression after DEFAULT only in that form.
ColumnSpec ColumnSpec::defaultsToNow() const
{
    ColumnSpec copy = *this;
    copy.m_default = u'(' + QString::fromLatin1(kCurrentTimeSql) + u')';
    return copy;
}

ColumnSpec ColumnSpec::secret() const
{
    ColumnSpec copy = *this;
    copy.m_secret = true;
    return copy;
}

QString ColumnSpec::sqlType() const
{
    switch (m_kind) {
    case ColumnKind::real:
        return QStringLiteral("REAL");
    case ColumnKind::text:
        return QStringLiteral("TEXT");
    default:
        // Booleans are 0/1 and date-times whole seconds: both INTEGER.
        return QStringLiteral("INTEGER");
    }
}

QString ColumnSpec::constraintSql() const
{
    QStringList parts;
    if (m_autoIncrement) {
        parts << QStringLiteral("PRIMARY KEY AUTOINCREMENT");
    }
    if (m_unique) {
        parts << QStringLiteral("UNIQUE");
    }
    if (m_references) {
        parts << *m_references;
    }
    // A nullable boolean still accepts NULL: NULL IN (0, 1) is NULL, and SQLite rejects a row only
    // when the CHECK is false.
    if (m_kind == ColumnKind::boolean) {
        parts << QStringLiteral("CHECK (") + quoted(m_sqlName) + QStringLiteral(" IN (0, 1))");
    }
    return parts.join(u' ');
}

// For a NOT NULL boolean named on that defaults to true, the result is "on" INTEGER NOT NULL
// DEFAULT 1 CHECK ("on" IN (0, 1)).
QString ColumnSpec::definition() const
{
    QString out = quoted(m_sqlName) + u' ' + sqlType() + (m_nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    if (m_default) {
        out += QStringLiteral(" DEFAULT ") + *m_default;
    }
    const QString constraints = constraintSql();
    if (!constraints.isEmpty()) {
        out += u' ' + constraints;
    }
    return out;
}

// The pointer refers into the map's own vector, so a later add may invalidate it.
const SqlValue* ColumnMap::find(int column) const
{
    for (const ColumnValue& entry : m_entries) {
        if (entry.column == column) {
            return &entry.value;
        }
    }
    return nullptr;
}

// Columns 0 and 2 plus the rowid give bits 0, 2 and 63. The mask records neither order nor
// repeats, yet it is the cache key for SQL whose placeholders follow entry order. Maps must
// therefore list each column once, in column order with the rowid last, or cached text would not
// match the arguments.
quint64 ColumnMap::mask() const
{
    quint64 mask = 0;
    for (const ColumnValue& entry : m_entries) {
        mask |= entry.column < 0 ? kRowidBit : (quint64(1) << entry.column);
    }
    return mask;
}

TableInfo::TableInfo(QString sqlName, QString rowClass, QString companionClass, std::vector<ColumnSpec> columns,
                     TableOptions options, bool companionHasRowid)
    : m_sqlName(std::move(sqlName))
    , m_rowClass(std::move(rowClass))
    , m_companionClass(std::move(companionClass))
    , m_columns(std::move(columns))
    , m_options(std::move(options))
    , m_companionHasRowid(companionHasRowid)
{
    // Keeps column bits clear of bit 63, which stands for the rowid. Q_ASSERT checks this in debug
    // builds only.
    Q_ASSERT(m_columns.size() < 63);
    const QStringList key = primaryKey();
    // Only a single-column key of integer kind is recorded. For composite keys, other kinds or no
    // key, m_integerKey stays -1, which equals no column index.
    if (key.size() == 1) {
        const int index = columnIndex(key.first());
        if (index >= 0 && m_columns[size_t(index)].kind() == ColumnKind::integer) {
            m_integerKey = index;
        }
    }
}

// The comparison is case-sensitive. The -1 for an unknown name has the same value as kRowidColumn,
// so test it before using it as an index.
int TableInfo::columnIndex(const QString& sqlName) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].sqlName() == sqlName) {
            return int(i);
        }
    }
    return -1;
}

// An auto-increment column takes precedence over the key in the table options. The list is empty
// when neither is declared.
QStringList TableInfo::primaryKey() const
{
    for (const ColumnSpec& column : m_columns) {
        if (column.isAutoIncrement()) {
            return {column.sqlName()};
        }
    }
    return m_options.primaryKey;
}

// Expects a real column index; the rowid's -1 would read outside m_columns.
bool TableInfo::isRequiredOnInsert(int column) const
{
    const ColumnSpec& definition = m_columns[size_t(column)];
    return !definition.isNullable() && !definition.hasDefault() && column != m_integerKey;
}

QStringList TableInfo::requiredFields() const
{
    QStringList fields;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (isRequiredOnInsert(int(i))) {
            fields << m_columns[i].fieldName();
        }
    }
    return fields;
}

QString TableInfo::createStatement(const QString& tableName) const
{
    QStringList parts;
    bool hasAutoIncrement = false;
    for (const ColumnSpec& column : m_columns) {
        parts << column.definition();
        hasAutoIncrement = hasAutoIncrement || column.isAutoIncrement();
    }
    auto quotedList = [](const QStringList& names) {
        QStringList out;
        for (const QString& name : names) {
            out << quoted(name);
        }
        return out.join(QStringLiteral(", "));
    };
    // An auto-increment key already says PRIMARY KEY on its column.
    if (!hasAutoIncrement && !m_options.primaryKey.isEmpty()) {
        parts << QStringLiteral("PRIMARY KEY (") + quotedList(m_options.primaryKey) + u')';
    }
    // Table-level constraints have to follow all column definitions in SQLite, so they are
    // appended after the loop over the columns.
    for (const QStringList& unique : m_options.uniqueKeys) {
        parts << QStringLiteral("UNIQUE (") + quotedList(unique) + u')';
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoted(tableName.isEmpty() ? m_sqlName : tableName) + QStringLiteral(" (")
        + parts.join(QStringLiteral(", ")) + QStringLiteral(");");
}

// A null given for a NOT NULL column fails on inserts and updates alike, but an absent column
// matters only on inserts. The single integer key may be left out, yet giving it as an explicit
// null still fails if it is NOT NULL. Rowid entries are not checked.
VerificationResult TableInfo::validate(const ColumnMap& map, bool isInserting) const
{
    std::vector<const SqlValue*> given(m_columns.size(), nullptr);
    for (const ColumnValue& entry : map.entries()) {
        if (entry.column >= 0) {
            given[size_t(entry.column)] = &entry.value;
        }
    }
    VerificationResult reasons;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const ColumnSpec& column = m_columns[i];
        if (const SqlValue* value = given[i]) {
            if (!column.isNullable() && value->isNull()) {
                reasons.emplace_back(column.fieldName(), notNullableReason());
            }
        } else if (isInserting && isRequiredOnInsert(int(i))) {
            reasons.emplace_back(column.fieldName(), requiredReason());
        }
    }
    return reasons;
}

void TableInfo::checkIntegrity(const ColumnMap& map, bool isInserting, const std::function<QString()>& textForm) const
{
    const VerificationResult reasons = validate(map, isInserting);
    if (reasons.empty()) {
        return;
    }
    QString message = QStringLiteral("Sorry, ") + textForm() + QStringLiteral(" cannot be used for that because: \n");
    for (const auto& [field, reason] : reasons) {
        message += QStringLiteral("• ") + field + QStringLiteral(": ") + reason + u'\n';
    }
    throw InvalidDataException(message);
}

QString TableInfo::columnList(const ColumnMap& map) const
{
    QStringList names;
    for (const ColumnValue& entry : map.entries()) {
        names << quoted(entry.column < 0 ? QStringLiteral("rowid") : m_columns[size_t(entry.column)].sqlName());
    }
    return names.join(QStringLiteral(", "));
}

std::optional<ColumnMap> TableInfo::withKeyDefault(const ColumnMap& map) const
{
    if (m_integerKey < 0 || map.find(m_integerKey)) {
        return std::nullopt;
    }
    const std::optional<SqlValue>& fallback = m_columns[size_t(m_integerKey)].constantDefault();
    if (!fallback) {
        return std::nullopt;
    }
    ColumnMap filled;
    bool added = false;
    for (const ColumnValue& entry : map.entries()) {
        // Puts the key where column order wants it: with key 1 and entries 0, 2, -1 the result is
        // 0, 1, 2, -1. The test for a negative column keeps the rowid last.
        if (!added && (entry.column < 0 || entry.column > m_integerKey)) {
            filled.add(m_integerKey, *fallback);
            added = true;
        }
        filled.add(entry.column, entry.value);
    }
    // Reached when all entries precede the key, or when the map is empty.
    if (!added) {
        filled.add(m_integerKey, *fallback);
    }
    return filled;
}

QString TableInfo::insertSql(const ColumnMap& map, InsertMode mode) const
{
    // Bulk inserts repeat the same shape thousands of times; the text is
    // built once per mode and set of columns.
    std::lock_guard guard(m_cacheMutex);
    // A new cache entry starts as an empty string, which marks text that still has to be built.
    auto& cached = m_insertSql[{int(mode), map.mask()}];
    if (cached.isEmpty()) {
        const QString verb = mode == InsertMode::replace  ? QStringLiteral("INSERT OR REPLACE INTO ")
                             : mode == InsertMode::ignore ? QStringLiteral("INSERT OR IGNORE INTO ")
                                                          : QStringLiteral("INSERT INTO ");
        // SQLite has no form with empty column and value lists, so an insert without values needs
        // DEFAULT VALUES.
        if (map.isEmpty()) {
            cached = verb + quoted(m_sqlName) + QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks;
            for (int i = 0; i < map.size(); ++i) {
                marks << QStringLiteral("?");
            }
            cached = verb + quoted(m_sqlName) + QStringLiteral(" (") + columnList(map) + QStringLiteral(") VALUES (")
                + marks.join(QStringLiteral(", ")) + u')';
        }
    }
    return cached;
}

Statement TableInfo::insertStatement(const ColumnMap& given, InsertMode mode) const
{
    const std::optional<ColumnMap> filled = withKeyDefault(given);
    // The reference may point into filled, which must outlive it. Arguments and SQL both have to
    // come from this map, or an added key would have a placeholder without a value.
    const ColumnMap& map = filled ? *filled : given;
    SqlArgs args;
    args.reserve(map.entries().size());
    for (const ColumnValue& entry : map.entries()) {
        args.push_back(entry.value);
    }
    return Statement(insertSql(map, mode), std::move(args));
}

// The key default is added here too, so that the mask and the SET list include it. The second pass
// inside insertStatement then finds the key present and adds nothing.
Statement TableInfo::upsertStatement(const ColumnMap& given, const QStringList& conflictTarget) const
{
    const std::optional<ColumnMap> filled = withKeyDefault(given);
    const ColumnMap& map = filled ? *filled : given;
    // Must come before the lock below: insertStatement takes m_cacheMutex itself, and a std::mutex
    // can't be locked twice by one thread.
    Statement insert = insertStatement(map, InsertMode::insert);
    std::lock_guard guard(m_cacheMutex);
    auto& cached = m_upsertSql[{map.mask(), conflictTarget}];
    if (cached.isEmpty()) {
        QStringList target;
        // An empty conflict target means the table's primary key.
        for (const QString& name : conflictTarget.isEmpty() ? primaryKey() : conflictTarget) {
            target << quoted(name);
        }
        QStringList sets;
        for (const ColumnValue& entry : map.entries()) {
            const QString name =
                quoted(entry.column < 0 ? QStringLiteral("rowid") : m_columns[size_t(entry.column)].sqlName());
            // In SQLite, excluded names the row the insert tried to write, so the update needs no
            // arguments beyond those of the insert.
            sets << name + QStringLiteral(" = \"excluded\".") + name;
        }
        cached = insert.sql + QStringLiteral(" ON CONFLICT(") + target.join(QStringLiteral(", ")) + u')'
            + (sets.isEmpty() ? QStringLiteral(" DO NOTHING")
                              : QStringLiteral(" DO UPDATE SET ") + sets.join(QStringLiteral(", ")));
    }
    insert.sql = cached;
    return insert;
}

Statement TableInfo::updateStatement(const ColumnMap& map, const QString& where, SqlArgs whereArgs) const
{
    QStringList sets;
    SqlArgs args;
    for (const ColumnValue& entry : map.entries()) {
        sets << quoted(entry.column < 0 ? QStringLiteral("rowid") : m_columns[size_t(entry.column)].sqlName())
                + QStringLiteral(" = ?");
        args.push_back(entry.value);
    }
    // The SET placeholders come before those of the WHERE clause, so the arguments follow in that
    // order: setting one column to 5 where the id is 7 binds 5, then 7.
    for (SqlValue& value : whereArgs) {
        args.push_back(std::move(value));
    }
    QString sql = QStringLiteral("UPDATE ") + quoted(m_sqlName) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
    // With an empty condition the clause is left out and the update applies to every row.
    if (!where.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + where;
    }
    return Statement(std::move(sql), std::move(args));
}

Statement TableInfo::deleteStatement(const QString& where, SqlArgs whereArgs) const
{
    QString sql = QStringLiteral("DELETE FROM ") + quoted(m_sqlName);
    // An empty condition deletes all rows of the table.
    if (!where.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + where;
    }
    return Statement(std::move(sql), std::move(whereArgs));
}

// Has no IF NOT EXISTS, unlike the table statement, so it can run only where no index of that name
// exists yet.
QString IndexInfo::createStatement() const
{
    return (unique ? QStringLiteral("CREATE UNIQUE INDEX ") : QStringLiteral("CREATE INDEX ")) + name
        + QStringLiteral(" ON ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + u')';
}

} // namespace zarvo::db
