// The open page and the close summary as a cashier uses them: the open
// form's checks before anything is sent, the back-end's refusals over
// HTTPS (a 409 read as the renewal only while a renewal blocks), and the
// Daily Sales button printing one X-report however often it is pressed.

#include "core/sync/sync_fixture.h"

#include "features/till_sessions/application/close_session_flow.h"
#include "features/till_sessions/application/pos_session_gate_bloc.h"
#include "features/till_sessions/data/pos_session_remote_data_source.h"
#include "features/till_sessions/view/close_session_modal.h"
#include "features/till_sessions/view/close_session_summary_page.h"
#include "features/till_sessions/view/open_session_modal.h"
#include "features/till/view/refusal_notices.h"
#include "features/till_sessions/view/x_report_pdf_service.h"
#include "support/backend/till_sessions.h"
#include "support/fakes/recording_printing.h"
#include "../till/support/shown_texts.h"
#include "ui/layout/scopes.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/modal_host.h"
#include "features/till_sessions/view/close_session_pin_page.h"
#include "ui/widgets/inputs/app_input.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/tables/pos/order_tenders_table.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;
namespace st = PosSessionGateStates;

// Builds the pages over a real gate, database and back-end. The counts that decide whether a close
// is held can come from the database, through database(), or from fixed streams, so a test can
// make one count fail while the other stays at 0.
class SheetsTest : public SyncTest {
protected:
    // The close's counts over this test's database file.
    [[nodiscard]] CloseSessionFlow database()
    {
        // There is no sync engine here, so this flow is for watching the counts. The tests that
        // open the whole sheet build theirs with engine().
        return CloseSessionFlow(std::shared_ptr<AppDatabase>(&db(), [](AppDatabase*) {}), remote, nullptr);
    }
    // A count that answers 0 as soon as it is watched and does not fail, for the side of the
    // summary a test is not about.
    static FallibleStream<qint64> noneCounted()
    {
        return [](QObject*, std::function<void(const qint64&)> onValue, auto) { onValue(0); };
    }
    // The summary of session 512 over the given counts, with no refused sale.
    static CloseSessionSummaryPage::Inputs summaryOf(FallibleStream<qint64> blocking, FallibleStream<qint64> held)
    {
        // Only the session's id is set; the other figures keep their defaults.
        CloseSessionData figures;
        figures.sessionId = 512;
        CloseSessionSummaryPage::Inputs inputs;
        inputs.figures = std::make_shared<CloseSessionFigures>(figures);
        inputs.blockingCount = std::move(blocking);
        inputs.heldSaleCount = std::move(held);
        inputs.refusedSales = [](QObject*, std::function<void(const std::vector<RefusedSignedSale>&)> onValue) { onValue({}); };
        return inputs;
    }

    void SetUp() override
    {
        SyncTest::SetUp();
        remote = std::make_shared<PosSessionRemoteDataSource>(client);
        // No opened callback and no step for a card terminal: a close here ends with the back-end
        // and the local row.
        gate = makeHolder<PosSessionGateBloc>(PosSessionGateBloc::OnOpened{}, remote,
                                              std::shared_ptr<AppDatabase>(&db(), [](AppDatabase*) {}));
    }
    void TearDown() override
    {
        // Before the base class, since the gate borrows the database and the client from it.
        gate.reset();
        SyncTest::TearDown();
    }
    // A page over the shared gate, so a session opened through one page is still open for the
    // next. The renewal flag is copied into the callback and stays fixed for the page's life.
    // Opening the till does nothing here, which leaves the page standing for the test to inspect.
    std::unique_ptr<OpenSessionBody> openPage(bool renewalBlocks = false)
    {
        OpenSessionServices services;
        services.now = [] { return QDateTime::currentDateTime(); };
        services.renewalBlocksNewSessions = [renewalBlocks] { return renewalBlocks; };
        services.deviceName = [] { return QStringLiteral("Front counter till 1"); };
        services.openTill = [] {};
        return std::make_unique<OpenSessionBody>(gate, std::move(services));
    }
    // Sets the texts and does not submit. The values go in as typed, so a test can pass ones that
    // the form has to refuse.
    static void fill(OpenSessionBody& page, const char* employee, const char* pin, const char* cash)
    {
        page.employeeInput()->setText(QString::fromLatin1(employee));
        page.pinInput()->setText(QString::fromLatin1(pin));
        page.cashInput()->setText(QString::fromLatin1(cash));
    }
    // Counts every open recorded in the test, refused ones included.
    int opensSent() const
    {
        return int(std::count_if(backend->requests().begin(), backend->requests().end(),
                                 [&](const devbackend::RecordedRequest& r) { return r.path == routes.open; }));
    }

    const devbackend::TillSessions::Routes routes;
    std::shared_ptr<PosSessionRemoteDataSource> remote;
    std::shared_ptr<PosSessionGateBloc> gate;
};

