/*
 * Builds the pickers' fetchers as layers: the kit's fetcher loads a page, the next layer rewrites
 * labels from each option's raw JSON, and the driver layer appends the order count. The order
 * matters, because rewriting the labels after the count was added would overwrite it.
 */
#include "features/orders_management/data/orders_options_fetchers.h"

#include "core/error/bilingual_text.h"
#include "core/helpers/json_reader.h"
#include "core/networking/remote_options_fetcher.h"

namespace zarvo {

QList<DynamicFilterOption> normalizeBilingualNames(QList<DynamicFilterOption> options)
{
    for (DynamicFilterOption& option : options) {
        // An option without a raw object keeps the labels it came with.
        if (!option.raw || !option.raw->is_object()) {
            continue;
        }
        const auto name = option.raw->find("name");
        if (name == option.raw->end() || !name->is_object()) {
            continue;
        }
        const auto en = json_reader::textOf(*name, "en");
        const auto ar = json_reader::textOf(*name, "ar");
        // If neither language is present, the English label stays as it was but the Arabic one is
        // cleared.
        option.labelEn = en ? *en : (ar ? *ar : option.labelEn);
        option.labelAr = ar ? ar : en;
    }
    return options;
}

DynamicFilterOption withBusyCount(DynamicFilterOption option)
{
    if (!option.raw || !option.raw->is_object()) {
        return option;
    }
    const auto count = option.raw->find("total_count");
    // A count sent as text, such as "4", adds nothing.
    if (count == option.raw->end() || !count->is_number()) {
        return option;
    }
    const QString suffix = QStringLiteral(" · ") + jsonAsText(*count);
    option.labelEn += suffix;
    // A missing Arabic label stays missing, rather than becoming a bare count.
    if (option.labelAr) {
        *option.labelAr += suffix;
    }
    return option;
}

RemoteOptionsFetcher ordersOptionsFetcher(HttpRestClient& client)
{
    RemoteOptionsFetcher base = restRemoteOptionsFetcher(client);
    return [base](const DynamicFilterRemote& remote, int page, const QString& search) -> QCoro::Task<RemoteOptionsPage> {
        // Copied before the first wait: the call outlives nothing of the fetcher.
        const RemoteOptionsFetcher fetch = base;
        const DynamicFilterRemote asked = remote;
        const QString text = search;
        RemoteOptionsPage result = co_await fetch(asked, page, text);
        result.items = normalizeBilingualNames(std::move(result.items));
        co_return result;
    };
}

RemoteOptionsFetcher driverCountsOptionsFetcher(HttpRestClient& client)
{
    RemoteOptionsFetcher orders = ordersOptionsFetcher(client);
    return [orders](const DynamicFilterRemote& remote, int page, const QString& search) -> QCoro::Task<RemoteOptionsPage> {
        // Copied for the same reason as in ordersOptionsFetcher: the capture and the reference
        // parameters may be gone when the coroutine resumes.
        const RemoteOptionsFetcher fetch = orders;
        const DynamicFilterRemote asked = remote;
        const QString text = search;
        RemoteOptionsPage result = co_await fetch(asked, page, text);
        for (DynamicFilterOption& option : result.items) {
            // Runs once per loaded option; a second run would append the count again.
            option = withBusyCount(std::move(option));
        }
        co_return result;
    };
}

} // namespace zarvo
