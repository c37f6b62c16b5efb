// Gallery pages of the orders screens, over a holder whose lists answer at
// once with bilingual demo orders in every state: the page (cards, table,
// compact list), the detail, the actions by status (one busy), the kitchen
// board (both layouts, 40 orders) and the completion's content.

#include "gallery.h"
#include "gallery_widgets.h"

#include "features/orders_management/application/orders_bloc.h"
#include "features/orders_management/data/orders_wire.h"
#include "features/orders_management/application/order_items_draft.h"
#include "features/orders_management/view/kitchen_card_editor.h"
#include "features/orders_management/view/order_completion_modal.h"
#include "features/orders_management/view/order_detail_view.h"
#include "features/orders_management/view/order_qr_dialog.h"
#include "features/orders_management/view/orders_kitchen_view.h"
#include "features/orders_management/view/orders_page.h"
#include "features/orders_management/view/orders_table_view.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QTimeZone>

namespace zarvo::gallery {

namespace {

// Builds gallery widgets for the orders screens from made-up orders, without a server. Each page
// builder sets the variant's locale for the length of its own run, fills a DemoOrders repository,
// wraps it in a holder through ordersDemoBloc, and hands that holder with demoServices to the real
// view. Demo orders are made as wire-format JSON and go through orders_wire, so the views get
// entities parsed as wire data. An order's index decides its content, which lets builders pick a
// case by position. ordersPages lists the builders under their page ids.
class OrdersBuildLanguage {
public:
    // The previous locale is read in the initializer list, before the body replaces it; reading it
    // later would save the variant's own locale. Builders declare this guard first, so it is
    // destroyed after their other locals and covers the whole build.
    explicit OrdersBuildLanguage(const Variant& variant) : m_previous(ApplicationScopes::locale())
    {
        ApplicationScopes::setLocale(variant.locale);
        // Animations stay off once the first page is built; the destructor gives back the locale
        // alone.
        AppMotion::setAnimationsDisabled(true);
    }
    // Runs when the builder returns, so the locale holds for the construction of the widgets and
    // not for their later life.
    ~OrdersBuildLanguage() { ApplicationScopes::setLocale(m_previous); }

private:
    QLocale m_previous;
};

// The demo orders are made minutes before this moment, so their waiting
// times read the same in every rendering of a run.
QDateTime demoNow()
{
    // A function-local static is computed on the first call and kept for the process, so orders
    // and boards that ask at different times count from one moment. Dropping the seconds puts it
    // on a whole minute.
    static const QDateTime now = [] {
        QDateTime at = QDateTime::currentDateTime();
        at.setTime(QTime(at.time().hour(), at.time().minute()));
        return at;
    }();
    return now;
}

// One status as the wire spells it, with its English and Arabic label. The wire text is what
// fetchOrders compares with its filter, so it has to match exactly, spaces included.
struct DemoStatus {
    const char* wire;
    const char* en;
    const char* ar;
};
// The position matters: DemoOrders gives order i the status at i % 6, and ordersDemoOrder uses the
// same remainder for pickup codes (1 and 2) and drivers (2). Reordering the first six rows would
// attach those extras to other statuses.
const DemoStatus kStatuses[] = {{"pending", "Pending", "قيد الانتظار"},
                                {"processing", "Processing", "قيد التجهيز"},
                                {"ready for pickup", "Ready for pickup", "جاهز للاستلام"},
                                {"placed", "Placed", "تم الطلب"},
                                {"complete", "Complete", "مكتمل"},
                                {"canceled", "Canceled", "ملغي"},
                                {"sub processing", "Sub processing", "قيد التجهيز الفرعي"}};
const char* kShipping[] = {"Store Pickup", "Home Delivery", "On Site Delivery", "Shipping"};
const char* kNamesEn[] = {"Sara Al-Qahtani", "Mohammed Al-Otaibi", "Noura Al-Harbi", "Fahad Al-Dosari"};
const char* kNamesAr[] = {"سارة القحطاني", "محمد العتيبي", "نورة الحربي", "فهد الدوسري"};
const char* kItemsEn[] = {"Arabic coffee", "Saffron tea", "Date cake", "Chicken kabsa", "Hummus plate"};
const char* kItemsAr[] = {"قهوة عربية", "شاي بالزعفران", "كعكة التمر", "كبسة دجاج", "طبق حمص"};

// Makes one order as a wire map, with its content derived from i so that the same index gives the
// same order apart from its times. For i = 2 that is id 1002, three lines, "On Site Delivery",
// "Online Payment", a driver, a pickup code and a waybill. The status text comes from the caller
// and does not influence the rest.
Json ordersDemoOrder(int i, const char* status, bool arabicNames)
{
    Json items = Json::array();
    // Between one and six lines: order 0 has one, order 5 has six and order 6 has one again.
    const int lines = 1 + i % 6;
    for (int l = 0; l < lines; ++l) {
        const int pick = (i + l) % 5;
        // line_id stays unique across orders because l is at most 5, below the step of 10: order 3
        // has 30 to 33. The quantity runs from 1 to 3 and so never exceeds the available 3. The
        // total is 13.8 times the quantity, so two pieces give "27.60".
        Json line{{"id", 100 + pick},
                  {"line_id", i * 10 + l},
                  {"name", {{"en", kItemsEn[pick]}, {"ar", kItemsAr[pick]}}},
                  {"quantity", 1 + (i + l) % 3},
                  {"available_quantity", 3},
                  {"price", "12.00"},
                  {"total", QString::number(13.8 * (1 + (i + l) % 3), 'f', 2).toStdString()}};
        // Every fourth line in the i + l sequence gets a modifier, starting with the single line
        // of order 0, so cards with and without one appear in the same list.
        if ((i + l) % 4 == 0) {
            line["selected_modifiers"] = Json::array({Json{{"kind", "add"},
                                                           {"options", Json::array({Json{{"id", 7},
                                                                                         {"name", {{"en", "Extra shot"},
                                                                                                   {"ar", "جرعة إضافية"}}}}})}}});
        }
        // This is the remainder that chose the product, so the note falls on the product at index
        // 2, "Date cake", and on no other.
        if ((i + l) % 5 == 2) {
            line["item_note"] = "بدون سكر";
        }
        items.push_back(line);
    }
    // Each order is seven minutes older than the one before it: order 0 was made 3 minutes before
    // demoNow, order 1 10 minutes, order 39 276 minutes. Index order is therefore newest first.
    const QDateTime created = demoNow().addSecs(-60 * (3 + i * 7));
    // The three amounts agree with one another but are not summed from the lines: for i = 2, 28.00
    // plus 4.20 gives 32.20. localized_status is filled with the first status's label here, and
    // DemoOrders replaces it with the label that fits. Adding i to 10000000 keeps the phone
    // number's length constant.
    Json order{{"order_id", 1000 + i},
                {"status", status},
                {"localized_status", {{"en", kStatuses[0].en}, {"ar", kStatuses[0].ar}}},
                {"created_at", created.toUTC().toString(Qt::ISODate).toStdString()},
                {"updated_at", created.toUTC().toString(Qt::ISODate).toStdString()},
                {"items", items},
                {"customer",
                 {{"id", 1},
                  {"full_name", arabicNames ? kNamesAr[i % 4] : kNamesEn[i % 4]},
                  {"phone_number", QStringLiteral("+9665%1").arg(10000000 + i).toStdString()},
                  {"address", "حي العليا، الرياض"}}},
                {"responsible_location", {{"id", 7}, {"name", {{"en", "Olaya branch"}, {"ar", "فرع العليا"}}}}},
                {"pickup_location", {{"name", {{"en", "Olaya branch"}, {"ar", "فرع العليا"}}}}},
                {"payment_method", i % 3 == 0 ? "Pay At Location" : "Online Payment"},
                {"localized_payment_method", {{"en", "Cash"}, {"ar", "نقدًا"}}},
                {"shipping_method", kShipping[i % 4]},
                {"localized_shipping_method", {{"en", "Pickup"}, {"ar", "استلام"}}},
                {"send_to_pos", false},
                {"delivery_time_slot", Json::object()},
                {"sub_orders", Json::array()},
                {"order_type", "order"},
                {"reference_number", QStringLiteral("ZR-%1").arg(1000 + i).toStdString()},
                {"total_price", QString::number(25.3 + i * 3.45, 'f', 2).toStdString()},
                {"sub_total", QString::number(22 + i * 3, 'f', 2).toStdString()},
                {"tax_amount", QString::number(3.3 + i * 0.45, 'f', 2).toStdString()},
                {"note", i % 5 == 1 ? "الرجاء الاتصال عند الوصول" : ""},
                {"driver", i % 6 == 2 ? Json{{"id", 501}, {"name", "Driver 501"}, {"phone_number", ""}, {"phone", "+966500000501"}}
                                      : Json()}};
    // Orders made ready or being prepared carry their pickup code; every other one a waybill.
    if (i % 6 == 1 || i % 6 == 2) {
        order["qr_data"] = QStringLiteral("ZR-%1|pickup|7").arg(1000 + i).toStdString();
    }
    if (i % 2 == 0) {
        order["waybill_file_link"] = QStringLiteral("https://files.zarvo.test/waybills/ZR-%1.pdf").arg(1000 + i).toStdString();
    }
    return order;
}

// A sub-order of `parent` moved between two branches: one still waiting for
// a driver, one in preparation with its driver.
OrderRef demoSubOrder(const Json& parent, bool withDriver)
{
    const Json olaya{{"id", 7}, {"name", {{"en", "Olaya branch"}, {"ar", "فرع العليا"}}}, {"code", "OLY"}};
    const Json malqa{{"id", 9}, {"name", {{"en", "Malqa branch"}, {"ar", "فرع الملقا"}}}, {"code", "MLQ"}};
    const Json status = withDriver ? Json{{"en", "Processing"}, {"ar", "قيد التجهيز"}}
                                   : Json{{"en", "Waiting for a driver"}, {"ar", "بانتظار سائق"}};
    // The two variants have different ids, 2101 and 2102, so both can stand under one parent, as
    // detailTablesPage has them.
    Json sub{{"sub_order_id", withDriver ? 2102 : 2101},
             {"status", withDriver ? "processing" : "waiting for assignment"},
             {"localized_status", status},
             {"created_at", parent["created_at"]},
             {"updated_at", parent["updated_at"]},
             {"source", malqa},
             {"destination", olaya},
             {"order_type", "sub_order"},
             {"items", parent["items"]},
             {"order",
              {{"id", parent["order_id"]},
               {"reference_number", parent["reference_number"]},
               {"status", parent["status"]},
               {"payment_method", parent["payment_method"]}}}};
    // Without a driver the key is left out entirely, in line with the "waiting for assignment"
    // status.
    if (withDriver) {
        sub["driver"] = Json{{"id", 502}, {"name", "Khalid Al-Shehri"}, {"phone_number", "+966500000502"}};
    }
    return orders_wire::subOrderFromMap(sub, true);
}

using Update = OrderUpdateResponseEntity;

// Answers every list at once from the demo orders of its statuses.
class DemoOrders final : public OrdersRepository {
public:
    explicit DemoOrders(int count, bool arabicNames)
    {
        // The position in m_orders equals the demo index, so orders()[2] is order 1002, "ready for
        // pickup". A count of 12 gives each of the six statuses twice, 24 four times, and 40 gives
        // the first four statuses seven orders and the last two six.
        for (int i = 0; i < count; ++i) {
            const DemoStatus& status = kStatuses[i % 6];
            Json order = ordersDemoOrder(i, status.wire, arabicNames);
            // Replaces the label that ordersDemoOrder wrote, before parsing, so the entity's
            // status and its shown text agree.
            order["localized_status"] = Json{{"en", status.en}, {"ar", status.ar}};
            m_orders.push_back(orders_wire::mainOrderFromMap(order, true));
        }
    }
    // Uses only the status filter and returns all matches as one page, whatever page was asked
    // for. Nothing is awaited, so the answer is ready within the call.
    QCoro::Task<Result<OrderResponseEntity>> fetchOrders(FetchOrdersParams params) override
    {
        OrderResponseEntity page;
        std::set<std::string> statuses;
        if (params.filters.contains("status")) {
            for (const Json& status : params.filters["status"]) {
                statuses.insert(status.get<std::string>());
            }
        }
        for (const OrderRef& order : m_orders) {
            // A missing filter and an empty list both leave the set empty and let every order
            // through. Otherwise the status must match exactly.
            if (statuses.empty() || statuses.count(order->status.toStdString())) {
                page.orders.push_back(order);
                // Counts cover only the orders that passed the filter, so a request for "pending"
                // reports no other status.
                ++page.orderStatusCounts[order->status];
            }
        }
        page.pagination.ordersTotal = qint64(page.orders.size());
        co_return Result<OrderResponseEntity>(std::move(page));
    }
    // Looks the order up by id alone and ignores the second argument. An id outside the list, such
    // as that of a demo sub-order, ends in the failure below.
    QCoro::Task<Result<OrderRef>> fetchOrderDetail(qint64 id, QString) override
    {
        for (const OrderRef& order : m_orders) {
            if (order->id == id) {
                co_return Result<OrderRef>(order);
            }
        }
        co_return unused();
    }
    QCoro::Task<Result<Update>> cancelOrder(qint64, std::optional<QString>) override { co_return unused(); }
    QCoro::Task<Result<Update>> updateOrderItems(qint64, std::vector<Json>) override { co_return unused(); }
    QCoro::Task<Result<Update>> setOrderProcessing(qint64) override { co_return unused(); }
    QCoro::Task<Result<Update>> assignOrderDriver(qint64, qint64) override { co_return unused(); }
    QCoro::Task<Result<Update>> assignSubOrderDriver(AssignDriverParams) override { co_return unused(); }
    QCoro::Task<Result<Update>> returnOrder(qint64) override { co_return unused(); }
    QCoro::Task<Result<Update>> setSubOrderReady(qint64) override { co_return unused(); }
    QCoro::Task<Result<Update>> setOrderReady(qint64) override { co_return unused(); }
    QCoro::Task<Result<Update>> resendOtp(qint64) override { co_return unused(); }
    QCoro::Task<Result<Update>> completeOrder(CompleteOrderParams) override { co_return unused(); }
    QCoro::Task<Result<Update>> createSubOrders(CreateSubOrdersParams) override { co_return unused(); }
    QCoro::Task<Result<Update>> confirmAvailability(ConfirmAvailabilityParams) override { co_return unused(); }
    QCoro::Task<Result<Paginated<DriverEntity>>> fetchDrivers(PageRequest) override { co_return unused(); }
    QCoro::Task<Result<QUrl>> locationItemsUrl() override { co_return unused(); }
    QCoro::Task<Result<QUrl>> collectMoneyUrl() override { co_return unused(); }
    QCoro::Task<Result<CatalogPage>> fetchCatalog(std::optional<qint64>, int, std::optional<QString>) override
    {
        co_return unused();
    }
    QCoro::Task<Result<CatalogCategoryPage>> fetchCatalogCategories(int) override { co_return unused(); }

