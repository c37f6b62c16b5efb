// The create-task form in a shown window over the HTTPS back-end: every
// empty field named in the window's language (the labels' own blanks kept),
// one request however Send is pressed while it is out, the back-end's
// refusal in the banner with every value kept and the next try going
// through, the approval type's two statuses, a failed list load with
// "Re-try", the due date's picker bounded to today .. end of next year, the
// keyboard's walk through the fields with their names in both languages and
// Escape, and the sheet's shape on each side of 920.

#include "support/backend/backend_fixture.h"
#include "support/wait_for.h"

#include "core/networking/api_routes.h"
#include "core/networking/http_rest_client.h"
#include "features/task_management/data/remote_tasks_source.h"
#include "features/task_management/data/tasks_repository_impl.h"
#include "features/task_management/domain/create_task_modal.h"
#include "features/task_management/view/create_task_form.h"
#include "support/backend/tasks_desk.h"
#include "ui/common/date_helpers.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/calendar/app_date_picker_dialog.h"
#include "ui/widgets/modal_host.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <set>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using devbackend::Fault;
using devbackend::TasksDesk;

// The ticket these tests work on: openTicket() hands it to the form, createRequests() builds its
// path from it, and the paging test files its sixteen tasks under it, with kTicket + 1 as the
// foreign ticket.
constexpr qint64 kTicket = 7;

// The ticket side as the ticket holder plays it: the ticket open on the
// tasks tab (raised by the member) and the create request, through the real
// repository.
class OpenTicketCreator final : public TaskCreator {
public:
    explicit OpenTicketCreator(std::shared_ptr<TasksRepository> repository) : m_repository(std::move(repository)) {}
    // The optional is filled on each call, so the form here never meets the case of no open
    // ticket. The creator is the member while the form is mostly sent by the lead, which lets a
    // test tell the task's reporter from its sender.
    [[nodiscard]] std::optional<TaskTicketRef> openTicket() const override
    {
        return TaskTicketRef{.id = kTicket, .creatorUserId = TasksDesk::kMember};
    }
    QCoro::Task<Result<ApiResponse>> createTask(TaskParams params) override
    {
        // The copy is stored before the next line moves params away; the other way round the log
        // would hold a moved-from value. It also means an attempt is logged whatever the back-end
        // answers.
        sent.push_back(params);
        return m_repository->createTaskFromTicket(std::move(params));
    }
    // One entry for each createTask() call, in order. Read beside createRequests() it tells a form
    // that never asked from a request that never arrived.
    std::vector<TaskParams> sent;

private:
    std::shared_ptr<TasksRepository> m_repository;
};

