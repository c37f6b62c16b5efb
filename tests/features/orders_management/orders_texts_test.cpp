// The orders screens' words, their figures and their outcome copy: every
// entry of the texts table reads exactly as the screens are to say it, in
// English and Arabic; the financial summary adds up from the lines or takes
// the order's own texts; each finished operation says what it did.

#include "features/orders_management/domain/order_format.h"
#include "features/orders_management/view/orders_texts.h"
#include "features/orders_management/view/orders_view_logic.h"

#include <gtest/gtest.h>

#include <set>

namespace zarvo {
namespace {

// One row of the text table. name appears only in the failure trace, shown is the value the table
// function returned while the rows were being built, and en and ar are the expected words as raw
// UTF-8 bytes, decoded at the moment of comparison.
struct TextRow {
    const char* name;
    BilingualText shown;
    const char* en;
    const char* ar;
};

// The rows are written by hand, so an entry added to OrdersTexts is not covered until it gets a
// row here. The test runs in two stages: each row is compared on its own, then the whole table is
// checked for two entries carrying the same pair of texts.
TEST(OrdersTexts, EveryEntryReadsExactlyInBothLanguages)
{
    // Spaces at the edges are part of the expected text: "Without " and "Note: " end in one, "
    // Type" starts with one, "  Shipping Details" starts with two. Trimming a literal here makes
    // its row fail. The last two rows call taxOf with a percent already written as text, which
    // lands unchanged between the brackets: "15.5" gives "Tax (15.5%)", with no rounding to 15 or
    // 16.
    const std::vector<TextRow> rows{
        {"orders", OrdersTexts::orders(), "Orders", "الطلبات"},
        {"ordersList", OrdersTexts::ordersList(), "Orders List", "قائمة الطلبات"},
        {"orderManagement", OrdersTexts::orderManagement(), "Order management", "إدارة الطلبات"},
        {"newOrderSound", OrdersTexts::newOrderSound(), "New order sound", "صوت الطلب الجديد"},
        {"printDriverSlipWhenReady", OrdersTexts::printDriverSlipWhenReady(), "Print driver slip when ready", "طباعة قسيمة السائق عند الجاهزية"},
        {"printDriverSlipWhenReadyHint", OrdersTexts::printDriverSlipWhenReadyHint(), "On this device's printer · not for store pickup", "على طابعة هذا الجهاز · عدا الاستلام من الفرع"},
        {"kitchenBoard", OrdersTexts::kitchenBoard(), "Kitchen board", "لوحة المطبخ"},
        {"kitchenBoardHint", OrdersTexts::kitchenBoardHint(), "Two sections or one list", "قسمان أو قائمة واحدة"},
        {"tabAll", OrdersTexts::tabAll(), "All", "الكل"},
        {"tabPending", OrdersTexts::tabPending(), "Pending", "قيد الانتظار"},
        {"tabProcessing", OrdersTexts::tabProcessing(), "Processing", "جارٍ المعالجة"},
        {"tabReady", OrdersTexts::tabReady(), "Ready For Pickup", "جاهز للاستلام"},
        {"tabDelivered", OrdersTexts::tabDelivered(), "Delivered", "تم التسليم"},
        {"tabCanceled", OrdersTexts::tabCanceled(), "Canceled", "ملغى"},
        {"now", OrdersTexts::now(), "Now", "الآن"},
        {"today", OrdersTexts::today(), "Today", "اليوم"},
        {"yesterday", OrdersTexts::yesterday(), "Yesterday", "أمس"},
        {"somethingWentWrong", OrdersTexts::somethingWentWrong(), "Something went wrong!", "حدث خطأ ما !"},
        {"retry", OrdersTexts::retry(), "Re-try", "إعادة المحاولة"},
        {"noSearchResults", OrdersTexts::noSearchResults(), "couldn't find any results matching your search", "لم نعثر على أي نتائج مطابقة لبحثك"},
        {"noOrders", OrdersTexts::noOrders(), "No orders to display", "لا توجد طلبات لعرضها"},
        {"search", OrdersTexts::search(), "Search…", "بحث…"},
        {"searchHint", OrdersTexts::searchHint(), "Search by order ID or customer name", "البحث برقم الطلب أو اسم العميل"},
        {"orderTag", OrdersTexts::orderTag(), "ORD", "طلب"},
        {"subOrderTag", OrdersTexts::subOrderTag(), "SUB", "فرعي"},
        {"subOrder", OrdersTexts::subOrder(), "Sub Order", "طلب فرعي"},
        {"order", OrdersTexts::order(), "Order", "طلب"},
        {"newBadge", OrdersTexts::newBadge(), "New", "جديد"},
        {"items", OrdersTexts::items(), "Items", "العناصر"},
        {"viewDetails", OrdersTexts::viewDetails(), "View Details", "عرض التفاصيل"},
        {"cashOnDelivery", OrdersTexts::cashOnDelivery(), "Cash On Del.", "دفع عند الاستلام"},
        {"payAtLocation", OrdersTexts::payAtLocation(), "Pay At Loc.", "دفع بالموقع"},
        {"online", OrdersTexts::online(), "Online", "إلكتروني"},
        {"externalOnline", OrdersTexts::externalOnline(), "Ext. Online", "خارجي"},
        {"tamara", OrdersTexts::tamara(), "Tamara", "تمارا"},
        {"homeDelivery", OrdersTexts::homeDelivery(), "Home Del.", "توصيل منزلي"},
        {"pickup", OrdersTexts::pickup(), "Pickup", "استلام"},
        {"onSiteDelivery", OrdersTexts::onSiteDelivery(), "On site del.", "داخل الموقع"},
        {"aramex", OrdersTexts::aramex(), "Aramex", "أرامكس"},
        {"noOrderSelected", OrdersTexts::noOrderSelected(), "No Order Selected", "لم يتم تحديد طلب"},
        {"noOrderSelectedHint", OrdersTexts::noOrderSelectedHint(), "Select an order from the list to see its details.", "حدد طلبًا من قائمة الطلبات لعرض المعلومات التفصيلية"},
        {"orderDetails", OrdersTexts::orderDetails(), "Order Details", "تفاصيل الطلب"},
        {"subOrderDetails", OrdersTexts::subOrderDetails(), "Sub Order Details", "تفاصيل الطلب الفرعي"},
        {"orderInformation", OrdersTexts::orderInformation(), "Order Information", "معلومات الطلب"},
        {"orderItems", OrdersTexts::orderItems(), "Order Items", "عناصر الطلب"},
        {"mainOrder", OrdersTexts::mainOrder(), "Main Order", "الطلب الرئيسي"},
        {"subOrders", OrdersTexts::subOrders(), "Sub Orders", "الطلبات الفرعية"},
        {"financialSummary", OrdersTexts::financialSummary(), "Financial Summary", "الملخص المالي"},
        {"customerNote", OrdersTexts::customerNote(), "Customer note", "ملاحظة العميل"},
        {"clientInformation", OrdersTexts::clientInformation(), "Client Information", "بيانات العميل"},
        {"driverInformation", OrdersTexts::driverInformation(), "Driver Information", "معلومات السائق"},
        {"shippingDetails", OrdersTexts::shippingDetails(), "  Shipping Details", "بيانات الشحن"},
        {"parentOrder", OrdersTexts::parentOrder(), "Parent Order", "الطلب الرئيسي"},
        {"orderId", OrdersTexts::orderId(), "Order ID", "رقم الطلب"},
        {"statusUpdatedAt", OrdersTexts::statusUpdatedAt(), "Status updated at", "تاريخ تحديث الحالة"},
        {"paymentStatus", OrdersTexts::paymentStatus(), "Payment Status", "حالة الدفع"},
        {"createdAt", OrdersTexts::createdAt(), "Created At", "تاريخ الإنشاء"},
        {"createdBy", OrdersTexts::createdBy(), "Created By", "أنشئ بواسطة"},
        {"deliverySlot", OrdersTexts::deliverySlot(), "Delivery Slot", "موعد التسليم"},
        {"deliveryType", OrdersTexts::deliveryType(), "Delivery Type", "نوع التوصيل"},
        {"status", OrdersTexts::status(), "Status", "الحالة"},
        {"creationDate", OrdersTexts::creationDate(), "Creation Date", "تاريخ الإنشاء"},
        {"responsibleLocation", OrdersTexts::responsibleLocation(), "Responsible loc", "الموقع المسؤول"},
        {"action", OrdersTexts::action(), "Action", "إجراء"},
        {"from", OrdersTexts::from(), "From", "من"},
        {"to", OrdersTexts::to(), "To", "إلى"},
        {"clientName", OrdersTexts::clientName(), "Client Name", "اسم العميل"},
        {"phoneNumber", OrdersTexts::phoneNumber(), "Phone Number", "رقم الجوال"},
        {"address", OrdersTexts::address(), "Address", "العنوان"},
        {"driverName", OrdersTexts::driverName(), "Driver Name", "اسم السائق"},
        {"paymentMethod", OrdersTexts::paymentMethod(), "Payment Method", "طريقة الدفع"},
        {"shipmentMethod", OrdersTexts::shipmentMethod(), "Shipment method", "طريقة الشحن"},
        {"itemName", OrdersTexts::itemName(), "Item Name", "اسم المنتج"},
        {"sku", OrdersTexts::sku(), "SKU", "رمز المنتج"},
        {"type", OrdersTexts::type(), "Type", "النوع"},
        {"quantity", OrdersTexts::quantity(), "Qty", "الكمية"},
        {"unitPrice", OrdersTexts::unitPrice(), "Unit price", "سعر الوحدة"},
        {"totalPrice", OrdersTexts::totalPrice(), "Total Price", "السعر الإجمالي"},
        {"without", OrdersTexts::without(), "Without ", "بدون "},
        {"notePrefix", OrdersTexts::notePrefix(), "Note: ", "ملاحظة: "},
        {"copied", OrdersTexts::copied(), "Copied", "تم النسخ"},
        {"subTotal", OrdersTexts::subTotal(), "Sub Total", "الإجمالي الفرعي"},
        {"discount", OrdersTexts::discount(), "Discount", "الخصم"},
        {"rounding", OrdersTexts::rounding(), "Rounding", "تقريب"},
        {"printAll", OrdersTexts::printAll(), "Print all", "طباعة الكل"},
        {"printWaybill", OrdersTexts::printWaybill(), "Print waybill", "طباعة البوليصة"},
        {"printTicket", OrdersTexts::printTicket(), "Print Ticket", "طباعة التذكرة"},
        {"printInvoice", OrdersTexts::printInvoice(), "Print Invoice", "طباعة فاتورة"},
        {"waybill", OrdersTexts::waybill(), "Waybill", "بوليصة الشحن"},
        {"showQrCode", OrdersTexts::showQrCode(), "Show QR code", "عرض رمز QR"},
        {"viewInvoice", OrdersTexts::viewInvoice(), "view Invoice", "عرض الفاتورة"},
        {"viewWaybill", OrdersTexts::viewWaybill(), "view waybill", "عرض بوليصة الشحن"},
        {"scanOrTapToOpen", OrdersTexts::scanOrTapToOpen(), "Scan or tap to open the document", "امسح أو اضغط لفتح المستند"},
        {"pickupQrCode", OrdersTexts::pickupQrCode(), "Pickup QR Code", "رمز الاستلام"},
        {"scanToConfirmPickup", OrdersTexts::scanToConfirmPickup(), "Scan this code to confirm pickup", "امسح هذا الرمز لتأكيد الاستلام"},
        {"checkAvailability", OrdersTexts::checkAvailability(), "Check Availability", "التحقق من التوفر"},
        {"confirmOrder", OrdersTexts::confirmOrder(), "Confirm Order", "تأكيد الطلب"},
        {"checkAvailabilityHint", OrdersTexts::checkAvailabilityHint(), "Check if order items are available right now.", "تحقق من توفر عناصر الطلب."},
        {"selectAll", OrdersTexts::selectAll(), "Select all", "تحديد الكل"},
        {"cancel", OrdersTexts::cancel(), "Cancel", "إلغاء"},
        {"createSubOrders", OrdersTexts::createSubOrders(), "Create sub orders", "إنشاء الطلبات الفرعية"},
        {"readyForPickup", OrdersTexts::readyForPickup(), "Ready For Pickup", "جاهز للاستلام"},
        {"completeOrder", OrdersTexts::completeOrder(), "Complete Order", "إكمال الطلب"},
        {"returnOrder", OrdersTexts::returnOrder(), "Return Order", "إرجاع الطلب"},
        {"processing", OrdersTexts::processing(), "Processing", "قيد المعالجة"},
        {"acceptOrder", OrdersTexts::acceptOrder(), "Accept order", "قبول الطلب"},
        {"driver", OrdersTexts::driver(), "Driver", "السائق"},
        {"more", OrdersTexts::more(), "More", "المزيد"},
        {"assignDriver", OrdersTexts::assignDriver(), "Assign Driver", "تعيين سائق"},
        {"changeDriver", OrdersTexts::changeDriver(), "Change Driver", "تغيير السائق"},
        {"editItems", OrdersTexts::editItems(), "Edit items", "تعديل الأصناف"},
        {"cancelOrder", OrdersTexts::cancelOrder(), "Cancel order", "إلغاء الطلب"},
        {"edit", OrdersTexts::edit(), "Edit", "تعديل"},
        {"collectPayment", OrdersTexts::collectPayment(), "Collect Payment", "تحصيل الدفع"},
        {"manageLocationItems", OrdersTexts::manageLocationItems(), "Manage location items", "إدارة منتجات الموقع"},
        {"locationItemsShort", OrdersTexts::locationItemsShort(), "Items", "المنتجات"},
        {"locationItems", OrdersTexts::locationItems(), "Location items", "منتجات الموقع"},
        {"tooManyTries", OrdersTexts::tooManyTries(), "Too many tries. Try again in a minute.", "محاولات كثيرة. حاول مرة أخرى بعد دقيقة."},
        {"pageNotAvailable", OrdersTexts::pageNotAvailable(), "This page isn't available yet. Try again later.", "هذه الصفحة غير متاحة بعد. حاول لاحقًا."},
        {"done", OrdersTexts::done(), "Done", "تم"},
        {"orderConfirmed", OrdersTexts::orderConfirmed(), "Order Confirmed Successfully", "تم تأكيد الطلب بنجاح"},
        {"orderConfirmedMessage", OrdersTexts::orderConfirmedMessage(), "Order has been confirmed and is now being processed.", "تم تأكيد الطلب وجاري معالجته الآن."},
        {"orderCompleted", OrdersTexts::orderCompleted(), "Order Successfully Completed", "تم إكمال الطلب بنجاح"},
        {"orderCompletedMessage", OrdersTexts::orderCompletedMessage(), "Your order has been completed successfully.", "تم إكمال طلبك بنجاح."},
        {"orderAccepted", OrdersTexts::orderAccepted(), "Order Accepted", "تم قبول الطلب"},
        {"orderAcceptedMessage", OrdersTexts::orderAcceptedMessage(), "The whole order is now being processed. Assign a driver to deliver it.", "الطلب كاملاً قيد المعالجة الآن. عيّن سائقًا لتوصيله."},
        {"backToOrders", OrdersTexts::backToOrders(), "Back to Orders", "العودة لصفحة الطلبات"},
        {"driverAssigned", OrdersTexts::driverAssigned(), "Driver Assigned", "تم تعيين السائق"},
        {"driverChanged", OrdersTexts::driverChanged(), "Driver Changed", "تم تغيير السائق"},
        {"completeOrderTitle", OrdersTexts::completeOrderTitle(), "Complete Order ", "إكمال الطلب "},
        {"amountToCollect", OrdersTexts::amountToCollect(), "Amount to collect", "المبلغ المطلوب تحصيله"},
        {"howDidTheCustomerPay", OrdersTexts::howDidTheCustomerPay(), "How did the customer pay?", "كيف دفع العميل؟"},
        {"codeResent", OrdersTexts::codeResent(), "OTP resent", "تمت إعادة إرسال الرمز"},
        {"newOrders", OrdersTexts::newOrders(), "New orders", "طلبات جديدة"},
        {"swipeForMore", OrdersTexts::swipeForMore(), "Swipe for more", "اسحب للمزيد"},
        {"noNewOrders", OrdersTexts::noNewOrders(), "No new orders", "لا توجد طلبات جديدة"},
        {"preparing", OrdersTexts::preparing(), "Preparing", "قيد التحضير"},
        {"nothingBeingPrepared", OrdersTexts::nothingBeingPrepared(), "Nothing being prepared", "لا توجد طلبات قيد التحضير"},
        {"someOrdersDidNotLoad", OrdersTexts::someOrdersDidNotLoad(), "Some orders didn't load", "تعذّر تحميل بعض الطلبات"},
        {"addItem", OrdersTexts::addItem(), "Add item", "إضافة صنف"},
        {"cannotEditHereYet", OrdersTexts::cannotEditHereYet(), "This order can't be edited here yet. Reload the orders and try again.", "لا يمكن تعديل هذا الطلب من هنا بعد. أعد تحميل الطلبات وحاول مرة أخرى."},
        {"noChanges", OrdersTexts::noChanges(), "No changes", "لا توجد تغييرات"},
        {"discard", OrdersTexts::discard(), "Discard", "تجاهل"},
        {"save", OrdersTexts::save(), "Save", "حفظ"},
        {"kindHeader", OrdersTexts::kindHeader(), " Type", " النوع"},
        {"customer", OrdersTexts::customer(), "Customer", "العميل"},
        {"total", OrdersTexts::total(), "Total", "المجموع"},
        {"sourceLocation", OrdersTexts::sourceLocation(), "Source Location", "الموقع المصدر"},
        {"destinationLocation", OrdersTexts::destinationLocation(), "Destination Location", "الموقع المستلم"},
        {"taxOf", OrdersTexts::taxOf(QStringLiteral("15")), "Tax (15%)", "الضريبة (15%)"},
        {"taxOf a fraction", OrdersTexts::taxOf(QStringLiteral("15.5")), "Tax (15.5%)", "الضريبة (15.5%)"},
    };
    // Collects the distinct (English, Arabic) pairs. A set drops repeats, so its size falls one
    // short of the row count for each repeated pair. Pairs that differ in a single space stay
    // apart: "Complete Order" and "Complete Order " count as two, as do "Type" and " Type".
    std::set<std::pair<QString, QString>> seen;
    for (const TextRow& row : rows) {
        // Adds the entry's name to any failure raised in this pass; without it a mismatch would
        // show two strings and not say which of the rows they came from.
        SCOPED_TRACE(row.name);
        // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run lists every
        // wrong entry. The explicit UTF-8 decoding matters for the Arabic and also for English
        // texts holding "…" or "·".
        EXPECT_EQ(row.shown.en, QString::fromUtf8(row.en));
        EXPECT_EQ(row.shown.ar, QString::fromUtf8(row.ar));
        // No entry is blank on either side.
        EXPECT_FALSE(row.shown.en.trimmed().isEmpty());
        // The comparisons above would pass if both the entry and its expected text were blank, so
        // blankness is tested separately. trimmed() returns a copy, which leaves the edge spaces
        // in place for the pair stored next.
        EXPECT_FALSE(row.shown.ar.trimmed().isEmpty());
        // The pair is the key, not either language alone: "Items" appears twice with different
        // Arabic, and "الطلب الرئيسي" serves both "Main Order" and "Parent Order". Neither counts
        // as a repeat, while a row copied with both texts unchanged does.
        seen.insert({row.shown.en, row.shown.ar});
    }
    // One English word may read two ways in Arabic where the screens say so
    // ("Items" on a card and on the location items button), never by mistake
    // in one entry for another: each pair names one entry but the ready tab
    // and the ready action, which are the same words.
    EXPECT_EQ(seen.size() + 1, rows.size());
}

// Builds an order line carrying only pricing fields. A null pointer leaves the field unset, which
// is a different input from "0.00": the summary test relies on it to describe lines for which no
// row total was sent. percent is unset unless given, so a line can have a total and no tax rate.
OrderItemEntity line(const char* subTotal, const char* discount, const char* rowTotal, std::optional<double> percent = {})
{
    OrderItemEntity item;
    // The quantity is the same for every line made here, so the rows of the summary test differ in
    // their amounts alone.
    item.quantity = 1;
    // Turns null into an empty optional and anything else into text. The null test has to come
    // first, because QString built from a null pointer would be an empty string held in a set
    // optional, and the field would look as if it had been sent. Latin-1 is enough, since the
    // amounts are plain ASCII.
    const auto text = [](const char* t) { return t ? std::optional<QString>(QString::fromLatin1(t)) : std::nullopt; };
    item.subTotal = text(subTotal);
    item.discountAmount = text(discount);
    item.rowTotalInclTax = text(rowTotal);
    item.taxPercent = percent;
    return item;
}

// Two sources compete for the figures. When lines carry a row total, the sub total, discount and
// tax are worked out from the lines; when none does, the order's own texts are used and a missing
// one becomes a dash. The total to pay comes from the order in either case. Each row sets the two
// sources at odds or leaves one out, so the result shows which was taken.
TEST(OrdersTexts, TheFinancialSummaryAddsUpFromTheLinesOrShowsTheOrdersOwnTexts)
{
    // figures is the expected result, filled by position: sub total, discount, tax, rounding,
    // total, tax percent. Several of these are plain texts, so a changed member order in
    // OrderPricingFigures could still compile and put expected values under the wrong figure.
    struct Row {
        const char* name;
        MainOrderDetails details;
        std::vector<OrderItemEntity> items;
        OrderPricingFigures figures;
    };
    // Fills the order-level pricing fields and leaves the rest of the order at its defaults. Five
    // parameters share one type, so their order must be watched at the calls: tax is the
    // percentage ("15.5") and taxAmount is the money ("14.2"). The total is not optional, hence a
    // plain string.
    const auto details = [](std::optional<QString> subTotal, std::optional<QString> discount, std::optional<QString> tax,
                            std::optional<QString> taxAmount, std::optional<QString> rounding, QString total) {
        MainOrderDetails d;
        // The parameters are taken by value, so each can be moved into the order without a second
        // copy.
        d.subTotal = std::move(subTotal);
        d.discount = std::move(discount);
        d.tax = std::move(tax);
        d.taxAmount = std::move(taxAmount);
        d.roundingAmount = std::move(rounding);
        d.totalPrice = std::move(total);
        return d;
    };
    // Written without decimals on purpose of the comparison: a result of "100" can only be the
    // order's text carried over as sent, while "100.00" is an amount that was added up and
    // formatted.
    const QString q100 = QStringLiteral("100");
    // Second row: the lines give 100 + 50 = 150.00 and 115 + 57.50 = 172.50, so the tax is 172.50
    // - 150.00 = 22.50, and the order's 999 and 9 are ignored. Third row: the line alone would
    // give 109.25 - (100 - 5) = 14.25, so 14.20 proves the stated amount was used. Last row: "abc"
    // and "1e300" count as zero, leaving a sub total of 10.00 and a tax of 21.50 - 10.00 = 11.50.
    const std::vector<Row> rows{
        {"no line pricing: the order's texts as sent, a missing discount as a dash",
         details(q100, std::nullopt, std::nullopt, std::nullopt, std::nullopt, QStringLiteral("115")),
         {line("100.00", nullptr, nullptr)},
         {q100, QStringLiteral("—"), QStringLiteral("—"), std::nullopt, QStringLiteral("115.00"), QStringLiteral("0")}},
        {"line pricing: the sums, the tax from the lines, even against the order's own totals",
         details(QStringLiteral("999"), QStringLiteral("9"), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("172.50")),
         {line("100.00", nullptr, "115.00"), line("50.00", nullptr, "57.50", 15)},
         {QStringLiteral("150.00"), QStringLiteral("0.00"), QStringLiteral("22.50"), std::nullopt, QStringLiteral("172.50"),
          QStringLiteral("15")}},
        {"a stated tax amount wins; a rounding of a halala shows, signed",
         details(q100, QStringLiteral("5.00"), QStringLiteral("15.5"), QStringLiteral("14.2"), QStringLiteral("-0.01"),
                 QStringLiteral("109.19")),
         {line("100.00", "5.00", "109.25")},
         {QStringLiteral("100.00"), QStringLiteral("5.00"), QStringLiteral("14.20"), QStringLiteral("-0.01"),
          QStringLiteral("109.19"), QStringLiteral("15.5")}},
        {"a zero rounding is none; an unreadable total is shown as sent",
         details(q100, std::nullopt, std::nullopt, std::nullopt, QStringLiteral("0.00"), QStringLiteral("n/a")),
         {},
         {q100, QStringLiteral("—"), QStringLiteral("—"), std::nullopt, QStringLiteral("n/a"), QStringLiteral("0")}},
        {"unreadable and huge line amounts count as nothing in the sums",
         details(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, QStringLiteral("0.00")),
         {line("abc", "1e300", "10.00"), line("10.00", nullptr, "11.50")},
         {QStringLiteral("10.00"), QStringLiteral("0.00"), QStringLiteral("11.50"), std::nullopt, QStringLiteral("0.00"),
          QStringLiteral("0")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both arguments are needed in each row, even with an empty list of lines: that list is
        // what sends the calculation back to the order's own texts.
        const OrderPricingFigures got = orderPricingFigures(row.details, row.items);
        // The figures are compared one by one, so a failure names the figure that is off. Here
        // "999" from the order must give way to 150.00 once the lines are priced, while an order
        // with unpriced lines keeps its "100" unformatted.
        EXPECT_EQ(got.subTotal, row.figures.subTotal);
        // Absent discounts read in two ways: a dash when the figures come from the order's texts,
        // "0.00" when they are summed from priced lines that have none.
        EXPECT_EQ(got.discount, row.figures.discount);
        // The tax has three outcomes: the order's stated amount formatted to two decimals ("14.2"
        // becomes "14.20"), the difference worked out from priced lines, or a dash when neither is
        // there.
        EXPECT_EQ(got.tax, row.figures.tax);
        // An empty optional stands for no rounding to show, and a sent "0.00" ends up the same way
        // as a missing value. A real rounding keeps its sign, as in "-0.01".
        EXPECT_EQ(got.rounding, row.figures.rounding);
        // The total follows the order even when the lines disagree: in the last row the lines
        // reach 21.50 and the order's "0.00" is still expected. A readable total gains two
        // decimals ("115" becomes "115.00"), and text that is no number, such as "n/a", passes
        // through untouched.
        EXPECT_EQ(got.total, row.figures.total);
        // The percent is bare text in the form taxOf takes. It is the order's own "15.5" when
        // sent, otherwise the rate found on a line, even if just one of two lines has it, and "0"
        // when neither gives a rate.
        EXPECT_EQ(got.taxPercent, row.figures.taxPercent);
    }
}

// Three actions have their own title and message and ignore the text passed in. Other actions, and
// an operation with no action at all, get the title "Done" and show the passed text as the
// message.
TEST(OrdersTexts, AFinishedOperationSaysWhatItDidByItsAction)
{
    // The text handed in with each operation. It differs from all the fixed messages, so finding
    // it in the result shows that the general case was taken.
    const BilingualText said{QStringLiteral("Marked ready"), QStringLiteral("تم التجهيز")};
    // title and message hold English only; the Arabic side is sampled after the loop. An empty
    // action describes an operation that reports none.
    struct Row {
        std::optional<QString> action;
        const char* title;
        const char* message;
    };
    // The first three rows are given the same text as the others and must not show it, which is
    // what proves their own copy takes precedence. The last two reach the general case by
    // different ways: a named action without copy of its own, and no action.
    const std::vector<Row> rows{
        {QStringLiteral("check_availability"), "Order Confirmed Successfully",
         "Order has been confirmed and is now being processed."},
        {QStringLiteral("complete"), "Order Successfully Completed", "Your order has been completed successfully."},
        {QStringLiteral("accept_whole_order"), "Order Accepted",
         "The whole order is now being processed. Assign a driver to deliver it."},
        {QStringLiteral("ready_for_pickup"), "Done", "Marked ready"},
        {std::nullopt, "Done", "Marked ready"},
    };
    for (const Row& row : rows) {
        // The optional has to be given a printable value for the trace, since the last row has no
        // action to name.
        SCOPED_TRACE(row.action.value_or(QStringLiteral("(none)")).toStdString());
        const OrderOutcomeCopy copy = orderOutcomeCopy(row.action, said);
        EXPECT_EQ(copy.title.en, QString::fromUtf8(row.title));
        EXPECT_EQ(copy.message.en, QString::fromUtf8(row.message));
    }
    // Arabic is checked once for each way through: here the fixed copy of a completion, and on the
    // next line the passed text returned in its own Arabic for an action that has no copy.
    EXPECT_EQ(orderOutcomeCopy(QStringLiteral("complete"), said).title.ar, QStringLiteral("تم إكمال الطلب بنجاح"));
    EXPECT_EQ(orderOutcomeCopy(QStringLiteral("pickup"), said).message.ar, said.ar);
    // With nothing passed in, the message stays empty in both languages. The general case does not
    // fill in words of its own, so a caller has to cope with a title that has no message under it.
    EXPECT_EQ(orderOutcomeCopy(QStringLiteral("pickup"), {}).message, BilingualText{});

    // A sheet only on a compact window, and never for a completion or an accepted whole order.
    struct Sheet {
        // Plain ASCII, as the Latin-1 conversion below expects; it is also joined into the trace
        // text.
        const char* action;
        bool compact;
        bool opens;
    };
    // Both rows that refuse by action are on a compact window, so the false can come only from the
    // action. The ready_for_pickup rows differ in the window alone. check_availability opens a
    // sheet although it has its own copy, so having special copy is not what keeps a sheet shut.
    // The temporary vector lives until the loop ends.
    for (const Sheet& row : std::vector<Sheet>{{"ready_for_pickup", true, true},
                                               {"check_availability", true, true},
                                               {"ready_for_pickup", false, false},
                                               {"complete", true, false},
                                               {"accept_whole_order", true, false}}) {
        // The same action appears with both window sizes, so the trace needs the size as well to
        // tell the rows apart.
        SCOPED_TRACE(std::string(row.action) + (row.compact ? " compact" : " wide"));
        EXPECT_EQ(opensSuccessSheet(QString::fromLatin1(row.action), row.compact), row.opens);
    }
}

} // namespace
} // namespace zarvo
