/*
 * Supplies the fixed wording for the catalogue, customer and scanner screens, each text built as
 * an English and Arabic pair. Nothing here reads the current language: a caller passes the pair
 * on, for instance to textIn, which takes the widget whose language decides. Fixed phrases go
 * through both(), while those carrying a count, a name or a code build each side separately,
 * because the value sits at a different place in each sentence. No state is kept, so a function
 * gives the same pair for the same argument.
 */
#include "features/till_catalog/view/catalogue_texts.h"

namespace zarvo::CatalogueTexts {

namespace {

} // namespace

BilingualText search() { return both("search", "بحث"); }
BilingualText noItemsFound() { return both("No Items Found", "لم بتم العثور على منتجات"); }
BilingualText all() { return both("All", "الكل"); }
BilingualText details() { return both("Details", "تفاصيل"); }
// A count of 12 gives "Show all (12)" and "عرض الكل (12)". The plain %1 marker formats without a
// locale, so the Arabic side carries the same Western digits. Zero and negative counts are printed
// as they come; whether to offer the text at all is the caller's decision.
BilingualText showAll(int count)
{
    return {QStringLiteral("Show all (%1)").arg(count), QStringLiteral("عرض الكل (%1)").arg(count)};
}
BilingualText showFewer() { return both("Show fewer", "عرض أقل"); }
BilingualText notes() { return both("Notes", "ملاحظات"); }
BilingualText addToOrder() { return both("Add to order", "أضف إلى الطلب"); }

BilingualText allCustomers() { return both("All Customers", "جميع العملاء"); }
BilingualText addCustomer() { return both("Add customer", "إضافة عميل"); }
BilingualText loading() { return both("Loading…", "جاري التحميل…"); }
BilingualText noCustomersFound() { return both("No customers found", "لا يوجد عملاء"); }
BilingualText fillCustomerInformation()
{
    return both("Fill all required Customer Information below.", "املأ جميع معلومات العميل المطلوبة أدناه");
}
BilingualText add() { return both("Add", "إضافة"); }
BilingualText customerCreated() { return both("Customer created successfully", "تم إنشاء العميل بنجاح"); }
// Not an error text: makeCustomer shows it as information after the sale has already taken the
// existing customer.
BilingualText customerExists() { return both("Customer already exists", "العميل موجود مسبقًا"); }
BilingualText phoneNo() { return both("Phone No.", "الهاتف"); }
BilingualText email() { return both("Email", "الإيميل"); }
BilingualText firstName() { return both("Customer First Name", "الاسم الأول للعميل"); }
BilingualText lastName() { return both("Customer Last Name", "الاسم الاخير للعميل"); }
BilingualText back() { return both("Back", "العودة"); }
// The phone check answers with this for a missing or blank number, and with invalidPhone() for one
// that has content but is not a Saudi mobile number.
BilingualText required() { return both("Required", "مطلوب"); }
BilingualText invalidPhone() { return both("Please enter a valid phone number.", "الرجاء إدخال رقم هاتف صالح"); }

BilingualText selectACustomer() { return both("Select a customer", "اختر عميلاً"); }
BilingualText enterCustomerPhone() { return both("Enter the customer phone number ", "ادخل رقم هاتف العميل "); }
BilingualText phoneNumber() { return both("Phone number", "رقم الهاتف"); }
BilingualText unselectCustomer() { return both("Unselect customer", "إلغاء تحديد العميل"); }
// The plain word is a C++ keyword, so the function needs the longer name.
BilingualText continueLabel() { return both("Continue", "المتابعة"); }
BilingualText customerNotFound() { return both("Customer not found", "لم يتم العثور على العميل"); }
// Shown when a creation request ended without an outcome. The sale has no new customer at that
// point, which is why the text asks the cashier to pick them again.
BilingualText createdNotAdded()
{
    return both("Customer created, but not added to this order. Pick them again.",
                "تم إنشاء العميل لكن ما انضاف للطلب. اختره مرة ثانية.");
}

// The name is joined in as it stands, so a percent sign or a marker such as %1 inside it is not
// expanded. "Tea" gives "The item Tea has been added successfully".
BilingualText itemAdded(const QString& name)
{
    return {QStringLiteral("The item ") + name + QStringLiteral(" has been added successfully"),
            QStringLiteral("تمت إضافة العنصر ") + name + QStringLiteral(" بنجاح")};
}
// The code leads the English sentence and ends the Arabic one: 123 gives "123 was not found" and
// "لم يتم العثور على 123". barcodeNotFound() differs in wording and puts the code after a colon in
// both languages.
BilingualText codeNotFound(const QString& code)
{
    return {code + QStringLiteral(" was not found"), QStringLiteral("لم يتم العثور على ") + code};
}
BilingualText finishPaymentFirst()
{
    return both("Finish the payment before scanning more items", "أكمل الدفع قبل مسح أصناف أخرى");
}
BilingualText scanToAdd() { return both("Scan barcode to add product", "امسح الرمز الشريطي لإضافة المنتج"); }
BilingualText start() { return both("Start", "بدأت"); }
BilingualText itemName() { return both("Item Name", "اسم المنتج"); }
BilingualText quantity() { return both("Quantity", "الكمية"); }
BilingualText itemId() { return both("Item ID", "رقم المنتج"); }
BilingualText unitPrice() { return both("Unit price", "سعر الوحدة"); }
BilingualText discountPercent() { return both("Discount %", "نسبة الخصم"); }
// Shares its English word with total() but not its Arabic one, المجموع against الإجمالي. Swapping
// the two functions would go unnoticed on an English screen and change the Arabic one.
BilingualText lineTotal() { return both("Total", "المجموع"); }
BilingualText subtotal() { return both("Subtotal", "المجموع الفرعي"); }
BilingualText discountAmount() { return both("Discount Amount", "قيمة الخصم"); }
BilingualText tax() { return both("Tax", "الضريبة"); }
BilingualText total() { return both("Total", "الإجمالي"); }

BilingualText single() { return both("Single", "فردي"); }
BilingualText multi() { return both("Multi", "متعدد"); }
BilingualText flash() { return both("Flash", "الفلاش"); }
BilingualText scannerSettings() { return both("Scanner settings", "إعدادات الماسح"); }
BilingualText pointAtBarcode() { return both("Point the scanner at a product barcode", "وجّه الماسح الضوئي نحو باركود المنتج"); }
BilingualText inStock() { return both("In Stock", "متوفر"); }
BilingualText outOfStock() { return both("Out", "نفذ"); }
BilingualText price() { return both("Price", "السعر"); }
// The short English form of quantity(); the Arabic is the same word in both, so a change to one
// Arabic text should be weighed for the other.
BilingualText qty() { return both("Qty", "الكمية"); }
BilingualText addToCart() { return both("Add to Cart", "إضافة للسلة"); }
BilingualText update() { return both("Update", "تحديث"); }
BilingualText addedToCart() { return both("Added to cart", "تمت الإضافة إلى السلة"); }
BilingualText barcodeNotFound(const QString& code)
{
    return {QStringLiteral("Barcode not found: ") + code, QStringLiteral("الباركود غير موجود: ") + code};
}
// Reports a half-taken change: the new quantity holds, the price does not move. cartUnchanged() is
// the text for a change the order did not take at all.
BilingualText paidLinePriceKept()
{
    return both("The quantity changed; the price of a line already paid by card stays",
                "تغيّرت الكمية؛ ويبقى سعر البند المدفوع بالبطاقة كما هو");
}
BilingualText cartUnchanged()
{
    return both("The order did not take this change", "لم يقبل الطلب هذا التغيير");
}
BilingualText linePricedOtherwise()
{
    return both("This item is already in the order at another price; change its price on the order",
                "هذا الصنف موجود في الطلب بسعر آخر؛ غيّر سعره من الطلب");
}
BilingualText continuousScanning() { return both("Continuous scanning", "مسح متواصل"); }
BilingualText continuousScanningDetail()
{
    return both("Keep scanning and add each item straight to the order — no tapping between scans.",
                "استمر في المسح وأضف كل صنف مباشرة إلى الطلب — دون نقرات بين المسحات.");
}
BilingualText beepOnScan() { return both("Beep on scan", "صوت عند المسح"); }
BilingualText beepOnScanDetail()
{
    return both("Play a short confirmation sound for every successful scan.", "تشغيل صوت تأكيد قصير عند كل مسح ناجح.");
}
BilingualText vibrateOnScan() { return both("Vibrate on scan", "اهتزاز عند المسح"); }
BilingualText vibrateOnScanDetail() { return both("Vibrate on every successful scan.", "اهتزاز عند كل مسح ناجح."); }
BilingualText close() { return both("Close", "إغلاق"); }

} // namespace zarvo::CatalogueTexts