// One window serves a whole test. A test that opens the form more than once has to dismiss the
// earlier one and wait until formOpen() is false, because open() finds its form by searching the
// window's children.
class TasksCreate : public test::BackendTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before signInAs(), which takes its token from the back-end's store.
        BackendTest::SetUp();
        // A static switch, not a setting of this window, so TearDown() turns it back for the tests
        // that run after this one in the same process.
        AppMotion::setAnimationsDisabled(true);
        signInAs(TasksDesk::kLead);
        column = new QVBoxLayout(&window);
        ModalHost::install(&window, true);
    }
    void TearDown() override
    {
        // The QPointer is null once the form has been destroyed, so a test that closed its own
        // form skips this. A form left open by a failed ASSERT is dismissed here.
        if (form) {
            AppModal::dismiss(form);
        }
        // Work queued by the dismissal runs now, ahead of the base tear-down and of the window's
        // own destruction.
        test::drainEvents();
        AppMotion::setAnimationsDisabled(false);
        // The client manager is a singleton: a token left in it would sign the next test in as
        // this one's user.
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }
    // Can be called again in the middle of a test. The form holds no user of its own here, so the
    // refusal test signs in as the lead while the member's form is still open and simply submits
    // again.
    void signInAs(qint64 user)
    {
        HttpClientManager::instance().setUserToken(backend->store().issueToken(user, QStringLiteral("user")));
    }
    // Opens the form and returns it once its lists have stopped loading, whether they arrived or
    // failed; listsError() tells which. If no live form turns up in time the result is null, which
    // is why callers assert on it first. The default width of 1100 lies on the side-sheet side of
    // 920.
    TaskPageContent* open(bool arabic = false, int width = 1100)
    {
        LocaleScope::install(&window, arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        window.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        window.resize(width, 900);
        window.show();
        QApplication::setActiveWindow(&window);
        // The lists and the completion reach the form as callbacks, so a test can count
        // completions in done. The creator is shared with the fixture, and its log stays readable
        // after the form has closed.
        showCreateTaskForm(&window, TaskPageContent::Deps{.loadLists = [this] { return repository->getTaskDropdowns(); },
                                                          .creator = creator,
                                                          .onDone = [this] { ++done; }});
        EXPECT_TRUE(test::waitUntil([this] {
            // Cleared on each poll, so that a form found by an earlier open() cannot satisfy the
            // wait. Forms already closing are skipped for the same reason: they may still be
            // children of the window.
            form = nullptr;
            for (TaskPageContent* content : window.findChildren<TaskPageContent*>()) {
                if (ModalRoute::of(content) && !ModalRoute::of(content)->isClosing()) {
                    form = content;
                }
            }
            return form && !form->isListsLoading();
        }));
        return form;
    }
    // Picks an entry by its stored English value, not by its label, so the same call works in an
    // Arabic window.
    static void choose(QComboBox* box, const QString& english)
    {
        const int index = box->findData(english);
        // A missing entry gives -1. The ASSERT leaves only this helper, not the test that called
        // it, so the test runs on with the old choice and the failure already recorded.
        ASSERT_GE(index, 0) << english.toStdString();
        box->setCurrentIndex(index);
        // QComboBox emits activated() for a person's choice only, not for setCurrentIndex(), so it
        // is raised by hand for code that listens to it.
        Q_EMIT box->activated(index);
    }
    // Fills the form with values that are valid but untidy: blanks around the title and a line
    // break after the description. Tests compare them exactly later, so any trimming on the way
    // would show. Without the due date the form has one gap left.
    void fill(TaskPageContent* f, bool withDueDate = true)
    {
        f->title()->setText(QStringLiteral("  Check shelf 4 "));
        f->description()->setPlainText(QStringLiteral("Count what is left\n"));
        if (withDueDate) {
            // Midnight three days ahead, by deviceNow(). The created task is later expected to
            // carry that day followed by 00:00:00.
            f->setDueDate(QDateTime(deviceNow().date().addDays(3), QTime(0, 0)));
        }
        choose(f->type(), QStringLiteral("Task"));
        choose(f->status(), QStringLiteral("To Do"));
        choose(f->category(), QStringLiteral("Shelves"));
        choose(f->priority(), QStringLiteral("High"));
        f->assignee()->setCurrentIndex(f->assignee()->findData(TasksDesk::kMember));
    }
    // A form whose modal is up and not on its way out.
    bool formOpen() const
    {
        for (TaskPageContent* content : window.findChildren<TaskPageContent*>()) {
            if (ModalRoute::of(content) && !ModalRoute::of(content)->isClosing()) {
                return true;
            }
        }
        return false;
    }
    // Counts what reached the back-end for this ticket: the tasks route followed by /7/tasks.
    // Requests for another ticket would not be counted.
    int createRequests() const
    {
        return backend->countRequests(ApiRoutes::tickets_tasks() + QStringLiteral("/%1/tasks").arg(kTicket));
    }

    QWidget window;
    QVBoxLayout* column = nullptr;
    // The members from here to creator are built in the order they are declared, each from the one
    // before: client, data source inside the repository, then creator. Reordering them would hand
    // an empty pointer to the next.
    std::shared_ptr<HttpRestClient> client = std::make_shared<HttpRestClient>();
    std::shared_ptr<TasksRepositoryImpl> repository =
        std::make_shared<TasksRepositoryImpl>(std::make_shared<RemoteTasksSourceImpl>(client));
    std::shared_ptr<OpenTicketCreator> creator = std::make_shared<OpenTicketCreator>(repository);
    QPointer<TaskPageContent> form;
    // Raised by the form's onDone callback. A created task moves it by one; a refusal, a dismissal
    // or Escape leaves it alone.
    int done = 0;
};

