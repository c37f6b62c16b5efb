// The print button over HTTPS to the development back-end: a PDF reaches
// the print dialog's stand-in; a missing document, a body that is no PDF, an
// oversize body, a stalled answer, a plain-http address and another host's
// address print nothing and show nothing, and the button is ready again.

#include "core/env/env.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_document_fetcher.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "../kit_fixture.h"

#include "support/backend/backend_fixture.h"
#include "support/backend/print_media.h"
#include "support/fakes/recording_printing.h"
#include "support/wait_for.h"

#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// Each test presses real buttons in a window while the print dialog is replaced by a recorder, so
// a test reads the outcome from the recorder and from the requests the back-end received.
class PdfPrint : public test::BackendTest {
protected:
    void SetUp() override
    {
        // The base runs first because the next line already uses `backend`.
        BackendTest::SetUp();
        devbackend::addPrintMedia(backend->store(), PdfPrintAction::kMaxBytes);
        // A signed-in user: its token must still never travel with a document.
        HttpClientManager::instance().setUserToken(validToken());
    }
    // The name is joined without a leading slash: "print/missing.pdf" becomes
    // /media/print/missing.pdf on the demo tenant's host.
    QString media(const QString& name) const { return "https://demo." + Env::tenant_host_suffex() + "/media/" + name; }
    // Zero means that an address was refused before anything was sent; requests for other paths
    // are not counted.
    int mediaRequests() const
    {
        int count = 0;
        for (const auto& request : backend->requests()) {
            count += request.path.startsWith("/media/") ? 1 : 0;
        }
        return count;
    }
    // Taps a print button for `url` and waits for the run to end.
    PdfPrintAction* tap(const QString& url, const std::function<void()>& whileBusy = {})
    {
        auto* action = window.add(new PdfPrintAction(url, std::make_shared<HttpDocumentFetcher>()));
        window.show();
        QTest::mouseClick(action, Qt::LeftButton);
        // Without a callback the busy state is not checked, so a run that ends within the click
        // passes too.
        if (whileBusy) {
            EXPECT_TRUE(action->isBusy());
            whileBusy();
        }
        EXPECT_TRUE(test::waitUntil([action] { return !action->isBusy(); }));
        return action;
    }
    // Members are destroyed in reverse order, so the recorder and the window with its buttons go
    // before the clock.
    test::VirtualClock clock;
    test::KitWindow window;
    test::RecordingPrintingScope printer;
};

TEST_F(PdfPrint, APdfFromTheBackEndReachesThePrintDialogWithoutAToken)
{
    // The callback does nothing, but a non-empty one makes tap() check that the button is busy
    // right after the press.
    auto* action = tap(media(devbackend::kPrintReceipt), [] {});
    ASSERT_EQ(printer.printing->documents.size(), 1);
    EXPECT_EQ(printer.printing->documents[0], devbackend::onePagePdf());
    EXPECT_EQ(printer.printing->jobs[0], "receipt.pdf");
    // This must stop the test on failure, since back() below needs a request to read.
    ASSERT_EQ(mediaRequests(), 1);
    EXPECT_TRUE(backend->requests().back().header("authorization").isEmpty());
    // Ready again, and a second press prints again.
    EXPECT_EQ(action->focusPolicy(), Qt::StrongFocus);
    test::drainEvents();
    QTest::mouseClick(action, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([action] { return !action->isBusy(); }));
    EXPECT_EQ(printer.printing->documents.size(), 2);
}

// One way for a print to fail; the values below cover three answers that are rejected and three
// addresses that are never asked for.
struct RefusedCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    QString path; // under the demo tenant's host, or a whole address
    bool reachesBackend;
};

class PrintsNothing : public PdfPrint, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PrintsNothing, EndsQuietlyWithoutPrinting)
{
    const RefusedCase& c = GetParam();
    // A path with "://" is taken as a whole address and used as it stands, so it can name another
    // scheme or host.
    const QString url = c.path.contains("://") ? c.path : media(c.path);
    tap(url);
    EXPECT_TRUE(printer.printing->documents.isEmpty());
    // Only whether a request arrived is compared, not how many.
    EXPECT_EQ(mediaRequests() > 0, c.reachesBackend);
    for (const auto& request : backend->requests()) {
        EXPECT_TRUE(request.header("authorization").isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, PrintsNothing,
    ::testing::Values(RefusedCase{"missing", "print/missing.pdf", true},
                      RefusedCase{"not_a_pdf", devbackend::kPrintNotAPdf, true},
                      RefusedCase{"oversize", devbackend::kPrintOversize, true},
                      RefusedCase{"plain_http", "http://demo.zarvodesk.sa/media/print/receipt.pdf", false},
                      RefusedCase{"foreign_host", "https://files.example.com/media/print/receipt.pdf", false},
                      RefusedCase{"credentials_in_address", "https://user:pw@demo.zarvodesk.sa/media/print/receipt.pdf",
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PdfPrint, AStalledAnswerTimesOutAndPrintsNothing)
{
    // The fault must be in place before the press, and its path must be the one that media()
    // builds for the receipt.
    backend->addFault({.kind = devbackend::Fault::Kind::hang, .method = "GET", .path = "/media/print/receipt.pdf"});
    tap(media(devbackend::kPrintReceipt), [this] {
        // The time limit is passed only once the request is with the back-end, so it is the
        // waiting for an answer that ends the run. A failed ASSERT leaves just this lambda, and
        // tap() still waits for the button.
        ASSERT_TRUE(test::waitUntil([this] { return mediaRequests() == 1; }));
        clock.advance(PdfPrintAction::kTimeout + 1s);
    });
    EXPECT_TRUE(printer.printing->documents.isEmpty());
}

// The check is a static function of the address, so the test needs neither back-end nor window.
TEST(PdfPrintAddresses, OnlyHttpsOnTheBackEndsOwnHostsIsFetched)
{
    struct Case {
        QString url;
        bool allowed;
    };
    // The host must be one label followed by the back-end's domain: "demo" and "central" pass,
    // "a.b" has two labels, and the evil.test host holds the domain in its middle but does not end
    // with it.
    for (const Case& c : {Case{"https://demo.zarvodesk.sa/media/a.pdf", true},
                          Case{"https://central.zarvodesk.sa/media/a.pdf", true},
                          Case{"http://demo.zarvodesk.sa/media/a.pdf", false},
                          Case{"https://demo.zarvodesk.sa.evil.test/a.pdf", false},
                          Case{"https://a.b.zarvodesk.sa/a.pdf", false}, Case{"file:///etc/passwd", false},
                          Case{"", false}}) {
        EXPECT_EQ(HttpDocumentFetcher::isBackEndDocumentUrl(QUrl(c.url)), c.allowed) << c.url.toStdString();
    }
}

} // namespace
} // namespace zarvo
