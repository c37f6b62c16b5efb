/*
 * Builds the orders filter sheet, opens it in a modal and supplies the button that shows how many
 * filters are set. The active scope's filter values seed the sheet, and applying sends the draft
 * back to the bloc as one event. The bloc's state change then reaches the button, which counts the
 * values again. The sheet works on a snapshot of the state, while the button follows the live one.
 */
#include "features/orders_management/view/widgets/overlays/orders_filter.h"

#include "ui/dynamic_form/dynamic_filter_sheet.h"
#include "ui/dynamic_form/paginated_select_field.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/modal_host.h"

#include <QBoxLayout>
#include <QPointer>

namespace zarvo {

namespace {

// Shared by the leading field and the lookup of the stored type, so the sheet opens on the type
// that was applied before.
const QString kOrderType = QStringLiteral("order_type");

int filterCount(const OrdersState& state)
{
    // Counts keys, not chosen values: {"order_type": "order", "status": ["a", "b"]} gives 2.
    // Values that are not an object count as 0.
    const Json& values = state.scope().filterValues;
    return values.is_object() ? int(values.size()) : 0;
}

} // namespace

DynamicFilterField ordersTypeFilterField(const QWidget* context)
{
    DynamicFilterField field;
    field.key = kOrderType;
    const QString label = bilingualText(context, "Order Type", "نوع الطلب");
    // The label is already in the screen's language, so both entries carry the same text; the
    // options below keep their two languages.
    field.labels = {{QStringLiteral("en"), label}, {QStringLiteral("ar"), label}};
    field.input = DynamicFilterInput::select;
    field.multiple = false;
    field.datatype = QStringLiteral("string");
    field.options = {DynamicFilterOption{.value = "all", .labelEn = QStringLiteral("All"), .labelAr = QStringLiteral("الكل")},
                     DynamicFilterOption{.value = "order", .labelEn = QStringLiteral("Orders"), .labelAr = QStringLiteral("الطلبات")},
                     DynamicFilterOption{.value = "sub_order",
                                         .labelEn = QStringLiteral("Sub Orders"),
                                         .labelAr = QStringLiteral("الطلبات الفرعية")}};
    return field;
}

QList<DynamicFilterField> ordersFilterFields(const OrdersState& state, const std::optional<Json>& orderType)
{
    // The fields come from the config, so until there is one the list is empty.
    if (!state.config) {
        return {};
    }
    std::vector<DynamicFilterField> fields;
    switch (state.activeDataset) {
    case OrderDataset::orders:
        fields = state.config->orderFilters();
        break;
    case OrderDataset::subOrders:
        fields = state.config->subOrderFilters();
        break;
    case OrderDataset::all: {
        // Only this dataset looks at the order type; a missing or non-string value is passed on as
        // an empty string.
        const QString type = orderType && orderType->is_string() ? QString::fromStdString(orderType->get<std::string>())
                                                                 : QString();
        fields = state.config->filtersForType(type);
        break;
    }
    }
    return QList<DynamicFilterField>(fields.begin(), fields.end());
}

DynamicFilterSheet* ordersFilterSheet(QWidget* context, const std::shared_ptr<OrdersBloc>& bloc,
                                      const RemoteOptionsFetcher& fetcher, bool compact, std::function<void()> close)
{
    // Built from the state of this moment; later changes do not reach it.
    const OrdersState state = bloc->state();
    const bool all = state.activeDataset == OrderDataset::all;
    const Json& current = state.scope().filterValues;
    // Stays empty when no type is stored, which ordersFilterFields accepts.
    std::optional<Json> type;
    if (current.is_object() && current.contains(kOrderType.toStdString())) {
        type = current[kOrderType.toStdString()];
    }
    DynamicFilterSheet::Options options;
    options.title = state.activeDataset == OrderDataset::subOrders
                        ? bilingualText(context, "Filter Sub Orders", "تصفية الطلبات الفرعية")
                        : bilingualText(context, "Filter Orders", "تصفية الطلبات");
    options.fields = ordersFilterFields(state, type);
    options.initialValues = current.is_object() ? current : Json::object();
    options.compact = compact;
    if (all) {
        options.leadingField = ordersTypeFilterField(context);
        // The snapshot is captured by value, so choosing another type looks up its fields in the
        // same config the sheet was opened with.
        options.fieldsFor = [state](const std::optional<Json>& leading) { return ordersFilterFields(state, leading); };
    }
    options.fieldBuilder = [fetcher](const DynamicFilterField& field, const std::optional<FilterValue>& value,
                                     const FilterChange& onChanged) -> QWidget* {
        // Only a remote field with a fetcher to page its options gets the paginated select; for
        // the others no widget is supplied here.
        if (!field.remote || !fetcher) {
            return nullptr;
        }
        return new PaginatedSelectField({.field = field,
                                         .value = value.value_or(FilterValue()),
                                         .onChanged = onChanged,
                                         .fetcher = fetcher,
                                         .clearable = true});
    };
    options.onClose = close;
    // A weak reference keeps an open sheet from holding the bloc alive; if the bloc is gone by the
    // time of applying, the draft is dropped.
    const std::weak_ptr<OrdersBloc> weak = bloc;
    options.onApply = [weak, close](const FilterValues& draft) {
        // The close callback is optional, and it runs before the event is added.
        if (close) {
            close();
        }
        if (const auto holder = weak.lock()) {
            holder->add(OrdersEvents::SetFilters{draft.is_object() ? draft : Json::object()});
        }
    };
    auto* sheet = new DynamicFilterSheet(std::move(options));
    sheet->setObjectName(QStringLiteral("ordersFilterSheet"));
    return sheet;
}

DynamicFilterSheet* openOrdersFilter(QWidget* context, const std::shared_ptr<OrdersBloc>& bloc,
                                     const RemoteOptionsFetcher& fetcher, bool compact)
{
    // The close callback has to exist before the sheet it closes, so it captures this shared slot,
    // which is filled once the sheet is made. The QPointer clears itself when the sheet is
    // destroyed, so a late close does nothing.
    auto holder = std::make_shared<QPointer<QWidget>>();
    DynamicFilterSheet* sheet = ordersFilterSheet(context, bloc, fetcher, compact, [holder] {
        if (*holder) {
            AppModal::dismiss(*holder);
        }
    });
    *holder = sheet;
    AdaptiveModalOptions options;
    options.title = QString();
    options.desktop = ModalShape::sideSheet;
    options.side = SideSheetSide::start;
    options.maxWidth = DynamicFilterSheet::kWideWidth;
    options.showDragHandle = compact;
    if (compact) {
        options.expanded = true;
    }
    options.semanticLabel = bilingualText(context, "Filter Orders", "تصفية الطلبات");
    AppModal::openAdaptive(context, sheet, std::move(options));
    return sheet;
}

OrdersFilterButton::OrdersFilterButton(std::shared_ptr<OrdersBloc> bloc, std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent), m_bloc(std::move(bloc)), m_onOpen(std::move(onOpen))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The signal tells only of later changes, so the constructor also calls sync once itself to
    // create the first button.
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &OrdersFilterButton::sync);
    sync();
}

