#include "features/orders_management/view/widgets/overlays/orders_editors.h"

#include "features/orders_management/view/widgets/overlays/assign_driver_drawer.h"
#include "features/orders_management/view/widgets/overlays/cancel_order_modal.h"
#include "features/orders_management/view/widgets/overlays/orders_filter.h"
#include "ui/extensions/context_extension.h"

namespace zarvo {

QString failureMessage(const Failure& failure, const QWidget* context)
{
    const QString message = failure.messageFor(zarvo::locale(context)).trimmed();
    return message.isEmpty() ? bilingualText(context, "Something went wrong!", "حدث خطأ ما !") : message;
}

OrdersEditors makeOrdersEditors(RemoteOptionsFetcher filterOptions)
{
    OrdersEditors editors;
    editors.cancelOrderModalShow = [](QWidget* context, std::shared_ptr<OrdersBloc> bloc, OrderRef order) {
        CancelOrderModal::show(context, OrdersViewContext{std::move(bloc), nullptr}, order);
    };
    editors.openAssignDriver = [](QWidget* context, std::shared_ptr<OrdersBloc> bloc, OrderRef order, bool orderLevel,
                                  bool compact) { openAssignDriver(context, std::move(bloc), order, orderLevel, compact); };
    editors.openOrdersFilter = [filterOptions](QWidget* context, std::shared_ptr<OrdersBloc> bloc, bool compact) {
        openOrdersFilter(context, bloc, filterOptions, compact);
    };
    return editors;
}

} // namespace zarvo
