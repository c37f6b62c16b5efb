// A cashier's shift in the composed program, end to end over the real
// database file, signer, keyring, tender journal, sync engine, print service
// and the HTTPS back-end, on the virtual clock: the demo cashier signs in on
// the sign-in screen of a store terminal whose e-invoicing unit is
// registered, the home page's till entry opens the open-session sheet
// (employee id, PIN, float 500), three barcodes come from a keyboard wedge,
// cash 20 and the card the rest on the scripted reader, the success pane
// prints the sale by itself on the configured printer with its fonts
// embedded, its Arabic text and the QR the ledger stored; the back-end keeps
// the first push but the connection drops before its answer, and while it
// then answers 503 the unsent sale holds the close ("Syncing 1 orders...");
// once it answers, the till sends the sale again under the same key and the
// back-end holds it once; All Orders shows it first as "#<id>", its details'
// tax invoice reads "Accepted"; the close summary's Daily Sales prints the
// X-report with the cash and the card, and the PIN close ends the session and
// leaves the till for the home page.

#include "features/composed_app.h"
#include "fakes/counted_cameras.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/helpers/async.h"
#include "core/payments/card_terminal.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "core/zatca/egs/onboarding_driver.h"
#include "features/landing/view/landing_screen.h"
#include "features/till_returns/domain/find_returnable_sale_use_case.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/till_catalog/application/pos_scanner_bloc.h"
#include "features/till_sessions/view/close_session_pin_page.h"
#include "features/till_sessions/view/close_session_summary_page.h"
#include "features/till_sessions/view/open_session_modal.h"
#include "features/till/view/order_pane.h"
#include "features/till/view/payment_collection_pane.h"
#include "features/till/view/payment_pane.h"
#include "features/till/view/payment_success_pane.h"
#include "features/till/view/pos_order_details_page.h"
#include "features/till/view/pos_order_history_page.h"
#include "features/till/view/pos_shell_page.h"
#include "features/till_catalog/view/camera_scanner_pane.h"
#include "features/till_catalog/view/scanner_pane.h"
#include "features/till/view/tender_tile.h"
#include "features/printing/domain/thermal_printer_service_contract.h"
#include "support/fakes/recording_printing.h"
#include "support/fakes/scripted_card_terminal.h"
#include "support/printing/pdf_tools.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_icon_cards.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/table/app_data_grid.h"
#include "ui/widgets/table/app_data_grid_model.h"
#include "features/landing/domain/landing_routes.h"
#include "features/till/domain/till_routes.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace std::chrono_literals;
using namespace zarvo::test;

