// The stock screen over the shared holder and the development back-end,
// shown 1000 wide: it asks for page 1, searches as typed, shows the last
// page's range with Next disabled, keeps a hidden column hidden across pages
// and a language switch, shows the rows' VAT as a percent, tells an empty
// search from an empty stock, shows a failure's words with a retry, and
// offers "Add item" only as the session allows. The add page's scan mode
// takes a repeated code again only from 2000 ms, drops a code scanned
// during a look-up, shows an unknown code in one banner for 4 s and each
// add as a chip. The table's cells, stock levels and pager inputs are
// checked case by case.

#include "support/backend/backend_fixture.h"
#include "support/backend/ean13.h"
#include "../../core/scanner/frames.h"
#include "support/listening_wedge.h"
#include "support/painted_text.h"
#include "support/scanner_fakes.h"
#include "support/virtual_clock.h"
#include "support/pointer_drag.h"
#include "support/wait_for.h"

#include "core/networking/api_routes.h"
#include "core/scanner/camera/frame_decode_pipeline.h"
#include "core/networking/http_rest_client.h"
#include "features/inventory/application/inventory_bloc.h"
#include "features/inventory/data/inventory_remote_data_source.h"
#include "features/inventory/data/inventory_repository_impl.h"
#include "features/inventory/domain/inventory_repository.h"
#include "features/inventory/view/inventory_add_product_page.h"
#include "features/inventory/view/inventory_camera_pages.h"
#include "features/inventory/view/inventory_filters.h"
#include "features/inventory/view/inventory_scan_widgets.h"
#include "features/inventory/view/inventory_screen.h"
#include "features/inventory/view/inventory_table.h"
#include "features/inventory/view/inventory_wedge_listener.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/app_pull_to_refresh.h"
#include "ui/widgets/app_feedback_state.h"
#include "features/inventory/view/inventory_texts.h"
#include "features/inventory/view/inventory_item_card.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/scanner/app_scanner_header.h"
#include "ui/widgets/scanner/scanner_icons.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "ui/widgets/table/app_data_table_card.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QPainter>
#include <QUrlQuery>
#include <QVideoSink>

#include <climits>
#include <cmath>

namespace zarvo {
namespace {

class NoSession final : public InventorySessionAccess {
public:
    Subscription registerResettable(SessionResettable*) override { return {}; }
    bool canAccessInventoryTab() const override { return true; }
};

class InventoryScreenTest : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        session->context.boundLocationId = 11;
        HttpClientManager::instance().setUserToken(backend->store().issueToken(18, QStringLiteral("user")));
        const auto repository = std::make_shared<InventoryRepositoryImpl>(
            std::make_shared<InventoryRemoteDataSource>(std::make_shared<HttpRestClient>()));
        bloc = makeHolder<InventoryBloc>(
            InventoryUseCases{std::make_shared<AddInventoryProductUseCase>(repository),
                              std::make_shared<FetchInventoryUseCase>(repository),
                              std::make_shared<GetStockFilterListsUseCase>(repository),
                              std::make_shared<SourceLocationItemsUseCase>(repository)},
            std::make_shared<NoSession>());
        window = std::make_unique<QWidget>();
        window->resize(1000, 800);
        locale = LocaleScope::install(window.get(), QLocale(QLocale::English));
    }
    void TearDown() override
    {
        screen = nullptr;
        window.reset();
        bloc->close();
        backend->releaseHeld();
        test::drainEvents();
        bloc.reset();
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }
    void open(InventoryScreen::Deps deps = {})
    {
        deps.bloc = bloc;
        screen = new InventoryScreen(std::move(deps), window.get());
        screen->resize(window->size());
        window->show();
        screen->show();
        ASSERT_TRUE(test::waitUntil([this] { return settled(); }, std::chrono::seconds(10))) << describe();
    }
    // Below 920 there is no table to wait for: the list of cards instead.
    void openCompact(InventoryScreen::Deps deps = {})
    {
        deps.bloc = bloc;
        window->resize(480, 800);
        screen = new InventoryScreen(std::move(deps), window.get());
        screen->resize(window->size());
        window->show();
        screen->show();
        ASSERT_TRUE(test::waitUntil([this] { return bloc->state().stock.isLoaded() && screen->compactList()->rows() > 0; },
                                    std::chrono::seconds(10)));
    }
    [[nodiscard]] std::string describe() const
    {
        AppDataTableCard* card = screen->card();
        return QString(bloc->state().stock.toString() + QStringLiteral(" grid: %1 loaded: %2 pending: %3 rows: %4")
                                                     .arg(card->grid() != nullptr)
                                                     .arg(card->grid() && card->grid()->isLoaded())
                                                     .arg(card->grid() && card->grid()->hasPendingRowSync())
                                                     .arg(card->inputs().rows.size()))
            .toStdString();
    }
    [[nodiscard]] bool settled() const
    {
        AppDataTableCard* card = screen->card();
        return bloc->state().stock.isLoaded() && card->grid() && card->grid()->isLoaded() &&
               !card->grid()->hasPendingRowSync() && card->inputs().rows.size() == qsizetype(bloc->state().stock.items.size());
    }
    [[nodiscard]] QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (const AppGridRow& row : screen->card()->grid()->shownRows()) {
            ids << row.value(QStringLiteral("_id")).toLongLong();
        }
        return ids;
    }
    [[nodiscard]] bool isHidden(const QString& field) const
    {
        for (const AppGridColumn& column : screen->card()->grid()->allColumns()) {
            if (column.field == field) {
                return column.hidden;
            }
        }
        return false;
    }
    void typeSearch(const QString& text)
    {
        AppSearchBar* bar = screen->card()->searchBar();
        bar->setFocus();
        bar->selectAll();
        QTest::keyClicks(bar, text);
        QTest::keyClick(bar, Qt::Key_Return);
    }

    std::shared_ptr<InventoryBloc> bloc;
    std::unique_ptr<QWidget> window;
    LocaleScope* locale = nullptr;
    InventoryScreen* screen = nullptr;
};

TEST_F(InventoryScreenTest, OpeningWideAsksForPageOneAndTypingSearches)
{
    open();
    EXPECT_EQ(bloc->state().stock.pagination.current, 1);
    EXPECT_EQ(shownIds().front(), 5001);
    const auto askedPageOne = [this] {
        for (const devbackend::RecordedRequest& request : backend->requests()) {
            if (request.path == ApiRoutes::list_stock() &&
                QUrlQuery(request.query).queryItemValue(QStringLiteral("page")) == QLatin1String("1")) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(test::waitUntil(askedPageOne)) << "the table asks for a numbered page";

    typeSearch(QStringLiteral("Saffron"));
    ASSERT_TRUE(test::waitUntil([this] { return bloc->state().stock.query == QLatin1String("Saffron") && settled(); },
                                std::chrono::seconds(10)))
        << describe();
    for (const AppGridRow& row : screen->card()->grid()->shownRows()) {
        EXPECT_TRUE(row.value(QStringLiteral("name")).toString().contains(QStringLiteral("Saffron")));
    }
}

TEST_F(InventoryScreenTest, ThePalettesQueryIsSearchedAtOnceAndABlankOneIsNot)
{
    open({.initialQuery = QStringLiteral("  dates  ")});
    EXPECT_EQ(screen->card()->searchBar()->text(), QStringLiteral("dates"));
    EXPECT_EQ(bloc->state().stock.query, QStringLiteral("dates"));
}

TEST_F(InventoryScreenTest, TheLastPageShowsItsRangeAndAHiddenColumnStaysHiddenAcrossPagesAndLanguages)
{
    open();
    const QString search = QStringLiteral("Saffron 250 g");
    const int total = backend->stock().count(QStringLiteral("demo"), search);
    ASSERT_GT(total, 10);
    typeSearch(search);
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().stock.query == search && settled(); }));
    screen->card()->toggleColumn(QStringLiteral("sku"));
    ASSERT_TRUE(isHidden(QStringLiteral("sku")));
    for (const AppDataTableCard::ColumnEntry& entry : screen->card()->columnEntries()) {
        EXPECT_FALSE(entry.field.startsWith(u'_')) << "the internal id is never offered";
    }

    bloc->setPageSize(10);
    const int last = int(std::ceil(total / 10.0));
    bloc->goToPage(last);
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().stock.pagination.current == last && settled(); }));
    AppTablePaginator* pager = screen->card()->paginator();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->rangeText(), QStringLiteral("Showing %1 to %2 of %2 results").arg((last - 1) * 10 + 1).arg(total));
    EXPECT_FALSE(pager->nextButton()->isEnabled());
    EXPECT_TRUE(isHidden(QStringLiteral("sku"))) << "after a new page";

    locale->setLocale(QLocale(QLocale::Arabic));
    ASSERT_TRUE(test::waitUntil([this] { return screen->card()->inputs().gridKey.endsWith(QLatin1String("ar")) && settled(); }));
    EXPECT_TRUE(isHidden(QStringLiteral("sku"))) << "after a language switch";
    bool titled = false;
    for (const AppGridColumn& column : screen->card()->grid()->allColumns()) {
        titled = titled || column.title == QStringLiteral("اسم المنتج");
    }
    EXPECT_TRUE(titled) << "the titles are the new language's";
    EXPECT_EQ(pager->rangeText().left(4), QStringLiteral("عرض "));
}

