/*
 * Builds the stock page and keeps it in step with an inventory bloc: a wide layout with a table,
 * and a compact one with a card list, both living in the same widget and switched by width. User
 * actions call the bloc, its stateChanged signal calls render(), and render() rewrites labels,
 * table inputs and the compact body from the state, so the widgets hold little state of their own.
 * A resize across kWideFrom runs layOutFor(), which moves the filter button and renders again.
 * Barcode listening sits beside this: m_stopListening holds the stop function while a listener
 * runs, and a scanned code goes through the same search field and bloc search as typed text.
 */
#include "features/inventory/view/inventory_screen.h"

#include "features/inventory/application/inventory_bloc.h"
#include "features/inventory/view/inventory_filters.h"
#include "features/inventory/view/inventory_scan_widgets.h"
#include "features/inventory/view/inventory_table.h"
#include "features/inventory/view/inventory_texts.h"
#include "features/inventory/view/inventory_wedge_listener.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/table/table_glyphs.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/app_pull_to_refresh.h"
#include "features/inventory/view/inventory_item_card.h"
#include "ui/widgets/table/app_data_table_card.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace zarvo {

namespace {

BilingualText stockScanCancel() { return {QStringLiteral("Cancel"), QStringLiteral("إلغاء")}; }

} // namespace

