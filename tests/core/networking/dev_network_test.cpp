// The real program, started as tests start it: with the development network
// library preloaded it takes its trusted time from the test's SNTP server and
// sends nothing past this machine.

#include "support/backend/child_network.h"
#include "support/test_dirs.h"
#include "support/wait_for.h"

#include "core/helpers/json.h"
#include "core/services/trusted_time_service.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

// Ten minutes, or 600000 ms. That is far more than the 2000 ms tolerance below, so an offset near
// zero, taken from a clock that agrees with this machine's, cannot pass.
constexpr qint64 kServerAheadMs = 10 * 60 * 1000;

// The offset the program stored, once it has stored one.
std::optional<qint64> storedOffset(const QString& dataFolder)
{
    QDirIterator files(dataFolder, {QStringLiteral("preferences.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray text = file.readAll();
        // The last argument turns parse exceptions off: text that is not valid JSON, such as a
        // file caught half written, gives a discarded value. That value is not an object, so the
        // check below passes over it and the next poll can read the file again.
        const Json preferences = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
        if (preferences.is_object() && preferences.contains(TrustedTimeService::kOffsetKey) &&
            preferences.at(TrustedTimeService::kOffsetKey).is_number_integer()) {
            return preferences.at(TrustedTimeService::kOffsetKey).get<qint64>();
        }
    }
    return std::nullopt;
}

} // namespace

TEST(DevNetwork, TheProgramTakesTrustedTimeFromTheTestsServerAndStaysOnThisMachine)
{
    test::TempDir dir;
    const QString exe = dir.filePath(QStringLiteral("zarvo_desk"));
    ASSERT_TRUE(QFile::copy(QDir(test::buildDir()).filePath(QStringLiteral("zarvo_desk")), exe));
    QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The program runs from a copy in the temporary folder, so the build's data folder is linked
    // in beside it.
    QFile::link(QDir(test::buildDir()).filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("data")));
    QDir(dir.path()).mkpath(QStringLiteral("runtime"));
    // The XDG rules want the runtime folder to be accessible to its owner alone.
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // Declared before the process, so the time server is still there for as long as the program
    // runs.
    test::ChildNetwork network(kServerAheadMs);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    // A fresh data folder means that a stored offset found later was written by this run.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("xdg-data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("xdg-config")));
    network.addTo(env);

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.setWorkingDirectory(QDir::tempPath());
    program.start(exe, {});
    QString output;
    // The wait also ends when the program exits, so a crash does not use up the whole timeout. In
    // that case stored is true without an offset, and the second ASSERT below is the one that
    // fails, with the program's output as its message.
    const bool stored = test::waitUntil([&] {
        output += QString::fromUtf8(program.readAll());
        return storedOffset(dir.filePath(QStringLiteral("xdg-data"))).has_value() ||
               program.state() == QProcess::NotRunning;
    });
    program.terminate();
    if (!program.waitForFinished(5000)) {
        program.kill();
        program.waitForFinished();
    }
    output += QString::fromUtf8(program.readAll());

    ASSERT_TRUE(stored) << output.toStdString();
    // Read again after the program has ended, so the value is the one it left behind.
    const std::optional<qint64> offset = storedOffset(dir.filePath(QStringLiteral("xdg-data")));
    ASSERT_TRUE(offset) << output.toStdString();
    // Both clocks are this machine's; only the round trip separates them.
    EXPECT_NEAR(double(*offset), double(kServerAheadMs), 2000.0);
    EXPECT_GE(network.sntpQueries(), 1);
    EXPECT_FALSE(output.contains(QStringLiteral("refused a packet"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("NTP Server time"))) << output.toStdString();
}
