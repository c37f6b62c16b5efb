/*
 * Turns an order into the widgets of its detail view: the table of its lines, the card of the
 * order it belongs to and the card of its sub-orders. The free functions build a finished widget
 * from the entity in one go and keep nothing, with texts chosen at that moment, so changed data or
 * another language needs a new build. Both cards have a wide form, a table, and a compact form
 * with stacked rows, filled from the same cell helpers. The sub-orders card alone holds state: its
 * order handles, their print buttons and one printing flag, which the print-all and the single
 * print share through one coroutine.
 */
#include "features/orders_management/view/order_detail_tables.h"

#include "core/constant/order_status.h"
#include "core/helpers/async.h"
#include "core/helpers/json_reader.h"
#include "core/state/guarded_by.h"
#include "features/orders_management/application/orders_bloc.h"
#include "features/orders_management/domain/entities/order_config_entity.h"
#include "features/orders_management/domain/order_format.h"
#include "features/orders_management/view/order_glyphs.h"
#include "features/orders_management/view/orders_page_services.h"
#include "features/orders_management/view/orders_texts.h"
#include "features/orders_management/view/orders_view_style.h"
#include "ui/common/date_helpers.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/table/app_detail_items_table.h"

#include <QBoxLayout>
#include <QPointer>

namespace zarvo {

namespace {

// Doubles as a marker: orderItemsTable() compares a line's type text with it to choose between a
// plain cell and a chip.
const QString kDash = QStringLiteral("—");

KitLabel* tableCell(const QString& text, TextRole role = TextRole::bodyMedium)
{
    auto* label = new KitLabel(text, role);
    // Names, notes and options come from order data; as plain text, any markup characters in them
    // are shown literally instead of being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

AppPillTone statusPillTone(OrderChipTone tone)
{
    // There is no default branch, so a compiler that checks enum switches can point out a new
    // tone. Neutral, like a value outside the enum, falls to the return at the end.
    switch (tone) {
    case OrderChipTone::pending:
    case OrderChipTone::processing:
        return AppPillTone::warning;
    case OrderChipTone::ready:
        return AppPillTone::info;
    case OrderChipTone::complete:
        return AppPillTone::success;
    case OrderChipTone::canceled:
        return AppPillTone::danger;
    case OrderChipTone::neutral:
        break;
    }
    return AppPillTone::neutral;
}

// A status chip at the start of its cell, coloured by the wire status.
QWidget* statusChipCell(const QString& label, const QString& wire)
{
    // The label is what staff read and the wire status alone picks the tone, so a translated label
    // never changes the colour.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* chip = AppPill::tone({.label = label, .tone = statusPillTone(chipToneForStatus(wire)), .size = AppPillSize::sm,
                                .uppercase = false});
    chip->setObjectName(QStringLiteral("orderStatusChip"));
    row->addWidget(chip);
    // The stretch takes the spare width, so the chip keeps its own size instead of filling the
    // cell.
    row->addStretch(1);
    return box;
}

QWidget* copyableCell(const QString& text, std::function<void()> onTap = {})
{
    auto* shown = new AppCopyableText({.text = text, .onTextTap = std::move(onTap)});
    // References and SKUs read left to right in both languages.
    shown->setLayoutDirection(Qt::LeftToRight);
    // The fixed direction is set on the text alone. The box around it still follows the window, so
    // in a right-to-left window the cell starts at the right while the reference inside reads left
    // to right.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(shown);
    row->addStretch(1);
    return box;
}

QWidget* centredCell(QWidget* inner)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(inner);
    row->addStretch(1);
    return box;
}

// Width is a share, not a size: the flex value counts against the sum of the flexes in the table.
// The default alignment follows the reading direction.
AppDetailColumn flexColumn(const QString& label, int flex, Qt::Alignment align = Qt::AlignLeading)
{
    AppDetailColumn out;
    out.label = label;
    out.flex = flex;
    out.align = align;
    return out;
}

AppDetailColumn fixedColumn(const QString& label, double width)
{
    AppDetailColumn out;
    out.label = label;
    out.width = width;
    out.align = Qt::AlignHCenter;
    return out;
}

// The type label in the window's language, else the other one, else the
// type as the back-end sends it.
QString lineTypeText(const OrderItemEntity& item, bool arabic)
{
    // A label that is blank in the result counts as missing, so the wire type below still gets its
    // turn.
    if (item.typeLabel) {
        const QString shown = bilingualIn(*item.typeLabel, arabic);
        if (!shown.trimmed().isEmpty()) {
            return shown;
        }
    }
    return item.type.trimmed().isEmpty() ? kDash : item.type;
}

