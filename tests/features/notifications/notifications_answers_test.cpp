// The answers of selection and upload-files notifications in the composed
// program against the development back-end, as helpdesk@demo.test, each
// opened from its tile in the bar's side sheet: the selection list as a
// table from 520 wide and as cards below, the choices that go out, a
// refusal that keeps them while another answer's success leaves the modal
// open; the upload field's limit to the byte, one entry per file contents,
// a replacement going last, only the files within the limit sent, and the
// uploaded files listed once the notification is answered; the alarm
// stopped as either modal goes.

#include "notifications_fixture.h"

#include "features/notifications/application/notification_operations_bloc.h"
#include "features/notifications/application/notifications_stream_bloc.h"
#include "features/notifications/application/upload_notification_handler_bloc.h"
#include "features/notifications/data/notification_models.h"
#include "features/notifications/view/notification_views.h"
#include "features/notifications/view/selection_notification_modal.h"
#include "features/notifications/view/upload_files_notification_modal.h"
#include "support/fakes/desktop_file_fakes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/app_bar_services.h"
#include "ui/widgets/app_line_tile.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/dialogs/app_file_preview.h"
#include "ui/widgets/inputs/app_upload_zone.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/table/app_detail_items_table.h"
#include "ui/widgets/zarvo_banner.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace zarvo {
namespace {

using Desk = devbackend::NotificationsDesk;
namespace O = NotificationOperationsEvents;
// Raises notifications on the back-end's desk, waits until the program's unread list holds them,
// answers them through their modals and compares the screen with the replies the desk recorded.
// Because raise hands back the program's own entity, a test can alter its limits or quantities
// before the modal opens and make program and back-end disagree. Files chosen in an upload modal
// are read back from the state of one handler shared by the fixture. Answers travel
// asynchronously, so a step that depends on one first waits for its visible effect.
constexpr qint64 kAnswersHelpdesk = test::HelpdeskNotificationsTest::kHelpdesk;

class NotificationsAnswers : public test::HelpdeskNotificationsTest {
public:
    // The base goes first because the handler is looked up from the view it provides.
    void SetUp() override
    {
        test::HelpdeskNotificationsTest::SetUp();
        upload = ShellHolders::read<UploadNotificationHandlerBloc>(view);
    }
    // The fixture gives up its share of the handler before the base tears down, so it does not
    // keep the handler alive beyond that.
    void TearDown() override
    {
        upload.reset();
        test::HelpdeskNotificationsTest::TearDown();
    }

