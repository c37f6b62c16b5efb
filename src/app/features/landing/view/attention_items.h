#pragma once

// What the attention panel's cards show, built from the three landing feeds:
// one item per task, per order card and per ticket, with its texts, chips
// and the action its tap runs. Texts and colours are resolved for the
// widget the items are built for (its language and theme).

#include "features/orders_delivery/domain/delivery_entities.h"
#include "features/task_management/domain/entities/task_entity.h"
#include "features/tickets/domain/ticket_entities.h"
#include "ui/widgets/icon_helper.h"

#include <QColor>
#include <QString>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

class QWidget;

namespace zarvo {

struct AttentionChip {
    QString label;
    QColor color;
    // Empty: no icon before the label.
    StrokeIcon icon;
    // A dot of the colour before the label (the delivery status chip).
    bool dot = false;
    // Allowed to shrink (its label cut) when the row is short of room.
    bool shrinks = true;
    bool dense = false;
};

struct AttentionItem {
    QString title;
    std::optional<QString> subtitle;
    AttentionChip status;
    // The card shows the first two.
    std::vector<AttentionChip> chips;
    QString actionLabel;
    // Runs with the card that was tapped.
    std::function<void(QWidget* context)> onTap;
};

// One order card of the "Orders" feed: a whole order with the number of
// sub-orders its card counts, or one sub-order of a group.
struct AttentionOrderCard {
    delivery::DeliveryItem target;
    int subOrderCount = 0;
};

// The order cards of a feed's entries, at most five: a whole order gives one
// card, counting the sub-orders of the group under its reference when it is
// an on-site order; a group gives one card per sub-order unless an on-site
// whole order of the list carries its reference.
[[nodiscard]] std::vector<AttentionOrderCard> attentionOrderCards(const delivery::EntryList& entries);

inline constexpr int kAttentionCardLimit = 5;

// What a tap does, per kind of item.
struct AttentionOpeners {
    std::function<void(QWidget* context, const TaskEntity& task)> task;
    std::function<void(QWidget* context, const delivery::OrderPtr& order)> order;
    std::function<void(QWidget* context, const delivery::SubOrderPtr& subOrder)> subOrder;
    std::function<void(QWidget* context, const Ticket& ticket)> ticket;
};

// `lists`: the tasks' dropdown lists (none yet: the raw values are shown).
[[nodiscard]] std::vector<AttentionItem> attentionTaskItems(const QWidget* context, const std::vector<TaskEntity>& tasks,
                                                            const std::optional<DropdownsLists>& lists,
                                                            const AttentionOpeners& open);
[[nodiscard]] std::vector<AttentionItem> attentionOrderItems(const QWidget* context, const delivery::EntryList& entries,
                                                             const AttentionOpeners& open);
[[nodiscard]] std::vector<AttentionItem> attentionTicketItems(const QWidget* context, const std::vector<Ticket>& tickets,
                                                              const AttentionOpeners& open);

} // namespace zarvo
