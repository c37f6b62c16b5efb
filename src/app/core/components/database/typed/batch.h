#pragma once

#include "core/components/database/typed/table.h"

#include <vector>

namespace zarvo::db {

// Inserts, updates, deletes and plain statements collected to be written in
// one go: all of them or, when one fails, none. Each companion is checked
// as it is added, so a bad one throws before anything is sent.
class Batch {
public:
    template <class X>
    void insert(const X& companionOrRow, InsertMode mode = InsertMode::insert)
    {
        m_statements.push_back(insertStatementFor(companionOrRow, mode));
    }
    template <class X>
    void insertOnConflictUpdate(const X& companionOrRow, const QStringList& conflictTarget = {})
    {
        m_statements.push_back(upsertStatementFor(companionOrRow, conflictTarget));
    }
    template <class X>
    void update(const X& companion, const QString& where, SqlArgs whereArgs = {})
    {
        if (companion.toColumns().isEmpty()) {
            return;
        }
        m_statements.push_back(updateStatementFor(companion, where, std::move(whereArgs)));
    }
    template <class Row>
    void deleteWhere(const QString& where, SqlArgs whereArgs = {})
    {
        m_statements.push_back(Row::tableInfo().deleteStatement(where, std::move(whereArgs)));
    }
    void execute(Statement statement) { m_statements.push_back(std::move(statement)); }

    void reserve(size_t count) { m_statements.reserve(count); }
    [[nodiscard]] bool isEmpty() const { return m_statements.empty(); }
    [[nodiscard]] size_t size() const { return m_statements.size(); }
    [[nodiscard]] std::vector<Statement> takeStatements() { return std::move(m_statements); }

private:
    std::vector<Statement> m_statements;
};

} // namespace zarvo::db
