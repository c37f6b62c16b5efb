// Who raises a ticket on a store terminal, against the development back-end
// over HTTPS with a device bound at the main branch: the roster's options
// (one per person, filtered by name in any case, pages, errors reaching the
// picker), the employee options of the assignee search, and the create
// form's "Created By" picker, whose choice is sent as creator_user_id and
// becomes the ticket's creator; with nobody picked, or off a store terminal,
// no creator is sent.

#include "support/backend/backend_fixture.h"
#include "support/wait_for.h"

#include "core/error/rest_client_exception.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "features/attendance/data/attendance_remote_data_sources.h"
#include "features/attendance/data/attendance_repositories_impl.h"
#include "features/attendance/domain/attendance_repositories.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/data/tickets_data_source.h"
#include "features/tickets/domain/ticket_option_fetchers.h"
#include "features/tickets/view/create_ticket_form.h"
#include "ui/dynamic_form/paginated_select_field.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/modal_host.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using devbackend::AttendanceDesk;
using devbackend::Fault;
using devbackend::TicketsDesk;

// The same number is sent when the device is bound, kept as the session's bound location and
// expected back as location_id in the roster request, so the three uses have to change together.
constexpr qint64 kMainBranch = 11;
// Compared for equality with the recorded request paths in lastBodyTo and reused as the path of
// planted faults, so it has to be spelled exactly as the back-end records it.
const QString kRosterPath = QStringLiteral("/api/location/attendance/hist");
const QString kCreatePath = QStringLiteral("/api/tickets/create");

// The store terminal's queue.
class StoreTicketSession final : public TicketSessionAccess {
public:
    // Not owned. SetUp calls through it right after the holder is made, so the holder has to
    // register itself while it is being built.
    SessionResettable* listener = nullptr;
    Subscription registerResettable(SessionResettable* l) override
    {
        // The subscription handed back is empty, so nothing clears this pointer later: use it only
        // while the holder lives. A second registration would replace the first.
        listener = l;
        return {};
    }
    bool isLocationQueue() const override { return true; }
    // The session names no user of its own, so it cannot supply the creator that the tests look
    // for on the ticket.
    std::optional<qint64> meId() const override { return std::nullopt; }
    bool canAccessTickets() const override { return true; }
};

