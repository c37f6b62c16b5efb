/*
 * Draws the catalogue holder's state as a search bar, a category strip and an item area, and turns
 * the cashier's input into holder events or OrderEntry calls. State changes arrive in
 * onCatalogState(), which settles the loading flags first and then calls renderStrip() and
 * renderItems(), since both decide from those flags whether to show placeholders. Sale changes
 * take a separate path: onSaleState() refreshes m_cart, which the item model reads for its
 * quantities. Geometry comes from layoutCards(), run on resizes of the pane and of the card
 * viewport. Timers and queued steps end the loading phases, so they check the flags again before
 * acting.
 */
#include "features/till_catalog/view/catalog_pane.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "features/till/domain/order_entry.h"
#include "features/till_catalog/view/catalog_loading_views.h"
#include "features/till_catalog/view/catalogue_texts.h"
#include "core/error/bilingual_text.h"
#include "core/helpers/money/halalas.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/round_glyph_button.h"
#include "features/till_catalog/view/item_thumbnails.h"
#include "features/till_catalog/view/product_card.h"
#include "features/till_catalog/view/product_note_modal.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_filter_strip.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/scanner/scanner_icons.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zarvo {

namespace {

namespace cev = PosCatalogEvents;

constexpr int kGridSpacing = 5;
constexpr int kListSpacing = 4; // around each row: 8 between rows
// With kListSpacing above and below, one compact row takes 108 + 2 × 4 = 116.
constexpr int kNarrowCardHeight = 108;

// Flattens the active order to item id → quantity. No active order gives an empty hash, so each
// card then reads 0. Should two lines share an item id, the later one's quantity stands.
QHash<qint64, qint64> cartOf(const OrderEntry& orders)
{
    QHash<qint64, qint64> cart;
    if (const std::optional<OrderEntry::Order> order = orders.activeOrder()) {
        for (const PosCartLineEntity& line : order->lines) {
            cart.insert(line.itemId, line.quantity);
        }
    }
    return cart;
}

} // namespace

// The limits are inclusive and tested from the widest down: 980 gives 4, 979 gives 3, 719 gives 2
// and 519 gives 1.
int CatalogPane::columnsFor(double width)
{
    if (width >= 980) {
        return 4;
    }
    if (width >= 720) {
        return 3;
    }
    return width >= 520 ? 2 : 1;
}

// Width divided by height, so a larger value means a flatter card. A card 245 wide in four columns
// is 245 / 1.7, about 144, high.
double CatalogPane::cardShapeFor(int columns)
{
    if (columns >= 3) {
        return 1.7;
    }
    return columns == 2 ? 1.8 : 2.5;
}

