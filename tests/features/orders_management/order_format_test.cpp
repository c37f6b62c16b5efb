// How orders read in both languages at a fixed time: references, tab labels,
// day and elapsed labels, prices, method labels, the option line and card
// flags; and the minute ticker that runs only while listened to.

#include "features/orders_management/application/order_flag_ticker.h"
#include "features/orders_management/data/orders_options_fetchers.h"
#include "features/orders_management/domain/entities/order_items_edit.h"
#include "features/orders_management/domain/order_format.h"
#include "features/orders_management/view/order_detail_tables.h"
#include "support/virtual_clock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Builds a main order with only an id, a status and, if given, a reference. The details are set
// even without a reference, because the card flag test later reads them back through main(), edits
// the copy and stores it again.
OrderEntity mainOrder(qint64 id, const char* status, std::optional<QString> reference = std::nullopt)
{
    OrderEntity order;
    order.id = id;
    order.status = QString::fromLatin1(status);
    MainOrderDetails details;
    details.referenceNumber = std::move(reference);
    order.details = details;
    return order;
}

TEST(OrdersFormat, References)
{
    // The reference number wins over the id when it has visible text: R-77 is shown and 1042 is
    // not.
    EXPECT_EQ(orderRef(mainOrder(1042, "pending", QStringLiteral("R-77")), false), QStringLiteral("#R-77"));
    // A reference of spaces counts as none, so the label falls back to the type's prefix and the
    // id, as it does for an order with no reference at all.
    EXPECT_EQ(orderRef(mainOrder(1042, "pending", QStringLiteral("  ")), false), QStringLiteral("#ORD-1042"));
    EXPECT_EQ(orderRef(mainOrder(1042, "pending"), true), QStringLiteral("#طلب-1042"));
    OrderEntity sub;
    sub.id = 5;
    // The type and the details are both set to the sub-order kind, so the two agree whichever of
    // them the label functions look at.
    sub.type = OrderType::subOrder;
    sub.details = SubOrderDetails{};
    EXPECT_EQ(orderRef(sub, false), QStringLiteral("#SUB-5"));
    EXPECT_EQ(orderRef(sub, true), QStringLiteral("#فرعي-5"));
    // The title joins the type's name, the id and the word for a waybill with dashes, all in the
    // chosen language. It has no leading # and writes the type out in words, unlike the reference
    // label.
    EXPECT_EQ(orderDocumentTitle(sub, false), QStringLiteral("Sub Order-5-Waybill"));
    EXPECT_EQ(orderDocumentTitle(mainOrder(9, "pending"), true), QStringLiteral("طلب-9-بوليصة الشحن"));
}

TEST(OrdersFormat, TabLabels)
{
    // Both names hold a single space, so they are present but blank. The label must then come from
    // the key's stock name, here Pending Payment, and not show as an empty tab.
    const BilingualText blank{QStringLiteral(" "), QStringLiteral(" ")};
    EXPECT_EQ(orderTabLabel({QStringLiteral("pending_payment"), blank}, false), QStringLiteral("Pending Payment"));
    // The sub-order wire text shares the stock name of plain processing.
    EXPECT_EQ(orderTabLabel({QStringLiteral("sub processing"), std::nullopt}, true), QStringLiteral("جارٍ المعالجة"));
    // For a key with no stock name the configured label is used in the screen's language; with no
    // label either, the key itself is shown, as the next check pins.
    EXPECT_EQ(orderTabLabel({QStringLiteral("mystery"), BilingualText{QStringLiteral("Odd"), QStringLiteral("غريب")}}, true),
              QStringLiteral("غريب"));
    EXPECT_EQ(orderTabLabel({QStringLiteral("mystery"), std::nullopt}, false), QStringLiteral("mystery"));
}

