/*
 * Gives tests two independent ways into one temporary file: the program's own AppDatabase, whose
 * coroutines run() waits for, and RawFile, a direct connection that reads and changes the file
 * behind its back. A DatabaseTest opens the database at its first db() call and may close it and
 * call db() again to reopen the same file. RawFile turns SQL errors into test failures and doesn't
 * throw, so a test runs on after one. TearDown closes the database while its folder still exists.
 */
#pragma once

// A real AppDatabase on a real file in a temporary folder, plus a second,
// plain SQLite connection for looking at the file from outside.

#include "core/components/database/app_database.h"
#include "core/components/database/tables/all_tables.h"
#include "support/error_text.h"
#include "support/test_dirs.h"
#include "support/wait_for.h"

#include <QFile>
#include <sqlite3.h>

#include <gtest/gtest.h>

namespace zarvo::test {

template <class T>
T run(QCoro::Task<T>&& task)
{
    // The qualified name rules out argument-dependent lookup, which could also find QCoro's own
    // waitFor.
    return zarvo::test::waitFor(std::move(task));
}

// Runs SQL on the file directly (its own connection, outside the worker).
class RawFile {
public:
    explicit RawFile(const QString& path)
    {
        const QByteArray native = path.toUtf8();
        if (sqlite3_open_v2(native.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << native.constData();
        }
        // Waits up to five seconds for a lock held by the worker instead of failing at once as
        // busy.
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~RawFile() { sqlite3_close_v2(m_db); }
    // A copy would close the same handle twice.
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    void exec(const QString& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << "SQL failed: " << (error ? error : "?") << " in " << sql.toStdString();
            // SQLite allocated the message, so its own free function must release it.
            sqlite3_free(error);
        }
    }

    // Every row, each column as text ("NULL" for NULL).
    QList<QStringList> rows(const QString& sql)
    {
        QList<QStringList> out;
        sqlite3_stmt* stmt = nullptr;
        // Compiles just the first statement of the text; exec() runs them all.
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "prepare failed: " << sqlite3_errmsg(m_db);
            return out;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // The type is asked for first, because reading a column as text may convert it. A
                // stored text "NULL" looks the same as a real NULL.
                row << (sqlite3_column_type(stmt, i) == SQLITE_NULL
                            ? QStringLiteral("NULL")
                            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
            }
            out << row;
        }
        sqlite3_finalize(stmt);
        return out;
    }

    QString value(const QString& sql)
    {
        // No row gives an empty string, whereas a NULL gives "NULL".
        const auto all = rows(sql);
        return all.isEmpty() || all.first().isEmpty() ? QString() : all.first().first();
    }

private:
    sqlite3* m_db = nullptr;
};

class DatabaseTest : public ::testing::Test {
protected:
    [[nodiscard]] QString path() const { return m_dir.filePath(QStringLiteral("db.sqlite")); }
    AppDatabase& db()
    {
        // Opening late lets a test prepare the file through path() first.
        if (!m_db) {
            m_db = std::make_unique<AppDatabase>(createExecutor(path()));
        }
        return *m_db;
    }
    // Closes the database and lets its worker go.
    void closeDatabase()
    {
        if (m_db) {
            run(m_db->closeForExit());
            m_db.reset();
        }
    }
    void TearDown() override { closeDatabase(); }

    // Declared before the database, so it is destroyed after it.
    TempDir m_dir;
    std::unique_ptr<AppDatabase> m_db;
};

} // namespace zarvo::test
