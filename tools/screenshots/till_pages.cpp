// Gallery pages of the till's shell: the whole till page in the window's
// width (the order pane beside the catalogue, or in the bottom drawer of a
// narrow window), with a sale in its tabs, and its payment stage. The
// catalogue's slot holds a stand-in panel until the catalogue's screens
// take it.

#include "catalogue_samples.h"
#include "gallery.h"
#include "gallery_till.h"
#include "sale_samples.h"

#include "features/till_catalog/view/catalog_pane.h"
#include "features/till/view/pos_order_details_page.h"
#include "features/till/view/pos_order_history_page.h"
#include "features/till/view/pos_shell_menu.h"
#include "features/till/view/pos_shell_page.h"
#include "features/till/view/zatca_renewal_surfaces.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/kit_label.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zarvo::gallery {

namespace {

namespace ev = PosOrdersEvents;

// Puts together what the shell asks of the till, around the sale given. The caller may still
// change the result before a page is built from it, which is how the failing samples are made.
TillServices tillServices(Sale& s)
{
    TillServices services;
    services.checkout = s.services;
    services.lastSequence = []() -> QCoro::Task<qint64> { co_return 41; };
    services.activeSession = []() -> QCoro::Task<std::optional<TillSession>> {
        TillSession session;
        session.id = 7;
        // The cashier's details are held as JSON text inside the session, so what stands here must
        // stay valid JSON.
        session.cashierInfo = QStringLiteral(R"({"name":"Noura Al-Harbi","role":"Cashier"})");
        co_return session;
    };
    // The catalogue's services are made once and captured by value. The lambda thus holds no
    // reference to the sale, which may be gone by the time a pane is asked for.
    services.catalogPane = [catalog = sampleCatalogServices(s.services.orders)](CatalogPaneArgs args) -> QWidget* {
        return new CatalogPane(catalog, args.compact, std::move(args.onScan));
    };
    // A known no, which is not the same as an empty optional, where the answer would still be
    // open.
    services.cameraCached = [] { return std::optional<bool>(false); };
    return services;
}

// The services are a local copy, so adjust changes this sample alone. It has to run before the
// page is built, since the page is given the services at construction.
QWidget* shellSample(const QString& caption, Sale& s, const Variant& variant, int height,
                     std::function<void(TillServices&)> adjust = {})
{
    TillServices services = tillServices(s);
    // The default is an empty function, and calling one throws std::bad_function_call.
    if (adjust) {
        adjust(services);
    }
    auto* page = new PosShellPage(services);
    // The 24 is the page's left and right margin of 12 each, so a window 1280 wide gives a shell
    // of 1256.
    page->setFixedSize(variant.width - 24, height);
    settle();
    QFrame* box = captioned(caption, page);
    // The caller's Sale ends with its block while the page lives on. The keeper is a child of the
    // box and holds the sale's holders until the box is deleted.
    auto* keeper = new Keeper(box);
    keeper->held.push_back(s.orders);
    keeper->held.push_back(s.card);
    return box;
}

// Each sample has a block and a sale of its own, so an order opened or a payment begun in one does
// not show in the next.
QWidget* tillBuildShell(const Variant& variant)
{
    const VariantLanguage language(variant);
    const bool compact = variant.width < 600;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    {
        Sale s = sale();
        basket(s);
        // The basket fills the first sale. The new order then comes to the front and takes the
        // item added next, which leaves two tabs with different contents.
        s.send(ev::CreateNewOrder{});
        s.send(ev::AddItem{item(3, "Cardamom", "هيل", 9.5), 3});
        settle();
        layout->addWidget(shellSample(QStringLiteral("Two sales, the second in front"), s, variant, compact ? 760 : 800));
    }
    {
        Sale s = sale();
        basket(s);
        // Sent after the basket is filled, so the payment stage has a sale to pay for.
        s.send(ev::SwitchView{PosViewMode::payment});
        settle();
        layout->addWidget(shellSample(QStringLiteral("Paying"), s, variant, compact ? 900 : 760));
    }
    {
        // A device not set up yet: today's order numbers cannot be read.
        Sale s = sale();
        layout->addWidget(shellSample(QStringLiteral("The order counter could not start"), s, variant, compact ? 760 : 800,
                                      [](TillServices& services) {
                                          services.lastSequence = []() -> QCoro::Task<qint64> {
                                              // The co_return after the throw is never reached but
                                              // must stay. Without a co_ keyword the lambda would
                                              // be an ordinary function, and the error would leave
                                              // at the call instead of where the task is awaited.
                                              throw std::runtime_error("no reference prefix");
                                              co_return 0;
                                          };
                                      }));
    }
    {
        // The saved sales could not be read: a card charge may be open.
        Sale s = sale();
        basket(s);
        settle();
        layout->addWidget(shellSample(QStringLiteral("Unfinished card sales could not be checked"), s, variant,
                                      compact ? 760 : 800, [](TillServices& services) {
                                          services.unfinishedSales =
                                              []() -> QCoro::Task<Result<std::vector<InterruptedSale>>> {
                                              // Here the failure is returned inside the Result and
                                              // not thrown, because the return type has room for
                                              // it, unlike the order counter's in the sample
                                              // above.
                                              co_return Failure::fromException(
                                                  std::make_exception_ptr(std::runtime_error("the drafts could not be read")));
                                          };
                                      }));
    }
    {
        // The menu opened from the cashier pill, as its side sheet holds it.
        Sale s = sale();
        // The shell is not shown, but the menu's two callbacks read from it through a plain
        // pointer, so it has to live as long as the menu does.
        auto* shell = new PosShellPage(tillServices(s));
        QWidget* menu = PosShellMenu::body([shell] { return shell->menuIdentity(); }, [shell] { return shell->menuGroups(); });
        menu->setFixedWidth(std::min(420, variant.width - 24));
        QFrame* box = captioned(QStringLiteral("The till's menu"), menu);
        // Gives the shell to the box, which keeps it alive beside the menu and deletes it in the
        // end. The hide() that follows keeps it from appearing when the box is shown.
        shell->setParent(box);
        shell->hide();
        auto* keeper = new Keeper(box);
        keeper->held.push_back(s.orders);
        keeper->held.push_back(s.card);
        settle();
        layout->addWidget(box);
    }
    settle();
    return page;
}

// The total includes 15% tax and is given in halalas, a hundred to the riyal. Times are counted
// back from a fixed moment, so the pictures don't change with the clock: 2 minutes ago is 11:28.
PosOrderEntity tillDemoOrder(qint64 id, const char* reference, qint64 totalHalalas, int minutesAgo, const char* customer = nullptr,
                             const char* status = "completed")
{
    PosOrderEntity order;
    order.id = id;
    order.status = QString::fromLatin1(status);
    order.referenceNumber = QString::fromLatin1(reference);
    order.totalPrice = Halalas(totalHalalas);
    // Whole-number division drops the fraction, and the tax is then taken as the difference, so
    // the two parts always add up to the total. For 9524 the subtotal is 952400 / 115 = 8281 and
    // the tax 1243.
    order.subtotal = Halalas(totalHalalas * 100 / 115);
    order.taxAmount = order.totalPrice - order.subtotal;
    order.createdAt = QDateTime(QDate(2026, 12, 19), QTime(11, 30)).addSecs(-60 * minutesAgo);
    order.uuid = QString::fromLatin1(reference);
    if (customer) {
        // The optional must be given a value before its fields are set. Without a name the order
        // stays without a customer.
        order.customer = PosCustomerEntity{};
        order.customer->fullName = QString::fromUtf8(customer);
        order.customer->phoneNumber = QStringLiteral("0551234567");
    }
    return order;
}

// Newest first. The positions matter, since historySample chooses rows by index, and so does id
// 1204, the cancelled order, which historyServices names as a refused sale.
std::vector<PosOrderEntity> tillDemoOrders()
{
    return {tillDemoOrder(1207, "20261219-RYD01D00000007-000043", 9524, 2, "Noura Al-Harbi"),
            tillDemoOrder(-3, "20261219-RYD01D00000007-000042", 4025, 9),
            tillDemoOrder(1205, "20261219-RYD01D00000007-000041", 115000, 31, "محمد العتيبي"),
            tillDemoOrder(1204, "20261219-RYD01D00000007-000040", 1150, 64, nullptr, "canceled")};
}

QWidget* sizedPage(QWidget* page, const Variant& variant, int height)
{
    page->setFixedSize(variant.width - 24, height);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(page);
    settle();
    return holder;
}

// Answers from the same demo orders for the list and for a single order, so the details pane
// agrees with the row that was chosen.
OrderHistoryServices historyServices()
{
    OrderHistoryServices services;
    services.orders.allOrders = constant(tillDemoOrders());
    RefusedSignedSale refused;
    // Must be the id of an order in tillDemoOrders, or the refusal would belong to no row.
    refused.orderId = 1204;
    services.refusedSignedSales = constant(std::vector<RefusedSignedSale>{refused});
    // A session is open: the header offers a return.
    services.gate.hasSession = [] { return true; };
    services.showReturn = [](QWidget*, std::optional<QString>) {};
    // The chosen order's details, as its pane shows them.
    const std::vector<PosOrderEntity> orders = tillDemoOrders();
    // The orders are captured by value because the page calls this long after the function has
    // returned. An id that isn't found gives an empty optional, not a failure.
    services.orders.orderById = [orders](qint64 id) {
        std::optional<PosOrderEntity> found;
        for (const PosOrderEntity& order : orders) {
            if (order.id == id) {
                found = order;
            }
        }
        return constant(found);
    };
    PosOrderDetailsEntity coffee;
    coffee.name = {{QStringLiteral("en"), QStringLiteral("Arabic coffee, 250 g")}, {QStringLiteral("ar"), QStringLiteral("قهوة عربية ٢٥٠ غ")}};
    coffee.quantity = 2;
    coffee.rowTotalInclTax = Halalas(8050);
    services.orders.orderItems = [coffee](qint64) { return constant(std::vector<PosOrderDetailsEntity>{coffee}); };
    services.orders.orderTenders = [](qint64) { return constant(std::vector<TenderEntity>{}); };
    return services;
}

QWidget* historySample(const QString& caption, const Variant& variant, const QString& view, std::optional<int> chosen)
{
    auto* page = new PosOrderHistoryPage(historyServices());
    page->setView(view);
    page->setFixedSize(variant.width - 24, 560);
    settle();
    // Tests whether a row was given, not its number, so row 0 counts as a choice. The selection
    // comes after the first settle because the rows must have loaded by then.
    if (chosen) {
        page->selectRow(*chosen);
        settle();
    }
    return captioned(caption, page);
}

QWidget* buildHistory(const Variant& variant)
{
    const VariantLanguage language(variant);
    // A narrow window gets a single page with nothing chosen; the samples with a chosen order are
    // for wider ones.
    if (variant.width < AppBreakpoints::medium) {
        return sizedPage(new PosOrderHistoryPage(historyServices()), variant, 560);
    }
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    layout->addWidget(historySample(QStringLiteral("Cards, nothing chosen"), variant, PosOrderHistoryPage::kCardsView, {}));
    layout->addWidget(historySample(QStringLiteral("Cards, an order chosen"), variant, PosOrderHistoryPage::kCardsView, 0));
    layout->addWidget(historySample(QStringLiteral("Table, an order chosen"), variant, PosOrderHistoryPage::kTableView, 2));
    settle();
    return page;
}

// The figures belong together: the rows 8050 + 1474 and the tenders 2000 + 7524 both come to 9524,
// the total of the first demo order. Change one and the others must follow.
QWidget* tillBuildDetails(const Variant& variant)
{
    const VariantLanguage language(variant);
    OrderDetailsServices services;
    const PosOrderEntity order = tillDemoOrders().front();
    services.orders.orderById = [order](qint64) { return constant(std::optional<PosOrderEntity>(order)); };
    PosOrderDetailsEntity coffee;
    coffee.name = {{QStringLiteral("en"), QStringLiteral("Arabic coffee, 250 g")}, {QStringLiteral("ar"), QStringLiteral("قهوة عربية ٢٥٠ غ")}};
    coffee.quantity = 2;
    // Prices are in riyals and row totals in halalas: 35 plus 15% is 40.25, and two of them make
    // 80.50, written as 8050. The taxable amount is 2 × 35.00, written as 7000.
    coffee.price = 35;
    coffee.priceInclTax = 40.25;
    coffee.taxableAmount = Halalas(7000);
    coffee.rowTotalInclTax = Halalas(8050);
    PosOrderDetailsEntity dates;
    dates.name = {{QStringLiteral("en"), QStringLiteral("Dates box")}, {QStringLiteral("ar"), QStringLiteral("علبة تمر")}};
    dates.quantity = 1;
    dates.price = 12.82;
    dates.priceInclTax = 14.74;
    dates.taxableAmount = Halalas(1282);
    dates.rowTotalInclTax = Halalas(1474);
    services.orders.orderItems = [coffee, dates](qint64) {
        return constant(std::vector<PosOrderDetailsEntity>{coffee, dates});
    };
    TenderEntity cash;
    cash.method = QStringLiteral("Cash");
    cash.amount = Halalas(2000);
    TenderEntity card;
    card.method = QStringLiteral("Card");
    card.amount = Halalas(7524);
    card.status = TenderStatus::approved;
    card.approvalCode = QStringLiteral("A10293");
    services.orders.orderTenders = [cash, card](qint64) { return constant(std::vector<TenderEntity>{cash, card}); };
    OrderInvoiceRecord invoice;
    invoice.invoiceNumber = QStringLiteral("INV-000043");
    invoice.icv = 43;
    invoice.invoiceUuid = QStringLiteral("3f2a9c1e-7b4d-4e21-9a55-0c6d2e8f1043");
    // Given in UTC, where 08:28 is 11:28 in Saudi Arabia, the time at which the first demo order
    // was made.
    invoice.issuedAtUtc = QDateTime(QDate(2026, 12, 19), QTime(8, 28), Qt::UTC);
    invoice.accepted = false;
    invoice.code = QStringLiteral("BR-KSA-37");
    invoice.message = QStringLiteral("The seller's VAT number is not valid");
    services.orderInvoice = [invoice](const QString&) { return constant(std::optional<OrderInvoiceRecord>(invoice)); };
    return sizedPage(new PosOrderDetailsPage(services, PosOrderDetailsPage::Which{1207, false}), variant,
                     variant.width < 600 ? 1800 : 1900);
}

// The tax invoice in each state it can be at the back-end: its chip, its
// tone and the lines under it.
QWidget* tillBuildInvoiceStates(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    const QDateTime issued(QDate(2026, 12, 19), QTime(8, 28), Qt::UTC);
    // Only the state at the server differs between the samples; number, counter, id and time stay
    // the same, so any difference in the pictures comes from the state.
    const auto status = [&](InvoiceServerStatus server) {
        return OrderInvoiceStatus{QStringLiteral("INV-000043"), 43, QStringLiteral("3f2a9c1e-7b4d-4e21-9a55-0c6d2e8f1043"), issued,
                                  std::move(server), InvoiceReporting::unknown};
    };
    // InvoiceNotSent appears twice on purpose: with its defaults for an invoice never tried, and
    // with two tries, the last at 08:38 (600 seconds after issue), and no connection.
    const std::pair<const char*, InvoiceServerStatus> states[] = {
        {"Accepted", InvoiceAccepted{}},
        {"Sent, no answer yet", InvoiceNoAnswer{}},
        {"Being sent", InvoiceSending{}},
        {"Held behind a refused invoice", InvoiceWaiting{QStringLiteral("INV-000042")}},
        {"Refused, with its reason",
         InvoiceRefused{QStringLiteral("BR-KSA-37"), QStringLiteral("The seller's VAT number is not valid")}},
        {"Not sent yet, never tried", InvoiceNotSent{}},
        {"Not sent after two tries, no connection", InvoiceNotSent{2, issued.addSecs(600), true}},
    };
    for (const auto& [caption, server] : states) {
        auto* holder = new QWidget;
        holder->setFixedWidth(std::min(520, variant.width - 24));
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new PosZatcaInvoiceSection(status(server), holder));
        layout->addWidget(captioned(QString::fromUtf8(caption), holder));
    }
    settle();
    return page;
}

} // namespace

// Lists the builders without running them, so nothing is built until a page is asked for. The ids
// should stay unique, as they are what tells the pages apart.
QList<Page> tillPages()
{
    return {
        {QStringLiteral("pos-shell"), QStringLiteral("Till page"), {}, &tillBuildShell},
        {QStringLiteral("pos-history"), QStringLiteral("Till order history"), {}, &buildHistory},
        {QStringLiteral("pos-order-details"), QStringLiteral("Till order details"), {}, &tillBuildDetails},
        {QStringLiteral("pos-order-invoice"), QStringLiteral("Till order's tax invoice by state"), {}, &tillBuildInvoiceStates},
    };
}

} // namespace zarvo::gallery