    // Raises one and answers the entity the program holds for it.
    template <class T>
    std::shared_ptr<T> raise(const char* type)
    {
        // The id comes from the back-end's answer to the raise and ties together the desk's
        // record, the program's entity and the tile.
        const QString id = QString::fromStdString(
            desk().raise(QStringLiteral("demo"), kAnswersHelpdesk, QString::fromLatin1(type))["id"].get<std::string>());
        // Stays null when the wait runs out, and also when the entity with this id is not a T, as
        // the cast then gives null. The expectation does not stop the test, so callers assert on
        // the pointer.
        std::shared_ptr<T> held;
        EXPECT_TRUE(untilWithClock([&] {
            const NotificationsStreamState unread = list->state().listFor(NotifScope::unread);
            for (const NotificationPtr& n : unread.items()) {
                if (n->notificationId == id) {
                    held = std::dynamic_pointer_cast<T>(n);
                }
            }
            return held != nullptr;
        }));
        return held;
    }
    // Opens the notification's answer from its tile in the side sheet.
    template <class Body>
    Body* openFromSheet(const QString& id)
    {
        AppBarServices::instance().showNotificationList(view);
        NotificationsSheetContent* sheet = nullptr;
        NotificationTile* tile = nullptr;
        // tile is cleared on every pass, so a pointer to a tile the sheet has since dropped is not
        // carried over. While there is no sheet, the search runs over an empty list.
        EXPECT_TRUE(untilWithClock([&] {
            sheet = openModal<NotificationsSheetContent>();
            tile = nullptr;
            for (NotificationTile* one : sheet ? sheet->list()->tiles() : QList<NotificationTile*>{}) {
                if (one->notification()->notificationId == id) {
                    tile = one;
                }
            }
            return tile != nullptr;
        }));
        // A fatal assertion needs a function returning void, so the failure is recorded and null
        // goes back for the caller to assert on.
        if (!tile || !tile->actionButton()) {
            ADD_FAILURE() << "the tile offers no answer";
            return nullptr;
        }
        tile->actionButton()->activate();
        Body* body = nullptr;
        // Waits for the view's transition to end as well, so the caller does not act on a modal
        // that is still opening.
        EXPECT_TRUE(untilWithClock([&] { return (body = openModal<Body>()) != nullptr && !view->isTransitioning(); }));
        return body;
    }
    // Copies the replies in the order the desk holds them, refused ones included, so back() is the
    // latest attempt and an empty result means that no answer was recorded.
    [[nodiscard]] std::vector<Desk::Reply> repliesTo(const QString& id) const
    {
        std::vector<Desk::Reply> out;
        for (const Desk::Reply& reply : backend->notificationsDesk().replies()) {
            if (reply.notificationId == id) {
                out.push_back(reply);
            }
        }
        return out;
    }

    std::shared_ptr<UploadNotificationHandlerBloc> upload;
};

// ---- selection ----

TEST_F(NotificationsAnswers, TheSelectionListIsATableFrom520WideAndCardsBelow)
{
    const auto selection = raise<DynamicSelectionNotificationEntity>("flutter-selection");
    ASSERT_NE(selection, nullptr);
    struct Case {
        int width;
        bool read;
        bool table;
    };
    // The read cases come last, because marking the shared entity as read is not undone between
    // passes. 519 and 520 stand on either side of the switch, so 520 itself already gives the
    // table.
    for (const Case c : {Case{519, false, false}, Case{520, false, true}, Case{519, true, false}, Case{520, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.width << (c.read ? " read" : " unread"));
        if (c.read) {
            selection->metadata->markReadAt(QDateTime::currentDateTime());
        }
        QWidget host(app.get());
        auto* shown = new SelectionAvailabilityList(selection, {}, &host);
        // The width is fixed before the first show and the events are drained, since the layout is
        // checked right after.
        shown->setFixedWidth(c.width);
        host.show();
        test::drainEvents();
        EXPECT_EQ(shown->isTable(), c.table);
        EXPECT_EQ(shown->findChild<AppDetailItemsTable*>() != nullptr, c.table);
        EXPECT_EQ(shown->isEditable(), !c.read);
        // The tick boxes and steppers only while the notification takes an answer.
        EXPECT_EQ(shown->findChildren<QuantityStepper*>().size(), c.read ? 0 : 2);
        QStringList texts;
        for (const KitLabel* label : shown->findChildren<KitLabel*>()) {
            texts << label->fullText();
        }
        EXPECT_EQ(texts.contains(QStringLiteral("Select all")), !c.read && !c.table) << texts.join(u'|').toStdString();
        // The item's name has to appear in all four cases, which keeps an empty list from passing
        // the checks above.
        EXPECT_TRUE(texts.contains(QStringLiteral("Arabic coffee"))) << texts.join(u'|').toStdString();
    }
}

TEST_F(NotificationsAnswers, ConfirmSendsTheChosenQuantitiesAndClosesOnItsSuccess)
{
    const auto selection = raise<DynamicSelectionNotificationEntity>("flutter-selection");
    ASSERT_NE(selection, nullptr);
    auto* body = openFromSheet<SelectionNotificationBody>(selection->notificationId);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->submitBar(), nullptr);
    auto* section = body->findChild<AppSectionCard*>();
    ASSERT_NE(section, nullptr);
    QStringList texts;
    for (const KitLabel* label : body->findChildren<KitLabel*>()) {
        texts << label->fullText();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Order ORD-1001 is waiting: which items are available?")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Order Items"))) << texts.join(u'|').toStdString();

    SelectionAvailabilityList* choices = body->list();
    // The second row's quantity came as the text "2".
    EXPECT_EQ(choices->requested(), (std::vector<int>{3, 2}));
    // The answer's own row already holds a number, not the text it came from.
    EXPECT_EQ(selection->responseRows[1].values["quantity"], 2);
    // Row 0 goes from 3 to 2 and row 1, ticked to begin with, is cleared. The body below then
    // carries 2 and 0: a cleared row is still sent, with a quantity of 0, instead of being left
    // out.
    choices->setQuantity(0, 2);
    choices->toggle(1);
    EXPECT_EQ(choices->checked(), (std::vector<bool>{true, false}));
    body->submitBar()->confirmButton()->activate();
    ASSERT_TRUE(untilWithClock([&] { return openModal<SelectionNotificationBody>() == nullptr; }))
        << "its own success closes the modal";
    const std::vector<Desk::Reply> replies = repliesTo(selection->notificationId);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].status, 200);
    const nlohmann::json& sent = replies[0].body;
    EXPECT_EQ(sent["response"], nlohmann::json::parse(R"([{"name":{"en":"Arabic coffee","ar":"قهوة عربية"},"quantity":2},
                                               {"name":{"en":"Dates box","ar":"علبة تمر"},"quantity":0}])"));
    EXPECT_TRUE(sent.contains("request_id"));
}

