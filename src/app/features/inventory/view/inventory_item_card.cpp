/*
 * Builds a stock card out of labels and a thumbnail, and a list whose rows are drawn from images
 * of such cards. setItems() puts the items in the paged model and empties m_cards and m_shots,
 * both keyed by item id. When a row is painted, cardFor() finds or builds its hidden card, the
 * card is grabbed into m_shots and the image is drawn. A row's image therefore stays as it is
 * until the next setItems() or a change of the row's width.
 */
#include "features/inventory/view/inventory_item_card.h"

#include "features/inventory/view/inventory_scan_widgets.h"
#include "features/inventory/view/inventory_table.h"
#include "features/inventory/view/inventory_texts.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/dynamic_theme.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zarvo {

namespace {

// Stock in hand has no colour of its own: it leaves the switch and takes the primary colour, as a
// level without a case would.
QColor levelColor(const QWidget* context, InventoryStockLevel level)
{
    switch (level) {
    case InventoryStockLevel::outOfStock:
        return colorScheme(context).error;
    case InventoryStockLevel::low:
        return colors(context).warning;
    case InventoryStockLevel::inStock:
        break;
    }
    return colorScheme(context).primary;
}

} // namespace

InventoryItemCard::InventoryItemCard(const InventoryItemEntity& item, QWidget* parent) : QWidget(parent), m_item(item)
{
    setObjectName(QStringLiteral("inventoryItemCard"));
    // 92 less the margins of 12 above and below leaves 68, enough for the 64 thumbnail.
    setFixedHeight(kHeight);
    // Read once, here: the name and description keep this language, so a change of language needs
    // new cards.
    const QString language = zarvo::locale(this);
    const KitLabel::ColorOf muted = [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new ImageThumb({.imageUrl = item.image.value_or(QString()),
                                   .index = QString::number(item.itemId),
                                   .width = 64,
                                   .height = 64,
                                   .radius = 8},
                                  this),
                   0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    m_name = new KitLabel(item.name.valueFor(language), TextRole::titleSmall, {}, this);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setElided(true);
    m_name->setMinimumWidth(40);
    names->addWidget(m_name);
    // A missing or blank description gets no label, so the name stands alone.
    const QString description = item.description ? item.description->valueFor(language) : QString();
    if (!description.trimmed().isEmpty()) {
        auto* text = new KitLabel(description, TextRole::bodySmall, muted, this);
        text->setTextFormat(Qt::PlainText);
        text->setElided(true);
        text->setMinimumWidth(40);
        names->addWidget(text);
    }
    top->addLayout(names, 1);
    // The card's threshold is always the default one (5), whatever the
    // item's own minimum: the table shows that one.
    const qint64 quantity = item.quantity.value_or(0);
    // An absent quantity counts as 0, both for the level and for the number shown.
    const InventoryStockLevel level = inventoryStockLevel(quantity, std::nullopt);
    m_stock = new KitLabel(inventoryText(this, inventoryStockLevelText(level)) + QStringLiteral(" · ") +
                               inventoryLtrIsolate(QString::number(quantity)),
                           TextRole::labelSmall, [level](const QWidget* w) { return levelColor(w, level); }, this);
    m_stock->setObjectName(QStringLiteral("inventoryItemStock"));
    m_stock->setTextFormat(Qt::PlainText);
    top->addWidget(m_stock, 0, Qt::AlignTop);
    column->addLayout(top);
    column->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    auto* codes = new QHBoxLayout;
    codes->setSpacing(8);
    // SKU first, then barcode. A missing or blank code adds no chip, so m_identifiers holds none,
    // one or two labels, and the first may be the barcode.
    for (const std::optional<QString>& code : {item.sku, item.barcode}) {
        const QString value = code.value_or(QString()).trimmed();
        if (value.isEmpty()) {
            continue;
        }
        auto* chip = new KitLabel(inventoryLtrIsolate(value), TextRole::bodySmall, muted, this);
        chip->setTextFormat(Qt::PlainText);
        chip->setStandsAtReadingStart(true);
        chip->setElided(true);
        chip->setMinimumWidth(30);
        // Starts from the chip's own font, so its size is kept; the style hint guides Qt towards a
        // fixed-width font where no family named monospace exists.
        QFont mono = chip->font();
        mono.setStyleHint(QFont::Monospace);
        mono.setFamily(QStringLiteral("monospace"));
        chip->setFont(mono);
        codes->addWidget(chip);
        m_identifiers << chip;
    }
    codes->addStretch(1);
    bottom->addLayout(codes, 1);
    bottom->addWidget(new SarPrice({.amount = item.priceInclVat.text(),
                                    .style = textTheme(this)[TextRole::labelLarge].withWeight(600)},
                                   this),
                      0, Qt::AlignVCenter);
    column->addLayout(bottom);
    row->addLayout(column, 1);
    // Has to stay after the labels are built, since nameText() and stockText() read m_name and
    // m_stock.
    setAccessibleName(nameText() + QStringLiteral(", ") + stockText());
}

QString InventoryItemCard::nameText() const { return m_name->fullText(); }

QString InventoryItemCard::stockText() const { return m_stock->fullText(); }

QStringList InventoryItemCard::identifierTexts() const
{
    QStringList texts;
    for (const KitLabel* chip : m_identifiers) {
        texts << chip->fullText();
    }
    return texts;
}

// A 1 px line is centred on its path, hence the inset of half a pixel: at a width of 300 the path
// runs from 0.5 to 299.5 and the line fills whole pixels at both edges. Without it half the line
// would be cut off.
void InventoryItemCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = colorScheme(this);
    painter.setPen(QPen(scheme.outlineVariant, 1));
    painter.setBrush(scheme.surfaceContainerLowOr());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// ---- the list ----

namespace {
// Belongs to the row, not to the card: a row is 92 + 4 = 96 high and the image is drawn from its
// top, which leaves 4 clear below.
constexpr int kGap = 4;
} // namespace

InvetoryView::InvetoryView(std::function<void()> onLoadMore, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inventoryCompactList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    AppPagedRowPainter painter;
    painter.height = [](const std::any&, int, int) { return InventoryItemCard::kHeight + kGap; };
    painter.paint = [this](QPainter* p, const QStyleOptionViewItem& option, const std::any&, int index) {
        InventoryItemCard* card = cardFor(index);
        if (!card) {
            return;
        }
        // An image fits one width. When the rows go from 300 to 500 wide, the card is kept and
        // resized but its image is dropped, so the lookup below misses and a new one is taken.
        if (card->width() != option.rect.width()) {
            card->resize(option.rect.width(), InventoryItemCard::kHeight);
            m_shots.erase(card->item().itemId);
        }
        // Drawn once into a picture of its own (the card is never shown),
        // then painted from it.
        auto shot = m_shots.find(card->item().itemId);
        if (shot == m_shots.end()) {
            // A widget that was never shown may still lack its style and its layout, so both are
            // settled before the grab.
            card->ensurePolished();
            card->layout()->activate();
            shot = m_shots.emplace(card->item().itemId, card->grab()).first;
        }
        p->save();
        // The dimming of an inactive item is applied here and is not part of the image; save() and
        // restore() keep it from the rows painted next.
        p->setOpacity(card->opacity());
        p->drawPixmap(option.rect.topLeft(), shot->second);
        p->restore();
    };
    // What a screen reader says of a row: the item's name in the list's language.
    painter.text = [this](const std::any& row) {
        const auto* item = std::any_cast<InventoryItemEntity>(&row);
        return item ? item->name.valueFor(zarvo::locale(this)) : QString();
    };
    // The painter's callbacks reach the model through m_view, which is null until this constructor
    // returns, so they must not run before then.
    m_view = new AppPagedListView(std::move(painter), this);
    m_view->setOnLoadMore(std::move(onLoadMore));
    m_view->pagedModel()->setKeyOf([](const std::any& row) {
        const auto* item = std::any_cast<InventoryItemEntity>(&row);
        return item ? QString::number(item->itemId) : QString();
    });
    column->addWidget(m_view);
}

// Replaces all the rows: `items` is the whole list to show, not just the page that came last.
void InvetoryView::setItems(const std::vector<InventoryItemEntity>& items, bool hasMore, bool isLoadingMore)
{
    // Cards are built again for what the rows now say, in the language now.
    for (auto& [id, card] : m_cards) {
        // Deletion waits for the event loop, but the card leaves the map at once. A pointer got
        // from cardFor() must not be kept past this call.
        card->deleteLater();
    }
    m_cards.clear();
    m_shots.clear();
    std::vector<std::any> rows;
    rows.reserve(items.size());
    for (const InventoryItemEntity& item : items) {
        rows.emplace_back(item);
    }
    const bool appended = false;
    m_view->pagedModel()->setRows(std::move(rows), appended);
    m_view->setPaging(isLoadingMore, hasMore, false);
    // Laid out now, not on the view's next turn, so the rows stand at once.
    m_view->doItemsLayout();
    m_view->viewport()->update();
}

int InvetoryView::rows() const { return m_view->pagedModel()->rows(); }

bool InvetoryView::endsInProgress() const { return m_view->pagedModel()->footer() == PagedFooter::spinner; }

// Null for a row out of range or one that holds no item. Cards go by item id, so ids must be
// unique in the list: two rows with the same id would share the card built first.
InventoryItemCard* InvetoryView::cardFor(int row) const
{
    if (row < 0 || row >= rows()) {
        return nullptr;
    }
    const auto* item = std::any_cast<InventoryItemEntity>(&m_view->pagedModel()->row(row));
    if (!item) {
        return nullptr;
    }
    auto found = m_cards.find(item->itemId);
    if (found == m_cards.end()) {
        // Hidden, in the list's language and theme, only painted from.
        auto* card = new InventoryItemCard(*item, const_cast<InvetoryView*>(this));
        // Without an explicit hide() Qt would show the card together with its parent, on top of
        // the list.
        card->hide();
        found = m_cards.emplace(item->itemId, card).first;
    }
    return found->second;
}

} // namespace zarvo
