// A 200 MB file answered to an upload-files notification: picked (its
// identity read in chunks on a worker), held by the upload holder and sent
// as the multipart answer through the REST client over TLS, streamed from
// disk. The sink is this program's own HTTPS server on loopback (reached
// through its CONNECT proxy, as the client reaches the development
// back-end), on its own thread: it reads every byte and keeps none.
// Counters: the resident memory's rise over the warmed process, the UI
// thread's longest stall (the widest gap between the ticks of a 1 ms timer)
// and the bytes the sink read.

#include "core/helpers/file_intake.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/session_context.h"
#include "features/notifications/application/upload_notification_handler_bloc.h"
#include "features/notifications/data/notification_data_source.h"
#include "features/notifications/data/notifications_repository_impl.h"
#include "support/bench_await.h"
#include "support/bench_memory.h"

#include "test_ca.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QCoro/QCoroSignal>
#include <atomic>

#include <benchmark/benchmark.h>

namespace zarvo {
namespace {

constexpr qint64 kFileBytes = 200LL * 1024 * 1024;
constexpr double kMemoryGoalMb = 20.0;
constexpr double kStallGoalMs = 16.0;

class DemoSession final : public SessionContextSource {
public:
    RequestSessionContext currentRequestContext() const override
    {
        return {QStringLiteral("demo"), 7, {}, {QStringLiteral("demo")}};
    }
};

// An HTTPS server behind a CONNECT proxy on one port: each connection asks
// for its tunnel in the clear, then speaks TLS. Each request's body is read
// and dropped as it comes; the answer is the back-end's plain success.
class UploadSink final : public QTcpServer {
public:
    explicit UploadSink(devbackend::TestCertificates certificates) : m_certificates(std::move(certificates)) {}

    std::atomic<qint64> bodyBytes{0};
    std::atomic<int> answered{0};

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Read no further ahead than this: the sink's memory is the
        // process's too.
        socket->setReadBufferSize(256 * 1024);
        socket->setLocalCertificate(m_certificates.serverCertificate());
        socket->setPrivateKey(m_certificates.serverKey());
        auto state = std::make_shared<Connection>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, state] { read(socket, *state); });
    }

private:
    struct Connection {
        bool tunnelled = false;
        QByteArray head;
        qint64 remaining = -1; // the body still to read; -1 while reading headers
    };

    void read(QSslSocket* socket, Connection& c)
    {
        if (!c.tunnelled) {
            c.head += socket->readAll();
            if (!c.head.contains("\r\n\r\n")) {
                return;
            }
            c.head.clear();
            c.tunnelled = true;
            socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
            socket->startServerEncryption();
            return;
        }
        while (socket->bytesAvailable() > 0) {
            if (c.remaining < 0) {
                c.head += socket->read(64 * 1024);
                const qsizetype end = c.head.indexOf("\r\n\r\n");
                if (end < 0) {
                    continue;
                }
                qint64 length = 0;
                for (const QByteArray& line : c.head.left(end).split('\n')) {
                    if (line.toLower().startsWith("content-length:")) {
                        length = line.mid(15).trimmed().toLongLong();
                    }
                }
                const qint64 already = c.head.size() - (end + 4);
                c.head.clear();
                bodyBytes += already;
                c.remaining = length - already;
            } else {
                const QByteArray chunk = socket->read(std::min<qint64>(c.remaining, 256 * 1024));
                bodyBytes += chunk.size();
                c.remaining -= chunk.size();
            }
            if (c.remaining == 0) {
                c.remaining = -1;
                static const QByteArray body = R"({"status":true,"message":{"en":"Done","ar":"تم"},"data":{}})";
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\n\r\n" + body);
                ++answered;
            }
        }
    }

    devbackend::TestCertificates m_certificates;
};

struct Sink {
    QThread thread;
    std::shared_ptr<DemoSession> session = std::make_shared<DemoSession>();
    UploadSink* server = nullptr;
    quint16 port = 0;
    Sink()
    {
        const auto certificates = devbackend::TestCertificates::make({QStringLiteral("demo.zarvodesk.sa")});
        server = new UploadSink(certificates);
        server->moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(server, [this] { server->listen(QHostAddress::LocalHost, 0); port = server->serverPort(); },
                                  Qt::BlockingQueuedConnection);
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificate(certificates.caCertificate());
        QSslConfiguration::setDefaultConfiguration(tls);
        installSessionContextSource(session);
        HttpClientManager::instance().setUserToken(QStringLiteral("bench-user-token"));
    }
    ~Sink()
    {
        QMetaObject::invokeMethod(server, [this] { delete server; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
};

Sink& sink()
{
    static Sink s;
    return s;
}

// A file of `bytes` written a mebibyte at a time.
QString writeFile(const QTemporaryDir& folder, const QString& name, qint64 bytes)
{
    const QString path = QDir(folder.path()).filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return {};
    }
    QByteArray block(1024 * 1024, '\0');
    for (qsizetype i = 0; i < block.size(); ++i) {
        block[i] = char('a' + i % 26);
    }
    for (qint64 left = bytes; left > 0; left -= block.size()) {
        out.write(block.constData(), std::min<qint64>(left, block.size()));
    }
    return path;
}

// The UI thread's longest gap between the ticks of a 1 ms timer, and the
// highest resident memory read at those ticks, while a task runs.
struct Watch {
    double worstGapMs = 0;
    qint64 peakKb = 0;
};

template <class T>
T watched(QCoro::Task<T>&& task, Watch& watch)
{
    QElapsedTimer since;
    since.start();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    int ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        watch.worstGapMs = std::max(watch.worstGapMs, double(since.nsecsElapsed()) / 1e6);
        since.restart();
        if (++ticks % 5 == 0) {
            watch.peakKb = std::max(watch.peakKb, bench::residentKb("VmRSS:"));
        }
    });
    tick.start();
    T result = bench::await(std::move(task));
    watch.peakKb = std::max(watch.peakKb, bench::residentKb("VmRSS:"));
    return result;
}