TEST_F(NotificationsAnswers, ARefusedSelectionKeepsItsChoicesAndAnothersSuccessLeavesItOpen)
{
    const auto selection = raise<DynamicSelectionNotificationEntity>("flutter-selection");
    const auto option = raise<DynamicOptionNotificationEntity>("flutter-option");
    ASSERT_NE(selection, nullptr);
    ASSERT_NE(option, nullptr);
    // The program was told of more than the back-end asks: it refuses.
    selection->rows[0].values["quantity"] = 9;
    auto* body = openFromSheet<SelectionNotificationBody>(selection->notificationId);
    ASSERT_NE(body, nullptr);
    // 8 is within the 9 the program now believes in but above the 3 that the back-end asks for, so
    // the refusal has to come from the back-end.
    body->list()->setQuantity(0, 8);
    const std::vector<int> chosen = body->list()->quantities();
    // Another screen's answer goes first and is accepted while this one waits.
    operations->add(O::SendResponse{option->toParams("approve"), option, false, operations->nextRequestId()});
    // Submitted without waiting for the option's answer, so the modal is open while both are under
    // way.
    body->submitBar()->submit();
    // The banner marks the moment the refusal has arrived; before that, an open modal with its
    // choices intact would prove nothing.
    ASSERT_TRUE(untilWithClock([&] { return body->submitBar()->banner() != nullptr; }));
    EXPECT_EQ(body->submitBar()->banner()->messageLabel()->fullText(), QStringLiteral("A quantity is more than the order asks for."));
    EXPECT_EQ(openModal<SelectionNotificationBody>(), body) << "neither answer closed it";
    EXPECT_EQ(body->list()->quantities(), chosen);
    EXPECT_EQ(body->list()->checked(), (std::vector<bool>{true, true}));
    ASSERT_EQ(selection->responseRows.size(), 2u) << "the answer still carries the choices";
    EXPECT_EQ(selection->responseRows[0].values["quantity"], 8);
    EXPECT_FALSE(selection->isRead());
    // The option's 200 shows that another success did happen, so the modal stayed open despite it
    // and not for lack of it.
    ASSERT_EQ(repliesTo(option->notificationId).size(), 1u);
    EXPECT_EQ(repliesTo(option->notificationId)[0].status, 200);
    EXPECT_EQ(repliesTo(selection->notificationId).back().status, 422);
    // A second try goes out again.
    body->list()->setQuantity(0, 3);
    body->submitBar()->submit();
    ASSERT_TRUE(untilWithClock([&] { return openModal<SelectionNotificationBody>() == nullptr; }));
    EXPECT_EQ(repliesTo(selection->notificationId).back().status, 200);
    EXPECT_EQ(repliesTo(selection->notificationId).back().body["response"][0]["quantity"], 3);
}

