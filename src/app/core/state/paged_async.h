/*
 * Holds a paged list as one of four states and carries it from page to page. PagedFlow::loadPage
 * asks resolveNext what to request, emits a waiting state, awaits the caller's fetch, and emits
 * the new list or an error. The flow does not keep the list: the caller passes the latest state in
 * as `current`, and the next page is worked out from that state's meta. What the flow does keep is
 * a generation counter and an alive flag, shared with its running loads, which decide whether an
 * answer still counts.
 */
#pragma once

// The state of a list loaded page by page, and the procedure that loads the
// first or the next page into it.

#include "core/error/failure.h"
#include "core/helpers/async.h"
#include "core/logging/logged_error.h"
#include "core/state/page_request.h"
#include "core/state/page_meta.h"
#include "core/use_case/result.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

enum class PageMode { refresh, loadMore };

// The unqualified name of a type, for text forms.
template <class T>
QString itemTypeName()
{
    QString name = demangledTypeName(typeid(T).name());
    // For zarvo::Order the last "::" is at 5, so mid(7) leaves Order; a name without one is
    // returned whole.
    const int colons = name.lastIndexOf(QLatin1String("::"));
    return colons >= 0 ? name.mid(colons + 2) : name;
}

// An item's text: its toString() when it has one, else its number or text.
template <class T>
QString itemText(const T& item)
{
    if constexpr (requires { item.toString(); }) {
        return item.toString();
    } else if constexpr (std::is_same_v<T, QString>) {
        return item;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return QString::number(item);
    } else {
        // The value itself is lost here: such items all print as their type name.
        return itemTypeName<T>();
    }
}

// One page of results.
template <class T>
struct Paginated {
    std::vector<T> items;
    // May be null; the list then counts as complete, and no further page can be requested.
    PageMetaPtr meta;
};

// One of four states, set through the factories; a default-made one is idle. Data belongs to its
// state, so items and meta exist only while loaded and a failure only in error.
template <class T>
class PagedAsync {
public:
    using Items = std::vector<T>;
    struct Idle {};
    struct Loading {};
    struct Loaded {
        // Shared and never changed after it is made: copies of a state are cheap.
        std::shared_ptr<const Items> items;
        PageMetaPtr meta;
        // True while a further page is on its way: the earlier items stay in the state, and
        // canLoadMore and resolveNext turn down a second load-more.
        bool isLoadingMore = false;
    };
    struct Error {
        Failure failure;
    };

    PagedAsync() : m_state(Idle{}) {}
    static PagedAsync idle() { return PagedAsync(Idle{}); }
    static PagedAsync loading() { return PagedAsync(Loading{}); }
    static PagedAsync loaded(Items items, PageMetaPtr meta, bool isLoadingMore = false)
    {
        return PagedAsync(Loaded{std::make_shared<const Items>(std::move(items)), std::move(meta), isLoadingMore});
    }
    // Reuses an existing vector, so marking a list as loading more copies no items. The pointer
    // must not be null: the readers below dereference it unchecked.
    static PagedAsync loaded(std::shared_ptr<const Items> items, PageMetaPtr meta, bool isLoadingMore)
    {
        return PagedAsync(Loaded{std::move(items), std::move(meta), isLoadingMore});
    }
    static PagedAsync error(Failure failure) { return PagedAsync(Error{std::move(failure)}); }

    [[nodiscard]] bool isIdle() const { return std::holds_alternative<Idle>(m_state); }
    [[nodiscard]] bool isLoading() const { return std::holds_alternative<Loading>(m_state); }
    [[nodiscard]] bool isLoaded() const { return std::holds_alternative<Loaded>(m_state); }
    [[nodiscard]] bool isError() const { return std::holds_alternative<Error>(m_state); }
    [[nodiscard]] const Loaded* asLoaded() const { return std::get_if<Loaded>(&m_state); }