QWidget* tableCard(const QString& title, QWidget* body, bool compact, std::optional<int> count = {},
                    QWidget* trailing = nullptr)
{
    AppSectionCard::TitledArgs args;
    args.title = title;
    args.body = body;
    args.count = count;
    args.trailing = trailing;
    args.collapsible = false;
    args.showHeaderDivider = compact;
    args.tinted = true;
    // A wide table runs to the card's edges; the stacked compact body gets 16 on each side and a
    // divider under the header.
    args.bodyPadding = compact ? EdgeInsets::all(16) : EdgeInsets::all(0);
    return AppSectionCard::titled(args);
}

// A line's amount in its cell: the kit's price, the riyal sign at the
// reading end, held where `alignment` puts it; a text that is no amount as
// sent, a dash for none.
QWidget* lineAmountCell(const QWidget* context, const std::optional<QString>& amount, Qt::Alignment alignment,
                        TextRole role = TextRole::bodyMedium)
{
    // An absent amount and one that cannot be read both leave `read` empty; value_or() below tells
    // them apart, giving the dash for the first and the sent text for the second.
    const std::optional<Halalas> read = amount ? json_reader::amountOfText(*amount) : std::nullopt;
    if (!read) {
        KitLabel* label = tableCell(amount.value_or(kDash), role);
        label->setAlignment(alignment);
        return label;
    }
    auto* cell = new QWidget;
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    TextStyle style = textTheme(context)[role];
    style.color = QColor(); // the price's own ink, on-surface
    // Passing the alignment to the layout keeps the price at its own size at that place; without
    // it the widget would be stretched over the cell.
    row->addWidget(new SarPrice({.amount = read->text(), .style = style}), 0, alignment);
    return cell;
}

} // namespace

QString orderTableDate(const QWidget* context, const std::optional<QDateTime>& when)
{
    // A date that is present but invalid is treated like a missing one.
    if (!when || !when->isValid()) {
        return kDash;
    }
    return localizedDay(context, *when);
}

QString locationEnglishName(const std::optional<OrderLocationEntity>& location)
{
    // The English name is used whatever the window's language, and a location with just an Arabic
    // name reads as a dash.
    if (!location || location->name.en.trimmed().isEmpty()) {
        return kDash;
    }
    return location->name.en.trimmed();
}

QString orderStatusLabel(const OrderConfigEntity* config, bool forSubOrders, const QString& wire,
                         const BilingualText& localized, bool arabic)
{
    // The wire status decides whether there is a status at all: when it is blank the result is a
    // dash, even if the order carries a localized text.
    if (wire.trimmed().isEmpty()) {
        return kDash;
    }
    // The configuration may be null. Its label comes first, then the text the order brought along,
    // then the built-in name for the wire status; a blank result at one step passes on to the
    // next.
    if (config) {
        if (const std::optional<OrderStatusDef> def = config->statusFor(forSubOrders, wire)) {
            const QString shown = bilingualIn(def->labels, arabic);
            if (!shown.trimmed().isEmpty()) {
                return shown;
            }
        }
    }
    const QString own = bilingualIn(localized, arabic);
    return own.trimmed().isEmpty() ? orderStatusName(wire, arabic) : own;
}

