/*
 * Builds what a driver sees in the order modals: collecting a payment, reporting an issue,
 * completing an order by code and payment, sending a delivery photo, viewing a section and
 * filtering the list, plus the action bar that opens some of them. The widgets that change an
 * order share one pattern: take a request id from the bloc, add an event carrying it, then wait
 * for the bloc's `action` to answer that id. Since the bloc holds one `action` for all its
 * screens, an answer to another id is ignored. The show functions wrap a content widget in modal
 * options and open it, and some refuse or branch first on the order's state. Photo files we
 * captured ourselves are tracked through each of these paths, so that they are removed once nobody
 * needs them.
 */
#include "features/orders_delivery/view/delivery_overlays.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "features/orders_delivery/view/delivery_card_parts.h"
#include "features/orders_delivery/view/delivery_detail_cards.h"
#include "features/orders_delivery/view/delivery_glyphs.h"
#include "ui/dynamic_form/dynamic_filter_sheet.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/app_upload_zone.h"
#include "ui/widgets/inputs/otp_modal.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/stepper/app_stepper.h"
#include "ui/widgets/table/table_glyphs.h"
#include "ui/widgets/zarvo_banner.h"

#include <QBoxLayout>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace zarvo::delivery {

namespace {

const auto kOverlayMuted = [](const QWidget* w) { return colorScheme(w).outline; };

// Follows the holder and calls `onAction` when its `action` changes.
template <class Owner>
void watchAction(Owner* owner, const DeliveryScreenDeps& deps, std::function<void(const OperationFlow&)> onAction)
{
    // Starts from the action already in the state, so an outcome that was there before the widget
    // was built is not reported to it. It sits behind a shared pointer because the lambda's own
    // captures are const, while the last value has to change between calls.
    auto last = std::make_shared<OperationFlow>(deps.bloc->state().action);
    // The holder sends the change, so it is alive whenever this runs; a
    // strong copy in the connection it keeps would keep it open itself.
    QObject::connect(deps.bloc.get(), &BlocBase::stateChanged, owner, [bloc = deps.bloc.get(), last, onAction = std::move(onAction)] {
        const OperationFlow& now = bloc->state().action;
        // stateChanged also comes for changes outside `action`, such as reloaded lists; those stop
        // here.
        if (now == *last) {
            return;
        }
        *last = now;
        // Runs after `last` is updated, so if the callback itself makes the bloc send another
        // change, that change is compared with the action being handled and not with the one
        // before it.
        onAction(now);
    });
}

// Gives back the same pointer, so a content can be wrapped right inside the expression that passes
// it to a modal or a slot.
QWidget* onPage(QWidget* content)
{
    PageColorScope::install(content);
    return content;
}

// Turns a missing status into a null string, for the events that are given the order's status as
// plain text.
QString statusEnOf(const OrderEntity& order) { return statusEn(order).value_or(QString()); }

// The round chips over a photo.
QWidget* captureChip(const StrokeIcon& icon, std::function<QColor(const QWidget*)> tint, const QString& label,
                     std::function<void()> onTap)
{
    // The icon of 18 in a tile of 34 leaves 8 on each side, and a radius of 999, far above half of
    // 34, is what makes the tile round. As the chip has no visible text, its label goes to the
    // accessible name and the tooltip, and strong focus lets the keyboard reach it.
    AppIconTile::Args args;
    args.icon = icon;
    args.tintOf = std::move(tint);
    args.size = 34;
    args.iconSize = 18;
    args.radius = 999;
    args.outlined = false;
    args.onTap = std::move(onTap);
    auto* chip = new AppIconTile(args);
    chip->setAccessibleName(label);
    chip->setToolTip(label);
    chip->setFocusPolicy(Qt::StrongFocus);
    return chip;
}

// The photo, cropped to cover its 220-high box with rounded corners.
class PhotoView final : public QWidget {
public:
    // Only the height is fixed; the layout gives the width, so the crop is worked out again at
    // each paint.
    explicit PhotoView(QImage image) : m_image(std::move(image)) { setFixedHeight(220); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The clip is set before the test for a missing image, so the plain placeholder gets the
        // same rounded corners as a photo.
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 16, 16);
        painter.setClipPath(clip);
        if (m_image.isNull()) {
            painter.fillRect(rect(), colorScheme(this).surfaceContainerHighOr());
            return;
        }
        // Scales until both sides cover the box, then centres the result so the excess is cut
        // evenly. A 1280x960 image in a 400x220 box becomes 400x300 and is drawn from y = (220 -
        // 300) / 2 = -40, so 40 goes at the top and 40 at the bottom.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(), scaled.height());
        painter.drawImage(target, m_image);
    }

private:
    QImage m_image;
};

} // namespace

// ------------------------------------------------------------ payment choice

PaymentChoice::PaymentChoice(std::function<void(CustomerPaymentMethod)> onChanged, QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Makes one card for either method, so both behave alike. The text is given twice, as a
    // visible label and as the card's accessible name, because the card's content is a separate
    // child widget.
    const auto option = [this](CustomerPaymentMethod method) {
        const bool cash = method == CustomerPaymentMethod::cash;
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(new StrokeIconWidget(cash ? DeliveryGlyphs::banknote() : DeliveryGlyphs::card(), 20, colorScheme(this).primary));
        line->addWidget(new KitLabel(cash ? bilingualText(this, "Cash", "نقدا") : bilingualText(this, "Card", "بطاقة"), TextRole::titleSmall), 1);
        auto* card = new AppSelectableCard(AppSelectableCard::Args{.child = content, .onTap = [this, method] {
                                                                        // The tap is refused here too, so a choice that is
                                                                        // locked while a request runs cannot change even if
                                                                        // the card still delivers a tap.
                                                                        if (!m_enabled) {
                                                                            return;
                                                                        }
                                                                        // The selection changes before the callback is
                                                                        // called, because the owners' callbacks read
                                                                        // selected() to decide whether their button may be
                                                                        // pressed.
                                                                        setSelected(method);
                                                                        if (m_onChanged) {
                                                                            m_onChanged(method);
                                                                        }
                                                                    }});
        card->setAccessibleName(cash ? bilingualText(this, "Cash", "نقدا") : bilingualText(this, "Card", "بطاقة"));
        card->setFocusPolicy(Qt::StrongFocus);
        return card;
    };
    m_cash = option(CustomerPaymentMethod::cash);
    m_card = option(CustomerPaymentMethod::credit);
    row->addWidget(m_cash, 1);
    row->addWidget(m_card, 1);
}

// Marks the cards without calling m_onChanged, so an owner that sets the method from code has to
// refresh its own button. An empty optional equals neither method and so clears both cards.
void PaymentChoice::setSelected(std::optional<CustomerPaymentMethod> method)
{
    m_selected = method;
    m_cash->setSelected(method == CustomerPaymentMethod::cash);
    m_card->setSelected(method == CustomerPaymentMethod::credit);
}

// Leaves the selection as it is: the method in the request stays marked while the cards are locked
// and is still chosen if the request fails.
void PaymentChoice::setChoiceEnabled(bool enabled)
{
    m_enabled = enabled;
    m_cash->setEnabled(enabled);
    m_card->setEnabled(enabled);
}

// A method other than cash gives the card option, in line with the two cards that exist.
AppSelectableCard* PaymentChoice::option(CustomerPaymentMethod method) const
{
    return method == CustomerPaymentMethod::cash ? m_cash : m_card;
}

