/*
 * Lets the user edit an order's lines on the kitchen card, working on a draft instead of the order
 * itself. The widgets hold no state worth keeping: a change to the draft, the lock or the language
 * ends in a rebuild that throws the whole column away and makes it anew from the draft and a few
 * flags. Saving marks the editor as submitted, puts the draft in its saving state and sends one
 * event to the bloc. The answer comes back as a change of the bloc's action flow, which is matched
 * against this order before the editor closes or shows an error.
 */
#include "features/orders_management/view/kitchen_card_editor.h"

#include "core/error/rest_client_exception.h"
#include "features/orders_management/application/order_items_draft.h"
#include "features/orders_management/view/order_glyphs.h"
#include "features/orders_management/view/orders_texts.h"
#include "features/orders_management/view/orders_view_style.h"
#include "features/orders_management/view/widgets/overlays/edit_order_items_modal.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/zarvo_banner.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPointer>

namespace zarvo {

namespace {

// The footer's raised box.
class FooterBox final : public QWidget {
public:
    FooterBox() { setObjectName(QStringLiteral("kitchenEditorFooter")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        painter.setPen(QPen(scheme.outlineVariant, 1));
        painter.setBrush(scheme.surfaceContainerHigh);
        // The one-pixel pen is centred on the path, so the half-pixel inset keeps the border
        // inside the widget and on whole pixels: in a box 200 wide the path runs from 0.5 to 199.5
        // and the stroke covers 0 to 1 and 199 to 200.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

QWidget* hairline()
{
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(false);
    line->setAttribute(Qt::WA_StyledBackground, false);
    line->setObjectName(QStringLiteral("kitchenEditorDivider"));
    return line;
}

} // namespace

KitchenCardEditor::KitchenCardEditor(OrdersViewContext view, OrderRef order, bool locked, std::function<void()> onClose,
                                     QWidget* parent)
    : QWidget(parent), m_view(std::move(view)), m_order(std::move(order)), m_locked(locked),
      m_onClose(std::move(onClose)), m_draft(new OrderItemsDraft(m_order ? m_order->items : std::vector<OrderItemEntity>{}))
{
    setObjectName(QStringLiteral("kitchenCardEditor"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Steppers, rows and the picker need not tell the editor anything: they change the draft, and
    // its signal redraws the column.
    connect(m_draft, &OrderItemsDraft::changed, this, &KitchenCardEditor::rebuild);
    if (m_view.bloc) {
        // Takes the flow as it stands now, so an outcome left over from an earlier operation is
        // not read as news by onFlow().
        m_lastFlow = m_view.bloc->state().scope().action;
        connect(m_view.bloc.get(), &BlocBase::stateChanged, this, &KitchenCardEditor::onFlow);
    }
    watchLanguage(this, [this] { rebuild(); });
    rebuild();
}

// The draft is cut off before it is released, so nothing it emits meanwhile can start a rebuild in
// an editor that is being torn down.
KitchenCardEditor::~KitchenCardEditor()
{
    // The catalogue picker may still hold the draft; the last holder disposes it.
    disconnect(m_draft, nullptr, this, nullptr);
    m_draft->release();
    if (m_draft->isDisposed()) {
        delete m_draft;
    }
}

// Rebuilds only on a real change, since a rebuild replaces the steppers the user may be working
// with. The lock affects Save alone; quantities can still be changed under it.
void KitchenCardEditor::setLocked(bool locked)
{
    if (locked != m_locked) {
        m_locked = locked;
        rebuild();
    }
}

QString KitchenCardEditor::summaryText() const
{
    return m_summary ? m_summary->text() : QString();
}

// Makes the column from scratch out of the draft, m_error, m_locked and m_submitted. Those must be
// set before it is called, and pointers to the old buttons or steppers must not be kept across it.
void KitchenCardEditor::rebuild()
{
    while (QLayoutItem* item = m_column->takeAt(0)) {
        // Only widgets and spacing sit here; a stepper's own tap may be what rebuilds.
        if (QWidget* widget = item->widget()) {
            // deleteLater() leaves the old widget alive until the event loop runs again; hiding it
            // keeps it from showing beside its replacement.
            widget->hide();
            widget->deleteLater();
        }
        // Frees the layout's item only; the widget is left to its deferred delete.
        delete item;
    }
    m_steppers.clear();
    m_save = m_discard = m_addItem = nullptr;
    m_summary = nullptr;
    m_reloadWarning = nullptr;
    if (!m_order) {
        return;
    }
    const bool saving = m_draft->saving();
    const bool missingIds = m_draft->missingLineIds();
    // Asks for changes as well, so an untouched draft never turns Save into the cancel button.
    const bool removesAll = m_draft->hasChanges() && m_draft->removesEverything();
    const QString summary = editCountsSummary(this, *m_draft).value_or(QString());
    const auto primary = [](const QWidget* w) { return colorScheme(w).primary; };
    const auto outline = [](const QWidget* w) { return colorScheme(w).outline; };

    auto* title = new KitLabel(textIn(this, OrdersTexts::editItems()), TextRole::labelMedium, primary);
    title->setWeight(700);
    auto* titleBox = new QWidget;
    auto* titleRow = new QHBoxLayout(titleBox);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(6);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    m_column->addWidget(titleBox);
    m_column->addSpacing(10);

    for (EditItemRow* row : editItemRows(m_draft, true, this)) {
        // A non-empty list means a row came before, so dividers fall between rows only: three rows
        // get two lines.
        if (!m_steppers.isEmpty()) {
            m_column->addWidget(hairline());
        }
        m_steppers.append(row->stepper());
        m_column->addWidget(row);
    }
    m_column->addSpacing(10);

    // The button callbacks hold a guarded pointer, so one that runs after the editor is gone does
    // nothing.
    const QPointer<KitchenCardEditor> self(this);
    m_addItem = new AppActionButton({.label = textIn(this, OrdersTexts::addItem()),
                                     .icon = orderGlyph(QStringLiteral("plus")),
                                     .onTap = [self] {
                                         if (self) {
                                             self->addItem();
                                         }
                                     },
                                     .primary = false,
                                     .style = AppButtonStyles::secondaryOf({.compact = true}),
                                     .enabled = !saving && !missingIds});
    m_addItem->setObjectName(QStringLiteral("kitchenEditorAddItem"));
    m_column->addWidget(m_addItem, 0, Qt::AlignLeading);

    if (missingIds) {
        m_column->addSpacing(8);
        auto* warning = new ZarvoBanner(
            {.message = textIn(this, OrdersTexts::cannotEditHereYet()),
             .tone = ZarvoBannerTone::warning});
        m_reloadWarning = warning;
        m_column->addWidget(warning);
    }
    // The text outlives rebuilds, so the banner stays while the user goes on editing; the next
    // save that is sent clears it.
    if (!m_error.isEmpty()) {
        m_column->addSpacing(8);
        auto* error = new ZarvoErrorBanner(m_error);
        error->setObjectName(QStringLiteral("kitchenEditorError"));
        m_column->addWidget(error);
    }
    m_column->addSpacing(10);

    auto* footer = new FooterBox;
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(12, 10, 12, 10);
    footerColumn->setSpacing(10);
    if (summary.isEmpty()) {
        m_summary = new KitLabel(textIn(this, OrdersTexts::noChanges()), TextRole::bodySmall, outline);
    } else {
        m_summary = new KitLabel(summary, TextRole::bodySmall);
        m_summary->setWeight(700);
    }
    m_summary->setObjectName(QStringLiteral("kitchenEditorSummary"));
    footerColumn->addWidget(m_summary);
    footerColumn->addWidget(new EditTotalSummary(*m_order, *m_draft, true, this));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_discard = new AppActionButton({.label = textIn(this, OrdersTexts::discard()),
                                     .onTap = [self] {
                                         if (self && self->m_onClose) {
                                             self->m_onClose();
                                         }
                                     },
                                     .primary = false,
                                     .style = AppButtonStyles::secondaryOf({.compact = true}),
                                     .enabled = !saving});
    m_discard->setObjectName(QStringLiteral("kitchenEditorDiscard"));
    AppButtonStyles::PrimaryArgs saveLook;
    saveLook.compact = true;
    // Save needs a change and known line ids. A lock turns it off too, except when the running
    // operation is this editor's own save: then m_submitted keeps it enabled while it shows the
    // loading state.
    AppActionButton::Args saveArgs{
        .label = removesAll ? textIn(this, OrdersTexts::cancelOrder()) + QStringLiteral("…")
                            : textIn(this, OrdersTexts::save()),
        .onTap = [self] {
            if (self) {
                self->save();
            }
        },
        .style = AppButtonStyles::primaryOf(saveLook),
        .loading = saving,
        .enabled = m_draft->hasChanges() && !missingIds && (!m_locked || m_submitted)};
    if (removesAll) {
        saveArgs.backgroundColor = colorScheme(this).error;
        saveArgs.foregroundColor = colorScheme(this).onError;
    }
    m_save = new AppActionButton(saveArgs);
    m_save->setObjectName(QStringLiteral("kitchenEditorSave"));
    buttons->addWidget(m_discard, 1);
    buttons->addWidget(m_save, 1);
    footerColumn->addLayout(buttons);
    m_column->addWidget(footer);
}

OrderChangeRight KitchenCardEditor::changeRight() const
{
    return {m_view.services ? m_view.services->mayEditOrders : std::function<bool()>()};
}

// Hands over the draft itself, not a copy, so lines added to it reach the column through its
// changed signal.
void KitchenCardEditor::addItem()
{
    const OrdersEditors* editors = m_view.services ? &m_view.services->editors : nullptr;
    if (!editors || !editors->addItemsToDraft) {
        showUnavailable(this);
        return;
    }
    editors->addItemsToDraft(this, m_view.bloc, m_order, m_draft);
}

// The checks run from cheap to final: nothing is marked as submitted until the cancel case and the
// right to edit are settled, so leaving early keeps the editor usable.
void KitchenCardEditor::save()
{
    if (m_submitted || !m_draft->hasChanges() || m_draft->missingLineIds()) {
        return;
    }
    if (m_draft->removesEverything()) {
        // An order with no lines left is a cancellation, never an empty edit.
        const OrdersEditors* editors = m_view.services ? &m_view.services->editors : nullptr;
        // m_submitted stays false on this path, so onFlow() ignores the cancellation's outcome and
        // does not take it for a save.
        if (editors && editors->cancelOrderModalShow) {
            editors->cancelOrderModalShow(this, m_view.bloc, m_order);
        } else {
            showUnavailable(this);
        }
        return;
    }
    if (!ensureOrderChangeRight(changeRight(), this)) {
        return;
    }
    // Set before setSaving() and the event: the rebuild reads it for Save's enabled state, and
    // onFlow() drops outcomes while it is false.
    m_submitted = true;
    m_error.clear();
    std::vector<Json> edits = m_draft->edits();
    m_draft->setSaving(true); // rebuilds: rows, "Add item" and "Discard" stop, Save spins
    m_view.bloc->add(OrdersEvents::UpdateOrderItems{m_order->id, std::move(edits), m_order->status});
}

// Called for any state change of the bloc, so it first filters out those that leave the action
// flow as it was.
void KitchenCardEditor::onFlow()
{
    const OperationFlow flow = m_view.bloc->state().scope().action;
    if (flow == m_lastFlow) {
        return;
    }
    // Recorded even when nothing was submitted; otherwise an older failure could be taken for the
    // answer to a later save.
    m_lastFlow = flow;
    if (!m_submitted) {
        return;
    }
    if (const auto* loaded = flow.asLoaded()) {
        // An id the result leaves out counts as a match, but one that is present must agree: a
        // result for order 12 leaves an editor holding order 15 waiting.
        const bool mine = loaded->action == QLatin1String("edit_items") &&
                          (!loaded->orderId || *loaded->orderId == m_order->id) &&
                          (!loaded->updatedOrder || loaded->updatedOrder->id == m_order->id);
        if (mine) {
            // Cleared before the callback, which may destroy the editor; no member is touched
            // after it.
            m_submitted = false;
            if (m_onClose) {
                m_onClose();
            }
        }
        return;
    }
    const auto* failed = flow.asFailed();
    // Another order's or another action's failure is not this save's outcome.
    if (!failed || (failed->action && *failed->action != QLatin1String("edit_items")) ||
        (failed->orderId && *failed->orderId != m_order->id)) {
        return;
    }
    m_submitted = false;
    // A 403 gets no banner, because the editor closes at the end of this method.
    const bool refused = failed->failure.exception().statusCode() == 403;
    if (!refused) {
        const QString language = isAr(this) ? QStringLiteral("ar") : QStringLiteral("en");
        // Tries the shown language, then the other one, then a general text. Trimming makes a
        // message of blanks count as missing.
        QString text = failed->failure.messageFor(language).trimmed();
        if (text.isEmpty()) {
            text = failed->failure.messageFor(isAr(this) ? QStringLiteral("en") : QStringLiteral("ar")).trimmed();
        }
        m_error = text.isEmpty() ? textIn(this, OrdersTexts::somethingWentWrong()) : text;
    }
    // Either branch rebuilds exactly once, and m_error is already set by then, so the banner
    // appears with the buttons enabled again.
    if (m_draft->saving()) {
        m_draft->setSaving(false); // rebuilds with the error banner
    } else {
        rebuild();
    }
    if (refused && m_onClose) {
        m_onClose(); // the user may not edit this order
    }
}

} // namespace zarvo
