#pragma once

// The till's menu, opened from the cashier pill: who is at the till, the
// page's groups of entries, then the shared preferences (language, theme).

#include "ui/widgets/settings/more_entries.h"

#include <QList>
#include <functional>

#include <qcoro/qcorotask.h>

class QWidget;

namespace zarvo {

class ModalRoute;

struct PosShellMenu {
    // Opens the menu as a side sheet over `context`; its route. The identity
    // and groups are asked for again whenever the language or theme changes
    // while the menu is open (its own language toggle does that), so every
    // entry is worded in the language shown.
    static ModalRoute* open(QWidget* context, std::function<MoreMenuIdentity()> identity,
                            std::function<QList<MoreEntryGroup>()> groups);
    // The menu's contents alone, as the side sheet holds them.
    [[nodiscard]] static QWidget* body(std::function<MoreMenuIdentity()> identity,
                                       std::function<QList<MoreEntryGroup>()> groups);
    // Closes the menu that holds `inside` (an entry's own action does this
    // first when it leaves the menu).
    static bool close(QWidget* inside);
};

} // namespace zarvo
