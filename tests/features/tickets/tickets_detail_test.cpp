// The open ticket's pane over the holder and the HTTPS back-end: the tab
// set the rights decide, the status picker (one edit with only the new
// status, nothing for the current one, a spinner while it runs, the
// unlisted status as its hint), the details rows (dashes for what is
// missing, "Via" only on a store terminal, edit buttons only with the
// right), a fresh pane per ticket beside the list, and the compact page
// that leaves once when the ticket is closed elsewhere.

#include "ticket_screens_fixture.h"
#include "support/wait_for.h"

#include "core/networking/http_rest_client.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/data/tickets_data_source.h"
#include "features/tickets/view/chat_view.h"
#include "features/tickets/view/ticket_detail_pane.h"
#include "features/tickets/view/ticket_list_view.h"
#include "features/tickets/view/tickets_page.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/modal_host.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QListView>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using devbackend::Fault;
using devbackend::TicketsDesk;
namespace E = TicketChatEvents;

// Panes are built straight into the fixture's window and fed by its holder and back-end. The tests
// act by sending events to the holder or raising a widget's signal, then wait for the state and
// drain the event loop before looking at the widgets.
class TicketDetailScreens : public test::TicketScreensTest {
protected:
    void SetUp() override
    {
        TicketScreensTest::SetUp();
        // The tests look rows and tabs up by their English text, so the language is fixed before
        // any pane is built.
        LocaleScope::install(&window, QLocale(QLocale::English));
        window.resize(1100, 760);
        // isVisible() is true only when all the parents are shown too, so without this the
        // visibility checks on the panes would fail.
        window.show();
        QApplication::setActiveWindow(&window);
        holder->add(E::FetchTickets{true, false});
        EXPECT_TRUE(test::waitUntil([this] {
            // The loaded check comes first, as the ticket list is read through a pointer. At least
            // three tickets are asked for; the tests use the first two.
            return holder->state().streaming.isLoaded() && holder->state().streaming.tickets->tickets.size() > 2;
        }));
    }
    // Hands out a copy, so a test may blank or rename fields without touching the holder's list.
    // at() throws for a position past the end.
    [[nodiscard]] Ticket listed(int at) const { return holder->state().streaming.tickets->tickets.at(std::size_t(at)); }
    void select(const Ticket& ticket)
    {
        holder->add(E::SelectTicket{ticket});
        // The event is handled later, not inside add(), so the test must not go on until the
        // holder reports this ticket's id. A failed wait ends this helper only, not the test.
        ASSERT_TRUE(test::waitUntil([&] {
            return holder->state().selectedTicket && holder->state().selectedTicket->id == ticket.id;
        }));
    }
    // Called without rights, it describes a reader: the tests for the status chip and the rows
    // without edit buttons count on these defaults granting no edit.
    TicketDetailDeps deps(TicketDetailRights rights = {}) const
    {
        return TicketDetailDeps{.bloc = holder, .metadata = source, .me = TicketsDesk::kHelpdesk, .rights = rights};
    }
    TicketDetailPane* pane(TicketDetailDeps d, const Ticket& ticket)
    {
        auto* made = new TicketDetailPane(std::move(d), ticket, false, {});
        // Adding the pane to the column makes the window its owner, so tests take it down with
        // clearColumn and do not delete it themselves.
        column->addWidget(made);
        test::drainEvents();
        return made;
    }
    [[nodiscard]] int updates(qint64 id) const
    {
        return backend->countRequests(QStringLiteral("/api/tickets/update/%1/v2").arg(id));
    }

};