// ------------------------------------------------------------ collect payment

CollectPaymentForm::CollectPaymentForm(OrderPtr order, DeliveryScreenDeps deps, QWidget* parent)
    : QWidget(parent), m_order(std::move(order)), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("collectPaymentForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new AppAmountCard(bilingualText(this, "Amount to collect", "المبلغ المطلوب تحصيله"), amount()));
    column->addWidget(new KitLabel(bilingualText(this, "How did the customer pay?", "كيف دفع العميل؟"), TextRole::bodySmall, kOverlayMuted));
    // restyle() uses m_confirm, which is created just after this. The callback runs on a tap and
    // not during construction, so the button exists by then; the first restyle() is called at the
    // end for the same reason.
    m_choice = new PaymentChoice([this](CustomerPaymentMethod) { restyle(); });
    column->addWidget(m_choice);
    m_confirm = new AppActionButton(AppActionButton::Args{.label = bilingualText(this, "Confirm payment", "تأكيد الدفع"),
                                                          .icon = AppGlyphs::checkCircle(),
                                                          .onTap = [this] { submit(); }});
    m_confirm->setObjectName(QStringLiteral("confirmPayment"));
    column->addWidget(m_confirm);
    watchAction(this, m_deps, [this](const OperationFlow&) { onState(); });
    restyle();
}

// The payment's own total comes first, and the order's total is used when there is no payment or
// the payment has no total. With a payment total of 80 on an order of 100, the card shows 80.
QString CollectPaymentForm::amount() const
{
    return mainOf(*m_order).payment && mainOf(*m_order).payment->totalPrice ? *mainOf(*m_order).payment->totalPrice : mainOf(*m_order).totalPrice;
}

// Derives all three looks from the selection and m_busy, so it has to be called after either
// changes. While a request runs the choice is locked as well, which keeps the marked method equal
// to the one that was sent.
void CollectPaymentForm::restyle()
{
    m_confirm->setButtonEnabled(m_choice->selected().has_value() && !m_busy);
    m_confirm->setLoading(m_busy);
    m_choice->setChoiceEnabled(!m_busy);
}

void CollectPaymentForm::submit()
{
    if (!m_choice->selected() || m_busy) {
        return;
    }
    // The busy flag and the id are set before the event is added: a second press then stops at the
    // guard above, and an answer that came during add() would already be recognised. The last
    // restyle() shows whatever state that leaves.
    m_busy = true;
    m_request = m_deps.bloc->nextRequestId();
    m_deps.bloc->add(DeliveryEvents::MarkAsPaid{
        MarkAsPaidParams{m_order->id, CustomerPaymentMethods::wire(*m_choice->selected())}, m_request});
    restyle();
}

// A zero m_request means nothing is awaited. On success the form closes itself and m_busy stays
// set, so the button cannot be pressed again while the modal goes away. After a failure or a block
// the form is unlocked with the method still chosen, ready for another press, which takes a new
// id.
void CollectPaymentForm::onState()
{
    const OperationFlow& action = m_deps.bloc->state().action;
    if (!m_request || !action.answers(m_request)) {
        return; // another screen's operation
    }
    if (action.kind == OperationFlow::Kind::loaded) {
        m_request = 0;
        AppModal::dismiss(this);
    } else if (action.kind == OperationFlow::Kind::failure || action.kind == OperationFlow::Kind::blocked) {
        m_request = 0;
        m_busy = false;
        restyle();
    }
}

namespace {

// The open routes over `context`'s window that hold a payment form of order `orderId`.
std::vector<ModalRoute*> collectPaymentRoutes(QWidget* context, qint64 orderId)
{
    std::vector<ModalRoute*> out;
    // Without a context or a host the result is empty, which the callers read as "no such form
    // open".
    if (ModalHost* host = context ? ModalHost::of(context) : nullptr) {
        for (ModalRoute* route : host->routes()) {
            // A route that is already closing does not count: it must neither stop a new form from
            // opening nor be closed a second time.
            if (route->isClosing() || !route->panel()) {
                continue;
            }
            // Searches the whole panel and not just its direct children, because the form is
            // nested inside the modal's own frame. Matching on the order id leaves the form of
            // another order alone.
            const QList<CollectPaymentForm*> forms = route->panel()->findChildren<CollectPaymentForm*>();
            if (std::any_of(forms.begin(), forms.end(), [&](const CollectPaymentForm* f) { return f->orderId() == orderId; })) {
                out.push_back(route);
            }
        }
    }
    return out;
}

} // namespace

void closeCollectPaymentModals(QWidget* context, qint64 orderId)
{
    // Loops over the collected vector and not over the host's own list, so close() may change that
    // list without disturbing the loop.
    for (ModalRoute* route : collectPaymentRoutes(context, orderId)) {
        route->close();
    }
}

void showCollectPaymentModal(QWidget* context, const DeliveryScreenDeps& deps, const OrderPtr& order)
{
    // One payment form per order: a repeated request for the same order does nothing while its
    // form is open. The order is dereferenced here, so it must not be null.
    if (!collectPaymentRoutes(context, order->id).empty()) {
        return;
    }
    auto* form = new CollectPaymentForm(order, deps);
    AdaptiveModalOptions options;
    options.title = bilingualText(context, "Collect Payment", "تحصيل الدفع");
    options.desktop = ModalShape::dialog;
    options.maxWidth = 460;
    AppModal::openAdaptive(context, onPage(form), options);
}

// ------------------------------------------------------------ issue

QStringList issueReasons(bool arabic)
{
    // Each row holds one reason in both languages, so a position means the same reason in either.
    // The chosen text itself is what gets reported, in the language shown. The last row opens the
    // free text field and is recognised by its wording in isOther(), so a change of that text has
    // to be made in both places, trailing spaces and spelling included.
    static const char* const rows[][2] = {
        {"Customer not responding to calls", "العميل لا يرد علي الجوال"},
        {"Customer requested delivery time change", "العميل طلب تغيير وقت التوصيل"},
        {"Customer requested order cancellation", "العميل طلب الغاء الطلب"},
        {"Customer objects to the bill", "العميل اعترض او رفض دفع الفاتورة "},
        {"Customer objects to the deductible amount", "العميل اعترض او رفض دفع نسبة التحمل"},
        {"Repeated order", "طلب مكرر"},
        {"Missing items in the order", "طلب غير مكتمل"},
        {"Wrong mobile number", "رقم جوال العميل غير صحيح"},
        {"Wrong Address", "عنوان العميل غير صحيح"},
        {"Change order to Store pickup", "تعديل نوع الطلب الي استلام من الفرع"},
        {"Other Reason", "سبب اخر"},
    };
    QStringList out;
    for (const auto& row : rows) {
        out << QString::fromUtf8(arabic ? row[1] : row[0]);
    }
    return out;
}

