#pragma once

#include <QtGlobal>
#include <exception>
#include <functional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class SqlExecutor;

// Negative ids for rows made on the device before the back-end has seen
// them. The lowest id handed out or seen lives in memory; the database (its
// orders, customers and id mappings) is read again before every new id, so
// an id never repeats one already stored, and never one handed out earlier
// in the process even when its write failed.
class LocalIdGenerator {
public:
    LocalIdGenerator() = delete;

    // Lowers the cursor to the lowest local id stored; never raises it.
    static QCoro::Task<void> seedFromDatabase(SqlExecutor& database);

    // Calls `body` with a fresh id and returns its result. A primary-key
    // collision (another writer took the id after seeding) is retried with a
    // new id, three attempts in all; any other failure reaches the caller.
    template <class T>
    static QCoro::Task<T> withFreshId(SqlExecutor& database, std::function<QCoro::Task<T>(qint64)> body)
    {
        for (int attempt = 1;; ++attempt) {
            co_await seedFromDatabase(database);
            const qint64 id = takeNext();
            std::exception_ptr failure;
            try {
                co_return co_await body(id);
            } catch (...) {
                failure = std::current_exception();
            }
            if (attempt >= kAttempts || !isPrimaryKeyCollision(failure)) {
                std::rethrow_exception(failure);
            }
        }
    }

    // Whether the failure is SQLite's primary-key violation (extended code
    // 1555), thrown directly or nested inside another exception.
    [[nodiscard]] static bool isPrimaryKeyCollision(const std::exception_ptr& failure);

    static constexpr int kAttempts = 3;
    static constexpr int kPrimaryKeyViolation = 1555;

    // For tests: the cursor as it stands, and a way to put it back to the
    // start of a process.
    [[nodiscard]] static qint64 cursor();
    static void resetForTests();

private:
    static qint64 takeNext();
};

} // namespace zarvo
