// The ticket filter sheet over the holder and the HTTPS back-end: what the
// ticked chips fold into (whole categories, single types, typeless
// categories, values the metadata no longer lists), Apply and Reset as the
// list request carries them, the sheet opened from the inbox's filter chip,
// a failing metadata request, and server values that try to reshape the
// list's query.

#include "ticket_screens_fixture.h"
#include "support/wait_for.h"

#include "core/networking/http_rest_client.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/data/tickets_data_source.h"
#include "features/tickets/view/ticket_filter_modal.h"
#include "features/tickets/view/tickets_page.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/zarvo_banner.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>
#include <QUrlQuery>

#include <algorithm>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using devbackend::Fault;
using devbackend::TicketsDesk;
namespace E = TicketChatEvents;

// Checks how ticked chips become a TicketFilter and how that filter travels to the list request.
// Most tests put a TicketFilterPage straight into the window with openPage(), while the last two
// have the modal host show the sheet. The page takes its starting ticks from the shared holder's
// filter, so startWith() has to run before the page is built; Apply and Reset send a filter back
// to that holder, which then asks for a new list. Results are read from page->result(), from the
// holder, and from the recorded requests through listRequests() and sentValues(). Pages from
// openPage() are deleted by hand before the next one is opened.
const QString kList = QStringLiteral("/api/tickets/list");
const QString kMetadata = QStringLiteral("/api/tickets/metadata");

// Metadata as a server could send it: values that hold the query's own
// separators, a bracketed name, a plus sign and Arabic.
class HostileMetadata final : public TicketMetadataSource {
public:
    // Put into the query unescaped, this would end the status at "open" and add a second status,
    // "closed".
    static QString sneaky() { return QStringLiteral("open&filters[status][]=closed"); }
    // An unescaped # would begin the URL's fragment and cut off everything after it, including
    // later filters.
    static QString plus() { return QStringLiteral("a+b #c=d"); }
    static QString arabic() { return QString::fromUtf8("عاجل جدًا"); }
    QCoro::Task<TicketFieldsResponse> getFieldsData() override
    {
        TicketFieldsResponse fields;
        // Only statuses and severities are filled in. With no categories or types listed, the
        // sheet has nothing to fold, and the request is expected to carry no type ids.
        fields.statuses = {TicketOptionResponse{sneaky(), std::nullopt}};
        fields.severities = {TicketOptionResponse{plus(), std::nullopt}, TicketOptionResponse{arabic(), std::nullopt}};
        co_return fields;
    }
    // Nothing is kept between calls, since getFieldsData() builds its answer anew each time, so
    // there is nothing to reset.
    void resetFieldsData() override {}
};