TEST_F(InventoryScreenTest, AFilterAppliedBesideASearchNarrowsTheRowsAndShowsAsChips)
{
    open();
    typeSearch(QStringLiteral("Saffron"));
    ASSERT_TRUE(test::waitUntil([this] { return bloc->state().stock.query == QLatin1String("Saffron") && settled(); }));
    ASSERT_TRUE(test::waitUntil([this] { return bloc->state().filterLists.isLoaded(); }));
    EXPECT_TRUE(screen->activeFilters()->isHidden()) << "no filter, no bar";
    EXPECT_EQ(screen->filterButton()->count(), 0);

    int closed = 0;
    InventoryFilterPanel panel(bloc, [&closed] { ++closed; });
    EXPECT_EQ(panel.statusChoices(),
              (QList<InventoryActiveFilter>{InventoryActiveFilter::all, InventoryActiveFilter::active,
                                            InventoryActiveFilter::inactive}));
    InventoryFilter draft = panel.draft().copyWith(InventoryActiveFilter::active);
    panel.setDraft(draft);
    panel.toggleType(bloc->state().filterLists.lists.itemTypes.front());
    EXPECT_EQ(panel.summaryText(), QStringLiteral("2 active filters"));
    EXPECT_TRUE(bloc->state().currentFilter.isEmpty()) << "a draft sends nothing";
    panel.apply();
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(test::waitUntil([this] { return bloc->state().currentFilter.count() == 2 && settled(); }));
    const QUrlQuery sent(backend->lastRequest()->query);
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("search_query")), QStringLiteral("Saffron"));
    for (const AppGridRow& row : screen->card()->grid()->shownRows()) {
        EXPECT_EQ(row.value(QStringLiteral("active")).toString(), QStringLiteral("Active"));
        EXPECT_EQ(row.value(QStringLiteral("type")).toString(), QStringLiteral("Product"));
    }
    ASSERT_TRUE(test::waitUntil([this] { return screen->filterButton()->count() == 2; }));
    InventoryActiveFiltersBar* bar = screen->activeFilters();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->chipLabels(), (QStringList{QStringLiteral("Status: Active"), QStringLiteral("Type: Product")}));
    EXPECT_TRUE(bar->offersClearAll());

    // The status chip beside a type applies the rest; the last type chip
    // applies an empty filter rather than clearing it.
    bar->removeChip(0);
    ASSERT_TRUE(test::waitUntil([this] { return bloc->state().currentFilter.count() == 1; }));
    EXPECT_EQ(bloc->state().currentFilter.active, InventoryActiveFilter::all);
    EXPECT_FALSE(bar->offersClearAll());
    bar->removeChip(0);
    ASSERT_TRUE(test::waitUntil([this] { return bloc->state().currentFilter.isEmpty() && settled(); }));
    EXPECT_TRUE(bar->isHidden());

    // A panel closed without applying changes nothing.
    {
        InventoryFilterPanel dropped(bloc, {});
        dropped.setDraft(InventoryFilter{}.copyWith(InventoryActiveFilter::inactive));
    }
    test::drainEvents();
    EXPECT_TRUE(bloc->state().currentFilter.isEmpty());
}

TEST_F(InventoryScreenTest, ClearAllSitsOnTheChipsLineAtTheEndSideWideAndCompactInBothLanguages)
{
    open();
    bloc->loadFilterLists();
    ASSERT_TRUE(test::waitUntil([this] { return bloc->state().filterLists.isLoaded(); }));
    InventoryFilter filter = InventoryFilter{}.copyWith(InventoryActiveFilter::active);
    filter = filter.withType(bloc->state().filterLists.lists.itemTypes.front());
    filter = filter.withCategory(bloc->state().filterLists.lists.itemCategories.back());
    bloc->applyFilter(filter);
    InventoryActiveFiltersBar* bar = screen->activeFilters();
    ASSERT_TRUE(test::waitUntil([&] { return bar->chipLabels().size() == 3 && settled(); }));

    for (const bool arabic : {false, true}) {
        locale->setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English));
        for (const int width : {1400, 480}) {
            const std::string what = std::string(arabic ? "ar " : "en ") + std::to_string(width);
            window->resize(width, 800);
            screen->resize(window->size());
            test::drainEvents();
            ASSERT_EQ(bar->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight) << what;
            QWidget* clear = bar->clearAllControl();
            ASSERT_NE(clear, nullptr) << what;
            // A rebuild (the language) leaves no earlier "Clear all" behind.
            int shownClears = 0;
            for (AppActionButton* button : bar->findChildren<AppActionButton*>()) {
                shownClears += button->isVisibleTo(bar) &&
                               (button->text() == QStringLiteral("مسح الكل") || button->text() == QStringLiteral("Clear all"));
            }
            EXPECT_EQ(shownClears, 1) << what;
            ASSERT_TRUE(clear->isVisible()) << what;
            const QList<AppRemovableChip*> chips = bar->findChildren<AppRemovableChip*>();
            ASSERT_EQ(chips.size(), 3) << what;
            // Everything in the screen's own width, nothing under "Clear all".
            const QRect clearBox(clear->mapTo(screen, QPoint(0, 0)), clear->size());
            EXPECT_GE(clearBox.left(), 0) << what;
            EXPECT_LE(clearBox.right(), screen->width()) << what;
            const QRect barBox(bar->mapTo(screen, QPoint(0, 0)), bar->size());
            EXPECT_LE(barBox.right(), screen->width()) << what << " the bar is wider than the screen";
            int firstLineTop = INT_MAX;
            QRect firstChip;
            for (AppRemovableChip* chip : chips) {
                const QRect box(chip->mapTo(screen, QPoint(0, 0)), chip->size());
                EXPECT_FALSE(box.intersects(clearBox)) << what;
                // At the end side: right of every chip in English, left of
                // them in Arabic.
                if (arabic) {
                    EXPECT_LT(clearBox.right(), box.left()) << what;
                } else {
                    EXPECT_GT(clearBox.left(), box.right()) << what;
                }
                if (box.top() < firstLineTop) {
                    firstLineTop = box.top();
                    firstChip = box;
                }
            }
            if (arabic) {
                EXPECT_LE(clearBox.left() - barBox.left(), 1) << what;
            } else {
                EXPECT_LE(barBox.right() - clearBox.right(), 1) << what;
            }
            // On the chips' line, and no taller than a chip with a little
            // room: not a line of its own.
            // Centred on the first line's chips, not hung from its top.
            EXPECT_LE(std::abs(clearBox.center().y() - firstChip.center().y()), 1)
                << what << " Clear all " << clearBox.top() << "+" << clearBox.height() << ", the chip " << firstChip.top()
                << "+" << firstChip.height();
            EXPECT_LE(clearBox.height(), firstChip.height() + 8) << what;
            if (width == 1400) {
                for (AppRemovableChip* chip : chips) {
                    EXPECT_EQ(chip->mapTo(screen, QPoint(0, 0)).y(), firstChip.top()) << what << " one line wide";
                }
                EXPECT_LE(bar->height(), firstChip.height() + 8) << what;
            }
        }
    }
    locale->setLocale(QLocale(QLocale::English));
}

// Below 920 the header is two round actions, "Create order" then "Add item"
// in reading order, and the filter button takes its compact form inside the
// search field; wide, the title, the two buttons and the full filter button
// stand in the header row. No action is squeezed ("Fil…") or cut by the
// screen's edges, in either language, and a language switch words the round
// actions anew.
TEST_F(InventoryScreenTest, TheHeaderKeepsEveryActionsWordsCompactAndWide)
{
    open({.mayAdd = true, .mayCreateOrder = true});
    for (const bool arabic : {false, true}) {
        locale->setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English));
        for (const int width : {480, 1400, 480}) {
            const std::string what = std::string(arabic ? "ar " : "en ") + std::to_string(width);
            window->resize(width, 800);
            screen->resize(window->size());
            test::drainEvents();
            const bool compact = width < InventoryScreen::kWideFrom;
            EXPECT_EQ(screen->isCompact(), compact) << what;
            EXPECT_EQ(screen->headerTitle()->isVisibleTo(screen), !compact) << what;
            ASSERT_NE(screen->filterButton(), nullptr) << what;
            EXPECT_TRUE(screen->filterButton()->isVisibleTo(screen)) << what;
            EXPECT_EQ(screen->card()->searchBar()->isAncestorOf(screen->filterButton()), compact) << what;
            // The compact form is 40 high; the full one is a form control's height.
            EXPECT_EQ(screen->filterButton()->currentStyle().height == 40.0, compact) << what;
            std::vector<QWidget*> actions{screen->filterButton()};
            if (compact) {
                EXPECT_FALSE(screen->addButton()->isVisibleTo(screen)) << what;
                ASSERT_TRUE(screen->compactAdd() && screen->compactCreateOrder()) << what;
                EXPECT_TRUE(screen->compactAdd()->isVisibleTo(screen)) << what;
                const int createX = screen->compactCreateOrder()->mapTo(screen, QPoint(0, 0)).x();
                const int addX = screen->compactAdd()->mapTo(screen, QPoint(0, 0)).x();
                EXPECT_EQ(createX < addX, !arabic) << what << ": Create order comes first in reading order";
                actions.push_back(screen->compactAdd());
                actions.push_back(screen->compactCreateOrder());
            } else {
                EXPECT_FALSE(screen->compactAdd()->isVisibleTo(screen)) << what;
                actions.push_back(screen->addButton());
                actions.push_back(screen->createOrderButton());
            }
            for (QWidget* action : actions) {
                EXPECT_GE(action->width(), action->sizeHint().width()) << what << " " << action->objectName().toStdString() << " is squeezed";
                const QRect box(action->mapTo(screen, QPoint(0, 0)), action->size());
                EXPECT_GE(box.left(), 0) << what;
                EXPECT_LE(box.right(), screen->width()) << what;
            }
        }
    }
    locale->setLocale(QLocale(QLocale::English));
}

