/*
 * Lets the user find a product of the source location's catalogue, by search or by scanner, and
 * add a quantity of it to the stock. The page draws itself from the shared holder's state:
 * catalogue rows become tiles, and an open tile holds a panel that sends the add and waits for the
 * answer to its own request number. Success travels up through callbacks, from panel to tile and
 * on to the page or the modal, while a refusal stays in the panel. Scan mode replaces the list
 * with a banner, one tile under review and the adds made so far. Where a callback runs inside the
 * widget that it ends, the widget is hidden at once and deleted a turn later.
 */
#include "features/inventory/view/inventory_add_product_page.h"

#include "features/inventory/application/inventory_bloc.h"
#include "features/inventory/view/inventory_table.h"
#include "features/inventory/view/inventory_scan_widgets.h"
#include "features/inventory/view/inventory_texts.h"
#include "features/inventory/view/inventory_wedge_listener.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/state/guarded_by.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/table/table_glyphs.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_shell.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zarvo {

namespace {

BilingualText addToInventory() { return {QStringLiteral("Add to inventory"), QStringLiteral("إضافة إلى المخزون")}; }
BilingualText addProductTitle() { return {QStringLiteral("Add Product"), QStringLiteral("إضافة منتج")}; }
BilingualText searchOrScan()
{
    return {QStringLiteral("Search or scan a product to add it to inventory"),
            QStringLiteral("ابحث عن منتج أو امسح الباركود لإضافته إلى المخزون")};
}
BilingualText cancelText() { return {QStringLiteral("Cancel"), QStringLiteral("إلغاء")}; }

// A repeat of the last accepted code within this long is the same scan.
constexpr qint64 kRepeatMicros = 2'000'000;
// How long a code that matched nothing stays shown.
constexpr std::chrono::milliseconds kScanErrorFor{4000};

BilingualText searchHint()
{
    return {QStringLiteral("Search by product name, SKU, or barcode"),
            QStringLiteral("ابحث باسم المنتج أو SKU أو الباركود")};
}

// The catalogue's row for an item now, if it shows one.
const InventoryItemEntity* catalogueRow(const InventoryBloc& bloc, qint64 itemId)
{
    // The result points into the holder's state, so it must not be stored: a later state may hold
    // other rows. A catalogue that is not loaded counts as showing no row, whatever items it still
    // has.
    const InventoryScopeState& catalog = bloc.state().sourceCatalog;
    if (!catalog.isLoaded()) {
        return nullptr;
    }
    for (const InventoryItemEntity& item : catalog.items) {
        if (item.itemId == itemId) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace

// ---- the panel ----

AddProductInlinePanel::AddProductInlinePanel(std::shared_ptr<InventoryBloc> bloc, qint64 itemId,
                                             std::function<void(qint64)> onCompleted, QWidget* parent)
    : QWidget(parent), m_bloc(std::move(bloc)), m_itemId(itemId), m_onCompleted(std::move(onCompleted))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    auto* label = new KitLabel(inventoryText(this, InventoryTexts::quantity()), TextRole::bodyMedium, {}, this);
    label->setTextFormat(Qt::PlainText);
    row->addWidget(label, 1);
    // The bounds repeat the clamp in setQuantity, through which each change passes, so that the
    // stepper, m_quantity and the button's label agree.
    m_stepper = new QuantityStepper({.minValue = 1,
                                     .maxValue = kMaxQuantity,
                                     .value = m_quantity,
                                     .onChanged = [this](int value) { setQuantity(value); },
                                     .size = QtyStepperSize::md,
                                     .trashAtOne = false},
                                    this);
    row->addWidget(m_stepper);
    column->addLayout(row);
    m_error = new KitLabel(QString(), TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).error; }, this);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    m_add = new AppActionButton({.label = QString(), .onTap = [this] { submit(); }}, this);
    m_add->setObjectName(QStringLiteral("inventoryAddToStock"));
    column->addWidget(m_add);
    relabel();
    if (m_bloc) {
        // The signal comes with each state change of the shared holder, whoever caused it; onState
        // picks out the one that matters here.
        connect(m_bloc.get(), &BlocBase::stateChanged, this, &AddProductInlinePanel::onState);
    }
}

AddProductInlinePanel::~AddProductInlinePanel()
{
    // Cut by hand, because QObject drops its connections only after the members of this class are
    // gone. A state change in between would run onState on destroyed members.
    if (m_bloc) {
        disconnect(m_bloc.get(), nullptr, this, nullptr);
    }
}

