/*
 * Keeps the till's catalogue state in step with what is browsed or searched. Handlers write the
 * selection and query into the state and open the feeds that match; each feed delivers by adding
 * an event, whose handler then puts the data into the state. There is one slot each for root
 * categories, subcategories and items, so opening a feed ends the deliveries of the one before it
 * in that slot. A search saves the selection it began from, and clearing the search goes back to
 * it.
 */
#include "features/till_catalog/application/pos_catalog_bloc.h"

#include "core/helpers/json.h"
#include "core/helpers/json_reader.h"
#include "features/till_catalog/domain/watch_catalog_use_case.h"

#include <QStringList>

namespace zarvo {

namespace {

QString opt(const std::optional<qint64>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }

// Fields are joined inside the brackets, so "searched" with the query "tea" reads
// "PosCatalogEvent.searched(query: tea)", and an event with no fields still gets its brackets:
// "PosCatalogEvent.started()".
QString text(const QString& name, const QStringList& fields = {})
{
    return QStringLiteral("PosCatalogEvent.") + name + u'(' + fields.join(QStringLiteral(", ")) + u')';
}

QString named(const char* name, const QString& value) { return QString::fromLatin1(name) + QStringLiteral(": ") + value; }

// Lists by their size: a catalogue's items would fill the log.
QString countOf(qsizetype n, const char* what) { return QString::number(n) + u' ' + QString::fromLatin1(what); }

} // namespace

QString PosCatalogState::toString() const
{
    // All the values go into one arg() call, which fills the places in a single pass. With chained
    // calls, a search text such as "%1" could be taken for a place still to be filled.
    return QStringLiteral("PosCatalogState(categories: %1, items: %2, selectedCategoryId: %3, "
                          "selectedSubcategoryId: %4, searchQuery: %5)")
        .arg(countOf(qsizetype(categories.size()), "categories"), countOf(items.size(), "items"),
             opt(selectedCategoryId), opt(selectedSubcategoryId), searchQuery);
}

namespace PosCatalogEvents {

QString Started::toString() const { return text(QStringLiteral("started")); }
QString CategoriesUpdated::toString() const
{
    return text(QStringLiteral("categoriesUpdated"), {named("categories", countOf(qsizetype(categories.size()), "categories"))});
}
QString SubcategoriesUpdated::toString() const
{
    return text(QStringLiteral("subcategoriesUpdated"),
                {named("subcategories", countOf(qsizetype(subcategories.size()), "categories")),
                 named("categoryID", QString::number(categoryID))});
}
QString ItemsUpdated::toString() const
{
    return text(QStringLiteral("itemsUpdated"), {named("items", countOf(items.size(), "items"))});
}
QString CategorySelected::toString() const
{
    return text(QStringLiteral("categorySelected"), {named("categoryId", opt(categoryId))});
}
QString SubcategorySelected::toString() const
{
    return text(QStringLiteral("subcategorySelected"), {named("categoryId", opt(categoryId))});
}
QString Searched::toString() const { return text(QStringLiteral("searched"), {named("query", query)}); }
QString SearchCleared::toString() const { return text(QStringLiteral("searchCleared")); }
QString RestoredFromTab::toString() const
{
    return text(QStringLiteral("restoredFromTab"),
                {named("selectedCategoryId", opt(selectedCategoryId)), named("selectedSubcategoryId", opt(selectedSubcategoryId)),
                 named("searchQuery", searchQuery), named("preSearchCategoryId", opt(preSearchCategoryId)),
                 named("preSearchSubCategoryId", opt(preSearchSubCategoryId))});
}

} // namespace PosCatalogEvents

// Registers the handlers but opens no feed, so the state stays at its defaults until an event is
// handled. The root categories wait for Started.
PosCatalogBloc::PosCatalogBloc(std::shared_ptr<WatchCatalogUseCase> catalog)
    : Bloc(PosCatalogState{}), m_catalog(std::move(catalog))
{
    constexpr auto perKind = EventTransformer::perKind;
    on(&PosCatalogBloc::onStarted, perKind);
    on(&PosCatalogBloc::onCategoriesUpdated, perKind);
    on(&PosCatalogBloc::onSubcategoriesUpdated, perKind);
    on(&PosCatalogBloc::onItemsUpdated, perKind);
    on(&PosCatalogBloc::onCategorySelected, perKind);
    on(&PosCatalogBloc::onSubcategorySelected, perKind);
    on(&PosCatalogBloc::onSearched, perKind);
    on(&PosCatalogBloc::onSearchCleared, perKind);
    on(&PosCatalogBloc::onRestoredFromTab, perKind);
}

PosCatalogBloc::~PosCatalogBloc() = default;

// The feeds are dropped before the base class closes, so none of them can deliver into a bloc that
// is shutting down. The isClosed() checks in the callbacks guard the same rule from the other
// side.
void PosCatalogBloc::close()
{
    m_rootCategories.reset();
    m_subcategories.reset();
    m_items.reset();
    Bloc::close();
}

// A stored name is either plain text, returned unchanged, or a JSON object keyed by language code.
// With {"en": "Tea", "fr": "Thé"}, "fr" gives "Thé" and "de" falls back to "Tea"; an object with
// neither the asked language nor "en" gives an empty string.
QString PosCatalogBloc::displayName(const QString& stored, const QString& languageCode)
{
    const Json names = json_reader::parse(stored.toStdString());
    if (!names.is_object()) {
        return stored;
    }
    // Held in a local because c_str() points into it and must stay valid during the lookup below.
    const std::string code = languageCode.toStdString();
    return json_reader::textOf(names, code.c_str()).value_or(json_reader::textOf(names, "en").value_or(QString()));
}

// Picks the one items feed for a selection and query. The other handlers pass their values in
// explicitly, so the arguments decide the feed, not the state at the time of the call.
void PosCatalogBloc::openItems(std::optional<qint64> category, std::optional<qint64> subcategory, const QString& query)
{
    // The narrower choice wins: category 3 with subcategory 7 looks in 7, category 3 alone looks
    // in 3, and neither means no limit.
    const std::optional<qint64> scope = subcategory ? subcategory : category;
    std::shared_ptr<PosItemsFeed> feed;
    if (!query.isEmpty()) {
        feed = scope ? m_catalog->searchItemsInCategory(query, *scope) : m_catalog->searchItems(query);
    } else {
        feed = m_catalog->watchItemsByCategory(scope);
    }
    m_items.open(std::move(feed), [this](const PosItemList& items) {
        if (!isClosed()) {
            add(PosCatalogEvents::ItemsUpdated{items});
        }
    });
}

void PosCatalogBloc::openAllItems() { openItems(std::nullopt, std::nullopt, QString()); }

void PosCatalogBloc::openSubcategories(qint64 categoryId)
{
    // The id is captured with the callback and travels in the event, so a delivery is matched to
    // the category it was opened for, even if another one is selected by then.
    m_subcategories.open(m_catalog->watchSubcategories(categoryId),
                         [this, categoryId](const std::vector<PosCategoryEntity>& subcategories) {
                             if (!isClosed()) {
                                 add(PosCatalogEvents::SubcategoriesUpdated{subcategories, categoryId});
                             }
                         });
}

void PosCatalogBloc::openRootCategories()
{
    m_rootCategories.open(m_catalog->watchRootCategories(), [this](const std::vector<PosCategoryEntity>& categories) {
        if (!isClosed()) {
            add(PosCatalogEvents::CategoriesUpdated{categories});
        }
    });
}

void PosCatalogBloc::onStarted(PosCatalogEvents::Started, E&)
{
    // A till page opened again finds the selection and search it left: the
    // items shown are reopened for them, not for the whole catalogue.
    const PosCatalogState& now = state();
    openItems(now.selectedCategoryId, now.selectedSubcategoryId, now.searchQuery);
    // Checked before m_started is set below, so the first start never opens subcategories here; a
    // later one does when a category is being browsed without a search.
    if (m_started && now.selectedCategoryId && now.searchQuery.isEmpty()) {
        openSubcategories(*now.selectedCategoryId);
    }
    m_started = true;
    openRootCategories();
}

void PosCatalogBloc::onCategoriesUpdated(PosCatalogEvents::CategoriesUpdated event, E& emit)
{
    emit.update([&](PosCatalogState s) {
        s.categories = std::move(event.categories);
        return s;
    });
}

void PosCatalogBloc::onSubcategoriesUpdated(PosCatalogEvents::SubcategoriesUpdated event, E& emit)
{
    // Attaches the subcategories to their parent in the category list. If no category has that id,
    // the list stays as it was. The loop must stop at the match, since the event's list has been
    // moved out by then.
    emit.update([&](PosCatalogState s) {
        for (PosCategoryEntity& category : s.categories) {
            if (category.id == event.categoryID) {
                category = category.copyWith(std::move(event.subcategories));
                break;
            }
        }
        return s;
    });
}

void PosCatalogBloc::onItemsUpdated(PosCatalogEvents::ItemsUpdated event, E& emit)
{
    emit.update([&](PosCatalogState s) {
        s.items = std::move(event.items);
        return s;
    });
}

// The old subcategory belongs to the category being left, so it is cleared with the change. A
// running search is kept and narrowed to the new category; no category widens it to the whole
// catalogue again.
void PosCatalogBloc::onCategorySelected(PosCatalogEvents::CategorySelected event, E& emit)
{
    emit.update([&](PosCatalogState s) {
        s.selectedCategoryId = event.categoryId;
        s.selectedSubcategoryId.reset();
        return s;
    });
    const QString query = state().searchQuery;
    openItems(event.categoryId, std::nullopt, query);
    // Subcategories are loaded only when a category is browsed, not searched.
    if (event.categoryId && query.isEmpty()) {
        openSubcategories(*event.categoryId);
    }
}

// Clearing the subcategory falls back to the selected category: with category 3 selected, an empty
// id reopens the items of 3.
void PosCatalogBloc::onSubcategorySelected(PosCatalogEvents::SubcategorySelected event, E& emit)
{
    emit.update([&](PosCatalogState s) {
        s.selectedSubcategoryId = event.categoryId;
        return s;
    });
    openItems(state().selectedCategoryId, event.categoryId, state().searchQuery);
}

// Saving only while the stored query is empty matters because the selection is cleared below. With
// category 3 selected, typing "t" saves 3; on "te" the selection is already empty, and saving
// again would lose the 3.
void PosCatalogBloc::onSearched(PosCatalogEvents::Searched event, E& emit)
{
    if (state().searchQuery.isEmpty()) {
        // A search begins: later keystrokes keep the selection saved here.
        m_preSearchCategoryId = state().selectedCategoryId;
        m_preSearchSubCategoryId = state().selectedSubcategoryId;
    }
    emit.update([&](PosCatalogState s) {
        // The state holds the lower-case form: "Cola" is kept as "cola", and that is what a
        // category chosen during the search passes to openItems().
        s.searchQuery = event.query.toLower();
        s.selectedCategoryId.reset();
        s.selectedSubcategoryId.reset();
        return s;
    });
    // A search starts over the whole catalogue, with the text as typed.
    m_items.open(m_catalog->searchItems(event.query), [this](const PosItemList& items) {
        if (!isClosed()) {
            add(PosCatalogEvents::ItemsUpdated{items});
        }
    });
}

void PosCatalogBloc::onSearchCleared(PosCatalogEvents::SearchCleared, E& emit)
{
    // The saved category comes first, so 3 before the search wins over 5 picked during it; with
    // nothing saved, 5 stays. Both results are copied before the saved values are reset, which
    // leaves the next search to save afresh.
    const std::optional<qint64> category = m_preSearchCategoryId ? m_preSearchCategoryId : state().selectedCategoryId;
    const std::optional<qint64> subcategory =
        m_preSearchSubCategoryId ? m_preSearchSubCategoryId : state().selectedSubcategoryId;
    m_preSearchCategoryId.reset();
    m_preSearchSubCategoryId.reset();
    emit.update([&](PosCatalogState s) {
        s.selectedCategoryId = category;
        s.selectedSubcategoryId = subcategory;
        s.searchQuery.clear();
        return s;
    });
    openItems(category, subcategory, QString());
}

void PosCatalogBloc::onRestoredFromTab(PosCatalogEvents::RestoredFromTab event, E& emit)
{
    // Taken from the tab so that clearing a restored search returns to the category that search
    // began from.
    m_preSearchCategoryId = event.preSearchCategoryId;
    m_preSearchSubCategoryId.reset();
    emit.update([&](PosCatalogState s) {
        s.selectedCategoryId = event.selectedCategoryId;
        s.selectedSubcategoryId.reset();
        s.searchQuery = event.searchQuery;
        return s;
    });
    openItems(event.selectedCategoryId, std::nullopt, event.searchQuery);
}

ZARVO_BLOC_TEMPLATES(PosCatalogState, PosCatalogEvent);

} // namespace zarvo
