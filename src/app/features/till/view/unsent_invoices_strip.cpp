/*
 * Turns the summary of unsent signed sales into one card, or into nothing. The listener stores a
 * summary, refresh() judges it against the clock and keeps the warning, and render() builds the
 * card from that warning. A timer repeats refresh(), because the hours count on without a new
 * summary. Closing the card stores the warning's key in the shared dismissals set, and the card
 * stays away until refresh() finds a different key.
 */
#include "features/till/view/unsent_invoices_strip.h"

#include "core/constant/plural_rules.h"
#include "core/helpers/clock.h"
#include "features/till/view/checkout_texts.h"
#include "features/till/view/till_notice.h"
#include "features/till/view/zatca_renewal_surfaces.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_flash_message.h"

#include <QBoxLayout>

namespace zarvo {

namespace {

QString n(qint64 value) { return QString::number(value); }

} // namespace

BilingualText UnsentInvoicesStrip::hoursLeftPhrase(qint64 hours)
{
    BilingualText text;
    text.en = hours == 0 ? QStringLiteral("Less than an hour left.")
              : hours == 1 ? QStringLiteral("1 hour left.")
                           : n(hours) + QStringLiteral(" hours left.");
    // Zero is settled here rather than by the plural rules, to match the English text: 0 reads as
    // less than an hour. The Arabic noun changes with the number, so 5 takes the few form and 20
    // the many form, which shares its wording with other.
    switch (hours == 0 ? PluralCategory::zero : PluralRules::select(QStringLiteral("ar"), hours)) {
    case PluralCategory::zero: text.ar = QStringLiteral("بقي أقل من ساعة."); break;
    case PluralCategory::one: text.ar = QStringLiteral("بقيت ساعة واحدة."); break;
    case PluralCategory::two: text.ar = QStringLiteral("بقيت ساعتان."); break;
    case PluralCategory::few: text.ar = QStringLiteral("بقيت ") + n(hours) + QStringLiteral(" ساعات."); break;
    case PluralCategory::many:
    case PluralCategory::other: text.ar = QStringLiteral("بقيت ") + n(hours) + QStringLiteral(" ساعة."); break;
    }
    return text;
}

// The answered flag picks the advice: false tells the cashier to connect, true says the server has
// not accepted the invoices and points to the administrator. The info level ignores it. At the
// warning level with 6 hours waited and answered true, the text gives the 6 hours and names the
// administrator.
BilingualText UnsentInvoicesStrip::messageFor(const UnsentInvoicesWarning& warning, bool answered)
{
    const qint64 count = warning.count;
    const QString waited = n(warning.hoursWaited());
    switch (warning.level) {
    case UnsentInvoicesLevel::none:
        return {};
    case UnsentInvoicesLevel::info: {
        BilingualText text;
        text.en = count == 1 ? QStringLiteral("1 invoice is waiting to be sent to the server.")
                             : n(count) + QStringLiteral(" invoices are waiting to be sent to the server.");
        switch (PluralRules::select(QStringLiteral("ar"), count)) {
        case PluralCategory::one: text.ar = QStringLiteral("فاتورة واحدة بانتظار الإرسال إلى الخادم."); break;
        case PluralCategory::two: text.ar = QStringLiteral("فاتورتان بانتظار الإرسال إلى الخادم."); break;
        case PluralCategory::few: text.ar = n(count) + QStringLiteral(" فواتير بانتظار الإرسال إلى الخادم."); break;
        default: text.ar = n(count) + QStringLiteral(" فاتورة بانتظار الإرسال إلى الخادم."); break;
        }
        return text;
    }
    case UnsentInvoicesLevel::warning:
        if (answered) {
            return {QStringLiteral("Invoices have waited ") + waited
                        + QStringLiteral(" hours and the server hasn't accepted them. Tell your administrator: ZATCA must "
                                         "receive them within 24 hours of the sale."),
                    QStringLiteral("فواتير بانتظار الإرسال منذ ") + waited
                        + QStringLiteral(" ساعة ولم يقبلها الخادم. أبلغ المسؤول: يجب أن تصل إلى هيئة الزكاة خلال 24 ساعة من البيع.")};
        }
        return {QStringLiteral("Invoices have waited ") + waited
                    + QStringLiteral(" hours. Connect to the internet: ZATCA must receive them within 24 hours of the sale."),
                QStringLiteral("فواتير بانتظار الإرسال منذ ") + waited
                    + QStringLiteral(" ساعة. اتصل بالإنترنت: يجب أن تصل إلى هيئة الزكاة خلال 24 ساعة من البيع.")};
    case UnsentInvoicesLevel::urgent: {
        // Checked before the hours left are worded, so a passed deadline does not read as
        // remaining time such as less than an hour.
        if (warning.deadlinePassed()) {
            if (answered) {
                return {QStringLiteral("The 24-hour ZATCA deadline has passed for some invoices, and the server hasn't "
                                       "accepted them. Tell your administrator."),
                        QStringLiteral("انتهت مهلة الـ24 ساعة لإرسال بعض الفواتير إلى هيئة الزكاة، ولم يقبلها الخادم. أبلغ المسؤول.")};
            }
            return {QStringLiteral("The 24-hour ZATCA deadline has passed for some invoices. Connect now and tell your "
                                   "administrator."),
                    QStringLiteral("انتهت مهلة الـ24 ساعة لإرسال بعض الفواتير إلى هيئة الزكاة. اتصل بالإنترنت الآن وأبلغ المسؤول.")};
        }
        const BilingualText left = hoursLeftPhrase(warning.hoursLeft());
        if (answered) {
            return {QStringLiteral("Tell your administrator now: the server hasn't accepted some invoices, and ZATCA must "
                                   "receive them within 24 hours of the sale. ")
                        + left.en,
                    QStringLiteral("أبلغ المسؤول الآن: لم يقبل الخادم بعض الفواتير، ويجب أن تصل إلى هيئة الزكاة خلال 24 ساعة من البيع. ")
                        + left.ar};
        }
        return {QStringLiteral("Connect now: invoices must reach ZATCA within 24 hours of the sale. ") + left.en,
                QStringLiteral("اتصل بالإنترنت الآن: يجب أن تصل الفواتير إلى هيئة الزكاة خلال 24 ساعة من البيع. ") + left.ar};
    }
    }
    return {};
}

UnsentInvoicesStrip::UnsentInvoicesStrip(Listen<UnsentSignedSales> watch, std::shared_ptr<TillStripDismissals> dismissals,
                                         QWidget* parent)
    : QWidget(parent), m_dismissals(dismissals ? std::move(dismissals) : std::make_shared<TillStripDismissals>())
{
    setObjectName(QStringLiteral("UnsentInvoicesStrip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Without a listener no summary arrives, and the strip stays hidden.
    if (watch) {
        watch(this, [this](const UnsentSignedSales& summary) {
            m_summary = summary;
            refresh();
        });
    }
    // The level and the hours move on while nothing changes on disk.
    m_timer = clock().schedule(kReevaluateEvery, true, this, [this] { refresh(); });
    // A scope change calls for new wording, not a new judgement, so it renders the stored warning.
    watchScopes(this, [this](int) { render(); });
    setVisible(false);
}

UnsentInvoicesStrip::~UnsentInvoicesStrip()
{
    if (m_timer) {
        m_timer->cancel();
    }
}

void UnsentInvoicesStrip::refresh()
{
    if (!m_summary) {
        return;
    }
    const UnsentInvoicesWarning warning =
        unsentInvoicesWarning(m_summary->count, clock().nowUtc(), m_summary->oldestIssuedAtUtc);
    const UnsentWarningKey key = unsentWarningKey(warning, m_summary->answered);
    // A closing holds for one key. Once the key differs the closing is dropped for good, so going
    // from key A to B and back to A shows the card again.
    if (m_dismissals->unsent && *m_dismissals->unsent != key) {
        m_dismissals->unsent.reset();
    }
    // Set here alone and after the summary check, so wherever m_warning holds a value m_summary
    // does too; close() and render() rely on that.
    m_warning = warning;
    render();
}

void UnsentInvoicesStrip::close()
{
    if (!m_warning) {
        return;
    }
    // Recorded in the shared set, so another strip built over the same set stays closed for this
    // key as well.
    m_dismissals->unsent = unsentWarningKey(*m_warning, m_summary->answered);
    render();
}

void UnsentInvoicesStrip::render()
{
    // The old card goes first, whatever follows. It is deleted later rather than at once because
    // close() may be running from that card's own button.
    if (m_card) {
        layout()->removeWidget(m_card);
        m_card->hide();
        m_card->deleteLater();
        m_card = nullptr;
    }
    if (!m_warning || m_warning->level == UnsentInvoicesLevel::none
        || (m_dismissals->unsent && *m_dismissals->unsent == unsentWarningKey(*m_warning, m_summary->answered))) {
        setVisible(false);
        return;
    }
    AppFlashMessage::Args args;
    switch (m_warning->level) {
    case UnsentInvoicesLevel::info: args.status = AppFlashStatus::info; break;
    case UnsentInvoicesLevel::warning: args.status = AppFlashStatus::warning; break;
    // Urgent is what remains here, as none has already returned above.
    default: args.status = AppFlashStatus::error; break;
    }
    args.title = textIn(this, messageFor(*m_warning, m_summary->answered));
    args.onClose = [this] { close(); };
    // An urgent card can also be swiped away; info and warning cards get the close handler alone.
    if (m_warning->level == UnsentInvoicesLevel::urgent) {
        args.onSwipe = [this] { close(); };
    }
    auto* card = new AppFlashMessage(std::move(args));
    card->setObjectName(QStringLiteral("unsentInvoicesCard"));
    fitTillNotice(card, this);
    layout()->addWidget(card);
    m_card = card;
    setVisible(true);
}

} // namespace zarvo