TEST(OrdersFormat, AStatusWithoutAConfiguredNameReadsInTheScreensLanguage)
{
    // The status chip of an order's tables: a status neither the
    // configuration nor the order names is shown by its stock name, never
    // by its wire text on an Arabic screen.
    struct Case {
        const char* wire;
        const char* en;
        const char* ar;
    };
    const Case cases[] = {
        {"processing", "Processing", "جارٍ المعالجة"},
        {"sub processing", "Processing", "جارٍ المعالجة"},
        {"pending", "Pending", "قيد الانتظار"},
        {"sub-pending", "Pending", "قيد الانتظار"},
        {"pending_payment", "Pending Payment", "بإنتظار الدفع"},
        {"ready for pickup", "Ready For Pickup", "جاهز للاستلام"},
        {"on the way", "On The Way", "في الطريق"},
        {"holded", "On Hold", "معلق"},
        {"canceled", "Canceled", "ملغى"},
        {"Partial N/A", "Partly Unavailable", "غير متوفر جزئياً"},
        {"waiting for assignment", "Waiting For Assignment", "بانتظار التعيين"},
        // A status this device does not know stays as the back-end wrote it.
        {"frozen", "frozen", "frozen"},
    };
    for (const Case& c : cases) {
        const QString wire = QString::fromUtf8(c.wire);
        // Without a configuration and with empty names on the order, only the stock names are left
        // to choose from. The last argument picks the language: the check after the loop passes
        // false as the second argument and true as the last, and reads Arabic.
        EXPECT_EQ(orderStatusLabel(nullptr, false, wire, {}, false), QString::fromUtf8(c.en)) << c.wire;
        EXPECT_EQ(orderStatusLabel(nullptr, true, wire, {}, true), QString::fromUtf8(c.ar)) << c.wire;
    }
    // The order's own name for its status comes first, and an empty status
    // is a dash.
    const BilingualText own{QStringLiteral("Being packed"), QStringLiteral("قيد التغليف")};
    // The stock Arabic name for processing differs from this one, so the check fails if the stock
    // name is taken before the order's own.
    EXPECT_EQ(orderStatusLabel(nullptr, false, QStringLiteral("processing"), own, true), QStringLiteral("قيد التغليف"));
    // The blank status is tested before any name is looked up, so the dash appears even though the
    // order brings a usable name of its own.
    EXPECT_EQ(orderStatusLabel(nullptr, false, QStringLiteral(" "), own, true), QStringLiteral("—"));
}

// The status label of the lists and the table, and a line's type: the
// configured or sent name in the screen's language, the other language's
// when it has none, then the wire text; a blank name counts as none.
TEST(OrdersFormat, StatusLabelsAndItemTypesFallBackLanguageThenWireText)
{
    const BilingualText own{QStringLiteral("Being packed"), QStringLiteral("قيد التغليف")};
    // The Arabic name is two spaces rather than empty, so a plain check for an empty string would
    // let it through and show a blank label.
    const BilingualText onlyEnglish{QStringLiteral("Being packed"), QStringLiteral("  ")};
    const OrderStatusDef configured{QStringLiteral("processing"), {QStringLiteral("Preparing"), QStringLiteral("قيد التحضير")},
                                    QStringLiteral("processing")};
    // A configured status with empty names does not hand over to the order's own name. The case
    // below passes both and expects the wire text processing.
    const OrderStatusDef unnamed{QStringLiteral("processing"), {}, QStringLiteral("processing")};
    struct Case {
        const char* name;
        const OrderStatusDef* def;
        BilingualText localized;
        bool arabic;
        const char* shown;
    };
    const Case cases[] = {
        {"configured, English", &configured, own, false, "Preparing"},
        {"configured, Arabic", &configured, own, true, "قيد التحضير"},
        {"configured without names", &unnamed, own, true, "processing"},
        {"the order's own, Arabic", nullptr, own, true, "قيد التغليف"},
        {"the order's own in English only, Arabic", nullptr, onlyEnglish, true, "Being packed"},
        {"nothing named", nullptr, {}, false, "processing"},
    };
    for (const Case& c : cases) {
        // The wire text is the same in all the cases, so the shown text differs only through the
        // definition, the order's own names and the language.
        EXPECT_EQ(localizedStatusLabel(c.def, c.localized, QStringLiteral("processing"), c.arabic), QString::fromUtf8(c.shown))
            << c.name;
    }

    OrderItemEntity line;
    line.type = QStringLiteral("simple");
    EXPECT_EQ(itemTypeText(line, true), QStringLiteral("simple"));
    line.typeLabel = BilingualText{QStringLiteral("Simple"), QStringLiteral(" ")};
    EXPECT_EQ(itemTypeText(line, false), QStringLiteral("Simple"));
    EXPECT_EQ(itemTypeText(line, true), QStringLiteral("Simple")) << "a blank Arabic label hides the English one";
    // With both names empty there is no language left to fall back to, so the type's wire text
    // shows again.
    line.typeLabel = BilingualText{QStringLiteral(""), QStringLiteral("")};
    EXPECT_EQ(itemTypeText(line, true), QStringLiteral("simple"));
}

