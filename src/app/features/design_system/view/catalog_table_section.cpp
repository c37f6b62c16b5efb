/*
 * Builds the catalog section on tables and pagination: entries with a description in two languages
 * and a code sample, plus live demos for three of them. tableSection() is the way in from outside
 * and takes its list from tableEntries(), which joins the English entries with tableInArabic() and
 * then attaches the demos. Names are the link between these steps, so one string has to read the
 * same in the entry, in the Arabic table and in the attachPreview() call. The grid and card demos
 * share sampleColumns() and sampleRows(), while the two demos that page keep their position in a
 * shared object that outlasts a single build.
 */
#include "features/design_system/view/catalog_entry_kit.h"
#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/table/app_data_grid.h"
#include "ui/widgets/table/app_data_table_card.h"
#include "ui/widgets/table/app_pagination.h"

#include <algorithm>
#include <QPointer>
#include <chrono>
#include <memory>

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

// The sample is a raw string, so the compiler checks none of it and a change to the widget's
// arguments has to be carried over by hand. Line breaks and leading spaces inside it are part of
// the text, which is why its lines start at the margin rather than at the indentation of this
// function. A closing parenthesis directly followed by a double quote would end the literal early,
// so no sample may contain that pair.
CatalogEntry appPagination()
{
    // Adjacent literals are joined before the _s suffix applies, so a long description is one
    // QString. Each piece carries its own space at the break; dropping it would run two words
    // together.
    return {
        .name = u"AppPagination"_s,
        .path = u"ui/widgets/table/app_pagination.h"_s,
        .description = u"Standalone pagination row — \"Showing X to Y\" on the left, then arrows around `visiblePages` "
                       u"page buttons (active page is a filled primary pill). Offset-style: it derives the numbers "
                       u"around `currentPage`, so use it for any list that knows its page number."_s,
        .code = QString::fromUtf8(R"(new AppPagination({
    .currentPage = page,
    .from = (page - 1) * 10 + 1,
    .to = page * 10,
    .total = 128,
    .hasNext = page < 13,
    .hasPrev = page > 1,
    .visiblePages = 3,
    .onPageChanged = [bloc](int next) { bloc->add(LoadPage{next}); },
});)"),
        .preview = {},
        .tags = {u"pagination"_s, u"pager"_s, u"pages"_s, u"footer"_s, u"table"_s},
        .variants = {},
    };
}

// The sample sets a fixed height right after construction, in line with the description's demand
// for a bounded height; gridDemo() does the same with a smaller value. The preview stays empty
// here because tableEntries() attaches it later by name.
CatalogEntry appDataGrid()
{
    return {
        .name = u"AppDataGrid"_s,
        .path = u"ui/widgets/table/app_data_grid.h"_s,
        .description = u"Feature-agnostic wrapper of the kit's data grid (a Qt table view) that applies "
                       u"[AppDataTableConfig] and handles the fiddly bits: re-syncing column renderers after a parent "
                       u"rebuild, append-only row diffing that preserves scroll on load-more, post-frame row mutation "
                       u"(dodges the mouse-tracker assertion) and clearing selection on focus loss. Needs a bounded height."_s,
        .code = QString::fromUtf8(R"(auto* grid = new AppDataGrid({
    .columns = columns,
    .rows = rows,
    .gridMode = GridMode::selectWithOneTap,
    .rowHeight = 52,
    .noRowsWidget = [] { return new AppEmptyState(emptyArgs); },
});
grid->setFixedHeight(420);
grid->setOnSelected([this](const AppGridSelectedEvent& event) { openRow(event.rowIndex); });
grid->setOnStateManager([this](AppDataGrid* manager) { m_grid = manager; });)"),
        .preview = {},
        .tags = {u"table"_s, u"grid"_s, u"qtableview"_s, u"rows"_s, u"columns"_s, u"data table"_s},
        .variants = {},
    };
}

