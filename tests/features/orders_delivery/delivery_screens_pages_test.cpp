// The delivery pages at work over the development back-end: the proof of
// delivery's photo checks and the files it keeps or deletes, the scan page
// over a keyboard-wedge scanner, the wallet's two shapes and its scroll
// rule, the hand-over dialog and page acting only while on top, a held
// order's read-only details in both languages, and the details and on-site
// pages closing on their own entry's removal only.

#include "delivery_screens_fixture.h"
#include "delivery_json.h"
#include "support/log_capture.h"
#include "support/pointer_drag.h"
#include "support/test_dirs.h"
#include "support/virtual_clock.h"

#include "core/scanner/scan_arbiter.h"
#include "features/orders_delivery/data/delivery_wire.h"
#include "features/orders_delivery/view/delivery_details_page.h"
#include "features/orders_delivery/view/delivery_detail_sections.h"
#include "features/orders_delivery/view/delivery_on_site_page.h"
#include "features/orders_delivery/view/delivery_overlays.h"
#include "features/orders_delivery/view/delivery_wallet.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/app_pull_to_refresh.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_label.h"
#include "ui/layout/scopes.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QtEndian>

namespace zarvo {
namespace {

using namespace delivery;
using namespace std::chrono_literals;
using test::DeliveryScreensTest;

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QByteArray jpegBytes(int padding = 0)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes + QByteArray(padding, '\0'); // decoders stop at the end marker
}

quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// A PNG whose header announces width × height (its pixels never come).
QByteArray pngHeader(quint32 width, quint32 height)
{
    QByteArray ihdr("IHDR");
    char be[4];
    qToBigEndian(width, be);
    ihdr.append(be, 4);
    qToBigEndian(height, be);
    ihdr.append(be, 4);
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    QByteArray out("\x89PNG\r\n\x1A\n", 8);
    const auto chunk = [&](const QByteArray& typeAndData) {
        qToBigEndian(quint32(typeAndData.size() - 4), be);
        out.append(be, 4);
        out.append(typeAndData);
        qToBigEndian(crc32(typeAndData), be);
        out.append(be, 4);
    };
    chunk(ihdr);
    chunk(QByteArray("IDAT"));
    chunk(QByteArray("IEND"));
    return out;
}

// A scanner's burst into the focused widget: characters 10 ms apart, then Enter.
void wedge(test::VirtualClock& clock, const QString& code)
{
    for (const QChar c : code) {
        clock.advance(10ms);
        const Qt::Key key = c.isDigit() ? Qt::Key(Qt::Key_0 + c.digitValue()) : Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, static_cast<QWidget*>(nullptr), key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, static_cast<QWidget*>(nullptr), key, QString(c), Qt::NoModifier);
    }
    clock.advance(10ms);
    QTest::sendKeyEvent(QTest::Press, static_cast<QWidget*>(nullptr), Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, static_cast<QWidget*>(nullptr), Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
}

TEST_F(DeliveryScreensTest, TheProofOfDeliveryRefusesWhatItCannotShowAndKeepsAPickedFile)
{
    startHolder();
    test::TempDir dir;
    auto* pod = place(new ProofOfDeliveryContent(bloc->state().heldSub(1052), deps()));
    EXPECT_FALSE(pod->sendButton()->isTappable()); // no photo yet

    struct Refusal {
        const char* name;
        QByteArray bytes;
        bool ours;
        const char* error;
    };
    const QByteArray gif("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14);
    for (const Refusal& r : {Refusal{"animation.jpg", gif, false, "Only JPEG or PNG photos can be sent"},
                             Refusal{"empty.jpg", QByteArray(), true, "The photo is empty or cannot be read"},
                             Refusal{"huge.png", pngHeader(8000, 5125), true, "The photo is too large"}}) { // 41 MP
        const QString path = writeFile(dir.filePath(QString::fromLatin1(r.name)), r.bytes);
        camera->queuePhoto(path, r.ours);
        const int asked = camera->asked;
        pod->takePicture();
        ASSERT_TRUE(test::waitUntil([&] { return camera->asked == asked + 1 && pod->errorText() == QString::fromLatin1(r.error); }))
            << r.name << ": " << pod->errorText().toStdString();
        EXPECT_FALSE(pod->photo().has_value()) << r.name;
        EXPECT_FALSE(pod->sendButton()->isTappable()) << r.name;
        EXPECT_EQ(QFile::exists(path), !r.ours) << r.name; // our refused capture is deleted, a picked file never
    }

    // A camera that fails: the driver is told, the log keeps the platform's words.
    {
        test::LogCapture log;
        camera->queueFailure();
        pod->takePicture();
        ASSERT_TRUE(test::waitUntil([&] {
            for (AppFlashCard* card : AppFlash::cards()) {
                if (card->message()->title() == QStringLiteral("The camera could not take a photo")) {
                    return true;
                }
            }
            return false;
        }));
        EXPECT_FALSE(pod->photo().has_value());
        EXPECT_EQ(log.count(QStringLiteral("The camera could not take a photo: the camera could not be opened")), 1);
    }

    // A retake replaces our first capture (deleted); a discard drops the photo.
    const QString first = writeFile(dir.filePath(QStringLiteral("first.jpg")), jpegBytes());
    const QString second = writeFile(dir.filePath(QStringLiteral("second.jpg")), jpegBytes());
    camera->queuePhoto(first, true);
    pod->takePicture();
    ASSERT_TRUE(test::waitUntil([&] { return pod->photo().has_value(); }));
    EXPECT_TRUE(pod->errorText().isEmpty());
    EXPECT_TRUE(pod->sendButton()->isTappable());
    camera->queuePhoto(second, true);
    pod->takePicture();
    ASSERT_TRUE(test::waitUntil([&] { return pod->photo() && pod->photo()->path == second; }));
    EXPECT_FALSE(QFile::exists(first));
    pod->discard();
    EXPECT_FALSE(pod->photo().has_value());
    EXPECT_FALSE(QFile::exists(second));

    // A picked photo over the back-end's limit: its 413 is shown, the file stays.
    const QString big = writeFile(dir.filePath(QStringLiteral("big.jpg")), jpegBytes(int(DriverDesk::kMaxPhotoBytes)));
    camera->queuePhoto(big, false);
    pod->takePicture();
    ASSERT_TRUE(test::waitUntil([&] { return pod->photo().has_value(); }));
    pod->send();
    ASSERT_TRUE(test::waitUntil([&] { return pod->errorText() == QLatin1String("The photo is too large"); }));
    EXPECT_TRUE(QFile::exists(big));
    pod->discard();
    EXPECT_TRUE(QFile::exists(big));

    // A picked photo that goes: the section is delivered with its bytes, the file stays.
    const QByteArray bytes = jpegBytes();
    const QString picked = writeFile(dir.filePath(QStringLiteral("picked.jpg")), bytes);
    camera->queuePhoto(picked, false);
    pod->takePicture();
    ASSERT_TRUE(test::waitUntil([&] { return pod->photo() && pod->photo()->path == picked; }));
    pod->send();
    pod->send();
    ASSERT_TRUE(test::waitUntil([&] { return operationsOn("/api/driver/sub/upload/pod", QStringLiteral("sub:1052")) == 1; }));
    test::drainEvents();
    EXPECT_EQ(backend->driverDesk().proofPhoto(1052), bytes);
    EXPECT_TRUE(QFile::exists(picked));
    EXPECT_EQ(requestsTo("/api/driver/sub/upload/pod"), 2); // the 413 and this one
}

TEST_F(DeliveryScreensTest, OurCaptureGoesOnceItsModalClosedMidCaptureOrMidUploadAndAPickedFileStays)
{
    startHolder();
    test::TempDir dir;
    struct Case {
        const char* name;
        bool ours;
        bool midCapture; // closed with the camera still open, else with the upload out
    };
    for (const Case& c : {Case{"captured.jpg", true, false}, Case{"picked.jpg", false, false},
                          Case{"late-capture.jpg", true, true}, Case{"late-pick.jpg", false, true}}) {
        auto* pod = place(new ProofOfDeliveryContent(bloc->state().heldSub(1052), deps()));
        const QString path = writeFile(dir.filePath(QString::fromLatin1(c.name)), jpegBytes());
        const int uploads = requestsTo("/api/driver/sub/upload/pod");
        if (c.midCapture) {
            const auto release = camera->queueHeldPhoto(path, c.ours);
            pod->takePicture();
            ASSERT_TRUE(test::waitUntil([&] { return camera->shots.empty(); })) << c.name;
            delete pod; // the camera hands the photo back after this
            release->fire();
            test::drainEvents();
            EXPECT_EQ(requestsTo("/api/driver/sub/upload/pod"), uploads) << c.name;
        } else {
            camera->queuePhoto(path, c.ours);
            pod->takePicture();
            ASSERT_TRUE(test::waitUntil([&] { return pod->photo().has_value(); })) << c.name;
            hold("/api/driver/sub/upload/pod");
            pod->send();
            ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; })) << c.name;
            delete pod; // the modal closes while the upload is out
            backend->releaseHeld();
            ASSERT_TRUE(test::waitUntil([&] { return bloc->state().action.isSettled(); })) << c.name;
            test::drainEvents();
        }
        EXPECT_EQ(QFile::exists(path), !c.ours) << c.name;
        bloc->add(DeliveryEvents::ReInitialize{});
    }
}

