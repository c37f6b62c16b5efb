#pragma once

// The catalogue as the order-items editor pages it: items with their
// modifier groups and options.

#include "core/error/bilingual_text.h"

#include <QString>
#include <optional>
#include <vector>

namespace zarvo {

struct ModifierOption {
    qint64 id = 0;
    BilingualText name;
    std::optional<QString> priceAdjustment; // without VAT
    bool isFree = false;
    bool operator==(const ModifierOption&) const = default;
};

struct ModifierGroup {
    qint64 id = 0;
    BilingualText name;
    QString kind = QStringLiteral("choice"); // "choice", "add" or "remove"
    int minSelections = 0;
    int maxSelections = 0; // 0: no limit
    bool single = false;
    std::vector<ModifierOption> options;
    bool operator==(const ModifierGroup&) const = default;
};

struct CatalogItemEntity {
    qint64 id = 0;
    BilingualText name;
    std::optional<QString> price;
    std::optional<QString> priceInclTax;
    std::optional<double> taxPercent;
    std::optional<bool> hasInclusivePrice;
    std::optional<qint64> quantity; // stock; none when not tracked
    bool requiresModifierSelection = false;
    std::vector<ModifierGroup> modifierGroups;
    bool operator==(const CatalogItemEntity&) const = default;
};

} // namespace zarvo