// Picks the file, holds it, and sends it as the answer.
struct UploadFlow {
    std::shared_ptr<HttpRestClient> client = std::make_shared<HttpRestClient>();
    std::shared_ptr<NotificationsRepositoryImpl> repository =
        std::make_shared<NotificationsRepositoryImpl>(std::make_shared<NotificationDataSourceImpl>(client));
    std::shared_ptr<UploadNotificationHandlerBloc> upload = makeHolder<UploadNotificationHandlerBloc>();

    QCoro::Task<bool> run(QString path)
    {
        upload->add(UploadNotificationHandlerEvents::Started{});
        upload->add(UploadNotificationHandlerEvents::SetFileUploadMax{512 * 1024});
        const IntakeResult intake = co_await intakeFiles({candidateFromPicked(path)}, {});
        std::vector<FileValue> files;
        for (const IntakeResult::Accepted& accepted : intake.accepted) {
            files.push_back(FileValue{.size = accepted.file.size,
                                      .file = SelectedFile{.path = accepted.file.path.value_or(QString()),
                                                           .name = accepted.file.name,
                                                           .size = accepted.file.size},
                                      .withinLimit = false,
                                      .hash = accepted.identity});
        }
        upload->add(UploadNotificationHandlerEvents::AddFile{std::move(files)});
        while (!upload->state().loaded || upload->state().files.empty()) {
            co_await qCoro(upload.get(), &BlocBase::stateChanged);
        }
        SendNotificationResponseParams params{.markAsRead = false,
                                              .url = QStringLiteral("/api/notifications/answers/upload"),
                                              .body = Json{{"request_id", 41}},
                                              .files = {}};
        for (const FileValue& held : upload->state().files) {
            if (held.withinLimit) {
                params.files.emplace_back(QStringLiteral("documents[]"), UploadFile{held.file.path});
            }
        }
        const Result<Json> answer = co_await repository->sendResponse(std::move(params));
        co_return answer.isSuccess();
    }
};

} // namespace
} // namespace zarvo

using namespace zarvo;

// One iteration: a 200 MB file picked, held and uploaded. The process is
// warmed first by the same flow over a 1 MB file (TLS session, the client's
// buffers, the worker pool).
static void BM_NotificationUpload200MB(benchmark::State& state)
{
    sink();
    QTemporaryDir folder;
    const QString small = writeFile(folder, QStringLiteral("warm.bin"), 1024 * 1024);
    const QString large = writeFile(folder, QStringLiteral("scan.bin"), kFileBytes);
    if (small.isEmpty() || large.isEmpty()) {
        state.SkipWithError("could not write the files to upload");
        return;
    }
    UploadFlow flow;
    Watch warm;
    if (!watched(flow.run(small), warm)) {
        state.SkipWithError("the warming upload failed");
        return;
    }
    double worstRiseMb = 0;
    double worstGapMs = 0;
    qint64 sent = 0;
    for (auto _ : state) {
        const qint64 before = sink().server->bodyBytes.load();
        const qint64 baseKb = bench::residentKb("VmRSS:");
        Watch watch;
        const bool ok = watched(flow.run(large), watch);
        if (!ok) {
            state.SkipWithError("the upload failed");
            return;
        }
        sent = sink().server->bodyBytes.load() - before;
        worstRiseMb = std::max(worstRiseMb, double(watch.peakKb - baseKb) / 1024.0);
        worstGapMs = std::max(worstGapMs, watch.worstGapMs);
    }
    if (sent < kFileBytes) {
        state.SkipWithError("the sink read less than the file");
        return;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileBytes);
    state.counters["memory_rise_mb"] = worstRiseMb;
    state.counters["memory_limit_mb"] = kMemoryGoalMb;
    state.counters["worst_stall_ms"] = worstGapMs;
    state.counters["stall_limit_ms"] = kStallGoalMs;
    state.counters["over_limit"] = (worstRiseMb >= kMemoryGoalMb || worstGapMs > kStallGoalMs) ? 1 : 0;
    state.counters["body_mb"] = double(sent) / (1024.0 * 1024.0);
}
BENCHMARK(BM_NotificationUpload200MB)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