// isHidden reads the label's own flag and not that of its parents, so an error is reported even
// while the page around the panel is not on screen. isVisible would say false then.
QString AddProductInlinePanel::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

void AddProductInlinePanel::setQuantity(int quantity)
{
    // 0 becomes 1, and anything above kMaxQuantity becomes kMaxQuantity. The corrected value is
    // written back to the stepper, and an error shown for the old quantity goes.
    m_quantity = std::clamp(quantity, 1, kMaxQuantity);
    m_stepper->setValue(m_quantity);
    showError(QString());
    relabel();
}

void AddProductInlinePanel::relabel()
{
    // The count reads "×3" in an Arabic label too: the left-to-right mark
    // before the sign runs it with its number, left to right, where alone it
    // would take the sentence's direction and stand after the digit. A mark
    // rather than an isolate, so the label still ends in the count.
    m_add->setLabel(inventoryText(this, addToInventory()) + QStringLiteral(" · ") + QChar(0x200E) +
                    QStringLiteral("×") + QString::number(m_quantity));
}

void AddProductInlinePanel::showError(const QString& text)
{
    // An empty text hides the label, which makes showError(QString()) the way to clear it.
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

void AddProductInlinePanel::submit()
{
    // One add at a time: a second press while it runs sends nothing.
    if (m_request != 0 || !m_bloc) {
        return;
    }
    showError(QString());
    // The catalogue's row comes first, as it carries the quantity of the latest load. The item
    // given by setKnownItem steps in when the catalogue does not show the row, as can happen in
    // the review modal. With neither, the press does nothing.
    const InventoryItemEntity* item = catalogueRow(*m_bloc, m_itemId);
    if (!item && m_known) {
        item = &*m_known;
    }
    if (!item) {
        return;
    }
    // Checked before anything is sent. By the rule stated for addQuantityRefusal, a source of 5
    // refuses 7, while a source of 0 sets no limit and lets 7 through.
    if (const std::optional<BilingualText> refusal = addQuantityRefusal(m_quantity, item->quantity)) {
        showError(inventoryText(this, *refusal));
        return;
    }
    // The number returned is what onState waits for. 0 means that no request was started: the
    // button then stays enabled, and the check at the top does not block the next press.
    m_request = m_bloc->addProduct(*item, m_quantity);
    m_add->setLoading(m_request != 0);
    m_add->setButtonEnabled(m_request == 0);
}

void AddProductInlinePanel::onState()
{
    // Other panels share the holder, so only an action that answers this panel's own number is
    // taken. With no request under way each change is ignored.
    if (m_request == 0 || !m_bloc->state().addProductAction.answers(m_request)) {
        return;
    }
    // A copy, since the holder's state may be replaced while the outcome is dealt with. m_request
    // is reset before the callback runs, so a state change raised from there is not taken for a
    // second answer.
    const InventoryAddProductState outcome = m_bloc->state().addProductAction;
    m_request = 0;
    m_add->setLoading(false);
    m_add->setButtonEnabled(true);
    if (outcome.isSuccess()) {
        if (m_onCompleted) {
            // The quantity of the answered request, not m_quantity, which the stepper may have
            // changed since. Nothing follows the call, as it may hide this panel and mark it for
            // deletion.
            m_onCompleted(outcome.quantity);
        }
        return;
    }
    // The refusal in place; the quantity stays as it was.
    showError(inventoryFailureText(this, *outcome.failure));
}

// ---- the tile ----

AddProductTile::AddProductTile(std::shared_ptr<InventoryBloc> bloc, qint64 itemId, QWidget* parent)
    : QWidget(parent), m_bloc(std::move(bloc)), m_itemId(itemId)
{
    // Both labels start empty; the tile shows nothing of its item until setItem has been called.
    setObjectName(QStringLiteral("inventoryAddTile"));
    setCursor(Qt::PointingHandCursor);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(12, 12, 12, 12);
    m_column->setSpacing(4);
    m_name = new KitLabel(QString(), TextRole::titleSmall, {}, this);
    m_name->setTextFormat(Qt::PlainText);
    m_column->addWidget(m_name);
    m_details = new KitLabel(QString(), TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, this);
    m_details->setTextFormat(Qt::PlainText);
    m_column->addWidget(m_details);
}

AddProductTile::AddProductTile(std::shared_ptr<InventoryBloc> bloc, qint64 itemId,
                               std::function<void(qint64)> onCompleted, QWidget* parent)
    : AddProductTile(std::move(bloc), itemId, parent)
{
    // From here on setExpanded refuses to close the tile, so a click changes nothing and the
    // cursor is the plain arrow. The panel opened below stays as long as the tile does.
    m_alwaysExpanded = true;
    m_onCompleted = std::move(onCompleted);
    setCursor(Qt::ArrowCursor);
    setExpanded(true);
}

ModalRoute* AddProductTile::openReview(QWidget* context, std::shared_ptr<InventoryBloc> bloc,
                                       const InventoryItemEntity& item)
{
    // The tile closes its own modal with the quantity its panel added; the
    // panel is still telling it then, so the close comes a turn later.
    auto self = std::make_shared<QPointer<AddProductTile>>();
    // The callback is needed before the tile exists, so it finds the tile through a shared box
    // that is filled right after the construction. The box holds a QPointer and reads null once
    // the tile is destroyed.
    auto* tile = new AddProductTile(std::move(bloc), item.itemId,
                                    [self](qint64 quantity) {
                                        const QPointer<AddProductTile> tile = *self;
                                        // The tile is the context of the queued call, so the call
                                        // is dropped if the tile is destroyed before its turn
                                        // comes.
                                        QMetaObject::invokeMethod(
                                            tile, [tile, quantity] { AppModal::close<qint64>(tile, quantity); },
                                            Qt::QueuedConnection);
                                    },
                                    nullptr);
    *self = tile;
    tile->setObjectName(QStringLiteral("inventoryReviewTile"));
    tile->setProperty("itemId", item.itemId);
    AppModalHeaderOptions header;
    header.leading = ModalHeaderLeading::none;
    header.closeStyle = ModalCloseStyle::boxed;
    auto* shell = new AppModalShell({.header = header, .content = tile, .scrollable = false, .fitContent = true});
    shell->setObjectName(QStringLiteral("inventoryReviewShell"));
    ModalRoute* route = nullptr;
    // The width of the whole window decides, not that of the context widget; a window of exactly
    // kReviewDialogFrom gets the dialog. Both forms turn off their own close button, as the
    // shell's header is set up with a boxed one, and both turn off dismissal from outside.
    if (context->window()->width() >= kReviewDialogFrom) {
        DialogOptions options;
        options.showCloseButton = false;
        options.barrierDismissible = false;
        options.maxWidth = kReviewWidth;
        options.minWidth = kReviewWidth;
        route = AppModal::openDialog(context, shell, std::move(options));
    } else {
        SheetOptions options;
        options.showCloseButton = false;
        options.isDismissible = false;
        options.enableDrag = false;
        options.showDragHandle = false;
        route = AppModal::openSheet(context, shell, std::move(options));
    }
    route->setObjectName(QStringLiteral("inventoryReview"));
    // Worded once it stands in the modal, in the language around it.
    tile->setItem(item, false);
    return route;
}

QCoro::Task<std::optional<qint64>> AddProductTile::showReview(QWidget* context, std::shared_ptr<InventoryBloc> bloc,
                                                              const InventoryItemEntity& item)
{
    // No coroutine itself: the modal is already open when this returns, before the task is
    // awaited. The type asked for has to match the one that the tile passes to AppModal::close.
    return AppModal::resultAs<qint64>(openReview(context, std::move(bloc), item)->result());
}

AddProductTile* AddProductTile::reviewIn(const ModalRoute* route)
{
    // A modal that is closing counts as having no tile, so callers do not pick up one that is
    // about to go. Otherwise the tile is found by the object name that openReview gave it.
    if (!route || route->isClosing()) {
        return nullptr;
    }
    return route->panel() ? route->panel()->findChild<AddProductTile*>(QStringLiteral("inventoryReviewTile")) : nullptr;
}

QString AddProductTile::titleText() const { return m_name->text(); }

void AddProductTile::setItem(const InventoryItemEntity& item, bool isAdding)
{
    const QString language = zarvo::locale(this);
    m_adding = isAdding;
    m_item = item;
    if (m_panel) {
        // An open panel gets the fresh row as the fallback for submit. Its quantity is left alone,
        // so a redraw of the list does not undo what was typed.
        m_panel->setKnownItem(item);
    }
    m_name->setText(item.name.valueFor(language));
    QStringList details;
    // Missing and blank codes are left out, so that no empty place stands between two separators.
    // With SKU "A1" and no barcode the line starts with A1 and goes on with the price.
    for (const std::optional<QString>& code : {item.sku, item.barcode}) {
        if (code && !code->trimmed().isEmpty()) {
            details << code->trimmed();
        }
    }
    // A quantity that was not sent is shown as 0, and its stock level is worked out from 0 too.
    const qint64 quantity = item.quantity.value_or(0);
    details << item.priceInclVat.text()
            << inventoryStockLevelText(inventoryStockLevel(quantity, item.minimumQuantity)).of(language) +
                   QStringLiteral(" · ") + QString::number(quantity);
    // Codes and amounts read left to right in both languages.
    m_details->setText(QChar(0x2066) + details.join(QStringLiteral("  ·  ")) + QChar(0x2069));
    // Disabling the tile disables the panel inside it, so the quantity of a running add cannot be
    // changed there. The tiles under review are given false; in them the panel's own m_request
    // keeps a second press from sending.
    setEnabled(!isAdding);
}

void AddProductTile::setExpanded(bool expanded)
{
    if (expanded == isExpanded()) {
        return;
    }
    // Only closing is refused. Opening passes, which is how the constructor of such a tile gets
    // its panel.
    if (!expanded && m_alwaysExpanded) {
        return;
    }
    if (!expanded) {
        // Later: the panel may be the one telling its tile to close.
        m_panel->hide();
        m_panel->deleteLater();
        m_panel = nullptr;
        return;
    }
    m_panel = new AddProductInlinePanel(m_bloc, m_itemId,
                                        [this](qint64 quantity) {
                                            // With a callback the owner decides what becomes of
                                            // the tile. Without one, as in the catalogue list, the
                                            // tile folds up after the add.
                                            if (m_onCompleted) {
                                                m_onCompleted(quantity);
                                            } else {
                                                setExpanded(false);
                                            }
                                        },
                                        this);
    // Empty while the tile has not been given a row yet, as when the constructor itself opens the
    // panel. setItem then hands the row over later.
    if (m_item) {
        m_panel->setKnownItem(*m_item);
    }
    m_column->addWidget(m_panel);
}

void AddProductTile::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Mouse events that a child does not take reach the tile, in the tile's own coordinates. A
    // release inside the panel's area is therefore left out, or a click beside the stepper would
    // fold the tile and lose the quantity.
    if (!m_adding && event->button() == Qt::LeftButton && (!m_panel || !m_panel->geometry().contains(event->pos()))) {
        setExpanded(!isExpanded());
    }
}