// Compact, the round actions without their right are dimmed yet answer a
// tap: it says the session may not, and opens nothing; with the right
// "Add item" opens the add page.
TEST_F(InventoryScreenTest, ACompactRoundActionWithoutItsRightSaysSoAndOpensNothing)
{
    int opened = 0;
    openCompact({.mayAdd = false, .mayCreateOrder = false, .openAddProduct = [&] { ++opened; }});
    ASSERT_TRUE(screen->isCompact());
    for (AppCircleAction* action : {screen->compactAdd(), screen->compactCreateOrder()}) {
        EXPECT_FALSE(action->isActionEnabled());
        const QList<int> before = AppFlash::serials();
        QTest::mouseClick(action, Qt::LeftButton);
        test::drainEvents();
        const QList<AppFlashCard*> cards = AppFlash::cards();
        ASSERT_FALSE(cards.isEmpty()) << action->objectName().toStdString() << " said nothing";
        EXPECT_FALSE(before.contains(cards.back()->serial())) << action->objectName().toStdString() << " said nothing new";
        ASSERT_NE(cards.back()->message(), nullptr);
        EXPECT_EQ(cards.back()->message()->status(), AppFlashStatus::error);
        EXPECT_EQ(cards.back()->message()->title(), QStringLiteral("You don't have permission to perform this action."));
    }
    EXPECT_EQ(opened, 0);
    delete screen;
    openCompact({.mayAdd = true, .mayCreateOrder = true, .openAddProduct = [&] { ++opened; }});
    QTest::mouseClick(screen->compactAdd(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

TEST_F(InventoryScreenTest, AnEmptySearchAndAFailureEachSayWhatHappened)
{
    open();
    typeSearch(QStringLiteral("nothing-like-this"));
    ASSERT_TRUE(test::waitUntil([this] { return screen->feedbackText() == QLatin1String("No Items Found"); }));

    backend->addFault({.kind = devbackend::Fault::Kind::status, .path = ApiRoutes::list_stock(), .status = 503,
                       .body = R"({"message":{"en":"","ar":"الخادم قيد الصيانة"}})"});
    bloc->started();
    ASSERT_TRUE(test::waitUntil([this] { return bloc->state().stock.isError(); }));
    ASSERT_TRUE(test::waitUntil([this] { return !screen->feedbackText().isEmpty() && screen->feedbackText() != QLatin1String("No Items Found"); }));
    EXPECT_EQ(screen->feedbackText(), QStringLiteral("الخادم قيد الصيانة"))
        << "a message without the window's language shows the other, never an empty list";
}

// Below 920 the stock is a list of cards under the search field, in both
// languages: skeleton cards while the first page is on its way, then one
// card per row (its name, its stock level and quantity, its codes), no
// table and no pager; scrolled to its end the list asks for the next page
// and appends it. An empty search and a failure say so in place of the list.
TEST_F(InventoryScreenTest, CompactTheStockIsAListOfCardsPagedAsItScrolls)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        locale->setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English));
        bloc->close();
        test::drainEvents();
        bloc = makeHolder<InventoryBloc>(
            InventoryUseCases{std::make_shared<AddInventoryProductUseCase>(std::make_shared<InventoryRepositoryImpl>(
                                  std::make_shared<InventoryRemoteDataSource>(std::make_shared<HttpRestClient>()))),
                              std::make_shared<FetchInventoryUseCase>(std::make_shared<InventoryRepositoryImpl>(
                                  std::make_shared<InventoryRemoteDataSource>(std::make_shared<HttpRestClient>()))),
                              std::make_shared<GetStockFilterListsUseCase>(std::make_shared<InventoryRepositoryImpl>(
                                  std::make_shared<InventoryRemoteDataSource>(std::make_shared<HttpRestClient>()))),
                              std::make_shared<SourceLocationItemsUseCase>(std::make_shared<InventoryRepositoryImpl>(
                                  std::make_shared<InventoryRemoteDataSource>(std::make_shared<HttpRestClient>())))},
            std::make_shared<NoSession>());
        backend->addFault({.kind = devbackend::Fault::Kind::hold, .path = ApiRoutes::list_stock()});
        window->resize(480, 800);
        delete screen;
        screen = new InventoryScreen({.bloc = bloc}, window.get());
        screen->resize(window->size());
        window->show();
        screen->show();
        ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() >= 1; }));
        test::drainEvents();
        ASSERT_TRUE(screen->isCompact());
        EXPECT_TRUE(screen->showsCompactSkeleton()) << "no skeleton while the page loads";
        backend->releaseHeld();
        ASSERT_TRUE(test::waitUntil([this] { return bloc->state().stock.isLoaded() && screen->compactList()->rows() > 0; }));
        test::drainEvents();
        EXPECT_FALSE(screen->showsCompactSkeleton());
        EXPECT_EQ(screen->card()->grid(), nullptr) << "a table stands in the compact layout";
        EXPECT_FALSE(screen->card()->paginator() && screen->card()->paginator()->isVisibleTo(screen));
        InvetoryView* list = screen->compactList();
        ASSERT_TRUE(list->isVisibleTo(screen));
        const std::vector<InventoryItemEntity> items = bloc->state().stock.items;
        ASSERT_EQ(list->rows(), int(items.size()));
        const QString language = arabic ? QStringLiteral("ar") : QStringLiteral("en");
        for (int row = 0; row < list->rows(); ++row) {
            InventoryItemCard* card = list->cardFor(row);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->item().itemId, items[std::size_t(row)].itemId);
            EXPECT_EQ(card->nameText(), items[std::size_t(row)].name.valueFor(language));
            const qint64 quantity = items[std::size_t(row)].quantity.value_or(0);
            EXPECT_EQ(card->stockText(), inventoryText(screen, inventoryStockLevelText(inventoryStockLevel(quantity, std::nullopt))) +
                                             QStringLiteral(" · ") + inventoryLtrIsolate(QString::number(quantity)));
            EXPECT_EQ(card->opacity(), items[std::size_t(row)].isActive ? 1.0 : 0.6);
        }
        // The rows in view are painted from their cards: the first row's
        // pixels are the first card's.
        {
            QWidget* viewport = list->listView()->viewport();
            QImage shown(viewport->size(), QImage::Format_ARGB32_Premultiplied);
            shown.fill(Qt::transparent);
            viewport->render(&shown);
            InventoryItemCard* first = list->cardFor(0);
            const QImage card = first->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            ASSERT_EQ(first->opacity(), 1.0);
            ASSERT_GE(shown.height(), card.height());
            int differing = 0;
            int inked = 0;
            for (int x = 16; x < card.width() - 16; ++x) {
                const int y = card.height() / 2;
                differing += shown.pixel(x, y) != card.pixel(x, y);
                inked += qAlpha(shown.pixel(x, y)) > 0;
            }
            EXPECT_EQ(differing, 0) << "the first row is not its card";
            EXPECT_GT(inked, 0) << "the first row is blank";
        }
        // The end of the list asks for the next page, which joins the rows.
        ASSERT_FALSE(bloc->state().stock.hasReachedMax);
        const int firstPage = list->rows();
        const int asked = backend->countRequests(ApiRoutes::list_stock());
        list->listView()->verticalScrollBar()->setValue(list->listView()->verticalScrollBar()->maximum());
        ASSERT_TRUE(test::waitUntil([&] { return list->rows() > firstPage; })) << "scrolled to its end, the list asked for nothing";
        EXPECT_EQ(backend->countRequests(ApiRoutes::list_stock()), asked + 1);
        for (int row = 0; row < firstPage; ++row) {
            EXPECT_EQ(list->cardFor(row)->item().itemId, items[std::size_t(row)].itemId) << "a page appended moved the rows before it";
        }

        // A search that finds nothing says so in place of the list.
        AppSearchBar* bar = screen->card()->searchBar();
        bar->setFocus();
        QTest::keyClicks(bar, QStringLiteral("nothing-like-this"));
        QTest::keyClick(bar, Qt::Key_Return);
        ASSERT_TRUE(test::waitUntil([this] { return screen->feedbackText() == inventoryText(screen, InventoryTexts::noItemsFound()); }));
        test::drainEvents();
        EXPECT_FALSE(screen->compactList()->isVisibleTo(screen));
        auto* feedback = screen->findChild<AppFeedbackState*>(QStringLiteral("inventoryCompactFeedback"));
        ASSERT_NE(feedback, nullptr);
        EXPECT_TRUE(feedback->isVisibleTo(screen));
        EXPECT_EQ(feedback->message(), inventoryText(screen, InventoryTexts::noItemsFound()));
    }
    locale->setLocale(QLocale(QLocale::English));
}

// Compact, a long pull at the top of the cards reloads the stock once, with
// the search that is shown; a short pull, or one from further down, does not.
TEST_F(InventoryScreenTest, CompactAPullAtTheTopReloadsTheShownStock)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        locale->setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English));
        delete screen;
        openCompact();
        InvetoryView* list = screen->compactList();
        ASSERT_NE(screen->compactPull(), nullptr);
        ASSERT_TRUE(screen->compactPull()->isVisibleTo(screen));
        QScrollBar* bar = list->listView()->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << "the first page is too short to scroll";
        struct Case {
            const char* name;
            QString search;
            int scrolledTo;
            int dragged;
            bool reloads;
        };
        const Case cases[] = {
            {"long pull at the top", QString(), 0, 240, true},
            {"short pull at the top", QString(), 0, 60, false},
            {"long pull further down", QString(), 1, 240, false},
            {"long pull at the top of a search", QStringLiteral("Saffron"), 0, 240, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            if (!c.search.isEmpty()) {
                typeSearch(c.search);
                ASSERT_TRUE(test::waitUntil([&] {
                    return bloc->state().stock.isLoaded() && bloc->state().stock.query == c.search && list->rows() > 0;
                })) << "the search found nothing to pull";
                test::drainEvents();
            }
            bar->setValue(c.scrolledTo ? bar->maximum() / 2 : 0);
            test::drainEvents();
            const int before = backend->countRequests(ApiRoutes::list_stock());
            test::dragDown(list->listView()->viewport(), c.dragged);
            if (c.reloads) {
                ASSERT_TRUE(test::waitUntil([&] { return backend->countRequests(ApiRoutes::list_stock()) == before + 1; }))
                    << "the pull asked for nothing";
                ASSERT_TRUE(test::waitUntil([&] { return bloc->state().stock.isLoaded() && list->rows() > 0; }));
                const QUrlQuery sent(backend->lastRequestTo(ApiRoutes::list_stock())->query);
                EXPECT_EQ(sent.queryItemValue(QStringLiteral("search_query"), QUrl::FullyDecoded), c.search)
                    << "the reload dropped or changed the shown search";
                EXPECT_EQ(screen->card()->searchBar()->text(), c.search);
            } else {
                test::drainEvents();
            }
            EXPECT_EQ(backend->countRequests(ApiRoutes::list_stock()), before + (c.reloads ? 1 : 0));
        }
        screen->card()->searchBar()->clear();
        test::drainEvents();
    }
    locale->setLocale(QLocale(QLocale::English));
}

TEST_F(InventoryScreenTest, AddItemIsOfferedOnlyAsTheSessionAllows)
{
    int opened = 0;
    open({.mayAdd = false, .openAddProduct = [&opened] { ++opened; }});
    EXPECT_FALSE(screen->addButton()->isTappable());
    screen->addButton()->click();
    EXPECT_EQ(opened, 0);
    delete screen;
    open({.mayAdd = true, .openAddProduct = [&opened] { ++opened; }});
    screen->addButton()->click();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(screen->createOrderButton()->isTappable());
}

class InventoryAddProductTest : public InventoryScreenTest {
protected:
    void openAdd()
    {
        page = new InventoryAddProductPage(bloc, [this] { ++backs; }, window.get());
        page->resize(window->size());
        window->show();
        page->show();
    }
    // Searches the catalogue through the page's field and opens the item's tile.
    AddProductInlinePanel* panelFor(const QString& search, qint64 itemId)
    {
        AppSearchBar* bar = page->searchBar();
        bar->setFocus();
        QTest::keyClicks(bar, search);
        QTest::keyClick(bar, Qt::Key_Return);
        EXPECT_TRUE(test::waitUntil([&] { return page->tile(itemId) != nullptr; })) << page->feedbackText().toStdString();
        AddProductTile* tile = page->tile(itemId);
        if (!tile) {
            return nullptr;
        }
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_TRUE(tile->isExpanded());
        return tile->panel();
    }
    [[nodiscard]] int addRequests() const { return backend->countRequests(ApiRoutes::add_stock()); }

