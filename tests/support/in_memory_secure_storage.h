/*
 * Stands in for the platform's secret store in tests: a map holds the entries, a switch turns the
 * operations into exceptions, and counters tell a test how often values were read and written.
 */
#pragma once

#include "core/platform/secure_storage.h"

#include <QMap>
#include <QString>
#include <optional>

namespace zarvo::test {

// A secure store that keeps its texts in memory. `failing` makes every
// operation throw, as a locked or missing keyring does.
class InMemorySecureStorage final : public SecureStoragePlugin {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // Comes before the count, so a refused read leaves `reads` unchanged. Thrown inside a
        // coroutine, the exception is held by the task and reaches the caller on awaiting it.
        failIfAsked();
        ++reads;
        const auto it = values.constFind(key);
        // A stored empty string is a value; only a missing key gives nullopt.
        co_return it == values.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    QCoro::Task<void> write(QString key, QString value) override
    {
        failIfAsked();
        ++writes;
        values.insert(key, value);
        co_return;
    }
    QCoro::Task<void> remove(QString key) override
    {
        failIfAsked();
        values.remove(key);
        co_return;
    }
    QCoro::Task<bool> containsKey(QString key) override
    {
        failIfAsked();
        co_return values.contains(key);
    }

    QMap<QString, QString> values;
    bool failing = false;
    int reads = 0;
    int writes = 0;

private:
    void failIfAsked() const
    {
        if (failing) {
            throw SecureStorageException(QStringLiteral("the keyring is locked"));
        }
    }
};

} // namespace zarvo::test