// ---- the page ----

InventoryAddProductPage::InventoryAddProductPage(std::shared_ptr<InventoryBloc> bloc, std::function<void()> back,
                                                 QWidget* parent)
    : QWidget(parent), m_bloc(std::move(bloc)), m_back(std::move(back))
{
    setObjectName(QStringLiteral("inventoryAddProductPage"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    // Parented at once, so that its texts are read in the page's language.
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(12);
    const auto search = [this](const QString& text) {
        if (!m_bloc) {
            return;
        }
        // Leaving the field submits what it holds. The rows shown already
        // answer that text: searching it again would close the open tile
        // (and drop the quantity in it) while the same rows load again.
        const InventoryScopeState& catalog = m_bloc->state().sourceCatalog;
        // With "milk" loaded, submitting " milk " does nothing. An empty text is passed on in any
        // case.
        if (catalog.isLoaded() && !text.trimmed().isEmpty() && catalog.query == text.trimmed()) {
            return;
        }
        m_bloc->sourceCatalogSearchChanged(text);
    };
    // Typing, after its delay, and submitting run the same function, so the check above covers
    // both. Clearing the field resets the catalogue instead.
    m_search = new AppSearchBar({.label = inventoryText(this, InventoryTexts::search()),
                                 .hint = inventoryText(this, searchHint()),
                                 .onChanged = search,
                                 .debounce = kSearchDebounce,
                                 .onSubmitted = search,
                                 .onCleared =
                                     [this] {
                                         if (m_bloc) {
                                             m_bloc->resetSourceCatalog();
                                         }
                                     }},
                                body);
    m_search->setObjectName(QStringLiteral("inventoryAddSearch"));
    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    searchRow->addWidget(m_search, 1);
    m_scanButton = new AppToolbarIconButton({.icon = TableGlyphs::barcode(),
                                             .tooltip = inventoryText(this, InventoryTexts::scanABarcode()),
                                             .color = colorScheme(this).primary,
                                             .onTap = [this] { setScanning(!m_scanning); },
                                             .iconSize = 20,
                                             .buttonSize = 40},
                                            body);
    m_scanButton->setObjectName(QStringLiteral("inventoryAddScan"));
    m_scanButton->setAccessibleName(inventoryText(this, InventoryTexts::scanABarcode()));
    searchRow->addWidget(m_scanButton);
    m_stopScanButton = new AppToolbarIconButton({.icon = AppGlyphs::close(),
                                                 .tooltip = inventoryText(this, cancelText()),
                                                 .color = colorScheme(this).error,
                                                 .onTap = [this] { setScanning(false); },
                                                 .iconSize = 22,
                                                 .buttonSize = 40},
                                                body);
    m_stopScanButton->setObjectName(QStringLiteral("inventoryAddScanStop"));
    m_stopScanButton->setAccessibleName(inventoryText(this, cancelText()));
    // setScanning swaps this button and the scan button, so that one of them shows at a time.
    m_stopScanButton->hide();
    searchRow->addWidget(m_stopScanButton);
    column->addLayout(searchRow);

    // Scan mode: the listening banner, the item waiting for a quantity or
    // the code not found, then the adds made here, scrolling as they grow.
    m_scanBody = new QScrollArea(body);
    QScrollArea* scanArea = m_scanBody;
    scanArea->setWidgetResizable(true);
    scanArea->setFrameShape(QFrame::NoFrame);
    scanArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useKitScrollBars(scanArea);
    auto* scanContent = new QWidget(scanArea);
    auto* scanColumn = new QVBoxLayout(scanContent);
    scanColumn->setContentsMargins(0, 0, 0, 0);
    scanColumn->setSpacing(12);
    m_listening = new InventoryScanListeningBanner([this] { setScanning(false); }, scanContent);
    scanColumn->addWidget(m_listening);
    // Two empty slots fix the order on screen, the item under review above the code not found,
    // while the widgets in them come and go.
    m_reviewSlot = new QVBoxLayout;
    scanColumn->addLayout(m_reviewSlot);
    m_notFoundSlot = new QVBoxLayout;
    scanColumn->addLayout(m_notFoundSlot);
    m_recentHeading = new QWidget(scanContent);
    auto* headingRow = new QHBoxLayout(m_recentHeading);
    headingRow->setContentsMargins(0, 4, 0, 0);
    headingRow->setSpacing(8);
    m_recentTitle = new KitLabel(inventoryText(this, InventoryTexts::added()), TextRole::titleSmall, {}, m_recentHeading);
    m_recentTitle->setTextFormat(Qt::PlainText);
    headingRow->addWidget(m_recentTitle);
    headingRow->addStretch(1);
    scanColumn->addWidget(m_recentHeading);
    m_recentBox = new QWidget(scanContent);
    m_recentChips = new QVBoxLayout(m_recentBox);
    m_recentChips->setContentsMargins(0, 0, 0, 0);
    m_recentChips->setSpacing(8);
    scanColumn->addWidget(m_recentBox);
    scanColumn->addStretch(1);
    scanArea->setWidget(scanContent);
    column->addWidget(m_scanBody, 1);

    auto* scroll = new QScrollArea(body);
    m_scroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    useKitScrollBars(scroll);
    m_list = new QWidget;
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(12);
    // The stretch has to stay last. render inserts the tiles at 0, 1, 2 and so on in front of it,
    // so a few rows stand at the top instead of spreading out.
    m_rows->addStretch(1);
    scroll->setWidget(m_list);
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, scroll](int value) {
        const QScrollBar* bar = scroll->verticalScrollBar();
        // More rows are asked for in the last twentieth of the range: with a maximum of 1000, from
        // 950 on. A maximum of 0 means that everything fits, and 0 >= 0 would ask without any
        // scrolling. The holder can be asked again at each step within that zone.
        if (m_bloc && bar->maximum() > 0 && value >= bar->maximum() * 95 / 100) {
            m_bloc->loadMoreSourceCatalog();
        }
    });
    column->addWidget(scroll, 1);
    m_feedback = new QWidget(body);
    auto* feedbackColumn = new QVBoxLayout(m_feedback);
    feedbackColumn->setContentsMargins(0, 0, 0, 0);
    // The scan area, the list and this one share the column with equal stretch. render and
    // renderScan show at most one of them at a time.
    column->addWidget(m_feedback, 1);

    AdaptivePageParams params;
    params.title = inventoryText(this, addProductTitle());
    params.showLogo = true;
    // Through leave and not m_back directly, so that listening ends and the catalogue is reset
    // first.
    params.onBack = [this] { leave(); };
    params.resizeToAvoidBottomInset = false;
    params.child = body;
    root->addWidget(AppPageScaffold::adaptive(this, std::move(params)));

    if (m_bloc) {
        connect(m_bloc.get(), &BlocBase::stateChanged, this, &InventoryAddProductPage::render);
    }
    // The first drawing is done by hand: the signal tells only of changes, and the shared holder
    // may already have a catalogue.
    render();
}