// Builds the widgets of both layouts first and connects the bloc last. A state change may call
// render() as soon as it is connected, and render() touches the title, buttons, card and compact
// widgets without checking them, so new widgets it uses must be created before that point.
InventoryScreen::InventoryScreen(Deps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("inventoryScreen"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(16);

    auto* header = new QWidget(body);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    m_title = new KitLabel(inventoryText(this, InventoryTexts::inventory()), TextRole::headlineSmall, {}, header);
    m_title->setTextFormat(Qt::PlainText);
    headerRow->addWidget(m_title, 1);
    headerRow->addSpacing(16);
    m_add = new AppActionButton({.label = inventoryText(this, InventoryTexts::addItem()),
                                 .onTap = [this] { runAdd(); },
                                 .primary = false,
                                 .enabled = m_deps.mayAdd},
                                header);
    m_add->setObjectName(QStringLiteral("inventoryAddItem"));
    headerRow->addWidget(m_add);
    headerRow->addSpacing(8);
    // The moving-stock order is not part of this screen: the button shows
    // whether the session may create one, and does nothing yet.
    m_createOrder = new AppActionButton(
        {.label = inventoryText(this, InventoryTexts::createOrder()), .onTap = [] {}, .enabled = m_deps.mayCreateOrder},
        header);
    m_createOrder->setObjectName(QStringLiteral("inventoryCreateOrder"));
    headerRow->addWidget(m_createOrder);
    m_headerRow = headerRow;
    m_wideHeader = header;
    column->addWidget(header);

    // The compact header: two round actions, spaced around.
    m_compactHeader = new QWidget(body);
    auto* circles = new QHBoxLayout(m_compactHeader);
    circles->setContentsMargins(0, 0, 0, 0);
    // Needs the layout set just above, since the circles are taken from and added to
    // m_compactHeader's layout. render() calls it again later for a change of language.
    renderCompactHeader();
    m_compactHeader->hide();
    column->addWidget(m_compactHeader);
    m_filters = new InventoryActiveFiltersBar(m_deps.bloc, body);
    column->addWidget(m_filters);

    // The search field's scan button and, while listening, its stop.
    m_scanButton = new AppToolbarIconButton({.icon = TableGlyphs::barcode(),
                                             .tooltip = inventoryText(this, InventoryTexts::scanABarcode()),
                                             .color = colorScheme(this).primary,
                                             .onTap = [this] { startInlineListening(); },
                                             .iconSize = 20},
                                            body);
    m_scanButton->setObjectName(QStringLiteral("inventoryScan"));
    m_stopScanButton = new AppToolbarIconButton({.icon = AppGlyphs::close(),
                                                 .tooltip = inventoryText(this, stockScanCancel()),
                                                 .color = colorScheme(this).error,
                                                 .onTap = [this] { stopInlineListening(); },
                                                 .iconSize = 22},
                                                body);
    m_stopScanButton->setObjectName(QStringLiteral("inventoryScanStop"));
    // An empty holder among the search field's actions. renderFilterButton() puts the filter
    // button here when compact and in the wide header otherwise, so the card's options never have
    // to change.
    m_searchFilterSlot = new QWidget(body);
    auto* slotLayout = new QHBoxLayout(m_searchFilterSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    m_searchFilterSlot->hide();
    auto* listeningRow = new QWidget(body);
    auto* listeningLayout = new QVBoxLayout(listeningRow);
    listeningLayout->setContentsMargins(12, 0, 12, 10);
    m_listening = new InventoryScanListeningBanner([this] { stopInlineListening(); }, listeningRow);
    listeningLayout->addWidget(m_listening);
    m_listeningRow = listeningRow;

    AppDataTableCardOptions options;
    options.searchActions = {m_scanButton, m_stopScanButton, m_searchFilterSlot};
    options.underToolbar = listeningRow;
    options.gridMode = GridMode::normal;
    options.searchHint = inventoryText(this, InventoryTexts::search());
    options.searchDebounce = kSearchDebounce;
    options.onSearch = [this](const QString& text) { onSearch(text); };
    options.columnTitlesWhenEmpty = false;
    // A builder rather than a widget: the search is read from the bloc when the card asks for its
    // empty state, so the words and picture fit the search of that moment and not the one at
    // construction.
    options.emptyState = [this]() -> QWidget* {
        const bool searched = m_deps.bloc && !m_deps.bloc->state().stockQuery().isEmpty();
        return new AppFeedbackState({.message = inventoryText(this, searched ? InventoryTexts::noItemsFound()
                                                                             : InventoryTexts::noStockedItems()),
                                     .lottie = searched ? QStringLiteral("assets/icons/motif/magnifier.json")
                                                        : QStringLiteral("assets/icons/motif/box_open.json")});
    };
    m_card = new AppDataTableCard(std::move(options), body);
    m_card->setObjectName(QStringLiteral("inventoryTable"));
    // Enter searches at once (typing waits for the debounce).
    connect(m_card->searchBar(), &QLineEdit::returnPressed, this, [this] { onSearch(m_card->searchBar()->text()); });
    // Each edit, typed or set by code, may show or hide the scan button, which stands in the field
    // only while it is empty.
    connect(m_card->searchBar(), &QLineEdit::textChanged, this, [this] { renderListening(); });
    column->addWidget(m_card, 1);

    // The compact body under the search field: skeleton cards, the card
    // list or the feedback.
    m_compactArea = new QWidget(body);
    auto* area = new QVBoxLayout(m_compactArea);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    m_skeleton = new QWidget(m_compactArea);
    auto* skeletons = new QVBoxLayout(m_skeleton);
    skeletons->setContentsMargins(0, 0, 0, 0);
    skeletons->setSpacing(4);
    for (int i = 0; i < 4; ++i) {
        skeletons->addWidget(AppSkeleton::card(this, 100, false));
    }
    skeletons->addStretch(1);
    area->addWidget(m_skeleton, 1);
    // Reaching for more cards goes to the bloc, which the compact list uses instead of the page
    // numbers of the wide table. The list gets its rows in renderCompact().
    m_list = new InvetoryView(
        [this] {
            if (m_deps.bloc) {
                m_deps.bloc->loadMore();
            }
        },
        m_compactArea);
    // A pull at the top of the cards reloads the stock, the search kept.
    m_pull = AppPullToRefresh::forCallback(
        m_list,
        [this] {
            if (m_deps.bloc) {
                m_deps.bloc->started();
            }
        },
        m_compactArea);
    m_pull->setObjectName(QStringLiteral("inventoryPullToRefresh"));
    // The pull wraps the list, so it is the pull that is placed in the layout and that
    // renderCompact() shows or hides. It follows the inner scroll area to know where the top of
    // the cards is.
    m_pull->followScrollArea(m_list->listView());
    area->addWidget(m_pull, 1);
    m_compactArea->hide();
    column->addWidget(m_compactArea, 0);
    m_column = column;

    AdaptivePageParams params;
    params.title = inventoryText(this, InventoryTexts::inventory());
    params.showLogo = false;
    params.onBack = [this] {
        if (m_deps.back) {
            m_deps.back();
        }
    };
    params.resizeToAvoidBottomInset = false;
    params.child = body;
    m_scaffold = AppPageScaffold::adaptive(this, std::move(params));
    root->addWidget(m_scaffold);

    // The connection comes before the first request, so that a state change made during the
    // request already reaches render().
    if (m_deps.bloc) {
        connect(m_deps.bloc.get(), &BlocBase::stateChanged, this, &InventoryScreen::render);
        // A given query wins over the one kept in the bloc. It is trimmed first: "  milk "
        // searches for "milk", while a missing or blank one takes the other branch and reloads
        // with the kept search.
        const QString initial = m_deps.initialQuery.value_or(QString()).trimmed();
        if (!initial.isEmpty()) {
            m_card->searchBar()->setText(initial);
            m_deps.bloc->searchChanged(initial);
        } else {
            // The field shows the search the kept stock was loaded with.
            m_card->searchBar()->setText(m_deps.bloc->state().stockQuery());
            m_deps.bloc->started();
        }
        // The item types in these lists are passed to the table rows. Stock can be drawn before
        // they arrive, with an empty list of types.
        m_deps.bloc->loadFilterLists();
    }
    // The kinds are bit flags, so a change of several scopes at once still matches. Only a change
    // of locale renders again here, because render() is what rewrites the labels.
    watchScopes(this, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            render();
        }
    });
    // Draws the current state once, since nothing has to change in the bloc for the page to need
    // its first content.
    render();
    renderListening();
}