    InventoryAddProductPage* page = nullptr;
    int backs = 0;
};

TEST_F(InventoryAddProductTest, ADoublePressAddsOnceAndTheTileCloses)
{
    openAdd();
    EXPECT_EQ(page->feedbackText(), QStringLiteral("Search or scan a product to add it to inventory"));
    AddProductInlinePanel* panel = panelFor(QStringLiteral("6281000000011"), 5012);
    ASSERT_NE(panel, nullptr);
    const qint64 source = *backend->stock().sourceQuantity(QStringLiteral("demo"), 5012);
    panel->setQuantity(3);
    EXPECT_TRUE(panel->addButton()->text().endsWith(QStringLiteral("×3")));
    backend->addFault({.kind = devbackend::Fault::Kind::hold, .path = ApiRoutes::add_stock()});
    panel->addButton()->click();
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    EXPECT_TRUE(panel->isSubmitting());
    panel->addButton()->click(); // a later press while the add is out
    panel->submit();
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return !page->tile(5012)->isExpanded(); }));
    test::drainEvents();
    EXPECT_EQ(addRequests(), 1);
    EXPECT_EQ(backend->stock().sourceQuantity(QStringLiteral("demo"), 5012), source - 3);
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().sourceCatalog.isLoaded() && bloc->state().sourceCatalog.items.front().quantity == source - 3; }));
}

// Leaving the search field submits its text; the rows shown already answer
// it, so the open tile stays open with its quantity and nothing is asked again.
TEST_F(InventoryAddProductTest, LeavingTheSearchFieldKeepsTheOpenTile)
{
    openAdd();
    QApplication::setActiveWindow(window.get());
    AppSearchBar* bar = page->searchBar();
    bar->setFocus();
    QTest::keyClicks(bar, QStringLiteral("Arabic coffee"));
    ASSERT_TRUE(test::waitUntil([&] { return page->tile(5012) != nullptr; })) << page->feedbackText().toStdString();
    AddProductTile* tile = page->tile(5012);
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(tile->isExpanded());
    tile->panel()->setQuantity(3);
    const int searches = backend->countRequests(ApiRoutes::list_items());

    tile->panel()->stepper()->setFocus(); // as a click on the stepper takes it
    bar->clearFocus();
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(ApiRoutes::list_items()), searches) << "the same text was searched again";
    ASSERT_EQ(page->tile(5012), tile);
    ASSERT_TRUE(tile->isExpanded());
    EXPECT_EQ(tile->panel()->quantity(), 3);

    // Another text still searches.
    bar->setFocus();
    bar->selectAll();
    QTest::keyClicks(bar, QStringLiteral("Cardamom"));
    QTest::keyClick(bar, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] {
        return bloc->state().sourceCatalog.isLoaded() && bloc->state().sourceCatalog.query == QStringLiteral("Cardamom");
    }));
    EXPECT_GT(backend->countRequests(ApiRoutes::list_items()), searches);
}

// The quantity is typed as a person types it: over the one shown, in ASCII
// or Arabic-Indic digits; a field emptied and left shows the quantity again.
TEST_F(InventoryAddProductTest, TheQuantityIsTypedInEitherDigits)
{
    openAdd();
    QApplication::setActiveWindow(window.get());
    AddProductInlinePanel* panel = panelFor(QStringLiteral("6281000000011"), 5012);
    ASSERT_NE(panel, nullptr);
    QLineEdit* field = panel->stepper()->field();
    const struct {
        QString typed;
        int quantity;
    } cases[] = {{QStringLiteral("3"), 3}, {QStringLiteral("٧"), 7}, {QStringLiteral("۱۲"), 12}, {QStringLiteral("4٥"), 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        for (const QChar digit : c.typed) {
            // The digit's key, with the text the keyboard's layout gives it.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, QString(digit));
            QApplication::sendEvent(field, &press);
        }
        EXPECT_EQ(panel->quantity(), c.quantity);
        EXPECT_EQ(field->text(), QString::number(c.quantity));
        EXPECT_TRUE(panel->addButton()->text().endsWith(QStringLiteral("×") + QString::number(c.quantity)));
    }
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    ASSERT_TRUE(field->text().isEmpty());
    panel->addButton()->setFocus();
    EXPECT_EQ(field->text(), QStringLiteral("45"));
    EXPECT_EQ(panel->quantity(), 45);
}

TEST_F(InventoryAddProductTest, ARefusalShowsInThePanelWithTheQuantityKept)
{
    openAdd();
    AddProductInlinePanel* panel = panelFor(QStringLiteral("6281000000011"), 5012);
    ASSERT_NE(panel, nullptr);
    const qint64 source = *backend->stock().sourceQuantity(QStringLiteral("demo"), 5012);
    panel->setQuantity(int(source + 1));
    panel->addButton()->click();
    EXPECT_EQ(panel->errorText(), QStringLiteral("Quantity exceeds available stock"));
    EXPECT_EQ(addRequests(), 0) << "nothing is sent above the source";

    // The back-end's own refusal (the right to add was taken away meanwhile).
    backend->accounts().setProfile(QStringLiteral("stock@demo.test"), QStringLiteral("demo"),
                                   {QStringLiteral("view location stock")});
    panel->setQuantity(2);
    test::drainEvents();
    panel->addButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return !panel->errorText().isEmpty(); }));
    EXPECT_EQ(panel->errorText(), QStringLiteral("You are not allowed to add stock"));
    EXPECT_EQ(panel->quantity(), 2);
    EXPECT_TRUE(page->tile(5012)->isExpanded());
    EXPECT_TRUE(backend->stock().additions().empty());
    EXPECT_EQ(backend->stock().sourceQuantity(QStringLiteral("demo"), 5012), source);
}

TEST_F(InventoryAddProductTest, TwoPanelsOfOneItemEachHearOnlyTheirOwnAdd)
{
    bloc->sourceCatalogSearchChanged(QStringLiteral("6281000000011"));
    ASSERT_TRUE(test::waitUntil([this] { return bloc->state().sourceCatalog.isLoaded(); }));
    std::vector<qint64> firstDone;
    std::vector<qint64> secondDone;
    AddProductInlinePanel first(bloc, 5012, [&](qint64 quantity) { firstDone.push_back(quantity); }, window.get());
    AddProductInlinePanel second(bloc, 5012, [&](qint64 quantity) { secondDone.push_back(quantity); }, window.get());
    backend->addFault({.kind = devbackend::Fault::Kind::hold, .path = ApiRoutes::add_stock(), .times = 2});
    first.setQuantity(2);
    first.submit();
    second.setQuantity(3);
    second.submit();
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return !firstDone.empty(); }));
    EXPECT_EQ(firstDone, std::vector<qint64>{2});
    EXPECT_TRUE(secondDone.empty()) << "the first add's answer is not the second panel's";
    EXPECT_TRUE(second.isSubmitting());
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return !secondDone.empty(); }));
    EXPECT_EQ(secondDone, std::vector<qint64>{3});
    EXPECT_EQ(firstDone, std::vector<qint64>{2});
    EXPECT_EQ(backend->stock().additions().size(), 2u);
}

// QTest delivers to the focused widget when given none.
QWidget* const kFocused = nullptr;

// Types keys into whatever has the focus as fast as a scanner does, a few
// milliseconds a key.
void burstKeys(test::VirtualClock& clock, const QString& digits)
{
    for (const QChar c : digits) {
        clock.advance(std::chrono::milliseconds(8));
        const auto key = Qt::Key(Qt::Key_0 + c.digitValue());
        QTest::sendKeyEvent(QTest::Press, kFocused, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, kFocused, key, QString(c), Qt::NoModifier);
    }
}