CatalogPane::CatalogPane(TillCatalogServices services, bool compact, std::function<void()> onScan, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_compact(compact), m_onScan(std::move(onScan))
{
    setObjectName(QStringLiteral("catalogPane"));
    // The widgets must exist before any subscription below, because the callbacks render into them
    // at once.
    build();
    if (m_services.catalog) {
        connect(m_services.catalog.get(), &BlocBase::stateChanged, this, &CatalogPane::onCatalogState);
    }
    if (m_services.orders) {
        // The connection is kept so that the destructor can end it. m_cart is filled here
        // directly, as the watch callback is what updates it later.
        m_saleWatch = m_services.orders->watch(this, [this] { onSaleState(); });
        m_cart = cartOf(*m_services.orders);
    }
    // At most 2.5 s of first placeholders when nothing arrives.
    m_initialTimer = clock().schedule(kInitialWait, false, this, [this] {
        if (m_initialLoading) {
            m_initialLoading = false;
            renderStrip();
            renderItems();
        }
    });
    if (m_services.bootstrapPhase) {
        // The feed is kept in m_phase for the pane's life. Only the phase "in_progress" counts as
        // running, and a change between two other phases redraws nothing.
        m_phase = m_services.bootstrapPhase();
        if (m_phase) {
            m_phase->listen(this, [this](const QString& phase) {
                const bool running = phase == QLatin1String("in_progress");
                if (running != m_bootstrapRunning) {
                    m_bootstrapRunning = running;
                    renderStrip();
                    renderItems();
                }
            });
        }
    }
    watchScopes(this, [this](int kinds) {
        if (kinds & (ScopeChangedEvent::locale | ScopeChangedEvent::theme)) {
            retext();
        }
    });
    // Also does the first drawing: it sets the texts and then renders the strip and the items.
    retext();
}

CatalogPane::~CatalogPane()
{
    // The timer callbacks hold a bare this, so both timers are cancelled before the members go.
    if (m_initialTimer) {
        m_initialTimer->cancel();
    }
    if (m_reloadTimer) {
        m_reloadTimer->cancel();
    }
    // A holder's signals must not reach a pane half gone.
    if (m_services.catalog) {
        disconnect(m_services.catalog.get(), nullptr, this, nullptr);
    }
    disconnect(m_saleWatch);
}

// Creates the fixed widgets once. The strip, the placeholders and the empty message are left to
// renderStrip() and renderItems(), which replace them as the state changes.
void CatalogPane::build()
{
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(10);

    m_searchRow = new QHBoxLayout;
    m_searchRow->setContentsMargins(0, 0, 0, 0);
    m_searchRow->setSpacing(8);
    AppSearchBarOptions options;
    options.onChanged = [this](const QString& text) { onSearch(text); };
    options.onSubmitted = [this](const QString& text) { onSearch(text); };
    options.onCleared = [this] {
        if (m_services.catalog) {
            m_services.catalog->add(cev::SearchCleared{});
        }
    };
    // With no delay, each edit goes straight to onSearch(). Submitting takes the same route, so
    // Enter repeats the search for the current text.
    options.debounce = std::chrono::milliseconds(0);
    options.showClear = true;
    options.onscreenKeyboard = true;
    if (m_compact) {
        options.height = 38;
    }
    m_search = new AppSearchBar(std::move(options), this);
    m_search->setObjectName(QStringLiteral("catalogSearch"));
    m_searchRow->addWidget(m_search, 1);
    if (m_compact) {
        auto* scan = new RoundGlyphButton(ScannerGlyphs::scanCode(), 40, 22, colorScheme(this).primary,
                                          colorScheme(this).onPrimary, [this] {
                                              if (m_onScan) {
                                                  m_onScan();
                                              }
                                          },
                                          this);
        scan->setObjectName(QStringLiteral("catalogScan"));
        m_scan = scan;
        scan->setFixedSize(40, 40);
        m_searchRow->addWidget(scan);
    } else {
        // An invisible spacer that keeps the wide search bar from filling the row.
        // placeSearchSpace() sets its width on each resize.
        m_searchSpace = new QWidget(this);
        m_searchSpace->setFixedHeight(1);
        m_searchRow->addWidget(m_searchSpace);
    }
    m_root->addLayout(m_searchRow);

    m_stripSlot = new QWidget(this);
    m_stripSlot->setObjectName(QStringLiteral("categoryStripSlot"));
    auto* stripLayout = new QHBoxLayout(m_stripSlot);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    // The slot has a fixed height, the same as the strip's, so swapping placeholders for chips
    // does not move the items below.
    m_stripSlot->setFixedHeight(m_compact ? 38 : 40);
    m_root->addWidget(m_stripSlot);

    m_area = new QStackedWidget(this);
    m_area->setObjectName(QStringLiteral("catalogItemArea"));
    m_thumbnails = new ItemThumbnails(m_services.pictures, 72, this);
    m_model = new CatalogItemsModel(this);
    // The model keeps no quantities of its own here; it asks m_cart each time. That is why
    // onSaleState() has to replace m_cart before it tells the model.
    m_model->setQuantityOf([this](qint64 itemId) { return m_cart.value(itemId, 0); });
    m_cards = new ProductCardsView(m_area);
    m_cards->setObjectName(QStringLiteral("catalogCards"));
    m_cards->setModel(m_model);
    m_delegate = new ProductCardDelegate(m_thumbnails,
                                         {.onQuantityChanged = [this](int row, qint64 n) { changeQuantity(row, n); },
                                          .onTap = [this](int row) { tapCard(row); }},
                                         m_cards);
    m_cards->setItemDelegate(m_delegate);
    m_cards->onActivate = [this](int row) { tapCard(row); };
    // The viewport can change size while the pane does not, for instance when a scroll bar
    // appears, so resizeEvent() alone would miss it.
    m_cards->viewport()->installEventFilter(this);
    connect(m_thumbnails, &ItemThumbnails::arrived, m_model, &CatalogItemsModel::pictureArrived);
    m_area->addWidget(m_cards);
    m_root->addWidget(m_area, 1);

    if (!m_compact && m_services.quickActions) {
        // The factory may return null, in which case the pane simply ends with the item area.
        if (QWidget* actions = m_services.quickActions(this)) {
            m_root->addWidget(actions);
        }
    }
    if (m_services.catalog) {
        m_model->setItems(m_services.catalog->state().items);
    }
}

// Applies the current language and theme. Widgets with a setter are updated in place; the empty
// message, the placeholders and the strip are thrown away and made anew.
void CatalogPane::retext()
{
    const QString language = zarvo::locale(this);
    m_model->setLanguage(language);
    m_search->setPlaceholderText(textIn(this, CatalogueTexts::search()));
    m_search->setAccessibleName(textIn(this, CatalogueTexts::search()));
    m_cards->setAccessibleName(textIn(this, CatalogueTexts::search()));
    if (m_scan) {
        // A glyph only: assistive technology reads what it does.
        m_scan->setAccessibleName(textIn(this, CatalogueTexts::scanToAdd()));
    }
    if (m_empty) {
        m_area->removeWidget(m_empty);
        m_empty->deleteLater();
        // deleteLater() leaves the widget alive until the event loop runs, so the pointer is
        // cleared by hand. Otherwise renderItems() would take the old widget for a usable one.
        m_empty = nullptr;
    }
    if (m_placeholders) {
        m_area->removeWidget(m_placeholders);
        m_placeholders->deleteLater();
        m_placeholders = nullptr;
    }
    // The key holds the language but not the theme. Without this reset a pure theme change would
    // compare equal and keep the old strip.
    m_stripKey.reset();
    renderStrip();
    renderItems();
}

void CatalogPane::setSearchText(const QString& text)
{
    // The blocker silences Qt signals only. onChanged is a plain callback, so it is taken out for
    // the write and put back from the copy of the options made beforehand.
    const QSignalBlocker quiet(m_search);
    AppSearchBarOptions options = m_search->options();
    // The bar reports its own edits only; a text written here searches nothing.
    m_search->setOnChanged({});
    m_search->setText(text);
    m_search->setOnChanged(options.onChanged);
}

// Spaces alone count as blank, and so does a pane without a catalogue.
bool CatalogPane::searchIsBlank() const
{
    return !m_services.catalog || m_services.catalog->state().searchQuery.trimmed().isEmpty();
}

void CatalogPane::onSearch(const QString& text)
{
    if (!m_services.catalog) {
        return;
    }
    // Trimming only decides which event is sent; the search itself gets the text as typed.
    if (!text.trimmed().isEmpty()) {
        m_services.catalog->add(cev::Searched{text});
    } else {
        m_services.catalog->add(cev::SearchCleared{});
    }
}

// Runs step from the event loop after the current call has returned. The call is queued on this
// pane, so Qt drops it if the pane is destroyed first. State may have moved on by then.
void CatalogPane::afterFrame(std::function<void()> step)
{
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

void CatalogPane::onCatalogState()
{
    // Both loading checks work on this one copy, while the render calls read the holder again.
    const PosCatalogState state = m_services.catalog->state();
    maybeFinishInitialLoading(state);
    handleReloadLoading(state);
    renderStrip();
    renderItems();
}

void CatalogPane::maybeFinishInitialLoading(const PosCatalogState& state)
{
    if (!state.categories.empty() || !state.items.empty()) {
        m_hasShownData = true;
    }
    if (!m_initialLoading) {
        return;
    }
    // Categories alone do not end the first placeholders.
    if (!state.items.empty() || !state.searchQuery.trimmed().isEmpty()) {
        afterFrame([this] {
            if (m_initialLoading) {
                m_initialLoading = false;
                renderStrip();
                renderItems();
            }
        });
    }
}

// Decides whether an emptied catalogue is being reloaded. That takes data shown earlier, a
// previous state with items or categories, a present state with neither, and an unchanged
// selection and search. The early returns each rule out one other reason for emptiness.
void CatalogPane::handleReloadLoading(const PosCatalogState& state)
{
    const std::optional<PosCatalogState> previous = m_lastState;
    // Stored before any early return, so the next call compares with the state directly before it,
    // even if this one is ignored.
    m_lastState = state;
    const bool hasItems = !state.items.empty();
    const bool hasCategories = !state.categories.empty();
    const bool emptyNow = !hasItems && !hasCategories;
    if (hasItems) {
        m_hasShownData = true;
    }
    if (hasItems || hasCategories) {
        // Any data arms the reload wait again after a timeout.
        m_reloadTimedOut = false;
    }
    // The first placeholders are still up and have their own timer, so the two waits do not
    // overlap.
    if (m_initialLoading) {
        return;
    }
    if (!state.searchQuery.trimmed().isEmpty()) {
        stopReloadLoading(); // a search ends the reload placeholders at once
        return;
    }
    if (m_reloadLoading) {
        // Categories alone do not end the wait; it lasts until items arrive, a search starts or
        // kReloadWait runs out.
        if (hasItems) {
            afterFrame([this] { stopReloadLoading(); });
        }
        return;
    }
    // After a timeout the empty message stays. Further empty states must not bring the
    // placeholders back until something has arrived.
    if (m_reloadTimedOut) {
        return;
    }
    if (previous && (previous->selectedCategoryId != state.selectedCategoryId ||
                     previous->selectedSubcategoryId != state.selectedSubcategoryId ||
                     previous->searchQuery != state.searchQuery)) {
        return; // an empty result of a new selection is not a reload
    }
    // For example, 40 items and 5 categories followed by none of either is a reload. Losing the 40
    // items while the categories stay is not.
    const bool emptied = emptyNow && previous && (!previous->items.empty() || !previous->categories.empty());
    if (m_hasShownData && emptied) {
        afterFrame([this] { startReloadLoading(); });
    }
}

void CatalogPane::startReloadLoading()
{
    if (m_reloadLoading) {
        return;
    }
    // Set before rendering, as both render calls read it. The timer below limits the wait to 30 s.
    m_reloadLoading = true;
    renderStrip();
    renderItems();
    if (m_reloadTimer) {
        m_reloadTimer->cancel();
    }
    m_reloadTimer = clock().schedule(kReloadWait, false, this, [this] {
        if (m_reloadLoading) {
            m_reloadLoading = false;
            // Records that the wait ran out, which keeps handleReloadLoading() from starting it
            // again on the next empty state.
            m_reloadTimedOut = true;
            renderStrip();
            renderItems();
        }
    });
}

// Does nothing when no reload is shown, so a queued call that comes after the timeout or after a
// search is harmless.
void CatalogPane::stopReloadLoading()
{
    if (!m_reloadLoading) {
        return;
    }
    if (m_reloadTimer) {
        m_reloadTimer->cancel();
    }
    m_reloadLoading = false;
    renderStrip();
    renderItems();
}

// One running phase is enough, but a typed search overrides them all: an empty search result is an
// answer, not a wait.
bool CatalogPane::isLoadingCatalog() const
{
    return (m_initialLoading || m_reloadLoading || m_bootstrapRunning) && searchIsBlank();
}

// Rebuilds the strip only when its StripKey differs from the last one. Item changes and repeated
// states therefore leave the present widget, and whatever it holds, in place.
void CatalogPane::renderStrip()
{
    if (!m_services.catalog) {
        return;
    }
    const PosCatalogState& state = m_services.catalog->state();
    StripKey key;
    key.language = zarvo::locale(this);
    // Unlike the item area, the strip leaves its placeholders as soon as there are categories,
    // even while items are still awaited.
    key.placeholders = (m_initialLoading || m_reloadLoading || m_bootstrapRunning) && state.categories.empty() &&
                       searchIsBlank();
    // While placeholders show, the key leaves out the selection, so a changed selection does not
    // restart the shimmer.
    if (!key.placeholders) {
        key.categories = state.categories;
        for (const PosCategoryEntity& category : state.categories) {
            key.names << category.name;
            for (const PosCategoryEntity& child : category.subcategories) {
                key.names << child.name;
            }
        }
        key.category = state.selectedCategoryId;
        key.subcategory = state.selectedSubcategoryId;
    }
    if (m_stripKey == key) {
        return;
    }
    m_stripKey = key;
    QLayout* layout = m_stripSlot->layout();
    // At most one of the two normally stands. They are removed from the layout at once but deleted
    // later, since this call may come from a click inside the old strip.
    for (QWidget* old : {static_cast<QWidget*>(m_strip), m_stripPlaceholder.data()}) {
        if (old) {
            layout->removeWidget(old);
            old->deleteLater();
        }
    }
    m_strip = nullptr;
    m_stripPlaceholder = nullptr;
    if (key.placeholders) {
        m_stripPlaceholder = PosCatalogLoadingViews::categoryStrip(this, m_compact);
        layout->addWidget(m_stripPlaceholder);
        return;
    }
    AppFilterStrip<qint64>::Args args;
    for (const PosCategoryEntity& category : state.categories) {
        AppFilterNode<qint64> node{category.id, PosCatalogBloc::displayName(category.name, key.language)};
        for (const PosCategoryEntity& child : category.subcategories) {
            node.children.append({child.id, PosCatalogBloc::displayName(child.name, key.language)});
        }
        args.nodes.append(node);
    }
    args.selected = state.selectedCategoryId;
    args.selectedChild = state.selectedSubcategoryId;
    // The strip's callbacks share ownership of the holder and do not refer to the pane.
    const std::shared_ptr<PosCatalogBloc> catalog = m_services.catalog;
    args.onSelected = [catalog](std::optional<qint64> id) { catalog->add(cev::CategorySelected{id}); };
    args.onChildSelected = [catalog](std::optional<qint64> id) { catalog->add(cev::SubcategorySelected{id}); };
    args.allLabel = textIn(this, CatalogueTexts::all());
    args.height = m_compact ? 38 : 40;
    args.solidSelection = true;
    auto* strip = new AppFilterStrip<qint64>(std::move(args), m_stripSlot);
    strip->setObjectName(QStringLiteral("categoryStrip"));
    m_strip = strip;
    layout->addWidget(strip);
}

// Picks one page of the stack, in this order: cards if there are items, placeholders while
// loading, then the empty list (compact) or the empty message (wide).
void CatalogPane::renderItems()
{
    if (!m_services.catalog) {
        return;
    }
    const PosCatalogState& state = m_services.catalog->state();
    // Done in every case, so the model does not keep old items behind the placeholders or the
    // message.
    m_model->setItems(state.items);
    if (!state.items.empty()) {
        m_area->setCurrentWidget(m_cards);
        return;
    }
    if (isLoadingCatalog()) {
        // Compact placeholders have no columns, so 0 keeps them from being rebuilt. A wide pane
        // not yet laid out has m_columns 0 and is given one column.
        const int columns = m_compact ? 0 : std::max(1, m_columns);
        if (!m_placeholders || m_placeholderColumns != columns) {
            if (m_placeholders) {
                m_area->removeWidget(m_placeholders);
                m_placeholders->deleteLater();
            }
            m_placeholders = m_compact ? PosCatalogLoadingViews::narrowItems(this)
                                       : PosCatalogLoadingViews::wideItems(this, columns);
            m_placeholderColumns = columns;
            m_area->addWidget(m_placeholders);
        }
        m_area->setCurrentWidget(m_placeholders);
        return;
    }
    if (m_compact) {
        m_area->setCurrentWidget(m_cards); // the compact form shows an empty list
        return;
    }
    if (!m_empty) {
        m_empty = new AppFeedbackState({.message = textIn(this, CatalogueTexts::noItemsFound()),
                                        .lottie = QStringLiteral("assets/icons/motif/box.json"),
                                        .lottieHeight = 140});
        m_empty->setObjectName(QStringLiteral("catalogEmpty"));
        m_area->addWidget(m_empty);
    }
    m_area->setCurrentWidget(m_empty);
}

CatalogPane::ItemArea CatalogPane::itemArea() const
{
    QWidget* shown = m_area->currentWidget();
    // The test for shown matters: with an empty stack, null would equal an m_placeholders that was
    // never made.
    if (shown && shown == m_placeholders) {
        return ItemArea::placeholders;
    }
    if (shown && shown == m_empty) {
        return ItemArea::empty;
    }
    return ItemArea::cards;
}

// Null while the placeholders stand in for the strip.
FilterStripView* CatalogPane::strip() const { return m_strip.data(); }

bool CatalogPane::stripShowsPlaceholders() const { return m_stripPlaceholder != nullptr; }

// Finds the items whose quantity differs, so that only their cards are refreshed. Going from {1:
// 2, 2: 1} to {1: 3, 3: 1} reports 1 and 3 from the first loop and the removed 2 from the second.
void CatalogPane::onSaleState()
{
    const QHash<qint64, qint64> next = cartOf(*m_services.orders);
    QList<qint64> changed;
    for (auto it = next.constBegin(); it != next.constEnd(); ++it) {
        if (m_cart.value(it.key(), 0) != it.value()) {
            changed << it.key();
        }
    }
    for (auto it = m_cart.constBegin(); it != m_cart.constEnd(); ++it) {
        if (!next.contains(it.key())) {
            changed << it.key();
        }
    }
    // Replaced before the model is told, because the model reads its quantities from m_cart.
    m_cart = next;
    if (!changed.isEmpty()) {
        m_model->quantitiesChanged(changed);
    }
}

// Sends the change to the sale only. m_cart and the card follow when the sale reports back through
// onSaleState(). Rows outside the model are ignored.
void CatalogPane::changeQuantity(int row, qint64 quantity)
{
    if (!m_services.orders || row < 0 || row >= m_model->rowCount()) {
        return;
    }
    const PosItemEntity& item = m_model->item(row);
    if (quantity <= 0) {
        m_services.orders->removeItem(item.id);
    } else if (m_model->quantityOf(item.id) != 0) {
        m_services.orders->setQuantity(item.id, quantity);
    } else {
        m_services.orders->addItem(item, 1);
    }
}

void CatalogPane::tapCard(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        return;
    }
    // A copy, because the modal's callback uses the item later, when the model may hold other
    // rows.
    const PosItemEntity item = m_model->item(row);
    qint64 quantity = 0;
    QString note;
    // Without a till or an active order, the modal opens with quantity 0 and an empty note.
    if (const std::optional<OrderEntry::Order> order = m_services.orders ? m_services.orders->activeOrder() : std::nullopt) {
        if (const PosCartLineEntity* line = order->line(item.id)) {
            quantity = line->quantity;
            note = line->note.value_or(QString());
        }
    }
    const std::shared_ptr<OrderEntry> orders = m_services.orders;
    PosProductNoteAdd onAdd = [orders, item](qint64 chosen, QString note) -> QCoro::Task<void> {
        if (!orders) {
            co_return;
        }
        if (chosen <= 0) {
            orders->removeItem(item.id);
            co_return;
        }
        // An item not yet in the order is added first, and then gets its quantity and note.
        // Choosing 3 for a new item adds 1 and then sets 3.
        if (orders->quantityOf(item.id) == 0) {
            orders->addItem(item, 1);
        }
        orders->setQuantity(item.id, chosen, note);
    };
    fireAndForget(PosProductNoteModal(this, quantity, item, note, std::move(onAdd), m_services.pictures));
}

void CatalogPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSearchSpace();
    layoutCards();
}

