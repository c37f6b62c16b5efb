/*
 * Supplies the fixed wording of the catalogue, customer, scanner and cart views as English and
 * Arabic pairs. Each function builds its pair anew and returns it by value, so there is no shared
 * state, nothing to set up first and no order of calls. No language is chosen here: both versions
 * travel together, and the code that shows the text picks one. Plain wording goes through one
 * helper that decodes UTF-8, while sentences that carry a name, a code or a count are put together
 * in their own functions.
 */
#include "features/point_of_sale/view/catalogue_texts.h"

namespace zarvo::CatalogueTexts {

namespace {

// English comes first and Arabic second. Both are plain character pointers, so swapped arguments
// would still compile and show the wrong language. The bytes are decoded as UTF-8, which the
// Arabic needs and so does some of the English, such as the single "…" character in "Loading…"; a
// Latin-1 conversion would garble both.
BilingualText catalogueBoth(const char* en, const char* ar) { return {QString::fromUtf8(en), QString::fromUtf8(ar)}; }

} // namespace

BilingualText search() { return catalogueBoth("search", "بحث"); }
BilingualText noItemsFound() { return catalogueBoth("No Items Found", "لم بتم العثور على منتجات"); }
BilingualText all() { return catalogueBoth("All", "الكل"); }
BilingualText details() { return catalogueBoth("Details", "تفاصيل"); }
// The count is put into both versions by arg(), which writes plain digits without grouping: 12
// gives "Show all (12)", and the Arabic carries the same 12. The count isn't checked, so 0 would
// read "(0)".
BilingualText showAll(int count)
{
    return {QStringLiteral("Show all (%1)").arg(count), QStringLiteral("عرض الكل (%1)").arg(count)};
}
BilingualText showFewer() { return catalogueBoth("Show fewer", "عرض أقل"); }
BilingualText notes() { return catalogueBoth("Notes", "ملاحظات"); }
BilingualText addToOrder() { return catalogueBoth("Add to order", "أضف إلى الطلب"); }

BilingualText allCustomers() { return catalogueBoth("All Customers", "جميع العملاء"); }
BilingualText addCustomer() { return catalogueBoth("Add customer", "إضافة عميل"); }
BilingualText loading() { return catalogueBoth("Loading…", "جاري التحميل…"); }
BilingualText noCustomersFound() { return catalogueBoth("No customers found", "لا يوجد عملاء"); }
BilingualText fillCustomerInformation()
{
    return catalogueBoth("Fill all required Customer Information below.", "املأ جميع معلومات العميل المطلوبة أدناه");
}
BilingualText add() { return catalogueBoth("Add", "إضافة"); }
BilingualText customerCreated() { return catalogueBoth("Customer created successfully", "تم إنشاء العميل بنجاح"); }
BilingualText customerExists() { return catalogueBoth("Customer already exists", "العميل موجود مسبقًا"); }
BilingualText phoneNo() { return catalogueBoth("Phone No.", "الهاتف"); }
BilingualText email() { return catalogueBoth("Email", "الإيميل"); }
BilingualText firstName() { return catalogueBoth("Customer First Name", "الاسم الأول للعميل"); }
BilingualText lastName() { return catalogueBoth("Customer Last Name", "الاسم الاخير للعميل"); }
BilingualText back() { return catalogueBoth("Back", "العودة"); }
BilingualText required() { return catalogueBoth("Required", "مطلوب"); }
BilingualText invalidPhone() { return catalogueBoth("Please enter a valid phone number.", "الرجاء إدخال رقم هاتف صالح"); }

BilingualText selectACustomer() { return catalogueBoth("Select a customer", "اختر عميلاً"); }
// Both versions end in a space that belongs to the text, so anything appended directly stays apart
// from it.
BilingualText enterCustomerPhone() { return catalogueBoth("Enter the customer phone number ", "ادخل رقم هاتف العميل "); }
BilingualText phoneNumber() { return catalogueBoth("Phone number", "رقم الهاتف"); }
BilingualText unselectCustomer() { return catalogueBoth("Unselect customer", "إلغاء تحديد العميل"); }
// Named with a suffix because "continue" is a C++ keyword and can't be a function name.
BilingualText continueLabel() { return catalogueBoth("Continue", "المتابعة"); }
BilingualText customerNotFound() { return catalogueBoth("Customer not found", "لم يتم العثور على العميل"); }
// Covers the half-done case that customerCreated() does not: the customer record exists, but the
// order was left without it, so the cashier is told to choose the customer again.
BilingualText createdNotAdded()
{
    return catalogueBoth("Customer created, but not added to this order. Pick them again.",
                "تم إنشاء العميل لكن ما انضاف للطلب. اختره مرة ثانية.");
}

// The name is joined with + and not through arg(), so a product name that itself holds "%1" comes
// out unchanged. "Tea" gives "The item Tea has been added successfully". An empty name leaves two
// spaces in a row.
BilingualText itemAdded(const QString& name)
{
    return {QStringLiteral("The item ") + name + QStringLiteral(" has been added successfully"),
            QStringLiteral("تمت إضافة العنصر ") + name + QStringLiteral(" بنجاح")};
}
// The code opens the English sentence but closes the Arabic one, so the two can't share one
// pattern of prefix and code.
BilingualText codeNotFound(const QString& code)
{
    return {code + QStringLiteral(" was not found"), QStringLiteral("لم يتم العثور على ") + code};
}
BilingualText finishPaymentFirst()
{
    return catalogueBoth("Finish the payment before scanning more items", "أكمل الدفع قبل مسح أصناف أخرى");
}
BilingualText scanToAdd() { return catalogueBoth("Scan barcode to add product", "امسح الرمز الشريطي لإضافة المنتج"); }
BilingualText start() { return catalogueBoth("Start", "بدأت"); }
BilingualText itemName() { return catalogueBoth("Item Name", "اسم المنتج"); }
BilingualText quantity() { return catalogueBoth("Quantity", "الكمية"); }
BilingualText itemId() { return catalogueBoth("Item ID", "رقم المنتج"); }
BilingualText unitPrice() { return catalogueBoth("Unit price", "سعر الوحدة"); }
BilingualText discountPercent() { return catalogueBoth("Discount %", "نسبة الخصم"); }
// Shares its English word with total() but not its Arabic one, so the two can't be merged without
// changing what Arabic readers see.
BilingualText lineTotal() { return catalogueBoth("Total", "المجموع"); }
BilingualText subtotal() { return catalogueBoth("Subtotal", "المجموع الفرعي"); }
BilingualText discountAmount() { return catalogueBoth("Discount Amount", "قيمة الخصم"); }
BilingualText tax() { return catalogueBoth("Tax", "الضريبة"); }
BilingualText total() { return catalogueBoth("Total", "الإجمالي"); }

BilingualText single() { return catalogueBoth("Single", "فردي"); }
BilingualText multi() { return catalogueBoth("Multi", "متعدد"); }
BilingualText flash() { return catalogueBoth("Flash", "الفلاش"); }
BilingualText scannerSettings() { return catalogueBoth("Scanner settings", "إعدادات الماسح"); }
BilingualText pointAtBarcode() { return catalogueBoth("Point the scanner at a product barcode", "وجّه الماسح الضوئي نحو باركود المنتج"); }
BilingualText inStock() { return catalogueBoth("In Stock", "متوفر"); }
BilingualText outOfStock() { return catalogueBoth("Out", "نفذ"); }
BilingualText price() { return catalogueBoth("Price", "السعر"); }
// The short English form of quantity(); the Arabic is the same in both, so a change to one Arabic
// wording should be weighed for the other.
BilingualText qty() { return catalogueBoth("Qty", "الكمية"); }
BilingualText addToCart() { return catalogueBoth("Add to Cart", "إضافة للسلة"); }
BilingualText update() { return catalogueBoth("Update", "تحديث"); }
BilingualText addedToCart() { return catalogueBoth("Added to cart", "تمت الإضافة إلى السلة"); }
// Here the code comes last in both languages, unlike in codeNotFound(). "6281" gives "Barcode not
// found: 6281".
BilingualText barcodeNotFound(const QString& code)
{
    return {QStringLiteral("Barcode not found: ") + code, QStringLiteral("الباركود غير موجود: ") + code};
}
// Reports two results at once: the new quantity was taken, while the price of the line stays
// because a card has already paid for it. cartUnchanged() is the wording for a change that was not
// taken at all.
BilingualText paidLinePriceKept()
{
    return catalogueBoth("The quantity changed; the price of a line already paid by card stays",
                "تغيّرت الكمية؛ ويبقى سعر البند المدفوع بالبطاقة كما هو");
}
BilingualText cartUnchanged()
{
    return catalogueBoth("The order did not take this change", "لم يقبل الطلب هذا التغيير");
}
BilingualText continuousScanning() { return catalogueBoth("Continuous scanning", "مسح متواصل"); }
BilingualText continuousScanningDetail()
{
    return catalogueBoth("Keep scanning and add each item straight to the order — no tapping between scans.",
                "استمر في المسح وأضف كل صنف مباشرة إلى الطلب — دون نقرات بين المسحات.");
}
BilingualText beepOnScan() { return catalogueBoth("Beep on scan", "صوت عند المسح"); }
BilingualText beepOnScanDetail()
{
    return catalogueBoth("Play a short confirmation sound for every successful scan.", "تشغيل صوت تأكيد قصير عند كل مسح ناجح.");
}
BilingualText vibrateOnScan() { return catalogueBoth("Vibrate on scan", "اهتزاز عند المسح"); }
BilingualText vibrateOnScanDetail() { return catalogueBoth("Vibrate on every successful scan.", "اهتزاز عند كل مسح ناجح."); }
BilingualText close() { return catalogueBoth("Close", "إغلاق"); }

} // namespace zarvo::CatalogueTexts
