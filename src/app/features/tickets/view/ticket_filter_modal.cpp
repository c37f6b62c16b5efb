/*
 * Shows a sheet for choosing ticket statuses, severities and types, and sends the result to the
 * bloc as a filter. The page edits its own copy of the filter plus two sets, type ids and typeless
 * categories, so chip taps reach the list when Apply is pressed. load fetches the metadata and has
 * the section rebuilt as chips or as an error; refreshSelection then marks the chips from the held
 * state. Categories are opened into types after the first arrival and folded back in result. Reset
 * sends an empty filter at once and leaves the sheet open.
 */
#include "features/tickets/view/ticket_filter_modal.h"

#include "core/helpers/async.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/view/tickets_page.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/zarvo_banner.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zarvo {

namespace E = TicketChatEvents;

namespace {
constexpr int kChipGap = 8;
constexpr int kSectionGap = 16;
constexpr int kFooterGap = 26;
constexpr int kFooterButtonsGap = 12;

// Plain text keeps metadata names literal: angle brackets in a category name are drawn, not read
// as rich text.
KitLabel* sectionLabel(const QString& text, TextRole role = TextRole::titleSmall)
{
    auto* label = new KitLabel(text, role);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A run of chips that wraps onto further lines, in reading order.
QWidget* chipRun(QWidget*& host)
{
    host = new QWidget;
    new WrapLayout(kChipGap, kChipGap, WrapLayout::Align::start, host);
    // Its height follows its width; left to itself the run would claim the
    // height of one chip a line as its minimum and make the sheet scroll.
    host->setMinimumSize(1, 1);
    return host;
}

AppFilterChip* addChip(QWidget* run, const QString& label, bool selected, std::function<void()> onTap)
{
    auto* chip = new AppFilterChip(AppFilterChip::Args{.label = label, .selected = selected, .onTap = std::move(onTap)}, run);
    chip->setAccessibleName(label);
    run->layout()->addWidget(chip);
    return chip;
}
} // namespace

// The filter is read through m_deps because deps has been moved from by then; this needs m_deps
// declared ahead of m_filter in the class.
TicketFilterPage::TicketFilterPage(Deps deps, QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps)), m_filter(m_deps.bloc->filter())
{
    // The same name in both languages.
    setAccessibleName(QStringLiteral("Ticket filters"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The sections scroll; the footer stays under them.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useKitScrollBars(scroll);
    auto* inner = new QWidget;
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, 0, 0, 0);
    m_section = new QWidget(inner);
    auto* sectionColumn = new QVBoxLayout(m_section);
    sectionColumn->setContentsMargins(0, 0, 0, 0);
    sectionColumn->setSpacing(kSectionGap);
    innerColumn->addWidget(m_section);
    innerColumn->addStretch();
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);
    column->addSpacing(kFooterGap);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(kFooterButtonsGap);
    m_reset = new AppActionButton(AppActionButton::Args{
        .label = bilingualText(this, "Reset", "إعادة تعيين"), .onTap = [this] { reset(); }, .primary = false});
    m_apply = new AppActionButton(AppActionButton::Args{.label = bilingualText(this, "Apply", "تطبيق"), .onTap = [this] { apply(); }});
    footer->addWidget(m_reset, 1);
    footer->addWidget(m_apply, 1);
    column->addLayout(footer);

    // Built before the sheet places it: the words follow the language
    // around it once it stands there (and whenever it changes).
    onScopesChanged(this, [this] {
        m_reset->setLabel(bilingualText(this, "Reset", "إعادة تعيين"));
        m_apply->setLabel(bilingualText(this, "Apply", "تطبيق"));
        // Redraws the present state in the new language. Testing m_fields covers a page without a
        // metadata source, where load shows the failure but leaves m_failed alone. Ticks survive
        // because they live in the filter and the sets, not in the chips.
        if (m_loading) {
            showPending();
        } else if (m_failed || !m_fields) {
            showFailed();
        } else {
            showFields();
        }
    });
    // Comes last because load draws into m_section before its first wait.
    fireAndForget(load());
}

TicketFilterPage::~TicketFilterPage() = default;

