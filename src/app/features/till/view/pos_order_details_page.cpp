/*
 * Shows one order in full, as a page or inside a pane, from the local store or from the server.
 * The constructor subscribes to the order, its lines, tenders, refusals and session; each callback
 * stores its part and calls render, which discards the sections and builds them again from the
 * members. The parts may arrive in any order, so render copes with whatever is still unknown.
 * placeHeader and rebuildBar put the commands where width and host call for them, and
 * updateActions gives both menus the same state. print holds m_printing while it waits, which
 * blocks a second print.
 */
#include "features/till/view/pos_order_details_page.h"

#include "core/constant/app_localizations.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/helpers/outside_text.h"
#include "core/zatca/sale/invoice_status.h"
#include "core/logging/logger.h"
#include "core/routing/app_route.h"
#include "core/state/guarded_by.h"
#include "features/till/view/checkout_texts.h"
#include "features/till/view/pos_order_status.h"
#include "features/till/view/till_page_bar.h"
#include "features/till/view/pos_receipt_actions.h"
#include "features/till/view/pos_glyphs.h"
#include "features/till/view/refusal_notices.h"
#include "features/till/view/till_glyphs.h"
#include "core/helpers/money/money.h"
#include "ui/common/text_helpers.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_page_header.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/money_glyphs.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/adaptive_app_bar.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/color_dot.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/table/app_detail_items_table.h"
#include "ui/layout/window_size.h"
#include "features/till/domain/till_routes.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPainter>
#include <QScrollArea>
#include <QUrl>
#include <QUrlQuery>