OrderIssueContent::OrderIssueContent(OrderPtr order, DeliveryScreenDeps deps, QWidget* parent)
    : QWidget(parent), m_order(std::move(order)), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("orderIssueContent"));
    m_issues = issueReasons(isArabic(this));
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Options count from 1, so the first card passes 1 and a value of 0 falls outside the list and
    // means that nothing is chosen. rebuild(), isOther() and issueText() all subtract or add this
    // 1.
    for (int i = 0; i < m_issues.size(); ++i) {
        auto* label = new KitLabel(m_issues[i], TextRole::bodyMedium);
        label->setWordWrap(true);
        auto* card = new AppSelectableCard(AppSelectableCard::Args{.child = label, .onTap = [this, i] { select(i + 1); }});
        card->setAccessibleName(m_issues[i]);
        card->setFocusPolicy(Qt::StrongFocus);
        m_cards << card;
        column->addWidget(card);
    }
    m_reasonBox = new QWidget;
    auto* reasonColumn = new QVBoxLayout(m_reasonBox);
    reasonColumn->setContentsMargins(0, 0, 0, 0);
    // Each change of the text runs rebuild(), because under the free reason it is the text that
    // decides whether Report may be pressed.
    m_reason = AppInput::text(AppInputArgs{.label = bilingualText(this, "What's the Issue ?", "ادخل المشكلة"),
                                           .hint = bilingualText(this, "What's the Issue ?", "ادخل المشكلة"),
                                           .onChanged = [this](const QString&) { rebuild(); }});
    reasonColumn->addWidget(m_reason);
    column->addWidget(m_reasonBox);
    m_errorSlot = new DeliverySlot;
    column->addWidget(m_errorSlot);
    m_report = new AppActionButton(AppActionButton::Args{.label = bilingualText(this, "Report", "إبلاغ"), .onTap = [this] { report(); }});
    m_report->setObjectName(QStringLiteral("reportIssue"));
    auto* shell = new AppModalShell(AppModalShellOptions{.frame = ModalFrame::hosted,
                                                         .content = list,
                                                         .actions = {m_report},
                                                         .expandActions = true});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(shell);
    watchAction(this, m_deps, [this](const OperationFlow&) { onState(); });
    // Comes last, since rebuild() touches the cards, the reason field, the error slot and the
    // button made above.
    rebuild();
}

// The range test runs first and keeps the index valid: with 0 chosen it stops before reading
// m_issues[-1]. With the 11 reasons of the list, option 11 reads index 10, the free reason.
bool OrderIssueContent::isOther() const
{
    return m_selected >= 1 && m_selected <= m_issues.size()
        && m_issues[m_selected - 1] == pick(isArabic(this), "Other Reason", "سبب اخر");
}

void OrderIssueContent::select(int option)
{
    m_selected = option;
    rebuild();
}

// Option 6 gives the text at index 5, "Repeated order". The free reason, or no choice at all,
// gives the content of the text field instead.
QString OrderIssueContent::issueText() const
{
    if (m_selected < 1 || m_selected > m_issues.size() || isOther()) {
        return m_reason->text(); // as typed, not trimmed
    }
    return m_issues[m_selected - 1];
}

void OrderIssueContent::rebuild()
{
    for (int i = 0; i < m_cards.size(); ++i) {
        m_cards[i]->setSelected(i + 1 == m_selected);
    }
    m_reasonBox->setVisible(isOther());
    // A listed reason is enough on its own; otherwise the text field must hold something. Text
    // typed under the free reason stays in the hidden field when another card is picked, but
    // issueText() then returns the card's reason and leaves that text out.
    const bool enabled = (m_selected >= 1 && m_selected <= m_issues.size() && !isOther()) || !m_reason->text().isEmpty();
    m_report->setButtonEnabled(enabled);
    m_report->setLoading(m_loading);
    // The banner is made anew from m_error at each rebuild, and a null child empties the slot.
    m_errorSlot->setChild(m_error.isEmpty() ? nullptr
                                            : new ZarvoBanner(ZarvoBanner::Args{.message = m_error, .tone = ZarvoBannerTone::error}));
}

void OrderIssueContent::report()
{
    if (m_loading) {
        return;
    }
    // A press after an outcome takes a new id that replaces the old one, so from then on the
    // answer to the newest report is the one followed.
    m_request = m_deps.bloc->nextRequestId();
    m_deps.bloc->add(DeliveryEvents::DeliveryIssue{OrderIssueParam{QString::number(m_order->id), issueText()},
                                                   statusEnOf(*m_order), m_request});
}

// m_loading is set when the loading action for our id arrives and not by the press itself. A new
// attempt clears the previous error, and a failure puts its text into the slot. A loaded answer
// just ends the loading look; this method does not close the modal. Other kinds change nothing and
// skip the rebuild.
void OrderIssueContent::onState()
{
    const OperationFlow& action = m_deps.bloc->state().action;
    if (!m_request || !action.answers(m_request)) {
        return;
    }
    if (action.kind == OperationFlow::Kind::loading) {
        m_error.clear();
        m_loading = true;
    } else if (action.kind == OperationFlow::Kind::loaded) {
        m_loading = false;
    } else if (action.kind == OperationFlow::Kind::failure) {
        m_loading = false;
        // The failure is dereferenced in this branch alone, relying on an action of kind failure
        // to carry one.
        m_error = failureText(this, *action.failure, false);
    } else {
        return;
    }
    rebuild();
}

void showOrderIssueModal(QWidget* context, const DeliveryScreenDeps& deps, const OrderPtr& order)
{
    auto* content = new OrderIssueContent(order, deps);
    AdaptiveModalOptions options;
    options.title = bilingualText(context, "Select The Issue faced?", "اختر المشكلة التي تواجهها؟");
    options.showDragHandle = true;
    options.desktop = ModalShape::dialog;
    options.maxWidth = 520;
    AppModal::openAdaptive(context, onPage(content), options);
}

// ------------------------------------------------------------ payment step

CompletePaymentStep::CompletePaymentStep(OrderPtr order, bool isCod, std::function<void()> onClose, DeliveryScreenDeps deps,
                                         QWidget* parent)
    : QWidget(parent), m_order(std::move(order)), m_isCod(isCod), m_onClose(std::move(onClose)), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("completePaymentStep"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The slot holds either the form column or, after a failure, the error banner that takes its
    // place.
    m_body = new DeliverySlot;
    outer->addWidget(m_body);
    auto* column = new QWidget;
    auto* c = new QVBoxLayout(column);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(14);
    c->addWidget(new AppAmountCard(bilingualText(this, "Total Amount", "الإجمالي"), mainOf(*m_order).totalPrice));
    // Captured by the handlers before m_send and m_choice exist, but run only once both are made.
    // A collecting order keeps Send off until a method is chosen, while a prepaid one has nothing
    // to choose and is ready at once; in both cases a running request turns the button off.
    const auto restyle = [this] {
        m_send->setButtonEnabled(!(m_isCod && !m_choice->selected()) && !m_busy);
        m_send->setLoading(m_busy);
        m_choice->setChoiceEnabled(!m_busy);
    };
    // Parented at once: a prepaid order never places it in the column.
    m_choice = new PaymentChoice([restyle](CustomerPaymentMethod) { restyle(); }, this);
    if (m_isCod) {
        // The colon is stripped from the text, since it stands here as a title: "Select Customer
        // Payment Method :" becomes "Select Customer Payment Method".
        c->addWidget(new KitLabel(bilingualText(this, "Select Customer Payment Method :", "اختر وسيلة دفع العميل :")
                                      .remove(u':')
                                      .trimmed(),
                                  TextRole::titleSmall));
        c->addWidget(m_choice);
    } else {
        // The hidden choice still has to exist, because restyle() calls setChoiceEnabled() on it
        // for prepaid orders too.
        m_choice->hide();
        auto* paid = new ZarvoBanner(ZarvoBanner::Args{.message = bilingualText(this, "Already paid online — no cash to collect",
                                                                     "مدفوع مسبقاً عبر الإنترنت — لا يوجد مبلغ للتحصيل"),
                                                       .tone = ZarvoBannerTone::success,
                                                       .icon = DeliveryGlyphs::badgeCheck()});
        paid->setObjectName(QStringLiteral("paidNote"));
        c->addWidget(paid);
    }
    m_send = new AppActionButton(AppActionButton::Args{
        .label = m_isCod ? bilingualText(this, "Send", "إرسال") : bilingualText(this, "Complete Order", "إكمال الطلب"), .onTap = [this] { send(); }});
    m_send->setObjectName(QStringLiteral("completeSend"));
    c->addWidget(m_send);
    m_body->setChild(column);
    restyle();
    // The state is handled first, so that restyle() sees the new m_busy. Once the error banner has
    // replaced the column, restyle() is skipped, as its button and choice may have gone with that
    // column.
    watchAction(this, m_deps, [this, restyle](const OperationFlow&) {
        onState();
        if (!m_errorShown) {
            restyle();
        }
    });
}