TEST_F(DeliveryScreensTest, EveryScreenUnlocksWhenItsRequestIsRefusedForWantOfASessionThatMayDeliver)
{
    startHolder();
    test::TempDir dir;
    auto* collect = place(new CollectPaymentForm(order(DriverDesk::kCodOnTheWay), deps()));
    auto* pod = place(new ProofOfDeliveryContent(bloc->state().heldSub(1052), deps()));
    camera->queuePhoto(writeFile(dir.filePath(QStringLiteral("proof.jpg")), jpegBytes()), false);
    pod->takePicture();
    ASSERT_TRUE(test::waitUntil([&] { return pod->photo().has_value(); }));
    auto* scan = place(new ScanOrderPage(deps(), false));
    auto* transfer = place(new TransferWalletPage(deps()));

    driverSession->deliver = false; // the session ends its right to deliver
    collect->choice()->option(CustomerPaymentMethod::cash)->activate();
    collect->submit();
    pod->send();
    scan->onScan(QStringLiteral("ORDER-1001"));
    transfer->submit(QStringLiteral("COLLECT-DEMO"));
    test::drainEvents();
    EXPECT_FALSE(collect->isBusy());
    EXPECT_TRUE(collect->confirmButton()->isTappable());
    EXPECT_EQ(pod->errorText(), QStringLiteral("This device may not deliver orders now"));
    EXPECT_TRUE(pod->sendButton()->isTappable());
    EXPECT_TRUE(test::waitUntil([&] { return !scan->isBusy(); })); // the next code is taken
    for (const char* path : {"/api/location/order/mark/as/paid", "/api/driver/sub/upload/pod", "/api/driver/order/scan",
                             "/api/driver/wallet/collect"}) {
        EXPECT_EQ(requestsTo(path), 0) << path;
    }

    // Allowed again, the same screens send at once: nothing stayed locked.
    driverSession->deliver = true;
    transfer->submit(QStringLiteral("COLLECT-DEMO"));
    collect->submit();
    ASSERT_TRUE(test::waitUntil([&] {
        return requestsTo("/api/driver/wallet/collect") == 1 && requestsTo("/api/location/order/mark/as/paid") == 1;
    }));
}

TEST_F(DeliveryScreensTest, TheWalletsPullToRefreshSpinsUntilTheListHasSettled)
{
    startHolder();
    resizeWindow(1200);
    auto* page = place(new WalletPage(deps()));
    ASSERT_TRUE(test::waitUntil([&] { return page->isWide() && bloc->state().wallet.transactions.isLoaded(); }));
    auto* pull = page->findChild<AppPullToRefresh*>();
    ASSERT_NE(pull, nullptr);
    hold("/api/driver/wallet");
    pull->refresh();
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    test::drainEvents();
    EXPECT_TRUE(pull->isRefreshing()); // its answer is still out
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return !pull->isRefreshing(); }));
    EXPECT_TRUE(bloc->state().wallet.transactions.isLoaded());
}

TEST_F(DeliveryScreensTest, TheScanPageTakesOneCodeAtATimeFromTheScanner)
{
    test::VirtualClock clock;
    startHolder();
    auto* page = place(new ScanOrderPage(deps(), false));
    page->setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return page->arbiter() != nullptr; }));
    test::drainEvents();

    wedge(clock, QStringLiteral("ORDER-1001"));
    ASSERT_TRUE(test::waitUntil([&] { return page->isBusy(); }));
    ASSERT_TRUE(test::waitUntil([&] { return operationsOn("/api/driver/order/scan", QStringLiteral("scan:ORDER-1001")) == 1; }));
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().action.isSettled(); }));
    // A second code within the second after the outcome is dropped.
    clock.advance(300ms);
    wedge(clock, QStringLiteral("SUBORDER-1051"));
    test::drainEvents();
    EXPECT_EQ(requestsTo("/api/driver/sub/pickup"), 0);
    clock.advance(1s);
    ASSERT_TRUE(test::waitUntil([&] { return !page->isBusy(); }));
    // Then the next is taken: a ready section of the driver's own is picked up.
    wedge(clock, QStringLiteral("SUBORDER-1051"));
    ASSERT_TRUE(test::waitUntil([&] { return operationsOn("/api/driver/sub/pickup", QStringLiteral("scan:SUBORDER-1051")) == 1; }));
    EXPECT_FALSE(trail.contains(QStringLiteral("pop"))); // many scans in a row: the page stays
}

TEST_F(DeliveryScreensTest, TheScanPageForOneOrderGoesBackAfterItsScan)
{
    test::VirtualClock clock;
    startHolder();
    auto* page = place(new ScanOrderPage(deps(), true));
    page->setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return page->arbiter() != nullptr; }));
    test::drainEvents();
    wedge(clock, QStringLiteral("ORDER-1001"));
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().action.isSettled() && page->isBusy(); }));
    clock.advance(1s);
    ASSERT_TRUE(test::waitUntil([&] { return trail.contains(QStringLiteral("pop")); }));
    EXPECT_EQ(trail.count(QStringLiteral("pop")), 1);
}

// Signed in, with the session's rights still being read (a loaded till takes
// long over it), the scan page is already open: a code scanned then waits
// for the session and goes once it arrives; one whose session never comes
// is refused in time and the page takes the next code.
TEST_F(DeliveryScreensTest, AScanWhileTheSessionIsStillBeingSetUpWaitsForItAndIsSentOnce)
{
    test::VirtualClock clock;
    driverSession->settled = false;
    bloc = makeHolder<OrdersDeliveryBloc>(DeliveryUseCases::over(orders, wallet), driverSession,
                                          std::make_shared<DeliveryRealtimeService>());
    auto* page = place(new ScanOrderPage(deps(), false));
    page->setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return page->arbiter() != nullptr; }));
    test::drainEvents();

    wedge(clock, QStringLiteral("ORDER-1001"));
    ASSERT_TRUE(test::waitUntil([&] { return page->isBusy(); }));
    auto* transfer = place(new TransferWalletPage(deps())); // the collector's code, scanned as early
    transfer->submit(QStringLiteral("COLLECT-DEMO"));
    test::drainEvents();
    EXPECT_EQ(requestsTo("/api/driver/order/scan"), 0); // not before its session
    EXPECT_EQ(requestsTo("/api/driver/wallet/collect"), 0);
    EXPECT_NE(bloc->state().action.kind, OperationFlow::Kind::failure);
    EXPECT_FALSE(bloc->state().wallet.transferError.has_value());
    driverSession->settled = true;
    driverSession->listener->onSessionReset(true);
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().action.isSettled(); }));
    EXPECT_EQ(bloc->state().action.kind, OperationFlow::Kind::loaded);
    EXPECT_EQ(operationsOn("/api/driver/order/scan", QStringLiteral("scan:ORDER-1001")), 1);
    ASSERT_TRUE(test::waitUntil([&] { return operationsOn("/api/driver/wallet/collect", QStringLiteral("wallet")) == 1; }));
    delete transfer;
    test::drainEvents();
    clock.advance(1s);
    ASSERT_TRUE(test::waitUntil([&] { return !page->isBusy(); }));

    // Signed out, then in again with a session that never reaches the holder.
    driverSession->listener->onSessionReset(false);
    clock.advance(3s);
    wedge(clock, QStringLiteral("ORDER-1002"));
    ASSERT_TRUE(test::waitUntil([&] { return page->isBusy(); }));
    clock.advance(OrdersDeliveryBloc::kSessionWait);
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().action.kind == OperationFlow::Kind::failure; }));
    clock.advance(1s);
    EXPECT_TRUE(test::waitUntil([&] { return !page->isBusy(); }));
    EXPECT_EQ(requestsTo("/api/driver/order/scan"), 1);
}

