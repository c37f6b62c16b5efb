/*
 * Builds the inventory filter panel and the bar of active filter chips, both driven by the bloc's
 * filter state. The panel edits a private draft: each change goes through setDraft, which rebuilds
 * the whole content, and the bloc hears of it when apply() sends the draft. The bar keeps no
 * draft; its chips act on the bloc at once, and the state change that follows makes render() draw
 * them anew. Both clear old widgets with deleteLater, since a rebuild can start inside a tap on
 * one of them.
 */
#include "features/inventory/view/inventory_filters.h"

#include "features/inventory/application/inventory_bloc.h"
#include "features/inventory/view/inventory_texts.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_labeled_dropdown.h"
#include "ui/widgets/kit_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zarvo {

namespace {
BilingualText filtersTitle() { return {QStringLiteral("Filters"), QStringLiteral("التصفية")}; }
BilingualText statusText() { return {QStringLiteral("Status"), QStringLiteral("الحالة")}; }
BilingualText allText() { return {QStringLiteral("All"), QStringLiteral("الكل")}; }
BilingualText resetText() { return {QStringLiteral("Reset"), QStringLiteral("إعادة تعيين")}; }
BilingualText applyText() { return {QStringLiteral("Apply filters"), QStringLiteral("تطبيق التصفية")}; }
BilingualText activeFiltersText() { return {QStringLiteral("Active filters"), QStringLiteral("التصفيات المفعلة")}; }
BilingualText clearAllText() { return {QStringLiteral("Clear all"), QStringLiteral("مسح الكل")}; }

QString categoryName(const InventoryCategoryEntity& category, const QString& languageCode)
{
    return category.name.valueFor(languageCode);
}

// "Clear all" beside the chips: as low as a chip, so the row keeps the
// chips' height instead of growing to a form button's.
AppActionButton* clearAllButton(const QString& language, std::function<void()> onTap, QWidget* parent)
{
    auto* button = new AppActionButton({.label = clearAllText().of(language),
                                        .onTap = std::move(onTap),
                                        .primary = false,
                                        .style =
                                            [](const QWidget* context) {
                                                AppButtonStyle style = AppButtonStyles::pill(context, {.primary = false});
                                                style.height = 30;
                                                style.paddingV = 4;
                                                style.paddingH = 12;
                                                style.minWidth = 0;
                                                return style;
                                            }},
                                       parent);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

KitLabel* plainLabel(const QString& text, TextRole role, QWidget* parent)
{
    auto* label = new KitLabel(text, role, {}, parent);
    // Names come from data, so markup in one is shown as typed instead of being read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

QString inventoryStatusLabel(InventoryActiveFilter status, const QString& languageCode)
{
    switch (status) {
    case InventoryActiveFilter::all:
        return allText().of(languageCode);
    case InventoryActiveFilter::active:
        return InventoryTexts::active().of(languageCode);
    // Breaks to the return after the switch, which also serves a value outside the enum, as a cast
    // from int can give one.
    case InventoryActiveFilter::inactive:
        break;
    }
    return InventoryTexts::inactive().of(languageCode);
}

QString inventoryTypeName(const ItemTypeEntity& type, const QString& languageCode)
{
    const QString name = type.name.valueFor(languageCode);
    // A type whose name comes out empty falls back to its raw value, and to an empty string when
    // that is absent too.
    return name.isEmpty() ? type.value.value_or(QString()) : name;
}

// ---- the panel ----

InventoryFilterPanel::InventoryFilterPanel(std::shared_ptr<InventoryBloc> bloc, std::function<void()> close,
                                           QWidget* parent)
    : QWidget(parent), m_bloc(std::move(bloc)), m_close(std::move(close))
{
    setObjectName(QStringLiteral("inventoryFilterPanel"));
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(16, 16, 16, 16);
    m_body->setSpacing(16);
    if (m_bloc) {
        m_draft = m_bloc->state().currentFilter;
        // The holder asks once per session; after a failure, again now.
        m_bloc->loadFilterLists();
        // Connected after loadFilterLists, so a change emitted during that call is not heard here;
        // the rebuild() at the end of the constructor reads the state it left. Changes that arrive
        // while the lists load are skipped, and the draft survives each rebuild since it lives in
        // m_draft.
        connect(m_bloc.get(), &BlocBase::stateChanged, this, [this] {
            if (m_bloc->state().filterLists.kind != InventoryFilterListsState::Kind::loading) {
                rebuild();
            }
        });
    }
    rebuild();
}

InventoryFilterPanel::~InventoryFilterPanel()
{
    if (m_bloc) {
        disconnect(m_bloc.get(), nullptr, this, nullptr);
    }
}

void InventoryFilterPanel::setDraft(InventoryFilter draft)
{
    m_draft = std::move(draft);
    rebuild();
}

// "All" comes first, then one choice per flag in the order listed: a single true gives All and
// Active. Until the lists are loaded, or when they name no status, both are offered.
QList<InventoryActiveFilter> InventoryFilterPanel::statusChoices() const
{
    QList<InventoryActiveFilter> choices{InventoryActiveFilter::all};
    const InventoryFilterListsState& lists = m_bloc ? m_bloc->state().filterLists : InventoryFilterListsState{};
    if (lists.isLoaded() && !lists.lists.itemStatuses.empty()) {
        for (const bool flag : lists.lists.itemStatuses) {
            choices << (flag ? InventoryActiveFilter::active : InventoryActiveFilter::inactive);
        }
        return choices;
    }
    return choices << InventoryActiveFilter::active << InventoryActiveFilter::inactive;
}

void InventoryFilterPanel::toggleType(const ItemTypeEntity& type)
{
    const bool chosen = std::find(m_draft.types.begin(), m_draft.types.end(), type) != m_draft.types.end();
    setDraft(chosen ? m_draft.withoutType(type) : m_draft.withType(type));
}

void InventoryFilterPanel::toggleCategory(const InventoryCategoryEntity& category)
{
    const bool chosen =
        std::find(m_draft.categories.begin(), m_draft.categories.end(), category) != m_draft.categories.end();
    setDraft(chosen ? m_draft.withoutCategory(category) : m_draft.withCategory(category));
}

// Hands the draft to the bloc first and closes last, so no step here depends on the panel after
// m_close has run.
void InventoryFilterPanel::apply()
{
    if (m_bloc) {
        m_bloc->applyFilter(m_draft);
    }
    if (m_close) {
        m_close();
    }
}

// Clears the bloc's filter straight away and closes, dropping the draft unsent. "Clear all" inside
// the panel differs: it empties the draft and leaves the panel open.
void InventoryFilterPanel::reset()
{
    if (m_bloc) {
        m_bloc->clearFilter();
    }
    if (m_close) {
        m_close();
    }
}

QString InventoryFilterPanel::summaryText() const { return m_summary; }

void InventoryFilterPanel::rebuild()
{
    const QString language = zarvo::locale(this);
    if (m_content) {
        // Hidden at once because deleteLater waits for the event loop, and until then the old
        // content would show beside the new. A direct delete would destroy the chip or dropdown
        // whose handler is still running.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(plainLabel(filtersTitle().of(language), TextRole::titleMedium, m_content));

    // Stays empty for an empty draft; with two filters chosen in English it reads "2 active
    // filters".
    m_summary.clear();
    if (!m_draft.isEmpty()) {
        auto* row = new QHBoxLayout;
        m_summary = QString::number(m_draft.count()) + u' ' + activeFiltersText().of(language).toLower();
        row->addWidget(plainLabel(m_summary, TextRole::bodyMedium, m_content), 1);
        row->addWidget(clearAllButton(language, [this] { setDraft(InventoryFilter{}); }, m_content), 0, Qt::AlignVCenter);
        column->addLayout(row);
    }

    QList<AppDropdownOption> statuses;
    for (const InventoryActiveFilter status : statusChoices()) {
        statuses << AppDropdownOption{int(status), inventoryStatusLabel(status, language)};
    }
    column->addWidget(new AppLabeledDropdown({.label = statusText().of(language),
                                              .value = int(m_draft.active),
                                              .items = statuses,
                                              .onChanged =
                                                  [this](const QVariant& value) {
                                                      // An invalid QVariant converts to 0, which would
                                                      // then be taken for whatever status has that value.
                                                      if (value.isValid()) {
                                                          setDraft(m_draft.copyWith(InventoryActiveFilter(value.toInt())));
                                                      }
                                                  }},
                                             m_content));

    const InventoryFilterListsState& lists = m_bloc ? m_bloc->state().filterLists : InventoryFilterListsState{};
    // Serves types and categories alike, so both need operator== and a toggle. `toggle` and
    // `option` are captured by value because a tap comes long after this lambda's arguments are
    // gone; `nameOf` is called right here, so it may hold `language` by reference.
    const auto chipRow = [&](const QString& title, const auto& options, const auto& chosen, const auto& nameOf,
                             const auto& toggle) {
        column->addWidget(plainLabel(title, TextRole::labelLarge, m_content));
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        for (const auto& option : options) {
            const bool selected = std::find(chosen.begin(), chosen.end(), option) != chosen.end();
            row->addWidget(new AppFilterChip({.label = nameOf(option), .selected = selected,
                                              .onTap = [toggle, option] { toggle(option); }},
                                             m_content));
        }
        row->addStretch(1);
        column->addLayout(row);
    };
    // No type or category rows until the lists are there; the state change that brings them
    // triggers another rebuild.
    if (lists.isLoaded()) {
        chipRow(InventoryTexts::type().of(language), lists.lists.itemTypes, m_draft.types,
                [&language](const ItemTypeEntity& t) { return inventoryTypeName(t, language); },
                [this](const ItemTypeEntity& t) { toggleType(t); });
        chipRow(InventoryTexts::category().of(language), lists.lists.itemCategories, m_draft.categories,
                [&language](const InventoryCategoryEntity& c) { return categoryName(c, language); },
                [this](const InventoryCategoryEntity& c) { toggleCategory(c); });
    }
    column->addStretch(1);
    auto* actions = new QHBoxLayout;
    actions->addWidget(
        new AppActionButton({.label = resetText().of(language), .onTap = [this] { reset(); }, .primary = false}, m_content), 1);
    actions->addWidget(new AppActionButton({.label = applyText().of(language), .onTap = [this] { apply(); }}, m_content), 2);
    column->addLayout(actions);
    m_body->addWidget(m_content);
}

// ---- the bar ----

InventoryActiveFiltersBar::InventoryActiveFiltersBar(std::shared_ptr<InventoryBloc> bloc, QWidget* parent)
    : QWidget(parent), m_bloc(std::move(bloc))
{
    setObjectName(QStringLiteral("inventoryActiveFilters"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (m_bloc) {
        connect(m_bloc.get(), &BlocBase::stateChanged, this, &InventoryActiveFiltersBar::render);
    }
    // The chips in the new language.
    watchScopes(this, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            // The filter is unchanged here, so without dropping the flag render() would return
            // early and keep the old language.
            m_rendered = false;
            render();
        }
    });
    render();
}

InventoryActiveFiltersBar::~InventoryActiveFiltersBar()
{
    if (m_bloc) {
        disconnect(m_bloc.get(), nullptr, this, nullptr);
    }
}

void InventoryActiveFiltersBar::removeChip(int index)
{
    // The index follows the chips as drawn: status first if set, then types, then categories. An
    // index out of range is ignored.
    if (index >= 0 && index < int(m_removers.size())) {
        m_removers[std::size_t(index)]();
    }
}

void InventoryActiveFiltersBar::clearAll()
{
    if (m_bloc) {
        m_bloc->clearFilter();
    }
}

void InventoryActiveFiltersBar::render()
{
    if (!m_bloc) {
        return;
    }
    const InventoryFilter filter = m_bloc->state().currentFilter;
    // Skips state changes that leave the filter alone. m_rendered makes the first call go through
    // even when the filter equals the default m_shown, so that an empty bar gets hidden.
    if (m_rendered && filter == m_shown) {
        return;
    }
    m_rendered = true;
    m_shown = filter;
    auto* row = static_cast<QHBoxLayout*>(layout());
    // The layout items can go at once, but the widgets are hidden and deleted later, as render()
    // may be running inside the tap of one of these chips.
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_labels.clear();
    m_removers.clear();
    m_clearAll = nullptr;
    // No filter, no bar: it takes no space at all.
    setVisible(!filter.isEmpty());
    if (filter.isEmpty()) {
        return;
    }
    const QString language = zarvo::locale(this);
    // Removers hold the bloc weakly, so chips waiting for deletion do not keep it alive; if it is
    // gone, a tap does nothing.
    const std::weak_ptr<InventoryBloc> weak = m_bloc;
    // Removing the status chip passes true: when status was the one filter set, the bloc gets
    // clearFilter instead of an empty filter. Types and categories pass false and go through
    // applyFilter even when nothing is left.
    const auto applyOrClear = [weak](const InventoryFilter& next, bool clearWhenEmpty) {
        if (const auto bloc = weak.lock()) {
            if (clearWhenEmpty && next.isEmpty()) {
                bloc->clearFilter();
            } else {
                bloc->applyFilter(next);
            }
        }
    };
    // The label and chips wrap in runs on a narrow window; "Clear all" stays
    // on the first run's line at the end side.
    auto* chips = new QWidget(this);
    auto* runs = new WrapLayout(4, 4, WrapLayout::Align::start, chips);
    runs->setContentsMargins(0, 0, 0, 0);
    runs->addWidget(plainLabel(activeFiltersText().of(language), TextRole::labelLarge, chips));
    // Label, remover and chip are added together, so position i means the same filter in m_labels,
    // m_removers and the row.
    const auto addChip = [&](const QString& label, std::function<void()> remove) {
        m_labels << label;
        m_removers.push_back(remove);
        runs->addWidget(new AppRemovableChip(label, remove, {}, chips));
    };
    if (filter.active != InventoryActiveFilter::all) {
        // Each remover works from a copy of the filter as drawn; a changed filter redraws the
        // chips, which gives them new copies.
        addChip(statusText().of(language) + QStringLiteral(": ") + inventoryStatusLabel(filter.active, language),
                [applyOrClear, filter] { applyOrClear(filter.cleared(InventoryFilterSlot::active), true); });
    }
    for (const ItemTypeEntity& type : filter.types) {
        addChip(InventoryTexts::type().of(language) + QStringLiteral(": ") + inventoryTypeName(type, language),
                [applyOrClear, filter, type] { applyOrClear(filter.withoutType(type), false); });
    }
    for (const InventoryCategoryEntity& category : filter.categories) {
        addChip(InventoryTexts::category().of(language) + QStringLiteral(": ") + categoryName(category, language),
                [applyOrClear, filter, category] { applyOrClear(filter.withoutCategory(category), false); });
    }
    row->addWidget(chips, 1);
    // With one filter its own chip already clears it, so the button appears from two up.
    if (filter.count() > 1) {
        // In a box of its own, so the next rebuild takes it away with the row.
        auto* endBox = new QWidget(this);
        m_clearAll = clearAllButton(language, [this] { clearAll(); }, endBox);
        // Centred on the first line: the taller of the two moves down by
        // half the difference (hung from the top, the button sat lower).
        int lineHeight = 0;
        for (int i = 0; i < runs->count(); ++i) {
            if (QWidget* item = runs->itemAt(i)->widget()) {
                lineHeight = std::max(lineHeight, item->sizeHint().height());
            }
        }
        const int buttonHeight = m_clearAll->sizeHint().height();
        runs->setContentsMargins(0, std::max(0, (buttonHeight - lineHeight) / 2), 0, 0);
        auto* end = new QVBoxLayout(endBox);
        end->setContentsMargins(0, std::max(0, (lineHeight - buttonHeight) / 2), 0, 0);
        end->addWidget(m_clearAll);
        // Keeps the button level with the first run when the chips wrap to several.
        end->addStretch(1);
        row->addWidget(endBox);
    }
}

} // namespace zarvo
