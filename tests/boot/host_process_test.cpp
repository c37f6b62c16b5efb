// The real host program, started as separate processes from a copy of the
// executable in a temporary folder (so its lock file and database land there).

#include "backend/child_network.h"
#include "test_dirs.h"
#include "wait_for.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

// A private installation of the program: executable, data link and runtime folder in one temporary
// folder. Copies started from one HostCopy share a lock file and so compete with each other, while
// two HostCopy objects do not. Tests declare it before the processes they start, so those are
// destroyed, and killed if still running, before the folder goes.
class HostCopy {
public:
    HostCopy()
    {
        const QString exe = m_dir.filePath(QStringLiteral("zarvo_desk"));
        QFile::copy(QDir(test::buildDir()).filePath(QStringLiteral("zarvo_desk")), exe);
        QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The data folder is linked, not copied. The missing-library test below leaves this link
        // out and gets exit code 1.
        QFile::link(QDir(test::buildDir()).filePath(QStringLiteral("data")), m_dir.filePath(QStringLiteral("data")));
        QDir(m_dir.path()).mkpath(QStringLiteral("runtime"));
        // The folder serves as XDG_RUNTIME_DIR, which has to be accessible to its owner alone.
        QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    [[nodiscard]] QString folder() const { return m_dir.path(); }

    // Returns without waiting for the program to come up; a start that failed shows later as a
    // process that is not running. The caller owns the process.
    std::unique_ptr<QProcess> start(const QStringList& arguments, const QMap<QString, QString>& extraEnv = {}) const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The extra variables go in first, so the fixed ones below win: a caller cannot bring back
        // a real display or the user's own folders by naming those variables here.
        for (auto it = extraEnv.begin(); it != extraEnv.end(); ++it) {
            env.insert(it.key(), it.value());
        }
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("xdg-data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("xdg-config")));
        m_network.addTo(env); // nothing past this machine; time from the test's own server
        process->setProcessEnvironment(env);
        // Standard error is folded into standard output, so a single read gives log lines from
        // both.
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setWorkingDirectory(QDir::tempPath()); // never where the program lives
        process->start(m_dir.filePath(QStringLiteral("zarvo_desk")), arguments);
        return process;
    }

private:
    test::TempDir m_dir;
    test::ChildNetwork m_network;
};

// Reads the process's output until it contains `needle` (or the guard runs out).
bool waitForOutput(QProcess& process, QString& output, const QString& needle, int guardMs = 30000)
{
    // `output` grows across calls, so a caller can pass the same string again to wait for a later
    // line. If the text is already in it, the function returns true without reading.
    QElapsedTimer elapsed;
    elapsed.start();
    while (!output.contains(needle)) {
        if (elapsed.elapsed() > guardMs || process.state() == QProcess::NotRunning) {
            // A program that has ended may leave unread output behind, so one last read is made
            // before giving the answer. This lets a line printed just before exit still count.
            output += QString::fromUtf8(process.readAll());
            return output.contains(needle);
        }
        // Waiting in slices of 100 ms lets the loop recheck the guard and the process state even
        // when nothing is printed.
        process.waitForReadyRead(100);
        output += QString::fromUtf8(process.readAll());
    }
    return true;
}

void stop(QProcess& process)
{
    // Asks first and allows 5 seconds for an orderly end, then kills, so no test leaves its host
    // running.
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

TEST(HostProgram, ANormalStartLogsTheBootReportWithEightPhases)
{
    HostCopy copy;
    auto host = copy.start({});
    QString output;
    // "compose" is the last line of the report. Waiting for the heading instead could return
    // before the phase lines have arrived.
    ASSERT_TRUE(waitForOutput(*host, output, QStringLiteral("  \u2022 compose"))) << output.toStdString();
    stop(*host);

    const QStringList lines = output.split(u'\n');
    int at = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(QStringLiteral("Boot complete in "))) {
            EXPECT_EQ(at, -1) << "the report was written twice";
            at = i;
        }
    }
    ASSERT_GE(at, 0);
    // The pattern is tied to the end of the line but not to its start, so whatever the log writes
    // in front of the heading is accepted. Phase lines are matched from their first character.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(Boot complete in \d+ms$)")).match(lines[at]).hasMatch());
    static const QRegularExpression phaseLine(QStringLiteral("^  \u2022 (\\S+) +(\\d+)ms$"));
    QStringList phases;
    // Collecting stops at the first line that is not a phase line, so the eight names must follow
    // the heading without a gap.
    for (int i = at + 1; i < lines.size(); ++i) {
        const auto match = phaseLine.match(lines[i]);
        if (!match.hasMatch()) {
            break;
        }
        // "  • " + name padded to 28 + " " + milliseconds
        EXPECT_TRUE(lines[i].size() > 33 && lines[i].at(32) == u' ' && lines[i].at(33).isDigit())
            << "names are padded to 28: " << lines[i].toStdString();
        phases << match.captured(1);
    }
    EXPECT_EQ(phases, (QStringList{QStringLiteral("errors"), QStringLiteral("date-formatting"),
                                   QStringLiteral("instance-lock"), QStringLiteral("platform"),
                                   QStringLiteral("firebase"), QStringLiteral("deps"), QStringLiteral("update-check"),
                                   QStringLiteral("compose")}));
    const QString lock = QDir(copy.folder()).filePath(QStringLiteral("zarvo_desk.instance.lock"));
    // The whole permission field is compared, special bits included, so any access for group or
    // others fails the check.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(lock).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode_t(0600)) << "the lock file is the user's alone";
}

