// The development back-end as a program: HTTPS, the CONNECT proxy and an SNTP
// server (this machine's time) on 127.0.0.1, data in
// <data folder>/dev_backend.sqlite, the test CA written to
// <data folder>/test-ca.pem (made at the first start on that folder and kept,
// with the server's certificate, in <data folder>/tls.pem, so a client started
// against an earlier start reconnects; the SNTP port is kept the same way, in
// <data folder>/sntp.port). With --env-file it writes what a
// client needs:
//   ZARVO_DEV_PROXY=127.0.0.1:<port>
//   ZARVO_DEV_CA=<path of the CA certificate>
//   ZARVO_DEV_SNTP=127.0.0.1:<port>
// While it runs, a second call with the same --data folder and
// --reset-code <phone> or --enter-otp <tenant> asks it, through the control
// socket <data folder>/control.sock, for the reset code an SMS would carry or
// enters the accountant's OTP of a tenant's e-invoicing unit; with
// --stock-additions it prints the stock additions it recorded; --notify
// <account> <type> raises an unread notification for the account.

#include "dev_backend.h"
#include "dev_commands.h"
#include "fake_sntp_server.h"
#include "preview_media.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <cstdio>

// Runs in one of two modes, picked by the options. If a command option is set, it sends one text
// line to the control socket in the data folder, prints the reply and exits without starting a
// server. Otherwise it starts the servers, writes the files a client reads, seeds the demo data
// and stays in the event loop. The order of the second mode matters: real port numbers exist only
// after the start, and the ready lines come last, so whoever waits for them finds the files in
// place. Signals and timers drive the changes made while it serves.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zarvo_dev_backend"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Zarvo Desk development back-end"));
    parser.addHelpOption();
    // The fourth argument of an option is its default, so value() gives "dev-backend" here even
    // when the option is absent. Options without one, such as env-file, are tested with isSet()
    // instead.
    parser.addOption({QStringLiteral("data"), QStringLiteral("Folder of the back-end's data."), QStringLiteral("folder"),
                      QStringLiteral("dev-backend")});
    parser.addOption({QStringLiteral("https-port"), QStringLiteral("HTTPS port (0: any)."), QStringLiteral("port"),
                      QStringLiteral("0")});
    parser.addOption({QStringLiteral("proxy-port"), QStringLiteral("Proxy port (0: any)."), QStringLiteral("port"),
                      QStringLiteral("0")});
    parser.addOption({QStringLiteral("env-file"), QStringLiteral("Write the client settings here."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("seed-catalog"),
                      QStringLiteral("Fill the till's catalogue: categories,items,customers (default: $ZARVO_SEED_CATALOG)."),
                      QStringLiteral("counts")});
    parser.addOption({QStringLiteral("orders-seed"),
                      QStringLiteral("Orders and sub-orders of demo's Main branch (default 500,60; e.g. 5000,800)."),
                      QStringLiteral("counts"), QStringLiteral("500,60")});
    parser.addOption({QStringLiteral("orders-feed"),
                      QStringLiteral("Move an order on (or place one) every this many milliseconds (0: never)."),
                      QStringLiteral("ms"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("issue-token"), QStringLiteral("Print a new token of this kind (\"token <t>\")."),
                      QStringLiteral("kind")});
    parser.addOption({QStringLiteral("reset-code"),
                      QStringLiteral("Print the password-reset code waiting for this phone number (\"+9665...\") at "
                                     "the back-end running with this data folder."),
                      QStringLiteral("phone")});
    parser.addOption({QStringLiteral("enter-otp"),
                      QStringLiteral("Enter the accountant's OTP for this tenant's e-invoicing unit at the back-end "
                                     "running with this data folder."),
                      QStringLiteral("tenant")});
    parser.addOption({QStringLiteral("garble-next"),
                      QStringLiteral("Carry the next POST to this path out at the back-end running with this data "
                                     "folder, and mangle its answer's body (\"/api/driver/wallet/collect\")."),
                      QStringLiteral("path")});
    parser.addOption({QStringLiteral("request-count"),
                      QStringLiteral("Print how many requests ([METHOD:]path, such as POST:/api/tickets/create) the "
                                     "back-end running with this data folder received."),
                      QStringLiteral("route")});
    parser.addOption({QStringLiteral("version-reports"),
                      QStringLiteral("Print the app-version reports the back-end running with this data folder "
                                     "received, one a line: status, version, session type.")});
    parser.addOption({QStringLiteral("stock-additions"),
                      QStringLiteral("Print the stock additions the back-end running with this data folder "
                                     "recorded, as one line of JSON.")});
    parser.addOption({QStringLiteral("notify"),
                      QStringLiteral("Raise an unread notification for this account at the back-end running with "
                                     "this data folder; its type follows (tickets, tasks, flutter-option, "
                                     "flutter-selection, flutter-uploadfile, …)."),
                      QStringLiteral("account")});
    // Although described for --notify, the positional arguments also carry the rest of the line
    // for fail-next, task-as and the ticket commands.
    parser.addPositionalArgument(QStringLiteral("type"), QStringLiteral("With --notify: the notification's type."));
    parser.addOption({QStringLiteral("fail-next"),
                      QStringLiteral("Answer the next request to this route key ([METHOD:]key, such as tasks_update) with "
                                     "the status given as the first positional argument, at the back-end running with "
                                     "this data folder."),
                      QStringLiteral("route")});
    parser.addOption({QStringLiteral("task-as"),
                      QStringLiteral("Act on a task as this person (e-mail) at the back-end running with this data folder; "
                                     "the positional arguments are start|complete|comment|delete, the task id and, for a "
                                     "comment, its text."),
                      QStringLiteral("email")});
    parser.addOption({QStringLiteral("ticket-reply"),
                      QStringLiteral("The support desk answers on this ticket with the words that follow, at the "
                                     "back-end running with this data folder."),
                      QStringLiteral("id")});
    parser.addOption({QStringLiteral("ticket-status"),
                      QStringLiteral("Moves this ticket to the status that follows (open, processing, resolved, closed)."),
                      QStringLiteral("id")});
    parser.addOption({QStringLiteral("ticket-assign"),
                      QStringLiteral("Hands this ticket to the person (e-mail) that follows, who becomes responsible for it."),
                      QStringLiteral("id")});
    // process() ends the program itself on --help, on an unknown option or on a missing value, so
    // the code below sees a well-formed command line.
    parser.process(app);

    // A relative folder is resolved against the current directory: "dev-backend" started in /tmp
    // becomes /tmp/dev-backend. A second call from another directory must therefore pass the full
    // path to reach the same socket.
    const QString folder = QDir(parser.value(QStringLiteral("data"))).absolutePath();
    // Both modes build the socket path here, the server to listen on it and a command to connect
    // to it, so the two cannot drift apart.
    const QString control = QDir(folder).filePath(QStringLiteral("control.sock"));
    if (parser.isSet(QStringLiteral("notify"))) {
        // value(0) gives an empty string when there is no positional argument, which the check
        // below turns into a usage message before the running back-end is asked.
        const QString type = parser.positionalArguments().value(0);
        if (type.isEmpty()) {
            std::fprintf(stderr, "--notify <account> <type>: the type is missing\n");
            return 1;
        }
        // The line is the command, the account and the type with single spaces between them, for
        // example "notify 7 tasks".
        const zarvo::devbackend::DevCommandReply reply = zarvo::devbackend::askRunningBackend(
            control, QStringLiteral("notify ") + parser.value(QStringLiteral("notify")) + u' ' + type);
        // A good reply goes to stdout with exit code 0, a refused one to stderr with 1, so a
        // script can capture the text and test the result. The other commands keep the same
        // convention.
        std::fprintf(reply.ok ? stdout : stderr, "%s\n", qPrintable(reply.text));
        return reply.ok ? 0 : 1;
    }
    // These commands take exactly one value, giving a line such as "enter-otp demo". The first one
    // found in this list is sent and the program returns, so one call carries out one command even
    // if several options are given.
    for (const char* command : {"reset-code", "enter-otp", "garble-next", "request-count"}) {
        if (parser.isSet(QString::fromLatin1(command))) {
            const zarvo::devbackend::DevCommandReply reply = zarvo::devbackend::askRunningBackend(
                control, QString::fromLatin1(command) + u' ' + parser.value(QString::fromLatin1(command)));
            std::fprintf(reply.ok ? stdout : stderr, "%s\n", qPrintable(reply.text));
            return reply.ok ? 0 : 1;
        }
    }
    // These two are plain switches without a value, so the bare name is the whole line.
    for (const char* command : {"stock-additions", "version-reports"}) {
        if (parser.isSet(QString::fromLatin1(command))) {
            const zarvo::devbackend::DevCommandReply reply =
                zarvo::devbackend::askRunningBackend(control, QString::fromLatin1(command));
            std::fprintf(reply.ok ? stdout : stderr, "%s\n", qPrintable(reply.text));
            return reply.ok ? 0 : 1;
        }
    }
    for (const char* command : {"fail-next", "task-as", "ticket-reply", "ticket-status", "ticket-assign"}) {
        if (parser.isSet(QString::fromLatin1(command))) {
            // The option's value comes first and the positional arguments follow, joined by single
            // spaces: --ticket-status 12 closed becomes "ticket-status 12 closed". A comment's
            // words arrive alike whether the shell passed them as one argument or several.
            const QString line = QString::fromLatin1(command) + u' ' + parser.value(QString::fromLatin1(command)) + u' '
                + parser.positionalArguments().join(u' ');
            // Without positional arguments the line ends in the separator space, which trimmed()
            // takes off.
            const zarvo::devbackend::DevCommandReply reply = zarvo::devbackend::askRunningBackend(control, line.trimmed());
            std::fprintf(reply.ok ? stdout : stderr, "%s\n", qPrintable(reply.text));
            return reply.ok ? 0 : 1;
        }
    }
    // Made only after the command modes have returned, so that asking about a folder does not
    // create it. The database, the certificates and the socket below need it to exist.
    QDir().mkpath(folder);

    zarvo::devbackend::DevBackend::Options options;
    // The constant is a URL while the option holds a bare host name, so scheme, port and path are
    // cut off here.
    options.centralHost = QUrl(QStringLiteral(ZARVO_DEV_CENTRAL_HOST)).host();
    options.tenantHostSuffix = QStringLiteral(ZARVO_DEV_TENANT_SUFFIX);
    options.accountRoutes.signIn = QStringLiteral(ZARVO_DEV_SIGN_IN_PATH);
    options.accountRoutes.signOut = QStringLiteral(ZARVO_DEV_SIGN_OUT_PATH);
    options.accountRoutes.requestReset = QStringLiteral(ZARVO_DEV_REQUEST_RESET_PATH);
    options.accountRoutes.verifyOtp = QStringLiteral(ZARVO_DEV_VERIFY_OTP_PATH);
    options.accountRoutes.createPassword = QStringLiteral(ZARVO_DEV_CREATE_PASSWORD_PATH);
    options.databaseFile = QDir(folder).filePath(QStringLiteral("dev_backend.sqlite"));
    // Started again on the same data (and ports), it serves the CA its
    // clients already trust.
    options.certificatesFile = QDir(folder).filePath(QStringLiteral("tls.pem"));
    // Text that is not a number converts to 0, which like the default means any free port.
    options.httpsPort = quint16(parser.value(QStringLiteral("https-port")).toUInt());
    options.proxyPort = quint16(parser.value(QStringLiteral("proxy-port")).toUInt());

    // Locals are destroyed in reverse order, so the control object and, further down, the timers
    // go before the back-end they work on. Keep them declared after it.
    zarvo::devbackend::DevBackend backend(options);
    zarvo::devbackend::FakeSntpServer sntp([] { return QDateTime::currentMSecsSinceEpoch(); });
    zarvo::devbackend::DevControl commands(backend, control);
    try {
        // Start comes before anything that reads a port: with port 0 the number is known only once
        // the socket is bound. An exception from here on, apart from one out of listen(), ends the
        // program with exit code 1.
        backend.start();
        // Started again on the same data, it answers time queries on the
        // port its clients were given at the first start.
        sntp.startKeepingPortIn(QDir(folder).filePath(QStringLiteral("sntp.port")));
        // An inner try of its own keeps a failed command socket from reaching the outer handler,
        // which would end the program.
        try {
            commands.listen();
        } catch (const std::exception& e) {
            // The back-end serves without its commands (a data folder whose
            // path is too long for a local socket, say).
            std::fprintf(stderr, "zarvo_dev_backend: no command socket: %s\n", e.what());
        }
        const QString ca = QDir(folder).filePath(QStringLiteral("test-ca.pem"));
        // The certificate is written before the env file names it, so a client that reads the env
        // file can open the path at once.
        backend.writeCaCertificate(ca);
        if (parser.isSet(QStringLiteral("env-file"))) {
            QFile env(parser.value(QStringLiteral("env-file")));
            // Truncate replaces the settings of an earlier start, whose ports may differ. The
            // exception thrown below is caught in this function and becomes a message and exit
            // code 1.
            if (!env.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                throw std::runtime_error("cannot write the env file");
            }
            // The ports come from the running servers and not from the options, which may still
            // say 0. The file is flushed and closed when env leaves this block, before the ready
            // lines are printed.
            env.write("ZARVO_DEV_PROXY=127.0.0.1:" + QByteArray::number(backend.proxyPort()) + "\n");
            env.write("ZARVO_DEV_CA=" + ca.toUtf8() + "\n");
            env.write("ZARVO_DEV_SNTP=127.0.0.1:" + QByteArray::number(sntp.port()) + "\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zarvo_dev_backend: %s\n", e.what());
        return 1;
    }
    // The file preview's samples under /media/preview/.
    zarvo::devbackend::PreviewMedia::seed(backend);
    backend.posSync().putDemoItems();
    // ZARVO_SEED_CATALOG stands in for the option, so scripts/run.sh seeds too.
    const QString seed = parser.isSet(QStringLiteral("seed-catalog")) ? parser.value(QStringLiteral("seed-catalog"))
                                                                       : qEnvironmentVariable("ZARVO_SEED_CATALOG");
    if (!seed.isEmpty()) {
        // "8,200,50" means 8 categories, 200 items and 50 customers. A missing or unreadable count
        // becomes 0, so "8" alone asks for 8 categories, no items and no customers.
        const QStringList counts = seed.split(u',');
        backend.posSync().seedCatalog(counts.value(0).toInt(), counts.value(1).toInt(), counts.value(2).toInt());
    }
    // The orders screens' data: demo's Main branch (location 11). SIGUSR1
    // places a new pending order there (announced as created); the feed
    // makes a change at a steady pace.
    constexpr qint64 kDemoBranch = 11;
    const QString demo = QStringLiteral("demo");
    // The default "500,60" gives 500 orders and 60 sub-orders; as above, a count left out becomes
    // 0.
    const QStringList orderCounts = parser.value(QStringLiteral("orders-seed")).split(u',');
    backend.ordersDesk().seed(demo, kDemoBranch, orderCounts.value(0).toInt(), orderCounts.value(1).toInt());
    // The till's All Orders: the branch's sales from its other till.
    backend.locationOrders().seedDemo(demo, kDemoBranch, QStringLiteral("MAIN"), QDate::currentDate());
    // A signal handler may write to a volatile sig_atomic_t. It must be static, because only a
    // lambda without captures converts to the plain function pointer std::signal takes.
    static volatile std::sig_atomic_t placeRequested = 0;
    // The handler just sets the flag. Placing an order allocates memory and touches the back-end's
    // data, which must not happen inside a signal handler, so the timer below does it in the event
    // loop.
    std::signal(SIGUSR1, [](int) { placeRequested = 1; });
    QTimer trigger;
    QObject::connect(&trigger, &QTimer::timeout, &app, [&backend, demo] {
        if (placeRequested) {
            // Cleared before the order is placed, so a signal that arrives meanwhile is kept for
            // the next tick. Several signals within one tick give one order.
            placeRequested = 0;
            const auto order = backend.ordersDesk().placeOrder(demo, kDemoBranch);
            std::printf("zarvo_dev_backend: placed order %lld\n", static_cast<long long>(order["order_id"].get<qint64>()));
            // Stdout is buffered when it goes to a pipe or a file; without the flush a script
            // would not see the order number while the program runs.
            std::fflush(stdout);
        }
    });
    // The flag is looked at every 200 ms, which is about the longest a signal waits while the
    // event loop is free.
    trigger.start(200);
    QTimer feed;
    QObject::connect(&feed, &QTimer::timeout, &app, [&backend, demo] { backend.ordersDesk().trafficStep(demo, kDemoBranch); });
    // The feed starts only for a positive interval, so 0, a negative number or unreadable text
    // leaves it stopped.
    if (const int every = parser.value(QStringLiteral("orders-feed")).toInt(); every > 0) {
        feed.start(every);
    }
    // Unlike the commands at the top, this does not end the program: the token is printed before
    // the ready lines and the back-end goes on serving.
    if (parser.isSet(QStringLiteral("issue-token"))) {
        std::printf("token %s\n", qPrintable(backend.store().issueToken(1, parser.value(QStringLiteral("issue-token")))));
    }
    std::printf("zarvo_dev_backend: https 127.0.0.1:%u, proxy 127.0.0.1:%u, sntp 127.0.0.1:%u, central %s, "
                "tenants *.%s\n",
                backend.httpsPort(), backend.proxyPort(), sntp.port(), qPrintable(options.centralHost),
                qPrintable(options.tenantHostSuffix));
    std::printf("zarvo_dev_backend: demo sign-in (password demo-pass): cashier@demo.test (store), manager@demo.test "
                "(personal, two tenants), staff@demo.test (personal), employee@demo.test (location-personal), "
                "admin@demo.test (administrator)\n");
    // The program's full path and the absolute folder are printed, so the hint works when pasted
    // in any directory.
    std::printf("zarvo_dev_backend: reset codes and the e-invoicing OTP: %s --data %s --reset-code <phone> | "
                "--enter-otp <tenant>\n",
                qPrintable(QCoreApplication::applicationFilePath()), qPrintable(folder));
    // The event loop comes next and may run for hours, so the lines are pushed out now for a
    // script that waits for them.
    std::fflush(stdout);
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
    return app.exec();
}
