/*
 * Supplies the screens' fixed phrases as pairs, English first and Arabic second, from inline
 * functions that keep no state. A pair is built on each call and the caller picks the language, as
 * the orders table does with textIn(). Being inline, the functions can be included by many source
 * files without clashing at link time. Some pairs share their words in one language and differ in
 * the other, so a phrase has to be compared in both before two functions are merged. Spaces at the
 * start or end of a phrase are part of it.
 */
#pragma once

// The orders screens' own words, in both languages, in one table: the page
// and its settings, the lists and cards, the detail's sections, fields and
// columns, the actions, the operation outcomes, the kitchen board and the
// table. A screen reads its words from here, never from a literal of its
// own, so one word reads the same on every screen that shows it.

#include "core/error/bilingual_text.h"

#include <QString>

namespace zarvo::OrdersTexts {

// The page, its settings group and its tabs.
inline BilingualText orders() { return both("Orders", "الطلبات"); }
// Longer than orders() in both languages; the orders table uses the short one as its grid's
// accessible name.
inline BilingualText ordersList() { return both("Orders List", "قائمة الطلبات"); }
inline BilingualText orderManagement() { return both("Order management", "إدارة الطلبات"); }
inline BilingualText newOrderSound() { return both("New order sound", "صوت الطلب الجديد"); }
inline BilingualText printDriverSlipWhenReady() { return both("Print driver slip when ready", "طباعة قسيمة السائق عند الجاهزية"); }
inline BilingualText printDriverSlipWhenReadyHint()
{
    // States conditions as well as describing: this device's printer, and no slip for store
    // pickup. The sentence has to stay true of what the setting does.
    return both("On this device's printer · not for store pickup", "على طابعة هذا الجهاز · عدا الاستلام من الفرع");
}
inline BilingualText kitchenBoard() { return both("Kitchen board", "لوحة المطبخ"); }
// Names the two layouts to choose between, so a further layout would need new words here.
inline BilingualText kitchenBoardHint() { return both("Two sections or one list", "قسمان أو قائمة واحدة"); }
inline BilingualText tabAll() { return both("All", "الكل"); }
inline BilingualText tabPending() { return both("Pending", "قيد الانتظار"); }
// Same English as processing() but other Arabic words, so the two cannot stand in for each other.
inline BilingualText tabProcessing() { return both("Processing", "جارٍ المعالجة"); }
// Word for word the same as readyForPickup(), yet a separate function: changing the tab's name
// leaves the action's label as it is.
inline BilingualText tabReady() { return both("Ready For Pickup", "جاهز للاستلام"); }
inline BilingualText tabDelivered() { return both("Delivered", "تم التسليم"); }
inline BilingualText tabCanceled() { return both("Canceled", "ملغى"); }

// Lists, cards and their placeholders.
inline BilingualText now() { return both("Now", "الآن"); }
// Only the day's word, with no date or time in it; a caller that wants either has to add it.
inline BilingualText today() { return both("Today", "اليوم"); }
inline BilingualText yesterday() { return both("Yesterday", "أمس"); }
// OrdersTableView::showError() falls back on this when a failure brings an empty message, so the
// error view is never without words.
inline BilingualText somethingWentWrong() { return both("Something went wrong!", "حدث خطأ ما !"); }
inline BilingualText retry() { return both("Re-try", "إعادة المحاولة"); }
// Speaks of a search, so it suits only a list that a search has emptied; noOrders() names no
// cause.
inline BilingualText noSearchResults()
{
    return both("couldn't find any results matching your search", "لم نعثر على أي نتائج مطابقة لبحثك");
}
// The orders table gives this to its grid as the placeholder for no rows, whatever emptied the
// list: a search, a filter or a tab with no orders.
inline BilingualText noOrders() { return both("No orders to display", "لا توجد طلبات لعرضها"); }
// The table passes this as the search bar's hint. It ends in the single character "…", not three
// full stops.
inline BilingualText search() { return both("Search…", "بحث…"); }
// Despite its name, the table passes this as the search bar's label, and search() as its hint.
inline BilingualText searchHint() { return both("Search by order ID or customer name", "البحث برقم الطلب أو اسم العميل"); }
// The Arabic is the same word as in order(), so only the English tells the short tag from the full
// word.
inline BilingualText orderTag() { return both("ORD", "طلب"); }
// Drops the word for order in both languages, so it reads well only where the context already
// speaks of orders.
inline BilingualText subOrderTag() { return both("SUB", "فرعي"); }
inline BilingualText subOrder() { return both("Sub Order", "طلب فرعي"); }
inline BilingualText order() { return both("Order", "طلب"); }
inline BilingualText newBadge() { return both("New", "جديد"); }
// The Arabic is the general word for items; manageLocationItems() and the functions after it use
// the word for products, although their English says items too.
inline BilingualText items() { return both("Items", "العناصر"); }
inline BilingualText viewDetails() { return both("View Details", "عرض التفاصيل"); }
// Payment and shipping chips, short forms.
inline BilingualText cashOnDelivery() { return both("Cash On Del.", "دفع عند الاستلام"); }
// The full stops mark English words cut short to fit a chip. The Arabic has no such marks, so its
// width must be judged separately.
inline BilingualText payAtLocation() { return both("Pay At Loc.", "دفع بالموقع"); }
inline BilingualText online() { return both("Online", "إلكتروني"); }
// The Arabic says just "external" and leaves out "online", which keeps it apart from the chip of
// online().
inline BilingualText externalOnline() { return both("Ext. Online", "خارجي"); }
// A name, so the Arabic spells its sound and does not translate it.
inline BilingualText tamara() { return both("Tamara", "تمارا"); }
inline BilingualText homeDelivery() { return both("Home Del.", "توصيل منزلي"); }
inline BilingualText pickup() { return both("Pickup", "استلام"); }
// The Arabic says "inside the site" and leaves delivery unsaid, unlike homeDelivery(), which names
// it in both languages.
inline BilingualText onSiteDelivery() { return both("On site del.", "داخل الموقع"); }
inline BilingualText aramex() { return both("Aramex", "أرامكس"); }

// The detail: its empty pane, title, tabs and sections.
inline BilingualText noOrderSelected() { return both("No Order Selected", "لم يتم تحديد طلب"); }
// Goes with noOrderSelected(): that one says what is the case, this one what to do about it.
inline BilingualText noOrderSelectedHint()
{
    return both("Select an order from the list to see its details.", "حدد طلبًا من قائمة الطلبات لعرض المعلومات التفصيلية");
}
inline BilingualText orderDetails() { return both("Order Details", "تفاصيل الطلب"); }
// A title of its own, since a sub-order's detail must not be headed like a main order's;
// orderDetails() is the other one.
inline BilingualText subOrderDetails() { return both("Sub Order Details", "تفاصيل الطلب الفرعي"); }
inline BilingualText orderInformation() { return both("Order Information", "معلومات الطلب"); }
inline BilingualText orderItems() { return both("Order Items", "عناصر الطلب"); }
// Shares its Arabic with parentOrder(), while the English differs, so an Arabic screen showing
// both repeats the same words.
inline BilingualText mainOrder() { return both("Main Order", "الطلب الرئيسي"); }
inline BilingualText subOrders() { return both("Sub Orders", "الطلبات الفرعية"); }
inline BilingualText financialSummary() { return both("Financial Summary", "الملخص المالي"); }
inline BilingualText customerNote() { return both("Customer note", "ملاحظة العميل"); }
// English says "client" here and "customer" in customerNote(); the Arabic uses one word for both.
inline BilingualText clientInformation() { return both("Client Information", "بيانات العميل"); }
inline BilingualText driverInformation() { return both("Driver Information", "معلومات السائق"); }
// The English title begins with two spaces.
inline BilingualText shippingDetails() { return both("  Shipping Details", "بيانات الشحن"); }

// The detail's fields and column headers.
inline BilingualText parentOrder() { return both("Parent Order", "الطلب الرئيسي"); }
inline BilingualText orderId() { return both("Order ID", "رقم الطلب"); }
inline BilingualText statusUpdatedAt() { return both("Status updated at", "تاريخ تحديث الحالة"); }
inline BilingualText paymentStatus() { return both("Payment Status", "حالة الدفع"); }
// creationDate() has the same Arabic, so the two differ on an English screen alone.
inline BilingualText createdAt() { return both("Created At", "تاريخ الإنشاء"); }
inline BilingualText createdBy() { return both("Created By", "أنشئ بواسطة"); }
inline BilingualText deliverySlot() { return both("Delivery Slot", "موعد التسليم"); }
inline BilingualText deliveryType() { return both("Delivery Type", "نوع التوصيل"); }
inline BilingualText status() { return both("Status", "الحالة"); }
inline BilingualText creationDate() { return both("Creation Date", "تاريخ الإنشاء"); }
// The English is cut to "loc" while the Arabic is written in full, so the Arabic may need more
// room.
inline BilingualText responsibleLocation() { return both("Responsible loc", "الموقع المسؤول"); }
inline BilingualText action() { return both("Action", "إجراء"); }
inline BilingualText from() { return both("From", "من"); }
inline BilingualText to() { return both("To", "إلى"); }
inline BilingualText clientName() { return both("Client Name", "اسم العميل"); }
inline BilingualText phoneNumber() { return both("Phone Number", "رقم الجوال"); }
inline BilingualText address() { return both("Address", "العنوان"); }
inline BilingualText driverName() { return both("Driver Name", "اسم السائق"); }
inline BilingualText paymentMethod() { return both("Payment Method", "طريقة الدفع"); }
inline BilingualText shipmentMethod() { return both("Shipment method", "طريقة الشحن"); }
inline BilingualText itemName() { return both("Item Name", "اسم المنتج"); }
inline BilingualText sku() { return both("SKU", "رمز المنتج"); }
inline BilingualText type() { return both("Type", "النوع"); }
// Abbreviated in English only; the Arabic is the whole word.
inline BilingualText quantity() { return both("Qty", "الكمية"); }
inline BilingualText unitPrice() { return both("Unit price", "سعر الوحدة"); }
inline BilingualText totalPrice() { return both("Total Price", "السعر الإجمالي"); }
// Ends in a space in both languages because a name follows directly. Trimmed, "Without " and
// "onion" would join as "Withoutonion". withoutPrefix() is the form with a colon.
inline BilingualText without() { return both("Without ", "بدون "); }
// The closing space parts the label from the note put after it and must survive any trimming.
inline BilingualText notePrefix() { return both("Note: ", "ملاحظة: "); }
inline BilingualText copied() { return both("Copied", "تم النسخ"); }

// The financial summary.
inline BilingualText subTotal() { return both("Sub Total", "الإجمالي الفرعي"); }
inline BilingualText discount() { return both("Discount", "الخصم"); }
inline BilingualText rounding() { return both("Rounding", "تقريب"); }
// "Tax (15%)" / "الضريبة (15%)"; the percent as the caller writes it.
inline BilingualText taxOf(const QString& percent)
{
    // The text is joined as given, with no rounding: "7.5" makes "Tax (7.5%)". The percent sign is
    // added here, so passing "15%" would show it twice. The two strings are in the order English,
    // Arabic; swapped, each language would show the other's.
    return {QStringLiteral("Tax (") + percent + QStringLiteral("%)"),
            QString::fromUtf8("الضريبة (") + percent + QStringLiteral("%)")};
}

// Sub-orders, documents and printing.
inline BilingualText printAll() { return both("Print all", "طباعة الكل"); }
inline BilingualText printWaybill() { return both("Print waybill", "طباعة البوليصة"); }
inline BilingualText printTicket() { return both("Print Ticket", "طباعة التذكرة"); }
inline BilingualText printInvoice() { return both("Print Invoice", "طباعة فاتورة"); }
// The bare noun, for naming the document; printWaybill() and viewWaybill() are the actions on it.
inline BilingualText waybill() { return both("Waybill", "بوليصة الشحن"); }
inline BilingualText showQrCode() { return both("Show QR code", "عرض رمز QR"); }
inline BilingualText viewInvoice() { return both("view Invoice", "عرض الفاتورة"); }
inline BilingualText viewWaybill() { return both("view waybill", "عرض بوليصة الشحن"); }
// Offers two ways in, so it fits only where the code shown can also be tapped.
inline BilingualText scanOrTapToOpen() { return both("Scan or tap to open the document", "امسح أو اضغط لفتح المستند"); }
// The Arabic says "pickup code" without mentioning QR; scanToConfirmPickup() is the instruction
// that goes with it.
inline BilingualText pickupQrCode() { return both("Pickup QR Code", "رمز الاستلام"); }
inline BilingualText scanToConfirmPickup() { return both("Scan this code to confirm pickup", "امسح هذا الرمز لتأكيد الاستلام"); }

// Actions.
inline BilingualText checkAvailability() { return both("Check Availability", "التحقق من التوفر"); }
inline BilingualText confirmOrder() { return both("Confirm Order", "تأكيد الطلب"); }
inline BilingualText checkAvailabilityHint()
{
    return both("Check if order items are available right now.", "تحقق من توفر عناصر الطلب.");
}
inline BilingualText selectAll() { return both("Select all", "تحديد الكل"); }
// Names no object, unlike cancelOrder(). Where a screen offers both, swapping them would blur
// leaving a step with cancelling the order.
inline BilingualText cancel() { return both("Cancel", "إلغاء"); }
inline BilingualText createSubOrders() { return both("Create sub orders", "إنشاء الطلبات الفرعية"); }
inline BilingualText readyForPickup() { return both("Ready For Pickup", "جاهز للاستلام"); }
inline BilingualText completeOrder() { return both("Complete Order", "إكمال الطلب"); }
inline BilingualText returnOrder() { return both("Return Order", "إرجاع الطلب"); }
// Its Arabic matches the wording in orderConfirmedMessage() less closely than that of
// orderAcceptedMessage(), which uses this very phrase.
inline BilingualText processing() { return both("Processing", "قيد المعالجة"); }
inline BilingualText acceptOrder() { return both("Accept order", "قبول الطلب"); }
inline BilingualText driver() { return both("Driver", "السائق"); }
inline BilingualText more() { return both("More", "المزيد"); }
inline BilingualText assignDriver() { return both("Assign Driver", "تعيين سائق"); }
// For an order that already has a driver; assignDriver() is for one that has none. Their outcomes,
// driverChanged() and driverAssigned(), are paired the same way.
inline BilingualText changeDriver() { return both("Change Driver", "تغيير السائق"); }
// The Arabic uses a third word for items, the one addItem() also uses, so the editing phrases
// agree with each other and not with items().
inline BilingualText editItems() { return both("Edit items", "تعديل الأصناف"); }
inline BilingualText cancelOrder() { return both("Cancel order", "إلغاء الطلب"); }
inline BilingualText edit() { return both("Edit", "تعديل"); }
inline BilingualText collectPayment() { return both("Collect Payment", "تحصيل الدفع"); }
inline BilingualText manageLocationItems() { return both("Manage location items", "إدارة منتجات الموقع"); }
// The header button's short label, and its title on the way in.
inline BilingualText locationItemsShort() { return both("Items", "المنتجات"); }
inline BilingualText locationItems() { return both("Location items", "منتجات الموقع"); }
// The minute is written into both texts and takes no value, so it has to be changed by hand if the
// wait changes.
inline BilingualText tooManyTries() { return both("Too many tries. Try again in a minute.", "محاولات كثيرة. حاول مرة أخرى بعد دقيقة."); }
inline BilingualText pageNotAvailable()
{
    return both("This page isn't available yet. Try again later.", "هذه الصفحة غير متاحة بعد. حاول لاحقًا.");
}

// The outcome of an operation.
inline BilingualText done() { return both("Done", "تم"); }
// A short heading; orderConfirmedMessage() is the sentence that belongs under it. The completed
// and accepted outcomes are split in the same way.
inline BilingualText orderConfirmed() { return both("Order Confirmed Successfully", "تم تأكيد الطلب بنجاح"); }
inline BilingualText orderConfirmedMessage()
{
    return both("Order has been confirmed and is now being processed.", "تم تأكيد الطلب وجاري معالجته الآن.");
}
inline BilingualText orderCompleted() { return both("Order Successfully Completed", "تم إكمال الطلب بنجاح"); }
inline BilingualText orderCompletedMessage()
{
    return both("Your order has been completed successfully.", "تم إكمال طلبك بنجاح.");
}
inline BilingualText orderAccepted() { return both("Order Accepted", "تم قبول الطلب"); }
inline BilingualText orderAcceptedMessage()
{
    // The second sentence asks for a driver, so it fits an order that is to be delivered and still
    // has none.
    return both("The whole order is now being processed. Assign a driver to deliver it.",
                "الطلب كاملاً قيد المعالجة الآن. عيّن سائقًا لتوصيله.");
}
inline BilingualText backToOrders() { return both("Back to Orders", "العودة لصفحة الطلبات"); }
inline BilingualText driverAssigned() { return both("Driver Assigned", "تم تعيين السائق"); }
inline BilingualText driverChanged() { return both("Driver Changed", "تم تغيير السائق"); }

// Completion with the customer's code.
inline BilingualText completeOrderTitle() { return both("Complete Order ", "إكمال الطلب "); }
inline BilingualText amountToCollect() { return both("Amount to collect", "المبلغ المطلوب تحصيله"); }
inline BilingualText howDidTheCustomerPay() { return both("How did the customer pay?", "كيف دفع العميل؟"); }
// English says OTP, while the Arabic says simply "the code".
inline BilingualText codeResent() { return both("OTP resent", "تمت إعادة إرسال الرمز"); }

// The kitchen board and its card editor.
inline BilingualText newOrders() { return both("New orders", "طلبات جديدة"); }
inline BilingualText swipeForMore() { return both("Swipe for more", "اسحب للمزيد"); }
// The empty wording for the section headed by newOrders(), as nothingBeingPrepared() is for
// preparing().
inline BilingualText noNewOrders() { return both("No new orders", "لا توجد طلبات جديدة"); }
inline BilingualText preparing() { return both("Preparing", "قيد التحضير"); }
inline BilingualText nothingBeingPrepared() { return both("Nothing being prepared", "لا توجد طلبات قيد التحضير"); }
// Speaks of a partial failure: other orders did load, so it does not fit a list that failed as a
// whole.
inline BilingualText someOrdersDidNotLoad() { return both("Some orders didn't load", "تعذّر تحميل بعض الطلبات"); }
inline BilingualText addItem() { return both("Add item", "إضافة صنف"); }
inline BilingualText cannotEditHereYet()
{
    // Gives a way out as well as the refusal, so it belongs where reloading the orders can make
    // the order editable.
    return both("This order can't be edited here yet. Reload the orders and try again.",
                "لا يمكن تعديل هذا الطلب من هنا بعد. أعد تحميل الطلبات وحاول مرة أخرى.");
}
inline BilingualText noChanges() { return both("No changes", "لا توجد تغييرات"); }
inline BilingualText discard() { return both("Discard", "تجاهل"); }
inline BilingualText save() { return both("Save", "حفظ"); }

// The compact edit row's option groups.
inline BilingualText addPrefix() { return both("Add: ", "إضافة: "); }
// The colon and closing space are included, as in addPrefix(), so a list of options can follow
// directly.
inline BilingualText withoutPrefix() { return both("Without: ", "بدون: "); }

// The table's headers.
inline BilingualText kindHeader() { return both(" Type", " النوع"); }
// Same Arabic as the word inside clientName(), although the English there is "client".
inline BilingualText customer() { return both("Customer", "العميل"); }
// Its Arabic differs from the word used in totalPrice() and subTotal(), so the three do not read
// as one family in Arabic.
inline BilingualText total() { return both("Total", "المجموع"); }
// Fuller than from() and to(), since a table header has to say by itself which place is meant.
inline BilingualText sourceLocation() { return both("Source Location", "الموقع المصدر"); }
inline BilingualText destinationLocation() { return both("Destination Location", "الموقع المستلم"); }

} // namespace zarvo::OrdersTexts
