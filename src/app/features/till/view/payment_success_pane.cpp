/*
 * Lays out the screen that closes a sale and runs its one-time work. The constructor calls build
 * once with the Args it was given, so the texts and the compact choice stay as they were then. The
 * first show queues afterFirstFrame, which takes the keyboard focus and may print the receipt; the
 * first tile and F1 reach the same printReceipt. newOrder hands the orders holder a RemoveTab
 * event and changes nothing else itself. The references already taken for automatic printing are
 * shared by all panes of the process, while the flags and the print count belong to one pane.
 */
#include "features/till/view/payment_success_pane.h"

#include "core/helpers/async.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/till/view/checkout_texts.h"
#include "features/till/view/checkout_widgets.h"
#include "features/till/view/pos_glyphs.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_colors.h"
#include "ui/layout/color_scheme.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_icon_cards.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/glyph_badge.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/money_glyphs.h"
#include "ui/widgets/panel_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QStringList>
#include <QVBoxLayout>

namespace zarvo {

namespace {

// The references whose receipt was printed by itself this run.
QSet<QString>& autoPrinted()
{
    // Created at the first use and kept until the process ends. Nothing is written to disk, so
    // after a restart a reference counts as new again. There is no lock, so the set has to be used
    // from one thread.
    static QSet<QString> references;
    return references;
}

// The inset panel of the breakdown and the reference pill.
PanelBox* insetPanel(double radius, QWidget* parent)
{
    // Both colours are given as functions of a widget rather than as fixed values, so they can be
    // worked out from the theme that widget has when they are asked for.
    return new PanelBox(radius, [](const QWidget* w) { return withAlpha(colorScheme(w).surfaceContainerLowOr(), 0.04); },
                        [](const QWidget* w) { return withAlpha(colorScheme(w).outlineVariant, 0.5); }, parent);
}

// `context` supplies the language and the text theme, `parent` owns the label; the two differ in
// build, where the pane is the context and an inner panel the parent.
KitLabel* caption(const QWidget* context, const BilingualText& text, QWidget* parent)
{
    auto* label = new KitLabel(textIn(context, text).toUpper(), TextRole::labelMedium,
                               [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, parent);
    // The style is a copy of the theme's, so the letter spacing changes this label alone.
    TextStyle style = textTheme(context).labelMedium().withWeight(600);
    style.letterSpacing = 1;
    label->setStyleOverride(style);
    return label;
}

} // namespace

// Repeats are found by the label shown, not by the method's code, so two codes that read the same
// appear once. Tenders labelled A, B, A give "A + B"; no tenders give an empty text.
QString PaymentSuccessPane::methodsLine(const QWidget* context, const std::vector<TenderEntity>& tenders)
{
    QStringList labels;
    for (const TenderEntity& tender : tenders) {
        const QString label = textIn(context, posTenderMethodLabel(tender.method));
        if (!labels.contains(label)) {
            labels << label;
        }
    }
    return labels.join(QStringLiteral(" + "));
}

// Tests and records in one call: the first call for a reference returns true, later ones false, so
// calling it uses up the sale's automatic print. An empty reference is not stored, because the
// first sale without one would otherwise stop the printing for all later ones.
bool PaymentSuccessPane::takeForAutoPrint(const QString& reference)
{
    if (reference.isEmpty()) {
        return true;
    }
    if (autoPrinted().contains(reference)) {
        return false;
    }
    autoPrinted().insert(reference);
    return true;
}

PaymentSuccessPane::PaymentSuccessPane(Args args, PaymentSuccessServices services, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_services(std::move(services))
{
    setObjectName(QStringLiteral("success-") + m_args.tabId);
    // The pane holds the keyboard for F1 to F4.
    setFocusPolicy(Qt::StrongFocus);
    build();
}

// Meant to run once per pane: a second run would append to m_rows and m_actions again and try to
// put a second layout on the pane.
void PaymentSuccessPane::build()
{
    const bool compact = m_args.compact;
    // Stands in when there is no receipt, so the code below needs no null checks: the reference is
    // then empty and its pill is left out. It has to live as long as `receipt`, which may refer to
    // it.
    const ReceiptData empty;
    const ReceiptData& receipt = m_args.receipt ? *m_args.receipt : empty;
    const AppStatusTones tones = colors(this).tones;

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(compact ? 16 : 20, 16, compact ? 16 : 20, 16);
    root->setSpacing(12);
    auto* scroll = new QScrollArea(this);
    useKitScrollBars(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area must not take the focus, or F1 to F4 would first go to it instead of the
    // pane.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (!compact) {
        column->addSpacing(8);
    }
    const QColor successGreen(0xFF16A34A);
    PoppingGlyph::Args badge;
    badge.glyph = AppGlyphs::check();
    badge.glyphColor = Qt::white;
    badge.duration = std::chrono::milliseconds(500);
    if (compact) {
        badge.diameter = 64;
        badge.glyphSize = 30;
        badge.fill = successGreen;
        badge.fillEnd = QColor(0xFF22C55E);
        // Room for the ring at its largest: 84 × 1.3 = 109.2, just inside 110. A larger ring or
        // growth needs a larger box.
        badge.box = 110;
        // The ring grows from 0.85 to 1.3 of its diameter inside the badge's box.
        badge.ringDiameter = 84;
        badge.ringColor = successGreen;
    } else {
        badge.diameter = scaledLength(this, 90);
        badge.glyphSize = 20;
        badge.fill = tones.success.foreground;
    }
    auto* check = new PoppingGlyph(badge, content);
    m_badge = check;
    column->addWidget(check, 0, Qt::AlignHCenter);
    column->addSpacing(compact ? 9 : 12);

    auto* title = new KitLabel(textIn(this, CheckoutTexts::paymentComplete()), TextRole::titleLarge, {}, content);
    title->setWeight(700);
    if (compact) {
        TextStyle style = textTheme(this).titleLarge().withWeight(700);
        style.size = 20;
        title->setStyleOverride(style);
    }
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addSpacing(6);

    // Joined without separators, so the spaces around "collected via" have to come from that text
    // itself. The total is the receipt's, while the methods come from the tenders as handed over.
    m_collected = moneyInText(this, receipt.total) + textIn(this, CheckoutTexts::collectedVia()) + methodsLine(this, m_args.tendered);
    auto* collected = new KitLabel(m_collected, TextRole::bodyMedium,
                                   [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, content);
    collected->setObjectName(QStringLiteral("collectedLine"));
    collected->setAlignment(Qt::AlignCenter);
    collected->setWordWrap(true);
    column->addWidget(collected);

    if (!receipt.reference.isEmpty()) {
        column->addSpacing(8);
        auto* pill = insetPanel(999, content);
        auto* pillRow = new QHBoxLayout(pill);
        pillRow->setContentsMargins(12, 4, 12, 4);
        // References read left to right in Arabic too.
        auto* reference = new KitLabel(QString(QChar(0x2066)) + receipt.reference + QChar(0x2069), TextRole::labelMedium,
                                       {}, pill);
        reference->setObjectName(QStringLiteral("referencePill"));
        pillRow->addWidget(reference);
        column->addWidget(pill, 0, Qt::AlignHCenter);
    }

    column->addSpacing(16);
    auto* breakdown = insetPanel(12, content);
    breakdown->setObjectName(QStringLiteral("breakdown"));
    auto* rows = new QVBoxLayout(breakdown);
    rows->setContentsMargins(14, 12, 14, 12);
    rows->setSpacing(0);
    rows->addWidget(caption(this, CheckoutTexts::paymentBreakdown(), breakdown));
    rows->addSpacing(6);
    // An emphasised row (the change) is written in the error colour of the
    // theme it paints in; the others in the surface's text colour.
    const auto addRow = [&](const QString& label, Halalas amount, QColor color, bool emphasised) {
        // The row layout gets its owner from rows->addLayout below. A layout cannot be a widget's
        // parent, so the widgets are created on `breakdown` directly.
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(0);
        row->addWidget(new GlyphBadge(StrokeIcon{}, 8, 0, color, color, 4, breakdown));
        row->addSpacing(8);
        // Captures the flag by value, because the function is kept by the label and the price and
        // runs after addRow has returned.
        const auto textColor = [emphasised](const QWidget* w) {
            return emphasised ? colorScheme(w).error : colorScheme(w).onSurface;
        };
        auto* name = new KitLabel(label, TextRole::labelLarge, textColor, breakdown);
        name->setWeight(600);
        row->addWidget(name);
        row->addStretch(1);
        SarPrice::Args price;
        price.amount = amountText(amount);
        price.prefix = emphasised ? QStringLiteral("-") : QString();
        price.style = textTheme(this).labelLarge().withWeight(700);
        price.colorOf = textColor;
        row->addWidget(new SarPrice(price, breakdown));
        rows->addLayout(row);
        // Recorded from the same price fields that are shown, so the text and the row cannot drift
        // apart.
        m_rows << label + u' ' + price.prefix + price.amount;
    };
    for (const TenderEntity& tender : m_args.tendered) {
        // Any method whose code contains "card", in upper or lower case, gets the brand colour;
        // all others get the success colour. "CreditCard" matches, "cash" does not.
        const bool card = tender.method.contains(QLatin1String("card"), Qt::CaseInsensitive);
        addRow(textIn(this, posTenderMethodLabel(tender.method)), tender.amount,
               card ? tones.brand.foreground : tones.success.foreground, false);
    }
    // An exact payment has no change row; a row appears from the smallest amount above zero.
    if (m_args.change > Halalas()) {
        addRow(textIn(this, CheckoutTexts::change()), m_args.change, colorScheme(this).error, true);
    }
    column->addWidget(breakdown);

    column->addSpacing(16);
    column->addWidget(caption(this, CheckoutTexts::whatsNext(), content));
    column->addSpacing(8);

    // An empty `run` marks an action that is not available, and the tile's enabled state follows
    // from it. The keys do not read this table: an action that gains a function here also needs
    // its case in keyPressEvent.
    struct Action {
        StrokeIcon glyph;
        BilingualText title;
        BilingualText subtitle;
        ToneColors tone;
        QString key;
        std::function<void()> run;
    };
    // Printing an invoice and sending a receipt exist nowhere yet: they are
    // shown, disabled, and their keys do nothing.
    const std::vector<Action> actions = {
        {BarGlyphs::print(), CheckoutTexts::printReceipt(), CheckoutTexts::printReceiptHint(), tones.success,
         QStringLiteral("F1"), [this] { printReceipt(); }},
        {MoneyGlyphs::receipt(), CheckoutTexts::printInvoice(), CheckoutTexts::printInvoiceHint(), tones.brand,
         QStringLiteral("F2"), {}},
        {PosGlyphs::envelope(), CheckoutTexts::emailReceipt(), CheckoutTexts::sendDigitalCopy(), tones.warning,
         QStringLiteral("F3"), {}},
        {PosGlyphs::chatPhone(), CheckoutTexts::whatsappReceipt(), CheckoutTexts::sendDigitalCopy(),
         ToneColors{QColor(0xFF2AA215), QColor::fromRgba(0x1A2AA215)}, QStringLiteral("F4"), {}},
    };
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    for (size_t i = 0; i < actions.size(); ++i) {
        const Action& action = actions[i];
        auto* tile = new AppIconActionTile({.icon = action.glyph,
                                            .title = textIn(this, action.title),
                                            .subtitle = textIn(this, action.subtitle),
                                            .onTap = action.run,
                                            .tone = action.tone,
                                            .layout = compact ? AppIconActionLayout::stacked : AppIconActionLayout::row,
                                            .trailing = compact ? nullptr : new AppIconActionShortcut(action.key),
                                            .enabled = bool(action.run)},
                                           content);
        tile->setObjectName(QStringLiteral("successAction") + action.key);
        tile->setOncePerTurn(true);
        m_actions << tile;
        // Compact fills two columns, so tiles 0 to 3 land at (0,0), (0,1), (1,0) and (1,1);
        // otherwise tile i takes row i of a single column.
        if (compact) {
            grid->addWidget(tile, int(i / 2), int(i % 2));
        } else {
            grid->addWidget(tile, int(i), 0);
        }
    }
    column->addLayout(grid);
    column->addStretch(1);
    scroll->setWidget(content);
    // Takes all the free height, so the button added below stays in view while the content
    // scrolls.
    root->addWidget(scroll, 1);

    auto* button = new AppActionButton({.label = textIn(this, CheckoutTexts::newOrder()),
                                        .icon = PosGlyphs::plus(),
                                        .onTap = [this] { newOrder(); },
                                        .primary = true,
                                        .style = AppButtonStyles::primaryOf()},
                                       this);
    button->setObjectName(QStringLiteral("newOrder"));
    button->setFixedHeight(compact ? 52 : 60);
    button->setOncePerTurn(true);
    m_newOrder = button;
    root->addWidget(button);
}

// Runs at each show, also after the pane was hidden, so m_started limits the work to the first.
// The flag is set before the call is queued; a second show in between therefore queues nothing. If
// the pane is destroyed first, Qt drops the queued call.
void PaymentSuccessPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started) {
        return;
    }
    m_started = true;
    // After the first frame: the focus, then the receipt by itself.
    QMetaObject::invokeMethod(this, &PaymentSuccessPane::afterFirstFrame, Qt::QueuedConnection);
}

// A missing receiptPrinterEnabled counts as no printer. If the printer is off when the pane opens,
// the reference is used up all the same: a later pane for that sale will not print by itself,
// though F1 still does.
void PaymentSuccessPane::afterFirstFrame()
{
    setFocus(Qt::OtherFocusReason);
    const bool enabled = m_services.receiptPrinterEnabled && m_services.receiptPrinterEnabled();
    const QString reference = m_args.receipt ? m_args.receipt->reference : QString();
    // Remembered whether or not it prints: one automatic print per sale.
    const bool isNew = takeForAutoPrint(reference);
    if (enabled && !m_args.receiptPdf.isEmpty() && isNew) {
        printReceipt();
    }
}

// Shared by the tile, F1 and the automatic print. It needs a receipt and a print function,
// otherwise it does nothing; whether a PDF is at hand is tested only on the automatic path.
void PaymentSuccessPane::printReceipt()
{
    if (!m_services.printReceipt || !m_args.receipt) {
        return;
    }
    // Counts prints started, not finished: it rises before the task runs and is not lowered if
    // that fails.
    ++m_printsStarted;
    fireAndForget(m_services.printReceipt(this, m_args.receiptPdf, *m_args.receipt));
}

// m_leaving is never cleared, so one pane sends at most one RemoveTab however often the button is
// pressed. Without an orders holder the flag stays unset.
void PaymentSuccessPane::newOrder()
{
    if (m_leaving || !m_services.orders) {
        return;
    }
    m_leaving = true;
    m_services.orders->add(PosOrdersEvents::RemoveTab{m_args.tabId, true});
}

void PaymentSuccessPane::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Relies on Qt numbering F1 to F4 in sequence.
    if (event->isAutoRepeat() && key >= Qt::Key_F1 && key <= Qt::Key_F4) {
        // Only the press counts: a held key prints once.
        QWidget::keyPressEvent(event);
        return;
    }
    switch (key) {
    case Qt::Key_F1:
        printReceipt();
        event->accept();
        return;
    // Accepted although nothing runs, so the keys do not travel on to a parent widget that might
    // act on them.
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace zarvo