TEST_F(SheetsTest, TheOpenFormShowsEveryFieldsErrorAtOnceAndSendsNothingUntilAllRead)
{
    struct Case {
        const char* employee;
        const char* pin;
        const char* cash;
        bool employeeError;
        bool pinError;
        bool cashError;
    };
    // Each row has at least one field that fails, so none of them may send anything. The second
    // fails on a letter in the id and on a PIN of three digits. The last one's 250.75 is a good
    // amount, so its PIN is the single error shown.
    const Case cases[] = {
        {"", "", "", true, true, true},
        {"10a1", "123", "", true, true, true},
        {"1001", "1234", "", false, false, true},
        {"1001", "1234", "-5", false, false, true},
        {"1001", "12", "250.75", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.employee) + "/" + c.pin + "/" + c.cash);
        const std::unique_ptr<OpenSessionBody> page = openPage();
        fill(*page, c.employee, c.pin, c.cash);
        // The checks run inside submit(), so the errors can be read on the next line without
        // waiting.
        page->submit();
        EXPECT_EQ(!page->employeeError().isEmpty(), c.employeeError);
        EXPECT_EQ(!page->pinError().isEmpty(), c.pinError);
        EXPECT_EQ(!page->cashError().isEmpty(), c.cashError);
        EXPECT_FALSE(page->isSubmitting());
    }
    // A request sent by mistake gets the time to reach the back-end before the count is read.
    drainEvents();
    EXPECT_EQ(opensSent(), 0);

    // All read: one open, with the float's halalas.
    const std::unique_ptr<OpenSessionBody> page = openPage();
    fill(*page, "1001", "1234", "250.75");
    page->submit();
    // The second press comes while the first open is still on its way and must not send another.
    page->submit();
    ASSERT_TRUE(waitUntil([&] { return page->isOpened(); }));
    EXPECT_EQ(opensSent(), 1);
    EXPECT_TRUE(backend->lastRequest()->body.contains("\"opening_cash_amount\":250.75"));
}