    // The items of a loaded list; otherwise a new empty list.
    [[nodiscard]] Items itemsOrEmpty() const { return asLoaded() ? *asLoaded()->items : Items{}; }
    // Like itemsOrEmpty, but without copying the vector, and the caller's pointer keeps the items
    // alive after the state is replaced.
    [[nodiscard]] std::shared_ptr<const Items> sharedItems() const
    {
        return asLoaded() ? asLoaded()->items : std::make_shared<const Items>();
    }
    [[nodiscard]] bool isLoadingMore() const { return asLoaded() && asLoaded()->isLoadingMore; }
    // Not the opposite of canLoadMore: while a load-more runs with pages left, both are false, as
    // they are in the idle, loading and error states.
    [[nodiscard]] bool hasReachedMax() const { return asLoaded() && !(asLoaded()->meta && asLoaded()->meta->hasMore()); }
    [[nodiscard]] bool canLoadMore() const
    {
        return asLoaded() && !asLoaded()->isLoadingMore && asLoaded()->meta && asLoaded()->meta->hasMore();
    }
    [[nodiscard]] PageMetaPtr meta() const { return asLoaded() ? asLoaded()->meta : nullptr; }
    [[nodiscard]] std::optional<Failure> failure() const
    {
        if (const auto* e = std::get_if<Error>(&m_state)) {
            return e->failure;
        }
        return std::nullopt;
    }

    // Calls just the function for the current state. That one must be set, since calling an empty
    // std::function throws.
    template <class R>
    R when(const std::function<R()>& idle, const std::function<R()>& loading,
           const std::function<R(const Items&, const PageMetaPtr&, bool)>& loaded,
           const std::function<R(const Failure&)>& error) const
    {
        if (isIdle()) {
            return idle();
        }
        if (isLoading()) {
            return loading();
        }
        if (const auto* l = asLoaded()) {
            return loaded(*l->items, l->meta, l->isLoadingMore);
        }
        // The other three states have returned above, so std::get is sure to find an Error.
        return error(std::get<Error>(m_state).failure);
    }

    bool operator==(const PagedAsync& other) const
    {
        // From here on both sides hold the same alternative, which the dereference and the
        // std::get on `other` rely on.
        if (m_state.index() != other.m_state.index()) {
            return false;
        }
        if (const auto* a = asLoaded()) {
            const Loaded& b = *other.asLoaded();
            // The cheap tests run first, and two states sharing one vector are equal without a
            // look at the items.
            return a->isLoadingMore == b.isLoadingMore && sameMeta(a->meta, b.meta)
                && (a->items == b.items || *a->items == *b.items);
        }
        if (const auto* e = std::get_if<Error>(&m_state)) {
            return e->failure == std::get<Error>(other.m_state).failure;
        }
        // Idle and loading carry no data, so the same state is enough.
        return true;
    }

    // The text form; with `maxUnits`, the items stop once the text is that
    // long, so a long list is never written out whole for a cut text.
    [[nodiscard]] QString toString(std::optional<int> maxUnits = std::nullopt) const
    {
        const QString prefix = QStringLiteral("PagedAsync<") + itemTypeName<T>() + QStringLiteral(">.");
        if (isIdle()) {
            return prefix + QStringLiteral("idle()");
        }
        if (isLoading()) {
            return prefix + QStringLiteral("loading()");
        }
        if (const auto* e = std::get_if<Error>(&m_state)) {
            return prefix + QStringLiteral("error(failure: ") + e->failure.toString() + QStringLiteral(")");
        }
        const Loaded& l = *asLoaded();
        QString text = prefix + QStringLiteral("loaded(items: [");
        bool firstItem = true;
        for (const T& item : *l.items) {
            if (maxUnits && text.size() > *maxUnits) {
                text += QStringLiteral(", …");
                break;
            }
            if (!firstItem) {
                text += QStringLiteral(", ");
            }
            firstItem = false;
            text += itemText(item);
        }
        text += QStringLiteral("], meta: ") + (l.meta ? l.meta->toString() : QStringLiteral("null"))
            + QStringLiteral(", isLoadingMore: ") + (l.isLoadingMore ? QStringLiteral("true") : QStringLiteral("false"))
            + QStringLiteral(")");
        // The loop stops only after the limit is passed, and one item can be long, so the exact
        // length is set here.
        return maxUnits ? text.left(*maxUnits) : text;
    }

private:
    using State = std::variant<Idle, Loading, Loaded, Error>;
    explicit PagedAsync(State state) : m_state(std::move(state)) {}
    State m_state;
};