TEST_F(NotificationsAnswers, EitherAnswersModalStopsTheAlarmAsItGoes)
{
    const auto selection = raise<DynamicSelectionNotificationEntity>("flutter-selection");
    // Hides the fixture's handler of the same name, which is why the deps below say this->upload.
    const auto upload = raise<DynamicUploadFilesNotificationEntity>("flutter-uploadfile");
    ASSERT_NE(selection, nullptr);
    ASSERT_NE(upload, nullptr);
    int stopped = 0;
    // The callback refers to the local counter, so nothing built from deps may call it after this
    // test ends.
    const NotificationScreenDeps deps{
        .list = list, .operations = operations, .upload = this->upload, .stopAlarm = [&stopped] { ++stopped; }};
    // Built without a parent and destroyed at once, so the modal is never shown. The count has to
    // rise by exactly one, which also catches a modal that stops the alarm twice.
    delete new SelectionNotificationBody(deps, selection);
    EXPECT_EQ(stopped, 1);
    delete new UploadFilesNotificationBody(deps, upload);
    EXPECT_EQ(stopped, 2);
    // The review page is for an answered upload, so the entity is marked read before the page is
    // built.
    upload->metadata->markReadAt(QDateTime::currentDateTime());
    delete new UploadedFilesSheetPage(deps, upload, {}, 800);
    EXPECT_EQ(stopped, 3) << "the review sheet's first page stops it too";
}

// ---- upload ----

class UploadFiles {
public:
    // Size and fill together decide the contents, so two names with the same pair count as one
    // file for the handler. The QFile closes as the method returns, which flushes the bytes before
    // the caller uses the path. The files last as long as this object, whose temporary directory
    // goes with it.
    QString write(const char* name, qint64 size, char fill = 'x')
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, fill));
        return path;
    }
    QTemporaryDir dir;
};

// Lists the names in the handler's order and marks a file over the limit with a trailing !, as in
// "over.txt!", so one comparison covers order, names and limit.
QStringList rowsOf(const UploadNotificationHandlerBloc& handler)
{
    QStringList rows;
    for (const FileValue& file : handler.state().files) {
        rows << file.file.name + (file.withinLimit ? QString() : QStringLiteral("!"));
    }
    return rows;
}

// Reading goes on after offerPaths returns, so this waits for it to end and then drains the
// pending events before a caller looks at the handler's state.
void offer(AppFileUploadField* field, const QStringList& paths)
{
    fireAndForget(field->offerPaths(paths));
    EXPECT_TRUE(test::waitUntil([field] { return !field->isReading(); }));
    test::drainEvents();
}

