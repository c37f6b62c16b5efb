/*
 * Draws the return flow as four steps (find, items, refund, done) over a PosReturnBloc, which
 * holds the state. Taps and typing become events for the bloc; its stateChanged signal brings the
 * new state to onState, which compares it with the copy in m_shown and renews as little of the
 * window as it can. The builders read m_shown and m_step, so both must be current before a
 * rebuild. Nothing is built until the widget is shown or resized, since the texts and layout
 * depend on its window. showReturn creates the bloc and flow, awaits the modal and then closes the
 * bloc.
 */
#include "features/till_returns/view/return_flow.h"

#include "core/helpers/async.h"
#include "core/helpers/outside_text.h"
#include "features/till_returns/domain/find_returnable_sale_use_case.h"
#include "features/till_returns/view/credit_note_details.h"
#include "features/till/domain/zatca_refusal_message.h"
#include "ui/common/layout_helpers.h"
#include "ui/common/localized_text_model.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/layout/app_colors.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/buttons/app_button_styles.h"
#include "ui/widgets/glyph_badge.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/modal_busy_lock.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/money_glyphs.h"
#include "ui/widgets/panel_box.h"
#include "ui/widgets/scanner/scanner_icons.h"
#include "ui/widgets/stepper/app_stepper.h"
#include "ui/widgets/zarvo_banner.h"
#include "ui/common/text_helpers.h"

#include <QGridLayout>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zarvo {

namespace returnEv = PosReturnEvents;

namespace {

// Returned as a function, not a colour, so the scheme is read from the widget that asks.
KitLabel::ColorOf muted()
{
    return [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); };
}

KitLabel::ColorOf primaryColor()
{
    return [](const QWidget* w) { return colorScheme(w).primary; };
}

// `info` leaves the switch and shares the final return, which also covers a value outside the
// listed cases.
ToneColors toneOf(const QWidget* w, ReturnTone tone)
{
    const AppStatusTones& tones = colors(w).tones;
    switch (tone) {
    case ReturnTone::success:
        return tones.success;
    case ReturnTone::danger:
        return tones.danger;
    case ReturnTone::warning:
        return tones.warning;
    case ReturnTone::info:
        break;
    }
    return tones.info;
}

// Wrapping is on by default here; callers that need a single line turn it off on the label they
// get back. A weight of 0 keeps the role's own weight.
KitLabel* label(const QString& text, TextRole role, QWidget* parent, KitLabel::ColorOf color = {}, int weight = 0)
{
    auto* made = new KitLabel(text, role, std::move(color), parent);
    if (weight > 0) {
        made->setWeight(weight);
    }
    made->setWordWrap(true);
    return made;
}

// A number that reads left to right in both languages.
KitLabel* ltrLabel(const QString& text, TextRole role, QWidget* parent, KitLabel::ColorOf color = {}, int weight = 0)
{
    // Isolated, it reads left to right and still sits at the start of an
    // Arabic line.
    KitLabel* made = label(ltrIsolate(text), role, parent, std::move(color), weight);
    // label() has just turned wrapping on; a number broken over two lines would be hard to read.
    made->setWordWrap(false);
    return made;
}

// Money standing alone: the amount, then the riyal glyph at the reading end.
SarPrice* sar(const QWidget* context, Halalas amount, TextRole role, int weight, KitLabel::ColorOf color = {},
              const QString& prefix = QString())
{
    // The price is made without a parent. The caller has to put it in a layout or set its parent,
    // otherwise nothing owns it.
    return new SarPrice({.amount = amount.text(),
                         .style = textTheme(context)[role].withWeight(weight),
                         .prefix = prefix,
                         .colorOf = std::move(color)});
}

// Wraps a page so that it scrolls vertically and follows the width of the viewport. The content
// may come in without a parent; setWidget makes the area its owner.
QScrollArea* scrolling(QWidget* content, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    useKitScrollBars(area);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    // This has to follow setWidget, which turns the content's background fill on. Done earlier, it
    // would be undone, and the content would paint over the surface behind it.
    content->setAutoFillBackground(false);
    return area;
}

// `raised` switches the shadow and the surface together, so a card is either raised with a shadow
// or outlined without one.
AppSectionCard* titledCard(const QString& title, QWidget* body, bool raised, QWidget* trailing = nullptr,
                           std::optional<int> count = std::nullopt)
{
    return AppSectionCard::titled({.title = title,
                                   .body = body,
                                   .count = count,
                                   .trailing = trailing,
                                   .collapsible = false,
                                   .showHeaderDivider = false,
                                   .shadow = raised,
                                   .surface = raised ? AppSectionSurface::raised : AppSectionSurface::outlined});
}

// The notices share one object name, so a search by that name can match several when more than one
// is shown.
ZarvoBanner* banner(const QString& text, ZarvoBannerTone tone, QWidget* parent)
{
    auto* made = new ZarvoBanner({.message = text, .tone = tone}, parent);
    made->setObjectName(QStringLiteral("returnNotice"));
    return made;
}

QString quantityText(double quantity)
{
    return quantity == std::floor(quantity) ? QString::number(qint64(quantity)) : QString::number(quantity, 'g', 6);
}

// A line's description as sold: plain text or names by language.
QString lineName(const QWidget* context, const QString& stored)
{
    return storedNameIn(stored, locale(context));
}

} // namespace

// Derives the step from the state, so the two cannot drift apart. A finished return wins over the
// rest. An invoice that may not be returned keeps the flow on the find step, where
// refreshFindStatus explains the refusal. A returnable invoice opens the items step, or the refund
// step once `reviewing` is set.
ReturnStep returnStepOf(const PosReturnState& state)
{
    if (state.done()) {
        return ReturnStep::done;
    }
    if (const ReturnableInvoice* invoice = state.invoice(); invoice && !returnRefusal(*invoice)) {
        return state.reviewing ? ReturnStep::refund : ReturnStep::items;
    }
    return ReturnStep::find;
}

// An empty wording function is replaced by one that uses a default RenewalView, so buildNotices
// can call m_refusalWording without checking it. m_shown is filled from m_bloc, and members are
// initialised in the order they are declared, so m_bloc must be declared first.
ReturnFlow::ReturnFlow(std::shared_ptr<PosReturnBloc> bloc, RefusalWording refusalWording, QWidget* parent)
    : QWidget(parent), m_bloc(std::move(bloc)),
      m_refusalWording(refusalWording ? std::move(refusalWording) : RefusalWording([](const ZatcaRefused& refusal) {
          return zatcaRefusalMessage(refusal, RenewalView{}, &localizedDeviceDate);
      })),
      m_shown(m_bloc->state())
{
    setObjectName(QStringLiteral("returnFlow"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_step = returnStepOf(m_shown);
    // Not closed while the credit note is signed and stored: the cashier
    // always sees the done step and its refund instruction.
    m_lock = ModalBusyLock::install(this, m_shown.submitting);
    // Connected with this widget as the receiver, so Qt drops the connection when the widget is
    // destroyed, even if the bloc lives on.
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &ReturnFlow::onState);
    // Scope changes that arrive before the first build are ignored, because that build reads the
    // language and size tier for itself.
    watchScopes(this, [this](int) {
        if (m_built) {
            followLayoutTier();
        }
    });
}

// Being shown and being resized both lead to followLayoutTier, and whichever comes first makes the
// first build. Later calls return early unless the language or size tier has changed, so dragging
// the window's edge within one tier rebuilds nothing.
void ReturnFlow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followLayoutTier();
}

void ReturnFlow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followLayoutTier();
}

void ReturnFlow::followLayoutTier()
{
    // Built once it is in its window, and again when the window's language
    // or size tier changes: the texts take the window's language and the
    // layout its size. What is typed in the search stays.
    const bool compact = isCompactLayout(this);
    const bool arabic = isAr(this);
    if (m_built && compact == m_compact && arabic == m_arabic) {
        return;
    }
    // Both values are read before the rebuild changes them: m_built is about to become true, and
    // rebuildStep replaces the search field.
    const bool rebuilt = m_built;
    const QString typed = m_search ? m_search->text() : QString();
    m_built = true;
    m_compact = compact;
    m_arabic = arabic;
    // The step comes first, then the bar. rebuildStep puts its widgets at positions 0 and 1 of the
    // column, and rebuildBar appends the bar after them.
    rebuildStep();
    rebuildBar();
    // buildFind fills the field with the last searched query, so text typed but not yet searched
    // would be lost on a language or tier change. On the first build there is nothing to put back,
    // and the query stays.
    if (rebuilt && m_search && m_step == ReturnStep::find) {
        m_search->setText(typed);
    }
}

QString ReturnFlow::tr2(const BilingualText& text) const { return textIn(this, text); }

// Does nothing when the flow is not inside a modal route.
void ReturnFlow::closeModal()
{
    if (ModalRoute* route = ModalRoute::of(this)) {
        route->close();
    }
}