// The Tasks tab needs two things at once, the right to see it and a builder for its content. With
// either one missing the two common tabs remain.
TEST_F(TicketDetailScreens, TheTabSetFollowsTheTaskRightsAndTheTasksSideInBothLanguages)
{
    struct Case {
        bool showTasks;
        bool tasksSide;
        bool arabic;
        QStringList tabs;
    };
    const QStringList en{QStringLiteral("Chat"), QStringLiteral("Ticket Details")};
    const QStringList ar{QString::fromUtf8("المحادثة"), QString::fromUtf8("تفاصيل التذكرة")};
    const std::vector<Case> cases{
        {true, true, false, en + QStringList{QStringLiteral("Tasks")}},
        {true, true, true, ar + QStringList{QString::fromUtf8("المهام")}},
        {false, true, false, en},
        {true, false, false, en},
    };
    const Ticket ticket = listed(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tabs.join(u',').toStdString());
        LocaleScope::install(&window, c.arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        TicketDetailDeps d = deps(TicketDetailRights{.showTasks = c.showTasks});
        int built = 0;
        // Without a tasks side the builder stays empty, as opposed to one that returns nothing.
        // The counter lives for one round, so the pane is cleared before the round ends.
        if (c.tasksSide) {
            d.tasksTab = [&built](qint64) {
                ++built;
                return new QWidget;
            };
        }
        // Created as a child of the window that carries the locale of this case; pane() creates
        // without a parent and hands the widget over afterwards.
        auto* shown = new TicketDetailPane(std::move(d), ticket, false, {}, nullptr, &window);
        column->addWidget(shown);
        QStringList tabs;
        for (int i = 0; i < shown->tabs()->count(); ++i) {
            tabs << shown->tabs()->tabText(i);
        }
        EXPECT_EQ(tabs, c.tabs);
        // In the third case the builder is present but the right is not, and it must not even be
        // called: 0 and not 1. The fourth has the right and no builder, again 0.
        EXPECT_EQ(built, c.showTasks && c.tasksSide ? 1 : 0);
        EXPECT_EQ(shown->tabs()->currentIndex(), 0) << "a new pane opens on its chat";
        EXPECT_EQ(shown->numberLabel()->text(),
                  (c.arabic ? QString::fromUtf8("التذكرة #") : QStringLiteral("Ticket #")) + QString::number(ticket.id));
        clearColumn();
    }
}

TEST_F(TicketDetailScreens, TheStatusPickerSendsOneEditWithOnlyTheNewStatusAndSpinsWhileItRuns)
{
    const Ticket ticket = listed(0);
    // The edit's result is read from the selected ticket further down, so the ticket has to be
    // open in the holder and not just shown in the pane.
    select(ticket);
    TicketDetailPane* shown = pane(deps(TicketDetailRights{.canEdit = true}), ticket);
    // The statuses come with the metadata after the pane is built; until then the picker has
    // nothing to compare the ticket's status with.
    ASSERT_TRUE(test::waitUntil([&] { return shown->statusesLoaded(); }));
    test::drainEvents();
    QComboBox* picker = shown->statusPicker();
    ASSERT_TRUE(picker->isVisible());
    EXPECT_FALSE(shown->statusChip()->isVisible());
    ASSERT_EQ(picker->count(), 4);
    EXPECT_EQ(picker->currentData().toString(), ticket.status.value);
    EXPECT_EQ(picker->itemData(1, Qt::ForegroundRole).value<QColor>(), statusColorFor(picker->itemData(1).toString()));

    // A choice as the drop-down reports it; the current status sends nothing.
    Q_EMIT picker->activated(picker->currentIndex());
    test::drainEvents();
    EXPECT_EQ(updates(ticket.id), 0);

    // Picks an entry that differs from the current one and exists among the four: from position 1
    // it goes to 2, from 0, 2 or 3 it goes to 1.
    const int other = picker->currentIndex() == 1 ? 2 : 1;
    const QString wanted = picker->itemData(other).toString();
    // Holding the reply keeps the edit running for as long as the checks need. Otherwise it could
    // finish before the spinner was looked at.
    backend->addFault({.kind = Fault::Kind::hold, .path = QStringLiteral("/api/tickets/update/%1/v2").arg(ticket.id)});
    Q_EMIT picker->activated(other);
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    test::drainEvents();
    EXPECT_TRUE(shown->statusSpinner()->isVisible()) << "the picker waits behind a spinner";
    EXPECT_FALSE(picker->isVisible());
    const std::optional<devbackend::RecordedRequest> sent =
        backend->lastRequestTo(QStringLiteral("/api/tickets/update/%1/v2").arg(ticket.id));
    ASSERT_TRUE(sent.has_value());
    Json body = Json::parse(sent->body.toStdString());
    // The tenant and the location are not part of what this test compares, and erasing a key that
    // is absent does nothing. What remains must be exactly the two fields, so any further ticket
    // field in the edit fails the comparison.
    body.erase("tenant");
    body.erase("location_id");
    EXPECT_EQ(body, (Json{{"ticket_id", ticket.id}, {"status", wanted.toStdString()}}));
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return !holder->state().editTicket.isLoading(); }));
    // The end of the request and the changed ticket are waited for separately, so the next line
    // does not read the old status.
    ASSERT_TRUE(test::waitUntil([&] { return holder->state().selectedTicket->status.value == wanted; }));
    // The pane stands alone here, with no page around it to pass the changed ticket on, so the
    // test does that itself.
    shown->setTicket(*holder->state().selectedTicket);
    test::drainEvents();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->currentData().toString(), wanted);
    // Still one: showing the new status in the picker must not count as a choice and send a second
    // edit.
    EXPECT_EQ(updates(ticket.id), 1);
}