InventoryAddProductPage::~InventoryAddProductPage()
{
    // The listener goes with the page (its child), handing nothing over to
    // controls that are going too.
    m_stopListening = nullptr;
    // The timer's callback and the holder's signal both reach into this page, so both are cut
    // before its members go.
    if (m_scanErrorTimer) {
        m_scanErrorTimer->cancel();
    }
    if (m_bloc) {
        disconnect(m_bloc.get(), nullptr, this, nullptr);
    }
}

AddProductTile* InventoryAddProductPage::tile(qint64 itemId) const
{
    // Null both for an id without a tile and for a tile already destroyed, which its QPointer
    // reports.
    const auto it = m_tiles.find(itemId);
    return it == m_tiles.end() ? nullptr : it->second.data();
}

void InventoryAddProductPage::stopListening()
{
    if (m_stopListening) {
        // Moved out and cleared before it runs, so a call back into this method finds nothing left
        // to stop and the function runs once.
        const std::function<void()> stop = std::move(m_stopListening);
        m_stopListening = nullptr;
        stop();
    }
}

void InventoryAddProductPage::setScanning(bool scanning)
{
    if (scanning == m_scanning) {
        return;
    }
    // Set before the resets below: a state change that they raise runs render, which has to see
    // the new mode.
    m_scanning = scanning;
    // The pointer is not cleared here. Later checks such as the one in showReview count on it
    // reading null after a delete, so it has to be one that does so by itself, like QPointer.
    delete m_review;
    clearScanError();
    // The field holds a search, or the last scanned code: either goes.
    if (!m_search->text().isEmpty()) {
        m_search->setText(QString());
        if (m_bloc) {
            m_bloc->resetSourceCatalog();
        }
    }
    if (scanning) {
        // listenSilently returns the function that ends the listening. It is kept for
        // stopListening, which leave and the switch back both use.
        m_stopListening = InventoryWedgeListener::listenSilently(this, [this](QString code) { return onScanned(std::move(code)); });
    } else {
        stopListening();
    }
    // The disabled field takes no keys while scanning, but setText can still show the code in it.
    m_search->setEnabled(!scanning);
    m_scanButton->setVisible(!scanning);
    m_stopScanButton->setVisible(scanning);
    render();
}

