#pragma once

// A list whose state is a PagedAsync value: the skeleton while it loads, an
// empty state, an error state with Re-try, or the rows with a load-more
// trigger and footer. Rows are painted by a delegate over a QListView, so a
// page appended to ten thousand rows inserts rows rather than resetting the
// model.

#include "core/state/paged_async.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;

namespace zarvo {

class TimerHandle;
class AppFeedbackState;

// Paints one row and tells its height.
struct AppPagedRowPainter {
    std::function<void(QPainter* painter, const QStyleOptionViewItem& option, const std::any& row, int index)> paint;
    std::function<int(const std::any& row, int index, int width)> height;
    // What a screen reader says of a row (its accessible name); none: nothing.
    std::function<QString(const std::any& row)> text{};
};

enum class PagedFooter { none, spinner, loadMore };

// The rows and the optional footer row.
class AppPagedListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    static constexpr int kFooterRole = Qt::UserRole + 1;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

    // The key of a row (an order's number): with one, setRows reports rows
    // that come, go or move as such and never resets, so the view keeps its
    // selection, scroll position and focus.
    using KeyOf = std::function<QString(const std::any& row)>;
    void setKeyOf(KeyOf keyOf) { m_keyOf = std::move(keyOf); }
    void setTextOf(std::function<QString(const std::any& row)> textOf) { m_textOf = std::move(textOf); }
    // Replaces the rows; when the old rows are a prefix of the new ones
    // (`appended`), only the tail is inserted. Keyed rows are matched by key
    // (a repeated key resets).
    void setRows(std::vector<std::any> rows, bool appended);
    // The row with `key`, or -1.
    [[nodiscard]] int rowOfKey(const QString& key) const;
    void setFooter(PagedFooter footer);
    // The footer's words changed (the window's language did).
    void footerTextChanged();
    [[nodiscard]] PagedFooter footer() const { return m_footer; }
    [[nodiscard]] int rows() const { return int(m_rows.size()); }
    [[nodiscard]] const std::any& row(int index) const { return m_rows[std::size_t(index)]; }
    [[nodiscard]] int resets() const { return m_resets; }

private:
    bool setKeyedRows(std::vector<std::any>& rows);
    std::vector<std::any> m_rows;
    KeyOf m_keyOf;
    std::function<QString(const std::any& row)> m_textOf;
    PagedFooter m_footer = PagedFooter::none;
    int m_resets = 0;
};

// The rows with their footer and the load-more trigger.
class AppPagedListView : public QListView {
    Q_OBJECT
public:
    AppPagedListView(AppPagedRowPainter painter, QWidget* parent = nullptr);
    ~AppPagedListView() override;

    [[nodiscard]] AppPagedListModel* pagedModel() const { return m_model; }
    void setOnLoadMore(std::function<void()> onLoadMore) { m_onLoadMore = std::move(onLoadMore); }
    void setPaging(bool isLoadingMore, bool hasMore, bool showLoadMoreAction);
    void setLoadMoreThreshold(double threshold) { m_threshold = threshold; }
    void setCooldown(std::chrono::milliseconds cooldown) { m_cooldown = cooldown; }
    [[nodiscard]] bool offersLoadMoreAction() const;

    // The footer row's rectangle in the viewport, or an empty one.
    [[nodiscard]] QRect footerRect() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void onScrolled();
    void syncFooter();

    AppPagedListModel* m_model;
    std::function<void()> m_onLoadMore;
    bool m_isLoadingMore = false;
    bool m_hasMore = false;
    bool m_showAction = false;
    double m_threshold = 320;
    std::chrono::milliseconds m_cooldown{800};
    std::optional<qint64> m_lastRequestMicros;
};

struct AppPagedListOptions {
    AppPagedRowPainter row;
    std::function<QWidget*()> skeleton;
    QString emptyMessage;
    QString emptyLottie = QStringLiteral("assets/icons/motif/clipboard_time.json");
    QString errorLottie = QStringLiteral("assets/icons/motif/warning_triangle.json");
    std::function<void()> onRetry;
    std::function<void()> onLoadMore;
    // Matches rows across states by key (see AppPagedListModel::setKeyOf).
    AppPagedListModel::KeyOf keyOf;
    bool showLoadMoreAction = false;
    bool withRefreshBar = false;
    bool emptyScrolls = false;
    double loadMoreThreshold = 320;
    std::chrono::milliseconds loadMoreCooldown{800};
    double lottieHeight = 100;
};