// The sample shows the split that tableCardDemo() follows as well: lasting options go to the
// constructor, while columns, rows and paging, which change with the state, go through
// setInputs().
CatalogEntry appDataTableCard()
{
    return {
        .name = u"AppDataTableCard"_s,
        .path = u"ui/widgets/table/app_data_table_card.h"_s,
        .description = u"The full table surface: bordered card wrapping a search toolbar (optional scanner icon + filter "
                       u"button + built-in column visibility menu), an [AppDataGrid] body with loading / error / empty "
                       u"states, and an optional [AppTablePagination] footer. The grid mounts once and keeps the last "
                       u"settled data while a reload is in flight. columnTitlesWhenEmpty: false shows the empty state "
                       u"alone, with no column titles over nothing, until rows arrive. Needs a bounded height."_s,
        .code = QString::fromUtf8(R"(auto* card = new AppDataTableCard({
    .gridKey = QStringLiteral("inventory-grid"),
    .searchHint = loc(this).search(),
    .searchDebounce = std::chrono::milliseconds(300),
    .showScanner = true,
});
card->setInputs({
    .columns = columns,
    .rows = rows,
    .isLoading = state.isLoading,
    .filterButton = new AppToolbarIconButton(filterArgs),
    .emptyState = new AppEmptyState(emptyArgs),
    .pagination = AppTablePagination{
        .currentPage = state.currentPage,
        .totalPages = state.totalPages,
        .totalItems = state.totalItems,
        .pageSize = state.pageSize,
        .onPageChanged = [bloc](int page) { bloc->goToPage(page); },
        .onPageSizeChanged = [bloc](int size) { bloc->setPageSize(size); },
    },
});
card->setSearchController(m_search);
card->setOnSearch([bloc](const QString& text) { bloc->search(text); });
card->setOnSelected([this](const AppGridSelectedEvent& event) { openRow(event.rowIndex); });
layout->addWidget(card, 1);)"),
        .preview = {},
        .tags = {u"table"_s, u"card"_s, u"grid"_s, u"search"_s, u"columns"_s, u"pagination"_s, u"qtableview"_s},
        .variants = {},
    };
}

// The path is the header of AppDataTableCard, as this type is a plain config passed in that card's
// pagination field. It gets no demo of its own: the description sends the reader to the card's
// preview, where tableCardDemo() fills in the same struct.
CatalogEntry appTablePagination()
{
    return {
        .name = u"AppTablePagination"_s,
        .path = u"ui/widgets/table/app_data_table_card.h"_s,
        .description = u"Config for AppDataTableCard's footer — page numbers with an ellipsis window, a \"Showing X to "
                       u"Y of Z\" label and a per-page dropdown. Pass it and the footer appears; leave it null and it "
                       u"doesn't. Offset-style, so use it only when the API returns page counts. See the "
                       u"AppDataTableCard preview."_s,
        .code = QString::fromUtf8(R"(AppTablePagination{
    .currentPage = state.currentPage,
    .totalPages = state.totalPages,
    .totalItems = state.totalItems,
    .pageSize = state.pageSize,
    .pageSizeOptions = {10, 15, 25, 50, 100},
    .onPageChanged = [bloc](int page) { bloc->goToPage(page); },
    .onPageSizeChanged = [bloc](int size) { bloc->setPageSize(size); },
})"),
        .preview = {},
        .tags = {u"pagination"_s, u"table"_s, u"per page"_s, u"footer"_s, u"config"_s},
        .variants = {},
    };
}

// The header named in the path is not among the includes above and need not be, since the sample
// using it is only text.
CatalogEntry appDataTableConfig()
{
    return {
        .name = u"AppDataTableConfig"_s,
        .path = u"ui/widgets/table/app_data_table_config.h"_s,
        .description = u"Static data-grid configuration — app styling (44dp rows, primary column titles, zebra "
                       u"surfaces), the column-filter defaults, localized menu text, a `noTextScaling` wrapper and the "
                       u"standard `onLoaded` that settles column sizing one frame later. [AppDataGrid] already applies "
                       u"all of it; reach for this directly only when a raw grid must be built, as the preview does."_s,
        .code = QString::fromUtf8(R"(auto* view = new QTableView;
view->setModel(new AppDataGridModel(columns, rows, view));
AppDataTableConfig::configure(context, view, {
    .sizing = GridSizing::scale,
    .resize = GridResize::pushAndPull,
    .rowHeight = 52,
});
QWidget* grid = AppDataTableConfig::noTextScaling(context, view);
AppDataTableConfig::onLoaded(context, view, GridSizing::scale);)"),
        .preview = {},
        .tags = {u"qtableview"_s, u"config"_s, u"style"_s, u"theme"_s, u"table"_s, u"locale"_s},
        .variants = {},
    };
}

