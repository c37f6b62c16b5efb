// zarvo_desk started as a process of its own, to the "First frame in <N>ms"
// line it writes at the shell's first paint (N measured by the program from
// its process's start). In a fresh data folder (the first start: the store is
// made and upgraded) and in a used one (the folder of an earlier start), with
// no Secret Service on the session bus and with one running. The target: a
// used folder within 300 ms.
//
// The program is a copy of ZARVO_DESK (default: the zarvo_desk of this build
// folder; point it at build-run/zarvo_desk for the shipped build) in a folder
// of its own, as the host tests start it; the development network library
// of this build keeps every packet on this machine and takes time from a
// local SNTP server. Counters: p50/p95 of the program's own figure, and p50 of the
// wall time from the start to the line (fork, exec and the pipe included).

#include "backend/child_network.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace zarvo {
namespace {

QString programPath()
{
    const QString given = qEnvironmentVariable("ZARVO_DESK");
    return given.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../zarvo_desk"))
                           : given;
}

// A session bus of our own with an unlocked keyring on it; gone with the object.
class SecretService {
public:
    SecretService()
    {
        m_bus.setProcessChannelMode(QProcess::SeparateChannels);
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_bus.waitForReadyRead(5000)) {
            return;
        }
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        QProcess keyring;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        keyring.setProcessEnvironment(env);
        keyring.start(QStringLiteral("gnome-keyring-daemon"),
                      {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        keyring.write("zarvo-bench\n");
        keyring.closeWriteChannel();
        keyring.waitForFinished(10000);
    }
    ~SecretService()
    {
        // The keyring daemon leaves when its bus does.
        m_bus.terminate();
        m_bus.waitForFinished(5000);
    }
    [[nodiscard]] const QString& address() const { return m_address; }
    [[nodiscard]] QString runtimeDir() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
    QProcess m_bus;
    QString m_address;
};

// The program's folder: a copy of the executable beside a link to its data.
class ProgramFolder {
public:
    ProgramFolder()
    {
        const QFileInfo program(programPath());
        QFile::copy(program.absoluteFilePath(), exe());
        QFile::setPermissions(exe(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::link(program.dir().filePath(QStringLiteral("data")), m_dir.filePath(QStringLiteral("data")));
        QDir(m_dir.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    [[nodiscard]] QString exe() const { return m_dir.filePath(QStringLiteral("zarvo_desk")); }
    [[nodiscard]] QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

struct Start {
    double programMs = -1; // the program's own "First frame in <N>ms"
    double wallMs = -1;    // from start() to the line read
};

Start startOnce(const ProgramFolder& folder, const test::ChildNetwork& network, const SecretService* secrets)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("xdg-data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("xdg-config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), secrets ? secrets->runtimeDir() : folder.filePath(QStringLiteral("runtime")));
    // No Secret Service: a bus address nobody listens on.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               secrets ? secrets->address() : QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("no-bus")));
    network.addTo(env); // nothing past this machine; time from a local server
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(QDir::tempPath());
    static const QRegularExpression line(QStringLiteral(R"(First frame in (\d+)ms)"));
    QElapsedTimer wall;
    wall.start();
    process.start(folder.exe(), {});
    Start start;
    QString output;
    while (wall.elapsed() < 30000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(50);
        output += QString::fromUtf8(process.readAll());
        if (const QRegularExpressionMatch match = line.match(output); match.hasMatch()) {
            start.wallMs = double(wall.nsecsElapsed()) / 1e6;
            start.programMs = match.captured(1).toDouble();
            break;
        }
    }
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return start;
}

double startupPercentile(std::vector<double> values, double p)
{
    if (values.empty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

void BM_StartToFirstFrame(benchmark::State& state)
{
    const bool used = state.range(0) == 1;
    const bool keyring = state.range(1) == 1;
    if (!QFileInfo::exists(programPath())) {
        state.SkipWithError("no zarvo_desk to start (set ZARVO_DESK)");
        return;
    }
    const test::ChildNetwork network;
    std::unique_ptr<SecretService> secrets = keyring ? std::make_unique<SecretService>() : nullptr;
    if (secrets && secrets->address().isEmpty()) {
        state.SkipWithError("no session bus could be started");
        return;
    }
    std::unique_ptr<ProgramFolder> folder;
    if (used) {
        folder = std::make_unique<ProgramFolder>();
        startOnce(*folder, network, secrets.get()); // makes the folder a used one
    }
    std::vector<double> program;
    std::vector<double> wall;
    int missing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!used) {
            folder = std::make_unique<ProgramFolder>();
        }
        state.ResumeTiming();
        const Start start = startOnce(*folder, network, secrets.get());
        if (start.programMs < 0) {
            ++missing;
            continue;
        }
        program.push_back(start.programMs);
        wall.push_back(start.wallMs);
    }
    state.counters["p50_ms"] = startupPercentile(program, 0.5);
    state.counters["p95_ms"] = startupPercentile(program, 0.95);
    state.counters["wall_p50_ms"] = startupPercentile(wall, 0.5);
    state.counters["wall_p95_ms"] = startupPercentile(wall, 0.95);
    state.counters["no_first_frame"] = missing;
    if (used) {
        state.counters["target_ms"] = 300;
    }
}
BENCHMARK(BM_StartToFirstFrame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"used", "keyring"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

} // namespace
} // namespace zarvo
