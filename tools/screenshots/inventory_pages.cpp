// Gallery pages of the stock screens, over the real stock holder whose
// repository answers from demo rows at once (or with a failure): the stock
// table with a filter in force and failed; the filter panel with a draft;
// the add page's search with a tile open and a refusal in its panel; scan
// mode with a scanned item in review, a code that matched nothing, and the
// adds made there as chips; the camera pages over a still picture.

#include "gallery.h"
#include "gallery_widgets.h"
#include "still_camera.h"

#include "core/error/rest_client_exception.h"
#include "core/helpers/async.h"
#include "features/inventory/application/inventory_bloc.h"
#include "features/inventory/domain/inventory_repository.h"
#include "features/inventory/view/inventory_add_product_page.h"
#include "features/inventory/view/inventory_camera_pages.h"
#include "features/inventory/view/inventory_filters.h"
#include "features/inventory/view/inventory_screen.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/scanner/camera_preview.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/modal_host.h"

#include <QBoxLayout>
#include <QLabel>
#include <QCoreApplication>

namespace zarvo::gallery {

namespace {

// Builds the gallery's stock samples by calling the real stock widgets and their InventoryBloc
// directly, with no mouse or key input. A sample that needs stock gets a box and, through
// stockHolder, a bloc of its own over DemoStock, so a filter, search or add made in one sample
// can't show up in the next. The builders alternate a step with inventorySettle, because the
// following step reads lists, tiles or reviews that arrive through queued events. Finished boxes
// are captioned and stacked by inventoryColumn, and inventoryPages hands out the builders as
// function pointers.
void inventorySettle()
{
    // Handling one event often posts others (a result changes the state, the state rebuilds
    // widgets, the widgets ask for layout), so one pass is not enough. The count is bounded so
    // that a repeating timer or animation can't keep the loop going for good. Nothing here waits:
    // a timer not yet due when the rounds end stays pending.
    for (int i = 0; i < 12; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Rows differ in names, codes, price and quantity; type, category, tax and the minimum of 5 are
// the same in each. Against that minimum a quantity of 42 is well stocked, 3 is low and 0 is out.
InventoryItemEntity demoRow(qint64 id, const char* en, const char* ar, const char* sku, const char* barcode, double price,
                            std::optional<qint64> quantity)
{
    InventoryItemEntity item;
    item.itemId = id;
    item.name = {QString::fromUtf8(en), QString::fromUtf8(ar)};
    item.sku = QString::fromUtf8(sku);
    item.barcode = QString::fromUtf8(barcode);
    item.price = price;
    item.taxPercent = 15;
    item.type = QStringLiteral("product");
    item.category = InventoryCategoryEntity{.id = 3, .name = {QStringLiteral("Coffee"), QStringLiteral("قهوة")}};
    item.quantity = quantity;
    item.minimumQuantity = 5;
    // Reads item.taxPercent, so the tax has to be set first. For 30.43 at 15% the sum is 34.99
    // before whatever rounding the helper does.
    item.priceInclVat = priceInclVatOf(price, item.taxPercent);
    return item;
}

// The ids and barcodes here are keys for the samples below: buildInventoryAdd opens tiles 5012 and
// 5013, and the scan and camera samples send the barcodes ending in 011, 028 and 035. Change one
// here and the matching sample loses its item without an error, since the tile lookups skip a null
// result.
std::vector<InventoryItemEntity> demoRows()
{
    return {demoRow(5012, "Arabic coffee", "قهوة عربية", "COF-250", "6281000000011", 30.43, 42),
            demoRow(5013, "Dates box", "علبة تمر", "DAT-500", "6281000000028", 10.97, 3),
            demoRow(5014, "Cardamom", "هيل", "CAR-100", "6281000000035", 8.26, 0),
            demoRow(5015, "Saffron, 1 g", "زعفران ١ غ", "SAF-001", "6281000000042", 21.74, 18),
            demoRow(5016, "Rose water", "ماء الورد", "ROS-250", "6281000000059", 6.52, 9)};
}

// A full first page of stock: the demo rows, then plain ones.
std::vector<InventoryItemEntity> demoStockPage()
{
    std::vector<InventoryItemEntity> rows = demoRows();
    // Starts from the five demo rows and fills up to the page size; a page size of five or less
    // would add nothing. Ids begin at 5101, clear of the demo rows' 5012 to 5016.
    for (qint64 i = 1; rows.size() < std::size_t(kInventoryPageSize); ++i) {
        const QByteArray en = "Green tea " + QByteArray::number(i);
        const QByteArray ar = "شاي أخضر " + QByteArray::number(i);
        const QByteArray sku = "TEA-" + QByteArray::number(100 + i);
        // For i = 1 this gives 6281000001011, with TEA-101 as the SKU. The code keeps its 13
        // digits up to i = 89; from 90 on the suffix has three.
        const QByteArray barcode = "62810000010" + QByteArray::number(10 + i);
        // The byte arrays die at the end of each round, which is fine because demoRow turns the
        // pointers into QStrings before it returns.
        rows.push_back(demoRow(5100 + i, en.constData(), ar.constData(), sku.constData(), barcode.constData(),
                               4.35 + double(i), 10 + i * 3));
    }
    return rows;
}

// Read by getInventory alone: the source catalogue, the filter lists and adds answer the same way
// in both modes.
enum class StockAnswers { demo, failing };

// Holds no stock of its own: rows are made afresh for each request. None of the coroutines awaits
// anything, so the event rounds of inventorySettle are enough to carry an answer to the widgets.
class DemoStock final : public InventoryRepository {
public:
    explicit DemoStock(StockAnswers answers) : m_answers(answers) {}

    QCoro::Task<Result<InventoryResponseEntity>> getInventory(PageRequest page) override
    {
        if (m_answers == StockAnswers::failing) {
            co_return refused();
        }
        // A stated total of 45 stands whatever number of rows goes back, so the pagination
        // describes a larger stock than the page sent with it. A search still narrows the rows.
        co_return response(page, demoStockPage(), 45);
    }
    QCoro::Task<Result<InventoryResponseEntity>> sourceLocationItems(PageRequest page) override
    {
        co_return response(page, demoRows(), 0);
    }
    QCoro::Task<Result<StockFilterListsEntity>> getFilterLists() override
    {
        // The order matters to buildInventoryFilters, which takes the first type (Product) and the
        // last category (Spices). Ids and values agree with demoRow: category 3 is Coffee, and
        // "product" is the type value its rows carry.
        StockFilterListsEntity lists;
        lists.itemTypes = {ItemTypeEntity{.id = 1, .name = {QStringLiteral("Product"), QStringLiteral("منتج")}, .value = QStringLiteral("product")},
                           ItemTypeEntity{.id = 2, .name = {QStringLiteral("Service"), QStringLiteral("خدمة")}, .value = QStringLiteral("service")}};
        lists.itemCategories = {InventoryCategoryEntity{.id = 3, .name = {QStringLiteral("Coffee"), QStringLiteral("قهوة")}},
                                InventoryCategoryEntity{.id = 4, .name = {QStringLiteral("Spices"), QStringLiteral("بهارات")}}};
        lists.itemStatuses = {true, false};
        co_return lists;
    }
    // Reports success and changes nothing, so after an add of 3 coffees the next lookup still
    // finds 42.
    QCoro::Task<Result<ApiResponse>> addProduct(AddInventoryProductParams) override { co_return ApiResponse{}; }

private:
    // Applies the search text and no other filter: Active, types and categories in the request
    // leave the rows as they are. The filtered samples therefore differ in their controls and
    // chips, not in which rows the repository returns.
    static InventoryResponseEntity response(const PageRequest& page, const std::vector<InventoryItemEntity>& rows, int total)
    {
        // The search may be missing or not a string; the checks run in this order so that get is
        // reached only for a string. Text of nothing but spaces trims to empty, which matches
        // every row.
        const auto query = page.filters.find("search_query");
        const QString search =
            query != page.filters.end() && query->is_string() ? QString::fromStdString(query->get<std::string>()).trimmed() : QString();
        InventoryResponseEntity response;
        for (const InventoryItemEntity& item : rows) {
            // Barcode and SKU must match whole, names by part. A scanned code thus finds one row,
            // while "a" finds all five demo rows through their English names. Both names are
            // dereferenced unchecked, which holds because demoRow fills in both languages.
            if (search.isEmpty() || item.barcode == search || item.sku == search ||
                item.name.en->contains(search, Qt::CaseInsensitive) || item.name.ar->contains(search)) {
                response.data.items.push_back(item);
            }
        }
        const int shown = int(response.data.items.size());
        // A total of 0 asks for the count of matches, as sourceLocationItems does.
        response.data.pagination.totalCount = total > 0 ? total : shown;
        response.data.pagination.perPage = page.perPage.value_or(kInventoryPageSize);
        response.data.pagination.current = 1;
        // Bounds count from 1: five matches give 1 to 5, and no match gives 0 to 0.
        response.data.pagination.from = shown > 0 ? 1 : 0;
        response.data.pagination.to = shown;
        return response;
    }
    static Failure refused()
    {
        return Failure::fromException(RestClientException(
            BilingualText{QStringLiteral("The stock could not be loaded, try again"), QStringLiteral("تعذر تحميل المخزون، حاول مرة أخرى")},
            500));
    }
    StockAnswers m_answers;
};

// Grants access to the stock tab and hands back an empty subscription, so no session change resets
// a holder in the middle of a sample.
class DemoStockSession final : public InventorySessionAccess {
public:
    Subscription registerResettable(SessionResettable*) override { return {}; }
    bool canAccessInventoryTab() const override { return true; }
};

// Kept with the page it was made for.
std::shared_ptr<InventoryBloc> stockHolder(QWidget* owner, StockAnswers answers = StockAnswers::demo)
{
    // One repository is shared by all four use cases, so the chosen mode holds for the whole bloc.
    const auto repository = std::make_shared<DemoStock>(answers);
    auto holder = makeHolder<InventoryBloc>(
        InventoryUseCases{std::make_shared<AddInventoryProductUseCase>(repository),
                          std::make_shared<FetchInventoryUseCase>(repository),
                          std::make_shared<GetStockFilterListsUseCase>(repository),
                          std::make_shared<SourceLocationItemsUseCase>(repository)},
        std::make_shared<DemoStockSession>());
    // The lambda owns a reference to the bloc, which keeps it alive after the builder's local
    // pointer is gone. Destroying the owner closes the bloc and then drops that reference along
    // with the connection.
    QObject::connect(owner, &QObject::destroyed, [holder] { holder->close(); });
    return holder;
}

QWidget* inventoryColumn(int width, const QList<QWidget*>& widgets)
{
    auto* page = new QWidget;
    // Caps the least width at 480, so a variant 1280 wide can still be squeezed to 480, while one
    // of 390 keeps 390.
    page->setMinimumWidth(std::min(width, 480));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
    }
    return page;
}

// A sample of fixed height that holds one screen.
QWidget* screenBox(int width, int height)
{
    auto* box = new QWidget;
    box->setFixedHeight(height);
    // The 24 is the two side margins of 12 in inventoryColumn. A variant of 390 gives 366, and
    // from 456 up the least width stays at 432.
    box->setMinimumWidth(std::min(width, 456) - 24);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    return box;
}

QWidget* stockScreen(const Variant& variant, StockAnswers answers, bool filtered, bool listening = false)
{
    // The box is resized below to the variant's width less the column's margins: 366 for a variant
    // of 390, 1256 for one of 1280.
    QWidget* box = screenBox(variant.width, 640);
    const std::shared_ptr<InventoryBloc> bloc = stockHolder(box, answers);
    // At its rendered size from the start: the compact list lays its rows
    // out for the width it has when they arrive.
    box->resize(std::max(box->minimumWidth(), variant.width - 24), 640);
    auto* screen = new InventoryScreen({.bloc = bloc, .mayAdd = true, .mayCreateOrder = true}, box);
    box->layout()->addWidget(screen);
    bloc->loadFilterLists();
    inventorySettle();
    // Goes in before started(), so the filter is already in the state when the screen's first load
    // is asked for. The type repeats id 1 and its value from DemoStock::getFilterLists and has to
    // stay in step with it.
    if (filtered) {
        InventoryFilter filter;
        filter.active = InventoryActiveFilter::active;
        filter.types = {ItemTypeEntity{.id = 1, .name = {QStringLiteral("Product"), QStringLiteral("منتج")}, .value = QStringLiteral("product")}};
        bloc->applyFilter(filter);
    }
    bloc->started();
    inventorySettle();
    // Listening starts after the load has settled, so the field waits above a filled table.
    if (listening) {
        screen->startInlineListening();
        inventorySettle();
    }
    return box;
}

QWidget* buildInventoryStock(const Variant& variant)
{
    // Needs its name: a named local lasts to the end of the function, so the samples are built and
    // settled within its scope, where an unnamed temporary would end at the semicolon. The other
    // builders rely on the same thing.
    const VariantLanguage language(variant);
    return inventoryColumn(variant.width,
                           {captioned(QStringLiteral("Stock: Active and one type in force"),
                                      stockScreen(variant, StockAnswers::demo, true), true, -1),
                            captioned(QStringLiteral("Stock: the page failed, with a retry"),
                                      stockScreen(variant, StockAnswers::failing, false), true, -1),
                            captioned(QStringLiteral("Stock: scanning in place, the field waiting for a code"),
                                      stockScreen(variant, StockAnswers::demo, false, true), true, -1)});
}

QWidget* buildInventoryFilters(const Variant& variant)
{
    const VariantLanguage language(variant);
    QWidget* box = screenBox(variant.width, 620);
    box->setMaximumWidth(520);
    const std::shared_ptr<InventoryBloc> bloc = stockHolder(box);
    // Loaded and settled before the draft is made, because front() and back() below must not be
    // called on empty lists.
    bloc->loadFilterLists();
    inventorySettle();
    auto* panel = new InventoryFilterPanel(bloc, [] {}, box);
    box->layout()->addWidget(panel);
    inventorySettle();
    InventoryFilter draft;
    draft.active = InventoryActiveFilter::active;
    draft.types = {bloc->state().filterLists.lists.itemTypes.front()};
    panel->setDraft(draft);
    // The draft names no category; Spices comes in through this toggle, the way a tap in the panel
    // would add it. Nothing is applied to the bloc, so the choice remains a draft.
    panel->toggleCategory(bloc->state().filterLists.lists.itemCategories.back());
    inventorySettle();
    // The filters in force as removable chips over the stock, with "Clear all".
    QWidget* barBox = screenBox(variant.width, 72);
    // A second bloc, so the filter applied for the chips can't reach the panel that shows an
    // unapplied draft.
    const std::shared_ptr<InventoryBloc> applied = stockHolder(barBox);
    applied->loadFilterLists();
    inventorySettle();
    barBox->layout()->addWidget(new InventoryActiveFiltersBar(applied, barBox));
    InventoryFilter inForce;
    inForce.active = InventoryActiveFilter::active;
    inForce.types = {applied->state().filterLists.lists.itemTypes.front()};
    inForce.categories = {applied->state().filterLists.lists.itemCategories.back()};
    applied->applyFilter(inForce);
    inventorySettle();
    return inventoryColumn(variant.width,
                           {captioned(QStringLiteral("Filter panel: a draft of Active, one type and one category"), box,
                                      true, -1),
                            captioned(QStringLiteral("Filters in force: Active, one type and one category as chips"),
                                      barBox, true, -1)});
}

// Settles before returning, so the page has handled its first events by the time a caller searches
// or scans. The box owns the page; the returned pointer is for driving it.
InventoryAddProductPage* addPage(QWidget* box, const std::shared_ptr<InventoryBloc>& bloc)
{
    auto* page = new InventoryAddProductPage(bloc, [] {}, box);
    box->layout()->addWidget(page);
    inventorySettle();
    return page;
}

QWidget* buildInventoryAdd(const Variant& variant)
{
    const VariantLanguage language(variant);
    QList<QWidget*> shots;
    {
        QWidget* box = screenBox(variant.width, 640);
        // No local keeps this bloc; the connection made in stockHolder holds it for as long as the
        // box lives.
        addPage(box, stockHolder(box));
        shots << captioned(QStringLiteral("Add Product: before a search"), box, true, -1);
    }
    {
        QWidget* box = screenBox(variant.width, 640);
        const std::shared_ptr<InventoryBloc> bloc = stockHolder(box);
        InventoryAddProductPage* page = addPage(box, bloc);
        bloc->sourceCatalogSearchChanged(QStringLiteral("a"));
        inventorySettle();
        // 3 is within the 42 on hand. The panel is filled in but not submitted, so the tile stays
        // open at that quantity.
        if (AddProductTile* tile = page->tile(5012)) {
            tile->setExpanded(true);
            tile->panel()->setQuantity(3);
        }
        if (AddProductTile* tile = page->tile(5013)) {
            // Above the 3 the source holds: refused before anything is sent.
            tile->setExpanded(true);
            tile->panel()->setQuantity(5);
            // The refusal shows only once the panel is submitted; setting 5 alone would leave it
            // looking like the tile above.
            tile->panel()->submit();
        }
        inventorySettle();
        shots << captioned(QStringLiteral("Search results: one tile open at ×3, one refused above the source"), box, true,
                           -1);
    }
    return inventoryColumn(variant.width, shots);
}

// Scan mode after adds of `added` (code and quantity, in order), then a
// last code scanned.
QWidget* scanSample(const Variant& variant, const QList<std::pair<QString, int>>& added, const QString& last)
{
    QWidget* box = screenBox(variant.width, 700);
    const std::shared_ptr<InventoryBloc> bloc = stockHolder(box);
    InventoryAddProductPage* page = addPage(box, bloc);
    page->setScanning(true);
    inventorySettle();
    for (const auto& [code, quantity] : added) {
        // The lookup runs as a coroutine, so the events must settle before reviewTile() can show
        // the item found. A code without a match leaves nothing to submit, and the loop goes on to
        // the next.
        fireAndForget(page->onScanned(code));
        inventorySettle();
        if (AddProductTile* review = page->reviewTile()) {
            review->panel()->setQuantity(quantity);
            review->panel()->submit();
            inventorySettle();
        }
    }
    // The last code is scanned but never submitted, which leaves its review or its no-match
    // message on show. With no code at all the page just listens.
    if (!last.isEmpty()) {
        fireAndForget(page->onScanned(last));
        inventorySettle();
    }
    return box;
}

QWidget* buildInventoryScan(const Variant& variant)
{
    const VariantLanguage language(variant);
    // These are barcodes from demoRows, matched whole by DemoStock. The adds of 3 coffees and 2
    // dates stay within the 42 and 3 in stock; the code ending in 035 is cardamom, and
    // 6289999999991 belongs to no row.
    const QString coffee = QStringLiteral("6281000000011");
    const QString dates = QStringLiteral("6281000000028");
    return inventoryColumn(
        variant.width,
        {captioned(QStringLiteral("Scan mode: listening, nothing scanned yet"), scanSample(variant, {}, {}), true, -1),
         captioned(QStringLiteral("Scan mode: an item in review over two adds"),
                   scanSample(variant, {{coffee, 3}, {dates, 2}}, QStringLiteral("6281000000035")), true, -1),
         captioned(QStringLiteral("Scan mode: a code that matched nothing"),
                   scanSample(variant, {{coffee, 1}}, QStringLiteral("6289999999991")), true, -1)});
}

// The add-scanner page over a still camera after `codes` were read (in
// multi mode each adds one), in single or multi mode.
QWidget* cameraSample(const Variant& variant, bool single, const QStringList& codes)
{
    QWidget* box = screenBox(variant.width, 640);
    const std::shared_ptr<InventoryBloc> bloc = stockHolder(box);
    auto* page = new InventoryAddScannerPage(bloc, std::make_shared<StillCamera>(), [] {}, box);
    page->viewfinder()->setStillImage(cameraScene({1280, 720}));
    box->layout()->addWidget(page);
    page->setSingleMode(single);
    // At its rendered size: the review's shape follows the width.
    box->resize(std::max(box->minimumWidth(), variant.width - 24), 640);
    inventorySettle();
    // The review dialog stands open at once, not on its way in.
    const bool animations = !AppMotion::animationsDisabled();
    AppMotion::setAnimationsDisabled(true);
    for (const QString& code : codes) {
        // Feeds the page a capture as the camera would. Settling after each code lets one item be
        // added before the next is read, so in multi mode the banner belongs to the last.
        page->onDetect(BarcodeCapture{{DetectedBarcode{code, QStringLiteral("EAN_13")}}});
        inventorySettle();
    }
    AppMotion::setAnimationsDisabled(!animations);
    if (page->review()) {
        // The review stands on the sample's own modal host, which is not
        // carried into the gallery's column: the sample shows as drawn now.
        auto* still = new QLabel;
        // The picture must be taken before the box is deleted. The pixmap is a copy of its own,
        // and the label takes the box's exact size so that the sample isn't scaled. Deleting the
        // box also closes its bloc.
        still->setPixmap(box->grab());
        still->setFixedSize(box->size());
        delete box;
        return still;
    }
    return box;
}

QWidget* buildInventoryCamera(const Variant& variant)
{
    const VariantLanguage language(variant);
    QWidget* scannerBox = screenBox(variant.width, 520);
    auto* scanner = new InventoryScannerPage(std::make_shared<StillCamera>(), [](std::optional<QString>) {}, scannerBox);
    // Relies on the page having made its preview by the end of its constructor, since findChild
    // gives null when there is none.
    scanner->findChild<CameraPreview*>()->setStillImage(cameraScene({1280, 720}));
    scannerBox->layout()->addWidget(scanner);
    inventorySettle();
    return inventoryColumn(
        variant.width,
        {captioned(QStringLiteral("Camera, single: waiting for a code"), cameraSample(variant, true, {}), true, -1),
         captioned(QStringLiteral("Camera, single: an item in review"),
                   cameraSample(variant, true, {QStringLiteral("6281000000011")}), true, -1),
         captioned(QStringLiteral("Camera, multi: two items added, the last one's banner"),
                   cameraSample(variant, false, {QStringLiteral("6281000000011"), QStringLiteral("6281000000028")}), true, -1),
         captioned(QStringLiteral("Camera, multi: a code that matched nothing"),
                   cameraSample(variant, false, {QStringLiteral("6289999999991")}), true, -1),
         captioned(QStringLiteral("Camera scanner: one code for the stock search"), scannerBox, true, -1)});
}

} // namespace

// Listing the pages builds no widgets: a builder runs when it is called with a variant. The
// builders are local to this file, so a new one is reachable from outside only once it has an
// entry here.
QList<Page> inventoryPages()
{
    return {
        {QStringLiteral("inventory-stock"), QStringLiteral("Stock table, filtered and failed"), {}, &buildInventoryStock},
        {QStringLiteral("inventory-filters"), QStringLiteral("Stock filter panel with a draft"), {}, &buildInventoryFilters},
        {QStringLiteral("inventory-add"), QStringLiteral("Add Product: search and the item panel"), {}, &buildInventoryAdd},
        {QStringLiteral("inventory-scan"), QStringLiteral("Add Product: scan mode"), {}, &buildInventoryScan},
        {QStringLiteral("inventory-camera"), QStringLiteral("Camera pages: add-scanner and scanner"), {}, &buildInventoryCamera},
    };
}

} // namespace zarvo::gallery
