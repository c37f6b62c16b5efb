#include "features/till/view/pos_order_details_page.h"

#include "core/constant/app_localizations.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/zatca/sale/invoice_status.h"
#include "core/logging/logger.h"
#include "core/routing/app_route.h"
#include "core/state/guarded_by.h"
#include "features/till/view/checkout_texts.h"
#include "features/till/view/pos_order_status.h"
#include "features/till/view/till_page_bar.h"
#include "features/till/view/pos_receipt_actions.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/adaptive_app_bar.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "features/till/domain/till_routes.h"

#include <QBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QUrl>
#include <QUrlQuery>

namespace zarvo {

namespace {

// A section: its title over rows of a start text and an end value.
QString ltrIsolated(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

// The e-invoice's state at the back-end, as its chip reads.
BilingualText invoiceServerLine(const InvoiceServerStatus& server)
{
    if (std::holds_alternative<InvoiceAccepted>(server)) {
        return both("Accepted", "مقبولة");
    }
    if (std::holds_alternative<InvoiceSending>(server)) {
        return both("Sending", "جارٍ الإرسال");
    }
    if (std::holds_alternative<InvoiceNotSent>(server)) {
        return both("Not sent yet", "لم تُرسل بعد");
    }
    if (std::holds_alternative<InvoiceNoAnswer>(server)) {
        return both("Sent, no answer yet", "أُرسلت، ولم يصل رد بعد");
    }
    if (std::holds_alternative<InvoiceRefused>(server)) {
        return both("Refused by server", "مرفوض من الخادم");
    }
    const QString awaited = ltrIsolated(std::get<InvoiceWaiting>(server).heldBy);
    return {QStringLiteral("Waiting for ") + awaited, QStringLiteral("بانتظار الفاتورة ") + awaited};
}

// What the state adds under its chip: the refusal's reason, or the tries
// and the next one of an invoice not sent yet.
QStringList invoiceServerDetails(const QWidget* context, const InvoiceServerStatus& server)
{
    QStringList lines;
    const bool arabic = isAr(context);
    if (const auto* refused = std::get_if<InvoiceRefused>(&server)) {
        const QString code = ltrIsolated(refused->code.value_or(QString()));
        QString reason;
        if (refused->message && !refused->message->isEmpty()) {
            reason = QChar(0x2068) + *refused->message + QChar(0x2069) + QStringLiteral(" (") + code + u')';
        } else {
            reason = code;
        }
        lines << textIn(context, both("Reason: ", "السبب: ")) + reason;
    } else if (const auto* notSent = std::get_if<InvoiceNotSent>(&server)) {
        QStringList parts;
        if (notSent->attempts > 0) {
            parts << (arabic ? AppLocalizations::arabic() : AppLocalizations::english()).zatca_invoice_tries(notSent->attempts);
        }
        if (notSent->nextRetryAt) {
            const QLocale locale(arabic ? QLocale::Arabic : QLocale::English);
            const QString time = QLocale(QLocale::English).toString(notSent->nextRetryAt->toLocalTime().time(),
                                                                    locale.timeFormat(QLocale::ShortFormat));
            parts << textIn(context, both("Next try at ", "المحاولة التالية الساعة ")) + ltrIsolated(time);
        }
        if (!parts.isEmpty()) {
            lines << parts.join(QStringLiteral(" · "));
        }
        if (notSent->unreachable) {
            lines << textIn(context, both("No connection to the server", "لا يوجد اتصال بالخادم"));
        }
    }
    return lines;
}

class Section : public QWidget {
public:
    Section(const QString& title, QWidget* parent = nullptr) : QWidget(parent)
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(16, 14, 16, 14);
        m_column->setSpacing(8);
        auto* label = new KitLabel(title, TextRole::titleSmall);
        label->setWeight(700);
        m_column->addWidget(label);
    }
    void row(const QString& start, const QString& end, bool strong = false)
    {
        auto* line = new QWidget;
        auto* box = new QHBoxLayout(line);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(12);
        auto* a = new KitLabel(QString(), strong ? TextRole::titleSmall : TextRole::bodyMedium);
        a->setTextFormat(Qt::PlainText);
        a->setText(start);
        a->setWordWrap(true);
        auto* b = new KitLabel(QString(), strong ? TextRole::titleSmall : TextRole::bodyMedium);
        b->setTextFormat(Qt::PlainText);
        b->setText(end);
        b->setWordWrap(false);
        if (strong) {
            a->setWeight(700);
            b->setWeight(700);
        }
        box->addWidget(a, 1);
        box->addWidget(b);
        m_column->addWidget(line);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        p.setPen(QPen(scheme.outlineVariant, 1));
        p.setBrush(scheme.surfaceContainerLow);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }

private:
    QVBoxLayout* m_column;
};

QString amount(Halalas value) { return value.text(); }

} // namespace

std::optional<PosOrderDetailsPage::Which> PosOrderDetailsPage::Which::fromLocation(const QString& location)
{
    const QUrlQuery query(QUrl(location).query());
    bool ok = false;
    if (query.hasQueryItem(QStringLiteral("id"))) {
        const qint64 id = query.queryItemValue(QStringLiteral("id")).toLongLong(&ok);
        return ok ? std::optional<Which>(Which{id, false}) : std::nullopt;
    }
    if (query.hasQueryItem(QStringLiteral("server"))) {
        const qint64 id = query.queryItemValue(QStringLiteral("server")).toLongLong(&ok);
        return ok && id > 0 ? std::optional<Which>(Which{id, true}) : std::nullopt;
    }
    return std::nullopt;
}

PosOrderDetailsPage::PosOrderDetailsPage(TillServices services, std::optional<Which> which, QWidget* parent)
    : PosOrderDetailsPage(std::move(services), which, std::optional<InPane>(), parent)
{
}

PosOrderDetailsPage::PosOrderDetailsPage(TillServices services, std::optional<Which> which, InPane pane, QWidget* parent)
    : PosOrderDetailsPage(std::move(services), which, std::optional<InPane>(std::move(pane)), parent)
{
}

PosOrderDetailsPage::PosOrderDetailsPage(TillServices services, std::optional<Which> which,
                                         std::optional<InPane> pane, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_which(which), m_inPane(std::move(pane))
{
    setObjectName(QStringLiteral("PosOrderDetailsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!m_inPane) {
        rebuildBar();
    } else if (m_inPane->onClose) {
        // Closing the pane gives the table its columns back.
        auto* close = new AppModalCloseButton(m_inPane->onClose);
        close->setObjectName(QStringLiteral("detailsClose"));
        close->setAccessibleName(textIn(this, both("Close", "إغلاق")));
        m_close = close;
        auto* top = new QHBoxLayout;
        top->setContentsMargins(16, 8, 16, 0);
        top->addStretch(1);
        top->addWidget(close);
        column->addLayout(top);
    }
    auto* scroll = new QScrollArea;
    useKitScrollBars(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    new QVBoxLayout(m_content);
    scroll->setWidget(m_content);
    column->addWidget(scroll, 1);

    if (!m_which) {
        m_missing = true;
    } else if (m_which->fromServer && m_inPane && m_inPane->found) {
        m_order = m_inPane->found->order;
        m_lines = m_inPane->found->lines;
    } else if (m_which->fromServer) {
        fireAndForget(loadServerOrder(m_which->id));
    } else if (m_services.orders.orderById) {
        const qint64 id = m_which->id;
        m_services.orders.orderById(id)(this, [this](const std::optional<PosOrderEntity>& order) {
            m_order = order;
            m_missing = !order;
            watchInvoice();
            render();
        });
        m_services.orders.orderItems(id)(this, [this](const std::vector<PosOrderDetailsEntity>& lines) {
            m_lines = lines;
            render();
        });
        m_services.orders.orderTenders(id)(this, [this](const std::vector<TenderEntity>& tenders) {
            m_tenders = tenders;
            render();
        });
    }
    m_services.gate.watch(this, [this] { render(); });
    watchScopes(this, [this](int) {
        if (!m_inPane) {
            rebuildBar();
        }
        render();
    });
    render();
}

PosOrderDetailsPage::~PosOrderDetailsPage() = default;

AppActionButton* PosOrderDetailsPage::printButton() const { return m_print; }
AppActionButton* PosOrderDetailsPage::returnButton() const { return m_return; }
AppActionButton* PosOrderDetailsPage::emailButton() const { return m_email; }
AppActionButton* PosOrderDetailsPage::whatsAppButton() const { return m_whatsApp; }

QCoro::Task<void> PosOrderDetailsPage::loadServerOrder(qint64 id)
{
    if (!m_services.searchOrders) {
        m_missing = true;
        render();
        co_return;
    }
    std::vector<PosServerOrder> found;
    try {
        found = co_await guardedBy(this, m_services.searchOrders(QString::number(id)));
    } catch (const HandlerCanceled&) {
        co_return;
    } catch (const std::exception& error) {
        logger().info(QStringLiteral("[Orders] the back-end's order ") + QString::number(id)
                      + QStringLiteral(" could not be read: ") + QString::fromUtf8(error.what()));
    }
    const auto same = std::find_if(found.begin(), found.end(), [id](const PosServerOrder& o) { return o.order.id == id; });
    if (same == found.end()) {
        m_missing = true;
    } else {
        m_order = same->order;
        m_lines = same->lines;
    }
    render();
}

void PosOrderDetailsPage::watchInvoice()
{
    if (!m_order || !m_order->uuid || *m_order->uuid == m_watchedUuid || !m_services.orderInvoice) {
        return;
    }
    m_watchedUuid = *m_order->uuid;
    const QString watched = m_watchedUuid;
    m_services.orderInvoice(watched)(this, [this, watched](const std::optional<OrderInvoiceRecord>& record) {
        if (watched == m_watchedUuid) {
            m_invoice = record;
            render();
        }
    });
}

QString PosOrderDetailsPage::invoiceStatus() const
{
    const std::optional<OrderInvoiceStatus> invoice = resolveOrderInvoiceStatus(m_invoice, clock().now());
    return invoice ? textIn(this, invoiceServerLine(invoice->server)) : QString();
}

QStringList PosOrderDetailsPage::rowTexts() const { return m_rowTexts; }

void PosOrderDetailsPage::rebuildBar()
{
    m_bar = placeTillPageBar(this, m_bar, both("Order Details", "تفاصيل الطلب"), m_services.navigation, TillRoutes::posOrderHistory);
    m_bar->setObjectName(QStringLiteral("detailsBar"));
}

void PosOrderDetailsPage::render()
{
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());
    while (QLayoutItem* item = column->takeAt(0)) {
        if (item->widget()) {
            item->widget()->deleteLater();
        }
        delete item;
    }
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    m_rowTexts.clear();
    m_print = m_return = m_email = m_whatsApp = nullptr;
    if (!m_order) {
        auto* label = new KitLabel(m_missing ? textIn(this, both("Order not found", "لم يتم العثور على الطلب"))
                                             : textIn(this, both("Loading…", "جارٍ التحميل…")),
                                   TextRole::bodyMedium);
        label->setObjectName(QStringLiteral("detailsMessage"));
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        column->addStretch(1);
        return;
    }
    const PosOrderEntity& order = *m_order;
    const bool refused = m_invoice && m_invoice->accepted == false;
    const QString language = zarvo::locale(this);
    const auto section = [&](const BilingualText& title, const std::function<void(Section&)>& fill) {
        auto* made = new Section(textIn(this, title));
        fill(*made);
        column->addWidget(made);
    };
    const auto row = [&](Section& s, const QString& start, const QString& end, bool strong = false) {
        s.row(start, end, strong);
        m_rowTexts << start + u' ' + end;
    };
    section(both("Order", "الطلب"), [&](Section& s) {
        row(s, textIn(this, both("Order ID", "رقم الطلب")), posBackendOrderIdLabel(this, order, refused));
        row(s, textIn(this, both("Reference", "المرجع")), posOrderRefLabel(this, order));
        row(s, textIn(this, both("Date", "التاريخ")), localizedDateTime(this, order.createdAt));
        row(s, textIn(this, both("Status", "الحالة")), posStatusLabel(this, order));
        if (order.customer) {
            row(s, textIn(this, both("Customer", "العميل")), order.customer->fullName);
            if (order.customer->phoneNumber) {
                row(s, textIn(this, both("Phone", "الهاتف")), *order.customer->phoneNumber);
            }
        }
    });
    if (const std::optional<OrderInvoiceStatus> invoice = resolveOrderInvoiceStatus(m_invoice, clock().now())) {
        section(both("Tax invoice (ZATCA)", "الفاتورة الضريبية (زاتكا)"), [&](Section& s) {
            row(s, textIn(this, both("Invoice number", "رقم الفاتورة")), ltrIsolated(invoice->invoiceNumber));
            row(s, textIn(this, both("Invoice counter (ICV)", "عدّاد الفاتورة (ICV)")), QString::number(invoice->icv));
            row(s, textIn(this, both("Issued at", "تاريخ الإصدار")),
                localizedDateTime(this, invoice->issuedAtUtc));
            row(s, textIn(this, both("Server status", "حالة الخادم")), textIn(this, invoiceServerLine(invoice->server)));
            for (const QString& detail : invoiceServerDetails(this, invoice->server)) {
                row(s, detail, QString());
            }
            row(s, textIn(this, both("Invoice UUID", "المعرّف الفريد للفاتورة (UUID)")), ltrIsolated(invoice->invoiceUuid));
        });
    }
    section(both("Items", "العناصر"), [&](Section& s) {
        if (m_lines.empty()) {
            row(s, textIn(this, both("No order items found", "لا توجد عناصر في الطلب")), QString());
        }
        for (const PosOrderDetailsEntity& line : m_lines) {
            const QString name = line.name.value(language, line.name.value(QStringLiteral("en")));
            row(s, name + QStringLiteral(" × ") + QString::number(line.quantity), amount(line.rowTotalInclTax));
        }
    });
    if (!m_tenders.empty()) {
        section(both("Payments", "المدفوعات"), [&](Section& s) {
            for (const TenderEntity& tender : m_tenders) {
                row(s, textIn(this, posTenderMethodLabel(tender.method)), amount(tender.amount));
                // A card's charge state and the terminal's approval code;
                // cash is taken whole.
                const QString approval = tender.approvalCode.value_or(QString()).trimmed();
                row(s, textIn(this, both("Status", "الحالة")),
                    localizedTenderStatus(tender.status, !isAr(this), tender.isCard())
                        + QStringLiteral(" · ") + textIn(this, both("Approval Code", "رمز الموافقة")) + QStringLiteral(": ")
                        + (approval.isEmpty() ? textIn(this, both("Not Provided", "لايوجد")) : ltrIsolated(approval)));
            }
        });
    }
    section(both("Totals", "الإجماليات"), [&](Section& s) {
        row(s, textIn(this, both("Subtotal", "المجموع الفرعي")), amount(order.subtotal));
        if (!order.discountAmount.isZero()) {
            row(s, textIn(this, both("Discount", "الخصم")), amount(order.discountAmount));
        }
        row(s, textIn(this, both("Tax", "الضريبة")), amount(order.taxAmount));
        row(s, textIn(this, both("Total", "الإجمالي")), amount(order.totalPrice), true);
    });

    auto* actions = new QWidget;
    auto* buttons = new QHBoxLayout(actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    m_print = new AppActionButton({.label = textIn(this, both("Print Receipt", "طباعة الإيصال")),
                                   .onTap = [this] { fireAndForget(print()); },
                                   .loading = m_printing});
    m_print->setObjectName(QStringLiteral("detailsPrint"));
    buttons->addWidget(m_print);
    // Returning needs the sale's signed invoice and an open session.
    if (m_invoice && m_services.gate.hasSession() && m_services.showReturn) {
        const QString number = order.referenceNumber.value_or(QString::number(order.id));
        m_return = new AppActionButton({.label = textIn(this, both("Return items", "إرجاع العناصر")),
                                        .onTap = [this, number] { m_services.showReturn(this, number); },
                                        .primary = false});
        m_return->setObjectName(QStringLiteral("detailsReturn"));
        buttons->addWidget(m_return);
    }
    // Sending a receipt is not offered yet: the buttons stay, inert.
    m_email = new AppActionButton({.label = textIn(this, both("Email Receipt", "إرسال الإيصال بالبريد")), .primary = false, .enabled = false});
    m_email->setObjectName(QStringLiteral("detailsEmail"));
    buttons->addWidget(m_email);
    m_whatsApp = new AppActionButton({.label = textIn(this, both("WhatsApp Receipt", "إرسال الإيصال عبر واتساب")), .primary = false, .enabled = false});
    m_whatsApp->setObjectName(QStringLiteral("detailsWhatsApp"));
    buttons->addWidget(m_whatsApp);
    buttons->addStretch(1);
    column->addWidget(actions);
    column->addStretch(1);
}

QCoro::Task<void> PosOrderDetailsPage::print()
{
    if (!m_order || m_printing) {
        co_return;
    }
    m_printing = true;
    render();
    StoredReceiptServices services;
    services.printer = m_services.printer;
    services.pdfService = m_services.receiptPdf;
    services.session = m_services.appSession;
    services.sessionNumbers = [activeSession = m_services.activeSession]()
        -> QCoro::Task<std::pair<std::optional<QString>, std::optional<QString>>> {
        if (!activeSession) {
            co_return std::pair<std::optional<QString>, std::optional<QString>>{};
        }
        const std::optional<TillSession> session = co_await activeSession();
        if (!session) {
            co_return std::pair<std::optional<QString>, std::optional<QString>>{};
        }
        co_return std::pair{session->crNumber, session->vatNumber};
    };
    const std::optional<QString> invoiceNumber = m_invoice ? std::optional<QString>(m_invoice->invoiceNumber) : std::nullopt;
    services.signedInvoiceNumber = [invoiceNumber](QString) -> QCoro::Task<std::optional<QString>> { co_return invoiceNumber; };
    try {
        co_await guardedBy(this, printPosReceipt(this, *m_order, m_lines, m_tenders, std::move(services)));
    } catch (const HandlerCanceled&) {
        co_return;
    }
    m_printing = false;
    render();
}

void PosOrderDetailsPage::paintEvent(QPaintEvent*)
{
    // In a pane the pane's surface shows through.
    if (!m_inPane) {
        QPainter(this).fillRect(rect(), pageBackground(this));
    }
}

std::shared_ptr<QObject> makePosOrderDetailsPage(TillServices services, const QString& location)
{
    return std::make_shared<PosOrderDetailsPage>(std::move(services), PosOrderDetailsPage::Which::fromLocation(location));
}

} // namespace zarvo
