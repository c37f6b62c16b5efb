/*
 * Runs database jobs one after another on a thread of their own. run() opens the connection,
 * announces the outcome through `opened`, then takes jobs from the deque that enqueue() fills
 * under m_mutex, sleeping on m_wake in between. Mailbox has a mutex of its own and carries
 * messages to another thread through queued calls.
 */
#include "core/components/database/executor/database_worker.h"

#include "core/components/database/executor/sqlite_connection.h"

namespace zarvo::db {

bool Mailbox::post(std::function<void()> message)
{
    // Held across invokeMethod as well, so detach() cannot return while a post is still using the
    // pointer.
    std::lock_guard guard(m_mutex);
    if (!m_receiver) {
        return false;
    }
    QMetaObject::invokeMethod(m_receiver, std::move(message), Qt::QueuedConnection);
    return true;
}

void Mailbox::detach()
{
    std::lock_guard guard(m_mutex);
    m_receiver = nullptr;
}

DatabaseWorker::DatabaseWorker(QString path, Callbacks callbacks)
    : m_path(std::move(path)), m_callbacks(std::move(callbacks))
{
}

DatabaseWorker::~DatabaseWorker()
{
    // The thread must end before the members it uses are destroyed. Jobs already queued still run,
    // so this can block for as long as they take.
    requestStop();
    wait();
}

void DatabaseWorker::enqueue(Job job)
{
    {
        std::lock_guard guard(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void DatabaseWorker::requestStop()
{
    {
        std::lock_guard guard(m_mutex);
        m_stopRequested = true;
    }
    m_wake.notify_one();
}

void DatabaseWorker::report(std::exception_ptr error) noexcept
{
    try {
        if (m_callbacks.failed) {
            m_callbacks.failed(error);
        }
    } catch (...) {
        // Nothing is left to tell; the worker must keep going.
    }
}

void DatabaseWorker::run()
{
    SqliteConnection connection(m_path);
    std::exception_ptr openError;
    try {
        connection.open();
    } catch (...) {
        openError = std::current_exception();
    }
    try {
        m_callbacks.opened(openError);
    } catch (...) {
        report(std::current_exception());
    }
    // After a failed open the loop runs all the same: each job gets nullptr and the error, so none
    // is dropped unanswered.
    SqliteConnection* usable = openError ? nullptr : &connection;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_jobs.empty() || m_stopRequested; });
            // Stop counts only once the queue is empty: with two jobs waiting, both run first.
            if (m_jobs.empty()) {
                break;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // The mutex is free again here, so a job may itself call enqueue().
        try {
            job(usable, openError);
        } catch (...) {
            report(std::current_exception());
        }
    }
    connection.close();
    try {
        m_callbacks.stopped();
    } catch (...) {
        report(std::current_exception());
    }
}

} // namespace zarvo::db