class AppPagedList : public QWidget {
    Q_OBJECT
public:
    enum class Showing { skeleton, empty, error, rows };

    explicit AppPagedList(AppPagedListOptions options, QWidget* parent = nullptr);
    ~AppPagedList() override;

    // Renders a state; `toRows` turns items into rows when they are not one
    // to one (day dividers between orders).
    template <class T>
    void setState(const PagedAsync<T>& state,
                  std::function<std::vector<std::any>(const std::vector<T>&)> toRows = {})
    {
        if (const auto* loaded = state.asLoaded()) {
            std::vector<std::any> rows;
            if (toRows) {
                rows = toRows(*loaded->items);
            } else {
                rows.reserve(loaded->items->size());
                for (const T& item : *loaded->items) {
                    rows.emplace_back(item);
                }
            }
            bool appended = false;
            if constexpr (std::equality_comparable<T>) {
                appended = !toRows && m_lastItems && isPrefix(*static_cast<const std::vector<T>*>(m_lastItems.get()),
                                                               *loaded->items);
                m_lastItems = std::make_shared<std::vector<T>>(*loaded->items);
            }
            showRows(std::move(rows), appended, loaded->isLoadingMore, loaded->meta && loaded->meta->hasMore());
        } else if (const auto failure = state.failure()) {
            m_lastItems.reset();
            showError(*failure);
        } else {
            m_lastItems.reset();
            showSkeleton();
        }
    }

    void setOnLoadMore(std::function<void()> onLoadMore);
    void setRefreshing(bool refreshing);
    // What an empty list says (a search that found nothing says so); an
    // empty list on screen changes its words at once.
    void setEmptyMessage(const QString& message);

    [[nodiscard]] Showing showing() const { return m_showing; }
    [[nodiscard]] AppPagedListView* listView() const { return m_view; }
    [[nodiscard]] AppFeedbackState* feedback() const { return m_feedback; }
    [[nodiscard]] QWidget* refreshBar() const { return m_refreshBar; }

private:
    template <class T>
    static bool isPrefix(const std::vector<T>& before, const std::vector<T>& now)
    {
        return !before.empty() && before.size() <= now.size() && std::equal(before.begin(), before.end(), now.begin());
    }
    void showRows(std::vector<std::any> rows, bool appended, bool isLoadingMore, bool hasMore);
    void showError(const Failure& failure);
    void showSkeleton();
    void showFeedback(AppFeedbackState* state);

    AppPagedListOptions m_options;
    QStackedLayout* m_stack;
    AppPagedListView* m_view;
    QWidget* m_skeleton = nullptr;
    AppFeedbackState* m_feedback = nullptr;
    QWidget* m_refreshBar = nullptr;
    Showing m_showing = Showing::skeleton;
    std::shared_ptr<void> m_lastItems;
};

// A load-more trigger for lists that keep their own scroll view: near the
// end (95 % of the range), after more than 95 pixels of travel since the
// last trigger, at most once in 500 ms.
class AppPaginationScrollController : public QObject {
    Q_OBJECT
public:
    explicit AppPaginationScrollController(std::function<void()> onLoadMore, QObject* parent = nullptr);
    ~AppPaginationScrollController() override;

    // Its scroll bar; a list adopts it with setVerticalScrollBar.
    [[nodiscard]] QScrollBar* scrollBar() const { return m_bar; }
    // Runs once; later calls do nothing.
    void dispose();
    [[nodiscard]] bool isDisposed() const { return m_disposed; }
    [[nodiscard]] double lastTriggerOffset() const { return m_lastOffset; }

    static constexpr double kTriggerFraction = 0.95;
    static constexpr double kMinTravel = 95;
    static constexpr std::chrono::milliseconds kDebounce{500};

private:
    void onScrolled(int offset);
    void onRangeChanged(int min, int max);

    std::function<void()> m_onLoadMore;
    QPointer<QScrollBar> m_bar;
    std::shared_ptr<TimerHandle> m_timer;
    double m_lastOffset = 0;
    int m_lastMax = 0;
    bool m_disposed = false;
};

} // namespace zarvo