// Handles a new state by choosing the smallest redraw that covers the change. The previous state
// is copied first, because m_shown is overwritten on the next line and the comparisons below,
// including those in refreshLines, need both.
void ReturnFlow::onState()
{
    const PosReturnState before = m_shown;
    m_shown = m_bloc->state();
    // Set ahead of the m_built check, so the modal lock follows a submission even when no widgets
    // have been made yet.
    m_lock->setBusy(m_shown.submitting);
    // With nothing built there is nothing to redraw. The step is still kept current, so the first
    // build starts on the right one.
    if (!m_built) {
        m_step = returnStepOf(m_shown);
        return;
    }
    const PosReturnState& now = m_shown;
    // Compared with the previous state so that one print result flashes once. Without the
    // comparison, a later change such as a quantity tap would show the same message again.
    if (now.notePrinted && now.notePrinted != before.notePrinted) {
        const bool ok = now.notePrinted->printed;
        AppFlash::show(this, {.status = ok ? AppFlashStatus::success : AppFlashStatus::warning,
                              .title = tr2(ok ? ReturnTexts::notePrinted() : ReturnTexts::noteNotPrinted())});
    }
    const ReturnStep step = returnStepOf(now);
    const bool saleChanged = !(now.lookup == before.lookup);
    // A new step means a new body. Past the find step, a changed lookup also forces one, since the
    // cards were drawn from the earlier sale. On the find step a changed lookup goes to the switch
    // below, which renews the status area and leaves the search field and its text alone.
    if (step != m_step || (step != ReturnStep::find && saleChanged)) {
        m_step = step;
        rebuildStep();
    } else {
        switch (step) {
        case ReturnStep::find:
            if (saleChanged || now.searchedBy != before.searchedBy) {
                refreshFindStatus();
            }
            break;
        case ReturnStep::items:
            // The earlier notes' Print buttons depend on storedNotes and notePrinting, so a change
            // in either rebuilds the step. A change in quantities alone is first tried in place,
            // and the step is rebuilt if refreshLines reports that it could not.
            if (now.storedNotes != before.storedNotes || now.notePrinting != before.notePrinting) {
                rebuildStep();
            } else if (now.quantities != before.quantities && !refreshLines(before)) {
                rebuildStep();
            }
            break;
        case ReturnStep::refund:
            // The reason card is renewed only when the kind of reason changes. Typing a free
            // reason sends an event on each edit, and replacing the card then would take the field
            // away from the cashier in the middle of a word.
            rebuildRefundParts(now.reasonKind != before.reasonKind);
            break;
        case ReturnStep::done:
            rebuildStep();
            break;
        }
    }
    // The bar is made again for each state change that reaches this point, because its total,
    // hint, enabled buttons and loading marks all come from the state.
    rebuildBar();
}

// Replaces the step bar and the body for m_step. The old widgets are hidden now and deleted later,
// since the rebuild can be started by a tap on a button inside them. Until they are gone they stay
// in the column after the new ones but, being hidden, take no room.
void ReturnFlow::rebuildStep()
{
    ++m_stepsBuilt;
    if (m_stepBar) {
        m_stepBar->hide();
        m_stepBar->deleteLater();
    }
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_stepBar = buildStepBar();
    m_column->insertWidget(0, m_stepBar);
    switch (m_step) {
    case ReturnStep::find:
        m_body = buildFind();
        break;
    case ReturnStep::items:
        m_body = buildItems();
        break;
    case ReturnStep::refund:
        m_body = buildRefund();
        break;
    case ReturnStep::done:
        m_body = buildDone();
        break;
    }
    // Position 1 places the body under the step bar, and the stretch gives it the height that the
    // two bars leave over.
    m_column->insertWidget(1, m_body, 1);
}

QWidget* ReturnFlow::buildStepBar()
{
    auto* band = new PanelBox(0, [](const QWidget* w) { return colorScheme(w).surfaceContainerLowOr(); },
                              [](const QWidget* w) { return colors(w).separatorSubtle; }, this);
    band->setObjectName(QStringLiteral("returnStepBar"));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(16, 10, 16, 10);
    // `steps` and `icons` are paired by index and must keep the same length and order. The
    // stepper's current index is also looked up in `steps`: on the refund step it is 2.
    const QList<ReturnStep> steps = {ReturnStep::find, ReturnStep::items, ReturnStep::refund, ReturnStep::done};
    const QList<StrokeIcon> icons = {AppGlyphs::search(), AppGlyphs::box(), MoneyGlyphs::banknotes(), AppGlyphs::checkCircle()};
    QList<AppStepItem> items;
    for (int i = 0; i < steps.size(); ++i) {
        // A horizontal stepper writes the caption under its node.
        const QString name = tr2(ReturnTexts::step(steps[i]));
        items.append({.icon = icons[i], .label = name, .caption = name});
    }
    auto* stepper = new AppStepper({.steps = items,
                                    .currentIndex = int(steps.indexOf(m_step)),
                                    .allDone = m_step == ReturnStep::done,
                                    .nodeSize = 28},
                                   band);
    row->addWidget(stepper, 1);
    const ReturnableSale* sale = m_shown.sale();
    // The chip with the sale's number needs a wide window and a loaded sale, and is left off the
    // find step. Its button sends Restarted to the bloc.
    if (!m_compact && sale && m_step != ReturnStep::find) {
        auto* chipBody = new QWidget;
        auto* chipRow = new QHBoxLayout(chipBody);
        chipRow->setContentsMargins(0, 0, 0, 0);
        chipRow->setSpacing(6);
        chipRow->addWidget(ltrLabel(sale->displayNumber(), TextRole::labelLarge, chipBody, {}, 700));
        auto* change = AppActionButton::icon({.label = tr2(ReturnTexts::changeOrder()),
                                              .icon = BarGlyphs::back(),
                                              .onTap = [this] { m_bloc->add(returnEv::Restarted{}); },
                                              .primary = false},
                                             chipBody);
        change->setObjectName(QStringLiteral("returnChangeOrder"));
        change->setToolTip(tr2(ReturnTexts::changeOrder()));
        chipRow->addWidget(change);
        auto* chip = new AppChip({.label = chipBody, .borderRadius = 999}, band);
        chip->setObjectName(QStringLiteral("returnSaleChip"));
        row->addWidget(chip, 0, Qt::AlignVCenter);
    }
    return band;
}

// ---- find ----

QWidget* ReturnFlow::buildFind()
{
    // Builds the search page: the field, the Find button and the status area below them, with the
    // receipt hint beside them on a wide window. Pressing Enter and tapping Find send the same
    // Searched event, so both take the same path.
    auto* page = new QWidget(this);
    auto* outer = new QHBoxLayout(page);
    const int margin = m_compact ? 16 : 26;
    outer->setContentsMargins(margin, margin, margin, margin);
    outer->setSpacing(24);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(label(tr2(ReturnTexts::step(ReturnStep::find)), TextRole::titleLarge, content, {}, 500));
    column->addWidget(label(tr2(ReturnTexts::findLead()), TextRole::bodyMedium, content, muted()));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // The field starts with the query held in the state, so it is still filled in when the step is
    // built again.
    m_search = AppInput::search({.semanticLabel = tr2(ReturnTexts::findLabel()),
                                 .hint = tr2(ReturnTexts::findHint()),
                                 .onSubmitted = [this](const QString& text) { m_bloc->add(returnEv::Searched{text}); },
                                 .autofocus = true,
                                 .showClearButton = true,
                                 .ltrValue = true,
                                 .initialText = m_shown.query},
                                content);
    m_search->setObjectName(QStringLiteral("returnSearch"));
    row->addWidget(m_search, 1);
    // The button reads the field when it is tapped, not when it is built. refreshFindStatus later
    // switches its loading mark, so the button itself need not be replaced during a lookup.
    m_find = new AppActionButton({.label = tr2(ReturnTexts::find()),
                                  .onTap = [this] { m_bloc->add(returnEv::Searched{m_search ? m_search->text() : QString()}); },
                                  .primary = true,
                                  .style = AppButtonStyles::primaryOf(),
                                  .loading = m_shown.lookup.isLoading()},
                                 content);
    m_find->setObjectName(QStringLiteral("returnFind"));
    row->addWidget(m_find);
    column->addLayout(row);
    column->addWidget(label(tr2(ReturnTexts::needsConnection()), TextRole::bodySmall, content, muted()));
    // The status area must have its layout before refreshFindStatus is called below, because that
    // method clears and refills the layout it finds there.
    m_findStatus = new QWidget(content);
    m_findStatus->setObjectName(QStringLiteral("returnFindStatus"));
    auto* status = new QVBoxLayout(m_findStatus);
    status->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_findStatus);
    column->addStretch(1);
    refreshFindStatus();
    outer->addWidget(scrolling(content, page), 1);
    if (!m_compact) {
        outer->addWidget(buildReceiptHint(), 1);
    }
    // The tab order starts from the input's inner editor, the widget that takes the typing, and
    // goes on to Find.
    QWidget::setTabOrder(m_search->editor(), m_find);
    return page;
}

// Shows at most one thing below the search, and the order of the checks decides which: an old QR
// code, a running lookup, a failed lookup, then a sale that may not be returned. A sale that may
// be returned adds nothing, because returnStepOf moves the flow on to the items step.
void ReturnFlow::refreshFindStatus()
{
    if (m_find) {
        m_find->setLoading(m_shown.lookup.isLoading());
    }
    if (!m_findStatus) {
        return;
    }
    QLayout* layout = m_findStatus->layout();
    clearLayout(layout);
    const PosReturnState& s = m_shown;
    // Checked before the lookup, so that what an earlier search left in `lookup` is not shown for
    // an old code.
    if (s.searchedBy == SaleSearchKind::oldQr) {
        layout->addWidget(banner(tr2(ReturnTexts::oldQr()), ZarvoBannerTone::warning, m_findStatus));
        return;
    }
    if (s.lookup.isLoading()) {
        layout->addWidget(AppSkeleton::list(this, {.itemCount = 2}));
        return;
    }
    if (const Failure* failure = s.lookup.failure()) {
        // The same failure is worded differently when the search came from a QR code rather than
        // from typed text.
        const bool afterQr = s.searchedBy == SaleSearchKind::qr;
        layout->addWidget(banner(tr2(ReturnTexts::lookupError(lookupErrorOf(*failure), afterQr)), ZarvoBannerTone::warning,
                                 m_findStatus));
        return;
    }
    if (const ReturnableInvoice* invoice = s.invoice()) {
        if (const std::optional<ReturnRefusal> refused = returnRefusal(*invoice)) {
            layout->addWidget(banner(tr2(ReturnTexts::refusal(*refused)), ZarvoBannerTone::warning, m_findStatus));
        }
    }
}