TEST_F(SheetsTest, ARefusedOpenShowsTheBackendsTextOrTheRenewalOnlyWhileARenewalBlocks)
{
    {
        // Leaves a session open on the back-end, which is what makes a later open with the right
        // PIN a 409. The block ends this page before the others are built.
        const std::unique_ptr<OpenSessionBody> page = openPage();
        fill(*page, "1001", "1234", "100");
        page->submit();
        ASSERT_TRUE(waitUntil([&] { return page->isOpened(); }));
    }
    struct Case {
        bool renewalBlocks;
        const char* pin;
        QString shown;
    };
    // The first two rows get the same 409 and differ in the renewal flag alone, so the flag
    // decides the text. In the third a renewal blocks as well, but the refusal is about the PIN
    // and keeps its own words.
    const Case cases[] = {
        {false, "1234", QStringLiteral("This device already has an open session")},
        {true, "1234", QStringLiteral("The certificate is being renewed. You can open a session once it finishes.")},
        // Only a 409 reads as the renewal.
        {true, "9999", QStringLiteral("Wrong employee ID or PIN")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        const std::unique_ptr<OpenSessionBody> page = openPage(c.renewalBlocks);
        fill(*page, "1001", c.pin, "100");
        page->submit();
        // Waits for the refusal to come back; the page counts as submitting from the press until
        // then.
        ASSERT_TRUE(waitUntil([&] { return !page->isSubmitting(); }));
        EXPECT_EQ(page->serverError(), c.shown);
        EXPECT_FALSE(page->isOpened());
        // What was typed stays for another try.
        EXPECT_EQ(page->cashInput()->text(), QStringLiteral("100"));
    }
}

TEST_F(SheetsTest, DailySalesPrintsOneXReportHoweverOftenItIsPressedWhileOneIsOnItsWay)
{
    // Stands in for the platform's printing while it lives, so the jobs are recorded and can be
    // compared.
    RecordingPrintingScope printer;
    // Holds the report's building until release() is called, so the extra presses are sure to land
    // while one is under way.
    HeldAnswers building;
    int builds = 0;
    CloseSessionData figures;
    figures.sessionId = 512;
    figures.openingCashAmount = Halalas(25075);
    CloseSessionDraft draft;
    CloseSessionSummaryPage::Inputs inputs;
    inputs.figures = std::make_shared<CloseSessionFigures>(figures);
    inputs.blockingCount = [](QObject*, std::function<void(const qint64&)> onValue, auto) { onValue(0); };
    inputs.heldSaleCount = [](QObject*, std::function<void(const qint64&)> onValue, auto) { onValue(0); };
    inputs.refusedSales = [](QObject*, std::function<void(const std::vector<RefusedSignedSale>&)> onValue) {
        onValue({});
    };
    // Counts before it waits, so a build that was started and is still held is counted too. It
    // refers to the test's locals, which are declared before the page and so outlive it.
    inputs.xReportPdf = [&](QString, CloseSessionData data) -> QCoro::Task<QByteArray> {
        ++builds;
        co_await building.wait();
        XReportData report;
        report.sessionId = data.sessionId;
        report.openingCash = data.openingCashAmount;
        // The real writer makes the document, which is why the test can check for a PDF's opening
        // bytes further down.
        co_return XReportPdfService().write(report);
    };
    inputs.print = [](QByteArray pdf, QString job) -> QCoro::Task<void> {
        co_await PlatformPlugins::instance().printing->printPdf(std::move(pdf), std::move(job));
    };
    CloseSessionSummaryPage page(std::move(inputs), draft);
    page.generateXReport();
    // The page is busy as soon as the call returns. That is what the two presses after it run
    // into.
    EXPECT_TRUE(page.isReportBusy());
    page.generateXReport();
    page.generateXReport();
    building.release();
    ASSERT_TRUE(waitUntil([&] { return !page.isReportBusy(); }));
    EXPECT_EQ(builds, 1);
    // The job's name ends in the session id from the figures, 512.
    EXPECT_EQ(printer.printing->jobs, QStringList{QStringLiteral("X_Report_POS_512")});
    ASSERT_EQ(printer.printing->documents.size(), 1);
    EXPECT_TRUE(printer.printing->documents[0].startsWith("%PDF"));
    // Once it is out, the button prints again.
    page.generateXReport();
    building.release();
    ASSERT_TRUE(waitUntil([&] { return printer.printing->jobs.size() == 2; }));
}

TEST_F(SheetsTest, TheCloseIsASheetBelow920AndADialogFromItAndBackFromThePinPageKeepsTheCountAndTheNote)
{
    // The lambda adds the event and waits for it inside the ASSERT. Since it returns a value, the
    // check within it has to be an EXPECT. The float is 500.00.
    ASSERT_TRUE(std::holds_alternative<st::HasSession>([&] {
        gate->add(PosSessionGateEvents::RegisterSession{1001, QStringLiteral("1234"), Halalas(50000), QString(), gate->nextRequest()});
        EXPECT_TRUE(waitUntil([&] { return std::holds_alternative<st::HasSession>(gate->state()); }));
        return gate->state();
    }()));
    // A setting for the whole process, not for this window, so it is put back at the end of the
    // test. With it the sheet's phases do not depend on how long an animation runs.
    AppMotion::setAnimationsDisabled(true);
    QWidget window;
    ModalHost::install(&window, true);
    window.show();
    CloseSessionServices services;
    services.flow = std::make_shared<CloseSessionFlow>(std::shared_ptr<AppDatabase>(&db(), [](AppDatabase*) {}), remote,
                                                       std::shared_ptr<SyncEngine>(&engine(), [](SyncEngine*) {}));
    struct Case {
        int width;
        ModalRouteKind kind;
    };
    // 919 and 920 are the two sides of the breakpoint, one pixel apart. The session stays open
    // between them, since neither round sends a close.
    for (const Case& c : {Case{919, ModalRouteKind::bottomSheet}, Case{920, ModalRouteKind::dialog}}) {
        SCOPED_TRACE(c.width);
        // The resize has to be delivered before the sheet is shown, because the window's width
        // decides which kind of route it becomes.
        window.resize(c.width, 800);
        drainEvents();
        run(CloseSessionModal::show(gate, &window, services));
        ModalRoute* route = CloseSessionModal::openSheet();
        ASSERT_NE(route, nullptr);
        ASSERT_TRUE(waitUntil([&] { return route->phase() == ModalRoute::Phase::open; }));
        EXPECT_EQ(route->kind(), c.kind);
        if (c.kind == ModalRouteKind::dialog) {
            // The dialog keeps its own width whatever the window's is; the sheet below the
            // breakpoint takes the whole of it.
            EXPECT_EQ(route->panel()->width(), 560);
        } else {
            EXPECT_EQ(route->panel()->width(), c.width);
        }
        PagedModal* pages = route->panel()->findChild<PagedModal*>();
        ASSERT_NE(pages, nullptr);
        auto* summary = qobject_cast<CloseSessionSummaryPage*>(pages->currentPage());
        ASSERT_NE(summary, nullptr);

        // Five riyals short, explained; on to the PIN page and back.
        summary->cashInput()->lineEdit()->clear();
        QTest::keyClicks(summary->cashInput()->lineEdit(), QStringLiteral("495"));
        // A count of 495 against a float of 500 is a difference. Closing with one needs both this
        // permission and a note, and canClose() waits for the two.
        summary->setAllowDifference(true);
        QTest::keyClicks(summary->noteInput()->textEdit(), QStringLiteral("Short by five"));
        ASSERT_TRUE(waitUntil([&] { return summary->canClose(); }))
            << summary->pendingCount() << " held " << summary->heldCount() << " cash " << summary->cashInput()->text().toStdString()
            << " note " << summary->noteInput()->text().toStdString() << " allow " << summary->allowDifference();
        summary->closeButton()->click();
        ASSERT_TRUE(waitUntil([&] { return pages->pageIndex() == 1; }));
        auto* pin = qobject_cast<CloseSessionPinPage*>(pages->currentPage());
        ASSERT_NE(pin, nullptr);
        pin->backButton()->click();
        ASSERT_TRUE(waitUntil([&] { return pages->pageIndex() == 0; }));
        // The same summary object is read after the trip to the PIN page: going forward does not
        // destroy it.
        EXPECT_EQ(summary->cashInput()->text(), QStringLiteral("495"));
        EXPECT_EQ(summary->noteInput()->text(), QStringLiteral("Short by five"));
        // The draft belongs to the modal and not to the page, and holds the count in halalas: 495
        // riyals are 49500.
        EXPECT_EQ(CloseSessionModal::draft().closingCash(), Halalas(49500));
        EXPECT_EQ(CloseSessionModal::draft().reason(), QStringLiteral("Short by five"));
        AppModal::dismiss(summary);
        // A sheet on its way out may still be the open one, so either answer will do. The events
        // drained after it let it finish before the next width opens another.
        ASSERT_TRUE(waitUntil([&] { return CloseSessionModal::openSheet() == nullptr || route->isClosing(); }));
        drainEvents();
    }
    AppMotion::setAnimationsDisabled(false);
}

// The close sheet as the real flow opens it, in a dialog-wide window.
struct OpenedClose {
    ModalRoute* route = nullptr;
    PagedModal* pages = nullptr;
    CloseSessionSummaryPage* summary = nullptr;
    CloseSessionPinPage* pin = nullptr;
};

// A dialog-wide window that hosts the sheet, with animations off while it lives.
struct SheetWindow {
    // A shared_ptr runs its deleter even when it holds null, so this acts as a guard that also
    // works when a test leaves early. Members are destroyed in reverse order: declared first, it
    // turns the animations on again after the window has gone.
    const std::shared_ptr<void> motion =
        (AppMotion::setAnimationsDisabled(true), std::shared_ptr<void>(nullptr, [](void*) { AppMotion::setAnimationsDisabled(false); }));
    QWidget window;
    SheetWindow()
    {
        ModalHost::install(&window, true);
        // Above the 920 breakpoint, so the sheet opens as a dialog.
        window.resize(1000, 800);
        window.show();
    }
};

TEST_F(SheetsTest, ThePinPageSendsNoCloseThatTheSummaryWouldHoldAndNewFiguresSendTheCashierBackToThem)
{
    gate->add(PosSessionGateEvents::RegisterSession{1001, QStringLiteral("1234"), Halalas(50000), QString(), gate->nextRequest()});
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<st::HasSession>(gate->state()); }));
    SheetWindow shown;
    QWidget& window = shown.window;
    // The back-end does not answer the first summary: the sheet opens on the
    // device's figures and asks again when the device reports a connection.
    backend->addFault(devbackend::Fault{.kind = devbackend::Fault::Kind::status, .path = routes.summary, .status = 503});
    // Keeps the callback that the sheet hands to its connectivity source, so the test can play the
    // device that comes online.
    std::function<void(const bool&)> reportConnected;
    CloseSessionServices services;
    services.flow = std::make_shared<CloseSessionFlow>(std::shared_ptr<AppDatabase>(&db(), [](AppDatabase*) {}), remote,
                                                       std::shared_ptr<SyncEngine>(&engine(), [](SyncEngine*) {}));
    services.connectivity = [&](QObject*, std::function<void(const bool&)> onValue) { reportConnected = std::move(onValue); };
    run(CloseSessionModal::show(gate, &window, services));
    OpenedClose sheet;
    sheet.route = CloseSessionModal::openSheet();
    ASSERT_NE(sheet.route, nullptr);
    ASSERT_TRUE(waitUntil([&] { return sheet.route->phase() == ModalRoute::Phase::open; }));
    sheet.pages = sheet.route->panel()->findChild<PagedModal*>();
    ASSERT_NE(sheet.pages, nullptr);
    sheet.summary = qobject_cast<CloseSessionSummaryPage*>(sheet.pages->currentPage());
    ASSERT_NE(sheet.summary, nullptr);
    // The refresh is there because the first summary failed; the test waits on it further down.
    ASSERT_TRUE(CloseSessionModal::openRefresh());
    // The draft starts at the cash expected. With a float of 500.00 and no sales, that is the
    // float itself.
    EXPECT_TRUE(CloseSessionModal::draft().closingCash() == Halalas(50000));
    // Called three times, as the cashier is sent back to the summary twice. It waits for
    // canClose() first, looks up the PIN page anew and fills both fields again, so it does not
    // rely on what an earlier visit left. The ASSERT in it leaves the lambda, not the test.
    const auto toPinPage = [&] {
        EXPECT_TRUE(waitUntil([&] { return sheet.summary->canClose(); }));
        sheet.summary->closeButton()->click();
        EXPECT_TRUE(waitUntil([&] { return sheet.pages->pageIndex() == 1; }));
        sheet.pin = qobject_cast<CloseSessionPinPage*>(sheet.pages->currentPage());
        ASSERT_NE(sheet.pin, nullptr);
        sheet.pin->employeeInput()->setText(QStringLiteral("1001"));
        sheet.pin->pinInput()->setText(QStringLiteral("1234"));
        EXPECT_TRUE(sheet.pin->canSubmit());
    };
    const auto closesSent = [&] {
        return std::count_if(backend->requests().begin(), backend->requests().end(),
                             [&](const devbackend::RecordedRequest& r) { return r.path == routes.close; });
    };

    // GIVEN the cashier on the PIN page, WHEN a sale starts being paid for
    // meanwhile, THEN Close sends nothing and shows the summary, which says why.
    toPinPage();
    const qint64 sessionRow = run(db().sessionDao().getActiveSession())->id;
    // A draft order of this session with a pending card payment is what the flow counts as a sale
    // still being paid for.
    addOrder(77, QStringLiteral("sale-77"), QStringLiteral("draft"), sessionRow);
    run(db().insert(OrderTendersCompanion::insert(77, QStringLiteral("Card"), 20.0, QStringLiteral("pending"))));
    // The summary goes on watching the counts from behind the PIN page. The test waits for it to
    // see the sale, or the press below could come before the count.
    ASSERT_TRUE(waitUntil([&] { return sheet.summary->heldCount() == 1; }));
    sheet.pin->submit();
    drainEvents();
    EXPECT_EQ(closesSent(), 0);
    // The held press leaves the PIN page free, so the cashier can come back and try again.
    EXPECT_FALSE(sheet.pin->isSubmitting());
    EXPECT_EQ(sheet.pages->pageIndex(), 0);
    EXPECT_TRUE(sheet.summary->bannerTexts().contains(QStringLiteral("A sale is still being paid for — finish it before closing")));

    // GIVEN the sale finished and the cashier back on the PIN page, WHEN the
    // back-end's figures land, THEN the cashier is shown them before closing.
    sql(QStringLiteral("DELETE FROM order_tenders WHERE order_id = 77"));
    sql(QStringLiteral("DELETE FROM orders WHERE id = 77"));
    toPinPage();
    ASSERT_TRUE(sheet.summary->bannerTexts().contains(
        QStringLiteral("Could not reach the server. These figures come from this device only.")));
    // Calling an empty std::function throws, so the test makes sure that the sheet has subscribed.
    ASSERT_TRUE(reportConnected);
    reportConnected(true);
    // Two things have to come together: the refresh has ended, and the sheet has gone back to the
    // summary by itself, with no press on Back.
    ASSERT_TRUE(waitUntil([&] { return !CloseSessionModal::openRefresh()->isRunning() && sheet.pages->pageIndex() == 0; }));
    EXPECT_FALSE(sheet.summary->bannerTexts().contains(
        QStringLiteral("Could not reach the server. These figures come from this device only.")));
    // New figures move the cashier to the summary but send nothing for them, even with the PIN
    // already typed.
    EXPECT_EQ(closesSent(), 0);

    // Nothing holds it now: the close goes out once.
    toPinPage();
    sheet.pin->submit();
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<st::NoSession>(gate->state()); }));
    // Exactly one over the whole test, so neither the held press nor the refresh let a close slip
    // through earlier.
    EXPECT_EQ(closesSent(), 1);
    ASSERT_TRUE(waitUntil([&] { return CloseSessionModal::openSheet() == nullptr || sheet.route->isClosing(); }));
    drainEvents();
}

