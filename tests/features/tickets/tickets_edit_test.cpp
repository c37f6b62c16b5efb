// The ticket edit dialogs over the holder and the HTTPS back-end: what each
// sends (only its own field, the category only together with a type), what
// sends nothing (the current value, an unchanged or blank description, a
// category dialog dismissed before its type), a refusal kept in the open
// dialog, and the assignee search whose late first page never overwrites a
// newer one's next-page link.

#include "ticket_screens_fixture.h"
#include "support/wait_for.h"

#include "core/networking/http_rest_client.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/data/tickets_data_source.h"
#include "features/tickets/view/ticket_edit_modal.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/inputs/app_edit_modal.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/modal_host.h"

#include <QApplication>
#include <QBoxLayout>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using devbackend::Fault;
using devbackend::TicketsDesk;
namespace E = TicketChatEvents;

// Exercises the edit dialogs end to end: SetUp builds the data source, repository, ticket holder
// and a window with a modal host, then makes the first listed ticket a hardware one and selects
// it. The dialog tests open a row with open(), reach its form through onTop() or optionsShown(),
// act on it and wait for the host to empty or for an error to show. They then compare the recorded
// requests, through updates() and lastBody(), and in places the holder's state. The `ticket`
// member is a snapshot from SetUp and is not refreshed by later edits. The last test opens no
// dialog and calls the employee fetcher directly.
class TicketEditDialogs : public test::BackendTest {
protected:
    void SetUp() override
    {
        // The base comes first because the token below is issued by the back-end's store. The
        // token and the animation switch are shared by the whole process and outlive this fixture,
        // so TearDown puts both back.
        BackendTest::SetUp();
        AppMotion::setAnimationsDisabled(true);
        HttpClientManager::instance().setUserToken(backend->store().issueToken(TicketsDesk::kHelpdesk, QStringLiteral("user")));
        auto* column = new QVBoxLayout(&window);
        // Adding the widget to the window's layout makes the window its parent, so the window
        // deletes it. The dialogs are opened from this widget.
        details = new QWidget;
        column->addWidget(details);
        ModalHost::install(&window, true);
        holder = makeHolder<TicketChatBloc>(TicketUseCases::over(repository), session, source);
        session->listener->onSessionReset(true);
        LocaleScope::install(&window, QLocale(QLocale::English));
        window.resize(1100, 760);
        window.show();
        QApplication::setActiveWindow(&window);
        holder->add(E::FetchTickets{true, false});
        // A failed ASSERT ends SetUp: googletest then skips the test body but still runs TearDown.
        // TearDown uses the modal host and the holder, so both are made before this first ASSERT.
        ASSERT_TRUE(test::waitUntil([this] { return holder->state().streaming.isLoaded(); }));
        // The first ticket, made a hardware one with its printer type.
        UpdateTicketParams printer;
        // front() needs a non-empty list, so the back-end's seeded data must give the help desk at
        // least one ticket.
        printer.ticketId = holder->state().streaming.tickets->tickets.front().id;
        // The tests lean on this start. Hardware is the category row that sends nothing, type 1 is
        // what a refused change must leave in place, and Scanner, type 2, is a real change.
        printer.category = QStringLiteral("hardware");
        printer.ticketTypeId = 1;
        const Result<TicketRespEntity> made = test::waitFor(repository->updateTicket(printer));
        ASSERT_TRUE(made.isSuccess() && made.value().ticket);
        // The snapshot is taken from the update's answer and not from the list read earlier, which
        // still holds the ticket as it was before this change.
        ticket = *made.value().ticket;
        ASSERT_NE(ticket.id, 0);
        // The edits are checked through the holder's selected ticket, which the tests dereference
        // without asking first, so SetUp ends only once one is selected.
        holder->add(E::SelectTicket{ticket});
        ASSERT_TRUE(test::waitUntil([this] { return holder->state().selectedTicket.has_value(); }));
    }
    void TearDown() override
    {
        // The dialogs were given the holder, so they are dismissed and their events drained while
        // it is still there. Only then is it closed and released, and a second drain handles what
        // closing it left in the queue.
        ModalHost::of(&window)->dismissAll();
        test::drainEvents();
        holder->close();
        holder.reset();
        test::drainEvents();
        AppMotion::setAnimationsDisabled(false);
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }
    // The dialogs get the same holder the tests read, so an accepted edit can be seen in
    // holder->state().
    [[nodiscard]] TicketEditDeps deps() const { return {.bloc = holder, .metadata = source, .employees = employees}; }
    // Passes the ticket as SetUp left it. A test that opens several dialogs relies on the earlier
    // ones having changed nothing, so that the snapshot still matches the back-end.
    void open(TicketEditRow row) { TicketEditModal::openFor(deps(), row, ticket, details); }
    [[nodiscard]] int openDialogs() const { return ModalHost::of(&window)->openCount(); }
    // A widget of the topmost dialog (closed ones may linger until deleted).
    template <class W>
    W* onTop() const
    {
        ModalRoute* top = ModalHost::of(&window)->top();
        for (W* widget : window.findChildren<W*>()) {
            // With no dialog open `top` is null, no widget matches and the result is nullptr.
            // Comparing routes matters when one dialog follows another, as type follows category,
            // since both may still be children of the window.
            if (top && ModalRoute::of(widget) == top) {
                return widget;
            }
        }
        return nullptr;
    }
    // The options of the topmost dialog, once they have loaded.
    EditOptionsForm* optionsShown()
    {
        EditOptionsForm* form = nullptr;
        // The form is looked up again at each poll because one dialog may replace another while
        // this waits. EXPECT is used because ASSERT cannot stand in a function that returns a
        // value, so after a timeout the result may be null or still loading.
        EXPECT_TRUE(test::waitUntil([&] {
            form = onTop<EditOptionsForm>();
            return form && form->view() != EditOptionsForm::View::loading;
        }));
        return form;
    }
    // The updates the dialogs sent (the fixture's own one not counted).
    [[nodiscard]] int updates() const
    {
        // The 1 taken off is SetUp's printer update, which goes to the same path. Another update
        // of this ticket in SetUp would have to be taken off here too.
        return backend->countRequests(QStringLiteral("/api/tickets/update/%1/v2").arg(ticket.id)) - 1;
    }
    // The body of the last update of the ticket the back-end received (not
    // of its last request: the holder reads the ticket again after an edit,
    // and on a loaded machine that read can come in first).
    [[nodiscard]] Json lastBody() const
    {
        const QString path = QStringLiteral("/api/tickets/update/%1/v2").arg(ticket.id);
        for (auto it = backend->requests().rbegin(); it != backend->requests().rend(); ++it) {
            if (it->path == path) {
                Json body = Json::parse(it->body.toStdString());
                // These two fields are dropped so that the tests can compare the rest exactly: an
                // additional field in the body fails the comparison. If no dialog has sent
                // anything, the newest match is SetUp's own update, so a body check means most
                // beside a check of updates().
                body.erase("tenant");
                body.erase("location_id");
                return body;
            }
        }
        return Json();
    }
    // The ASSERT leaves only this helper. A timeout is recorded as a failure, but the calling test
    // goes on to its next line.
    void waitClosed() { ASSERT_TRUE(test::waitUntil([this] { return openDialogs() == 0; })); }