// m_request is not reset anywhere in this step, so one instance sends at most one completion.
// Trying again after a failure needs a new step, which the code flow provides when it returns to
// its first step.
void CompletePaymentStep::send()
{
    if (m_request) {
        return; // submitted: a second press sends nothing
    }
    m_request = m_deps.bloc->nextRequestId();
    // Cash is sent when the driver collects and chose cash; the other cases, a prepaid order among
    // them, go out as credit.
    const bool cash = m_isCod && m_choice->selected() == CustomerPaymentMethod::cash;
    m_deps.bloc->add(DeliveryEvents::CompleteOrder{
        CompleteOrderParams{m_order->id, cash ? QStringLiteral("cash") : QStringLiteral("credit"), QString()},
        statusEnOf(*m_order), m_request});
}

// Success ends the busy look and leaves the modal alone. A failure swaps the whole form for a
// banner, so nothing can be pressed during the wait that follows.
void CompletePaymentStep::onState()
{
    const OperationFlow& action = m_deps.bloc->state().action;
    if (!m_request || !action.answers(m_request)) {
        return;
    }
    if (action.kind == OperationFlow::Kind::loading) {
        m_busy = true;
    } else if (action.kind == OperationFlow::Kind::loaded) {
        m_busy = false;
    } else if (action.kind == OperationFlow::Kind::failure) {
        m_busy = false;
        m_errorShown = true;
        auto* banner = new ZarvoBanner(ZarvoBanner::Args{.message = failureText(this, *action.failure, false),
                                                         .tone = ZarvoBannerTone::error,
                                                         .icon = DeliveryGlyphs::alertCircle()});
        banner->setObjectName(QStringLiteral("completeError"));
        m_body->setChild(banner);
        // The banner stays 2 s, then the flow starts again (or the modal closes).
        const QPointer<CompletePaymentStep> self(this);
        // The modal may be closed within the two seconds, hence the guarded pointer. ReInitialize
        // is added before m_onClose(), which has to come last: in the code flow it puts a new step
        // into the slot this one occupies, and in the plain modal it dismisses the modal.
        clock().schedule(std::chrono::seconds(2), false, this, [self] {
            if (!self) {
                return;
            }
            self->m_deps.bloc->add(DeliveryEvents::ReInitialize{});
            if (self->m_onClose) {
                self->m_onClose();
            }
        });
    }
}

// ------------------------------------------------------------ code step

CompleteOtpStep::CompleteOtpStep(OrderPtr order, std::function<void()> onVerified, DeliveryScreenDeps deps, QWidget* parent)
    : QWidget(parent), m_order(std::move(order)), m_onVerified(std::move(onVerified)), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("completeOtpStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_otp = new OtpModal(OtpModal::Args{
        .onSubmit = [this](const QString& code) { confirm(code); },
        .onResend = [this] { resend(); },
        .codeLength = 4,
        .resendSeconds = 120,
    });
    column->addWidget(m_otp);
    watchAction(this, m_deps, [this](const OperationFlow&) { onState(); });
}

// Works out both looks of the code box from the single action and the two ids. With completion 7
// and resend 5 outstanding, a loading action for 7 gives loading = true and resend = idle; a
// loading action for 5 gives the reverse, loading = false and resend = sending.
void CompleteOtpStep::sync()
{
    const OperationFlow& action = m_deps.bloc->state().action;
    const bool loading = m_completeRequest && action.answers(m_completeRequest) && action.kind == OperationFlow::Kind::loading;
    OtpResendStatus resend = OtpResendStatus::idle;
    if (m_resendRequest && action.answers(m_resendRequest)) {
        resend = action.kind == OperationFlow::Kind::loading  ? OtpResendStatus::sending
               : action.kind == OperationFlow::Kind::loaded   ? OtpResendStatus::sent
               : action.kind == OperationFlow::Kind::failure  ? OtpResendStatus::failed
                                                              : OtpResendStatus::idle;
    }
    m_otp->update(loading, resend);
}

void CompleteOtpStep::resend()
{
    // A further resend replaces the id, so the code box follows the newest one.
    m_resendRequest = m_deps.bloc->nextRequestId();
    m_deps.bloc->add(DeliveryEvents::ResendCustomerOtp{m_order->id, m_resendRequest});
}

void CompleteOtpStep::confirm(const QString& code)
{
    if (m_completeRequest) {
        return; // a completion is under way: one request for two presses
    }
    // Handed over before the branch below, so it is ahead of the completion event whichever step
    // ends up sending that.
    m_deps.bloc->add(DeliveryEvents::SendOtp{code});
    // Whatever the payment method, an order not paid yet is paid at the
    // door: the payment step asks how ("Pay At Location" too).
    if (!isPaid(*m_order)) {
        // The code goes with the payment step's completion.
        closeKeyboard();
        m_deps.bloc->add(DeliveryEvents::ReInitialize{});
        const QPointer<CompleteOtpStep> self(this);
        // m_onVerified() makes the flow replace this step, while the code box's submit handler is
        // still running inside it. Waiting for the next turn of the event loop lets that handler
        // return first; the guarded pointer covers a modal closed in between.
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_onVerified) {
                self->m_onVerified();
            }
        });
        return;
    }
    // Reached for an order already paid: nothing is left to ask, so the completion goes out from
    // here, as credit, and its id blocks further presses until the outcome comes.
    m_completeRequest = m_deps.bloc->nextRequestId();
    m_deps.bloc->add(DeliveryEvents::CompleteOrder{CompleteOrderParams{m_order->id, QStringLiteral("credit"), QString()},
                                                   statusEnOf(*m_order), m_completeRequest});
    sync();
}

// Handles a resend's outcome first and returns, then a completion's outcome. In both the order of
// sync() and clearing an id matters, because sync() recognises an answer by the id that is still
// stored.
void CompleteOtpStep::onState()
{
    const OperationFlow& action = m_deps.bloc->state().action;
    if (m_resendRequest && action.answers(m_resendRequest)) {
        if (action.kind == OperationFlow::Kind::loaded) {
            AppFlash::show(this, AppFlashStatus::success, bilingualText(this, "OTP resent", "تمت إعادة إرسال الرمز"));
            sync();
            const QPointer<CompleteOtpStep> self(this);
            // The id is cleared one turn later, so a further state change within this turn still
            // shows the code as sent. After that the resend status falls back to idle at the next
            // sync().
            QTimer::singleShot(0, this, [self] {
                if (self) {
                    self->m_resendRequest = 0;
                }
            });
            return;
        }
        if (action.kind == OperationFlow::Kind::failure) {
            // sync() has to run while the id is still set; with the id cleared first it would show
            // idle and not the failed status.
            sync();
            m_resendRequest = 0;
            const QString text = failureText(this, *action.failure, false);
            if (!text.isEmpty()) {
                AppFlash::show(this, AppFlashStatus::error, text);
            }
            return;
        }
    }
    if (m_completeRequest && action.answers(m_completeRequest)
        && (action.kind == OperationFlow::Kind::loaded || action.kind == OperationFlow::Kind::failure)) {
        // Clearing the id lets confirm() accept a code again after a failure, and it makes the
        // sync() below drop the loading look.
        m_completeRequest = 0;
    }
    sync();
}