TEST(OrdersFormat, TimesInBothLanguages)
{
    // 7 May 2026 is a Thursday. At 15:00 even the oldest sample of the loop below, 61 minutes ago,
    // is still on the same day, so none of them can turn into Yesterday.
    const QDateTime now(QDate(2026, 5, 7), QTime(15, 0), Qt::LocalTime);
    struct Case {
        int minutesAgo;
        const char* en;
        const char* ar;
    };
    // Recent ages read as the step they have reached, not as the exact minute: 9 minutes reads 5,
    // 29 reads 10 and 59 reads 30. The first four samples sit one minute below the next step,
    // which catches a label that rounds up.
    for (const Case& c : {Case{4, "Now", "الآن"}, Case{9, "5 min ago", "منذ 5 د"}, Case{29, "10 min ago", "منذ 10 د"},
                          Case{59, "30 min ago", "منذ 30 د"}, Case{61, "1 hr ago", "منذ 1 س"}}) {
        EXPECT_EQ(orderDayLabel(now.addSecs(-60 * c.minutesAgo), now, false), QString::fromUtf8(c.en));
        EXPECT_EQ(orderDayLabel(now.addSecs(-60 * c.minutesAgo), now, true), QString::fromUtf8(c.ar));
    }
    EXPECT_EQ(orderDayLabel(now.addDays(-1), now, false), QStringLiteral("Yesterday"));
    EXPECT_EQ(orderDayLabel(now.addDays(-1), now, true), QStringLiteral("أمس"));
    // Six days before Thursday the 7th is Friday the 1st. Day and month are written without
    // leading zeros.
    EXPECT_EQ(orderDayLabel(now.addDays(-6), now, false), QStringLiteral("Fri 1-5-2026"));
    // Only the date part is pinned in Arabic; the weekday's spelling is left open.
    EXPECT_TRUE(orderDayLabel(now.addDays(-6), now, true).endsWith(QStringLiteral(" 1-5-2026")));

    // 120 minutes is exactly two hours, so the minutes part is left out; 125 minutes on the next
    // line leaves 5 over and shows both units.
    EXPECT_EQ(orderElapsedSince(now.addSecs(-120 * 60), now, false), QStringLiteral("2 hr"));
    EXPECT_EQ(orderElapsedSince(now.addSecs(-125 * 60), now, true), QStringLiteral("2 س 5 د"));
    // Zero seconds is raised to one, so an elapsed label does not read 0.
    EXPECT_EQ(elapsedText(0, false), QStringLiteral("1 sec"));
    // 29 days is the last count still shown in days. At 30 days the label switches to months, and
    // 400 days reads as one year with the remaining days dropped.
    EXPECT_EQ(elapsedText(29 * 86400, false), QStringLiteral("29 d"));
    EXPECT_EQ(elapsedText(30 * 86400, true), QStringLiteral("1 أشهر"));
    EXPECT_EQ(elapsedText(400 * 86400, false), QStringLiteral("1 y"));
}