TEST_F(TicketDetailScreens, AStatusTheMetadataDoesNotListIsTheHintAndWithoutTheRightAChipShowsIt)
{
    Ticket ticket = listed(0);
    // A status with its own labels that is not among the picker's entries, so whatever text is
    // shown must come from the ticket itself.
    ticket.status = TicketOptionResponse{QStringLiteral("archived"), LocalizedLabel{QStringLiteral("Archived"), QString::fromUtf8("مؤرشفة")}};
    TicketDetailPane* editing = pane(deps(TicketDetailRights{.canEdit = true}), ticket);
    ASSERT_TRUE(test::waitUntil([&] { return editing->statusesLoaded(); }));
    test::drainEvents();
    // With no entry selected a combo box shows its placeholder, so the unlisted status stays
    // readable without becoming a choice.
    EXPECT_EQ(editing->statusPicker()->currentIndex(), -1);
    EXPECT_EQ(editing->statusPicker()->placeholderText(), QStringLiteral("Archived"));
    clearColumn();

    TicketDetailPane* reading = pane(deps(), ticket);
    EXPECT_TRUE(reading->statusChip()->isVisible());
    EXPECT_FALSE(reading->statusPicker()->isVisible());
    EXPECT_EQ(reading->statusChip()->label(), QStringLiteral("Archived"));
}