TEST_F(DeliveryScreensTest, TheWalletListsCardsBelow920AndATableFromIt)
{
    test::VirtualClock clock;
    startHolder();
    resizeWindow(919);
    auto* page = place(new WalletPage(deps()));
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().wallet.transactions.asLoaded() != nullptr; }));
    EXPECT_FALSE(page->isWide());
    ASSERT_NE(page->cards(), nullptr);
    const int pages = requestsTo("/api/driver/wallet");

    // Near the end: one load half a second later, none for a small move.
    page->onScrolled(940, 1000); // below 95 %
    clock.advance(600ms);
    test::drainEvents();
    EXPECT_EQ(requestsTo("/api/driver/wallet"), pages);
    page->onScrolled(960, 1000);
    clock.advance(400ms);
    test::drainEvents();
    EXPECT_EQ(requestsTo("/api/driver/wallet"), pages);
    page->onScrolled(1000, 1000); // within 85 px of the last trigger: no second load
    clock.advance(200ms);
    ASSERT_TRUE(test::waitUntil([&] { return requestsTo("/api/driver/wallet") == pages + 1; }));
    clock.advance(600ms);
    test::drainEvents();
    EXPECT_EQ(requestsTo("/api/driver/wallet"), pages + 1);
    page->onScrolled(1950, 2000); // the longer list's end
    clock.advance(500ms);
    ASSERT_TRUE(test::waitUntil([&] { return requestsTo("/api/driver/wallet") == pages + 2; }));

    resizeWindow(920);
    ASSERT_TRUE(test::waitUntil([&] { return page->isWide(); }));
    EXPECT_EQ(page->cards(), nullptr);
    ASSERT_NE(page->pagesFooter(), nullptr);
    EXPECT_EQ(page->tableRows(), DriverDesk::kWalletPageSize);

    // A page turn refills the one painted table: nothing is built again.
    auto* table = page->historyTable();
    ASSERT_NE(table, nullptr);
    const QStringList first = table->rowTexts(0);
    page->nextPage();
    test::drainEvents();
    EXPECT_EQ(page->historyTable(), table);
    EXPECT_EQ(page->pageWindow().page(), 2);
    EXPECT_NE(table->rowTexts(0), first);
    page->goToPage(1);
    test::drainEvents();
    EXPECT_EQ(table->rowTexts(0), first);
}

TEST_F(DeliveryScreensTest, TheWalletLoadsAgainOnceTheSessionItWasResetFromHasSettled)
{
    startHolder();
    std::function<void()> sessionMoved;
    DeliveryScreenDeps d = deps();
    d.watchSession = [&sessionMoved](std::function<void()> changed) {
        sessionMoved = std::move(changed);
        return Subscription([&sessionMoved] { sessionMoved = nullptr; });
    };
    auto* page = place(new WalletPage(d));
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().wallet.transactions.isLoaded() && !bloc->walletLoadPending(); }));
    const int loads = requestsTo("/api/driver/wallet");

    // Reset while the new session is still being set up: the list goes back
    // to idle and nothing may be asked yet.
    driverSession->settled = false;
    driverSession->listener->onSessionReset(true);
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().wallet.transactions.isIdle(); }));
    test::drainEvents();
    EXPECT_EQ(requestsTo("/api/driver/wallet"), loads);

    // Settled: the page hears the session move on and loads the list itself.
    driverSession->settled = true;
    ASSERT_TRUE(sessionMoved);
    sessionMoved();
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().wallet.transactions.isLoaded(); }));
    EXPECT_EQ(requestsTo("/api/driver/wallet"), loads + 1);

    // The page gone, the session is no longer watched.
    delete page;
    EXPECT_FALSE(sessionMoved);
}

TEST_F(DeliveryScreensTest, TheHandOverDialogTrimsLocksAndClosesOnlyWhileOnTop)
{
    startHolder();
    ASSERT_TRUE(operationsOn("/api/location/order/mark/as/paid", QStringLiteral("order:1002")) == 0);
    resizeWindow(1200);
    auto* page = place(new WalletPage(deps()));
    ASSERT_TRUE(test::waitUntil([&] { return page->isWide(); }));
    page->openTransfer();
    auto* dialog = inModal<WalletTransferDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->transferButton()->isTappable());

    hold("/api/driver/wallet/collect");
    dialog->codeInput()->setText(QStringLiteral("  COLLECT-DEMO  "));
    EXPECT_TRUE(dialog->transferButton()->isTappable());
    dialog->submit();
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    dialog->submit(); // locked while the hand-over runs
    EXPECT_FALSE(dialog->transferButton()->isTappable());

    // Another modal on top: the outcome does not close the dialog under it.
    auto* note = new QWidget;
    AppModal::openDialog(dialog, note, DialogOptions{});
    ASSERT_EQ(openModals(), 2);
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().wallet.transferResp.has_value(); }));
    test::drainEvents();
    EXPECT_NE(inModal<WalletTransferDialog>(), nullptr); // still open, under the note and the success modal
    EXPECT_EQ(backend->driverDesk().operationsOn(QStringLiteral("/api/driver/wallet/collect"), QStringLiteral("wallet")), 1);
    EXPECT_EQ(requestsTo("/api/driver/wallet/collect"), 1);
    EXPECT_EQ(page->successModals(), 1);
    // Its hand-over is done: neither a press nor a scan sends it again.
    dialog->codeInput()->setText(QStringLiteral("COLLECT-DEMO"));
    EXPECT_FALSE(dialog->transferButton()->isTappable());
    dialog->submit();
    test::drainEvents();
    EXPECT_EQ(requestsTo("/api/driver/wallet/collect"), 1);
}

TEST_F(DeliveryScreensTest, TheHandOverIsReachedAndSentByKeyboardAndItsControlsAreNamed)
{
    startHolder();
    resizeWindow(1200);
    auto* page = place(new WalletPage(deps()));
    ASSERT_TRUE(test::waitUntil([&] { return page->isWide() && page->historyTable() != nullptr; }));
    EXPECT_EQ(page->transferButton()->accessibleName(), QStringLiteral("Transfer"));
    EXPECT_EQ(page->historyTable()->accessibleName(), QStringLiteral("Transactions History"));
    // Each row read out as shown, its amount with the currency at the reading end.
    const QStringList firstRow = page->historyTable()->rowTexts(0);
    EXPECT_EQ(page->historyTable()->accessibleDescription().section(u'\n', 0, 0),
              firstRow.mid(0, 3).join(QStringLiteral(", ")) + QStringLiteral(", \u2066") + firstRow.at(3) + QStringLiteral("\u2069 SAR"));

    // Enter on the page's Transfer opens the dialog; Escape closes it unsent.
    QTest::keyClick(page->transferButton(), Qt::Key_Return);
    test::drainEvents();
    ASSERT_NE(inModal<WalletTransferDialog>(), nullptr);
    QTest::keyClick(inModal<WalletTransferDialog>()->codeInput()->lineEdit(), Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([&] { return openModals() == 0; }));
    EXPECT_EQ(requestsTo("/api/driver/wallet/collect"), 0);

    // Typed, Tab reaches Transfer; Enter in the field sends the code once.
    QTest::keyClick(page->transferButton(), Qt::Key_Space);
    test::drainEvents();
    auto* dialog = inModal<WalletTransferDialog>();
    ASSERT_NE(dialog, nullptr);
    QLineEdit* field = dialog->codeInput()->lineEdit();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("COLLECT-DEMO"));
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(QApplication::focusWidget() == dialog->transferButton()
                || dialog->transferButton()->isAncestorOf(QApplication::focusWidget()))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Return); // the second Enter lands while the first is on its way
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().wallet.transferResp.has_value(); }));
    test::drainEvents();
    EXPECT_EQ(requestsTo("/api/driver/wallet/collect"), 1);
}

