#pragma once

#include "features/till/domain/entities/catalog_entities.h"
#include "core/state/live_feed.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

using PosCategoriesFeed = LiveFeed<std::vector<PosCategoryEntity>>;
using PosItemsFeed = LiveFeed<PosItemList>;

// The till's catalogue as the device holds it: live lists of categories and
// items (never an item of a type the tenant hides from the till) and the
// scanned-code lookup. Nothing here reaches the network.
class PosCatalogRepository {
public:
    virtual ~PosCatalogRepository() = default;

    // Active categories without a parent, by name.
    [[nodiscard]] virtual std::shared_ptr<PosCategoriesFeed> watchRootCategories() = 0;
    // Active children of a category, by name.
    [[nodiscard]] virtual std::shared_ptr<PosCategoriesFeed> watchSubcategories(qint64 categoryId) = 0;
    // Active items of a category, or of the whole catalogue for none.
    [[nodiscard]] virtual std::shared_ptr<PosItemsFeed> watchItemsByCategory(std::optional<qint64> categoryId) = 0;
    // Active items whose name (in any language), SKU or barcode holds the
    // text, any letter case; at most 50.
    [[nodiscard]] virtual std::shared_ptr<PosItemsFeed> searchItems(QString text) = 0;
    // The same match within a category, without a cap.
    [[nodiscard]] virtual std::shared_ptr<PosItemsFeed> searchItemsInCategory(QString text, qint64 categoryId) = 0;
    // The item whose barcode, standard code or SKU is exactly the code,
    // inactive ones included; database errors reach the caller.
    virtual QCoro::Task<std::optional<PosItemEntity>> findByBarcode(QString code) = 0;
};

} // namespace zarvo