TEST_F(NotificationsAnswers, SendHoldsBackWhatTheLimitRefusesAndSendsOnlyTheFilesWithinIt)
{
    UploadFiles files;
    // With the limit of 1 KB set below, 1024 bytes is the largest size that passes and 1025 the
    // smallest that does not.
    const QString atLimit = files.write("at-limit.txt", 1024);
    const QString over = files.write("over.txt", 1025, 'y');
    // message and tone are filled together or left empty together: a message marks a case that
    // must be held back, and the tone is dereferenced in that branch.
    struct Case {
        const char* name;
        QStringList offered;
        QStringList rows;
        std::optional<QString> message;
        std::optional<ZarvoBannerTone> tone;
        std::vector<std::pair<QString, qint64>> sent;
    };
    const std::vector<Case> cases{
        {"nothing chosen", {}, {}, QStringLiteral("Attach at least one file before sending."), ZarvoBannerTone::warning, {}},
        {"all over", {over}, {"over.txt!"}, QStringLiteral("File Too Large (1.0 KB)"), ZarvoBannerTone::error, {}},
        {"one within", {atLimit, over}, {"at-limit.txt", "over.txt!"}, std::nullopt, std::nullopt, {{"at-limit.txt", 1024}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto notification = raise<DynamicUploadFilesNotificationEntity>("flutter-uploadfile");
        ASSERT_NE(notification, nullptr);
        notification->uploadDetails.maxFileSize = 1;
        auto* body = openFromSheet<UploadFilesNotificationBody>(notification->notificationId);
        ASSERT_NE(body, nullptr);
        ASSERT_NE(body->page()->uploadField(), nullptr);
        offer(body->page()->uploadField()->field(), c.offered);
        // A file over the limit stays listed with its mark; it is left out at sending, not at
        // choosing.
        EXPECT_EQ(rowsOf(*upload), c.rows);
        body->submitBar()->submit();
        if (c.message) {
            // A held-back answer makes no request, so draining the events is enough and no timed
            // wait is needed.
            test::drainEvents();
            EXPECT_EQ(body->submitBar()->message(), c.message);
            ASSERT_NE(body->submitBar()->banner(), nullptr);
            EXPECT_EQ(body->submitBar()->banner()->tone(), *c.tone);
            EXPECT_TRUE(repliesTo(notification->notificationId).empty()) << "nothing is sent";
            // The modal stays open after a held-back answer and has to go before the next pass.
            // The handler is the same one throughout, so an over.txt left behind would stand ahead
            // of at-limit.txt in the last case.
            ModalRoute::of(body)->close();
            ASSERT_TRUE(untilWithClock([&] { return openModal<UploadFilesNotificationBody>() == nullptr; }));
            continue;
        }
        ASSERT_TRUE(untilWithClock([&] { return openModal<UploadFilesNotificationBody>() == nullptr; }));
        const std::vector<Desk::Reply> replies = repliesTo(notification->notificationId);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].status, 200);
        EXPECT_EQ(replies[0].files, c.sent);
    }
}

TEST_F(NotificationsAnswers, UploadKeepsOneEntryPerContentsPutsAReplacementLastAndListsWhatWasSent)
{
    test::DesktopFileFakes fakes;
    UploadFiles files;
    // first and copy have the same ten bytes under two names; the name offered first is the one
    // kept.
    const QString first = files.write("first.txt", 10, 'a');
    const QString copy = files.write("first-copy.txt", 10, 'a');
    const QString second = files.write("second.txt", 10, 'b');
    const QString third = files.write("third.txt", 10, 'c');
    const auto notification = raise<DynamicUploadFilesNotificationEntity>("flutter-uploadfile");
    ASSERT_NE(notification, nullptr);
    auto* body = openFromSheet<UploadFilesNotificationBody>(notification->notificationId);
    ASSERT_NE(body, nullptr);
    AppFileUploadField* field = body->page()->uploadField()->field();
    offer(field, {first, copy, second});
    EXPECT_EQ(rowsOf(*upload), (QStringList{"first.txt", "second.txt"})) << "the same contents are kept once";

    // Queued before replace is called, as that is where a file gets picked.
    fakes.selector->answers << QStringList{third};
    // A copy, because the entry leaves the handler's state when it is replaced.
    const FileValue replaced = upload->state().files.front();
    // The entry is named by the handler's hash, which goes in as the id. Replacing the front of
    // first, second gives second, third: the new file does not take the old one's place.
    fireAndForget(field->replace(AppUploadFile{.id = replaced.hash, .name = replaced.file.name, .sizeBytes = replaced.size}));
    ASSERT_TRUE(untilWithClock([&] { return rowsOf(*upload) == QStringList{"second.txt", "third.txt"}; }))
        << rowsOf(*upload).join(u',').toStdString();

    body->submitBar()->submit();
    ASSERT_TRUE(untilWithClock([&] { return openModal<UploadFilesNotificationBody>() == nullptr; }));
    const std::vector<Desk::Reply> replies = repliesTo(notification->notificationId);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].files, (std::vector<std::pair<QString, qint64>>{{"second.txt", 10}, {"third.txt", 10}}));

    // Answered, it offers the review, which lists the uploads by their names.
    ASSERT_TRUE(untilWithClock([&] { return notification->isRead(); }));
    NotificationScreenDeps deps{.list = list, .operations = operations, .upload = upload};
    const std::optional<NotificationAction> review = offeredAction(deps, *notification);
    ASSERT_TRUE(review.has_value());
    EXPECT_EQ(review->label.en, QStringLiteral("Review Uploaded Files"));
    QWidget host(app.get());
    auto* answered = new UploadFileNotificationPageContent(deps, notification, true, &host);
    ASSERT_TRUE(untilWithClock([&] { return answered->fileRows().size() == 2; }));
    QStringList names;
    for (AppFileTile* row : answered->fileRows()) {
        names << row->findChild<KitLabel*>()->fullText();
    }
    EXPECT_EQ(names, (QStringList{"second.txt", "third.txt"}));
}