TEST_F(DeliveryScreensTest, TheHandOverPageGoesBackOnSuccessOnlyWhenOnTop)
{
    startHolder();
    auto* page = place(new TransferWalletPage(deps()));
    onTop = false;
    page->submit(QStringLiteral(" COLLECT-DEMO "));
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().wallet.transferResp.has_value(); }));
    test::drainEvents();
    EXPECT_FALSE(trail.contains(QStringLiteral("pop")));

    // Done under another route: a second scan sends nothing.
    page->submit(QStringLiteral("COLLECT-DEMO"));
    test::drainEvents();
    EXPECT_FALSE(page->manualButton()->isTappable());
    EXPECT_EQ(requestsTo("/api/driver/wallet/collect"), 1);

    // On top again, the page goes back at the holder's next change.
    onTop = true;
    bloc->add(DeliveryEvents::LoadWallet{});
    ASSERT_TRUE(test::waitUntil([&] { return trail.contains(QStringLiteral("pop")); }));
    EXPECT_EQ(backend->driverDesk().operationsOn(QStringLiteral("/api/driver/wallet/collect"), QStringLiteral("wallet")), 1);
}

TEST_F(DeliveryScreensTest, AHeldOrderShowsItsDetailsWithoutActions)
{
    startHolder();
    auto* page = place(new OrderDetailsPage(deps(), OrderDetailsPageArgs{order(DriverDesk::kHeldIssue), nullptr}));
    EXPECT_EQ(page->actionBar(), nullptr);
    EXPECT_EQ(page->sections(), nullptr);
    EXPECT_NE(page->findChild<OrderWithoutActionDetails*>(), nullptr);
    EXPECT_EQ(page->title(), QStringLiteral("Order #ORD-1007"));
}

// The wallet is pulled to refresh by a drag on its history, the cards that
// fill a compact window as well as the wide table's column, only from the
// history's top.
TEST_F(DeliveryScreensTest, TheWalletIsPulledToRefreshByADragOnItsHistoryFromTheTop)
{
    startHolder();
    struct Case {
        const char* name;
        int width;
        bool scrolled; // the history moved down from its top first
        bool refreshes;
    };
    for (const Case& c : {Case{"compact, at the top", 600, false, true}, Case{"compact, scrolled", 600, true, false},
                          Case{"wide, at the top", 1200, false, true}}) {
        SCOPED_TRACE(c.name);
        resizeWindow(c.width);
        auto* page = place(new WalletPage(deps()));
        ASSERT_TRUE(test::waitUntil([&] {
            return page->isWide() == (c.width >= 920) && bloc->state().wallet.transactions.isLoaded() && !bloc->walletLoadPending();
        }));
        test::drainEvents();
        // What the driver drags: the cards below 920, the table's column from it.
        QAbstractScrollArea* history = nullptr;
        if (page->isWide()) {
            for (QWidget* w = page->historyTable(); w && !history; w = w->parentWidget()) {
                history = qobject_cast<QAbstractScrollArea*>(w);
            }
        } else {
            history = page->cards()->listView();
        }
        ASSERT_NE(history, nullptr);
        ASSERT_TRUE(history->isVisible());
        QScrollBar* bar = history->verticalScrollBar();
        bar->setValue(c.scrolled ? std::min(bar->maximum(), 240) : 0);
        ASSERT_TRUE(!c.scrolled || bar->value() > 0) << "the history is too short to scroll";
        const int before = requestsTo("/api/driver/wallet");
        test::dragDown(history->viewport(), 240);
        if (c.refreshes) {
            EXPECT_TRUE(test::waitUntil([&] { return requestsTo("/api/driver/wallet") == before + 1; }));
        } else {
            test::drainEvents();
            EXPECT_EQ(requestsTo("/api/driver/wallet"), before);
        }
        ASSERT_TRUE(test::waitUntil([&] { return bloc->state().wallet.transactions.isLoaded() && !bloc->walletLoadPending(); }));
        delete page;
    }
}


// What a held order's read-only view tells the driver, in each language: an
// order stopped by an issue shows that issue and no delivery info; a
// delivered one its note, its payment collected by whom and each of its two
// payments (the card's with its last digits); neither has steps to take.
TEST_F(DeliveryScreensTest, AHeldOrdersDetailsTellHowItEndedAndHowItWasPaid)
{
    startHolder();
    struct Case {
        const char* what;
        qint64 id;
        bool arabic;
        QStringList titles;
        QStringList shown;  // among the view's texts
        QStringList absent; // none of the view's texts
    };
    const auto u = [](const char* text) { return QString::fromUtf8(text); };
    const std::vector<Case> cases{
        {"on hold, en", DriverDesk::kHeldIssue, false,
         {"Order Details", "  Shipping Details", "Order Issue", "Payment Information"},
         {"Reported Issue", "Customer not responding to calls", "Issued On", "Not collected"},
         {"Delivery Info", "Delivered on", "Delivery Note"}},
        {"on hold, ar", DriverDesk::kHeldIssue, true,
         {u("تفاصيل الطلب"), u("بيانات الشحن"), u("تفاصيل المشكلة"), u("معلومات الدفع")},
         {u("الشكوى المُقدمة"), "Customer not responding to calls", u("تاريخ البلاغ"), u("لم يُحصَّل")},
         {u("معلومات التوصيل"), u("التسليم في")}},
        {"delivered, en", DriverDesk::kDelivered, false,
         {"Order Details", "  Shipping Details", "Delivery Info", "Payment Information"},
         {"Delivery Note", "Left with the building guard", "Delivered on", "Paid", "Collected by", "Demo Driver", "Cash",
          u("\u2066110.00\u2069"), "Card", u("\u2066100.00 · ••••4821\u2069")},
         {"Order Issue", "Reported Issue", "Not collected"}},
        {"delivered, ar", DriverDesk::kDelivered, true,
         {u("تفاصيل الطلب"), u("بيانات الشحن"), u("معلومات التوصيل"), u("معلومات الدفع")},
         {u("ملاحظة التسليم"), u("التسليم في"), u("مدفوع"), u("حُصِّل بواسطة"), "Demo Driver", u("نقدا"), u("بطاقة"),
          u("\u2066100.00 · ••••4821\u2069")},
         {u("تفاصيل المشكلة"), u("لم يُحصَّل")}},
    };
    const QLocale previous = ApplicationScopes::locale();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ApplicationScopes::setLocale(c.arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        const OrderPtr held = order(c.id);
        ASSERT_NE(held, nullptr);
        auto* view = place(new OrderWithoutActionDetails(held));
        QStringList texts;
        for (const KitLabel* label : view->findChildren<KitLabel*>()) {
            texts << label->fullText();
        }
        QStringList titles = view->cardTitles();
        titles.removeIf([](const QString& title) { return title.contains(u'('); }); // the items card, when there are items
        EXPECT_EQ(titles, c.titles);
        for (const QString& text : c.shown) {
            EXPECT_TRUE(texts.contains(text)) << text.toStdString() << " is not shown";
        }
        for (const QString& text : c.absent) {
            EXPECT_FALSE(texts.contains(text)) << text.toStdString() << " is shown";
        }
        EXPECT_TRUE(view->findChildren<AppActionButton*>().isEmpty()) << "a held order offers a step";
        delete view;
    }
    ApplicationScopes::setLocale(previous);
}

