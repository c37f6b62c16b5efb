#include "features/orders_management/view/order_detail_view.h"

#include "features/orders_management/view/order_glyphs.h"
#include "features/orders_management/view/order_qr_dialog.h"
#include "features/orders_management/view/orders_view_logic.h"
#include "features/orders_management/view/orders_view_style.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_page_view.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace zarvo {

namespace {

const QString kMissing = QStringLiteral("—");

QString orMissing(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty() ? *text : kMissing;
}

// A name the back-end gives in both languages, in the window's one (the
// other side when that one is empty).
QString nameIn(const BilingualText& name, bool arabic)
{
    const QString shown = bilingualIn(name, arabic);
    return shown.trimmed().isEmpty() ? kMissing : shown;
}

KitLabel* plain(const QString& text, TextRole role = TextRole::bodyMedium)
{
    auto* label = new KitLabel(text, role);
    // Back-end texts are shown as typed, never as markup; at the reading
    // start whatever script they are written in.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

// "Label: value" in one row, the value kept left to right when asked.
QWidget* field(const QString& label, const QString& value, bool ltr = false)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* caption = new KitLabel(label, TextRole::labelMedium, [](const QWidget* w) { return colorScheme(w).outline; });
    line->addWidget(caption);
    auto* shown = plain(ltr ? ltrIsolated(value) : value);
    shown->setObjectName(QStringLiteral("value"));
    line->addWidget(shown, 1);
    return row;
}

QWidget* section(const QString& title, QList<QWidget*> rows, QWidget* trailing = nullptr)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (QWidget* row : rows) {
        column->addWidget(row);
    }
    AppSectionCard::TitledArgs args;
    args.title = title;
    args.body = body;
    args.trailing = trailing;
    args.collapsible = false;
    return AppSectionCard::titled(args);
}

} // namespace

