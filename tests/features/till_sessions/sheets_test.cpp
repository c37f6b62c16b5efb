// The open page and the close summary as a cashier uses them: the open
// form's checks before anything is sent, the back-end's refusals over
// HTTPS (a 409 read as the renewal only while a renewal blocks), and the
// Daily Sales button printing one X-report however often it is pressed.

#include "core/sync/sync_fixture.h"

#include "features/point_of_sale/application/close_session_flow.h"
#include "features/point_of_sale/application/pos_session_gate_bloc.h"
#include "features/point_of_sale/data/pos_session_remote_data_source.h"
#include "features/point_of_sale/view/close_session_modal.h"
#include "features/point_of_sale/view/close_session_summary_page.h"
#include "features/point_of_sale/view/open_session_modal.h"
#include "features/point_of_sale/view/x_report_pdf_service.h"
#include "support/backend/till_sessions.h"
#include "support/fakes/recording_printing.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/inputs/app_input.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;
namespace st = PosSessionGateStates;

class SheetsTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        remote = std::make_shared<PosSessionRemoteDataSource>(client);
        gate = makeHolder<PosSessionGateBloc>(PosSessionGateBloc::OnOpened{}, remote,
                                              std::shared_ptr<AppDatabase>(&db(), [](AppDatabase*) {}));
    }
    void TearDown() override
    {
        gate.reset();
        SyncTest::TearDown();
    }
    std::unique_ptr<OpenSessionBody> openPage(bool renewalBlocks = false)
    {
        OpenSessionServices services;
        services.now = [] { return QDateTime::currentDateTime(); };
        services.renewalBlocksNewSessions = [renewalBlocks] { return renewalBlocks; };
        services.deviceName = [] { return QStringLiteral("Front counter till 1"); };
        services.openTill = [] {};
        return std::make_unique<OpenSessionBody>(gate, std::move(services));
    }
    static void fill(OpenSessionBody& page, const char* employee, const char* pin, const char* cash)
    {
        page.employeeInput()->setText(QString::fromLatin1(employee));
        page.pinInput()->setText(QString::fromLatin1(pin));
        page.cashInput()->setText(QString::fromLatin1(cash));
    }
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
        page->submit();
        EXPECT_EQ(!page->employeeError().isEmpty(), c.employeeError);
        EXPECT_EQ(!page->pinError().isEmpty(), c.pinError);
        EXPECT_EQ(!page->cashError().isEmpty(), c.cashError);
        EXPECT_FALSE(page->isSubmitting());
    }
    drainEvents();
    EXPECT_EQ(opensSent(), 0);

    // All read: one open, with the float's halalas.
    const std::unique_ptr<OpenSessionBody> page = openPage();
    fill(*page, "1001", "1234", "250.75");
    page->submit();
    page->submit();
    ASSERT_TRUE(waitUntil([&] { return page->isOpened(); }));
    EXPECT_EQ(opensSent(), 1);
    EXPECT_TRUE(backend->lastRequest()->body.contains("\"opening_cash_amount\":250.75"));
}

TEST_F(SheetsTest, ARefusedOpenShowsTheBackendsTextOrTheRenewalOnlyWhileARenewalBlocks)
{
    {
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
        ASSERT_TRUE(waitUntil([&] { return !page->isSubmitting(); }));
        EXPECT_EQ(page->serverError(), c.shown);
        EXPECT_FALSE(page->isOpened());
        // What was typed stays for another try.
        EXPECT_EQ(page->cashInput()->text(), QStringLiteral("100"));
    }
}

TEST_F(SheetsTest, DailySalesPrintsOneXReportHoweverOftenItIsPressedWhileOneIsOnItsWay)
{
    RecordingPrintingScope printer;
    HeldAnswers building;
    int builds = 0;
    CloseSessionData figures;
    figures.sessionId = 512;
    figures.openingCashAmount = Halalas(25075);
    CloseSessionDraft draft;
    CloseSessionSummaryPage::Inputs inputs;
    inputs.figures = std::make_shared<CloseSessionFigures>(figures);
    inputs.blockingCount = [](QObject*, std::function<void(const qint64&)> onValue) { onValue(0); };
    inputs.heldSaleCount = [](QObject*, std::function<void(const qint64&)> onValue) { onValue(0); };
    inputs.refusedSales = [](QObject*, std::function<void(const std::vector<RefusedSignedSale>&)> onValue) {
        onValue({});
    };
    inputs.xReportPdf = [&](QString, CloseSessionData data) -> QCoro::Task<QByteArray> {
        ++builds;
        co_await building.wait();
        XReportData report;
        report.sessionId = data.sessionId;
        report.openingCash = data.openingCashAmount;
        co_return XReportPdfService().write(report);
    };
    inputs.print = [](QByteArray pdf, QString job) -> QCoro::Task<void> {
        co_await PlatformPlugins::instance().printing->printPdf(std::move(pdf), std::move(job));
    };
    CloseSessionSummaryPage page(std::move(inputs), draft);
    page.generateXReport();
    EXPECT_TRUE(page.isReportBusy());
    page.generateXReport();
    page.generateXReport();
    building.release();
    ASSERT_TRUE(waitUntil([&] { return !page.isReportBusy(); }));
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(printer.printing->jobs, QStringList{QStringLiteral("X_Report_POS_512")});
    ASSERT_EQ(printer.printing->documents.size(), 1);
    EXPECT_TRUE(printer.printing->documents[0].startsWith("%PDF"));
    // Once it is out, the button prints again.
    page.generateXReport();
    building.release();
    ASSERT_TRUE(waitUntil([&] { return printer.printing->jobs.size() == 2; }));
}

} // namespace
} // namespace zarvo