// The entries' descriptions as an Arabic page shows them.
std::vector<std::pair<QString, QString>> tableInArabic()
{
    // The first string of each pair repeats an entry's name exactly, and the second is the Arabic
    // counterpart of its description. These are separate literals that the compiler cannot tie
    // together, so renaming an entry means changing it here too, and editing an English
    // description calls for the same edit in its pair.
    return {
        {u"AppPagination"_s,
         u"صف ترقيم مستقل: «عرض X إلى Y» عند البداية، ثم أسهم حول أزرار الصفحات `visiblePages` (الصفحة الحالية كبسولة أساسية معبأة). على نمط الإزاحة: يشتق الأرقام حول `currentPage`، فاستخدمه لأي قائمة تعرف رقم صفحتها."_s},
        {u"AppDataGrid"_s,
         u"غلاف لشبكة بيانات المجموعة (عرض جدول Qt) لا يخص ميزة بعينها، يطبّق [AppDataTableConfig] ويتولى الدقائق: إعادة مزامنة عارضات الأعمدة بعد إعادة بناء الأب، ومقارنة الصفوف بالإلحاق فقط بما يحفظ التمرير عند تحميل المزيد، وتعديل الصفوف بعد الإطار (يتفادى تأكيد متتبع الفأرة)، ومسح التحديد عند فقد التركيز. يحتاج إلى ارتفاع محدود."_s},
        {u"AppDataTableCard"_s,
         u"سطح الجدول كاملًا: بطاقة محدودة الحواف تضم شريط بحث (أيقونة ماسح اختيارية وزر تصفية وقائمة إظهار الأعمدة المدمجة)، وجسم [AppDataGrid] بحالات التحميل والخطأ والفراغ، وتذييل [AppTablePagination] اختياري. تُركَّب الشبكة مرة واحدة وتحتفظ بآخر بيانات مستقرة أثناء إعادة التحميل. columnTitlesWhenEmpty: false يعرض حالة الفراغ وحدها، بلا عناوين أعمدة فوق لا شيء، حتى تصل الصفوف. يحتاج إلى ارتفاع محدود."_s},
        {u"AppTablePagination"_s,
         u"إعداد تذييل AppDataTableCard: أرقام صفحات بنافذة حذف، وتسمية «عرض X إلى Y من Z»، وقائمة منسدلة لعدد العناصر في الصفحة. مرّره فيظهر التذييل، واتركه فارغًا فلا يظهر. على نمط الإزاحة، فاستخدمه فقط حين تعيد الواجهة البرمجية عدد الصفحات. انظر معاينة AppDataTableCard."_s},
        {u"AppDataTableConfig"_s,
         u"إعداد ثابت لشبكة البيانات: تنسيق التطبيق (صفوف 44dp، عناوين أعمدة بالأساسي، أسطح مخططة)، وافتراضات تصفية الأعمدة، ونصوص القوائم المترجمة، وغلاف `noTextScaling`، و`onLoaded` القياسي الذي يضبط أحجام الأعمدة بعد إطار واحد. [AppDataGrid] يطبّق ذلك كله أصلًا؛ فلا تلجأ إليه مباشرة إلا حين يجب بناء شبكة خام، كما تفعل المعاينة."_s},
    };
}