    [[nodiscard]] const std::vector<OrderRef>& orders() const { return m_orders; }

private:
    // make_exception_ptr wraps the error without throwing, so the caller receives a failed result
    // and no exception crosses the coroutine.
    static Failure unused()
    {
        return Failure::fromException(std::make_exception_ptr(std::runtime_error("not in the gallery")));
    }
    std::vector<OrderRef> m_orders;
};

// Answers the configuration request with a failure, so the demo holder has a repository to ask but
// never gets a configuration from it.
class NoConfig final : public OrdersConfigRepository {
public:
    QCoro::Task<Result<OrderConfigEntity>> getConfig() override
    {
        co_return Result<OrderConfigEntity>(Failure::fromException(std::make_exception_ptr(std::runtime_error("none"))));
    }
};

// Makes a fresh holder over a repository the caller may share. Only the configuration, list,
// detail and processing use cases are set; a page that needs another one has to wire it here. The
// processing request ends in DemoOrders' failure, so it never changes an order.
std::shared_ptr<OrdersBloc> ordersDemoBloc(const std::shared_ptr<DemoOrders>& orders)
{
    OrdersUseCases useCases;
    useCases.getConfig = std::make_shared<GetOrderConfigUseCase>(std::make_shared<NoConfig>());
    useCases.fetchOrders = std::make_shared<FetchOrdersUseCase>(orders);
    useCases.fetchDetail = std::make_shared<FetchOrderDetailUseCase>(orders);
    useCases.setOrderProcessing = std::make_shared<SetOrderProcessingUseCase>(orders);
    return makeHolder<OrdersBloc>(std::move(useCases), OrdersOptionFetchers{}, nullptr);
}

std::shared_ptr<const OrdersPageServices> demoServices()
{
    auto services = std::make_shared<OrdersPageServices>();
    // Editing is allowed, so the views can offer what depends on that permission. The kitchen page
    // needs this for its edit-mode card.
    services->mayEditOrders = [] { return true; };
    return services;
}

// Gives the child a frame of fixed height and leaves the width to whoever places the frame. The
// layout makes the frame the child's parent, so deleting the frame deletes the child; the frame
// itself is returned without a parent.
QWidget* ordersFramed(QWidget* child, int height)
{
    auto* frame = new QWidget;
    frame->setFixedHeight(height);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(child);
    return frame;
}

QWidget* title(const QString& text)
{
    auto* label = new KitLabel(text, TextRole::titleMedium);
    galleryWords(label);
    label->setContentsMargins(16, 12, 16, 4);
    return label;
}

// Shows 24 orders, four of each status. With selectFirst the order opened is the last of the list,
// index 23: 23 % 6 = 5, a canceled order with six lines.
QWidget* ordersPage(const Variant& variant, OrderView view, bool selectFirst)
{
    const OrdersBuildLanguage language(variant);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    auto orders = std::make_shared<DemoOrders>(24, arabic);
    auto bloc = ordersDemoBloc(orders);
    auto* page = new OrdersPage(bloc, demoServices());
    // Cards send no event, so the page keeps the view it starts with. The view is set before the
    // selection, so the order is opened in the requested view.
    if (view != OrderView::cards) {
        bloc->add(OrdersEvents::SetView{view});
    }
    if (selectFirst) {
        bloc->add(OrdersEvents::SelectOrder{orders->orders().back()});
    }
    return ordersFramed(page, 860);
}

QWidget* kitchenPage(const Variant& variant)
{
    const OrdersBuildLanguage language(variant);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    auto orders = std::make_shared<DemoOrders>(40, arabic);
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    // Each board gets its own holder, so the state of one does not reach the other, while both
    // read the same 40 orders.
    for (const bool two : {true, false}) {
        auto bloc = ordersDemoBloc(orders);
        stack->addWidget(title(two ? QStringLiteral("Two sections") : QStringLiteral("One grid")));
        // The holder lives as long as the board that shows it.
        auto* board = new OrdersKitchenView({.view = {bloc, demoServices()}, .twoSections = [two] { return two; }, .now = demoNow});
        stack->addWidget(ordersFramed(board, two ? 1100 : 900));
    }
    // Edit mode: the lifted copy of a card with its item editor, one line
    // raised and one removed.
    stack->addWidget(title(QStringLiteral("Edit mode")));
    auto bloc = ordersDemoBloc(orders);
    auto* lifted = new KitchenCard({.view = {bloc, demoServices()}, .now = demoNow, .onClose = [] {}});
    // Order 3 is "placed" and has four lines with quantities 1, 2, 3 and 1, enough for one raised
    // line, one removed line and untouched ones between them. The order is set before the editor
    // is asked for, since the draft is read from it.
    lifted->setOrder(orders->orders()[3]);
    if (KitchenCardEditor* editor = lifted->editor()) {
        // A copy of the lines is taken, so the edits below work from the original quantities and
        // the vector cannot change under them. front() needs at least one line, which every demo
        // order has.
        const std::vector<OrderItemEntity> lines = editor->draft()->lines();
        editor->draft()->setLine(lines.front(), lines.front().quantity + 1);
        // With a single line, front and back would be the same one and the removal would cancel
        // the raise.
        if (lines.size() > 1) {
            editor->draft()->setLine(lines.back(), 0);
        }
    }
    lifted->setFixedWidth(340);
    auto* liftedRow = new QHBoxLayout;
    liftedRow->setContentsMargins(16, 0, 16, 16);
    liftedRow->addWidget(lifted);
    // The stretch takes the remaining width, so the card keeps to the leading edge of the row.
    liftedRow->addStretch(1);
    stack->addLayout(liftedRow);
    return column;
}

QWidget* detailPage(const Variant& variant)
{
    const OrdersBuildLanguage language(variant);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    auto orders = std::make_shared<DemoOrders>(12, arabic);
    auto bloc = ordersDemoBloc(orders);
    auto* page = new QWidget;
    const bool compact = variant.width < 600;
    // Two orders, then two sub-orders that take a driver (their driver
    // sections offer Edit): side by side when wide, one above the other in a
    // compact window.
    auto* rows = new QVBoxLayout(page);
    rows->setContentsMargins(0, 0, 0, 0);
    // Starts a new row of the page and returns its layout, which the outer layout owns. The cast
    // is needed because the two layout classes share only a base, so the conditional has no common
    // type without it.
    const auto line = [&] {
        QBoxLayout* next = compact ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
        rows->addLayout(next);
        return next;
    };
    QBoxLayout* orderLine = line();
    // Order 2 is ready for pickup, with three lines, a driver and a waybill. Order 7 is in
    // processing, with two lines and neither of those. Both carry a pickup code.
    for (const int index : {2, 7}) {
        auto* detail = new OrderDetailView({bloc, demoServices()}, compact);
        detail->setOrder(orders->orders()[size_t(index)]);
        orderLine->addWidget(ordersFramed(detail, 980));
    }
    QBoxLayout* subLine = line();
    // The parent is not shown itself: it only lends its five lines, reference and status to the
    // two sub-orders.
    const Json parent = ordersDemoOrder(4, "sub processing", arabic);
    for (const bool withDriver : {false, true}) {
        auto* detail = new OrderDetailView({bloc, demoServices()}, compact);
        detail->setOrder(demoSubOrder(parent, withDriver));
        subLine->addWidget(ordersFramed(detail, 760));
    }
    return page;
}

// The compact page of one order: its bar (back, title, Print Ticket and
// "More" with the manage entries) over the detail, its steps at the bottom.
QWidget* detailPagePage(const Variant& variant)
{
    const OrdersBuildLanguage language(variant);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    auto orders = std::make_shared<DemoOrders>(12, arabic);
    auto bloc = ordersDemoBloc(orders);
    OrdersEvents::LoadTab load;
    load.dataset = OrderDataset::all;
    load.tab = QStringLiteral("all");
    // The tab is loaded first and the order selected after it. The page below is given no order,
    // so what it shows has to come from the holder's state.
    bloc->add(load);
    bloc->add(OrdersEvents::SelectOrder{orders->orders()[1]});
    return ordersFramed(new OrdersMobileDetailPage({bloc, demoServices()}, {}), 860);
}

// The detail's tables whole: a main order with its sub-orders (the "Sub
// Orders" card and its "Print all") and a sub-order with its parent's row.
QWidget* detailTablesPage(const Variant& variant)
{
    const OrdersBuildLanguage language(variant);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    auto orders = std::make_shared<DemoOrders>(12, arabic);
    auto bloc = ordersDemoBloc(orders);
    auto* page = new QWidget;
    const bool compact = variant.width < 600;
    QBoxLayout* line = compact ? static_cast<QBoxLayout*>(new QVBoxLayout(page)) : new QHBoxLayout(page);
    line->setContentsMargins(0, 0, 0, 0);
    const Json parentMap = ordersDemoOrder(4, "processing", arabic);
    // The parsed order is copied into an entity of its own, because its sub-orders are added after
    // parsing; the wire map has an empty "sub_orders" list. std::get throws if the details are not
    // those of a main order, so the map must go through mainOrderFromMap.
    auto parent = std::make_shared<OrderEntity>(*orders_wire::mainOrderFromMap(parentMap, true));
    std::get<MainOrderDetails>(parent->details).subOrders.items = {demoSubOrder(parentMap, false),
                                                                  demoSubOrder(parentMap, true)};
    // The parent comes first and then one of its sub-orders, made anew from the same map, so both
    // views tell of the same order.
    const std::vector<OrderRef> shown{parent, demoSubOrder(parentMap, true)};
    for (const OrderRef& order : shown) {
        auto* detail = new OrderDetailView({bloc, demoServices()}, compact);
        detail->setOrder(order);
        line->addWidget(ordersFramed(detail, 2000));
    }
    return page;
}

// A sub-order's sheet as it opens over a main order's detail: its
// information, route and lines as item cards.
QWidget* relatedSheetPage(const Variant& variant)
{
    const OrdersBuildLanguage language(variant);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    auto orders = std::make_shared<DemoOrders>(12, arabic);
    auto bloc = ordersDemoBloc(orders);
    const Json parentMap = ordersDemoOrder(4, "processing", arabic);
    // demoSubOrder's result is copied so that the flag below can be set on an entity this page
    // owns.
    auto sub = std::make_shared<OrderEntity>(*demoSubOrder(parentMap, true));
    sub->full = true; // at hand whole: the sheet shows it without a fetch
    // The sheet receives only the holder and the kind, so the sub-order reaches it through this
    // event, sent before the sheet is made. DemoOrders knows no order 2102 and could not answer a
    // fetch for it, which is why the seed must be complete.
    bloc->add(OrdersEvents::LoadOrderDetail{.orderId = sub->id, .orderType = QStringLiteral("sub_order"), .seed = sub});
    auto* sheet = new OrderRelatedSheet({bloc, demoServices()}, OrderRelatedSheet::Kind::subOrder, variant.width < 600);
    return ordersFramed(sheet, 1400);
}

// A new home-delivery order: before its availability check (the hint
// invites it) and during it, one line unticked and one counted short.
QWidget* availabilityPage(const Variant& variant)
{
    const OrdersBuildLanguage language(variant);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    auto orders = std::make_shared<DemoOrders>(12, arabic);
    auto bloc = ordersDemoBloc(orders);
    const bool compact = variant.width < 600;
    auto* page = new QWidget;
    QBoxLayout* line = compact ? static_cast<QBoxLayout*>(new QVBoxLayout(page)) : new QHBoxLayout(page);
    line->setContentsMargins(0, 0, 0, 0);
    // Index 5 gives "Home Delivery" (5 % 4 = 1) and six lines. The status is passed as "pending"
    // here, since order 5 of a DemoOrders list would be canceled.
    const OrderRef order = orders_wire::mainOrderFromMap(ordersDemoOrder(5, "pending", arabic), true);
    for (const bool checking : {false, true}) {
        auto* detail = new OrderDetailView({bloc, demoServices()}, compact);
        detail->setOrder(order);
        if (checking) {
            detail->toggleCheck();
            detail->setTicked(1, false);
            detail->setQuantity(2, 1);
        }
        line->addWidget(ordersFramed(detail, 980));
    }
    return page;
}

// Twelve orders show each status twice with different shipping methods: "pending" comes as order 0
// with "Store Pickup" and as order 6 with "On Site Delivery". The caption above each row names the
// status and the method its buttons answer to.
QWidget* actionsPage(const Variant& variant)
{
    const OrdersBuildLanguage language(variant);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    auto orders = std::make_shared<DemoOrders>(12, arabic);
    auto bloc = ordersDemoBloc(orders);
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(10);
    for (const OrderRef& order : orders->orders()) {
        stack->addWidget(galleryWords(new KitLabel(orderRef(*order, arabic) + QStringLiteral(" · ") + order->status +
                                                       QStringLiteral(" · ") + order->main()->shippingMethod.value_or(QString()),
                                                   TextRole::labelMedium)));
        auto* row = new OrderActionRow({.view = {bloc, demoServices()}});
        row->setOrder(order);
        stack->addWidget(row);
    }
    // A delivery order handed over and waiting for its driver, with no QR
    // code: the print stands in the row as a button.
    for (const OrderRef& order : orders->orders()) {
        if (order->status == QLatin1String("ready for pickup")) {
            // The first match is order 2, an "On Site Delivery" order with a pickup code. Its
            // entity is shared with the rows above, so the changes go into a copy; the details are
            // copied, altered and put back as a whole.
            auto waiting = std::make_shared<OrderEntity>(*order);
            MainOrderDetails main = *waiting->main();
            main.shippingMethod = QStringLiteral("Home Delivery");
            waiting->details = main;
            waiting->qrData.reset();
            stack->addWidget(galleryWords(new KitLabel(
                orderRef(*waiting, arabic) + QStringLiteral(" · ready for pickup · Home Delivery, no QR"), TextRole::labelMedium)));
            auto* row = new OrderActionRow({.view = {bloc, demoServices()}});
            row->setOrder(OrderRef(waiting));
            stack->addWidget(row);
            // One example is enough; order 8 has the same status and would repeat it.
            break;
        }
    }
    stack->addWidget(galleryWords(new KitLabel(QStringLiteral("One row, bottom bar"), TextRole::labelMedium)));
    auto* bottom = new OrderActionRow({.view = {bloc, demoServices()}, .bottomBar = true, .oneRow = true});
    // The same order 2, unaltered, so the bottom bar can be compared with its ordinary row above.
    bottom->setOrder(orders->orders()[2]);
    stack->addWidget(bottom);
    return column;
}

// The completion's content as its modal shows it: an order paid at the
// location (how the customer paid, then the code) and one paid online.
QWidget* overlaysPage(const Variant& variant)
{
    const OrdersBuildLanguage language(variant);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    auto orders = std::make_shared<DemoOrders>(12, arabic);
    auto bloc = ordersDemoBloc(orders);
    auto* row = new QWidget;
    const bool compact = variant.width < 600;
    QBoxLayout* line = compact ? static_cast<QBoxLayout*>(new QVBoxLayout(row)) : new QHBoxLayout(row);
    line->setContentsMargins(16, 16, 16, 16);
    line->setSpacing(24);
    // Order 0 is paid at the location (0 % 3 = 0) and order 2 online, which gives the two forms of
    // the content.
    for (const int index : {0, 2}) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        const OrderRef& order = orders->orders()[size_t(index)];
        column->addWidget(title(QStringLiteral("Complete ") + orderRef(*order, arabic) + QStringLiteral(" · ") +
                                order->main()->paymentMethod));
        QWidget* content = OrderCompletionModal::content({bloc, demoServices()}, order);
        content->setMaximumWidth(460);
        column->addWidget(content);
        column->addStretch(1);
        line->addWidget(box, 1);
    }
    // The header's pickup code, as its dialog shows it.
    const OrderRef& ready = orders->orders()[2];
    auto* qr = new QWidget;
    auto* qrColumn = new QVBoxLayout(qr);
    qrColumn->setContentsMargins(0, 0, 0, 0);
    qrColumn->addWidget(title(orderRef(*ready, arabic) + QStringLiteral(" · QR")));
    // orderQrOf's result is dereferenced without a test, which relies on order 2 carrying qr_data.
    // Another index here must also leave a remainder of 1 or 2 when divided by 6.
    QWidget* dialog = OrderQrDialog::content(qr, {bloc, demoServices()}, ready, *orderQrOf(*ready));
    dialog->setMaximumWidth(int(OrderQrDialog::kMaxWidth));
    qrColumn->addWidget(dialog);
    qrColumn->addStretch(1);
    line->addWidget(qr, 1);
    return row;
}

} // namespace