TEST_F(DeliveryScreensTest, TheDetailsPageClosesOnItsOwnEntrysRemovalOnly)
{
    startHolder();
    const OrderPtr shown = order(DriverDesk::kCodHome);
    auto* page = place(new OrderDetailsPage(deps(), OrderDetailsPageArgs{shown, nullptr}));
    ASSERT_NE(page->actionBar(), nullptr);

    // A section numbered like the order is selected elsewhere, then removed.
    const SubOrderPtr twin = decodeSubOrder(test::subOrderJson(int(DriverDesk::kCodHome), "ORD-9000", 9000, "ready for pickup"));
    bloc->add(DeliveryEvents::ApplyOrderChange{OrderChange{DeliveryItem(twin), OrderChangeType::created, std::nullopt, true}});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().heldSub(DriverDesk::kCodHome) != nullptr; }));
    bloc->add(DeliveryEvents::SelectOrder{DeliveryItem(bloc->state().heldSub(DriverDesk::kCodHome))});
    bloc->add(DeliveryEvents::ApplyOrderChange{OrderChange{DeliveryItem(twin), OrderChangeType::deleted, std::nullopt, true}});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().removedOrder.has_value(); }));
    test::drainEvents();
    EXPECT_FALSE(trail.contains(QStringLiteral("pop")));

    // The order itself removed while the driver reports an issue over the
    // page: the report closes with the page.
    bloc->add(DeliveryEvents::SelectOrder{DeliveryItem(shown)});
    showOrderIssueModal(page, deps(), shown);
    ASSERT_TRUE(test::waitUntil([&] { return openModals() == 1; }));
    bloc->add(DeliveryEvents::ApplyOrderChange{OrderChange{DeliveryItem(shown), OrderChangeType::deleted, std::nullopt, true}});
    ASSERT_TRUE(test::waitUntil([&] { return trail.contains(QStringLiteral("pop")); }));
    EXPECT_TRUE(test::waitUntil([&] { return openModals() == 0; }));
}

TEST_F(DeliveryScreensTest, ThePaneAsksOnceForThePaymentWhenTheLastSectionOfAnUnpaidOrderIsDelivered)
{
    startHolder();
    // ORD-1004 with the second driver's section still on its way.
    nlohmann::json split = backend->driverDesk().order(DriverDesk::kOnSiteSplit);
    for (nlohmann::json& sub : split["sub_orders"]) {
        if (sub["id"] == 1042) {
            sub["localized_status"] = {{"en", "on the way"}, {"ar", "في الطريق"}};
        }
    }
    backend->driverDesk().putOrder(DriverDesk::kDemoDriver, split);
    bloc->add(DeliveryEvents::ListActiveOrders{});
    const auto statusOf = [&](qint64 sub) {
        const OrderPtr held = order(DriverDesk::kOnSiteSplit);
        for (const SubOrderPtr& s : held ? bloc->state().shownSubsOf(*held) : SubOrderList{}) {
            if (s->id == sub) {
                return statusEn(*s).value_or(QString());
            }
        }
        return QString();
    };
    ASSERT_TRUE(test::waitUntil([&] { return statusOf(1042) == QLatin1String("on the way"); }));
    resizeWindow(1000);
    auto* pane = place(new DeliveryOrderDetailPane(deps()));
    bloc->add(DeliveryEvents::SelectOrder{DeliveryItem(order(DriverDesk::kOnSiteSplit))});
    ASSERT_TRUE(test::waitUntil([&] { return !pane->isEmptyPane(); }));

    // Ours picked up and delivered from the pane: the other is still open, nothing is asked.
    const quint64 scan = bloc->nextRequestId();
    bloc->add(DeliveryEvents::ScanSubOrder{QStringLiteral("SUBORDER-1043"), scan});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().action.answers(scan) && bloc->state().action.isSettled(); }));
    ASSERT_TRUE(test::waitUntil([&] { return statusOf(1043) == QLatin1String("on the way"); }));
    // The pane's table holds the order's own sections: the scan's answer is one of them, no entry of its own.
    EXPECT_FALSE(bloc->state().heldSub(1043));
    SubOrderPtr ours;
    for (const SubOrderPtr& s : bloc->state().shownSubsOf(*order(DriverDesk::kOnSiteSplit))) {
        ours = s->id == 1043 ? s : ours;
    }
    ASSERT_TRUE(ours);
    pane->completeSub(ours);
    ASSERT_TRUE(test::waitUntil([&] { return statusOf(1043) == QLatin1String("complete"); }));
    test::drainEvents();
    EXPECT_EQ(openModals(), 0);

    // The second driver delivers the last one; the lists bring it in: the
    // payment form opens over the pane, once.
    backend->driverDesk().completeSection(QStringLiteral("demo"), 1042);
    bloc->add(DeliveryEvents::ListActiveOrders{});
    ASSERT_TRUE(test::waitUntil([&] { return inModal<CollectPaymentForm>() != nullptr; }));
    EXPECT_EQ(openModals(), 1);
    EXPECT_EQ(inModal<CollectPaymentForm>()->amount(), QStringLiteral("87.50"));
    for (ModalRoute* route : std::vector<ModalRoute*>(host()->routes())) {
        route->close();
    }
    ASSERT_TRUE(test::waitUntil([&] { return openModals() == 0; }));

    // Later lists and outcomes leave the same order unasked.
    const quint64 other = bloc->nextRequestId();
    const int lists = requestsTo("/api/driver/active/orders");
    bloc->add(DeliveryEvents::SetOnTheWay{DriverDesk::kCodHome, QStringLiteral("ready for pickup"), other});
    bloc->add(DeliveryEvents::ListActiveOrders{});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().action.answers(other) && bloc->state().action.isSettled(); }));
    ASSERT_TRUE(test::waitUntil([&] { return requestsTo("/api/driver/active/orders") > lists && bloc->state().activeOrders.isLoaded(); }));
    test::drainEvents();
    EXPECT_EQ(openModals(), 0);
}

// A payment form open over the wide pane stays while other orders come and
// go, and closes, sending nothing, when its own order leaves the lists.
TEST_F(DeliveryScreensTest, ThePanesPaymentFormClosesWhenItsOrderLeavesTheListsAndOnlyThen)
{
    startHolder();
    resizeWindow(1000);
    auto* pane = place(new DeliveryOrderDetailPane(deps()));
    const OrderPtr unpaid = order(DriverDesk::kCodOnTheWay);
    ASSERT_NE(unpaid, nullptr);
    bloc->add(DeliveryEvents::SelectOrder{DeliveryItem(unpaid)});
    ASSERT_TRUE(test::waitUntil([&] { return !pane->isEmptyPane(); }));
    showCollectPaymentModal(pane, deps(), unpaid);
    ASSERT_TRUE(test::waitUntil([&] { return inModal<CollectPaymentForm>() != nullptr; }));
    inModal<CollectPaymentForm>()->choice()->option(CustomerPaymentMethod::cash)->activate();

    // Another order leaves: the form stays.
    bloc->add(DeliveryEvents::ApplyOrderChange{
        OrderChange{DeliveryItem(order(DriverDesk::kCodHome)), OrderChangeType::deleted, std::nullopt, true}});
    ASSERT_TRUE(test::waitUntil([&] { return order(DriverDesk::kCodHome) == nullptr; }));
    test::drainEvents();
    EXPECT_EQ(openModals(), 1);
    EXPECT_NE(inModal<CollectPaymentForm>(), nullptr);

    // Its own order leaves: the form goes, and nothing was paid.
    bloc->add(DeliveryEvents::ApplyOrderChange{OrderChange{DeliveryItem(unpaid), OrderChangeType::deleted, std::nullopt, true}});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().removedOrder == EntryKey{DriverDesk::kCodOnTheWay, false}; }));
    EXPECT_TRUE(test::waitUntil([&] { return openModals() == 0; }));
    test::drainEvents();
    EXPECT_EQ(operationsOn("/api/location/order/mark/as/paid", QStringLiteral("order:1002")), 0);
}