// The bloc is shared and may outlive the screen, so its signals are cut before the child widgets
// are destroyed and render() can't run on a half-destroyed page. The listener is stopped directly
// and not through stopInlineListening(), which would also clear the search in the bloc and redraw
// widgets.
InventoryScreen::~InventoryScreen()
{
    if (m_stopListening) {
        std::exchange(m_stopListening, {})();
    }
    if (m_deps.bloc) {
        disconnect(m_deps.bloc.get(), nullptr, this, nullptr);
    }
}

QString InventoryScreen::languageCode() const { return zarvo::locale(this); }

QString InventoryScreen::feedbackText() const { return m_feedback; }

// Lays out again only when the width crosses kWideFrom; a width equal to kWideFrom counts as wide.
// Other resizes end early, so dragging a window edge doesn't rebuild the content at each step.
void InventoryScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = width() < kWideFrom;
    if (compact == m_compact) {
        return;
    }
    layOutFor(compact);
}

void InventoryScreen::layOutFor(bool compact)
{
    // Set before anything else, because renderFilterButton() and render() both read it to choose
    // where things go.
    m_compact = compact;
    m_wideHeader->setVisible(!compact);
    m_compactHeader->setVisible(compact);
    m_searchFilterSlot->setVisible(compact);
    // Compact, the card holds the search field alone; the list takes the room.
    m_column->setStretchFactor(m_card, compact ? 0 : 1);
    m_column->setStretchFactor(m_compactArea, compact ? 1 : 0);
    // With Maximum the card can't grow past its size hint, which leaves the height to the compact
    // area. Going back to Preferred lets the table stretch again.
    m_card->setSizePolicy(QSizePolicy::Preferred, compact ? QSizePolicy::Maximum : QSizePolicy::Preferred);
    m_compactArea->setVisible(compact);
    // Called here as well as from render(), which returns early without a bloc; the button must
    // still move to the header of the new layout, with a count of 0.
    renderFilterButton();
    render();
}

