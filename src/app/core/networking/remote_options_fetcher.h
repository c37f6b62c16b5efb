#pragma once

// The option fetcher of back-end-described filter fields, over the REST
// client: the data side of the filter controls, which receive it as a
// RemoteOptionsFetcher. The described address is outside input: only a
// relative path, or an https address on the active tenant's own host, is
// ever called, and only its path is taken, resolved against the active
// tenant; the page and the search go as query parameters. The host of
// another tenant, even one the user belongs to, is refused before anything
// is sent: the bearer token goes to the active tenant only. A next-page
// address in the answer only says that more pages exist; it is never
// followed.

#include "core/forms/dynamic_filter_models.h"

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
// not call (another host, or another tenant's), and passes transport
// failures on.
[[nodiscard]] RemoteOptionsFetcher restRemoteOptionsFetcher(HttpRestClient& client);
[[nodiscard]] QCoro::Task<RemoteOptionsPage> fetchRemoteOptions(HttpRestClient& client, DynamicFilterRemote remote,
                                                                int page, QString search);

} // namespace zarvo