// A paged list with the search and filters that produced it.
template <class T>
struct PagedSlice {
    PagedAsync<T> list;
    QString search;
    Json filters = Json::object();

    // An argument left out keeps the slice's value, while a set but empty one replaces it: passing
    // QString() clears the search.
    [[nodiscard]] PagedSlice copyWith(std::optional<PagedAsync<T>> newList, std::optional<QString> newSearch = {},
                                      std::optional<Json> newFilters = {}) const
    {
        return PagedSlice{newList ? *newList : list, newSearch ? *newSearch : search,
                          newFilters ? *newFilters : filters};
    }
    bool operator==(const PagedSlice& other) const
    {
        return list == other.list && search == other.search && filters == other.filters;
    }
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("PagedSlice<") + itemTypeName<T>() + QStringLiteral(">(list: ") + list.toString()
            + QStringLiteral(", search: ") + search + QStringLiteral(", filters: ")
            + QString::fromStdString(filters.dump()) + QStringLiteral(")");
    }
};

// The request for the next page of `current`, or none when nothing is to
// be loaded.
template <class T>
std::optional<PageRequest> resolveNext(const PagedAsync<T>& current, PageMode mode, int perPage,
                                       Json filters = Json::object(), QString search = {})
{
    PageRequest request;
    request.perPage = perPage;
    request.search = std::move(search);
    request.filters = std::move(filters);
    // `current` plays no part in a refresh, so it goes through even after an error or during
    // another load.
    if (mode == PageMode::refresh) {
        request.page = 1;
        return request;
    }
    const auto* loaded = current.asLoaded();
    // The same conditions as canLoadMore; the two must change together. An idle or failed list
    // gets its first page by a refresh, not by loadMore.
    if (!loaded || loaded->isLoadingMore || !loaded->meta || !loaded->meta->hasMore()) {
        return std::nullopt;
    }
    const PageMeta& meta = *loaded->meta;
    // An address wins over a cursor, and a cursor over a page number. The page goes along with the
    // address: after page 3 it is 4, and for a meta without a number it is 0 + 1 = 1.
    if (const std::optional<QString> url = meta.nextPageUrl()) {
        request.page = meta.currentPage().value_or(0) + 1;
        request.nextPageUrl = url;
        return request;
    }
    // The page stays unset, so toQueryParams sends the cursor without a page number.
    if (const std::optional<QString> cursor = meta.nextCursor()) {
        request.cursor = cursor;
        return request;
    }
    if (const std::optional<int> page = meta.currentPage()) {
        request.page = *page + 1;
        return request;
    }
    // Reached when the meta claims more but gives no way there, such as has_more_pages true with a
    // null next_cursor.
    return std::nullopt;
}

// Loads pages into one list. A page that answers after a later request of
// the same list (a load-more overtaken by a refresh) is dropped, and nothing
// is emitted once the flow is gone.
template <class T>
class PagedFlow {
public:
    using Fetch = std::function<QCoro::Task<Result<Paginated<T>>>(PageRequest)>;
    using Emit = std::function<void(PagedAsync<T>)>;

    PagedFlow() : m_shared(std::make_shared<Shared>()) {}
    // Loads still awaiting their fetch hold Shared too, and read this flag before they emit.
    ~PagedFlow() { m_shared->alive = false; }
    // A copy would share m_shared, and the first of the two destroyed would silence both.
    PagedFlow(const PagedFlow&) = delete;
    PagedFlow& operator=(const PagedFlow&) = delete;