// isVisibleTo() asks whether the skeleton would show if the screen were shown, so the answer holds
// even before the window is on screen.
bool InventoryScreen::showsCompactSkeleton() const { return m_compact && m_skeleton->isVisibleTo(this); }

// Shows the skeleton while the stock is initial or loading, the cards when there are rows, and
// otherwise a message with its picture. Call it only from a render that has a bloc and has already
// set m_feedback, since the message is taken from there.
void InventoryScreen::renderCompact()
{
    const InventoryState& state = m_deps.bloc->state();
    const bool loading = state.stock.isInitial() || state.stock.isLoading();
    const bool rows = state.stock.isLoaded() && !state.stock.items.empty();
    m_skeleton->setVisible(loading);
    m_pull->setVisible(rows);
    if (rows) {
        m_list->setItems(state.stock.items, !state.stock.hasReachedMax, state.stock.isLoadingMore);
    }
    // The message is built anew on each pass. The old one is hidden at once but deleted later,
    // because its own retry button may be what led here: a retry calls started(), whose state
    // change can render while the click is still being handled.
    if (m_compactFeedback) {
        m_compactFeedback->hide();
        m_compactFeedback->deleteLater();
        m_compactFeedback = nullptr;
    }
    // Skeleton or cards already fill the area, so no message is made. What remains is an error or
    // a loaded stock without items.
    if (loading || rows) {
        return;
    }
    const bool failed = state.stock.isError();
    const bool searched = !state.stock.query.isEmpty();
    AppFeedbackState::Args args{
        .message = m_feedback,
        .lottie = failed ? QStringLiteral("assets/icons/motif/warning_circle.json")
                         : (searched ? QStringLiteral("assets/icons/motif/magnifier.json")
                                     : QStringLiteral("assets/icons/motif/box_open.json")),
        .isError = failed};
    if (failed) {
        args.onRetry = [this] {
            if (m_deps.bloc) {
                m_deps.bloc->started();
            }
        };
        args.retryLabel = inventoryText(this, InventoryTexts::retry());
    }
    m_compactFeedback = new AppFeedbackState(std::move(args), m_compactArea);
    m_compactFeedback->setObjectName(QStringLiteral("inventoryCompactFeedback"));
    m_compactArea->layout()->addWidget(m_compactFeedback);
    m_compactFeedback->show();
}

