/*
 * Runs a throwaway cupsd on a socket in a temporary folder, fills its queues with the CUPS
 * command-line tools and reads its jobs back over IPP. Construction saves the caller's CUPS_SERVER
 * and then goes through start(), which ends either with an answering server or with a reason in
 * m_unavailable. The queue methods share tool(), which names the socket on each command line,
 * while jobs() opens a connection of its own to the same socket. Destruction stops the process
 * first and then puts the environment back.
 */
#include "private_cups.h"

#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cups/cups.h>
#include <unistd.h>

namespace zarvo::test {

namespace {

// Replaces any earlier content; a short write counts as a failure, as a failed open does.
bool write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

} // namespace

PrivateCups::PrivateCups()
{
    // Saved before start() overwrites the variable. The flag is kept apart because qgetenv gives
    // an empty array both for an unset variable and for one set to nothing.
    m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_previousServer = qgetenv("CUPS_SERVER");
    start();
}

// Must stay the same path as the Listen line in cupsd.conf, or clients would look for a socket the
// server never makes.
QString PrivateCups::socketPath() const { return m_dir.filePath(QStringLiteral("cups.sock")); }

// Each early return leaves its reason in m_unavailable, so an empty one at the end means that the
// server has answered.
void PrivateCups::start()
{
    // Given a list of folders, findExecutable looks only in those and not in PATH.
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"),
                                                                                 QStringLiteral("/usr/local/sbin")});
    if (cupsd.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin")}).isEmpty()) {
        m_unavailable = QStringLiteral("cupsd and lpadmin are not installed (cups-daemon, cups-client)");
        return;
    }
    if (!m_dir.isValid()) {
        m_unavailable = QStringLiteral("no temporary folder");
        return;
    }
    const QString root = m_dir.path();
    // The scheduler hands the spool to its own user when it runs as root.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                    | QFileDevice::ExeOther);
    // mkpath makes the parents too, so "spool/tmp" also gives the spool folder named by
    // RequestRoot.
    for (const char* sub : {"spool/tmp", "cache", "state", "log", "ppd"}) {
        QDir(root).mkpath(QString::fromLatin1(sub));
    }
    const QByteArray r = root.toUtf8();
    // Everything the server writes goes under the temporary root; its helper programs and data
    // still come from the installed CUPS.
    QByteArray files = "ServerRoot " + r + "\nRequestRoot " + r + "/spool\nTempDir " + r + "/spool/tmp\nCacheDir " + r
        + "/cache\nStateDir " + r + "/state\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
          "DocumentRoot /usr/share/cups/doc-root\nAccessLog " + r + "/log/access_log\nErrorLog " + r
        + "/log/error_log\nPageLog " + r + "/log/page_log\nFileDevice No\n";
    if (geteuid() == 0) {
        files += "SystemGroup root\n";
    }
    // The socket is the only Listen, so no network port is opened. With no authentication and no
    // Require line, lpadmin works without a password. MaxJobs 0 sets no limit and the history is
    // preserved, which lets jobs() find finished jobs.
    const QByteArray config = "Listen " + r + "/cups.sock\nLogLevel debug\nBrowsing No\nWebInterface No\n"
                              "DefaultAuthType None\nMaxJobs 0\nPreserveJobHistory Yes\n"
                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    if (!write(m_dir.filePath(QStringLiteral("cups-files.conf")), files)
        || !write(m_dir.filePath(QStringLiteral("cupsd.conf")), config)) {
        m_unavailable = QStringLiteral("the server's configuration could not be written");
        return;
    }
    m_cupsd = std::make_unique<QProcess>();
    m_cupsd->setProcessChannelMode(QProcess::MergedChannels);
    // With -f the scheduler does not fork into the background, so this QProcess is the server
    // itself and the destructor can stop it.
    m_cupsd->start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), m_dir.filePath(QStringLiteral("cupsd.conf")),
                           QStringLiteral("-s"), m_dir.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_cupsd->waitForStarted(10'000)) {
        m_unavailable = QStringLiteral("cupsd did not start: ") + m_cupsd->errorString();
        return;
    }
    // The variable reaches child processes; the call below sets the server for libcups in this
    // process, which may have read the variable already.
    qputenv("CUPS_SERVER", socketPath().toUtf8());
    cupsSetServer(socketPath().toUtf8().constData());
    // Also ends when the process exits, so a refused configuration is reported at once and not
    // after 20 seconds.
    const bool up = waitUntil([this] {
        return m_cupsd->state() != QProcess::Running || QFileInfo::exists(socketPath());
    }, std::chrono::seconds(20));
    if (!up || m_cupsd->state() != QProcess::Running) {
        m_unavailable = QStringLiteral("cupsd stopped at start: ") + QString::fromUtf8(m_cupsd->readAll()) + errorLog();
        return;
    }
    // The socket is there before the scheduler answers.
    if (!waitUntil([this] { return tool(QStringLiteral("lpstat"), {QStringLiteral("-r")}); }, std::chrono::seconds(20))) {
        m_unavailable = QStringLiteral("cupsd does not answer: ") + errorLog();
    }
}

