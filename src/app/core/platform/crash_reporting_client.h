#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

namespace zarvo {

struct CrashException {
    QString type;
    QString value;
    std::optional<QString> stackTrace;
};

// An event the crash-reporting client is about to send. It never carries
// request bodies or headers: at most the method and path of a request.
struct CrashEvent {
    std::optional<QString> message;
    std::vector<CrashException> exceptions;
    std::optional<int> responseStatusCode;
    std::optional<QString> requestMethod;
    std::optional<QString> requestPath;
    QString level;
    QString environment;
};

struct CrashHint {};

// A step of the trail that leads up to later events.
struct CrashBreadcrumb {
    QString category;
    QString message;
};

// A named group of values sent with one event.
struct CrashContext {
    QString name;
    QVariantMap values;
};

struct CrashClientOptions {
    QString dsn;
    QString environment;
    double tracesSampleRate = 0.0;
    // Every event passes here before it is sent; nullopt drops it.
    std::function<std::optional<CrashEvent>(CrashEvent, const CrashHint&)> beforeSend;
};

// The crash-reporting service's client library.
class CrashReportingClient {
public:
    virtual ~CrashReportingClient() = default;
    virtual void init(const CrashClientOptions& options) = 0;
    virtual void captureMessage(const QString& message) = 0;
    virtual void captureException(const CrashException& exception) = 0;
    // Clients without a breadcrumb trail drop it.
    virtual void addBreadcrumb(const CrashBreadcrumb&) {}
    // Clients without contexts send the exception alone.
    virtual void captureExceptionWithContext(const CrashException& exception, const CrashContext&)
    {
        captureException(exception);
    }
};

// The client used while no crash-reporting service is linked in: it accepts
// everything and sends nothing.
class NoopCrashReportingClient final : public CrashReportingClient {
public:
    void init(const CrashClientOptions&) override {}
    void captureMessage(const QString&) override {}
    void captureException(const CrashException&) override {}
};

} // namespace zarvo
