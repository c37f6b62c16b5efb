/*
 * Collects the customer's code for one order, and how the customer paid when the order calls for
 * it, and sends both to the bloc as a completion event. The picker, the submit path and the bloc's
 * state changes end in one refresh(), which recomputes what is enabled from the bloc's state and
 * the local flags. onState() compares the action and resend flows with the copies it saw last, so
 * a notification about something else starts no timer and shows no flash. After success a done
 * flag keeps the form locked until a timer dismisses the modal.
 */
#include "features/orders_management/view/order_completion_modal.h"

#include "core/helpers/clock.h"
#include "features/orders_management/domain/order_format.h"
#include "features/orders_management/view/orders_texts.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/inputs/app_payment_method_picker.h"
#include "ui/widgets/inputs/otp_modal.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPointer>

namespace zarvo {

namespace {

// Loading is tested first; a flow that is neither loading, loaded nor failed counts as idle.
OtpResendStatus resendStatusOf(const OperationFlow& flow)
{
    if (flow.isLoading()) {
        return OtpResendStatus::sending;
    }
    if (flow.asLoaded()) {
        return OtpResendStatus::sent;
    }
    return flow.asFailed() ? OtpResendStatus::failed : OtpResendStatus::idle;
}

// The modal's content: the payment block, the code entry; it follows the
// holder while it is open.
class CompletionContent final : public QWidget {
public:
    CompletionContent(OrdersViewContext view, OrderRef order) : m_view(std::move(view)), m_order(std::move(order))
    {
        setObjectName(QStringLiteral("orderCompletion"));
        // Decided once: it fixes whether a picker exists, whether submit() demands a method and
        // whether the code entry starts ready. The order handle must not be null, as it is
        // dereferenced without a test.
        m_asksHowPaid = OrderCompletionModal::asksHowCustomerPaid(*m_order);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        QWidget* above = nullptr;
        if (m_asksHowPaid) {
            above = new QWidget;
            auto* block = new QVBoxLayout(above);
            block->setContentsMargins(0, 0, 0, 0);
            block->setSpacing(8);
            const QString total = m_order->main() ? m_order->main()->totalPrice : QStringLiteral("0.00");
            // A total that cannot be formatted is shown as 0.00, so the amount line is still
            // there.
            auto* amount = new KitLabel(textIn(this, OrdersTexts::amountToCollect()) + QStringLiteral(": ")
                                            + moneyInText(isAr(this), formatServerPrice(total).value_or(QStringLiteral("0.00"))),
                                        TextRole::titleSmall);
            amount->setObjectName(QStringLiteral("completionAmount"));
            block->addWidget(amount);
            block->addWidget(new KitLabel(textIn(this, OrdersTexts::howDidTheCustomerPay()),
                                          TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).outline; }));
            // Nothing is chosen for staff: the method sent is the one they
            // picked after asking the customer, and Submit waits for it.
            m_picker = new AppPaymentMethodPicker(std::nullopt, [this](CustomerPaymentMethod method) {
                // This callback reaches m_code through refresh(), and m_code is created further
                // down, so it must not run before the constructor has passed that point.
                m_method = method;
                m_picker->setSelected(method);
                refresh();
            });
            m_picker->setObjectName(QStringLiteral("completionPaymentPicker"));
            block->addWidget(m_picker);
        }
        // `above` stays null for an order without the payment block; such an order starts ready
        // for a code, the others wait for a method.
        m_code = new OtpModal({.onSubmit = [this](const QString& code) { submit(code); },
                               .onResend = [this] { m_view.bloc->add(OrdersEvents::ResendOtp{m_order->id}); },
                               .codeLength = 4,
                               .above = above,
                               .ready = !m_asksHowPaid});
        column->addWidget(m_code);
        connect(m_view.bloc.get(), &BlocBase::stateChanged, this, &CompletionContent::onState);
        // Taking the present flows as already seen keeps an outcome from before the modal opened
        // from counting as news: a resend that succeeded earlier shows no flash now.
        m_lastAction = m_view.bloc->state().scope().action;
        m_lastResend = m_view.bloc->state().resendFlow;
        refresh();
    }