// ------------------------------------------------------------ flow

CompleteFlow::CompleteFlow(OrderPtr order, DeliveryScreenDeps deps, QWidget* parent)
    : QWidget(parent), m_order(std::move(order)), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("completeFlow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_slot = new DeliverySlot;
    column->addWidget(m_slot);
    // The code step comes first; the payment step is reached through its callback alone.
    show(Step::otp);
}

// The type of the slot's child tells which step is up, so the accessor of the other step gives
// null and callers have to check.
CompleteOtpStep* CompleteFlow::otpStep() const { return qobject_cast<CompleteOtpStep*>(m_slot->child()); }
CompletePaymentStep* CompleteFlow::paymentStep() const { return qobject_cast<CompletePaymentStep*>(m_slot->child()); }

// Each change builds a new step, so a return to the code step after a failed payment begins with
// no request outstanding. The two steps know nothing of each other: each gets a callback that
// leads to the other.
void CompleteFlow::show(Step step)
{
    m_step = step;
    if (step == Step::otp) {
        m_slot->setChild(new CompleteOtpStep(m_order, [this] { show(Step::payment); }, m_deps));
    } else {
        // Collecting is fixed to true here, because the code step calls its callback for unpaid
        // orders and completes paid ones itself.
        m_slot->setChild(onPage(new CompletePaymentStep(m_order, true, [this] { show(Step::otp); }, m_deps)));
    }
}

void showOrderCompleteModal(QWidget* context, const DeliveryScreenDeps& deps, const OrderPtr& order, bool requireOtp,
                            bool dismissible)
{
    // With a code the modal holds the two-step flow; without one it goes straight to the payment
    // step.
    QWidget* content = nullptr;
    if (requireOtp) {
        content = new CompleteFlow(order, deps);
    } else {
        deps.bloc->add(DeliveryEvents::SendOtp{QString()}); // no code: any stored one goes
        // Its close action pops the modal it is shown in.
        auto self = std::make_shared<QPointer<QWidget>>();
        // An unpaid order (cash on delivery or pay at location) asks for the
        // payment; only a paid one completes as already paid.
        auto* step = new CompletePaymentStep(order, !isPaid(*order), [self] {
            // The callback is built before the step it belongs to, so it cannot capture the step
            // itself. It captures a shared holder that is filled right after construction and
            // reads null again once the step is gone.
            if (*self) {
                AppModal::dismiss(*self);
            }
        }, deps);
        *self = step;
        content = onPage(step);
    }
    AdaptiveModalOptions options;
    options.title = bilingualText(context, "Complete Order ", "إكمال الطلب ");
    options.titleSuffix = referenceText(orderReferenceOf(*order), isArabic(context));
    options.desktop = ModalShape::dialog;
    options.maxWidth = 520;
    options.barrierDismissible = dismissible;
    AppModal::openAdaptive(context, content, options);
}

// ------------------------------------------------------------ proof of delivery

std::optional<QString> refusePhoto(const QString& path, bool arabic, QImage* preview)
{
    // Gives the message to show when the photo is refused, and nullopt when it is accepted. The
    // checks go from cheap to costly: the file itself, its first bytes, its dimensions, and the
    // decoding last.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        return pick(arabic, "The photo is empty or cannot be read", "الصورة فارغة أو لا يمكن قراءتها");
    }
    // The content decides the format, not the file name. Eight bytes cover the whole PNG
    // signature, and JPEG needs the first three; a shorter file yields fewer bytes and simply
    // fails to match.
    const QByteArray head = file.read(8);
    const bool jpeg = head.startsWith("\xFF\xD8\xFF");
    const bool png = head.startsWith("\x89PNG\r\n\x1A\n");
    if (!jpeg && !png) {
        return pick(arabic, "Only JPEG or PNG photos can be sent", "يمكن إرسال صور JPEG أو PNG فقط");
    }
    file.close();
    QImageReader reader(path, jpeg ? "jpeg" : "png");
    // Gives the dimensions without decoding the picture, so the pixel limit below is applied
    // before memory for the pixels is taken.
    const QSize size = reader.size();
    if (!size.isValid()) {
        return pick(arabic, "The photo cannot be read", "لا يمكن قراءة الصورة");
    }
    // The product is taken in 64 bits because it can exceed a 32-bit int: 50000 x 50000 is
    // 2,500,000,000, above the limit of 2,147,483,647. A photo of exactly kMaxPixels is accepted.
    if (qint64(size.width()) * size.height() > ProofOfDeliveryContent::kMaxPixels) {
        return pick(arabic, "The photo is too large", "الصورة كبيرة جدًا");
    }
    // A caller that passes no preview gets the header checks alone. With one, a 4000x3000 photo is
    // read as 1280x960, while an 800x600 one would scale up to 1280x960 and is held at its own
    // 800x600.
    if (preview) {
        // Decoded small: the preview is 220 high whatever the camera gave.
        reader.setScaledSize(size.scaled(QSize(1280, 1280), Qt::KeepAspectRatio).boundedTo(size));
        *preview = reader.read();
        // A file whose header was readable but whose picture data is not is refused at this point.
        if (preview->isNull()) {
            return pick(arabic, "The photo cannot be read", "لا يمكن قراءة الصورة");
        }
    }
    return std::nullopt;
}

ProofOfDeliveryContent::ProofOfDeliveryContent(SubOrderPtr sub, DeliveryScreenDeps deps, QWidget* parent)
    : QWidget(parent), m_sub(std::move(sub)), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("proofOfDelivery"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* intro = new KitLabel(bilingualText(this, "To complete the delivery, please capture a photo for verification purposes.",
                                  "لإتمام عملية التوصيل، يرجى التقاط صورة كدليل على التسليم."),
                               TextRole::bodyMedium);
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignCenter);
    column->addWidget(intro);
    m_capture = new DeliverySlot;
    column->addWidget(m_capture);
    m_errorSlot = new DeliverySlot;
    column->addWidget(m_errorSlot);
    m_send = new AppActionButton(AppActionButton::Args{.label = bilingualText(this, "Send", "إرسال"), .onTap = [this] { send(); }});
    m_send->setObjectName(QStringLiteral("proofSend"));
    column->addWidget(m_send);
    watchAction(this, m_deps, [this](const OperationFlow&) { onState(); });
    // Draws the first state, with the capture zone shown and Send off; the watcher and the photo
    // methods come back to rebuild() for later changes.
    rebuild();
}