QCoro::Task<void> TicketFilterPage::load()
{
    const std::shared_ptr<TicketMetadataSource> metadata = m_deps.metadata;
    // Numbers the request. If request 1 is pending when another raises the count to 2, request 1
    // sees 1 != 2 on its return and leaves the section and m_loading to request 2.
    const int generation = ++m_generation;
    m_loading = true;
    showPending();
    if (!metadata) {
        m_loading = false;
        showFailed();
        co_return;
    }
    std::optional<TicketFieldsResponse> fields;
    try {
        fields = co_await guardedBy(this, metadata->getFieldsData());
    } catch (const HandlerCanceled&) {
        // Rethrown so that a cancelled load neither counts as a failed one nor runs on to the
        // members used below.
        throw;
    } catch (const std::exception&) {
        logger().info(QStringLiteral("ticket metadata is not available for the filter"));
    }
    if (generation != m_generation) {
        co_return; // a Re-try asked again meanwhile
    }
    m_loading = false;
    // A failed reload keeps the earlier m_fields, so the scope callback needs this flag to go on
    // showing the error.
    m_failed = !fields;
    if (!fields) {
        showFailed();
        co_return;
    }
    m_fields = std::move(fields);
    // The list's categories are opened into their types once per opening,
    // at the first arrival; later rebuilds keep what the user ticked.
    if (!m_typeIds) {
        // If Reset was pressed before the metadata arrived, m_typeIds is already set and this step
        // is skipped, so the cleared selection stands.
        TypeSelection selection = expandTypeSelection(m_filter, m_fields->categories);
        m_typeIds = std::move(selection.typeIds);
        m_typeless = std::move(selection.typelessCategories);
    }
    showFields();
}

void TicketFilterPage::reload()
{
    if (m_deps.metadata) {
        m_deps.metadata->resetFieldsData();
    }
    fireAndForget(load());
}

