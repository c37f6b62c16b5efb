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

    // Runs `message` on the receiver's thread, unless the receiver is gone;
    // false when it is.
    bool post(std::function<void()> message);
    void detach();

private:
    std::mutex m_mutex;
    QObject* m_receiver;
};

// The thread that owns the store's only SQLite connection. It opens the file
// when it starts, runs queued jobs one at a time in the order they came, and
// on stop (after the jobs queued before it) closes the connection and ends.
// What a job throws is handed to `failed` and the next job runs: an exception
// leaving a thread's run() would end the whole process.
class DatabaseWorker final : public QThread {
public:
    // A job gets the open connection, or nullptr and the reason it could not be opened.
    using Job = std::function<void(SqliteConnection* connection, std::exception_ptr openError)>;

    struct Callbacks {
        std::function<void(std::exception_ptr)> opened;
        std::function<void()> stopped;
        std::function<void(std::exception_ptr)> failed;
    };

    // The callbacks run on the worker thread; they post to the application
    // themselves.
    DatabaseWorker(QString path, Callbacks callbacks);
    ~DatabaseWorker() override;

    void enqueue(Job job);
    void requestStop();

protected:
    void run() override;

private:
    void report(std::exception_ptr error) noexcept;

    QString m_path;
    Callbacks m_callbacks;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopRequested = false;
};

} // namespace zarvo::db
