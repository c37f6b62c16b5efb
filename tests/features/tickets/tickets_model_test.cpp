// The ticket values on their own: the back-end's shapes decoded through
// their hooks (and refused where a required field is wrong), the comment
// time as written, the filter's query and local match, the frame scope, the
// category-and-type tree, the list reducers and the request bodies.

#include "ticket_json.h"

#include "features/tickets/data/ticket_models.h"
#include "features/tickets/domain/ticket_filter.h"
#include "features/tickets/domain/ticket_metadata.h"
#include "features/tickets/domain/ticket_params.h"
#include "features/tickets/domain/ticket_reducers.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::commentJson;
using test::ticketJson;
namespace W = TicketWire;
namespace R = TicketReducers;

// Decodes the literal as UTF-8, which the Arabic labels below need to compare as text.
QString q(const char* text) { return QString::fromUtf8(text); }

// The expectations lean on the fixture's own values: status "open", severity "high" and type
// "Printer". The second half adds the localized keys beside the plain ones, so it shows which of
// the two is read.
TEST(TicketsModel, AnAxisComesAsATextOrALocalizedObjectAndTheLocalizedOneWins)
{
    Json plain = ticketJson(1);
    const Ticket fromText = W::ticket(plain);
    EXPECT_EQ(fromText.status.value, q("open"));
    EXPECT_FALSE(fromText.status.label.has_value());
    EXPECT_EQ(fromText.status.labelFor(q("ar")), q("open")) << "no label: the value";

    Json both = ticketJson(1);
    // The localized value differs from the plain "open" on purpose; with equal values the test
    // could not tell which key won.
    both["localized_status"] = {{"value", "processing"}, {"label", {{"en", "Processing"}, {"ar", "قيد المعالجة"}}}};
    // A key that is present but null must count as no localized value, or it would hide the plain
    // severity.
    both["localized_severity"] = nullptr;
    const Ticket localized = W::ticket(both);
    EXPECT_EQ(localized.status.value, q("processing"));
    EXPECT_EQ(localized.status.labelFor(q("ar")), q("قيد المعالجة"));
    EXPECT_EQ(localized.status.labelFor(q("en")), q("Processing"));
    EXPECT_EQ(localized.severity.value, q("high")) << "a null localized severity is dropped, the text stays";
    ASSERT_TRUE(localized.ticketType.has_value());
    EXPECT_EQ(localized.ticketType->value, q("Printer"));
}

TEST(TicketsModel, OptionalKeysMayBeMissingAndARequiredOneMayNot)
{
    Json lean = ticketJson(2);
    // The six keys go together, and each must leave its field empty instead of failing the decode.
    for (const char* key : {"ticket_type", "ticket_type_id", "is_responsible", "updated_at", "responsible_user",
                            "responsible_department"}) {
        lean.erase(key);
    }
    const Ticket ticket = W::ticket(lean);
    // The id is tested for presence, not for value: a decoded type id of 0 would fail here just as
    // 12 would.
    EXPECT_FALSE(ticket.ticketType || ticket.ticketTypeId || ticket.isResponsible || ticket.updatedAt ||
                 ticket.responsibleUser || ticket.responsibleDepartment);

    // A null value is a marker for the loop below: it means "remove the key", not "send null".
    struct Case {
        const char* key;
        Json value;
    };
    // Three rows drop a required key and four give one the wrong type. The words in "twelve" are
    // refused, while the digits in "4" are accepted further down.
    const std::vector<Case> broken{{"comments", Json()},          {"participants", Json()},
                                   {"id", "twelve"},              {"title", Json::object()},
                                   {"creator_user", Json()},      {"status", Json::array()},
                                   {"unread_ticket_comment", true}};
    for (const Case& c : broken) {
        // A fresh body for each row keeps exactly one key broken, so a throw can be put down to
        // that key.
        Json bad = ticketJson(3);
        if (c.value.is_null()) {
            bad.erase(c.key);
        } else {
            bad[c.key] = c.value;
        }
        EXPECT_THROW((void)W::ticket(bad), TicketDecodeError) << c.key;
    }
    // Scalars convert leniently.
    Json loose = ticketJson(4);
    // A string of digits, a whole number written as 2.0, the number 1 for a flag and a number for
    // a text all convert. The leniency has a limit: the unread count takes 2.0 here but refuses
    // true in the table above.
    loose["id"] = "4";
    loose["unread_ticket_comment"] = 2.0;
    loose["is_responsible"] = 1;
    loose["title"] = 1234;
    const Ticket converted = W::ticket(loose);
    EXPECT_EQ(converted.id, 4);
    EXPECT_EQ(converted.unreadComments, 2);
    EXPECT_EQ(converted.isResponsible, true);
    EXPECT_EQ(converted.title, q("1234"));
}

