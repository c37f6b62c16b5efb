#pragma once

// The paging information that comes back with a page, and the two server
// pagination blocks.

#include "core/helpers/json.h"

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

namespace zarvo {

// A pagination block without one of its required keys (or with a key of
// the wrong type).
class PaginationDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PageMeta {
public:
    virtual ~PageMeta() = default;
    [[nodiscard]] virtual bool hasMore() const = 0;
    [[nodiscard]] virtual std::optional<int> currentPage() const = 0;
    [[nodiscard]] virtual std::optional<QString> nextCursor() const = 0;
    [[nodiscard]] virtual std::optional<QString> nextPageUrl() const = 0;
    [[nodiscard]] virtual std::optional<int> total() const = 0;
    [[nodiscard]] virtual QString toString() const = 0;
    // Same implementation and equal fields.
    [[nodiscard]] virtual bool equals(const PageMeta& other) const = 0;

    // The meta of a page known only by its next-page address.
    [[nodiscard]] static std::shared_ptr<const PageMeta> url(std::optional<QString> nextPageUrl,
                                                             std::optional<int> total = std::nullopt);
};
using PageMetaPtr = std::shared_ptr<const PageMeta>;

[[nodiscard]] bool sameMeta(const PageMetaPtr& a, const PageMetaPtr& b);

// The fields of a page-number block, shared by its wire model and its
// domain copy.
struct PageNumbers : PageMeta {
    int totalCount = 0;
    int perPage = 0;
    int current = 0;
    std::optional<QString> nextPageUrlValue;
    std::optional<QString> prevPageUrl;
    std::optional<int> from;
    std::optional<int> to;

    bool hasMore() const override { return nextPageUrlValue.has_value(); }
    std::optional<int> currentPage() const override { return current; }
    std::optional<QString> nextCursor() const override { return std::nullopt; }
    std::optional<QString> nextPageUrl() const override { return nextPageUrlValue; }
    std::optional<int> total() const override { return totalCount; }

protected:
    [[nodiscard]] bool sameNumbers(const PageNumbers& other) const;
    [[nodiscard]] QString numbersText(const char* name) const;
};

struct PaginationEntity;

// The page-number block: "total", "per_page", "current_page" required.
struct PaginationModel final : PageNumbers {
    [[nodiscard]] static PaginationModel fromJson(const Json& json);
    // Null fields are left out.
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] PaginationEntity toEntity() const;

    QString toString() const override { return numbersText("PaginationModel"); }
    bool equals(const PageMeta& other) const override;
    bool operator==(const PaginationModel& other) const { return sameNumbers(other); }
};

// The domain copy of a PaginationModel.
struct PaginationEntity final : PageNumbers {
    QString toString() const override { return numbersText("PaginationEntity"); }
    bool equals(const PageMeta& other) const override;
    bool operator==(const PaginationEntity& other) const { return sameNumbers(other); }
};

// The cursor block: "per_page" and "has_more_pages" required.
struct CursorPaginationModel final : PageMeta {
    int perPage = 0;
    std::optional<QString> nextCursorValue;
    std::optional<QString> prevCursor;
    bool hasMorePages = false;
    std::optional<int> totalCount;

    [[nodiscard]] static CursorPaginationModel fromJson(const Json& json);
    [[nodiscard]] Json toJson() const;

    bool hasMore() const override { return hasMorePages; }
    std::optional<int> currentPage() const override { return std::nullopt; }
    std::optional<QString> nextCursor() const override { return nextCursorValue; }
    std::optional<QString> nextPageUrl() const override { return std::nullopt; }
    std::optional<int> total() const override { return totalCount; }
    QString toString() const override;
    bool equals(const PageMeta& other) const override;
    bool operator==(const CursorPaginationModel& other) const;
};

} // namespace zarvo
