/*
 * Turns a menu group kind into its qualified name and holds the set of all kinds; a new kind has
 * to be added to both.
 */
#include "ui/widgets/settings/more_entries.h"

namespace zarvo {

QString toString(MoreGroupKind kind)
{
    switch (kind) {
    case MoreGroupKind::preferences:
        return QStringLiteral("MoreGroupKind.preferences");
    case MoreGroupKind::workspace:
        return QStringLiteral("MoreGroupKind.workspace");
    case MoreGroupKind::system:
        return QStringLiteral("MoreGroupKind.system");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

const MoreGroupKinds& kAllMoreGroups()
{
    // Built once, so the returned reference stays valid.
    static const MoreGroupKinds all{MoreGroupKind::preferences, MoreGroupKind::workspace, MoreGroupKind::system};
    return all;
}

} // namespace zarvo
