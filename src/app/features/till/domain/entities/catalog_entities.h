#pragma once

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <memory>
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

// A list of items made once per change of the catalogue and then shared,
// never copied, by the catalogue's holder, its pane and the pane's model: a
// whole catalogue is too big to copy on the UI thread. Two lists are equal
// when they hold equal items in the same order.
class PosItemList {
public:
    PosItemList() = default;
    explicit PosItemList(std::vector<PosItemEntity> items);
    // A list that follows `previous`: when both hold the same ids in the same
    // order, the positions whose item changed are kept, so a view can repaint
    // those rows only.
    PosItemList(std::vector<PosItemEntity> items, const PosItemList& previous);
    // The same, for `items` made of `previous` with only the items of
    // `written` replaced, added or left out (in place, the others in their
    // order): only those are compared. When that cannot be told, as above.
    PosItemList(std::vector<PosItemEntity> items, const PosItemList& previous, const QSet<qint64>& written);

    [[nodiscard]] int size() const { return m_items ? int(m_items->size()) : 0; }
    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] const PosItemEntity& operator[](int index) const { return (*m_items)[size_t(index)]; }
    [[nodiscard]] const std::vector<PosItemEntity>& items() const;
    [[nodiscard]] std::vector<PosItemEntity>::const_iterator begin() const { return items().begin(); }
    [[nodiscard]] std::vector<PosItemEntity>::const_iterator end() const { return items().end(); }

    // The position of an item (its first, should the list hold it twice);
    // -1 for none. A hash made with the list, so a whole catalogue's rows
    // are found without a scan; a list following another with the same ids
    // shares that one's.
    [[nodiscard]] int rowOf(qint64 itemId) const;

    // The positions that changed since `older`, when this list was made to
    // follow exactly that list with the same ids in the same order; none
    // otherwise (the rows must be taken afresh).
    [[nodiscard]] std::optional<std::vector<int>> changedSince(const PosItemList& older) const;

    friend bool operator==(const PosItemList& a, const PosItemList& b);

private:
    static std::shared_ptr<const QHash<qint64, int>> rowsOf(const std::vector<PosItemEntity>& items);
    // Follows `previous` when both hold the same ids in the same order, with
    // the `changed` positions; otherwise takes the rows afresh.
    void follow(const PosItemList& previous, bool sameIds, std::vector<int> changed);

    std::shared_ptr<const std::vector<PosItemEntity>> m_items;
    std::shared_ptr<const QHash<qint64, int>> m_rows;
    std::weak_ptr<const std::vector<PosItemEntity>> m_previous;
    std::shared_ptr<const std::vector<int>> m_changed;
};

} // namespace zarvo
