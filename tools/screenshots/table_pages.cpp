// The tables and footers: the table card in its states (settled with the
// offset paginator, reloading, empty, failed before data), a bare grid with a
// frozen column and a sort, the standalone pagination row, the detail items
// table striped, divided and scrolling sideways; then the footers: the
// cursor footer in its states, the wide footer and the powered-by strip.

#include "gallery.h"
#include "gallery_widgets.h"

#include "ui/widgets/footer/app_pages_footer.h"
#include "ui/widgets/footer/app_wide_footer.h"
#include "ui/widgets/table/app_data_table_card.h"
#include "ui/widgets/table/app_detail_items_table.h"
#include "ui/widgets/table/app_pagination.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace zarvo::gallery {

namespace {

// Compares the language and not the region, so any Arabic locale picks the Arabic sample texts.
bool tableArabic(const Variant& v) { return v.locale.language() == QLocale::Arabic; }

// The column keys are the same in both languages and match the keys stockRows writes; the titles
// are what changes. The order matters too: the long-text card below replaces the title of column
// 1, the name, by its index.
QList<AppGridColumn> stockColumns(bool ar)
{
    // The pattern groups thousands and keeps two decimals. The detail items table formats its
    // prices with the same pattern by hand, so change both together.
    auto price = AppDataColumn::createNumberColumn(QStringLiteral("price"), ar ? QStringLiteral("السعر") : QStringLiteral("Price"),
                                                   {.enableSorting = true, .numberFormat = QStringLiteral("#,##0.00")});
    auto name = AppDataColumn::createTextColumn(QStringLiteral("name"), ar ? QStringLiteral("الاسم") : QStringLiteral("Name"),
                                                {.enableContextMenu = true, .enableSorting = true, .width = 260});
    return {AppDataColumn::createNumberColumn(QStringLiteral("_id"), QStringLiteral("#"), {.minWidth = 70, .width = 70}),
            name,
            AppDataColumn::createTextColumn(QStringLiteral("sku"), ar ? QStringLiteral("رمز الصنف") : QStringLiteral("SKU"), {.width = 120}),
            AppDataColumn::createNumberColumn(QStringLiteral("qty"), ar ? QStringLiteral("الكمية") : QStringLiteral("Quantity"),
                                              {.enableSorting = true}),
            price,
            AppDataColumn::createTextColumn(QStringLiteral("category"), ar ? QStringLiteral("التصنيف") : QStringLiteral("Category"))};
}

// Builds rows from their index alone, so every rendering has the same data. Row 7, for example,
// gets k = 2: Saffron, id 5008, SKU-1008, quantity 259 % 240 = 19 and price 1234.5 / 3 = 411.5.
QList<AppGridRow> stockRows(bool ar, int count)
{
    // The four lists hold five entries each, to match the i % 5 below; at() does not accept an
    // index past the end, so a list must not get shorter. The English rose water entry carries a
    // bold tag, which shows whether a cell treats its text as plain.
    const QStringList en{QStringLiteral("Arabic coffee 250 g"), QStringLiteral("Sukkari dates, large gift box for Ramadan evenings"),
                         QStringLiteral("Saffron"), QStringLiteral("Rose water <b>not bold</b>"), QStringLiteral("Sidr honey 1 kg")};
    const QStringList arNames{QStringLiteral("قهوة عربية 250 غ"), QStringLiteral("تمر سكري، علبة هدايا كبيرة لأمسيات رمضان"),
                              QStringLiteral("زعفران"), QStringLiteral("ماء ورد"), QStringLiteral("عسل سدر 1 كغ")};
    const QStringList categoriesEn{QStringLiteral("Beverages"), QStringLiteral("Dates"), QStringLiteral("Spices"),
                                   QStringLiteral("Pantry"), QStringLiteral("Pantry")};
    const QStringList categoriesAr{QStringLiteral("مشروبات"), QStringLiteral("تمور"), QStringLiteral("بهارات"),
                                   QStringLiteral("مؤونة"), QStringLiteral("مؤونة")};
    QList<AppGridRow> rows;
    for (int i = 0; i < count; ++i) {
        const int k = i % 5;
        rows.append(AppGridRow{{QStringLiteral("_id"), 5001 + i},
                               {QStringLiteral("name"), (ar ? arNames : en).at(k)},
                               {QStringLiteral("sku"), QStringLiteral("SKU-%1").arg(1001 + i)},
                               {QStringLiteral("qty"), (i * 37) % 240},
                               {QStringLiteral("price"), 1234.5 / (k + 1)},
                               {QStringLiteral("category"), (ar ? categoriesAr : categoriesEn).at(k)}});
    }
    return rows;
}

// Plain text format keeps Qt from guessing that a message is rich text.
QWidget* stateLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

AppDataTableCard* tableCard(const Variant& v, int height, bool scanner = false)
{
    const bool ar = tableArabic(v);
    AppDataTableCardOptions options;
    options.searchHint = ar ? QStringLiteral("ابحث في المخزون") : QStringLiteral("Search stock");
    options.showScanner = scanner;
    // The card keeps this callback and may call it after tableCard has returned, so the language
    // flag is captured by value. Each call makes a new label.
    options.emptyState = [ar] { return stateLabel(ar ? QStringLiteral("لا توجد عناصر") : QStringLiteral("No items")); };
    auto* c = new AppDataTableCard(options);
    c->setFixedHeight(height);
    return c;
}

// The content moves into the card's body layout and is owned by the card from then on, so callers
// only add the returned widget to the page.
QWidget* section(const QString& title, QWidget* content)
{
    auto* box = new Card(title);
    box->body()->addWidget(content);
    return box;
}

// One Inputs value is changed step by step and handed to five cards in turn, so the order of the
// blocks matters: each one relies on, or must undo, what the block before it left there. The
// long-text card has its own value.
QWidget* buildTablesPage(const Variant& v)
{
    const bool ar = tableArabic(v);
    const QString key = ar ? QStringLiteral("ar") : QStringLiteral("en");
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    AppDataTableCard* settled = tableCard(v, 430, true);
    AppDataTableCard::Inputs in;
    in.columns = stockColumns(ar);
    in.rows = stockRows(ar, 10);
    in.gridKey = key;
    // The numbers agree with each other: 118 items at 10 a page make 11 full pages and one of 8,
    // so 12 pages, and page 2 is a full one like the 10 rows given above. The two handlers are set
    // but do nothing.
    AppTablePagination pagination;
    pagination.currentPage = 2;
    pagination.totalPages = 12;
    pagination.totalItems = 118;
    pagination.pageSize = 10;
    pagination.onPageChanged = [](int) {};
    pagination.onPageSizeChanged = [](int) {};
    in.pagination = pagination;
    settled->setInputs(in);
    column->addWidget(section(QStringLiteral("Table card: settled, offset paginator, scanner glyph"), settled));

    AppDataTableCard* reloading = tableCard(v, 300);
    // Drops the paginator from the shared inputs only; the local copy stays as it was and goes
    // back in for the disabled card.
    in.pagination.reset();
    in.rows = stockRows(ar, 4);
    // Inputs are set twice on purpose: first the rows as settled data, then the same rows with
    // loading on. With the second call alone the card would never have held data before the load,
    // and this would not be a reload.
    reloading->setInputs(in);
    in.isLoading = true;
    reloading->setInputs(in);
    column->addWidget(section(QStringLiteral("Table card: reloading over its rows"), reloading));

    AppDataTableCard* empty = tableCard(v, 220);
    // The loading flag is still on from the reloading card and has to be cleared, or this card
    // would be given no rows and a running load instead of a settled empty result.
    in.isLoading = false;
    in.rows = {};
    empty->setInputs(in);
    column->addWidget(section(QStringLiteral("Table card: empty, titles kept"), empty));

    AppDataTableCard* failed = tableCard(v, 200);
    // The rows are still empty from the block before, which is what makes this a failure before
    // any data. Moving this block below one that fills the rows would show another state.
    in.errorState = [ar] {
        return stateLabel(ar ? QStringLiteral("تعذر تحميل المخزون") : QStringLiteral("The stock could not be loaded"));
    };
    failed->setInputs(in);
    column->addWidget(section(QStringLiteral("Table card: failed before any data"), failed));

    // Disabled: the whole card, paginator included, takes no input.
    AppDataTableCard* disabled = tableCard(v, 300);
    // Clears the error left by the failed card; otherwise it would be passed on along with the
    // three rows.
    in.errorState = {};
    in.rows = stockRows(ar, 3);
    in.pagination = pagination;
    disabled->setInputs(in);
    disabled->setEnabled(false);
    column->addWidget(section(QStringLiteral("Table card: disabled"), disabled));

    // Long texts: long titles and cells cut at the reading end, long totals kept whole.
    AppDataTableCardOptions longOptions;
    // These options are built here and not by tableCard, so this card has no empty state callback;
    // its rows are never empty.
    longOptions.searchHint = ar ? QStringLiteral("ابحث بالاسم أو الرمز أو التصنيف أو اسم المورد أو رقم الفاتورة")
                                : QStringLiteral("Search by name, SKU, category, supplier name or invoice number");
    auto* longCard = new AppDataTableCard(longOptions);
    longCard->setFixedHeight(330);
    AppDataTableCard::Inputs longIn;
    longIn.columns = stockColumns(ar);
    // Index 1 is the name column of stockColumns. If the columns there are reordered, this index
    // has to follow, or the long title lands on another column.
    longIn.columns[1].title = ar ? QStringLiteral("اسم الصنف كما يظهر على الإيصال وفي قائمة الأسعار")
                                 : QStringLiteral("Item name as printed on the receipt and the price list");
    longIn.gridKey = key + QStringLiteral("-long");
    longIn.rows = stockRows(ar, 3);
    // Every row gets the same long name and category, while id, SKU, quantity and price stay as
    // stockRows made them. The loop variable is a reference because the rows are changed in place.
    for (AppGridRow& r : longIn.rows) {
        r.set(QStringLiteral("name"),
              ar ? QStringLiteral("علبة تمر سكري فاخرة بحشوة اللوز والفستق مع بطاقة إهداء مطبوعة باسم العميل")
                 : QStringLiteral("Premium Sukkari dates box filled with almonds and pistachios, with a printed gift card"));
        r.set(QStringLiteral("category"),
              ar ? QStringLiteral("هدايا المناسبات والأعياد الموسمية") : QStringLiteral("Seasonal celebration gifts"));
    }
    // A copy, so the page size of 10 and the idle handlers carry over and the settled card's
    // numbers stay untouched.
    AppTablePagination longPages = pagination;
    longPages.currentPage = 1234;
    longPages.totalPages = 4321;
    longPages.totalItems = 432100;
    longIn.pagination = longPages;
    longCard->setInputs(longIn);
    column->addWidget(section(QStringLiteral("Table card: long titles, cells and totals"), longCard));

    AppDataGridOptions bare;
    bare.columns = stockColumns(ar);
    bare.rows = stockRows(ar, 6);
    bare.cornerRadius = 16;
    bare.focusedRowIndex = 1;
    auto* grid = new AppDataGrid(bare);
    grid->setFixedHeight(320);
    grid->freezeColumn(QStringLiteral("_id"), GridFreeze::start);
    // The six sample quantities rise with the row, 0, 37, 74, 111, 148, 185, so a descending sort
    // visibly turns the order round and brings id 5006 to the top.
    grid->sortBy(QStringLiteral("qty"), GridSort::descending);
    column->addWidget(section(QStringLiteral("Bare grid: frozen first column, sorted by quantity, current row"), grid));

    AppDataGridOptions filtered;
    filtered.columns = stockColumns(ar);
    filtered.rows = stockRows(ar, 8);
    filtered.cornerRadius = 16;
    auto* filteredGrid = new AppDataGrid(filtered);
    filteredGrid->setFixedHeight(300);
    filteredGrid->setColumnFilterRowShown(true);
    // Of the eight quantities 0, 37, 74, 111, 148, 185, 222 and 19, the filter drops the first and
    // the last, so six rows stay. The limit is passed as text, as a user would type it in the
    // filter row.
    filteredGrid->setColumnFilter({QStringLiteral("qty"), GridFilterType::greaterThanOrEqual, QStringLiteral("20")});
    column->addWidget(section(QStringLiteral("Bare grid: the filter row, quantities of at least 20"), filteredGrid));

    // The filter popup open over its own grid: the column chooser first.
    AppDataGridOptions chooser;
    chooser.columns = stockColumns(ar);
    chooser.rows = stockRows(ar, 8);
    chooser.cornerRadius = 16;
    auto* chooserGrid = new AppDataGrid(chooser);
    chooserGrid->setFixedHeight(640);
    chooserGrid->setColumnFilterRowShown(true);
    // The word occurs in the second sample name in either language, and that name comes up at rows
    // 1 and 6 of the eight, so two rows match.
    chooserGrid->setColumnFilter({QStringLiteral("name"), GridFilterType::contains, ar ? QStringLiteral("تمر") : QStringLiteral("dates")});
    // The popup waits for the grid's loaded signal instead of opening while the page is still
    // being built. The grid is also the connection's context, so the captured pointer is not used
    // after the grid is gone.
    QObject::connect(chooserGrid, &AppDataGrid::loaded, chooserGrid,
                     [chooserGrid] { chooserGrid->openFilterPopup(QStringLiteral("name")); });
    column->addWidget(section(QStringLiteral("Bare grid: the filter popup, its column, type and value"), chooserGrid));

    auto* paginations = new QWidget;
    auto* pv = new QVBoxLayout(paginations);
    // In each row the page, first item and last item agree at ten items a page: page 5 runs from 4
    // * 10 + 1 = 41 to 50, and page 12345 from 123441 to 123450. The first flag is off on page 1,
    // which has nothing before it, and the second is off on the last page.
    pv->addWidget(new AppPagination({1, 1, 10, false, true, 3, [](int) {}}));
    pv->addWidget(new AppPagination({5, 41, 50, true, false, 3, [](int) {}}));
    pv->addWidget(new AppPagination({12345, 123441, 123450, true, true, 2, [](int) {}}));
    auto* disabledPages = new AppPagination({2, 11, 20, true, true, 3, [](int) {}});
    disabledPages->setEnabled(false);
    pv->addWidget(disabledPages);
    column->addWidget(section(QStringLiteral("Pagination row: first page; page 5, last; long numbers; disabled"), paginations));

    // Builds one detail table from four stock rows. It captures by reference, which holds because
    // it is called only inside this function; the callbacks it stores in the table capture
    // nothing.
    auto detail = [&](bool striped, bool withMins) {
        AppDetailItemsTable::Args args;
        AppDetailColumn item;
        item.label = ar ? QStringLiteral("الصنف") : QStringLiteral("Item");
        item.flex = 4;
        AppDetailColumn qty;
        qty.label = ar ? QStringLiteral("الكمية") : QStringLiteral("Qty");
        qty.width = 60;
        AppDetailColumn total;
        total.label = ar ? QStringLiteral("الإجمالي") : QStringLiteral("Total");
        total.flex = 2;
        // The minimum widths add up to 260 + 60 + 140 = 460, more than the 320 the narrow table is
        // given below, so its columns can't fit and it has to scroll sideways.
        if (withMins) {
            item.minWidth = 260;
            total.minWidth = 140;
        }
        args.columns = {item, qty, total};
        args.striped = striped;
        args.stripeRadius = striped ? 8 : 0;
        args.headerGap = striped ? 3 : 0;
        const auto rows = stockRows(ar, 4);
        for (const AppGridRow& r : rows) {
            // Cells are real widgets here, not values. Plain text matters for the fourth row,
            // whose English name contains a tag that QLabel would otherwise take as formatting.
            auto* name = new QLabel(r.value(QStringLiteral("name")).toString());
            name->setTextFormat(Qt::PlainText);
            name->setWordWrap(true);
            args.rows.append({name, new QLabel(r.value(QStringLiteral("qty")).toString()),
                              new QLabel(formatGridNumber(r.value(QStringLiteral("price")).toDouble(), QStringLiteral("#,##0.00")))});
        }
        // An empty function means no tap handler, so the striped table alone is tappable.
        args.onRowTap = striped ? std::function<void(int)>([](int) {}) : std::function<void(int)>();
        return new AppDetailItemsTable(args);
    };
    auto* details = new QWidget;
    auto* dv = new QVBoxLayout(details);
    dv->addWidget(detail(false, false));
    dv->addWidget(detail(true, false));
    auto* narrow = detail(false, true);
    narrow->setFixedWidth(320);
    dv->addWidget(narrow);
    column->addWidget(section(QStringLiteral("Detail items: divided, striped and tappable, narrow pane scrolling sideways"),
                              details));
    // Takes up any spare height at the bottom, so the sections keep their own heights.
    column->addStretch(1);
    return page;
}

QWidget* buildFootersPage(const Variant& v)
{
    Q_UNUSED(v);
    // This setting belongs to the whole process: it outlives the page, and anything that reads the
    // application version later in the same run gets this value. It is set before the footers are
    // made.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.8.0"));
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    // Takes its arguments by value and moves that copy, so the caller's variable is still whole
    // after the call.
    auto footer = [](AppPagesFooter::Args args) { return new AppPagesFooter(std::move(args)); };
    AppPagesFooter::Args first;
    first.pageItemCount = 15;
    first.hasMore = true;
    first.onNext = [] {};
    first.onGoTo = [](int) {};
    // The start index counts from 0: at 15 items a page, page 5 starts at 4 * 15 = 60. A total of
    // 420 would be 28 pages, of which 10 are fetched, so more are to come.
    AppPagesFooter::Args middle;
    middle.page = 5;
    middle.fetchedPages = 10;
    middle.startIndex = 60;
    middle.pageItemCount = 15;
    middle.total = 420;
    middle.hasMore = true;
    middle.onPrev = [] {};
    middle.onNext = [] {};
    middle.onGoTo = [](int) {};
    // Starts as a copy of the middle footer and moves to page 10, the last one fetched, starting
    // at 9 * 15 = 135. From there the next page has to come from the server, which is when loading
    // more makes sense.
    AppPagesFooter::Args loading = middle;
    loading.page = 10;
    loading.startIndex = 135;
    loading.isLoadingMore = true;
    // A total of 0 is set explicitly, which differs from the first footer, where the total is left
    // unset. No handlers are given.
    AppPagesFooter::Args empty;
    empty.total = 0;
    auto* pages = new QWidget;
    auto* pv = new QVBoxLayout(pages);
    pv->addWidget(footer(first));
    pv->addWidget(footer(middle));
    pv->addWidget(footer(loading));
    pv->addWidget(footer(empty));
    column->addWidget(section(QStringLiteral("Cursor footer: first page, page 5 of 10 with total, loading more, empty"), pages));

    auto* wide = new QWidget;
    auto* wv = new QVBoxLayout(wide);
    wv->addWidget(new AppWideFooter({}));
    // Both handlers are set here, reload first and support second; the next footer leaves the
    // first one empty and so offers support alone.
    wv->addWidget(new AppWideFooter({[] {}, [] {}, tableArabic(v) ? QStringLiteral("الطلبات") : QStringLiteral("Orders"), true}));
    wv->addWidget(new AppWideFooter({{}, [] {}, tableArabic(v) ? QStringLiteral("رصيد المحفظة") : QStringLiteral("Wallet balance"), false}));
    column->addWidget(section(QStringLiteral("Wide footer: alone; reload, support and version; support only"), wide));
    column->addWidget(section(QStringLiteral("Powered-by strip"), new AppPoweredByFooter(QMargins(0, 8, 0, 8))));
    column->addStretch(1);
    return page;
}

} // namespace

// Lists the pages without building them: each entry holds a pointer to its builder, which makes
// the widgets when called with a variant.
QList<Page> tablePages()
{
    return {
        {QStringLiteral("tables"), QStringLiteral("Data grid, table card, paginators and detail items"), {}, &buildTablesPage},
        {QStringLiteral("navigation-footers"), QStringLiteral("Cursor footer, wide footer and powered-by strip"), {},
         &buildFootersPage},
    };
}

} // namespace zarvo::gallery