// The close the back-end gets is the cashier's own count, to the halala,
// and the note as typed without its surrounding blanks; a note of blanks
// only, or none, goes as null. The float is 500.00 and nothing was sold.
TEST_F(SheetsTest, TheCloseCarriesTheCountedCashToTheHalalaAndTheTrimmedNoteOrNull)
{
    SheetWindow shown;
    QWidget& window = shown.window;
    CloseSessionServices services;
    services.flow = std::make_shared<CloseSessionFlow>(std::shared_ptr<AppDatabase>(&db(), [](AppDatabase*) {}), remote,
                                                       std::shared_ptr<SyncEngine>(&engine(), [](SyncEngine*) {}));
    // The sent values are kept as JSON text and not as numbers, so the comparison covers how the
    // amount is written on the wire.
    struct Case {
        const char* counted;
        const char* note;
        const char* sentCash;    // as it reads on the wire
        const char* sentReason;  // JSON
    };
    // The large amount is 99999999999 halalas, far beyond 32 bits, and must arrive with its last
    // digit. A bare 0 and .05 check that zero is a real count and that the leading digit may be
    // left out. The last two rows match the float of 500.00, so they can close without a note.
    const Case cases[] = {
        {"1234.56", "  Float topped up by the manager \n", "1234.56", R"("Float topped up by the manager")"},
        {"0", "Drawer emptied into the safe", "0.0", R"("Drawer emptied into the safe")"},
        {"999999999.99", "Counted twice", "999999999.99", R"("Counted twice")"},
        {".05", "خمس هللات", "0.05", R"("خمس هللات")"},
        {"500", "", "500.0", "null"},
        {"500.00", "   ", "500.0", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counted);
        // The case before closed its session, so each one opens its own.
        gate->add(PosSessionGateEvents::RegisterSession{1001, QStringLiteral("1234"), Halalas(50000), QString(), gate->nextRequest()});
        ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<st::HasSession>(gate->state()); }));
        // The id differs from case to case and is read while the row exists; the close removes it.
        const qint64 sessionId = run(db().sessionDao().getActiveSession())->id;
        run(CloseSessionModal::show(gate, &window, services));
        ModalRoute* route = CloseSessionModal::openSheet();
        ASSERT_NE(route, nullptr);
        ASSERT_TRUE(waitUntil([&] { return route->phase() == ModalRoute::Phase::open; }));
        PagedModal* pages = route->panel()->findChild<PagedModal*>();
        ASSERT_NE(pages, nullptr);
        auto* summary = qobject_cast<CloseSessionSummaryPage*>(pages->currentPage());
        ASSERT_NE(summary, nullptr);
        summary->cashInput()->lineEdit()->clear();
        // The count goes in key by key, through whatever the field does with typing. The note is
        // set in one go, since one of them holds a line break.
        QTest::keyClicks(summary->cashInput()->lineEdit(), QString::fromUtf8(c.counted));
        summary->setAllowDifference(true);
        summary->noteInput()->setText(QString::fromUtf8(c.note));
        ASSERT_TRUE(waitUntil([&] { return summary->canClose(); }));
        summary->closeButton()->click();
        ASSERT_TRUE(waitUntil([&] { return pages->pageIndex() == 1; }));
        auto* pin = qobject_cast<CloseSessionPinPage*>(pages->currentPage());
        ASSERT_NE(pin, nullptr);
        pin->employeeInput()->setText(QStringLiteral("1001"));
        pin->pinInput()->setText(QStringLiteral("1234"));
        pin->submit();
        ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<st::NoSession>(gate->state()); }));

        // Asked by route, because other requests may have followed the close.
        const std::optional<devbackend::RecordedRequest> close = backend->lastRequestTo(routes.close);
        ASSERT_TRUE(close);
        const Json sent = Json::parse(close->body.toStdString());
        EXPECT_EQ(sent.value("closing_cash_amount", Json()).dump(), c.sentCash);
        // A missing key would read as the text "absent" and not as null, so the last two rows pass
        // only if null was really sent.
        EXPECT_EQ(sent.value("reason_of_cash_difference", Json("absent")).dump(), c.sentReason);
        EXPECT_EQ(sent.value("pos_session_id", Json()), Json(sessionId));
        // The back-end keeps that count as the session's.
        EXPECT_EQ(backend->tillSessions().session(sessionId)->value("actual_cash_amount", Json()).dump(), c.sentCash);
        ASSERT_TRUE(waitUntil([&] { return CloseSessionModal::openSheet() == nullptr || route->isClosing(); }));
        // Lets the old sheet finish before the next case shows one in the same window.
        drainEvents();
    }
}