class TillJourneyTest : public ComposedAppTest {
protected:
    void beforeCompose() override
    {
        locator.unregister<CardTerminal>();
        locator.registerSingleton<CardTerminal>(terminal);
        // The terminal has no camera: its cashier scans with a keyboard wedge.
        CameraAvailabilityService::install(countedCameras(0));
    }
    void TearDown() override
    {
        CameraAvailabilityService::install(nullptr);
        // The store terminal's unit refreshes on its own: the last refresh
        // ends before the program does.
        if (locator.isRegistered<EgsStatusRefresher>()) {
            waitFor(locator.get<EgsStatusRefresher>()->refresh());
        }
        ComposedAppTest::TearDown();
    }
    // As the base's, with replaced widgets deleted each turn as the program's
    // own event loop deletes them.
    bool until(const std::function<bool()>& condition)
    {
        return untilWithClock([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return condition();
        });
    }
    template <class T>
    T* inModal()
    {
        T* found = nullptr;
        until([&] {
            found = openModal<T>();
            return found && found->isVisible() && ModalRoute::of(found)->phase() == ModalRoute::Phase::open;
        });
        return found;
    }
    // A scanner's burst into whatever holds the focus (else the window):
    // characters 10 ms apart, then Enter.
    void wedge(const QString& code)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : app->window();
        for (const QChar c : code) {
            clock.advance(10ms);
            QTest::sendKeyEvent(QTest::Press, target, Qt::Key(Qt::Key_0 + c.digitValue()), QString(c),
                                Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, target, Qt::Key(Qt::Key_0 + c.digitValue()), QString(c),
                                Qt::NoModifier);
        }
        clock.advance(10ms);
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
    }
    // The e-invoicing unit registered by the real driver, the accountant's
    // OTP entered at the back-end.
    void registerUnit()
    {
        const std::shared_ptr<OnboardingDriver> driver = locator.get<EgsStatusRefresher>()->driverFor(QStringLiteral("demo"));
        OnboardingResult result;
        for (int step = 0; step < 8 && result.stage != OnboardingStage::ready; ++step) {
            // False while no request waits for it.
            backend->einvoicing().enterOtp(QStringLiteral("demo"));
            result = waitFor(driver->step());
        }
        ASSERT_EQ(result.stage, OnboardingStage::ready) << result.toString().toStdString();
    }
    AppDatabase& db() { return *locator.get<AppDatabase>(); }
    QString scalar(const QString& sql, db::SqlArgs args = {})
    {
        const db::QueryResult rows = waitFor(db().select(db::Statement(sql, std::move(args))));
        if (rows.isEmpty() || rows.at(0, 0).isNull()) {
            return {};
        }
        if (rows.at(0, 0).isInteger()) {
            return QString::number(*db::read<qint64>(rows.at(0, 0)));
        }
        return db::read<QString>(rows.at(0, 0)).value_or(QString());
    }
    // Texts without their direction isolates.
    static QStringList plain(QStringList texts)
    {
        for (QString& text : texts) {
            text.remove(QChar(0x2066)).remove(QChar(0x2067)).remove(QChar(0x2068)).remove(QChar(0x2069));
        }
        return texts;
    }
    static std::optional<MoreEntry> menuEntry(PosShellPage* till, const QString& label)
    {
        for (const MoreEntryGroup& group : till->menuGroups()) {
            for (const MoreEntry& entry : group.entries) {
                if (entry.label == label) {
                    return entry;
                }
            }
        }
        return std::nullopt;
    }

    RecordingPrintingScope printing;
    std::shared_ptr<ScriptedCardTerminal> terminal = std::make_shared<ScriptedCardTerminal>();
};

