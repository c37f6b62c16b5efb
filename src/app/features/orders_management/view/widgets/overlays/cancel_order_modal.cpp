/*
 * Builds the cancellation form, sends one CancelOrder event and waits for its answer in the bloc's
 * shared action flow. Taps and answers change m_chosen, m_awaiting or m_error, and refresh() then
 * brings the chips, buttons, busy lock and error banner into line with those members. send()
 * raises m_awaiting, and onState() lowers it once a loaded or failed result for this order
 * arrives: the first closes the modal, the second shows a message. The change right is asked for
 * twice, in show() before the form is built and in send() at the click.
 */
#include "features/orders_management/view/widgets/overlays/cancel_order_modal.h"

#include "features/orders_management/domain/order_format.h"
#include "features/orders_management/view/orders_texts.h"
#include "features/orders_management/view/widgets/overlays/orders_editors.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_busy_lock.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/zarvo_banner.h"

#include <QBoxLayout>
#include <QPointer>

namespace zarvo {

namespace {

// isFor() compares the flow's action with this name. If it differed from the name the bloc uses,
// onState() would pass over the answer and the form would stay busy.
const QString kCancelAction = QStringLiteral("cancel_order");

// There is no Q_OBJECT because the form declares no signals or slots of its own: connecting to a
// member function pointer works without it.
class CancelForm final : public QWidget {
public:
    CancelForm(OrdersViewContext view, OrderRef order, OrderChangeRight right, const QWidget* context)
        : m_view(std::move(view)), m_order(std::move(order)), m_right(std::move(right)), m_context(context)
    {
        setObjectName(QStringLiteral("cancelOrderForm"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);

        auto* warning = new QHBoxLayout;
        warning->setSpacing(12);
        warning->addWidget(new AppIconTile({.icon = AppGlyphs::crossCircle(),
                                            .tintOf = [](const QWidget* w) { return colorScheme(w).error; },
                                            .size = 40,
                                            .iconSize = 22}),
                           0, Qt::AlignTop);
        auto* told = new KitLabel(bilingualText(m_context, "The customer is told the order is canceled. This can't be undone.",
                                                "سيتم إبلاغ العميل بإلغاء الطلب. لا يمكن التراجع عن ذلك."),
                                  TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).outline; });
        told->setWordWrap(true);
        told->setTextFormat(Qt::PlainText);
        warning->addWidget(told, 1);
        column->addLayout(warning);

        auto* chips = new QHBoxLayout;
        chips->setSpacing(8);
        // The translated text serves as the key compared in refresh() and as the words that are
        // sent, so the reason goes out in the language of the screen that opened the form.
        for (const CancelOrderModal::Reason& reason : CancelOrderModal::kReasons) {
            const QString text = bilingualText(m_context, reason.english, reason.arabic);
            auto* chip = new AppFilterChip({.label = text, .onTap = [this, text] { choose(text); }});
            chip->setObjectName(QStringLiteral("cancelReason"));
            chip->setAccessibleName(text);
            m_chips.push_back({chip, text});
            chips->addWidget(chip);
        }
        chips->addStretch(1);
        column->addLayout(chips);

        const QString noteLabel = bilingualText(m_context, "Note (optional)", "ملاحظة (اختياري)");
        m_note = AppInput::multiline({.semanticLabel = noteLabel,
                                      .label = noteLabel,
                                      .hint = noteLabel,
                                      .maxLines = 3,
                                      .minLines = 2});
        m_note->setObjectName(QStringLiteral("cancelNote"));
        column->addWidget(m_note);

        // This holder stays in the column and is hidden while there is no error, so refresh() can
        // swap the banner without touching the rest of the layout.
        m_banner = new QWidget;
        m_bannerLayout = new QVBoxLayout(m_banner);
        m_bannerLayout->setContentsMargins(0, 0, 0, 0);
        m_banner->hide();
        column->addWidget(m_banner);

        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(12);
        buttons->addStretch(1);
        m_keep = new AppActionButton({.label = bilingualText(m_context, "Keep order", "الإبقاء على الطلب"),
                                      .onTap = [this] { AppModal::dismiss(this); },
                                      .primary = false,
                                      .style = AppButtonStyles::secondaryOf()});
        m_keep->setObjectName(QStringLiteral("cancelKeepOrder"));
        m_send = new AppActionButton({.label = textIn(m_context, OrdersTexts::cancelOrder()),
                                      .onTap = [this] { send(); },
                                      .style = [](const QWidget* w) {
                                          return AppButtonStyles::primary(
                                              w, {.color = colorScheme(w).error, .foreground = colorScheme(w).onError});
                                      }});
        m_send->setObjectName(QStringLiteral("cancelSend"));
        buttons->addWidget(m_keep);
        buttons->addWidget(m_send);
        column->addLayout(buttons);

        // Taken before connecting, so a result left in the state by an earlier operation is the
        // baseline and onState() reacts only to a later change.
        m_lastFlow = m_view.bloc->state().scope().action;
        connect(m_view.bloc.get(), &BlocBase::stateChanged, this, &CancelForm::onState);
        // Comes last because refresh() uses the chips, the note, the buttons and the banner holder
        // without null checks.
        refresh();
    }

private:
    // Works as a toggle over at most one reason: tapping "Out of stock" selects it, tapping it
    // again leaves none, and tapping another chip replaces it. While an answer is awaited the
    // choice stays as it was sent.
    void choose(const QString& text)
    {
        if (m_awaiting) {
            return;
        }
        m_chosen = m_chosen == text ? QString() : text;
        refresh();
    }