// The gate's disconnect step throws here, so the session closes while the terminal's part fails.
// The gate ends in NoSession all the same, and the PIN page has to tell the cashier with a flash
// message.
TEST_F(SheetsTest, AClosedSessionWhoseCardTerminalKeptTheCashierSaysSoInTheCashiersLanguage)
{
    // A reader that does not let go of the cashier, for each language.
    gate = makeHolder<PosSessionGateBloc>(PosSessionGateBloc::OnOpened{}, remote,
                                          std::shared_ptr<AppDatabase>(&db(), [](AppDatabase*) {}),
                                          []() -> QCoro::Task<void> { throw std::runtime_error("reader offline"); });
    // Runs its deleter although it holds null, so the application is back in English even when an
    // ASSERT leaves the test early. Later tests compare English texts.
    const std::shared_ptr<void> english(nullptr, [](void*) { ApplicationScopes::setLocale(QLocale(QLocale::English)); });
    struct Case {
        QLocale::Language language;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {QLocale::English, "Session closed",
         "The card terminal may still hold this cashier's session. Restart it before the next card payment."},
        {QLocale::Arabic, "تم إغلاق الجلسة", "قد يظل جهاز الدفع محتفظًا بجلسة هذا الكاشير. أعد تشغيله قبل الدفع التالي بالبطاقة."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        gate->add(PosSessionGateEvents::RegisterSession{1001, QStringLiteral("1234"), Halalas(50000), QString(), gate->nextRequest()});
        ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<st::HasSession>(gate->state()); }));
        QWidget window;
        // Two places hold the language, the application's scope and the window's. Both are set
        // before the page is built.
        ApplicationScopes::setLocale(QLocale(c.language));
        LocaleScope::install(&window, QLocale(c.language));
        window.resize(1000, 800);
        CloseSessionDraft draft;
        // The page stands alone in the window, outside the sheet, so what is shown comes from the
        // page and the gate. The window is its parent and deletes it.
        auto* page = new CloseSessionPinPage(gate, draft, [] {}, &window);
        window.show();
        page->employeeInput()->setText(QStringLiteral("1001"));
        page->pinInput()->setText(QStringLiteral("1234"));
        page->submit();
        ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<st::NoSession>(gate->state()); }));
        // The gate's state can be there before the page has reacted to it, so the message gets its
        // time to appear.
        drainEvents();
        // The close stands: the device holds no session.
        EXPECT_FALSE(run(db().sessionDao().getActiveSession()).has_value());
        QStringList said;
        // Cards from the first language may still be up during the second, so the test looks for
        // its text among all of them and does not expect a single one.
        for (AppFlashCard* card : AppFlash::cards()) {
            said << card->message()->title() + u'|' + card->message()->message();
        }
        // Title and message are joined and compared as one, so a right title over the wrong
        // message does not pass.
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.title) + u'|' + QString::fromUtf8(c.message))) << said.join(u'\n').toStdString();
    }
}