QCoro::Task<void> InventoryAddProductPage::onScanned(QString code)
{
    // One look-up at a time. A code read meanwhile is dropped, neither queued nor remembered, so
    // it can be scanned again as soon as this one is done.
    if (m_lookupBusy || !m_bloc) {
        co_return;
    }
    const qint64 now = clock().monotonicMicros();
    // Measured on a monotonic clock, which a change of the system time does not move. The same
    // code 1.5 seconds after its accepted scan is ignored, and from 2 seconds on it counts again.
    // An ignored repeat does not renew the time.
    if (code == m_lastCode && m_lastCodeMicros && now - *m_lastCodeMicros < kRepeatMicros) {
        co_return;
    }
    m_lastCode = code;
    m_lastCodeMicros = now;
    m_lookupBusy = true;
    // The code shows in the field (its own change handling does not run).
    m_search->setText(code);
    m_bloc->sourceCatalogSearchChanged(code);
    std::optional<InventoryItemEntity> found;
    try {
        found = co_await guardedBy(this, m_bloc->findItemByBarcode(code));
    } catch (const std::exception&) {
        // Lowered on this path too, or each later scan would be dropped. The exception itself goes
        // on to whoever awaits the task.
        m_lookupBusy = false;
        throw;
    }
    m_lookupBusy = false;
    // Scan mode may have been left during the wait. Its tile and banner are gone then, so the
    // answer is dropped.
    if (!m_scanning) {
        co_return;
    }
    if (found) {
        showReview(*found);
    } else {
        showScanError(code);
    }
}