QWidget* ReturnFlow::buildReceiptHint()
{
    // Draws a sample receipt that shows where to find the number and the code, with two numbered
    // hints below. Paper and ink have fixed colours instead of theme colours, so it looks like
    // paper in a dark theme too.
    auto* panel = new PanelBox(16, [](const QWidget* w) { return colorScheme(w).surfaceContainerLowOr(); }, {}, this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    // A receipt as it is printed: left to right in every language.
    auto* receipt = new PanelBox(10, [](const QWidget*) { return QColor(Qt::white); },
                                 [](const QWidget*) { return QColor(0, 0, 0, 30); }, panel);
    receipt->setLayoutDirection(Qt::LeftToRight);
    receipt->setMaximumWidth(300);
    auto* rows = new QVBoxLayout(receipt);
    rows->setContentsMargins(16, 14, 16, 14);
    rows->setSpacing(6);
    const auto ink = [](const QWidget*) { return QColor(0x1a, 0x1a, 0x1a); };
    // A marked row gets a frame, inner margins and a heavier value; an unmarked one is a plain
    // holder. The English name is used in both languages, to go with the receipt's fixed
    // left-to-right layout.
    const auto addRow = [&](const BilingualText& name, const QString& value, bool marked) {
        QWidget* holder = marked ? static_cast<QWidget*>(new PanelBox(6, [](const QWidget*) { return QColor(Qt::transparent); },
                                                                       primaryColor(), receipt))
                                  : new QWidget(receipt);
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(marked ? 6 : 0, marked ? 4 : 0, marked ? 6 : 0, marked ? 4 : 0);
        line->addWidget(ltrLabel(name.en, TextRole::labelSmall, holder, ink));
        line->addStretch(1);
        line->addWidget(ltrLabel(value, TextRole::labelMedium, holder, ink, marked ? 800 : 500));
        rows->addWidget(holder);
    };
    addRow(ReturnTexts::receiptInvoice(), QStringLiteral("INV-…"), false);
    addRow(ReturnTexts::receiptOrder(), QStringLiteral("20260930-…-000014"), true);
    addRow(ReturnTexts::receiptDate(), QStringLiteral("30/09/2026"), false);
    auto* qr = new PanelBox(8, [](const QWidget*) { return QColor(Qt::white); }, primaryColor(), receipt);
    auto* qrBox = new QHBoxLayout(qr);
    qrBox->setContentsMargins(6, 6, 6, 6);
    qrBox->addWidget(new GlyphBadge(ScannerGlyphs::qrCode(), 44, 40, QColor(0x1a, 0x1a, 0x1a), Qt::white, 4, qr));
    rows->addWidget(qr, 0, Qt::AlignHCenter);
    column->addWidget(receipt, 0, Qt::AlignHCenter);
    // The marked hint has a filled disc with a digit in the contrasting colour; the other has an
    // outlined disc and a digit in the primary colour. `marked` is captured by value because the
    // colour functions can be called after this lambda has returned.
    const auto hint = [&](int number, const BilingualText& text, bool marked) {
        auto* line = new QHBoxLayout;
        line->setSpacing(10);
        auto* disc = new PanelBox(13, [marked](const QWidget* w) {
            return marked ? colorScheme(w).primary : QColor(Qt::transparent);
        }, primaryColor(), panel);
        disc->setFixedSize(26, 26);
        auto* inDisc = new QHBoxLayout(disc);
        inDisc->setContentsMargins(0, 0, 0, 0);
        KitLabel* digit = ltrLabel(QString::number(number), TextRole::labelMedium, disc, [marked](const QWidget* w) {
            return marked ? colorScheme(w).onPrimary : colorScheme(w).primary;
        }, 700);
        digit->setAlignment(Qt::AlignCenter);
        inDisc->addWidget(digit);
        line->addWidget(disc);
        line->addWidget(label(tr2(text), TextRole::bodyMedium, panel), 1);
        column->addLayout(line);
    };
    hint(1, ReturnTexts::scanHint(), true);
    hint(2, ReturnTexts::typeHint(), false);
    column->addStretch(1);
    return panel;
}

// ---- items ----

QWidget* ReturnFlow::buildItems()
{
    // Stacks the sale's facts, its earlier credit notes if there are some, and the lines to
    // return. Without a sale the page is left empty rather than reading through a null pointer.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    const int margin = m_compact ? 16 : 26;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(12);
    if (const ReturnableSale* sale = m_shown.sale()) {
        column->addWidget(buildSaleBand(*sale));
        if (!sale->earlierCreditNotes.empty()) {
            column->addWidget(buildEarlier(*sale));
        }
        column->addWidget(buildLines());
    }
    column->addStretch(1);
    return scrolling(content, this);
}

QWidget* ReturnFlow::buildSaleBand(const ReturnableSale& sale)
{
    auto* card = new PanelBox(14, [](const QWidget* w) { return colorScheme(w).surface; },
                              [](const QWidget* w) { return colors(w).separator; });
    card->setObjectName(QStringLiteral("returnSaleBand"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new GlyphBadge(MoneyGlyphs::receipt(), 36, 20, colorScheme(this).primary,
                                     withAlpha(colorScheme(this).primary, 0.12), 10, card));
    header->addWidget(ltrLabel(sale.displayNumber(), TextRole::titleMedium, card, {}, 700));
    // The chips and the date follow the number, or go under it on a compact window.
    auto* chips = m_compact ? new QHBoxLayout : header;
    chips->setSpacing(8);
    // soldHere has three states: true and false choose the wording and tone, and an unset value
    // shows no chip.
    if (sale.soldHere) {
        chips->addWidget(AppPill::tone({.label = tr2(*sale.soldHere ? ReturnTexts::thisTill() : ReturnTexts::anotherTill()),
                                         .tone = *sale.soldHere ? AppPillTone::success : AppPillTone::info,
                                         .size = AppPillSize::md,
                                         .uppercase = false},
                                        card));
    }
    if (!sale.earlierCreditNotes.empty()) {
        chips->addWidget(AppPill::tone({.label = tr2(ReturnTexts::earlierCount(qint64(sale.earlierCreditNotes.size()))),
                                         .tone = AppPillTone::warning,
                                         .size = AppPillSize::sm,
                                         .uppercase = false},
                                        card));
    }
    // On a wide window this stretch goes in after the chips and before the date, which pushes the
    // date to the far end of the row. Moving it below the date would leave the date next to the
    // chips.
    if (!m_compact) {
        header->addStretch(1);
    }
    if (sale.createdAt) {
        KitLabel* when = label(localizedDateTime(this, *sale.createdAt), TextRole::bodySmall, card, muted());
        when->setWordWrap(false);
        chips->addWidget(when);
    }
    column->addLayout(header);
    // The separate chip row is added after the header so that it sits beneath it. On a wide window
    // it must not be added, because it is the header, which the column already has.
    if (m_compact) {
        header->addStretch(1);
        chips->addStretch(1);
        column->addLayout(chips);
    }
    // The three facts.
    QString paidBy;
    // A single payment is named without its amount, since the total above the caption already says
    // it. Several are listed with their amounts, as in "name amount · name amount". No payment
    // leaves the text empty, and the caption is then not drawn.
    if (sale.payments.size() == 1) {
        paidBy = tr2(ReturnTexts::payment(sale.payments.front()));
    } else if (sale.payments.size() > 1) {
        QStringList parts;
        for (const SalePayment& payment : sale.payments) {
            // The payment's name keeps its own order ("mada •••• 4242") in an Arabic line.
            parts << isolated(tr2(ReturnTexts::payment(payment))) + u' ' + moneyInText(this, payment.amount);
        }
        paidBy = parts.join(QStringLiteral(" · "));
    }
    // The rows below fill this struct by position, so a new field belongs at the end, with a
    // default; inserted in the middle it would shift the values after it.
    struct Fact {
        BilingualText name;
        QString value;
        QString caption;
        std::optional<ReturnTone> tone;
        bool ltr = false;
        QString objectName;
        std::optional<Halalas> money{};
        // A phone number under the value: left to right, at the reading start.
        bool captionLtr = false;
    };
    const ReturnableInvoice& invoice = sale.invoice;
    const std::optional<BilingualText> zatca = ReturnTexts::zatcaLabel(invoice.zatcaStatus);
    // When the total is known, `money` carries it and the cell shows a price; the dash in `value`
    // is then not used. When it is unknown, `money` is empty and the dash is shown as text.
    const std::vector<Fact> facts = {
        {ReturnTexts::paid(), sale.total ? sale.total->text() : QStringLiteral("—"), paidBy, std::nullopt, false,
         QStringLiteral("returnFactPaid"), sale.total},
        {ReturnTexts::invoiceNumber(), invoice.invoiceNumber, zatca ? tr2(*zatca) : QString(),
         ReturnTexts::zatcaTone(invoice.zatcaStatus), true, QStringLiteral("returnFactInvoice")},
        {ReturnTexts::customer(), sale.customerName.value_or(tr2(ReturnTexts::walkIn())), phoneText(sale.customerPhone),
         std::nullopt, false, QStringLiteral("returnFactCustomer"), std::nullopt, true},
    };
    QBoxLayout* cells = m_compact ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
    cells->setSpacing(12);
    // Cells are told apart by their own object names. The "value" and "caption" names repeat from
    // cell to cell, so a lookup has to start from the cell.
    for (const Fact& fact : facts) {
        auto* cell = new QWidget(card);
        cell->setObjectName(fact.objectName);
        auto* lines = new QVBoxLayout(cell);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        lines->addWidget(label(tr2(fact.name), TextRole::labelSmall, cell, muted()));
        // Money comes first, then a left-to-right number, then ordinary text that may wrap, such
        // as a customer's name.
        QWidget* value = fact.money ? static_cast<QWidget*>(sar(this, *fact.money, TextRole::titleSmall, 700))
                         : fact.ltr ? ltrLabel(fact.value, TextRole::titleSmall, cell, {}, 700)
                                    : label(fact.value, TextRole::titleSmall, cell, {}, 700);
        value->setObjectName(QStringLiteral("value"));
        lines->addWidget(value, 0, Qt::AlignLeading);
        if (!fact.caption.isEmpty()) {
            auto* caption = new QHBoxLayout;
            caption->setSpacing(6);
            // The dot is the caption's coloured mark. It is drawn within the caption row, so a
            // tone without a caption shows nothing.
            if (fact.tone) {
                const QColor dot = toneOf(this, *fact.tone).foreground;
                caption->addWidget(new GlyphBadge(StrokeIcon{}, 8, 0, dot, dot, 4, cell));
            }
            KitLabel* text = fact.captionLtr ? ltrLabel(fact.caption, TextRole::bodySmall, cell, muted())
                                             : label(fact.caption, TextRole::bodySmall, cell, muted());
            text->setObjectName(QStringLiteral("caption"));
            if (fact.captionLtr) {
                // As wide as the number, so it stands at the start side.
                caption->addWidget(text, 0, Qt::AlignLeading);
                caption->addStretch(1);
            } else {
                caption->addWidget(text, 1);
            }
            lines->addLayout(caption);
        }
        cells->addWidget(cell, 1);
    }
    column->addLayout(cells);
    return card;
}

QWidget* ReturnFlow::buildEarlier(const ReturnableSale& sale)
{
    // Lists the earlier credit notes with status, date and total. What a row offers depends on the
    // till: Print needs a receipt in storedNotes, while the details can be opened for each note.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const std::shared_ptr<PosReturnBloc> bloc = m_bloc;
    for (const EarlierCreditNote& note : sale.earlierCreditNotes) {
        auto* rowWidget = new QWidget(body);
        auto* row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(10);
        row->addWidget(new GlyphBadge(BarGlyphs::back(), 32, 18, colors(this).tones.warning.foreground,
                                      colors(this).tones.warning.background, 8, rowWidget));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(ltrLabel(note.number, TextRole::labelLarge, rowWidget, {}, 700));
        if (const std::optional<BilingualText> status = ReturnTexts::zatcaLabel(note.status)) {
            const std::optional<ReturnTone> tone = ReturnTexts::zatcaTone(note.status);
            // `tone` is captured by value, since the label can ask for its colour after this pass
            // of the loop has ended. A status with a label but no tone falls back to the neutral
            // colour.
            texts->addWidget(label(tr2(*status), TextRole::bodySmall, rowWidget, [tone](const QWidget* w) {
                return tone ? toneOf(w, *tone).foreground : colors(w).tones.neutral.foreground;
            }));
        }
        if (note.issuedAt) {
            texts->addWidget(label(localizedDateTime(this, *note.issuedAt), TextRole::bodySmall, rowWidget, muted()));
        }
        row->addLayout(texts, 1);
        if (note.total) {
            SarPrice* total = sar(this, *note.total, TextRole::labelLarge, 700, {}, QStringLiteral("−"));
            // On a compact window the total goes under the texts, leaving the row's width to the
            // buttons. The minus sign is a prefix, so the amount itself stays as stored.
            if (m_compact) {
                texts->addWidget(total, 0, Qt::AlignLeading);
            } else {
                row->addWidget(total);
            }
        }
        // A note that is not in storedNotes has no receipt here to print from, so it gets no Print
        // button.
        const auto stored = m_shown.storedNotes.find(note.number);
        if (stored != m_shown.storedNotes.end()) {
            const QString number = note.number;
            // While one note prints, the Print button of each row is disabled and the printing
            // note's button shows the loading mark. With notes A and B and A printing, A spins and
            // B cannot be tapped. onState rebuilds the step when notePrinting changes, which
            // brings the buttons back.
            AppActionButton::Args args{.label = tr2(ReturnTexts::print()),
                                       .icon = BarGlyphs::print(),
                                       .onTap = [bloc, number] { bloc->add(returnEv::CreditNoteReprinted{number}); },
                                       .primary = false,
                                       .style = AppButtonStyles::secondaryOf({.compact = true}),
                                       .loading = m_shown.notePrinting == number,
                                       .enabled = !m_shown.notePrinting};
            AppActionButton* print = m_compact ? AppActionButton::icon(std::move(args), rowWidget)
                                               : new AppActionButton(std::move(args), rowWidget);
            print->setAccessibleName(tr2(ReturnTexts::print()));
            print->setObjectName(QStringLiteral("returnPrint-") + number);
            row->addWidget(print);
        }
        // The note's details, with its stored receipt when this till has it.
        auto* open = AppActionButton::icon({.label = tr2(ReturnTexts::creditNote(note.number)),
                                            .icon = AppGlyphs::chevronEnd(),
                                            .onTap = [this, note] {
                                                const auto receipt = m_shown.storedNotes.find(note.number);
                                                fireAndForget(showCreditNote(this, m_bloc, note,
                                                                             receipt != m_shown.storedNotes.end()
                                                                                 ? std::optional(receipt->second)
                                                                                 : std::nullopt));
                                            },
                                            .primary = false},
                                           rowWidget);
        open->setObjectName(QStringLiteral("returnOpen-") + note.number);
        open->setAccessibleName(tr2(ReturnTexts::creditNote(note.number)));
        row->addWidget(open);
        column->addWidget(rowWidget);
    }
    return titledCard(tr2(ReturnTexts::earlierReturns()), body, false, nullptr, int(sale.earlierCreditNotes.size()));
}

// Lays the invoice's lines out in one grid and remembers each row's widgets in m_lineRows, so that
// refreshLines can update them in place. A wide window has five columns: item, sold, left,
// returning and refund. A compact one has three: item, returning and refund, with the units left
// written into the item's small text.
QWidget* ReturnFlow::buildLines()
{
    const ReturnableInvoice* invoice = m_shown.invoice();
    auto* body = new QWidget;
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(0);
    int row = 0;
    const bool wide = !m_compact;
    if (wide) {
        const QList<BilingualText> titles = {ReturnTexts::columnItem(), ReturnTexts::columnSold(), ReturnTexts::columnLeft(),
                                             ReturnTexts::columnReturning(), ReturnTexts::columnRefund()};
        for (int c = 0; c < titles.size(); ++c) {
            KitLabel* title = label(tr2(titles[c]), TextRole::labelSmall, body, muted(), 700);
            title->setAlignment(c == 0 ? Qt::AlignLeading : (c == 4 ? Qt::AlignTrailing : Qt::AlignHCenter));
            grid->addWidget(title, row, c);
        }
        ++row;
    }
    grid->setColumnStretch(0, 1);
    if (wide) {
        grid->setColumnMinimumWidth(1, 72);
        grid->setColumnMinimumWidth(2, 72);
    }
    // The last two columns move with the layout: 3 and 4 on a wide window, 1 and 2 on a compact
    // one. Code below uses these names instead of fixed numbers.
    const int returning = wide ? 3 : 1;
    const int refund = wide ? 4 : 2;
    // The entries point at the previous build's widgets, which are on their way to deletion. Left
    // in place, they could make refreshLines touch rows that are no longer shown.
    m_lineRows.clear();
    m_linesGrid = grid;
    grid->setColumnMinimumWidth(returning, wide ? 150 : 124);
    grid->setColumnMinimumWidth(refund, wide ? 100 : 72);
    const bool dark = colorScheme(this).isDark();
    // The conditional yields a temporary vector, so `line` refers to a copy that ends with the
    // loop. Lambdas that outlive it must therefore capture the line number by value, not the line.
    for (const ReturnableLine& line : invoice ? invoice->lines : std::vector<ReturnableLine>{}) {
        const qint64 left = line.unitsLeft();
        const qint64 picked = m_shown.quantityOf(line.lineNumber);
        // The fill reads the pick as it is now: a stepper tap repaints the
        // row without making it again.
        auto* rowBox = new PanelBox(8, [this, number = line.lineNumber, dark](const QWidget* w) {
            if (m_shown.quantityOf(number) < 1) {
                return QColor(Qt::transparent);
            }
            return dark ? colorScheme(w).surfaceContainerOr() : withAlpha(colorScheme(w).primary, 0.20);
        }, {}, body);
        rowBox->setObjectName(QStringLiteral("returnLine-%1").arg(line.lineNumber));
        // The properties mirror the look of the row. "highlighted" follows the pick and is updated
        // in refreshLines; "faded" depends on the units left and is set when the row is built.
        rowBox->setProperty("highlighted", picked >= 1);
        rowBox->setProperty("faded", left < 1);
        rowBox->setMinimumHeight(64);
        // The box spans from the first column to the refund column, which is 5 columns wide or 3
        // compact. It is created before the row's cells, so it lies behind them and serves as
        // their background.
        grid->addWidget(rowBox, row, 0, 1, refund + 1);
        QList<QWidget*> cells;
        auto* item = new QWidget(body);
        auto* itemLines = new QVBoxLayout(item);
        itemLines->setContentsMargins(8, 6, 0, 6);
        itemLines->setSpacing(2);
        itemLines->addWidget(label(lineName(this, line.description), TextRole::bodyMedium, item, {}, 700));
        // The small text starts with what was paid for the line. A discount is added when it is
        // above zero, converted from riyals to halalas; the units left are added on a compact
        // window, which has no column for them.
        QStringList muteParts = {tr2(ReturnTexts::paidPart(line.totalAmount))};
        if (line.discountAmount && *line.discountAmount > 0) {
            muteParts << tr2(ReturnTexts::lineOff(Halalas::fromRiyals(*line.discountAmount)));
        }
        if (!wide) {
            muteParts << tr2(ReturnTexts::leftCount(left));
        }
        itemLines->addWidget(label(muteParts.join(QStringLiteral(" · ")), TextRole::bodySmall, item, muted()));
        grid->addWidget(item, row, 0);
        cells << item;
        if (wide) {
            KitLabel* sold = ltrLabel(quantityText(line.quantity), TextRole::bodyMedium, body);
            sold->setAlignment(Qt::AlignCenter);
            grid->addWidget(sold, row, 1);
            KitLabel* leftLabel = ltrLabel(QString::number(left), TextRole::bodyMedium, body);
            leftLabel->setAlignment(Qt::AlignCenter);
            grid->addWidget(leftLabel, row, 2);
            cells << sold << leftLabel;
        }
        QWidget* control = nullptr;
        // A line with units left gets a stepper from 0 to that count: with 3 left, the cashier can
        // pick 0 to 3. A line with none left gets a pill instead, and its entry in m_lineRows gets
        // no stepper, which is why refreshLines checks for one.
        if (left >= 1) {
            const std::shared_ptr<PosReturnBloc> bloc = m_bloc;
            const qint64 number = line.lineNumber;
            auto* stepper = new QuantityStepper({.minValue = 0,
                                                 .maxValue = int(left),
                                                 .value = int(picked),
                                                 .onChanged = [bloc, number](int value) {
                                                     bloc->add(returnEv::QuantityChanged{number, value});
                                                 },
                                                 .showKeyboard = false,
                                                 .size = QtyStepperSize::sm,
                                                 .trashAtOne = false},
                                                body);
            stepper->setObjectName(QStringLiteral("returnStepper-%1").arg(line.lineNumber));
            stepper->setAccessibleName(lineName(this, line.description));
            control = stepper;
            m_lineRows[line.lineNumber].stepper = stepper;
        } else {
            control = AppPill::tone({.label = tr2(ReturnTexts::alreadyReturned()),
                                     .tone = AppPillTone::neutral,
                                     .size = AppPillSize::sm,
                                     .uppercase = false},
                                    body);
        }
        grid->addWidget(control, row, returning, Qt::AlignCenter);
        cells << control;
        QWidget* money = buildLineRefund(line.lineNumber, body);
        grid->addWidget(money, row, refund, Qt::AlignTrailing | Qt::AlignVCenter);
        cells << money;
        m_lineRows[line.lineNumber].box = rowBox;
        m_lineRows[line.lineNumber].money = money;
        // A line with nothing left is faded cell by cell. Each cell needs an effect of its own,
        // because Qt lets a graphics effect belong to one widget at a time.
        if (left < 1) {
            for (QWidget* cell : cells) {
                auto* fade = new QGraphicsOpacityEffect(cell);
                fade->setOpacity(0.55);
                cell->setGraphicsEffect(fade);
            }
        }
        ++row;
    }
    // The toggle is remembered so that refreshLines can change its text without making the card
    // again.
    AppPill* toggle = buildAllToggle();
    m_allToggle = toggle;
    auto* card = titledCard(tr2(ReturnTexts::whatComesBack()), body, false, toggle);
    card->setObjectName(QStringLiteral("returnLines"));
    return card;
}

QWidget* ReturnFlow::buildLineRefund(qint64 lineNumber, QWidget* parent)
{
    const ReturnLineAmounts* amounts = m_shown.totals ? m_shown.totals->lineFor(lineNumber) : nullptr;
    QWidget* money = nullptr;
    if (amounts) {
        money = sar(this, amounts->netHalalas + amounts->taxHalalas, TextRole::labelLarge, 800, primaryColor());
        // sar() returns a price without a parent. It is given one here because refreshLines uses
        // this method too, and there the old amount's parent has to take the new one.
        money->setParent(parent);
    } else {
        money = ltrLabel(QStringLiteral("—"), TextRole::labelLarge, parent, muted());
    }
    money->setObjectName(QStringLiteral("returnRefund-%1").arg(lineNumber));
    money->setContentsMargins(0, 0, 8, 0);
    return money;
}

// The pill names what the next tap does: clear when everything is picked, otherwise return all.
// Both send the same AllToggled event, so the bloc decides the direction.
AppPill* ReturnFlow::buildAllToggle()
{
    auto* toggle = AppPill::tone({.label = tr2(m_shown.allPicked() ? ReturnTexts::clear() : ReturnTexts::returnAll()),
                                  .tone = AppPillTone::primary,
                                  .size = AppPillSize::md,
                                  .uppercase = false,
                                  .onTap = [bloc = m_bloc] { bloc->add(returnEv::AllToggled{}); }});
    toggle->setObjectName(QStringLiteral("returnAll"));
    return toggle;
}

// A false result can come after some rows were already updated. That does no harm, because onState
// then builds the whole step again from the same state.
bool ReturnFlow::refreshLines(const PosReturnState& before)
{
    // Only the rows whose pick or refund changed are touched, so the step
    // keeps its scroll and the stepper its focus; false when the step must
    // be made again.
    const ReturnableInvoice* invoice = m_shown.invoice();
    if (!invoice || !m_linesGrid || !m_allToggle) {
        return false;
    }
    // An empty result differs from an amount of zero, so a line that gains or loses its amounts
    // counts as changed. After a pick goes from 1 to 0 and its amounts disappear, the price is
    // replaced by the dash.
    const auto refundOf = [](const PosReturnState& state, qint64 number) -> std::optional<Halalas> {
        const ReturnLineAmounts* amounts = state.totals ? state.totals->lineFor(number) : nullptr;
        return amounts ? std::optional(amounts->netHalalas + amounts->taxHalalas) : std::nullopt;
    };
    for (const ReturnableLine& line : invoice->lines) {
        const qint64 number = line.lineNumber;
        const qint64 picked = m_shown.quantityOf(number);
        // Both the pick and the refund are compared, so a row whose amount moved while its pick
        // stayed the same is renewed as well.
        if (picked == before.quantityOf(number) && refundOf(m_shown, number) == refundOf(before, number)) {
            continue;
        }
        const auto found = m_lineRows.find(number);
        if (found == m_lineRows.end() || !found->second.box || !found->second.money) {
            return false;
        }
        LineRow& row = found->second;
        row.box->setProperty("highlighted", picked >= 1);
        // The fill is computed from m_shown when the box paints, so a repaint is enough to change
        // it.
        row.box->update();
        // Brings the stepper in line when the pick was changed from outside it, for instance by
        // the return-all toggle.
        if (row.stepper) {
            row.stepper->setValue(int(picked));
        }
        // The replacement takes the old amount's parent, so it is a child of the same grid body
        // before the two are swapped.
        QWidget* money = buildLineRefund(number, row.money->parentWidget());
        // replaceWidget hands back the old layout item, which the caller must delete; the widget
        // it held is not deleted with it and is dealt with separately below. A null result means
        // the old amount was not in the grid, so the unused replacement is deleted and a rebuild
        // is asked for.
        QLayoutItem* replaced = m_linesGrid->replaceWidget(row.money, money);
        if (!replaced) {
            delete money;
            return false;
        }
        delete replaced;
        row.money->hide();
        row.money->deleteLater();
        row.money = money;
        // A widget added to a parent that is already visible starts hidden, so it has to be shown
        // explicitly.
        money->show();
    }
    if (m_shown.allPicked() != before.allPicked()) {
        m_allToggle->labelWidget()->setText(tr2(m_shown.allPicked() ? ReturnTexts::clear() : ReturnTexts::returnAll()));
        m_allToggle->updateGeometry();
    }
    return true;
}

// ---- refund ----

QWidget* ReturnFlow::buildRefund()
{
    // Prepares three empty slots, for the reason, the money and the summary, which
    // rebuildRefundParts fills now and refills later without remaking the page, so the scroll area
    // stays. A wide window puts the summary in a second column at 7 to 5; a compact one stacks the
    // three.
    auto* content = new QWidget;
    const int margin = m_compact ? 16 : 26;
    QBoxLayout* outer = m_compact ? static_cast<QBoxLayout*>(new QVBoxLayout(content)) : new QHBoxLayout(content);
    outer->setContentsMargins(margin, margin, margin, margin);
    outer->setSpacing(m_compact ? 12 : 16);
    auto* start = new QVBoxLayout;
    start->setSpacing(m_compact ? 12 : 16);
    m_reasonSlot = new QVBoxLayout;
    m_moneySlot = new QVBoxLayout;
    m_reviewSlot = new QVBoxLayout;
    m_reviewSlot->setSpacing(12);
    start->addLayout(m_reasonSlot);
    start->addLayout(m_moneySlot);
    if (m_compact) {
        start->addLayout(m_reviewSlot);
        start->addStretch(1);
        outer->addLayout(start);
    } else {
        start->addStretch(1);
        auto* end = new QVBoxLayout;
        end->addLayout(m_reviewSlot);
        end->addStretch(1);
        outer->addLayout(start, 7);
        outer->addLayout(end, 5);
    }
    // Called after the slots have been attached to the page, so that the cards put into them get
    // the page as their parent. All three parts are needed the first time, hence `true`.
    rebuildRefundParts(true);
    return scrolling(content, this);
}

// Clears a slot before filling it, since adding alone would stack a second card under the first.
// With `reasonToo` false the reason card and the text field in it are left untouched.
void ReturnFlow::rebuildRefundParts(bool reasonToo)
{
    if (reasonToo && m_reasonSlot) {
        clearLayout(m_reasonSlot);
        m_reasonSlot->addWidget(buildReasonCard());
    }
    if (m_moneySlot) {
        clearLayout(m_moneySlot);
        m_moneySlot->addWidget(buildMoneyCard());
    }
    if (m_reviewSlot) {
        clearLayout(m_reviewSlot);
        m_reviewSlot->addWidget(buildReviewCard());
        m_reviewSlot->addWidget(buildNotices());
    }
}

QWidget* ReturnFlow::buildReasonCard()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    const std::shared_ptr<PosReturnBloc> bloc = m_bloc;
    for (const ReturnReason reason : {ReturnReason::damaged, ReturnReason::wrongItem, ReturnReason::changedMind,
                                      ReturnReason::expired, ReturnReason::other}) {
        const QString text = tr2(ReturnTexts::reason(reason));
        // A listed reason is sent with its text in the window's language. `other` is sent with an
        // empty text, which the field below then supplies through ReasonChanged.
        auto* chip = new AppFilterChip({.label = text,
                                        .selected = m_shown.reasonKind == reason,
                                        .onTap = [bloc, reason, text] {
                                            if (reason == ReturnReason::other) {
                                                bloc->add(returnEv::ReasonPicked{reason, QString()});
                                            } else {
                                                bloc->add(returnEv::ReasonPicked{reason, text});
                                            }
                                        }},
                                       body);
        chip->setObjectName(QStringLiteral("returnReason-") + nameOf(reason));
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);
    // The field is present only for `other`. It starts from the reason in the state, so a rebuild
    // after a language or tier change keeps what was typed, up to the limit of 500 characters.
    if (m_shown.reasonKind == ReturnReason::other) {
        auto* field = AppInput::multiline({.semanticLabel = tr2(ReturnTexts::whyComingBack()),
                                           .hint = tr2(ReturnTexts::reasonHint()),
                                           .onChanged = [bloc](const QString& text) { bloc->add(returnEv::ReasonChanged{text}); },
                                           .maxLength = 500,
                                           .maxLines = 3,
                                           .minLines = 1,
                                           .autofocus = true,
                                           .initialText = m_shown.reason},
                                          body);
        field->setObjectName(QStringLiteral("returnReasonText"));
        column->addWidget(field);
    }
    return titledCard(tr2(ReturnTexts::whyComingBack()), body, false);
}

QWidget* ReturnFlow::buildMoneyCard()
{
    // Has two faces. When the refund follows the sale's payments, it lists what goes back by card
    // and by cash drawer, with nothing to choose. Otherwise it offers the three refund methods as
    // cards to pick from. A note on how the sale was paid stands below both.
    const ReturnableSale* sale = m_shown.sale();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!sale) {
        return body;
    }
    const std::shared_ptr<PosReturnBloc> bloc = m_bloc;
    if (m_shown.followsPayments()) {
        auto* block = new PanelBox(12, [](const QWidget*) { return QColor(Qt::transparent); }, [](const QWidget* w) { return colorScheme(w).outlineVariant; }, body);
        block->setObjectName(QStringLiteral("returnFollowRows"));
        auto* rows = new QVBoxLayout(block);
        rows->setContentsMargins(12, 6, 12, 6);
        const std::vector<ReturnRefund> refunds = m_shown.refunds();
        for (const RefundMethod method : {RefundMethod::card, RefundMethod::cashDrawer}) {
            // Adds up the payments that map to this method, and the first of them names the row.
            // If payments of 60.00 and 20.00 both map to card, `paid` is 80.00 and the row carries
            // the name of the first.
            Halalas paid;
            const SalePayment* first = nullptr;
            for (const SalePayment& payment : sale->payments) {
                if (RefundMethods::forPayment(payment) == method) {
                    paid += payment.amount;
                    first = first ? first : &payment;
                }
            }
            // A method that no payment of the sale used gets no row.
            if (!first) {
                continue;
            }
            // Stays at zero when the refunds hold nothing for this method, so the row still shows
            // what was paid beside an amount of zero.
            Halalas back;
            for (const ReturnRefund& refund : refunds) {
                if (refund.method == method) {
                    back = refund.halalas;
                    break;
                }
            }
            auto* line = new QWidget(block);
            line->setObjectName(QStringLiteral("returnFollow-") + RefundMethods::nameOf(method));
            auto* layout = new QHBoxLayout(line);
            layout->setContentsMargins(0, 6, 0, 6);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(0);
            texts->addWidget(label(tr2(ReturnTexts::method(method)), TextRole::bodyMedium, line, {}, 700));
            texts->addWidget(label(tr2(ReturnTexts::paidPart(paid)) + QStringLiteral(" · ") + tr2(ReturnTexts::payment(*first)),
                                   TextRole::bodySmall, line, muted()));
            layout->addLayout(texts, 1);
            SarPrice* amount = sar(this, back, TextRole::titleSmall, 800);
            amount->setObjectName(QStringLiteral("amount"));
            layout->addWidget(amount);
            rows->addWidget(line);
        }
        column->addWidget(block);
    } else {
        // A "same as sale" mark makes sense only with exactly one payment. With none or several
        // this stays empty, which equals no method, so no card carries the pill.
        const std::optional<RefundMethod> same =
            sale->payments.size() == 1 ? std::optional(RefundMethods::forPayment(sale->payments.front())) : std::nullopt;
        QBoxLayout* cards = m_compact ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
        cards->setSpacing(8);
        // Paired by position with the methods in the loop below, through `i`. Reordering one list
        // without the other would put the wrong picture on a card.
        const QList<StrokeIcon> icons = {MoneyGlyphs::creditCard(), MoneyGlyphs::moneyBag(), MoneyGlyphs::banknotes()};
        int i = 0;
        for (const RefundMethod method : {RefundMethod::card, RefundMethod::cashDrawer, RefundMethod::cashElsewhere}) {
            const bool selected = m_shown.method == method;
            auto* inner = new QWidget;
            auto* lines = new QVBoxLayout(inner);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(4);
            auto* top = new QHBoxLayout;
            const QColor primary = colorScheme(this).primary;
            top->addWidget(new GlyphBadge(icons[i++], 32, 18, selected ? primary : colorScheme(this).onSurfaceVariantOr(),
                                          selected ? withAlpha(primary, 0.18) : colorScheme(this).surfaceContainerHighOr(), 8,
                                          inner));
            top->addStretch(1);
            if (selected) {
                top->addWidget(new GlyphBadge(AppGlyphs::check(), 20, 18, primary, Qt::transparent, 10, inner));
            }
            lines->addLayout(top);
            lines->addWidget(label(tr2(ReturnTexts::method(method)), TextRole::bodyMedium, inner, {}, 700));
            lines->addWidget(label(tr2(ReturnTexts::methodDescription(method)), TextRole::bodySmall, inner, muted()));
            if (same == method) {
                lines->addWidget(AppPill::tone({.label = tr2(ReturnTexts::sameAsSale()),
                                                .tone = AppPillTone::success,
                                                .size = AppPillSize::sm,
                                                .uppercase = false},
                                               inner),
                                 0, Qt::AlignLeading);
            }
            lines->addStretch(1);
            auto* card = new AppSelectableCard({.child = inner,
                                                .selected = selected,
                                                .onTap = [bloc, method] { bloc->add(returnEv::MethodPicked{method}); },
                                                .restingBorderWidth = 1,
                                                .selectedBorderWidth = 1.5},
                                               body);
            card->setObjectName(QStringLiteral("returnMethod-") + RefundMethods::nameOf(method));
            card->setAccessibleName(tr2(ReturnTexts::method(method)));
            cards->addWidget(card, 1);
        }
        column->addLayout(cards);
    }
    auto* noteRow = new QHBoxLayout;
    noteRow->setSpacing(8);
    QString note;
    // When following the payments, the note gives the sum of the card payments; otherwise it says
    // how the sale was paid. A sale without payments leaves it empty, but the label is still
    // added, and its stretch keeps the pill at the end of the row.
    if (!sale->payments.empty()) {
        if (m_shown.followsPayments()) {
            Halalas card;
            for (const SalePayment& payment : sale->payments) {
                card += payment.isCard() ? payment.amount : Halalas();
            }
            note = tr2(ReturnTexts::cardFirst(card));
        } else {
            note = tr2(ReturnTexts::salePaidBy(sale->payments));
        }
    }
    KitLabel* noteLabel = label(note, TextRole::bodySmall, body, muted());
    noteLabel->setObjectName(QStringLiteral("returnMoneyNote"));
    noteRow->addWidget(noteLabel, 1);
    // Offered when the sale was paid two ways. The pill names the mode a tap leads to, not the
    // current one: while `oneWay` is set, it offers to follow the payments.
    if (m_shown.paidTwoWays()) {
        auto* pill = AppPill::tone({.label = tr2(m_shown.oneWay ? ReturnTexts::followPayments() : ReturnTexts::oneWay()),
                                    .tone = AppPillTone::primary,
                                    .size = AppPillSize::md,
                                    .uppercase = false,
                                    .onTap = [bloc] { bloc->add(returnEv::OneWayToggled{}); }},
                                   body);
        pill->setObjectName(QStringLiteral("returnOneWay"));
        noteRow->addWidget(pill);
    }
    column->addLayout(noteRow);
    return titledCard(tr2(ReturnTexts::moneyBack()), body, false);
}

