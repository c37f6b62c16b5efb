// Printing orders over HTTPS to the development back-end, with the platform's
// stand-in: which printer an order's document goes to, whether its waybill or
// its ticket prints, the location picker and its binding, batches, ready
// slips, and the documents that are never fetched or printed.

#include "core/networking/http_client_manager.h"
#include "core/networking/http_document_fetcher.h"
#include "core/env/env.h"
#include "features/printing/domain/ready_slip_print.h"
#include "features/printing/view/order_documents.h"
#include "features/printing/view/printer_picker_dialog.h"
#include "printing_fixture.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_modal_header.h"

#include "support/backend/dev_backend.h"
#include "support/printing/pdf_tools.h"
#include "support/printing/waybill_media.h"

#include <QLabel>
#include <QNetworkAccessManager>

namespace zarvo {
namespace {

using namespace std::chrono_literals;
using test::FakeAnswer;

// Both names are decoded as UTF-8 because the Arabic ones are non-ASCII literals. The first value
// is 1 for each location built here, so tests tell locations apart by their code.
OrderLocationEntity location(const char* code, const char* en, const char* ar)
{
    return {1, {QString::fromUtf8(en), QString::fromUtf8(ar)}, QString::fromUtf8(code)};
}

// Real HTTP requests go to a local back-end while print jobs end in platform(), where the tests
// read them back. The base class provides context, settings and clock; this one adds the server,
// the signed-in user and the session. Tests call run() when the print can finish by itself, and
// hold a StartedTask directly when it has to be paused.
class OrderPrinting : public test::PrintingTest {
protected:
    void SetUp() override
    {
        backend = std::make_unique<devbackend::DevBackend>(devbackend::DevBackend::Options{});
        backend->start();
        backend->installAsClientConfiguration();
        // The media must be in the store before a test builds a link to it, as the waybill tests
        // compare what is downloaded with what is printed.
        test::addWaybillMedia(backend->store());
        // A signed-in user: its token never travels with a document.
        HttpClientManager::instance().setUserToken(backend->store().issueToken(1, QStringLiteral("user")));
        // The base set-up comes before the first use of settings and platform() below.
        test::PrintingTest::SetUp();
        documents = std::make_shared<HttpDocumentFetcher>();
        // Neither of these is the default printer saved below, so the url in a print request shows
        // which way it was chosen: "counter" from the stored default, "lobby" from a picker.
        platform().printers = {{.url = "kitchen", .name = "Kitchen", .isAvailable = true},
                               {.url = "lobby", .name = "Lobby", .isAvailable = true}};
        test::waitFor(settings->save({"Counter", "counter", "usb", true}));
        // Sub-orders whose source code is MAIN therefore count as prepared on this device, and
        // those from GRILL or BAR as prepared elsewhere.
        session.deviceLocationCode = QStringLiteral("MAIN");
        reinstall();
    }
    void TearDown() override
    {
        // The cards are not owned by the fixture, so they are closed here or their titles could
        // show up in the next test's flashTitles().
        for (AppFlashCard* card : AppFlash::cards()) {
            card->dismiss();
        }
        // A dismissed card stays in the list while it is leaving. Moving the test clock on and
        // draining events lets it finish while the base fixture is still up.
        clock.advance(2s);
        test::drainEvents();
        test::PrintingTest::TearDown();
        // The client manager is a singleton that outlives the test, so its token and cached
        // connections are cleared before the server they belong to goes away.
        HttpClientManager::instance().setUserToken(std::nullopt);
        HttpClientManager::instance().client().clearConnectionCache();
        devbackend::DevBackend::restoreClientConfiguration();
        // The server is destroyed last, once the client configuration no longer points to it.
        backend.reset();
    }
    void reinstall()
    {
        // The sources are functions that read the members at each call, so a later change to
        // documents or session takes effect without installing again. They capture this and must
        // not be called after the fixture is gone.
        installPrintingSources({.settings = [this] { return std::static_pointer_cast<PrinterConfigDatasource>(settings); },
                                .documents = [this] { return documents; },
                                .session = [this] { return session; }});
    }
    QString media(const char* name) const
    {
        // The link uses https and a tenant host, as a document must to be fetched. The "/media/"
        // prefix is also what mediaRequests() counts by.
        return "https://demo." + Env::tenant_host_suffex() + "/media/" + QString::fromLatin1(name);
    }
    // Link and paper are independent: a test can leave out either one. With the defaults the order
    // is a home delivery, picked up at the device's own location.
    OrderRef mainOrder(std::optional<QString> link, std::optional<QString> paper, QString shipping = "Home Delivery")
    {
        auto order = std::make_shared<OrderEntity>();
        order->id = 1042;
        order->status = QStringLiteral("ready_for_pickup");
        order->createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
        order->qrData = QStringLiteral("ORDER-1042");
        order->items = {OrderItemEntity{.id = 1, .name = {"Mint tea", "شاي بالنعناع"}, .quantity = 2}};
        MainOrderDetails details;
        details.customer.fullName = QStringLiteral("Ahmed Salem");
        details.shippingMethod = shipping;
        details.pickupLocation = location("MAIN", "Main branch", "الفرع الرئيسي");
        details.waybillFileLink = link;
        if (paper) {
            // The supported list is the same whichever paper is chosen, so an order set to A4
            // still teaches the settings about the 80 mm roll.
            details.waybillSettings = WaybillSettings{*paper, {"A4", "receipt_80mm"}};
        }
        order->details = details;
        return order;
    }
    // Without a source the order carries no source code at all, which differs from a code that is
    // merely another location's.
    OrderRef subOrder(qint64 id, std::optional<QString> source, std::optional<QString> link = std::nullopt,
                      QString paper = "receipt_80mm")
    {
        auto order = std::make_shared<OrderEntity>();
        order->id = id;
        order->type = OrderType::subOrder;
        order->status = QStringLiteral("ready_for_pickup");
        order->createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
        SubOrderDetails details;
        if (source) {
            // Each source is named Grill, even for MAIN or BAR; the code alone decides where the
            // order is prepared. It is set in a second step because location() takes a C string
            // and source is an optional QString.
            details.source = location("", "Grill", "المشاوي");
            details.source.code = source;
        }
        details.destination = location("MAIN", "Main branch", "الفرع الرئيسي");
        details.waybillFileLink = link;
        // No supported papers are listed here, unlike in mainOrder().
        details.waybillSettings = WaybillSettings{paper, {}};
        order->details = details;
        return order;
    }
    // The count runs from the start of the test, so callers compare it with an earlier value or
    // know how many fetches came before. Each call also checks the whole request log, media or
    // not, for an authorization header.
    int mediaRequests() const
    {
        int count = 0;
        for (const auto& request : backend->requests()) {
            count += request.path.startsWith("/media/") ? 1 : 0;
            EXPECT_TRUE(request.header("authorization").isEmpty()) << request.path.toStdString();
        }
        return count;
    }
    static QStringList flashTitles()
    {
        QStringList out;
        for (AppFlashCard* card : AppFlash::cards()) {
            // Cards on their way out are still listed by AppFlash, so they are skipped to give the
            // titles a user would still read.
            if (!card->isDismissing()) {
                out << card->message()->title();
            }
        }
        return out;
    }
    // Runs `print` to its end, answering the picker with `answer` (the
    // printer's url, or none to close it) when one opens.
    template <class T>
    T run(QCoro::Task<T>&& print, std::optional<QString> answer = std::nullopt, QString* pickerTitle = nullptr)
    {
        // The task starts here and is owned by this object until take() hands over its result.
        test::StartedTask<T> started(std::move(print));
        // The loop has no time limit, so the print must be able to end through events and picker
        // answers alone. A platform answer that hangs needs a StartedTask and waitUntil() instead,
        // as in the ready slip test.
        while (!started.done()) {
            // A picker that is still opening or already closing is left alone until a later pass,
            // so that it gets its answer once it can take one.
            if (topModal() && topModal()->phase() == ModalRoute::Phase::open) {
                if (pickerTitle) {
                    // The title is read before the answer, because the panel goes away with the
                    // picker.
                    if (auto* header = topModal()->panel()->findChild<AppModalHeader*>()) {
                        *pickerTitle = header->options().title;
                    }
                }
                const QList<PrinterPickerTile*> tiles = onScreen<PrinterPickerTile>();
                PrinterPickerTile* chosen = nullptr;
                for (PrinterPickerTile* tile : tiles) {
                    // With no answer, or one that matches no tile, chosen stays null and the
                    // picker is closed below. With "lobby", the Lobby tile is activated.
                    chosen = answer && tile->printer().url == *answer ? tile : chosen;
                }
                if (chosen) {
                    chosen->activate();
                } else {
                    topModal()->maybeDismiss();
                }
            }
            // Network replies, timers and the picker's transitions all advance here; without it
            // the task would make no progress.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        // This also compiles for tasks without a result, such as printReadySlip(), since a void
        // expression may be returned from a void function.
        return started.take();
    }

    // Created in SetUp() and released in TearDown(), so its lifetime covers each request a test
    // makes.
    std::unique_ptr<devbackend::DevBackend> backend;
    PrintingSession session;
};

TEST_F(OrderPrinting, AMainOrdersWaybillPrintsOnItsSheetAtTheDefaultPrinter)
{
    // Served as made here: the writer stamps each document with its time.
    const QByteArray a4 = test::waybillA4();
    // Storing the same bytes that the test keeps allows an exact comparison with the PDF sent to
    // the printer.
    backend->store().setMedia(QString::fromLatin1(test::kWaybillA4), QStringLiteral("application/pdf"), a4);
    const OrderRef order = mainOrder(media(test::kWaybillA4), "A4");
    EXPECT_EQ(run(printOrderDocument(context, order)), PrintOutcome::printed);
    ASSERT_EQ(platform().direct.size(), 1u);
    const DirectPrintRequest& sent = platform().direct[0];
    EXPECT_EQ(sent.printer.url, "counter");
    EXPECT_EQ(sent.pdf, a4);
    // A sheet names its own format instead of leaving the paper to the printer: 210 mm is 210 * 72
    // / 25.4 = 595.28 points wide.
    EXPECT_FALSE(sent.usePrinterSettings);
    EXPECT_NEAR(sent.format.width, 595.28, 0.01);
    EXPECT_EQ(mediaRequests(), 1);
    EXPECT_EQ(flashTitles(), QStringList{"Sent to printer"});
    // The back-end's paper options are remembered for the printer settings.
    EXPECT_EQ(settings->supportedPapers(), (PaperSet{PaperFormat::a4, PaperFormat::receipt80mm}));

    // Unattended, a sheet is never asked for: the ticket on the roll instead.
    EXPECT_EQ(run(printOrderDocument(context, order, {.silent = true, .unattended = true})), PrintOutcome::printed);
    // The count is still 1 from the first print, so the waybill was not even downloaded the second
    // time.
    EXPECT_EQ(mediaRequests(), 1);
    EXPECT_TRUE(platform().direct.back().usePrinterSettings);
    EXPECT_TRUE(platform().direct.back().pdf.contains("/Title"));
}

TEST_F(OrderPrinting, WithoutALinkOrAPrinterForThePaperTheTicketPrintsOnTheRoll)
{
    // The PDF is read back with external tools; where they are missing the whole test is skipped,
    // including its second half, which does not use them.
    ZARVO_SKIP_WITHOUT_TOOLS("pdfinfo", "pdftotext");
    test::waitFor(settings->setRollWidth("counter", RollWidth::mm58));
    EXPECT_EQ(run(printOrderDocument(context, mainOrder(std::nullopt, std::nullopt))), PrintOutcome::printed);
    ASSERT_EQ(platform().direct.size(), 1u);
    const QString ticket = test::pdf::keep("order-ticket-58", platform().direct[0].pdf);
    // A 58 mm roll gets a 57 mm wide page: 57 * 72 / 25.4 is about 161.6 points.
    EXPECT_NEAR(test::pdf::info(ticket).width, 57 * 72 / 25.4, 0.5);
    EXPECT_TRUE(test::pdf::text(ticket).contains("Ahmed Salem"));

    // The order now has a link, but its A4 paper is not among those the default printer takes. The
    // choice falls on the ticket before anything is fetched, hence no media request.
    test::waitFor(settings->setPapers("counter", {PaperFormat::receipt80mm}));
    EXPECT_EQ(run(printOrderDocument(context, mainOrder(media(test::kWaybillA4), "A4"))), PrintOutcome::printed);
    EXPECT_EQ(mediaRequests(), 0);
    EXPECT_TRUE(platform().direct.back().usePrinterSettings);
}

// The source code equals the session's location code, so the stored default is used directly and
// the platform is not even asked for its printers.
TEST_F(OrderPrinting, ASubOrderPreparedHereUsesTheDefaultPrinterWithoutAsking)
{
    EXPECT_EQ(run(printOrderDocument(context, subOrder(5, "MAIN"))), PrintOutcome::printed);
    EXPECT_EQ(platform().direct.back().printer.url, "counter");
    EXPECT_EQ(platform().listCalls, 0);
}

TEST_F(OrderPrinting, APrinterPickedForALocationIsKeptForItsNextDocuments)
{
    QString title;
    // The picker's title is the name of the location that prepares the order, and the choice is
    // stored under that location's code.
    EXPECT_EQ(run(printOrderDocument(context, subOrder(5, "GRILL")), QStringLiteral("lobby"), &title),
              PrintOutcome::printed);
    EXPECT_EQ(title, "Grill");
    EXPECT_EQ(platform().direct.back().printer.url, "lobby");
    ASSERT_TRUE(settings->locationPrinter("GRILL").has_value());
    EXPECT_EQ(*settings->locationPrinter("GRILL"), (LocationPrinter{"GRILL", "Grill", {"lobby", "Lobby", "system"}}));

    const int listed = platform().listCalls;
    // No answer is passed this time: had a picker opened, run() would have closed it and the
    // outcome would be dismissed rather than printed.
    EXPECT_EQ(run(printOrderDocument(context, subOrder(6, "GRILL"))), PrintOutcome::printed);
    EXPECT_EQ(platform().listCalls, listed);
    EXPECT_EQ(platform().direct.back().printer.url, "lobby");
}

TEST_F(OrderPrinting, ClosingTheLocationPickerOrNoOneToAskPrintsNothing)
{
    // Closing the picker is the user's choice, so it gives dismissed, shows no message and binds
    // no printer to the location.
    EXPECT_EQ(run(printOrderDocument(context, subOrder(5, "GRILL"))), PrintOutcome::dismissed);
    EXPECT_TRUE(flashTitles().isEmpty());
    EXPECT_FALSE(settings->locationPrinter("GRILL").has_value());

    const int listed = platform().listCalls;
    // Unattended, there is nobody to pick a printer, so the print fails at once without listing
    // printers or opening a picker.
    EXPECT_EQ(run(printOrderDocument(context, subOrder(5, "GRILL"), {.silent = true, .unattended = true})),
              PrintOutcome::failed);
    EXPECT_EQ(platform().listCalls, listed);
    EXPECT_EQ(topModal(), nullptr);
    EXPECT_TRUE(platform().direct.empty());
    EXPECT_TRUE(platform().dialogs.empty());
}

TEST_F(OrderPrinting, DocumentsThatAreNotServedOrNotOursAreNeitherPrintedNorSentATokenFor)
{
    struct Case {
        const char* name;
        QString link;
        // Whether a request is expected at all: a link with the wrong scheme or a foreign host
        // must be refused before any connection is made.
        bool reachesBackend;
    };
    const std::vector<Case> cases = {
        {"missing", media("print/missing.pdf"), true},
        {"not_a_pdf", media("print/not-a-pdf.pdf"), true},
        {"plain_http", "http://demo.zarvodesk.sa/media/print/waybill-a4.pdf", false},
        {"foreign_host", "https://files.example.com/media/print/waybill-a4.pdf", false},
    };
    // The content type claims a PDF while the body is HTML, so the bytes themselves have to be
    // checked.
    backend->store().setMedia("print/not-a-pdf.pdf", "application/pdf", "<html>Sign in</html>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case because the count is cumulative and the silent print at the end
        // of the previous case may have added to it.
        const int before = mediaRequests();
        // The A4 link is chosen and then fails; the empty print lists below show that no ticket is
        // printed in its place.
        EXPECT_EQ(run(printOrderDocument(context, mainOrder(c.link, "A4"))), PrintOutcome::failed);
        EXPECT_EQ(mediaRequests() > before, c.reachesBackend);
        EXPECT_TRUE(platform().direct.empty());
        EXPECT_TRUE(platform().dialogs.empty());
        EXPECT_EQ(flashTitles(), QStringList{"Print failed"});
        // Silence does not alter the outcome, so callers can still tell that the document was not
        // printed.
        EXPECT_EQ(run(printOrderDocument(context, mainOrder(c.link, "A4"), {.silent = true})), PrintOutcome::failed);
    }
}

TEST_F(OrderPrinting, ABatchReportsOnceForAllItsSubOrders)
{
    // One printed, one failed (its waybill is not there).
    EXPECT_EQ(run(printAllSubOrderDocuments(context, {subOrder(5, "MAIN"),
                                                      subOrder(6, "MAIN", media("print/missing.pdf"))})),
              PrintOutcome::failed);
    // One message stands for both sub-orders, and the failure decides it although the other
    // document did print.
    EXPECT_EQ(flashTitles(), QStringList{"Print failed"});
    EXPECT_EQ(platform().direct.size(), 1u);

    // Every picker closed: nothing to report.
    for (AppFlashCard* card : AppFlash::cards()) {
        card->dismiss();
    }
    // The cards from the first batch must be gone, or their titles would hide whether the next
    // batch reports anything.
    clock.advance(2s);
    test::drainEvents();
    // Neither GRILL nor BAR has a printer bound to it, and run() closes the pickers because it has
    // no answer.
    EXPECT_EQ(run(printAllSubOrderDocuments(context, {subOrder(7, "GRILL"), subOrder(8, "BAR")})), PrintOutcome::dismissed);
    EXPECT_TRUE(flashTitles().isEmpty());
    // An empty batch counts as dismissed, so callers do not take it for a success or a failure.
    EXPECT_EQ(run(printAllSubOrderDocuments(context, {})), PrintOutcome::dismissed);
}

TEST_F(OrderPrinting, AReadySlipPrintsOnceUnattendedOrOffersToPrint)
{
    test::waitFor(ReadySlipPrint::set(true));
    EXPECT_EQ(settings->readySlipSwitch(), true);
    const OrderRef slip = subOrder(9, "MAIN");
    // Two updates of the same sub-order before the first print ends.
    platform().directDefault = FakeAnswer::hang;
    // The first print is held at the platform while the second call for the same sub-order is
    // made. The second must end by itself without sending another job.
    test::StartedTask<void> first(printReadySlip(context, slip));
    test::StartedTask<void> second(printReadySlip(context, slip));
    ASSERT_TRUE(test::waitUntil([&] { return second.done() && platform().direct.size() == 1; }, 10s));
    // The held job now ends without having printed. As nobody attends the print, that leads to a
    // warning and not to the print dialog.
    platform().releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return first.done(); }, 10s));
    EXPECT_EQ(platform().direct.size(), 1u);
    EXPECT_TRUE(platform().dialogs.empty());
    EXPECT_EQ(flashTitles(), QStringList{"Driver slip not printed"});