TEST_F(TillJourneyTest, FromTheSignInThroughTheOpenASaleItsReceiptThePushAndTheXReportToThePinClose)
{
    ZARVO_SKIP_WITHOUT_TOOLS(QStringLiteral("pdffonts"), QStringLiteral("pdftotext"), QStringLiteral("pdftoppm"),
                             QStringLiteral("zbarimg"));
    backend->einvoicing().setNow([] { return zarvo::clock().nowUtc(); });
    backend->posSync().putDemoItems();
    const QStringList codes = {QStringLiteral("6281000000011"), QStringLiteral("6281000000028"), QStringLiteral("6281000000035")};

    // The demo cashier signs in on a store terminal with a registered unit
    // and a receipt printer.
    signInByKeyboard(QStringLiteral("cashier@demo.test"));
    ASSERT_TRUE(until([this] { return router->location() == resolvePath(LandingRoutes::landing); })) << router->location().toStdString();
    bindStoreTerminal();
    ASSERT_TRUE(until([this] {
        const AppSessionSnapshotPtr now = locator.get<AppSessionBloc>()->state().snapshot;
        return now && now->deviceMode == DeviceMode::store && page<LandingScreen>() && !view->isTransitioning()
               && page<LandingScreen>()->moduleNamed(QStringLiteral("Point of Sale"));
    }));
    registerUnit();
    printing.printing->printers = {{.url = QStringLiteral("counter"), .name = QStringLiteral("Counter roll"), .isDefault = true}};
    waitFor(locator.get<ThermalPrinterServiceContract>()->saveConfig(
        {QStringLiteral("Counter roll"), QStringLiteral("counter"), QStringLiteral("system"), true}));
    ASSERT_TRUE(until([&] { return waitFor(db().catalogDao().findItemByBarcode(codes.back(), {})).has_value(); }))
        << "the demo catalogue reached the device";

    // The home page's till entry opens the open-session sheet.
    QTest::mouseClick(page<LandingScreen>()->moduleNamed(QStringLiteral("Point of Sale")), Qt::LeftButton);
    OpenSessionBody* open = inModal<OpenSessionBody>();
    ASSERT_NE(open, nullptr);
    open->employeeInput()->setText(QStringLiteral("1001"));
    open->pinInput()->setText(QStringLiteral("1234"));
    open->cashInput()->setText(QStringLiteral("500"));
    open->submitButton()->click();
    PosShellPage* till = nullptr;
    ASSERT_TRUE(until([&] {
        till = page<PosShellPage>();
        return till && !view->isTransitioning() && openModal<OpenSessionBody>() == nullptr;
    })) << router->location().toStdString();
    EXPECT_EQ(router->location(), resolvePath(TillRoutes::posLanding));
    const std::optional<PosSession> session = waitFor(db().sessionDao().getActiveSession());
    ASSERT_TRUE(session);
    EXPECT_EQ(backend->tillSessions().session(session->id).value_or(Json())["status"], "open");

    // Without a camera the scanner view opens on the till itself, no camera
    // page over it. Three bursts follow.
    till->toggleScanner();
    ASSERT_TRUE(until([&] { return qobject_cast<ScannerOverlay*>(till->mainPane()) != nullptr && till->orderPane(); }));
    EXPECT_EQ(page<PosShellPage>(), till) << router->location().toStdString();
    EXPECT_EQ(page<CameraScannerPane>(), nullptr);
    // Each code is looked up before the next comes, past the scanner's
    // cooldown. (The scanner view's order pane shows the selected line only.)
    const std::shared_ptr<PosOrdersBloc> sale = locator.get<PosOrdersBloc>();
    for (int n = 1; n <= int(codes.size()); ++n) {
        wedge(codes[n - 1]);
        ASSERT_TRUE(until([&] { return sale->state().hasTabs() && sale->state().activeTab().lineCount() == n; }))
            << n << sale->state().toString().toStdString();
        clock.advance(PosScannerBloc::kCooldown);
    }

    // Cash 20, the card the rest.
    ASSERT_NE(till->orderPane()->checkoutButton(), nullptr);
    till->orderPane()->checkoutButton()->click();
    ASSERT_TRUE(until([&] { return till->paymentPane() && till->paymentPane()->configurationLoaded(); }));
    PaymentPane* pay = till->paymentPane();
    ASSERT_NE(pay->cashTile(), nullptr);
    ASSERT_NE(pay->cardTile(), nullptr) << "the session offers the card";
    pay->cashTile()->activate();
    drainEvents();
    pay->keypad()->press(QStringLiteral("2"));
    drainEvents();
    pay->keypad()->press(QStringLiteral("0"));
    drainEvents();
    pay->cardTile()->activate();
    drainEvents();
    // The first push is kept but its answer lost; the next ones fail.
    const QString pushPath = QStringLiteral("/api/pos/sync/orders");
    backend->addFault(devbackend::Fault{.kind = devbackend::Fault::Kind::commitThenDrop, .method = QStringLiteral("POST"),
                                        .path = pushPath});
    backend->addFault(devbackend::Fault{.method = QStringLiteral("POST"), .path = pushPath, .status = 503, .times = -1});
    pay->validateButton()->click();
    ASSERT_TRUE(until([&] { return till->collectionPane() && till->collectionPane()->stepKind() == QLatin1String("cash"); }))
        << till->bodyKind().toStdString() << " " << flashes().join(u'|').toStdString();
    ASSERT_NE(till->collectionPane()->stepButton(QStringLiteral("cashConfirm")), nullptr);
    till->collectionPane()->stepButton(QStringLiteral("cashConfirm"))->click();
    ASSERT_TRUE(until([&] { return till->collectionPane() && till->collectionPane()->stepKind() == QLatin1String("success"); }));
    EXPECT_EQ(terminal->calls.filter(QStringLiteral("charge ")).size(), 1);
    const QString reference = scalar(QStringLiteral("SELECT reference_number FROM orders WHERE status = 'completed'"));
    ASSERT_FALSE(reference.isEmpty());

    // With a printer set up the success pane prints by itself: one job, the
    // bundled fonts embedded, the Arabic names, and the QR the ledger stored.
    ASSERT_TRUE(till->collectionPane()->successPane()->isVisible());
    ASSERT_TRUE(until([&] { return !printing.printing->documents.isEmpty(); })) << "nothing printed by itself";
    drainEvents();
    ASSERT_EQ(printing.printing->documents.size(), 1);
    EXPECT_TRUE(flashes().contains(QStringLiteral("Print Receipt"))) << flashes().join(u'|').toStdString();
    const QString receipt = pdf::keep(QStringLiteral("till-journey-receipt"), printing.printing->documents.back());
    for (const pdf::Font& font : pdf::fonts(receipt)) {
        EXPECT_TRUE(font.embedded) << font.name.toStdString();
        EXPECT_TRUE(font.name.startsWith(QStringLiteral("Almarai")) || font.name.startsWith(QStringLiteral("Poppins")))
            << font.name.toStdString();
    }
    const QString receiptText = pdf::logical(pdf::text(receipt));
    EXPECT_TRUE(receiptText.contains(QStringLiteral("Simplified Tax Invoice"))) << receiptText.toStdString();
    EXPECT_TRUE(receiptText.contains(QStringLiteral("قهوة عربية"))) << receiptText.toStdString();
    // The sale is the ledger's only document.
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM zatca_documents")), QStringLiteral("1"));
    const QString storedQr = scalar(QStringLiteral("SELECT qr_tlv_base64 FROM zatca_documents"));
    ASSERT_FALSE(storedQr.isEmpty());
    EXPECT_EQ(pdf::qrCodes(receipt), QStringList{storedQr});

    // The back-end holds the sale, the till does not know it: the sale still
    // holds the close while the pushes fail.
    ASSERT_TRUE(until([&] { return backend->countRequests(pushPath) >= 2; }));
    EXPECT_EQ(backend->posSync().orderCount(), 1);
    ASSERT_TRUE(until([&] { return menuEntry(till, QStringLiteral("Return a sale")).has_value(); }));
    menuEntry(till, QStringLiteral("Close Session"))->onTap();
    CloseSessionSummaryPage* held = inModal<CloseSessionSummaryPage>();
    ASSERT_NE(held, nullptr);
    QTest::keyClicks(held->cashInput()->lineEdit(), QStringLiteral("0"));
    ASSERT_TRUE(until([&] { return plain(held->bannerTexts()).contains(QStringLiteral("Syncing 1 orders...")); }))
        << held->bannerTexts().join(u'|').toStdString();
    EXPECT_FALSE(held->canClose());
    EXPECT_FALSE(held->closeButton()->isTappable());
    AppModal::dismiss(held);
    ASSERT_TRUE(until([&] { return openModal<CloseSessionSummaryPage>() == nullptr; }));

    // The fault clears: the push goes by itself, every send under one key,
    // and the back-end still holds the sale once.
    backend->clearFaults();
    ASSERT_TRUE(until([&] { return scalar(QStringLiteral("SELECT COUNT(*) FROM outbox_ops")) == u"0"; }));
    QByteArrayList keys;
    for (const devbackend::RecordedRequest& request : backend->requests()) {
        if (request.path == pushPath) {
            keys << request.header("idempotency-key");
        }
    }
    ASSERT_GE(keys.size(), 3);
    EXPECT_FALSE(keys.front().isEmpty());
    EXPECT_EQ(keys.count(keys.front()), keys.size()) << keys.join(' ').toStdString();
    EXPECT_EQ(backend->posSync().orderCount(), 1);
    EXPECT_EQ(backend->posSync().appliesOf(QString::fromLatin1(keys.front())), 1);
    const qint64 backendId = backend->posSync().orders()[0]["id"].get<qint64>();

    // The menu's All Orders shows the sale first under its back-end id, and
    // its details read the e-invoice accepted.
    menuEntry(till, QStringLiteral("All Orders"))->onTap();
    PosOrderHistoryPage* history = nullptr;
    ASSERT_TRUE(until([&] {
        history = page<PosOrderHistoryPage>();
        return history && !history->rows().empty();
    }));
    EXPECT_EQ(history->rows().front().order.referenceNumber, reference);
    ASSERT_TRUE(until([&] { return history->rowTitle(history->rows().front()) == u'#' + QString::number(backendId); }))
        << history->rowTitle(history->rows().front()).toStdString();
    EXPECT_EQ(history->rowStatus(history->rows().front()), QStringLiteral("Completed"));
    // The wide window's table shows the id the sale was given after its row
    // was first built.
    history->setView(PosOrderHistoryPage::kTableView);
    ASSERT_TRUE(history->showsTable());
    ASSERT_TRUE(until([&] {
        return history->table()->model()->rowCount() > 0
               && history->table()->model()->shownRow(0).value(QStringLiteral("orderId")).toString()
                      == QString::number(backendId);
    }));
    // Its details open beside the table.
    history->openRow(0);
    PosOrderDetailsPage* details = nullptr;
    ASSERT_TRUE(until([&] {
        details = history->shownDetails();
        return details && details->rowTexts().contains(QStringLiteral("Server status Accepted"));
    })) << (details ? details->rowTexts().join(u'|').toStdString() : router->location().toStdString());
    EXPECT_TRUE(details->rowTexts().contains(QStringLiteral("Order ID ") + QString::number(backendId)))
        << details->rowTexts().join(u'|').toStdString();

    // The session the till opened through its own open route is the one the
    // returns lookup comes under: the pushed sale is found, made on this till.
    const Result<ReturnableSale> returnable =
        waitFor((*locator.get<FindReturnableSaleUseCase>())(*SaleQuery::parse(reference)));
    ASSERT_TRUE(returnable.isSuccess()) << returnable.failure().toString().toStdString();
    EXPECT_EQ(returnable.value().referenceNumber, reference);
    EXPECT_EQ(returnable.value().soldHere, std::optional<bool>(true));

    // Back on the till, the menu's close: Daily Sales prints the X-report
    // with the cash and the card.
    fireAndForget(router->go(resolvePath(TillRoutes::posLanding)));
    ASSERT_TRUE(until([&] {
        till = page<PosShellPage>();
        return till && !view->isTransitioning();
    }));
    menuEntry(till, QStringLiteral("Close Session"))->onTap();
    CloseSessionSummaryPage* summary = inModal<CloseSessionSummaryPage>();
    ASSERT_NE(summary, nullptr);
    const qsizetype jobs = printing.printing->jobs.size();
    summary->dailySalesButton()->click();
    ASSERT_TRUE(until([&] { return printing.printing->jobs.size() > jobs && !summary->isReportBusy(); }));
    ASSERT_EQ(printing.printing->jobs.size(), jobs + 1);
    EXPECT_EQ(printing.printing->jobs.back(), QStringLiteral("X_Report_POS_") + QString::number(session->id));
    const QString report = pdf::text(pdf::keep(QStringLiteral("till-journey-x-report"), printing.printing->documents.back()));
    EXPECT_TRUE(report.contains(QStringLiteral("20.00"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("45.68"))) << report.toStdString();

    // The counted drawer matches; the PIN close ends the session.
    QTest::keyClicks(summary->cashInput()->lineEdit(), QStringLiteral("520"));
    ASSERT_TRUE(until([&] { return summary->canClose(); })) << summary->bannerTexts().join(u'|').toStdString();
    summary->closeButton()->click();
    CloseSessionPinPage* pin = inModal<CloseSessionPinPage>();
    ASSERT_NE(pin, nullptr);
    QTest::keyClicks(pin->employeeInput()->lineEdit(), QStringLiteral("1001"));
    QTest::keyClicks(pin->pinInput()->lineEdit(), QStringLiteral("1234"));
    pin->closeButton()->click();
    ASSERT_TRUE(until([&] {
        return router->location() == resolvePath(LandingRoutes::landing) && page<LandingScreen>() && !view->isTransitioning();
    })) << router->location().toStdString() << " " << pin->pinError().toStdString();
    EXPECT_EQ(backend->tillSessions().session(session->id).value_or(Json())["status"], "closed");
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/pos/close/session")), 1);
    EXPECT_FALSE(waitFor(db().sessionDao().getActiveSession()));
    // The home's till entry now asks for a new session instead of the till.
    QTest::mouseClick(page<LandingScreen>()->moduleNamed(QStringLiteral("Point of Sale")), Qt::LeftButton);
    EXPECT_NE(inModal<OpenSessionBody>(), nullptr);
    EXPECT_EQ(page<PosShellPage>(), nullptr);
}

} // namespace
} // namespace zarvo