void InventoryScreen::renderCompactHeader()
{
    const QString language = languageCode();
    // render() runs on each state change, so the circles are kept as long as the language is the
    // same. Rebuilding them each time would replace a button under the user's finger.
    if (m_circleAdd && m_compactHeaderLanguage == language) {
        return;
    }
    // Worded anew in the window's language.
    m_compactHeaderLanguage = language;
    auto* circles = static_cast<QHBoxLayout*>(m_compactHeader->layout());
    // takeAt() hands the layout item to the caller, who must delete it. The item doesn't own its
    // widget, so the button is removed separately, and later, in case it is handling an event.
    // Stretches have no widget and only the item is deleted.
    while (QLayoutItem* item = circles->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_circleCreateOrder = new AppCircleAction({.icon = AppGlyphs::box(),
                                               .label = inventoryText(this, InventoryTexts::createOrder()),
                                               .onTap =
                                                   [this] {
                                                       // The moving-stock order is not part of this screen.
                                                       if (!m_deps.mayCreateOrder) {
                                                           notifyNoPermission();
                                                       }
                                                   },
                                               .enabled = m_deps.mayCreateOrder,
                                               .iconSize = 35},
                                              m_compactHeader);
    m_circleCreateOrder->setObjectName(QStringLiteral("inventoryCompactCreateOrder"));
    m_circleAdd = new AppCircleAction({.icon = AppGlyphs::store(),
                                       .label = inventoryText(this, InventoryTexts::addItem()),
                                       .onTap =
                                           [this] {
                                               if (!m_deps.mayAdd) {
                                                   notifyNoPermission();
                                                   return;
                                               }
                                               runAdd();
                                           },
                                       .enabled = m_deps.mayAdd,
                                       .iconSize = 35},
                                      m_compactHeader);
    m_circleAdd->setObjectName(QStringLiteral("inventoryCompactAdd"));
    // The stretches are 1, 2 and 1: with 200 pixels left beside the buttons, 50 go to each edge
    // and 100 between them.
    circles->addStretch(1);
    circles->addWidget(m_circleCreateOrder);
    circles->addStretch(2);
    circles->addWidget(m_circleAdd);
    circles->addStretch(1);
}

void InventoryScreen::runAdd()
{
    // A cosmetic gate: the back-end refuses an add without the right.
    if (!m_deps.mayAdd || !m_deps.bloc) {
        return;
    }
    // Listening ends before the add page opens, so scans made there are no longer taken as
    // searches here. This also clears a scanned search, while a typed search stays when nothing
    // was listening.
    stopInlineListening();
    // Done before the callback, so the add page starts from a reset source catalog.
    m_deps.bloc->resetSourceCatalog();
    if (m_deps.openAddProduct) {
        m_deps.openAddProduct();
    }
}

void InventoryScreen::notifyNoPermission()
{
    AppFlash::show(this, {.status = AppFlashStatus::error,
                          .title = inventoryText(this, InventoryTexts::noPermission()),
                          .icon = BarGlyphs::lock()});
}

void InventoryScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The table pages by number: once shown wide, page 1 is asked for unless
    // the kept stock already has its page meta.
    if (m_askedFirstPage || window()->width() < kWideFrom || !m_deps.bloc) {
        return;
    }
    m_askedFirstPage = true;
    // Waits until control is back in the event loop and reads the state then, not at the time of
    // the show event. With the screen as context, the call is dropped if the screen is destroyed
    // first.
    QTimer::singleShot(0, this, [this] {
        const InventoryScopeState& stock = m_deps.bloc->state().stock;
        // A loaded stock with perPage of 0 has cards but no page numbers, so page 1 is still
        // requested; a loaded stock with perPage of 20 is left as it is.
        if (!stock.isLoaded() || stock.pagination.perPage < 1) {
            m_deps.bloc->goToPage(1);
        }
    });
}

// Both the debounced typing and Enter end here. Text of spaces alone counts as no search; other
// text is passed on untrimmed, unlike a scanned code.
void InventoryScreen::onSearch(const QString& text)
{
    if (!m_deps.bloc) {
        return;
    }
    if (text.trimmed().isEmpty()) {
        m_deps.bloc->clearSearch();
    } else {
        m_deps.bloc->searchChanged(text);
    }
}

// A filled m_stopListening means a listener is running. A second start returns early, as it would
// overwrite the only function that can stop the first listener.
void InventoryScreen::startInlineListening()
{
    if (m_stopListening) {
        return;
    }
    clearScannedSearch();
    // The handler holds a QPointer, so a code delivered after the screen is gone does nothing. The
    // returned function is kept, because it is how listening ends, here and in the destructor.
    m_stopListening = InventoryWedgeListener::listenSilently(this, [self = QPointer<InventoryScreen>(this)](QString code) -> QCoro::Task<void> {
        if (self) {
            self->applyScannedBarcode(code);
        }
        co_return;
    });
    renderListening();
}

// Takes a code such as " 4006 " as "4006" and ignores a blank one, which leaves the current search
// alone. Listening goes on afterwards, so the next scan replaces this one.
void InventoryScreen::applyScannedBarcode(const QString& code)
{
    const QString scanned = code.trimmed();
    if (scanned.isEmpty()) {
        return;
    }
    // The code replaces the search, is searched at once and the field shows it.
    m_card->searchBar()->setText(scanned);
    if (m_deps.bloc) {
        // Searches directly, without the wait that typing has.
        m_deps.bloc->searchChanged(scanned);
    }
    m_card->searchBar()->setFocus();
}

// Does nothing when no listener runs, so callers such as runAdd() may call it freely and a typed
// search survives.
void InventoryScreen::stopInlineListening()
{
    if (!m_stopListening) {
        return;
    }
    // The member is emptied before the stop function runs, so a call that comes back here during
    // the stop finds nothing to stop and returns.
    std::exchange(m_stopListening, {})();
    clearScannedSearch();
    renderListening();
}