AppDetailItemsTable* orderItemsTable(const QWidget* context, const std::vector<OrderItemEntity>& items, bool arabic)
{
    const auto t = [context](const BilingualText& text) { return textIn(context, text); };
    AppDetailItemsTable::Args args;
    // The flexes add up to 15, so the item name gets 4/15 of the width and the quantity 1/15: of
    // 750 pixels, before spacing, that is 200 and 50. The cells appended for each line must keep
    // this order.
    args.columns = {flexColumn(t(OrdersTexts::itemName()), 4), flexColumn(t(OrdersTexts::sku()), 3),
                    flexColumn(t(OrdersTexts::type()), 3), flexColumn(t(OrdersTexts::quantity()), 1, Qt::AlignHCenter),
                    flexColumn(t(OrdersTexts::unitPrice()), 2, Qt::AlignHCenter),
                    flexColumn(t(OrdersTexts::totalPrice()), 2, Qt::AlignTrailing)};
    // No minimum widths: the detail pane beside the list is narrower than
    // the six columns would need, and a table scrolled sideways hides the
    // line totals; the columns share the pane by their flex instead.
    args.striped = true;
    args.rowAlignment = AppDetailItemsTable::RowAlignment::baseline;
    for (const OrderItemEntity& item : items) {
        auto* name = new QWidget;
        auto* nameColumn = new QVBoxLayout(name);
        nameColumn->setContentsMargins(0, 0, 0, 0);
        nameColumn->setSpacing(2);
        // The name in the window's language only: no fallback to the other.
        nameColumn->addWidget(tableCell(arabic ? item.name.ar : item.name.en, TextRole::titleSmall));
        // Options and note add a small line under the name just when they have text, so a plain
        // item stays one line high.
        const OptionLine options = lineOptionSpans(item.modifiers, arabic);
        if (!options.text.isEmpty()) {
            nameColumn->addWidget(tableCell(options.text, TextRole::labelMedium));
        }
        if (item.note && !item.note->trimmed().isEmpty()) {
            nameColumn->addWidget(tableCell(t(OrdersTexts::notePrefix()) + item.note->trimmed(), TextRole::labelMedium));
        }
        // A SKU that is missing or blank becomes a dash that cannot be copied; otherwise the
        // trimmed text is what gets shown and copied.
        const QString sku = item.sku ? item.sku->trimmed() : QString();
        QWidget* skuCell = sku.isEmpty() ? tableCell(kDash) : copyableCell(sku);
        // A line without a type reads a plain dash, not an empty chip.
        const QString typeText = lineTypeText(item, arabic);
        QWidget* typeCell = nullptr;
        if (typeText == kDash) {
            typeCell = tableCell(kDash);
        } else {
            typeCell = new QWidget;
            auto* typeRow = new QHBoxLayout(typeCell);
            typeRow->setContentsMargins(0, 0, 0, 0);
            typeRow->addWidget(AppPill::tone({.label = typeText, .tone = AppPillTone::neutral, .size = AppPillSize::sm,
                                              .uppercase = false}));
            typeRow->addStretch(1);
        }
        auto* quantity = tableCell(QString::number(item.quantity));
        quantity->setAlignment(Qt::AlignCenter);
        QWidget* price = lineAmountCell(context, item.price, Qt::AlignCenter);
        QWidget* total = lineAmountCell(context, item.total, Qt::AlignTrailing | Qt::AlignVCenter, TextRole::labelLarge);
        // Six cells for six columns, in the order of the headings above. An empty item list leaves
        // a table with headings and no rows.
        args.rows.append({name, skuCell, typeCell, quantity, price, total});
    }
    auto* table = new AppDetailItemsTable(std::move(args));
    table->setObjectName(QStringLiteral("orderItemsTable"));
    return table;
}