class StoreTicketCreator : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        AppMotion::setAnimationsDisabled(true);
        // An hour past midnight. The first roster test expects the kNightShift person to count as
        // present today at this moment, so moving the clock can change what the roster answers.
        backend->attendanceDesk().setNow(QDateTime(QDate(2026, 2, 11), QTime(1, 0)));
        // Comes before the holder is built, because the store mode and the location's token are
        // put in place here and the requests made later run with them.
        bindStoreTerminal();
        ModalHost::install(&window, true);
        column = new QVBoxLayout(&window);
        holder = makeHolder<TicketChatBloc>(TicketUseCases::over(tickets), queue, source);
        queue->listener->onSessionReset(true);
    }
    void TearDown() override
    {
        // The form goes first, while the holder it was given is still open. Deleting it also
        // removes it from the window, its parent, so it is not deleted a second time there. With
        // no form open the pointer is null and the delete does nothing.
        delete form;
        form = nullptr;
        test::drainEvents();
        // The holder is shared, so dropping this pointer would not end it while another owner
        // remained; close() is therefore called explicitly before the reset.
        holder->close();
        holder.reset();
        test::drainEvents();
        AppMotion::setAnimationsDisabled(false);
        // The client manager is one instance for the whole process, so a token left here would go
        // along into the tests that follow.
        HttpClientManager::instance().setLocationToken(std::nullopt);
        BackendTest::TearDown();
    }
    // Binds the device at the main branch as the binding flow does (an
    // administrator's request), and works with the location's token.
    void bindStoreTerminal()
    {
        RestPostOptions options;
        options.body = Json{{"id", kMainBranch},
                            {"version", "1.0.0"},
                            {"device_name", "Till 1"},
                            {"session_type", "multi-user"},
                            {"tenant", "demo"}};
        // This request brings its own tenant and access token, because the location's token exists
        // only once the reply to it has come back. The location is named in the body, under "id".
        options.tenantOverride = QStringLiteral("demo");
        options.injectLocationId = false;
        options.accessToken = backend->store().issueToken(5, QStringLiteral("user"));
        options.usePAT = true;
        const HttpResponse bound = test::waitFor(HttpRestClient().post(ApiRoutes::set_location(), std::move(options)));
        HttpClientManager::instance().setDeviceMode(DeviceMode::store);
        // at() throws when the reply holds no token, so a refused binding stops the test here
        // instead of letting it run on without one.
        HttpClientManager::instance().setLocationToken(QString::fromStdString(bound.data.at("token").get<std::string>()));
        session->context.boundLocationId = kMainBranch;
    }
    [[nodiscard]] RemoteOptionsPage rosterPage(int page, const QString& search)
    {
        // Each call builds a new fetcher, so pages asked through this helper share no fetcher
        // state. A failed request comes out of the wait as an exception, which the error test
        // relies on.
        return test::waitFor(rosterOptionsFetcher(roster)(DynamicFilterRemote{}, page, search));
    }
    [[nodiscard]] static QStringList labels(const RemoteOptionsPage& page)
    {
        // The value is written as JSON, which pins its type as well as its content: the number 4
        // gives "Layla Employee=4", while the text "4" would keep its quotes and not match.
        QStringList out;
        for (const DynamicFilterOption& option : page.items) {
            out << option.labelEn + u'=' + QString::fromStdString(option.value.dump());
        }
        return out;
    }
    [[nodiscard]] Json lastBodyTo(const QString& path) const
    {
        // Walks from the newest request back, so a path asked several times yields its latest
        // body. If it was not asked at all the result is a null Json, on which contains() is false
        // and value() throws; a lone check that a field is absent would therefore pass without any
        // request.
        for (auto it = backend->requests().rbegin(); it != backend->requests().rend(); ++it) {
            if (it->path == path) {
                return Json::parse(it->body.toStdString());
            }
        }
        return Json();
    }
    // The form as the sheet holds it, on a store terminal or (without
    // `creators`) elsewhere; waits for its metadata.
    void openForm(RemoteOptionsFetcher creators)
    {
        window.resize(700, 900);
        form = new CreateTicketForm(CreateTicketForm::Deps{.bloc = holder,
                                                           .metadata = source,
                                                           .close = [this] { ++closes; },
                                                           .isTopmost = [] { return true; },
                                                           .flash = [](const QString&) {},
                                                           .creators = std::move(creators)});
        column->addWidget(form);
        window.show();
        // The choices come from the back-end after the form is built. Setting an index on a combo
        // box that is still empty selects nothing, so the fields are filled only after this wait.
        ASSERT_TRUE(test::waitUntil([this] { return form->category()->count() == 3 && form->priority()->count() == 3; }));
        form->title()->setText(QStringLiteral("Printer jams"));
        form->description()->setPlainText(QStringLiteral("Long receipts jam"));
        form->category()->setCurrentIndex(0);
        form->type()->setCurrentIndex(0);
        form->priority()->setCurrentIndex(2);
    }
    // Opens "Created By" and taps the row of `name`.
    void pickCreator(const QString& name)
    {
        PaginatedSelectField* picker = form->creator();
        // A failed ASSERT in a helper ends the helper and not the calling test, which then carries
        // on with whatever the form holds.
        ASSERT_NE(picker, nullptr);
        picker->open();
        // Both conditions are needed: an empty list that is not loading may simply not have
        // started, and a loading one may still change its rows.
        ASSERT_TRUE(test::waitUntil([&] { return !picker->isLoading() && !picker->options().isEmpty(); }));
        QListWidget* list = picker->panel()->list();
        for (int row = 0; row < list->count(); ++row) {
            // A match anywhere in the row's text is enough, and the first such row wins, so pass a
            // name that tells the person apart from the others.
            if (list->item(row)->text().contains(name)) {
                // The signal is raised directly instead of clicking at a position, so the row need
                // not be scrolled into view.
                Q_EMIT list->itemClicked(list->item(row));
                ASSERT_TRUE(test::waitUntil([&] { return form->creatorUserId().has_value(); }));
                test::drainEvents();
                return;
            }
        }
        FAIL() << "no row for " << name.toStdString();
    }
    void submitAndWait()
    {
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        // Waits for either outcome, so a refused form ends the wait at once and the next check
        // prints its banner text instead of a bare timeout.
        ASSERT_TRUE(test::waitUntil([this] { return closes == 1 || !form->bannerText().isEmpty(); }));
        ASSERT_EQ(closes, 1) << form->bannerText().toStdString();
    }
    // The creator's name on the ticket of that title, as the location's
    // queue lists it.
    [[nodiscard]] QString creatorOf(const QString& title)
    {
        PageRequest page;
        // Only one page is read. A ticket beyond the first 50 would give the same empty name as a
        // failed request or an unknown title.
        page.perPage = 50;
        const Result<TicketChat> listed = test::waitFor(tickets->fetchTicket(page));
        EXPECT_TRUE(listed.isSuccess());
        if (listed.isSuccess()) {
            for (const Ticket& ticket : listed.value().tickets) {
                if (ticket.title == title) {
                    return ticket.creatorUser.name;
                }
            }
        }
        return {};
    }

    // Members are initialised in the order they are declared, and the ones below are built from
    // the ones above: the source from the client, the repository from the source. Keep this order
    // when adding to them.
    std::shared_ptr<HttpRestClient> client = std::make_shared<HttpRestClient>();
    std::shared_ptr<TicketsDataSourceImpl> source = std::make_shared<TicketsDataSourceImpl>(client);
    std::shared_ptr<TicketChatRepositoryImpl> tickets = std::make_shared<TicketChatRepositoryImpl>(source);
    std::shared_ptr<AttendanceHistoryUseCase> roster = std::make_shared<AttendanceHistoryUseCase>(
        std::make_shared<LocationAttendanceRepositoryImpl>(std::make_shared<LocationAttendanceRemoteDataSource>(client)));
    std::shared_ptr<StoreTicketSession> queue = std::make_shared<StoreTicketSession>();
    std::shared_ptr<TicketChatBloc> holder;
    QWidget window;
    // The window owns the layout, and the form too once it is added to the column; both members
    // here are plain pointers to them.
    QVBoxLayout* column = nullptr;
    CreateTicketForm* form = nullptr;
    int closes = 0;
};

