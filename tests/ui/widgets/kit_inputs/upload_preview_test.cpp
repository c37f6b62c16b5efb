// Upload field and file preview. The field: which names pass an intake, a
// drop synthesised from the desktop (local regular files only), one banner
// per intake, identities that equal sha256sum, and a file over the ceiling
// that arrives unread. The preview, end to end over HTTPS against the
// development back-end: PDFs, images and texts in their character sets, every
// failure as the error view with a working Re-try, caps and a downgrade
// redirect refused, no token sent, and "Open" for https only.

#include "core/env/env.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_document_fetcher.h"
#include "core/platform/drag_and_drop.h"
#include "core/platform/file_selector.h"
#include "core/platform/platform_plugins.h"
#include "core/helpers/outside_text.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/dialogs/app_file_preview.h"
#include "ui/widgets/inputs/app_upload_zone.h"
#include "ui/widgets/zarvo_banner.h"
#include "ui/widgets/kit_label.h"

#include "../kit_fixture.h"
#include "support/backend/backend_fixture.h"
#include "support/backend/preview_media.h"
#include "support/fakes/desktop_file_fakes.h"
#include "support/test_dirs.h"

#include <QDragEnterEvent>
#include <QFileDialog>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

namespace zarvo {
namespace {

using devbackend::PreviewMedia;
using test::KitWindow;

// The path comes back after the local QFile has been destroyed, which closes and flushes it, so a
// caller can hash or offer the file at once. A failed open is reported as a test failure, yet the
// path is still returned.
QString writeFile(const test::TempDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

// An independent reference for the field's identities. The tool prints the hex digest, spaces and
// then the name, so the part before the first space is the digest. If the tool cannot start, the
// result is an empty string.
QString sha256sum(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("sha256sum"), {path});
    process.waitForFinished();
    return QString::fromLatin1(process.readAllStandardOutput()).section(u' ', 0, 0);
}

// An upload field in its own window that records what it accepts. The callback holds this object's
// address, so a Field has to stay where it was built and must not be copied or moved.
struct Field {
    // The default ceiling is 5 * 1024 * 1024 = 5,242,880 bytes; a test about sizes passes a
    // smaller one.
    explicit Field(QStringList types, qint64 maxBytes = 5 * 1024 * 1024)
    {
        field = w.add(new AppFileUploadField({.files = {},
                                              .onFilesAdded = [this](const QList<IntakeResult::Accepted>& files) {
                                                  // Files are appended, never replaced, so after two
                                                  // intakes the list holds the files of both, in order
                                                  // of arrival.
                                                  added << files;
                                              },
                                              .acceptedTypes = std::move(types),
                                              .maxBytes = maxBytes}));
        w.show();
    }
    // Runs one intake to its end, so a test can check the results on the next line. It returns
    // void because ASSERT_TRUE needs that; a timeout leaves this helper but not the test that
    // called it.
    void offer(QStringList paths)
    {
        test::StartedTask<void> task(field->offerPaths(std::move(paths)));
        ASSERT_TRUE(test::waitUntil([&] { return task.done(); }));
        task.take();
    }
    [[nodiscard]] QStringList addedNames() const
    {
        QStringList names;
        for (const auto& file : added) {
            names << file.file.name;
        }
        return names;
    }
    KitWindow w;
    AppFileUploadField* field;
    QList<IntakeResult::Accepted> added;
};

class UploadTest : public test::KitTest {
protected:
    test::TempDir dir;
};

TEST_F(UploadTest, OnlyNamesWithAnAcceptedExtensionPassAndTheRestAreNamedInTheBanner)
{
    struct Case {
        const char* name;
        bool accepted;
    };
    // The last extension decides, whatever its case: "archive.pdf.exe" counts as exe. A name
    // without a dot, one whose only dot comes first and one that ends in its dot have no
    // extension, so none of them can match.
    const QList<Case> cases = {{"scan.PNG", false}, {"invoice.Pdf", true}, {"photo.JPG", true}, {"README", false},
                               {".hidden", false},  {"name.", false},      {"archive.pdf.exe", false}};
    // The types are given untidily on purpose: ".PDF " has a dot, capitals and a trailing space
    // and must still admit "invoice.Pdf".
    Field f({QStringLiteral(".PDF "), QStringLiteral("jpg")});
    QStringList paths;
    for (const Case& c : cases) {
        paths << writeFile(dir, QString::fromUtf8(c.name), "content of " + QByteArray(c.name));
    }
    f.offer(paths);
    QStringList accepted;
    QStringList refused;
    // Both expected lists keep the table's order, so the comparisons below also check that the
    // field reports names in the order they were offered.
    for (const Case& c : cases) {
        (c.accepted ? accepted : refused) << QString::fromUtf8(c.name);
    }
    EXPECT_EQ(f.addedNames(), accepted);
    EXPECT_EQ(f.field->refusedNames(), refused);
    ASSERT_NE(f.field->banner(), nullptr);
    EXPECT_TRUE(f.field->banner()->messageLabel()->text().startsWith(QStringLiteral("Unsupported file type: ")));

    // The same field is used again, since the point is that state left by the earlier refusals
    // goes away with the next intake.
    f.offer({writeFile(dir, QStringLiteral("second.pdf"), "x")});
    EXPECT_EQ(f.field->banner(), nullptr) << "an intake that refuses nothing removes the banner";
}

TEST_F(UploadTest, IdentitiesEqualSha256sumAndAFileOverTheCeilingArrivesUnread)
{
    // An empty type list lets both the .txt and the .pdf through, which leaves the 64-byte ceiling
    // as the one thing that tells the two files apart.
    Field f({}, 64);
    const QString small = writeFile(dir, QStringLiteral("small.txt"), "forty-two bytes of a very small text file");
    const QString big = writeFile(dir, QStringLiteral("big.pdf"), QByteArray(100, 'b'));
    f.offer({small, big});
    ASSERT_EQ(f.added.size(), 2);
    EXPECT_EQ(f.added[0].identity, sha256sum(small));
    // With no content read there is no digest to use, so the identity is built from name and size.
    // The file is still handed over, and its size of 100 is known without its bytes.
    EXPECT_EQ(f.added[1].identity, QStringLiteral("name:big.pdf|size:100"));
    EXPECT_FALSE(f.added[1].file.bytes.has_value());
    EXPECT_EQ(f.added[1].file.size, 100);
    EXPECT_EQ(f.field->zone()->constraintLabel()->text(), QStringLiteral("64 B")) << "no types: the ceiling alone";
}

TEST_F(UploadTest, ADropFromTheDesktopTakesLocalRegularFilesOnly)
{
    Field f({QStringLiteral("pdf")});
    const QString pdf = writeFile(dir, QStringLiteral("drop.pdf"), "%PDF");
    QDir(dir.path()).mkdir(QStringLiteral("folder.pdf"));
    QFile::link(pdf, dir.filePath(QStringLiteral("link.pdf")));
    QMimeData data;
    // One of the five addresses may survive. The folder and the link both end in .pdf, so their
    // names cannot be what rules them out; the others are a web address and a device, which is
    // local but not a regular file.
    data.setUrls({QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(dir.filePath(QStringLiteral("folder.pdf"))),
                  QUrl::fromLocalFile(dir.filePath(QStringLiteral("link.pdf"))),
                  QUrl(QStringLiteral("https://example.com/remote.pdf")), QUrl::fromLocalFile(QStringLiteral("/dev/null"))});
    AppUploadZone* zone = f.field->zone();
    const QPoint inside = zone->rect().center();

    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(zone->isDragOver());
    EXPECT_EQ(zone->borderWidth(), 2);
    QDragLeaveEvent leave;
    QApplication::sendEvent(zone, &leave);
    EXPECT_FALSE(zone->isDragOver());
    EXPECT_EQ(zone->borderWidth(), 1);

    // Entering again puts the zone back in its drag-over state after the leave, so the check after
    // the drop shows that the drop itself clears it.
    QApplication::sendEvent(zone, &enter);
    QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &drop);
    EXPECT_FALSE(zone->isDragOver());
    // The intake goes on after the drop event has returned, so the files are waited for rather
    // than read at once.
    ASSERT_TRUE(test::waitUntil([&] { return !f.added.isEmpty(); }));
    EXPECT_EQ(f.addedNames(), QStringList{QStringLiteral("drop.pdf")});
    // Asks the filter directly, without the field's accepted types. Here /dev/null must fall out
    // for not being a regular file, where the field could also have refused it for its name.
    EXPECT_EQ(localRegularFiles(data.urls()), QStringList{QFileInfo(pdf).absoluteFilePath()});
}

TEST_F(UploadTest, PickingAsksForTheAcceptedTypesAndACancelDoesNothing)
{
    test::DesktopFileFakes fakes;
    Field f({QStringLiteral(".PDF"), QStringLiteral("jpg")});
    // One answer for each of the two picks below: the empty list stands for a cancel, the second
    // for a chosen file.
    fakes.selector->answers = {{}, {writeFile(dir, QStringLiteral("picked.jpg"), "jpg")}};
    for (int i = 0; i < 2; ++i) {
        test::StartedTask<void> task(f.field->pick());
        ASSERT_TRUE(test::waitUntil([&] { return task.done(); }));
    }
    ASSERT_EQ(fakes.selector->requests.size(), 2);
    // The selector gets the types tidied, ".PDF" as "pdf", and in the order the field was given
    // them.
    EXPECT_EQ(fakes.selector->requests[0].extensions, (QStringList{QStringLiteral("pdf"), QStringLiteral("jpg")}));
    EXPECT_TRUE(fakes.selector->requests[0].multiple);
    // Checked after both picks, so a single name also proves that the cancelled one added nothing.
    EXPECT_EQ(f.addedNames(), QStringList{QStringLiteral("picked.jpg")});
}

// The coroutine's own parameters, not a closure that ends with the call.
QCoro::Task<void> pickInto(QWidget* parent, std::optional<QStringList>* picked)
{
    *picked = co_await fileSelector().pickFiles(parent, false, {QStringLiteral("pdf")});
}

// The desktop's own file dialog, as the program opens it when no other
// picker is registered: what the person chose is what the field is handed.
TEST_F(UploadTest, TheDesktopsFileDialogHandsBackTheFileChosenAndNothingWhenCancelled)
{
    const QString chosen = writeFile(dir, QStringLiteral("receipt.pdf"), QByteArrayLiteral("%PDF-1.4\n"));
    KitWindow w;
    w.show();
    auto& plugins = PlatformPlugins::instance();
    // The registered picker is set aside so that fileSelector() falls back to the desktop's
    // dialog, and is put back at the end because the plugins are shared by the whole process.
    const std::shared_ptr<FileSelectorPlugin> registered = plugins.fileSelector;
    plugins.fileSelector.reset();
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        // The optional tells "not answered yet" from "answered with no files", which a plain list
        // could not. The coroutine writes through this address, so the variable has to outlive the
        // pick.
        std::optional<QStringList> picked;
        QWidget* parent = w.window.get();
        QCoro::Task<void> pick = pickInto(parent, &picked);
        QFileDialog* dialog = nullptr;
        // The dialog may open only after the coroutine has started, so the window's children are
        // searched anew at each poll until one is visible.
        ASSERT_TRUE(test::waitUntil([&] {
            const QList<QFileDialog*> open = parent->findChildren<QFileDialog*>();
            dialog = open.isEmpty() ? nullptr : open.last();
            return dialog && dialog->isVisible();
        }));
        if (accept) {
            dialog->selectFile(chosen);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        } else {
            dialog->reject();
        }
        ASSERT_TRUE(test::waitUntil([&] { return picked.has_value(); }));
        EXPECT_EQ(*picked, accept ? QStringList{chosen} : QStringList{});
        // The dialog may be deleted later by the event loop, hence the wait. It also keeps the
        // next round from finding this round's dialog.
        EXPECT_TRUE(test::waitUntil([&] { return parent->findChildren<QFileDialog*>().isEmpty(); }))
            << "the dialog is let go once answered";
    }
    plugins.fileSelector = registered;
}