// Two stages for each language: blanks only, where six messages are expected, and then a form
// complete but for its due date, which yields no message and still must not send.
TEST_F(TasksCreate, EachEmptyFieldIsNamedInTheWindowsLanguageAndNothingIsSent)
{
    struct Case {
        bool arabic;
        // Six messages for eight fields, in the order the fields stand on the form. Neither the
        // due date nor the assignee has one.
        QStringList messages;
    };
    // The labels' own leading blanks stay: "Enter " + " Title".
    const std::vector<Case> cases{
        {false,
         {QStringLiteral("Enter  Title"), QStringLiteral("Enter  Description"), QStringLiteral("Select  Type"),
          QStringLiteral("Select Status"), QStringLiteral("Select  Category"), QStringLiteral("Select   Priority")}},
        {true,
         {QString::fromUtf8("أدخل  العنوان"), QString::fromUtf8("أدخل  الوصف"), QString::fromUtf8("اختر  النوع"),
          QString::fromUtf8("اختر الحالة"), QString::fromUtf8("اختر  الفئة"), QString::fromUtf8("اختر درجة الأهمية")}},
    };
    for (const Case& c : cases) {
        TaskPageContent* f = open(c.arabic);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->listsError().isEmpty()) << f->listsError().toStdString();
        // Blanks only are no title.
        f->title()->setText(QStringLiteral("   "));
        f->description()->setPlainText(QStringLiteral(" \n "));
        EXPECT_FALSE(f->sendButton()->isTappable()) << "Send stays shut";
        // Called directly, past the shut button, because Enter can reach submit() without the
        // button. The form's own check has to stop the request.
        f->submit();
        EXPECT_EQ(f->fieldErrors(), c.messages);
        EXPECT_EQ(f->title()->text(), QStringLiteral("   ")) << "the values stay";
        // Everything but the due date: still nothing to send.
        fill(f, false);
        EXPECT_FALSE(f->sendButton()->isTappable());
        f->submit();
        EXPECT_TRUE(f->fieldErrors().isEmpty()) << f->fieldErrors().join(u'|').toStdString();
        EXPECT_FALSE(f->isSending());
        AppModal::dismiss(f);
        // The dismissed form must be gone before the next round opens another in the same window.
        ASSERT_TRUE(test::waitUntil([this] { return !formOpen(); }));
    }
    // Checked after both languages, at both ends: no request arrived, and the creator was not even
    // asked.
    EXPECT_EQ(createRequests(), 0);
    EXPECT_TRUE(creator->sent.empty());
}

// Holds the first request open at the back-end and meanwhile presses Send in three further ways:
// key repeats, a double click and a programmatic click. One task may come of it all.
TEST_F(TasksCreate, AHeldEnterAndADoubleClickSendOneTaskAsTyped)
{
    TaskPageContent* f = open();
    ASSERT_NE(f, nullptr);
    fill(f);
    ASSERT_TRUE(f->sendButton()->isTappable());
    // The answer waits until every other press has landed.
    backend->addFault(Fault{.kind = Fault::Kind::hold, .method = QStringLiteral("POST"),
                            .path = ApiRoutes::tickets_tasks() + QStringLiteral("/*")});
    f->title()->setFocus();
    // Enter held down: the press, then the keyboard's repeats.
    QTest::keyPress(f->title(), Qt::Key_Return);
    for (int repeat = 0; repeat < 5; ++repeat) {
        // The last argument marks the event as an auto-repeat, which is how a held key reports
        // itself after its first press. QTest::keyPress() alone would send a fresh press.
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(f->title(), &held);
    }
    QTest::keyRelease(f->title(), Qt::Key_Return);
    QTest::mouseDClick(f->sendButton(), Qt::LeftButton);
    f->sendButton()->click();
    // Proves that the first press got as far as the back-end, so the busy checks below look at a
    // request that is really out.
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    EXPECT_TRUE(f->isSending());
    EXPECT_FALSE(f->sendButton()->isTappable()) << "busy while it is out";
    // Gives any second send still in the queue its chance to leave before the answer is let go;
    // otherwise the count below could miss it.
    test::drainEvents();
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([this] { return !formOpen(); })) << "the form closes";
    EXPECT_EQ(createRequests(), 1);
    EXPECT_EQ(backend->tasksDesk().createPosts(), 1);
    EXPECT_EQ(done, 1);
    // The task the back-end made holds what was typed, blanks and all.
    const qint64 id = backend->tasksDesk().nextTaskId() - 1;
    // The desk's next id less one is the id it gave last. That names this test's task because just
    // one was created.
    ASSERT_TRUE(backend->tasksDesk().hasTask(id));
    const TasksDesk::Json& task = backend->tasksDesk().task(id);
    EXPECT_EQ(task.at("name"), "  Check shelf 4 ");
    EXPECT_EQ(task.at("description"), "Count what is left\n");
    EXPECT_EQ(task.at("due_date"),
              deviceNow().date().addDays(3).toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 00:00:00");
    EXPECT_EQ(task.at("responsible").at("id"), TasksDesk::kMember);
    // The lead is signed in, yet the reporter is the member: the value comes from the ticket
    // reference in openTicket(), not from the session.
    EXPECT_EQ(task.at("reporter").at("id"), TasksDesk::kMember) << "the ticket's creator reports";
    EXPECT_EQ(task.at("referenceable_id"), kTicket);
    ASSERT_EQ(creator->sent.size(), 1u);
    // The key is present with a null value, since at() would throw if it were missing. A plain
    // task carries no approval answer.
    EXPECT_EQ(creator->sent[0].taskTicToJson().at("is_approved"), nullptr);
}

