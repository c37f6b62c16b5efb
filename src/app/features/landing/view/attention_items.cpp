/*
 * Turns tasks, order entries and tickets into display items, with texts, colours and tap handlers
 * settled up front so that a card has nothing left to look up. The three item builders walk their
 * feed in order; orders first pass through attentionOrderCards, which flattens groups and limits
 * the number of cards. The context widget is read for language and theme while building and is not
 * kept by the handlers, which hold their own copies of the opener and its target. Items therefore
 * have to be built again after a change of language, theme or feed.
 */
#include "features/landing/view/attention_items.h"

#include "core/constant/order_status.h"
#include "features/landing/view/attention_glyphs.h"
#include "features/task_management/domain/entities/task_urgency.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"

#include <map>
#include <set>

namespace zarvo {

namespace {

// References and numbers read left to right inside Arabic text too.
QString attentionLtr(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

ToneColors attentionToneOf(const QWidget* context, TaskTone tone)
{
    const AppStatusTones tones = colors(context).tones;
    switch (tone) {
    case TaskTone::info: return tones.info;
    case TaskTone::success: return tones.success;
    case TaskTone::warning: return tones.warning;
    case TaskTone::danger: return tones.danger;
    // Neutral leaves the switch and shares the return below with a value outside the enumeration.
    // Having no default case lets the compiler warn when a tone is added but not handled here.
    case TaskTone::neutral: break;
    }
    return tones.neutral;
}

// The ticket axes' colours: the help desk's own hues, the same in both themes.
namespace AttentionTicketHues {
const QColor teal = QColor::fromRgb(0x00, 0x96, 0x88);
const QColor blueAccent = QColor::fromRgb(0x44, 0x8A, 0xFF);
const QColor amber = QColor::fromRgb(0xFF, 0xC1, 0x07);
const QColor grey = QColor::fromRgb(0x9E, 0x9E, 0x9E);
const QColor red = QColor::fromRgb(0xF4, 0x43, 0x36);
const QColor deepOrange = QColor::fromRgb(0xFF, 0x57, 0x22);
const QColor blueGrey = QColor::fromRgb(0x60, 0x7D, 0x8B);
} // namespace AttentionTicketHues

// The comparison is exact, case included: "open" is blue, while "Open", an empty value and an
// unknown one are grey.
QColor attentionTicketStatusColor(const QString& value)
{
    if (value == QLatin1String("complete")) {
        return AttentionTicketHues::teal;
    }
    if (value == QLatin1String("open")) {
        return AttentionTicketHues::blueAccent;
    }
    if (value == QLatin1String("processing")) {
        return AttentionTicketHues::amber;
    }
    return AttentionTicketHues::grey;
}

QColor attentionTicketSeverityColor(const QString& value)
{
    // Severities are compared without regard to case, unlike the statuses above, so "High" and
    // "HIGH" give the same hue.
    const QString lower = value.toLower();
    if (lower == QLatin1String("critical")) {
        return AttentionTicketHues::red;
    }
    if (lower == QLatin1String("high")) {
        return AttentionTicketHues::deepOrange;
    }
    if (lower == QLatin1String("medium")) {
        return AttentionTicketHues::amber;
    }
    if (lower == QLatin1String("low")) {
        return AttentionTicketHues::blueGrey;
    }
    return AttentionTicketHues::grey;
}

QString attentionViewDetails(const QWidget* context) { return bilingualText(context, "View Details", "عرض التفاصيل"); }

// The delivery status chip: coloured by the English status, labelled in the
// screen's language (the English text when the map has none for it).
AttentionChip attentionOrderStatusChip(const QWidget* context, const QMap<QString, QString>& localized)
{
    // A missing key gives an empty string, so the label falls back from the screen's language to
    // English, and a text of blanks counts as missing. The tone is taken from the English text
    // even when the label is Arabic, so the colour does not change with the language.
    const QString english = localized.value(QStringLiteral("en"));
    QString label = localized.value(locale(context)).trimmed();
    if (label.isEmpty()) {
        label = english;
    }
    return AttentionChip{.label = label,
                         .color = colorsForTone(context, chipToneForStatus(english)).foreground,
                         .dot = true,
                         .shrinks = false,
                         .dense = true};
}

// Only the number is isolated: 3 becomes "3 Sub Orders", with the direction marks around the 3
// alone. The chip keeps the default of being allowed to shrink.
AttentionChip attentionCountChip(const QWidget* context, int count, const char* english, const char* arabic)
{
    return AttentionChip{.label = attentionLtr(QString::number(count)) + u' ' + bilingualText(context, english, arabic),
                         .color = colorScheme(context).onSurfaceVariantOr(),
                         .icon = AttentionGlyphs::package()};
}

std::optional<AttentionChip> attentionPickupChip(const QWidget* context, const delivery::ShippingPtr& shipping)
{
    // No shipping and a name that is blank after trimming end the same way, with no chip, so the
    // caller never shows a pin without a place.
    const QString name = shipping ? shipping->pickupLocation.name.of(locale(context)).trimmed() : QString();
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return AttentionChip{.label = name, .color = colorScheme(context).onSurfaceVariantOr(), .icon = AttentionGlyphs::mapPin()};
}

} // namespace

std::vector<AttentionOrderCard> attentionOrderCards(const delivery::EntryList& entries)
{
    using namespace delivery;
    // A first pass over the whole list is needed because a group may stand before its on-site
    // order. Take a group R7 of three sub-orders, then the on-site order R7, then an order R8 that
    // is not on site: this pass notes R7 and the size 3; the second pass skips the group and gives
    // R7 a count of 3 and R8 a count of 0, two cards in all.
    std::set<QString> onSiteReferences;
    std::map<QString, int> groupSizes;
    for (const Entry& entry : entries) {
        // Two checks for two cases: asOrder gives null when the entry is not an order, and the
        // order it points to may itself be null.
        if (const auto* order = asOrder(entry); order && *order && isOnSite(**order)) {
            onSiteReferences.insert(orderReferenceOf(**order));
        } else if (const auto* group = std::get_if<SubGroupPtr>(&entry); group && *group) {
            // Groups with the same reference add up: sizes 2 and 3 give 5. A new key starts at 0.
            groupSizes[(*group)->referenceNumber] += int((*group)->orders.size());
        }
    }
    std::vector<AttentionOrderCard> cards;
    for (const Entry& entry : entries) {
        // The limit counts cards, not entries, since one group can give several cards and a
        // skipped entry gives none.
        if (int(cards.size()) >= kAttentionCardLimit) {
            break;
        }
        if (const auto* order = asOrder(entry)) {
            if (!*order) {
                continue;
            }
            const auto noted = groupSizes.find(orderReferenceOf(**order));
            // An order that is not on site gets 0 even if a group shares its reference; that group
            // then shows its sub-orders as cards of their own.
            const int count = isOnSite(**order) && noted != groupSizes.end() ? noted->second : 0;
            cards.push_back({*order, count});
            continue;
        }
        // An entry that is not an order has to be a group here; std::get throws on anything else.
        const SubGroupPtr& group = std::get<SubGroupPtr>(entry);
        // The count on the on-site parent's card stands for these.
        if (!group || onSiteReferences.contains(group->referenceNumber)) {
            continue;
        }
        for (const SubOrderPtr& sub : group->orders) {
            // Checked again inside the group: with four cards made and a group of three, one more
            // is added and the rest are left out. A null sub-order takes no place.
            if (int(cards.size()) >= kAttentionCardLimit) {
                break;
            }
            if (sub) {
                cards.push_back({sub, 0});
            }
        }
    }
    return cards;
}

std::vector<AttentionItem> attentionTaskItems(const QWidget* context, const std::vector<TaskEntity>& tasks,
                                              const std::optional<DropdownsLists>& lists, const AttentionOpeners& open)
{
    const bool arabic = isAr(context);
    // Stands in while the lists have not arrived. It is declared at function level because
    // `options` may refer to it for the whole loop.
    const DropdownsLists none;
    const DropdownsLists& options = lists ? *lists : none;
    std::vector<AttentionItem> items;
    for (const TaskEntity& task : tasks) {
        AttentionItem item;
        item.title = task.name;
        if (task.dueDate) {
            item.subtitle = localizedDate(context, *task.dueDate,
                                          {QStringLiteral("M"), QStringLiteral(" "), QStringLiteral("d"), QStringLiteral(", "),
                                           QStringLiteral("yyyy")});
        }
        item.status = AttentionChip{.label = TaskEntity::getLocalizedValue(task.status, options.statuses, task.status, arabic),
                                    .color = attentionToneOf(context, taskStatusTone(task.status)).foreground,
                                    .shrinks = false};
        // A blank type or priority gives no chip. Type goes before priority, and together they
        // fill at most the two places a card shows.
        if (!task.type.trimmed().isEmpty()) {
            item.chips.push_back({.label = TaskEntity::getLocalizedValue(task.type, options.types, task.type, arabic),
                                  .color = colorScheme(context).onSurface});
        }
        if (!task.priority.trimmed().isEmpty()) {
            item.chips.push_back({.label = TaskEntity::getLocalizedValue(task.priority, options.priorities, task.priority, arabic),
                                  .color = attentionToneOf(context, taskPriorityTone(task.priority)).foreground});
        }
        item.actionLabel = attentionViewDetails(context);
        // The opener and the task are copied into the handler, so a tap still has its task after
        // the feed has replaced its list.
        item.onTap = [open = open.task, task](QWidget* tapped) {
            if (open) {
                open(tapped, task);
            }
        };
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<AttentionItem> attentionOrderItems(const QWidget* context, const delivery::EntryList& entries,
                                               const AttentionOpeners& open)
{
    using namespace delivery;
    std::vector<AttentionItem> items;
    for (const AttentionOrderCard& card : attentionOrderCards(entries)) {
        AttentionItem item;
        item.actionLabel = attentionViewDetails(context);
        // The double dereference relies on attentionOrderCards, which lets no null order or
        // sub-order through.
        if (const auto* order = asOrder(card.target)) {
            const OrderEntity& o = **order;
            // The # lies inside the isolated run, so in Arabic text it stays in front of the
            // reference.
            item.title = bilingualText(context, "Order", "طلب") + u' ' + attentionLtr(u'#' + orderReferenceOf(o));
            item.subtitle = localizedTimestamp(context, driverPartOf(o).createdAt);
            item.status = attentionOrderStatusChip(context, driverPartOf(o).localizedStatus);
            // The sub-order count takes precedence over the item count: an on-site order with
            // three sub-orders and seven items shows "3 Sub Orders". With neither, the pickup chip
            // moves up to first place.
            if (card.subOrderCount >= 1) {
                item.chips.push_back(attentionCountChip(context, card.subOrderCount, "Sub Orders", "الطلبات الفرعية"));
            } else if (!o.items.empty()) {
                item.chips.push_back(attentionCountChip(context, int(o.items.size()), "Order Items", "عناصر الطلب"));
            }
            if (std::optional<AttentionChip> pickup = attentionPickupChip(context, driverPartOf(o).shipping)) {
                item.chips.push_back(std::move(*pickup));
            }
            item.onTap = [open = open.order, order = *order](QWidget* tapped) {
                if (open) {
                    open(tapped, order);
                }
            };
        } else {
            const SubOrderPtr& sub = card.target;
            // A sub-order is titled by its numeric id, where a whole order uses its reference: id
            // 42 gives "Sub-Order #42".
            item.title = bilingualText(context, "Sub-Order", "طلب فرعي") + u' ' + attentionLtr(u'#' + QString::number(sub->id));
            item.subtitle = localizedTimestamp(context, driverPartOf(*sub).createdAt);
            item.status = attentionOrderStatusChip(context, driverPartOf(*sub).localizedStatus);
            if (!sub->items.empty()) {
                item.chips.push_back(attentionCountChip(context, int(sub->items.size()), "Order Items", "عناصر الطلب"));
            }
            if (std::optional<AttentionChip> pickup = attentionPickupChip(context, driverPartOf(*sub).shipping)) {
                item.chips.push_back(std::move(*pickup));
            }
            // Captured by value, because the name `sub` ends with this round of the loop while the
            // handler lives on in the item.
            item.onTap = [open = open.subOrder, sub](QWidget* tapped) {
                if (open) {
                    open(tapped, sub);
                }
            };
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<AttentionItem> attentionTicketItems(const QWidget* context, const std::vector<Ticket>& tickets,
                                                const AttentionOpeners& open)
{
    const QString language = locale(context);
    std::vector<AttentionItem> items;
    for (const Ticket& ticket : tickets) {
        AttentionItem item;
        item.title = ticket.title;
        // A time that cannot be parsed leaves the subtitle unset, and the card then drops that
        // line.
        if (const std::optional<QDateTime> created = parseLocalTimestamp(ticket.createdAt)) {
            item.subtitle = localizedShortDateTime(context, *created);
        }
        // The colour follows the raw value and the label the language, so a status keeps its hue
        // on an Arabic screen.
        item.status = AttentionChip{.label = ticket.status.labelFor(language),
                                    .color = attentionTicketStatusColor(ticket.status.value),
                                    .shrinks = false};
        item.chips.push_back({.label = ticket.severity.labelFor(language), .color = attentionTicketSeverityColor(ticket.severity.value)});
        // The second place goes to unread comments, else to the category. With two unread comments
        // the card shows the severity and a 2 beside the chat glyph; with none it shows the
        // severity and the category, or the severity alone when the category is empty.
        if (ticket.unreadComments >= 1) {
            item.chips.push_back({.label = attentionLtr(QString::number(ticket.unreadComments)),
                                  .color = colorScheme(context).primary,
                                  .icon = AttentionGlyphs::chat()});
        } else if (!ticket.category.value.isEmpty()) {
            item.chips.push_back({.label = ticket.category.labelFor(language), .color = colorScheme(context).onSurfaceVariantOr()});
        }
        item.actionLabel = attentionViewDetails(context);
        item.onTap = [open = open.ticket, ticket](QWidget* tapped) {
            if (open) {
                open(tapped, ticket);
            }
        };
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace zarvo
