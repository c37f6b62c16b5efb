#pragma once

// The option fetcher of back-end-described filter fields, over the REST
// client. The described address is outside input: only a relative path, or
// an https address on this session's own back-end host, is ever called, and
// only its path is taken; the page and the search go as query parameters.
// A next-page address in the answer only says that more pages exist; it is
// never followed.

#include "ui/dynamic_form/dynamic_filter_models.h"

#include <QString>
#include <optional>

namespace zarvo {

class HttpRestClient;

// The route a described address may be called on: its path, and the tenant
// whose host it names (none for a relative path). None when the address is
// anywhere else.
struct OptionsRoute {
    QString path;
    std::optional<QString> tenant;
    bool operator==(const OptionsRoute&) const = default;
};
[[nodiscard]] std::optional<OptionsRoute> safeOptionsRoute(const QString& describedUrl);

// Reads a page of options from an answer's payload (items under the
// remote's items path, else "data", else "data"."data"; at most 200).
[[nodiscard]] RemoteOptionsPage parseOptionsPage(const Json& payload, const DynamicFilterRemote& remote);

// The fetcher; throws ClientException (nothing sent) for an address it will
// not call, and passes transport failures on.
[[nodiscard]] RemoteOptionsFetcher restRemoteOptionsFetcher(HttpRestClient& client);
[[nodiscard]] QCoro::Task<RemoteOptionsPage> fetchRemoteOptions(HttpRestClient& client, DynamicFilterRemote remote,
                                                                int page, QString search);

} // namespace zarvo
