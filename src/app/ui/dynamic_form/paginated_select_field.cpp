/*
 * Lets the user pick from options that arrive page by page, with an optional search. Opening, a
 * settled search text or a retry loads page 1 through fetch(true); scrolling near the end or
 * tapping the footer loads the next page through fetch(false). Answers go into m_options, from
 * which rebuildPanel() draws the rows, and into a label cache that captions the chosen values.
 * Choices are only reported through onChanged: the shown selection changes when the owner calls
 * setValue(). A generation number ties each request to the search and opening it was made for.
 */
#include "ui/dynamic_form/paginated_select_field.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/common/text_helpers.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

namespace zarvo {

namespace {

// A second line from the raw item: a phone number or national id.
std::optional<QString> subtitleFor(const DynamicFilterOption& option)
{
    // The first key with a non-null value decides: with phone_number null and phone 5551 the line
    // is made from "5551". Values that are not strings are taken in their JSON text form.
    if (!option.raw || !option.raw->is_object()) {
        return std::nullopt;
    }
    for (const char* key : {"phone_number", "phone", "national_id"}) {
        const auto it = option.raw->find(key);
        if (it != option.raw->end() && !it->is_null()) {
            const QString text = it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                 : QString::fromStdString(it->dump());
            if (text.trimmed().isEmpty()) {
                return std::nullopt;
            }
            // A phone number or an id reads left to right on an Arabic line too.
            return phoneText(boundedText(text));
        }
    }
    return std::nullopt;
}

} // namespace

PaginatedSelectField::PaginatedSelectField(Options options, QWidget* parent)
    : OptionsPanelField(parent), m_props(std::move(options)),
      m_searchTimer(std::make_unique<Debouncer>(kSearchDebounce, this))
{
    // The field's own options are listed until a page arrives, and cached so that a value chosen
    // earlier has its caption before any fetch.
    m_options = seeded();
    for (const DynamicFilterOption& o : m_props.field.options) {
        m_labelCache.insert(valueKey(o.value), o);
    }
    m_hasMore = m_props.field.remote && m_props.field.remote->hasMore;
    watchScopes(this, [this](int) { rebuildField(); });
    rebuildField();
}

PaginatedSelectField::~PaginatedSelectField()
{
    // A pending search would call back into this object, so it is cancelled before the members go.
    m_searchTimer->cancel();
    discardPanel();
}

QList<DynamicFilterOption> PaginatedSelectField::seeded() const { return dedupe(m_props.field.options); }

QList<DynamicFilterOption> PaginatedSelectField::dedupe(const QList<DynamicFilterOption>& options)
{
    // The first option with a given key keeps its place: values 1, 2, 1 give 1, 2.
    QList<DynamicFilterOption> out;
    QSet<QString> seen;
    for (const DynamicFilterOption& o : options) {
        const QString key = valueKey(o.value);
        if (!seen.contains(key)) {
            seen.insert(key);
            out << o;
        }
    }
    return out;
}

bool PaginatedSelectField::searchRequired() const { return m_props.field.remote && m_props.field.remote->searchRequired; }

bool PaginatedSelectField::allowsSearch() const
{
    // A required search brings the search box even when allowSearch is false.
    return searchRequired() || (m_props.field.remote && m_props.field.remote->allowSearch);
}

QString PaginatedSelectField::captionOf(const DynamicFilterOption& option) const
{
    return isAr(this) && option.labelAr ? *option.labelAr : option.labelEn;
}

QString PaginatedSelectField::labelForValue(const Json& value) const
{
    const auto it = m_labelCache.find(valueKey(value));
    if (it != m_labelCache.end()) {
        return captionOf(*it);
    }
    // A chosen value may belong to a page not loaded yet; it is then shown as it is, a string
    // without JSON quotes.
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : valueKey(value);
}

QString PaginatedSelectField::displayText() const
{
    const std::vector<Json> selected = selectionList(m_props.value);
    return selected.empty() ? bilingualText(this, "Select", "اختر") : labelForValue(selected.front());
}

void PaginatedSelectField::setValue(const FilterValue& value)
{
    // Does not call onChanged, so the owner can call this from its own change handler without a
    // loop.
    m_props.value = value;
    rebuildField();
    rebuildPanel();
}

void PaginatedSelectField::rebuildField()
{
    QLayout* row = clearedFieldRow();
    const std::vector<Json> selected = selectionList(m_props.value);
    if (m_props.field.multiple && !selected.empty()) {
        for (const Json& v : selected) {
            row->addWidget(new FilterValueChip(labelForValue(v), [this, v] {
                // The selection is read again at the tap, not when the chip was made. Removing 7
                // from [3, 7] reports [3]; removing the last value reports none, not an empty
                // list.
                std::vector<Json> rest = selectionList(m_props.value);
                std::erase(rest, v);
                m_props.onChanged(rest.empty() ? std::nullopt : std::optional<FilterValue>(Json(rest)));
            }));
        }
        return;
    }
    addFieldText(row, displayText());
    if (m_props.clearable && !m_props.field.multiple && !selected.empty()) {
        auto* clear = new KitGlyphButton(AppGlyphs::close(), 14, 24,
                                         [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
        clear->setAccessibleName(bilingualText(this, "Clear", "مسح"));
        clear->setOnTap([this] {
            m_props.onChanged(std::nullopt);
            if (isOpen()) {
                // close() rebuilds the row holding this button, so it waits until the tap handler
                // has returned.
                QTimer::singleShot(0, this, [this] { close(); });
            }
        });
        row->addWidget(clear);
    }
}

FilterOptionsPanel* PaginatedSelectField::makePanel(QWidget* layer)
{
    auto* panel = new FilterOptionsPanel(allowsSearch(), m_props.field.multiple, layer);
    if (AppSearchBar* search = panel->searchBar()) {
        search->setOnChanged([this](const QString& text) { onSearchChanged(text); });
    }
    panel->onRow = [this](int row) {
        // Rows are built one for one from m_options, so a row number is an index into it.
        if (row >= 0 && row < m_options.size()) {
            toggle(m_options[row]);
        }
    };
    panel->onFooter = [this] { m_loadMoreError ? retryLoadMore() : requestNextPage(); };
    panel->onRetry = [this] { fireAndForget(fetch(true)); };
    connect(panel->list()->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScrolled(); });
    return panel;
}

// With an on-screen keyboard the search box waits for a tap, so opening the
// list does not raise the keyboard over it.
bool PaginatedSelectField::focusesSearch() const { return !useOnscreenKeyboard(this); }

void PaginatedSelectField::opened()
{
    // Loads page 1 once per opening; closed() rearms it. When a search is required, nothing is
    // fetched until there is a query.
    if ((!searchRequired() || !m_query.isEmpty()) && !m_firstLoad) {
        m_firstLoad = true;
        fireAndForget(fetch(true));
    }
}

void PaginatedSelectField::closed()
{
    // Brings back the state of a fresh field for the next opening. The label cache is kept, so a
    // value chosen from a later page still has its caption once m_options is back to the seeded
    // options.
    m_searchTimer->cancel();
    m_query.clear();
    m_firstLoad = false;
    m_page = 1;
    m_hasMore = m_props.field.remote && m_props.field.remote->hasMore;
    m_loading = m_loadingMore = m_firstPageError = m_loadMoreError = false;
    m_options = seeded();
    // An answer still in flight belongs to the closed opening.
    ++m_generation;
    rebuildField();
}

void PaginatedSelectField::onSearchChanged(const QString& text)
{
    if (!isOpen()) {
        open();
    }
    m_searchTimer->call([this, text] {
        // m_query changes only when the timer fires, so a further page requested while the user is
        // typing still belongs to the old query.
        m_query = text.trimmed();
        fireAndForget(fetch(true));
    });
}

void PaginatedSelectField::requestNextPage() { fireAndForget(fetch(false)); }

void PaginatedSelectField::retryLoadMore()
{
    // fetch(false) refuses to run while this flag is set.
    m_loadMoreError = false;
    fireAndForget(fetch(false));
}

void PaginatedSelectField::onScrolled()
{
    if (!panel() || !m_hasMore || m_loading || m_loadingMore || m_loadMoreError) {
        return;
    }
    const QScrollBar* bar = panel()->list()->verticalScrollBar();
    // A list that fits has maximum 0 and would count as scrolled to its end at once; there the
    // footer row loads more. After a failed page, scrolling does not ask again: the retry row
    // does.
    if (bar->maximum() > 0 && bar->value() >= bar->maximum() - kLoadMoreDistance) {
        fireAndForget(fetch(false));
    }
}

QCoro::Task<void> PaginatedSelectField::fetch(bool reset)
{
    if (!m_props.field.remote || !m_props.fetcher) {
        co_return;
    }
    if (searchRequired() && m_query.isEmpty()) {
        // With no options left, rebuildPanel() shows the prompt to type.
        m_options.clear();
        m_loading = m_loadingMore = false;
        m_hasMore = false;
        rebuildPanel();
        co_return;
    }
    // Further pages load one at a time, and not while page 1 is loading.
    if (!reset && (m_loadingMore || m_loading || !m_hasMore || m_loadMoreError)) {
        co_return;
    }
    // A new page 1 supersedes whatever page is in flight.
    const quint64 generation = reset ? ++m_generation : m_generation;
    // m_page moves on only after success, so when page 3 fails, the retry asks for page 3 again.
    const int page = reset ? 1 : m_page + 1;
    if (reset) {
        m_loading = true;
        m_loadingMore = false;
        m_firstPageError = m_loadMoreError = false;
    } else {
        m_loadingMore = true;
    }
    rebuildPanel();
    // Local copies live as long as the coroutine, so the request's arguments stay valid and
    // unchanged while m_query moves on.
    const DynamicFilterRemote remote = *m_props.field.remote;
    const QString query = m_query;
    RemoteOptionsPage result;
    try {
        auto fetched = co_await guardedQuietly(this, m_props.fetcher(remote, page, query));
        if (!fetched) {
            co_return;
        }
        result = std::move(*fetched);
    } catch (...) {
        // The failure of a superseded request is dropped: the loading flags now belong to the
        // newer one.
        if (generation != m_generation) {
            co_return;
        }
        m_loading = m_loadingMore = false;
        (reset ? m_firstPageError : m_loadMoreError) = true;
        rebuildPanel();
        co_return;
    }
    if (generation != m_generation) {
        co_return;
    }
    // Without a query, an empty page 1 leaves the options already listed in place; with a query,
    // it empties the list.
    if (reset && result.items.isEmpty() && !m_options.isEmpty() && m_query.isEmpty()) {
        m_loading = m_loadingMore = m_loadMoreError = false;
        m_hasMore = result.hasMore;
        rebuildPanel();
        co_return;
    }
    // With 20 options listed, a page of 20 with 5 repeats gives 35. If all 20 repeat, the size
    // stays 20 and paging stops even when the answer claims more.
    const QList<DynamicFilterOption> next = dedupe(reset ? result.items : m_options + result.items);
    const bool grew = next.size() > m_options.size();
    m_options = next;
    for (const DynamicFilterOption& o : m_options) {
        m_labelCache.insert(valueKey(o.value), o);
    }
    m_page = page;
    // A further page that adds nothing new ends the paging.
    m_hasMore = (reset || grew) && result.hasMore;
    m_loading = m_loadingMore = m_loadMoreError = false;
    logger().debug(QStringLiteral("[select] page %1: %2 options").arg(page).arg(m_options.size()));
    rebuildPanel();
    // The new page may hold the caption of a chosen value that was shown raw until now.
    rebuildField();
}

void PaginatedSelectField::toggle(const DynamicFilterOption& option)
{
    // Cached before reporting, since the owner may call setValue() from within onChanged and the
    // field then needs this caption.
    m_labelCache.insert(valueKey(option.value), option);
    if (m_props.field.multiple) {
        std::vector<Json> selected = selectionList(m_props.value);
        const auto before = selected.size();
        // An unchanged size means the value was not selected, so it is added: on [3, 7], toggling
        // 7 gives [3] and toggling 9 gives [3, 7, 9]. The panel stays open for more choices.
        std::erase(selected, option.value);
        if (selected.size() == before) {
            selected.push_back(option.value);
        }
        m_props.onChanged(selected.empty() ? std::nullopt : std::optional<FilterValue>(Json(selected)));
        rebuildPanel();
        return;
    }
    // Picking the chosen option again clears the selection. The panel closes after the row's own
    // handler has returned.
    const bool wasSelected = selectionList(m_props.value) == std::vector<Json>{option.value};
    m_props.onChanged(wasSelected ? std::nullopt : std::optional<FilterValue>(option.value));
    QTimer::singleShot(0, this, [self = QPointer<PaginatedSelectField>(this)] {
        if (self) {
            self->close();
        }
    });
}

void PaginatedSelectField::rebuildPanel()
{
    FilterOptionsPanel* panel = this->panel();
    if (!panel) {
        return;
    }
    // The spinner and the error message appear only with nothing to list; options already there
    // stay visible during a reload of page 1 or after its failure.
    if (m_loading && m_options.isEmpty()) {
        panel->showSpinner();
        return;
    }
    if (m_firstPageError && m_options.isEmpty()) {
        panel->showMessage(bilingualText(this, "Something went wrong!", "حدث خطأ ما !"), true);
        return;
    }
    if (!m_options.isEmpty()) {
        const std::vector<Json> selected = selectionList(m_props.value);
        QList<FilterOptionsPanel::Row> rows;
        for (const DynamicFilterOption& o : m_options) {
            const bool isSelected = std::find(selected.begin(), selected.end(), o.value) != selected.end();
            rows << FilterOptionsPanel::Row{captionOf(o), subtitleFor(o).value_or(QString()), isSelected, true};
        }
        const auto footer = !m_hasMore     ? FilterOptionsPanel::Footer::none
                            : m_loadingMore ? FilterOptionsPanel::Footer::loadingMore
                            : m_loadMoreError ? FilterOptionsPanel::Footer::retry
                                              : FilterOptionsPanel::Footer::loadMore;
        panel->showRows(rows, footer, m_loading);
        return;
    }
    panel->showMessage(searchRequired() && m_query.isEmpty() ? bilingualText(this, "Type to search", "اكتب للبحث")
                                                             : bilingualText(this, "No results", "لا توجد نتائج"),
                       false);
}

} // namespace zarvo
