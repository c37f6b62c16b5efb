#pragma once

#include <QMap>
#include <QString>
#include <optional>
#include <vector>

namespace zarvo {

// One extra field of an item, shown on its product card.
struct ItemExtraField {
    QMap<QString, QString> labels; // language code → label, never empty
    QString value; // display text, never empty

    // The fields of an item row's extra-fields text. Never fails: a missing,
    // broken or unexpected text gives fewer fields or none.
    [[nodiscard]] static std::vector<ItemExtraField> decode(const std::optional<QString>& text);
    // The label of the language, else the English one, else the first label
    // that is not blank, else the empty text (untrimmed).
    [[nodiscard]] QString labelFor(const QString& languageCode) const;
    // Whether a value must be shown right-to-left (it holds Hebrew or Arabic
    // script); everything else shows left-to-right.
    [[nodiscard]] static bool isRightToLeft(const QString& value);

    friend bool operator==(const ItemExtraField&, const ItemExtraField&) = default;
};

// A sellable item as the till sees it.
struct PosItemEntity {
    qint64 id = 0;
    QString name; // plain text or a JSON object with "en" and "ar"
    double price = 0; // unit price without VAT; 0 when the catalogue has none
    std::optional<QString> description;
    std::optional<QString> sku;
    std::optional<QString> barcode;
    std::optional<QString> image;
    std::optional<double> taxPercent; // as catalogued; normalised when it becomes a line
    std::optional<double> costPrice;
    bool isActive = true;
    std::optional<qint64> stock;
    std::optional<QString> alertTitle;
    std::optional<QString> alertDescription;
    std::vector<ItemExtraField> extraFields;

    [[nodiscard]] bool hasAlert() const { return alertTitle && !alertTitle->trimmed().isEmpty(); }
    friend bool operator==(const PosItemEntity&, const PosItemEntity&) = default;
    [[nodiscard]] QString toString() const;
};

struct PosCategoryEntity {
    qint64 id = 0;
    QString name;
    std::optional<QString> image;
    std::optional<qint64> parentId;
    bool isActive = true;
    std::vector<PosCategoryEntity> subcategories;

    [[nodiscard]] PosCategoryEntity copyWith(std::vector<PosCategoryEntity> children) const
    {
        PosCategoryEntity copy = *this;
        copy.subcategories = std::move(children);
        return copy;
    }
    // By id and subcategories only.
    friend bool operator==(const PosCategoryEntity& a, const PosCategoryEntity& b)
    {
        return a.id == b.id && a.subcategories == b.subcategories;
    }
};

} // namespace zarvo
