#include "core/components/database/executor/database_worker.h"

#include "core/components/database/executor/sqlite_connection.h"

namespace zarvo::db {

void Mailbox::post(std::function<void()> message)
{
    std::lock_guard guard(m_mutex);
    if (m_receiver) {
        QMetaObject::invokeMethod(m_receiver, std::move(message), Qt::QueuedConnection);
    }
}

void Mailbox::detach()
{
    std::lock_guard guard(m_mutex);
    m_receiver = nullptr;
}

DatabaseWorker::DatabaseWorker(QString path, std::function<void(std::exception_ptr)> opened,
                               std::function<void()> stopped)
    : m_path(std::move(path)), m_opened(std::move(opened)), m_stopped(std::move(stopped))
{
}

DatabaseWorker::~DatabaseWorker()
{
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

void DatabaseWorker::run()
{
    SqliteConnection connection(m_path);
    std::exception_ptr openError;
    try {
        connection.open();
    } catch (...) {
        openError = std::current_exception();
    }
    m_opened(openError);
    SqliteConnection* usable = openError ? nullptr : &connection;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_jobs.empty() || m_stopRequested; });
            if (m_jobs.empty()) {
                break;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job(usable, openError);
    }
    connection.close();
    m_stopped();
}

} // namespace zarvo::db