TEST(OrdersFormat, PricesAndMethodLabels)
{
    EXPECT_EQ(formatServerPrice(QStringLiteral("12.5")), QStringLiteral("12.50"));
    EXPECT_EQ(formatServerPrice(QStringLiteral("n/a")), QStringLiteral("n/a"));
    // A null text gives no price at all, while text that is no number, such as n/a above, comes
    // back as sent.
    EXPECT_FALSE(formatServerPrice(QString()));
    // A price, an item's total and an editor's amount are read by the wire's
    // one money rule: rounded as the decimal reads, grouped figures read,
    // hostile and unbounded ones not taken for an amount.
    struct Price {
        const char* sent;
        const char* shown; // formatServerPrice
        std::optional<qint64> halalas; // amountMinor, totalFormatted
    };
    // 1.005 and 2.675 have no exact binary form and are stored slightly low as doubles, so
    // rounding through a double could give 1.00 and 2.67. Rounding the decimal text gives 1.01 and
    // 2.68, which are 101 and 268 in minor units.
    for (const Price& p : {Price{"1.005", "1.01", 101}, Price{" 2.675 ", "2.68", 268}, Price{"1,234.5", "1234.50", 123450},
                           Price{"-0.5", "-0.50", -50}, Price{"nan", "nan", std::nullopt}, Price{"inf", "inf", std::nullopt},
                           Price{"0x10", "0x10", std::nullopt}, Price{"1e300", "1e300", std::nullopt}}) {
        SCOPED_TRACE(p.sent);
        const QString sent = QString::fromUtf8(p.sent);
        EXPECT_EQ(formatServerPrice(sent), QString::fromUtf8(p.shown));
        const std::optional<Halalas> minor = amountMinor(sent);
        EXPECT_EQ(minor ? std::optional<qint64>(minor->count()) : std::nullopt, p.halalas);
        OrderItemEntity item;
        item.total = sent;
        // Where the text is no amount, the item has no total at all, although formatServerPrice
        // still shows the text as sent. Where it is one, both sides go through the same text() of
        // the minor units, 101 for 1.005.
        EXPECT_EQ(item.totalFormatted(), p.halalas ? std::optional<QString>(Halalas(*p.halalas).text()) : std::nullopt);
    }
    // No method gives an empty label, not a dash or a placeholder.
    EXPECT_EQ(shippingMethodLabel(std::nullopt, false), QString());
    // Every wire text the back-end sends reads in the screen's language; any
    // other text shows as sent, in both.
    struct Case {
        bool payment;
        const char* wire;
        bool shortForm;
        const char* en;
        const char* ar;
    };
    // Spaces around the wire text are ignored. The short form matters per language: Pay At
    // Location has one English label but two Arabic ones. Online alone is not the known text
    // Online Payment, so it stays as sent on an Arabic screen too.
    for (const Case& c : {
             Case{true, " Pay At Location ", false, "Pay At Loc.", "الدفع عند الاستلام"},
             Case{true, "Pay At Location", true, "Pay At Loc.", "دفع بالموقع"},
             Case{true, "Online Payment", true, "Online", "إلكتروني"},
             Case{true, "Online", true, "Online", "Online"},
             Case{true, "Card", false, "Card", "Card"},
             Case{false, "Store Pickup", true, "Pickup", "استلام"},
             Case{false, "Shipping", false, "Shipping", "شحن"},
             Case{false, " Shipping", true, "Shipping", "شحن"},
             Case{false, "Drone", false, "Drone", "Drone"},
         }) {
        // Both functions must share one signature for this choice to compile. A function pointer
        // carries no default arguments, so the calls below must pass the short form, which the
        // two-argument call above leaves out.
        const auto label = c.payment ? paymentMethodLabel : shippingMethodLabel;
        const QString wire = QString::fromUtf8(c.wire);
        EXPECT_EQ(label(wire, false, c.shortForm), QString::fromUtf8(c.en)) << c.wire;
        EXPECT_EQ(label(wire, true, c.shortForm), QString::fromUtf8(c.ar)) << c.wire;
    }
}

TEST(OrdersFormat, OptionLineWithRanges)
{
    // The three kinds give three wordings: add gets a plus sign, remove gets the word for without,
    // and choice shows the bare name. Large has no Arabic name, so its English one stands in on
    // the Arabic line.
    const std::vector<OrderLineModifier> modifiers = {
        OrderLineModifier{QStringLiteral("add"), {OrderLineOption{1, {QStringLiteral("Shot"), QStringLiteral("جرعة")}}}},
        OrderLineModifier{QStringLiteral("remove"), {OrderLineOption{2, {QStringLiteral("Sugar"), QStringLiteral("سكر")}}}},
        OrderLineModifier{QStringLiteral("choice"), {OrderLineOption{3, {QStringLiteral("Large"), QString()}}}},
    };
    const OptionLine english = lineOptionSpans(modifiers, false);
    EXPECT_EQ(english.text, QStringLiteral("+ Shot · Without Sugar · Large"));
    // Three options and the two separators between them make five spans, so the options sit at the
    // even indexes.
    ASSERT_EQ(english.spans.size(), 5u);
    // A span is a start and a length. "+ Shot" takes 6 characters and the separator with its
    // spaces 3, so the removal starts at 9, and "Without Sugar" is 13 long.
    EXPECT_EQ(english.spans[2], (OptionSpan{9, 13, OrderTone::danger}));
    EXPECT_EQ(english.spans[0].tone, OrderTone::success);
    const OptionLine arabic = lineOptionSpans(modifiers, true);
    EXPECT_EQ(arabic.text, QStringLiteral("+ جرعة · بدون سكر · Large"));
}