namespace {

// A capture file of ours an upload still holds, once the modal that took it
// closed: removed when that upload's outcome comes (sent, refused or cut
// short by the session), or with the holder.
class CaptureFileKeeper final : public QObject {
public:
    // Being a child of the bloc, it outlives the modal and goes at the latest with the bloc. That
    // also makes the plain m_bloc pointer enough.
    CaptureFileKeeper(OrdersDeliveryBloc* bloc, quint64 request, QString path)
        : QObject(bloc), m_bloc(bloc), m_request(request), m_path(std::move(path))
    {
        connect(bloc, &BlocBase::stateChanged, this, [this] {
            const OperationFlow& action = m_bloc->state().action;
            // Waits for the outcome of its own upload. The deletion is deferred because this runs
            // inside a signal the object itself is handling; the file goes in the destructor,
            // which thereby serves both ways of ending.
            if (action.answers(m_request) && action.isSettled()) {
                deleteLater();
            }
        });
    }
    ~CaptureFileKeeper() override { QFile::remove(m_path); }

private:
    OrdersDeliveryBloc* m_bloc;
    quint64 m_request;
    QString m_path;
};

} // namespace

ProofOfDeliveryContent::~ProofOfDeliveryContent()
{
    // Closing discards our photo; one an upload may still read goes once
    // that upload ends.
    if (m_request && m_photo && m_photo->ours) {
        new CaptureFileKeeper(m_deps.bloc.get(), m_request, m_photo->path);
    } else {
        dropOwnFile(m_photo);
    }
}

// Removes the file but leaves the optional as it was, so callers clear or replace it themselves. A
// photo the driver picked from elsewhere is left on disk.
void ProofOfDeliveryContent::dropOwnFile(const std::optional<CapturedPhoto>& photo)
{
    if (photo && photo->ours) {
        QFile::remove(photo->path);
    }
}

void ProofOfDeliveryContent::rebuild()
{
    // Reset first, so the pointer is set just while the zone is what the slot shows and does not
    // point at a zone that has been replaced.
    m_zone = nullptr;
    if (!m_photo) {
        m_zone = new AppUploadZone(AppUploadZone::Args{.icon = DeliveryGlyphs::camera(),
                                                       .label = bilingualText(this, "capture photo", "إلتقط الصورة"),
                                                       .acceptedTypes = {QStringLiteral("jpg"), QStringLiteral("png")},
                                                       .onTap = [this] { takePicture(); }});
        m_zone->setObjectName(QStringLiteral("captureZone"));
        m_capture->setChild(m_zone);
    } else {
        auto* stack = new QWidget;
        auto* grid = new QGridLayout(stack);
        grid->setContentsMargins(0, 0, 0, 0);
        // Photo and chips share one grid cell; the chips are added second and therefore lie on
        // top, in the upper trailing corner, which follows the layout direction.
        grid->addWidget(new PhotoView(m_preview), 0, 0);
        auto* chips = deliveryRow(
            {captureChip(TableGlyphs::refresh(), [](const QWidget* w) { return colorScheme(w).primary; },
                         bilingualText(this, "Retake", "إعادة الالتقاط"), [this] { takePicture(); }),
             captureChip(AppGlyphs::trash(), [](const QWidget* w) { return colorScheme(w).error; }, bilingualText(this, "Discard", "حذف"),
                         [this] { discard(); })},
            8);
        chips->setContentsMargins(8, 8, 8, 8);
        grid->addWidget(chips, 0, 0, Qt::AlignTop | Qt::AlignTrailing);
        m_capture->setChild(stack);
    }
    m_errorSlot->setChild(m_error.isEmpty() ? nullptr
                                            : new ZarvoBanner(ZarvoBanner::Args{.message = m_error, .tone = ZarvoBannerTone::error}));
    // Send needs a photo and no running upload. Both conditions change outside this method, so
    // whoever changes them has to call rebuild().
    m_send->setButtonEnabled(m_photo.has_value() && !m_busy);
    m_send->setLoading(m_busy);
}

// Replaces the photo and redraws. m_preview must be set before the call when a photo is passed,
// because rebuild() paints from it; without a photo it is cleared here. m_error is left alone, so
// a caller can set a message first and have it shown.
void ProofOfDeliveryContent::setPhoto(std::optional<CapturedPhoto> photo)
{
    // The old file goes when the photo is dropped or replaced by one at another path. If a retake
    // came back under the same path, removing it would delete the new photo.
    if (m_photo && (!photo || photo->path != m_photo->path)) {
        dropOwnFile(m_photo);
    }
    m_photo = std::move(photo);
    if (!m_photo) {
        m_preview = QImage();
    }
    rebuild();
}

void ProofOfDeliveryContent::discard() { setPhoto(std::nullopt); }

namespace {

// A photo on its way back from the camera. Our capture file goes with it
// unless the screen that asked takes it: a photo that comes back once its
// modal has closed leaves nothing behind (a picked file is never touched).
class PhotoInHand {
public:
    explicit PhotoInHand(std::optional<CapturedPhoto> photo) : m_photo(std::move(photo)) {}
    // The exchange empties the source. A plain move of an optional leaves it engaged, and the
    // source's destructor could then still act on a photo that now belongs to the new object.
    PhotoInHand(PhotoInHand&& other) noexcept : m_photo(std::exchange(other.m_photo, std::nullopt)) {}
    PhotoInHand(const PhotoInHand&) = delete;
    PhotoInHand& operator=(const PhotoInHand&) = delete;
    PhotoInHand& operator=(PhotoInHand&&) = delete;
    ~PhotoInHand()
    {
        if (m_photo && m_photo->ours) {
            QFile::remove(m_photo->path);
        }
    }
    // Passes the duty to remove the file to the caller: the destructor then finds nothing to do.
    [[nodiscard]] std::optional<CapturedPhoto> take() { return std::exchange(m_photo, std::nullopt); }

private:
    std::optional<CapturedPhoto> m_photo;
};

// Wraps the result inside the coroutine, so the photo is owned from the moment the camera returns
// it, even if nobody is left to take it. The capture service comes by value, and the coroutine's
// copy keeps it alive across the wait.
QCoro::Task<PhotoInHand> photoInHand(std::shared_ptr<DeliveryImageCapture> capture, QWidget* context)
{
    co_return PhotoInHand(co_await capture->takePicture(context));
}

} // namespace

void ProofOfDeliveryContent::takePicture()
{
    // Without a camera service there is nothing to open, and during an upload the photo being sent
    // must not be replaced.
    if (!m_deps.imageCapture || m_busy) {
        return;
    }
    // The widget is passed as an argument and not captured: the closure is a temporary that ends
    // with this statement, while the coroutine keeps its own copy of its parameters across the
    // wait.
    fireAndForget([](ProofOfDeliveryContent* self) -> QCoro::Task<void> {
        std::shared_ptr<DeliveryImageCapture> capture = self->m_deps.imageCapture;
        std::optional<CapturedPhoto> taken;
        try {
            // The wait is tied to the widget. On HandlerCanceled the coroutine ends without
            // touching self again, and a photo that was not taken out of its holder is removed by
            // that holder. Other exceptions are logged and shown, with the earlier photo kept.
            taken = (co_await guardedBy(self, photoInHand(capture, self))).take();
        } catch (const HandlerCanceled&) {
            co_return;
        } catch (const std::exception& error) {
            logger().info(QStringLiteral("The camera could not take a photo: ") + QString::fromUtf8(error.what()));
            AppFlash::show(self, AppFlashStatus::error, bilingualText(self, "The camera could not take a photo", "تعذر التقاط الصورة"));
            co_return;
        }
        if (!taken) {
            co_return; // the driver gave up: nothing changes
        }
        QImage preview;
        if (const std::optional<QString> refused = refusePhoto(taken->path, isArabic(self), &preview)) {
            // take() made this coroutine responsible for the file, and a refused photo does not
            // reach setPhoto(), so it has to be removed here.
            if (taken->ours) {
                QFile::remove(taken->path);
            }
            // Set before setPhoto(), whose rebuild() shows the message. The empty photo also drops
            // the one held before, so Send goes off after a refused retake.
            self->m_error = *refused;
            self->setPhoto(std::nullopt);
            co_return;
        }
        self->m_error.clear();
        // The preview goes in ahead of setPhoto(), which redraws at once from m_preview.
        self->m_preview = preview;
        self->setPhoto(taken);
    }(this));
}

