#pragma once

// The texts of the till's catalogue, customer and scanner screens, in both
// languages. Codes, phone numbers and amounts inside them read left to right.

#include "core/error/bilingual_text.h"

#include <QString>

namespace zarvo::CatalogueTexts {

BilingualText search();
BilingualText noItemsFound();
BilingualText all();
BilingualText details();
BilingualText showAll(int count);
BilingualText showFewer();
BilingualText notes();
BilingualText addToOrder();

BilingualText allCustomers();
BilingualText addCustomer();
BilingualText loading();
BilingualText noCustomersFound();
BilingualText fillCustomerInformation();
BilingualText add();
BilingualText customerCreated();
BilingualText customerExists();
BilingualText phoneNo();
BilingualText email();
BilingualText firstName();
BilingualText lastName();
BilingualText back();
BilingualText required();
BilingualText invalidPhone();

BilingualText selectACustomer();
BilingualText enterCustomerPhone();
BilingualText phoneNumber();
BilingualText unselectCustomer();
BilingualText continueLabel();
BilingualText customerNotFound();
BilingualText createdNotAdded();

BilingualText itemAdded(const QString& name);
BilingualText codeNotFound(const QString& code);
BilingualText finishPaymentFirst();
BilingualText scanToAdd();
BilingualText start();
BilingualText itemName();
BilingualText quantity();
BilingualText itemId();
BilingualText unitPrice();
BilingualText discountPercent();
BilingualText lineTotal();
BilingualText subtotal();
BilingualText discountAmount();
BilingualText tax();
BilingualText total();

BilingualText single();
BilingualText multi();
BilingualText flash();
BilingualText scannerSettings();
BilingualText pointAtBarcode();
BilingualText inStock();
BilingualText outOfStock();
BilingualText price();
BilingualText qty();
BilingualText addToCart();
BilingualText update();
BilingualText addedToCart();
BilingualText barcodeNotFound(const QString& code);
BilingualText paidLinePriceKept();
BilingualText cartUnchanged();
// A price typed on the camera's panel for an item the sale already holds at another price.
BilingualText linePricedOtherwise();
BilingualText continuousScanning();
BilingualText continuousScanningDetail();
BilingualText beepOnScan();
BilingualText beepOnScanDetail();
BilingualText vibrateOnScan();
BilingualText vibrateOnScanDetail();
BilingualText close();

} // namespace zarvo::CatalogueTexts