// The sample grid: three columns and four rows, made anew for each demo.
QList<AppGridColumn> sampleColumns(const QWidget* stage)
{
    // The field strings are the keys that sampleRows() uses in its cells, so both functions have
    // to change together. The titles are picked through the given widget, and the quantity column
    // is declared numeric to go with the plain integers in the rows.
    return {
        {.field = u"sku"_s, .title = bilingualText(stage, "SKU", "رمز الصنف"), .width = 130},
        {.field = u"item"_s, .title = bilingualText(stage, "Item", "الصنف")},
        {.field = u"qty"_s, .title = bilingualText(stage, "Qty", "الكمية"), .kind = GridColumnKind::number,
         .numberFormat = u"#,###"_s, .minWidth = 90, .width = 90},
    };
}

// Only the item names exist in two languages; the codes and quantities are the same in both.
// Quantities are stored as integers rather than as text, which leaves their formatting to the
// column's number format.
QList<AppGridRow> sampleRows(const QWidget* stage)
{
    return {
        {{u"sku"_s, u"SKU-1001"_s}, {u"item"_s, bilingualText(stage, "Arabica beans 1kg", "حبوب أرابيكا 1 كغ")}, {u"qty"_s, 12}},
        {{u"sku"_s, u"SKU-1002"_s}, {u"item"_s, bilingualText(stage, "Oat milk 1L", "حليب الشوفان 1 لتر")}, {u"qty"_s, 48}},
        {{u"sku"_s, u"SKU-1003"_s}, {u"item"_s, bilingualText(stage, "Paper cup 8oz", "كوب ورقي 8 أونصات")}, {u"qty"_s, 260}},
        {{u"sku"_s, u"SKU-1004"_s}, {u"item"_s, bilingualText(stage, "Cold brew bottle", "زجاجة قهوة باردة")}, {u"qty"_s, 7}},
    };
}

// 128 items, 10 a page: 13 pages, the last holding 8. The page lives as
// long as the demo.
QWidget* paginationDemo()
{
    // The page number sits behind a shared pointer because the builder and the click callback must
    // see the same value. Capturing a plain int by value would give each its own copy, and a click
    // would never reach the next build.
    auto page = std::make_shared<int>(1);
    return new PreviewDemo([page](PreviewDemo* demo) -> QWidget* {
        const int p = *page;
        // The range is derived from the page: page 1 gives 1 to 10, page 2 gives 11 to 20. On page
        // 13 the start is 121 and the end would be 130, which the clamp brings down to the 128
        // items there are. The same limits, 1 and 13, switch the arrows off at either end and
        // bound the number stored by the callback.
        return new AppPagination({.currentPage = p,
                                  .from = p * 10 - 9,
                                  .to = std::clamp(p * 10, 0, 128),
                                  .hasPrev = p > 1,
                                  .hasNext = p < 13,
                                  .visiblePages = 3,
                                  .onPageChanged =
                                      [page, demo](int next) {
                                          *page = std::clamp(next, 1, 13);
                                          // The new number is stored before this call so that the
                                          // builder finds it however soon it runs.
                                          demo->rebuild();
                                      }});
    });
}

// Nothing in this demo changes after it is built, so it needs no PreviewDemo around it: the widget
// is made once, with its words chosen through the stage at that moment. No parent is passed, so
// the caller has to place the returned grid in a widget tree or delete it.
QWidget* gridDemo(const QWidget* stage)
{
    auto* grid = new AppDataGrid({.columns = sampleColumns(stage),
                                  .rows = sampleRows(stage),
                                  .gridMode = GridMode::select,
                                  .cornerRadius = 16,
                                  .accessibleName = bilingualText(stage, "Sample items", "أصناف تجريبية")});
    // Supplies the bounded height that the entry's description asks for.
    grid->setFixedHeight(240);
    grid->setMinimumWidth(320);
    return grid;
}