void ProofOfDeliveryContent::send()
{
    // m_request blocks a second press right away, while m_busy follows when the loading action
    // arrives.
    if (m_request || !m_photo) {
        return;
    }
    // A true result stops the upload before an id is taken, so the photo stays and the driver can
    // press Send again later.
    if (collectFirstFlash(this, m_deps.bloc->state(), m_sub->id)) {
        return;
    }
    m_request = m_deps.bloc->nextRequestId();
    m_deps.bloc->add(DeliveryEvents::UploadPartialOrderPod{OrderUploadPodParams{m_sub->id, m_photo->path},
                                                           statusEn(*m_sub), true, m_request});
}

void ProofOfDeliveryContent::onState()
{
    const OperationFlow& action = m_deps.bloc->state().action;
    if (!m_request || !action.answers(m_request)) {
        return;
    }
    switch (action.kind) {
    case OperationFlow::Kind::loading: m_busy = true; break;
    case OperationFlow::Kind::loaded:
        m_busy = false;
        m_sent = true;
        // Cleared on each outcome, so that the destructor no longer hands the file to a keeper and
        // a new send() is possible.
        m_request = 0;
        dropOwnFile(m_photo); // sent: our capture file goes
        // The file is gone by now, so the record of it is dropped too and the capture zone comes
        // back. A picked photo still exists and stays on show.
        if (m_photo && m_photo->ours) {
            m_photo.reset();
        }
        break;
    case OperationFlow::Kind::blocked:
        m_busy = false;
        m_request = 0;
        break;
    // The photo and its file are kept, so the same picture can be sent again under a new id.
    case OperationFlow::Kind::failure:
        m_busy = false;
        m_request = 0;
        m_error = failureText(this, *action.failure, false);
        break;
    case OperationFlow::Kind::idle: return;
    }
    rebuild();
}

void showPartialOrderCompleteModal(QWidget* context, const DeliveryScreenDeps& deps, const SubOrderPtr& sub)
{
    AdaptiveModalOptions options;
    options.title = bilingualText(context, "Complete Order ", "إكمال الطلب ");
    options.titleSuffix = subRef(sub->id, isArabic(context));
    options.desktop = ModalShape::dialog;
    options.maxWidth = 520;
    AppModal::openAdaptive(context, new ProofOfDeliveryContent(sub, deps), options);
}

// ------------------------------------------------------------ action bar

OrderDeliveryActionBar::OrderDeliveryActionBar(OrderPtr order, SubOrderPtr sub, bool needsNotify, DeliveryScreenDeps deps,
                                               std::function<void()> onNotify, QWidget* parent)
    : QWidget(parent), m_order(std::move(order)), m_sub(std::move(sub)), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("orderActionBar"));
    // Worked out once, for the order or the section. The notice, the label, the enabled state and
    // press() all read this one result, which keeps what the button says in step with what it
    // does.
    m_rule = actionBarRule(m_order.get(), m_sub.get(), needsNotify);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);
    // The link and the banner exist just in this case; otherwise both pointers stay null, which is
    // why setNotifyBusy() tests m_notify.
    if (m_rule.showNotice) {
        m_notify = new AppTextLink(AppTextLink::Args{.label = bilingualText(this, "Notify", "إشعار"), .onTap = std::move(onNotify)});
        m_notify->setObjectName(QStringLiteral("notifyLink"));
        m_notice = new ZarvoBanner(ZarvoBanner::Args{.message = bilingualText(this, "Heading out? Notify the customer.", "في طريقك؟ قم بإشعار العميل."),
                                                     .tone = ZarvoBannerTone::info,
                                                     .icon = AppGlyphs::infoCircle(),
                                                     .action = m_notify});
        m_notice->setObjectName(QStringLiteral("notifyNotice"));
        column->addWidget(m_notice);
    }
    m_primary = new AppActionButton(AppActionButton::Args{
        .label = m_rule.pickupLabel ? bilingualText(this, "Pickup order", "استلام الطلب") : bilingualText(this, "Complete Order", "إكمال الطلب"),
        .onTap = [this] { press(); },
        .enabled = m_rule.enabled});
    m_primary->setObjectName(QStringLiteral("actionBarPrimary"));
    column->addWidget(m_primary);
    // The issue modal needs a whole order, so a bar that serves one section has no such link.
    if (!m_sub && m_order) {
        auto* prompt = new QWidget;
        auto* row = new QHBoxLayout(prompt);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addStretch(1);
        row->addWidget(new KitLabel(bilingualText(this, "Having an issue? ", "هل واجهت مشكلة؟ "), TextRole::bodySmall, kOverlayMuted));
        auto* link = new AppUnderlinedLink(bilingualText(this, "Report", "إبلاغ"), [this] { showOrderIssueModal(this, m_deps, m_order); });
        link->setObjectName(QStringLiteral("reportLink"));
        row->addWidget(link);
        row->addStretch(1);
        m_report = prompt;
        column->addWidget(prompt);
    }
}

void OrderDeliveryActionBar::setNotifyBusy(bool busy)
{
    if (m_notify) {
        m_notify->setLinkLoading(busy);
    }
}

// The rule decides the case, and the cases rely on it: completeOrder dereferences m_order and
// completeSub dereferences m_sub, so a rule must not choose either without its object.
void OrderDeliveryActionBar::press()
{
    if (!m_rule.enabled) {
        return;
    }
    switch (m_rule.press) {
    case ActionBarRule::pickUpWhole:
    case ActionBarRule::scanSub: m_deps.navigation.openScan(true); return;
    case ActionBarRule::completeOrder: {
        // One flag is used twice. An order that is not on-site asks for the customer's code and
        // may be dismissed by a tap outside; an on-site order skips the code and cannot be
        // dismissed that way.
        const bool notOnSite = !isOnSite(*m_order);
        showOrderCompleteModal(this, m_deps, m_order, notOnSite, notOnSite);
        return;
    }
    case ActionBarRule::completeSub:
        // A true result means the section cannot be completed yet, so the photo modal does not
        // open. send() repeats the test, as the state may change while that modal is up.
        if (!collectFirstFlash(this, m_deps.bloc->state(), m_sub->id)) {
            showPartialOrderCompleteModal(this, m_deps, m_sub);
        }
        return;
    }
}

// ------------------------------------------------------------ section view

