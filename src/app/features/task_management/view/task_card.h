#pragma once

// One task as the task lists show it, painted by the list's delegate so a
// list of ten thousand scrolls without a widget per row:
//
//   ┌─ card (radius 12, 16 inside) ─────────────────────────────┐
//   │ [tile 40]  #id                       [priority] [status]   │
//   │            📅 date line                                    │
//   │ Name, bold, two lines at most                         12↕  │
//   │ description, one line                                 12↕  │
//   │ (avatar 28) Assign to / name       (not on "My Tasks") 12↕ │
//   │ [⏱ Pending Action                ↗]  (my approval to give)  │
//   └────────────────────────────────────────────────────────────┘

#include "features/task_management/domain/entities/task_entity.h"

#include <QDateTime>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

namespace zarvo {

struct TaskCardInput {
    const TaskEntity* task = nullptr;
    // The card stands in the assigned tab.
    bool isAssigned = false;
    bool selected = false;
    bool hovered = false;
    // Dropdown lists for the chips' labels; none while not loaded.
    const DropdownsLists* lists = nullptr;
    QDateTime now;
};

struct TaskCard {
    static constexpr double kGap = 8;

    // The card's height at `width`, the gap below it included.
    [[nodiscard]] static int height(const QWidget* context, const TaskCardInput& input, int width);
    static void paint(QPainter& painter, const QWidget* context, const QRectF& row, const TaskCardInput& input);
    // The pending-action tile inside a card painted in `row`; empty when the
    // card shows none.
    [[nodiscard]] static QRectF pendingTile(const QWidget* context, const QRectF& row, const TaskCardInput& input);
    // What a screen reader says of the card: number, name, status and the date line.
    [[nodiscard]] static QString spokenText(const QWidget* context, const TaskCardInput& input);

    // The chips' texts and the date line, as painted.
    [[nodiscard]] static QString statusLabel(const QWidget* context, const TaskEntity& task, const DropdownsLists* lists);
    [[nodiscard]] static QString priorityLabel(const QWidget* context, const TaskEntity& task, const DropdownsLists* lists);
    [[nodiscard]] static bool showsPriority(const TaskEntity& task);
    [[nodiscard]] static bool showsPendingAction(const TaskCardInput& input);
    [[nodiscard]] static QString dateLine(const QWidget* context, const TaskEntity& task, const QDateTime& now);
    // The date line's colour: the urgency's while due soon, else the outline.
    [[nodiscard]] static QColor dateColor(const QWidget* context, const TaskEntity& task, const QDateTime& now);
};

} // namespace zarvo
