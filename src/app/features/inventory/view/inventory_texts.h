#pragma once

// The inventory screens' own texts in both languages, and how they show a
// failure and a stock row's cells.

#include "core/error/bilingual_text.h"

#include <QString>

class QWidget;

namespace zarvo {

class Failure;

// The side of `text` in the language around `context`.
[[nodiscard]] QString inventoryText(const QWidget* context, const BilingualText& text);

// A failure's message in the language around `context`; a message without
// that side takes the other one, and one without either reads "Something
// went wrong!" (never an empty text that could pass for an empty list).
[[nodiscard]] QString inventoryFailureText(const QWidget* context, const Failure& failure);

namespace InventoryTexts {
BilingualText inventory();
BilingualText search();
BilingualText addItem();
BilingualText createOrder();
BilingualText columns();
BilingualText noItemsFound();
BilingualText noStockedItems();
BilingualText retry();
BilingualText noPermission();
// Scanning.
BilingualText scanABarcode();
BilingualText added();
BilingualText active();
BilingualText inactive();
BilingualText outOfStock();
BilingualText low();
BilingualText inStock();
BilingualText none();
// The table's column titles.
BilingualText image();
BilingualText itemStatus();
BilingualText category();
BilingualText type();
BilingualText itemName();
BilingualText quantity();
BilingualText stock();
BilingualText sku();
BilingualText barcode();
BilingualText price();
BilingualText tax();
} // namespace InventoryTexts

} // namespace zarvo
