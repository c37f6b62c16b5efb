#pragma once

// What the crash tests share: a till process over the test's database file,
// killed (SIGKILL) over and over, either at a random moment once its work is
// under way or by itself at a point it was told. The child prints a line as
// each unit of work (a sale, a return) begins and another once it is done;
// the line it printed last tells where the kill fell. Every kill is printed,
// so a run cut short (by ctest's time limit, say) still shows how far it got.

#include "core/components/database/database_fixture.h"
#include "support/test_dirs.h"
#include "support/wait_for.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

namespace zarvo::test {

// The database file as the next start finds it, read from outside: intact,
// and its signing chain unbroken.
class KilledFile {
public:
    explicit KilledFile(const QString& path) : m_file(path)
    {
        EXPECT_EQ(m_file.value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
    [[nodiscard]] qint64 number(const char* sql) { return m_file.value(QString::fromLatin1(sql)).toLongLong(); }
    // The stored documents, numbered 1 on: the counter stands one past the
    // last and the unit's last hash is the last document's. Returns how many.
    qint64 chainedDocuments()
    {
        const qint64 documents = number("SELECT COUNT(*) FROM zatca_documents");
        EXPECT_EQ(number("SELECT next_icv FROM zatca_egs"), documents + 1);
        if (documents > 0) {
            EXPECT_EQ(number("SELECT MAX(icv) FROM zatca_documents"), documents);
            EXPECT_EQ(m_file.value(QStringLiteral("SELECT last_issued_hash FROM zatca_egs")),
                      m_file.value(QStringLiteral("SELECT invoice_hash FROM zatca_documents ORDER BY icv DESC LIMIT 1")));
        }
        return documents;
    }

private:
    RawFile m_file;
};

class KillRuns {
public:
    // `name` begins the printed lines; `countVariable` raises the number of
    // kills from `defaultCount`; a child's units print lines beginning with
    // `begun` and `done`.
    KillRuns(QString name, const char* countVariable, int defaultCount, QByteArray begun, QByteArray done)
        : m_name(std::move(name)), m_begun(std::move(begun)), m_done(std::move(done))
    {
        bool ok = false;
        const int configured = qEnvironmentVariableIntValue(countVariable, &ok);
        m_runs = ok && configured > 0 ? configured : defaultCount;
    }

    [[nodiscard]] int runs() const { return m_runs; }
    [[nodiscard]] int kills() const { return m_kills; }
    // Kills that fell while a unit was under way.
    [[nodiscard]] int insideUnits() const { return m_inside; }

    // The child `program` (a file name beside the test) started with
    // `arguments`, once it printed its first line.
    static std::unique_ptr<QProcess> start(const char* program, const QStringList& arguments)
    {
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(testProgram(QString::fromLatin1(program)), arguments);
        EXPECT_TRUE(child->waitForStarted(30000));
        EXPECT_TRUE(waitUntil([&] { return child->canReadLine() || child->state() == QProcess::NotRunning; }));
        return child;
    }

    // Kills the child within a few units' time after its first unit began;
    // the window follows how long its units take. Returns what it printed.
    QByteArray killAtRandom(QProcess& child)
    {
        QByteArray output;
        EXPECT_TRUE(waitUntil([&] {
            output += child.readAllStandardOutput();
            return output.contains(m_begun) || child.state() == QProcess::NotRunning;
        }));
        QElapsedTimer timer;
        timer.start();
        const int delayMs = int(QRandomGenerator::global()->bounded(std::max(2.0, 3 * m_unitMs)));
        waitUntil([&] { return timer.elapsed() >= delayMs; }, std::chrono::milliseconds(delayMs + 1000));
        child.kill();
        EXPECT_TRUE(child.waitForFinished(60000));
        output += child.readAllStandardOutput();
        // A kill that let no unit finish widens the window; otherwise it is
        // what a unit took this time.
        const qint64 took = doneIn(output);
        m_unitMs = took > 0 ? double(timer.elapsed()) / double(took) : m_unitMs * 1.5;
        return counted(child, output);
    }

    // Waits for a child that kills itself. Returns what it printed.
    QByteArray awaitOwnKill(QProcess& child)
    {
        EXPECT_TRUE(child.waitForFinished(60000));
        return counted(child, child.readAllStandardOutput());
    }

    [[nodiscard]] static QByteArray lastLine(const QByteArray& output)
    {
        const QByteArray trimmed = output.trimmed();
        return trimmed.mid(trimmed.lastIndexOf('\n') + 1);
    }
    // The kill fell while a unit was under way.
    [[nodiscard]] bool fellInside(const QByteArray& output) const { return lastLine(output).startsWith(m_begun); }
    [[nodiscard]] qint64 doneIn(const QByteArray& output) const { return linesBeginning(output, m_done); }
    [[nodiscard]] static qint64 linesBeginning(const QByteArray& output, const QByteArray& prefix)
    {
        qint64 found = 0;
        for (const QByteArray& line : output.split('\n')) {
            found += line.startsWith(prefix) ? 1 : 0;
        }
        return found;
    }

    void print(const QString& line) const
    {
        std::printf("%s: %s\n", qPrintable(m_name), qPrintable(line));
        std::fflush(stdout);
    }

private:
    QByteArray counted(QProcess& child, QByteArray output)
    {
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << output.toStdString();
        ++m_kills;
        if (fellInside(output)) {
            ++m_inside;
        }
        return output;
    }

    QString m_name;
    QByteArray m_begun;
    QByteArray m_done;
    int m_runs = 0;
    int m_kills = 0;
    int m_inside = 0;
    double m_unitMs = 20;
};

} // namespace zarvo::test