// The same form is submitted twice, first as a member who is refused and then as the lead. Nothing
// is filled in again between the two, so the second success also proves that the values were kept.
TEST_F(TasksCreate, ARefusalShowsTheBackEndsWordsKeepsTheValuesAndTheNextTryCloses)
{
    // The member may not create tasks: the back-end says so, in Arabic here.
    signInAs(TasksDesk::kMember);
    TaskPageContent* f = open(true);
    ASSERT_NE(f, nullptr);
    fill(f);
    f->submit();
    ASSERT_TRUE(test::waitUntil([&] { return !f->isSending(); }));
    EXPECT_EQ(f->bannerText(), QString::fromUtf8("لا يمكنك إنشاء المهام"));
    EXPECT_EQ(f->title()->text(), QStringLiteral("  Check shelf 4 ")) << "nothing is lost";
    // The item data is the English word even in this Arabic window, as choose() relies on.
    EXPECT_EQ(f->priority()->currentData().toString(), QStringLiteral("High"));
    EXPECT_TRUE(f->sendButton()->isTappable()) << "and Send is open again";
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(formOpen());
    signInAs(TasksDesk::kLead);
    f->submit();
    // Read straight after submit(), with no event processing between, so the old banner has to be
    // cleared by submit() itself and not by the answer.
    EXPECT_TRUE(f->bannerText().isEmpty()) << "the banner goes while it runs";
    ASSERT_TRUE(test::waitUntil([this] { return !formOpen(); }));
    EXPECT_EQ(done, 1);
    // The refused post is counted too: one refused and one accepted make two.
    EXPECT_EQ(backend->tasksDesk().createPosts(), 2);
}

// Follows one status across changes of type. Completed is missing from the approval's list, so the
// choice falls back to none; In Progress stands in both lists, so it survives the way from two
// entries back to three.
TEST_F(TasksCreate, AnApprovalOffersTwoStatusesAndDropsACompletedOne)
{
    TaskPageContent* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->status()->count(), 3);
    choose(f->status(), QStringLiteral("Completed"));
    choose(f->type(), QStringLiteral("Approval"));
    EXPECT_EQ(f->status()->currentIndex(), -1) << "an approval is not created completed";
    ASSERT_EQ(f->status()->count(), 2);
    EXPECT_EQ(f->status()->itemData(0).toString(), QStringLiteral("To Do"));
    EXPECT_EQ(f->status()->itemData(1).toString(), QStringLiteral("In Progress"));
    choose(f->status(), QStringLiteral("In Progress"));
    choose(f->type(), QStringLiteral("Task"));
    EXPECT_EQ(f->status()->count(), 3);
    EXPECT_EQ(f->status()->currentData().toString(), QStringLiteral("In Progress")) << "a kept status stays";
}

