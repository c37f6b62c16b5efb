// Gallery pages of the orders editors: the cancel form (fresh, and with a
// reason and a note), the driver drawer (cards with one chosen and long
// Arabic names, no drivers, a failed first page, loading) and the filter
// sheet (all orders with the order-type switch, then Sub Orders chosen), the
// item editor (a changed, a removed and an added line with its estimate;
// every line removed), its catalogue (a grid with sold-out and added items;
// nothing found) and an item's options (nothing chosen yet; chosen, as the
// narrow sheet), the split (two drafts, one with a driver; none), and the
// catalogue, an edit and a cancellation waiting for their answer and refused.

#include "gallery.h"
#include "gallery_widgets.h"

#include "core/error/rest_client_exception.h"
#include "features/orders_management/application/orders_bloc.h"
#include "features/orders_management/view/widgets/overlays/assign_driver_drawer.h"
#include "features/orders_management/view/widgets/overlays/cancel_order_modal.h"
#include "features/orders_management/view/widgets/overlays/create_sub_orders_modal.h"
#include "features/orders_management/view/widgets/overlays/edit_order_items_modal.h"
#include "features/orders_management/view/widgets/overlays/edit_order_items_picker.h"
#include "features/orders_management/view/widgets/overlays/orders_filter.h"
#include "ui/dynamic_form/dynamic_filter_sheet.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QTimer>
#include <QMouseEvent>