TEST_F(DeliveryScreensTest, ThePaneKeepsTheDriversPlaceWhenItsOrderComesBackAndStartsAtTheTopForAnother)
{
    startHolder();
    keepSecondDriversSectionOpen();
    const quint64 scan = bloc->nextRequestId();
    bloc->add(DeliveryEvents::ScanSubOrder{QStringLiteral("SUBORDER-1043"), scan});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().action.answers(scan) && bloc->state().action.isSettled(); }));
    ASSERT_TRUE(test::waitUntil([&] {
        return section(1042) && statusEn(*section(1042)) == QStringLiteral("on the way") && section(1043)
            && statusEn(*section(1043)) == QStringLiteral("on the way");
    }));
    window.resize(1000, 520);
    test::drainEvents();
    auto* pane = place(new DeliveryOrderDetailPane(deps()));
    bloc->add(DeliveryEvents::SelectOrder{DeliveryItem(order(DriverDesk::kOnSiteSplit))});
    ASSERT_TRUE(test::waitUntil([&] { return !pane->isEmptyPane() && pane->sections() && pane->sections()->scrollBar(); }));
    const auto offset = [&] { return pane->sections() && pane->sections()->scrollBar() ? pane->sections()->scrollBar()->value() : -1; };

    // Scrolled down to the sections table, the driver completes theirs: the
    // pane is built again for the same order and stays where it was.
    ASSERT_TRUE(test::waitUntil([&] { return pane->sections()->scrollBar()->maximum() > 200; }))
        << pane->sections()->scrollBar()->maximum();
    pane->sections()->scrollBar()->setValue(180);
    const DeliveryDetailSections* before = pane->sections();
    pane->completeSub(section(1043));
    ASSERT_TRUE(test::waitUntil([&] { return statusEn(*section(1043)) == QStringLiteral("complete"); }));
    ASSERT_TRUE(test::waitUntil([&] { return pane->sections() != before; })) << "the completion rebuilds the pane";
    test::drainEvents();
    EXPECT_EQ(offset(), 180);
    // A header gone compact builds it again, in place too.
    resizeWindow(600);
    test::drainEvents();
    EXPECT_EQ(offset(), 180);

    // Another order opens at its top, and so does this one opened again after it.
    resizeWindow(1000);
    pane->sections()->scrollBar()->setValue(150);
    bloc->add(DeliveryEvents::SelectOrder{DeliveryItem(order(DriverDesk::kCodHome))});
    ASSERT_TRUE(test::waitUntil([&] { return pane->sections() && pane->sections()->sectionActions(1043).isEmpty(); }));
    test::drainEvents();
    EXPECT_EQ(offset(), 0);
    pane->sections()->scrollBar()->setValue(40);
    bloc->add(DeliveryEvents::SelectOrder{DeliveryItem(order(DriverDesk::kOnSiteSplit))});
    ASSERT_TRUE(test::waitUntil([&] { return pane->sections() && !pane->sections()->sectionActions(1043).isEmpty(); }));
    test::drainEvents();
    EXPECT_EQ(offset(), 0);
}

// The modals a driver opens over the details meet the screens' own moves:
// the pane's payment prompt, the completion's return and the page's close.
TEST_F(DeliveryScreensTest, ThePanesPromptAndThePagesCloseMeetTheModalsOpenOverTheDetails)
{
    startHolder();
    test::TempDir dir;
    keepSecondDriversSectionOpen();
    const quint64 scan = bloc->nextRequestId();
    bloc->add(DeliveryEvents::ScanSubOrder{QStringLiteral("SUBORDER-1043"), scan});
    ASSERT_TRUE(test::waitUntil([&] { return section(1043) && statusEn(*section(1043)) == QStringLiteral("on the way"); }));
    resizeWindow(1000);
    auto* pane = place(new DeliveryOrderDetailPane(deps()));
    attachHolderHooks(pane, deps()); // as the shell holding the pane does
    bloc->add(DeliveryEvents::SelectOrder{DeliveryItem(order(DriverDesk::kOnSiteSplit))});
    ASSERT_TRUE(test::waitUntil([&] { return pane->sections() && pane->sections()->sectionActions(1043).size() == 2; }));

    // Ours through its view and its proof of delivery, one over the other:
    // sent once, and both close with its success.
    static_cast<KitTapTarget*>(pane->sections()->sectionActions(1043).front())->activate();
    ASSERT_TRUE(test::waitUntil([&] { return inModal<SubOrderViewContent>() != nullptr; }));
    ASSERT_NE(inModal<SubOrderViewContent>()->callToAction(), nullptr);
    inModal<SubOrderViewContent>()->callToAction()->click();
    ASSERT_TRUE(test::waitUntil([&] { return inModal<ProofOfDeliveryContent>() != nullptr; }));
    EXPECT_EQ(openModals(), 2);
    camera->queuePhoto(writeFile(dir.filePath(QStringLiteral("proof.jpg")), jpegBytes()), true);
    inModal<ProofOfDeliveryContent>()->takePicture();
    ASSERT_TRUE(test::waitUntil([&] { return inModal<ProofOfDeliveryContent>()->photo().has_value(); }));
    inModal<ProofOfDeliveryContent>()->sendButton()->click();
    inModal<ProofOfDeliveryContent>()->sendButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return statusEn(*section(1043)) == QStringLiteral("complete"); }));
    ASSERT_TRUE(test::waitUntil([&] { return openModals() == 0; }));
    test::drainEvents();
    EXPECT_EQ(openModals(), 0) << "the second driver's section is still open: nothing to collect yet";
    EXPECT_EQ(operationsOn("/api/driver/sub/upload/pod", QStringLiteral("sub:1043")), 1);

    // The driver opens the payment by hand; the second driver's last section
    // comes in with the lists: the pane's own prompt finds the form open and
    // opens no second one, and the payment goes once.
    AppActionButton* collect = nullptr;
    for (QWidget* widget : pane->headerActions()) {
        if (auto* button = qobject_cast<AppActionButton*>(widget); button && button->text() == QStringLiteral("Collect Payment")) {
            collect = button;
        }
    }
    ASSERT_NE(collect, nullptr);
    collect->click();
    ASSERT_TRUE(test::waitUntil([&] { return inModal<CollectPaymentForm>() != nullptr; }));
    backend->driverDesk().completeSection(QStringLiteral("demo"), 1042);
    bloc->add(DeliveryEvents::ListActiveOrders{});
    ASSERT_TRUE(test::waitUntil([&] { return statusEn(*section(1042)) == QStringLiteral("complete"); }));
    test::drainEvents();
    EXPECT_EQ(openModals(), 1);
    CollectPaymentForm* form = inModal<CollectPaymentForm>();
    ASSERT_NE(form, nullptr);
    form->choice()->option(CustomerPaymentMethod::cash)->activate();
    form->confirmButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return operationsOn("/api/location/order/mark/as/paid", QStringLiteral("order:1004")) == 1; }));
    EXPECT_TRUE(test::waitUntil([&] { return openModals() == 0; }));
    bloc->add(DeliveryEvents::ListActiveOrders{});
    test::drainEvents();
    EXPECT_EQ(openModals(), 0);
    EXPECT_EQ(operationsOn("/api/location/order/mark/as/paid", QStringLiteral("order:1004")), 1);
    delete pane;

    // The page of a section with its proof of delivery open, a photo taken:
    // the section goes to another driver; the modal closes with the page,
    // which goes back once, and nothing is sent.
    bloc->add(DeliveryEvents::SelectOrder{DeliveryItem(bloc->state().heldSub(1052))});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().selectedOrder && keyOf(*bloc->state().selectedOrder) == EntryKey{1052, true}; }));
    auto* page = place(new OrderDetailsPage(deps(), OrderDetailsPageArgs{nullptr, bloc->state().heldSub(1052)}));
    ASSERT_NE(page->actionBar(), nullptr);
    page->actionBar()->primaryButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return inModal<ProofOfDeliveryContent>() != nullptr; }));
    const QString photo = writeFile(dir.filePath(QStringLiteral("second.jpg")), jpegBytes());
    camera->queuePhoto(photo, true);
    inModal<ProofOfDeliveryContent>()->takePicture();
    ASSERT_TRUE(test::waitUntil([&] { return inModal<ProofOfDeliveryContent>()->photo().has_value(); }));
    const int proofs = requestsTo("/api/driver/sub/upload/pod");
    trail.clear();
    bloc->add(DeliveryEvents::ApplyOrderChange{
        OrderChange{DeliveryItem(bloc->state().heldSub(1052)), OrderChangeType::deleted, std::nullopt, true}});
    ASSERT_TRUE(test::waitUntil([&] { return trail.contains(QStringLiteral("pop")); }));
    EXPECT_TRUE(test::waitUntil([&] { return openModals() == 0; }));
    test::drainEvents();
    EXPECT_EQ(trail.count(QStringLiteral("pop")), 1);
    EXPECT_EQ(requestsTo("/api/driver/sub/upload/pod"), proofs);
    EXPECT_FALSE(QFile::exists(photo)) << "our capture goes with its abandoned proof";
}