    // The parameters are taken by value because the coroutine uses them after its await, when the
    // caller's own objects may be gone.
    QCoro::Task<void> loadPage(PagedAsync<T> current, Fetch fetch, Json filters, PageMode mode, Emit emit,
                               int perPage, QString search = {})
    {
        const std::optional<PageRequest> request = resolveNext(current, mode, perPage, std::move(filters), search);
        // Returns before the generation is raised, so a load-more that is turned down leaves a
        // running load valid.
        if (!request) {
            co_return;
        }
        // The page number alone cannot tell: after a UrlMeta the next request has page 1 with an
        // address, and a cursor request has no page. A refresh has page 1 and neither, so it
        // replaces the list instead of adding to it.
        const bool laterPage = (request->page && *request->page != 1) || request->cursor || request->nextPageUrl;
        if (laterPage) {
            if (const auto* loaded = current.asLoaded()) {
                emit(PagedAsync<T>::loaded(loaded->items, loaded->meta, true));
            } else {
                emit(current);
            }
        } else {
            emit(PagedAsync<T>::loading());
        }
        // The new page is appended to the items of the caller's snapshot, whatever is emitted
        // during the wait.
        const std::shared_ptr<const typename PagedAsync<T>::Items> kept = current.sharedItems();
        // The flow may be destroyed during the await, so the code after it must use this pointer
        // and not m_shared.
        const std::shared_ptr<Shared> shared = m_shared;
        // Each accepted request takes a new number. If a load-more holds 4 and a refresh then
        // takes 5, the load-more's answer finds 5 instead of 4 and is dropped.
        const int generation = ++shared->generation;
        std::optional<Result<Paginated<T>>> outcome;
        try {
            outcome.emplace(co_await fetch(*request));
        } catch (...) {
            // A thrown error becomes a Failure, so it takes the same path below as one the fetch
            // returns.
            outcome.emplace(Failure::fromException(std::current_exception()));
        }
        // Has to stay ahead of every emit below, since what `emit` refers to may have gone with
        // the flow.
        if (!shared->alive || shared->generation != generation) {
            co_return;
        }
        if (outcome->isFailure()) {
            // A failed load-more ends here too, and the error state holds no items: a caller that
            // wants the earlier ones must keep them itself.
            emit(PagedAsync<T>::error(outcome->failure()));
            co_return;
        }
        Paginated<T>& page = outcome->value();
        if (!laterPage) {
            emit(PagedAsync<T>::loaded(std::move(page.items), page.meta, false));
            co_return;
        }
        typename PagedAsync<T>::Items items;
        // `kept` is const and may be shared with states already emitted, so the joined list is a
        // new vector. With 30 items kept and 15 new, room for 45 is made once; the old are copied,
        // the new moved.
        items.reserve(kept->size() + page.items.size());
        items.insert(items.end(), kept->begin(), kept->end());
        std::move(page.items.begin(), page.items.end(), std::back_inserter(items));
        // The new page's meta replaces the old one, so the next loadMore continues from here.
        emit(PagedAsync<T>::loaded(std::move(items), page.meta, false));
    }

    // The same over a slice: 15 a page, the slice's own search and filters.
    QCoro::Task<void> loadSlice(PagedSlice<T> slice, Fetch fetch, PageMode mode,
                                std::function<void(PagedSlice<T>)> emit)
    {
        // Each emitted list is put into this copy, so it carries the search and filters the load
        // was started with.
        const PagedSlice<T> base = slice;
        co_await loadPage(
            slice.list, std::move(fetch), slice.filters, mode,
            [base, emit = std::move(emit)](PagedAsync<T> list) { emit(base.copyWith(std::move(list))); }, 15,
            slice.search);
    }

private:
    // Outlives the flow while a running load holds it. The fields are plain, without locking, so a
    // flow and its loads belong on one thread.
    struct Shared {
        int generation = 0;
        bool alive = true;
    };
    std::shared_ptr<Shared> m_shared;
};

} // namespace zarvo