namespace zarvo::gallery {

namespace {

// Builds the gallery's order-editing pages out of the real editor widgets, fed with made-up
// orders, catalogue items, drivers and filter fields. A page function makes a row or column,
// brings each editor to the state to be shown by filling its draft or pressing its controls, and
// adds it under a title. Where an editor needs a back-end, it gets use cases over DemoConfig or
// DemoCatalogue, and a DemoAnswer decides whether requests succeed, wait or are refused. Those
// answers need the event loop, so editorsDemoBloc and editorsSettle process events by hand.
DynamicFilterField choiceField(const char* key, const char* en, const char* ar,
                               std::initializer_list<std::tuple<const char*, const char*, const char*>> options)
{
    DynamicFilterField field;
    field.key = QString::fromLatin1(key);
    field.labels = {{QStringLiteral("en"), QString::fromUtf8(en)}, {QStringLiteral("ar"), QString::fromUtf8(ar)}};
    field.multiple = true;
    for (const auto& [value, optionEn, optionAr] : options) {
        field.options.append(DynamicFilterOption{.value = value,
                                                 .labelEn = QString::fromUtf8(optionEn),
                                                 .labelAr = QString::fromUtf8(optionAr)});
    }
    return field;
}

// Keeps the fields for orders and for sub-orders in two separate lists; filterPage shows one sheet
// for each.
class DemoConfig final : public OrdersConfigRepository {
public:
    QCoro::Task<Result<OrderConfigEntity>> getConfig() override
    {
        // filterPage sets "shipping_method" to "Home Delivery" by these exact strings, so renaming
        // the key or the value here has to be matched there.
        std::vector<DynamicFilterField> orders{
            choiceField("filters[order_status]", "Order status", "حالة الطلب",
                        {{"pending", "Pending", "قيد الانتظار"}, {"processing", "Processing", "قيد التجهيز"},
                         {"ready for pickup", "Ready for pickup", "جاهز للاستلام"}}),
            choiceField("shipping_method", "Shipping", "طريقة الشحن",
                        {{"Store Pickup", "Store pickup", "الاستلام من المتجر"},
                         {"Home Delivery", "Home delivery", "التوصيل للمنزل"}})};
        std::vector<DynamicFilterField> subOrders{
            choiceField("filters[sub_order_status]", "Sub-order status", "حالة الطلب الفرعي",
                        {{"sub-pending", "Sub pending", "فرعي قيد الانتظار"}, {"sub processing", "Sub processing", "قيد التجهيز الفرعي"}})};
        co_return Result<OrderConfigEntity>(OrderConfigEntity(std::move(orders), std::move(subOrders), {}, {},
                                                              SubOrderPolicy::optional));
    }
};

// `changes`: the repository the edits and cancellations go to (none: not sent).
std::shared_ptr<OrdersBloc> editorsDemoBloc(const std::shared_ptr<OrdersRepository>& changes = nullptr)
{
    OrdersUseCases useCases;
    useCases.getConfig = std::make_shared<GetOrderConfigUseCase>(std::make_shared<DemoConfig>());
    // Without a repository, the use cases for editing and cancelling stay unset. Pages that take
    // the bloc without one therefore show their Save and Send buttons but do not press them;
    // answerPage, which does, passes one.
    if (changes) {
        useCases.updateOrderItems = std::make_shared<UpdateOrderItemsUseCase>(changes);
        useCases.cancelOrder = std::make_shared<CancelOrderUseCase>(changes);
    }
    auto bloc = makeHolder<OrdersBloc>(std::move(useCases), OrdersOptionFetchers{}, nullptr);
    bloc->add(OrdersEvents::LoadConfig{});
    // Stops as soon as the config is loaded, and after eight rounds in any case. Callers build
    // their editors right after this, so the config should be in the state by then.
    for (int i = 0; i < 8 && bloc->state().configStatus != SchemaStatus::loaded; ++i) {
        QCoreApplication::processEvents();
    }
    return bloc;
}

// A tap as the pointer makes it (the sample shows a choice made).
void tap(QWidget* target)
{
    // The middle lies inside the target at whatever size it has, so the tap also works on a page
    // that has not been laid out yet.
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    // The released button is named as the cause, but the set of buttons still held is empty, as it
    // is when a real button goes up. Press and release at the same point make a click.
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// The least an order needs for the cancel form: an id, a type, a status and empty details, with no
// lines. Editors that work on lines take demoSplitOrder instead.
OrderRef editorsDemoOrder(qint64 id)
{
    auto order = std::make_shared<OrderEntity>();
    order->id = id;
    order->type = OrderType::order;
    order->status = QStringLiteral("pending");
    order->details = MainOrderDetails{};
    return order;
}

QWidget* editorsTitled(const QString& text, QWidget* child, int maxWidth)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(galleryWords(new KitLabel(text, TextRole::titleSmall)));
    // A greatest width and not a fixed one: the editor shrinks with a narrow window but does not
    // stretch across a wide one.
    child->setMaximumWidth(maxWidth);
    column->addWidget(child);
    // Takes up the height left over, so that titles stay level when the editors in a row differ in
    // height.
    column->addStretch(1);
    return box;
}

// Stacks the editors on a window narrower than 600 and sets them side by side from 600 up. The
// layout installs itself on the page, so this can be called once for each page.
QBoxLayout* pageLayout(QWidget* page, const Variant& variant)
{
    // The two kinds of layout have no common pointer type that the conditional could pick by
    // itself, so one side is cast to their base class.
    QBoxLayout* line = variant.width < 600 ? static_cast<QBoxLayout*>(new QVBoxLayout(page)) : new QHBoxLayout(page);
    line->setContentsMargins(16, 16, 16, 16);
    line->setSpacing(24);
    return line;
}

// Declared ahead because the catalogue and options pages above its definition need an order with
// lines.
OrderRef demoSplitOrder(qint64 id);

BilingualText named(const char* en, const char* ar) { return {QString::fromUtf8(en), QString::fromUtf8(ar)}; }

ModifierOption editorsOption(qint64 id, const char* en, const char* ar, const char* price, bool free = false)
{
    // A null price becomes an absent adjustment and not "0.00". In the samples the free options
    // are the ones without a price: "Regular" has none, "Large" adds 3.00.
    return ModifierOption{.id = id,
                          .name = named(en, ar),
                          .priceAdjustment = price ? std::optional(QString::fromLatin1(price)) : std::nullopt,
                          .isFree = free};
}

// A drink with a required size, optional extras and something to leave out.
CatalogItemEntity demoDrink(qint64 id)
{
    CatalogItemEntity item;
    item.id = id;
    item.name = named("Cardamom latte", "لاتيه بالهيل والزعفران مع حليب الشوفان");
    // The prices are strings and have to agree by hand: 14.00 with 15 percent on top is 16.10.
    item.price = QStringLiteral("14.00");
    item.priceInclTax = QStringLiteral("16.10");
    item.taxPercent = 15;
    item.hasInclusivePrice = false;
    item.quantity = 12;
    item.calories = QStringLiteral("180");
    item.ingredients = {named("Espresso", "إسبريسو"), named("Oat milk", "حليب الشوفان"), named("Cardamom", "هيل")};
    item.requiresModifierSelection = true;
    item.categoryId = 1;
    // itemOptionsPage picks options by position, so the order matters: the second option of the
    // first group is "Large" and the first option of the second is "Extra shot". The size asks for
    // exactly one choice; the other two groups set no limits of their own.
    item.modifierGroups = {
        ModifierGroup{.id = 70,
                      .name = named("Size", "الحجم"),
                      .minSelections = 1,
                      .maxSelections = 1,
                      .single = true,
                      .options = {editorsOption(700, "Regular", "عادي", nullptr, true), editorsOption(701, "Large", "كبير", "3.00")}},
        ModifierGroup{.id = 71,
                      .name = named("Extras", "إضافات"),
                      .kind = QStringLiteral("add"),
                      .options = {editorsOption(710, "Extra shot", "جرعة إضافية", "1.00"), editorsOption(711, "Honey", "عسل", nullptr, true)},
                      .sortOrder = 1},
        ModifierGroup{.id = 72,
                      .name = named("Leave out", "بدون"),
                      .kind = QStringLiteral("remove"),
                      .options = {editorsOption(720, "Sugar", "سكر", nullptr, true)},
                      .sortOrder = 2}};
    return item;
}

std::vector<CatalogItemEntity> demoCatalogue()
{
    struct Plain {
        const char* en;
        const char* ar;
        const char* price;
        // Absent means that no stock figure is given, which differs from 0, the figure of the
        // sold-out items.
        std::optional<qint64> stock;
    };
    const Plain plain[] = {
        {"Date cake", "كعكة التمر", "18.00", 6},
        {"Saffron tea", "شاي بالزعفران", "9.50", std::nullopt},
        {"Hummus plate with tahini, virgin olive oil and warm bread", "طبق حمص بالطحينة وزيت الزيتون البكر", "22.00", 0},
        {"Chicken kabsa", "كبسة دجاج", "38.00", 4},
        {"Arabic coffee", "قهوة عربية", "7.00", 20},
        {"Mint lemonade", "ليمون بالنعناع", "12.00", 0},
        {"Falafel wrap", "لفافة فلافل", "15.00", 9},
    };
    // The drink takes id 200 and the first place, and the plain items follow from 201 to 207.
    // cataloguePage uses items[1], the date cake, so a new item at the front would change which
    // one appears as added.
    std::vector<CatalogItemEntity> items{demoDrink(200)};
    qint64 id = 201;
    for (const Plain& p : plain) {
        CatalogItemEntity item;
        item.id = id++;
        item.name = named(p.en, p.ar);
        item.price = QString::fromLatin1(p.price);
        // The tax is worked out here from the same 15 percent as taxPercent below: 18.00 becomes
        // 20.70.
        item.priceInclTax = QString::number(QString::fromLatin1(p.price).toDouble() * 1.15, 'f', 2);
        item.taxPercent = 15;
        item.hasInclusivePrice = false;
        item.quantity = p.stock;
        // Spreads the items over the categories 1 to 3 that fetchCatalogCategories lists: id 201
        // goes to 1, 202 to 2, 203 to 3, and 204 to 1 again. The id has to be set before this
        // line.
        item.categoryId = 1 + item.id % 3;
        items.push_back(std::move(item));
    }
    return items;
}

// How the demo back-end answers: the catalogue at once (every demo item, or
// none), or every request held until the page goes, or refused.
enum class DemoAnswer { items, none, waits, refuses };

// The back-end's refusal, in both languages.
Failure refusal()
{
    // The message contains tags in both languages, so the refused page also shows what an editor
    // does with markup that comes from the back-end.
    return Failure::fromException(RestClientException(
        named("The store is not reachable right now <b>(503)</b>", "تعذر الوصول إلى المتجر الآن <b>(503)</b>"), 503));
}

// Answers the catalogue, its categories, cancellations and item edits; the other requests fail
// with the plain error from unused(). An editor that starts to use one of those needs an answer
// added here first.
class DemoCatalogue final : public OrdersRepository {
public:
    explicit DemoCatalogue(DemoAnswer answer) : m_answer(answer) {}
    // Category, page number and search text are ignored, so the tab gets the same items whatever
    // it asks for.
    QCoro::Task<Result<CatalogPage>> fetchCatalog(std::optional<qint64>, int, std::optional<QString>) override
    {
        if (m_answer == DemoAnswer::waits) {
            // Suspends the request, which keeps the editor in its loading state while the page
            // shows. The return below is reached only when the wait ends.
            co_await UntilPageGone{};
            co_return unused();
        }
        if (m_answer == DemoAnswer::refuses) {
            co_return refusal();
        }
        co_return Result<CatalogPage>(
            CatalogPage{m_answer == DemoAnswer::none ? std::vector<CatalogItemEntity>{} : demoCatalogue(), false});
    }
    QCoro::Task<Result<CatalogCategoryPage>> fetchCatalogCategories(int) override
    {
        // Not affected by m_answer: the categories arrive even on the pages where the items wait
        // or are refused.
        co_return Result<CatalogCategoryPage>(
            CatalogCategoryPage{{{1, named("Drinks", "المشروبات")}, {2, named("Bakery", "المخبوزات")}, {3, named("Kitchen", "المطبخ")}},
                                false});
    }
    QCoro::Task<Result<OrderResponseEntity>> fetchOrders(FetchOrdersParams) override { co_return unused(); }
    QCoro::Task<Result<OrderRef>> fetchOrderDetail(qint64, QString) override { co_return unused(); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> cancelOrder(qint64, std::optional<QString>) override
    {
        // Not a coroutine itself; it hands on the task of change(), which updateOrderItems uses
        // too, so a cancellation and an edit meet the same fate.
        return change();
    }
    QCoro::Task<Result<OrderUpdateResponseEntity>> updateOrderItems(qint64, std::vector<Json>) override { return change(); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> setOrderProcessing(qint64) override { co_return unused(); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> assignOrderDriver(qint64, qint64) override { co_return unused(); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> assignSubOrderDriver(AssignDriverParams) override { co_return unused(); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> returnOrder(qint64) override { co_return unused(); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> setSubOrderReady(qint64) override { co_return unused(); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> setOrderReady(qint64) override { co_return unused(); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> resendOtp(qint64) override { co_return unused(); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> completeOrder(CompleteOrderParams) override { co_return unused(); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> createSubOrders(CreateSubOrdersParams) override { co_return unused(); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> confirmAvailability(ConfirmAvailabilityParams) override
    {
        co_return unused();
    }
    QCoro::Task<Result<Paginated<DriverEntity>>> fetchDrivers(PageRequest) override { co_return unused(); }
    QCoro::Task<Result<QUrl>> locationItemsUrl() override { co_return unused(); }
    QCoro::Task<Result<QUrl>> collectMoneyUrl() override { co_return unused(); }

private:
    // Static, so a request that resumes after its wait can finish without reading the repository's
    // members.
    static Failure unused()
    {
        return Failure::fromException(std::make_exception_ptr(std::runtime_error("not in the gallery")));
    }
    // A change sent: held while the page shows (the editor waits), or refused.
    QCoro::Task<Result<OrderUpdateResponseEntity>> change()
    {
        // Anything other than a refusal waits, so with `items` or `none` a change would be held
        // too; no answer here makes one succeed.
        if (m_answer == DemoAnswer::refuses) {
            co_return refusal();
        }
        co_await UntilPageGone{};
        co_return unused();
    }
    DemoAnswer m_answer;
};

OrdersCatalog demoCatalog(DemoAnswer answer)
{
    // Both use cases share the one repository and keep it alive after this function returns.
    const auto repository = std::make_shared<DemoCatalogue>(answer);
    return {std::make_shared<FetchCatalogUseCase>(repository), std::make_shared<FetchCatalogCategoriesUseCase>(repository)};
}

// Lets the catalogue's first answers land before the page is drawn.
void editorsSettle()
{
    // A fixed number of rounds, since an answer may post further events. With requests that wait,
    // it simply ends while they are still held.
    for (int i = 0; i < 12; ++i) {
        QCoreApplication::processEvents();
    }
}

QWidget* cataloguePage(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* page = new QWidget;
    QBoxLayout* line = pageLayout(page, variant);
    const OrderRef order = demoSplitOrder(1053);
    // The page owns the draft, and the tab is handed only a pointer to it.
    auto* draft = new OrderItemsDraft(order->items, page);
    const std::vector<CatalogItemEntity> items = demoCatalogue();
    // Two date cakes out of a stock of 6, without a note or options. The tab fetches its own copy
    // of the catalogue, which has the same ids as the list made here.
    draft->setItemQuantity(items[1], 2, std::nullopt, {});
    auto* grid = new EditOrderItemsAddTab(draft, demoCatalog(DemoAnswer::items), {}, page);
    grid->setMinimumHeight(variant.width < 600 ? 640 : 560);
    line->addWidget(editorsTitled(QStringLiteral("Sold-out and added items"), grid, 1000), 2);
    // A draft of its own, so the cakes added above do not appear in this tab.
    auto* none = new EditOrderItemsAddTab(new OrderItemsDraft(order->items, page), demoCatalog(DemoAnswer::none), {}, page);
    none->setMinimumHeight(320);
    line->addWidget(editorsTitled(QStringLiteral("Nothing found"), none, 420), 1);
    // Called after both tabs exist, so that one run covers the requests of the two.
    editorsSettle();
    return page;
}

QWidget* itemOptionsPage(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* page = new QWidget;
    QBoxLayout* line = pageLayout(page, variant);
    const OrderRef order = demoSplitOrder(1054);
    const CatalogItemEntity drink = demoDrink(200);
    // Given a new draft and no choices, so the required size is still open.
    auto* fresh = new EditItemDetails(drink, new OrderItemsDraft(order->items, page), false, {}, page);
    fresh->setMinimumHeight(variant.width < 600 ? 560 : 640);
    line->addWidget(editorsTitled(QStringLiteral("Nothing chosen yet"), fresh, 380), 1);
    auto* draft = new OrderItemsDraft(order->items, page);
    // A name too long for two lines, cut with "…".
    CatalogItemEntity longNamed = drink;
    // Changes only the copy; the first editor keeps the short name of the drink.
    longNamed.name = named("Spanish latte with saffron cream, cardamom and a double shot of espresso",
                           "لاتيه إسباني بكريمة الزعفران والهيل مع جرعة مضاعفة من الإسبريسو الطازج");
    auto* chosen = new EditItemDetails(longNamed, draft, true, {}, page);
    chosen->setMinimumHeight(variant.width < 600 ? 560 : 640);
    // The option is taken from the same entity the editor was given. "Large" meets the required
    // size and adds 3.00, and the next line adds "Extra shot" for 1.00.
    chosen->toggleOption(longNamed.modifierGroups[0], longNamed.modifierGroups[0].options[1]);
    chosen->toggleOption(longNamed.modifierGroups[1], longNamed.modifierGroups[1].options[0]);
    // The tags are part of the note's text, which shows how the editor treats markup that someone
    // types.
    chosen->setNote(variant.locale.language() == QLocale::Arabic ? QStringLiteral("بدون رغوة <b>رجاءً</b>")
                                                                 : QStringLiteral("No foam <b>please</b>"));
    line->addWidget(editorsTitled(QStringLiteral("Size and an extra chosen (narrow sheet)"), chosen, 520), 1);
    editorsSettle();
    return page;
}

QWidget* cancelPage(const Variant& variant)
{
    const VariantLanguage language(variant);
    // Taken without a repository for changes, which is enough because neither form on this page is
    // sent.
    auto bloc = editorsDemoBloc();
    auto* page = new QWidget;
    QBoxLayout* line = pageLayout(page, variant);
    QWidget* fresh = CancelOrderModal::content({bloc, nullptr}, editorsDemoOrder(1042), {}, page);
    line->addWidget(editorsTitled(QStringLiteral("Cancel order"), fresh, 520), 1);
    QWidget* filled = CancelOrderModal::content({bloc, nullptr}, editorsDemoOrder(1043), {}, page);
    // The second reason is tapped, so at least two chips are needed; with fewer, the form is left
    // without a reason instead of reading past the end.
    if (auto chips = filled->findChildren<AppFilterChip*>(); chips.size() > 1) {
        tap(chips[1]);
    }
    // The tag at the end of the note is there as typed text, to show how the field displays it.
    if (auto* note = filled->findChild<AppInput*>()) {
        note->setText(variant.locale.language() == QLocale::Arabic
                          ? QStringLiteral("اتصل العميل وطلب الإلغاء لأن الطلب تأخر أكثر من ساعة <img src=x>")
                          : QStringLiteral("The customer called: the order is over an hour late <img src=x>"));
    }
    line->addWidget(editorsTitled(QStringLiteral("A reason and a note"), filled, 520), 1);
    return page;
}

QWidget* driversPage(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* page = new QWidget;
    QBoxLayout* line = pageLayout(page, variant);
    const bool compact = variant.width < 600;
    std::vector<DriverEntity> drivers;
    const char* names[] = {"عبدالرحمن بن سلطان بن عبدالعزيز القحطاني", "علي العتيبي", "محمد الشهري", "خالد الدوسري",
                           "فهد القحطاني"};
    for (int i = 0; i < 5; ++i) {
        // The fourth driver, at i == 3, has no phone number, so one card appears without it.
        drivers.push_back(DriverEntity{.id = 500 + i,
                                       .name = QString::fromUtf8(names[i]),
                                       .phoneNumber = i == 3 ? std::nullopt : std::optional(QStringLiteral("+96650%1").arg(1234567 + i))});
    }
    // The list comes in ready-made as loaded, empty or failed, so nothing is fetched on this page
    // and no events need processing. A choice of -1 stands for no driver chosen.
    const auto drawer = [&](PagedAsync<DriverEntity> list, const QString& caption, int choose = -1) {
        DriversSection section;
        section.list = std::move(list);
        auto* made = new AssignDriverDrawer({.drivers = section, .compact = compact, .context = page});
        made->setMinimumHeight(compact ? 320 : 420);
        made->chooseAt(choose);
        line->addWidget(editorsTitled(caption, made, 480), 1);
    };
    drawer(PagedAsync<DriverEntity>::loaded(drivers, nullptr), QStringLiteral("Drivers, one chosen"), 1);
    drawer(PagedAsync<DriverEntity>::loaded(std::vector<DriverEntity>{}, nullptr), QStringLiteral("No drivers"));
    drawer(PagedAsync<DriverEntity>::error(Failure::fromException(std::make_exception_ptr(std::runtime_error("offline")))),
           QStringLiteral("First page failed"));
    return page;
}

// A long list: the drawer builds cards only for the rows in view and one
// either side, however many drivers there are.
QWidget* longDriversPage(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* page = new QWidget;
    QBoxLayout* line = pageLayout(page, variant);
    const bool compact = variant.width < 600;
    const char* given[] = {"عبدالله", "محمد", "فهد", "سلطان", "خالد", "نايف", "تركي", "ريان", "Omar", "Yousef", "بندر", "ماجد"};
    const char* family[] = {"القحطاني", "العتيبي", "الشهري", "الدوسري", "الغامدي", "Al-Harbi", "الزهراني", "المطيري",
                            "العنزي", "السبيعي", "الشمري"};
    std::vector<DriverEntity> drivers;
    for (int i = 0; i < 240; ++i) {
        // The names repeat after 132 drivers, 12 given names times 11 family names: driver 132 has
        // the same name as driver 0. The ids run from 1000 to 1239 without a repeat, so tell
        // drivers apart by id. Every ninth driver, starting at i == 4, has no phone number.
        drivers.push_back(DriverEntity{.id = 1000 + i,
                                       .name = QString::fromUtf8(given[i % 12]) + QChar(u' ') + QString::fromUtf8(family[(i * 7 + i / 12) % 11]),
                                       .phoneNumber = i % 9 == 4 ? std::nullopt
                                                                 : std::optional(QStringLiteral("+9665%1").arg(40000000 + i * 37))});
    }
    const auto drawer = [&](bool loadingMore, int scrollTo, int choose, const QString& caption) {
        DriversSection section;
        section.list = PagedAsync<DriverEntity>::loaded(drivers, nullptr, loadingMore);
        auto* made = new AssignDriverDrawer({.drivers = section, .compact = compact, .context = page});
        made->setMinimumHeight(compact ? 420 : 520);
        made->chooseAt(choose);
        // Once laid out: scrolled down the list, the rows there built.
        QTimer::singleShot(0, made, [made, scrollTo] { made->showCard(scrollTo); });
        line->addWidget(editorsTitled(caption, made, 480), 1);
    };
    // Positions count from 0, so 96 is the 97th card, and the chosen one is the card after it,
    // which keeps it in the part of the list being shown.
    drawer(false, 96, 97, QStringLiteral("240 drivers, scrolled to the 97th, one chosen"));
    // 239 is the last of the 240, and -1 leaves the drivers without a choice.
    drawer(true, 239, -1, QStringLiteral("At the end, the next page loading"));
    // The scroll timers have not run yet: they fire when events are next processed. With the
    // drawer as their context, they are dropped if it is deleted before that.
    return page;
}

QWidget* filterPage(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* page = new QWidget;
    QBoxLayout* line = pageLayout(page, variant);
    const bool compact = variant.width < 600;
    // One bloc serves both sheets, and its config is loaded before the first is built, so the
    // fields are there from the start.
    auto all = editorsDemoBloc();
    DynamicFilterSheet* sheet = ordersFilterSheet(page, all, {}, compact, {});
    // The value is an array, because the fields made by choiceField accept several choices.
    sheet->set(QStringLiteral("shipping_method"), Json::array({"Home Delivery"}));
    line->addWidget(editorsTitled(QStringLiteral("All orders"), sheet, 460), 1);
    DynamicFilterSheet* subs = ordersFilterSheet(page, all, {}, compact, {});
    // Switches this sheet alone to the sub-orders; the one above keeps its own choice, although
    // both read the same bloc.
    subs->setLeading(Json("sub_order"));
    line->addWidget(editorsTitled(QStringLiteral("Sub Orders chosen"), subs, 460), 1);
    // The sheets read their holders only while they are built.
    return page;
}

OrderItemEntity demoLine(qint64 itemId, qint64 lineId, const char* en, const char* ar, qint64 quantity, const char* price)
{
    OrderItemEntity line;
    // Two different ids: this one is the item's, the next is that of the line in the order. The
    // samples use 101 to 103 for items and 11 to 13 for lines, so a mix-up would be easy to see.
    line.id = itemId;
    line.lineId = lineId;
    line.name = {QString::fromUtf8(en), QString::fromUtf8(ar)};
    line.quantity = quantity;
    line.price = QString::fromLatin1(price);
    line.taxPercent = 15;
    // The amount for one piece with tax. For 2 pieces at 12.00 it is 13.80, which makes a total of
    // 27.60 and a subtotal without tax of 24.00. The factor has to follow the 15 percent set
    // above.
    const double gross = QString::fromLatin1(price).toDouble() * 1.15;
    line.priceInclTax = QString::number(gross, 'f', 2);
    line.total = QString::number(gross * double(quantity), 'f', 2);
    line.rowTotalInclTax = line.total;
    line.subTotal = QString::number(QString::fromLatin1(price).toDouble() * double(quantity), 'f', 2);
    return line;
}

OrderRef demoSplitOrder(qint64 id)
{
    auto order = std::make_shared<OrderEntity>();
    order->id = id;
    order->type = OrderType::order;
    order->status = QStringLiteral("processing");
    // Other pages refer to these lines by position: editItemsPage changes the first and removes
    // the third, and splitPage uses up two and leaves the third. Adding or moving a line changes
    // what those pages show.
    order->items = {demoLine(101, 11, "Flat white", "فلات وايت", 2, "12.00"),
                    demoLine(102, 12, "Saffron date cake with pistachio cream and rose syrup",
                             "كعكة التمر بالزعفران مع كريمة الفستق وشراب الورد", 1, "24.00"),
                    demoLine(103, 13, "Sparkling water", "مياه غازية", 3, "4.00")};
    // Only the first line has modifiers, one added and one left out. They are set after the items,
    // because the list has to exist before its first entry can be changed.
    order->items[0].modifiers = {
        OrderLineModifier{QStringLiteral("add"), {OrderLineOption{7, {QStringLiteral("Extra shot"), QStringLiteral("جرعة إضافية")}}}},
        OrderLineModifier{QStringLiteral("remove"), {OrderLineOption{8, {QStringLiteral("Sugar"), QStringLiteral("سكر")}}}}};
    MainOrderDetails main;
    main.totalPrice = QStringLiteral("79.35");
    main.responsibleLocation = OrderLocationEntity{7, {QStringLiteral("Olaya branch"), QStringLiteral("فرع العليا")}, QStringLiteral("OLY")};
    main.pickupLocation = OrderLocationEntity{7, {QStringLiteral("Olaya branch"), QStringLiteral("فرع العليا")}, std::nullopt};
    order->details = main;
    return order;
}

QWidget* editItemsPage(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto bloc = editorsDemoBloc();
    auto* page = new QWidget;
    QBoxLayout* line = pageLayout(page, variant);
    const OrderRef order = demoSplitOrder(1051);
    auto* edited = new OrderItemsDraft(order->items, page);
    // The quantity goes from 2 to 3 here, and the next call sets the third line to 0, which
    // removes it.
    edited->setLine(order->items[0], 3);
    edited->setLine(order->items[2], 0);
    CatalogItemEntity added;
    // An id outside 101 to 103, so this counts as a new item and not as more of an existing line.
    // Two are added out of a stock of 8, with a note, and the tags in its name show how the editor
    // displays markup.
    added.id = 130;
    added.name = {QStringLiteral("Cardamom latte <b>large</b>"), QStringLiteral("لاتيه بالهيل <b>كبير</b>")};
    added.price = QStringLiteral("12.00");
    added.taxPercent = 15;
    added.hasInclusivePrice = false;
    added.quantity = 8;
    edited->setItemQuantity(added, 2, QStringLiteral("Less sugar"), {});
    QWidget* changes = EditOrderItemsModal::content(bloc, order, {}, {.draft = edited}, page);
    changes->setMinimumHeight(variant.width < 600 ? 560 : 620);
    line->addWidget(editorsTitled(QStringLiteral("Changed, removed and added lines"), changes, 760), 1);
    // Starts again from the order's own lines: the draft does not touch the order, so the edits
    // above do not carry over.
    auto* emptied = new OrderItemsDraft(order->items, page);
    for (const OrderItemEntity& item : order->items) {
        emptied->setLine(item, 0);
    }
    QWidget* cancels = EditOrderItemsModal::content(bloc, order, {}, {.draft = emptied}, page);
    cancels->setMinimumHeight(variant.width < 600 ? 480 : 620);
    line->addWidget(editorsTitled(QStringLiteral("Every line removed"), cancels, 760), 1);
    return page;
}

QWidget* splitPage(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto bloc = editorsDemoBloc();
    auto* page = new QWidget;
    QBoxLayout* line = pageLayout(page, variant);
    const OrderRef order = demoSplitOrder(1052);
    auto* composed = new CreateSubOrdersFlow(bloc, order, {}, page);
    // A draft is composed in steps: choose the line, set who is responsible and perhaps a driver,
    // then create it. createDraft uses what has been set up to that point, so the calls cannot be
    // reordered.
    composed->toggleLine(0);
    composed->setResponsible(8, variant.locale.language() == QLocale::Arabic ? QStringLiteral("المطبخ الرئيسي") : QStringLiteral("Main kitchen"));
    composed->setDriver(503, QString::fromUtf8("عبدالرحمن بن سلطان القحطاني"));
    composed->createDraft();
    // The second draft gets no driver, so the page shows one draft with a driver and one without.
    composed->toggleLine(1);
    composed->setResponsible(9, variant.locale.language() == QLocale::Arabic ? QStringLiteral("المخبز") : QStringLiteral("Bakery"));
    composed->createDraft();
    // Chosen after the last createDraft, so the third line belongs to no draft yet.
    composed->toggleLine(2);
    composed->setMinimumHeight(variant.width < 600 ? 900 : 760);
    line->addWidget(editorsTitled(QStringLiteral("Two drafts, a line left"), composed, 860), 1);
    auto* fresh = new CreateSubOrdersFlow(bloc, order, {}, page);
    // Called with no line chosen and nothing set, so this sample shows how the flow responds to
    // that.
    fresh->createDraft();
    fresh->setMinimumHeight(variant.width < 600 ? 900 : 760);
    line->addWidget(editorsTitled(QStringLiteral("Nothing added yet"), fresh, 860), 1);
    return page;
}

// The editors while their answer is awaited, or once it was refused: the
// catalogue's first page, an edit saved, a cancellation sent.
QWidget* answerPage(const Variant& variant, DemoAnswer answer)
{
    const VariantLanguage language(variant);
    auto* page = new QWidget;
    QBoxLayout* line = pageLayout(page, variant);
    const bool compact = variant.width < 600;
    const OrderRef order = demoSplitOrder(1055);
    // The editors on this page are really submitted, so they are given a right that says yes;
    // pages that only show an editor pass an empty one.
    const OrderChangeRight right{[] { return true; }};
    {
        const bool waits = answer == DemoAnswer::waits;
        auto* catalogue = new EditOrderItemsAddTab(new OrderItemsDraft(order->items, page), demoCatalog(answer), {}, page);
        catalogue->setMinimumHeight(compact ? 300 : 340);
        line->addWidget(editorsTitled(waits ? QStringLiteral("Catalogue loading") : QStringLiteral("Catalogue refused"), catalogue, 460), 1);

        const auto repository = std::make_shared<DemoCatalogue>(answer);
        // Unlike the other pages, this one passes a repository, so Save and Send below start a
        // request that waits or is refused according to `answer`.
        auto bloc = editorsDemoBloc(repository);
        auto* draft = new OrderItemsDraft(order->items, page);
        // Changes a quantity from 2 to 3 first, so that there is an edit to save.
        draft->setLine(order->items[0], 3);
        QWidget* edit = EditOrderItemsModal::content(bloc, order, {}, {.draft = draft, .right = right}, page);
        edit->setMinimumHeight(compact ? 520 : 560);
        // Found by object name. If the button is renamed, the click is skipped without an error
        // and the page shows an edit that was not sent.
        if (auto* save = edit->findChild<AppActionButton*>(QStringLiteral("editSave"))) {
            save->click();
        }
        line->addWidget(editorsTitled(waits ? QStringLiteral("Saving the edit") : QStringLiteral("Edit refused"), edit, 760), 1);

        // Uses order ids other than the edit's 1055, since both editors share the bloc; this keeps
        // the cancellation on a different order from the edit.
        QWidget* cancel = CancelOrderModal::content({bloc, nullptr}, editorsDemoOrder(waits ? 1056 : 1057), right, page);
        // A reason is chosen before sending, by a tap on the first chip, as a user would do it.
        if (auto chips = cancel->findChildren<AppFilterChip*>(); !chips.isEmpty()) {
            tap(chips[0]);
        }
        if (auto* send = cancel->findChild<AppActionButton*>(QStringLiteral("cancelSend"))) {
            send->click();
        }
        line->addWidget(editorsTitled(waits ? QStringLiteral("Cancelling") : QStringLiteral("Cancellation refused"), cancel, 520), 1);
    }
    // Lets the refusals reach the editors before the page is returned. On the waiting page the
    // requests stay suspended, so the editors keep showing that they wait.
    editorsSettle();
    return page;
}

} // namespace

QList<Page> ordersEditorsPages()
{
    // The entries hold functions that run only when a page is wanted. The waiting and the refused
    // page share answerPage, so small lambdas without captures fix its second argument and leave a
    // function that takes just the variant.
    return {
        {QStringLiteral("orders-cancel"), QStringLiteral("Cancel order"), {}, cancelPage},
        {QStringLiteral("orders-assign-driver"), QStringLiteral("Assign driver"), {}, driversPage},
        {QStringLiteral("orders-filter"), QStringLiteral("Orders filter"), {}, filterPage},
        {QStringLiteral("orders-edit-items"), QStringLiteral("Edit items"), {}, editItemsPage},
        {QStringLiteral("orders-split"), QStringLiteral("Create sub orders"), {}, splitPage},
        {QStringLiteral("orders-catalogue"), QStringLiteral("Edit items: catalogue"), {}, cataloguePage},
        {QStringLiteral("orders-item-options"), QStringLiteral("Edit items: an item's options"), {}, itemOptionsPage},
        {QStringLiteral("orders-editors-waiting"), QStringLiteral("Orders editors: waiting for the answer"), {},
         [](const Variant& variant) { return answerPage(variant, DemoAnswer::waits); }},
        {QStringLiteral("orders-editors-refused"), QStringLiteral("Orders editors: refused"), {},
         [](const Variant& variant) { return answerPage(variant, DemoAnswer::refuses); }},
        {QStringLiteral("orders-assign-driver-long"), QStringLiteral("Assign driver: a long list"), {}, longDriversPage},
    };
}

} // namespace zarvo::gallery