TEST_F(DeliveryScreensTest, TheOnSitePageGroupsSectionsAndAsksForThePaymentBeforeTheLast)
{
    startHolder();
    auto* page = place(new OnSiteOrderPage(deps(), OnSiteOrderDetailsArgs{order(DriverDesk::kOnSiteSplit)}));
    ASSERT_EQ(page->cards().size(), 3);
    EXPECT_EQ(page->cards()[0]->subId(), 1043); // mine, still to do
    EXPECT_EQ(page->cards()[0]->action(), SectionAction::pickUp);
    EXPECT_EQ(page->cards()[1]->action(), SectionAction::completed);
    EXPECT_EQ(page->cards()[2]->action(), SectionAction::completed); // the second driver's, delivered
    EXPECT_EQ(page->groupCaptions().size(), 2);

    // Picked up, the last section asks for the payment first and sends nothing.
    bloc->add(DeliveryEvents::ScanSubOrder{QStringLiteral("SUBORDER-1043"), bloc->nextRequestId()});
    const auto cardOf = [&](qint64 id) -> SubOrderActionCard* {
        for (SubOrderActionCard* card : page->cards()) {
            if (card->subId() == id) {
                return card;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(test::waitUntil([&] { return cardOf(1043) && cardOf(1043)->action() == SectionAction::complete; }))
        << (cardOf(1043) ? int(cardOf(1043)->action()) : -1);
    const int before = requestsTo("/api/driver/sub/upload/pod");
    page->completeSub(bloc->state().heldSub(1043) ? bloc->state().heldSub(1043) : mainOf(*page->mainOrder()).subOrders.items.back());
    test::drainEvents();
    EXPECT_EQ(openModals(), 0);
    EXPECT_EQ(requestsTo("/api/driver/sub/upload/pod"), before);
    EXPECT_NE(page->paymentCollectLink(), nullptr);
}


TEST_F(DeliveryScreensTest, TheOnSitePageFollowsItsSectionsAndClosesOnItsOrdersRemovalOnly)
{
    startHolder();
    const OrderPtr shown = order(DriverDesk::kOnSiteSplit);
    auto* page = place(new OnSiteOrderPage(deps(), OnSiteOrderDetailsArgs{shown}));
    ASSERT_NE(page->ring(), nullptr);
    EXPECT_DOUBLE_EQ(page->ring()->fraction(), 2.0 / 3.0);

    // The store completes the driver's section; the order comes back as its frame carries it.
    backend->driverDesk().completeSection(QStringLiteral("demo"), 1043);
    const OrderPtr updated = decodeOrder(backend->driverDesk().order(DriverDesk::kOnSiteSplit));
    ASSERT_NE(updated, nullptr);
    bloc->add(DeliveryEvents::ApplyOrderChange{OrderChange{DeliveryItem(updated), OrderChangeType::updated, std::nullopt, true}});
    ASSERT_TRUE(test::waitUntil([&] { return page->ring() && page->ring()->fraction() == 1.0; }));

    // A section numbered like the order goes: the page stays.
    const SubOrderPtr twin =
        decodeSubOrder(test::subOrderJson(int(DriverDesk::kOnSiteSplit), "ORD-9000", 9000, "ready for pickup"));
    bloc->add(DeliveryEvents::ApplyOrderChange{OrderChange{DeliveryItem(twin), OrderChangeType::created, std::nullopt, true}});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().heldSub(DriverDesk::kOnSiteSplit) != nullptr; }));
    bloc->add(DeliveryEvents::SelectOrder{DeliveryItem(bloc->state().heldSub(DriverDesk::kOnSiteSplit))});
    bloc->add(DeliveryEvents::ApplyOrderChange{OrderChange{DeliveryItem(twin), OrderChangeType::deleted, std::nullopt, true}});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().removedOrder.has_value(); }));
    test::drainEvents();
    EXPECT_FALSE(trail.contains(QStringLiteral("pop")));

    // The order itself taken away: the page goes.
    bloc->add(DeliveryEvents::SelectOrder{DeliveryItem(updated)});
    bloc->add(DeliveryEvents::ApplyOrderChange{OrderChange{DeliveryItem(updated), OrderChangeType::deleted, std::nullopt, true}});
    ASSERT_TRUE(test::waitUntil([&] { return trail.contains(QStringLiteral("pop")); }));
}

TEST_F(DeliveryScreensTest, TheDetailPaneShowsNamedIconsBelow640AndLabelledButtonsFromIt)
{
    startHolder();
    auto* pane = place(new DeliveryOrderDetailPane(deps()));
    bloc->add(DeliveryEvents::SelectOrder{DeliveryItem(order(DriverDesk::kOnSiteSplit))});
    ASSERT_TRUE(test::waitUntil([&] { return !pane->isEmptyPane() && !pane->headerActions().isEmpty(); }));
    const struct {
        int width;
        bool iconOnly;
    } cases[] = {{412, true}, {639, true}, {640, false}, {900, false}, {600, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        resizeWindow(c.width);
        ASSERT_TRUE(test::waitUntil([&] { return pane->width() == c.width; }));
        test::drainEvents();
        ASSERT_FALSE(pane->headerActions().isEmpty());
        for (QWidget* widget : pane->headerActions()) {
            auto* button = qobject_cast<AppActionButton*>(widget);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isIconOnly(), c.iconOnly) << button->text().toStdString();
            EXPECT_EQ(button->accessibleName(), button->text()); // an icon alone still says what it does
            EXPECT_FALSE(button->text().isEmpty());
        }
    }
}

TEST_F(DeliveryScreensTest, CompletingBeforeTheCustomerIsNotifiedAsksForTheNoticeAndOpensNothing)
{
    startHolder();
    resizeWindow(900);
    auto* pane = place(new DeliveryOrderDetailPane(deps()));
    bloc->add(DeliveryEvents::SelectOrder{DeliveryItem(order(DriverDesk::kPrepaidHome))});
    ASSERT_TRUE(test::waitUntil([&] { return !pane->isEmptyPane() && !pane->headerActions().isEmpty(); }));
    const auto complete = [&]() -> AppActionButton* {
        for (QWidget* widget : pane->headerActions()) {
            if (auto* button = qobject_cast<AppActionButton*>(widget); button && button->text() == QStringLiteral("Complete Order")) {
                return button;
            }
        }
        return nullptr;
    };
    const auto shownFlashes = [] {
        QStringList titles;
        for (AppFlashCard* card : AppFlash::cards()) {
            if (!card->isDismissing()) {
                titles << card->message()->title();
            }
        }
        return titles;
    };
    ASSERT_NE(complete(), nullptr);
    ASSERT_FALSE(pane->isNotified());

    complete()->click();
    test::drainEvents();
    EXPECT_TRUE(shownFlashes().contains(QStringLiteral("Please notify the customer before completing the order.")));
    EXPECT_EQ(openModals(), 0);
    EXPECT_EQ(requestsTo("/api/driver/order/set/on/the/way"), 0);

    // Notified (the order on its way): the same button opens the completion.
    ASSERT_NE(pane->sections(), nullptr);
    ASSERT_NE(pane->sections()->notifyLink(), nullptr);
    QTest::keyClick(pane->sections()->notifyLink(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return pane->isNotified(); }));
    test::drainEvents();
    EXPECT_EQ(requestsTo("/api/driver/order/set/on/the/way"), 1);
    ASSERT_NE(complete(), nullptr);
    complete()->click();
    test::drainEvents();
    EXPECT_NE(inModal<CompleteFlow>(), nullptr);
}

