#pragma once

// Keeps a program a test starts (the real zarvo_desk) on this machine: it runs
// with the development network library preloaded, so it sends no packet past
// loopback and takes its trusted time from an SNTP server of the test's own.
// The server answers on its own thread, so it serves while the test blocks on
// the child. Needs the test support library (build folder).

#include "fake_sntp_server.h"
#include "test_dirs.h"

#include <QDateTime>
#include <QDir>
#include <QProcessEnvironment>
#include <QThread>

namespace zarvo::test {

class ChildNetwork {
public:
    // The SNTP server's clock runs `aheadMs` ahead of this machine's.
    explicit ChildNetwork(qint64 aheadMs = 0)
    {
        m_server = new devbackend::FakeSntpServer([aheadMs] { return QDateTime::currentMSecsSinceEpoch() + aheadMs; });
        m_server->moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(m_server, [this] { m_server->start(); }, Qt::BlockingQueuedConnection);
    }
    ~ChildNetwork()
    {
        QMetaObject::invokeMethod(m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    ChildNetwork(const ChildNetwork&) = delete;
    ChildNetwork& operator=(const ChildNetwork&) = delete;

    [[nodiscard]] int sntpQueries() const { return m_server->queries(); }

    void addTo(QProcessEnvironment& env) const
    {
        const QString library = QDir(buildDir()).filePath(QStringLiteral("tools/libzarvo_dev_network.so"));
        const QString preload = env.value(QStringLiteral("LD_PRELOAD"));
        env.insert(QStringLiteral("LD_PRELOAD"), preload.isEmpty() ? library : library + u':' + preload);
        env.insert(QStringLiteral("ZARVO_DEV_SNTP"), QStringLiteral("127.0.0.1:") + QString::number(m_server->port()));
    }

private:
    QThread m_thread;
    devbackend::FakeSntpServer* m_server = nullptr;
};

} // namespace zarvo::test