SubOrderViewContent::SubOrderViewContent(SubOrderPtr sub, bool onSite, std::function<void()> onScan, DeliveryScreenDeps deps,
                                         QWidget* parent)
    : QWidget(parent), m_sub(std::move(sub)), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("subOrderView"));
    const bool arabic = isArabic(this);
    const QString lang = language(this);
    QList<AppStepItem> steps;
    const auto step = [arabic](const StrokeIcon& icon, const char* enText, const char* arText) {
        const QString label = pick(arabic, enText, arText);
        return AppStepItem{.icon = icon, .label = label, .caption = label};
    };
    steps << step(DeliveryGlyphs::packing(), "Processing", "جارٍ المعالجة")
          << step(DeliveryGlyphs::shopFront(), "Ready For Pickup", "جاهز للاستلام");
    // An on-site section has no transport step, so its list has three entries and "Delivered" is
    // at index 2; otherwise there are four and it is at index 3.
    if (!onSite) {
        steps << step(DeliveryGlyphs::truck(), "On The Way", "في الطريق");
    }
    steps << step(DeliveryGlyphs::packageCheck(), "Delivered", "تم التسليم");
    m_steps = int(steps.size());
    // Has to get the same onSite flag as the list above, or the index would be counted against the
    // wrong set of steps.
    m_step = subOrderStep(*m_sub, onSite);
    const bool done = wireStatusOf(*m_sub) == OrderStatus::complete;
    auto* stepper = new AppStepper(AppStepper::Args{.steps = steps, .currentIndex = m_step, .allDone = done});
    QList<QWidget*> parts;
    parts << new AppSurfaceCard(AppSurfaceCard::Args{.child = stepper});
    // A timestamp that does not parse gives no value, and the field then shows a dash.
    const std::optional<QDateTime> created = parseLocalTimestamp(driverPartOf(*m_sub).createdAt);
    const QString createdText =
        created ? localizedDate(this, *created,
                                {QStringLiteral("d"), QStringLiteral(" "), QStringLiteral("M"), QStringLiteral(" "),
                                 QStringLiteral("yyyy"), QStringLiteral(" · "), QStringLiteral("h"), QStringLiteral(":"),
                                 QStringLiteral("nn"), QStringLiteral(" "), QStringLiteral("am")})
                : QStringLiteral("—");
    auto* values = deliveryRow(
        {new AppLabeledValue(AppLabeledValue::Args{.label = pick(arabic, "Created At", "تاريخ الإنشاء"), .value = createdText,
                                                   .emphasis = LabeledValueEmphasis::value}),
         new AppLabeledValue(AppLabeledValue::Args{
             .label = pick(arabic, "Destination Location", "الموقع المستلم"),
             .value = driverPartOf(*m_sub).shipping ? locationName(driverPartOf(*m_sub).shipping->dropoffLocation, lang) : QString(),
             .emphasis = LabeledValueEmphasis::value})},
        16);
    parts << AppSectionCard::titled(AppSectionCard::TitledArgs{
        .title = pick(arabic, "Order Information", "معلومات الطلب"),
        .body = values,
        .trailing = makeStatusChip(this, statusEn(*m_sub), statusText(driverPartOf(*m_sub).localizedStatus, lang), false),
        .isModal = true});
    // With no items the section keeps its title and a count of 0, and has no body.
    parts << AppSectionCard::titled(AppSectionCard::TitledArgs{
        .title = pick(arabic, "Order Items", "عناصر الطلب"),
        .body = m_sub->items.empty() ? nullptr : makeDeliveryItemCards(this, m_sub->items),
        .count = int(m_sub->items.size()),
        .isModal = true});
    QList<QWidget*> actions;
    const OrderStatus status = wireStatusOf(*m_sub);
    // A section still being processed or already complete gets no button. Of the remaining states,
    // ready for pickup leads to the scan, and the others lead to completion with a photo.
    if (status != OrderStatus::complete && status != OrderStatus::processing) {
        const bool ready = status == OrderStatus::readyForPickup;
        m_cta = new AppActionButton(AppActionButton::Args{
            .label = ready ? pick(arabic, "Pickup order", "استلام الطلب") : pick(arabic, "Complete Order", "إكمال الطلب"),
            .onTap =
                [this, ready, onScan] {
                    if (ready) {
                        // Picking up leaves this view, so it closes before the scan callback is
                        // called; the callback may be empty. Completing keeps the view open and
                        // shows the photo modal from it.
                        AppModal::dismiss(this);
                        if (onScan) {
                            onScan();
                        }
                        return;
                    }
                    if (!collectFirstFlash(this, m_deps.bloc->state(), m_sub->id)) {
                        showPartialOrderCompleteModal(this, m_deps, m_sub);
                    }
                }});
        m_cta->setObjectName(QStringLiteral("subOrderCta"));
        actions << m_cta;
    }
    auto* shell = new AppModalShell(AppModalShellOptions{.frame = ModalFrame::hosted,
                                                         .content = deliveryColumn(parts, 14),
                                                         .actions = actions,
                                                         .expandActions = true,
                                                         .actionsSafeArea = isCompactPage(this)});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(shell);
}

void showSubOrderViewModal(QWidget* context, const DeliveryScreenDeps& deps, bool onSite, std::function<void()> onScan,
                           const SubOrderPtr& sub)
{
    AdaptiveModalOptions options;
    options.title = subRef(sub->id, isArabic(context));
    options.showDragHandle = true;
    options.backgroundColor = colorScheme(context).surface;
    options.desktop = ModalShape::dialog;
    options.maxWidth = 560;
    AppModal::openAdaptive(context, new SubOrderViewContent(sub, onSite, std::move(onScan), deps), options);
}

// ------------------------------------------------------------ filters

OrderFilters appliedFilters(const Json& values, const OrderFilters& current)
{
    // Starts from the sheet's values alone, so a filter cleared in the sheet is really cleared.
    // The kinds are the one part carried over from the current filters.
    OrderFilters parsed = parseFilterValues(values);
    parsed.kinds = current.kinds; // the dataset is chosen outside the sheet
    return parsed;
}

void showOrderFiltersModal(QWidget* context, const OrdersDeliveryState& state, std::function<void(OrderFilters)> onApply)
{
    const bool wide = responsive(context).width() >= AppBreakpoints::medium;
    // Copied because the apply callback runs after this function has returned, when `state` may no
    // longer exist. The kinds kept on apply are therefore those in force when the sheet was
    // opened.
    const OrderFilters current = state.filters;
    DynamicFilterSheet::Options options;
    // The destinations and locations on offer are taken from the state at opening. state.statuses
    // is dereferenced here and so has to be set.
    options.title = bilingualText(context, "Filter Orders", "تصفية الطلبات");
    options.fields = filterFields(availableDestinations(state), availableResponsibleLocations(state), *state.statuses,
                                  isArabic(context));
    options.initialValues = filterValuesOf(current);
    options.compact = !wide;
    // Both close the sheet's own modal.
    auto self = std::make_shared<QPointer<QWidget>>();
    // The options must be complete before the sheet is constructed, so the callbacks reach it
    // through the shared holder, filled below. On apply the sheet is dismissed first and the new
    // filters are passed on afterwards; closing passes nothing on.
    options.onApply = [self, current, onApply](const FilterValues& values) {
        if (*self) {
            AppModal::dismiss(*self);
        }
        if (onApply) {
            onApply(appliedFilters(values, current));
        }
    };
    options.onClose = [self] {
        if (*self) {
            AppModal::dismiss(*self);
        }
    };
    auto* finalSheet = new DynamicFilterSheet(options);
    *self = finalSheet;
    finalSheet->setObjectName(QStringLiteral("orderFilters"));
    AdaptiveModalOptions modal;
    modal.desktop = ModalShape::sideSheet;
    modal.side = SideSheetSide::start;
    modal.widthFraction = 1.0;
    modal.maxWidth = 460;
    modal.showDragHandle = !wide;
    AppModal::openAdaptive(context, finalSheet, modal);
}

} // namespace zarvo::delivery