QWidget* mainOrderCard(const QWidget* context, const OrderEntity& subOrder, const OrderConfigEntity* config,
                       bool compact, std::function<void()> onView)
{
    const SubOrderDetails* sub = subOrder.sub();
    // Null means there is no card to show, either because this is not a sub-order or because it
    // came without a summary of its parent; the caller must test for it before adding the result
    // to a layout.
    if (!sub || !sub->parentSummary) {
        return nullptr;
    }
    const ParentOrderSummary& parent = *sub->parentSummary;
    const bool arabic = isAr(context);
    const auto t = [context](const BilingualText& text) { return textIn(context, text); };
    // The full parent may be absent even when the summary is there. This pointer is borrowed from
    // `subOrder` and is used during this call alone; no callback captures it.
    const OrderEntity* whole = sub->parentOrder.items.empty() ? nullptr : sub->parentOrder.items.front().get();
    // A summary without a status gives an empty wire text, which orderStatusLabel() turns into a
    // dash.
    const QString wire = parent.status.value_or(QString());
    // False selects the statuses of main orders, since the chip describes the parent and not the
    // sub-order being viewed. Without the full parent the localized text is empty, and the label
    // comes from the configuration or the built-in name.
    const QString status = orderStatusLabel(config, false, wire, whole ? whole->localizedStatus : BilingualText{}, arabic);
    // The responsible location of the full parent wins over the one in the summary, which serves
    // when the full parent or its main details are missing.
    const std::optional<OrderLocationEntity> location =
        whole && whole->main() ? std::optional<OrderLocationEntity>(whole->main()->responsibleLocation) : parent.location;
    const QString reference = parentOrderRef(parent, arabic);
    const QString created = parent.createdAt ? localizedDay(context, *parent.createdAt) : kDash;
    const QString quantity = parent.quantity ? QString::number(*parent.quantity) : kDash;

    QWidget* body = nullptr;
    if (!compact) {
        auto* eye = new KitGlyphButton(AppGlyphs::eye(), 16, 28, [](const QWidget* w) { return colorScheme(w).primary; });
        eye->setObjectName(QStringLiteral("mainOrderView"));
        eye->setAccessibleName(t(OrdersTexts::viewDetails()));
        eye->setToolTip(t(OrdersTexts::viewDetails()));
        eye->setOnTap(onView);
        AppDetailItemsTable::Args args;
        args.columns = {flexColumn(t(OrdersTexts::orderId()), 3), flexColumn(t(OrdersTexts::creationDate()), 2),
                        flexColumn(t(OrdersTexts::responsibleLocation()), 2), flexColumn(t(OrdersTexts::items()), 2),
                        flexColumn(t(OrdersTexts::status()), 2), fixedColumn(t(OrdersTexts::action()), 44)};
        args.columnSpacing = 2;
        // With nothing to open the button is hidden but still put in its cell, so the row keeps
        // six cells under the six headings.
        if (!onView) {
            eye->hide();
        }
        args.rows.append({copyableCell(reference), tableCell(created), tableCell(locationEnglishName(location)), tableCell(quantity),
                          statusChipCell(status, wire), centredCell(eye)});
        auto* table = new AppDetailItemsTable(std::move(args));
        table->setObjectName(QStringLiteral("mainOrderTable"));
        body = table;
    } else {
        body = new QWidget;
        auto* rows = new QVBoxLayout(body);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(16);
        // Captures by reference, like twoUp below; both are called within this function and must
        // not be stored in a callback.
        const auto pair = [&](const BilingualText& label, QWidget* value) {
            auto* box = new QWidget;
            auto* column = new QVBoxLayout(box);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(4);
            column->addWidget(new KitLabel(t(label), TextRole::labelMedium, [](const QWidget* w) { return colorScheme(w).outline; }));
            column->addWidget(value);
            return box;
        };
        const auto twoUp = [&](QWidget* start, QWidget* end) {
            auto* line = new QHBoxLayout;
            line->setSpacing(24);
            // Equal stretch on both sides gives the two halves the same share, so the pairs line
            // up from one row to the next.
            line->addWidget(start, 1);
            line->addWidget(end, 1);
            rows->addLayout(line);
        };
        twoUp(pair(OrdersTexts::orderId(), copyableCell(reference)), pair(OrdersTexts::creationDate(), tableCell(created)));
        twoUp(pair(OrdersTexts::responsibleLocation(), tableCell(locationEnglishName(location))),
              pair(OrdersTexts::items(), tableCell(quantity)));
        auto* last = new QHBoxLayout;
        last->addWidget(statusChipCell(status, wire), 1);
        auto* view = new AppTextLink({.label = t(OrdersTexts::viewDetails()), .onTap = onView, .leadingIcon = AppGlyphs::eye()});
        view->setObjectName(QStringLiteral("mainOrderView"));
        // The same rule as the button of the wide table: no callback, no visible link.
        view->setVisible(bool(onView));
        last->addWidget(view);
        rows->addLayout(last);
    }
    QWidget* card = tableCard(t(OrdersTexts::mainOrder()), body, compact);
    card->setObjectName(QStringLiteral("orderDetailMainOrder"));
    return card;
}

