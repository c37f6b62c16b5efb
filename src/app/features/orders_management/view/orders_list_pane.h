#pragma once

// The card list of the orders page: the search bar and result count, then
// the orders of the list on screen as cards under day dividers. Wide, the
// list shows one page of the page's window at a time over a pages footer;
// compact, it scrolls on and loads the next page near its end. Rows are
// keyed by (type, id), so a realtime change inserts, moves or removes the
// orders it touches and the selection, scroll position and focus stay.
// Wide: a tap (or Enter on the current row) selects the order for the
// detail pane; compact: it opens the order's own page.

#include "core/helpers/subscription.h"
#include "features/orders_management/view/order_action_controls.h"
#include "ui/widgets/footer/app_pages_footer.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QPainter;
class QStyleOptionViewItem;

namespace zarvo {

class AppPagedList;
class AppSearchBar;
class KitLabel;

class OrdersListPane : public QWidget {
    Q_OBJECT
public:
    struct Args {
        OrdersViewContext view;
        bool compact = false;
        // Compact: opens the order's page (the pane has selected it first).
        std::function<void(const OrderRef&)> onOpen{};
        // The time the cards measure from; none: the process clock.
        std::function<QDateTime()> now{};
        // Hides the search bar (the compact app bar has its own).
        bool showSearch = true;
    };
    explicit OrdersListPane(Args args, QWidget* parent = nullptr);
    ~OrdersListPane() override;

    [[nodiscard]] AppPagedList* list() const { return m_list; }
    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    [[nodiscard]] KitLabel* resultCount() const { return m_count; }
    // Wide only: the pages of the list fetched so far.
    [[nodiscard]] AppPagesFooter* pagesFooter() const { return m_footer; }
    void nextPage();
    void previousPage();
    void goToPage(int page);
    // The row of an order in the list, -1 when it is not listed.
    [[nodiscard]] int rowOf(const OrderEntity& order) const;
    // Taps the row (tests, keyboard).
    void activateRow(int row);
    // Card rows painted so far (each row once per paint of it).
    [[nodiscard]] int paintedRows() const { return m_painted; }

    static constexpr int kCardHeight = 112;
    static constexpr int kCompactCardHeight = 104;
    static constexpr int kDividerHeight = 40;

protected:
    // A new width lays the rows out again: a card's chips may wrap
    // differently.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    void showFooter(const OrderPage& list);
    void paintRow(QPainter* painter, const QStyleOptionViewItem& option, const std::any& row);
    [[nodiscard]] QDateTime now() const;
    // The order's creation time as a row shows it.
    [[nodiscard]] const QString& createdText(const QDateTime& createdAt, const QDateTime& at, bool arabic);

    Args m_args;
    AppSearchBar* m_search = nullptr;
    KitLabel* m_count = nullptr;
    AppPagedList* m_list = nullptr;
    AppPagesFooter* m_footer = nullptr;
    int m_shownPage = 0;
    int m_laidWidth = -1;
    Subscription m_tick;
    OrderPage m_shown;
    QString m_shownScope;
    std::optional<std::pair<int, qint64>> m_selected;
    int m_painted = 0;
    QHash<qint64, QString> m_dayLabels; // by creation instant
    qint64 m_labelMinute = -1;
    bool m_labelArabic = false;
    QHash<qint64, QString> m_createdTexts; // by creation instant
    qint64 m_createdMinute = -1;
    bool m_createdArabic = false;
};

// The placeholder of an order card while its list loads: the card's frame
// (the surface at 15 %, a faint border) with grey blocks where the form
// shows its parts. Wide: the tile, two text lines, the status chip and three
// chips; compact: the tile, two lines and the kind chip, then two chips and
// a short line at the end.
class OrderCardSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit OrderCardSkeleton(bool compact, QWidget* parent = nullptr);
    [[nodiscard]] bool isCompact() const { return m_compact; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_compact;
};

// How one order's card is drawn in a list row.
struct OrderCardLook {
    bool compact = false;
    bool selected = false; // wide only
    int height = 0;        // the card's row without the gap below it
    QDateTime now;         // the flag's elapsed time runs to it
    QString created;       // the creation time as the card shows it
};
// The order card: wide, its reference, time, live status flag and a row of
// payment, kind, parent, delivery and item chips ending in the total;
// compact, the kind in the header and the status, parent and item count
// chips ending in "View Details".
void paintOrderCard(QPainter& painter, const QWidget* context, const QStyleOptionViewItem& option,
                    const OrderEntity& order, const OrderCardLook& look);
// The card's height in a row `rowWidth` wide: its chips wrap onto further
// lines rather than being cut.
[[nodiscard]] int orderCardHeight(const QWidget* context, const OrderEntity& order, bool compact, const QFont& font,
                                  int rowWidth);

// "24 Orders" from a list's totals, empty when unknown.
[[nodiscard]] QString ordersResultCountText(const OrderPage& list, OrderDataset dataset, bool arabic);

// The list the page window pages through: "dataset|tab|query". Another key
// starts the window over at page 1.
[[nodiscard]] QString ordersWindowKey(const OrdersState& state);
// Brings the window in line with the list before a render: a list read
// afresh (idle or loading) starts over; one that grew by a load-more gains a
// page; orders put at the head shift every page.
void syncOrdersPageWindow(CursorPageWindow& window, const OrderPage& list, const QString& key);
// Whether the back-end has more of the dataset's list.
[[nodiscard]] bool ordersHaveMore(const OrderPage& list, OrderDataset dataset);
// The pages footer of a loaded list on the window's page, without its
// actions.
[[nodiscard]] AppPagesFooter::Args ordersPagesFooterArgs(const OrderPage& list, OrderDataset dataset,
                                                         const CursorPageWindow& window);
// The footer's page moves, each turning `view`'s pages while it stands (a
// view with nextPage, previousPage and goToPage); "previous" only past the
// first page.
template <class View>
void connectOrdersPageMoves(AppPagesFooter::Args& footer, View* view, bool pastFirstPage)
{
    const QPointer<View> self(view);
    if (pastFirstPage) {
        footer.onPrev = [self] {
            if (self) {
                self->previousPage();
            }
        };
    }
    footer.onNext = [self] {
        if (self) {
            self->nextPage();
        }
    };
    footer.onGoTo = [self](int page) {
        if (self) {
            self->goToPage(page);
        }
    };
}

} // namespace zarvo