QWidget* ReturnFlow::buildReviewCard()
{
    // Sums up the refund: the picked lines, the amounts before tax, the tax and the total,
    // followed by how to hand the money back. The figures come from m_shown.totals, and zeros
    // stand in while there are none.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const std::optional<ReturnTotals>& totals = m_shown.totals;
    if (totals) {
        for (const ReturnLineAmounts& line : totals->lines) {
            auto* row = new QHBoxLayout;
            row->addWidget(label(lineName(this, line.pick.line.description), TextRole::bodyMedium, body), 1);
            row->addWidget(ltrLabel(QStringLiteral("× ") + QString::number(line.pick.quantity), TextRole::bodySmall, body,
                                    muted()));
            // The amount sits in a box of fixed width, pushed to its end by the stretch, so the
            // amounts of the lines form a straight column whatever their length.
            auto* slot = new QHBoxLayout;
            slot->addStretch(1);
            slot->addWidget(sar(this, line.netHalalas + line.taxHalalas, TextRole::labelLarge, 700));
            auto* slotBox = new QWidget(body);
            slotBox->setLayout(slot);
            slot->setContentsMargins(0, 0, 0, 0);
            slotBox->setFixedWidth(100);
            row->addWidget(slotBox);
            column->addLayout(row);
        }
    }
    auto* divider = new PanelBox(0, [](const QWidget* w) { return colors(w).separator; }, {}, body);
    divider->setFixedHeight(1);
    column->addWidget(divider);
    const auto priceRow = [&](const BilingualText& name, Halalas amount, const QString& objectName) {
        auto* row = new QHBoxLayout;
        row->addWidget(label(tr2(name), TextRole::bodyMedium, body, muted()), 1);
        SarPrice* value = sar(this, amount, TextRole::bodyMedium, 600);
        value->setObjectName(objectName);
        row->addWidget(value);
        column->addLayout(row);
    };
    priceRow(ReturnTexts::beforeVat(), totals ? totals->netHalalas : Halalas(), QStringLiteral("returnBeforeVat"));
    priceRow(ReturnTexts::tax(), totals ? totals->taxHalalas : Halalas(), QStringLiteral("returnTax"));
    auto* total = new QHBoxLayout;
    total->addWidget(label(tr2(ReturnTexts::refundTotal()), TextRole::titleMedium, body, {}, 800), 1);
    SarPrice* amount = sar(this, m_shown.totalHalalas(), TextRole::headlineSmall, 800, primaryColor());
    amount->setObjectName(QStringLiteral("returnReviewTotal"));
    total->addWidget(amount);
    column->addLayout(total);
    // With nothing to give back there is nothing to instruct, so the banner needs a total above
    // zero.
    if (m_shown.totalHalalas() > Halalas()) {
        auto* instruction = new ZarvoBanner({.message = tr2(ReturnTexts::instruction(m_shown.refunds())),
                                             .tone = ZarvoBannerTone::info},
                                            body);
        instruction->setObjectName(QStringLiteral("returnInstruction"));
        column->addWidget(instruction);
    }
    return titledCard(tr2(ReturnTexts::summary()), body, true);
}

