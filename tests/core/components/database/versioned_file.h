#pragma once

// Database files as earlier versions of the program left them, made from
// the step table: the layout at version N is every table the steps up to N
// created, with the columns later steps add left out, the columns and names
// later steps retire or rename put back, the indexes the steps up to N
// created, and user_version N. Rows are seeded straight into that layout.

#include "core/components/database/executor/sql_value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zarvo::test {

struct LayoutColumn {
    QString name;
    // The whole column definition, name included.
    QString definition;
};

struct LayoutTable {
    QString name;
    std::vector<LayoutColumn> columns;
    // Table-level key and unique clauses.
    QStringList constraints;
    // A table with its own statement (an interim table); columns unused.
    QString sql;

    [[nodiscard]] QString createStatement() const;
    [[nodiscard]] bool hasColumn(const QString& column) const;
};

struct Layout {
    std::vector<LayoutTable> tables;
    std::vector<std::pair<QString, QString>> indexes;  // name, statement

    [[nodiscard]] const LayoutTable* table(const QString& name) const;
};

// The layout of a file at `version` (4 and above).
Layout layoutAt(int version);

using SeedRow = std::vector<std::pair<QString, db::SqlValue>>;

// A file at a version, open on its own connection (not the store's worker).
class VersionedFile {
public:
    // Creates `path` laid out as at `version`.
    VersionedFile(const QString& path, int version);
    ~VersionedFile();
    VersionedFile(const VersionedFile&) = delete;
    VersionedFile& operator=(const VersionedFile&) = delete;

    [[nodiscard]] int version() const { return m_version; }
    [[nodiscard]] const Layout& layout() const { return m_layout; }

    // One row; throws std::runtime_error when SQLite refuses it.
    void insert(const QString& table, const SeedRow& row);
    // Many rows of one shape in one transaction, each made by `rowAt(i)`.
    void insertMany(const QString& table, int count, const std::function<SeedRow(int)>& rowAt);
    void exec(const QString& sql);
    // Closes the connection (the destructor does too).
    void close();

private:
    void bind(sqlite3_stmt* statement, const SeedRow& row);

    int m_version;
    Layout m_layout;
    sqlite3* m_db = nullptr;
};

} // namespace zarvo::test