TEST(OrdersFormat, CardFlags)
{
    // In UTC the ISO text written below carries its zone, so the slot's end reads back as the same
    // moment whatever zone the machine is in.
    const QDateTime now(QDate(2026, 5, 7), QTime(15, 0), QTimeZone::utc());
    OrderEntity late = mainOrder(1, "pending");
    late.createdAt = now.addSecs(-3600);
    late.localizedStatus = {QStringLiteral("Pending"), QStringLiteral("قيد الانتظار")};
    // Works on a copy of the details and stores it back whole, so the slot's end is the only part
    // of them that changes.
    auto details = *late.main();
    details.deliveryTimeSlot.end = now.addSecs(-20 * 60).toString(Qt::ISODate);
    late.details = details;
    // The delay counts from the end of the delivery slot, 20 minutes ago, and not from the order's
    // creation an hour ago.
    const OrderFlag delayed = flagForOrder(late, now, false);
    EXPECT_EQ(delayed.text, QStringLiteral("Delayed 20 min"));
    EXPECT_EQ(delayed.tone, OrderTone::danger);
    EXPECT_TRUE(delayed.flagged);
    EXPECT_EQ(flagForOrder(late, now, true).text, QStringLiteral("متأخر 20 د"));

    // With no delivery slot set the order cannot be late, so its flag tells the age since
    // creation: 300 seconds is 5 minutes.
    OrderEntity fresh = mainOrder(2, "pending");
    fresh.createdAt = now.addSecs(-300);
    EXPECT_EQ(flagForOrder(fresh, now, false).text, QStringLiteral("Ordered 5 min ago"));
    EXPECT_EQ(flagForOrder(fresh, now, true).text, QStringLiteral("تم الطلب منذ 5 د"));

    OrderEntity canceled = mainOrder(3, "canceled");
    canceled.createdAt = now.addSecs(-7200);
    canceled.localizedStatus = {QStringLiteral("Canceled"), QStringLiteral("ملغى")};
    const OrderFlag plain = flagForOrder(canceled, now, false);
    // Flag and tone are independent: a canceled order is not flagged but keeps the danger tone.
    // Its text is the status name and the elapsed time, 7200 seconds being 2 hours.
    EXPECT_FALSE(plain.flagged);
    EXPECT_EQ(plain.text, QStringLiteral("Canceled · 2 hr"));
    EXPECT_EQ(plain.tone, OrderTone::danger);
}

TEST(OrdersFormat, TickerRunsOnlyWhileListenedTo)
{
    test::VirtualClock clock;
    // The ticker is one shared instance, so the checks on its timer hold only if no other listener
    // is still subscribed when this test starts.
    OrderFlagTicker& ticker = OrderFlagTicker::instance();
    int ticks = 0;
    {
        // A listener lasts as long as its Subscription, so both are kept in named variables. The
        // counter is declared outside the block and so outlives the callbacks that refer to it.
        Subscription first = ticker.listen([&] { ++ticks; });
        Subscription second = ticker.listen([&] { ++ticks; });
        EXPECT_TRUE(ticker.timerRunning());
        clock.advance(std::chrono::seconds(60));
        // One minute passed and each of the two listeners was called once.
        EXPECT_EQ(ticks, 2);
        first.reset();
        EXPECT_TRUE(ticker.timerRunning());
    }
    // The first subscription was reset by hand and the second ended with the block; losing the
    // last listener stops the timer, and the two further minutes add no ticks.
    EXPECT_FALSE(ticker.timerRunning());
    clock.advance(std::chrono::seconds(120));
    EXPECT_EQ(ticks, 2);
    // A new listener must start the timer again after a full stop.
    Subscription again = ticker.listen([&] { ++ticks; });
    EXPECT_TRUE(ticker.timerRunning());
}

} // namespace
} // namespace zarvo


namespace zarvo {
namespace {

TEST(OrdersOptions, BilingualNamesAndBusyCounts)
{
    const auto option = [](Json raw) { return DynamicFilterOption::fromRaw(raw, QStringLiteral("id")); };
    const QList<DynamicFilterOption> named = normalizeBilingualNames(
        {option(Json{{"id", 1}, {"name", {{"en", "Olaya"}, {"ar", "العليا"}}}}),
         option(Json{{"id", 2}, {"name", {{"en", "Malqa"}}}}), option(Json{{"id", 3}, {"name", "Plain"}})});
    EXPECT_EQ(named[0].labelEn, QStringLiteral("Olaya"));
    EXPECT_EQ(named[0].labelAr, QStringLiteral("العليا"));
    // A name sent in one language fills the other, so no label is left empty; a plain string, as
    // for the third option, serves as the name too.
    EXPECT_EQ(named[1].labelAr, QStringLiteral("Malqa"));
    EXPECT_EQ(named[2].labelEn, QStringLiteral("Plain"));

    // The count is added to both languages' labels, so the two stay in step.
    const DynamicFilterOption busy = withBusyCount(option(Json{{"id", 9}, {"name_en", "Ali"}, {"name_ar", "علي"}, {"total_count", 4}}));
    EXPECT_EQ(busy.labelEn, QStringLiteral("Ali · 4"));
    EXPECT_EQ(busy.labelAr, QStringLiteral("علي · 4"));
    // The count here is the text "4", not a number. It is ignored and the name stays bare.
    const DynamicFilterOption text = withBusyCount(option(Json{{"id", 9}, {"name_en", "Ali"}, {"total_count", "4"}}));
    EXPECT_EQ(text.labelEn, QStringLiteral("Ali"));
}

} // namespace
} // namespace zarvo