QWidget* ReturnFlow::buildNotices()
{
    // Collects the messages about the attempt to refund. A notice and an outcome are independent,
    // so both can be shown. A refusal is worded by m_refusalWording when the card is built, a
    // failure says that the return was not saved, and other outcomes add nothing.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (m_shown.notice) {
        column->addWidget(banner(tr2(m_refusalWording(*m_shown.notice)), ZarvoBannerTone::warning, box));
    }
    if (m_shown.outcome) {
        if (const auto* refused = std::get_if<ReturnRefused>(&*m_shown.outcome)) {
            column->addWidget(banner(tr2(m_refusalWording(refused->refusal)), ZarvoBannerTone::error, box));
        } else if (std::holds_alternative<ReturnFailed>(*m_shown.outcome)) {
            column->addWidget(banner(tr2(ReturnTexts::notSaved()), ZarvoBannerTone::error, box));
        }
    }
    return box;
}

// ---- done ----

QWidget* ReturnFlow::buildDone()
{
    // Confirms the recorded return: the credit note's number, the invoice it credits, and rows on
    // the refunds, the printed receipt and ZATCA. Without a finished return it gives back an empty
    // page.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(26, 26, 26, 26);
    column->setSpacing(8);
    const ReturnDone* done = m_shown.done();
    if (!done) {
        return content;
    }
    column->addStretch(1);
    const ToneColors success = colors(this).tones.success;
    column->addWidget(new GlyphBadge(AppGlyphs::check(), 76, 42, success.foreground, success.background, 38, content), 0,
                      Qt::AlignHCenter);
    KitLabel* title = label(tr2(ReturnTexts::recorded()), TextRole::titleLarge, content, {}, 500);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    KitLabel* number = ltrLabel(done->creditNoteNumber, TextRole::titleMedium, content, primaryColor(), 700);
    number->setObjectName(QStringLiteral("returnNoteNumber"));
    column->addWidget(number, 0, Qt::AlignHCenter);
    if (const ReturnableInvoice* invoice = m_shown.invoice()) {
        KitLabel* credits = label(tr2(ReturnTexts::creditsInvoice(invoice->invoiceNumber)), TextRole::bodyMedium, content,
                                  muted());
        credits->setAlignment(Qt::AlignHCenter);
        column->addWidget(credits);
    }
    column->addSpacing(12);
    auto* rows = new QWidget(content);
    rows->setObjectName(QStringLiteral("returnDoneRows"));
    // This comes to 360 on a compact window and 420 otherwise. It has to be set before addRow is
    // used, since that works out its text height from rows->width().
    rows->setFixedWidth(std::min(420, m_compact ? 360 : 420));
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    // Text height is worked out from the width left for words. The row's margins take 14 + 14 =
    // 28, and the larger badge with its spacing takes 18 + 10 = 28, so 420 leaves 364 and 360
    // leaves 304. A change to the margins, spacing or badge size has to be carried into that sum.
    const auto addRow = [&](bool ok, const QString& text) {
        auto* inner = new PanelBox(12, [](const QWidget* w) { return colorScheme(w).surfaceContainerLowOr(); },
                                   [](const QWidget* w) { return colors(w).separator; }, rows);
        auto* line = new QHBoxLayout(inner);
        line->setContentsMargins(14, 12, 14, 12);
        line->setSpacing(10);
        if (ok) {
            line->addWidget(new GlyphBadge(StrokeIcon{}, 8, 0, success.foreground, success.foreground, 4, inner));
        } else {
            line->addWidget(new GlyphBadge(AppGlyphs::warningTriangle(), 18, 18, colors(this).tones.warning.foreground,
                                           Qt::transparent, 9, inner));
        }
        KitLabel* words = label(text, TextRole::bodyMedium, inner);
        words->setObjectName(QStringLiteral("text"));
        // Wrapped lines get their height before the row is laid out.
        words->setMinimumHeight(words->heightForWidth(rows->width() - 28 - 28));
        line->addWidget(words, 1);
        inner->setMinimumHeight(48);
        inner->setProperty("ok", ok);
        list->addWidget(inner);
    };
    for (const ReturnRefund& refund : done->receipt.refunds) {
        addRow(true, tr2(ReturnTexts::backBy(refund)));
    }
    // A receipt that did not print gets the warning badge and its own wording, while the return
    // itself still counts as recorded.
    addRow(done->printed, tr2(done->printed ? ReturnTexts::receiptPrinted() : ReturnTexts::receiptNotPrinted()));
    addRow(true, tr2(ReturnTexts::goesToZatca()));
    column->addWidget(rows, 0, Qt::AlignHCenter);
    // Needs both flags, so the line is left out when the receipt is marked as not printed, and the
    // row above speaks for itself.
    if (m_shown.reprinted && done->printed) {
        KitLabel* again = label(tr2(ReturnTexts::sentAgain()), TextRole::bodySmall, content,
                                [](const QWidget* w) { return colors(w).tones.success.foreground; });
        again->setObjectName(QStringLiteral("returnSentAgain"));
        again->setAlignment(Qt::AlignHCenter);
        column->addWidget(again);
    }
    column->addStretch(1);
    return scrolling(content, this);
}