// A scanner types its code, then Enter.
void scanKeys(test::VirtualClock& clock, const QString& code)
{
    burstKeys(clock, code);
    clock.advance(std::chrono::milliseconds(8));
    QTest::sendKeyEvent(QTest::Press, kFocused, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, kFocused, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
}

// The stock screen's own scan button listens for codes in place: starting
// clears the search typed before, each code replaces the search at once, and
// the stop, the banner's Cancel or "Add item" end it with the search cleared.
TEST_F(InventoryScreenTest, InlineScanningSearchesEachCodeAndEveryExitStopsIt)
{
    test::VirtualClock clock;
    const auto searched = [&](const QString& query) {
        return test::waitUntil([&] { return bloc->state().stockQuery() == query; });
    };
    // The back-end was asked for the stock matching the code.
    const auto askedFor = [&](const QString& code) {
        return test::waitUntil([&] {
            for (const devbackend::RecordedRequest& request : backend->requests()) {
                if (request.path == ApiRoutes::list_stock() && QUrlQuery(request.query).toString().contains(code)) {
                    return true;
                }
            }
            return false;
        });
    };
    int opened = 0;
    open({.mayAdd = true, .openAddProduct = [&opened] { ++opened; }});
    QApplication::setActiveWindow(window.get());
    AppSearchBar* bar = screen->card()->searchBar();
    typeSearch(QStringLiteral("abc"));
    ASSERT_TRUE(searched(QStringLiteral("abc")));
    EXPECT_FALSE(screen->scanButton()->isVisibleTo(screen)) << "the scan button shows only over an empty field";
    bar->clear();
    ASSERT_TRUE(test::waitUntil([&] { return screen->scanButton()->isVisibleTo(screen); }));
    bar->setText(QStringLiteral("abc"));
    screen->startInlineListening();
    EXPECT_TRUE(screen->isListening());
    EXPECT_TRUE(InventoryWedgeListener::isListening());
    EXPECT_TRUE(bar->text().isEmpty());
    EXPECT_TRUE(bar->isReadOnly());
    EXPECT_TRUE(screen->listeningBanner()->isVisibleTo(screen));
    EXPECT_FALSE(screen->scanButton()->isVisibleTo(screen));
    ASSERT_TRUE(searched(QString()));

    for (const QString& code : {QStringLiteral("6281000000011"), QStringLiteral("6281000000028")}) {
        SCOPED_TRACE(code.toStdString());
        clock.advance(std::chrono::seconds(3));
        bar->setFocus();
        scanKeys(clock, code);
        test::drainEvents();
        EXPECT_EQ(bar->text(), code) << "the field shows the code alone, its keys not typed into it as well";
        EXPECT_TRUE(askedFor(code));
    }
    QTest::mouseClick(screen->listeningBanner()->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(screen->isListening());
    EXPECT_FALSE(InventoryWedgeListener::isListening());
    EXPECT_TRUE(bar->text().isEmpty());
    EXPECT_FALSE(bar->isReadOnly());
    EXPECT_FALSE(screen->listeningBanner()->isVisibleTo(screen));
    ASSERT_TRUE(searched(QString()));

    // "Add item" stops the listening before the add page opens.
    screen->startInlineListening();
    ASSERT_TRUE(InventoryWedgeListener::isListening());
    screen->addButton()->click();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(screen->isListening());
    EXPECT_FALSE(InventoryWedgeListener::isListening());
    // So does leaving the screen.
    screen->startInlineListening();
    delete screen;
    screen = nullptr;
    EXPECT_FALSE(InventoryWedgeListener::isListening());
}

TEST_F(InventoryAddProductTest, AScanLeavesTheFocusedControlAloneAndAPersonsTypingStillArrives)
{
    test::VirtualClock clock;
    openAdd();
    QApplication::setActiveWindow(window.get());
    QTest::mouseClick(page->scanButton(), Qt::LeftButton);
    test::drainEvents(); // the button takes presses again
    ASSERT_TRUE(page->isScanning());

    // GIVEN the scan button has the focus, WHEN a code is scanned, THEN its
    // item waits for a quantity and the code's Enter did not press the button.
    page->scanButton()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(page->scanButton()));
    scanKeys(clock, QStringLiteral("6281000000011"));
    ASSERT_TRUE(page->isScanning()) << "the code's Enter reached the focused button";
    ASSERT_TRUE(test::waitUntil([this] { return page->reviewTile() != nullptr; }));
    EXPECT_EQ(page->searchBar()->text(), QStringLiteral("6281000000011"));
    AddProductInlinePanel* panel = page->reviewTile()->panel();
    ASSERT_NE(panel, nullptr);

    // GIVEN the quantity has the focus, WHEN the code is scanned again, THEN
    // the quantity is still 1 and nothing was added.
    panel->stepper()->field()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(panel->stepper()->field()));
    clock.advance(std::chrono::seconds(2)); // past the repeat window: a new scan
    scanKeys(clock, QStringLiteral("6281000000011"));
    ASSERT_TRUE(page->isLookingUp()) << "the code was taken";
    ASSERT_TRUE(test::waitUntil([&] { return !page->isLookingUp(); }));
    test::drainEvents();
    ASSERT_EQ(page->reviewTile()->panel(), panel) << "the same item keeps its panel";
    EXPECT_EQ(panel->stepper()->field()->text(), QStringLiteral("1"));
    EXPECT_EQ(panel->quantity(), 1);
    EXPECT_EQ(addRequests(), 0) << "the code's Enter pressed nothing";

    // A person's key reaches the quantity once the pause after it shows it
    // was typed.
    panel->stepper()->field()->selectAll();
    QTest::sendKeyEvent(QTest::Press, kFocused, Qt::Key_3, QStringLiteral("3"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, kFocused, Qt::Key_3, QStringLiteral("3"), Qt::NoModifier);
    clock.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(panel->quantity(), 3);
    panel->addButton()->click();
    ASSERT_TRUE(test::waitUntil([this] { return page->recentScans().size() == 1; }));
    EXPECT_EQ(page->recentScans().front().quantity, 3);
    EXPECT_EQ(page->recentScans().front().item.itemId, 5012);
    test::drainEvents();
    EXPECT_EQ(page->reviewTile(), nullptr);
    ASSERT_EQ(backend->stock().additions().size(), 1u);
    EXPECT_EQ(backend->stock().additions().front().quantity, 3);

    // Typed on an Arabic layout, the number row gives Eastern Arabic digits;
    // the code is the same.
    scanKeys(clock, QStringLiteral("٦٢٨١٠٠٠٠٠٠٠٢٨"));
    ASSERT_TRUE(test::waitUntil([&] { return !page->isLookingUp(); }));
    test::drainEvents();
    ASSERT_NE(page->reviewTile(), nullptr) << page->scanError().toStdString();
    EXPECT_EQ(page->reviewTile()->property("itemId").toLongLong(), 5013);
}

// The added list and the add button read in the page's language. The count
// stands at the label's end as the reader sees it (at the left in Arabic, at
// the right in English) and reads "×3" there, never "3×".
TEST_F(InventoryAddProductTest, TheAddedListAndTheAddButtonReadInThePagesLanguage)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        locale->setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English));
        test::VirtualClock clock;
        delete page;
        openAdd();
        QApplication::setActiveWindow(window.get());
        QTest::mouseClick(page->scanButton(), Qt::LeftButton);
        test::drainEvents();
        ASSERT_TRUE(page->isScanning());
        page->scanButton()->setFocus();
        scanKeys(clock, QStringLiteral("6281000000011"));
        ASSERT_TRUE(test::waitUntil([this] { return page->reviewTile() != nullptr; }));
        AddProductInlinePanel* panel = page->reviewTile()->panel();
        ASSERT_NE(panel, nullptr);
        AppActionButton* add = panel->addButton();
        ASSERT_EQ(add->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
        panel->setQuantity(3);
        test::drainEvents();
        // What the button paints, run by run, as the runs stand left to right;
        // its painter starts out as one on the screen does, in the
        // application's direction (English here), not the page's.
        test::PaintedTextDevice device(add->size());
        {
            QPainter painter(&device);
            painter.setLayoutDirection(QGuiApplication::layoutDirection());
            add->render(&painter);
        }
        // The runs that show something (not a space or a mark alone).
        QStringList runs;
        for (const test::PaintedRun& run : device.lineLeftToRight(0, add->height())) {
            const QString shown = QString(run.text).remove(QChar(0x200E)).trimmed();
            if (!shown.isEmpty()) {
                runs << shown;
            }
        }
        ASSERT_FALSE(runs.isEmpty()) << "the label is not painted";
        const QString painted = runs.join(QStringLiteral(" | "));
        if (arabic) {
            EXPECT_EQ(runs.front(), QStringLiteral("×3"))
                << "the count does not read ×3 at the left end of the label: " << painted.toStdString();
        } else {
            EXPECT_TRUE(runs.back().endsWith(QStringLiteral("×3")))
                << "the count does not read ×3 at the right end of the label: " << painted.toStdString();
        }
        const QString label = add->text();
        EXPECT_TRUE(label.startsWith(arabic ? QStringLiteral("إضافة إلى المخزون · ") : QStringLiteral("Add to inventory · ")))
            << label.toStdString();
        add->click();
        ASSERT_TRUE(test::waitUntil([this] { return page->recentScans().size() == 1; }));
        test::drainEvents();
    }
}

// Scan mode as a fixture: the page open and listening in an active window,
// the scan button holding the focus, a virtual clock under the scanner.
class InventoryScanModeTest : public InventoryAddProductTest {
protected:
    void SetUp() override
    {
        InventoryAddProductTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        openScanning();
    }
    void openScanning()
    {
        openAdd();
        QApplication::setActiveWindow(window.get());
        page->setScanning(true);
        test::drainEvents();
        page->scanButton()->setFocus();
    }
    // The look-ups the back-end saw for `code` (the page's own search of
    // the same code asks for a full page, not for five rows).
    [[nodiscard]] int lookups(const QString& code) const
    {
        int count = 0;
        for (const devbackend::RecordedRequest& request : backend->requests()) {
            const QUrlQuery query(request.query);
            if (request.path == ApiRoutes::list_items() && query.queryItemValue(QStringLiteral("per_page")) == u"5" &&
                query.queryItemValue(QStringLiteral("search_query"), QUrl::FullyDecoded) == code) {
                ++count;
            }
        }
        return count;
    }
    [[nodiscard]] std::chrono::milliseconds now() const
    {
        return std::chrono::milliseconds(clock.monotonicMicros() / 1000);
    }
    // Scans `code` with its Enter landing at `at` on the clock.
    void scanAt(std::chrono::milliseconds at, const QString& code)
    {
        // A scan's keys take 8 ms each, its Enter 8 ms more.
        const auto keys = std::chrono::milliseconds(8 * (code.size() + 1));
        const std::chrono::milliseconds now = this->now();
        ASSERT_GE(at - keys, now) << "the scan would have to start in the past";
        clock.advance(at - keys - now);
        scanKeys(clock, code);
    }
    void settle()
    {
        ASSERT_TRUE(test::waitUntil([this] { return !page->isLookingUp(); }));
        test::drainEvents();
    }
    [[nodiscard]] std::vector<ScanFeedbackBanner*> shownBanners() const
    {
        std::vector<ScanFeedbackBanner*> shown;
        for (ScanFeedbackBanner* banner : page->findChildren<ScanFeedbackBanner*>()) {
            if (banner->isVisibleTo(page)) {
                shown.push_back(banner);
            }
        }
        return shown;
    }

    test::VirtualClock clock;
};

// The same code again inside 2000 ms is the same scan; from 2000 ms on, or
// another code, it is a new one.
TEST_F(InventoryScanModeTest, ARepeatedCodeIsTakenAgainOnlyFrom2000Ms)
{
    struct Case {
        const char* name;
        std::chrono::milliseconds gap;
        QString second;
        bool taken;
    };
    const QString a = QStringLiteral("6281000000011");
    const QString b = QStringLiteral("6281000000028");
    for (const Case& c : {Case{"the same code at 1999 ms", std::chrono::milliseconds(1999), a, false},
                          Case{"the same code at 2000 ms", std::chrono::milliseconds(2000), a, true},
                          Case{"another code at 500 ms", std::chrono::milliseconds(500), b, true}}) {
        SCOPED_TRACE(c.name);
        delete page;
        backend->clearRequests();
        openScanning();
        const std::chrono::milliseconds start = now() + std::chrono::seconds(3);
        scanAt(start, a);
        settle();
        ASSERT_NE(page->reviewTile(), nullptr);
        ASSERT_EQ(lookups(a), 1);
        scanAt(start + c.gap, c.second);
        EXPECT_EQ(page->isLookingUp(), c.taken);
        settle();
        EXPECT_EQ(lookups(c.second), c.second == a ? (c.taken ? 2 : 1) : 1);
        ASSERT_NE(page->reviewTile(), nullptr);
        EXPECT_EQ(page->reviewTile()->property("itemId").toLongLong(), c.second == a ? 5012 : 5013);
    }
}

