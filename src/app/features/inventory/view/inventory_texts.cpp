#include "features/inventory/view/inventory_texts.h"

#include "core/error/failure.h"
#include "ui/extensions/context_extension.h"

namespace zarvo {

QString inventoryText(const QWidget* context, const BilingualText& text) { return text.of(locale(context)); }

QString inventoryFailureText(const QWidget* context, const Failure& failure)
{
    const QString language = locale(context);
    QString text = failure.messageFor(language).trimmed();
    if (text.isEmpty()) {
        text = failure.messageFor(language == QLatin1String("ar") ? QStringLiteral("en") : QStringLiteral("ar")).trimmed();
    }
    return text.isEmpty() ? somethingWentWrongText().of(language) : text;
}

namespace InventoryTexts {
#define ZARVO_TEXT(name, en, ar)                                                                                      \
    BilingualText name() { return BilingualText{QStringLiteral(en), QStringLiteral(ar)}; }
ZARVO_TEXT(inventory, "Inventory", "المخزون")
ZARVO_TEXT(search, "search", "بحث")
ZARVO_TEXT(addItem, "Add item", "إضافة عنصر")
ZARVO_TEXT(createOrder, "Create order", "إنشاء طلب")
ZARVO_TEXT(columns, "Columns", "الأعمدة")
ZARVO_TEXT(noItemsFound, "No Items Found", "لم بتم العثور على منتجات")
ZARVO_TEXT(noStockedItems, "No stocked items yet", "لا توجد منتجات بالمخزون بعد")
ZARVO_TEXT(retry, "Re-try", "إعادة المحاولة")
ZARVO_TEXT(noPermission, "You don't have permission to perform this action.", "ليس لديك صلاحية لتنفيذ هذا الإجراء.")
ZARVO_TEXT(scanABarcode, "Scan a barcode...", "امسح الباركود...")
ZARVO_TEXT(added, "Added", "تم الإضافة")
ZARVO_TEXT(active, "Active", "مفعل")
ZARVO_TEXT(inactive, "Inactive", "غير مفعل")
ZARVO_TEXT(outOfStock, "Out of stock", "نفذ المخزون")
ZARVO_TEXT(low, "Low", "منخفض")
ZARVO_TEXT(inStock, "In stock", "متوفر")
ZARVO_TEXT(none, "—", "—")
ZARVO_TEXT(image, "Image", "صورة")
ZARVO_TEXT(itemStatus, "Item Status", "حالة المنتج")
ZARVO_TEXT(category, "Category", "الفئة")
ZARVO_TEXT(type, "Type", "النوع")
ZARVO_TEXT(itemName, "Item Name", "اسم المنتج")
ZARVO_TEXT(quantity, "Quantity", "الكمية")
ZARVO_TEXT(stock, "Stock", "المخزون")
ZARVO_TEXT(sku, "SKU", "رمز المنتج")
ZARVO_TEXT(barcode, "Barcode", "الباركود")
ZARVO_TEXT(price, "Price", "السعر")
ZARVO_TEXT(tax, "Tax%", "الضريبة %")
#undef ZARVO_TEXT
} // namespace InventoryTexts

} // namespace zarvo