TEST(OutsideTextTest, NamesShowNoFoldersAndNoDirectionTricks)
{
    struct Case {
        const char* raw;
        const char* shown;
    };
    // U+202E turns the text after it around, so "invoice", the mark and "fdp.exe" would read as
    // "invoiceexe.pdf"; without the mark the true ending shows. Both kinds of slash end a folder,
    // a line break becomes a space and outer spaces go. Letters written right to left are kept,
    // since only the invisible marks are dropped.
    const QList<Case> cases = {
        {"invoice\u202Efdp.exe", "invoicefdp.exe"},
        {"C:\\Users\\me\\report.pdf", "report.pdf"},
        {"../../etc/passwd", "passwd"},
        {"a\u2067b\u2069\u200Fc\u061C.txt", "abc.txt"},
        {" line\nbreak.txt ", "line break.txt"},
        {"ملف.pdf", "ملف.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(outsideDisplayName(QString::fromUtf8(c.raw)), QString::fromUtf8(c.shown));
    }
}

TEST(PreviewKindTest, TheHintWinsWhenPresentAndTheNameOtherwise)
{
    struct Case {
        const char* name;
        std::optional<QString> mime;
        AppFilePreviewKind kind;
    };
    using K = AppFilePreviewKind;
    // A hint counts even when it gives less: data.json is text by its name but unsupported once
    // application/json is stated. Parameters after the semicolon are ignored, and a hint of blanks
    // counts as none.
    const QList<Case> cases = {
        {"SCAN.PDF", std::nullopt, K::pdf},
        {"photo.png", QStringLiteral("application/pdf; charset=binary"), K::pdf},
        {"logo", QStringLiteral("image/svg+xml"), K::image},
        {"notes.txt", QStringLiteral("   "), K::text},
        {"data.json", QStringLiteral("application/json"), K::unsupported},
        {"data.json", std::nullopt, K::text},
        {".pdf", std::nullopt, K::unsupported},
        {"report.", std::nullopt, K::unsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(appFilePreviewKindFor(QString::fromUtf8(c.name), c.mime), c.kind);
    }
    EXPECT_EQ(toString(K::unsupported), QStringLiteral("AppFilePreviewKind.unsupported"));
}

class PreviewTest : public test::BackendTest {
protected:
    // The base class goes first because seeding needs its running back-end.
    void SetUp() override
    {
        BackendTest::SetUp();
        PreviewMedia::seed(*backend);
        // A signed-in session: its token must still never reach the media.
        HttpClientManager::instance().setUserToken(validToken());
    }
    static QString url(const QString& name) { return "https://demo." + Env::tenant_host_suffex() + "/media/" + name; }
    // Loads one file through the real fetcher and returns once loading has ended, well or badly,
    // so tests check the phase themselves. The name shown is the part after the last slash, which
    // also picks the kind when no hint is given.
    AppFilePreview* open(const QString& name, std::optional<QString> mime = std::nullopt)
    {
        auto* preview = w.add(new AppFilePreview(url(name), name.section(u'/', -1), std::move(mime),
                                                 std::make_shared<HttpDocumentFetcher>()));
        w.show();
        settle(preview);
        return preview;
    }
    // Void for the sake of ASSERT_TRUE: on a timeout the caller carries on with a preview that is
    // still loading.
    static void settle(AppFilePreview* preview)
    {
        ASSERT_TRUE(test::waitUntil([preview] { return preview->phase() != AppFilePreview::Phase::loading; }));
    }
    // Counts by exact path and, along the way, checks that no matching request carried a token, so
    // a test that counts requests also tests that.
    int requestsFor(const QString& name) const
    {
        int count = 0;
        for (const auto& request : backend->requests()) {
            if (request.path == QStringLiteral("/media/") + name) {
                ++count;
                EXPECT_TRUE(request.header("authorization").isEmpty()) << "no token goes to a file address";
            }
        }
        return count;
    }
    KitWindow w;
};

TEST_F(PreviewTest, APdfShowsItsPagesAndACorruptOneShowsTheViewersDescription)
{
    AppFilePreview* good = open(PreviewMedia::threePages);
    ASSERT_EQ(good->phase(), AppFilePreview::Phase::shown) << good->errorMessage().toStdString();
    EXPECT_EQ(good->pdfDocument()->pageCount(), 3);

    AppFilePreview* bad = open(PreviewMedia::corruptPdf);
    ASSERT_EQ(bad->phase(), AppFilePreview::Phase::failed);
    EXPECT_EQ(bad->errorMessage(), QStringLiteral("The file is not a valid PDF document"));
    EXPECT_TRUE(bad->feedback()->isError());
    // Counted after the pages were shown and a second preview was opened, so neither led to
    // another fetch of the first file.
    EXPECT_EQ(requestsFor(PreviewMedia::threePages), 1);
}

TEST_F(PreviewTest, TextsAreDecodedInTheirCharacterSets)
{
    AppFilePreview* arabic = open(PreviewMedia::arabicText);
    ASSERT_EQ(arabic->phase(), AppFilePreview::Phase::shown);
    EXPECT_EQ(arabic->textView()->toPlainText(), PreviewMedia::arabicNotes());
    EXPECT_TRUE(arabic->textView()->isReadOnly());
    AppFilePreview* utf8 = open(PreviewMedia::utf8Text);
    EXPECT_EQ(utf8->textView()->toPlainText(), QStringLiteral("Notes · ملاحظات\nline two"));
    // The three bytes are U+202E in UTF-8, dropped from texts as from names. The literal is split
    // because "\xaeb" would be read as one longer hex escape.
    EXPECT_EQ(decodePreviewText("a\xe2\x80\xae" "b", QStringLiteral("text/plain")), QStringLiteral("ab"));
}

TEST_F(PreviewTest, AMissingFileShowsTheErrorViewAndReTryFetchesAgain)
{
    AppFilePreview* preview = open(PreviewMedia::missing);
    ASSERT_EQ(preview->phase(), AppFilePreview::Phase::failed);
    EXPECT_EQ(preview->errorMessage(), QStringLiteral("Something went wrong!"));
    EXPECT_EQ(requestsFor(PreviewMedia::missing), 1);
    // The address starts to answer between the two attempts, so a success below can come only from
    // a new fetch.
    backend->store().setMedia(PreviewMedia::missing, QStringLiteral("text/plain"), "here now");
    preview->feedback()->retryLink()->activate();
    // This relies on the link putting the preview back to loading before activate() returns; were
    // it still failed, settle() would return at once and the checks would run too early.
    settle(preview);
    EXPECT_EQ(requestsFor(PreviewMedia::missing), 2);
    ASSERT_EQ(preview->phase(), AppFilePreview::Phase::shown);
    EXPECT_EQ(preview->textView()->toPlainText(), QStringLiteral("here now"));
    // The first load is not counted: two requests, one attempt.
    EXPECT_EQ(preview->attempt(), 1);
}

TEST_F(PreviewTest, OversizeBodiesHugePicturesAndDowngradeRedirectsEndInTheErrorView)
{
    for (const QString& name : {PreviewMedia::oversizeText, PreviewMedia::streamedText, PreviewMedia::redirectToHttp,
                                PreviewMedia::hugePicture}) {
        SCOPED_TRACE(name.toStdString());
        AppFilePreview* preview = open(name);
        EXPECT_EQ(preview->phase(), AppFilePreview::Phase::failed);
        EXPECT_NE(preview->feedback()->retryLink(), nullptr);
        // No text view exists after a failure, so a body cut off at the cap is not shown in part.
        EXPECT_EQ(preview->textView(), nullptr);
    }
    // The redirect leads to the UTF-8 text, which this test does not open itself, so any request
    // for it would mean the redirect had been followed.
    for (const auto& request : backend->requests()) {
        EXPECT_NE(request.path, QStringLiteral("/media/") + PreviewMedia::utf8Text) << "the http target was never fetched";
    }
}

TEST_F(PreviewTest, APictureShowsAndOpenHandsOnlyHttpsAddressesToTheSystem)
{
    test::DesktopFileFakes fakes;
    AppFilePreview* picture = open(PreviewMedia::picture);
    ASSERT_EQ(picture->phase(), AppFilePreview::Phase::shown);
    EXPECT_EQ(picture->imageView()->image().size(), QSize(4, 3));

    // No fetcher is passed and nothing is waited for: the zip ending alone makes the preview
    // unsupported, before any loading.
    auto* other = w.add(new AppFilePreview(url(QStringLiteral("preview/archive.zip")),
                                           QStringLiteral("archive\u202Epiz.pdf.zip"), std::nullopt, nullptr));
    ASSERT_EQ(other->phase(), AppFilePreview::Phase::unsupported);
    EXPECT_EQ(other->feedback()->message(),
              QStringLiteral("No preview for this file type\narchivepiz.pdf.zip"));
    // In the unsupported view this same link opens the address outside the program instead of
    // fetching again.
    other->feedback()->retryLink()->activate();
    EXPECT_EQ(fakes.launcher->launched, QList<QUrl>{QUrl(url(QStringLiteral("preview/archive.zip")))});

    // openExternally() is called directly, so the scheme check has to sit there and not merely in
    // whether a link is offered.
    auto* plain = w.add(new AppFilePreview(QStringLiteral("http://demo.zarvodesk.sa/media/a.zip"), QStringLiteral("a.zip"),
                                           std::nullopt, nullptr));
    plain->openExternally();
    auto* script = w.add(new AppFilePreview(QStringLiteral("file:///etc/passwd"), QStringLiteral("b.zip"), std::nullopt, nullptr));
    script->openExternally();
    // The one launch is the https address from above; the two calls since then added none.
    EXPECT_EQ(fakes.launcher->launched.size(), 1) << "http and file addresses never reach the system";
}

} // namespace
} // namespace zarvo