bool CatalogPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_cards->viewport() && event->type() == QEvent::Resize) {
        layoutCards();
    }
    // The resize is only observed; passing it on lets the viewport handle it as usual.
    return QWidget::eventFilter(watched, event);
}

// The pane's own width picks the share, but the screen's width is what is divided. On a 1200 wide
// screen the spacer is 300 for a pane of 920 or more, else 60.
void CatalogPane::placeSearchSpace()
{
    if (!m_searchSpace) {
        return;
    }
    const double screen = deviceSizeWidth(this);
    m_searchSpace->setFixedWidth(int(width() >= 920 ? screen / 4 : screen / 20));
}

void CatalogPane::layoutCards()
{
    // The grid wraps its rows within its widest viewport less a vertical
    // scroll bar's room, whether or not the bar shows yet: its card heights
    // follow the width, so a bar coming or going must not change it. The
    // list's cards are all one height, so they fill the viewport as it is,
    // with the same room on both sides whether or not the bar shows.
    const int available =
        m_compact ? m_cards->viewport()->width()
                  : m_cards->maximumViewportSize().width() -
                        m_cards->verticalScrollBar()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                                           m_cards->verticalScrollBar()) - 2;
    // Before the first real layout there may be no room at all, and no cell could be worked out
    // from it.
    if (available <= 0) {
        return;
    }
    // Eight hundredths of the screen's height, but at least 40: a height of 800 gives 64, and 400
    // gives 40.
    const double thumb = std::max(40.0, deviceSizeHeight(this) * 0.08);
    QSize cell;
    ProductCardForm form = ProductCardForm::narrow;
    int columns = 1;
    if (m_compact) {
        cell = QSize(std::max(1, available - 2 * kListSpacing), kNarrowCardHeight);
    } else {
        // Wide example: 1000 available in four columns gives cells 250 wide and cards 245 wide.
        // The card is int(245 / 1.7) = 144 high, so the cell is 250 × 149.
        columns = columnsFor(m_area->width());
        const int cellWidth = std::max(1, available / columns);
        const int cardWidth = cellWidth - kGridSpacing;
        cell = QSize(cellWidth, int(cardWidth / cardShapeFor(columns)) + kGridSpacing);
        form = deviceSizeWidth(this) >= 700 ? ProductCardForm::wide : ProductCardForm::narrow;
    }
    const bool changed = cell != m_delegate->cell() || form != m_delegate->form() || columns != m_columns;
    // Stored before the early return, as renderItems() sizes the wide placeholders by it.
    m_columns = columns;
    if (!changed) {
        return;
    }
    // In the wide form the delegate insets the card by 2.5 on each side. The compact form passes
    // 0, as its room comes from the grid's inset below.
    m_delegate->setForm(form, cell, thumb, m_compact ? 0 : kGridSpacing / 2.0);
    if (m_compact) {
        // One card a line, with room around each: 8 between lines.
        m_cards->setGrid({.columns = 1,
                          .pitch = cell + QSize(2 * kListSpacing, 2 * kListSpacing),
                          .card = cell,
                          .inset = QPoint(kListSpacing, kListSpacing)});
    } else {
        // Cells of a fixed grid, each card inset by half the gap within its
        // cell: columns fill the width exactly.
        m_cards->setGrid({.columns = columns, .pitch = cell, .card = cell, .inset = {}});
    }
    // Pictures are asked for in device pixels: a thumb of 64 at a ratio of 1.5 needs a side of 96.
    m_thumbnails->setSide(int(std::ceil(thumb * devicePixelRatioF())));
    // Visible placeholders must follow a new column count; renderItems() rebuilds them only if it
    // really changed.
    if (itemArea() == ItemArea::placeholders) {
        renderItems();
    }
}

} // namespace zarvo