void InventoryAddProductPage::showReview(const InventoryItemEntity& item)
{
    clearScanError();
    // The same item keeps its tile, and the quantity typed in it.
    if (!m_review || m_review->property("itemId").toLongLong() != item.itemId) {
        delete m_review;
        const qint64 id = item.itemId;
        // The callback keeps its own copy of the item, so the entry in m_recent shows the row as
        // scanned whatever the catalogue does later. New entries go to the front, which renderScan
        // relies on.
        m_review = new AddProductTile(m_bloc, id,
                                      [this, item](qint64 quantity) {
                                          m_recent.insert(m_recent.begin(), RecentScan{item, quantity});
                                          // Later: the tile's own panel is telling it.
                                          if (m_review) {
                                              m_review->hide();
                                              m_review->deleteLater();
                                              m_review = nullptr;
                                          }
                                          renderScan();
                                      },
                                      m_scanBody);
        m_review->setObjectName(QStringLiteral("inventoryReviewTile"));
        // This is what the check above compares at the next scan: item 7 scanned twice finds 7
        // here and keeps its tile.
        m_review->setProperty("itemId", id);
        m_reviewSlot->addWidget(m_review);
    }
    // Done for a kept tile as well, so its price and stock are up to date while the panel keeps
    // its quantity.
    m_review->setItem(item, false);
    renderScan();
}

