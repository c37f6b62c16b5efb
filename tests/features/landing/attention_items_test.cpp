// The attention panel's cards as built from the feeds: how whole orders and
// sub-order groups become order cards (an on-site order counts its group,
// another group gives a card per section, five at most), and what a task's,
// an order's and a ticket's card says in either language.

#include "features/landing/view/attention_items.h"

#include "core/helpers/outside_text.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/kit_fixture.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using delivery::EntryList;
using delivery::ItemList;
using delivery::OrderPtr;
using delivery::SubGroupPtr;
using delivery::SubOrderList;
using delivery::SubOrderPtr;

// The reference is what tells these orders apart, as they all share the same first argument, 0.
// onSite decides whether the order can count a group of sub-orders, and items sets only how many
// entries its item list has.
OrderPtr order(const char* reference, bool onSite, int items = 0)
{
    auto o = delivery::newOrder(0, QString::fromLatin1(reference));
    delivery::mainToFill(*o).shippingMethod = ShippingMethods::wire(onSite ? ShippingMethod::onSiteDelivery : ShippingMethod::homeDelivery);
    o->driverPart->localizedStatus = {{QStringLiteral("en"), QStringLiteral("Processing")}, {QStringLiteral("ar"), QStringLiteral("قيد المعالجة")}};
    o->items = ItemList(std::size_t(items));
    return o;
}

// Each sub-order carries the group's own reference, the text that ties a group to an order.
SubGroupPtr group(const char* reference, std::vector<qint64> ids)
{
    SubOrderList subs;
    for (const qint64 id : ids) {
        subs.push_back(delivery::newSubOrder(id, 0, QString::fromLatin1(reference)));
    }
    return std::make_shared<delivery::SubGroup>(delivery::SubGroup{QString::fromLatin1(reference), std::move(subs)});
}

// "R1×3" for an order card counting three sub-orders, "R1" for one counting
// none, "#12" for a sub-order's card.
QStringList shapeOf(const std::vector<AttentionOrderCard>& cards)
{
    QStringList shape;
    for (const AttentionOrderCard& card : cards) {
        // asOrder gives a pointer to the shared pointer, hence the two stars to reach the order;
        // it is null for a card that stands for a sub-order, which is then named by its id.
        if (const auto* o = asOrder(card.target)) {
            shape << orderReferenceOf(**o) + (card.subOrderCount ? QStringLiteral("×%1").arg(card.subOrderCount) : QString());
        } else {
            shape << QStringLiteral("#%1").arg(card.target->id);
        }
    }
    return shape;
}