// The full table surface over the sample rows, with the toolbar's search
// and scanner, and a footer of 4 pages of 40 items whose page and page size
// live as long as the demo (the rows stay the same four).
QWidget* tableCardDemo(const QWidget* stage)
{
    // Holds what has to survive a rebuild. The defaults are the first state shown: page 1 with 10
    // items a page, which for 40 items gives the 4 pages reported below.
    struct Paging {
        int page = 1;
        int pageSize = 10;
    };
    auto state = std::make_shared<Paging>();
    // The builder can run again long after this function has returned, so it must not keep a bare
    // pointer to the stage. QPointer turns null when the widget is destroyed.
    const QPointer<const QWidget> words(stage);
    return new PreviewDemo([state, words](PreviewDemo* demo) -> QWidget* {
        // Looked up anew in each build. If the stage is gone, the demo itself stands in as the
        // widget through which the texts are chosen, so there is a valid context either way.
        const QWidget* context = words ? words.data() : demo;
        // The card is created afresh by each run of the builder, so nothing stored in the card
        // itself carries over from one build to the next; only the Paging object does. The search
        // handler ignores its text, which leaves the sample rows as they are.
        auto* card = new AppDataTableCard({.gridMode = GridMode::select,
                                           .searchHint = bilingualText(context, "Search items", "ابحث في الأصناف"),
                                           .onSearch = [](const QString&) {},
                                           .searchDebounce = std::chrono::milliseconds(0),
                                           .showScanner = true});
        // Page and page size are copied out of the shared state at this point. A later change to
        // the state shows only after another build, which is why both callbacks end with
        // rebuild().
        card->setInputs({.columns = sampleColumns(context),
                         .rows = sampleRows(context),
                         .gridKey = u"catalog-table-card"_s,
                         .isLoading = false,
                         .pagination = AppTablePagination{.currentPage = state->page,
                                                          .totalPages = 4,
                                                          .totalItems = 40,
                                                          .pageSize = state->pageSize,
                                                          .onPageChanged =
                                                              [state, demo](int page) {
                                                                  state->page = page;
                                                                  demo->rebuild();
                                                              },
                                                          .onPageSizeChanged =
                                                              [state, demo](int size) {
                                                                  // A page number means something only together with
                                                                  // its page size, so a new size also returns to the
                                                                  // first page. Going from page 3 at size 10 to size
                                                                  // 25, for example, leaves size 25 and page 1. Both
                                                                  // fields are written before the rebuild so that no
                                                                  // build can see the new size with the old page.
                                                                  state->pageSize = size;
                                                                  state->page = 1;
                                                                  demo->rebuild();
                                                              }}});
        card->setFixedHeight(460);
        card->setMinimumWidth(320);
        return card;
    });
}

std::vector<CatalogEntry> tableEntries()
{
    // The list is completed with its Arabic texts first and becomes a named variable, since the
    // calls below work on that same vector.
    std::vector<CatalogEntry> entries = withArabicDescriptions(
        {appPagination(), appDataGrid(), appDataTableCard(), appTablePagination(), appDataTableConfig()}, tableInArabic());
    // These names must equal the ones set in the entry functions. The lambdas capture nothing and
    // receive the stage when they are called, so no widget is made while the list is put together.
    // This first one drops its argument because the pagination demo has no text to translate.
    attachPreview(entries, u"AppPagination"_s, [](QWidget*) { return paginationDemo(); });
    attachPreview(entries, u"AppDataGrid"_s, [](QWidget* stage) { return gridDemo(stage); });
    attachPreview(entries, u"AppDataTableCard"_s, [](QWidget* stage) { return tableCardDemo(stage); });
    return entries;
}

} // namespace

// The one function here with external linkage, as the rest sits in the unnamed namespace. The
// section is put together anew on each call and returned by value, with no state kept between
// calls.
CatalogSection tableSection()
{
    return {
        .title = u"Tables & Pagination"_s,
        .arabicTitle = u"الجداول والترقيم"_s,
        .icon = CatalogIcons::tableChart(),
        .description = u"The shared Qt table-view data-grid wrappers and the paginators that sit under them."_s,
        .arabicDescription = u"أغلفة شبكات البيانات المشتركة المبنية على جدول Qt، والمرقّمات التي تحتها."_s,
        .entries = tableEntries(),
    };
}

} // namespace zarvo
