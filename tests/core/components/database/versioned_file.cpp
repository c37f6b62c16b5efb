#include "versioned_file.h"

#include "core/components/database/migrations/migration_step.h"
#include "core/components/database/migrations/schema_changer.h"
#include "core/components/database/typed/table_info.h"

#include <QHash>
#include <map>
#include <stdexcept>

#include <sqlite3.h>

namespace zarvo::test {

using namespace zarvo::migration;

namespace {

using Key = std::pair<QString, QString>;  // table, column

// What the step table says about columns over time.
struct History {
    // Version at which a column (by its final name) first appears after its
    // table was created.
    std::map<Key, int> addedAt;
    // (table, old name) -> (new name, version of the rename)
    std::map<Key, std::pair<QString, int>> renamedTo;
    // Columns the current definitions no longer have: definition and the
    // version that drops them.
    std::map<QString, std::vector<std::pair<QString, int>>> retired;
    // Unique keys a table had before a step replaced them.
    std::map<QString, std::pair<QStringList, int>> earlierUniqueKey;
};

void forEachChange(const std::function<void(int, const LayoutChange&)>& visit)
{
    for (const LayoutChange& change : initialLayout()) {
        visit(1, change);
    }
    for (const auto& [version, step] : steps()) {
        for (const LayoutChange& change : step.layout) {
            visit(version, change);
        }
    }
}

const History& history()
{
    static const History built = [] {
        History out;
        // Renames first, so additions under an old name map to the final one.
        forEachChange([&](int version, const LayoutChange& change) {
            if (const auto* rename = std::get_if<RenameColumn>(&change)) {
                out.renamedTo[{rename->table, rename->from}] = {rename->to, version};
            }
        });
        forEachChange([&](int version, const LayoutChange& change) {
            if (const auto* add = std::get_if<AddColumn>(&change)) {
                QString name = add->column;
                if (auto renamed = out.renamedTo.find({add->table, name}); renamed != out.renamedTo.end()) {
                    name = renamed->second.first;
                }
                out.addedAt.emplace(Key{add->table, name}, version);
            } else if (const auto* retire = std::get_if<RetireColumn>(&change)) {
                out.retired[retire->table].emplace_back(retire->definition, version);
            } else if (const auto* key = std::get_if<ReplaceUniqueKey>(&change)) {
                out.earlierUniqueKey[key->table] = {key->before, version};
            }
        });
        return out;
    }();
    return built;
}

// The name a column (by its final name) had at `version`.
QString nameAt(const QString& table, const QString& column, int version)
{
    for (const auto& [from, to] : history().renamedTo) {
        if (from.first == table && to.first == column && version < to.second) {
            return from.second;
        }
    }
    return column;
}

QString quotedList(const QStringList& names)
{
    QStringList out;
    for (const QString& name : names) {
        out << db::quoted(name);
    }
    return out.join(QStringLiteral(", "));
}

LayoutColumn columnAt(const QString& table, const QString& column, int version)
{
    const db::ColumnSpec& spec = currentColumn(table, column);
    const QString name = nameAt(table, column, version);
    return LayoutColumn{name, db::quoted(name) + spec.definition().mid(db::quoted(spec.sqlName()).size())};
}

LayoutTable createdAt(const QString& table, int version)
{
    const db::TableInfo& info = requireTable(table);
    LayoutTable out;
    out.name = table;
    bool autoIncrement = false;
    for (const db::ColumnSpec& column : info.columns()) {
        autoIncrement = autoIncrement || column.isAutoIncrement();
        const auto added = history().addedAt.find({table, column.sqlName()});
        if (added != history().addedAt.end() && added->second > version) {
            continue;
        }
        out.columns.push_back(columnAt(table, column.sqlName(), version));
    }
    if (const auto retired = history().retired.find(table); retired != history().retired.end()) {
        for (const auto& [definition, until] : retired->second) {
            if (until > version) {
                out.columns.push_back(LayoutColumn{definition.section(u' ', 0, 0), definition});
            }
        }
    }
    if (!autoIncrement && !info.primaryKey().isEmpty()) {
        out.constraints << QStringLiteral("PRIMARY KEY (") + quotedList(info.primaryKey()) + u')';
    }
    const auto earlier = history().earlierUniqueKey.find(table);
    if (earlier != history().earlierUniqueKey.end() && version < earlier->second.second) {
        out.constraints << QStringLiteral("UNIQUE (") + quotedList(earlier->second.first) + u')';
    } else {
        for (const QStringList& unique : info.uniqueKeys()) {
            out.constraints << QStringLiteral("UNIQUE (") + quotedList(unique) + u')';
        }
    }
    return out;
}

LayoutTable* find(Layout& layout, const QString& table)
{
    for (LayoutTable& candidate : layout.tables) {
        if (candidate.name == table) {
            return &candidate;
        }
    }
    return nullptr;
}

void removeTable(Layout& layout, const QString& table)
{
    std::erase_if(layout.tables, [&](const LayoutTable& t) { return t.name == table; });
    std::erase_if(layout.indexes, [&](const auto& index) { return index.second.contains(QStringLiteral(" ON ") + table + u' '); });
}

void check(int rc, sqlite3* db, const QString& what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        throw std::runtime_error(QString(what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db))).toStdString());
    }
}

} // namespace