    QWidget window;
    QWidget* details = nullptr;
    // Members are built in the order they are declared, and each of the next three takes the one
    // above it: client, source, repository, employees. Moving one up would hand an empty pointer
    // to the one that needs it.
    std::shared_ptr<HttpRestClient> client = std::make_shared<HttpRestClient>();
    std::shared_ptr<TicketsDataSourceImpl> source = std::make_shared<TicketsDataSourceImpl>(client);
    std::shared_ptr<TicketChatRepositoryImpl> repository = std::make_shared<TicketChatRepositoryImpl>(source);
    std::shared_ptr<TenantEmployeeSearchUseCase> employees = std::make_shared<TenantEmployeeSearchUseCase>(repository);
    std::shared_ptr<test::HelpdeskTicketSession> session = std::make_shared<test::HelpdeskTicketSession>();
    std::shared_ptr<TicketChatBloc> holder;
    Ticket ticket;
};

TEST_F(TicketEditDialogs, TheDescriptionGoesAloneAndOnlyWhenItChangedToSomethingNotBlank)
{
    open(TicketEditRow::description);
    EditTextForm* form = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (form = onTop<EditTextForm>()) != nullptr; }));
    EXPECT_FALSE(form->canSend()) << "unchanged";
    form->input()->setText(QStringLiteral("   "));
    EXPECT_FALSE(form->canSend()) << "blanks";
    form->input()->setText(QStringLiteral("Jams after every tenth receipt"));
    ASSERT_TRUE(form->canSend());
    auto* frame = onTop<EditFrame>();
    ASSERT_NE(frame, nullptr);
    frame->sendButton()->click();
    waitClosed();
    EXPECT_EQ(updates(), 1);
    EXPECT_EQ(lastBody(), (Json{{"ticket_id", ticket.id}, {"description", "Jams after every tenth receipt"}}));
    // The dialog may be gone before the holder's selected ticket shows the new text, so this is
    // polled and not checked once.
    ASSERT_TRUE(test::waitUntil([this] {
        return holder->state().selectedTicket->description == QStringLiteral("Jams after every tenth receipt");
    }));
}

