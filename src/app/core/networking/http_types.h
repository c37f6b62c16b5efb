#pragma once

#include "core/helpers/json.h"
#include "core/auth/token_source.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace zarvo {

class CancelToken;

// Limits every transfer has unless its request names others.
// A transfer during which no byte moves for this long fails as a receive
// time-out (a slow but moving download is not cut).
inline constexpr std::chrono::milliseconds kDefaultTransferTimeout{60'000};
// A JSON answer larger than this fails as too large.
inline constexpr qint64 kMaxResponseBytes = 32LL * 1024 * 1024;
// A downloaded file larger than this fails as too large.
inline constexpr qint64 kMaxDownloadBytes = 50LL * 1024 * 1024;

// A form, sent as multipart or, when `urlEncoded`, as
// application/x-www-form-urlencoded fields (which carries no files). The client
// adds `tenant` and `location_id` fields in place.
struct FormData {
    struct File {
        QString field;
        QString fileName;
        QString contentType;
        QByteArray bytes;
        // When set, the part's body is read from this file while the request
        // is sent (streamed, never held whole in memory) and `bytes` is
        // unused. A file that cannot be opened refuses the request before
        // anything is sent.
        QString path{};
    };
    std::vector<std::pair<QString, QString>> fields;
    std::vector<File> files;
    bool urlEncoded = false;

    [[nodiscard]] bool hasField(const QString& name) const;
    [[nodiscard]] std::optional<QString> field(const QString& name) const;
};

// A request body: none, JSON (any value; non-central calls need a map) or a form.
using RequestBody = std::variant<std::monostate, Json, std::shared_ptr<FormData>>;

// A bearer token the caller holds itself (the stored token of a source,
// read at the time of the call), sent in place of the one the manager
// would choose. The token rules of the client apply to it all the same.
struct ExplicitBearer {
    QString token;
    TokenSource source = TokenSource::none;
};

// The extras that travel with a request to the interceptors.
struct RequestExtras {
    bool useLocationToken = false;
    bool useUserToken = false;
    bool usePAT = false;
    std::optional<QString> accessToken{};
    bool skipSessionPolicy = false;
    std::optional<ExplicitBearer> bearer{};
    // Set by the interceptor.
    std::optional<TokenSource> usedToken{};
    qint64 startedAtMicros = 0;
};

struct RequestOptions {
    QString method = QStringLiteral("GET");
    QString path{};
    RequestBody body{};
    // Values are sent as their text; an array repeats its key once per element.
    std::optional<Json> queryParams{};
    QMap<QString, QString> headers{};
    std::optional<QString> tenantOverride{};
    bool injectLocationId = true;
    bool isCentral = false;
    bool skipSessionPolicy = false;
    bool useLocationToken = false;
    bool useUserToken = false;
    bool usePAT = false;
    std::optional<QString> accessToken{};
    std::optional<ExplicitBearer> bearer{};
    // None: kDefaultTransferTimeout.
    std::optional<std::chrono::milliseconds> transferTimeout{};
    // None: kMaxResponseBytes.
    std::optional<qint64> maxResponseBytes{};
    // The body is parsed on a pool thread whatever its size (else only a
    // long one is): for pages that come one after another, each short enough
    // to parse in place but together a stall the user would see.
    bool parseOffThread = false;
};

struct DownloadOptions {
    // None: kDefaultTransferTimeout.
    std::optional<std::chrono::milliseconds> transferTimeout{};
    qint64 maxBytes = kMaxDownloadBytes;
};

// A downloaded file, whole.
struct HttpDownload {
    // Where it came from in the end (after redirects).
    QUrl url;
    QString contentType;
    QByteArray bytes;
};

struct HttpResponse {
    int statusCode = 0;
    // The decoded body: JSON when it parses, else the text as a JSON string;
    // null for an empty body.
    Json data;
    bool isJson = false;
    QByteArray rawBody;
    QUrl url;
    QString method;
    TokenSource usedToken = TokenSource::none;
    QMap<QByteArray, QByteArray> headers;
};

} // namespace zarvo