// ---- the roster's options ----

TEST_F(StoreTicketCreator, TheRosterOffersWhoIsInTodayAskingTwentyAPageWithTheTodayFilter)
{
    const RemoteOptionsPage page = rosterPage(1, QString());
    // Looks for one entry and not for an exact list, so other people on the back-end's roster do
    // not matter.
    EXPECT_TRUE(labels(page).contains(QStringLiteral("Layla Employee=%1").arg(AttendanceDesk::kNightShift)))
        << labels(page).join(u',').toStdString();
    const Json body = lastBodyTo(kRosterPath);
    EXPECT_EQ(body.value("per_page", Json()), Json(20)) << body.dump();
    // The filter has to travel as the number 1: a JSON true or the text "1" would not compare
    // equal.
    EXPECT_EQ(body.value("today", Json()), Json(1)) << body.dump();
    EXPECT_EQ(body.value("page", Json()), Json(1)) << body.dump();
    EXPECT_FALSE(body.contains("search")) << "no text, no search: " << body.dump();
    // rosterPage passes no location, so this id has to be added on the way from what SetUp bound.
    EXPECT_EQ(body.value("location_id", Json()), Json(kMainBranch));
}

// The planted answer is the same whatever text is sent, so any narrowing seen here is done on the
// client. For "MONA" the three records become two people, and of those only user 2 has a name
// holding the text.
TEST_F(StoreTicketCreator, TheRosterOffersEachPersonOnceAndKeepsNamesHoldingTheTextInAnyCase)
{
    // Layla twice (a second record of the day), Mona once, and more pages.
    const QByteArray answer = R"json({"attendances":[
        {"start":"2026-02-10 22:00:00","employee_id":"E-4","user_id":4,"date":"2026-02-10","user_details":{"name":"Layla Employee"}},
        {"start":"2026-02-11 00:30:00","employee_id":"E-4","user_id":4,"date":"2026-02-11","user_details":{"name":"Layla (again)"}},
        {"start":"2026-02-11 00:40:00","employee_id":"E-2","user_id":2,"date":"2026-02-11","user_details":{"name":"Mona Manager"}}],
        "pagination":{"total":30,"per_page":20,"current_page":1,
                      "next_page_url":"https://demo.example/api/location/attendance/hist?page=2","prev_page_url":null}})json";
    struct Case {
        const char* search;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"", {QStringLiteral("Layla Employee=4"), QStringLiteral("Mona Manager=2")}},
        {"layla", {QStringLiteral("Layla Employee=4")}},
        {"MONA", {QStringLiteral("Mona Manager=2")}},
        {"again", {}}, // the second record is skipped before the text is read
        {"zzz", {}},
    };
    for (const Case& each : cases) {
        backend->addFault({.kind = Fault::Kind::status, .path = kRosterPath, .status = 200, .body = answer});
        const RemoteOptionsPage page = rosterPage(1, QString::fromLatin1(each.search));
        EXPECT_EQ(labels(page), each.expected) << each.search;
        // More pages are reported from the next link and not from the rows left over: "zzz" keeps
        // nobody, yet the picker can still go on to page 2.
        EXPECT_TRUE(page.hasMore) << each.search;
        // The text goes out as typed, "MONA" staying in capitals. The empty case is left out
        // because an empty search is not sent.
        if (*each.search) {
            EXPECT_EQ(lastBodyTo(kRosterPath).value("search", Json()), Json(each.search));
        }
    }
}

TEST_F(StoreTicketCreator, ARosterThatFailsReachesThePickerAsTheBackEndsError)
{
    backend->addFault({.kind = Fault::Kind::status, .path = kRosterPath, .status = 503,
                       .body = R"({"message":{"en":"Try later","ar":"حاول لاحقًا"}})"});
    EXPECT_THROW((void)rosterPage(1, QString()), RestClientException);
}

// ---- the employee options ----