TEST_F(TicketDetailScreens, DetailRowsShowDashesForWhatIsMissingAndViaOnlyOnAStoreTerminal)
{
    struct Case {
        const char* name;
        bool store;
        QString creator;
        QString via;
        bool showsVia;
    };
    // The name typed in is compared after trimming: "  Hana " becomes "Hana", equals the creator
    // and adds nothing, and three blanks become empty. "Till 2" differs and gets its row on the
    // store terminal, while the same name on a personal device does not.
    const std::vector<Case> cases{
        {"store, another name", true, QStringLiteral("Hana"), QStringLiteral("Till 2"), true},
        {"store, the same name but blanks", true, QStringLiteral("Hana"), QStringLiteral("  Hana "), false},
        {"store, nobody typed in", true, QStringLiteral("Hana"), QStringLiteral("   "), false},
        {"personal device, another name", false, QStringLiteral("Hana"), QStringLiteral("Till 2"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ticket ticket = listed(0);
        ticket.creatorUser.name = c.creator;
        ticket.createdByUser.name = c.via;
        ticket.participants.clear();
        ticket.ticketType.reset();
        ticket.responsibleUser.reset();
        ticket.updatedAt.reset();
        // Text that cannot be read as a time is shown as dashes, while the missing update time
        // above makes its row disappear altogether.
        ticket.createdAt = QStringLiteral("not a time");
        TicketDetailPane* shown = pane(deps(TicketDetailRights{.storeDevice = c.store}), ticket);
        TicketDetails* details = shown->details();
        EXPECT_EQ(details->row(QStringLiteral("Via")) != nullptr, c.showsVia);
        EXPECT_EQ(details->row(QStringLiteral("Updated At")), nullptr);
        // The blanks in front of some labels belong to the text the rows are looked up by. The
        // dashes differ as well: "--" for the type, "- -" for the other rows checked here.
        EXPECT_EQ(details->row(QStringLiteral("  Participants"))->value(), QStringLiteral("- -"));
        EXPECT_EQ(details->row(QStringLiteral(" Type"))->value(), QStringLiteral("--"));
        EXPECT_EQ(details->row(QStringLiteral("Assigned To"))->value(), QStringLiteral("- -"));
        EXPECT_EQ(details->row(QStringLiteral("Created At"))->value(), QStringLiteral("- -"));
        EXPECT_EQ(details->sections().size(), 3u);
        // The rights of these cases set the device kind alone, so no row may offer an edit, on the
        // store terminal or off it.
        for (TicketDetailsRow* row : details->rows()) {
            EXPECT_EQ(row->editTarget(), nullptr) << row->label().toStdString() << ": no edit without the right";
        }
        clearColumn();
    }
}

TEST_F(TicketDetailScreens, WithTheEditRightTheFiveEditableRowsOpenTheirDialog)
{
    const Ticket ticket = listed(0);
    std::vector<std::pair<TicketEditRow, qint64>> opened;
    TicketDetailDeps d = deps(TicketDetailRights{.canEdit = true});
    // Records the request in place of a dialog, so the test sees which row asked and for which
    // ticket without a modal window to close.
    d.edit = [&opened](TicketEditRow row, const Ticket& of, QWidget*) { opened.emplace_back(row, of.id); };
    TicketDetailPane* shown = pane(std::move(d), ticket);
    // Rows without an edit kind are listed as well, because they have to be there and have no edit
    // button. The blanks are part of the labels.
    const std::vector<std::pair<const char*, std::optional<TicketEditRow>>> rows{
        {" Title", std::nullopt},
        {" Description", TicketEditRow::description},
        {" Category", TicketEditRow::category},
        {" Type", TicketEditRow::type},
        {"  Priority", TicketEditRow::priority},
        {"Created At", std::nullopt},
        {"Assigned To", TicketEditRow::assignee},
        {"Responsible Department", std::nullopt},
        {"Created By", std::nullopt},
    };
    for (const auto& [label, edit] : rows) {
        SCOPED_TRACE(label);
        TicketDetailsRow* row = shown->details()->row(QString::fromLatin1(label));
        ASSERT_NE(row, nullptr);
        // Stops the test on a mismatch, as the lines below would otherwise call through a null
        // target.
        ASSERT_EQ(row->editTarget() != nullptr, edit.has_value());
        if (edit) {
            // The spoken name leaves out the layout blanks: "  Priority" has to start with
            // "Priority:".
            EXPECT_TRUE(row->editTarget()->accessibleName().startsWith(QString::fromLatin1(label).trimmed() + u':'));
            // Emptied before each activation, so a size of 1 means this row asked once and earlier
            // rows do not count.
            opened.clear();
            row->editTarget()->activate();
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened.front().first, *edit);
            EXPECT_EQ(opened.front().second, ticket.id);
        }
    }
}

TEST_F(TicketDetailScreens, BesideTheListEachTicketGetsAFreshPaneAndTheChatMovesAlong)
{
    // Both tickets are copied before the screen exists, since opening it reloads the list they
    // come from.
    const Ticket a = listed(0);
    const Ticket b = listed(1);
    TicketsPageDeps d;
    d.bloc = holder;
    d.metadata = source;
    d.me = TicketsDesk::kHelpdesk;
    auto* screen = new TicketsScreen(std::move(d), &window);
    column->addWidget(screen);
    // The inbox loads its list afresh on opening.
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().streaming.isLoaded(); }));
    test::drainEvents();
    EXPECT_EQ(screen->detailPane(), nullptr);
    // Taken while no ticket is open, to show later that both panes are given this same object.
    ChatPane* chat = screen->chat();
    select(a);
    test::drainEvents();
    TicketDetailPane* first = screen->detailPane();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), QStringLiteral("desktop-detail-%1").arg(a.id));
    EXPECT_EQ(first->chat(), chat);
    EXPECT_TRUE(chat->isVisible());
    // Moves off the first tab on purpose: a pane built anew would be back at 0, so the tab tells
    // whether the old one was kept.
    first->tabs()->setCurrentIndex(1);

    // The same ticket changed: the pane and its tab stay.
    Ticket renamed = *holder->state().selectedTicket;
    renamed.title = QStringLiteral("Printer jams (renamed)");
    holder->add(E::UpdateTicket{renamed, TicketFrameScope{}});
    ASSERT_TRUE(test::waitUntil([&] { return holder->state().selectedTicket->title == renamed.title; }));
    test::drainEvents();
    // Compares the pointers: a change to the open ticket must update the pane in place, or the
    // user would lose the tab and whatever state it holds.
    EXPECT_EQ(screen->detailPane(), first);
    EXPECT_EQ(first->tabs()->currentIndex(), 1);
    EXPECT_EQ(first->titleLabel()->fullText(), renamed.title);

    select(b);
    test::drainEvents();
    TicketDetailPane* second = screen->detailPane();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ticketId(), b.id);
    // The first pane was left on tab 1, so a 0 here means nothing was carried over to the other
    // ticket.
    EXPECT_EQ(second->tabs()->currentIndex(), 0);
    EXPECT_EQ(screen->chat(), chat) << "one chat for every ticket";
    EXPECT_EQ(second->chat(), chat);
    // The chat now sits in the second pane, so it has to be moved over before the first is
    // destroyed, or it would be deleted along with its parent.
    EXPECT_TRUE(chat->isVisible());
}

