#pragma once

// The orders filter sheet: the location's own filter fields for the active
// dataset (the all-orders dataset leads with the order type and offers the
// fields of the chosen type, or both lists), server-named option lists paged
// through `fetcher`. Only "Apply" reaches the holder, as one SetFilters.

#include "core/forms/dynamic_filter_models.h"
#include "features/orders_management/application/orders_bloc.h"
#include "features/orders_management/view/order_action_controls.h"
#include "ui/widgets/buttons/app_toggles.h"

#include <QWidget>
#include <memory>

namespace zarvo {

class DynamicFilterSheet;

// The order-type field leading the all-orders dataset's sheet.
[[nodiscard]] DynamicFilterField ordersTypeFilterField(const QWidget* context);
// The fields shown for a dataset and an "order_type" value.
[[nodiscard]] QList<DynamicFilterField> ordersFilterFields(const OrdersState& state, const std::optional<Json>& orderType);

// The sheet itself (the gallery and the opener place it).
[[nodiscard]] DynamicFilterSheet* ordersFilterSheet(QWidget* context, const std::shared_ptr<OrdersBloc>& bloc,
                                                    const RemoteOptionsFetcher& fetcher, bool compact,
                                                    std::function<void()> close);
// Opens the sheet: a bottom sheet when compact, else a side sheet from the start edge.
DynamicFilterSheet* openOrdersFilter(QWidget* context, const std::shared_ptr<OrdersBloc>& bloc,
                                     const RemoteOptionsFetcher& fetcher, bool compact = false);

// The toolbar button with the count of the active scope's filter values.
class OrdersFilterButton : public QWidget {
    Q_OBJECT
public:
    OrdersFilterButton(std::shared_ptr<OrdersBloc> bloc, std::function<void()> onOpen, QWidget* parent = nullptr);
    [[nodiscard]] AppFilterButton* button() const { return m_button; }
    [[nodiscard]] int count() const { return m_count; }

private:
    void sync();
    std::shared_ptr<OrdersBloc> m_bloc;
    std::function<void()> m_onOpen;
    AppFilterButton* m_button = nullptr;
    int m_count = -1;
};

// A search bar with the filter button at its end, as the card list and the
// table show them; the button opens the page's filter sheet, or says the
// command is not available on this terminal.
[[nodiscard]] QWidget* ordersSearchWithFilter(QWidget* search, const OrdersViewContext& view, QWidget* owner);

} // namespace zarvo
