#pragma once

// The delivery overlays: collecting an order's payment, reporting an issue,
// completing an order (the customer's code, then the payment) or a section
// (the proof-of-delivery photo), the section's own view and the filters
// sheet. Each reacts only to the outcome of the request it sent itself.

#include "core/constant/shared_enums.h"
#include "features/orders_delivery/view/delivery_view_support.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class AppActionButton;
class AppTextLink;
class AppUploadZone;
class KitLabel;
class OtpModal;
class ZarvoBanner;
class AppSelectableCard;
class AppInput;

namespace delivery {

// Cash or card, nothing chosen at first.
class PaymentChoice : public QWidget {
    Q_OBJECT
public:
    explicit PaymentChoice(std::function<void(CustomerPaymentMethod)> onChanged, QWidget* parent = nullptr);
    void setSelected(std::optional<CustomerPaymentMethod> method);
    void setChoiceEnabled(bool enabled);
    [[nodiscard]] std::optional<CustomerPaymentMethod> selected() const { return m_selected; }
    [[nodiscard]] AppSelectableCard* option(CustomerPaymentMethod method) const;

private:
    std::function<void(CustomerPaymentMethod)> m_onChanged;
    std::optional<CustomerPaymentMethod> m_selected;
    bool m_enabled = true;
    AppSelectableCard* m_cash = nullptr;
    AppSelectableCard* m_card = nullptr;
};

// ------------------------------------------------------------ collect payment

class CollectPaymentForm : public QWidget {
    Q_OBJECT
public:
    CollectPaymentForm(OrderPtr order, DeliveryScreenDeps deps, QWidget* parent = nullptr);
    [[nodiscard]] PaymentChoice* choice() const { return m_choice; }
    [[nodiscard]] AppActionButton* confirmButton() const { return m_confirm; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] QString amount() const;
    [[nodiscard]] qint64 orderId() const { return m_order->id; }
    void submit();

private:
    void onState();
    void restyle();
    OrderPtr m_order;
    DeliveryScreenDeps m_deps;
    PaymentChoice* m_choice = nullptr;
    AppActionButton* m_confirm = nullptr;
    quint64 m_request = 0;
    bool m_busy = false;
};
// Opens the payment form of `order`, unless one is already open for it
// (the pane's own prompt may come while the driver has opened it by hand):
// one form, one payment.
void showCollectPaymentModal(QWidget* context, const DeliveryScreenDeps& deps, const OrderPtr& order);
// Closes the payment forms open for order `orderId` over `context`'s window
// (its order has left the lists: nothing is left to collect there).
void closeCollectPaymentModals(QWidget* context, qint64 orderId);

// ------------------------------------------------------------ issue

// The eleven reasons, in the screen's language.
[[nodiscard]] QStringList issueReasons(bool arabic);

class OrderIssueContent : public QWidget {
    Q_OBJECT
public:
    OrderIssueContent(OrderPtr order, DeliveryScreenDeps deps, QWidget* parent = nullptr);
    // 1-based; -1 for none.
    void select(int option);
    [[nodiscard]] int selected() const { return m_selected; }
    [[nodiscard]] AppActionButton* reportButton() const { return m_report; }
    [[nodiscard]] AppInput* reasonInput() const { return m_reason; }
    [[nodiscard]] QString errorText() const { return m_error; }
    [[nodiscard]] QList<AppSelectableCard*> reasonCards() const { return m_cards; }
    [[nodiscard]] QString issueText() const;
    void report();

private:
    void rebuild();
    void onState();
    [[nodiscard]] bool isOther() const;
    OrderPtr m_order;
    DeliveryScreenDeps m_deps;
    QStringList m_issues;
    int m_selected = -1;
    bool m_loading = false;
    QString m_error;
    quint64 m_request = 0;
    QList<AppSelectableCard*> m_cards;
    AppInput* m_reason = nullptr;
    AppActionButton* m_report = nullptr;
    class DeliverySlot* m_errorSlot = nullptr;
    QWidget* m_reasonBox = nullptr;
};
void showOrderIssueModal(QWidget* context, const DeliveryScreenDeps& deps, const OrderPtr& order);

// ------------------------------------------------------------ completion

// The payment step: the total, cash or card for cash on delivery, Send.
class CompletePaymentStep : public QWidget {
    Q_OBJECT
public:
    CompletePaymentStep(OrderPtr order, bool isCod, std::function<void()> onClose, DeliveryScreenDeps deps,
                        QWidget* parent = nullptr);
    [[nodiscard]] PaymentChoice* choice() const { return m_choice; }
    [[nodiscard]] AppActionButton* sendButton() const { return m_send; }
    [[nodiscard]] bool showsError() const { return m_errorShown; }
    void send();

private:
    void onState();
    OrderPtr m_order;
    bool m_isCod;
    std::function<void()> m_onClose;
    DeliveryScreenDeps m_deps;
    PaymentChoice* m_choice = nullptr;
    AppActionButton* m_send = nullptr;
    class DeliverySlot* m_body = nullptr;
    quint64 m_request = 0;
    bool m_busy = false;
    bool m_errorShown = false;
};

// The customer's code.
class CompleteOtpStep : public QWidget {
    Q_OBJECT
public:
    CompleteOtpStep(OrderPtr order, std::function<void()> onVerified, DeliveryScreenDeps deps, QWidget* parent = nullptr);
    [[nodiscard]] OtpModal* otp() const { return m_otp; }
    void confirm(const QString& code);
    void resend();

private:
    void onState();
    void sync();
    OrderPtr m_order;
    std::function<void()> m_onVerified;
    DeliveryScreenDeps m_deps;
    OtpModal* m_otp = nullptr;
    quint64 m_completeRequest = 0;
    quint64 m_resendRequest = 0;
};

// The code step, then the payment step, for an order not delivered on site.
class CompleteFlow : public QWidget {
    Q_OBJECT
public:
    CompleteFlow(OrderPtr order, DeliveryScreenDeps deps, QWidget* parent = nullptr);
    enum class Step { otp, payment };
    [[nodiscard]] Step step() const { return m_step; }
    [[nodiscard]] CompleteOtpStep* otpStep() const;
    [[nodiscard]] CompletePaymentStep* paymentStep() const;
    void show(Step step);

private:
    OrderPtr m_order;
    DeliveryScreenDeps m_deps;
    Step m_step = Step::otp;
    class DeliverySlot* m_slot = nullptr;
};
void showOrderCompleteModal(QWidget* context, const DeliveryScreenDeps& deps, const OrderPtr& order, bool requireOtp,
                            bool dismissible);

// The proof-of-delivery photo of a section.
class ProofOfDeliveryContent : public QWidget {
    Q_OBJECT
public:
    ProofOfDeliveryContent(SubOrderPtr sub, DeliveryScreenDeps deps, QWidget* parent = nullptr);
    ~ProofOfDeliveryContent() override;
    // The largest photo the preview decodes.
    static constexpr qint64 kMaxPixels = 40'000'000;
    [[nodiscard]] AppActionButton* sendButton() const { return m_send; }
    [[nodiscard]] AppUploadZone* captureZone() const { return m_zone; }
    [[nodiscard]] std::optional<CapturedPhoto> photo() const { return m_photo; }
    [[nodiscard]] QString errorText() const { return m_error; }
    void takePicture();
    void discard();
    void send();

private:
    void rebuild();
    void onState();
    void setPhoto(std::optional<CapturedPhoto> photo);
    // Deletes our own capture file (never a picked one).
    void dropOwnFile(const std::optional<CapturedPhoto>& photo);
    SubOrderPtr m_sub;
    DeliveryScreenDeps m_deps;
    std::optional<CapturedPhoto> m_photo;
    QImage m_preview;
    QString m_error;
    bool m_busy = false;
    bool m_sent = false;
    quint64 m_request = 0;
    AppUploadZone* m_zone = nullptr;
    AppActionButton* m_send = nullptr;
    class DeliverySlot* m_capture = nullptr;
    class DeliverySlot* m_errorSlot = nullptr;
};
// Checks a photo before it is shown or sent: JPEG or PNG by content, not
// empty, at most kMaxPixels. Answers the refusal, or none.
[[nodiscard]] std::optional<QString> refusePhoto(const QString& path, bool arabic, QImage* preview = nullptr);
void showPartialOrderCompleteModal(QWidget* context, const DeliveryScreenDeps& deps, const SubOrderPtr& sub);

// The action bar at the foot of the details page.
class OrderDeliveryActionBar : public QWidget {
    Q_OBJECT
public:
    OrderDeliveryActionBar(OrderPtr order, SubOrderPtr sub, bool needsNotify, DeliveryScreenDeps deps,
                           std::function<void()> onNotify, QWidget* parent = nullptr);
    void setNotifyBusy(bool busy);
    [[nodiscard]] AppActionButton* primaryButton() const { return m_primary; }
    [[nodiscard]] QWidget* notice() const { return m_notice; }
    [[nodiscard]] AppTextLink* notifyLink() const { return m_notify; }
    [[nodiscard]] QWidget* reportPrompt() const { return m_report; }
    void press();

private:
    OrderPtr m_order;
    SubOrderPtr m_sub;
    ActionBarRule m_rule;
    DeliveryScreenDeps m_deps;
    AppActionButton* m_primary = nullptr;
    QWidget* m_notice = nullptr;
    AppTextLink* m_notify = nullptr;
    QWidget* m_report = nullptr;
};

// ------------------------------------------------------------ section view

class SubOrderViewContent : public QWidget {
    Q_OBJECT
public:
    SubOrderViewContent(SubOrderPtr sub, bool onSite, std::function<void()> onScan, DeliveryScreenDeps deps,
                        QWidget* parent = nullptr);
    [[nodiscard]] AppActionButton* callToAction() const { return m_cta; }
    [[nodiscard]] int currentStep() const { return m_step; }
    [[nodiscard]] int stepCount() const { return m_steps; }

private:
    SubOrderPtr m_sub;
    DeliveryScreenDeps m_deps;
    AppActionButton* m_cta = nullptr;
    int m_step = 0;
    int m_steps = 0;
};
void showSubOrderViewModal(QWidget* context, const DeliveryScreenDeps& deps, bool onSite, std::function<void()> onScan,
                           const SubOrderPtr& sub);

// ------------------------------------------------------------ filters

// Opens the filters sheet over the state's rows; `onApply` gets the new filters
// (the kinds kept from `current`).
void showOrderFiltersModal(QWidget* context, const OrdersDeliveryState& state, std::function<void(OrderFilters)> onApply);
// The sheet's apply step: the values parsed, the kinds kept.
[[nodiscard]] OrderFilters appliedFilters(const Json& values, const OrderFilters& current);

} // namespace delivery
} // namespace zarvo