TEST_F(SheetsTest, AFailedCountOfUnsentOrdersSaysSoWithReTryInsteadOfHoldingTheCloseSilently)
{
    CloseSessionDraft draft;
    const CloseSessionFlow flow = database();
    // The count cannot be read.
    sql(QStringLiteral("ALTER TABLE outbox_ops RENAME TO outbox_ops_away"));
    // The table was renamed before the page starts to watch, so the very first read fails. The
    // count of held sales is fixed at 0, which leaves the failed one as the single reason to hold
    // the close.
    CloseSessionSummaryPage page(summaryOf(flow.watchBlockingCount(512), noneCounted()), draft);
    page.resize(700, 900);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.pendingFailure().has_value(); }));
    drainEvents();
    const QStringList banners = page.bannerTexts();
    // Two banners are expected: this one says what could not be checked, the next one gives the
    // failure's own text.
    EXPECT_TRUE(banners.contains(QStringLiteral("Could not check for orders still to be sent, so the session cannot close yet.")))
        << banners.join(u'|').toStdString();
    EXPECT_TRUE(banners.contains(QStringLiteral("Something went wrong!"))) << banners.join(u'|').toStdString();
    ASSERT_NE(page.retryPendingButton(), nullptr);
    EXPECT_EQ(page.retryPendingButton()->text(), QStringLiteral("Re-try"));
    // A count that failed is unknown, not 0, and an unknown count has to hold the close.
    EXPECT_FALSE(page.canClose());

    // A retry while it still fails says so again; once it reads, the close may go on.
    const QPointer<AppActionButton> first = page.retryPendingButton();
    first->click();
    // The first failure still stands right after the click. Waiting for a different button is what
    // shows that a second read was made and failed too.
    ASSERT_TRUE(waitUntil([&] {
        return page.pendingFailure().has_value() && page.retryPendingButton()
               && (first.isNull() || page.retryPendingButton() != first.data());
    }));
    sql(QStringLiteral("ALTER TABLE outbox_ops_away RENAME TO outbox_ops"));
    // Fetched again, because the button pressed before has been replaced.
    page.retryPendingButton()->click();
    // The page gets to 0 on the same subscription to the summary, without being rebuilt: the retry
    // alone makes it read the table that is back.
    ASSERT_TRUE(waitUntil([&] { return page.pendingCount() == 0; }));
    EXPECT_FALSE(page.pendingFailure());
    EXPECT_EQ(page.retryPendingButton(), nullptr);
    EXPECT_TRUE(page.bannerTexts().contains(QStringLiteral("All orders synced")));
    EXPECT_TRUE(page.canClose());
}