OrderSubOrdersCard::OrderSubOrdersCard(OrdersViewContext view, const OrderEntity& order, bool compact,
                                       std::function<void(const OrderRef&)> onOpen, QWidget* parent)
    : QWidget(parent), m_view(std::move(view))
{
    setObjectName(QStringLiteral("orderDetailSubOrders"));
    // An order without main details leaves the list empty. The card is still built then, with a
    // count of 0 and no print-all button.
    if (const MainOrderDetails* main = order.main()) {
        m_subOrders = main->subOrders.items;
    }
    const bool arabic = isAr(parent ? parent : this);
    const QWidget* context = parent ? parent : this;
    const auto t = [context](const BilingualText& text) { return textIn(context, text); };
    // Points into the bloc's present state and may be null. It is read while the constructor runs
    // and is not captured by the tap callbacks, which run later, when that state may have been
    // replaced.
    const OrderConfigEntity* config = m_view.bloc ? m_view.bloc->state().config.get() : nullptr;
    // The taps hold this guarded pointer instead of `this`; it turns null when the card is
    // destroyed, and a callback that runs after that does nothing.
    const QPointer<OrderSubOrdersCard> self(this);

    // m_printAll stays null for an empty list, which is why showPrinting() tests it.
    if (!m_subOrders.empty()) {
        m_printAll = new AppActionButton({.label = t(OrdersTexts::printAll()),
                                          .icon = orderGlyph(QStringLiteral("printer")),
                                          .onTap = [self] {
                                              if (self) {
                                                  fireAndForget(self->printAll());
                                              }
                                          },
                                          .primary = false});
        m_printAll->setObjectName(QStringLiteral("subOrdersPrintAll"));
        if (compact) {
            m_printAll->setFixedHeight(30);
        }
    }
    // Button i belongs to sub-order i, and its callback keeps the index, not the order. The two
    // lists must therefore keep the same order and length. The buttons are made before the body
    // because both forms place them from m_prints.
    for (int i = 0; i < int(m_subOrders.size()); ++i) {
        auto* print = AppActionButton::icon({.label = t(OrdersTexts::printWaybill()),
                                             .icon = orderGlyph(QStringLiteral("printer")),
                                             .onTap = [self, i] {
                                                 if (self) {
                                                     fireAndForget(self->printOne(i));
                                                 }
                                             },
                                             .primary = false});
        print->setObjectName(QStringLiteral("subOrderPrint"));
        print->setToolTip(t(OrdersTexts::printWaybill()));
        m_prints.append(print);
    }

    const auto reference = [&](const OrderRef& sub) -> QWidget* {
        const QString text = orderRef(*sub, arabic);
        if (!onOpen) {
            return copyableCell(text);
        }
        // Copies the callback and the order handle into the tap, because the references of the
        // enclosing lambda end with the constructor.
        return copyableCell(text, [onOpen, sub] { onOpen(sub); });
    };
    const auto status = [&](const OrderEntity& sub) {
        // True selects the statuses of sub-orders, where mainOrderCard() asks for those of main
        // orders.
        return statusChipCell(orderStatusLabel(config, true, sub.status, sub.localizedStatus, arabic), sub.status);
    };
    const auto route = [](const OrderEntity& sub) -> std::pair<QString, QString> {
        const SubOrderDetails* details = sub.sub();
        // Without sub-order details both ends read as dashes, so the row and the compact line keep
        // their shape.
        if (!details) {
            return {kDash, kDash};
        }
        return {locationEnglishName(details->source), locationEnglishName(details->destination)};
    };

    QWidget* body = nullptr;
    if (!compact) {
        AppDetailItemsTable::Args args;
        args.columns = {flexColumn(t(OrdersTexts::orderId()), 3),      flexColumn(t(OrdersTexts::creationDate()), 3),
                        fixedColumn(t(OrdersTexts::items()), 50), flexColumn(t(OrdersTexts::from()), 2),
                        flexColumn(t(OrdersTexts::to()), 2),          flexColumn(t(OrdersTexts::status()), 2),
                        fixedColumn(t(OrdersTexts::action()), 48)};
        args.rowAlignment = AppDetailItemsTable::RowAlignment::start;
        for (int i = 0; i < int(m_subOrders.size()); ++i) {
            const OrderEntity& sub = *m_subOrders[size_t(i)];
            const auto [from, to] = route(sub);
            auto* date = tableCell(orderTableDate(context, sub.createdAt));
            // Counts the lines, not the pieces: two lines with a quantity of 3 each show 2.
            auto* lines = tableCell(QString::number(sub.items.size()));
            lines->setAlignment(Qt::AlignCenter);
            // Seven cells in the order of the seven headings; the print button made earlier gets
            // its parent through this table.
            args.rows.append({reference(m_subOrders[size_t(i)]), date, lines, tableCell(from), tableCell(to), status(sub),
                              centredCell(m_prints[i])});
        }
        m_table = new AppDetailItemsTable(std::move(args));
        m_table->setObjectName(QStringLiteral("subOrdersTable"));
        body = m_table;
    } else {
        body = new QWidget;
        auto* tiles = new QVBoxLayout(body);
        tiles->setContentsMargins(0, 0, 0, 0);
        tiles->setSpacing(10);
        for (int i = 0; i < int(m_subOrders.size()); ++i) {
            const OrderRef& held = m_subOrders[size_t(i)];
            const OrderEntity& sub = *held;
            // A tap anywhere on the tile opens the sub-order, as its reference does.
            auto* tile = new KitTapTarget;
            tile->setObjectName(QStringLiteral("subOrderTile"));
            if (onOpen) {
                // `held` is a reference into m_subOrders, but the capture copies the handle, so
                // the tap does not depend on the list.
                tile->setOnTap([onOpen, held] { onOpen(held); });
                tile->setAccessibleName(orderRef(sub, arabic));
            }
            auto* column = new QVBoxLayout(tile);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(6);
            auto* head = new QHBoxLayout;
            // The reference takes the spare width, which pushes the chip and the print button to
            // the end of the line.
            head->addWidget(reference(held), 1);
            head->addWidget(status(sub));
            head->addWidget(m_prints[i]);
            column->addLayout(head);
            column->addWidget(tableCell(localizedDay(context, sub.createdAt) + QStringLiteral("  ·  ") +
                                       QString::number(sub.items.size()) + u' ' + t(OrdersTexts::items()),
                                   TextRole::labelMedium));
            const auto [from, to] = route(sub);
            column->addWidget(tableCell(from + QStringLiteral(" → ") + to, TextRole::labelMedium));
            tiles->addWidget(tile);
        }
    }
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // Null for an empty list, in which case the header has no trailing button.
    box->addWidget(tableCard(t(OrdersTexts::subOrders()), body, compact, int(m_subOrders.size()), m_printAll));
}