// Each entry holds an id, a title and a builder that makes a new widget for the variant it is
// given; listing the pages builds none of them. The first three share ordersPage and differ only
// in the view and in whether an order is open.
QList<Page> ordersPages()
{
    return {
        {QStringLiteral("orders-page"), QStringLiteral("Orders page (cards)"), {},
         [](const Variant& v) { return ordersPage(v, OrderView::cards, true); }},
        {QStringLiteral("orders-table"), QStringLiteral("Orders page (table)"), {},
         [](const Variant& v) { return ordersPage(v, OrderView::table, false); }},
        {QStringLiteral("orders-table-detail"), QStringLiteral("Orders page (table, an order open)"), {},
         [](const Variant& v) { return ordersPage(v, OrderView::table, true); }},
        {QStringLiteral("orders-kitchen"), QStringLiteral("Kitchen board"), {}, kitchenPage},
        {QStringLiteral("orders-detail"), QStringLiteral("Order detail"), {}, detailPage},
        {QStringLiteral("orders-detail-tables"), QStringLiteral("Order detail tables"), {}, detailTablesPage},
        {QStringLiteral("orders-related-sheet"), QStringLiteral("A sub-order's sheet over its main order"), {}, relatedSheetPage},
        {QStringLiteral("orders-detail-page"), QStringLiteral("Order detail, the compact page"), {}, detailPagePage},
        {QStringLiteral("orders-availability"), QStringLiteral("Order availability check"), {}, availabilityPage},
        {QStringLiteral("orders-actions"), QStringLiteral("Order actions by status"), {}, actionsPage},
        {QStringLiteral("orders-overlays"), QStringLiteral("Order completion and pickup code"), {}, overlaysPage},
    };
}

} // namespace zarvo::gallery
