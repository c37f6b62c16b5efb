/*
 * Shows a sale left open by an earlier run and offers one button that hands control to a coroutine
 * supplied by the caller. The holder's value drives the wording: its changed signal rebuilds the
 * status line, the value rows and the footnote, while the animation and the button stay in place.
 * Pressing the button awaits the resume coroutine and then closes the modal route, after success
 * and failure alike, and that close lets the awaiting show() finish. The two wording functions are
 * static and read the value alone, so they need no widget.
 */
#include "features/till/view/interrupted_sale_modal.h"

#include "core/helpers/async.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "features/till/view/checkout_texts.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_colors.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/scopes.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_lottie.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/panel_box.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zarvo {

namespace {

} // namespace

BilingualText InterruptedSaleBody::statusLine(const InterruptedSaleHolder::Value& value)
{
    // The running check is tested first, so counts and amounts that may still change are not
    // worded as final.
    if (value.checking) {
        return CheckoutTexts::checkingTerminal();
    }
    const InterruptedSale& sale = value.sale;
    // With nothing approved, the unanswered count decides: 0 approved and 0 unanswered reads as a
    // confirmed "no charge", 0 approved and 1 unanswered as "not confirmed".
    if (sale.approvedCount == 0) {
        return sale.unansweredCount == 0 ? CheckoutTexts::terminalConfirmsNoCharge() : CheckoutTexts::terminalNotConfirmed();
    }
    // Both amounts are tested before either is worded alone: 50 by card and 20 otherwise names
    // both, 0 and 20 gives the cash line. The card wording is the fallback after these tests.
    const bool card = sale.chargedByCard > Halalas();
    const bool cash = sale.chargedOther > Halalas();
    if (card && cash) {
        return CheckoutTexts::chargedCardAndCash(sale.chargedByCard, sale.chargedOther);
    }
    if (cash) {
        return CheckoutTexts::cashAlreadyTaken(sale.chargedOther);
    }
    return CheckoutTexts::cardAlreadyCharged(sale.chargedByCard);
}

BilingualText InterruptedSaleBody::footnote(const InterruptedSaleHolder::Value& value)
{
    // The "nothing charged" note needs a finished check with both counts at 0. One unanswered
    // tender is enough to keep the other note, since its outcome is still open.
    if (value.checking || value.sale.approvedCount > 0 || value.sale.unansweredCount > 0) {
        return CheckoutTexts::resumeFinishes();
    }
    return CheckoutTexts::nothingCharged();
}