TEST(AttentionOrderCards, GroupsFollowTheirOnSiteParentAndTheStripKeepsFive)
{
    struct Case {
        const char* name;
        EntryList entries;
        QStringList expected;
    };
    // The first two cases swap the order of the entries and expect the same card, so a group
    // cannot be judged until the whole list is known. In the last, R1×2, #21, #22, #23 and R4 fill
    // the five places and R5 and R6 fall away; sub-orders 11 and 12 take no place, being counted
    // on R1.
    const std::vector<Case> cases{
        {"an on-site order counts its group and the group gives no cards",
         {order("R1", true), group("R1", {11, 12, 13})},
         {QStringLiteral("R1×3")}},
        {"the group may come before its on-site order",
         {group("R1", {11, 12, 13}), order("R1", true)},
         {QStringLiteral("R1×3")}},
        {"a group with no on-site order in the list gives a card per sub-order",
         {group("R2", {21, 22})},
         {QStringLiteral("#21"), QStringLiteral("#22")}},
        {"a home delivery of the same reference counts nothing and leaves the group its cards",
         {order("R3", false), group("R3", {31})},
         {QStringLiteral("R3"), QStringLiteral("#31")}},
        {"more than five cards are cut to five, sub-orders included",
         {order("R1", true), group("R1", {11, 12}), group("R2", {21, 22, 23}), order("R4", false), order("R5", false),
          order("R6", false)},
         {QStringLiteral("R1×2"), QStringLiteral("#21"), QStringLiteral("#22"), QStringLiteral("#23"), QStringLiteral("R4")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shapeOf(attentionOrderCards(c.entries)), c.expected) << c.name;
    }
}

// Each test runs once per language. The parameter is true for Arabic, and it sets both the
// window's language and the text that t() expects, so the two cannot drift apart.
class AttentionItems : public ::testing::TestWithParam<bool> {
protected:
    bool arabic() const { return GetParam(); }
    QString t(const char* en, const char* ar) const { return QString::fromUtf8(arabic() ? ar : en); }
    test::KitWindow window{GetParam()};
};

TEST_P(AttentionItems, AnOnSiteOrderReadsItsSubOrderCountAndASubOrderItsNumber)
{
    // The order has 4 items and its group 3 sub-orders, different numbers on purpose: a chip that
    // counted the wrong thing would read 4. R2 has no on-site order, so its one sub-order gets the
    // second card.
    const std::vector<AttentionItem> items =
        attentionOrderItems(window.window.get(), {order("R1", true, 4), group("R1", {11, 12, 13}), group("R2", {21})}, {});
    ASSERT_EQ(items.size(), 2u);
    // The title passes through neutraliseBidiControls first, so the expected texts can be written
    // without direction marks.
    EXPECT_EQ(neutraliseBidiControls(items[0].title), t("Order #R1", "طلب #R1"));
    ASSERT_FALSE(items[0].chips.empty());
    EXPECT_EQ(neutraliseBidiControls(items[0].chips[0].label), t("3 Sub Orders", "3 الطلبات الفرعية"))
        << "the count of sub-orders stands in place of the items";
    EXPECT_EQ(items[0].status.label, t("Processing", "قيد المعالجة"));
    EXPECT_FALSE(items[0].status.shrinks);
    EXPECT_EQ(neutraliseBidiControls(items[1].title), t("Sub-Order #21", "طلب فرعي #21"));
    EXPECT_EQ(items[1].actionLabel, t("View Details", "عرض التفاصيل"));
}

TEST_P(AttentionItems, ATaskShowsItsDueDateOnlyWhenItHasOneAndItsPriorityTone)
{
    // The expected colours are read from the window under test, so the cases name tones and not
    // fixed colours.
    const AppStatusTones tones = colors(window.window.get()).tones;
    struct Case {
        const char* priority;
        QColor color;
    };
    // HIGH and high give the same tone: the priority is matched whatever its case.
    const std::vector<Case> cases{{"HIGH", tones.danger.foreground},
                                  {"high", tones.danger.foreground},
                                  {"Normal", tones.warning.foreground},
                                  {"low", tones.neutral.foreground}};
    for (const Case& c : cases) {
        TaskEntity task;
        task.name = QStringLiteral("Count the cold room");
        task.status = QStringLiteral("In Progress");
        task.type = QStringLiteral("Task");
        task.priority = QString::fromLatin1(c.priority);
        // The lists are not there yet (nullopt), so the cards have nothing to translate with. The
        // priority then shows as written, in Arabic too.
        const std::vector<AttentionItem> items = attentionTaskItems(window.window.get(), {task}, std::nullopt, {});
        ASSERT_EQ(items.size(), 1u);
        EXPECT_FALSE(items[0].subtitle.has_value()) << "no due date, no date line";
        ASSERT_EQ(items[0].chips.size(), 2u);
        EXPECT_EQ(items[0].chips[1].label, task.priority) << "no lists yet: the raw value";
        EXPECT_EQ(items[0].chips[1].color, c.color) << c.priority;
        EXPECT_EQ(items[0].status.color, tones.info.foreground) << "in progress reads as info";
    }

    TaskEntity due;
    due.name = QStringLiteral("Restock");
    due.status = QStringLiteral("To Do");
    due.dueDate = QDateTime(QDate(2026, 3, 5), QTime(9, 0));
    DropdownsLists lists;
    // The task stores only the English status text, and the list entry with the same English text
    // supplies the Arabic one.
    lists.statuses = {Json{{"en", "To Do"}, {"ar", "للتنفيذ"}}};
    const std::vector<AttentionItem> items = attentionTaskItems(window.window.get(), {due}, lists, {});
    ASSERT_EQ(items.size(), 1u);
    // Only the month's name changes with the language; the digits and the order of the parts stay
    // the same.
    EXPECT_EQ(items[0].subtitle, std::optional<QString>(t("Mar 5, 2026", "مارس 5, 2026")));
    EXPECT_EQ(items[0].status.label, t("To Do", "للتنفيذ"));
}

TEST_P(AttentionItems, UnreadCommentsTakeTheCategorysPlace)
{
    Ticket ticket;
    ticket.title = QStringLiteral("Printer jammed");
    ticket.status = {QStringLiteral("open"), LocalizedLabel{QStringLiteral("Open"), QStringLiteral("مفتوحة")}};
    // The severity has no label, unlike the status and the category, so its raw value is expected
    // in both languages.
    ticket.severity = {QStringLiteral("Critical"), std::nullopt};
    ticket.category = {QStringLiteral("hardware"), LocalizedLabel{QStringLiteral("Hardware"), QStringLiteral("الأجهزة")}};
    ticket.createdAt = QStringLiteral("not a time");

    ticket.unreadComments = 2;
    std::vector<AttentionItem> items = attentionTicketItems(window.window.get(), {ticket}, {});
    ASSERT_EQ(items.size(), 1u);
    // There are two chips with or without unread comments: the severity stays first, and the
    // second place holds either the unread count or the category.
    ASSERT_EQ(items[0].chips.size(), 2u);
    EXPECT_EQ(neutraliseBidiControls(items[0].chips[1].label), QStringLiteral("2"));
    EXPECT_FALSE(items[0].chips[1].icon.isEmpty()) << "the chat bubble";
    EXPECT_EQ(items[0].chips[0].label, QStringLiteral("Critical")) << "a severity without a label shows its value";
    EXPECT_EQ(items[0].chips[0].color, QColor::fromRgb(0xF4, 0x43, 0x36)) << "critical in any case is red";
    EXPECT_EQ(items[0].status.label, t("Open", "مفتوحة"));
    EXPECT_FALSE(items[0].subtitle.has_value()) << "a time that does not read gives no date line";

    // The same ticket, with only the unread count changed, so the difference in the second chip
    // comes from that alone.
    ticket.unreadComments = 0;
    items = attentionTicketItems(window.window.get(), {ticket}, {});
    ASSERT_EQ(items[0].chips.size(), 2u);
    EXPECT_EQ(items[0].chips[1].label, t("Hardware", "الأجهزة"));
}

// The function turns the parameter into the end of each test's name, so a failure reads English or
// Arabic instead of 0 or 1. GoogleTest needs these names to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Languages, AttentionItems, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Arabic" : "English"; });

} // namespace
} // namespace zarvo