TEST_F(NotificationsAnswers, ARefusedUploadKeepsItsFilesAndSaysWhy)
{
    UploadFiles files;
    // The program was told of a larger limit than the back-end takes.
    const QString large = files.write("large.txt", 1024 * 1024 + 1);
    const auto notification = raise<DynamicUploadFilesNotificationEntity>("flutter-uploadfile");
    ASSERT_NE(notification, nullptr);
    notification->uploadDetails.maxFileSize = 4096;
    auto* body = openFromSheet<UploadFilesNotificationBody>(notification->notificationId);
    ASSERT_NE(body, nullptr);
    offer(body->page()->uploadField()->field(), {large});
    body->submitBar()->submit();
    ASSERT_TRUE(untilWithClock([&] { return body->submitBar()->banner() != nullptr; }));
    EXPECT_EQ(body->submitBar()->banner()->tone(), ZarvoBannerTone::error);
    EXPECT_EQ(body->submitBar()->message(),
              QStringLiteral("The file large.txt is not accepted: only pdf, png, jpg, txt files up to 1024 KB."));
    EXPECT_EQ(openModal<UploadFilesNotificationBody>(), body);
    // The name has no mark, as the file is within the program's own limit, and it stays chosen
    // after the refusal.
    EXPECT_EQ(rowsOf(*upload), QStringList{"large.txt"});
    EXPECT_FALSE(notification->isRead());
}

