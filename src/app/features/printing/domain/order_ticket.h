#pragma once

// The rules of printing an order: which printer an order's document goes to,
// whether its waybill or its ticket prints, whether a ready slip prints
// unattended, and the content of the order ticket.

#include "core/orders/order_entity.h"
#include "features/printing/domain/on_site_path.h"
#include "features/printing/domain/paper.h"
#include "features/printing/domain/print_outcome.h"

#include <QString>
#include <optional>
#include <vector>

namespace zarvo {

class PrinterConfigDatasource;

// True when the device's location code (none when unbound) is not `code`.
[[nodiscard]] bool preparedElsewhere(const std::optional<QString>& deviceLocationCode, const QString& code);

// The downloaded waybill prints when there is a link, the printer takes its
// paper, and an unattended run is not asked to print a sheet.
[[nodiscard]] bool printsWaybill(bool hasLink, PaperFormat waybillPaper, bool printerAccepts, bool unattended);

enum class ReadySlip { print, noPrinter, skip };
[[nodiscard]] QString toString(ReadySlip slip);

[[nodiscard]] ReadySlip readySlipFor(bool switchOn, const OrderEntity& order, bool canUnattended);

// Whether the order's document can print with no one to pick a printer: a
// sub-order prepared elsewhere needs its location's printer; anything else
// an enabled default printer.
[[nodiscard]] bool canPrintUnattended(const PrinterConfigDatasource& settings,
                                      const std::optional<QString>& deviceLocationCode,
                                      const std::optional<QString>& sourceLocationCode);

// The key of a ready slip being printed: "subOrder:12".
[[nodiscard]] QString readySlipKey(const OrderEntity& order);

// ---- the order ticket ----

// Every sub-order; a main order delivered home, or on site by one driver.
[[nodiscard]] bool ticketHasDriver(const OrderEntity& order);
// The driver's "name", trimmed; `fallback` when there is none.
[[nodiscard]] QString ticketDriverName(const OrderEntity& order, const QString& fallback);
// `caption` when the order has QR data and a driver.
[[nodiscard]] std::optional<QString> ticketQrCaption(const OrderEntity& order, const QString& caption);
// The chosen options, "Add: …", "Without: …" and "Note: …", each only when not empty.
[[nodiscard]] std::vector<QString> ticketItemDetails(const OrderItemEntity& item, bool arabic);

// What the ticket is built in: the language, the tenant's name in it (none
// without an active tenant) and the creation time as the screens write it.
struct TicketContext {
    bool arabic = false;
    std::optional<QString> tenantName;
    QString createdAtText;
};

[[nodiscard]] ThermalReceiptData buildOrderTicketData(const OrderEntity& order, const TicketContext& context);

// A name map in the language, else English, else empty.
[[nodiscard]] QString nameIn(const BilingualText& name, bool arabic);

} // namespace zarvo
