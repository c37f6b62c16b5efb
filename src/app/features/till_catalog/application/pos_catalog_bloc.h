#pragma once

#include "core/state/bloc.h"
#include "features/till_catalog/application/feed_subscription.h"
#include "features/till/domain/entities/catalog_entities.h"

#include <QString>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace zarvo {

class WatchCatalogUseCase;

// What the till's catalogue pane shows: the root categories (the browsed
// one carrying the subcategories delivered for it), the items of the current
// selection or search, the selection and the search text (lowered, not
// trimmed; empty: no search).
struct PosCatalogState {
    std::vector<PosCategoryEntity> categories;
    PosItemList items;
    std::optional<qint64> selectedCategoryId;
    std::optional<qint64> selectedSubcategoryId;
    QString searchQuery;

    friend bool operator==(const PosCatalogState&, const PosCatalogState&) = default;
    [[nodiscard]] QString toString() const;
};

// Text forms read "PosCatalogEvent.searched(query: ab)".
namespace PosCatalogEvents {

#define ZARVO_CATALOG_EVENT_COMMON(Name)                                                                                \
    friend bool operator==(const Name&, const Name&) = default;                                                       \
    [[nodiscard]] QString toString() const;

struct Started {
    ZARVO_CATALOG_EVENT_COMMON(Started)
};
struct CategoriesUpdated {
    std::vector<PosCategoryEntity> categories;
    ZARVO_CATALOG_EVENT_COMMON(CategoriesUpdated)
};
struct SubcategoriesUpdated {
    std::vector<PosCategoryEntity> subcategories;
    qint64 categoryID = 0;
    ZARVO_CATALOG_EVENT_COMMON(SubcategoriesUpdated)
};
struct ItemsUpdated {
    PosItemList items;
    ZARVO_CATALOG_EVENT_COMMON(ItemsUpdated)
};
struct CategorySelected {
    std::optional<qint64> categoryId{};
    ZARVO_CATALOG_EVENT_COMMON(CategorySelected)
};
struct SubcategorySelected {
    std::optional<qint64> categoryId{};
    ZARVO_CATALOG_EVENT_COMMON(SubcategorySelected)
};
struct Searched {
    QString query;
    ZARVO_CATALOG_EVENT_COMMON(Searched)
};
struct SearchCleared {
    ZARVO_CATALOG_EVENT_COMMON(SearchCleared)
};
struct RestoredFromTab {
    std::optional<qint64> selectedCategoryId{};
    std::optional<qint64> selectedSubcategoryId{};
    QString searchQuery;
    std::optional<qint64> preSearchCategoryId{};
    std::optional<qint64> preSearchSubCategoryId{};
    ZARVO_CATALOG_EVENT_COMMON(RestoredFromTab)
};

#undef ZARVO_CATALOG_EVENT_COMMON

} // namespace PosCatalogEvents

using PosCatalogEvent =
    std::variant<PosCatalogEvents::Started, PosCatalogEvents::CategoriesUpdated, PosCatalogEvents::SubcategoriesUpdated,
                 PosCatalogEvents::ItemsUpdated, PosCatalogEvents::CategorySelected,
                 PosCatalogEvents::SubcategorySelected, PosCatalogEvents::Searched, PosCatalogEvents::SearchCleared,
                 PosCatalogEvents::RestoredFromTab>;

ZARVO_EXTERN_BLOC(PosCatalogState, PosCatalogEvent);

// The till's one catalogue holder, for the whole run (a sign-out or tenant
// switch changes the catalogue it watches, not the holder). Every list comes
// from a live query of the device's catalogue; the queries' emissions come
// back as events, so data and the cashier's actions take turns in one queue
// per kind. At most one item query is open: opening another ends it.
class PosCatalogBloc final : public Bloc<PosCatalogState, PosCatalogEvent> {
    Q_OBJECT
public:
    // Made with makeHolder<PosCatalogBloc>(…).
    explicit PosCatalogBloc(std::shared_ptr<WatchCatalogUseCase> catalog);
    ~PosCatalogBloc() override;

    // The selection saved when the running search began.
    [[nodiscard]] std::optional<qint64> preSearchCategoryId() const { return m_preSearchCategoryId; }
    [[nodiscard]] std::optional<qint64> preSearchSubCategoryId() const { return m_preSearchSubCategoryId; }

    // A stored catalogue text (the JSON of an object of texts by language
    // code, or plain text) in one language: that language's member, else
    // the English one, else ""; a number as its decimal text. Anything that
    // is not such an object comes back unchanged.
    [[nodiscard]] static QString displayName(const QString& stored, const QString& languageCode);

    void close() override;

private:
    using E = Emitter<PosCatalogState>;

    void onStarted(PosCatalogEvents::Started event, E& emit);
    void onCategoriesUpdated(PosCatalogEvents::CategoriesUpdated event, E& emit);
    void onSubcategoriesUpdated(PosCatalogEvents::SubcategoriesUpdated event, E& emit);
    void onItemsUpdated(PosCatalogEvents::ItemsUpdated event, E& emit);
    void onCategorySelected(PosCatalogEvents::CategorySelected event, E& emit);
    void onSubcategorySelected(PosCatalogEvents::SubcategorySelected event, E& emit);
    void onSearched(PosCatalogEvents::Searched event, E& emit);
    void onSearchCleared(PosCatalogEvents::SearchCleared event, E& emit);
    void onRestoredFromTab(PosCatalogEvents::RestoredFromTab event, E& emit);

    // The item query of a selection and search (the subcategory before the
    // category; the whole catalogue for neither).
    void openItems(std::optional<qint64> category, std::optional<qint64> subcategory, const QString& query);
    void openAllItems();
    void openSubcategories(qint64 categoryId);
    void openRootCategories();

    std::shared_ptr<WatchCatalogUseCase> m_catalog;
    FeedSubscription<std::vector<PosCategoryEntity>> m_rootCategories;
    FeedSubscription<std::vector<PosCategoryEntity>> m_subcategories;
    FeedSubscription<PosItemList> m_items;
    std::optional<qint64> m_preSearchCategoryId;
    std::optional<qint64> m_preSearchSubCategoryId;
    bool m_started = false;
};

} // namespace zarvo