TEST(TicketsModel, CommentsComeWrappedOrBareAndAsAListOrAPage)
{
    // The first argument becomes the comment's id, the 7 expected on the next line.
    const Json inner = commentJson(7, 1);
    EXPECT_EQ(W::chat(Json{{"comment", inner}, {"message", "ok"}}).id, 7) << "the posted comment is unwrapped";
    EXPECT_EQ(W::chat(inner).text, q("Looking into it")) << "the original text, not the wire's markup";

    // When "data" is a list, the further-pages flag is the top-level "has_more_page". The page
    // size comes out as 10 though one comment was sent, and there is no cursor.
    const ChatList bare = W::chatList(Json{{"data", Json::array({inner})}, {"has_more_page", true}});
    EXPECT_EQ(bare.pagination.perPage, 10);
    EXPECT_TRUE(bare.pagination.hasMorePages);
    EXPECT_FALSE(bare.pagination.nextCursorValue.has_value());
    // The same list form with a pagination object beside it. Its 50 per page and its
    // "has_more_pages" are passed over, and with no top-level "has_more_page" the flag reads
    // false.
    const ChatList ignored = W::chatList(Json{{"data", Json::array({inner})},
                                              {"pagination", {{"per_page", 50}, {"has_more_pages", true}}}});
    EXPECT_FALSE(ignored.pagination.hasMorePages) << "a list's own pagination is not read";
    // Here "data" is an object, and the pagination nested inside it does count. Its flag is
    // spelled "has_more_pages", in the plural, unlike the bare list's key.
    const ChatList page = W::chatList(
        Json{{"data", {{"comments", Json::array({inner})},
                       {"pagination", {{"per_page", 20}, {"next_cursor", "c20"}, {"has_more_pages", true}}}}}});
    EXPECT_EQ(page.pagination.nextCursorValue, q("c20"));
    EXPECT_EQ(page.comments.size(), 1u);
    EXPECT_TRUE(page.localeMsg.empty());
}

TEST(TicketsModel, ACommentShowsTheTimeAsTheBackEndWroteIt)
{
    // Only the first call below gets this pointer, so the instant checked later belongs to 14:07
    // UTC whatever the calls between return.
    qint64 ms = 0;
    EXPECT_EQ(W::commentTime(q("2024-03-05T14:07:00Z"), &ms), q("Mar 5,2:07 PM")) << "UTC stays UTC";
    // The fraction of a second is dropped, and the hour loses its leading zero while the minutes
    // keep theirs: 09:05 becomes 9:05 AM.
    EXPECT_EQ(W::commentTime(q("2024-03-05T09:05:00.123456Z")), q("Mar 5,9:05 AM"));
    // 17:07 at +03:00 is the same instant as the 14:07 UTC above, yet it shows as 5:07 PM: the
    // written clock is formatted, with no conversion to UTC or to the machine's zone.
    EXPECT_EQ(W::commentTime(q("2024-03-05T17:07:00+03:00")), q("Mar 5,5:07 PM")) << "an offset is kept as written";
    // The expected instant is built in UTC, so the zone of the machine running the test cannot
    // shift it.
    EXPECT_EQ(ms, QDateTime(QDate(2024, 3, 5), QTime(14, 7), Qt::UTC).toMSecsSinceEpoch());
    // A time that cannot be read refuses the whole comment, whereas the missing name below only
    // gets a placeholder.
    EXPECT_THROW((void)W::chat(commentJson(1, 1, "yesterday")), TicketDecodeError);
    Json nameless = commentJson(1, 1);
    nameless["commentator"].erase("name");
    EXPECT_EQ(W::chat(nameless).commentator.name, q("--"));
}