    // No usable printer: a warning with a Print action.
    platform().directDefault = FakeAnswer::yes;
    // The last value turns the default printer off while keeping it stored, so an unattended print
    // has nowhere to go.
    test::waitFor(settings->save({"Counter", "counter", "usb", false}));
    run(printReadySlip(context, mainOrder(std::nullopt, std::nullopt)));
    // This looks for the title among others, since the earlier warning may still be on screen.
    ASSERT_TRUE(flashTitles().contains("Not printed — no printer set"));
    EXPECT_EQ(platform().direct.size(), 1u);

    // Switched off, or a store pickup: nothing.
    test::waitFor(ReadySlipPrint::set(false));
    // Store pickup is covered by the decision table below; here the same sub-order is refused
    // because the switch is off.
    run(printReadySlip(context, slip));
    EXPECT_EQ(platform().direct.size(), 1u);
}

// The rules are plain functions of their arguments, so this test needs neither the back-end nor
// the platform.
TEST(ReadySlips, TheDecisionTable)
{
    auto pickup = std::make_shared<OrderEntity>();
    MainOrderDetails details;
    details.shippingMethod = QStringLiteral("Store Pickup");
    // The details are copied into the order, so changing the shipping method below leaves the
    // pickup order as it is.
    pickup->details = details;
    auto delivery = std::make_shared<OrderEntity>();
    details.shippingMethod = QStringLiteral("Home Delivery");
    delivery->details = details;
    auto sub = std::make_shared<OrderEntity>();
    sub->type = OrderType::subOrder;
    sub->details = SubOrderDetails{};
    // The pickup row proves nothing unless the text is recognised as a store pickup, so the test
    // stops here if it is not.
    ASSERT_TRUE(pickup->isStorePickUp());
    struct Case {
        bool on;
        OrderRef order;
        bool unattended;
        ReadySlip decision;
    };
    // The switch is tested against a printable order, and pickup against a working printer, so
    // each row has one reason for its result. A missing unattended printer gives noPrinter rather
    // than skip, which is what leads to the warning.
    for (const Case& c : std::vector<Case>{{false, delivery, true, ReadySlip::skip},
                                           {true, pickup, true, ReadySlip::skip},
                                           {true, delivery, false, ReadySlip::noPrinter},
                                           {true, delivery, true, ReadySlip::print},
                                           {true, sub, true, ReadySlip::print}}) {
        EXPECT_EQ(readySlipFor(c.on, *c.order, c.unattended), c.decision);
    }
    // An order without a source code counts as prepared elsewhere, so it does not fall to this
    // device's default printer.
    EXPECT_TRUE(preparedElsewhere(std::nullopt, "MAIN"));
    EXPECT_FALSE(preparedElsewhere(QStringLiteral("MAIN"), "MAIN"));
    EXPECT_TRUE(printsWaybill(true, PaperFormat::a4, true, false));
    // The last flag rules out an A4 waybill but not an 80 mm one, which agrees with the first
    // test, where an unattended A4 order prints its ticket.
    EXPECT_FALSE(printsWaybill(true, PaperFormat::a4, true, true));
    EXPECT_TRUE(printsWaybill(true, PaperFormat::receipt80mm, true, true));
    // Either of the two other flags being false is enough to rule out the waybill.
    EXPECT_FALSE(printsWaybill(true, PaperFormat::a4, false, false));
    EXPECT_FALSE(printsWaybill(false, PaperFormat::a4, true, false));
}

} // namespace
} // namespace zarvo
