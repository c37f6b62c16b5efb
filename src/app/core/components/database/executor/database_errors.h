#pragma once

#include <QString>
#include <stdexcept>

namespace zarvo::db {

// SQLite refused a statement (a constraint, a syntax error, a full disk…).
// The text names the statement but never its bound values: those may carry
// credentials, and error texts end up in logs and crash reports.
class SqlException : public std::runtime_error {
public:
    SqlException(int resultCode, int extendedCode, QString message, QString sql);

    [[nodiscard]] int resultCode() const { return m_resultCode; }
    [[nodiscard]] int extendedCode() const { return m_extendedCode; }
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const QString& sql() const { return m_sql; }
    // A constraint refused the row (unique, not null, check, a trigger's
    // abort); anything else (a full disk, an I/O error) is not the row's fault.
    [[nodiscard]] bool isConstraintViolation() const;

private:
    int m_resultCode;
    int m_extendedCode;
    QString m_message;
    QString m_sql;
};

// A companion or row that fails the integrity check; raised before any SQL runs.
class InvalidDataException : public std::runtime_error {
public:
    explicit InvalidDataException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A result row that cannot become a row record (a NULL in a NOT NULL column,
// a text where a number belongs, a missing column).
class MappingException : public std::runtime_error {
public:
    explicit MappingException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The database was closed for exit; it is not reopened in the same run.
class DatabaseClosedException : public std::runtime_error {
public:
    DatabaseClosedException() : std::runtime_error("The database is closed") {}
};

// A transaction object used after its transaction ended.
class TransactionEndedException : public std::logic_error {
public:
    TransactionEndedException()
        : std::logic_error("The transaction has already ended: a Transaction cannot be used after its body")
    {
    }
};

// A transaction used in a way that would hang or lose writes: a statement
// through the database from inside the body of its own transaction (it would
// wait for the transaction, which waits for it), or a body that ended while
// a statement it issued through the transaction was still running.
class TransactionMisuseException : public std::logic_error {
public:
    explicit TransactionMisuseException(const QString& message) : std::logic_error(message.toStdString()) {}
};

// A file whose schema is older than this program and has no upgrade path.
class SchemaUpgradeException : public std::runtime_error {
public:
    explicit SchemaUpgradeException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

} // namespace zarvo::db
