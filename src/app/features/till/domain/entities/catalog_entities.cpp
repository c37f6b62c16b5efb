/*
 * Turns an item's extra-fields JSON into display text and keeps catalogue lists that can tell
 * cheaply what changed between them. Decoding drops unusable fields one by one. A list holds its
 * items behind a shared pointer to const, with a hash from id to row. A list built from a previous
 * one also notes the changed rows and which list they refer to; changedSince and the equality
 * operator rely on that note, so it is valid against that one list alone.
 */
#include "features/till/domain/entities/catalog_entities.h"

#include <algorithm>

#include "core/helpers/json.h"
#include "core/helpers/json_reader.h"
#include "core/helpers/money/money.h"

#include <QRegularExpression>
#include <QStringList>

namespace zarvo {

namespace {

// Flattens a JSON value to one line, calling itself for nested values and skipping parts that come
// out empty: [1, null, " a "] gives "1, a". The empty text stands for "nothing to show", which
// makes fieldOf drop the field.
QString valueText(const Json& value)
{
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>()).trimmed();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (value.is_array()) {
        QStringList parts;
        for (const Json& element : value) {
            const QString text = valueText(element);
            if (!text.isEmpty()) {
                parts.append(text);
            }
        }
        return parts.join(QStringLiteral(", "));
    }
    if (value.is_object()) {
        // A position is shown as its bare numbers, without keys: {"lat": 24.5, "lng": 46.5} gives
        // "24.5, 46.5", where other objects give "key: value" pairs.
        if (value.contains("lat") && value.contains("lng")) {
            return valueText(value.at("lat")) + QStringLiteral(", ") + valueText(value.at("lng"));
        }
        QStringList parts;
        for (const auto& [key, entry] : value.items()) {
            const QString text = valueText(entry);
            if (!text.isEmpty()) {
                parts.append(QString::fromStdString(key) + QStringLiteral(": ") + text);
            }
        }
        return parts.join(QStringLiteral(", "));
    }
    return QString::fromStdString(value.dump());
}

std::optional<ItemExtraField> fieldOf(const Json& element)
{
    if (!element.is_object()) {
        return std::nullopt;
    }
    if (const auto active = element.find("is_active"); active != element.end()) {
        // Only false or a numeric zero hides a field. A missing flag, null or the text "0" leaves
        // it shown.
        if ((active->is_boolean() && !active->get<bool>()) || (active->is_number() && active->get<double>() == 0)) {
            return std::nullopt;
        }
    }
    ItemExtraField field;
    // A missing value is read as null and so ends as empty text.
    field.value = valueText(element.contains("value") ? element.at("value") : Json());
    if (field.value.isEmpty()) {
        return std::nullopt;
    }
    if (const auto label = element.find("label"); label != element.end() && label->is_object()) {
        for (const auto& [language, text] : label->items()) {
            if (text.is_string()) {
                const QString labelText = QString::fromStdString(text.get<std::string>());
                if (!labelText.trimmed().isEmpty()) {
                    field.labels.insert(QString::fromStdString(language), labelText);
                }
            }
        }
    }
    // A field with no usable label is dropped, which keeps `labels` non-empty in decoded fields.
    if (field.labels.isEmpty()) {
        return std::nullopt;
    }
    return field;
}

} // namespace

std::vector<ItemExtraField> ItemExtraField::decode(const std::optional<QString>& text)
{
    std::vector<ItemExtraField> fields;
    if (!text || text->isEmpty()) {
        return fields;
    }
    const Json parsed = json_reader::parse(text->toStdString());
    // Broken JSON arrives as a discarded value, not as an exception, and gives the same empty
    // result as JSON that is not an array.
    if (parsed.is_discarded() || !parsed.is_array()) {
        return fields;
    }
    for (const Json& element : parsed) {
        if (std::optional<ItemExtraField> field = fieldOf(element)) {
            fields.push_back(std::move(*field));
        }
    }
    return fields;
}

QString ItemExtraField::labelFor(const QString& languageCode) const
{
    for (const QString& language : {languageCode, QStringLiteral("en")}) {
        const QString label = labels.value(language);
        if (!label.trimmed().isEmpty()) {
            return label;
        }
    }
    // QMap iterates in key order, so the fallback is the first language code alphabetically: "fr"
    // before "ur".
    for (const QString& label : labels) {
        if (!label.trimmed().isEmpty()) {
            return label;
        }
    }
    return {};
}

bool ItemExtraField::isRightToLeft(const QString& value)
{
    // One matching character anywhere is enough, so a Latin text with a single Arabic letter
    // counts as right-to-left. Arabic-Indic digits match as well, since they lie in the first
    // range. Being static, the pattern is built once.
    static const QRegularExpression rightToLeft(
        QStringLiteral("[\\x{0590}-\\x{08FF}\\x{FB1D}-\\x{FDFF}\\x{FE70}-\\x{FEFF}]"));
    return rightToLeft.match(value).hasMatch();
}