// A code that comes while the last one is looked up is dropped, not kept for
// later: it is never looked up, and the page shows the first code's item.
TEST_F(InventoryScanModeTest, ACodeScannedDuringALookUpIsDropped)
{
    const QString a = QStringLiteral("6281000000011");
    const QString b = QStringLiteral("6281000000028");
    backend->addFault({.kind = devbackend::Fault::Kind::hold,
                       .path = ApiRoutes::list_items(),
                       .query = QStringLiteral("per_page=5")});
    scanKeys(clock, a);
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    ASSERT_TRUE(page->isLookingUp());
    clock.advance(std::chrono::milliseconds(300));
    scanKeys(clock, b);
    test::drainEvents();
    EXPECT_EQ(lookups(b), 0) << "the code was looked up during the first one's look-up";
    backend->releaseHeld();
    settle();
    ASSERT_NE(page->reviewTile(), nullptr);
    EXPECT_EQ(page->reviewTile()->property("itemId").toLongLong(), 5012);
    test::drainEvents();
    EXPECT_EQ(lookups(b), 0) << "a dropped code came back once the page was free";

    // Free again, the page takes the next code.
    clock.advance(std::chrono::milliseconds(300));
    scanKeys(clock, b);
    settle();
    EXPECT_EQ(lookups(b), 1);
    ASSERT_NE(page->reviewTile(), nullptr);
    EXPECT_EQ(page->reviewTile()->property("itemId").toLongLong(), 5013);
}

// A code that matches nothing shows one banner with the code, for 4 s from
// its scan; scanning it again inside the repeat window neither adds a
// banner nor keeps it longer. Its close button takes it away at once.
TEST_F(InventoryScanModeTest, AnUnknownCodeShowsOneBannerFor4Seconds)
{
    const QString unknown = QStringLiteral("6289999999991");
    const std::chrono::milliseconds start = now() + std::chrono::milliseconds(500);
    scanAt(start, unknown);
    settle();
    ASSERT_EQ(shownBanners().size(), 1u);
    ScanFeedbackBanner* banner = shownBanners().front();
    EXPECT_EQ(banner, page->notFoundBanner());
    EXPECT_EQ(banner->title(), QStringLiteral("No Items Found"));
    EXPECT_EQ(banner->message(), unknown);
    EXPECT_EQ(page->reviewTile(), nullptr);

    scanAt(start + std::chrono::milliseconds(1500), unknown);
    settle();
    EXPECT_EQ(lookups(unknown), 1);
    ASSERT_EQ(shownBanners().size(), 1u);
    EXPECT_EQ(shownBanners().front(), banner) << "the repeat made a banner of its own";

    clock.advance(start + std::chrono::milliseconds(3999) - now());
    test::drainEvents();
    EXPECT_EQ(shownBanners().size(), 1u) << "gone before 4 s";
    clock.advance(std::chrono::milliseconds(1));
    test::drainEvents();
    EXPECT_TRUE(shownBanners().empty()) << "still shown at 4 s";
    EXPECT_EQ(page->notFoundBanner(), nullptr);
    EXPECT_TRUE(page->scanError().isEmpty());

    // Scanned again later it shows again, and its close button ends it.
    clock.advance(std::chrono::seconds(1));
    scanKeys(clock, unknown);
    settle();
    ASSERT_EQ(shownBanners().size(), 1u);
    ASSERT_NE(shownBanners().front()->dismissButton(), nullptr);
    QTest::mouseClick(shownBanners().front()->dismissButton(), Qt::LeftButton);
    test::drainEvents();
    EXPECT_TRUE(shownBanners().empty());
    EXPECT_TRUE(page->scanError().isEmpty());
}

// While the page listens its banner says so with a pulsing dot; each add
// made from a review joins the list as a chip, newest first, the code and
// the count reading left to right in both languages.
TEST_F(InventoryScanModeTest, EachAddShowsAsAChipNewestFirst)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        locale->setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English));
        delete page;
        openScanning();
        InventoryScanListeningBanner* listening = page->listeningBanner();
        ASSERT_NE(listening, nullptr);
        EXPECT_TRUE(listening->isVisibleTo(page));
        EXPECT_EQ(listening->text(), arabic ? QStringLiteral("وضع الماسح مفعّل — قم بمسح الباركود")
                                            : QStringLiteral("Scanner mode active — scan a barcode"));
        EXPECT_TRUE(listening->pulseDot()->isPulsing());
        if (!arabic) {
            // Over one pulse there and back the dot fades in from 8 px to
            // the 12 px box it keeps to, growing as it brightens.
            AppPulseDot* dot = listening->pulseDot();
            EXPECT_EQ(dot->size(), QSize(12, 12));
            double smallest = 99, largest = 0, brightest = 0, atBrightest = 0;
            for (int ms = 0; ms < 1800; ms += 30) {
                clock.advance(std::chrono::milliseconds(30));
                test::drainEvents();
                const double d = dot->diameter();
                smallest = std::min(smallest, d);
                largest = std::max(largest, d);
                if (dot->opacity() > brightest) {
                    brightest = dot->opacity();
                    atBrightest = d;
                }
            }
            EXPECT_LT(smallest, 8.5);
            EXPECT_DOUBLE_EQ(largest, 12.0);
            EXPECT_DOUBLE_EQ(atBrightest, 12.0);
            EXPECT_GT(brightest, 0.95);
        }
        EXPECT_EQ(listening->cancelButton()->text(), arabic ? QStringLiteral("إلغاء") : QStringLiteral("Cancel"));

        const struct {
            QString code;
            qint64 itemId;
            int quantity;
        } adds[] = {{QStringLiteral("6281000000011"), 5012, 3}, {QStringLiteral("6281000000028"), 5013, 2}};
        for (const auto& add : adds) {
            clock.advance(std::chrono::seconds(3));
            scanKeys(clock, add.code);
            settle();
            ASSERT_NE(page->reviewTile(), nullptr);
            AddProductInlinePanel* panel = page->reviewTile()->panel();
            panel->setQuantity(add.quantity);
            panel->addButton()->click();
            ASSERT_TRUE(test::waitUntil([&] { return page->reviewTile() == nullptr; }));
            test::drainEvents();
        }
        const std::vector<RecentScanChip*> chips = page->recentChips();
        ASSERT_EQ(chips.size(), 2u);
        EXPECT_EQ(chips[0]->itemId(), 5013);
        EXPECT_EQ(chips[1]->itemId(), 5012);
        EXPECT_EQ(chips[1]->barcodeText(), QChar(0x2066) + QStringLiteral("6281000000011") + QChar(0x2069));
        EXPECT_EQ(chips[1]->quantityText(), QChar(0x2066) + QStringLiteral("×3") + QChar(0x2069));
        EXPECT_EQ(chips[0]->quantityText(), QChar(0x2066) + QStringLiteral("×2") + QChar(0x2069));
        EXPECT_FALSE(chips[1]->nameText().isEmpty());
        for (RecentScanChip* chip : chips) {
            EXPECT_TRUE(chip->isVisibleTo(page));
            EXPECT_EQ(chip->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
        }

        QTest::mouseClick(listening->cancelButton(), Qt::LeftButton);
        EXPECT_FALSE(page->isScanning());
        EXPECT_FALSE(InventoryWedgeListener::isListening());
    }
}

// The camera pages over a scripted camera that reads EAN-13 codes, the real
// holder and the development back-end, a virtual clock under the repeat
// window and the banners.
class InventoryCameraTest : public InventoryAddProductTest {
protected:
    void openCamera()
    {
        auto made = std::make_shared<test::ScriptedCameraController>(cameraLog);
        camera = made.get();
        camPage = new InventoryAddScannerPage(bloc, made, [this] { ++backs; }, window.get());
        camPage->resize(window->size());
        window->show();
        camPage->show();
        ASSERT_TRUE(test::waitUntil([this] { return camera->state().isRunning; }));
    }
    void read(const QString& code) { camera->detect(BarcodeCapture{{DetectedBarcode{code, QStringLiteral("EAN_13")}}}); }
    [[nodiscard]] QStringList cameraCalls() const
    {
        QStringList calls;
        for (const QString& call : cameraLog->calls) {
            calls << call.section(u'@', 0, 0);
        }
        return calls;
    }
    [[nodiscard]] bool shown(const QWidget* widget) const { return widget && widget->isVisibleTo(camPage); }

    test::VirtualClock clock;
    std::shared_ptr<test::CallLog> cameraLog = std::make_shared<test::CallLog>();
    test::ScriptedCameraController* camera = nullptr;
    InventoryAddScannerPage* camPage = nullptr;
};

