/*
 * Gathers the paged catalogue categories into one list, without repeated ids, by awaiting one page
 * after another.
 */
#include "features/orders_management/domain/orders_use_cases.h"

#include <algorithm>

namespace zarvo {

QCoro::Task<Result<std::vector<std::pair<qint64, BilingualText>>>> FetchCatalogCategoriesUseCase::operator()()
{
    using Categories = std::vector<std::pair<qint64, BilingualText>>;
    // Held across the waits: the use case may be let go meanwhile.
    const std::shared_ptr<OrdersRepository> repository = m_repository;
    // A failing page drops what was gathered before it, so callers never get a partial list with a
    // Failure.
    Categories categories;
    for (int page = 1; page <= kMaxPages; ++page) {
        Result<CatalogCategoryPage> result = co_await repository->fetchCatalogCategories(page);
        if (result.isFailure()) {
            co_return Result<Categories>(result.failure());
        }
        for (const auto& [id, name] : result.value().categories) {
            // An id met again keeps its place but takes the later name: (3, A), (5, B) followed by
            // (5, C), (7, D) gives (3, A), (5, C), (7, D).
            const auto known = std::find_if(categories.begin(), categories.end(),
                                            [id = id](const auto& entry) { return entry.first == id; });
            if (known != categories.end()) {
                known->second = name;
            } else {
                categories.emplace_back(id, name);
            }
        }
        if (!result.value().hasMore) {
            break;
        }
    }
    co_return Result<Categories>(std::move(categories));
}

} // namespace zarvo