TEST(TicketsModel, PagesAndAnswersNeedTheirEnvelope)
{
    EXPECT_THROW((void)W::ticketPage(Json{{"tickets", Json::array()}}), TicketDecodeError) << "no data object";
    // The pagination has no next-page link, which must decode to an empty value and not to an
    // error.
    const TicketChat page = W::ticketPage(Json{
        {"data", {{"tickets", Json::array({ticketJson(1)})},
                  {"pagination", {{"total", 1}, {"per_page", 10}, {"current_page", 1}}},
                  {"total_unread_comments", 3}}}});
    EXPECT_EQ(page.totalUnreadComments, 3);
    EXPECT_FALSE(page.pagination.nextPageUrlValue.has_value());
    EXPECT_THROW((void)W::ticketAnswer(Json{{"status", "success"}, {"message", "Created"}}), TicketDecodeError)
        << "a plain text message is no bilingual message";
    // One language is enough for the message, and an answer without "data" is accepted with no
    // ticket in it.
    EXPECT_FALSE(W::ticketAnswer(Json{{"status", "success"}, {"message", {{"en", "ok"}}}}).ticket.has_value());
    // The statuses and severities are valid empty lists, so the missing types are the one thing
    // that can cause the throw.
    EXPECT_THROW((void)W::fields(Json{{"data", {{"categories", Json::array({{{"value", "x"}}})},
                                               {"statuses", Json::array()},
                                               {"severities", Json::array()}}}}),
                 TicketDecodeError)
        << "a category without types";
}

TEST(TicketsModel, TheFilterQueryListsEachSetInItsOrder)
{
    // No filter gives no query at all, which callers can tell apart from an empty string.
    EXPECT_FALSE(TicketFilter::none().query().has_value());
    const TicketFilter two(TicketFilter::Sets{.statuses = {q("open"), q("processing")}});
    // %5B and %5D are the encoded brackets, so this reads filters[status][]=open and then the same
    // key again with processing: one pair for each value.
    EXPECT_EQ(two.query(), q("filters%5Bstatus%5D%5B%5D=open&filters%5Bstatus%5D%5B%5D=processing"));
    const TicketFilter typed(TicketFilter::Sets{.statuses = {q("open")}, .typeIds = {12}});
    EXPECT_EQ(typed.query(), q("filters%5Bstatus%5D%5B%5D=open&filters%5Bticket_type_id%5D%5B%5D=12"));
    const TicketFilter spaced(TicketFilter::Sets{.categories = {q("a&b=c")}});
    EXPECT_EQ(spaced.query(), q("filters%5Bcategory%5D%5B%5D=a%26b%3Dc")) << "a value cannot change the query's shape";

    // The counter adds up chosen values, not sets in use: one status and one type give 2, two
    // statuses and one type give 3.
    EXPECT_EQ(typed.counter(), 2);
    EXPECT_EQ(TicketFilter(TicketFilter::Sets{.statuses = {q("a"), q("b")}, .typeIds = {1}}).counter(), 3);
    // There is a sole status only when exactly one is chosen; two or none give nothing, and the
    // chosen type does not matter.
    EXPECT_EQ(typed.soleStatus(), q("open"));
    EXPECT_FALSE(two.soleStatus().has_value());
    EXPECT_FALSE(TicketFilter::none().soleStatus().has_value());

    // Each toggle returns a new filter. From [open, processing] the first leaves [processing] and
    // the second appends, giving [processing, open].
    const TicketFilter back = two.toggleStatus(q("open")).toggleStatus(q("open"));
    EXPECT_EQ(back, two) << "equal as sets";
    EXPECT_EQ(back.statuses().front(), q("processing")) << "but the query follows the new order";
    EXPECT_EQ(two.withOnlyStatus(std::nullopt).statuses().size(), 0u);
    EXPECT_EQ(two.toggleSeverity(q("high")).severities(), std::vector<QString>{q("high")});
}

TEST(TicketsModel, ACategoryChosenWholeAndATypeChosenAloneAreAlternatives)
{
    // Category and type are joined by "or": a ticket passes if its category is A or its type is 7.
    const TicketFilter filter(TicketFilter::Sets{.categories = {q("A")}, .typeIds = {7}});
    struct Case {
        const char* category;
        std::optional<qint64> type;
        bool matches;
    };
    // In order: B passes by its type, B without a type has nothing to match, A passes by its
    // category though type 3 is not chosen, and C with type 3 fails on both.
    const std::vector<Case> cases{{"B", 7, true}, {"B", std::nullopt, false}, {"A", 3, true}, {"C", 3, false}};
    for (const Case& c : cases) {
        Ticket ticket;
        ticket.status.value = q("open");
        ticket.category.value = q(c.category);
        ticket.ticketTypeId = c.type;
        EXPECT_EQ(filter.matches(ticket), c.matches) << c.category;
    }
    Ticket closed;
    closed.status.value = q("closed");
    closed.category.value = q("A");
    // The status is joined to the rest by "and": category A matches, but a closed ticket is not
    // among the open ones.
    EXPECT_FALSE(TicketFilter(TicketFilter::Sets{.statuses = {q("open")}, .categories = {q("A")}}).matches(closed));
    EXPECT_TRUE(TicketFilter::none().matches(closed));
}