void TicketFilterPage::clearSection()
{
    // These maps and pointers do not own the widgets deleted below; emptying them keeps
    // refreshSelection and the chip lookups from reaching a deleted one.
    m_statusChips.clear();
    m_severityChips.clear();
    m_typeChips.clear();
    m_categoryChips.clear();
    m_groupButtons.clear();
    m_error = nullptr;
    m_retry = nullptr;
    QLayout* column = m_section->layout();
    // Taking item 0 moves the others down, so the loop runs until null. A layout item does not
    // delete its widget, hence two deletes; a section's chips go with their box.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void TicketFilterPage::showPending()
{
    clearSection();
    auto* spinner = new AppSpinner(AppSpinner::Args{.size = 20});
    m_section->layout()->addWidget(spinner);
    static_cast<QVBoxLayout*>(m_section->layout())->setAlignment(spinner, Qt::AlignHCenter);
}

void TicketFilterPage::showFailed()
{
    clearSection();
    m_retry = new AppTextLink(AppTextLink::Args{.label = bilingualText(this, "Re-try", "إعادة المحاولة"), .onTap = [this] { reload(); }});
    m_retry->setAccessibleName(bilingualText(this, "Re-try", "إعادة المحاولة"));
    m_error = new ZarvoErrorBanner(bilingualText(this, "Something went wrong!", "حدث خطأ ما !"), m_retry);
    m_section->layout()->addWidget(m_error);
}

// Needs m_fields to be set, which both callers make sure of. Chips are created unselected and the
// closing refreshSelection marks them, so selection is decided in one place.
void TicketFilterPage::showFields()
{
    clearSection();
    const QString lang = zarvo::locale(this);
    auto* column = static_cast<QVBoxLayout*>(m_section->layout());
    const auto section = [column](const QString& title, QWidget* body) {
        auto* box = new QWidget;
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(kChipGap);
        boxColumn->addWidget(sectionLabel(title));
        boxColumn->addWidget(body);
        column->addWidget(box);
    };

    QWidget* statuses = nullptr;
    chipRun(statuses);
    for (const TicketOptionResponse& status : m_fields->statuses) {
        // Copied for the callback, which outlives the loop variable. The value, not the translated
        // label, is the key for the chip and the filter.
        const QString value = status.value;
        m_statusChips[value] = addChip(statuses, status.labelFor(lang), false, [this, value] {
            m_filter = m_filter.toggleStatus(value);
            refreshSelection();
        });
    }
    section(bilingualText(this, "Ticket Status", "حالة التذكرة"), statuses);

    QWidget* severities = nullptr;
    chipRun(severities);
    for (const TicketOptionResponse& severity : m_fields->severities) {
        const QString value = severity.value;
        m_severityChips[value] = addChip(severities, severity.labelFor(lang), false, [this, value] {
            m_filter = m_filter.toggleSeverity(value);
            refreshSelection();
        });
    }
    section(bilingualText(this, "  Priority", "درجة الأهمية"), severities);

    if (!m_fields->categories.empty()) {
        auto* types = new QWidget;
        auto* typesColumn = new QVBoxLayout(types);
        typesColumn->setContentsMargins(0, 0, 0, 0);
        typesColumn->setSpacing(kChipGap);
        // Categories without types share one run of chips; each category
        // with types is a group of its own under a heading.
        QWidget* typelessRun = nullptr;
        for (const TicketCategoryResponse& category : m_fields->categories) {
            const QString value = category.value;
            if (category.types.empty()) {
                // A run is opened when needed and ended by the next group. For typeless A, typed
                // B, typeless C this gives a run with A, B's group, then a new run with C, which
                // keeps the metadata's order.
                if (!typelessRun) {
                    typesColumn->addWidget(chipRun(typelessRun));
                }
                m_categoryChips[value] = addChip(typelessRun, category.labelFor(lang), false, [this, value] { toggleTypeless(value); });
                continue;
            }
            typelessRun = nullptr;
            auto* head = new QHBoxLayout;
            head->setContentsMargins(0, 0, 0, 0);
            head->addWidget(sectionLabel(category.labelFor(lang), TextRole::labelLarge), 1);
            // The category is captured as a copy, so the tap handler has its type list without
            // pointing into m_fields.
            auto* all = new AppTextLink(AppTextLink::Args{.label = bilingualText(this, "All", "الكل"), .onTap = [this, category] { setGroup(category); }});
            head->addWidget(all);
            m_groupButtons[value] = all;
            typesColumn->addLayout(head);
            QWidget* run = nullptr;
            typesColumn->addWidget(chipRun(run));
            for (const TicketTypeResponse& type : category.types) {
                const qint64 id = type.id;
                m_typeChips[id] = addChip(run, type.name, false, [this, id] { toggleType(id); });
            }
        }
        section(bilingualText(this, " Type", " النوع"), types);
    }
    refreshSelection();
}

// Can also run while the section is pending or failed, as when Reset is pressed early: the chip
// maps are empty then and the loops do nothing.
void TicketFilterPage::refreshSelection()
{
    for (const auto& [value, chip] : m_statusChips) {
        chip->setSelected(std::ranges::find(m_filter.statuses(), value) != m_filter.statuses().end());
    }
    for (const auto& [value, chip] : m_severityChips) {
        chip->setSelected(std::ranges::find(m_filter.severities(), value) != m_filter.severities().end());
    }
    for (const auto& [id, chip] : m_typeChips) {
        chip->setSelected(m_typeIds && m_typeIds->contains(id));
    }
    for (const auto& [value, chip] : m_categoryChips) {
        chip->setSelected(m_typeless && m_typeless->contains(value));
    }
    if (!m_fields) {
        return;
    }
    for (const TicketCategoryResponse& category : m_fields->categories) {
        const auto found = m_groupButtons.find(category.value);
        if (found != m_groupButtons.end()) {
            // The label tells what a tap will do: with 3 of 3 types ticked it is Clear, with 2 of
            // 3 it is All.
            const QString label = wholeGroup(category) ? bilingualText(this, "Clear", "مسح") : bilingualText(this, "All", "الكل");
            found->second->setLabel(label);
            // The visible word repeats from group to group, so the accessible name adds the
            // category to tell the buttons apart.
            found->second->setAccessibleName(label + u' ' + category.labelFor(zarvo::locale(this)));
        }
    }
}

bool TicketFilterPage::wholeGroup(const TicketCategoryResponse& category) const
{
    // all_of is true for an empty range, so without this test a category with no types would count
    // as fully ticked.
    if (!m_typeIds || category.types.empty()) {
        return false;
    }
    return std::ranges::all_of(category.types, [this](const TicketTypeResponse& type) { return m_typeIds->contains(type.id); });
}

void TicketFilterPage::toggleType(qint64 id)
{
    if (!m_typeIds) {
        m_typeIds.emplace();
    }
    // erase returns how many were removed: 1 means the type was ticked and is now off, 0 means it
    // was not and gets added.
    if (!m_typeIds->erase(id)) {
        m_typeIds->insert(id);
    }
    refreshSelection();
}

void TicketFilterPage::toggleTypeless(const QString& value)
{
    if (!m_typeless) {
        m_typeless.emplace();
    }
    if (!m_typeless->erase(value)) {
        m_typeless->insert(value);
    }
    refreshSelection();
}

void TicketFilterPage::setGroup(const TicketCategoryResponse& category)
{
    // Decided before the loop, which changes the answer as it goes. With 2 of 3 types ticked this
    // is false and the third is added; with 3 of 3 it is true and all three are removed.
    const bool whole = wholeGroup(category);
    if (!m_typeIds) {
        m_typeIds.emplace();
    }
    for (const TicketTypeResponse& type : category.types) {
        if (whole) {
            m_typeIds->erase(type.id);
        } else {
            m_typeIds->insert(type.id);
        }
    }
    refreshSelection();
}

TicketFilter TicketFilterPage::result() const
{
    // Until the categories have been opened into types there is nothing to fold back, so Apply
    // during loading sends the held filter with its categories intact.
    if (!m_fields || !m_typeIds) {
        return m_filter;
    }
    return collapseTypeSelection(m_filter, m_fields->categories,
                                 TypeSelection{.typeIds = *m_typeIds, .typelessCategories = m_typeless.value_or(std::set<QString>{})});
}

void TicketFilterPage::apply()
{
    // The event is added before close runs, because result reads this page's state and close
    // dismisses the sheet that holds it.
    m_deps.bloc->add(E::UpdateFilter{result()});
    if (m_deps.close) {
        m_deps.close();
    }
}

void TicketFilterPage::reset()
{
    // Made empty, not unset: a load still pending then finds m_typeIds present and does not tick
    // the old types again.
    m_typeIds.emplace();
    m_typeless.emplace();
    m_filter = TicketFilter::none();
    m_deps.bloc->add(E::UpdateFilter{TicketFilter::none()});
    refreshSelection();
}

// Null when no such chip is on show, which includes the time the section is pending or failed; the
// other lookups below work alike.
AppFilterChip* TicketFilterPage::statusChip(const QString& value) const
{
    const auto found = m_statusChips.find(value);
    return found == m_statusChips.end() ? nullptr : found->second;
}

AppFilterChip* TicketFilterPage::severityChip(const QString& value) const
{
    const auto found = m_severityChips.find(value);
    return found == m_severityChips.end() ? nullptr : found->second;
}

AppFilterChip* TicketFilterPage::typeChip(qint64 id) const
{
    const auto found = m_typeChips.find(id);
    return found == m_typeChips.end() ? nullptr : found->second;
}

AppFilterChip* TicketFilterPage::categoryChip(const QString& value) const
{
    const auto found = m_categoryChips.find(value);
    return found == m_categoryChips.end() ? nullptr : found->second;
}

// Also null for a category without types, which gets a chip and no button.
AppTextLink* TicketFilterPage::groupButton(const QString& category) const
{
    const auto found = m_groupButtons.find(category);
    return found == m_groupButtons.end() ? nullptr : found->second;
}

ModalRoute* TicketFilterModal::show(QWidget* context, std::shared_ptr<TicketChatBloc> bloc,
                                    std::shared_ptr<TicketMetadataSource> metadata)
{
    // A null context counts as narrow. The wide form is expanded without a drag handle, the narrow
    // one the other way round.
    const bool wide = context && context->window()->width() >= kTicketsTwoPaneWidth;
    AdaptiveModalOptions options;
    options.setTitle(QStringLiteral("Filter"), QString::fromUtf8("تصفية"));
    options.showCloseButton = true;
    options.expanded = wide;
    options.widthFraction = 1.0 / 3.0;
    options.showDragHandle = !wide;
    options.semanticLabel = QStringLiteral("Ticket filters");
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // close captures content, not the page, because content is the widget handed to openAdaptive
    // below.
    column->addWidget(new TicketFilterPage(
        TicketFilterPage::Deps{.bloc = std::move(bloc), .metadata = std::move(metadata), .close = [content] { AppModal::dismiss(content); }},
        content));
    return AppModal::openAdaptive(context, content, std::move(options));
}

} // namespace zarvo