// The first read of the lists is answered with 500 and a message in two languages, and the English
// window shows the English one. The second read, asked for by Re-try, gets the real lists.
TEST_F(TasksCreate, AFailedListLoadSaysWhyAndReTryFillsEveryList)
{
    backend->addFault(Fault{.kind = Fault::Kind::status, .method = QStringLiteral("GET"), .path = ApiRoutes::tasks_info(),
                            .status = 500,
                            .body = R"({"message":{"en":"The lists are away","ar":"القوائم غير متاحة"}})"});
    TaskPageContent* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->listsError(), QStringLiteral("The lists are away"));
    EXPECT_TRUE(f->retryButton()->isVisible());
    // No half-filled form: after a failed load the boxes are empty, which is also what the wait
    // below starts from.
    EXPECT_EQ(f->type()->count(), 0);
    // The rest stays usable.
    f->title()->setText(QStringLiteral("Kept"));
    QTest::mouseClick(f->retryButton(), Qt::LeftButton);
    // The count is part of the condition because isListsLoading() is false before the click has
    // had any effect; alone it would end the wait at once.
    ASSERT_TRUE(test::waitUntil([&] { return !f->isListsLoading() && f->type()->count() > 0; }));
    EXPECT_TRUE(f->listsError().isEmpty());
    EXPECT_EQ(f->category()->count(), 2);
    EXPECT_EQ(f->priority()->count(), 3);
    EXPECT_EQ(f->assignee()->count(), 2) << "the department's members";
    EXPECT_EQ(f->title()->text(), QStringLiteral("Kept"));
}

// Uses a width of 700, so here the picker opens over the bottom sheet.
TEST_F(TasksCreate, TheDuePickerOffersTodayToTheEndOfNextYearAndShowsThePickedDay)
{
    TaskPageContent* f = open(false, 700);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->dueDateField()->text(), QStringLiteral("Select Date"));
    QTest::mouseClick(f->dueDateField(), Qt::LeftButton);
    AppDatePickerDialog* picker = nullptr;
    // The dialog is looked up among the window's children on each poll, and the pointer is kept by
    // the assignment inside the condition.
    ASSERT_TRUE(test::waitUntil([&] { return (picker = window.findChild<AppDatePickerDialog*>()) != nullptr; }));
    const QDate today = deviceNow().date();
    EXPECT_EQ(picker->firstDay().date(), today);
    // The last day depends on the year alone: on any day of 2030 it is 31 December 2031.
    EXPECT_EQ(picker->lastDay().date(), QDate(today.year() + 1, 12, 31));
    // Two days ahead stays within the bounds even when the test runs on 31 December, since the
    // last day is the end of the following year.
    const QDate day = today.addDays(2);
    picker->tapDay(day);
    picker->confirm();
    ASSERT_TRUE(test::waitUntil([&] { return f->dueDate().has_value(); }));
    EXPECT_EQ(f->dueDate()->date(), day);
    EXPECT_EQ(f->dueDateField()->text(), localizedDate(false, QDateTime(day, QTime(0, 0)),
                                                       {QStringLiteral("d"), QStringLiteral(" "), QStringLiteral("MM"),
                                                        QStringLiteral(" "), QStringLiteral("yyyy")}));
}

// Walks the focus with real Tab presses, comparing each stop's accessible name and its place in
// the order, then closes the form from the last stop.
TEST_F(TasksCreate, TabWalksTheFieldsInOrderEachNamedInTheWindowsLanguageAndEscapeClosesUnsent)
{
    for (const bool arabic : {false, true}) {
        TaskPageContent* f = open(arabic);
        ASSERT_NE(f, nullptr);
        // Filled first because Send is shut while a field is empty, and the walk ends on Send.
        fill(f);
        struct Stop {
            QWidget* widget;
            const char* en;
            const char* ar;
        };
        const std::vector<Stop> order{
            {f->title(), "Title", "العنوان"},          {f->description(), "Description", "الوصف"},
            {f->dueDateField(), "Due Date", "تاريخ الاستحقاق"}, {f->type(), "Type", "النوع"},
            {f->status(), "Status", "الحالة"},          {f->category(), "Category", "الفئة"},
            {f->priority(), "Priority", "درجة الأهمية"}, {f->assignee(), "Assign to", "مُسند إلى"},
            {f->sendButton(), "Send", "إرسال"},
        };
        f->title()->setFocus();
        // Focus depends on the window becoming active, which may take a few events, so it is
        // waited for before the first Tab.
        ASSERT_TRUE(test::waitUntil([&] { return f->title()->hasFocus(); }));
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(order[i].widget->accessibleName(), QString::fromUtf8(arabic ? order[i].ar : order[i].en));
            if (i + 1 < order.size()) {
                // The key goes to whatever holds the focus now, as a keyboard's would. The
                // description is a QPlainTextEdit, which by default types a tab character; the
                // step to the due date passes only if Tab leaves the box instead.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(), order[i + 1].widget)
                    << (arabic ? "ar" : "en") << ": after " << order[i].en;
            }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(test::waitUntil([this] { return !formOpen(); })) << "Escape closes the form";
    }
    EXPECT_EQ(done, 0) << "closed by hand: no completion";
    EXPECT_EQ(createRequests(), 0);
}