    void send()
    {
        // One cancellation at a time: a second click, Enter or a repeat while
        // the first is on its way sends nothing.
        if (m_awaiting) {
            return;
        }
        // Asked again at the click. A refusal sends nothing and leaves the form idle, with the
        // reason in the banner.
        if (!m_right.granted()) {
            m_error = orderChangeRefusal(m_context);
            refresh();
            return;
        }
        // The route is noted at sending, so success closes this modal even when another has opened
        // above it. m_awaiting goes up before add(), so a state change raised during add() already
        // counts as this form's answer.
        m_route = ModalRoute::of(this);
        m_awaiting = true;
        m_error.clear();
        m_view.bloc->add(OrdersEvents::CancelOrder{
            m_order->id, CancelOrderModal::composeReason(m_chosen, m_note->text()), m_order->status});
        refresh();
    }

    // Runs on every state change of the bloc. The flow is stored before it is filtered, so another
    // order's result moves the baseline too and is not looked at again.
    void onState()
    {
        const OperationFlow& flow = m_view.bloc->state().scope().action;
        if (flow == m_lastFlow) {
            return;
        }
        m_lastFlow = flow;
        if (!m_awaiting || !flow.isFor(kCancelAction, m_order->type, m_order->id)) {
            return;
        }
        // Loading is not an answer: m_awaiting stays up and the form stays locked until a loaded
        // or failed flow follows.
        if (flow.isLoading()) {
            refresh();
            return;
        }
        if (flow.asLoaded()) {
            m_awaiting = false;
            // Its own modal only, and only while it is still open: closed
            // meanwhile, nothing else on the screen is touched.
            if (m_route && !m_route->isClosing()) {
                m_route->close();
            } else if (!m_route) {
                AppModal::dismiss(this);
            }
            return;
        }
        // The chosen reason and the note are left alone, so the user can send the same
        // cancellation again once m_awaiting is down.
        if (const auto* failed = flow.asFailed()) {
            m_awaiting = false;
            m_error = failureMessage(failed->failure, m_context);
            refresh();
        }
    }

    // Derives what the widgets show from the members, so it can be called after any change and
    // repeated without harm.
    void refresh()
    {
        const bool busy = m_awaiting;
        for (const auto& [chip, text] : m_chips) {
            chip->setSelected(text == m_chosen);
            chip->setEnabled(!busy);
        }
        m_note->setEnabled(!busy);
        m_keep->setButtonEnabled(!busy);
        m_send->setLoading(busy);
        // The first call, from the constructor, installs the lock; later calls only pass it the
        // new busy value.
        if (!m_lock) {
            m_lock = ModalBusyLock::install(this, busy);
        } else {
            m_lock->setBusy(busy);
        }
        // takeAt() only detaches the item from the layout, so the old banner and its item must
        // both be deleted here or earlier messages would stay on screen.
        while (QLayoutItem* item = m_bannerLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (!m_error.isEmpty()) {
            auto* banner = new ZarvoErrorBanner(m_error);
            banner->setObjectName(QStringLiteral("cancelError"));
            m_bannerLayout->addWidget(banner);
        }
        m_banner->setVisible(!m_error.isEmpty());
    }

    OrdersViewContext m_view;
    OrderRef m_order;
    OrderChangeRight m_right;
    // The texts follow the language of the screen that opened the form.
    QPointer<const QWidget> m_context;
    // Empty while no ready-made reason is chosen.
    QString m_chosen;
    bool m_awaiting = false;
    QString m_error;
    // Empty until send() runs, and cleared by itself if the route is destroyed.
    QPointer<ModalRoute> m_route;
    OperationFlow m_lastFlow;
    std::vector<std::pair<AppFilterChip*, QString>> m_chips;
    AppInput* m_note = nullptr;
    QWidget* m_banner = nullptr;
    QVBoxLayout* m_bannerLayout = nullptr;
    AppActionButton* m_keep = nullptr;
    AppActionButton* m_send = nullptr;
    ModalBusyLock* m_lock = nullptr;
};

} // namespace

// "Out of stock" with the note "  call first " gives "Out of stock — call first". A note of spaces
// counts as absent, and with neither part the result is empty, which send() passes on as it is.
QString CancelOrderModal::composeReason(const QString& chosen, const QString& note)
{
    QStringList parts;
    if (!chosen.isEmpty()) {
        parts << chosen;
    }
    if (const QString trimmed = note.trimmed(); !trimmed.isEmpty()) {
        parts << trimmed;
    }
    return parts.join(QStringLiteral(" — "));
}

QWidget* CancelOrderModal::content(const OrdersViewContext& view, const OrderRef& order, OrderChangeRight right,
                                   const QWidget* context)
{
    return new CancelForm(view, order, std::move(right), context);
}

QWidget* CancelOrderModal::show(QWidget* context, const OrdersViewContext& view, const OrderRef& order,
                                OrderChangeRight right)
{
    // Checked before the form exists and while `right` still holds its value, as it is moved into
    // the form below.
    if (!ensureOrderChangeRight(right, context)) {
        return nullptr;
    }
    QWidget* form = content(view, order, std::move(right), context);
    AdaptiveModalOptions options;
    // `order` is dereferenced for the title, so it must not be null.
    options.title = bilingualText(context, "Cancel order ", "إلغاء الطلب ") + orderRef(*order, isAr(context)) +
                    bilingualText(context, "?", "؟");
    options.desktop = ModalShape::dialog;
    options.maxWidth = 520;
    AppModal::openAdaptive(context, form, std::move(options));
    return form;
}

} // namespace zarvo
