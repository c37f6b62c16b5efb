// The delivery screens' rules that need no widget, as tables: which page an
// order opens, the time left and its tone, the amount badge, the section
// band, the sub-order counts in Arabic, the scan decision, the action bar,
// the on-site groups and action rows, the filter sheet's fields and values,
// the wallet's progress and the links the launcher may be handed.

#include "delivery_json.h"

#include "core/constant/app_localizations.h"
#include "features/orders_delivery/data/delivery_wire.h"
#include "features/orders_delivery/view/delivery_overlays.h"
#include "features/orders_delivery/view/delivery_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace zarvo {
namespace {

using namespace delivery;
using test::orderJson;
using test::subOrderJson;

// Takes the JSON by value, so a test can decode one version, alter its own copy and decode again
// without touching the entity it already holds. The action bar test relies on this when it makes a
// ready and a processing order from the same JSON.
OrderPtr order(Json json) { return decodeOrder(json); }

// Builds an on-site order on top of the plain one: the shipping method and the sections are
// overwritten after orderJson has filled the rest. The id also makes the reference, so 4 gives
// "ORD-4". An empty array stands for an order with no sections.
Json onSiteJson(int id, const std::string& status, Json subs)
{
    Json o = orderJson(id, "ORD-" + std::to_string(id), status, "2026-12-18T10:00:00Z", "Pay At Location");
    o["shipping_method"] = "On Site Delivery";
    o["sub_orders"] = std::move(subs);
    return o;
}

// The flag "mine" and the driver are set independently, because a section that is not mine may
// have another driver or none yet. With driver 13 the entry carries id 13 and the name "Driver
// 13"; without one the "driver" key is left as subOrderJson wrote it.
Json sectionJson(int id, const std::string& status, bool mine, std::optional<int> driver = std::nullopt)
{
    Json s = subOrderJson(id, "ORD-1", 1, status);
    s["is_assigned_to_you"] = mine;
    if (driver) {
        s["driver"] = {{"id", *driver}, {"name", "Driver " + std::to_string(*driver)}, {"phone_number", "+9665"}};
    }
    return s;
}

// The target depends on three inputs together. On site with sections opens the on-site page; on
// site without sections depends on the status: "pending" still goes to the on-site page, while
// "processing" goes to the ordinary details. A change that looks at the section count alone breaks
// the third row.
TEST(DeliveryScreensRules, AnOnSiteOrderOpensItsOwnPageUnlessItIsDeliveredWhole)
{
    struct Row {
        std::string shipping, status;
        int sections;
        DeliveryOrderTarget target;
    };
    for (const Row& row : {Row{"Home Delivery", "processing", 0, DeliveryOrderTarget::details},
                           Row{"On Site Delivery", "sub processing", 2, DeliveryOrderTarget::onSitePage},
                           Row{"On Site Delivery", "pending", 0, DeliveryOrderTarget::onSitePage}, // not decided yet
                           Row{"On Site Delivery", "processing", 0, DeliveryOrderTarget::details}}) {  // whole
        Json json = orderJson(1, "ORD-1", row.status);
        json["shipping_method"] = row.shipping;
        Json subs = Json::array();
        for (int i = 0; i < row.sections; ++i) {
            // Ids run from 10 upwards, so two sections of one order never share an id.
            subs.push_back(sectionJson(10 + i, "ready for pickup", true));
        }
        json["sub_orders"] = subs;
        EXPECT_EQ(deliveryTargetFor(*order(json)), row.target) << row.shipping << " " << row.status;
    }
}

TEST(DeliveryScreensRules, TheTimeLeftReadsAndWarnsAtHalfAnHour)
{
    struct Row {
        qint64 seconds;
        const char* text;
        TimerUrgency urgency;
    };
    // The rows sit on the edges of the tones. 1800 s is still normal and 1799 s is the first
    // warning; 0 s is a warning and not yet overdue, which starts at -1 s. 3909 s is 3600 + 300 +
    // 9, so it reads 1:05:09, with an hour part that the shorter times lack.
    for (const Row& row : {Row{30 * 60, "30:00", TimerUrgency::normal}, Row{30 * 60 - 1, "29:59", TimerUrgency::warning},
                           Row{-1, "Delayed 00:01", TimerUrgency::overdue}, Row{3909, "1:05:09", TimerUrgency::normal},
                           Row{0, "00:00", TimerUrgency::warning}}) {
        // The rules take microseconds. The seconds are 64-bit because the product needs it: 3909 s
        // becomes 3,909,000,000, which no longer fits a signed 32-bit integer.
        const qint64 micros = row.seconds * 1'000'000;
        EXPECT_EQ(timeLeftText(micros, false), QString::fromLatin1(row.text)) << row.seconds;
        EXPECT_EQ(timerUrgencyFor(micros), row.urgency) << row.seconds;
    }
    // In Arabic the word for the delay changes, but the digits and their order stay as in the
    // English row for -1 s.
    EXPECT_EQ(timeLeftText(-1'000'000, true), QStringLiteral("متأخر 00:01"));

    Json slotted = orderJson(1, "ORD-1", "on the way");
    slotted["delivery_period"] = {{"start", "2026-12-18 09:00:00"}, {"end", "2026-12-18 10:00:00"}, {"display", "9-10"}};
    EXPECT_TRUE(showsTimeLeft(*order(slotted)));
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-18T09:30:00"), Qt::ISODate);
    // The difference runs to the end of the slot, not its start: 10:00 less 09:30 is 30 minutes,
    // or 1,800,000,000 µs, where the start would give minus 30 minutes. The parsed "now" carries
    // no offset, so Qt takes it as local time, and the slot's times have to be read the same way
    // for the result to hold in other time zones.
    EXPECT_EQ(deliveryDifferenceMicros(*deliveryPeriodOf(order(slotted)), now), qint64(30 * 60) * 1'000'000);
    // The slot stays in place here, so the held status by itself must hide the chip. The last
    // check turns it round: a status that would show the chip, but no slot.
    slotted["localized_status"] = {{"en", "holded"}, {"ar", "معلق"}};
    EXPECT_FALSE(showsTimeLeft(*order(slotted))); // held: no chip
    EXPECT_FALSE(showsTimeLeft(*order(orderJson(2, "ORD-2", "on the way")))); // no slot
}

TEST(DeliveryScreensRules, TheBadgeAsksToCollectOnlyWhatIsStillOwed)
{
    Json cod = orderJson(1, "ORD-1", "on the way", "2026-12-18T10:00:00Z", "Cash On Delivery");
    EXPECT_EQ(amountBadgeKind(*order(cod)), AmountBadgeKind::collect);
    // The order's method is still Cash On Delivery after this, so the paid flag has to win over
    // the method. A badge chosen by the method alone would go on asking the driver for money
    // already received.
    cod["payment"] = {{"method", "cash"}, {"is_paid", true}, {"total_price", "57.50"}, {"payments", Json::array()}};
    EXPECT_EQ(amountBadgeKind(*order(cod)), AmountBadgeKind::paid);
    // A method that is not settled with the driver gives the plain badge, neither collect nor
    // paid, while Pay At Location below counts as money to collect just like cash on delivery.
    EXPECT_EQ(amountBadgeKind(*order(orderJson(2, "ORD-2", "on the way", "2026-12-18T10:00:00Z", "Credit Card"))),
              AmountBadgeKind::plain);
    EXPECT_EQ(amountBadgeKind(*order(orderJson(3, "ORD-3", "on the way", "2026-12-18T10:00:00Z", "Pay At Location"))),
              AmountBadgeKind::collect);
}

TEST(DeliveryScreensRules, TheBandCountsTheDeliveredAndFoldsOtherDriversIntoOneRow)
{
    // Three sections: 41 is another driver's and complete, 42 is mine and complete, 43 is mine and
    // ready. The delivered count takes in the other driver's work, so 41 and 42 make 2 of 3,
    // although 41 gets no row of its own.
    const OrderPtr split = order(onSiteJson(4, "sub processing",
                                            Json::array({sectionJson(41, "complete", false, 13), sectionJson(42, "complete", true),
                                                         sectionJson(43, "ready for pickup", true)})));
    BandModel band = orderBand(*split, false, QStringLiteral("en"));
    // Upper-casing makes this check about the words and numbers alone; the exact letter case is
    // pinned by the second order further down.
    EXPECT_EQ(band.text.toUpper(), QStringLiteral("2 OF 3 DELIVERED"));
    EXPECT_DOUBLE_EQ(band.progress, 2.0 / 3.0);
    // Asserted rather than expected, because the lines below index into the rows and would read
    // past the end if there were fewer.
    ASSERT_EQ(band.rows.size(), 3u); // mine, mine, "+1"
    // The band does not move finished work down: 42 is complete and still comes first. The folded
    // row for other drivers comes after my own.
    EXPECT_EQ(band.rows[0].title, QStringLiteral("#SUB-42"));
    EXPECT_EQ(band.rows[2].title, QStringLiteral("+1"));
    // The folded row can stand for several sections in different states, so it carries no status
    // instead of picking one of them.
    EXPECT_FALSE(band.rows[2].statusEn.has_value());

    // Sections 51 and 52 belong to two different drivers, 13 and 14, yet they share one "+2" row:
    // the fold counts sections, not drivers. Of the three, 51 alone is complete, hence 1 of 3.
    const OrderPtr others = order(onSiteJson(5, "sub processing",
                                             Json::array({sectionJson(51, "complete", false, 13), sectionJson(52, "on the way", false, 14),
                                                          sectionJson(53, "ready for pickup", true)})));
    band = orderBand(*others, false, QStringLiteral("en"));
    EXPECT_EQ(band.text, QStringLiteral("1 of 3 delivered"));
    EXPECT_EQ(band.rows.back().title, QStringLiteral("+2"));
    // The flag and the language code are passed separately and have to agree; here both ask for
    // Arabic.
    EXPECT_EQ(orderBand(*others, true, QStringLiteral("ar")).text, QStringLiteral("تم تسليم 1 من 3"));
}

TEST(DeliveryScreensRules, ArabicCountsSubOrdersInEachPluralForm)
{
    const AppLocalizations& ar = AppLocalizations::arabic();
    struct Row {
        int n;
        const char* text;
    };
    // The rows stand on the edges of the plural forms. 1 and 2 are written as words without a
    // digit, 3 and 10 bound the plural, 11 and 99 bound the next form, and 100 goes back to the
    // wording used with 0. 101 and 102 check that a number ending in 1 or 2 does not take the
    // forms of 1 and 2.
    for (const Row& row : {Row{0, "0 طلب فرعي"}, Row{1, "طلب فرعي واحد"}, Row{2, "طلبان فرعيان"}, Row{3, "3 طلبات فرعية"},
                           Row{10, "10 طلبات فرعية"}, Row{11, "11 طلبًا فرعيًا"}, Row{99, "99 طلبًا فرعيًا"},
                           Row{100, "100 طلب فرعي"}, Row{101, "101 طلب فرعي"}, Row{102, "102 طلب فرعي"}}) {
        // The expected texts are UTF-8 bytes in char arrays, so they need fromUtf8; the Latin-1
        // conversion used for the ASCII tables would split each Arabic letter into two wrong
        // characters.
        EXPECT_EQ(ar.delivery_sub_orders_count(row.n), QString::fromUtf8(row.text)) << row.n;
    }
    EXPECT_EQ(AppLocalizations::english().delivery_sub_orders_count(1), QStringLiteral("1 sub-order"));
    EXPECT_EQ(AppLocalizations::english().delivery_sub_orders_count(2), QStringLiteral("2 sub-orders"));
}

TEST(DeliveryScreensRules, AScanPicksTheOperationByWhatTheListsHold)
{
    Json ready = subOrderJson(15, "ORD-1", 1, "ready for pickup");
    Json processing = subOrderJson(16, "ORD-1", 1, "processing");
    // Both sections come through the dashboard decoder in one group, so the scan is judged against
    // the same entry type the screens hold. The second list passed to the rule is empty, which
    // leaves this one to settle the choice.
    const EntryList withAction = decodeDashboard(test::dashboardJson(Json::array({test::groupJson("ORD-1", Json::array({ready, processing}))})))
                                     .dashboard.allOrdersWithAction;
    const EntryList none;
    struct Row {
        const char* scanned;
        ScanChoice::Kind kind;
        qint64 id;
    };
    // A section that is held and ready is scanned for pickup; one held but not ready, or not held
    // at all, is assigned. Text from which no section number can be read goes to the order scan
    // with id 0. A bare "9" is not taken as section 9.
    for (const Row& row : {Row{"SUBORDER-15", ScanChoice::scanSubOrder, 15},   // mine and ready
                           Row{"SUBORDER-16", ScanChoice::assignSubOrder, 16}, // still being prepared
                           Row{"SUBORDER-77", ScanChoice::assignSubOrder, 77}, // not in the lists
                           Row{"suborder-abc", ScanChoice::scanOrder, 0},      // no number
                           Row{"ORDER-9", ScanChoice::scanOrder, 0},
                           Row{"9", ScanChoice::scanOrder, 0}}) {
        const ScanChoice choice = chooseScanOperation(QString::fromLatin1(row.scanned), withAction, none);
        EXPECT_EQ(choice.kind, row.kind) << row.scanned;
        EXPECT_EQ(choice.id, row.id) << row.scanned;
        // The scanned text is kept unchanged for each kind. For an order scan the id is 0, so this
        // raw text is what identifies the order.
        EXPECT_EQ(choice.raw, QString::fromLatin1(row.scanned));
    }
}

TEST(DeliveryScreensRules, TheActionBarAsksForTheNoticeFirstAndWaitsForAReadySection)
{
    const OrderPtr cod = order(orderJson(1, "ORD-1", "ready for pickup"));
    const OrderPtr onTheWay = order(orderJson(2, "ORD-2", "on the way"));
    Json whole = orderJson(3, "ORD-3", "ready for pickup");
    whole["shipping_method"] = "On Site Delivery";
    const OrderPtr wholeReady = order(whole);
    // Changing the status now does not affect wholeReady, which was decoded from a copy. The two
    // orders differ in their status alone.
    whole["localized_status"] = {{"en", "processing"}, {"ar", "حالة"}};
    const OrderPtr wholeProcessing = order(whole);
    const SubOrderPtr ready = decodeSubOrder(subOrderJson(15, "ORD-1", 1, "ready for pickup"));
    const SubOrderPtr preparing = decodeSubOrder(subOrderJson(16, "ORD-1", 1, "processing"));
    const SubOrderPtr onItsWay = decodeSubOrder(subOrderJson(17, "ORD-1", 1, "on the way"));
    // The entity pointers are borrowed from the shared pointers declared above, which must outlive
    // the table. A row sets either the order or the section and leaves the other null, and the
    // rule decides from whichever is given.
    struct Row {
        const char* what;
        const OrderEntity* order;
        const OrderEntity* sub;
        bool needsNotify, notice, pickup, enabled;
        ActionBarRule::Press press;
    };
    // The notice shows in the first row alone: an order ready for pickup whose customer has not
    // been notified. The other rows that pass needsNotify as true are on the way, whole on-site or
    // sections, and show none. The bar is disabled while the notice stands or the goods are being
    // prepared; in the latter case it keeps the pickup label, and its press value is the
    // completing one.
    for (const Row& row : {
             Row{"not yet notified", cod.get(), nullptr, true, true, false, false, ActionBarRule::completeOrder},
             Row{"notified", cod.get(), nullptr, false, false, false, true, ActionBarRule::completeOrder},
             Row{"on its way", onTheWay.get(), nullptr, true, false, false, true, ActionBarRule::completeOrder},
             Row{"whole, ready", wholeReady.get(), nullptr, true, false, true, true, ActionBarRule::pickUpWhole},
             Row{"whole, being prepared", wholeProcessing.get(), nullptr, true, false, true, false, ActionBarRule::completeOrder},
             Row{"section ready", nullptr, ready.get(), true, false, true, true, ActionBarRule::scanSub},
             Row{"section being prepared", nullptr, preparing.get(), true, false, true, false, ActionBarRule::completeSub},
             Row{"section on its way", nullptr, onItsWay.get(), true, false, false, true, ActionBarRule::completeSub},
         }) {
        const ActionBarRule rule = actionBarRule(row.order, row.sub, row.needsNotify);
        EXPECT_EQ(rule.showNotice, row.notice) << row.what;
        EXPECT_EQ(rule.pickupLabel, row.pickup) << row.what;
        EXPECT_EQ(rule.enabled, row.enabled) << row.what;
        EXPECT_EQ(rule.press, row.press) << row.what;
    }
}

TEST(DeliveryScreensRules, OnSiteSectionsGroupByDriverAndShowTheirAction)
{
    // The sections are listed out of id order on purpose, so a grouping that merely kept the
    // incoming order would fail. Section 42 is neither mine nor given a driver, which must land it
    // in the third group and not among the other drivers'.
    const OrderPtr split = order(onSiteJson(4, "sub processing",
                                            Json::array({sectionJson(45, "complete", true), sectionJson(41, "on the way", false, 13),
                                                         sectionJson(43, "ready for pickup", true), sectionJson(42, "processing", false),
                                                         sectionJson(44, "processing", true)})));
    const DriverGroups groups = groupByDriver(mainOf(*split).subOrders.items);
    std::vector<qint64> mine;
    for (const SubOrderPtr& s : groups.mine) {
        mine.push_back(s->id);
    }
    EXPECT_EQ(mine, (std::vector<qint64>{43, 44, 45})); // still to do first, then by id
    ASSERT_EQ(groups.others.size(), 1u);
    EXPECT_EQ(groups.others[0]->id, 41);
    ASSERT_EQ(groups.noDriver.size(), 1u);
    EXPECT_EQ(groups.noDriver[0]->id, 42);

    struct Row {
        const char* status;
        bool mine;
        SectionAction action;
    };
    // Completion is decided before ownership: a complete section of another driver reads
    // completed, while his section on the way reads otherDriver. For my own sections the status
    // picks the action, so "ready for pickup" offers the pickup and "picked up" offers the
    // completion.
    for (const Row& row : {Row{"on the way", false, SectionAction::otherDriver}, Row{"complete", false, SectionAction::completed},
                           Row{"canceled", true, SectionAction::stopped}, Row{"complete", true, SectionAction::completed},
                           Row{"processing", true, SectionAction::waiting}, Row{"ready for pickup", true, SectionAction::pickUp},
                           Row{"picked up", true, SectionAction::complete}}) {
        // The explicit std::optional<int>(13) gives both branches of the conditional a common
        // type; nullopt and a plain 13 have none and would not compile.
        const SubOrderPtr sub = decodeSubOrder(sectionJson(1, row.status, row.mine, row.mine ? std::nullopt : std::optional<int>(13)));
        EXPECT_EQ(sectionActionOf(*sub), row.action) << row.status << " mine=" << row.mine;
    }
}

TEST(DeliveryScreensRules, AStatusReadsTheBackEndsTextAndTheBuiltInOnlyWithoutOne)
{
    struct Case {
        Json localized;
        const char* english;
        const char* arabic;
    };
    // The order of preference, row by row: the text the back-end sent in the asked language, even
    // where the built-in one differs; the built-in translation if that text is missing or blank;
    // the English text if the status has no built-in translation; and a dash if there is no text
    // whatever.
    for (const Case& c : {Case{Json{{"en", "holded"}, {"ar", "موقوف"}}, "holded", "موقوف"},
                          Case{Json{{"en", "on the way"}, {"ar", "مع المندوب"}}, "on the way", "مع المندوب"},
                          Case{Json{{"en", "processing"}}, "processing", "جارٍ المعالجة"},
                          Case{Json{{"en", "holded"}, {"ar", "  "}}, "holded", "معلق"},
                          Case{Json{{"en", "awaiting courier"}}, "awaiting courier", "awaiting courier"},
                          Case{Json::object(), "—", "—"}}) {
        SCOPED_TRACE(c.localized.dump());
        EXPECT_EQ(statusText(c.localized, QStringLiteral("en")), QString::fromUtf8(c.english));
        EXPECT_EQ(statusText(c.localized, QStringLiteral("ar")), QString::fromUtf8(c.arabic));
    }
    // A card's section rows read their chips the same way.
    Json held = sectionJson(42, "holded", true);
    // This Arabic text differs from the built-in one for "holded", shown in the table above, so a
    // row that took the built-in translation would be caught here.
    held["localized_status"] = {{"en", "holded"}, {"ar", "موقوف"}};
    const OrderPtr split = order(onSiteJson(4, "sub processing", Json::array({held})));
    for (const bool arabic : {false, true}) {
        const BandModel band = orderBand(*split, arabic, arabic ? QStringLiteral("ar") : QStringLiteral("en"));
        ASSERT_FALSE(band.rows.empty());
        EXPECT_EQ(band.rows.front().statusText, arabic ? QStringLiteral("موقوف") : QStringLiteral("holded"));
    }
}

TEST(DeliveryScreensRules, TheFilterSheetOffersWhatTheListsHoldOnceAndReadsBackItsValues)
{
    Json a = orderJson(1, "ORD-1", "processing");
    Json b = orderJson(2, "ORD-2", "processing"); // the same destination and branch
    Json c = orderJson(3, "ORD-3", "processing");
    // The destination of the third order changes and its branch does not. The three orders
    // therefore give two destinations but one branch.
    c["shipping"]["dropoff_location"] = test::deliveryLocation(9, "Jeddah", "Rawdah");
    OrdersDeliveryState state;
    // The state holds its lists as shared constant ones, so the list is built whole and then
    // handed over. The options are gathered from the orders in this list.
    state.ordersWithAction = std::make_shared<const EntryList>(EntryList{order(a), order(b), order(c)});
    const std::vector<DestinationOption> destinations = availableDestinations(state);
    ASSERT_EQ(destinations.size(), 2u);
    const std::vector<OrderLocationEntity> branches = availableResponsibleLocations(state);
    ASSERT_EQ(branches.size(), 1u);

    const std::vector<Json> statuses{Json{{"en", "all"}, {"ar", "الكل"}}, Json{{"en", "processing"}, {"ar", "قيد التجهيز"}}};
    const QList<DynamicFilterField> fields = filterFields(destinations, branches, statuses, false);
    QStringList keys;
    for (const DynamicFilterField& field : fields) {
        keys << field.key;
        if (field.key == QLatin1String("status")) {
            // "all" means no restriction, so it is not something to tick. Two statuses go in and
            // one option comes out; its value is the English status, while the labels keep the two
            // languages side by side.
            ASSERT_EQ(field.options.size(), 1); // no "all"
            EXPECT_EQ(field.options[0].value, "processing");
            EXPECT_EQ(field.options[0].labelEn, QStringLiteral("processing")); // the back-end's own texts
            EXPECT_EQ(field.options[0].labelAr, QStringLiteral("قيد التجهيز"));
        }
    }
    // These checks are needed besides the loop: if the status field were missing, the checks on
    // its options would never run and nothing there would fail.
    EXPECT_TRUE(keys.contains(QStringLiteral("destination_location")));
    EXPECT_TRUE(keys.contains(QStringLiteral("responsible_location")));
    EXPECT_TRUE(keys.contains(QStringLiteral("status")));
    EXPECT_TRUE(keys.contains(QStringLiteral("shipping_method")));
    // Nothing to choose from: no field for it.
    for (const DynamicFilterField& field : filterFields({}, {}, {statuses[0]}, false)) {
        // The shipping and payment choices do not come from the lists, so their fields may remain.
        // The single status passed in is "all", which leaves the status field without options and
        // so without a place in the sheet.
        EXPECT_TRUE(field.key == QLatin1String("shipping_method") || field.key == QLatin1String("payment_method"))
            << field.key.toStdString();
    }

    OrderFilters filters;
    filters.kinds = {OrderKind::sub};
    filters.payments = {OrderPaymentFilter::cod};
    filters.locations = {destinations[1].key()};
    filters.statuses = {QStringLiteral("processing")};
    // Writing the filters as the sheet's values and parsing them back must lose nothing, or
    // reopening the sheet would show other ticks than those applied. Destinations travel as their
    // keys.
    const OrderFilters back = parseFilterValues(filterValuesOf(filters));
    EXPECT_EQ(back.kinds, filters.kinds);
    EXPECT_EQ(back.payments, filters.payments);
    EXPECT_EQ(back.locations, filters.locations);
    EXPECT_EQ(back.statuses, filters.statuses);
}

TEST(DeliveryScreensRules, ResetThenApplyInTheSheetKeepsOnlyTheDataset)
{
    OrderFilters current;
    current.kinds = {OrderKind::order};
    current.payments = {OrderPaymentFilter::prepaid};
    current.statuses = {QStringLiteral("on the way")};
    // An empty object is what a reset sheet yields. The payment and status filters go, but the
    // kinds are carried over from the current filters.
    const OrderFilters reset = appliedFilters(Json::object(), current); // the sheet reset, then applied
    EXPECT_EQ(reset.kinds, current.kinds);
    // The count is 0 although a kind is still set, so the kinds are not counted among the active
    // filters.
    EXPECT_EQ(reset.activeCount(), 0);
    // The values ask for sections while the current dataset is orders, and that request is
    // ignored. The payment choice replaces the earlier one instead of joining it: cod alone, no
    // longer prepaid.
    const OrderFilters chosen = appliedFilters(Json{{"payment_method", Json::array({"cod"})}, {"order_type", Json::array({"sub"})}}, current);
    EXPECT_EQ(chosen.kinds, current.kinds); // the dataset is the tabs' own
    EXPECT_EQ(chosen.payments, std::set<OrderPaymentFilter>{OrderPaymentFilter::cod});
}

TEST(DeliveryScreensRules, TheWalletProgressCountsInHalalas)
{
    struct Row {
        double collected, total, inactive;
        int percent;
    };
    // 0.57 of 1.00 is 57 % (not 56 % as in doubles); no total, 0 %; more than the total passes 100 %.
    for (const Row& row : {Row{0.57, 1.00, 0, 57}, Row{0, 0, 0, 0}, Row{150, 100, 0, 150}, Row{10, 20, 20, 75}}) {
        WalletBalance balance;
        balance.activeCollected = Halalas::fromRiyals(row.collected);
        balance.activeTotal = Halalas::fromRiyals(row.total);
        balance.inactiveTotal = Halalas::fromRiyals(row.inactive);
        const CollectionProgress progress = walletProgress(balance);
        EXPECT_EQ(progress.percent, row.percent) << row.collected << "/" << row.total;
    }
    // Amounts as every screen writes them: two decimals, no grouping; a
    // figure as the back-end sent it, the same way; a text that is none, as sent.
    EXPECT_EQ(Halalas(1234567).text(), QStringLiteral("12345.67"));
    // A grouping comma and outer spaces are accepted and dropped, so "1,234.5" becomes 1234.50.
    // "1e300" is returned as sent, since exponent notation is not read as an amount.
    for (const auto& [sent, shown] : std::initializer_list<std::pair<const char*, const char*>>{
             {"1,234.5", "1234.50"}, {"-20", "-20.00"}, {" 12 ", "12.00"}, {"", ""}, {"n/a", "n/a"}, {"1e300", "1e300"}}) {
        EXPECT_EQ(walletAmount(QString::fromLatin1(sent)), QString::fromLatin1(shown)) << sent;
    }

    // Figures at the ends of the range: the widget's sums hold there instead
    // of throwing out of a paint.
    WalletBalance extreme;
    extreme.activeCollected = Halalas(std::numeric_limits<int64_t>::max());
    extreme.activeTotal = Halalas(std::numeric_limits<int64_t>::max());
    extreme.inactiveTotal = Halalas(std::numeric_limits<int64_t>::max());
    CollectionProgress held;
    // The assignment sits inside the macro, so that the result can be checked afterwards as well
    // as the absence of an exception.
    EXPECT_NO_THROW(held = walletProgress(extreme));
    // Collected and total both add the inactive amount, and each sum is past the 64-bit maximum.
    // Held at that maximum they are equal, which gives 100 % and nothing remaining; wrapped round
    // they would turn negative.
    EXPECT_EQ(held.percent, 100);
    EXPECT_EQ(held.remaining, Halalas(0));
}

TEST(DeliveryScreensRules, TheDetailsPageTitleNamesWhatItShows)
{
    const OrderPtr named = order(orderJson(7, "ORD-7"));
    const OrderPtr unnamed = order(orderJson(8, ""));
    const SubOrderPtr sub = decodeSubOrder(subOrderJson(15, "ORD-7", 7));
    struct Case {
        const OrderEntity* order;
        const OrderEntity* sub;
        const char* english;
        const char* arabic;
    };
    // The order decides the title whenever there is one, even with a section given beside it, as
    // in the first row. The section names the page when the order is null, and with neither there
    // is a general title instead of a null access.
    for (const Case& c : {Case{named.get(), sub.get(), "Order #ORD-7", "طلب #ORD-7"}, Case{unnamed.get(), nullptr, "Order", "طلب"},
                          Case{nullptr, sub.get(), "#SUB-15", "#فرعي-15"}, Case{nullptr, nullptr, "Sub-Order", "طلب فرعي"}}) {
        EXPECT_EQ(orderPageTitle(c.order, c.sub, false), QString::fromUtf8(c.english));
        // The reference keeps its own direction inside the Arabic title: compare the letters.
        QString arabic = orderPageTitle(c.order, c.sub, true);
        // These are the invisible Unicode direction isolates and marks. They are stripped for the
        // comparison alone and have no glyph, so without this a failure would show two texts that
        // look alike.
        arabic.remove(QChar(0x2066)).remove(QChar(0x2067)).remove(QChar(0x2068)).remove(QChar(0x2069));
        arabic.remove(QChar(0x200E)).remove(QChar(0x200F));
        EXPECT_EQ(arabic, QString::fromUtf8(c.arabic));
    }
}

TEST(DeliveryScreensRules, TransactionsReadTheirTitleAndMethodChip)
{
    const auto transaction = [](const char* type, std::optional<QString> order, const char* account) {
        Transaction t;
        t.type = QString::fromLatin1(type);
        t.orderId = std::move(order);
        t.facilitatedBy = QStringLiteral("Collector Ali");
        t.accountType = QString::fromLatin1(account);
        return t;
    };
    struct Title {
        Transaction t;
        const char* english;
        const char* arabic;
    };
    // The order title needs the type to be exactly "credit": with a capital C the same order
    // number leads to the transfer title. The second row fixes the text when there is no order
    // number, where the "#" stays with nothing after it.
    for (const Title& c : {Title{transaction("credit", QStringLiteral("1001"), "cash"), "Order #1001 payment", "دفعة الطلب #1001"},
                           Title{transaction("credit", std::nullopt, "cash"), "Order # payment", "دفعة الطلب #"},
                           Title{transaction("Credit", QStringLiteral("1001"), "cash"), "Transfered to Collector Ali",
                                 "التحويل إلى Collector Ali"},
                           Title{transaction("transfer", std::nullopt, "cash"), "Transfered to Collector Ali",
                                 "التحويل إلى Collector Ali"}}) {
        EXPECT_EQ(transactionTitle(c.t, false), QString::fromUtf8(c.english));
        EXPECT_EQ(transactionTitle(c.t, true), QString::fromUtf8(c.arabic));
    }
    struct Chip {
        const char* account;
        const char* english;
        const char* arabic;
        WalletTone tone;
    };
    // The account type is matched without regard to case and anywhere in the text, and cash is
    // tried before card, so "cash and card" reads Cash. A type that matches neither is shown as it
    // came in both languages, in the neutral tone.
    for (const Chip& c : {Chip{"cash", "Cash", "نقدا", WalletTone::warning}, Chip{"PETTY CASH", "Cash", "نقدا", WalletTone::warning},
                          Chip{"cash and card", "Cash", "نقدا", WalletTone::warning},
                          Chip{"credit", "Card", "بطاقة", WalletTone::info}, Chip{"Mada Card", "Card", "بطاقة", WalletTone::info},
                          Chip{"voucher", "voucher", "voucher", WalletTone::neutral}}) {
        EXPECT_EQ(methodChipOf(QString::fromLatin1(c.account), false).label, QString::fromUtf8(c.english)) << c.account;
        EXPECT_EQ(methodChipOf(QString::fromLatin1(c.account), true).label, QString::fromUtf8(c.arabic)) << c.account;
        EXPECT_EQ(methodChipOf(QString::fromLatin1(c.account), false).tone, c.tone) << c.account;
    }
}

TEST(DeliveryScreensRules, TheLauncherIsHandedOnlyOurThreeShapesOfLink)
{
    const QString host = QStringLiteral("maps.example.com");
    // Spaces and dashes are dropped and the leading plus is kept, as it marks an international
    // number.
    EXPECT_EQ(telUrl(QStringLiteral("+966 50-000 0031")).toString(), QStringLiteral("tel:+966500000031"));
    const QUrl whatsapp = whatsappUrl(QStringLiteral("+966500000031"), QStringLiteral("Hi & bye #1"));
    // The message is encoded so that it stays one parameter: a bare "&" would end the text after
    // "Hi" and a bare "#" would start a fragment. The plus of the number becomes %2B, since a plus
    // in a query may be read as a space. Comparing the fully encoded form makes these visible.
    EXPECT_EQ(whatsapp.toString(QUrl::FullyEncoded), QStringLiteral("whatsapp://send?phone=%2B966500000031&text=Hi%20%26%20bye%20%231"));
    EXPECT_TRUE(isAllowedDeliveryLink(whatsapp, host));
    const std::optional<QUrl> maps = mapsUrl(24.7, 46.6, host);
    ASSERT_TRUE(maps);
    EXPECT_EQ(maps->toString(), QStringLiteral("https://maps.example.com/?q=24.7,46.6"));
    EXPECT_TRUE(isAllowedDeliveryLink(*maps, host));
    EXPECT_TRUE(isAllowedDeliveryLink(telUrl(QStringLiteral("0500")), host));

    // Latitude ends at 90 and longitude at 180, and beyond that there is no link. NaN needs its
    // own row because comparisons with it are false, so a test for "too large or too small" alone
    // would let it through. A missing coordinate and a host that carries a path give no link
    // either.
    EXPECT_FALSE(mapsUrl(91, 46, host));
    EXPECT_FALSE(mapsUrl(24, 181, host));
    EXPECT_FALSE(mapsUrl(std::nan(""), 46, host));
    EXPECT_FALSE(mapsUrl(std::nullopt, 46, host));
    EXPECT_FALSE(mapsUrl(24, 46, QStringLiteral("evil.com/x?")));
    // Most of these differ from an accepted link in one part: the host, the port, a user name, the
    // scheme, an extra query parameter, a parameter after the phone number, or the WhatsApp
    // action. The check therefore has to compare the whole shape, not just how the link begins.
    for (const char* bad : {"https://other.example.com/?q=24.7,46.6", "https://maps.example.com:444/?q=1,2",
                            "https://user@maps.example.com/?q=1,2", "http://maps.example.com/?q=1,2",
                            "https://maps.example.com/?q=1,2&x=3", "tel:+9665;ext=1", "file:///etc/passwd",
                            "whatsapp://call?phone=%2B9665&text=x", "javascript:alert(1)"}) {
        EXPECT_FALSE(isAllowedDeliveryLink(QUrl(QString::fromLatin1(bad)), host)) << bad;
    }
}

} // namespace
} // namespace zarvo