// Checks both sides of the limit one pixel apart: 920 itself still belongs to the side sheet.
TEST_F(TasksCreate, ItOpensAsASideSheetFrom920AndAsABottomSheetBelow)
{
    struct Case {
        int width;
        ModalRouteKind kind;
    };
    for (const Case c : {Case{920, ModalRouteKind::sideSheet}, Case{919, ModalRouteKind::bottomSheet}}) {
        TaskPageContent* f = open(false, c.width);
        ASSERT_NE(f, nullptr);
        ModalRoute* route = ModalRoute::of(f);
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(route->kind(), c.kind) << c.width;
        if (c.kind == ModalRouteKind::sideSheet) {
            // At 920 the panel should take 0.48 of the width, 441.6, and the tolerance of 2 leaves
            // room for rounding to whole pixels.
            EXPECT_NEAR(route->panel()->width(), 0.48 * c.width, 2.0);
        }
        AppModal::dismiss(f);
        ASSERT_TRUE(test::waitUntil([this] { return !formOpen(); }));
    }
}

// GIVEN the form in either language; WHEN the description holds Arabic,
// English, Arabic after digits, or nothing; THEN its text starts at the side
// its first strong letter reads from (the window's side when it has none):
// the line stands at the right edge for Arabic, at the left for English,
// and the caret of an empty box at the window's reading start.
TEST_F(TasksCreate, TheDescriptionStartsAtTheSideItsTextReadsFrom)
{
    struct Case {
        bool arabicWindow;
        const char* text;
        bool fromTheRight;
    };
    for (const Case c : {Case{true, "عد ما تبقى قبل الطلب", true}, Case{true, "Count what is left.", false},
                         Case{true, "4 رفوف", true}, Case{true, "", true}, Case{false, "عد ما تبقى", true},
                         Case{false, "", false}}) {
        const std::string name = std::string(c.arabicWindow ? "ar: " : "en: ") + c.text;
        TaskPageContent* f = open(c.arabicWindow);
        ASSERT_NE(f, nullptr) << name;
        QPlainTextEdit* box = f->description();
        box->setPlainText(QString::fromUtf8(c.text));
        test::drainEvents();
        const int width = box->viewport()->width();
        // Text is judged by where its first line lies. An empty box has no line with a width to
        // measure, so there the caret stands in for it.
        if (*c.text != '\0') {
            const QTextLayout* layout = box->document()->firstBlock().layout();
            ASSERT_GT(layout->lineCount(), 0) << name;
            const QRectF line = layout->lineAt(0).naturalTextRect();
            // The centre tells the sides apart only for a line shorter than half the box. In a box
            // 400 wide, a line of 120 has its centre near 340 at the right edge and near 60 at the
            // left.
            ASSERT_LT(line.width(), width / 2.0) << name;
            EXPECT_EQ(line.center().x() > width / 2.0, c.fromTheRight) << name << " at " << line.left() << ".." << line.right();
        } else {
            box->setFocus();
            test::drainEvents();
            EXPECT_EQ(box->cursorRect().center().x() > width / 2, c.fromTheRight) << name << " caret at " << box->cursorRect().x();
        }
        AppModal::dismiss(f);
        ASSERT_TRUE(test::waitUntil([this] { return !formOpen(); })) << name;
    }
}

