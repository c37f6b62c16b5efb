/*
 * Decides how an order prints and builds the content of its ticket. The functions keep no state
 * between calls; the printer settings are read only in canPrintUnattended(), whose answer has the
 * form readySlipFor() takes as its last argument. OnSitePath::of() feeds ticketHasDriver(), which
 * in turn governs the driver row, the QR caption and the footer, so these three agree on one
 * ticket. buildOrderTicketData() brings the text helpers together in the chosen language.
 */
#include "features/printing/domain/order_ticket.h"

#include "core/error/bilingual_text.h"
#include "features/orders_management/domain/entities/order_items_edit.h"
#include "features/orders_management/domain/order_format.h"
#include "features/printing/domain/printer_config_datasource.h"

namespace zarvo {

namespace {

const std::optional<Json>& driverOf(const OrderEntity& order)
{
    // Static because the function returns a reference, which must outlive the call when the order
    // has neither kind of details.
    static const std::optional<Json> none;
    if (const MainOrderDetails* main = order.main()) {
        return main->driver;
    }
    if (const SubOrderDetails* sub = order.sub()) {
        return sub->driver;
    }
    return none;
}

} // namespace

QString toString(PrintOutcome outcome)
{
    static const char* const names[] = {"printed", "dismissed", "failed"};
    return QStringLiteral("PrintOutcome.") + QLatin1String(names[int(outcome)]);
}

// Sub-orders outrank the status: a pending order with 2 sub-orders is split, and with 0 it is
// undecided.
OnSitePath OnSitePath::of(const QString& status, int subOrderCount)
{
    if (subOrderCount > 0) {
        return split;
    }
    switch (OrderStatuses::fromWire(status)) {
    case OrderStatus::subPending:
    case OrderStatus::subProcessing:
        return split;
    case OrderStatus::pending:
        return undecided;
    default:
        return whole;
    }
}

QString OnSitePath::toString() const
{
    // Indexed by the enum's value, split being 0 and whole 2. A kind added or moved in the enum
    // needs the same change here, or the wrong name or an index past the end follows.
    static const char* const names[] = {"split", "undecided", "whole"};
    return QStringLiteral("OnSitePath.") + QLatin1String(names[int(m_kind)]);
}

bool preparedElsewhere(const std::optional<QString>& deviceLocationCode, const QString& code)
{
    return !deviceLocationCode || *deviceLocationCode != code;
}

// With a link and an accepting printer, an A4 waybill prints when someone is present but not
// unattended; an 80 mm one prints in both cases.
bool printsWaybill(bool hasLink, PaperFormat waybillPaper, bool printerAccepts, bool unattended)
{
    return hasLink && printerAccepts && !(unattended && waybillPaper != PaperFormat::receipt80mm);
}

QString toString(ReadySlip slip)
{
    static const char* const names[] = {"print", "noPrinter", "skip"};
    return QStringLiteral("ReadySlip.") + QLatin1String(names[int(slip)]);
}

// The order of the checks matters: a slip that is not wanted is `skip` even when no printer is
// available, so `noPrinter` means that a wanted slip could not print. Store pickup skips main
// orders only; a sub-order goes on to the printer check.
ReadySlip readySlipFor(bool switchOn, const OrderEntity& order, bool canUnattended)
{
    if (!switchOn) {
        return ReadySlip::skip;
    }
    if (order.type == OrderType::order && order.isStorePickUp()) {
        return ReadySlip::skip;
    }
    return canUnattended ? ReadySlip::print : ReadySlip::noPrinter;
}

bool canPrintUnattended(const PrinterConfigDatasource& settings, const std::optional<QString>& deviceLocationCode,
                        const std::optional<QString>& sourceLocationCode)
{
    // There is no fallback to the default printer: on a device bound to "A", an order from "B"
    // needs a printer bound to "B", even if the default one is enabled. An unbound device counts
    // as elsewhere for every source code.
    if (sourceLocationCode && preparedElsewhere(deviceLocationCode, *sourceLocationCode)) {
        return settings.locationPrinter(*sourceLocationCode).has_value();
    }
    const std::optional<PrinterConfig> config = settings.load();
    return config && config->enabled;
}

// The prefix keeps a main order and a sub-order with the same id apart: "order:12" and
// "subOrder:12".
QString readySlipKey(const OrderEntity& order)
{
    return (order.type == OrderType::subOrder ? QStringLiteral("subOrder") : QStringLiteral("order")) + u':'
        + QString::number(order.id);
}

bool ticketHasDriver(const OrderEntity& order)
{
    if (order.type == OrderType::subOrder) {
        return true;
    }
    const MainOrderDetails* main = order.main();
    if (!main || !main->shippingMethod) {
        return false;
    }
    // An exact, case-sensitive comparison; a method spelled differently counts as having no
    // driver.
    if (*main->shippingMethod == QLatin1String("Home Delivery")) {
        return true;
    }
    // Undecided is not whole: a pending on-site order without sub-orders gets no driver row yet.
    return *main->shippingMethod == QLatin1String("On Site Delivery")
        && OnSitePath::of(order.status, int(main->subOrders.items.size())) == OnSitePath::whole;
}

// A missing driver, one that is no JSON object, and a name that is absent, null or blank all end
// in `fallback`.
QString ticketDriverName(const OrderEntity& order, const QString& fallback)
{
    const std::optional<Json>& driver = driverOf(order);
    if (driver && driver->is_object()) {
        const auto name = driver->find("name");
        if (name != driver->end() && !name->is_null()) {
            const QString text = jsonAsText(*name).trimmed();
            if (!text.isEmpty()) {
                return text;
            }
        }
    }
    return fallback;
}

// Withholds the caption only; buildOrderTicketData() copies the QR data regardless, so a code can
// print without a caption.
std::optional<QString> ticketQrCaption(const OrderEntity& order, const QString& caption)
{
    if (order.qrData && !order.qrData->isEmpty() && ticketHasDriver(order)) {
        return caption;
    }
    return std::nullopt;
}

// Only a strictly empty Arabic name falls back to English; one made of spaces is returned as it
// is. An empty English name has no fallback.
QString nameIn(const BilingualText& name, bool arabic)
{
    if (arabic && !name.ar.isEmpty()) {
        return name.ar;
    }
    return name.en;
}

std::vector<QString> ticketItemDetails(const OrderItemEntity& item, bool arabic)
{
    const OptionNames names = optionNamesByKind(
        lineOptionParts(item), [arabic](const BilingualText& name) { return nameIn(name, arabic); },
        arabic ? QStringLiteral("، ") : QStringLiteral(", "));
    std::vector<QString> lines;
    if (!names.choice.isEmpty()) {
        lines.push_back(names.choice);
    }
    if (!names.add.isEmpty()) {
        lines.push_back(pick(arabic, "Add: ", "إضافة: ") + names.add);
    }
    if (!names.remove.isEmpty()) {
        lines.push_back(pick(arabic, "Without: ", "بدون: ") + names.remove);
    }
    // Trimmed before the test, so a note of spaces adds no line.
    const QString note = item.note.value_or(QString()).trimmed();
    if (!note.isEmpty()) {
        lines.push_back(pick(arabic, "Note: ", "ملاحظة: ") + note);
    }
    return lines;
}

ThermalReceiptData buildOrderTicketData(const OrderEntity& order, const TicketContext& context)
{
    const bool ar = context.arabic;
    BilingualText destination;
    std::optional<QString> customer;
    std::optional<QString> parentRef;
    if (const SubOrderDetails* sub = order.sub()) {
        destination = sub->destination.name;
        // The list may be empty and its first entry null; the customer then stays none and gets no
        // row.
        if (!sub->parentOrder.items.empty() && sub->parentOrder.items.front()) {
            if (const MainOrderDetails* parent = sub->parentOrder.items.front()->main()) {
                customer = parent->customer.fullName;
            }
        }
        // Separate from the parent order above: the reference can print without a customer, and
        // the customer without a reference.
        if (sub->parentSummary) {
            parentRef = parentOrderRef(*sub->parentSummary, ar);
        }
    } else if (const MainOrderDetails* main = order.main()) {
        // The pickup location counts only if its name shows text in the ticket's language. A blank
        // Arabic name of spaces thus selects the responsible location, even when the pickup has an
        // English name.
        destination = nameIn(main->pickupLocation.name, ar).trimmed().isEmpty() ? main->responsibleLocation.name
                                                                                : main->pickupLocation.name;
        customer = main->customer.fullName;
    }

    ThermalReceiptData ticket;
    ticket.header = context.tenantName;
    ticket.title = orderRef(order, ar);
    ticket.subtitle = context.createdAtText;
    if (parentRef) {
        ticket.rows.emplace_back(pick(ar, "Parent Order", "الطلب الرئيسي"), *parentRef);
    }
    if (customer && !customer->trimmed().isEmpty()) {
        ticket.rows.emplace_back(pick(ar, "Customer", "العميل"), *customer);
    }
    // Added even when the name is empty, unlike the parent and customer rows.
    ticket.rows.emplace_back(pick(ar, "Destination", "الوجهة"), nameIn(destination, ar));
    // Worked out once, so the driver row and the "Driver copy" footer appear together or not at
    // all.
    const bool driver = ticketHasDriver(order);
    if (driver) {
        ticket.rows.emplace_back(pick(ar, "Driver", "السائق"),
                                 ticketDriverName(order, pick(ar, "Not assigned", "لم يتم تعيين سائق")));
    }
    ticket.itemsTitle = pick(ar, "Items", "العناصر");
    for (const OrderItemEntity& item : order.items) {
        ticket.items.push_back({int(item.quantity), nameIn(item.name, ar), ticketItemDetails(item, ar)});
    }
    ticket.qrData = order.qrData;
    ticket.qrCaption = ticketQrCaption(order, pick(ar, "Driver: scan to pick up", "للسائق: امسح الرمز لاستلام الطلب"));
    if (driver) {
        ticket.footer = pick(ar, "Driver copy — do not hand to the customer", "نسخة السائق — لا تسلم للعميل");
    }
    ticket.isRtl = ar;
    return ticket;
}

} // namespace zarvo