TEST_F(StoreTicketCreator, TheEmployeeOptionsSkipThoseWithoutAnIdAndNeverAskForAPageWithoutALink)
{
    // The fixture starts as a store terminal; the employee search is tried as a signed-in person
    // on a personal device, with that user's token.
    HttpClientManager::instance().setDeviceMode(DeviceMode::personal);
    HttpClientManager::instance().setUserToken(backend->store().issueToken(TicketsDesk::kHelpdesk, QStringLiteral("user")));
    const QString path = QStringLiteral("/api/employees");
    backend->addFault({.kind = Fault::Kind::status, .path = path, .status = 200,
                       .body = R"({"status":"success","data":{"employees":[{"id":2,"name":"Mona Manager"},{"name":"No id"}],
                                   "pagination":{"total":2,"per_page":10,"current_page":1,"next_page_url":null}}})"});
    // Both pages go through this one fetcher with the same text, because the null link in the
    // first reply is what must hold back the second request.
    const RemoteOptionsFetcher fetch = employeeOptionsFetcher(std::make_shared<TenantEmployeeSearchUseCase>(tickets));
    const RemoteOptionsPage first = test::waitFor(fetch(DynamicFilterRemote{}, 1, QStringLiteral("mo")));
    EXPECT_EQ(labels(first), QStringList{QStringLiteral("Mona Manager=2")});
    EXPECT_FALSE(first.hasMore);
    // Counted after the first page, so the comparison below shows whether page 2 sent anything.
    const int asked = backend->countRequests(path);
    const RemoteOptionsPage second = test::waitFor(fetch(DynamicFilterRemote{}, 2, QStringLiteral("mo")));
    EXPECT_TRUE(second.items.isEmpty());
    EXPECT_EQ(backend->countRequests(path), asked) << "no next link: nothing sent";

    // Asking for page 1 again does reach the back-end in spite of the earlier null link, and its
    // failure is thrown and not turned into an empty page.
    backend->addFault({.kind = Fault::Kind::status, .path = path, .status = 500,
                       .body = R"({"message":{"en":"Down","ar":"معطل"}})"});
    EXPECT_THROW((void)test::waitFor(fetch(DynamicFilterRemote{}, 1, QStringLiteral("mo"))), RestClientException);
    // The fixture's own clean-up names the location's token only, so the user's token is cleared
    // where it was set.
    HttpClientManager::instance().setUserToken(std::nullopt);
}

// ---- "Created By" on the create form ----

TEST_F(StoreTicketCreator, OnAStoreTerminalTheChosenCreatorIsSentAndBecomesTheTicketsCreator)
{
    openForm(rosterOptionsFetcher(roster));
    pickCreator(QStringLiteral("Layla Employee"));
    EXPECT_EQ(form->creatorUserId(), AttendanceDesk::kNightShift);
    EXPECT_TRUE(form->creator()->displayText().contains(QStringLiteral("Layla Employee")))
        << form->creator()->displayText().toStdString();
    submitAndWait();
    EXPECT_EQ(lastBodyTo(kCreatePath).value("creator_user_id", Json()), Json(AttendanceDesk::kNightShift));
    // Read back through the ticket list, so the back-end must have stored the choice and not
    // merely received it.
    EXPECT_EQ(creatorOf(QStringLiteral("Printer jams")), QStringLiteral("Layla Employee"));
    // The close callback here only counts, so the form outlives the submit and its emptied picker
    // can be looked at.
    EXPECT_FALSE(form->creatorUserId().has_value()) << "the next ticket starts with nobody picked";
}

TEST_F(StoreTicketCreator, WithNobodyPickedOrOffAStoreTerminalNoCreatorIsSent)
{
    struct Case {
        const char* name;
        bool store;
    };
    for (const Case& each : {Case{"store terminal, nobody picked", true}, Case{"no roster offered", false}}) {
        // submitAndWait expects the count to be exactly 1, so the second round would fail if the
        // first one's close were still counted.
        closes = 0;
        // An empty fetcher is how the form learns that no roster is offered; it then has no
        // "Created By" picker and creator() is null.
        openForm(each.store ? rosterOptionsFetcher(roster) : RemoteOptionsFetcher{});
        EXPECT_EQ(form->creator() != nullptr, each.store) << each.name;
        submitAndWait();
        const Json body = lastBodyTo(kCreatePath);
        EXPECT_FALSE(body.contains("creator_user_id")) << each.name << ": " << body.dump();
        // Also proves that a create request was recorded, which the absent field above could not
        // show by itself.
        EXPECT_EQ(body.value("status", Json()), Json("open"));
        // openForm overwrites the pointer and adds to the same column, so the old form has to go
        // before the next round. Setting the pointer to null keeps TearDown from deleting it
        // again.
        delete form;
        form = nullptr;
        test::drainEvents();
    }
}

} // namespace
} // namespace zarvo