OrderDetailView::OrderDetailView(OrdersViewContext view, bool compact, QWidget* parent)
    : QWidget(parent), m_view(std::move(view)), m_compact(compact)
{
    setObjectName(QStringLiteral("orderDetail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    useKitScrollBars(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_scroll);
    watchLanguage(this, [this] {
        if (m_order) {
            build();
        }
    });
}

void OrderDetailView::setOrder(OrderRef order)
{
    const bool same = m_order && order && m_order->sameOrder(*order);
    if (same && *m_order == *order) {
        m_order = std::move(order);
        return;
    }
    m_order = std::move(order);
    if (same) {
        fill(); // a new copy: the sections refill, the scroll stays
    } else {
        build();
    }
}

void OrderDetailView::build()
{
    ++m_builds;
    m_body = new QWidget;
    m_sections = new QVBoxLayout(m_body);
    m_sections->setContentsMargins(m_compact ? 12 : 0, 12, m_compact ? 12 : 0, 24);
    m_sections->setSpacing(16);
    m_actions = nullptr;
    m_scroll->setWidget(m_body);
    fill();
}

void OrderDetailView::fill()
{
    if (!m_order || !m_sections) {
        return;
    }
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The action row is kept (its buttons hold their state); the rest goes.
    if (m_actions) {
        m_actions->setParent(m_body);
    }
    while (QLayoutItem* item = m_sections->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const OrderEntity& order = *m_order;
    const bool arabic = isAr(this);

    // Header: reference, status, kind and time; the actions beside them on a wide pane.
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("orderDetailHeader"));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(6);
    auto* reference = plain(orderRef(order, arabic), TextRole::titleLarge);
    reference->setObjectName(QStringLiteral("orderDetailRef"));
    headerColumn->addWidget(reference);
    auto* status = plain(bilingualIn(order.localizedStatus, arabic).isEmpty() ? order.status : bilingualIn(order.localizedStatus, arabic),
                         TextRole::labelLarge);
    status->setObjectName(QStringLiteral("orderDetailStatus"));
    headerColumn->addWidget(status);
    headerColumn->addWidget(plain(orderKindLabel(order, arabic) + QStringLiteral(" · ") +
                                      ltrIsolated(localizedDateTime(this, order.createdAt)),
                                  TextRole::bodySmall));
    if (!m_compact) {
        if (!m_actions) {
            m_actions = new OrderActionRow({.view = m_view});
        }
        headerColumn->addWidget(m_actions);
        m_actions->show();
        m_actions->setOrder(m_order);
    }
    m_sections->addWidget(header);

    if (const MainOrderDetails* main = order.main()) {
        m_sections->addWidget(section(bilingualText(this, "Customer", "العميل"),
                                      {field(bilingualText(this, "Name", "الاسم"), main->customer.fullName.isEmpty()
                                                                                      ? kMissing
                                                                                      : main->customer.fullName),
                                       field(bilingualText(this, "Phone", "الجوال"), orMissing(main->customer.phoneNumber), true),
                                       field(bilingualText(this, "Address", "العنوان"), orMissing(main->customer.address))}));
        m_sections->addWidget(section(
            bilingualText(this, "Fulfilment", "التنفيذ"),
            {field(bilingualText(this, "Shipping", "الشحن"), shippingMethodLabel(main->shippingMethod, arabic)),
             field(bilingualText(this, "Payment", "الدفع"), paymentMethodLabel(main->paymentMethod, arabic)),
             field(bilingualText(this, "Location", "الموقع"), nameIn(main->responsibleLocation.name, arabic)),
             field(bilingualText(this, "Reference", "المرجع"), orMissing(main->referenceNumber), true)}));
        const QString driver = orderDriverName(main->driver);
        if (!driver.isEmpty()) {
            const QString phone = orderDriverPhone(*main->driver);
            m_sections->addWidget(section(bilingualText(this, "Driver", "السائق"),
                                          {field(bilingualText(this, "Name", "الاسم"), driver),
                                           field(bilingualText(this, "Phone", "الجوال"), phone.isEmpty() ? kMissing : phone, true)}));
        }
    } else if (const SubOrderDetails* sub = order.sub()) {
        QList<QWidget*> rows{field(bilingualText(this, "From", "من"), nameIn(sub->source.name, arabic)),
                             field(bilingualText(this, "To", "إلى"), nameIn(sub->destination.name, arabic))};
        if (sub->parentSummary) {
            rows.prepend(field(bilingualText(this, "Parent Order", "الطلب الرئيسي"), parentOrderRef(*sub->parentSummary, arabic)));
        }
        m_sections->addWidget(section(bilingualText(this, "Sub order", "الطلب الفرعي"), rows));
        // A sub-order that still takes a driver offers to assign or change
        // one from the section's header, with or without a driver yet.
        const QString driver = orderDriverName(sub->driver);
        AppTextLink* edit = nullptr;
        if (subOrderTakesDriver(order)) {
            const QPointer<OrderDetailView> self(this);
            const OrderRef held = m_order;
            edit = new AppTextLink({.label = bilingualText(this, "Edit", "تعديل"),
                                    .onTap = [self, held] {
                                        if (self) {
                                            handleOrderAction(self, self->m_view, held, QStringLiteral("assign_driver"),
                                                              self->window()->width() < 920);
                                        }
                                    },
                                    .leadingIcon = orderGlyph(QStringLiteral("pencil")),
                                    .weight = AppTextLinkWeight::tight});
            edit->setObjectName(QStringLiteral("assignDriverLink"));
            edit->setToolTip(order.hasAssignedDriver() ? bilingualText(this, "Change Driver", "تغيير السائق")
                                                       : bilingualText(this, "Assign Driver", "تعيين سائق"));
        }
        if (!driver.isEmpty() || edit) {
            const QString phone = sub->driver ? orderDriverPhone(*sub->driver) : QString();
            m_sections->addWidget(section(bilingualText(this, "Driver", "السائق"),
                                          {field(bilingualText(this, "Name", "الاسم"), driver.isEmpty() ? kMissing : driver),
                                           field(bilingualText(this, "Phone", "الجوال"), phone.isEmpty() ? kMissing : phone, true)},
                                          edit));
        }
    }

    if (showsPickupQr(order, m_compact)) {
        if (QWidget* pickup = OrderPickupQrSection::create(this, m_view, m_order)) {
            m_sections->addWidget(pickup);
        }
    }

    QList<QWidget*> lines;
    for (const OrderItemEntity& item : order.items) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("orderDetailLine"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        auto* quantity = plain(ltrIsolated(QString::number(item.quantity) + QStringLiteral(" ×")), TextRole::labelLarge);
        line->addWidget(quantity, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plain(bilingualIn(item.name, arabic)));
        const OptionLine options = lineOptionSpans(item.modifiers, arabic);
        if (!options.text.isEmpty()) {
            texts->addWidget(plain(options.text, TextRole::labelMedium));
        }
        if (item.note) {
            texts->addWidget(plain(*item.note, TextRole::labelMedium));
        }
        line->addLayout(texts, 1);
        line->addWidget(new SarPrice({.amount = amountText(item.totalFormatted())}), 0, Qt::AlignTop);
        lines.append(row);
    }
    if (lines.isEmpty()) {
        lines.append(plain(kMissing));
    }
    m_sections->addWidget(section(bilingualText(this, "Items", "الأصناف"), lines));

    if (const MainOrderDetails* main = order.main()) {
        const auto price = [&](const char* en, const char* ar, const std::optional<QString>& amount) {
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(new KitLabel(bilingualText(this, en, ar), TextRole::bodyMedium));
            line->addStretch(1);
            line->addWidget(new SarPrice({.amount = amountText(amount)}));
            return row;
        };
        QList<QWidget*> rows;
        if (main->subTotal) {
            rows.append(price("Sub total", "المجموع الفرعي", main->subTotal));
        }
        if (main->discount && moneyValue(main->discount) != 0) {
            rows.append(price("Discount", "الخصم", main->discount));
        }
        if (main->taxAmount) {
            rows.append(price("VAT", "ضريبة القيمة المضافة", main->taxAmount));
        }
        QWidget* total = price("Total", "الإجمالي", main->totalPrice);
        total->setObjectName(QStringLiteral("orderDetailTotal"));
        rows.append(total);
        m_sections->addWidget(section(bilingualText(this, "Payment summary", "ملخص الدفع"), rows));
        if (!main->subOrders.items.empty()) {
            QList<QWidget*> subs;
            for (const OrderRef& sub : main->subOrders.items) {
                subs.append(field(orderRef(*sub, arabic), bilingualIn(sub->localizedStatus, arabic).isEmpty()
                                                              ? sub->status
                                                              : bilingualIn(sub->localizedStatus, arabic)));
            }
            m_sections->addWidget(section(bilingualText(this, "Sub orders", "الطلبات الفرعية"), subs));
        }
    }
    const std::optional<QString> note = order.main() ? order.main()->note : order.sub() ? order.sub()->note : std::nullopt;
    if (note && !note->trimmed().isEmpty()) {
        m_sections->addWidget(section(bilingualText(this, "Note", "ملاحظة"), {plain(note->trimmed())}));
    }
    m_sections->addStretch(1);
    // A label aligns by the script of its text: Latin values in an Arabic
    // pane are still set at the reading start.
    const Qt::Alignment start = Qt::AlignAbsolute | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft);
    for (QLabel* label : m_body->findChildren<QLabel*>()) {
        label->setAlignment(start | Qt::AlignVCenter);
    }
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

QStringList OrderDetailView::texts() const
{
    QStringList out;
    if (m_body) {
        for (const QLabel* label : m_body->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                out << label->text();
            }
        }
    }
    return out;
}

OrdersDetailPane::OrdersDetailPane(OrdersViewContext view, QWidget* parent) : QWidget(parent), m_view(std::move(view))
{
    setObjectName(QStringLiteral("ordersDetailPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pane = new AppDetailPane({nullptr, bilingualText(this, "Select an order to see its details", "اختر طلبًا لعرض تفاصيله")});
    column->addWidget(m_pane);
    connect(m_view.bloc.get(), &BlocBase::stateChanged, this, &OrdersDetailPane::render);
    render();
}

bool OrdersDetailPane::showsInvitation() const
{
    return m_detail == nullptr;
}

void OrdersDetailPane::render()
{
    const OrderRef selected = m_view.bloc->state().scope().selectedOrder();
    if (!selected) {
        if (m_detail) {
            m_pane->setChild(nullptr);
            m_detail = nullptr;
        }
        return;
    }
    if (!m_detail) {
        m_detail = new OrderDetailView(m_view, false);
        m_pane->setChild(m_detail);
    }
    m_detail->setOrder(selected);
}

OrdersMobileDetailPage::OrdersMobileDetailPage(OrdersViewContext view, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), m_view(std::move(view)), m_onBack(std::move(onBack))
{
    setObjectName(QStringLiteral("ordersMobileDetailPage"));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget;
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 8, 8, 8);
    auto* backButton = AppActionButton::icon({.label = bilingualText(this, "Back", "رجوع"),
                                              .icon = isAr(this) ? AppGlyphs::chevronEnd() : mirrored(AppGlyphs::chevronEnd()),
                                              .onTap = [this] { back(); },
                                              .primary = false});
    backButton->setObjectName(QStringLiteral("orderPageBack"));
    backButton->setAccessibleName(bilingualText(this, "Back", "رجوع"));
    barRow->addWidget(backButton);
    m_title = new KitLabel(QString(), TextRole::titleMedium);
    barRow->addWidget(m_title, 1);
    column->addWidget(bar);
    m_detail = new OrderDetailView(m_view, true);
    column->addWidget(m_detail, 1);
    m_bottom = new OrderActionRow({.view = m_view, .bottomBar = true, .oneRow = true});
    m_bottom->setObjectName(QStringLiteral("orderPageBottomBar"));
    m_bottom->setContentsMargins(12, 8, 12, 12);
    column->addWidget(m_bottom);
    connect(m_view.bloc.get(), &BlocBase::stateChanged, this, &OrdersMobileDetailPage::render);
    render();
}

void OrdersMobileDetailPage::render()
{
    const OrderRef selected = m_view.bloc->state().scope().selectedOrder();
    if (!selected) {
        // The selection was cleared elsewhere (the order was deleted): the page goes.
        if (!m_closed && m_detail->order()) {
            back();
        }
        return;
    }
    m_title->setText(orderRef(*selected, isAr(this)));
    m_detail->setOrder(selected);
    m_bottom->setOrder(selected);
}

void OrdersMobileDetailPage::back()
{
    if (m_closed) {
        return;
    }
    m_closed = true;
    m_view.bloc->add(OrdersEvents::ClearSelection{});
    if (m_onBack) {
        m_onBack();
    }
}

bool OrdersMobileDetailPage::event(QEvent* event)
{
    // Escape belongs to this page while it is shown, before any shortcut of the page under it.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void OrdersMobileDetailPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        back();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zarvo