QString LayoutTable::createStatement() const
{
    if (!sql.isEmpty()) {
        return sql;
    }
    QStringList parts;
    for (const LayoutColumn& column : columns) {
        parts << column.definition;
    }
    parts << constraints;
    return QStringLiteral("CREATE TABLE ") + db::quoted(name) + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + u')';
}

bool LayoutTable::hasColumn(const QString& column) const
{
    return std::any_of(columns.begin(), columns.end(), [&](const LayoutColumn& c) { return c.name == column; });
}

const LayoutTable* Layout::table(const QString& name) const
{
    for (const LayoutTable& candidate : tables) {
        if (candidate.name == name) {
            return &candidate;
        }
    }
    return nullptr;
}

Layout layoutAt(int target)
{
    Layout layout;
    forEachChange([&](int version, const LayoutChange& change) {
        if (version > target) {
            return;
        }
        if (const auto* create = std::get_if<CreateTable>(&change)) {
            removeTable(layout, create->table);
            layout.tables.push_back(createdAt(create->table, version));
        } else if (const auto* interim = std::get_if<CreateInterimTable>(&change)) {
            LayoutTable table;
            table.name = interim->table;
            table.sql = interim->sql;
            layout.tables.push_back(table);
        } else if (const auto* add = std::get_if<AddColumn>(&change)) {
            LayoutTable* table = find(layout, add->table);
            QString final = add->column;
            if (auto renamed = history().renamedTo.find({add->table, final}); renamed != history().renamedTo.end()) {
                final = renamed->second.first;
            }
            if (table && !table->hasColumn(nameAt(add->table, final, version))) {
                table->columns.push_back(columnAt(add->table, final, version));
            }
        } else if (const auto* rename = std::get_if<RenameColumn>(&change)) {
            if (LayoutTable* table = find(layout, rename->table)) {
                for (LayoutColumn& column : table->columns) {
                    if (column.name == rename->from) {
                        column = columnAt(rename->table, rename->to, version);
                    }
                }
            }
        } else if (const auto* retire = std::get_if<RetireColumn>(&change)) {
            if (LayoutTable* table = find(layout, retire->table)) {
                const QString name = retire->definition.section(u' ', 0, 0);
                std::erase_if(table->columns, [&](const LayoutColumn& c) { return c.name == name; });
            }
        } else if (const auto* drop = std::get_if<DropTable>(&change)) {
            removeTable(layout, drop->table);
        } else if (const auto* index = std::get_if<CreateIndex>(&change)) {
            layout.indexes.emplace_back(index->name, index->sql);
        } else if (const auto* key = std::get_if<ReplaceUniqueKey>(&change)) {
            if (LayoutTable* table = find(layout, key->table)) {
                table->constraints = createdAt(key->table, version).constraints;
            }
        }
    });
    return layout;
}

VersionedFile::VersionedFile(const QString& path, int version) : m_version(version), m_layout(layoutAt(version))
{
    check(sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), m_db,
          QStringLiteral("open"));
    sqlite3_busy_timeout(m_db, 5000);
    exec(QStringLiteral("BEGIN"));
    for (const LayoutTable& table : m_layout.tables) {
        exec(table.createStatement());
    }
    for (const auto& [name, sql] : m_layout.indexes) {
        exec(sql);
    }
    exec(QStringLiteral("PRAGMA user_version = ") + QString::number(version));
    exec(QStringLiteral("COMMIT"));
}

VersionedFile::~VersionedFile() { close(); }

void VersionedFile::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void VersionedFile::exec(const QString& sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        throw std::runtime_error(QString(message + QStringLiteral(" in ") + sql).toStdString());
    }
}

void VersionedFile::bind(sqlite3_stmt* statement, const SeedRow& row)
{
    int index = 1;
    for (const auto& [column, value] : row) {
        if (value.isInteger()) {
            sqlite3_bind_int64(statement, index, value.integer());
        } else if (value.isReal()) {
            sqlite3_bind_double(statement, index, value.real());
        } else if (value.isText()) {
            const QByteArray text = value.text().toUtf8();
            sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else if (value.isBlob()) {
            sqlite3_bind_blob(statement, index, value.blob().constData(), int(value.blob().size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(statement, index);
        }
        ++index;
    }
}

void VersionedFile::insertMany(const QString& table, int count, const std::function<SeedRow(int)>& rowAt)
{
    if (count <= 0) {
        return;
    }
    const SeedRow first = rowAt(0);
    QStringList columns;
    QStringList marks;
    for (const auto& [column, value] : first) {
        columns << db::quoted(column);
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO ") + db::quoted(table) + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')';
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr), m_db, sql);
    exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < count; ++i) {
        bind(statement, i == 0 ? first : rowAt(i));
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (rc != SQLITE_DONE) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_finalize(statement);
            exec(QStringLiteral("ROLLBACK"));
            throw std::runtime_error(QString(message + QStringLiteral(" in ") + sql).toStdString());
        }
    }
    sqlite3_finalize(statement);
    exec(QStringLiteral("COMMIT"));
}

void VersionedFile::insert(const QString& table, const SeedRow& row)
{
    insertMany(table, 1, [&](int) { return row; });
}

} // namespace zarvo::test