// Single mode: a code stops the camera while it is looked up and while its
// item waits for a quantity (the hint and the banners hidden); the add
// closes the review, joins the added bar and the camera runs again. A code
// that matches nothing shows its banner and the camera runs again at once.
TEST_F(InventoryCameraTest, SingleModeStopsTheCameraThroughTheLookUpAndTheReview)
{
    openCamera();
    ASSERT_TRUE(camPage->isSingleMode());
    EXPECT_TRUE(shown(camPage->hint()));
    EXPECT_FALSE(shown(camPage->addedBar()));
    // Without the added bar the hint stands 32 above the bottom edge.
    EXPECT_EQ(camPage->height() - camPage->hint()->geometry().bottom() - 1, InventoryAddScannerPage::kHintAlone);
    backend->addFault({.kind = devbackend::Fault::Kind::hold, .path = ApiRoutes::list_items(), .query = QStringLiteral("per_page=5")});
    cameraLog->calls.clear();
    read(QStringLiteral("6281000000011"));
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    EXPECT_FALSE(camera->state().isRunning) << "the camera runs during the look-up";
    EXPECT_TRUE(camPage->isBusy());
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([this] { return camPage->reviewTile() != nullptr; }));
    test::drainEvents();
    EXPECT_FALSE(camera->state().isRunning) << "the camera runs during the review";
    EXPECT_EQ(cameraCalls(), QStringList{QStringLiteral("stop")});
    EXPECT_FALSE(shown(camPage->hint()));
    EXPECT_EQ(camPage->reviewTile()->property("itemId").toLongLong(), 5012);

    // A code the camera reads during the review is not taken.
    clock.advance(std::chrono::seconds(3));
    read(QStringLiteral("6281000000028"));
    test::drainEvents();
    EXPECT_EQ(camPage->reviewTile()->property("itemId").toLongLong(), 5012);

    AddProductInlinePanel* panel = camPage->reviewTile()->panel();
    ASSERT_NE(panel, nullptr);
    panel->setQuantity(2);
    panel->addButton()->click();
    ASSERT_TRUE(test::waitUntil([this] { return !camPage->isReviewing() && camera->state().isRunning; }));
    EXPECT_EQ(cameraCalls(), (QStringList{QStringLiteral("stop"), QStringLiteral("start")}));
    ASSERT_EQ(camPage->entries().size(), 1u);
    EXPECT_EQ(camPage->entries().front().quantity, 2);
    EXPECT_TRUE(shown(camPage->addedBar()));
    ASSERT_TRUE(camPage->feedback());
    EXPECT_EQ(camPage->feedback()->tone, ScanFeedbackTone::success);
    EXPECT_EQ(camPage->feedback()->message, QStringLiteral("+2"));
    EXPECT_FALSE(camPage->isBusy());
    // Over the added bar the hint stands 180 above the bottom edge.
    EXPECT_EQ(camPage->height() - camPage->hint()->geometry().bottom() - 1, InventoryAddScannerPage::kHintOverBar);

    cameraLog->calls.clear();
    clock.advance(std::chrono::seconds(3));
    read(QStringLiteral("6289999999991"));
    ASSERT_TRUE(test::waitUntil([this] { return !camPage->isBusy() && camera->state().isRunning; }));
    EXPECT_EQ(cameraCalls(), (QStringList{QStringLiteral("stop"), QStringLiteral("start")}));
    EXPECT_FALSE(camPage->isReviewing());
    ASSERT_TRUE(camPage->feedback());
    EXPECT_EQ(camPage->feedback()->title, QStringLiteral("No Items Found"));
    EXPECT_EQ(camPage->feedback()->message, QStringLiteral("6289999999991"));
    // Another within the 3 s takes its place and starts the 3 s again.
    clock.advance(std::chrono::seconds(2));
    read(QStringLiteral("6289999999984"));
    ASSERT_TRUE(test::waitUntil([this] { return !camPage->isBusy() && camera->state().isRunning; }));
    ASSERT_TRUE(camPage->feedback());
    EXPECT_EQ(camPage->feedback()->message, QStringLiteral("6289999999984"));
    clock.advance(InventoryAddScannerPage::kFeedbackFor - std::chrono::milliseconds(1));
    test::drainEvents();
    ASSERT_TRUE(camPage->feedback()) << "the first banner's time ended the second";
    EXPECT_EQ(camPage->findChildren<ScanFeedbackBanner*>().size(), 1);
    clock.advance(std::chrono::milliseconds(1));
    test::drainEvents();
    EXPECT_FALSE(camPage->feedback()) << "the banner outlived its 3 s";
    EXPECT_EQ(camPage->feedbackBanner(), nullptr);
}

// Multi mode: A read three times (apart by the repeat window; a read inside
// it is the same scan) sends three adds of 1 while the first is held; the
// camera keeps running, and the three outcomes make one entry of 3. An add
// made elsewhere changes nothing on the page.
TEST_F(InventoryCameraTest, MultiModeThreeHeldAddsOfOneItemMakeOneEntryOfThree)
{
    openCamera();
    camPage->setSingleMode(false);
    const QString a = QStringLiteral("6281000000011");
    backend->addFault({.kind = devbackend::Fault::Kind::hold, .path = ApiRoutes::add_stock(), .times = 3});
    // Read at 0, 1999, 2000 and 4000 ms.
    for (const int gap : {0, 1999, 1, 2000}) {
        clock.advance(std::chrono::milliseconds(gap));
        read(a);
        ASSERT_TRUE(test::waitUntil([this] { return !camPage->isBusy(); }));
    }
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    EXPECT_TRUE(camera->state().isRunning);
    EXPECT_TRUE(camPage->entries().empty());
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; })) << "add " << round + 1;
        backend->releaseHeld();
    }
    ASSERT_TRUE(test::waitUntil([this] { return !camPage->entries().empty() && camPage->entries().front().quantity == 3; }))
        << (camPage->entries().empty() ? 0 : camPage->entries().front().quantity);
    test::drainEvents();
    EXPECT_EQ(addRequests(), 3);
    ASSERT_EQ(camPage->entries().size(), 1u);
    EXPECT_EQ(camPage->entries().front().item.itemId, 5012);
    const std::vector<RecentScanChip*> chips = camPage->addedChips();
    ASSERT_EQ(chips.size(), 1u);
    EXPECT_EQ(chips.front()->quantityText(), QChar(0x2066) + QStringLiteral("×3") + QChar(0x2069));
    auto* count = camPage->addedBar()->findChild<AppPill*>(QStringLiteral("inventoryAddedCount"));
    ASSERT_NE(count, nullptr);
    ASSERT_NE(count->labelWidget(), nullptr);
    EXPECT_EQ(count->labelWidget()->fullText(), QChar(0x2066) + QStringLiteral("1") + QChar(0x2069)) << "the pill counts entries, not units";
    EXPECT_TRUE(camera->state().isRunning);

    // B after A comes first; an add of B that another screen sends is not the page's.
    clock.advance(std::chrono::seconds(3));
    read(QStringLiteral("6281000000028"));
    ASSERT_TRUE(test::waitUntil([this] { return camPage->entries().size() == 2; }));
    EXPECT_EQ(camPage->entries().front().item.itemId, 5013);
    clock.advance(InventoryAddScannerPage::kFeedbackFor);
    test::drainEvents();
    ASSERT_FALSE(camPage->feedback());
    const InventoryItemEntity b = camPage->entries().front().item;
    bloc->addProduct(b, 5);
    ASSERT_TRUE(test::waitUntil([this] { return bloc->state().addProductAction.isSuccess() && bloc->state().addProductAction.quantity == 5; }));
    test::drainEvents();
    EXPECT_EQ(camPage->entries().front().quantity, 1);
    EXPECT_FALSE(camPage->feedback());
}

// The review is a dialog at most 460 wide over a wide window and a bottom
// sheet in a compact one; neither closes by a tap outside or Escape. Its
// close button ends it with nothing added, and the camera runs again.
TEST_F(InventoryCameraTest, TheReviewIsADialogWideAndASheetCompactThatOnlyItsCloseButtonEnds)
{
    struct Case {
        int width;
        ModalRouteKind kind;
    };
    for (const Case& c : {Case{1000, ModalRouteKind::dialog}, Case{700, ModalRouteKind::bottomSheet}}) {
        SCOPED_TRACE(c.width);
        window->resize(c.width, 800);
        openCamera();
        read(QStringLiteral("6281000000011"));
        ASSERT_TRUE(test::waitUntil([this] { return camPage->reviewTile() != nullptr; }));
        ModalRoute* route = camPage->review();
        EXPECT_EQ(route->kind(), c.kind);
        EXPECT_NE(camPage->reviewTile()->panel(), nullptr) << "the review opens with its quantity";
        EXPECT_FALSE(route->maybeDismiss()) << "a tap outside closed the review";
        QTest::keyClick(route->panel(), Qt::Key_Escape);
        clock.advance(std::chrono::seconds(1));
        test::drainEvents();
        ASSERT_EQ(camPage->review(), route);
        if (c.kind == ModalRouteKind::dialog) {
            EXPECT_LE(route->panel()->width(), AddProductTile::kReviewWidth);
        } else {
            EXPECT_EQ(route->panel()->width(), c.width);
        }
        EXPECT_FALSE(camera->state().isRunning);
        auto* shell = route->panel()->findChild<AppModalShell*>(QStringLiteral("inventoryReviewShell"));
        ASSERT_NE(shell, nullptr);
        ASSERT_NE(shell->header(), nullptr);
        EXPECT_TRUE(shell->header()->options().title.isEmpty());
        ASSERT_NE(shell->header()->closeButton(), nullptr);
        QTest::mouseClick(shell->header()->closeButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([this] {
            clock.advance(std::chrono::milliseconds(50));
            return !camPage->isReviewing() && camera->state().isRunning;
        }));
        EXPECT_EQ(camPage->review(), nullptr);
        EXPECT_TRUE(camPage->entries().empty());
        EXPECT_FALSE(camPage->isBusy());
        EXPECT_EQ(addRequests(), 0);
        delete camPage;
        camPage = nullptr;
    }
}

// The torch button asks the camera to switch its torch each time and shows
// the lit flash while it is on; the mode and the camera run on unchanged.
TEST_F(InventoryCameraTest, TheTorchButtonSwitchesTheCamerasTorchAndShowsItsState)
{
    openCamera();
    ASSERT_FALSE(camPage->torchOn());
    EXPECT_EQ(camPage->torchButton()->icon(), ScannerGlyphs::flashOff());
    cameraLog->calls.clear();
    QTest::mouseClick(camPage->torchButton(), Qt::LeftButton);
    EXPECT_TRUE(camPage->torchOn());
    EXPECT_EQ(camPage->torchButton()->icon(), ScannerGlyphs::flash());
    QTest::mouseClick(camPage->torchButton(), Qt::LeftButton);
    EXPECT_FALSE(camPage->torchOn());
    EXPECT_EQ(camPage->torchButton()->icon(), ScannerGlyphs::flashOff());
    EXPECT_EQ(cameraCalls(), (QStringList{QStringLiteral("torch"), QStringLiteral("torch")}));
    EXPECT_TRUE(camera->state().isRunning);
    EXPECT_TRUE(camPage->isSingleMode());
}

// The scanner page hands back the first code that has a value, trimmed, once;
// a read without one waits for the next; closing hands back none.
TEST_F(InventoryCameraTest, TheScannerPageHandsBackItsFirstUsableCodeOnce)
{
    std::vector<std::optional<QString>> results;
    auto made = std::make_shared<test::ScriptedCameraController>(cameraLog);
    auto* scanner = new InventoryScannerPage(made, [&](std::optional<QString> code) { results.push_back(code); }, window.get());
    scanner->resize(window->size());
    window->show();
    scanner->show();
    ASSERT_TRUE(test::waitUntil([&] { return made->state().isRunning; }));
    made->detect(BarcodeCapture{{DetectedBarcode{std::nullopt, QStringLiteral("EAN_13")}, DetectedBarcode{QStringLiteral("  "), QStringLiteral("EAN_13")}}});
    EXPECT_TRUE(results.empty());
    made->detect(BarcodeCapture{{DetectedBarcode{QString(), QStringLiteral("EAN_13")},
                                 DetectedBarcode{QStringLiteral(" 6281000000028 "), QStringLiteral("EAN_13")}}});
    made->detect(BarcodeCapture{{DetectedBarcode{QStringLiteral("6281000000011"), QStringLiteral("EAN_13")}}});
    QTest::mouseClick(scanner->closeButton(), Qt::LeftButton);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front(), QStringLiteral("6281000000028"));
    delete scanner;

    results.clear();
    scanner = new InventoryScannerPage(std::make_shared<test::ScriptedCameraController>(cameraLog),
                                       [&](std::optional<QString> code) { results.push_back(code); }, window.get());
    scanner->show();
    QTest::mouseClick(scanner->closeButton(), Qt::LeftButton);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results.front());
    delete scanner;
}