InterruptedSaleBody::InterruptedSaleBody(InterruptedSaleHolder* holder, Resume resume, QWidget* parent)
    : QWidget(parent), m_holder(holder), m_resume_(std::move(resume))
{
    setObjectName(QStringLiteral("interruptedSale"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const ColorScheme scheme = colorScheme(this);
    // The animation plays while the till asks the terminal.
    column->addWidget(new AppLottie({.asset = QStringLiteral("assets/icons/motif/clipboard_time.json"),
                                     .size = 120,
                                     .play = LottiePlay::loop,
                                     .themed = true,
                                     .primary = scheme.outline,
                                     .secondary = scheme.primary},
                                    this),
                      0, Qt::AlignHCenter);
    // The parts that depend on the sale live in their own widget, so rebuild() can empty it
    // without touching the animation above or the button below.
    m_content = new QWidget(this);
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_content);
    auto* button = new AppActionButton({.label = textIn(this, CheckoutTexts::resumeSale()),
                                        .onTap = [this] { fireAndForget(run()); },
                                        .primary = true,
                                        .style = AppButtonStyles::primaryOf()},
                                       this);
    button->setObjectName(QStringLiteral("resumeSale"));
    button->setOncePerTurn(true);
    m_resume = button;
    column->addWidget(button);
    // The holder may be null. The body then has nothing to follow and shows a default value, whose
    // checking flag is true.
    if (m_holder) {
        connect(m_holder, &InterruptedSaleHolder::changed, this, &InterruptedSaleBody::rebuild);
    }
    // Stored before the watcher is set up, so its callback can tell a real language change from
    // other scope changes and skip the rebuild for those.
    m_arabic = isAr(this);
    rebuild();
    // A language change while the sale is shown words it again.
    watchScopes(this, [this](int) {
        if (isAr(this) != m_arabic) {
            m_arabic = isAr(this);
            m_resume->setLabel(textIn(this, CheckoutTexts::resumeSale()));
            rebuild();
        }
    });
}

// Reads the label made by the latest rebuild. The QPointer turns null if that label is deleted,
// which gives an empty string.
QString InterruptedSaleBody::statusText() const { return m_status ? m_status->fullText() : QString(); }

QString InterruptedSaleBody::footnoteText() const { return m_footnote ? m_footnote->fullText() : QString(); }

void InterruptedSaleBody::rebuild()
{
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());
    // takeAt() hands the layout item to the caller, so it is deleted here. Its widget is hidden at
    // once because deleteLater() leaves it alive until the event loop runs, and it would otherwise
    // show beside its replacement. Spacing items have no widget.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    const InterruptedSaleHolder::Value value = m_holder ? m_holder->value() : InterruptedSaleHolder::Value{};
    m_status = new KitLabel(textIn(this, statusLine(value)), TextRole::titleMedium, {}, m_content);
    m_status->setObjectName(QStringLiteral("interruptedStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    column->addWidget(m_status);
    column->addSpacing(12);

    auto* card = new PanelBox(12, [](const QWidget* w) { return colorScheme(w).surfaceContainerLowOr(); },
                              [](const QWidget* w) { return withAlpha(colorScheme(w).outlineVariant, 0.5); }, m_content);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(16, 12, 16, 12);
    rows->setSpacing(8);
    // The text copy is refilled together with the labels; without the clear, rows() would repeat
    // the lines of earlier rebuilds.
    m_rows.clear();
    const auto addRow = [&](const BilingualText& label, const QString& text, bool danger) {
        auto* row = new QHBoxLayout;
        auto* name = new KitLabel(textIn(this, label), TextRole::labelLarge, {}, card);
        name->setWeight(700);
        row->addWidget(name);
        row->addStretch(1);
        // Ids and amounts read left to right in Arabic too.
        auto* shown = new KitLabel(QString(QChar(0x2066)) + text + QChar(0x2069), TextRole::bodyMedium,
                                   [danger](const QWidget* w) {
                                       return danger ? colors(w).tones.danger.foreground : colorScheme(w).onSurface;
                                   },
                                   card);
        row->addWidget(shown);
        rows->addLayout(row);
        // The copy leaves out the invisible direction marks that the label carries, so rows()
        // returns plain text.
        m_rows << textIn(this, label) + QStringLiteral(": ") + text;
    };
    const InterruptedSale& sale = value.sale;
    // The draft's own number, which tells one interrupted sale from another.
    addRow(CheckoutTexts::orderId(), QString::number(sale.orderId), false);
    addRow(CheckoutTexts::saleTotal(), sale.orderTotal.text(), false);
    // An amount of zero gets no row, so the card holds between two and four rows.
    if (sale.chargedByCard > Halalas()) {
        addRow(CheckoutTexts::card(), sale.chargedByCard.text(), true);
    }
    if (sale.chargedOther > Halalas()) {
        addRow(CheckoutTexts::cashShort(), sale.chargedOther.text(), true);
    }
    column->addWidget(card);
    column->addSpacing(8);
    m_footnote = new KitLabel(textIn(this, footnote(value)), TextRole::bodySmall,
                              [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, m_content);
    m_footnote->setObjectName(QStringLiteral("interruptedFootnote"));
    m_footnote->setAlignment(Qt::AlignCenter);
    m_footnote->setWordWrap(true);
    column->addWidget(m_footnote);
}

QCoro::Task<void> InterruptedSaleBody::run()
{
    // The flag is set before the first suspension, so a second press while the resume is awaited
    // returns here.
    if (m_busy || !m_resume_) {
        co_return;
    }
    m_busy = true;
    m_resume->setLoading(true);
    // The overlay is looked up now: the modal may be gone when the flash shows.
    QPointer<QWidget> overlay = AppFlash::rootOverlayOf(this);
    // The coroutine frame keeps its own copy, so the callable and whatever it captured live
    // through the await.
    const Resume resume = m_resume_;
    bool failed = false;
    try {
        co_await guardedBy(this, resume());
    } catch (const std::exception& error) {
        // Nothing is lost: the draft stays on disk and comes back next start.
        logger().error(QStringLiteral("[Interrupted] resuming the sale failed: ") + QString::fromUtf8(error.what()),
                       LoggedError::current());
        failed = true;
    }
    // Worded before the route closes and through the overlay, which stands outside this body. An
    // overlay that is gone gives an empty title, and the flash below is skipped.
    const QString title = overlay ? textIn(overlay, CheckoutTexts::saleNotResumed()) : QString();
    ModalRoute* route = ModalRoute::of(this);
    if (route) {
        route->close();
    }
    if (failed && overlay) {
        AppFlash::showOn(overlay, {.status = AppFlashStatus::error, .title = title});
    }
}

QCoro::Task<void> InterruptedSaleModal::show(QWidget* context, InterruptedSaleHolder* holder, InterruptedSaleBody::Resume resume)
{
    auto* body = new InterruptedSaleBody(holder, std::move(resume));
    PageColorScope::install(body);
    AdaptiveModalOptions options;
    const BilingualText title = CheckoutTexts::interruptedSale();
    options.setTitle(title.en, title.ar);
    options.titleHighlightWords = 2;
    options.desktop = ModalShape::dialog;
    const QWidget* window = context ? context->window() : nullptr;
    // A window of 1024 pixels counts as expanded and one of 800 does not; without a context the
    // expanded form is assumed.
    options.expanded = window ? window->width() >= 920 : true;
    // With barrier, handle and close button turned off, the close comes from run(), after the
    // resume has ended.
    options.barrierDismissible = false;
    options.showDragHandle = false;
    options.showCloseButton = false;
    options.maxWidth = 480;
    co_await AppModal::adaptive(context, body, options);
}

} // namespace zarvo