TEST_F(TicketDetailScreens, TheCompactPageLeavesOnceWhenTheTicketIsClosedElsewhereAndClosesItWhenItGoes)
{
    const Ticket a = listed(0);
    const Ticket b = listed(1);
    // The page gets no ticket as an argument and shows the one open in the holder, so the
    // selection has to come first.
    select(a);
    int pops = 0;
    auto* page = new TicketDetailsPage(deps(), PageNavigation{.pop = [&pops] { ++pops; }});
    column->addWidget(page);
    test::drainEvents();
    ASSERT_NE(page->pane(), nullptr);
    EXPECT_EQ(page->pane()->objectName(), QStringLiteral("compact-detail-%1").arg(a.id));
    EXPECT_EQ(page->pane()->backButton(), nullptr) << "the app bar holds the way back";
    // Sent to the holder and not through the page, as happens when something else closes the
    // ticket.
    holder->add(E::DeselectTicket{});
    ASSERT_TRUE(test::waitUntil([&] { return !holder->state().selectedTicket.has_value(); }));
    test::drainEvents();
    EXPECT_EQ(pops, 1);
    EXPECT_EQ(page->pane(), nullptr);
    // Reloading brings more state changes while no ticket is open. The page must leave when the
    // ticket goes, not again at each state without one.
    holder->add(E::FetchTickets{true, false});
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().streaming.isLoaded(); }));
    test::drainEvents();
    EXPECT_EQ(pops, 1) << "once";
    clearColumn();

    select(b);
    // This page ignores its way back, because here it is destroyed from outside while ticket b is
    // still open.
    column->addWidget(new TicketDetailsPage(deps(), PageNavigation{.pop = [] {}}));
    test::drainEvents();
    clearColumn();
    // The page's own clean-up reaches the holder as an event, so the ticket may still be selected
    // just after the column is cleared.
    EXPECT_TRUE(test::waitUntil([&] { return !holder->state().selectedTicket.has_value(); }))
        << "the page going closes the ticket";
}

} // namespace
} // namespace zarvo