TEST_F(NotificationsAnswers, AnAnsweredUploadOnACompactWindowOpensTheReviewSheetAndPreviewsTheFileTapped)
{
    UploadFiles files;
    const QString sent = files.write("shelf-count.txt", 12, 'k');
    const auto notification = raise<DynamicUploadFilesNotificationEntity>("flutter-uploadfile");
    ASSERT_NE(notification, nullptr);
    auto* body = openFromSheet<UploadFilesNotificationBody>(notification->notificationId);
    ASSERT_NE(body, nullptr);
    offer(body->page()->uploadField()->field(), {sent});
    body->submitBar()->submit();
    ASSERT_TRUE(untilWithClock([&] { return openModal<UploadFilesNotificationBody>() == nullptr; }));
    ASSERT_TRUE(untilWithClock([&] { return notification->isRead(); }));
    // The side sheet was left open when the upload modal closed. It goes before the resize, so
    // that openFromSheet works with a sheet opened in the compact window.
    for (QWidget* open : app->window()->findChildren<NotificationsSheetContent*>()) {
        if (ModalRoute* route = ModalRoute::of(open)) {
            route->close();
        }
    }
    ASSERT_TRUE(untilWithClock([&] { return openModal<NotificationsSheetContent>() == nullptr && !view->isTransitioning(); }));

    app->resize(480, 900);
    test::drainEvents();
    // The same notification now leads to another body type, because it is read and the window is
    // 480 wide.
    auto* first = openFromSheet<UploadedFilesSheetPage>(notification->notificationId);
    ASSERT_NE(first, nullptr) << "a compact window reviews the answer in the two-page sheet";
    EXPECT_EQ(openModal<UploadFilesNotificationBody>(), nullptr);
    // For a window 900 high this asks for at least 495 - 60 = 435.
    EXPECT_GE(first->height(), qRound(app->window()->height() * 0.55) - 60);
    ASSERT_TRUE(untilWithClock([&] { return first->page()->fileRows().size() == 1; }))
        << "the files were asked for as the sheet opened";
    AppFileTile* row = first->page()->fileRows().front();
    EXPECT_EQ(row->findChild<KitLabel*>()->fullText(), QStringLiteral("shelf-count.txt"));

    // The file tapped is previewed on the second page, in place.
    auto* pages = PagedModal::of(first);
    ASSERT_NE(pages, nullptr);
    row->activate();
    ASSERT_TRUE(untilWithClock([&] { return pages->pageIndex() == 1; }));
    auto* second = qobject_cast<UploadedFilePreviewPage*>(pages->currentPage());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->title()->fullText(), QStringLiteral("shelf-count.txt"));
    auto* preview = qobject_cast<AppFilePreview*>(second->preview());
    ASSERT_NE(preview, nullptr);
    // The wait ends on any phase other than loading, so a preview that fails is reported with its
    // message instead of using up the wait.
    ASSERT_TRUE(untilWithClock([&] { return preview->phase() != AppFilePreview::Phase::loading; }));
    EXPECT_EQ(preview->phase(), AppFilePreview::Phase::shown) << preview->errorMessage().toStdString();
    ASSERT_NE(preview->textView(), nullptr);
    EXPECT_EQ(preview->textView()->toPlainText(), QStringLiteral("kkkkkkkkkkkk"));
    // Searched for in the whole window, so a second preview in a dialog would be counted too.
    EXPECT_EQ(app->window()->findChildren<AppFilePreview*>().size(), 1) << "no preview dialog opened over the sheet";
    EXPECT_EQ(second->backButton()->accessibleName(), QStringLiteral("Back"));
    EXPECT_TRUE(second->backButton()->pointsToStart());

    // first is used again after this to close the sheet, so going back must bring up the same page
    // object and not a new one.
    second->backButton()->activate();
    ASSERT_TRUE(untilWithClock([&] { return pages->pageIndex() == 0; }));
    first->closeButton()->activate();
    ASSERT_TRUE(untilWithClock([&] { return openModal<UploadedFilesSheetPage>() == nullptr; }));

    // A wide window keeps the single modal for the same answer.
    ASSERT_TRUE(untilWithClock([&] { return !view->isTransitioning(); }));
    app->resize(1400, 900);
    test::drainEvents();
    // Opened directly rather than from the tile, with the same answered notification, so the
    // window's width is what decides between the sheet and the modal.
    showUploadFilesNotification(view, NotificationScreenDeps{.list = list, .operations = operations, .upload = upload},
                                notification);
    UploadFilesNotificationBody* single = nullptr;
    ASSERT_TRUE(untilWithClock([&] { return (single = openModal<UploadFilesNotificationBody>()) != nullptr; }));
    EXPECT_EQ(openModal<UploadedFilesSheetPage>(), nullptr);
    ASSERT_TRUE(untilWithClock([&] { return single->page()->fileRows().size() == 1; }));
}

} // namespace
} // namespace zarvo