// Extends the ticket screens fixture with an active English window, 1000 wide, and with helpers
// that open the page and read the requests back. The language matters because the tests compare
// button words such as "All" and "Clear".
class TicketFilterSheet : public test::TicketScreensTest {
protected:
    void SetUp() override
    {
        TicketScreensTest::SetUp();
        LocaleScope::install(&window, QLocale(QLocale::English));
        window.resize(1000, 760);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // Sets the list's filter as the holder had it before the sheet opened.
    void startWith(const TicketFilter& filter)
    {
        // The holder ignores a filter equal to its own. In that case no request goes out and the
        // wait below is met at once.
        holder->add(E::UpdateFilter{filter});
        // Its list request is answered before the sheet opens.
        ASSERT_TRUE(test::waitUntil([&] { return holder->filter() == filter && !holder->state().streaming.isLoading(); }));
        test::drainEvents();
    }
    TicketFilterPage* openPage(std::shared_ptr<TicketMetadataSource> metadata = nullptr)
    {
        // Without a metadata argument the page uses the fixture's real source. The close callback
        // only counts, so the page stays in the window after Apply and the tests can go on reading
        // it.
        page = new TicketFilterPage(TicketFilterPage::Deps{
            .bloc = holder, .metadata = metadata ? std::move(metadata) : source, .close = [this] { ++closes; }});
        column->addWidget(page);
        // Loading also ends when the metadata request fails, so a page returned from here may show
        // the error banner in place of its chips.
        EXPECT_TRUE(test::waitUntil([this] { return !page->isLoading(); }));
        test::drainEvents();
        return page;
    }
    // The filters of the last list request, read back as the server reads them.
    [[nodiscard]] QStringList sentValues(const char* name) const
    {
        // Walks from the newest request back, so only the latest inbox list counts. An empty
        // result means that the request lacked this name or that there was no such request, which
        // is why callers first wait for listRequests() to grow.
        for (auto it = backend->requests().rbegin(); it != backend->requests().rend(); ++it) {
            if (isInboxList(*it)) {
                QStringList values;
                // A filter with several values repeats its name, so all items are walked rather
                // than asking for a single value. Decoding covers the names too, which lets
                // callers write the brackets plainly, as in filters[status][].
                for (const auto& [key, value] : QUrlQuery(it->query).queryItems(QUrl::FullyDecoded)) {
                    if (key == QLatin1String(name)) {
                        values << value;
                    }
                }
                return values;
            }
        }
        return {};
    }
    // The inbox's list requests. The landing feed reads the same route (five
    // tickets a page) after each list load, on a clock of its own.
    [[nodiscard]] static bool isInboxList(const devbackend::RecordedRequest& request)
    {
        // If the feed's reads were let through, one arriving after the inbox's would hide its
        // filters from sentValues(), and listRequests() could grow with no change of filter.
        return request.path == kList && QUrlQuery(request.query).queryItemValue(QStringLiteral("per_page")) != QLatin1String("5");
    }
    [[nodiscard]] int listRequests() const
    {
        return int(std::count_if(backend->requests().begin(), backend->requests().end(), isInboxList));
    }

    TicketFilterPage* page = nullptr;
    int closes = 0;
};

// The back-end's metadata: hardware (types 1 Printer, 2 Scanner), software
// (3 Till app, 4 Sync), other (no types); statuses open … closed.
struct FoldCase {
    const char* name;
    TicketFilter::Sets start;
    // The taps are played in the order of these four lists: types, groups, typeless categories,
    // statuses. A value listed twice is tapped twice, which turns a chip off and on again or the
    // other way round.
    std::vector<qint64> tapTypes;
    std::vector<const char*> tapGroups;
    std::vector<const char*> tapTypeless;
    std::vector<const char*> tapStatuses;
    TicketFilter::Sets expected;
    // First word on the software group's button after the taps: "Clear" once types 3 and 4 are
    // both ticked, otherwise "All", whatever the hardware group holds.
    const char* softwareButton;
};

TEST_F(TicketFilterSheet, TickedChipsFoldIntoWholeCategoriesOrSingleTypes)
{
    // Two rows traced: tapping 3 and 4 ticks all of software, so the result names the category and
    // no type ids, and the button then reads "Clear"; pressing it as well leaves an empty filter.
    // Starting from type 3 alone the button still reads "All", so pressing it adds 4 instead of
    // taking 3 off. Unknown values differ by field: the status "gone" is kept, while the category
    // "retired" and type 99 are dropped.
    const std::vector<FoldCase> cases{
        {"one type of two", {}, {3}, {}, {}, {}, {.typeIds = {3}}, "All"},
        {"both types make the category", {}, {3, 4}, {}, {}, {}, {.categories = {"software"}}, "Clear"},
        {"Clear takes the whole group off", {}, {3, 4}, {"software"}, {}, {}, {}, "All"},
        {"All ticks the whole group", {.typeIds = {3}}, {}, {"software"}, {}, {}, {.categories = {"software"}}, "Clear"},
        {"a held category opens whole and stays", {.categories = {"software"}}, {}, {}, {}, {}, {.categories = {"software"}}, "Clear"},
        {"a held typeless category opens ticked and stays", {.categories = {"other"}}, {}, {}, {}, {}, {.categories = {"other"}}, "All"},
        {"a typeless chip ticked", {}, {}, {}, {"other"}, {}, {.categories = {"other"}}, "All"},
        {"types covering a category come back as it", {.typeIds = {1, 2}}, {}, {}, {}, {}, {.categories = {"hardware"}}, "All"},
        {"what the metadata lacks is dropped, statuses kept",
         {.statuses = {"open", "gone"}, .categories = {"retired"}, .typeIds = {99, 3}}, {}, {}, {}, {},
         {.statuses = {"open", "gone"}, .typeIds = {3}}, "All"},
        {"a status on and off again", {.statuses = {"open", "processing"}}, {}, {}, {}, {"open", "open"},
         {.statuses = {"processing", "open"}}, "All"},
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is applied in this loop, so the holder keeps the filter of the previous round
        // until this call replaces it.
        startWith(TicketFilter(c.start));
        openPage();
        for (const qint64 id : c.tapTypes) {
            ASSERT_NE(page->typeChip(id), nullptr);
            page->typeChip(id)->activate();
        }
        for (const char* group : c.tapGroups) {
            page->groupButton(QString::fromLatin1(group))->activate();
        }
        for (const char* value : c.tapTypeless) {
            page->categoryChip(QString::fromLatin1(value))->activate();
        }
        for (const char* value : c.tapStatuses) {
            page->statusChip(QString::fromLatin1(value))->activate();
        }
        test::drainEvents();
        EXPECT_EQ(page->result(), TicketFilter(c.expected)) << page->result().toString().toStdString();
        // Only the text before the first space is compared, as the accessible name may go on after
        // the action word.
        EXPECT_EQ(page->groupButton(QStringLiteral("software"))->accessibleName().section(u' ', 0, 0),
                  QString::fromLatin1(c.softwareButton));
        // What is shown ticked is what the result holds.
        const TicketFilter shown = page->result();
        // Types 1 and 2 belong to hardware, 3 and 4 to software. A result of the category software
        // therefore requires chips 3 and 4 to be ticked and 1 and 2 not to be, though no type id
        // is in it.
        for (const qint64 id : {1, 2, 3, 4}) {
            const bool wholeCategory = std::ranges::find(shown.categories(), id <= 2 ? QStringLiteral("hardware")
                                                                                     : QStringLiteral("software")) !=
                                       shown.categories().end();
            const bool single = std::ranges::find(shown.typeIds(), qint64(id)) != shown.typeIds().end();
            EXPECT_EQ(page->typeChip(id)->isSelected(), wholeCategory || single) << "type " << id;
        }
        column->removeWidget(page);
        delete page;
    }
}

TEST_F(TicketFilterSheet, ApplySendsTheFoldedFilterOnTheListRequestAndAnUnchangedOneNothing)
{
    holder->add(E::FetchTickets{true, false});
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().streaming.isLoaded(); }));
    openPage();
    page->statusChip(QStringLiteral("open"))->activate();
    page->severityChip(QStringLiteral("high"))->activate();
    // Types 1 and 2 cover hardware and fold into it, while 3 is only half of software and stays a
    // type id. The request thus carries a category and a single type side by side.
    page->typeChip(1)->activate();
    page->typeChip(2)->activate();
    page->typeChip(3)->activate();
    const int before = listRequests();
    page->applyButton()->click();
    // The list is still loaded from the first fetch when Apply is clicked, so isLoaded() alone
    // would pass at once. The grown count shows that the new request has gone out.
    ASSERT_TRUE(test::waitUntil([&] { return listRequests() > before && holder->state().streaming.isLoaded(); }));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(sentValues("filters[status][]"), QStringList{QStringLiteral("open")});
    EXPECT_EQ(sentValues("filters[severity][]"), QStringList{QStringLiteral("high")});
    EXPECT_EQ(sentValues("filters[category][]"), QStringList{QStringLiteral("hardware")});
    EXPECT_EQ(sentValues("filters[ticket_type_id][]"), QStringList{QStringLiteral("3")});
    for (const Ticket& ticket : holder->state().streaming.tickets->tickets) {
        EXPECT_EQ(ticket.status.value, QStringLiteral("open"));
        EXPECT_EQ(ticket.severity.value, QStringLiteral("high"));
    }

    // Opened again over that filter and applied untouched: the holder
    // ignores an equal filter, so nothing is asked.
    column->removeWidget(page);
    delete page;
    openPage();
    // The holder stores the category hardware and not its types, so opening the page has to spread
    // it over the chips again.
    EXPECT_TRUE(page->typeChip(1)->isSelected());
    EXPECT_TRUE(page->typeChip(3)->isSelected());
    EXPECT_FALSE(page->typeChip(4)->isSelected());
    const int settled = listRequests();
    page->applyButton()->click();
    test::drainEvents();
    EXPECT_EQ(listRequests(), settled);
    // The count runs on from the first Apply: applying an unchanged filter still closes the sheet,
    // even though it asks for nothing.
    EXPECT_EQ(closes, 2);
}