TEST(HostProgram, ASecondCopyHandsItsArgumentsToTheFirstAndEnds)
{
    HostCopy copy;
    auto first = copy.start({});
    QString firstOutput;
    ASSERT_TRUE(waitForOutput(*first, firstOutput, QStringLiteral("Boot complete in "))) << firstOutput.toStdString();

    auto second = copy.start({QStringLiteral("--open"), QStringLiteral("طلب-42")});
    // The second copy ends by itself, with code 0: handing over is a success, not an error.
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    const QString secondOutput = QString::fromUtf8(second->readAll());
    EXPECT_TRUE(secondOutput.contains(QStringLiteral("Another copy of the app holds"))) << secondOutput.toStdString();
    EXPECT_FALSE(secondOutput.contains(QStringLiteral("Boot complete"))) << secondOutput.toStdString();

    // The first copy logs the hand-over in its own time, so this waits for the line. The count is
    // 2 because the program's own name is not included.
    EXPECT_TRUE(waitForOutput(*first, firstOutput, QStringLiteral("Another copy was started with 2 argument(s)")))
        << firstOutput.toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);
    stop(*first);
}

TEST(HostProgram, WhenTheHandOverFailsTheSecondCopyShowsTheAlreadyOpenScreen)
{
    HostCopy copy;
    // Something else holds the lock but nobody listens for a hand-over.
    QProcess holder;
    // The flock tool takes the very lock file the program uses, so the program sees it held, yet
    // nothing answers on the channel.
    holder.start(QStringLiteral("flock"),
                 {QStringLiteral("-n"), QDir(copy.folder()).filePath(QStringLiteral("zarvo_desk.instance.lock")),
                  QStringLiteral("-c"), QStringLiteral("echo locked; sleep 60")});
    ASSERT_TRUE(holder.waitForReadyRead(10000));

    auto second = copy.start({});
    QString output;
    ASSERT_TRUE(waitForOutput(*second, output, QStringLiteral("Second-copy screen shown"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Another copy of the app holds")));
    EXPECT_FALSE(output.contains(QStringLiteral("Boot complete")));
    EXPECT_EQ(second->state(), QProcess::Running); // the screen stays until the user quits
    // The screen came up without the store being created, so a copy lacking the lock does not
    // reach the database.
    EXPECT_FALSE(QFileInfo::exists(QDir(copy.folder()).filePath(QStringLiteral("db.sqlite"))));
    stop(*second);
    holder.kill();
    holder.waitForFinished();
}

// The first copy has taken the instance lock but does not listen for later
// copies yet when the second starts: the second finds nobody to hand over to,
// and must leave the channel alone, or the first would hand its own start
// over to it and end.
TEST(HostProgram, ACopyStartedBetweenTheFirstsLockAndItsListeningLeavesTheChannelToIt)
{
    HostCopy copy;
    const QString gate = QDir(copy.folder()).filePath(QStringLiteral("lock-gate"));
    // A named pipe makes a gate: opening one end blocks until the other end is opened, so the
    // first copy can be held at a chosen point without any timing guess.
    ASSERT_EQ(::mkfifo(QFile::encodeName(gate).constData(), 0600), 0);
    // A sanitizer build wants its runtime first; the preloaded gate is not it.
    QString asanOptions = qEnvironmentVariable("ASAN_OPTIONS");
    if (!asanOptions.isEmpty()) {
        asanOptions += u':';
    }
    // Options already set are kept, separated by a colon. The added one turns off the sanitizer's
    // check that its runtime is loaded first, which the preloaded library would otherwise fail.
    asanOptions += QStringLiteral("verify_asan_link_order=0");
    auto first = copy.start({}, {{QStringLiteral("LD_PRELOAD"),
                                  QDir(test::buildDir()).filePath(QStringLiteral("tests/libzarvo_test_lock_gate.so"))},
                                 {QStringLiteral("ZARVO_TEST_LOCK_GATE"), gate},
                                 {QStringLiteral("ASAN_OPTIONS"), asanOptions}});
    QString firstOutput;
    // This line means the first copy has reached the gate, so the second is not started too early.
    ASSERT_TRUE(waitForOutput(*first, firstOutput, QStringLiteral("holding at the gate"))) << firstOutput.toStdString();

    auto second = copy.start({QStringLiteral("--open")});
    QString secondOutput;
    ASSERT_TRUE(waitForOutput(*second, secondOutput, QStringLiteral("Second-copy screen shown")))
        << secondOutput.toStdString();
    EXPECT_TRUE(secondOutput.contains(QStringLiteral("Another copy of the app holds")));

    {
        // Opening the gate for writing lets the first copy go on; closing it
        // ends its wait.
        QFile opener(gate);
        // The open returns once the first copy has the reading end open.
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    }
    // Reaching the full report shows the first copy did not take the second for the owner of the
    // channel and hand its own start over.
    ASSERT_TRUE(waitForOutput(*first, firstOutput, QStringLiteral("Boot complete in "))) << firstOutput.toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);

    // The channel is the first copy's: a later start reaches it.
    auto third = copy.start({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    ASSERT_TRUE(third->waitForFinished(30000));
    EXPECT_EQ(third->exitCode(), 0);
    EXPECT_TRUE(waitForOutput(*first, firstOutput, QStringLiteral("Another copy was started with 3 argument(s)")))
        << firstOutput.toStdString();
    // By now the first copy has logged the third start. What the second has written is read as
    // well, to show that the message did not go there.
    secondOutput += QString::fromUtf8(second->readAll());
    EXPECT_FALSE(secondOutput.contains(QStringLiteral("Another copy was started"))) << secondOutput.toStdString();
    EXPECT_EQ(second->state(), QProcess::Running); // still showing its screen
    stop(*second);
    stop(*first);
}

TEST(HostProgram, AMissingApplicationLibraryEndsWithExitCode1)
{
    test::TempDir dir;
    const QString exe = dir.filePath(QStringLiteral("zarvo_desk"));
    // The executable is copied alone, without the data folder that HostCopy places beside it.
    QFile::copy(QDir(test::buildDir()).filePath(QStringLiteral("zarvo_desk")), exe);
    QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(env);
    host.start(exe, {});
    ASSERT_TRUE(host.waitForFinished(30000));
    EXPECT_EQ(host.exitCode(), 1);
}

// The program's own verdict (AppRunner::exitCode, tested with the runner)
// is what the host returns once its loop ends; a run that started well ends
// with 0 when asked to terminate, as a service manager or a shutdown asks.
TEST(HostProgram, ATerminationRequestClosesTheWindowAndTheRunEndsWithItsExitCode)
{
    HostCopy copy;
    auto host = copy.start({});
    QString output;
    ASSERT_TRUE(waitForOutput(*host, output, QStringLiteral("Boot complete in "))) << output.toStdString();
    host->terminate();
    ASSERT_TRUE(host->waitForFinished(30000)) << output.toStdString();
    // A SIGTERM that the program did not handle would be reported as CrashExit, so NormalExit
    // shows that it closed down by itself.
    EXPECT_EQ(host->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host->exitCode(), 0) << QString(output + QString::fromUtf8(host->readAll())).toStdString();
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The two conditions are nested because a preprocessor without __has_feature could not parse the
// second one, even behind a defined() test on the same line.
#define HOST_TEST_SANITIZED 1
#endif
#endif

TEST(HostProgram, ACrashWritesItsSignalAndStackToTheLogAndStillEndsTheProgramByIt)
{
    // No core file of the crash below.
    const rlimit noCore{0, 0};
    // Child processes inherit the limit, so it is set here before the host starts. It remains in
    // force for the rest of this test program.
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &noCore), 0);
    HostCopy copy;
    auto host = copy.start({});
    QString output;
    ASSERT_TRUE(waitForOutput(*host, output, QStringLiteral("Boot complete in "))) << output.toStdString();
    // The signal comes from outside while the host idles in its event loop, which is why the stack
    // is expected to pass through QCoreApplication::exec.
    ASSERT_EQ(::kill(pid_t(host->processId()), SIGSEGV), 0);
    ASSERT_TRUE(host->waitForFinished(30000)) << output.toStdString();
    output += QString::fromUtf8(host->readAll());
#ifdef HOST_TEST_SANITIZED
    // The sanitizer's own report stands; ours does not cover it.
    EXPECT_TRUE(output.contains(QStringLiteral("AddressSanitizer"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("FATAL: signal"))) << output.toStdString();
#else
    EXPECT_EQ(host->exitStatus(), QProcess::CrashExit) << "the program still dies of the signal";
    // For a process ended by a signal, QProcess on Unix gives the signal number as its exit code,
    // here 11.
    EXPECT_EQ(host->exitCode(), SIGSEGV);
    const qsizetype at = output.indexOf(QStringLiteral("FATAL: signal 11 (SIGSEGV); the stack:\n"));
    ASSERT_GE(at, 0) << output.toStdString();
    // Frames follow, each "binary(symbol+offset) [address]".
    const QStringList frames = output.mid(at).split(u'\n').mid(1);
    // The heading was dropped by mid(1), so frames[0] is the innermost frame.
    ASSERT_GE(frames.size(), 3) << output.toStdString();
    EXPECT_TRUE(frames[0].contains(QStringLiteral("zarvo_desk")) && frames[0].contains(QStringLiteral("[0x")))
        << output.mid(at).toStdString();
    // The symbol is the mangled form of QCoreApplication::exec(), in which 16 and 4 are the
    // lengths of the two names.
    EXPECT_TRUE(output.mid(at).contains(QStringLiteral("libQt6Core.so.6(_ZN16QCoreApplication4execEv")))
        << "the stack reaches the event loop: " << output.mid(at).toStdString();
#endif
}

TEST(HostProgram, AStoreThatCannotBeOpenedEndsTheStartOnTheFailedScreen)
{
    HostCopy copy;
    QFile store(QDir(copy.folder()).filePath(QStringLiteral("db.sqlite")));
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    // An SQLite file begins with a fixed text header, so 4096 times 'x' is rejected when read.
    // Being non-empty, the file cannot pass for a new store either.
    store.write(QByteArray(4096, 'x')); // not a database
    store.close();
    auto host = copy.start({});
    QString output;
    ASSERT_TRUE(waitForOutput(*host, output, QStringLiteral("Boot failed"))) << output.toStdString();
    // The failure screen keeps the program running, so the test has to end it.
    host->terminate();
    ASSERT_TRUE(host->waitForFinished(30000)) << output.toStdString();
    output += QString::fromUtf8(host->readAll());
    EXPECT_FALSE(output.contains(QStringLiteral("Boot complete"))) << output.toStdString();
    EXPECT_EQ(host->exitStatus(), QProcess::NormalExit);
    // The same request ends a good start with 0. Here the 1 left by the failed boot survives the
    // orderly close, so whoever started the program can tell the two apart.
    EXPECT_EQ(host->exitCode(), 1) << output.toStdString();
}

} // namespace
