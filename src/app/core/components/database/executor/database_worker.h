#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace zarvo::db {

class SqliteConnection;

// Carries messages from the worker back to an object on the UI thread. The
// receiver is dropped (detach) before it dies, so a late message is
// discarded instead of reaching a deleted object.
class Mailbox {
public:
    explicit Mailbox(QObject* receiver) : m_receiver(receiver) {}

    // Runs `message` on the receiver's thread, unless the receiver is gone.
    void post(std::function<void()> message);
    void detach();

private:
    std::mutex m_mutex;
    QObject* m_receiver;
};

// The thread that owns the store's only SQLite connection. It opens the file
// when it starts, runs queued jobs one at a time in the order they came, and
// on stop (after the jobs queued before it) closes the connection and ends.
class DatabaseWorker final : public QThread {
public:
    // A job gets the open connection, or nullptr and the reason it could not be opened.
    using Job = std::function<void(SqliteConnection* connection, std::exception_ptr openError)>;

    // `opened` and `stopped` run on the worker thread; they post to the
    // application themselves.
    DatabaseWorker(QString path, std::function<void(std::exception_ptr)> opened, std::function<void()> stopped);
    ~DatabaseWorker() override;

    void enqueue(Job job);
    void requestStop();

protected:
    void run() override;

private:
    QString m_path;
    std::function<void(std::exception_ptr)> m_opened;
    std::function<void()> m_stopped;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopRequested = false;
};

} // namespace zarvo::db
