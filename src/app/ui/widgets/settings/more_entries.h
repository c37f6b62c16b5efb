#pragma once

// The configuration of the settings (More) menu: one row, one titled card,
// the header identity and the three shared cards. The menu itself belongs to
// the landing feature; pages hand their own cards to it through the bars.

#include "ui/widgets/icon_helper.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

enum class MoreGroupKind { preferences, workspace, system };
[[nodiscard]] QString toString(MoreGroupKind kind);
using MoreGroupKinds = QSet<MoreGroupKind>;
[[nodiscard]] const MoreGroupKinds& kAllMoreGroups();

// One row: navigational (onTap, with actionLabel for the wide button) or
// inline (trailing), never both.
struct MoreEntry {
    QString label;
    std::function<void()> onTap{};
    StrokeIcon icon{};
    std::optional<QString> subtitle{};
    int labelMaxLines = 1;
    std::optional<QString> actionLabel{};
    QWidget* trailing = nullptr;
    bool destructive = false;
    std::optional<QString> valueSuffix{};
};

// One titled card.
struct MoreEntryGroup {
    QString title{};
    QList<MoreEntry> entries{};
    bool hideTitleInList = false;
};

// Who the menu's header names; each field falls back to the session.
struct MoreMenuIdentity {
    std::optional<QString> name{};
    std::optional<QString> role{};
    std::optional<StrokeIcon> icon{};
};

} // namespace zarvo