TEST_F(TicketFilterSheet, ResetClearsTheListsFilterAtOnceAndTheSheetStaysOpen)
{
    holder->add(E::FetchTickets{true, false});
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().streaming.isLoaded(); }));
    startWith(TicketFilter(TicketFilter::Sets{.statuses = {"open"}, .categories = {"hardware"}}));
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().streaming.isLoaded(); }));
    openPage();
    EXPECT_TRUE(page->typeChip(2)->isSelected());
    const int before = listRequests();
    page->resetButton()->click();
    // Reset reaches the holder without Apply. Waiting for a further list request makes sure the
    // empty sentValues() below come from the new request and not from one sent earlier.
    ASSERT_TRUE(test::waitUntil([&] { return listRequests() > before && holder->state().streaming.isLoaded(); }));
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(holder->filter().isEmpty());
    EXPECT_TRUE(sentValues("filters[status][]").isEmpty());
    EXPECT_TRUE(sentValues("filters[category][]").isEmpty());
    EXPECT_FALSE(page->typeChip(2)->isSelected());
    EXPECT_FALSE(page->statusChip(QStringLiteral("open"))->isSelected());
    EXPECT_EQ(page->result(), TicketFilter::none());
}

TEST_F(TicketFilterSheet, FailedMetadataShowsTheBannerApplyChangesNothingAndReTryAsksAgain)
{
    startWith(TicketFilter(TicketFilter::Sets{.statuses = {"open"}}));
    backend->addFault({.kind = Fault::Kind::status, .path = kMetadata, .status = 500});
    openPage();
    ASSERT_NE(page->errorBanner(), nullptr);
    EXPECT_EQ(page->errorBanner()->messageLabel()->text(), QStringLiteral("Something went wrong!"));
    // With no metadata there are no chips to look up. The filter held before must still survive
    // Apply, or the status "open" would be lost just because the options failed to load.
    EXPECT_EQ(page->statusChip(QStringLiteral("open")), nullptr);
    const int asked = backend->countRequests(kMetadata);
    const int lists = listRequests();
    page->applyButton()->click();
    test::drainEvents();
    EXPECT_EQ(listRequests(), lists) << "the unchanged filter is ignored";
    EXPECT_EQ(holder->filter(), TicketFilter(TicketFilter::Sets{.statuses = {"open"}}));

    column->removeWidget(page);
    delete page;
    // A second fault makes the new page fail as well. The request count must rise by one here and
    // by one more on the retry, which gets the real answer.
    backend->addFault({.kind = Fault::Kind::status, .path = kMetadata, .status = 500});
    openPage();
    const int askedAgain = backend->countRequests(kMetadata);
    EXPECT_EQ(askedAgain, asked + 1) << "a failed request is not kept";
    ASSERT_NE(page->retryButton(), nullptr);
    page->retryButton()->activate();
    ASSERT_TRUE(test::waitUntil([this] { return !page->isLoading() && page->statusChip(QStringLiteral("open")); }));
    EXPECT_EQ(backend->countRequests(kMetadata), askedAgain + 1);
    EXPECT_EQ(page->errorBanner(), nullptr);
    // The tick comes from the holder's filter, which went through both failures unchanged.
    EXPECT_TRUE(page->statusChip(QStringLiteral("open"))->isSelected());
}