void OrdersFilterButton::sync()
{
    const int count = filterCount(m_bloc->state());
    // Most useful when the state changes for other reasons: the button is kept while the count is
    // the same. The count starts at -1, so the first pass builds a button even for 0 filters.
    if (count == m_count) {
        return;
    }
    m_count = count;
    // The count is given at construction, so a new count means a new button. A pointer taken from
    // button() is therefore valid only until the count changes; the first pass deletes a null
    // pointer, which does nothing.
    delete m_button;
    m_button = new AppFilterButton(
        [this] {
            if (m_onOpen) {
                m_onOpen();
            }
        },
        count);
    m_button->setObjectName(QStringLiteral("ordersFilterButton"));
    layout()->addWidget(m_button);
}

QWidget* ordersSearchWithFilter(QWidget* search, const OrdersViewContext& view, QWidget* owner)
{
    // The row has no parent yet, so the caller has to place it; adding the search to its layout
    // makes the row the search's parent.
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(search, 1);
    // The callback can be called after the owner is gone; the guarded pointer is then null and the
    // tap is ignored.
    const QPointer<QWidget> context(owner);
    auto* filter = new OrdersFilterButton(view.bloc, [context, view] {
        if (!context) {
            return;
        }
        if (view.services && view.services->editors.openOrdersFilter) {
            // The false asks for the form that is not compact, which openOrdersFilter shows as a
            // side sheet.
            view.services->editors.openOrdersFilter(context, view.bloc, false);
        } else {
            showUnavailable(context);
        }
    });
    filter->setObjectName(QStringLiteral("ordersFilterButton"));
    line->addWidget(filter, 0, Qt::AlignVCenter);
    return row;
}

} // namespace zarvo