void InventoryAddProductPage::showScanError(const QString& code)
{
    delete m_review;
    // This also cancels the timer of an earlier code. Otherwise a code failing at 0 seconds would
    // take down, at 4, the banner of one that failed at 3, which is due to stay until 7.
    clearScanError();
    m_scanError = code;
    m_notFound = new ScanFeedbackBanner({.tone = ScanFeedbackTone::error,
                                         .title = inventoryText(this, InventoryTexts::noItemsFound()),
                                         .message = code,
                                         .icon = inventorySearchOffGlyph(),
                                         .onDismiss =
                                             [this] {
                                                 clearScanError();
                                                 renderScan();
                                             }},
                                        m_notFoundSlot->parentWidget());
    m_notFoundSlot->addWidget(m_notFound);
    m_scanErrorTimer = clock().schedule(kScanErrorFor, false, this, [this] {
        // Let go first, so that clearScanError does not cancel the timer that is just firing.
        m_scanErrorTimer.reset();
        clearScanError();
        renderScan();
    });
    renderScan();
}

// Does not redraw; its callers run renderScan or render once they have finished their changes.
void InventoryAddProductPage::clearScanError()
{
    if (m_scanErrorTimer) {
        m_scanErrorTimer->cancel();
        m_scanErrorTimer.reset();
    }
    m_scanError.clear();
    // Later: the banner's own close button may be what is clearing it.
    if (m_notFound) {
        m_notFound->hide();
        m_notFound->deleteLater();
        m_notFound = nullptr;
    }
}

void InventoryAddProductPage::renderScan()
{
    m_scanBody->setVisible(m_scanning);
    if (!m_scanning) {
        return;
    }
    if (m_notFound) {
        // An item waiting for its quantity takes precedence over the banner.
        m_notFound->setVisible(!m_review);
    }
    m_recentHeading->setVisible(!m_recent.empty());
    m_recentBox->setVisible(!m_recent.empty());
    // Nothing is left to do when each add has its chip and the count is shown, or when there are
    // no adds that need one.
    if (m_chipsShown == m_recent.size() && (m_recentCount || m_recent.empty())) {
        return;
    }
    // The list only grows at its front: the chips of earlier adds stay, and
    // the new ones go on top.
    const std::size_t added = m_recent.size() - m_chipsShown;
    // With 5 adds and 3 chips shown, added is 2: entry 1 is inserted at the top, then entry 0
    // above it, so the newest ends up first. The test before the decrement lets the unsigned index
    // reach 0 without going below.
    for (std::size_t i = added; i-- > 0;) {
        auto* chip = new RecentScanChip({.item = m_recent[i].item, .quantity = m_recent[i].quantity}, m_recentBox);
        m_recentChips->insertWidget(0, chip);
    }
    m_chipsShown = m_recent.size();
    // The count is made anew whenever it changes. It goes in at index 1, between the title and the
    // stretch.
    delete m_recentCount;
    m_recentCount = AppPill::tone({.label = inventoryLtrIsolate(QString::number(m_recent.size())),
                                   .tone = AppPillTone::primary,
                                   .size = AppPillSize::sm,
                                   .uppercase = false},
                                  m_recentHeading);
    m_recentCount->setObjectName(QStringLiteral("inventoryRecentCount"));
    // The cast holds because the constructor gave the heading a QHBoxLayout; another layout there
    // has to change this line too.
    static_cast<QHBoxLayout*>(m_recentHeading->layout())->insertWidget(1, m_recentCount);
}