TEST_F(TicketFilterSheet, ServerValuesReachTheListQueryAsValuesAndNeverReshapeIt)
{
    holder->add(E::FetchTickets{true, false});
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().streaming.isLoaded(); }));
    openPage(std::make_shared<HostileMetadata>());
    page->statusChip(HostileMetadata::sneaky())->activate();
    page->severityChip(HostileMetadata::plus())->activate();
    page->severityChip(HostileMetadata::arabic())->activate();
    const int before = listRequests();
    page->applyButton()->click();
    // Waits for loading to end and not for a loaded list: what the back-end makes of these made-up
    // values does not matter, only how the request carried them.
    ASSERT_TRUE(test::waitUntil([&] { return listRequests() > before && !holder->state().streaming.isLoading(); }));
    // One exact value shows that the embedded separators stayed inside it. Had they split the
    // query, "closed" would appear as a second entry.
    EXPECT_EQ(sentValues("filters[status][]"), QStringList{HostileMetadata::sneaky()});
    EXPECT_EQ(sentValues("filters[severity][]"), (QStringList{HostileMetadata::plus(), HostileMetadata::arabic()}));
    EXPECT_TRUE(sentValues("filters[ticket_type_id][]").isEmpty());
}

TEST_F(TicketFilterSheet, TheInboxFilterChipOpensTheSheetInTheWindowsLanguage)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        LocaleScope::install(&window, arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        window.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        TicketsPageDeps deps;
        deps.bloc = holder;
        deps.metadata = source;
        deps.me = TicketsDesk::kHelpdesk;
        auto* screen = new TicketsScreen(std::move(deps), &window);
        column->addWidget(screen);
        test::drainEvents();
        screen->filterChip()->click();
        TicketFilterPage* opened = nullptr;
        ASSERT_EQ(ModalHost::of(&window)->openCount(), 1);
        ASSERT_TRUE(test::waitUntil([&] {
            opened = window.findChild<TicketFilterPage*>();
            return opened && !opened->isLoading();
        }));
        EXPECT_FALSE(screen->filterChip()->isChecked()) << "no filter holds yet";
        EXPECT_EQ(opened->accessibleName(), QStringLiteral("Ticket filters")) << "the same name in both languages";
        EXPECT_EQ(opened->applyButton()->text(), arabic ? QString::fromUtf8("تطبيق") : QStringLiteral("Apply"));
        EXPECT_EQ(opened->resetButton()->text(), arabic ? QString::fromUtf8("إعادة تعيين") : QStringLiteral("Reset"));
        // Nothing is ticked yet, so the group's button offers to tick everything, in the window's
        // language.
        EXPECT_EQ(opened->groupButton(QStringLiteral("hardware"))->accessibleName().section(u' ', 0, 0),
                  arabic ? QString::fromUtf8("الكل") : QStringLiteral("All"));
        opened->statusChip(QStringLiteral("processing"))->activate();
        opened->applyButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return ModalHost::of(&window)->openCount() == 0; }));
        ASSERT_TRUE(test::waitUntil([&] { return screen->filterChip()->isChecked(); }));
        // The number in brackets matches the one value in the filter, the status ticked above.
        EXPECT_TRUE(screen->filterChip()->text().endsWith(QStringLiteral("(1)")));
        // The holder outlives the screen, so its filter is emptied for the next round, which
        // expects an unchecked chip at the start.
        holder->add(E::UpdateFilter{TicketFilter::none()});
        ASSERT_TRUE(test::waitUntil([&] { return holder->filter().isEmpty(); }));
        column->removeWidget(screen);
        delete screen;
        // Lets pending deletions of the closed sheet run, so that findChild() in the next round
        // does not come upon the old page.
        test::drainEvents();
    }
}