QCoro::Task<void> OrderSubOrdersCard::printAll()
{
    // Hands over a copy of the list, so the run works through the sub-orders as they stood at the
    // tap.
    co_await print(m_subOrders);
}

QCoro::Task<void> OrderSubOrdersCard::printOne(int index)
{
    // An index outside the list ends quietly, before anything is read from it.
    if (index < 0 || index >= int(m_subOrders.size())) {
        co_return;
    }
    // A single print is a list of one, so it obeys the same flag and the same rules for dismissal
    // as print-all.
    co_await print({m_subOrders[size_t(index)]});
}

// The list is taken by value so that it lives in the coroutine's own frame. A reference to
// m_subOrders would dangle if the card were destroyed while a print is awaited.
QCoro::Task<void> OrderSubOrdersCard::print(std::vector<OrderRef> orders)
{
    // One print at a time: a tap while one runs changes nothing.
    if (m_printing || orders.empty()) {
        co_return;
    }
    // Both the services and their printing part may be null. This is settled before m_printing is
    // set, so the early return leaves the buttons usable. The local shared pointer keeps the
    // printing object alive through the whole run.
    const std::shared_ptr<OrdersPrinting> printing = m_view.services ? m_view.services->printing : nullptr;
    if (!printing) {
        showUnavailable(this);
        co_return;
    }
    // Nothing suspends between the test above and this line, so a second tap cannot slip in
    // between and start another run.
    m_printing = true;
    showPrinting();
    for (const OrderRef& order : orders) {
        // Awaiting inside the loop prints the orders one after another, in list order; the next
        // starts when the one before has reported its outcome.
        const auto outcome = co_await guardedQuietly(this, printing->printOrderDocument(this, order, false, false));
        // A dismissed print (the card gone, or the dialog closed) ends the
        // run; a failed one has said so and the next still prints.
        if (!outcome) {
            // Leaves without touching a member, because the card may no longer exist at this
            // point.
            co_return;
        }
        if (*outcome == OrdersPrinting::Outcome::dismissed) {
            // Unlike the return above, this goes on to the reset below. With three sub-orders and
            // the second dismissed, the first has had its turn, the third is not started and the
            // buttons come back.
            break;
        }
    }
    m_printing = false;
    showPrinting();
}

void OrderSubOrdersCard::showPrinting()
{
    if (m_printAll) {
        // The print-all button spins during a single print too, since both runs share the flag;
        // the small buttons are just disabled.
        m_printAll->setLoading(m_printing);
        m_printAll->setButtonEnabled(!m_printing);
    }
    for (AppActionButton* print : m_prints) {
        print->setButtonEnabled(!m_printing);
    }
}

} // namespace zarvo