// The same for the count of sales still being paid for: a sale whose card
// may be charged must never be let through by a count that failed as 0.
TEST_F(SheetsTest, AFailedCountOfSalesBeingPaidForSaysSoWithReTryAndHoldsTheClose)
{
    CloseSessionDraft draft;
    const CloseSessionFlow flow = database();
    sql(QStringLiteral("ALTER TABLE order_tenders RENAME TO order_tenders_away"));
    // The other way round from the test before: the unsent orders are fixed at 0 and the held
    // sales are read from the table that is away.
    CloseSessionSummaryPage page(summaryOf(noneCounted(), flow.heldSaleCount()), draft);
    page.resize(700, 900);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.heldFailure().has_value(); }));
    drainEvents();
    const QStringList banners = page.bannerTexts();
    EXPECT_TRUE(banners.contains(QStringLiteral("Could not check for sales still being paid for, so the session cannot close yet.")))
        << banners.join(u'|').toStdString();
    ASSERT_NE(page.retryHeldButton(), nullptr);
    EXPECT_EQ(page.retryHeldButton()->text(), QStringLiteral("Re-try"));
    // The two counts fail apart from each other, so a failure of this one offers no retry for the
    // other.
    EXPECT_EQ(page.retryPendingButton(), nullptr);
    EXPECT_FALSE(page.canClose());

    sql(QStringLiteral("ALTER TABLE order_tenders_away RENAME TO order_tenders"));
    page.retryHeldButton()->click();
    ASSERT_TRUE(waitUntil([&] { return page.heldCount() == 0; }));
    EXPECT_FALSE(page.heldFailure());
    EXPECT_EQ(page.retryHeldButton(), nullptr);
    // Once the count reads 0 nothing else holds the close: the draft was not touched and there is
    // no difference to explain.
    EXPECT_TRUE(page.canClose());
}