// ---- action bar ----

QWidget* ReturnFlow::buildSummary()
{
    // The total for the action bar. It takes the primary colour from one halala upwards and is
    // muted at zero, so an empty pick does not look like an amount due.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(label(tr2(ReturnTexts::refundTotal()), TextRole::labelSmall, box, muted()));
    const bool some = m_shown.totalHalalas() >= Halalas(1);
    SarPrice* amount = sar(this, m_shown.totalHalalas(), m_compact ? TextRole::titleLarge : TextRole::headlineSmall, 800,
                           some ? primaryColor() : muted());
    amount->setObjectName(QStringLiteral("returnTotal"));
    column->addWidget(amount, 0, Qt::AlignLeading);
    return box;
}

QWidget* ReturnFlow::buildStatus()
{
    // Picks the one message that stands beside the total. On the items step an empty pick asks for
    // items. On the refund step an amount above what remains comes before a missing reason, and
    // neither is shown while submitting. When no hint applies, the picked units and refund methods
    // are summed up instead.
    std::optional<BilingualText> hint;
    if (m_step == ReturnStep::items && m_shown.quantities.empty()) {
        hint = ReturnTexts::pickHint();
    } else if (m_step == ReturnStep::refund && !m_shown.submitting) {
        if (m_shown.exceedsRemaining()) {
            hint = ReturnTexts::exceedsRemaining(m_shown.remainingHalalas());
        } else if (!m_shown.reasonValid()) {
            hint = ReturnTexts::pickReason();
        }
    }
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("returnStatus"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addStretch(1);
    if (hint) {
        row->addWidget(new GlyphBadge(AppGlyphs::infoCircle(), 16, 16, colors(this).tones.warning.foreground,
                                      Qt::transparent, 8, box));
        KitLabel* text = label(tr2(*hint), TextRole::labelSmall, box, {}, 700);
        text->setObjectName(QStringLiteral("hint"));
        text->setWordWrap(false);
        row->addWidget(text);
    } else {
        KitLabel* text = label(tr2(ReturnTexts::itemsAndMethods(m_shown.pickedUnits(), m_shown.refunds())),
                               TextRole::bodySmall, box, muted());
        text->setObjectName(QStringLiteral("summary"));
        text->setWordWrap(false);
        // The summary grows with the number of methods, so it is shortened to fit rather than
        // pushing the buttons out of the bar.
        text->setElided(true);
        row->addWidget(text);
    }
    return box;
}

// Builds the bar for the current step from m_shown, after removing the old one.
void ReturnFlow::rebuildBar()
{
    if (m_actionBar) {
        m_actionBar->hide();
        m_actionBar->deleteLater();
        // Cleared because the find step returns just below without a new bar; otherwise the
        // pointer would still name a widget that is waiting to be deleted.
        m_actionBar = nullptr;
    }
    if (m_step == ReturnStep::find) {
        return;
    }
    auto* bar = new PanelBox(0, [](const QWidget* w) { return colorScheme(w).surface; },
                             [](const QWidget* w) { return colors(w).separatorSubtle; }, this);
    bar->setObjectName(QStringLiteral("returnActionBar"));
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(m_compact ? 16 : 26, 12, m_compact ? 16 : 26, 12);
    rows->setSpacing(12);
    const auto primary = [&](const BilingualText& text, std::function<void()> onTap, bool enabled, bool loading,
                             std::optional<StrokeIcon> trailing) {
        auto* button = new AppActionButton({.label = tr2(text),
                                            .icon = trailing.value_or(StrokeIcon{}),
                                            .onTap = std::move(onTap),
                                            .primary = true,
                                            .style = AppButtonStyles::primaryOf(),
                                            .loading = loading,
                                            .enabled = enabled},
                                           bar);
        button->setObjectName(QStringLiteral("returnPrimary"));
        if (!m_compact) {
            button->setMinimumWidth(220);
        }
        return button;
    };
    const auto secondary = [&](const BilingualText& text, std::function<void()> onTap, std::optional<StrokeIcon> icon,
                               bool loading, const QString& name) {
        auto* button = new AppActionButton({.label = tr2(text),
                                            .icon = icon.value_or(StrokeIcon{}),
                                            .onTap = std::move(onTap),
                                            .primary = false,
                                            .style = AppButtonStyles::secondaryOf(),
                                            .loading = loading},
                                           bar);
        button->setObjectName(name);
        return button;
    };
    // The event lambdas hold a shared pointer to the bloc instead of `this`, so they do not rely
    // on the flow for it. The two that close the modal need the widget and capture `this`.
    const std::shared_ptr<PosReturnBloc> bloc = m_bloc;
    QList<QWidget*> leading;
    QList<QWidget*> trailing;
    if (m_step == ReturnStep::items) {
        trailing << secondary(ReturnTexts::cancel(), [this] { closeModal(); }, std::nullopt, false,
                              QStringLiteral("returnCancel"));
        // The button is disabled by the same test that makes buildStatus show its pick hint, so
        // the cashier sees why it cannot be tapped. The back arrow is mirrored to point onwards.
        trailing << primary(ReturnTexts::nextRefund(), [bloc] { bloc->add(returnEv::ReviewOpened{}); }, !m_shown.quantities.empty(),
                            false, mirrored(BarGlyphs::back()));
    } else if (m_step == ReturnStep::refund) {
        trailing << secondary(ReturnTexts::back(), [bloc] { bloc->add(returnEv::ReviewClosed{}); }, BarGlyphs::back(), false,
                              QStringLiteral("returnBack"));
        // While submitting, the label changes to signing and the loading mark is on. Whether the
        // button can be tapped is left to canSubmit(), so that rule stays with the state.
        trailing << primary(m_shown.submitting ? ReturnTexts::signing() : ReturnTexts::refund(),
                            [bloc] { bloc->add(returnEv::Submitted{}); }, m_shown.canSubmit(), m_shown.submitting, std::nullopt);
    } else {
        leading << secondary(ReturnTexts::printAgain(), [bloc] { bloc->add(returnEv::Reprinted{}); }, BarGlyphs::print(),
                             m_shown.reprinting, QStringLiteral("returnPrintAgain"));
        leading << secondary(ReturnTexts::another(), [bloc] { bloc->add(returnEv::Restarted{}); }, std::nullopt, false,
                             QStringLiteral("returnAnother"));
        trailing << primary(ReturnTexts::done(), [this] { closeModal(); }, true, false, std::nullopt);
    }
    auto* first = new QHBoxLayout;
    first->setSpacing(m_compact ? 12 : 20);
    // The done step puts its extra buttons where the other steps show the total and the hint. On a
    // compact window they share the width equally; on a wide one a stretch pushes the closing
    // button to the far end.
    if (m_step == ReturnStep::done) {
        for (QWidget* button : leading) {
            first->addWidget(button, m_compact ? 1 : 0);
        }
        if (!m_compact) {
            first->addStretch(1);
        }
    } else {
        first->addWidget(buildSummary());
        first->addWidget(buildStatus(), 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // On a compact window the last button, which is the primary one, takes the spare width.
    for (int i = 0; i < trailing.size(); ++i) {
        buttons->addWidget(trailing[i], m_compact && i == trailing.size() - 1 ? 1 : 0);
    }
    // A compact window gives the buttons a row of their own beneath the total; a wide one keeps
    // everything on one line.
    if (m_compact) {
        rows->addLayout(first);
        rows->addLayout(buttons);
    } else {
        first->addSpacing(16);
        first->addLayout(buttons);
        rows->addLayout(first);
    }
    m_actionBar = bar;
    m_column->addWidget(bar);
}

// ---- opening ----

QCoro::Task<void> showReturn(QWidget* context, std::shared_ptr<FindReturnableSaleUseCase> findSale,
                             std::shared_ptr<ReturnSubmitter> submitter, RefusalWording refusalWording,
                             std::optional<QString> orderNumber)
{
    // The arguments are held by value in the coroutine, so the services last while the modal is
    // open. The bloc is shared with the flow and with the lambdas of its buttons.
    const std::shared_ptr<PosReturnBloc> bloc = makeHolder<PosReturnBloc>(std::move(findSale), std::move(submitter));
    // A known order number is searched for straight away. The flow made next starts from the
    // bloc's state at that moment and hears of later changes through stateChanged, so it does not
    // miss the result.
    if (orderNumber) {
        bloc->add(returnEv::Searched{*orderNumber});
    }
    auto* flow = new ReturnFlow(bloc, std::move(refusalWording));
    PageColorScope::install(flow);
    const QWidget* window = context ? context->window() : nullptr;
    const int height = window ? window->height() : 800;
    // Takes a share of the window's height so the modal keeps a steady size from step to step.
    // With the fallback height of 800 this is 672 on a compact layout and 560 otherwise.
    flow->setMinimumHeight(int(height * (isCompactLayout(context) ? 0.84 : 0.70)));
    AdaptiveModalOptions options;
    options.title = textIn(context, ReturnTexts::title());
    options.desktop = ModalShape::dialog;
    // Keeps a stray tap beside the dialog from throwing away a return in progress.
    options.barrierDismissible = false;
    options.showDragHandle = false;
    options.maxWidth = 850;
    co_await AppModal::adaptive(context, flow, options);
    // Closed once the modal has finished, as the flow no longer needs it then. Closing it earlier
    // would cut the flow off from its events.
    bloc->close();
}

// Starts the flow without waiting for it to end. The services are copied into the coroutine's
// arguments, so an open return does not depend on this object staying alive.
void ReturnFlowOpener::open(QWidget* context, std::optional<QString> orderNumber)
{
    fireAndForget(showReturn(context, m_services.findSale, m_services.submitter, m_services.refusalMessage,
                             std::move(orderNumber)));
}

} // namespace zarvo