// The bloc is asked to clear only if the field held text, which spares a needless request when a
// scan starts from an empty field. Clearing the field also emits textChanged, so renderListening()
// runs from here too.
void InventoryScreen::clearScannedSearch()
{
    if (!m_card->searchBar()->text().isEmpty()) {
        m_card->searchBar()->clear();
        if (m_deps.bloc) {
            m_deps.bloc->clearSearch();
        }
    }
}

// Sets the field, the two scan buttons and the banner from one listening value, so they can't
// disagree. The start button also needs an empty field: with "4006" typed and no listener, neither
// scan button shows.
void InventoryScreen::renderListening()
{
    const bool listening = isListening();
    // While listening the field shows the scanned code and takes no typing.
    m_card->searchBar()->setReadOnly(listening);
    m_scanButton->setVisible(!listening && m_card->searchBar()->text().isEmpty());
    m_stopScanButton->setVisible(listening);
    m_listeningRow->setVisible(listening);
    m_scanButton->setAccessibleName(inventoryText(this, InventoryTexts::scanABarcode()));
    m_stopScanButton->setAccessibleName(inventoryText(this, stockScanCancel()));
}

void InventoryScreen::openFilters()
{
    if (!m_deps.bloc) {
        return;
    }
    auto* panel = new InventoryFilterPanel(m_deps.bloc, {});
    SideSheetOptions options;
    options.semanticLabel = inventoryText(this, BilingualText{QStringLiteral("Filter"), QStringLiteral("تصفية")});
    options.widthFraction = 1.0 / 3.0;
    options.maxWidth = 100000;
    ModalRoute* route = AppModal::openSideSheet(this, panel, std::move(options));
    // The panel needs a way to close the sheet, but the sheet exists only after the panel is
    // handed to it, so the close function is set afterwards. The QPointer makes a close after the
    // sheet is gone do nothing.
    const QPointer<ModalRoute> sheet(route);
    panel->setClose([sheet] {
        if (sheet) {
            sheet->close();
        }
    });
}

// Keeps the button while both its count and its layout match. Going from 0 to 2 filters makes a
// new one, and so does a switch to compact with the count still 2, as the compact button is built
// differently and has another parent.
void InventoryScreen::renderFilterButton()
{
    const int count = m_deps.bloc ? m_deps.bloc->state().currentFilter.count() : 0;
    if (m_filterButton && m_filterButton->count() == count && m_filterButton->property("compact").toBool() == m_compact) {
        return;
    }
    // The button shows its count from the start: a new count, a new button
    // (the old one goes later, it may be handling an event now).
    if (m_filterButton) {
        // Taken out of both layouts because m_compact may already have changed and no longer tells
        // where the old button stood. Removing a widget from a layout that doesn't hold it has no
        // effect.
        m_headerRow->removeWidget(m_filterButton);
        m_searchFilterSlot->layout()->removeWidget(m_filterButton);
        m_filterButton->hide();
        m_filterButton->deleteLater();
    }
    QWidget* home = m_compact ? m_searchFilterSlot : m_wideHeader;
    m_filterButton = new AppFilterButton([this] { openFilters(); }, count, m_compact, home);
    m_filterButton->setObjectName(QStringLiteral("inventoryFilterButton"));
    m_filterButton->setProperty("compact", m_compact);
    if (m_compact) {
        static_cast<QHBoxLayout*>(m_searchFilterSlot->layout())->addWidget(m_filterButton);
    } else {
        // Index 1 is right after the title, which is at 0 and takes the stretch, so the button
        // stands before the fixed spacing and the add button.
        m_headerRow->insertWidget(1, m_filterButton);
    }
    // A child made after its parent is already on screen starts hidden in Qt, so it is shown
    // explicitly.
    m_filterButton->show();
}

