#pragma once

// The state of a list loaded from the back-end page by page: idle, loading,
// loaded (items, page meta, loading-more flag) or failed. Immutable; a
// change makes a new value.

#include "core/error/failure.h"

#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace zarvo {

// What came back with a page.
struct PageMeta {
    bool hasMore = false;
    std::optional<int> currentPage;
    std::optional<QString> nextCursor;
    std::optional<QString> nextPageUrl;
    std::optional<int> total;
    bool operator==(const PageMeta&) const = default;
};

template <class T>
struct Paginated {
    std::vector<T> items;
    PageMeta meta;
};

template <class T>
class PagedAsync {
public:
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    struct Loading {
        bool operator==(const Loading&) const = default;
    };
    struct Loaded {
        std::vector<T> items;
        PageMeta meta;
        bool isLoadingMore = false;
        bool operator==(const Loaded&) const = default;
    };
    struct Error {
        Failure failure;
        bool operator==(const Error&) const = default;
    };

    PagedAsync() : m_value(Idle{}) {}
    static PagedAsync idle() { return PagedAsync(Idle{}); }
    static PagedAsync loading() { return PagedAsync(Loading{}); }
    static PagedAsync loaded(std::vector<T> items, PageMeta meta, bool isLoadingMore = false)
    {
        return PagedAsync(Loaded{std::move(items), std::move(meta), isLoadingMore});
    }
    static PagedAsync error(Failure failure) { return PagedAsync(Error{std::move(failure)}); }

    [[nodiscard]] bool isIdle() const { return std::holds_alternative<Idle>(m_value); }
    [[nodiscard]] bool isLoading() const { return std::holds_alternative<Loading>(m_value); }
    [[nodiscard]] bool isLoaded() const { return std::holds_alternative<Loaded>(m_value); }
    [[nodiscard]] const Loaded* loadedState() const { return std::get_if<Loaded>(&m_value); }
    [[nodiscard]] const Error* errorState() const { return std::get_if<Error>(&m_value); }
    [[nodiscard]] std::vector<T> itemsOrEmpty() const { return isLoaded() ? loadedState()->items : std::vector<T>{}; }
    [[nodiscard]] bool isLoadingMore() const { return isLoaded() && loadedState()->isLoadingMore; }
    [[nodiscard]] bool hasReachedMax() const { return isLoaded() && !loadedState()->meta.hasMore; }
    [[nodiscard]] bool canLoadMore() const { return isLoaded() && !loadedState()->isLoadingMore && loadedState()->meta.hasMore; }
    [[nodiscard]] std::optional<PageMeta> meta() const
    {
        return isLoaded() ? std::optional<PageMeta>(loadedState()->meta) : std::nullopt;
    }
    [[nodiscard]] std::optional<Failure> failure() const
    {
        return errorState() ? std::optional<Failure>(errorState()->failure) : std::nullopt;
    }
    [[nodiscard]] const std::variant<Idle, Loading, Loaded, Error>& value() const { return m_value; }

    bool operator==(const PagedAsync&) const = default;

private:
    template <class V>
    explicit PagedAsync(V value) : m_value(std::move(value)) {}
    std::variant<Idle, Loading, Loaded, Error> m_value;
};

} // namespace zarvo
