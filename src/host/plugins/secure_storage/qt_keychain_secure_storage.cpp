/*
 * Reads, writes and deletes text secrets through QtKeychain jobs, as coroutines. Each operation
 * makes its job with newJob and awaits its finished signal in run, then judges the job's error: a
 * missing entry is an ordinary outcome for read and remove, and other errors go through fail,
 * which throws a SecureStorageException.
 */
#include "qt_keychain_secure_storage.h"

#include <qt6keychain/keychain.h>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace zarvo::host {

namespace {
// Deferred deletion, because the coroutine may resume inside the job's own finished signal, with
// the job still on the call stack.
struct JobDeleter {
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};

template <class J>
std::unique_ptr<J, JobDeleter> newJob(const QString& service, const QString& key)
{
    std::unique_ptr<J, JobDeleter> job(new J(service));
    // QtKeychain would otherwise delete the finished job itself, while the callers still read its
    // error and text and the unique_ptr owns it.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Holds only a reference across the await: the caller must keep the job alive, as the operations
// below do with a local.
QCoro::Task<void> run(QKeychain::Job& job)
{
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
}

bool isUnavailable(const QKeychain::Job& job)
{
    switch (job.error()) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return true;
    case QKeychain::OtherError:
        // libsecret reports a missing bus or Secret Service this way ("Could
        // not connect", D-Bus errors); a refusal has its own codes.
        return true;
    default:
        return false;
    }
}

[[noreturn]] void fail(const QKeychain::Job& job, const char* operation)
{
    throw SecureStorageException(QStringLiteral("Secure storage %1 failed: %2")
                                     .arg(QLatin1String(operation), job.errorString()),
                                 isUnavailable(job));
}
} // namespace

QtKeychainSecureStorage::QtKeychainSecureStorage(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> QtKeychainSecureStorage::read(QString key)
{
    auto job = newJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(*job);
    if (job->error() == QKeychain::EntryNotFound) {
        co_return std::nullopt;
    }
    if (job->error() != QKeychain::NoError) {
        fail(*job, "read");
    }
    co_return job->textData();
}

QCoro::Task<void> QtKeychainSecureStorage::write(QString key, QString value)
{
    auto job = newJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await run(*job);
    if (job->error() != QKeychain::NoError) {
        fail(*job, "write");
    }
}

QCoro::Task<void> QtKeychainSecureStorage::remove(QString key)
{
    auto job = newJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(*job);
    // Removing an entry that does not exist counts as success, so a repeated remove does not
    // throw.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        fail(*job, "remove");
    }
}

QCoro::Task<bool> QtKeychainSecureStorage::containsKey(QString key)
{
    // An entry holding an empty text still counts as present; a failed read throws rather than
    // giving false.
    co_return (co_await read(std::move(key))).has_value();
}

} // namespace zarvo::host
