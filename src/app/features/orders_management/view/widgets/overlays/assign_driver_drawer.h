#pragma once

// Picking the driver of an order or a sub-order: a search box, the drivers
// the back-end offers as a paged grid of cards, and "Assign". The drawer
// sends nothing itself; its opener binds the actions to the orders holder
// and hands it the holder's drivers part on every change.

#include "features/orders_management/application/orders_bloc.h"
#include "features/orders_management/view/orders_page_services.h"
#include "features/orders_management/view/widgets/overlays/order_change_right.h"

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QStackedLayout;

namespace zarvo {

class AppActionButton;
class AppSearchBar;
namespace editor_pieces {
class LazyCardGrid;
}

class AssignDriverDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchDebounce{400};
    static constexpr int kTwoColumnsFrom = 412;
    static constexpr int kLoadMoreDistance = 240;
    static constexpr int kGap = 12;

    struct Args {
        std::function<void(const DriverEntity&)> onAssign;
        std::function<void(const QString&)> onSearch;
        std::function<void()> onLoadMore;
        std::function<void()> onRetry;
        DriversSection drivers;
        bool compact = false;
        // The screen whose language the texts follow (none: the drawer's own).
        QPointer<const QWidget> context{};
    };
    explicit AssignDriverDrawer(Args args, QWidget* parent = nullptr);

    void setDrivers(const DriversSection& drivers);
    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] std::optional<qint64> chosen() const { return m_chosen ? std::optional(m_chosen->id) : std::nullopt; }
    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    [[nodiscard]] AppActionButton* assignButton() const { return m_assign; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }
    // The driver cards there are, in the list's order: those in view and a
    // row either side (and a few just left).
    [[nodiscard]] QList<QWidget*> cards() const;
    // The card shown for the list's `index`-th driver, or none.
    [[nodiscard]] QWidget* cardOf(int index) const;
    // Scrolls the `index`-th driver's card into view; the card, or none.
    QWidget* showCard(int index);
    // Chooses the `index`-th driver, as a tap on its card does.
    void chooseAt(int index);
    // How many drivers the grid holds, built or not.
    [[nodiscard]] int listed() const;

    // Columns for a grid this wide.
    [[nodiscard]] static int columnsFor(int width) { return width >= kTwoColumnsFrom ? 2 : 1; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    // Lays the drivers out again when the width asks for other columns or cells.
    void fitColumns();
    [[nodiscard]] int gridWidth() const;
    void refreshAssign();
    void choose(const DriverEntity& driver);
    void onScrolled();
    [[nodiscard]] const QWidget* texts() const { return m_args.context ? m_args.context.data() : this; }

    Args m_args;
    std::optional<DriverEntity> m_chosen;
    int m_columns = 1;
    AppSearchBar* m_search = nullptr;
    QStackedLayout* m_body = nullptr;
    QWidget* m_placeholder = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPointer<editor_pieces::LazyCardGrid> m_grid;
    QWidget* m_moreRing = nullptr;
    AppActionButton* m_assign = nullptr;
    std::shared_ptr<const std::vector<DriverEntity>> m_shownItems;
};

// Opens the drawer for `order` (its own driver when `orderLevel`, else the
// sub-order's), titled "Change Driver" when it has one: fetches the first
// page, follows the holder, sends one assignment at a time, says how it
// ended, tells `done`, and closes on its own success.
QWidget* openAssignDriver(QWidget* context, std::shared_ptr<OrdersBloc> bloc, const OrderRef& order, bool orderLevel,
                          bool compact, OrderChangeRight right, AssignDriverDone done = {});

} // namespace zarvo