// A session screen shown while the language changes says everything as the
// same screen opened in the new language does, in both directions: its own
// texts and a refused invoice's card inside it.
TEST_F(SheetsTest, EverySessionScreenFollowsALanguageChangeWhileShown)
{
    CloseSessionDraft draft;
    // Makes new inputs for each screen, since a screen is built several times and takes its inputs
    // over. The one refused invoice puts a card with texts of its own inside the summary.
    const auto summaryInputs = [] {
        CloseSessionData figures;
        figures.sessionId = 512;
        figures.openingCashAmount = Halalas(25075);
        CloseSessionSummaryPage::Inputs inputs;
        inputs.figures = std::make_shared<CloseSessionFigures>(figures);
        inputs.blockingCount = [](QObject*, std::function<void(const qint64&)> onValue, auto) { onValue(0); };
        inputs.heldSaleCount = [](QObject*, std::function<void(const qint64&)> onValue, auto) { onValue(0); };
        inputs.refusedSales = [](QObject*, std::function<void(const std::vector<RefusedSignedSale>&)> onValue) {
            onValue({RefusedSignedSale{.orderId = 7, .invoiceNumber = QStringLiteral("INV-7"), .code = QStringLiteral("BR-KSA-01")}});
        };
        // The card is created for the parent that the page passes in and lives as long as that
        // parent.
        inputs.refusalNotice = [](const RefusedSignedSale& refused, QWidget* parent) -> QWidget* {
            return new SyncRefusalNotice(refused, parent);
        };
        return inputs;
    };
    // open() hands over a bare pointer, which the loop deletes; the open page is released from its
    // unique_ptr for that reason. The expected pairs make sure that the texts are translated at
    // all, which comparing two screens with each other would not show.
    struct Row {
        const char* screen;
        std::function<QWidget*()> open;
        // Texts the screen must say, English and Arabic (the refused card is
        // named by its title, an Arabic one marked right to left).
        std::vector<std::pair<QString, QString>> says;
    };
    // The invoice number sits between Unicode isolate marks, U+2066 and U+2069, which keep its
    // Latin letters and digits in order inside an Arabic sentence. They are part of the text and
    // have to match.
    const Row rows[] = {
        {"the close summary", [&] { return new CloseSessionSummaryPage(summaryInputs(), draft); },
         {{"Close Session", "إغلاق نقطة البيع"},
          {"Cash Count", "العد النقدي"},
          {"All orders synced", "تمت مزامنة جميع الطلبات"},
          {"Daily Sales", "المبيعات اليومية"},
          {"Invoice \u2066INV-7\u2069 was refused by the server", "\u200fرفض الخادم الفاتورة \u2066INV-7\u2069"}}},
        {"the close summary, its count of unsent orders failed",
         [&] {
             CloseSessionSummaryPage::Inputs inputs = summaryInputs();
             // Fails as soon as it is watched, so the page has its error texts and the Re-try
             // button from the start.
             inputs.blockingCount = [](QObject*, auto, std::function<void(const Failure&)> onFailure) {
                 onFailure(Failure::fromException(std::make_exception_ptr(std::runtime_error("no such table"))));
             };
             return new CloseSessionSummaryPage(inputs, draft);
         },
         {{"Could not check for orders still to be sent, so the session cannot close yet.",
           "تعذّر التحقق من الطلبات التي لم تُرسل بعد، لذا لا يمكن إغلاق الجلسة الآن."},
          {"Something went wrong!", "حدث خطأ ما !"},
          {"Re-try", "إعادة المحاولة"}}},
        {"the close PIN page", [&] { return new CloseSessionPinPage(gate, draft, [] {}); },
         {{"Enter PIN to close session", "أدخل الرقم السري لإغلاق الجلسة"}, {"Back", "العودة"}}},
        {"the open page", [&] { return openPage().release(); },
         {{"Open Session", "فتح نقطة البيع"}, {"Opening Cash", "النقد الافتتاحي"}}},
    };
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    window.resize(1000, 900);
    window.show();
    // The application's language changes with the window's, as the settings
    // change both; it is English again after the test.
    const std::shared_ptr<void> english(nullptr, [](void*) { ApplicationScopes::setLocale(QLocale(QLocale::English)); });
    // Changes the application's language, the window's and the layout direction together, then
    // drains the events so that the screens have reacted before their texts are read.
    const auto speak = [&](bool arabic) {
        const QLocale locale(arabic ? QLocale::Arabic : QLocale::English);
        ApplicationScopes::setLocale(locale);
        LocaleScope::install(&window, locale);
        window.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        drainEvents();
    };
    // Adding the screen to the column makes it a child of the window, and through that it comes
    // under the window's language.
    const auto open = [&](const Row& row) {
        QWidget* screen = row.open();
        column->addWidget(screen);
        drainEvents();
        return screen;
    };
    for (const Row& row : rows) {
        // Both directions are needed: a text that is set once when the screen is built would be
        // right in one language and stay behind in the other.
        for (const bool toArabic : {true, false}) {
            SCOPED_TRACE(std::string(row.screen) + (toArabic ? ", English to Arabic" : ", Arabic to English"));
            // Speaks the opposite language first, so the screen is built in one and has to change
            // to the other while shown.
            speak(!toArabic);
            QWidget* screen = open(row);
            speak(toArabic);
            const QStringList switched = shownTexts(screen);
            // An empty result means that every expected text was found; otherwise it says what was
            // missing, which the failure then prints.
            EXPECT_EQ(wordedIn(switched, row.says, toArabic).toStdString(), "");
            // The switched screen goes before the new one is opened, so the two are not in the
            // window at the same time. Qt takes a deleted widget out of its parent and its layout.
            delete screen;
            screen = open(row);
            const QStringList opened = shownTexts(screen);
            delete screen;
            // Two empty lists would count as equal, so a screen that shows no text at all has to
            // fail here.
            EXPECT_FALSE(opened.isEmpty());
            // The screen opened in the new language is the measure, so a text missing from the
            // pairs above is still caught when it does not follow the change.
            EXPECT_EQ(differences(switched, opened).toStdString(), "");
        }
    }
}

} // namespace
} // namespace zarvo