    [[nodiscard]] OtpModal* code() const { return m_code; }

private:
    void submit(const QString& typed)
    {
        // Tested here as well as through setReady(), so a code handed over after success, or
        // without a method that is needed, sends nothing.
        if (m_done || (m_asksHowPaid && !m_method)) {
            return;
        }
        // Set before the event goes out, so a state change raised while add() runs already finds
        // it.
        m_submitted = true;
        // Without a picker m_method stays empty, tendersFor() returns none and the completion
        // carries no tender.
        CompleteOrderParams params{m_order->id, typed.trimmed(), OrderCompletionModal::tendersFor(*m_order, m_method)};
        m_view.bloc->add(OrdersEvents::CompleteOrder{std::move(params), m_order->status});
        refresh();
    }

    void onState()
    {
        const OperationFlow& action = m_view.bloc->state().scope().action;
        if (!(action == m_lastAction)) {
            m_lastAction = action;
            // Only the completion of this order counts, never another one's.
            if (m_submitted && action.endedFor(QStringLiteral("complete"), m_order->type, m_order->id)) {
                // Cleared on success and failure alike. After a failure m_done is still false, so
                // a corrected code can pass through submit() again.
                m_submitted = false;
                if (action.asLoaded()) {
                    m_done = true;
                    clock().schedule(OrderCompletionModal::kCloseAfter, false, this, [this] { AppModal::dismiss(this); });
                }
            }
        }
        const OperationFlow& resend = m_view.bloc->state().resendFlow;
        if (!(resend == m_lastResend)) {
            m_lastResend = resend;
            // A resend for another order is remembered as seen but not announced in this modal.
            if (resend.orderId() == m_order->id) {
                if (resend.asLoaded()) {
                    AppFlash::show(this, {.status = AppFlashStatus::success,
                                          .title = textIn(this, OrdersTexts::codeResent())});
                } else if (const auto* failed = resend.asFailed()) {
                    // A failure without a text raises no flash; refresh() below still hands the
                    // failed status to the code entry.
                    const QString message = failed->failure.messageFor(zarvo::locale(this));
                    if (!message.isEmpty()) {
                        AppFlash::show(this, {.status = AppFlashStatus::error, .title = message});
                    }
                }
            }
        }
        refresh();
    }

    void refresh()
    {
        // An operation on another order counts as busy too, so the picker locks while it runs.
        const bool busy = m_view.bloc->state().scope().action.isLoading();
        const bool locked = busy || m_done;
        m_code->update(busy, resendStatusOf(m_view.bloc->state().resendFlow));
        m_code->setReady(!m_done && (!m_asksHowPaid || m_method.has_value()));
        if (m_picker) {
            m_picker->setEnabled(!locked);
        }
    }

    OrdersViewContext m_view;
    OrderRef m_order;
    bool m_asksHowPaid = false;
    bool m_submitted = false;
    // Stays true once set: later submits return early and the picker remains disabled until the
    // modal closes.
    bool m_done = false;
    std::optional<CustomerPaymentMethod> m_method;
    AppPaymentMethodPicker* m_picker = nullptr;
    OtpModal* m_code = nullptr;
    OperationFlow m_lastAction;
    OperationFlow m_lastResend;
};

} // namespace

bool OrderCompletionModal::asksHowCustomerPaid(const OrderEntity& order)
{
    // An order without main details never asks, so submit() does not wait for a method there.
    return order.main() && order.main()->paymentMethod.trimmed() == QLatin1String("Pay At Location");
}

std::optional<std::vector<PaymentTender>> OrderCompletionModal::tendersFor(const OrderEntity& order,
                                                                           std::optional<CustomerPaymentMethod> method)
{
    if (!method) {
        return std::nullopt;
    }
    const QString total = order.main() ? order.main()->totalPrice : QStringLiteral("0.00");
    return std::vector<PaymentTender>{PaymentTender{*method, total.toDouble()}};
}

QWidget* OrderCompletionModal::content(const OrdersViewContext& view, const OrderRef& order)
{
    // The widget is returned without a parent, so the receiver must place it in a layout or window
    // that owns it.
    return new CompletionContent(view, order);
}

QWidget* OrderCompletionModal::show(QWidget* context, const OrdersViewContext& view, const OrderRef& order)
{
    // The content keeps its own copies of the view context and the order handle, so the caller's
    // references need not outlive this call.
    QWidget* content = OrderCompletionModal::content(view, order);
    AdaptiveModalOptions options;
    options.title = textIn(context, OrdersTexts::completeOrderTitle()) + orderRef(*order, isAr(context));
    options.desktop = ModalShape::dialog;
    options.maxWidth = 520;
    AppModal::openAdaptive(context, content, std::move(options));
    return content;
}

} // namespace zarvo