// Redraws the page from the bloc's state and the current language; safe to repeat, as it keeps no
// result from the last pass except widgets that still match. The feedback text is settled before
// the compact branch, which reads it.
void InventoryScreen::render()
{
    if (!m_deps.bloc) {
        return;
    }
    renderFilterButton();
    const InventoryState& state = m_deps.bloc->state();
    const QString language = languageCode();
    m_title->setText(inventoryText(this, InventoryTexts::inventory()));
    renderCompactHeader();
    m_add->setLabel(inventoryText(this, InventoryTexts::addItem()));
    m_createOrder->setLabel(inventoryText(this, InventoryTexts::createOrder()));
    m_card->searchBar()->setWords(inventoryText(this, InventoryTexts::search()), inventoryText(this, InventoryTexts::search()));
    const std::vector<ItemTypeEntity> types =
        state.filterLists.isLoaded() ? state.filterLists.lists.itemTypes : std::vector<ItemTypeEntity>{};
    AppDataTableCard::Inputs in;
    in.columns = inventoryColumns(language);
    // The language is part of the key because the columns are worded in it: the code "en" gives
    // "inventory|en", and another language gives another key.
    in.gridKey = QStringLiteral("inventory|") + language;
    in.isLoading = state.stock.isInitial() || state.stock.isLoading();
    if (state.stock.isLoaded()) {
        in.rows = inventoryRows(state.stock.items, types, language);
        // The paging callbacks are stored with the card's inputs, so they hold the bloc weakly:
        // they don't keep it alive and do nothing once it is gone.
        const std::weak_ptr<InventoryBloc> bloc = m_deps.bloc;
        in.pagination = inventoryPagination(
            state.stock.pagination, int(state.stock.items.size()),
            [bloc](int page) {
                if (const auto holder = bloc.lock()) {
                    holder->goToPage(page);
                }
            },
            [bloc](int size) {
                if (const auto holder = bloc.lock()) {
                    holder->setPageSize(size);
                }
            });
    }
    // Emptied on each pass, so a message from an earlier error or empty page is gone as soon as
    // the stock loads or has rows.
    m_feedback.clear();
    if (state.stock.isLoaded() && state.stock.items.empty()) {
        // The choice looks at the search only: a filter that empties the page
        // still reads as no stock.
        m_feedback = inventoryText(this, state.stock.query.isEmpty() ? InventoryTexts::noStockedItems()
                                                                     : InventoryTexts::noItemsFound());
    }
    if (state.stock.isError()) {
        const QString message = inventoryFailureText(this, *state.stock.failure);
        m_feedback = message;
        // The message is captured by value because the card calls this builder later, when
        // m_feedback may already have been cleared or replaced.
        in.errorState = [this, message]() -> QWidget* {
            return new AppFeedbackState({.message = message,
                                         .lottie = QStringLiteral("assets/icons/motif/magnifier.json"),
                                         .isError = true,
                                         .onRetry =
                                             [this] {
                                                 if (m_deps.bloc) {
                                                     m_deps.bloc->started();
                                                 }
                                             },
                                         .retryLabel = inventoryText(this, InventoryTexts::retry())});
        };
    }
    if (m_compact) {
        // The card keeps the search field; the rows stand in the list.
        AppDataTableCard::Inputs searchOnly;
        searchOnly.columns = in.columns;
        searchOnly.gridKey = in.gridKey;
        // An empty widget takes the place of the card's own message, since renderCompact() shows
        // errors and empty results in the area below.
        searchOnly.errorState = [] { return new QWidget; };
        m_card->setInputs(std::move(searchOnly));
        // A table shown before the window narrowed stays, hidden, for later.
        if (QWidget* grid = m_card->grid()) {
            grid->hide();
        }
        m_card->columnsButton()->hide();
        renderCompact();
        return;
    }
    // Undoes the hiding done by the compact branch, in case the table was built before the window
    // was narrowed.
    if (QWidget* grid = m_card->grid()) {
        grid->show();
    }
    m_card->columnsButton()->show();
    m_card->setInputs(std::move(in));
}

} // namespace zarvo