// A 1280 × 720 picture with the EAN-13 code's bars (3 pixels a module)
// centred on `centre`.
QImage pictureWithCode(const QString& code, QPointF centre)
{
    const QImage bars = test::placeInFrame(test::ean13Symbol(code), {.modulePixels = 3, .frame = {400, 240}});
    QImage picture(1280, 720, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.drawImage(centre - QPointF(bars.width() / 2.0, bars.height() / 2.0), bars);
    }
    return picture.convertToFormat(QImage::Format_Grayscale8);
}

// Both camera pages read only what lies inside the 240 frame they draw, over
// the system camera's component and its real decoder: the page is 640 × 360,
// so the picture covers it at half size and the frame shows the picture's
// pixels 400 to 880 across. A code at 200 across is in the picture but
// beside the frame and is not read; the same code in the middle is.
TEST_F(InventoryCameraTest, OnlyACodeInsideTheScanWindowIsRead)
{
    const QString code = test::ean13(QStringLiteral("628100000001"));
    const auto showCode = [&code](test::FedCamera& fed, QPointF centre) {
        const quint64 before = fed.pipeline().counters().decoded;
        fed.videoSink()->setVideoFrame(test::toVideoFrame(pictureWithCode(code, centre), test::FrameLayout::nv12));
        return test::waitUntil([&] { return fed.pipeline().counters().decoded > before; });
    };
    const QPointF beside(200, 360);
    const QPointF inside(640, 360);

    std::vector<std::optional<QString>> results;
    auto fed = std::make_shared<test::FedCamera>();
    auto* scanner = new InventoryScannerPage(fed, [&](std::optional<QString> read) { results.push_back(read); }, window.get());
    scanner->resize(640, 360);
    window->show();
    scanner->show();
    ASSERT_TRUE(test::waitUntil([&] { return fed->state().isRunning; }));
    ASSERT_TRUE(showCode(*fed, beside));
    test::drainEvents();
    EXPECT_TRUE(results.empty()) << "a code beside the frame was read";
    ASSERT_TRUE(showCode(*fed, inside));
    ASSERT_TRUE(test::waitUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results.front(), code);
    delete scanner;

    auto addFed = std::make_shared<test::FedCamera>();
    camPage = new InventoryAddScannerPage(bloc, addFed, [] {}, window.get());
    camPage->resize(640, 360);
    camPage->show();
    ASSERT_TRUE(test::waitUntil([&] { return addFed->state().isRunning; }));
    ASSERT_TRUE(showCode(*addFed, beside));
    test::drainEvents();
    EXPECT_FALSE(camPage->isBusy() || camPage->feedback()) << "a code beside the frame was looked up";
    ASSERT_TRUE(showCode(*addFed, inside));
    // The code is in no catalogue: read, it is looked up and shown as not found.
    ASSERT_TRUE(test::waitUntil([&] { return camPage->feedback().has_value() && !camPage->isBusy(); }));
    EXPECT_EQ(camPage->feedback()->title, QStringLiteral("No Items Found"));
    EXPECT_EQ(camPage->feedback()->message, code);
}

TEST_F(InventoryAddProductTest, ScanModeTakesTheKeysFromTheWedgeListeningBeforeIt)
{
    test::VirtualClock clock;
    test::ListeningWedge till; // as the till listens
    openAdd();
    QApplication::setActiveWindow(window.get());
    QTest::mouseClick(page->scanButton(), Qt::LeftButton);
    test::drainEvents();
    ASSERT_TRUE(page->isScanning());
    EXPECT_FALSE(till.wedge->isListening());

    page->scanButton()->setFocus();
    scanKeys(clock, QStringLiteral("6281000000011"));
    ASSERT_TRUE(test::waitUntil([this] { return page->reviewTile() != nullptr; }));
    AddProductInlinePanel* panel = page->reviewTile()->panel();
    ASSERT_NE(panel, nullptr);

    // Keys as fast as a scan's but with no Enter are handed to the quantity
    // as typed, and the older wedge, which would take them for a code once
    // they stop, never hears them.
    panel->stepper()->field()->setFocus();
    panel->stepper()->field()->selectAll();
    burstKeys(clock, QStringLiteral("125"));
    clock.advance(std::chrono::seconds(1));
    test::drainEvents();
    EXPECT_EQ(panel->stepper()->field()->text(), QStringLiteral("125"));
    EXPECT_TRUE(till.scans.isEmpty()) << till.scans.join(u' ').toStdString();
}

TEST_F(InventoryAddProductTest, EveryWayOutOfScanModeGivesTheKeysBackToTheWedgeBefore)
{
    enum class Way { stopButton, back, pageDestroyed };
    struct Case {
        Way way;
        const char* name;
        QString code;
    };
    test::VirtualClock clock;
    test::ListeningWedge till; // as the till listens
    auto* field = new QLineEdit(window.get());
    QApplication::setActiveWindow(window.get());
    for (const Case& c : {Case{Way::stopButton, "the stop button", QStringLiteral("7001")},
                          Case{Way::back, "the page's back", QStringLiteral("7002")},
                          Case{Way::pageDestroyed, "the page destroyed", QStringLiteral("7003")}}) {
        SCOPED_TRACE(c.name);
        openAdd();
        page->setScanning(true);
        ASSERT_FALSE(till.wedge->isListening());
        switch (c.way) {
        case Way::stopButton:
            QTest::mouseClick(page->scanButton(), Qt::LeftButton);
            ASSERT_FALSE(page->isScanning());
            break;
        case Way::back: {
            AppBarIconButton* back = nullptr;
            for (AppBarIconButton* button : page->findChildren<AppBarIconButton*>()) {
                if (button->accessibleName() == QStringLiteral("Back")) {
                    back = button;
                }
            }
            ASSERT_NE(back, nullptr);
            const int before = backs;
            QTest::mouseClick(back, Qt::LeftButton);
            ASSERT_EQ(backs, before + 1);
            break;
        }
        case Way::pageDestroyed:
            delete page;
            page = nullptr;
            break;
        }
        EXPECT_TRUE(till.wedge->isListening()) << "at once, not when the page's listener is deleted later";
        test::drainEvents();
        clock.advance(std::chrono::seconds(3)); // past the older wedge's repeat window
        field->setFocus();
        scanKeys(clock, c.code);
        ASSERT_FALSE(till.scans.isEmpty());
        EXPECT_EQ(till.scans.back(), c.code);
        delete page;
        page = nullptr;
    }
}

TEST(InventoryTable, CellsShowTheRowsAsTheyRead)
{
    InventoryItemEntity item;
    item.itemId = 7;
    item.quantity = 8;
    item.minimumQuantity = 10;
    item.taxPercent = 0.15;
    item.isActive = false;
    item.sku = QStringLiteral("  ");
    item.type = QStringLiteral("service");
    item.priceInclVat = Halalas(11500);
    const std::vector<ItemTypeEntity> types{{2, InventoryText{QStringLiteral("Service"), QStringLiteral("خدمة")}, QStringLiteral("service")}};
    const AppGridRow row = inventoryRows({item}, types, QStringLiteral("en")).front();
    EXPECT_EQ(row.value(QStringLiteral("_id")).toLongLong(), 7);
    // Tax% shows the percent whichever way the wire writes the rate.
    for (const std::optional<double> rate : {std::optional<double>(0.15), std::optional<double>(15), std::optional<double>()}) {
        InventoryItemEntity taxed = item;
        taxed.taxPercent = rate;
        EXPECT_EQ(inventoryRows({taxed}, types, QStringLiteral("en")).front().value(QStringLiteral("tax")).toDouble(),
                  rate ? 15.0 : 0.0)
            << rate.value_or(-1);
    }
    EXPECT_EQ(row.value(QStringLiteral("stock")).toString(), QStringLiteral("Low"));
    EXPECT_EQ(row.value(QStringLiteral("active")).toString(), QStringLiteral("Inactive"));
    EXPECT_EQ(row.value(QStringLiteral("sku")).toString(), QStringLiteral("—"));
    EXPECT_EQ(row.value(QStringLiteral("category")).toString(), QStringLiteral("—"));
    EXPECT_EQ(row.value(QStringLiteral("type")).toString(), QStringLiteral("Service"));
    EXPECT_EQ(row.value(QStringLiteral("price")).toDouble(), 115.0);
    EXPECT_EQ(inventoryRows({item}, types, QStringLiteral("ar")).front().value(QStringLiteral("type")).toString(),
              QStringLiteral("خدمة"));
    EXPECT_EQ(inventoryTypeLabel(QStringLiteral("bundle"), types, QStringLiteral("en")), QStringLiteral("bundle"));
    EXPECT_EQ(inventoryTypeLabel(QString(), types, QStringLiteral("en")), QStringLiteral("—"));

    struct Level {
        qint64 quantity;
        std::optional<qint64> minimum;
        InventoryStockLevel level;
    };
    for (const Level& c : {Level{0, std::nullopt, InventoryStockLevel::outOfStock}, Level{3, std::nullopt, InventoryStockLevel::low},
                           Level{6, std::nullopt, InventoryStockLevel::inStock}, Level{5, 5, InventoryStockLevel::low},
                           Level{8, 0, InventoryStockLevel::inStock}}) {
        EXPECT_EQ(inventoryStockLevel(c.quantity, c.minimum), c.level) << c.quantity;
    }

    PaginationEntity meta;
    meta.totalCount = 45;
    meta.perPage = 10;
    meta.current = 5;
    EXPECT_EQ(inventoryPagination(meta, 5, {}, {}).totalPages, 5);
    meta.perPage = 0;
    const AppTablePagination none = inventoryPagination(meta, 7, {}, {});
    EXPECT_EQ(none.totalPages, 1);
    EXPECT_EQ(none.pageSize, 7);
}

} // namespace
} // namespace zarvo
