#pragma once

// The catalogue as the order-items editor pages it: items with their
// modifier groups and options, and the category names.

#include "core/error/bilingual_text.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace zarvo {

struct ModifierOption {
    qint64 id = 0;
    BilingualText name;
    std::optional<QString> priceAdjustment; // without VAT
    bool isFree = false;
    qint64 sortOrder = 0;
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
    qint64 sortOrder = 0;
    bool operator==(const ModifierGroup&) const = default;
};

struct CatalogItemEntity {
    qint64 id = 0;
    BilingualText name;
    std::optional<QString> price;
    std::optional<QString> priceInclTax;
    std::optional<double> taxPercent;
    std::optional<bool> hasInclusivePrice;
    std::optional<QString> image;
    std::optional<qint64> quantity; // stock; none when not tracked
    std::optional<QString> calories;
    std::vector<BilingualText> ingredients;
    std::vector<BilingualText> allergens;
    bool requiresModifierSelection = false;
    std::optional<qint64> categoryId;
    BilingualText categoryName;
    std::vector<ModifierGroup> modifierGroups;
    bool operator==(const CatalogItemEntity&) const = default;
};

struct CatalogPage {
    std::vector<CatalogItemEntity> items;
    bool hasMore = false;
    bool operator==(const CatalogPage&) const = default;
};

// Category names by id, in the order the ids first arrived.
struct CatalogCategoryPage {
    std::vector<std::pair<qint64, BilingualText>> categories;
    bool hasMore = false;
    bool operator==(const CatalogCategoryPage&) const = default;
};

} // namespace zarvo