// A ticket's tasks as the repository reads them from the back-end: 15 a
// page, the next page by the cursor the first named, none of another
// ticket's; a caller outside the task team is refused with 403: one the
// task desk does not know, and the help desk, which holds ticket rights
// only and may neither read a ticket's tasks nor make one.
TEST_F(TasksCreate, ATicketsTasksComePageByPageAndOnlyToTheTaskTeam)
{
    // Sixteen copies of task 1 under ids 700 to 715, all filed under the ticket: one more than a
    // page of 15, so the list must break into 15 and 1.
    for (int i = 0; i < 16; ++i) {
        TasksDesk::Json task = backend->tasksDesk().task(1);
        task["id"] = 700 + i;
        task["referenceable_type"] = "ticket";
        task["referenceable_id"] = kTicket;
        backend->tasksDesk().putTask(std::move(task));
    }
    TasksDesk::Json other = backend->tasksDesk().task(1);
    // One task of the neighbouring ticket. If the list were not limited to its ticket, this one
    // would push the count past sixteen.
    other["id"] = 799;
    other["referenceable_type"] = "ticket";
    other["referenceable_id"] = kTicket + 1;
    backend->tasksDesk().putTask(std::move(other));

    const Result<TasksResult> first = test::waitFor(repository->getTicketTasks(kTicket, PageRequest{}));
    ASSERT_TRUE(first.isSuccess()) << first.failure().toString().toStdString();
    const TasksList& one = first.value().tasksList;
    EXPECT_EQ(one.tasks.size(), std::size_t(TasksDesk::kPageSize));
    ASSERT_TRUE(one.pagination.hasMorePages);
    // Both assertions stop the test before the cursor is used; without one the second request
    // would ask for the first page again.
    ASSERT_TRUE(one.pagination.nextCursor.has_value());
    PageRequest next;
    next.cursor = one.pagination.nextCursor;
    const Result<TasksResult> second = test::waitFor(repository->getTicketTasks(kTicket, next));
    ASSERT_TRUE(second.isSuccess());
    const TasksList& two = second.value().tasksList;
    ASSERT_EQ(two.tasks.size(), 1u);
    EXPECT_FALSE(two.pagination.hasMorePages);
    std::set<qint64> ids;
    for (const TasksList* page : {&one, &two}) {
        for (const TaskEntity& task : page->tasks) {
            ids.insert(task.id);
            EXPECT_EQ(task.referenceableId, kTicket) << task.id;
        }
    }
    // The set drops repeated ids. Pages of 15 and 1 giving sixteen different ids means that they
    // do not overlap.
    EXPECT_EQ(ids.size(), 16u) << "no task twice, none left out";

    // The order matters: the help desk comes last and stays signed in, so the attempt to create a
    // task further down is made in its name.
    for (const qint64 outsider : {qint64(5), TasksDesk::kHelpdesk}) {
        signInAs(outsider);
        const Result<TasksResult> refused = test::waitFor(repository->getTicketTasks(kTicket, PageRequest{}));
        ASSERT_TRUE(refused.isFailure()) << outsider;
        EXPECT_EQ(refused.failure().exception().statusCode(), 403) << outsider;
    }

    // The help desk's own ticket, a task for the member, every field right.
    const qint64 unmade = backend->tasksDesk().nextTaskId();
    // Built by hand and given straight to the repository, past the form and its checks, so the
    // refusal can come only from the back-end.
    TaskParams params;
    params.ticketId = kTicket;
    params.assignedTo = TasksDesk::kMember;
    params.reporterId = TasksDesk::kHelpdesk;
    params.status = QStringLiteral("pending");
    params.name = QStringLiteral("Replace the printer roller");
    params.description = QStringLiteral("The receipts jam");
    params.category = QStringLiteral("Maintenance");
    params.priority = QStringLiteral("High");
    params.type = QStringLiteral("Task");
    params.dueDate = QDateTime::currentDateTime().addDays(2).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const Result<ApiResponse> made = test::waitFor(repository->createTaskFromTicket(params));
    ASSERT_TRUE(made.isFailure());
    EXPECT_EQ(made.failure().exception().statusCode(), 403);
    // The id was read before the attempt as the one the desk would give next. No task under it
    // means the refusal came before anything was stored.
    EXPECT_FALSE(backend->tasksDesk().hasTask(unmade)) << "no task was made";
}

} // namespace
} // namespace zarvo