TEST_F(TicketEditDialogs, APriorityIsSentAloneAndTheCurrentOneSendsNothing)
{
    open(TicketEditRow::priority);
    EditOptionsForm* form = optionsShown();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->rowLabels(), (QStringList{QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")}));
    form->tapRow(ticket.severity.labelFor(QStringLiteral("en")));
    waitClosed();
    EXPECT_EQ(updates(), 0);

    open(TicketEditRow::priority);
    form = optionsShown();
    // Picks a label that differs from the current value in every case: low gives High, anything
    // else gives Low. The lower-cased label is also the value expected in the body, so High is
    // sent as "high".
    const QString other = ticket.severity.value == QLatin1String("low") ? QStringLiteral("High") : QStringLiteral("Low");
    form->tapRow(other);
    waitClosed();
    EXPECT_EQ(updates(), 1);
    EXPECT_EQ(lastBody(), (Json{{"ticket_id", ticket.id}, {"severity", other.toLower().toStdString()}}));
}

TEST_F(TicketEditDialogs, ACategoryReachesTheBackEndOnlyTogetherWithATypeOfIt)
{
    // The current category closes the dialog, and no type dialog follows.
    open(TicketEditRow::category);
    EditOptionsForm* form = optionsShown();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->rowLabels(), (QStringList{QStringLiteral("Hardware"), QStringLiteral("Software"), QStringLiteral("Other")}));
    form->tapRow(QStringLiteral("Hardware"));
    waitClosed();
    // Gives a type dialog that was wrongly queued the chance to open before the count is read.
    test::drainEvents();
    EXPECT_EQ(openDialogs(), 0);

    // Another category, then the type dialog dismissed: nothing changes.
    open(TicketEditRow::category);
    optionsShown()->tapRow(QStringLiteral("Software"));
    // Just after the tap the category dialog may still be on top, and its three rows would be
    // taken for the types. Waiting for exactly these two labels tells the dialogs apart.
    ASSERT_TRUE(test::waitUntil([&] {
        EditOptionsForm* types = optionsShown();
        return types && types->rowLabels() == QStringList({QStringLiteral("Till app"), QStringLiteral("Sync")});
    }));
    ModalHost::of(&window)->top()->maybeDismiss();
    waitClosed();
    EXPECT_EQ(updates(), 0);

    open(TicketEditRow::category);
    optionsShown()->tapRow(QStringLiteral("Software"));
    ASSERT_TRUE(test::waitUntil([&] {
        EditOptionsForm* types = optionsShown();
        return types && types->rowLabels().size() == 2;
    }));
    optionsShown()->tapRow(QStringLiteral("Sync"));
    waitClosed();
    EXPECT_EQ(updates(), 1);
    EXPECT_EQ(lastBody(), (Json{{"ticket_id", ticket.id}, {"category", "software"}, {"ticket_type_id", 4}}));
}

TEST_F(TicketEditDialogs, TheTypeRowSendsOnlyTheTypeOfTheTicketsCategory)
{
    open(TicketEditRow::type);
    EditOptionsForm* form = optionsShown();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->rowLabels(), (QStringList{QStringLiteral("Printer"), QStringLiteral("Scanner")}));
    form->tapRow(QStringLiteral("Scanner"));
    waitClosed();
    EXPECT_EQ(updates(), 1);
    EXPECT_EQ(lastBody(), (Json{{"ticket_id", ticket.id}, {"ticket_type_id", 2}}));
}