// m_dir is declared before m_cupsd and so is destroyed after it: the folder goes only once the
// process object is gone.
PrivateCups::~PrivateCups()
{
    if (m_cupsd && m_cupsd->state() == QProcess::Running) {
        // Stopped by its own id, and only it.
        m_cupsd->terminate();
        if (!m_cupsd->waitForFinished(10'000)) {
            m_cupsd->kill();
            m_cupsd->waitForFinished(5'000);
        }
    }
    if (m_hadServer) {
        qputenv("CUPS_SERVER", m_previousServer);
    } else {
        qunsetenv("CUPS_SERVER");
    }
    // Null sends libcups back to its default server, so this follows the restoring of CUPS_SERVER,
    // which that default is read from.
    cupsSetServer(nullptr);
}

// True only for a normal exit with code 0 within 20 seconds; a program that cannot start, crashes
// or hangs gives false.
bool PrivateCups::tool(const QString& program, QStringList arguments)
{
    // Prepended in reverse, so the tool sees "-h <socket>" first: setDefault("roll") runs lpadmin
    // -h <socket> -d roll.
    arguments.prepend(socketPath());
    arguments.prepend(QStringLiteral("-h"));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // When neither folder has the program, the bare name leaves the search of PATH to QProcess.
    QString path = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    process.start(path.isEmpty() ? program : path, arguments);
    return process.waitForFinished(20'000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PrivateCups::addRawQueue(const QString& name, const QString& uri, const QString& info)
{
    // -E must come after -p: there it enables the queue and accepts jobs, while before it the
    // option asks for encryption. No -m names a driver, which keeps the queue raw.
    return tool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), uri,
                                            QStringLiteral("-D"), info});
}

bool PrivateCups::setDefault(const QString& name) { return tool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}); }

// New jobs are refused; compare stop(), after which jobs are still accepted but wait in the queue.
bool PrivateCups::reject(const QString& name) { return tool(QStringLiteral("cupsreject"), {name}); }

bool PrivateCups::stop(const QString& name) { return tool(QStringLiteral("cupsdisable"), {name}); }

QString PrivateCups::errorLog() const
{
    QFile file(m_dir.filePath(QStringLiteral("log/error_log")));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Only the last 4000 bytes, where the reason for a failed start is likeliest; a shorter log
    // comes whole.
    const QByteArray all = file.readAll();
    return QString::fromUtf8(all.right(4000));
}

// The list is empty when there are no jobs, but also when the connection or the request fails.
std::vector<CupsJob> PrivateCups::jobs() const
{
    std::vector<CupsJob> out;
    http_t* http = httpConnect2(socketPath().toUtf8().constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                30'000, nullptr);
    if (!http) {
        return out;
    }
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    // Without this the server lists only jobs not yet completed.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // The 6 passed below is the length of this array and must change with it.
    const char* wanted[] = {"job-id", "job-name", "media", "document-format", "job-state", "job-printer-uri"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 6, nullptr, wanted);
    // cupsDoRequest frees the request, so only the response is deleted at the end.
    ipp_t* response = cupsDoRequest(http, request, "/");
    CupsJob job;
    bool inJob = false;
    // Stores the job gathered so far, if it got an id, and starts a blank one; a second call in a
    // row adds nothing.
    const auto flush = [&] {
        if (inJob && job.id > 0) {
            out.push_back(job);
        }
        job = CupsJob{};
        inJob = false;
    };
    for (ipp_attribute_t* a = response ? ippFirstAttribute(response) : nullptr; a; a = ippNextAttribute(response)) {
        // A nameless attribute separates two groups. For two jobs, the separator between them
        // stores the first, and the flush after the loop stores the second.
        if (!ippGetName(a)) {
            flush();
            continue;
        }
        // Passes over the operation group, which describes the response and not a job.
        if (ippGetGroupTag(a) != IPP_TAG_JOB) {
            continue;
        }
        inJob = true;
        const QByteArray name = ippGetName(a);
        char text[1024];
        // Turns a value of any type into text, so the numeric job-state arrives as a keyword such
        // as "completed".
        ippAttributeString(a, text, sizeof(text));
        const QString value = QString::fromUtf8(text);
        if (name == "job-id") {
            job.id = ippGetInteger(a, 0);
        } else if (name == "job-name") {
            job.name = value;
        } else if (name == "media") {
            job.media = value;
        } else if (name == "document-format") {
            job.format = value;
        } else if (name == "job-state") {
            job.state = value;
        } else if (name == "job-printer-uri") {
            job.printer = value.section(u'/', -1);
        }
    }
    flush();
    ippDelete(response);
    httpClose(http);
    return out;
}

} // namespace zarvo::test
