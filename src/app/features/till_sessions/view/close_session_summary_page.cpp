/*
 * Shows the session's figures, takes the counted cash and the note, and decides whether the
 * cashier may go on to the PIN page. Figures, the two holding counts and the refused invoices
 * arrive separately; each handler stores its value and then rebuilds the sections, and the footer
 * too where the close rule may change. build() makes the lasting inputs and buttons, while
 * rebuildSections() and rebuildFooter() throw away and remake what depends on the data, so typed
 * text survives an update. Each edit of the cash or the note is also pushed to the shared draft.
 * Controls inside a rebuilt part act through queued calls.
 */
#include "features/till_sessions/view/close_session_summary_page.h"

#include "core/error/failure.h"
#include "core/helpers/async.h"
#include "core/helpers/money/money.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "features/till_sessions/view/till_session_glyphs.h"
#include "features/till_sessions/view/till_session_texts.h"
#include "ui/common/date_helpers.h"
#include "ui/common/text_helpers.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_colors.h"
#include "ui/layout/scopes.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_label.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace zarvo {

namespace {

namespace T = TillSessionTexts;

enum class SummaryTone { success, warning, danger };
enum class BannerEdge { top, bottom };

ToneColors toneOf(const QWidget* context, SummaryTone tone)
{
    const AppStatusTones& tones = colors(context).tones;
    switch (tone) {
    case SummaryTone::success:
        return tones.success;
    case SummaryTone::warning:
        return tones.warning;
    case SummaryTone::danger:
        // Danger leaves the switch and is returned after it, so the function returns a tone on
        // every path.
        break;
    }
    return tones.danger;
}

// A banner tinted in its tone with a hairline along one edge.
class ToneBanner : public QWidget {
public:
    ToneBanner(SummaryTone tone, BannerEdge edge, QWidget* parent = nullptr) : QWidget(parent), m_tone(tone), m_edge(edge) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Colours are looked up at each paint, not stored, so a repaint after a theme change picks
        // up the new ones.
        const ToneColors c = toneOf(this, m_tone);
        p.fillRect(rect(), c.background);
        QColor line = c.foreground;
        line.setAlphaF(0.35);
        // Taken as a QRectF because its bottom() is top plus height, where QRect's is one less.
        // For a banner 40 high the lower line starts at 39 and fills the last pixel row.
        const QRectF r = rect();
        p.fillRect(m_edge == BannerEdge::top ? QRectF(r.left(), r.top(), r.width(), 1)
                                             : QRectF(r.left(), r.bottom() - 1, r.width(), 1),
                   line);
    }

private:
    SummaryTone m_tone;
    BannerEdge m_edge;
};

// A label and its value with a thin line on the start side.
class LeftBorderedRow : public QWidget {
public:
    LeftBorderedRow(bool strong, QWidget* parent = nullptr) : QWidget(parent), m_strong(strong) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor line = m_strong ? colors(this).success : withAlpha(colorScheme(this).outlineVariant, 0.6);
        // The start side is the right edge in a right-to-left layout: a row 300 wide draws its
        // line from 298 to 300 there, and from 0 to 2 otherwise.
        const double x = isRightToLeft() ? width() - 2 : 0;
        p.fillRect(QRectF(x, 0, 2, height()), line);
    }

private:
    bool m_strong;
};

// A number, an amount or an id reads left to right inside either language.
QString ltr(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

// Empties a layout but keeps the layout itself for refilling. Widgets are hidden now and deleted
// later, so old and new content are not shown together and a widget still handling an event is not
// destroyed under it. Nested layouts are emptied first, because deleting a layout item does not
// delete the widgets it places.
void clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        if (QLayout* inner = item->layout()) {
            clear(inner);
        }
        delete item;
    }
}

} // namespace

// Marks a surplus with an explicit plus: 5.00 over gives "+5.00". Zero has no sign, and for a
// shortage nothing is put before the amount's own text.
QString CloseSessionSummaryPage::fmtDiff(Halalas difference)
{
    if (difference.isZero()) {
        return QStringLiteral("0.00");
    }
    return (difference > Halalas() ? QStringLiteral("+") : QString()) + difference.text();
}