TEST_F(TicketEditDialogs, ARefusalStaysInTheOpenDialogInItsLanguage)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        LocaleScope::install(&window, arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        // The answer carries both languages, so which text appears depends on the window's locale,
        // set before the dialog opens. The fault is added in each round because each round sends
        // its own update.
        backend->addFault({.kind = Fault::Kind::status,
                           .path = QStringLiteral("/api/tickets/update/%1/v2").arg(ticket.id),
                           .status = 422,
                           .body = R"({"message":{"en":"Closed tickets cannot change","ar":"لا يمكن تعديل تذكرة مغلقة"}})"});
        open(TicketEditRow::type);
        EditOptionsForm* form = optionsShown();
        ASSERT_NE(form, nullptr);
        form->tapRow(QStringLiteral("Scanner"));
        auto* frame = onTop<EditFrame>();
        ASSERT_NE(frame, nullptr);
        // Both conditions are needed: not being busy could also be true before the request starts,
        // when there is no error text yet.
        ASSERT_TRUE(test::waitUntil([&] { return !frame->isBusy() && !frame->errorText().isEmpty(); }));
        EXPECT_EQ(frame->errorText(), arabic ? QString::fromUtf8("لا يمكن تعديل تذكرة مغلقة") : QStringLiteral("Closed tickets cannot change"));
        EXPECT_EQ(openDialogs(), 1) << "the dialog stays";
        EXPECT_EQ(holder->state().selectedTicket->ticketTypeId, std::optional<qint64>(1));
        ModalHost::of(&window)->top()->maybeDismiss();
        waitClosed();
    }
}

TEST_F(TicketEditDialogs, AnAssigneeIsChosenFromTheSearchAndSentAlone)
{
    open(TicketEditRow::assignee);
    EditOptionsForm* form = optionsShown();
    ASSERT_NE(form, nullptr);
    form->ask(QStringLiteral("Mona"));
    ASSERT_TRUE(test::waitUntil([&] { return form->rowLabels().contains(QStringLiteral("Mona Manager")); }));
    EXPECT_FALSE(form->hasMore()) << "the page has no next link";
    // Each employee's row leads with the name's initials.
    QStringList initials;
    for (const AppInitialsAvatar* avatar : form->findChildren<AppInitialsAvatar*>()) {
        initials << avatar->initials();
    }
    EXPECT_EQ(initials.size(), form->rowLabels().size());
    EXPECT_TRUE(initials.contains(QStringLiteral("MM"))) << initials.join(u',').toStdString();
    form->tapRow(QStringLiteral("Mona Manager"));
    waitClosed();
    EXPECT_EQ(lastBody(), (Json{{"ticket_id", ticket.id}, {"responsible_user_id", TicketsDesk::kManager}}));
}

TEST_F(TicketEditDialogs, ALateFirstPageOfASearchNeverOverwritesTheNextLinkANewerOneStored)
{
    const QString path = QStringLiteral("/api/employees");
    const QByteArray newer = R"({"status":"success","data":{"employees":[{"id":2,"name":"Mona Manager"},{"name":"No id"}],
        "pagination":{"total":12,"per_page":10,"current_page":1,"next_page_url":"https://tenant.example/api/employees?page=2&newer=1"}}})";
    backend->addFault({.kind = Fault::Kind::hold, .path = path});
    backend->addFault({.kind = Fault::Kind::status, .path = path, .status = 200, .body = newer});
    auto search = std::make_shared<EmployeeOptionsFetcher>(employees);
    std::optional<EmployeeOptionsFetcher::Page> late;
    std::optional<EmployeeOptionsFetcher::Page> fresh;
    // The lambda captures nothing and takes the fetcher and the text by value, so they live in the
    // coroutine's frame across the co_await. `into` points at a local of the test, which therefore
    // has to wait for both results before it returns.
    const auto keep = [](std::shared_ptr<EmployeeOptionsFetcher> s, QString text, std::optional<EmployeeOptionsFetcher::Page>* into) -> QCoro::Task<void> {
        *into = co_await s->fetch(text, 1);
    };
    fireAndForget(keep(search, QStringLiteral("ab"), &late));
    // The first request must be held before the second is sent, otherwise the two faults could
    // fall on the wrong searches. Both ask for page 1 of "ab", so they compete for the same stored
    // link.
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    fireAndForget(keep(search, QStringLiteral("ab"), &fresh));
    ASSERT_TRUE(test::waitUntil([&] { return fresh.has_value(); }));
    EXPECT_TRUE(fresh->hasMore);
    ASSERT_EQ(fresh->employees.size(), 1u) << "an employee without an id is not offered";
    EXPECT_EQ(search->storedNext(QStringLiteral("ab")), QStringLiteral("https://tenant.example/api/employees?page=2&newer=1"));
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return late.has_value(); }));
    // The late caller still gets its own page, which has no further one. Only the stored link is
    // protected from it.
    EXPECT_FALSE(late->hasMore);
    EXPECT_EQ(search->storedNext(QStringLiteral("ab")), QStringLiteral("https://tenant.example/api/employees?page=2&newer=1"))
        << "the older search's answer came last but the newer one's link stays";
    EXPECT_EQ(employeePageRequest(std::nullopt, 2, QStringLiteral("ab")), std::nullopt) << "no link, no later page";
}

} // namespace
} // namespace zarvo
