#pragma once

// The option fetchers of the orders pickers, over the kit's remote options
// fetcher (which calls only the active tenant's own routes and never follows
// a next-page address): names sent as {en, ar} read in both languages, and
// drivers show how many orders they carry.

#include "core/forms/dynamic_filter_models.h"

namespace zarvo {

class HttpRestClient;

[[nodiscard]] RemoteOptionsFetcher ordersOptionsFetcher(HttpRestClient& client);
[[nodiscard]] RemoteOptionsFetcher driverCountsOptionsFetcher(HttpRestClient& client);

// A raw "name" object gives the labels: English from "en" (else "ar"),
// Arabic from "ar" (else "en").
[[nodiscard]] QList<DynamicFilterOption> normalizeBilingualNames(QList<DynamicFilterOption> options);
// A numeric raw "total_count" is appended to the labels: "Ali · 4".
[[nodiscard]] DynamicFilterOption withBusyCount(DynamicFilterOption option);

} // namespace zarvo
