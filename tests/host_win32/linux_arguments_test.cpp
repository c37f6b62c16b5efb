// The Linux host hands its command line to the application as UTF-8 texts:
// the real zarvo_desk, copied beside a stub application library that writes
// what its entry point receives, started with raw argument bytes.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

// POSIX leaves the declaration of environ to the program that uses it.
extern char** environ;

namespace {

// This test runs from <build>/tests; the host is <build>/zarvo_desk.
QString testsFolder() { return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath(); }

struct HostRun {
    // Stays -1 when the host could not be started, a value no finished run gives.
    int exitCode = -1;
    std::vector<std::string> received; // what the entry point was given, in order
};

// Builds a small installation in a temporary folder, the host with the stub library as
// data/app.so, runs it to its end and reads back what the stub recorded. The folder is deleted on
// return, so the record must be read before that.
HostRun runHost(const std::vector<std::string>& arguments)
{
    QTemporaryDir dir;
    const QString host = dir.filePath(QStringLiteral("zarvo_desk"));
    EXPECT_TRUE(QFile::copy(QDir(testsFolder()).filePath(QStringLiteral("../zarvo_desk")), host));
    QFile::setPermissions(host, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    EXPECT_TRUE(QFile::copy(QDir(testsFolder()).filePath(QStringLiteral("zarvo_test_stub_app.so")),
                            dir.filePath(QStringLiteral("data/app.so"))));
    const QString record = dir.filePath(QStringLiteral("received.txt"));

    std::vector<std::string> env;
    for (char** at = environ; *at; ++at) {
        env.emplace_back(*at);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("ZARVO_STUB_APP_RECORD=" + record.toStdString());
    env.push_back("XDG_RUNTIME_DIR=" + dir.path().toStdString());
    env.push_back("XDG_CONFIG_HOME=" + dir.filePath(QStringLiteral("config")).toStdString());
    // The pointers are taken only once env is complete: a later push_back could move the strings
    // and leave them dangling. The same holds for args and argv below.
    std::vector<char*> envp;
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string program = host.toStdString();
    // The first entry is the program itself, as argv[0]; the arguments under test follow it.
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    HostRun run;
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return run;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A host ended by a signal gives 128 plus its number, as shells do: signal 11 becomes 139, so
    // a crash never looks like exit code 0.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "the application's entry point was not called";
        return run;
    }
    // The first line holds the number of arguments and each further line one argument. The count
    // keeps empty arguments at the end apart from the file's last line break. An argument with a
    // line break in it would not survive this form.
    const QList<QByteArray> lines = file.readAll().split('\n');
    const int count = lines.value(0).toInt();
    for (int i = 1; i <= count; ++i) {
        run.received.push_back(lines.value(i).toStdString());
    }
    return run;
}

TEST(LinuxHostArguments, EachArgumentReachesTheApplicationInOrderAndOneThatIsNotUtf8AsEmpty)
{
    struct Case {
        const char* name;
        std::vector<std::string> given;
        std::vector<std::string> received;
    };
    // One invalid sequence empties the whole argument, not just the bad bytes, yet its place is
    // kept so that later ones do not shift. 0xff and 0xfe never occur in UTF-8, 0xd8 alone lacks
    // its second byte, and 0xc0 0xaf is a two-byte form of "/", which must take one.
    const Case cases[] = {
        {"none", {}, {}},
        {"plain, Arabic and empty", {"--open", "\xd8\xb7\xd9\x84\xd8\xa8-42", ""}, {"--open", "\xd8\xb7\xd9\x84\xd8\xa8-42", ""}},
        {"an invalid byte between two", {"first", "bad\xff\xfe", "last"}, {"first", "", "last"}},
        {"a cut sequence and an overlong one", {"\xd8", "ok", "\xc0\xaf"}, {"", "ok", ""}},
        {"an emoji", {"\xf0\x9f\x98\x80"}, {"\xf0\x9f\x98\x80"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostRun run = runHost(c.given);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.received, c.received);
    }
}

} // namespace