TEST(TicketsModel, AFrameScopeClaimsATabByItsFlagsOrByTheFallback)
{
    const TicketFrameScope none;
    int asked = 0;
    // With neither flag set the fallback's answer is the result, and the counter shows it was
    // asked once for each claim.
    EXPECT_TRUE(claims(none, TicketTab::responsibles, [&] { return ++asked, true; }));
    EXPECT_FALSE(claims(none, TicketTab::myTickets, [&] { return ++asked, false; }));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(none.forCombinedList([&] { ++asked; }));
    // Both fallbacks below answer the opposite of what is expected, so the results can only come
    // from the flags: the first speaks for the responsibles tab, the second for my tickets.
    const TicketFrameScope creatorOnly{false, true};
    EXPECT_FALSE(claims(creatorOnly, TicketTab::responsibles, [] { return true; }));
    EXPECT_TRUE(claims(creatorOnly, TicketTab::myTickets, [] { return false; }));
    EXPECT_TRUE(creatorOnly.forCombinedList({}));
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma. One
    // flag that is false and one left unset do not claim the combined list.
    EXPECT_FALSE((TicketFrameScope{false, std::nullopt}).forCombinedList({}));
    EXPECT_TRUE((TicketFrameScope{true, false}).forCombinedList({}));
}

TEST(TicketsModel, TheTypeTreeSendsAWholeCategoryAsTheCategory)
{
    // Category C has types 1 and 2. T has none, so only the category itself can stand for it.
    const std::vector<TicketCategoryResponse> categories{
        {q("C"), {{q("one"), 1, {}}, {q("two"), 2, {}}}, {}}, {q("T"), {}, {}}};
    // The expanded ids are what the tree would show ticked; the collapsed lists are what comes
    // back when that same selection is turned into a filter again.
    struct Case {
        TicketFilter filter;
        std::set<qint64> expandedTypes;
        std::vector<QString> collapsedCategories;
        std::vector<qint64> collapsedTypes;
    };
    // Choosing C ticks 1 and 2 and returns as C. Type 1 alone stays a type, while 1 and 2 together
    // become C. T passes through with no ids. The unknown 99 survives expanding but is dropped on
    // collapsing, as no category holds it.
    const std::vector<Case> cases{
        {TicketFilter(TicketFilter::Sets{.categories = {q("C")}}), {1, 2}, {q("C")}, {}},
        {TicketFilter(TicketFilter::Sets{.typeIds = {1}}), {1}, {}, {1}},
        {TicketFilter(TicketFilter::Sets{.typeIds = {1, 2}}), {1, 2}, {q("C")}, {}},
        {TicketFilter(TicketFilter::Sets{.categories = {q("T")}}), {}, {q("T")}, {}},
        {TicketFilter(TicketFilter::Sets{.typeIds = {99}}), {99}, {}, {}},
    };
    for (const Case& c : cases) {
        const TypeSelection selection = expandTypeSelection(c.filter, categories);
        EXPECT_EQ(selection.typeIds, c.expandedTypes);
        // The added status shows that collapsing replaces only the categories and types of the
        // filter it is given.
        const TicketFilter back = collapseTypeSelection(
            c.filter.toggleStatus(q("open")), categories, selection);
        EXPECT_EQ(back.categories(), c.collapsedCategories);
        EXPECT_EQ(back.typeIds(), c.collapsedTypes);
        EXPECT_EQ(back.statuses(), std::vector<QString>{q("open")}) << "statuses and severities are kept";
    }
}

// The unread count is set apart from the comments' own read marks, so a test can pair an unread
// comment with a count of 0.
Ticket ticketWith(qint64 id, std::vector<Chat> comments = {}, int unread = 0)
{
    Ticket ticket;
    ticket.id = id;
    ticket.msgs.comments = std::move(comments);
    ticket.unreadComments = unread;
    return ticket;
}

Chat chatAt(qint64 id, qint64 ms, int isRead = 1)
{
    Chat chat;
    chat.id = id;
    chat.createdAtMs = ms;
    chat.isReadApp = isRead;
    return chat;
}