TEST_F(DeliveryScreensTest, AnOnSitePageForAMissingOrderShowsNoSectionsAndGoesBack)
{
    startHolder();
    auto* page = place(new OnSiteOrderPage(deps(), std::nullopt));
    EXPECT_TRUE(page->cards().isEmpty());
    EXPECT_EQ(page->paymentCollectLink(), nullptr);
    auto* back = page->findChild<AppActionButton*>();
    ASSERT_NE(back, nullptr);
    back->click();
    test::drainEvents();
    EXPECT_TRUE(trail.contains(QStringLiteral("pop")));
}
// The section's own modal, as a driver uses it from an on-site order: its
// steps follow the section, Pickup order hands over to the scanner, and
// Complete Order on the last section of the unpaid order asks for the
// payment first and opens nothing, then, once the payment is taken, opens
// the proof of delivery.
TEST_F(DeliveryScreensTest, TheSectionModalFollowsItsSectionAndCompletesTheLastOnlyOnceItIsPaid)
{
    startHolder();
    auto* context = place(new QWidget);
    int scans = 0;
    // The section as the on-site page shows it: its own newer copy, else the order's.
    const auto section = [&](qint64 id) -> SubOrderPtr {
        const OrderPtr main = order(DriverDesk::kOnSiteSplit);
        for (const SubOrderPtr& sub : main ? bloc->state().shownSubsOf(*main) : SubOrderList{}) {
            if (sub->id == id) {
                return sub;
            }
        }
        return nullptr;
    };
    const auto open = [&](qint64 id) -> SubOrderViewContent* {
        const SubOrderPtr sub = section(id);
        EXPECT_NE(sub, nullptr) << id;
        if (!sub) {
            return nullptr;
        }
        showSubOrderViewModal(context, deps(), true, [&scans] { ++scans; }, sub);
        test::drainEvents();
        return inModal<SubOrderViewContent>();
    };
    const auto closeAll = [&] {
        for (ModalRoute* route : std::vector<ModalRoute*>(host()->routes())) {
            route->close();
        }
        EXPECT_TRUE(test::waitUntil([&] { return openModals() == 0; }));
    };

    // Ready for pickup: the second of its three steps; its button hands over
    // to the scanner and closes the modal.
    SubOrderViewContent* view = open(1043);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->stepCount(), 3); // on site: no "On The Way"
    EXPECT_EQ(view->currentStep(), 1);
    ASSERT_NE(view->callToAction(), nullptr);
    EXPECT_EQ(view->callToAction()->text(), QStringLiteral("Pickup order"));
    view->callToAction()->click();
    EXPECT_TRUE(test::waitUntil([&] { return openModals() == 0; }));
    EXPECT_EQ(scans, 1);

    // A delivered section has nothing to do.
    SubOrderViewContent* delivered = nullptr;
    for (const SubOrderPtr& sub : mainOf(*order(DriverDesk::kOnSiteSplit)).subOrders.items) {
        if (sub->id != 1043 && wireStatusOf(*sub) == OrderStatus::complete) {
            delivered = open(sub->id);
            break;
        }
    }
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(delivered->callToAction(), nullptr);
    EXPECT_EQ(delivered->currentStep(), delivered->stepCount() - 1);
    closeAll();

    // Picked up (on its way), it is the order's last open section and the order is unpaid.
    bloc->add(DeliveryEvents::ScanSubOrder{QStringLiteral("SUBORDER-1043"), bloc->nextRequestId()});
    ASSERT_TRUE(test::waitUntil([&] {
        const SubOrderPtr sub = section(1043);
        return sub && wireStatusOf(*sub) != OrderStatus::readyForPickup;
    })) << (section(1043) ? statusEn(*section(1043)).value_or(QString()).toStdString() : "none");
    view = open(1043);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->callToAction(), nullptr);
    EXPECT_EQ(view->callToAction()->text(), QStringLiteral("Complete Order"));
    const int proofs = requestsTo("/api/driver/sub/upload/pod");
    view->callToAction()->click();
    test::drainEvents();
    EXPECT_EQ(inModal<ProofOfDeliveryContent>(), nullptr) << "the last section completes before its payment";
    EXPECT_EQ(openModals(), 1);
    EXPECT_EQ(requestsTo("/api/driver/sub/upload/pod"), proofs);
    closeAll();

    // The 87.50 collected, the same button opens the proof of delivery.
    bloc->add(DeliveryEvents::MarkAsPaid{MarkAsPaidParams{DriverDesk::kOnSiteSplit, QStringLiteral("cash")}, bloc->nextRequestId()});
    ASSERT_TRUE(test::waitUntil([&] { return !bloc->state().mustCollectBefore(1043); }));
    view = open(1043);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->callToAction(), nullptr);
    view->callToAction()->click();
    EXPECT_TRUE(test::waitUntil([&] { return inModal<ProofOfDeliveryContent>() != nullptr; }));
    EXPECT_EQ(requestsTo("/api/driver/sub/upload/pod"), proofs); // nothing sent before the photo
}

// A session reset while the hand-over is on the wire: the dialog hears that
// it ended and is ready again, and the scanner listens again.
TEST_F(DeliveryScreensTest, TheHandOverDialogIsReadyAgainWhenASessionResetCutsItsHandOverShort)
{
    test::VirtualClock clock; // no transfer times out: only the reset ends the held request
    startHolder();
    resizeWindow(1200);
    auto* page = place(new WalletPage(deps()));
    ASSERT_TRUE(test::waitUntil([&] { return page->isWide(); }));
    page->openTransfer();
    auto* dialog = inModal<WalletTransferDialog>();
    ASSERT_NE(dialog, nullptr);
    hold("/api/driver/wallet/collect");
    dialog->codeInput()->setText(QStringLiteral("COLLECT-DEMO"));
    dialog->submit();
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    EXPECT_FALSE(dialog->transferButton()->isTappable());
    EXPECT_TRUE(dialog->arbiter()->isLocked());

    driverSession->listener->onSessionReset(true);
    ASSERT_TRUE(test::waitUntil([&] { return !backend->abandoned().empty(); }, std::chrono::seconds(10)));
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return dialog->transferButton()->isTappable(); }, std::chrono::seconds(10)))
        << "the dialog waits for an outcome that never comes";
    EXPECT_FALSE(dialog->arbiter()->isLocked());
    EXPECT_EQ(page->successModals(), 0);
    EXPECT_EQ(requestsTo("/api/driver/wallet/collect"), 1);
}

// The manual-entry sheet of the hand-over page, as a driver types a code: the
// button waits for a code, the sheet closes before the hand-over goes, the
// code goes trimmed, and while it runs neither another sheet nor a scan
// sends it again: the cash moves once.
TEST_F(DeliveryScreensTest, TheManualEntrySheetSendsTheTrimmedCodeOnceAndClosesFirst)
{
    ASSERT_TRUE(test::waitFor(orders->markAsPaid({DriverDesk::kCodOnTheWay, QStringLiteral("cash")})).isSuccess());
    startHolder();
    auto* page = place(new TransferWalletPage(deps()));
    page->showManualEntry();
    ManualCollectForm* form = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (form = inModal<ManualCollectForm>()) != nullptr; }));
    EXPECT_FALSE(form->transferButton()->isTappable());
    QTest::keyClicks(form->codeInput()->lineEdit(), QStringLiteral("   "));
    EXPECT_FALSE(form->transferButton()->isTappable());
    form->submit();
    EXPECT_EQ(openModals(), 1); // nothing to send: the sheet stays

    hold("/api/driver/wallet/collect");
    QTest::keyClicks(form->codeInput()->lineEdit(), QString::fromLatin1(DriverDesk::kCollectToken) + QStringLiteral(" "));
    ASSERT_TRUE(form->transferButton()->isTappable());
    form->transferButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return openModals() == 0 && backend->heldCount() == 1; }));

    // While it runs: a second sheet's button is locked, and a scan is not sent.
    page->showManualEntry();
    ManualCollectForm* again = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (again = inModal<ManualCollectForm>()) != nullptr; }));
    QTest::keyClicks(again->codeInput()->lineEdit(), QString::fromLatin1(DriverDesk::kCollectToken));
    EXPECT_FALSE(again->transferButton()->isTappable());
    again->submit();
    page->submit(QString::fromLatin1(DriverDesk::kCollectToken));
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().wallet.transferResp.has_value(); }))
        << (bloc->state().wallet.transferError ? bloc->state().wallet.transferError->text().en.toStdString() : "");
    test::drainEvents();
    EXPECT_EQ(requestsTo("/api/driver/wallet/collect"), 1);
    EXPECT_EQ(backend->driverDesk().operationsOn(QStringLiteral("/api/driver/wallet/collect"), QStringLiteral("wallet")), 1);
    EXPECT_EQ(backend->driverDesk().collectedHalalas(DriverDesk::kDemoDriver), 0);
}

} // namespace
} // namespace zarvo