ScanFeedbackBanner* InventoryAddProductPage::notFoundBanner() const { return m_notFound; }

std::vector<RecentScanChip*> InventoryAddProductPage::recentChips() const
{
    std::vector<RecentScanChip*> chips;
    // Read from the layout, so the order is the one on screen, with the newest add first.
    for (int i = 0; i < m_recentChips->count(); ++i) {
        if (auto* chip = qobject_cast<RecentScanChip*>(m_recentChips->itemAt(i)->widget())) {
            chips.push_back(chip);
        }
    }
    return chips;
}

void InventoryAddProductPage::leave()
{
    // The order matters: listening and the catalogue are dealt with while the page still stands,
    // and m_back comes last because it may take the page down.
    stopListening();
    if (m_bloc) {
        m_bloc->resetSourceCatalog();
    }
    if (m_back) {
        m_back();
    }
}

void InventoryAddProductPage::render()
{
    if (!m_bloc) {
        return;
    }
    const InventoryState& state = m_bloc->state();
    const InventoryScopeState& catalog = state.sourceCatalog;
    // Stays empty while rows are loading or shown. A text in it means that the feedback takes the
    // place of the list.
    QString message;
    QString lottie = QStringLiteral("assets/icons/motif/magnifier.json");
    bool isError = false;
    if (catalog.isInitial()) {
        message = inventoryText(this, searchOrScan());
    } else if (catalog.isLoaded() && catalog.items.empty()) {
        message = inventoryText(this, InventoryTexts::noItemsFound());
    } else if (catalog.isError()) {
        // A scope in error has to carry its failure, as it is read without a check.
        message = inventoryFailureText(this, *catalog.failure);
        lottie = QStringLiteral("assets/icons/motif/warning_circle.json");
        isError = true;
    }
    // Tiles of rows no longer shown go; the others keep their panel.
    std::map<qint64, QPointer<AddProductTile>> kept;
    // Any other state, loading included, leaves kept empty. All the tiles then go, together with
    // the quantities typed in them.
    if (catalog.isLoaded()) {
        int at = 0;
        for (const InventoryItemEntity& item : catalog.items) {
            // contains is asked first, because operator[] would add an empty entry for an id that
            // it does not know.
            QPointer<AddProductTile> tile = m_tiles.contains(item.itemId) ? m_tiles[item.itemId] : nullptr;
            if (!tile) {
                tile = new AddProductTile(m_bloc, item.itemId, m_list);
            } else {
                // Only its place in the layout is given up. The widget lives on with its open
                // panel and is put back where the row stands now.
                m_rows->removeWidget(tile);
            }
            m_rows->insertWidget(at++, tile);
            tile->setItem(item, state.isAddingProduct(item.itemId));
            kept[item.itemId] = tile;
        }
    }
    for (auto& [id, tile] : m_tiles) {
        if (tile && !kept.contains(id)) {
            // Deleted later, because a tile's own panel may have caused the state change that is
            // being drawn.
            tile->deleteLater();
        }
    }
    m_tiles = std::move(kept);

    const bool showList = message.isEmpty() && !catalog.isLoading() && !m_scanning;
    m_scroll->setVisible(showList);
    // Rebuilt only when the text changes, so a state change that has nothing to do with it does
    // not start the animation over.
    if (message != m_feedbackText || m_feedback->layout()->count() == 0) {
        // takeAt gives up the layout item but does not delete the widget in it, so both are
        // deleted here.
        while (QLayoutItem* old = m_feedback->layout()->takeAt(0)) {
            delete old->widget();
            delete old;
        }
        if (!message.isEmpty()) {
            AppFeedbackState::Args args{.message = message, .lottie = lottie, .isError = isError};
            if (isError) {
                args.onRetry = [this] {
                    if (m_bloc) {
                        m_bloc->retrySourceCatalog();
                    }
                };
                args.retryLabel = inventoryText(this, InventoryTexts::retry());
            }
            m_feedback->layout()->addWidget(new AppFeedbackState(args, m_feedback));
        }
    }
    m_feedbackText = message;
    m_feedback->setVisible(!message.isEmpty() && !m_scanning);
    renderScan();
}

} // namespace zarvo
