/*
 * Reads the fields that the alternatives of a scan action share, whichever one it holds, and
 * writes a card's shape as one line of text.
 */
#include "features/employee_scanner/domain/scan_entry.h"

namespace zarvo {

const L10nText& labelOf(const ScanAction& action)
{
    // The spelled-out return type keeps this a reference into `action`; a deduced one would copy
    // the label and leave the caller a dangling reference.
    return std::visit([](const auto& a) -> const L10nText& { return a.label; }, action);
}

ScanActionStyle styleOf(const ScanAction& action)
{
    return std::visit([](const auto& a) { return a.style; }, action);
}

const std::optional<QString>& webUrlOf(const ScanAction& action)
{
    return std::visit([](const auto& a) -> const std::optional<QString>& { return a.webUrl; }, action);
}

QString ScanEntry::toString() const
{
    return QStringLiteral("ScanEntry(version: %1, type: %2, id: %3, blocks: %4, actions: %5)")
        .arg(version)
        .arg(type, id ? QString::number(*id) : QStringLiteral("null"))
        .arg(blocks.size())
        .arg(actions.size());
}

} // namespace zarvo