// Reads typed cash as halalas without going through floating point. Empty text, a lone point, a
// sign or a third decimal gives nullopt, which callers treat as no count entered rather than as
// zero.
std::optional<Halalas> CloseSessionSummaryPage::enteredCashOf(const QString& text)
{
    // Two shapes: digits with an optional point and up to two decimals (groups 1 and 3), or a
    // point followed by one or two digits (group 4). "12." fits the first and ".5" the second.
    static const QRegularExpression shape(QStringLiteral(R"(^(\d+)(\.(\d{0,2}))?$|^\.(\d{1,2})$)"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = shape.match(trimmed);
    // At most 15 characters, so the largest whole part times 100 stays well inside 64 bits.
    if (!match.hasMatch() || trimmed.size() > 15) {
        return std::nullopt;
    }
    const QString whole = match.captured(4).isEmpty() ? match.captured(1) : QString();
    const QString decimals = match.captured(4).isEmpty() ? match.captured(3) : match.captured(4);
    // Padding on the right makes a single decimal count as tenths: "12.5" gives 12 * 100 + 50 =
    // 1250, "12." gives 1200, and ".5" gives 0 + 50 because an empty whole part converts to 0.
    return Halalas(whole.toLongLong() * 100 + decimals.leftJustified(2, u'0').toLongLong());
}

CloseSessionSummaryPage::CloseSessionSummaryPage(Inputs inputs, CloseSessionDraft& draft, QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_draft(draft), m_subscriptions(std::make_unique<QObject>())
{
    setObjectName(QStringLiteral("closeSessionSummary"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The draft was set to the expected cash when the flow opened, so the count field starts
    // filled in and the cashier changes it if the drawer says otherwise.
    build(m_draft.closingCash().text(), m_draft.reason());

    // Connected after build(), since the handler writes to the card field and the sections made
    // there.
    connect(m_inputs.figures.get(), &CloseSessionFigures::changed, this, &CloseSessionSummaryPage::onFiguresChanged);
    listenTo(m_pending, m_inputs.blockingCount);
    if (!m_inputs.heldSaleCount) {
        // Nothing to count: no sale holds the close.
        m_held.value = 0;
    }
    listenTo(m_held, m_inputs.heldSaleCount);
    if (m_inputs.refusedSales) {
        m_inputs.refusedSales(m_subscriptions.get(), [this](const std::vector<RefusedSignedSale>& refused) {
            // Kept as an optional: until the first list arrives the sections show no refused
            // invoices. The list is stored whole, so a later one replaces it.
            m_refused = refused;
            rebuildSections();
        });
    }
    rebuildSections();
    rebuildFooter();
    // A language change while the sheet is shown words it all again; the
    // count and the note stay as typed.
    watchScopes(this, [this](int) {
        // Scope changes other than the language also arrive here; they leave the page as it is.
        // The texts are read before build(), which points the members at new inputs.
        if (isAr(this) != m_arabic) {
            const QString cash = m_cashCount->text();
            const QString note = m_note->text();
            build(cash, note);
            rebuildSections();
            rebuildFooter();
        }
    });
    // Once, after the page is built: what the PIN page sends starts as shown.
    QMetaObject::invokeMethod(this, [this] { pushCashAndNote(); }, Qt::QueuedConnection);
}

void CloseSessionSummaryPage::build(const QString& cash, const QString& note)
{
    // The old parts are hidden at once but deleted on a later turn, so they do not stand beside
    // the new shell until then.
    if (m_shell) {
        m_shell->hide();
        m_shell->deleteLater();
    }
    m_arabic = isAr(this);
    const auto text = [this](const BilingualText& t) { return textIn(this, t); };
    const CloseSessionData& figures = m_inputs.figures->value();

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* sections = new QWidget;
    m_sections = new QVBoxLayout(sections);
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(10);
    column->addWidget(sections);

    // The counts: cash typed, card shown.
    const auto amountFilter = [](AppInput* input) {
        return [input](const QString& typed) {
            // Matches the longest valid beginning of the text, so "12.345" becomes "12.34" and
            // "1.2.3" becomes "1.2". It can also match nothing, which leaves the field empty when
            // the first character does not fit.
            static const QRegularExpression prefix(QStringLiteral(R"(^\d*\.?\d{0,2})"));
            const QString kept = prefix.match(typed).captured(0);
            if (kept != typed && input && input->lineEdit()) {
                // Setting the text from code does not emit textEdited, so the filter does not call
                // itself; textChanged does fire, and the count is read again from the shortened
                // text.
                input->lineEdit()->setText(kept);
            }
        };
    };
    auto* counts = new QHBoxLayout;
    counts->setSpacing(8);
    // The character rule lets through digits and points one at a time; that they form one amount
    // is seen to by the filter connected below and, in the end, by enteredCashOf().
    m_cashCount = new AppInput({.semanticLabel = text(T::cashCount()),
                                .label = text(T::cashCount()),
                                .titleLabel = text(T::cashCount()),
                                .isRequired = true,
                                .keyboardType = KeyboardKind::decimalNumber,
                                .allowedCharacter = QRegularExpression(QStringLiteral("[0-9.]")),
                                .showClearButton = true,
                                .ltrValue = true,
                                .initialText = cash});
    m_cashCount->setObjectName(QStringLiteral("cashCount"));
    m_cardCount = new AppInput({.semanticLabel = text(T::cardCount()),
                                .label = text(T::cardCount()),
                                .titleLabel = text(T::cardCount()),
                                .keyboardType = KeyboardKind::decimalNumber,
                                .readOnly = true,
                                .ltrValue = true,
                                .initialText = figures.cardPaymentsTotal.text()});
    m_cardCount->setObjectName(QStringLiteral("cardCount"));
    if (QLineEdit* line = m_cashCount->lineEdit()) {
        const auto filter = amountFilter(m_cashCount);
        connect(line, &QLineEdit::textEdited, this, [this, filter](const QString& typed) {
            filter(typed);
            onCountChanged();
        });
        // The clear control sets the text without an edit.
        connect(line, &QLineEdit::textChanged, this, [this](const QString&) { onCountChanged(); });
    }
    counts->addWidget(m_cashCount, 1);
    counts->addWidget(m_cardCount, 1);
    column->addLayout(counts);

    m_note = AppInput::multiline({.semanticLabel = text(T::closingNote()),
                                  .label = text(T::closingNote()),
                                  .titleLabel = text(T::closingNote()),
                                  .onChanged = [this](const QString&) {
                                      // The footer is rebuilt with each keystroke because
                                      // canClose() needs a non-blank note when there is a
                                      // difference.
                                      pushCashAndNote();
                                      rebuildFooter();
                                  },
                                  .maxLength = 255,
                                  .maxLines = 2,
                                  .minLines = 2,
                                  .initialText = note});
    m_note->setObjectName(QStringLiteral("closingNote"));
    column->addWidget(m_note);
    column->addSpacing(100);

    // The footer: the difference bar, then the buttons.
    auto* footer = new QWidget;
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(8);
    auto* bar = new QWidget;
    m_footerBar = new QVBoxLayout(bar);
    m_footerBar->setContentsMargins(0, 0, 0, 0);
    footerColumn->addWidget(bar);
    m_closeButton = new AppActionButton({.label = text(T::closeSession()),
                                         .icon = isAr(this) ? mirrored(TillSessionGlyphs::signOut()) : TillSessionGlyphs::signOut(),
                                         .onTap = [this] {
                                             if (PagedModal* paged = PagedModal::of(this)) {
                                                 paged->next();
                                             }
                                         },
                                         .primary = true,
                                         .backgroundColor = colorScheme(this).error,
                                         .foregroundColor = QColor(Qt::white)});
    m_closeButton->setObjectName(QStringLiteral("summaryClose"));
    m_cashInOut = new AppActionButton({.label = text(T::cashInOut()),
                                       .icon = BarGlyphs::plus(),
                                       .onTap = [this] {
                                           AppFlash::show(this, {.status = AppFlashStatus::success,
                                                                 .title = textIn(this, T::comingSoon())});
                                       },
                                       .primary = false});
    m_cashInOut->setObjectName(QStringLiteral("cashInOut"));
    m_dailySales = new AppActionButton({.label = text(T::dailySales()),
                                        .icon = AppGlyphs::download(),
                                        .onTap = [this] { generateXReport(); },
                                        .primary = true,
                                        .backgroundColor = colorScheme(this).onSurface,
                                        .foregroundColor = colorScheme(this).surface});
    m_dailySales->setObjectName(QStringLiteral("dailySales"));
    // Chosen when the parts are built, at the same width from which the sheet is a dialog: at 920
    // the buttons share one row, at 919 they are stacked.
    if (mediaSize(this).width() >= CloseSessionModal::kDialogFrom) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(m_closeButton);
        row->addStretch(1);
        row->addWidget(m_cashInOut);
        row->addWidget(m_dailySales);
        footerColumn->addLayout(row);
    } else {
        for (AppActionButton* button : {m_closeButton, m_cashInOut, m_dailySales}) {
            footerColumn->addWidget(button);
        }
    }

    // Created empty and owned by the header; rebuildSections() fills in the sales count and the
    // gross amount, so it must exist before that is first called.
    m_headerAction = new KitLabel(QString(), TextRole::labelLarge,
                                  [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
    m_headerAction->setObjectName(QStringLiteral("summaryHeaderAction"));
    AppModalHeaderOptions header;
    header.title = text(T::closeSessionTitle());
    header.titleHighlightWords = isAr(this) ? 2 : 1;
    header.leading = ModalHeaderLeading::accent;
    header.closeStyle = ModalCloseStyle::glyph;
    header.action = m_headerAction;
    AppModalShellOptions shell;
    shell.header = header;
    shell.content = content;
    shell.actions = {footer};
    shell.expandActions = true;
    shell.actionsDivider = true;
    m_shell = new AppModalShell(std::move(shell), this);
    layout()->addWidget(m_shell);
}

std::optional<Halalas> CloseSessionSummaryPage::enteredCash() const { return enteredCashOf(m_cashCount->text()); }

// Counted minus expected: 480.00 counted against 500.00 expected gives -20.00, a shortage, and
// 505.00 gives a surplus of 5.00.
Halalas CloseSessionSummaryPage::cashDifference() const
{
    return countedCash() - m_inputs.figures->value().expectedCash();
}

// Both counts must be exactly zero. A failed count is stored as -1, so not knowing holds the close
// just as waiting sales do. A difference then needs both the ticked box and a note that is more
// than spaces; without a difference neither matters. The PIN page asks again before it sends.
bool CloseSessionSummaryPage::canClose() const
{
    if (!enteredCash() || m_pending.value != 0 || m_held.value != 0) {
        return false;
    }
    return !hasDifference() || (m_allow && !m_note->text().trimmed().isEmpty());
}

void CloseSessionSummaryPage::setAllowDifference(bool allow)
{
    if (m_allow != allow) {
        m_allow = allow;
        rebuildFooter();
    }
}

// Safe to call as often as needed for one edit: the draft's setters emit changed() just for a
// value that differs.
void CloseSessionSummaryPage::pushCashAndNote()
{
    m_draft.setClosingCash(countedCash());
    m_draft.setReason(m_note->text().trimmed());
}

void CloseSessionSummaryPage::onCountChanged()
{
    pushCashAndNote();
    rebuildSections();
    rebuildFooter();
}

void CloseSessionSummaryPage::onFiguresChanged()
{
    // The cashier's count stays; the difference follows the new expected cash.
    m_cardCount->setText(m_inputs.figures->value().cardPaymentsTotal.text());
    rebuildSections();
    rebuildFooter();
    // Emitted last: the PIN page may answer by turning back to this page, which by then shows the
    // new figures and difference.
    Q_EMIT figuresRefreshed();
}

void CloseSessionSummaryPage::listenTo(HoldingCount& count, const FallibleStream<qint64>& stream)
{
    if (!stream) {
        return;
    }
    // A new subscription runs the count again; the failed one goes.
    delete count.listener;
    count.listener = new QObject(m_subscriptions.get());
    // A plain pointer is enough because the counts are members of the page, and the listener
    // belongs to m_subscriptions, another member.
    HoldingCount* held = &count;
    stream(
        count.listener,
        [this, held](const qint64& value) {
            // A value also ends an earlier failure, so the retry banner goes away when the stream
            // recovers by itself.
            held->value = value;
            held->failure.reset();
            rebuildSections();
            rebuildFooter();
        },
        [this, held](const Failure& failure) {
            // Unknown again: the close stays held, and the page says why
            // and offers to count again.
            held->value = -1;
            held->failure = failure;
            rebuildSections();
            rebuildFooter();
        });
}

void CloseSessionSummaryPage::retryCount(HoldingCount& count, const FallibleStream<qint64>& stream)
{
    // Without a failure there is nothing to retry. Since the failure is cleared next, a second
    // queued tap on the same button stops here and does not subscribe again.
    if (!count.failure) {
        return;
    }
    count.failure.reset();
    // Rebuilt before listening, so the failed banner and its button are gone while the new count
    // is awaited. The value is still -1 in that time and the close stays held.
    rebuildSections();
    listenTo(count, stream);
}

QStringList CloseSessionSummaryPage::bannerTexts() const { return m_banners; }
QStringList CloseSessionSummaryPage::rowTexts() const { return m_rows; }
QString CloseSessionSummaryPage::differenceBarText() const { return m_differenceBar; }

void CloseSessionSummaryPage::rebuildSections()
{
    // All sections are remade from the current members on each call. The text lists are emptied
    // along with them, or bannerTexts() and rowTexts() would return old entries too.
    clear(m_sections);
    m_banners.clear();
    m_rows.clear();
    const CloseSessionData& f = m_inputs.figures->value();
    const auto text = [this](const BilingualText& t) { return textIn(this, t); };
    m_headerAction->setText(ltr(QString::number(f.totalSalesCount)) + text(T::ordersAndGross()) + moneyInText(this, f.grossSalesAmount));

    // 1. The session bar.
    {
        auto* bar = new QWidget;
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        // Each cell gets the same stretch, so the three share the bar's width evenly whatever
        // their texts.
        const auto cell = [&](const BilingualText& label, const QString& value) {
            auto* box = new QVBoxLayout;
            box->setSpacing(2);
            auto* name = new KitLabel(text(label), TextRole::labelSmall,
                                      [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
            auto* shown = new KitLabel(value, TextRole::titleSmall);
            box->addWidget(name);
            box->addWidget(shown);
            row->addLayout(box, 1);
        };
        cell(T::session(), ltr(QStringLiteral("#") + QString::number(f.sessionId)));
        cell(T::cashier(), formatCashier(f.cashierName, f.employeeId));
        cell(T::opened(), localizedDateTime(this, f.openedAt));
        m_sections->addWidget(bar);
    }

    const auto banner = [&](SummaryTone tone, const StrokeIcon& icon, const QString& title, const QStringList& lines = {},
                            const QString& foot = {}, QWidget* action = nullptr) {
        auto* box = new ToneBanner(tone, BannerEdge::bottom);
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(12, 10, 12, 10);
        inner->setSpacing(6);
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        const QColor ink = toneOf(this, tone).foreground;
        head->addWidget(new StrokeIconWidget(icon, 18, ink), 0, Qt::AlignTop);
        auto* label = new KitLabel(title, TextRole::bodyMedium, [tone](const QWidget* w) { return toneOf(w, tone).foreground; });
        label->setWordWrap(true);
        label->setWeight(600);
        head->addWidget(label, 1);
        inner->addLayout(head);
        for (const QString& line : lines) {
            auto* l = new KitLabel(line, TextRole::bodyMedium, [tone](const QWidget* w) { return toneOf(w, tone).foreground; });
            l->setWordWrap(true);
            l->setWeight(600);
            inner->addWidget(l);
        }
        if (!foot.isEmpty()) {
            auto* l = new KitLabel(foot, TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
            l->setWordWrap(true);
            inner->addWidget(l);
        }
        if (action) {
            auto* end = new QHBoxLayout;
            end->addStretch(1);
            end->addWidget(action);
            inner->addLayout(end);
        }
        m_sections->addWidget(box);
        // Recorded flat, in the order shown: title, lines, then foot when there is one.
        m_banners << QStringList{title} + lines + (foot.isEmpty() ? QStringList() : QStringList{foot});
    };

    // A count that could not be read holds the close; the cashier can ask
    // again. Counted again on the next turn: the button is inside what is
    // rebuilt.
    const auto failureBanner = [&](HoldingCount& count, const FallibleStream<qint64>& stream, const BilingualText& title,
                                   const QString& retryName) {
        // The tap handler outlives this call, so it must not capture the reference parameters. It
        // takes pointers to the count and the stream, both of which live in the page.
        HoldingCount* held = &count;
        const FallibleStream<qint64>* from = &stream;
        count.retry = new AppActionButton(
            {.label = text(T::retry()),
             .icon = BarGlyphs::refresh(),
             .onTap = [this, held, from] { QMetaObject::invokeMethod(this, [this, held, from] { retryCount(*held, *from); }, Qt::QueuedConnection); },
             .primary = false});
        count.retry->setObjectName(retryName);
        banner(SummaryTone::danger, AppGlyphs::warningTriangle(), text(title), {count.failure->text().of(zarvo::locale(this))}, {},
               count.retry);
    };
    // 2. Sales still being paid for.
    m_held.retry = nullptr;
    // A failure comes first, then a count of one or more. Zero shows nothing, and neither does a
    // count not yet known, although that one still holds the close.
    if (m_held.failure) {
        failureBanner(m_held, m_inputs.heldSaleCount, T::heldCountFailed(), QStringLiteral("retryHeldCount"));
    } else if (m_held.value >= 1) {
        banner(SummaryTone::warning, TillSessionGlyphs::lockClock(),
               text(m_held.value == 1 ? T::oneSaleHeld() : T::salesHeld(m_held.value)));
    }
    // 3. What is still to be sent.
    m_pending.retry = nullptr;
    if (m_pending.failure) {
        // Unlike held sales, zero is announced here, with a success banner. A negative value,
        // meaning not known, shows no banner, so the page does not claim that everything was sent.
        failureBanner(m_pending, m_inputs.blockingCount, T::pendingCountFailed(), QStringLiteral("retryPendingCount"));
    } else if (m_pending.value == 0) {
        banner(SummaryTone::success, AppGlyphs::checkCircle(), text(T::allOrdersSynced()));
    } else if (m_pending.value > 0) {
        banner(SummaryTone::warning, TillSessionGlyphs::clock(), text(T::syncingOrders(m_pending.value)));
    }
    // 4. Invoices the authority refused.
    if (m_refused && m_inputs.refusalNotice) {
        for (const RefusedSignedSale& refused : *m_refused) {
            // The callback may return null for an invoice; that one is then neither shown nor
            // recorded.
            if (QWidget* notice = m_inputs.refusalNotice(refused, this)) {
                m_sections->addWidget(notice);
                m_banners << QStringLiteral("refused ") + refused.invoiceNumber;
            }
        }
    }
    // 5. Whose figures these are.
    if (f.isLocalOnly) {
        banner(SummaryTone::warning, TillSessionGlyphs::cloudOff(), text(T::figuresFromDeviceOnly()));
    } else if (!f.mismatches.empty()) {
        QStringList lines;
        for (const SessionFigureMismatch& m : f.mismatches) {
            // Mismatches carry bare integers, and the kind of figure tells how to read them: 12550
            // is 125.50 for an amount, while 3 sales stay 3.
            const auto value = [&m, this](qint64 v) { return isAmount(m.figure) ? moneyInText(this, Halalas(v)) : ltr(QString::number(v)); };
            lines << text(T::figureLabel(m.figure)) + QStringLiteral(": ") + text(T::server()) + u' ' + value(m.server)
                         + QStringLiteral("  ·  ") + text(T::thisDevice()) + u' ' + value(m.device);
        }
        banner(SummaryTone::warning, AppGlyphs::warningTriangle(), text(T::serverRecordsDiffer()), lines, text(T::serverSettles()));
    }

    // 6–8. The cash, card and returns blocks.
    const auto block = [&](const BilingualText& title, Halalas total) {
        auto* box = new QWidget;
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(4);
        auto* head = new QHBoxLayout;
        auto* name = new KitLabel(text(title), TextRole::titleSmall);
        name->setWeight(700);
        head->addWidget(name);
        head->addStretch(1);
        head->addWidget(new SarPrice({.amount = total.text(), .style = textTheme(this).titleSmall().withWeight(700)}));
        inner->addLayout(head);
        m_sections->addWidget(box);
        m_rows << text(title) + QStringLiteral(": ") + total.text();
        return inner;
    };
    // An amount stands at the row's end with the riyal sign; a count alone.
    const auto row = [&](QVBoxLayout* into, const QString& label, const QString& value, bool strong,
                         QWidget* trailing = nullptr, KitLabel::ColorOf valueColor = {}, bool amount = true) {
        auto* line = new LeftBorderedRow(strong);
        auto* r = new QHBoxLayout(line);
        r->setContentsMargins(10, 4, 10, 4);
        auto* name = new KitLabel(label, strong ? TextRole::labelLarge : TextRole::bodyMedium);
        if (strong) {
            name->setWeight(700);
        }
        r->addWidget(name);
        r->addStretch(1);
        if (trailing) {
            r->addWidget(trailing);
        }
        // Strong rows use the larger role and a heavier weight for both name and value, which sets
        // counted, difference and net apart from the figures they rest on.
        const TextRole role = strong ? TextRole::labelLarge : TextRole::bodyMedium;
        if (amount) {
            const TextStyle style = textTheme(this)[role];
            r->addWidget(new SarPrice({.amount = value, .style = strong ? style.withWeight(700) : style, .colorOf = valueColor}));
        } else {
            auto* shown = new KitLabel(ltr(value), role, valueColor);
            if (strong) {
                shown->setWeight(700);
            }
            r->addWidget(shown);
        }
        into->addWidget(line);
        m_rows << label + QStringLiteral(": ") + value;
        return line;
    };
    {
        QVBoxLayout* cash = block(T::cash(), f.expectedCash());
        row(cash, text(T::openingBalance()), f.openingCashAmount.text(), false);
        row(cash, text(T::paymentsInCash()), f.cashPaymentsTotal.text(), false);
        // Shown when cash was refunded, and negated because it left the drawer: 30.00 refunded is
        // passed on as minus 30.00. The returns block further down gives the same amount unsigned.
        if (f.cashRefundsTotal > Halalas()) {
            row(cash, text(T::cashRefundsDrawer()), (-f.cashRefundsTotal).text(), false);
        }
        // Open, the chevron points down in either language; closed, it points towards the row's
        // end and is therefore mirrored for Arabic.
        auto* chevron = new StrokeIconWidget(m_cashInOutOpen ? AppGlyphs::chevronDown()
                                                             : (isAr(this) ? mirrored(AppGlyphs::chevronEnd()) : AppGlyphs::chevronEnd()),
                                             16, colorScheme(this).onSurfaceVariantOr());
        QWidget* inOut = row(cash, text(T::cashInOut()), QStringLiteral("+0.00"), false, chevron,
                             [](const QWidget* w) { return colors(w).success; });
        inOut->setCursor(Qt::PointingHandCursor);
        // The row is made anew at each rebuild, so the filter is installed again each time, and
        // eventFilter() knows the row by the object name given here.
        inOut->installEventFilter(this);
        inOut->setObjectName(QStringLiteral("cashInOutRow"));
        if (m_cashInOutOpen) {
            auto* indent = new QHBoxLayout;
            indent->setContentsMargins(24, 0, 10, 0);
            auto* none = new KitLabel(text(T::noCashInOut()), TextRole::bodySmall,
                                      [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
            indent->addWidget(none);
            indent->addStretch(1);
            indent->addWidget(new KitLabel(QStringLiteral("—"), TextRole::bodySmall));
            cash->addLayout(indent);
        }
        row(cash, text(T::counted()), countedCash().text(), true);
        const Halalas diff = cashDifference();
        const ColorScheme scheme = colorScheme(this);
        // A check for no difference, an arrow up for a surplus and an arrow down for a shortage,
        // so the direction does not depend on reading the sign.
        auto* mark = diff.isZero() ? new StrokeIconWidget(AppGlyphs::check(), 16, scheme.outline)
                     : diff > Halalas() ? new StrokeIconWidget(TillSessionGlyphs::arrowUp(), 16, colors(this).success)
                                        : new StrokeIconWidget(TillSessionGlyphs::arrowDown(), 16, scheme.error);
        row(cash, text(T::difference()), fmtDiff(diff), true, mark);
    }
    block(T::card(), f.cardPaymentsTotal);
    // The whole block is left out when the session had no returns.
    if (f.returnCount > 0) {
        QVBoxLayout* returns = block(T::returns(), f.returnsGross);
        row(returns, text(T::numberOfReturns()), QString::number(f.returnCount), false, nullptr, {}, false);
        row(returns, text(T::net()), f.returnsNet.text(), false);
        row(returns, text(T::vat()), f.returnsVat.text(), false);
        // One VAT row for each tax rate that the returns contain, after the VAT total.
        for (const auto& [percent, totals] : f.returnsByTaxPercent) {
            row(returns, text(T::vat()) + u' ' + ltr(shortestText(percent) + u'%'), totals.vat.text(), false);
        }
        // Each refund channel appears just when money went through it, so a session with card
        // refunds alone shows no cash rows here.
        if (f.cashRefundsTotal > Halalas()) {
            row(returns, text(T::cashFromDrawer()), f.cashRefundsTotal.text(), false);
        }
        if (f.cashRefundsElsewhereTotal > Halalas()) {
            row(returns, text(T::cashFromElsewhere()), f.cashRefundsElsewhereTotal.text(), false);
        }
        if (f.cardRefundsTotal > Halalas()) {
            row(returns, text(T::refundCard()), f.cardRefundsTotal.text(), false);
        }
        // Gross sales less gross returns: 1000.00 sold and 150.00 returned gives 850.00.
        row(returns, text(T::netAfterReturns()), (f.grossSalesAmount - f.returnsGross).text(), true);
    }
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    // A plain QWidget does not fill itself; with this set, the palette's Window colour below is
    // painted as the line.
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, colorScheme(this).outlineVariant);
    divider->setPalette(palette);
    m_sections->addWidget(divider);

    // The count's and the note's errors follow the figures and the texts.
    m_cashCount->setErrorText(enteredCash() ? std::nullopt : std::optional<QString>(text(T::required())));
    const bool needsNote = hasDifference();
    m_note->setErrorText(needsNote && m_note->text().trimmed().isEmpty() ? std::optional<QString>(text(T::required()))
                                                                         : std::nullopt);
    if (m_note->textEdit()) {
        m_note->textEdit()->setPlaceholderText(text(needsNote ? T::reasonRequiredHint() : T::notesHint()));
    }
}

void CloseSessionSummaryPage::rebuildFooter()
{
    // Just the difference bar is remade. The buttons stand outside m_footerBar and are updated in
    // place at the end, so rebuilding does not disturb the one being pressed.
    clear(m_footerBar);
    // The box was just scheduled for deletion with the bar; it is made again below when there is a
    // difference to allow.
    m_allowBox = nullptr;
    const auto text = [this](const BilingualText& t) { return textIn(this, t); };
    const bool difference = hasDifference();
    auto* bar = new ToneBanner(difference ? SummaryTone::danger : SummaryTone::success, BannerEdge::top);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    const SummaryTone tone = difference ? SummaryTone::danger : SummaryTone::success;
    row->addWidget(new StrokeIconWidget(difference ? AppGlyphs::warningTriangle() : AppGlyphs::checkCircle(), 18,
                                        toneOf(this, tone).foreground));
    m_differenceBar = difference ? text(T::differenceOf()) + moneyInText(isAr(this), fmtDiff(cashDifference())) : text(T::allAmountsMatch());
    auto* label = new KitLabel(m_differenceBar, TextRole::bodyMedium, [tone](const QWidget* w) { return toneOf(w, tone).foreground; });
    label->setWeight(600);
    row->addWidget(label);
    if (difference) {
        row->addWidget(new SarIcon(12, toneOf(this, tone).foreground));
    }
    row->addStretch(1);
    if (difference) {
        m_allowBox = new QCheckBox(text(T::allowDifference()));
        m_allowBox->setObjectName(QStringLiteral("allowDifference"));
        // Set before the signal is connected, so restoring the tick does not emit toggled to this
        // page and cause another rebuild.
        m_allowBox->setChecked(m_allow);
        connect(m_allowBox, &QCheckBox::toggled, this, [this](bool on) {
            // Built again on the next turn: the box is inside what is rebuilt.
            QMetaObject::invokeMethod(this, [this, on] { setAllowDifference(on); }, Qt::QueuedConnection);
        });
        row->addWidget(m_allowBox);
    }
    m_footerBar->addWidget(bar);
    // Asked again at each rebuild, which is why handlers that change the cash, a count, the note
    // or the tick all end in rebuildFooter().
    const bool enabled = canClose();
    m_closeButton->setButtonEnabled(enabled);
    m_closeButton->setGraphicsEffect(nullptr);
    m_dailySales->setLoading(m_reportBusy);
    m_dailySales->setButtonEnabled(!m_reportBusy);
}

bool CloseSessionSummaryPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->objectName() == QLatin1String("cashInOutRow") && event->type() == QEvent::MouseButtonRelease) {
        // Flipped at once but drawn on the next turn, because the row that is handling this click
        // is among the widgets the rebuild removes. Returning true ends the event here.
        m_cashInOutOpen = !m_cashInOutOpen;
        QMetaObject::invokeMethod(this, [this] { rebuildSections(); }, Qt::QueuedConnection);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CloseSessionSummaryPage::generateXReport()
{
    if (m_reportBusy) {
        return;
    }
    // Set before the task starts, so a second tap is turned away; the footer rebuild shows the
    // button as loading. runXReport() clears it at the end.
    m_reportBusy = true;
    rebuildFooter();
    fireAndForget(runXReport());
}

QCoro::Task<void> CloseSessionSummaryPage::runXReport()
{
    // Callbacks, figures and language are copied before the first wait. A refresh that comes in
    // meanwhile then cannot give the job name, the document and an error text from different
    // moments.
    const auto build = m_inputs.xReportPdf;
    const auto print = m_inputs.print;
    const CloseSessionData figures = m_inputs.figures->value();
    const QString language = zarvo::locale(this);
    const QString job = QStringLiteral("X_Report_POS_") + QString::number(figures.sessionId);
    std::optional<QString> failure;
    try {
        if (!build || !print) {
            // Thrown inside the try, so a missing builder or printer is logged and shown to the
            // cashier in the same way as a failed one.
            throw std::runtime_error("the X-report is not available");
        }
        const QByteArray pdf = co_await guardedBy(this, build(language, figures));
        co_await guardedBy(this, print(pdf, job));
    } catch (const std::exception&) {
        logger().error(QStringLiteral("[CloseSession] the X-report could not be printed"), LoggedError::current());
        // The exception is turned into text here because it is current just inside the handler;
        // the message itself is shown after it.
        failure = Failure::fromException(std::current_exception()).text().of(language);
    }
    if (failure) {
        AppFlash::show(this, {.status = AppFlashStatus::error, .title = textIn(this, T::failedToGenerateReport()) + *failure});
    }
    // Reached after success and after a caught failure alike, so the button becomes usable again
    // and the report can be asked for once more.
    m_reportBusy = false;
    rebuildFooter();
}

} // namespace zarvo