TEST_F(TicketFilterSheet, TheSheetStandsAtTheSideFromNineTwentyAndAtTheBottomBelow)
{
    // 919 and 920 lie on either side of the switch, so moving the limit by a single pixel fails
    // one of them.
    for (const int width : {919, 920, 1200}) {
        SCOPED_TRACE(width);
        window.resize(width, 760);
        test::drainEvents();
        auto* context = new QWidget;
        column->addWidget(context);
        ModalRoute* route = TicketFilterModal::show(context, holder, source);
        ASSERT_NE(route, nullptr);
        // The panel is measured only once the route is fully open, since its size may not be final
        // before that.
        ASSERT_TRUE(test::waitUntil([&] { return route->phase() == ModalRoute::Phase::open; }));
        EXPECT_EQ(route->kind(), width >= 920 ? ModalRouteKind::sideSheet : ModalRouteKind::bottomSheet);
        if (width >= 920) {
            // At 1200 the panel should be about 400 wide, at 920 about 306.7. Widget widths are
            // whole pixels, hence the tolerance of 2.
            EXPECT_NEAR(route->panel()->width(), width / 3.0, 2.0) << "a third of the window";
        }
        // The sheet was opened from `context`, so it is dismissed and the host is empty before
        // that widget is deleted.
        route->maybeDismiss();
        ASSERT_TRUE(test::waitUntil([this] { return ModalHost::of(&window)->openCount() == 0; }));
        column->removeWidget(context);
        delete context;
        test::drainEvents();
    }
}

} // namespace
} // namespace zarvo