TEST(TicketsModel, TheReducersKeepAThreadAndCountOnlyNewUnreadComments)
{
    const std::vector<Ticket> list{ticketWith(1, {chatAt(5, 500)}), ticketWith(2)};
    // Replacing also moves the ticket to the front: [1, 2] becomes [2, 1].
    const std::vector<Ticket> moved = R::replaceTicket(list, ticketWith(2));
    EXPECT_EQ(moved.front().id, 2);
    const std::vector<Ticket> kept = R::replaceTicket(list, ticketWith(1));
    EXPECT_EQ(kept.front().msgs.comments.size(), 1u) << "an empty fresh thread keeps the held one";
    // With false as the last argument the fresh ticket is taken as it is, empty thread included.
    EXPECT_TRUE(R::replaceTicket(list, ticketWith(1), false).front().msgs.comments.empty());
    // An id the list does not hold is put in at the front.
    EXPECT_EQ(R::replaceTicket(list, ticketWith(9)).front().id, 9);

    // Starts as true so that the false below proves the reducer wrote it.
    bool changed = true;
    EXPECT_EQ(R::removeTicket(7, list, &changed).size(), 2u);
    EXPECT_FALSE(changed);

    const Ticket unreadGone = R::removeChat(5, ticketWith(1, {chatAt(5, 500, 0)}, 0));
    EXPECT_EQ(unreadGone.unreadComments, 0) << "never below zero";
    // Removing an unread comment lowers the count from 2 to 1; removing a read one, on the next
    // line, leaves it at 2.
    EXPECT_EQ(R::removeChat(5, ticketWith(1, {chatAt(5, 500, 0)}, 2)).unreadComments, 1);
    EXPECT_EQ(R::removeChat(5, ticketWith(1, {chatAt(5, 500, 1)}, 2)).unreadComments, 2);

    const Ticket held = ticketWith(1, {chatAt(5, 500)});
    // The flag after the comment tells a new comment from an update. Only a new one with an
    // unknown id raises the count, and the held ticket is const, so each line starts from 0.
    EXPECT_EQ(R::upsertChat(chatAt(6, 600), true, held).unreadComments, 1);
    EXPECT_EQ(R::upsertChat(chatAt(6, 600), true, held).msgs.comments.front().id, 6);
    EXPECT_EQ(R::upsertChat(chatAt(5, 999), true, held).unreadComments, 0) << "a comment already there";
    EXPECT_EQ(R::upsertChat(chatAt(6, 600), false, held), held) << "an update of an unknown comment";
    EXPECT_EQ(R::upsertChat(chatAt(6, 600), true, held, false).unreadComments, 0) << "one's own";
}

TEST(TicketsModel, ALateConfirmationTakesItsPlaceByTime)
{
    // Newest first: a comment confirmed after two newer ones arrived sorts below them.
    std::vector<Chat> thread{chatAt(12, 1200), chatAt(11, 1100)};
    // At 1000 it is older than both held comments, so it goes last: 12, 11, 10.
    thread = R::insertComment(thread, chatAt(10, 1000));
    ASSERT_EQ(thread.size(), 3u);
    EXPECT_EQ(thread.back().id, 10);
    // It ties with comment 11 at 1100 and goes before it by its higher id: 12, 13, 11, 10.
    thread = R::insertComment(thread, chatAt(13, 1100));
    EXPECT_EQ(thread[1].id, 13) << "the same time: the higher id is the newer";
}

TEST(TicketsModel, RequestBodiesCarryOnlyWhatTheyShould)
{
    const CreateTicketParams create{q("Printer jams"), q("Long ones"), q("hardware"), q("Printer"), 1, q("high"), {}};
    const Json body = create.toJson();
    // An unset creator leaves the key out altogether; it is not sent as null.
    EXPECT_FALSE(body.contains("creator_user_id"));
    // The caller never gave a status: the body adds "open" for each new ticket.
    EXPECT_EQ(body.at("status"), "open");
    CreateTicketParams forSomeone = create;
    forSomeone.creatorUserId = 3;
    EXPECT_EQ(forSomeone.toJson().at("creator_user_id"), 3);

    UpdateTicketParams status;
    status.ticketId = 42;
    status.status = q("closed");
    EXPECT_EQ(status.pathSuffix(), q("/42/v2"));
    // Comparing the dumped text also rules out extra keys, so fields left unset are not sent, and
    // it fixes the key order.
    EXPECT_EQ(status.toJson().dump(), R"({"ticket_id":42,"status":"closed"})");
    const SendChatParams chat{q("hello"), 42};
    EXPECT_EQ(chat.pathSuffix(), q("/42/chats"));
    EXPECT_EQ(chat.toJson().dump(), R"({"message":"hello","ticket_id":42})");
}

} // namespace
} // namespace zarvo