QString PosItemEntity::toString() const
{
    return QStringLiteral("PosItemEntity(id: %1, price: %2)").arg(id).arg(shortestText(price));
}

PosItemList::PosItemList(std::vector<PosItemEntity> items)
    : m_items(std::make_shared<const std::vector<PosItemEntity>>(std::move(items))), m_rows(rowsOf(*m_items))
{
}

PosItemList::PosItemList(std::vector<PosItemEntity> items, const PosItemList& previous)
    : m_items(std::make_shared<const std::vector<PosItemEntity>>(std::move(items)))
{
    const std::vector<PosItemEntity>& before = previous.items();
    const std::vector<PosItemEntity>& after = *m_items;
    std::vector<int> changed;
    // A default-made previous list has no item vector to follow, even when both lists are empty.
    // The loop stops at the first differing id; with ids 4, 7, 9 on both sides and a new price for
    // 7, `changed` becomes {1}.
    bool sameIds = previous.m_items && before.size() == after.size();
    for (size_t i = 0; sameIds && i < after.size(); ++i) {
        if (before[i].id != after[i].id) {
            sameIds = false;
        } else if (!(before[i] == after[i])) {
            changed.push_back(int(i));
        }
    }
    follow(previous, sameIds, std::move(changed));
}

PosItemList::PosItemList(std::vector<PosItemEntity> items, const PosItemList& previous, const QSet<qint64>& written)
    : m_items(std::make_shared<const std::vector<PosItemEntity>>(std::move(items)))
{
    const std::vector<PosItemEntity>& before = previous.items();
    const std::vector<PosItemEntity>& after = *m_items;
    // Of the same size, with every written item the previous list held
    // still at its place: then nothing was added or left out either, and
    // only those places can differ.
    bool sameIds = previous.m_items && before.size() == after.size();
    // A QSet yields its ids in no fixed order, so the rows gathered here are sorted before they
    // are kept.
    std::vector<int> changed;
    for (auto id = written.cbegin(); sameIds && id != written.cend(); ++id) {
        const int row = previous.rowOf(*id);
        if (row < 0) {
            // An id the previous list lacked has no old row to compare. If it was added, the size
            // or the place of another written item gives that away.
            continue;
        }
        if (after[size_t(row)].id != *id) {
            sameIds = false;
        } else if (!(before[size_t(row)] == after[size_t(row)])) {
            changed.push_back(row);
        }
    }
    // Otherwise the ids differ, which a comparison of every item would find too.
    std::sort(changed.begin(), changed.end());
    follow(previous, sameIds, std::move(changed));
}

void PosItemList::follow(const PosItemList& previous, bool sameIds, std::vector<int> changed)
{
    if (!sameIds) {
        m_rows = rowsOf(*m_items);
        return;
    }
    // With the same ids in the same order the old hash still fits, so it is shared and not
    // rebuilt.
    m_rows = previous.m_rows;
    // Held weakly, so a chain of lists does not keep all the older catalogues in memory.
    m_previous = previous.m_items;
    m_changed = std::make_shared<const std::vector<int>>(std::move(changed));
}

std::shared_ptr<const QHash<qint64, int>> PosItemList::rowsOf(const std::vector<PosItemEntity>& items)
{
    auto rows = std::make_shared<QHash<qint64, int>>();
    rows->reserve(qsizetype(items.size()));
    // Last to first, so an id held twice keeps its first row.
    for (size_t i = items.size(); i-- > 0;) {
        rows->insert(items[i].id, int(i));
    }
    return rows;
}

int PosItemList::rowOf(qint64 itemId) const { return m_rows ? m_rows->value(itemId, -1) : -1; }

const std::vector<PosItemEntity>& PosItemList::items() const
{
    static const std::vector<PosItemEntity> none;
    return m_items ? *m_items : none;
}

std::optional<std::vector<int>> PosItemList::changedSince(const PosItemList& older) const
{
    if (!m_changed || !older.m_items) {
        return std::nullopt;
    }
    // The same list object, not an equal one: only then do the positions hold.
    if (m_previous.owner_before(older.m_items) || older.m_items.owner_before(m_previous)) {
        // owner_before compares the control blocks, not the items. The weak pointer keeps its
        // block from being reused, so a new list placed at a freed address is not taken for the
        // old one.
        return std::nullopt;
    }
    return *m_changed;
}

bool operator==(const PosItemList& a, const PosItemList& b)
{
    if (a.m_items == b.m_items) {
        return true;
    }
    if (a.size() != b.size()) {
        return false;
    }
    // One made to follow the other knows what changed: a whole catalogue is
    // not compared item by item on the UI thread.
    for (const auto& [later, earlier] : {std::pair(&a, &b), std::pair(&b, &a)}) {
        if (const std::optional<std::vector<int>> changed = later->changedSince(*earlier)) {
            // An empty change list proves the two equal and any entry proves them different. Both
            // directions are tried, as either side may be the follower; unrelated lists get the
            // full comparison below.
            return changed->empty();
        }
    }
    return a.items() == b.items();
}

} // namespace zarvo