namespace zarvo {

namespace {

// What the state adds under its chip: the refusal's reason, or the tries
// and the next one of an invoice not sent yet.
QStringList invoiceServerDetails(const QWidget* context, const InvoiceServerStatus& server)
{
    // Only a refused and a not yet sent invoice add lines; for the other states the list stays
    // empty and the chip stands alone.
    QStringList lines;
    const bool arabic = isAr(context);
    if (const auto* refused = std::get_if<InvoiceRefused>(&server)) {
        const QString code = ltrIsolate(refused->code.value_or(QString()));
        QString reason;
        // With a message the line ends in "message (code)", without one the code alone is the
        // reason. The message is isolated so that its own direction cannot reorder the brackets
        // and the code after it.
        if (refused->message && !refused->message->isEmpty()) {
            reason = isolated(*refused->message) + QStringLiteral(" (") + code + u')';
        } else {
            reason = code;
        }
        lines << textIn(context, both("Reason: ", "السبب: ")) + reason;
    } else if (const auto* notSent = std::get_if<InvoiceNotSent>(&server)) {
        // Either part may be missing, so they are collected first and joined after: both give
        // "<tries> · Next try at <time>", one gives itself without a dot, none gives no line.
        QStringList parts;
        if (notSent->attempts > 0) {
            parts << (arabic ? AppLocalizations::arabic() : AppLocalizations::english()).zatca_invoice_tries(notSent->attempts);
        }
        if (notSent->nextRetryAt) {
            // Shows the time of day alone, in the device's time zone and the window's language.
            const QString time = formatDateSkeleton(arabic ? QStringLiteral("ar") : QStringLiteral("en"), QStringLiteral("jm"),
                                                    toDeviceTime(*notSent->nextRetryAt));
            // Its own direction: an Arabic time of day reads after its figures.
            parts << textIn(context, both("Next try at ", "المحاولة التالية الساعة ")) + isolated(time);
        }
        if (!parts.isEmpty()) {
            lines << parts.join(QStringLiteral(" · "));
        }
        // Does not depend on the parts above, so the lost connection is shown even before a first
        // try is counted.
        if (notSent->unreachable) {
            lines << textIn(context, both("No connection to the server", "لا يوجد اتصال بالخادم"));
        }
    }
    return lines;
}

// A section of the details: the kit's titled card, framed and blended into
// its surface on a wide window (`context`'s). `name` names it for the fold
// it keeps across a rebuild.
AppSectionCard* detailCard(const QWidget* context, const QString& name, const QString& title, QWidget* body, bool collapsible,
                           std::optional<int> count = std::nullopt, QWidget* trailing = nullptr)
{
    // `name` is also the key under which render remembers the fold, so the foldable cards of one
    // page need names that differ and stay the same from one render to the next.
    AppSectionCard::TitledArgs args;
    args.title = title;
    args.body = body;
    args.count = count;
    args.trailing = trailing;
    args.collapsible = collapsible;
    args.tinted = true;
    // The counterpart of the page's `width < medium` test: a window exactly at the breakpoint
    // counts as wide in both.
    args.blend = deviceSizeWidth(context) >= AppBreakpoints::medium;
    AppSectionCard* card = AppSectionCard::titled(std::move(args));
    card->setObjectName(name);
    return card;
}

// A cell of a section: its label over its value (the label emphasised).
AppLabeledValue* labelledCell(const QString& label, QWidget* value)
{
    return new AppLabeledValue({.label = label, .child = value, .spacing = 4});
}

AppLabeledValue* labelledCell(const QString& label, const QString& value)
{
    return new AppLabeledValue({.label = label, .value = value, .spacing = 4});
}

// A text read left to right in both languages, with its copy mark.
AppCopyableText* copyableLtr(const QString& text, bool wrap)
{
    // The bare text and the isolated one are passed separately, so the direction marks belong to
    // the shown form and not to the text itself. Plain format keeps a value that looks like markup
    // from being interpreted.
    auto* shown = new AppCopyableText({.text = text, .displayText = ltrIsolate(text), .wrap = wrap});
    shown->textWidget()->setTextFormat(Qt::PlainText);
    return shown;
}

// Rows of two cells: side by side, the first at the reading start, from
// the wide width on; one under the other below it. A row's second cell may
// be none (its half stays empty side by side).
QWidget* cellRows(const QList<std::pair<QWidget*, QWidget*>>& rows, bool sideBySide)
{
    auto* body = new QWidget;
    if (sideBySide) {
        auto* grid = new QGridLayout(body);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(24);
        grid->setVerticalSpacing(16);
        // Equal stretch keeps both halves the same width, so a row without a second cell does not
        // spread: the Order ID stands under the Date, not across the card.
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        for (int row = 0; row < rows.size(); ++row) {
            grid->addWidget(rows.at(row).first, row, 0, Qt::AlignTop);
            if (rows.at(row).second) {
                grid->addWidget(rows.at(row).second, row, 1, Qt::AlignTop);
            }
        }
        return body;
    }
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Keeps the reading order when stacked: the three rows of the order information become
    // Reference No., Status, Date, Payment Method, Order ID.
    for (const auto& [first, second] : rows) {
        column->addWidget(first);
        if (second) {
            column->addWidget(second);
        }
    }
    return body;
}

// A totals row: its label taking the free width, then its price.
QWidget* priceLine(const QString& label, SarPrice* price, bool strong)
{
    auto* line = new QWidget;
    auto* box = new QHBoxLayout(line);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(12);
    // Made empty and filled after the format is set, so the label's text is never taken for rich
    // text.
    auto* text = new KitLabel(QString(), strong ? TextRole::titleSmall : TextRole::bodyMedium);
    text->setTextFormat(Qt::PlainText);
    text->setText(label);
    text->setWordWrap(true);
    if (strong) {
        text->setWeight(700);
    }
    box->addWidget(text, 1);
    // The price arrives without a parent; from here the line owns it.
    price->setParent(line);
    box->addWidget(price, 0, Qt::AlignVCenter);
    return line;
}

// An amount as the details show it: the kit's price, its riyal sign at the
// reading end.
SarPrice* price(const QWidget* context, Halalas value, bool strong = false)
{
    SarPrice::Args args{.amount = value.text()};
    if (strong) {
        args.style = textTheme(context).titleSmall().withWeight(700);
    }
    return new SarPrice(std::move(args));
}

// A cell's text, read as given.
KitLabel* plainLabel(const QString& text)
{
    auto* label = new KitLabel(text, TextRole::bodyMedium);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A table cell: its text as given, aligned as its column.
KitLabel* tableCell(const QString& text, Qt::Alignment align, int weight = 0)
{
    // A weight of 0 keeps the weight of the text role; the line totals pass 600.
    KitLabel* label = plainLabel(text);
    label->setWordWrap(true);
    label->setAlignment(align | Qt::AlignVCenter);
    // A Latin name in an Arabic window stands where its column says.
    label->setStandsAtReadingStart(align.testFlag(Qt::AlignLeading));
    if (weight > 0) {
        label->setWeight(weight);
    }
    return label;
}

} // namespace

// The states are tested one by one and the last is taken for granted: std::get throws if the
// variant holds anything but InvoiceWaiting. A new state therefore needs its own branch before
// that line.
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
    // Names the invoice this one waits behind, isolated so that its number keeps its order inside
    // the Arabic sentence. A heldBy of "A-12" reads "Waiting for A-12".
    const QString awaited = ltrIsolate(std::get<InvoiceWaiting>(server).heldBy);
    return {QStringLiteral("Waiting for ") + awaited, QStringLiteral("بانتظار الفاتورة ") + awaited};
}

// Looks the tones up in the theme at the moment of the call, so a caller that keeps the colours
// must ask again when the theme changes.
ToneColors invoiceServerTone(const QWidget* context, const InvoiceServerStatus& server)
{
    const AppStatusTones tones = colors(context).tones;
    if (std::holds_alternative<InvoiceAccepted>(server)) {
        return tones.success;
    }
    if (std::holds_alternative<InvoiceSending>(server)) {
        return tones.info;
    }
    if (const auto* notSent = std::get_if<InvoiceNotSent>(&server)) {
        // Neutral until a try has failed.
        return notSent->attempts > 0 ? tones.warning : tones.neutral;
    }
    if (std::holds_alternative<InvoiceRefused>(server)) {
        return tones.danger;
    }
    if (std::holds_alternative<InvoiceWaiting>(server)) {
        return tones.warning;
    }
    // Reached by InvoiceNoAnswer, which is neither good nor bad yet. A state added to the variant
    // without a branch above would end here too.
    return tones.neutral;
}

// Built once from a status that does not change afterwards: the page makes a new section at each
// render instead of updating one. Beside each block the same text is added to m_rows, in screen
// order, and the page appends those rows to its own. The body reads m_status, since `status` has
// been moved from.
PosZatcaInvoiceSection::PosZatcaInvoiceSection(OrderInvoiceStatus status, QWidget* parent)
    : QWidget(parent), m_status(std::move(status))
{
    setObjectName(QStringLiteral("detailsTaxInvoice"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Four blocks 16 apart.
    auto* body = new QWidget;
    auto* blocks = new QVBoxLayout(body);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(16);
    const auto labelled = [this](const BilingualText& label, QWidget* value) { return labelledCell(textIn(this, label), value); };
    {
        auto* pair = new QHBoxLayout;
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(16);
        // The number shares its line with the counter and stays on one line; the UUID further down
        // has the full width and may wrap.
        auto* number = copyableLtr(m_status.invoiceNumber, false);
        number->setObjectName(QStringLiteral("invoiceNumber"));
        pair->addWidget(labelled(both("Invoice number", "رقم الفاتورة"), number), 1);
        pair->addWidget(labelledCell(textIn(this, both("Invoice counter (ICV)", "عدّاد الفاتورة (ICV)")), QString::number(m_status.icv)), 1);
        blocks->addLayout(pair);
        m_rows << textIn(this, both("Invoice number", "رقم الفاتورة")) + u' ' + ltrIsolate(m_status.invoiceNumber)
               << textIn(this, both("Invoice counter (ICV)", "عدّاد الفاتورة (ICV)")) + u' ' + QString::number(m_status.icv);
    }
    const QString issued = localizedDateTime(this, m_status.issuedAtUtc);
    blocks->addWidget(labelledCell(textIn(this, both("Issued at", "تاريخ الإصدار")), issued));
    m_rows << textIn(this, both("Issued at", "تاريخ الإصدار")) + u' ' + issued;
    {
        const QString line = textIn(this, invoiceServerLine(m_status.server));
        const ToneColors tone = invoiceServerTone(this, m_status.server);
        // The chip gets fixed colours, not functions of the theme; it follows a theme change only
        // because the page builds a new section.
        m_chip = new AppStatusChip({.label = line, .color = tone.foreground, .backgroundColor = tone.background});
        m_chip->setObjectName(QStringLiteral("invoiceServerStatus"));
        // One line: an Arabic sentence around a Latin number would wrap at
        // the width measured without its direction mark.
        m_chip->labelWidget()->setWordWrap(false);
        // The chip's text alone does not say what it is the state of, so a screen reader gets the
        // label with it.
        m_chip->setAccessibleName(textIn(this, both("Server status", "حالة الخادم")) + QStringLiteral(": ") + line);
        // The state's lines under its chip, 4 apart, as wide as the card.
        auto* server = new QVBoxLayout;
        server->setContentsMargins(0, 0, 0, 0);
        server->setSpacing(4);
        server->addWidget(labelled(both("Server status", "حالة الخادم"), m_chip));
        m_rows << textIn(this, both("Server status", "حالة الخادم")) + u' ' + line;
        m_details = invoiceServerDetails(this, m_status.server);
        for (const QString& detail : m_details) {
            auto* label = new KitLabel(detail, TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
            label->setObjectName(QStringLiteral("invoiceServerDetail"));
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            server->addWidget(label);
            // Recorded in the "label value" form with nothing after the space, as the page does
            // for its empty item list.
            m_rows << detail + u' ';
        }
        blocks->addLayout(server);
    }
    auto* uuid = copyableLtr(m_status.invoiceUuid, true);
    uuid->setObjectName(QStringLiteral("invoiceUuid"));
    blocks->addWidget(labelled(both("Invoice UUID", "المعرّف الفريد للفاتورة (UUID)"), uuid));
    m_rows << textIn(this, both("Invoice UUID", "المعرّف الفريد للفاتورة (UUID)")) + u' ' + ltrIsolate(m_status.invoiceUuid);
    outer->addWidget(detailCard(parent, QStringLiteral("detailsTaxInvoiceCard"),
                                textIn(this, both("Tax invoice (ZATCA)", "الفاتورة الضريبية (زاتكا)")), body, false));
}

// `id` names a local order and is looked at first; once it is present, `server` is not consulted.
// A local id may be any whole number, a server id must be above zero. So "?id=-3" gives local
// order -3, "?server=0" gives nothing, and "?id=x&server=5" gives nothing either, because the
// unreadable id ends the search.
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

// The page form: it passes no pane, which makes the shared constructor build a bar and paintEvent
// fill the background.
PosOrderDetailsPage::PosOrderDetailsPage(OrderDetailsServices services, std::optional<Which> which, QWidget* parent)
    : PosOrderDetailsPage(std::move(services), which, std::optional<InPane>(), parent)
{
}

// The pane form: no bar and no background of its own; the commands and the close control go into
// the header or the line above the sections.
PosOrderDetailsPage::PosOrderDetailsPage(OrderDetailsServices services, std::optional<Which> which, InPane pane, QWidget* parent)
    : PosOrderDetailsPage(std::move(services), which, std::optional<InPane>(std::move(pane)), parent)
{
}

// Makes the widgets render writes into first and subscribes after, so a callback finds them
// whenever it comes. The source of the order is chosen once here and does not change during the
// page's life.
PosOrderDetailsPage::PosOrderDetailsPage(OrderDetailsServices services, std::optional<Which> which,
                                         std::optional<InPane> pane, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_which(which), m_inPane(std::move(pane))
{
    setObjectName(QStringLiteral("PosOrderDetailsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!m_inPane) {
        // No order is known yet, so this first bar has no commands; render builds it again once a
        // local order has been read.
        rebuildBar();
    }
    // The wide window's header and its divider, over the sections.
    m_headerHost = new QWidget;
    m_headerHost->setObjectName(QStringLiteral("detailsHeaderHost"));
    auto* headerColumn = new QVBoxLayout(m_headerHost);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(0);
    column->addWidget(m_headerHost);
    m_actions = makeActionsMenu();
    if (m_inPane) {
        // A narrow pane has no header: its commands and close stand at the
        // end of a line of their own.
        m_topLine = new QWidget;
        auto* top = new QHBoxLayout(m_topLine);
        top->setContentsMargins(16, 8, 16, 0);
        top->addStretch(1);
        // Without onClose the pane has no close control at all. m_paneClose keeps this button
        // apart from m_close, which names whichever close control is in use.
        if (m_inPane->onClose) {
            // Closing the pane gives the table its columns back.
            auto* close = new AppModalCloseButton(m_inPane->onClose);
            close->setObjectName(QStringLiteral("detailsClose"));
            m_paneClose = close;
            top->addWidget(close);
        }
        m_topLine->hide();
        column->addWidget(m_topLine);
    }
    auto* scroll = new QScrollArea;
    useKitScrollBars(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    // Left empty for render to fill. render and placeHeader cast their layouts back to QVBoxLayout
    // without a check, so the type here and in the header host must stay the same.
    new QVBoxLayout(m_content);
    scroll->setWidget(m_content);
    column->addWidget(scroll, 1);

    // Four cases: nothing to look for, a server order already at hand, a server order to fetch,
    // and a local order to watch. Tenders and the invoice are read in the local case alone, so a
    // server order shows no tender card.
    if (!m_which) {
        m_missing = true;
    } else if (m_which->fromServer && (m_which->found || (m_inPane && m_inPane->found))) {
        // The row that came with the location wins over the pane's; the condition above guarantees
        // that one of them is there.
        const PosServerOrder& found = m_which->found ? *m_which->found : *m_inPane->found;
        m_order = found.order;
        m_lines = found.lines;
    } else if (m_which->fromServer) {
        fireAndForget(loadServerOrder(m_which->id));
    } else if (m_services.orders.orderById) {
        const qint64 id = m_which->id;
        // The callback may run again as the order changes: an empty result marks it missing, a
        // later one clears that. m_order has to be set before watchInvoice, which takes the uuid
        // from it.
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
    if (m_services.refusedSignedSales) {
        m_services.refusedSignedSales(this, [this](const std::vector<RefusedSignedSale>& refusals) {
            m_refusals = refusals;
            render();
        });
    }
    // The session's state decides whether "Return items" is enabled, so a change there has to
    // reach updateActions, and render is the way to it.
    m_services.gate.watch(this, [this] { render(); });
    m_compactLayout = isCompactPage(this);
    // Renders only when the width crosses the breakpoint. Dragging the window within one side of
    // it builds nothing, which matters because render replaces every section.
    watchWindowWidth(this, [this](double width) {
        const bool compact = width < AppBreakpoints::medium;
        if (compact != m_compactLayout) {
            m_compactLayout = compact;
            render();
        }
    });
    // The bar's texts are fixed when it is made, and render replaces the bar only when the
    // commands come or go, so it is rebuilt explicitly here.
    watchScopes(this, [this](int) {
        if (!m_inPane) {
            rebuildBar();
        }
        render();
    });
    render();
}

PosOrderDetailsPage::~PosOrderDetailsPage() = default;

// Returns the menu that serves the current layout: the bar's on a narrow page, otherwise the one
// in the header or the pane's top line. It is null for a server order and until a local order has
// been read.
PosOrderActionsMenu* PosOrderDetailsPage::actionsMenu() const
{
    if (!m_order || !m_which || m_which->fromServer) {
        return nullptr;
    }
    // A narrow page's commands are in its bar.
    if (!m_inPane && m_compactLayout && m_barActions) {
        return m_barActions.data();
    }
    return m_actions.data();
}

// Starts without items; setOrder fills them in. `print` has to be callable, because its item calls
// it unchecked, while `returnItems` may be empty and then leaves its item disabled.
PosOrderActionsMenu::PosOrderActionsMenu(std::function<void()> print, std::function<void(QString uuid)> returnItems,
                                         QWidget* parent)
    : AppActionMenu({}, std::nullopt, parent), m_printAction(std::move(print)), m_returnItems(std::move(returnItems))
{
    setObjectName(QStringLiteral("detailsActions"));
}

PosOrderActionsMenu::~PosOrderActionsMenu()
{
    // The open commands go with the menu they belong to.
    if (m_barMenu) {
        m_barMenu->dismiss();
    }
}

// Replaces the whole list from the state it is given, so calling it again is harmless; the page
// does so at each render that has a local order. "Return items" is listed once the order has a
// uuid, but enabled only if the sale was signed here, a session is open and a return function
// exists. With a closed session it is seen and cannot be chosen.
void PosOrderActionsMenu::setOrder(const PosOrderEntity& order, bool signedHere, bool sessionOpen, bool printing)
{
    setToolTip(textIn(this, both("view more details", "عرض المزيد من التفاصيل")));
    setAccessibleName(toolTip());
    // Sending a receipt is not offered yet: the flash says that nothing
    // was sent rather than report a success.
    const auto notSent = [this](BilingualText title) {
        return [this, title] {
            AppFlash::show(this, {.status = AppFlashStatus::info,
                                  .title = textIn(this, title),
                                  .message = textIn(this, both("Sending receipts is not available yet; nothing was sent.",
                                                               "إرسال الإيصالات غير متاح بعد، ولم يُرسل شيء."))});
        };
    };
    // The order is fixed because choose picks by position: 0 prints, 1 is the email, 2 WhatsApp,
    // and 3 the return when it is listed.
    QList<AppActionMenuItem> items{
        {.icon = BarGlyphs::print(),
         .label = textIn(this, both("Print Receipt", "طباعة إيصال")),
         .onSelected = [this] { m_printAction(); },
         .enabled = !printing},
        {.icon = PosGlyphs::envelope(),
         .label = textIn(this, both("Email Receipt", "إرسال إيصال بالبريد")),
         .onSelected = notSent(both("Email Receipt", "إرسال إيصال بالبريد"))},
        {.icon = PosGlyphs::chatPhone(),
         .label = textIn(this, both("WhatsApp Receipt", "إرسال عبر واتساب")),
         .onSelected = notSent(both("WhatsApp Receipt", "إرسال عبر واتساب"))},
    };
    if (order.uuid && !order.uuid->isEmpty()) {
        // Copied for the handler, which runs later, when `order` may no longer exist.
        const QString uuid = *order.uuid;
        items.push_back({.icon = TillGlyphs::boxReturn(),
                         .label = textIn(this, both("Return items", "إرجاع أصناف")),
                         .onSelected = [this, uuid] { m_returnItems(uuid); },
                         .enabled = signedHere && sessionOpen && bool(m_returnItems)});
    }
    // Stored before the open menu is shown again below, since that reads the stored list. There
    // `this->` is needed: the local `items` hides the method and has been moved from.
    setItems(std::move(items));
    if (m_barTrigger) {
        m_barTrigger->setSemanticLabel(textIn(this, both("Show menu", "عرض القائمة")));
        m_barTrigger->setToolTip(m_barTrigger->accessibleName());
    }
    // A menu open under the bar's trigger shows the commands as they stand
    // now (printing, the return's state), as the menu's own does.
    if (m_barMenu && m_barMenu->isVisible()) {
        m_barMenu->dismiss();
        m_barMenu = showUnder(m_barTrigger, this->items());
    }
}

// Creates the button at the first call and hands out the same one afterwards. It has no parent
// yet; whoever places it takes it over.
AppBarIconButton* PosOrderActionsMenu::barTrigger()
{
    if (!m_barTrigger) {
        const QString name = textIn(this, both("Show menu", "عرض القائمة"));
        m_barTrigger = new AppBarIconButton({.icon = BarGlyphs::ellipsisVertical(),
                                             .onTap = {},
                                             .semanticLabel = name,
                                             .tooltip = name,
                                             .shape = BarControlShape::circle});
        m_barTrigger->setObjectName(objectName() + QStringLiteral("Trigger"));
        // The button stands in the bar and may outlive the menu by a moment, hence the guarded
        // pointer instead of `this`. A tap does nothing while a list is open or before setOrder
        // has supplied items.
        m_barTrigger->setOnTap([menu = QPointer<PosOrderActionsMenu>(this)] {
            if (menu && !menu->m_barMenu && !menu->items().isEmpty()) {
                menu->m_barMenu = showUnder(menu->m_barTrigger, menu->items());
            }
        });
    }
    return m_barTrigger;
}

// Runs a command by its position, as if it had been picked; a position out of range or a disabled
// item is ignored.
void PosOrderActionsMenu::choose(int index)
{
    if (index < 0 || index >= items().size()) {
        return;
    }
    // A copy, because the command may replace the list while it runs: printing starts with a
    // render, which calls setOrder and so setItems.
    const AppActionMenuItem item = items().at(index);
    if (item.enabled && item.onSelected) {
        item.onSelected();
    }
}

// Used for the header's menu and for the bar's. The menu comes back hidden and without a parent,
// and the caller has to place it. Its handlers hold the page, so it must not outlive the page.
PosOrderActionsMenu* PosOrderDetailsPage::makeActionsMenu()
{
    std::function<void(QString)> returnItems;
    if (m_services.showReturn) {
        returnItems = [this](QString uuid) { m_services.showReturn(this, std::move(uuid)); };
    }
    auto* menu = new PosOrderActionsMenu([this] { fireAndForget(print()); }, std::move(returnItems));
    menu->setVisible(false);
    return menu;
}

// Looks the order up through the search by its id as text and keeps the result for render. No
// search function, a failed search and a search without this order all end the same way, with the
// order marked missing.
QCoro::Task<void> PosOrderDetailsPage::loadServerOrder(qint64 id)
{
    if (!m_services.searchOrders) {
        m_missing = true;
        render();
        co_return;
    }
    std::vector<PosServerOrder> found;
    try {
        // When the wait is cancelled, the coroutine ends without touching a member or rendering.
        // That handler has to stay ahead of the general one, which logs and goes on to write to
        // the page.
        found = co_await guardedBy(this, m_services.searchOrders(QString::number(id)));
    } catch (const HandlerCanceled&) {
        co_return;
    } catch (const std::exception& error) {
        logger().info(QStringLiteral("[Orders] the back-end's order ") + QString::number(id)
                      + QStringLiteral(" could not be read: ") + QString::fromUtf8(error.what()));
    }
    // A text search may bring other orders too, for example 112 when 12 was asked for, so only an
    // exact id is taken.
    const auto same = std::find_if(found.begin(), found.end(), [id](const PosServerOrder& o) { return o.order.id == id; });
    if (same == found.end()) {
        m_missing = true;
    } else {
        m_order = same->order;
        m_lines = same->lines;
    }
    render();
}

// Called whenever the order is delivered, but subscribes once per uuid: the remembered uuid stops
// a second subscription for the same invoice.
void PosOrderDetailsPage::watchInvoice()
{
    if (!m_order || !m_order->uuid || *m_order->uuid == m_watchedUuid || !m_services.orderInvoice) {
        return;
    }
    m_watchedUuid = *m_order->uuid;
    const QString watched = m_watchedUuid;
    m_services.orderInvoice(watched)(this, [this, watched](const std::optional<OrderInvoiceRecord>& record) {
        // If the order's uuid changed, the earlier subscription may still deliver; its uuid no
        // longer matches and the record is dropped.
        if (watched == m_watchedUuid) {
            m_invoice = record;
            render();
        }
    });
}

// Worked out at each call with the present time, so the answer can change although the record has
// not. It is empty when there is no invoice.
QString PosOrderDetailsPage::invoiceStatus() const
{
    const std::optional<OrderInvoiceStatus> invoice = resolveOrderInvoiceStatus(m_invoice, clock().now());
    return invoice ? textIn(this, invoiceServerLine(invoice->server)) : QString();
}

QStringList PosOrderDetailsPage::rowTexts() const { return m_rowTexts; }

// Replaces the bar and its menu together. The new menu has no items until updateActions runs, so a
// render has to follow.
void PosOrderDetailsPage::rebuildBar()
{
    // A local order's commands in the narrow bar, once the order is read;
    // the bar shows them only while the window is narrow.
    QList<QWidget*> actions;
    if (m_barActions) {
        m_barActions->deleteLater();
    }
    // deleteLater leaves the old menu alive for a while; clearing the pointer now keeps
    // actionsMenu and updateActions away from it.
    m_barActions = nullptr;
    if (m_order && m_which && !m_which->fromServer) {
        // The bar holds its own round button; the menu behind it stays
        // hidden in the page.
        m_barActions = makeActionsMenu();
        m_barActions->setParent(this);
        m_barActions->setObjectName(QStringLiteral("detailsBarActions"));
        actions << m_barActions->barTrigger();
    }
    m_bar = placeTillPageBar(this, m_bar, both("Order Details", "تفاصيل الطلب"), m_services.navigation, TillRoutes::posOrderHistory,
                             actions);
    m_bar->setObjectName(QStringLiteral("detailsBar"));
}

// Puts the commands where the layout wants them. With an order, a wide layout gets the header and
// a narrow pane its top line; a narrow page gets neither, as its bar has the commands. Without an
// order all of it is hidden. The menu is taken back to the page first, since deleting the old
// header would delete it too.
void PosOrderDetailsPage::placeHeader()
{
    // The commands outlive the header they stand in.
    if (m_actions) {
        m_actions->hide();
        m_actions->setParent(this);
    }
    auto* headerColumn = static_cast<QVBoxLayout*>(m_headerHost->layout());
    // takeAt gives up the layout item, which is deleted here, while its widget goes through
    // deleteLater and is hidden now so that it does not show beside the new header.
    while (QLayoutItem* item = headerColumn->takeAt(0)) {
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    m_header = nullptr;
    m_close = nullptr;
    const bool local = m_order && m_which && !m_which->fromServer;
    const bool wide = !m_compactLayout;
    if (m_topLine) {
        m_topLine->setVisible(!wide && m_order);
        if (!wide && m_order) {
            if (local && m_actions) {
                // Position 0 is the stretch, so 1 places the commands between it and the close
                // button.
                static_cast<QHBoxLayout*>(m_topLine->layout())->insertWidget(1, m_actions);
                m_actions->show();
            }
            m_close = m_paneClose;
        }
    }
    m_headerHost->setVisible(wide && m_order);
    if (!wide || !m_order) {
        return;
    }
    const PosOrderEntity& order = *m_order;
    AppDetailHeaderArgs args;
    // A reference reads left to right, standing at the reading start.
    const bool hasReference = order.referenceNumber && !order.referenceNumber->isEmpty();
    // The isolation is for a real reference; the label used in its place is text in the window's
    // language and keeps that direction.
    args.title = hasReference ? ltrIsolate(posOrderRefLabel(this, order)) : posOrderRefLabel(this, order);
    // The reference whole: it is what the cashier reads the order by.
    args.titleMaxWidth = std::nullopt;
    args.subtitle = posOrderCreatedLabel(this, order);
    args.subtitleIcon = TillGlyphs::calendar();
    args.icon = MoneyGlyphs::receipt();
    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    AppPill* status = AppPill::tone(
        {.label = posStatusLabel(this, order), .tone = posStatusPillTone(order), .size = AppPillSize::md, .uppercase = true});
    status->setObjectName(QStringLiteral("detailsHeaderStatus"));
    chipRow->addWidget(status);
    chipRow->addStretch(1);
    args.chips = chips;
    if (local && m_actions) {
        m_actions->show();
        args.actions = {m_actions};
    }
    if (m_inPane && m_inPane->onClose) {
        args.onClose = m_inPane->onClose;
    }
    // Kept before `args` is moved away, because the loop below recognises the title's label by
    // this text.
    const QString title = args.title;
    // Made in its host: the header takes its tile's colours from the
    // window's theme as it is built.
    m_header = new AppDetailHeader(std::move(args), m_headerHost);
    m_header->setObjectName(QStringLiteral("detailsHeader"));
    for (KitLabel* label : m_header->findChildren<KitLabel*>()) {
        if (label->fullText() == title) {
            // The reference stands at the reading start of an Arabic header.
            label->setObjectName(QStringLiteral("detailsHeaderTitle"));
            label->setStandsAtReadingStart(true);
        }
    }
    m_header->setContentsMargins(16, 12, 16, 12);
    headerColumn->addWidget(m_header);
    headerColumn->addWidget(AppDivider::standard());
    if (m_inPane && m_inPane->onClose) {
        // The header's own close control.
        if (auto* close = m_header->findChild<KitGlyphButton*>()) {
            close->setObjectName(QStringLiteral("detailsClose"));
            m_close = close;
        }
    }
}

// The one way the page is redrawn; callbacks change members and call it. The steps depend on their
// order: the folds are read while the old cards exist, the bar and the header come before the
// sections, and updateActions runs at the end, when both menus are in place.
void PosOrderDetailsPage::render()
{
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());
    // Each folding section keeps the fold the cashier left it in.
    for (const AppSectionCard* card : m_content->findChildren<AppSectionCard*>(Qt::FindDirectChildrenOnly)) {
        if (card->isCollapsible()) {
            m_expanded.insert(card->objectName(), card->isExpanded());
        }
    }
    while (QLayoutItem* item = column->takeAt(0)) {
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    // Filled again as the sections are built, so the texts follow the order on the screen.
    m_rowTexts.clear();
    // The narrow bar holds the commands once there is an order to act on.
    if (!m_inPane && bool(m_barActions) != (m_order && m_which && !m_which->fromServer)) {
        // Needed only when the menu's existence and the order's disagree, as when the order has
        // just arrived. Later renders keep the bar, and with it a command list that is open under
        // its button.
        rebuildBar();
    }
    placeHeader();
    if (!m_order) {
        // One label serves two cases: the order is known to be missing, or no answer has come yet.
        auto* label = new KitLabel(m_missing ? textIn(this, both("No orders found", "لا توجد طلبات"))
                                             : textIn(this, both("Loading…", "جارٍ التحميل…")),
                                   TextRole::bodyMedium);
        label->setObjectName(QStringLiteral("detailsMessage"));
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        column->addStretch(1);
        updateActions();
        return;
    }
    const PosOrderEntity& order = *m_order;
    const bool wide = !m_compactLayout;
    // The back-end's refusal of this order's signed sale, when it refused it.
    const auto refusal = std::find_if(m_refusals.begin(), m_refusals.end(),
                                      [&order](const RefusedSignedSale& r) { return r.orderId == order.id; });
    // Either source is enough: the list of refusals, or an invoice record whose answer is an
    // explicit no. An order with no answer yet does not count as refused.
    const bool refused = refusal != m_refusals.end() || (m_invoice && m_invoice->accepted == false);
    const QString language = zarvo::locale(this);
    const auto add = [&](AppSectionCard* card) {
        // A section seen for the first time counts as open. One the cashier folded is stored as
        // false, its new card starts open, the two differ, and toggle folds it again.
        if (card->isCollapsible() && m_expanded.value(card->objectName(), true) != card->isExpanded()) {
            card->toggle();
        }
        column->addWidget(card);
    };
    // A cell of label and value, recorded as "<label> <value>".
    const auto cell = [&](const BilingualText& label, const QString& value, const QString& recorded) {
        m_rowTexts << textIn(this, label) + u' ' + recorded;
        return labelledCell(textIn(this, label), value);
    };
    const auto cellOf = [&](const BilingualText& label, QWidget* value, const QString& recorded) {
        // A widget does not give its text back, so the recorded form is passed in beside it.
        m_rowTexts << textIn(this, label) + u' ' + recorded;
        return labelledCell(textIn(this, label), value);
    };
    // A row of prices; recorded with its figures as they are written.
    const auto priceRow = [&](QVBoxLayout* rows, const QString& label, SarPrice* shown, bool strong = false) {
        rows->addWidget(priceLine(label, shown, strong));
        m_rowTexts << label + u' ' + shown->amountText().remove(QChar(0x2066)).remove(QChar(0x2069));
    };
    if (refusal != m_refusals.end()) {
        auto* notice = new SyncRefusalNotice(*refusal);
        notice->setObjectName(QStringLiteral("detailsRefusal"));
        column->addWidget(notice);
    }
    {
        // The reference reads left to right and can be copied once the
        // back-end has given it.
        const QString reference = posOrderRefLabel(this, order);
        const bool hasReference = order.referenceNumber && !order.referenceNumber->isEmpty();
        QWidget* referenceValue = nullptr;
        if (hasReference) {
            AppCopyableText* copyable = copyableLtr(reference, false);
            copyable->setObjectName(QStringLiteral("detailsReference"));
            referenceValue = copyable;
        } else {
            referenceValue = plainLabel(reference);
        }
        // The status as a chip in its tone's colours.
        const QString label = posStatusLabel(this, order);
        const ToneColors tone = posStatusTone(this, order);
        auto* chip = new AppStatusChip({.label = label, .color = tone.foreground, .backgroundColor = tone.background});
        chip->setObjectName(QStringLiteral("detailsStatus"));
        chip->labelWidget()->setWordWrap(false);
        const QString method = order.paymentMethod && !order.paymentMethod->isEmpty()
                                   ? textIn(this, posTenderMethodLabel(*order.paymentMethod))
                                   : QString();
        const QString created = localizedDateTime(this, order.createdAt);
        const QString backendId = posBackendOrderIdLabel(this, order, refused);
        QList<std::pair<QWidget*, QWidget*>> rows;
        // Braces evaluate their parts from left to right, so the two cells record their texts in
        // reading order. Arguments of an ordinary function call would not guarantee that.
        rows.append(std::pair<QWidget*, QWidget*>{cellOf(both("Reference No.", "الرقم المرجعي"), referenceValue,
                            hasReference ? ltrIsolate(reference) : reference),
                     cellOf(both("Status", "الحالة"), chip, label)});
        rows.append(std::pair<QWidget*, QWidget*>{cell(both("Date", "التاريخ"), created, created), cell(both("Payment Method", "طريقة الدفع"), method, method)});
        rows.append(std::pair<QWidget*, QWidget*>{cell(both("Order ID", "رقم الطلب"), backendId, backendId), nullptr});
        add(detailCard(this, QStringLiteral("detailsOrderInformation"), textIn(this, both("Order Information", "معلومات الطلب")),
                       cellRows(rows, wide), false));
    }
    if (std::optional<OrderInvoiceStatus> invoice = resolveOrderInvoiceStatus(m_invoice, clock().now())) {
        auto* made = new PosZatcaInvoiceSection(std::move(*invoice), m_content);
        m_rowTexts << made->rowTexts();
        // Added without `add`, since the section does not fold and has nothing to restore.
        column->addWidget(made);
    }
    {
        // An order without a customer keeps this section, with both values empty.
        const QString name = order.customer ? order.customer->fullName : QString();
        const QString phone = order.customer ? phoneText(order.customer->phoneNumber) : QString();
        add(detailCard(this, QStringLiteral("detailsClientInformation"), textIn(this, both("Client Information", "بيانات العميل")),
                       cellRows({{cell(both("Customer", "العميل"), name, name), cell(both("Phone No.", "الهاتف"), phone, phone)}}, wide),
                       true));
    }
    {
        QWidget* body = nullptr;
        // Also what shows between the order's arrival and that of its lines; the next callback
        // replaces it.
        if (m_lines.empty()) {
            body = plainLabel(textIn(this, both("No order items found", "لا توجد عناصر في الطلب")));
            m_rowTexts << static_cast<KitLabel*>(body)->fullText() + u' ';
        } else {
            const QList<AppDetailColumn> columns{
                {.label = textIn(this, both("Item Name", "اسم المنتج")), .flex = 4, .align = Qt::AlignLeading},
                {.label = textIn(this, both("Qty", "الكمية")), .flex = 1, .align = Qt::AlignHCenter},
                {.label = textIn(this, both("Unit price", "سعر الوحدة")), .flex = 2, .align = Qt::AlignHCenter},
                {.label = textIn(this, both("Total Price", "السعر الإجمالي")), .flex = 2, .align = Qt::AlignTrailing},
            };
            QList<QList<QWidget*>> cells;
            // An Arabic window shows a line's Arabic name, its English one if there is no Arabic,
            // and "--" if it has neither.
            for (const PosOrderDetailsEntity& line : m_lines) {
                // The name in the window's language, else in English.
                const QString name = line.name.value(language, line.name.value(QStringLiteral("en"), QStringLiteral("--")));
                const QString quantity = QString::number(line.quantity);
                const QString unit = halalasOf(line.price).text();
                // The line's stored taxable amount, not the unit price times the quantity, so the
                // figure need not equal that product.
                const QString total = line.taxableAmount.text();
                cells << QList<QWidget*>{tableCell(name, Qt::AlignLeading), tableCell(quantity, Qt::AlignHCenter),
                                         tableCell(unit, Qt::AlignHCenter), tableCell(total, Qt::AlignTrailing, 600)};
                m_rowTexts << name + u' ' + quantity + u' ' + unit + u' ' + total;
            }
            auto* table = new AppDetailItemsTable({.columns = columns, .rows = cells});
            table->setObjectName(QStringLiteral("detailsItems"));
            body = table;
        }
        add(detailCard(this, QStringLiteral("detailsItemsCard"), textIn(this, both("Items", "العناصر")), body, true, int(m_lines.size())));
    }
    if (!m_tenders.empty()) {
        Halalas paid;
        for (const TenderEntity& tender : m_tenders) {
            paid += tender.amount;
        }
        // The approval code has a column of its own from the wide width on.
        const bool approvals = wide;
        QList<AppDetailColumn> columns{
            {.label = textIn(this, both("Payment Method", "طريقة الدفع")), .flex = 3, .align = Qt::AlignLeading},
            {.label = textIn(this, both("Amount", "المبلغ")), .flex = 2, .align = Qt::AlignTrailing, .fill = false},
            {.label = textIn(this, both("Status", "الحالة")), .flex = 3, .align = Qt::AlignHCenter},
        };
        // The same flag adds the column here and the cell in the loop below. Both must change
        // together, so that a row has as many cells as there are columns: four on a wide window,
        // three on a narrow one.
        if (approvals) {
            columns.push_back({.label = textIn(this, both("Approval Code", "رمز الموافقة")), .flex = 3, .align = Qt::AlignLeading});
        }
        QList<QList<QWidget*>> cells;
        const AppStatusTones tones = colors(this).tones;
        for (const TenderEntity& tender : m_tenders) {
            // "Card" is a card; every other method reads as cash.
            const QString method = textIn(this, tender.isCard() ? both("Card", "شبكة") : both("Cash", "نقدي"));
            auto* methodCell = new QWidget;
            methodCell->setObjectName(QStringLiteral("tenderMethod"));
            auto* methodRow = new QHBoxLayout(methodCell);
            methodRow->setContentsMargins(0, 0, 0, 0);
            methodRow->setSpacing(8);
            methodRow->addWidget(new ColorDot(tender.isCard() ? tones.info.foreground : tones.success.foreground, 8));
            methodRow->addWidget(plainLabel(method), 1);
            SarPrice* amount = price(this, tender.amount);
            // A card's charge state; cash is taken whole.
            const QString status = localizedTenderStatus(tender.status, !isAr(this), tender.isCard());
            KitLabel* statusCell = plainLabel(status);
            statusCell->setObjectName(QStringLiteral("tenderStatus"));
            statusCell->setAlignment(Qt::AlignCenter);
            QList<QWidget*> row{methodCell, amount, statusCell};
            // Each tender leaves two texts: the method with its amount, without direction marks,
            // and then the status, to which the wide layout adds the approval code.
            m_rowTexts << method + u' ' + amount->amountText().remove(QChar(0x2066)).remove(QChar(0x2069));
            QString statusText = textIn(this, both("Status", "الحالة")) + u' ' + status;
            if (approvals) {
                // The terminal's approval code.
                const QString approval = tender.approvalCode.value_or(QString()).trimmed();
                // The code has been trimmed, so one made of blanks reads as not provided.
                const QString shown = approval.isEmpty() ? textIn(this, both("Not Provided", "لايوجد")) : ltrIsolate(approval);
                KitLabel* approvalCell = plainLabel(shown);
                approvalCell->setObjectName(QStringLiteral("tenderApproval"));
                approvalCell->setStandsAtReadingStart(true);
                row << approvalCell;
                statusText += QStringLiteral(" · ") + textIn(this, both("Approval Code", "رمز الموافقة")) + QStringLiteral(": ") + shown;
            }
            m_rowTexts << statusText;
            cells << row;
        }
        auto* table = new AppDetailItemsTable({.columns = columns, .rows = cells});
        table->setObjectName(QStringLiteral("detailsTenders"));
        // The sum of the tenders with the riyal sign, at the title's end.
        auto* sum = price(this, paid);
        sum->setObjectName(QStringLiteral("detailsTendersSum"));
        add(detailCard(this, QStringLiteral("detailsTendersCard"), textIn(this, both("Tender Details", "تفاصيل المدفوعات")), table, true,
                       int(m_tenders.size()), sum));
    }
    {
        auto* body = new QWidget;
        auto* rows = new QVBoxLayout(body);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(8);
        // The figures are the order's own and nothing is added up here. The discount is the one
        // row that may be missing: it appears only above zero.
        priceRow(rows, textIn(this, both("Sub Total", "الإجمالي الفرعي")), price(this, order.subtotal));
        if (order.discountAmount > Halalas()) {
            priceRow(rows, textIn(this, both("Discount Amount", "قيمة الخصم")), price(this, order.discountAmount));
        }
        priceRow(rows, textIn(this, both("Tax", "الضريبة")), price(this, order.taxAmount));
        AppDivider* divider = AppDivider::hairline();
        divider->setObjectName(QStringLiteral("detailsTotalsDivider"));
        rows->addWidget(divider);
        priceRow(rows, textIn(this, both("Total", "المجموع")), price(this, order.totalPrice, true), true);
        add(detailCard(this, QStringLiteral("detailsTotals"), textIn(this, both("Total", "المجموع")), body, true));
    }
    updateActions();
    column->addStretch(1);
}

// Brings both menus up to date with the order, the invoice, the session and a running print. An
// invoice record is what counts as signed here. For anything but a local order the header's menu
// is hidden; the bar's needs no such step, because rebuildBar makes none.
void PosOrderDetailsPage::updateActions()
{
    // A server order has no commands here; a local one once it is read.
    const bool local = m_order.has_value() && m_which && !m_which->fromServer;
    if (m_actions && !local) {
        m_actions->setVisible(false);
    }
    if (!local) {
        return;
    }
    for (PosOrderActionsMenu* menu : {m_actions.data(), m_barActions.data()}) {
        if (menu) {
            menu->setOrder(*m_order, m_invoice.has_value(), m_services.gate.hasSession(), m_printing);
        }
    }
}

// Runs one print at a time: a call that finds m_printing set returns at once. The render after
// setting it disables the menu's print item, the one at the end enables it again.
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
    // Captures the function and not the page. The captures live in the function object, not in the
    // coroutine, so `services` has to be kept until the task has ended. Two empty numbers mean
    // that there is no session or no way to ask for one.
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
    // Taken before the wait, so a record that arrives during the print does not change it. The
    // function below ignores its argument, since the number can only be this order's.
    const std::optional<QString> invoiceNumber = m_invoice ? std::optional<QString>(m_invoice->invoiceNumber) : std::nullopt;
    services.signedInvoiceNumber = [invoiceNumber](QString) -> QCoro::Task<std::optional<QString>> { co_return invoiceNumber; };
    try {
        co_await guardedBy(this, printPosReceipt(this, *m_order, m_lines, m_tenders, std::move(services)));
    } catch (const HandlerCanceled&) {
        // Returns without clearing m_printing or rendering: after a cancelled wait the page must
        // not be touched.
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

// Builds the page for a route. A row the caller already has is used only if the location names a
// server order with the same id; for "server=7" and a row with id 8 the row is dropped and the
// page searches for 7.
std::shared_ptr<QObject> makePosOrderDetailsPage(OrderDetailsServices services, const QString& location,
                                                 std::optional<PosServerOrder> found)
{
    std::optional<PosOrderDetailsPage::Which> which = PosOrderDetailsPage::Which::fromLocation(location);
    if (which && which->fromServer && found && found->order.id == which->id) {
        which->found = std::move(found);
    }
    // Made without a parent, so the shared pointer is the sole owner; a parent that deletes its
    // children would delete the page a second time.
    return std::make_shared<PosOrderDetailsPage>(std::move(services), std::move(which));
}

} // namespace zarvo
